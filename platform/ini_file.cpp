/*
 * Keeps an INI file as a flat list of lines, each with its raw text and, for section and key
 * lines, the parsed parts. A section is no object of its own: it is the run from its section line
 * to the next one, found by FindSection and SectionEnd. Reads use the parsed parts and Serialize
 * writes the raw text, so every edit has to keep both in step. Set remembers the last section line
 * it used, and edits that erase lines must forget that index. The profile functions at the end
 * load the file anew on each call.
 */
#include "platform/ini_file.h"

#include <atomic>

#include "platform/atomic_file.h"
#include "platform/text.h"

namespace platform {

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument doc;
  // "\n" is taken only when the text has line breaks and none of them is "\r\n". A mixed file, or
  // one without a line break, is written back with "\r\n" throughout.
  if (text.find("\r\n") == std::string_view::npos && text.find('\n') != std::string_view::npos) doc.eol_ = "\n";
  // A UTF-8 byte order mark is not part of the first name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    start = end + 1;
    Line line;
    line.raw = text::FromStored(raw);
    const auto lead = text::TrimLeft(line.raw);
    const auto t = text::TrimRight(lead);
    if (!t.empty() && t.front() == '[') {
      // A name may hold "]" itself (sections named by a file path) when the line ends with one.
      const auto close = t.back() == ']' ? t.size() - 1 : t.find(']');
      // "[a]b]" ends with "]", so close is 4 and the name is "a]b"; "[a] ; note" does not, so the
      // first "]" at 2 gives "a". Without any "]" the line stays kOther and is kept.
      if (close != std::string_view::npos) {
        line.kind = Line::kSection;
        line.section = std::string(text::Trim(t.substr(1, close - 1)));
      }
    } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
      const auto eq = t.find('=');
      // A line that starts with "=" has no key name and stays an unknown line.
      if (eq != std::string_view::npos && eq > 0) {
        line.kind = Line::kKey;
        line.key = std::string(text::Trim(t.substr(0, eq)));
        // Cut from lead, not t, to keep the trailing blanks; t is the front part of lead, so eq
        // fits both. "a = 1 " gives key "a" and value " 1 ".
        line.value = std::string(lead.substr(eq + 1));
      }
    }
    doc.lines_.push_back(std::move(line));
  }
  return doc;
}

IniDocument IniDocument::Load(const std::string& path, bool* existed) {
  std::string content;
  const bool ok = ReadTextFile(path, content);
  if (existed) *existed = ok;
  return ok ? Parse(content) : IniDocument();
}

// The first section of the name wins. Keys under a later section line of the same name are not
// reached by Get, Set or KeyNames, but do show in Entries.
int IniDocument::FindSection(std::string_view section) const {
  const auto name = text::Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Line::kSection && text::EqualsNoCase(lines_[i].section, name)) return static_cast<int>(i);
  return -1;
}

size_t IniDocument::SectionEnd(size_t s) const {
  size_t i = s + 1;
  while (i < lines_.size() && lines_[i].kind != Line::kSection) ++i;
  return i;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const int s = FindSection(section);
  if (s < 0) return std::nullopt;
  const auto k = text::Trim(key);
  for (size_t i = s + 1, e = SectionEnd(s); i < e; ++i) {
    if (lines_[i].kind == Line::kKey && text::EqualsNoCase(lines_[i].key, k)) {
      std::string_view v = text::Trim(lines_[i].value);
      // The profile functions drop one pair of surrounding quotes.
      if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        v = v.substr(1, v.size() - 2);
      // A key with nothing after "=" gives an empty text, not nullopt, so callers can tell it from
      // a missing key.
      return std::string(v);
    }
  }
  return std::nullopt;
}

std::string IniValueText(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\r' || value[i] == '\n') {
      // "\r\n" counts as one break: "a\r\nb\nc" becomes "a<CR>b<CR>c".
      if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      out += "<CR>";
    } else {
      out += value[i];
    }
  }
  return out;
}

bool IsValidIniName(std::string_view name, bool isSection) {
  const auto n = text::Trim(name);
  for (const char c : n)
    if (c == '\r' || c == '\n') return false;
  // A section name stands between brackets, so "=", ";" or an empty name do no harm there; only a
  // line break would split it.
  if (isSection) return true;
  return !n.empty() && n.find('=') == std::string_view::npos && n.front() != ';' && n.front() != '#' &&
         n.front() != '[';
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view rawValue) {
  // Checked before SectionFor, which may append a section; a refused name must leave the document
  // unchanged.
  if (!IsValidIniName(section, true) || !IsValidIniName(key, false)) return false;
  const std::string value = IniValueText(rawValue);
  const auto keyName = text::Trim(key);
  const size_t s = SectionFor(section);
  const size_t e = SectionEnd(s);
  size_t insertAt = s + 1;
  for (size_t i = s + 1; i < e; ++i) {
    if (lines_[i].kind == Line::kKey) {
      if (text::EqualsNoCase(lines_[i].key, keyName)) {
        lines_[i].value = value;
        // The key keeps the spelling the file had, not the caller's; blanks around the old "=" are
        // not kept.
        lines_[i].raw = lines_[i].key + "=" + lines_[i].value;
        return true;
      }
      // In "[A]", "k=1", "; note" the key at index 1 moves insertAt to 2, so a new key lands
      // before the note. In a section without keys it goes right below the section line.
      insertAt = i + 1;
    }
  }
  // After the section's last key, so trailing comments and blank lines stay apart.
  Line line;
  line.kind = Line::kKey;
  line.key = std::string(keyName);
  line.value = value;
  line.raw = line.key + "=" + line.value;
  lines_.insert(lines_.begin() + static_cast<long>(insertAt), std::move(line));
  return true;
}

