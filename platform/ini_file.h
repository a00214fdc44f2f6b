#pragma once
// INI files as the system's private-profile functions treat them: section and
// key names without regard to letter case and surrounding blanks, values
// trimmed on reading, comment and unknown lines kept as they are on writing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniDocument {
 public:
  // Parses text; never fails (lines it does not understand are kept verbatim).
  static IniDocument Parse(std::string_view text);
  // Loads a file; a missing file gives an empty document and false.
  static IniDocument Load(const std::string& path, bool* existed = nullptr);

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Stores the value as one line (see IniValueText); false, and nothing
  // stored, when a name could not be read back (IsValidIniName).
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  // Adds an empty section at the end unless one of that name exists; false,
  // and nothing added, for a name that would not read back.
  bool AddSection(std::string_view section);
  // Set into the document's last section of a key it does not hold yet (by
  // the same name comparison), without looking for it: the writer of a whole
  // document from unique names. False, and nothing stored, as for Set or
  // when the document has no section.
  bool AppendNewKey(std::string_view key, std::string_view value);
  // A new empty section at the end, without looking for one of that name:
  // the writer of a whole document from unique names. False, and nothing
  // added, as for AddSection.
  bool AppendNewSection(std::string_view section);
  bool RemoveKey(std::string_view section, std::string_view key);
  bool RemoveSection(std::string_view section);
  bool HasSection(std::string_view section) const;
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(std::string_view section) const;

  // A key line as written: trimmed names, the value everything after the
  // first "=" with its blanks (Get trims it and drops one pair of quotes).
  struct Entry {
    std::string_view section;
    std::string_view key;
    std::string_view value;
  };
  // Every key line that stands in a section, in file order; a section or key
  // that occurs twice appears twice. Valid while the document is unchanged.
  std::vector<Entry> Entries() const;

  std::string Serialize() const;
  bool Save(const std::string& path, std::string* error = nullptr) const;

 private:
  struct Line {
    std::string raw;      // the line as read (without its end)
    std::string section;  // for section lines: trimmed name
    std::string key;      // for key lines: trimmed name
    std::string value;    // for key lines: all after the first "=", blanks kept
    enum Kind { kOther, kSection, kKey } kind = kOther;
  };
  // Index of the section line, or -1.
  int FindSection(std::string_view section) const;
  // End of the section that starts at index s (index of the next section line or size).
  size_t SectionEnd(size_t s) const;
  // Index of the section line, appended when missing; the name is valid.
  size_t SectionFor(std::string_view section);

  std::vector<Line> lines_;
  std::string eol_ = "\r\n";
  // The section line SectionFor gave last: a document written section by
  // section asks for it again at every key. Lines are only inserted after it.
  size_t lastSection_ = kNoSection;
  static constexpr size_t kNoSection = static_cast<size_t>(-1);
};

// A value is always one line: each line break in it is stored as "<CR>", the
// program's mark for multi-line texts, so no value can add keys or sections.
std::string IniValueText(std::string_view value);
// Names that read back as written: no line break; a key also not empty, no
// "=" and not starting like a comment or a section.
bool IsValidIniName(std::string_view name, bool isSection);

// One-call reads and writes on a file, as the private-profile functions do.
// Counts the INI files this process has saved, so that readers holding a
// parsed copy know to look at the disk again.
unsigned long long IniSaveCount();

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view defaultValue);
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace platform
