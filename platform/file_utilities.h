#pragma once
// Free helpers many parts of the program share: the text record of the binary
// files, unique and safe file names, folder copying and clearing, file-type
// and date helpers, toolbar visibility keys.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class ByteWriter;
class ByteReader;
}  // namespace platform

// Text record: signed 32-bit length, then the characters, no terminator.
void WriteStringToFile(platform::ByteWriter& file, std::string_view text);
// Cut at the first zero byte. A damaged length fails the reader (check
// file.Failed()) and gives an empty text.
std::string ReadStringFromFile(platform::ByteReader& file);
bool ReadStringFromFile(platform::ByteReader& file, std::string& out);

// The path itself when no file of that name exists, else the first free
// name: a.kv1 -> a_1.kv1 -> a_2.kv1; a_123.kv1 -> a_123_1.kv1.
std::string MakeUniqueFileName(const std::string& path);
// One step of that numbering on a bare name: a trailing "_" with a number of
// at most two characters counts up, otherwise "_1" is appended.
std::string NextNameCandidate(std::string_view name);
// Characters that cannot stand in a file name become "-"; empty gives "Unnamed".
void SanitizeFileName(std::string& name);
// out = relativePath taken in the folder of baseFilePath; relativePath
// itself when that cannot be resolved.
void ResolveRelativePath(const std::string& relativePath, std::string& out, const std::string& baseFilePath);
// 1 with the last-modification time; 0 when the file's status cannot be read.
int GetFileModifiedTime(const std::string& path, std::time_t& time);

// Masks follow the file system's matching: "*" any run, "?" one character,
// letter case ignored, "*.*" everything.
bool FileMaskMatch(std::string_view name, std::string_view mask);

// Deletes the files (not folders) matching folder + "/" + mask; stops at the
// first failure. 1 when all went or there was nothing; 0 for an empty folder text.
int DeleteFilesByMask(const std::string& folder, const std::string& mask);
// Deletes every file matching folder + mask (no separator added), trying each one.
void DeleteFilesInFolder(const std::string& folder, const std::string& mask);
// Deletes every file of the folder and, unless filesOnly, every sub-folder
// with its contents. Stops deleting files after the first failure.
bool ClearFolder(const std::string& folder, bool filesOnly);
// ClearFolder without filesOnly, then the folder itself.
bool RemoveFolderTree(const std::string& folder);
// The folder staged (written beside target) takes target's place; an old
// target is renamed aside and removed only once the new one stands, and put
// back when it cannot. False, the reason in error, when the rename fails.
bool ReplaceFolder(const std::string& staged, const std::string& target, std::string* error = nullptr);
// For each entry matching folder + mask: files are deleted, sub-folders are
// emptied with the same mask and then removed.
bool RemoveFolderContents(const std::string& folder, const std::string& mask);
// Copies each file matching source + "/" + mask into target; without
// overwrite only files missing in the target. Once a copy fails no further
// file is copied.
bool CopyFolderFiles(const std::string& mask, const std::string& sourceFolder, const std::string& targetFolder,
                     bool overwrite);

// ".bmp" 1, ".gif" 2, ".jpg" 3, ".png" 4, ".tif" 6, ".tga" 7, ".pcx" 8, else 0.
int ImageTypeFromExtension(const std::string& path);
// 1 when the pattern ("*" only) matches the whole text.
int WildcardMatch(std::string_view text, std::string_view pattern, bool ignoreCase);

// Program INI file, section "Toolbars", key "ShowToolbar#<n>", default 1.
int GetToolbarVisible(int toolbar);
void SetToolbarVisible(int toolbar, bool shown);

// A calendar day; no time part.
struct CalendarDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  bool operator==(const CalendarDate&) const = default;
};
// US-English forms: "12/16/2026", "December 16, 2026", "Dec 16 2026" and
// "2026-12-16". Nothing for text that is no valid day.
std::optional<CalendarDate> ParseDateString(std::string_view text);
// US-English short form "12/16/2026".
std::string FormatDateString(const CalendarDate& date);

// Volume of a frustum with end areas a and b and height h.
double FrustumVolume(double a, double b, double h);
