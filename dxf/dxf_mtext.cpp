#include "dxf/dxf_mtext.h"

#include <cctype>

std::string DxfTranslateControlCodes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && text[i + 1] == '%') {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 2])));
      const char* sign = nullptr;
      switch (c) {
        case 'd': sign = "\u00B0"; break;
        case 'p': sign = "\u00B1"; break;
        case 'c': sign = "\u2300"; break;
        case '%': sign = "%"; break;
        case 'u':
        case 'o': sign = ""; break;
        default: break;
      }
      if (sign) {
        out += sign;
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

namespace {

// Codes that carry an argument up to ';'.
bool TakesArgument(char c) {
  switch (c) {
    case 'f': case 'F': case 'H': case 'h': case 'C': case 'c': case 'A': case 'a': case 'W': case 'w':
    case 'Q': case 'q': case 'T': case 't': case 'S': case 's': case 'p':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::vector<std::string> DxfSplitMTextLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') continue;
    if (c == '\n') {
      lines.emplace_back();
      continue;
    }
    if (c == '{' || c == '}') continue;
    if (c != '\\' || i + 1 >= text.size()) {
      lines.back() += c;
      continue;
    }
    const char code = text[++i];
    if (code == 'P' || code == 'N') {
      // A paragraph, or a column break: the next column starts a line.
      lines.emplace_back();
    } else if (code == '~') {
      lines.back() += ' ';
    } else if (code == '\\' || code == '{' || code == '}') {
      lines.back() += code;
    } else if (code == 'S') {
      // Stacked text "\S1/2;" keeps its parts side by side.
      const size_t end = text.find(';', i + 1);
      const size_t stop = end == std::string_view::npos ? text.size() : end;
      for (size_t k = i + 1; k < stop; ++k)
        lines.back() += (text[k] == '^' || text[k] == '#') ? '/' : text[k];
      i = stop;
    } else if (code == 'C' || code == 'c') {
      // A colour number; files often leave out its ';'.
      size_t k = i + 1;
      while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
      i = k < text.size() && text[k] == ';' ? k : k - 1;
    } else if (TakesArgument(code)) {
      // Up to its ';', never past a paragraph or a line: without its ';' the
      // argument is the number that follows (as "\H2.5x").
      const size_t end = text.find(';', i + 1);
      const size_t next = text.find_first_of("\\\n", i + 1);
      if (end != std::string_view::npos && (next == std::string_view::npos || end < next)) {
        i = end;
      } else {
        size_t k = i + 1;
        while (k < text.size() && ((text[k] >= '0' && text[k] <= '9') || text[k] == '.' || text[k] == '-')) ++k;
        if (k < text.size() && (text[k] == 'x' || text[k] == 'X')) ++k;
        i = k - 1;
      }
    }
    // Switches without an argument (\L \l \O \o \K \k \X) are dropped.
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  if (lines.size() == 1 && lines[0].empty()) lines.clear();
  return lines;
}
