/*
 * Works on files and folders by path and mask, matches wildcards, and parses and prints dates,
 * with a few small helpers beside. The functions that take a folder and a mask share one path:
 * SplitMaskPath parts the two, ListFolder gives a finished, sorted list, and FileMaskMatch picks
 * from it. What is a folder is decided without following links, so deleting a link leaves its
 * target alone. File system errors are caught in error_code objects and come back as return
 * values, or are dropped where a function returns nothing.
 */
#include "platform/file_utilities.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/byte_stream.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace fs = std::filesystem;
namespace text = platform::text;

void WriteStringToFile(platform::ByteWriter& file, std::string_view value) { file.WriteString(value); }

bool ReadStringFromFile(platform::ByteReader& file, std::string& out) {
  out.clear();
  return file.ReadString(out);
}

// An empty result stands for an empty record as well as for a failed read; the overload above
// tells them apart.
std::string ReadStringFromFile(platform::ByteReader& file) {
  std::string out;
  if (!ReadStringFromFile(file, out)) out.clear();
  return out;
}

namespace {

// Looks at the entry itself, so a link whose target is gone still counts as a taken name.
bool EntryExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec)) && !ec;
}

// Splits "folder/base.ext" into its three parts (folder keeps its slash).
void SplitPath(const std::string& path, std::string& folder, std::string& base, std::string& extension) {
  const size_t slash = path.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  folder = path.substr(0, nameStart);
  const std::string name = path.substr(nameStart);
  const size_t dot = name.find_last_of('.');
  // A leading dot starts no extension: ".profile" is all base, while "x.tar.gz" splits into
  // "x.tar" and ".gz".
  if (dot == std::string::npos || dot == 0) {
    base = name;
    extension.clear();
  } else {
    base = name.substr(0, dot);
    extension = name.substr(dot);
  }
}

bool IsRegularFile(const fs::directory_entry& entry) {
  std::error_code ec;
  // A link counts as a file: deleting or copying it never reaches its target folder.
  const auto status = entry.symlink_status(ec);
  return !ec && !fs::is_directory(status);
}

bool IsRealFolder(const fs::directory_entry& entry) {
  std::error_code ec;
  return fs::is_directory(entry.symlink_status(ec)) && !ec;
}

// Entries of folder in name order (so results do not depend on the file system).
std::vector<fs::directory_entry> ListFolder(const std::string& folder) {
  // The list is complete before the caller touches an entry, so deleting files cannot disturb a
  // running directory iteration.
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? "." : folder, ec);
  // A folder that is missing or cannot be read looks like an empty one to the callers.
  if (ec) return entries;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    entries.push_back(*it);
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

// folder + mask split where the file system would: the part after the last slash is the mask.
void SplitMaskPath(const std::string& combined, std::string& folder, std::string& mask) {
  const std::string normalized = platform::paths::Normalize(combined);
  const size_t slash = normalized.find_last_of('/');
  if (slash == std::string::npos) {
    folder.assign(1, '.');
    mask = normalized;
  } else {
    folder = normalized.substr(0, slash + 1);
    mask = normalized.substr(slash + 1);
  }
}

// Compares byte by byte without regard to case, so '?' stands for one byte and not for a whole
// multi-byte character. Only the latest star has to be remembered, because giving an earlier one
// more text could not help.
bool GlobMatch(std::string_view name, std::string_view mask) {
  size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' ||
                            std::toupper(static_cast<unsigned char>(mask[m])) ==
                                std::toupper(static_cast<unsigned char>(name[n])))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      // The star first takes nothing; starN marks where the name goes on behind it.
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      // On a mismatch the star takes one more byte and the rest of the mask is tried again. For
      // "abcbd" against "a*bd" the first "b" fails at "c", the star grows to "bc", and "bd" then
      // fits.
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool RemoveFile(const fs::path& path) {
  std::error_code ec;
  // remove gives false without an error when nothing was there, so a file that has already
  // vanished counts as a failure.
  return fs::remove(path, ec) && !ec;
}

}  // namespace

std::string NextNameCandidate(std::string_view name) {
  const size_t underscore = name.find_last_of('_');
  int d = 0;
  // Only a suffix of at most two characters is taken as a counter: "part_9" gives "part_10" and
  // "part_99" gives "part_100", but "part_100" gives "part_100_1".
  if (underscore != std::string_view::npos && name.size() - underscore - 1 <= 2)
    d = text::ParseIntPrefix(name.substr(underscore + 1));
  if (d > 0) return text::StrFormat("%s_%i", std::string(name.substr(0, underscore)).c_str(), d + 1);
  return std::string(name) + "_1";
}

