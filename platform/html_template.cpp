#include "platform/html_template.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/user_interaction.h"

extern char** environ;

namespace platform {

namespace {
// The output may be held open by a browser showing the last report for a moment.
constexpr int kWriteAttempts = 8;
constexpr auto kWriteRetryDelay = std::chrono::milliseconds(500);
}  // namespace

HtmlTemplateFiller::HtmlTemplateFiller(std::string outputPath, std::string templatePath)
    : output_(outputPath.empty() ? std::string("Temp.htm") : std::move(outputPath)),
      template_(std::move(templatePath)) {}

void HtmlTemplateFiller::AddField(std::string name, std::string text) {
  fields_.emplace_back(std::move(name), std::move(text));
}

bool HtmlTemplateFiller::Fill() const {
  std::string page;
  if (!ReadTextFile(template_, page)) {
    ShowError("Impossibile leggere il file " + template_);
    return false;
  }
  for (const auto& [name, text] : fields_) {
    const std::string key = std::string(kMarker) + name + kMarker;
    for (size_t at = page.find(key); at != std::string::npos; at = page.find(key, at + text.size()))
      page.replace(at, key.size(), text);
  }
  for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kWriteRetryDelay);
    if (WriteTextFileAtomically(output_, page)) return true;
  }
  ShowError("Impossibile creare il file " + output_);
  return false;
}

bool OpenWithDesktop(const std::string& pathOrUrl) {
  // An argument list, never a shell line: the path is passed as it is.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(pathOrUrl.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
