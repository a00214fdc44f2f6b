#include "platform/string_table.h"

#include <mutex>
#include <unordered_map>

#include "platform/atomic_file.h"
#include "platform/string_id_name.h"
#include "platform/text.h"

namespace platform {
namespace {

std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char c = s[++i];
      switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        default: out += c; break;
      }
    } else {
      out += s[i];
    }
  }
  return out;
}

struct Tables {
  std::unordered_map<int, std::string> builtin;
  std::unordered_map<int, std::string> catalogue;
  std::mutex mutex;
  Tables() {
    for (const auto* s = detail::kBuiltinStrings; s->id >= 0; ++s) builtin.emplace(s->id, s->text);
  }
};

Tables& Get() {
  static Tables tables;
  return tables;
}

const std::string kEmpty;

}  // namespace

const std::string& BuiltinText(int id) {
  auto& t = Get();
  const auto it = t.builtin.find(id);
  return it == t.builtin.end() ? kEmpty : it->second;
}

std::string LoadText(int id) {
  auto& t = Get();
  {
    std::lock_guard lock(t.mutex);
    const auto it = t.catalogue.find(id);
    if (it != t.catalogue.end()) return it->second;
  }
  return BuiltinText(id);
}

bool HasText(int id) { return !LoadText(id).empty(); }

std::string FormatText(std::string_view format, std::string_view arg) {
  std::string s(format);
  const auto p = s.find("%s");
  if (p != std::string::npos) s.replace(p, 2, arg);
  return s;
}

std::string FormatText(int id, std::string_view arg) { return FormatText(LoadText(id), arg); }

bool LoadCatalogue(const std::string& path, std::string* error) {
  std::string content;
  if (!ReadTextFile(path, content, error)) return false;
  std::unordered_map<int, std::string> entries;
  for (const auto& rawLine : text::Split(content, '\n')) {
    std::string_view line = rawLine;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    int id = 0;
    if (!text::ParseIntStrict(line.substr(0, tab), id)) continue;
    // A catalogue made from a strings_en.tsv may keep its name column.
    std::string_view value = line.substr(tab + 1);
    if (const auto second = value.find('\t');
        second != std::string_view::npos && IsTextIdName(value.substr(0, second)))
      value.remove_prefix(second + 1);
    entries[id] = Unescape(text::FromStored(value));
  }
  auto& t = Get();
  std::lock_guard lock(t.mutex);
  t.catalogue = std::move(entries);
  return true;
}

void ClearCatalogue() {
  auto& t = Get();
  std::lock_guard lock(t.mutex);
  t.catalogue.clear();
}

}  // namespace platform
