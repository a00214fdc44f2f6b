/*
 * Routes messages, questions and file choices to the installed implementation, or to a built-in
 * one that needs no user. The Show functions and Ask fill a MessageRequest and pass it to whatever
 * UI() returns at that moment. The installed pointer is not owned here, so its object must stay
 * alive for as long as it is installed.
 */
#include "platform/user_interaction.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

class HeadlessProgress final : public Progress {
 public:
  void SetRange(int, int) override {}
  void SetPosition(int) override {}
  void SetText(std::string_view) override {}
  bool Cancelled() const override { return false; }
};

class HeadlessUserInteraction final : public UserInteraction {
 public:
  // Does not wait for input, so the default a caller puts in the request decides how an unattended
  // run goes on; Ask called without one gets Yes.
  Answer ShowMessage(const MessageRequest& request) override {
    std::fprintf(stderr, "%s%s%s\n", request.caption.c_str(), request.caption.empty() ? "" : ": ",
                 request.text.c_str());
    return request.defaultAnswer;
  }
  // The empty results of the three choosers read as a cancelled choice.
  std::vector<std::string> ChooseFilesToOpen(const FileRequest&) override { return {}; }
  std::optional<std::string> ChooseFileToSave(const FileRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
  // Returns a real object, so callers can use the progress without a null check.
  std::unique_ptr<Progress> BeginProgress(std::string_view, bool) override {
    return std::make_unique<HeadlessProgress>();
  }
  void SetWaitCursor(bool) override {}
};

HeadlessUserInteraction& Headless() {
  static HeadlessUserInteraction ui;
  return ui;
}

std::atomic<UserInteraction*> g_current{nullptr};

Answer Message(MessageKind kind, std::string_view text, std::string_view caption) {
  MessageRequest r;
  r.kind = kind;
  r.text = std::string(text);
  r.caption = std::string(caption);
  return UI().ShowMessage(r);
}

}  // namespace

// Loads the pointer once, so the test and the use see the same value even if another thread swaps
// it in between.
UserInteraction& UI() {
  UserInteraction* ui = g_current.load();
  return ui ? *ui : Headless();
}

// Passing null brings back the headless default.
UserInteraction* SetUserInteraction(UserInteraction* ui) { return g_current.exchange(ui); }

void ShowInfo(std::string_view text, std::string_view caption) { Message(MessageKind::Information, text, caption); }
void ShowWarning(std::string_view text, std::string_view caption) { Message(MessageKind::Warning, text, caption); }
void ShowError(std::string_view text, std::string_view caption) { Message(MessageKind::Error, text, caption); }

Answer Ask(std::string_view text, Buttons buttons, Answer defaultAnswer, std::string_view caption) {
  MessageRequest r;
  r.kind = MessageKind::Question;
  r.text = std::string(text);
  r.caption = std::string(caption);
  r.buttons = buttons;
  r.defaultAnswer = defaultAnswer;
  return UI().ShowMessage(r);
}

}  // namespace platform
