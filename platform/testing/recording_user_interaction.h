#pragma once
// Test stand-in for the user: records every message and answers questions and
// file choosers from queues the test fills (the request's default when empty).

#include <deque>
#include <string>
#include <vector>

#include "platform/user_interaction.h"

namespace platform::testing {

class RecordingUserInteraction : public UserInteraction {
 public:
  RecordingUserInteraction();
  ~RecordingUserInteraction() override;

  Answer ShowMessage(const MessageRequest& request) override;
  std::vector<std::string> ChooseFilesToOpen(const FileRequest& request) override;
  std::optional<std::string> ChooseFileToSave(const FileRequest& request) override;
  std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& folder) override;
  std::unique_ptr<Progress> BeginProgress(std::string_view caption, bool cancellable) override;
  void SetWaitCursor(bool on) override;

  std::vector<MessageRequest> messages;
  std::vector<FileRequest> fileRequests;
  std::deque<Answer> answers;
  std::deque<std::vector<std::string>> openChoices;
  std::deque<std::optional<std::string>> saveChoices;
  std::deque<std::optional<std::string>> folderChoices;
  std::vector<std::string> progressCaptions;
  int maxProgressPosition = 0;
  bool cancelProgress = false;
  int waitCursorDepth = 0;

  // Texts of the messages shown, in order.
  std::vector<std::string> Texts() const;
  bool Saw(std::string_view fragment) const;

 private:
  UserInteraction* previous_;
};

}  // namespace platform::testing
