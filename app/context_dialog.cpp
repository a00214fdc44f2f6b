/*
 * Answers help requests from dialogs, property pages and sheets with either a popup text for the
 * control under the mouse or a general help topic. Requests made with the "?" button arrive
 * through event(), and F1 arrives through the key handlers of the dialog and the sheet; both end
 * in OnHelpInfo. An empty ContextHelpFile is the shared sign that there is no context help, and
 * OnHelpInfo tests it before looking for a control. The popup and the general topic can each be
 * redirected by a replaceable function.
 */
#include "app/context_dialog.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWhatsThis>

#include "controls/dialog_help.h"
#include "app/app_commands.h"
#include "app/dialog_helpers.h"
#include "app/program_globals.h"
#include "app/velkor_app.h"
#include "platform/paths.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/text.h"

using platform::qt::ToQ;

namespace context_help {
namespace {

// Expects "<help file>::/<topics file>", the form PopupFile builds. It returns false when the
// marker, the folder or the text is missing, and then nothing is shown.
bool DefaultPopup(const std::string& helpFile, uint32_t topic, const QPoint& globalPos, QWidget* caller) {
  const auto marker = helpFile.find("::/");
  if (marker == std::string::npos) return false;
  const std::string folder = controls::help::HelpFolderOf(helpFile.substr(0, marker));
  if (folder.empty()) return false;
  // "::/" is three characters long, so marker + 3 is the start of the topics name. The fallback
  // cuts the folder's final separator and uses its last part as the name: "x/cshelp/" leads to
  // "x/cshelp/cshelp.txt".
  std::string topics = folder + helpFile.substr(marker + 3);
  // A language reading the English folder reads its topics file too.
  if (!platform::paths::FileExists(topics))
    topics = folder + platform::paths::FileName(folder.substr(0, folder.size() - 1)) + ".txt";
  const std::string text = TopicText(topics, topic);
  if (text.empty()) return false;
  QToolTip::showText(globalPos, ToQ(text), caller);
  return true;
}

// Starts with DefaultPopup and is not set to an empty function by SetPopupShower, so ShowPopup can
// call it without a test.
PopupShower& Shower() {
  static PopupShower shower = DefaultPopup;
  return shower;
}

std::function<void(unsigned)>& GeneralTopicOpener() {
  static std::function<void(unsigned)> opener;
  return opener;
}

// Adds the flag to the plain dialog id: 100 becomes 0x20064. A set opener takes precedence over
// the application; with neither, the request is dropped.
void OpenGeneralTopic(int templateId) {
  const unsigned data = static_cast<unsigned>(kHelpResourceFlag + templateId);
  if (GeneralTopicOpener())
    GeneralTopicOpener()(data);
  else if (auto* app = CVelkorFoamApp::Instance())
    app->WinHelp(data, true);
}

// Handles the "?" mode's questions and clicks for a help handler.
bool HandleHelpEvent(QEvent* e, const std::function<bool(const QPoint&)>& onHelp) {
  // The result of onHelp is dropped, so whether a popup appeared has no influence on whether the
  // event counts as handled.
  return controls::help::HandleWhatsThisEvent(e, [&](const QPoint& pos) { onHelp(pos); });
}

}  // namespace

void SetGeneralTopicOpener(std::function<void(unsigned)> opener) { GeneralTopicOpener() = std::move(opener); }

// An empty function brings back the default, which keeps Shower() callable.
void SetPopupShower(PopupShower shower) { Shower() = shower ? std::move(shower) : PopupShower(DefaultPopup); }

bool ShowPopup(const std::string& helpFile, uint32_t topic, const QPoint& globalPos, QWidget* caller) {
  return Shower()(helpFile, topic, globalPos, caller);
}

void PrepareWindow(QWidget* captionWindow) {
  if (ContextHelpFile.empty() || !captionWindow) return;
  if (!controls::help::HelpFileExists(ContextHelpFile)) {
    // This empties the program-wide name, so later requests in other windows open general topics
    // too, until ApplyLanguage sets the name again.
    ContextHelpFile.clear();
    return;
  }
  // Qt hides a visible window when its flags change, so this has to run before the window is
  // shown.
  captionWindow->setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}

void InstallDialogHelpHooks() {
  controls::help::DialogHelpHooks& hooks = controls::help::Hooks();
  // The hook's number already contains the flag and OpenGeneralTopic adds it again, so it is taken
  // off here: 0x20064 goes in as 100 and comes out as 0x20064.
  hooks.openTopic = [](unsigned data) { OpenGeneralTopic(static_cast<int>(data) - kHelpResourceFlag); };
  // The file names are read at each request, not when the hook is installed, so a change of
  // language takes effect without installing again.
  hooks.showPopup = [](uint32_t topic, const QPoint& globalPos, QWidget* caller) {
    if (ContextHelpFile.empty()) return false;
    return ShowPopup(ContextHelpFile + "::/" + ContextHelpTopicsFile, topic, globalPos, caller);
  };
  hooks.prepareWindow = PrepareWindow;
  hooks.openPage = [](const std::string& page) {
    if (auto* app = CVelkorFoamApp::Instance()) app->OpenHelpPage(page);
  };
}

}  // namespace context_help

