#pragma once
// The user interaction of the programs, on Qt dialogs.

#include <QWidget>
#include <QPointer>

#include "platform/user_interaction.h"

class QApplication;

namespace platform::qt {

class QtUserInteraction final : public UserInteraction {
 public:
  // Dialogs are parented to the window the callback returns (may be null).
  explicit QtUserInteraction(std::function<QWidget*()> parent = {});

  Answer ShowMessage(const MessageRequest& request) override;
  std::vector<std::string> ChooseFilesToOpen(const FileRequest& request) override;
  std::optional<std::string> ChooseFileToSave(const FileRequest& request) override;
  std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& folder) override;
  std::unique_ptr<Progress> BeginProgress(std::string_view caption, bool cancellable) override;
  void SetWaitCursor(bool on) override;
  // Where a file dialog starts when the request names no folder.
  void SetDefaultFolder(std::function<std::string()> folder) { defaultFolder_ = std::move(folder); }
  QString StartPath(const FileRequest& request) const;

 private:
  QWidget* Parent() const;
  std::function<QWidget*()> parent_;
  std::function<std::string()> defaultFolder_;
};

// Makes the program's progress windows (parent, caption, cancellable); the
// program installs it at start. Without one a progress shows nothing.
using ProgressMaker = std::function<std::unique_ptr<Progress>(QWidget*, std::string_view, bool)>;
void SetProgressMaker(ProgressMaker maker);

// The window a message box shown now is owned by: the given one when it takes
// input, else the topmost window that does (the progress box of a long
// operation, which keeps the main window disabled), so that the box comes
// above it and answers the mouse.
QWidget* MessageOwner(QWidget* preferred);

// Call right after the QApplication is made: Qt switches the C library to the
// user's locale, while every number the program reads or writes must use "C".
void InitApplication(QApplication& app);

QString ToQ(std::string_view utf8);
std::string FromQ(const QString& s);

}  // namespace platform::qt
