#pragma once
// Dialog, page and sheet bases with context help: the caption's "?" button
// (and F1) ask for the help text of the control under the mouse, numbered
// (dialog id << 16) | control id in the language's context-help file; with
// no control hit the dialog's general help topic opens. Controls carry their
// ids as object names ("id1023").

#include <QDialog>
#include <QTabWidget>
#include <functional>
#include <string>

#include "controls/dialog_help.h"
#include "controls/help_files.h"

class QDialogButtonBox;

namespace context_help {

// Where a popup text request goes (the default shows the text of the topics
// file beside the mouse); false when nothing was shown.
using PopupShower = std::function<bool(const std::string& helpFile, uint32_t topic, const QPoint& globalPos,
                                       QWidget* caller)>;
void SetPopupShower(PopupShower shower);
bool ShowPopup(const std::string& helpFile, uint32_t topic, const QPoint& globalPos, QWidget* caller);

// Opens a general help topic (0x20000 + a dialog id); default: the application's help.
void SetGeneralTopicOpener(std::function<void(unsigned)> opener);

using controls::help::ControlId;
using controls::help::HitControl;
using controls::help::TopicText;
// Checks ContextHelpFile once per window: empties it when the file is gone,
// else gives the window the caption's "?" button.
void PrepareWindow(QWidget* captionWindow);
// Points the help of every window that installs it (controls::help) at the
// program's context help and general topics; the program calls it at start.
void InstallDialogHelpHooks();

}  // namespace context_help

class ContextDialog : public QDialog {
  Q_OBJECT
 public:
  ContextDialog(int templateId, QWidget* parent = nullptr);
  int TemplateId() const { return templateId_; }

  // Call at the end of building the dialog.
  virtual void OnInitDialog();
  // The help request at a screen position; true when a popup was shown.
  bool OnHelpInfo(const QPoint& globalPos);
  void OnHelpButton();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  int templateId_;
  QWidget* parent_;
};

class CContextPropertyPage : public QWidget {
  Q_OBJECT
 public:
  CContextPropertyPage(int templateId, int captionId, QWidget* parent = nullptr);
  int TemplateId() const { return templateId_; }
  virtual void OnInitDialog();
  bool OnHelpInfo(const QPoint& globalPos);

 protected:
  bool event(QEvent* e) override;

 private:
  int templateId_;
};

class CContextPropertySheet : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kApply = 12321, kBack = 12323, kNext = 12324, kFinish = 12325;
  CContextPropertySheet(int captionId, QWidget* parent = nullptr, int firstPage = 0);
  QTabWidget* Tabs() const { return tabs_; }
  void AddPage(CContextPropertyPage* page, const QString& title);
  virtual void OnInitDialog();
  // Hits on the sheet's own controls: its command buttons show their topic,
  // other controls nothing; no hit opens the sheet's general topic.
  bool OnHelpInfo(const QPoint& globalPos);
  // The sheet's command buttons ("id12324" for Next ...).
  QPushButton* AddButton(int id, const QString& text);

 protected:
  bool event(QEvent* e) override;
  // F1 asks the page shown, as its controls are the ones the user works in.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  int captionId_;
  int firstPage_;
  QTabWidget* tabs_;
  QWidget* buttons_;
};