namespace {
std::string PopupFile() { return ContextHelpFile + "::/" + ContextHelpTopicsFile; }
}  // namespace

ContextDialog::ContextDialog(int templateId, QWidget* parent)
    : QDialog(parent), templateId_(templateId), parent_(parent) {
  setObjectName(QStringLiteral("id%1").arg(templateId));
}

// The constructor does not call this: from there a virtual call would not reach a derived class's
// override, and the derived dialog's controls would not exist yet.
void ContextDialog::OnInitDialog() {
  controls::help::RecordHelpWindow(this, templateId_);
  NoWrapShortLabels(this);
  context_help::PrepareWindow(this);
}

// False also covers the cases where a general topic was opened instead of a popup.
bool ContextDialog::OnHelpInfo(const QPoint& globalPos) {
  if (ContextHelpFile.empty()) {
    OnHelpButton();
    return false;
  }
  QWidget* hit = context_help::HitControl(this, globalPos);
  if (!hit) {
    OnHelpButton();
    return false;
  }
  // For dialog 100 and control 1023 the topic number is (100 << 16) | 1023, that is 0x6403FF.
  return context_help::ShowPopup(PopupFile(), controls::help::ControlTopic(templateId_, context_help::ControlId(hit)), globalPos,
                                 parent_);
}

void ContextDialog::OnHelpButton() { context_help::OpenGeneralTopic(templateId_); }

bool ContextDialog::event(QEvent* e) {
  if (context_help::HandleHelpEvent(e, [this](const QPoint& p) { return OnHelpInfo(p); })) return true;
  return QDialog::event(e);
}

// F1 asks about the control under the mouse, not the one with the keyboard focus, and the key is
// not passed on to QDialog.
void ContextDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    OnHelpInfo(QCursor::pos());
    return;
  }
  QDialog::keyPressEvent(e);
}

CContextPropertyPage::CContextPropertyPage(int templateId, int captionId, QWidget* parent)
    : QWidget(parent), templateId_(templateId) {
  setObjectName(QStringLiteral("page%1").arg(templateId));
  if (captionId) setWindowTitle(ToQ(platform::LoadText(captionId)));
}

void CContextPropertyPage::OnInitDialog() {
  controls::help::RecordHelpWindow(this, templateId_);
  NoWrapShortLabels(this);
  // The caption belongs to the top-level window, so the page must already be inside its sheet when
  // this is called; otherwise window() is the page itself.
  context_help::PrepareWindow(window());
}