std::string MakeUniqueFileName(const std::string& path) {
  std::string candidate = path;
  while (EntryExists(candidate)) {
    // Each round splits the latest candidate, so the counter climbs: "a.txt", "a_1.txt",
    // "a_2.txt". Nothing is created here; the name is merely free at the time of the check.
    std::string folder, base, extension;
    SplitPath(candidate, folder, base, extension);
    candidate = folder + NextNameCandidate(base) + extension;
  }
  return candidate;
}

void SanitizeFileName(std::string& name) {
  // Dots and slashes are replaced too, so this is for a bare name without folder or extension: "my
  // part.v2" becomes "my-part-v2".
  static constexpr std::string_view kBad = "* :\\|.\"<>/?";
  for (char& c : name)
    if (kBad.find(c) != std::string_view::npos) c = '-';
  if (name.empty()) name = "Unnamed";
}

void ResolveRelativePath(const std::string& relativePath, std::string& out, const std::string& baseFilePath) {
  // This is the result whenever resolving is given up below. It is written before baseFilePath is
  // read, so out must not be the same string as baseFilePath.
  out = relativePath;
  if (relativePath.empty()) return;
  const fs::path relative(platform::paths::Normalize(relativePath));
  std::error_code ec;
  fs::path combined;
  if (relative.is_absolute()) {
    combined = relative;
  } else {
    if (baseFilePath.empty()) return;
    // The base is a file, and its folder is what counts: "../tex/a.png" seen from "/p/maps/m.map"
    // gives "/p/tex/a.png".
    const fs::path baseFolder = fs::path(platform::paths::Normalize(baseFilePath)).parent_path();
    combined = fs::absolute(baseFolder / relative, ec);
    if (ec) return;
  }
  // The ".." parts are removed in the text alone, so the file need not exist and links on the way
  // are not resolved.
  out = combined.lexically_normal().generic_string();
}

int GetFileModifiedTime(const std::string& path, std::time_t& time) {
  std::error_code ec;
  const auto written = fs::last_write_time(path, ec);
  if (ec) return 0;
  // The file clock may count from another epoch than the system clock, so its value has to be
  // converted before it becomes a time_t. On failure time is left untouched.
  const auto system = std::chrono::file_clock::to_sys(written);
  time = std::chrono::system_clock::to_time_t(system);
  return 1;
}

bool FileMaskMatch(std::string_view name, std::string_view mask) {
  // "*.*" has to be caught here, since GlobMatch would demand a dot and miss a name such as
  // "README".
  if (mask == "*" || mask == "*.*") return true;
  if (GlobMatch(name, mask)) return true;
  // "name.*" also matches a name without extension, as the file system does.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
    return GlobMatch(name, mask.substr(0, mask.size() - 2));
  return false;
}

int DeleteFilesByMask(const std::string& folder, const std::string& mask) {
  // An empty folder name would end up as the current folder.
  if (folder.empty()) return 0;
  std::string where, pattern;
  SplitMaskPath(platform::paths::Join(folder, mask), where, pattern);
  for (const auto& entry : ListFolder(where)) {
    if (!IsRegularFile(entry) || !FileMaskMatch(entry.path().filename().string(), pattern)) continue;
    // Stops at the first file that cannot be deleted; the earlier ones are gone by then. Finding
    // no match is a success.
    if (!RemoveFile(entry.path())) return 0;
  }
  return 1;
}

void DeleteFilesInFolder(const std::string& folder, const std::string& mask) {
  if (folder.empty()) return;
  std::string where, pattern;
  // Joined without adding a slash, so folder must end with one: "tmp" and "*.log" would look for
  // "tmp*.log" in the current folder.
  SplitMaskPath(folder + mask, where, pattern);
  for (const auto& entry : ListFolder(where))
    if (IsRegularFile(entry) && FileMaskMatch(entry.path().filename().string(), pattern)) RemoveFile(entry.path());
}

bool ClearFolder(const std::string& folder, bool filesOnly) {
  if (folder.empty()) return false;
  bool ok = true;
  for (const auto& entry : ListFolder(platform::paths::Normalize(folder))) {
    if (IsRealFolder(entry)) {
      if (filesOnly) continue;
      std::error_code ec;
      // remove_all never follows links out of the folder.
      fs::remove_all(entry.path(), ec);
      if (ec) ok = false;
    } else if (ok) {
      if (!RemoveFile(entry.path())) ok = false;
    }
  }
  return ok;
}

bool RemoveFolderTree(const std::string& folder) {
  // The folder itself can go only once it is empty. A folder that does not exist gives true, as
  // there is nothing to list or remove.
  if (!ClearFolder(folder, false)) return false;
  std::error_code ec;
  fs::remove(platform::paths::Normalize(folder), ec);
  return !ec;
}

