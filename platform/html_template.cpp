/*
 * Fills an HTML template with escaped values and shows finished pages to the user. SetField
 * gathers the values in a map; Fill reads the whole template, passes each line through FillLine,
 * collects the result in memory and writes it in one go. The values outlive a Fill and go only
 * with ClearFields. Showing a page is separate: ShowHtmlPage tries the desktop's opener first and
 * falls back on a viewer that the whole process shares under a mutex.
 */
#include "platform/html_template.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

extern char** environ;

CHtmlTemplate::CHtmlTemplate(std::string templatePath, std::string outputPath)
    : templatePath_(std::move(templatePath)), outputPath_(outputPath.empty() ? "Temp.htm" : std::move(outputPath)) {}

void CHtmlTemplate::SetField(const std::string& name, const std::string& text) { fields_[name] = text; }
void CHtmlTemplate::SetField(const std::string& name, int value) { fields_[name] = std::to_string(value); }
void CHtmlTemplate::ClearFields() { fields_.clear(); }

std::string CHtmlTemplate::EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

bool CHtmlTemplate::FillLine(std::string& line) const {
  const size_t d = kDelimiter.size();
  // The search goes on after each value put in, so a value cannot start a field.
  for (size_t from = 0;;) {
    const size_t open = line.find(kDelimiter, from);
    if (open == std::string::npos) return true;
    const size_t close = line.find(kDelimiter, open + d);
    if (close == std::string::npos) return false;
    const std::string name(platform::text::Trim(std::string_view(line).substr(open + d, close - open - d)));
    if (name.empty()) return false;
    const auto field = fields_.find(name);
    if (field == fields_.end()) return false;
    const std::string value = EscapeHtml(field->second);
    // With name set to A&B, "Hi @~@name@~@!" gives open 3 and close 10; the 7 characters of
    // "A&amp;B" go in and the search resumes at 10, on the "!".
    line = line.substr(0, open) + value + line.substr(close + d);
    from = open + value.size();
  }
}

int CHtmlTemplate::Fill() {
  stoppedAtField_ = false;
  std::string text, reason;
  if (!platform::ReadTextFile(templatePath_, text, &reason)) {
    platform::ShowError(platform::FormatText(platform::text_id::kHtmlTemplateUnreadable, templatePath_) + (reason.empty() ? "" : "\n" + reason));
    return 0;
  }
  std::string output;
  int result = 1;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    // With no fields set the template passes through as it stands, delimiters included. A failing
    // line may already be half replaced, so it is dropped whole; the lines before it are still
    // written below.
    if (!fields_.empty() && !FillLine(line)) {
      result = 0;
      stoppedAtField_ = true;
      break;
    }
    output += line;
    output += '\n';
  }
  const auto first = std::chrono::steady_clock::now();
  // Tried at least once, then about every 50 ms until kCreateRetryMs has passed, blocking the
  // calling thread. A 0 from a stopped field survives a successful write.
  while (!platform::WriteTextFileAtomically(outputPath_, output, &reason)) {
    if (std::chrono::steady_clock::now() - first > std::chrono::milliseconds(kCreateRetryMs)) {
      platform::ShowError(platform::FormatText(platform::text_id::kHtmlTemplateUncreatable, outputPath_) + (reason.empty() ? "" : "\n" + reason));
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return result;
}

namespace platform {

bool OpenWithDesktop(const std::string& pathOrUrl) {
  // An argument list, never a shell line: the path is passed as it is.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(pathOrUrl.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  pid_t waited = 0;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited == -1 && errno == EINTR);  // a signal is no failure of the opener
  // Only a normal exit with code 0 counts. An opener that starts but reports an error therefore
  // also sends ShowHtmlPage on to the viewer.
  return waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

struct PageViewerHook {
  std::mutex mutex;
  HtmlPageViewer viewer;
};

PageViewerHook& PageViewer() {
  static PageViewerHook hook;
  return hook;
}

}  // namespace

HtmlPageViewer SetHtmlPageViewer(HtmlPageViewer viewer) {
  std::lock_guard<std::mutex> guard(PageViewer().mutex);
  std::swap(PageViewer().viewer, viewer);
  return viewer;
}

bool ShowHtmlPage(const std::string& path) {
  if (OpenWithDesktop(path)) return true;
  HtmlPageViewer viewer;
  {
    std::lock_guard<std::mutex> guard(PageViewer().mutex);
    // Copied under the lock and called outside it, so a viewer may itself call SetHtmlPageViewer
    // without blocking on the mutex.
    viewer = PageViewer().viewer;
  }
  if (!viewer) return false;
  viewer(path);
  return true;
}

}  // namespace platform
