#pragma once
// The optional name column of a string table line ("number<TAB>Name<TAB>text"):
// an identifier that starts with a capital letter. The generator and the
// run-time catalogue reader share this so both split a line the same way.

#include <string_view>

namespace platform {

inline bool IsTextIdName(std::string_view s) {
  if (s.empty() || s.front() < 'A' || s.front() > 'Z') return false;
  for (const char c : s) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

}  // namespace platform
