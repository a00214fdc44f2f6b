/*
 * Keeps the command line as one string, history and typed input together, and finds the input
 * again from the last line. Prompts, messages and typed characters go at the end, while prompts
 * and messages also trim the front to a limit. The lengths of currentPrompt_ and idlePrompt_ tell
 * Backspace where the typing starts.
 */
#include "drawing_view/command_text.h"

#include <algorithm>

#include "platform/string_table.h"
#include "platform/text.h"

CommandLineText::CommandLineText() : idlePrompt_(platform::LoadText(platform::text_id::kIdlePrompt)) {
  text_ = idlePrompt_;
}

std::string CommandLineText::GetLastLine() const {
  // Trailing breaks are dropped first, so after NewLine the line just ended is still the one
  // returned.
  std::string t = text_;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  const size_t lf = t.rfind('\n');
  if (lf == std::string::npos || lf == 0) return t;
  return t.substr(lf + 1);
}

std::string CommandLineText::GetTypedText() const {
  const std::string line = GetLastLine();
  if (line.empty() || line.find('\r') != std::string::npos) return {};
  const size_t colon = line.rfind(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string typed(platform::text::Trim(std::string_view(line).substr(colon + 1)));
  return uppercase ? platform::text::ToUpper(typed) : typed;
}

void CommandLineText::Trim(int limit) {
  // Whole old lines go first; a line longer than the limit on its own
  // loses its oldest characters, so the text never outgrows the limit.
  while (static_cast<int>(text_.size()) > limit) {
    // The cut leaves this break at the front of the text. A search from 0 would find it again,
    // erase nothing and loop for ever; starting at 50 makes each pass remove at least 50
    // characters.
    const size_t at = text_.find("\r\n", 50);
    if (at == std::string::npos) {
      text_.erase(0, text_.size() - static_cast<size_t>(std::max(limit, 0)));
      break;
    }
    text_.erase(0, at);
  }
}

void CommandLineText::WritePrompt(const std::string& text, bool colon, int limit) {
  // Keeps idle prompts from piling up; the comparison is by length.
  if (text.empty() && GetLastLine().size() == idlePrompt_.size()) return;
  currentPrompt_ = text;
  if (text_.empty() || text_.back() != '\n') text_ += "\r\n";
  text_ += text.empty() ? idlePrompt_ : text;
  if (colon) {
    const size_t last = text_.rfind(':');
    // A colon counts when it is the last character or the last but one, so "Point:" and "Point: "
    // get no second one. currentPrompt_ takes the same suffix, as Backspace relies on its length.
    if (last == std::string::npos || last + 2 < text_.size()) {
      text_ += ": ";
      if (!currentPrompt_.empty()) currentPrompt_ += ": ";
    }
  }
  Trim(limit);
}

void CommandLineText::AppendText(const std::string& text, int limit) {
  if (!text.empty()) currentPrompt_ = text;
  if (!text_.empty() && text_.back() == '\n') text_ += idlePrompt_;
  text_ += text;
  Trim(limit);
}

void CommandLineText::CloseEchoLine() {
  if (!text_.empty() && text_.back() == '\n') AppendText(std::string(), kLimit);
}

void CommandLineText::Type(char c) {
  text_ += uppercase ? platform::text::ToUpper(std::string(1, c)) : std::string(1, c);
}

size_t CommandLineText::Backspace(size_t caret) {
  // A caret inside the text is sent to the end and nothing is erased.
  if (caret < text_.size()) return text_.size();
  const size_t line = GetLastLine().size();
  if (line > currentPrompt_.size() && line > idlePrompt_.size() && !text_.empty()) text_.pop_back();
  return text_.size();
}
