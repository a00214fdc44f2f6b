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

// Call right after the QApplication is made: Qt switches the C library to the
// user's locale, while every number the program reads or writes must use "C".
void InitApplication(QApplication& app);

QString ToQ(std::string_view utf8);
std::string FromQ(const QString& s);

}  // namespace platform::qt