// Swaps by renaming: the old target steps aside, the staged folder takes its name, and only then
// is the old one deleted. Both paths must lie on one file system, because a rename cannot cross to
// another.
bool ReplaceFolder(const std::string& staged, const std::string& target, std::string* error) {
  const auto bare = [](const std::string& folder) {
    // With its trailing slash kept, "data/" would give "data/.previous", a place inside the folder
    // that is to be moved.
    std::string f = platform::paths::Normalize(folder);
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    return f;
  };
  const std::string from = bare(staged), to = bare(target);
  const std::string previous = to + ".previous";
  // A link goes as a link: what it points to is no part of the target.
  const auto discard = [](const std::string& path) {
    std::error_code linkEc;
    if (fs::is_symlink(path, linkEc))
      fs::remove(path, linkEc);
    else
      RemoveFolderTree(path);
  };
  std::error_code statusEc, ec;
  const bool replacing = fs::exists(fs::symlink_status(to, statusEc));
  if (replacing) {
    // A leftover from an earlier run would block the rename, which cannot replace a folder that
    // has contents.
    discard(previous);
    fs::rename(to, previous, ec);
  }
  if (!ec) fs::rename(from, to, ec);
  if (ec) {
    if (error) *error = platform::FormatText(platform::text_id::kFolderNotReplaced, to) + " (" + ec.message() + ")";
    std::error_code back, gone;
    // Puts the old folder back only when its name is free. If the first rename was the one that
    // failed, the target still stands and is left alone.
    if (replacing && !fs::exists(fs::symlink_status(to, gone))) fs::rename(previous, to, back);
    return false;
  }
  if (replacing) discard(previous);
  return true;
}

bool RemoveFolderContents(const std::string& folder, const std::string& mask) {
  std::string where, pattern;
  SplitMaskPath(folder + mask, where, pattern);
  bool ok = true;
  for (const auto& entry : ListFolder(where)) {
    // The mask holds for subfolders too: one whose name does not match is passed over with all it
    // contains.
    if (!FileMaskMatch(entry.path().filename().string(), pattern)) continue;
    if (IsRealFolder(entry)) {
      const std::string sub = platform::paths::WithTrailingSlash(entry.path().generic_string());
      if (!RemoveFolderContents(sub, mask)) ok = false;
      std::error_code ec;
      // remove takes only an empty folder. With "*.tmp", a folder "a.tmp" that holds "b.txt"
      // therefore stays, and the result is false.
      fs::remove(entry.path(), ec);
      if (ec) ok = false;
    } else if (!RemoveFile(entry.path())) {
      ok = false;
    }
  }
  return ok;
}

bool CopyFolderFiles(const std::string& mask, const std::string& sourceFolder, const std::string& targetFolder,
                     bool overwrite) {
  std::string where, pattern;
  SplitMaskPath(platform::paths::Join(sourceFolder, mask), where, pattern);
  for (const auto& entry : ListFolder(where)) {
    std::error_code linkEc;
    // A link to a folder is neither copied nor a reason to stop.
    if (!IsRegularFile(entry) || entry.is_directory(linkEc)) continue;
    const std::string name = entry.path().filename().string();
    if (!FileMaskMatch(name, pattern)) continue;
    const fs::path target = fs::path(platform::paths::Normalize(targetFolder)) / name;
    if (!overwrite && EntryExists(target.string())) continue;
    std::error_code ec;
    // Names to be kept were skipped above, so overwriting is right for the rest. The target folder
    // must exist already; a failure ends the run and leaves the earlier copies in place.
    fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }
  return true;
}

int ImageTypeFromExtension(const std::string& path) {
  struct Type {
    const char* extension;
    int code;
  };
  static constexpr Type kTypes[] = {{".bmp", 1}, {".gif", 2}, {".jpg", 3}, {".png", 4},
                                    {".tif", 6}, {".tga", 7}, {".pcx", 8}};
  const std::string extension = platform::paths::Extension(path);
  // Only the listed spellings count, in upper or lower case; ".jpeg" gives 0 like an unknown type.
  for (const auto& t : kTypes)
    if (text::EqualsNoCase(extension, t.extension)) return t.code;
  return 0;
}

// The text before the first star must open the value, the text after the last star must close it,
// and the pieces between must follow in order. Unlike GlobMatch, '?' is an ordinary character
// here.
int WildcardMatch(std::string_view textIn, std::string_view patternIn, bool ignoreCase) {
  std::string pattern(patternIn);
  // Runs of stars shrink to one, so that "**" also meets the test below and matches even an empty
  // text.
  for (size_t p; (p = pattern.find("**")) != std::string::npos;) pattern.erase(p, 1);
  if (pattern.empty() || pattern == "*") return 1;
  if (textIn.empty()) return 0;
  std::string value(textIn);
  if (ignoreCase) {
    value = text::ToUpper(value);
    pattern = text::ToUpper(pattern);
  }
  if (pattern.find('*') == std::string::npos) return value == pattern ? 1 : 0;
  // Split has to keep empty pieces: for "*ab" the first one must be empty, or "ab" would be tied
  // to the front.
  const std::vector<std::string> pieces = text::Split(pattern, '*');
  const std::string& first = pieces.front();
  if (value.compare(0, first.size(), first) != 0) return 0;
  size_t pos = first.size();
  for (size_t i = 1; i + 1 < pieces.size(); ++i) {
    const size_t found = value.find(pieces[i], pos);
    if (found == std::string::npos) return 0;
    pos = found + pieces[i].size();
  }
  const std::string& last = pieces.back();
  // The end piece may not reuse text already matched: "aba" fails against "ab*ba", because "ba"
  // would start at 1 while pos is 2.
  if (value.size() < last.size() || value.size() - last.size() < pos) return 0;
  return value.compare(value.size() - last.size(), last.size(), last) == 0 ? 1 : 0;
}