size_t IniDocument::SectionFor(std::string_view section) {
  // kNoSection is the largest size_t, so it fails the size test. The index stays right while lines
  // are inserted only behind it, as Set and AppendNewKey do.
  if (lastSection_ < lines_.size() && text::EqualsNoCase(lines_[lastSection_].section, text::Trim(section)))
    return lastSection_;
  const int s = FindSection(section);
  if (s >= 0) return lastSection_ = static_cast<size_t>(s);
  Line sec;
  sec.kind = Line::kSection;
  sec.section = std::string(text::Trim(section));
  sec.raw = "[" + sec.section + "]";
  lines_.push_back(std::move(sec));
  return lastSection_ = lines_.size() - 1;
}

bool IniDocument::AppendNewKey(std::string_view key, std::string_view rawValue) {
  // After the section's last key, as Set puts a new one.
  size_t s = lines_.size(), insertAt = 0;
  // Walks back from the end to the last section line. insertAt becomes the place behind the last
  // key met, and 0 can mean "none yet" because a key line gives at least 1. The loop ends with s
  // just behind the section line, or at 0 when there is no section.
  for (; s > 0 && lines_[s - 1].kind != Line::kSection; --s)
    if (insertAt == 0 && lines_[s - 1].kind == Line::kKey) insertAt = s;
  if (s == 0 || !IsValidIniName(key, false)) return false;
  if (insertAt == 0) insertAt = s;
  Line line;
  line.kind = Line::kKey;
  line.key = std::string(text::Trim(key));
  line.value = IniValueText(rawValue);
  line.raw = line.key + "=" + line.value;
  lines_.insert(lines_.begin() + static_cast<long>(insertAt), std::move(line));
  return true;
}

bool IniDocument::AppendNewSection(std::string_view section) {
  if (!IsValidIniName(section, true)) return false;
  Line sec;
  sec.kind = Line::kSection;
  sec.section = std::string(text::Trim(section));
  sec.raw = "[" + sec.section + "]";
  lines_.push_back(std::move(sec));
  // Set calls for this name now find the section without a search.
  lastSection_ = lines_.size() - 1;
  return true;
}

bool IniDocument::AddSection(std::string_view section) {
  if (!IsValidIniName(section, true)) return false;
  SectionFor(section);
  return true;
}

bool IniDocument::RemoveKey(std::string_view section, std::string_view key) {
  const int s = FindSection(section);
  if (s < 0) return false;
  const auto k = text::Trim(key);
  for (size_t i = s + 1, e = SectionEnd(s); i < e; ++i) {
    if (lines_[i].kind == Line::kKey && text::EqualsNoCase(lines_[i].key, k)) {
      lines_.erase(lines_.begin() + static_cast<long>(i));
      // Erasing shifts the lines behind it, so the remembered index could point at another line.
      lastSection_ = kNoSection;
      return true;
    }
  }
  return false;
}

bool IniDocument::RemoveSection(std::string_view section) {
  const int s = FindSection(section);
  if (s < 0) return false;
  // Everything up to the next section line goes, comments and unknown lines included. A second
  // section of the same name stays.
  lines_.erase(lines_.begin() + s, lines_.begin() + static_cast<long>(SectionEnd(s)));
  lastSection_ = kNoSection;
  return true;
}

bool IniDocument::HasSection(std::string_view section) const { return FindSection(section) >= 0; }

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (const auto& l : lines_)
    if (l.kind == Line::kSection) names.push_back(l.section);
  return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  const int s = FindSection(section);
  if (s < 0) return names;
  for (size_t i = s + 1, e = SectionEnd(s); i < e; ++i)
    if (lines_[i].kind == Line::kKey) names.push_back(lines_[i].key);
  return names;
}

std::vector<IniDocument::Entry> IniDocument::Entries() const {
  std::vector<Entry> entries;
  // Points at the current section line. It is null until the first one, so keys above every
  // section are left out. The entries view the strings in lines_ and copy nothing.
  const Line* section = nullptr;
  for (const auto& l : lines_) {
    if (l.kind == Line::kSection)
      section = &l;
    else if (l.kind == Line::kKey && section)
      entries.push_back({section->section, l.key, l.value});
  }
  return entries;
}

std::string IniDocument::Serialize() const {
  std::string out;
  for (const auto& l : lines_) {
    out += l.raw;
    // The last line gets a line end too, even if the file read had none there. A byte order mark
    // dropped by Parse is not written back.
    out += eol_;
  }
  return out;
}

namespace {
std::atomic<unsigned long long> g_iniSaveCount{0};
}  // namespace

unsigned long long IniSaveCount() { return g_iniSaveCount.load(std::memory_order_acquire); }

bool IniDocument::Save(const std::string& path, std::string* error) const {
  const bool ok = WriteTextFileAtomically(path, Serialize(), error);
  // Counted after the rename (and after a failure, which may have left the file changed).
  g_iniSaveCount.fetch_add(1, std::memory_order_acq_rel);
  return ok;
}

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
  const auto doc = IniDocument::Load(path);
  auto v = doc.Get(section, key);
  // The default stands in only for a missing key or section; an empty stored value is returned as
  // empty.
  return v ? *v : std::string(defaultValue);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
  auto doc = IniDocument::Load(path);
  // A refused name ends here, before Save, and leaves the file untouched.
  return doc.Set(section, key, value) && doc.Save(path);
}

}  // namespace platform
