#pragma once
// For tests: what a dialog's Help opens in the help the build ships beside
// the programs (VELKOR_BINARY_DIR "/help/"), so a test can check that the
// page exists and carries the dialog's caption.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTextEdit>
#include <QWidget>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/dialog_help.h"
#include "controls/help_files.h"

namespace controls::testing {

// The command words that have no shipped page "ACR.<word>.htm".
inline std::vector<std::string> WordsWithoutPage(const std::vector<std::string>& words) {
  std::vector<std::string> missing;
  for (const std::string& word : words) {
    std::string page = VELKOR_BINARY_DIR;
    page += "/help/velkorfoam_help/ACR.";
    page += word;
    page += ".htm";
    if (!std::ifstream(page).good()) missing.push_back(word);
  }
  return missing;
}

// The shipped page of a general topic, read whole; empty when it has none.
inline std::string ShippedTopicPage(unsigned topic) {
  std::string help = VELKOR_BINARY_DIR;
  help += "/velkorfoam_help.chm";
  const std::string page = controls::help::MappedPage(help, topic);
  if (page.empty()) return {};
  help += "::/";
  help += page;
  const controls::help::HelpTarget target = controls::help::ResolveHelpAddress(help);
  std::ifstream in(target.file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The general topic the window's Help button (id 9) asks for; 0 when the
// button is missing or disabled or it asks for none or several.
inline unsigned TopicOfHelpButton(QWidget& window) {
  auto* button = window.findChild<QPushButton*>(QStringLiteral("id9"));
  if (!button || !button->isEnabled()) return 0;
  std::vector<unsigned> topics;
  const auto saved = controls::help::Hooks().openTopic;
  controls::help::Hooks().openTopic = [&topics](unsigned data) { topics.push_back(data); };
  button->click();
  controls::help::Hooks().openTopic = saved;
  return topics.size() == 1 ? topics[0] : 0;
}

// The general topic F1 asks for in a window (one without a Help button
// too); 0 when it asks for none or several.
inline unsigned TopicOfF1(QWidget& window) {
  std::vector<unsigned> topics;
  const auto saved = controls::help::Hooks().openTopic;
  controls::help::Hooks().openTopic = [&topics](unsigned data) { topics.push_back(data); };
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &press);
  controls::help::Hooks().openTopic = saved;
  return topics.size() == 1 ? topics[0] : 0;
}

// Clicks the window's Help button (id 9) and gives the shipped page of the
// topic it asked for, read whole; empty when the button is missing or
// disabled, asked for no topic or the topic has no page.
inline std::string PageOfHelpButton(QWidget& window) {
  const unsigned topic = TopicOfHelpButton(window);
  return topic ? ShippedTopicPage(topic) : std::string();
}

// The controls a user can click in the "?" mode (edits, combos, buttons,
// checks, radios, lists, spin boxes, sliders; not labels) that the window
// shows with an id of their own (1000 and up, as the popups are found), and
// that have no popup text in the shipped help under the template id (nor,
// as a sheet's shared controls, under their bare id).
inline std::vector<int> ControlsWithoutPopup(QWidget& window, int templateId) {
  std::string topics = VELKOR_BINARY_DIR;
  topics += "/help/cshelp/cshelp.txt";
  std::vector<int> missing;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    const int id = controls::help::ControlId(w);
    if (id < 1000 || id == 0xFFFF || !w->isVisibleTo(&window)) continue;
    if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) &&
        !qobject_cast<QAbstractItemView*>(w) && !qobject_cast<QAbstractSpinBox*>(w) &&
        !qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QTextEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w))
      continue;
    if (templateId <= 0 || (controls::help::TopicText(topics, controls::help::ControlTopic(templateId, id)).empty() &&
                            controls::help::TopicText(topics, static_cast<uint32_t>(id)).empty()))
      missing.push_back(id);
  }
  return missing;
}
// The same under the template id the window's Help button asks for (all of
// them when it asks for none).
inline std::vector<int> ControlsWithoutPopup(QWidget& window) {
  const unsigned topic = TopicOfHelpButton(window);
  return ControlsWithoutPopup(window, topic > controls::help::kDialogTopicFlag
                                          ? static_cast<int>(topic - controls::help::kDialogTopicFlag)
                                          : 0);
}

}  // namespace controls::testing