int GetToolbarVisible(int toolbar) {
  CSettingsFile settings;
  // A toolbar with no stored value counts as shown. The key must stay the same as in
  // SetToolbarVisible.
  return settings.GetInt("Toolbars", text::StrFormat("ShowToolbar#%i", toolbar), 1);
}

void SetToolbarVisible(int toolbar, bool shown) {
  CSettingsFile settings;
  settings.WriteInt("Toolbars", text::StrFormat("ShowToolbar#%i", toolbar), shown ? 1 : 0);
}

namespace {

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool ValidDate(const CalendarDate& d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it serves as an index into kDays. Years below 100 are refused, so
  // a short year has to be expanded first.
  if (d.year < 100 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  const int days = kDays[d.month - 1] + (d.month == 2 && IsLeap(d.year) ? 1 : 0);
  return d.day <= days;
}

// Month from its name or three-letter abbreviation; 0 when none.
int MonthFromName(std::string_view word) {
  for (int m = 0; m < 12; ++m) {
    const std::string_view full = kMonths[m];
    if (text::EqualsNoCase(word, full) || (word.size() == 3 && text::EqualsNoCase(word, full.substr(0, 3))))
      return m + 1;
  }
  return 0;
}

}  // namespace

std::optional<CalendarDate> ParseDateString(std::string_view input) {
  const std::string_view s = text::Trim(input, " \t\r\n");
  // Cut into words of digits and of letters; everything else separates.
  std::vector<std::string> words;
  std::vector<char> separators;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) words.push_back(std::move(current));
    current.clear();
  };
  for (char c : s) {
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
    // A change between digits and letters also ends a word, so "16Dec2026" gives "16", "Dec" and
    // "2026".
    if (!current.empty() && (digit != (std::isdigit(static_cast<unsigned char>(current.back())) != 0))) flush();
    if (digit || letter) {
      current += c;
    } else {
      flush();
      if (c != ' ' && c != ',') separators.push_back(c);
    }
  }
  flush();
  if (words.size() != 3) return std::nullopt;
  auto number = [](const std::string& w, int& out) {
    return std::isdigit(static_cast<unsigned char>(w[0])) && w.size() <= 4 && text::ParseIntStrict(w, out);
  };
  CalendarDate d;
  int a = 0, b = 0, c = 0;
  if (number(words[0], a) && number(words[1], b) && number(words[2], c)) {
    // Four digits in front mean year, month, day; otherwise the month comes first, so "3/4/2026"
    // is March 4.
    if (words[0].size() == 4)
      d = {a, b, c};  // 2026-12-16
    else
      d = {c, a, b};  // 12/16/2026
  } else if (MonthFromName(words[0]) && number(words[1], b) && number(words[2], c)) {
    d = {c, MonthFromName(words[0]), b};  // December 16, 2026
  } else if (number(words[0], a) && MonthFromName(words[1]) && number(words[2], c)) {
    d = {c, MonthFromName(words[1]), a};  // 16 December 2026
  } else {
    return std::nullopt;
  }
  // Short years below 30 go to 2000 and the others to 1900: 29 becomes 2029 and 30 becomes 1930.
  // "1/2/0026" is not expanded, since its last word has four digits, and ValidDate then refuses
  // it.
  if (d.year < 100 && words[2].size() <= 2) d.year += d.year < 30 ? 2000 : 1900;
  if (!ValidDate(d)) return std::nullopt;
  return d;
}

std::string FormatDateString(const CalendarDate& date) {
  // Month first and without padding, an order that ParseDateString reads back to the same date.
  return text::StrFormat("%i/%i/%i", date.month, date.day, date.year);
}

// a and b are the areas of the two parallel ends, not their side lengths, and h is the distance
// between them. Areas 4 and 1 with height 3 give (4 + 1 + 2) * 3 / 3 = 7; with b = 0 it is the
// volume of a full cone or pyramid.
double FrustumVolume(double a, double b, double h) { return (a + b + std::sqrt(a * b)) * h / 3.0; }
