/*
 * Gives the style readers and writers their common steps: version texts, error boxes, library file
 * names, whole-file access and chooser filters. A reader starts with ReadVersion, or its flag form
 * ReadAcceptedVersion, and goes on to its own fields only when the data are accepted. Opening and
 * saving end in ReportFileError when they fail, so a caller gets a plain flag and the user has
 * already seen the message. The only state is the two constant version texts.
 */
#include "styles/style_file.h"

#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace styles {

namespace {
}

const std::string& StyleFileVersion() {
  static const std::string v = "v1.00";
  return v;
}

const std::string& GetCurrentRecordVersion() {
  static const std::string v = "v1.01";
  return v;
}

void WriteStringToFile(platform::ByteWriter& out, std::string_view text) { out.WriteString(text); }

bool ReadStringFromFile(platform::ByteReader& in, std::string& out) { return in.ReadString(out); }

int CompareVersionText(std::string_view a, std::string_view b) {
  // The order is that of the bytes, not of numbers: "v1.10" sorts below "v1.9", so versions
  // compare properly only while they keep the same number of digits.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string NewerVersionMessage(std::string_view path) {
  return platform::FormatText(platform::text_id::kNewerVersion, path);
}

VersionCheck ReadVersion(platform::ByteReader& in, std::string_view ownVersion, std::string_view sourcePath,
                         std::string* storedVersion) {
  std::string stored;
  if (!in.ReadString(stored, 256)) return VersionCheck::Unreadable;
  // Handed out before the comparison, so the caller learns the stored version even when the answer
  // is Newer; after Unreadable the target is untouched.
  if (storedVersion) *storedVersion = stored;
  // Equal and older data pass: own "v1.01" against stored "v1.00" gives 1, against "v1.02" gives
  // -1 and the refusal.
  if (CompareVersionText(ownVersion, stored) < 0) {
    platform::ShowError(NewerVersionMessage(sourcePath));
    return VersionCheck::Newer;
  }
  return VersionCheck::Accepted;
}

bool ReadAcceptedVersion(platform::ByteReader& in, std::string_view ownVersion, std::string_view sourcePath,
                         std::string* storedVersion) {
  return ReadVersion(in, ownVersion, sourcePath, storedVersion) == VersionCheck::Accepted;
}

void ReportFileError(std::string_view path, std::string_view reason) {
  // A string_view need not end in a zero byte, which c_str() below guarantees.
  const std::string file(path);
  std::string text = reason.empty()
                         ? platform::FormatText(platform::text_id::kFileNotAccessed, file)
                         : platform::text::StrFormat(platform::LoadText(platform::text_id::kFileNotAccessedBecause).c_str(),
                                                     file.c_str(), std::string(reason).c_str());
  platform::ShowError(text);
}

bool IsValidStyleFileName(std::string_view name) {
  // Trim serves only this test; a name with outer blanks passes and keeps them.
  if (platform::text::Trim(name).empty()) return false;
  if (name.find_first_of("/\\:") != std::string_view::npos) return false;
  if (name.find("..") != std::string_view::npos) return false;
  // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and count as
  // control characters.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

std::string StyleLibraryFilePath(std::string_view folder, std::string_view name, std::string_view extension) {
  if (!IsValidStyleFileName(name)) return {};
  // The extension is appended as given, so it has to bring its own dot.
  return platform::paths::Join(folder, std::string(name) + std::string(extension));
}

bool OpenStyleFile(const std::string& path, platform::ByteReader& out) {
  std::string error;
  auto reader = platform::ByteReader::FromFile(path, &error);
  if (!reader) {
    ReportFileError(path, error);
    return false;
  }
  // Assigned only on success; after a failure the caller's reader is as it was.
  out = std::move(*reader);
  return true;
}

bool SaveStyleFile(const std::string& path, const platform::ByteWriter& data) {
  std::string error;
  if (!data.SaveToFile(path, &error)) {
    ReportFileError(path, error);
    return false;
  }
  return true;
}

std::vector<platform::FileFilter> ParseFileFilterText(std::string_view text) {
  std::vector<platform::FileFilter> filters;
  const auto parts = platform::text::Split(text, '|');
  // Parts are taken in pairs, description then patterns; a last part without a partner is dropped,
  // and an empty description ends the list.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    platform::FileFilter f;
    f.description = parts[i];
    for (const auto& p : platform::text::Split(parts[i + 1], ';'))
      if (!p.empty()) f.patterns.push_back(p);
    filters.push_back(std::move(f));
  }
  return filters;
}

std::string FillNumber(std::string text, long long value) {
  const auto at = text.find("%i");
  // A text without "%i" comes back unchanged.
  if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
  return text;
}

}  // namespace styles
