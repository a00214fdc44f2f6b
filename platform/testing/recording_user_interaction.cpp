/*
 * Plays the user in a test: while it lives it is the installed UserInteraction, records what it is
 * shown or asked, and takes its replies from the front of the queues the test has filled. With an
 * empty queue a message gets its default answer and a chooser returns no choice. The destructor
 * puts the previous handler back, so nested instances must end in reverse order.
 */
#include "platform/testing/recording_user_interaction.h"

namespace platform::testing {
namespace {
// Writes into its owner by reference, so it must not outlive it. The owner's maximum is shared by
// successive progress objects and is not reset between them.
class RecordingProgress final : public Progress {
 public:
  explicit RecordingProgress(RecordingUserInteraction& owner) : owner_(owner) {}
  void SetRange(int, int) override {}
  void SetPosition(int p) override {
    if (p > owner_.maxProgressPosition) owner_.maxProgressPosition = p;
  }
  void SetText(std::string_view) override {}
  // Read afresh on each call, so a test can request cancelling while the job runs.
  bool Cancelled() const override { return owner_.cancelProgress; }

 private:
  RecordingUserInteraction& owner_;
};
}  // namespace

// Installs itself for its lifetime, so a test only has to declare one.
RecordingUserInteraction::RecordingUserInteraction() : previous_(SetUserInteraction(this)) {}
RecordingUserInteraction::~RecordingUserInteraction() { SetUserInteraction(previous_); }

Answer RecordingUserInteraction::ShowMessage(const MessageRequest& request) {
  messages.push_back(request);
  if (answers.empty()) return request.defaultAnswer;
  const Answer a = answers.front();
  answers.pop_front();
  return a;
}

std::vector<std::string> RecordingUserInteraction::ChooseFilesToOpen(const FileRequest& request) {
  fileRequests.push_back(request);
  if (openChoices.empty()) return {};
  auto v = openChoices.front();
  openChoices.pop_front();
  return v;
}

std::optional<std::string> RecordingUserInteraction::ChooseFileToSave(const FileRequest& request) {
  fileRequests.push_back(request);
  if (saveChoices.empty()) return std::nullopt;
  // A queued nullopt plays one cancelled chooser and leaves the later entries for the next calls.
  auto v = saveChoices.front();
  saveChoices.pop_front();
  return v;
}

std::optional<std::string> RecordingUserInteraction::ChooseFolder(const std::string&, const std::string&) {
  if (folderChoices.empty()) return std::nullopt;
  auto v = folderChoices.front();
  folderChoices.pop_front();
  return v;
}

std::unique_ptr<Progress> RecordingUserInteraction::BeginProgress(std::string_view caption, bool) {
  progressCaptions.emplace_back(caption);
  return std::make_unique<RecordingProgress>(*this);
}

// Balanced calls bring the depth back to 0; an extra "off" makes it negative.
void RecordingUserInteraction::SetWaitCursor(bool on) { waitCursorDepth += on ? 1 : -1; }

std::vector<std::string> RecordingUserInteraction::Texts() const {
  std::vector<std::string> t;
  for (const auto& m : messages) t.push_back(m.text);
  return t;
}

bool RecordingUserInteraction::Saw(std::string_view fragment) const {
  for (const auto& m : messages)
    if (m.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace platform::testing
