/*
 * Looks texts up by number in two tables: the built-in English one, filled once on first use, and
 * a catalogue whose entries take precedence. Loading a catalogue checks each line against the
 * English table, gathers the accepted ones in a local map and swaps that map in under the mutex at
 * the end, so a lookup meets either the old set or the new one. The mutex guards the catalogue
 * alone; the built-in table is read without it.
 */
#include "platform/string_table.h"

#include <cctype>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/string_id_name.h"
#include "platform/text.h"
#include "platform/trace_log.h"

namespace platform {
namespace {

// An unknown escape yields the character after the backslash, which is also how a doubled
// backslash becomes one. A single backslash at the very end is kept.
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
    // An entry with a negative id ends the array. If an id occurs twice, emplace keeps the first
    // text.
    for (const auto* s = detail::kBuiltinStrings; s->id >= 0; ++s) builtin.emplace(s->id, s->text);
  }
};

Tables& Get() {
  static Tables tables;
  return tables;
}

// Lets BuiltinText return a reference even for an unknown id.
const std::string kEmpty;

bool IsPrintfConversion(char c) { return std::string_view("diouxXeEfFgGaAcspn").find(c) != std::string_view::npos; }

void RefuseCatalogueLine(const std::string& path, size_t lineNumber, std::string_view why) {
  LogTrace("Catalogue " + path + ", line " + std::to_string(lineNumber) + ": " + std::string(why) +
           "; the English text stays");
}

}  // namespace

// Scans each "%" through flags, width, precision and length letters and keeps it if a conversion
// letter follows. "50% of %1 is %.1f" gives "%1" and "%.1f": the first "%" is followed by a blank
// and yields nothing.
std::vector<std::string> TextPlaceholders(std::string_view s) {
  std::vector<std::string> found;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%' || i + 1 >= s.size()) continue;
    if (s[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    // No blank flag: "100% done" is text, not "% d".
    while (j < s.size() && std::string_view("-+#0'").find(s[j]) != std::string_view::npos) ++j;
    const size_t flagsEnd = j;
    while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '*')) ++j;
    const size_t widthEnd = j;
    if (j < s.size() && s[j] == '.') {
      ++j;
      while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '*')) ++j;
    }
    while (j < s.size() && std::string_view("hlLzjtq").find(s[j]) != std::string_view::npos) ++j;
    // Tested before the numbered form, so digits directly followed by a conversion letter count as
    // a width: "%1d" is one printf directive, not "%1".
    if (j < s.size() && IsPrintfConversion(s[j])) {
      found.emplace_back(s.substr(i, j + 1 - i));
      i = j;
    } else if (flagsEnd == i + 1 && widthEnd > flagsEnd) {
      // "%1": a numbered argument of the Qt kind
      found.emplace_back(s.substr(i, widthEnd - i));
      i = widthEnd - 1;
    }
  }
  return found;
}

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
    // Returned as a copy made under the lock, because LoadCatalogue or ClearCatalogue may discard
    // the entry right afterwards. An empty catalogue text still wins over the English one.
    if (it != t.catalogue.end()) return it->second;
  }
  return BuiltinText(id);
}

bool HasText(int id) { return !LoadText(id).empty(); }

std::string FormatText(std::string_view format, std::string_view arg) {
  std::string s(format);
  const auto p = s.find("%s");
  // The inserted argument is not searched again, and a format without "%s" comes back unchanged.
  if (p != std::string::npos) s.replace(p, 2, arg);
  return s;
}

std::string FormatText(int id, std::string_view arg) { return FormatText(LoadText(id), arg); }

bool LoadCatalogue(const std::string& path, std::string* error) {
  std::string content;
  if (!ReadTextFile(path, content, error)) return false;
  std::unordered_map<int, std::string> entries;
  size_t lineNumber = 0;
  // A bad line is refused alone: its id keeps the English text.
  for (const auto& rawLine : text::Split(content, '\n')) {
    ++lineNumber;
    std::string_view line = rawLine;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos) {
      RefuseCatalogueLine(path, lineNumber, "no tab after the number");
      continue;
    }
    int id = 0;
    if (!text::ParseIntStrict(line.substr(0, tab), id)) {
      RefuseCatalogueLine(path, lineNumber, "\"" + std::string(line.substr(0, tab)) + "\" is no text number");
      continue;
    }
    // Needs no lock, since this table is not written to after its construction.
    const auto builtin = Get().builtin.find(id);
    if (builtin == Get().builtin.end()) {
      RefuseCatalogueLine(path, lineNumber, "text number " + std::to_string(id) + " is not in the English table");
      continue;
    }
    // A catalogue made from a strings_en.tsv may keep its name column.
    std::string_view value = line.substr(tab + 1);
    // The middle column is dropped only if it has the form of a name: "12<TAB>Open<TAB>Open file"
    // leaves "Open file", while "12<TAB>open<TAB>file" keeps both parts and the tab as text.
    if (const auto second = value.find('\t');
        second != std::string_view::npos && IsTextIdName(value.substr(0, second)))
      value.remove_prefix(second + 1);
    std::string translated = Unescape(text::FromStored(value));
    // Order counts as well as content: "%d of %s" is refused for "%s of %d", because printf
    // arguments are matched by position.
    if (TextPlaceholders(translated) != TextPlaceholders(builtin->second)) {
      RefuseCatalogueLine(path, lineNumber,
                          "the placeholders of text " + std::to_string(id) + " differ from the English ones");
      continue;
    }
    // A later line with the same number replaces an earlier one.
    entries[id] = std::move(translated);
  }
  auto& t = Get();
  std::lock_guard lock(t.mutex);
  // Replaces the whole catalogue, so nothing of an earlier one survives. A file that cannot be
  // read returns before this point and leaves the earlier one in force.
  t.catalogue = std::move(entries);
  return true;
}

std::string CatalogueFileName(const std::string& programFolder, std::string_view suffix) {
  std::string name = "VelkorFoam";
  name += suffix;
  name += ".tsv";
  return paths::Join(paths::Join(programFolder, "Languages"), name);
}

namespace {
std::atomic<int> g_interfaceLanguage{-1};
}  // namespace

void SetInterfaceLanguage(int code) { g_interfaceLanguage = code; }
int InterfaceLanguage() { return g_interfaceLanguage; }

void ClearCatalogue() {
  auto& t = Get();
  std::lock_guard lock(t.mutex);
  t.catalogue.clear();
}

}  // namespace platform
