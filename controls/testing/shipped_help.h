#pragma once
// For tests: what a dialog's Help opens in the help the build ships beside
// the programs (VELKOR_BINARY_DIR "/help/"), so a test can check that the
// page exists and carries the dialog's caption.

#include <QPushButton>
#include <QString>
#include <QWidget>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/dialog_help.h"
#include "controls/help_files.h"

namespace controls::testing {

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

// Clicks the window's Help button (id 9) and gives the shipped page of the
// topic it asked for, read whole; empty when the button is missing or
// disabled, asked for no topic or the topic has no page.
inline std::string PageOfHelpButton(QWidget& window) {
  auto* button = window.findChild<QPushButton*>(QStringLiteral("id9"));
  if (!button || !button->isEnabled()) return {};
  std::vector<unsigned> topics;
  const auto saved = controls::help::Hooks().openTopic;
  controls::help::Hooks().openTopic = [&topics](unsigned data) { topics.push_back(data); };
  button->click();
  controls::help::Hooks().openTopic = saved;
  return topics.size() == 1 ? ShippedTopicPage(topics[0]) : std::string();
}

}  // namespace controls::testing