// The page has no key handler of its own; the sheet passes F1 to this method for the page on show.
bool CContextPropertyPage::OnHelpInfo(const QPoint& globalPos) {
  if (ContextHelpFile.empty()) {
    context_help::OpenGeneralTopic(templateId_);
    return false;
  }
  QWidget* hit = context_help::HitControl(this, globalPos);
  if (!hit) {
    context_help::OpenGeneralTopic(templateId_);
    return false;
  }
  return context_help::ShowPopup(PopupFile(), controls::help::ControlTopic(templateId_, context_help::ControlId(hit)), globalPos,
                                 nullptr);
}

bool CContextPropertyPage::event(QEvent* e) {
  if (context_help::HandleHelpEvent(e, [this](const QPoint& p) { return OnHelpInfo(p); })) return true;
  return QWidget::event(e);
}

CContextPropertySheet::CContextPropertySheet(int captionId, QWidget* parent, int firstPage)
    : QDialog(parent), captionId_(captionId), firstPage_(firstPage), tabs_(new QTabWidget(this)),
      buttons_(new QWidget(this)) {
  setObjectName(QStringLiteral("sheet%1").arg(captionId));
  if (captionId) setWindowTitle(ToQ(platform::LoadText(captionId)));
  tabs_->tabBar()->setObjectName(QStringLiteral("id12320"));
  auto* row = new QHBoxLayout(buttons_);
  // The stretch comes first, so buttons added later line up at the end of the row.
  row->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons_);
}

void CContextPropertySheet::AddPage(CContextPropertyPage* page, const QString& title) {
  tabs_->addTab(page, title);
  // The tab can be selected once it exists: with firstPage_ 2, the third AddPage makes it current.
  // If fewer pages are added, this line selects nothing.
  if (tabs_->count() == firstPage_ + 1) tabs_->setCurrentIndex(firstPage_);
}

QPushButton* CContextPropertySheet::AddButton(int id, const QString& text) {
  auto* button = new QPushButton(text, buttons_);
  // OnHelpInfo gets the id back from this object name, so the "id" prefix and the number must
  // stay.
  button->setObjectName(QStringLiteral("id%1").arg(id));
  buttons_->layout()->addWidget(button);
  return button;
}

void CContextPropertySheet::OnInitDialog() {
  controls::help::RecordHelpWindow(this, captionId_);
  context_help::PrepareWindow(this);
}

bool CContextPropertySheet::OnHelpInfo(const QPoint& globalPos) {
  if (ContextHelpFile.empty()) {
    context_help::OpenGeneralTopic(captionId_);
    return false;
  }
  QWidget* hit = nullptr;
  // Compares in screen coordinates, as the request comes with a global position. Hidden buttons
  // are passed over, and the tab bar is tried just when no button was hit.
  for (QWidget* candidate : buttons_->findChildren<QWidget*>()) {
    if (candidate->isVisible() && QRect(candidate->mapToGlobal(QPoint(0, 0)), candidate->size()).contains(globalPos))
      hit = candidate;
  }
  QWidget* bar = tabs_->tabBar();
  if (!hit && bar->isVisible() && QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()).contains(globalPos)) hit = bar;
  if (!hit) {
    context_help::OpenGeneralTopic(captionId_);
    return false;
  }
  const int id = context_help::ControlId(hit);
  // The topic here is the bare button id, without a sheet number in the upper bits. The tab bar
  // and other buttons fall through to false, and no general topic opens for them.
  if (id == kApply || id == kBack || id == kNext || id == kFinish)
    return context_help::ShowPopup(PopupFile(), static_cast<uint32_t>(id), globalPos, nullptr);
  return false;
}

bool CContextPropertySheet::event(QEvent* e) {
  if (context_help::HandleHelpEvent(e, [this](const QPoint& p) { return OnHelpInfo(p); })) return true;
  return QDialog::event(e);
}

void CContextPropertySheet::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    // Without any tab currentWidget() is null, the cast gives null as well, and the sheet answers
    // for itself.
    if (auto* page = qobject_cast<CContextPropertyPage*>(tabs_->currentWidget()))
      page->OnHelpInfo(QCursor::pos());
    else
      OnHelpInfo(QCursor::pos());
    return;
  }
  QDialog::keyPressEvent(e);
}
