#pragma once
// How model code reaches the user: messages, questions, file choosers,
// progress and the wait cursor. The programs install the Qt implementation;
// tests install a recording fake; without either, a headless default writes
// messages to standard error and gives every question its default answer.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class MessageKind { Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct MessageRequest {
  MessageKind kind = MessageKind::Information;
  std::string text;
  std::string caption;
  Buttons buttons = Buttons::Ok;
  Answer defaultAnswer = Answer::Ok;
};

struct FileFilter {
  std::string description;            // "Airfoil files"
  std::vector<std::string> patterns;  // {"*.dat", "*.cor"}
};

struct FileRequest {
  std::string caption;
  std::string folder;
  std::string fileName;  // proposed name (save) or initial selection
  std::vector<FileFilter> filters;
  std::string defaultExtension;  // ".kv1"
  bool multiple = false;         // open only
};

// A running progress display; destroying it closes it.
class Progress {
 public:
  virtual ~Progress() = default;
  virtual void SetRange(int minimum, int maximum) = 0;
  virtual void SetPosition(int position) = 0;
  virtual void SetText(std::string_view text) = 0;
  // True when the user asked to stop.
  virtual bool Cancelled() const = 0;
};

class UserInteraction {
 public:
  virtual ~UserInteraction() = default;
  virtual Answer ShowMessage(const MessageRequest& request) = 0;
  // Empty when the user cancelled.
  virtual std::vector<std::string> ChooseFilesToOpen(const FileRequest& request) = 0;
  virtual std::optional<std::string> ChooseFileToSave(const FileRequest& request) = 0;
  virtual std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& folder) = 0;
  virtual std::unique_ptr<Progress> BeginProgress(std::string_view caption, bool cancellable) = 0;
  virtual void SetWaitCursor(bool on) = 0;
};

// The current implementation (never null).
UserInteraction& UI();
// Installs an implementation; returns the previous one (null for the default).
UserInteraction* SetUserInteraction(UserInteraction* ui);

// Passes everything on to the implementation that was current when it was
// made; a derived one handles what it overrides and installs itself
// (ScopedUserInteraction) for as long as it should.
class PassingUserInteraction : public UserInteraction {
 public:
  Answer ShowMessage(const MessageRequest& r) override { return next_.ShowMessage(r); }
  std::vector<std::string> ChooseFilesToOpen(const FileRequest& r) override { return next_.ChooseFilesToOpen(r); }
  std::optional<std::string> ChooseFileToSave(const FileRequest& r) override { return next_.ChooseFileToSave(r); }
  std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& folder) override {
    return next_.ChooseFolder(caption, folder);
  }
  std::unique_ptr<Progress> BeginProgress(std::string_view caption, bool cancellable) override {
    return next_.BeginProgress(caption, cancellable);
  }
  void SetWaitCursor(bool on) override { next_.SetWaitCursor(on); }

 protected:
  UserInteraction& Next() const { return next_; }

 private:
  UserInteraction& next_ = UI();
};

class ScopedUserInteraction {
 public:
  explicit ScopedUserInteraction(UserInteraction& ui) : previous_(SetUserInteraction(&ui)) {}
  ~ScopedUserInteraction() { SetUserInteraction(previous_); }
  ScopedUserInteraction(const ScopedUserInteraction&) = delete;
  ScopedUserInteraction& operator=(const ScopedUserInteraction&) = delete;

 private:
  UserInteraction* previous_;
};

class WaitCursor {
 public:
  WaitCursor() { UI().SetWaitCursor(true); }
  ~WaitCursor() { UI().SetWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Shorthands used all over the program.
void ShowInfo(std::string_view text, std::string_view caption = {});
void ShowWarning(std::string_view text, std::string_view caption = {});
void ShowError(std::string_view text, std::string_view caption = {});
Answer Ask(std::string_view text, Buttons buttons = Buttons::YesNo, Answer defaultAnswer = Answer::Yes,
           std::string_view caption = {});

}  // namespace platform
