#pragma once
// Folders and file names. Paths use "/" everywhere; program folders follow the
// XDG conventions in place of the special folders (Documents, AppData).

#include <string>
#include <string_view>

namespace platform::paths {

std::string HomeFolder();
// $XDG_CONFIG_HOME, else ~/.config
std::string ConfigFolder();
// $XDG_DATA_HOME, else ~/.local/share
std::string DataFolder();
// $XDG_DOCUMENTS_DIR, else the desktop's documents folder (user-dirs.dirs),
// else ~/Documents
std::string DocumentsFolder();
// The program's own application-data and documents folders, created when missing.
std::string ProgramDataFolder(std::string_view programName);
std::string ProgramDocumentsFolder(std::string_view programName);
// Per-user folder for scratch files of the program, created when missing.
std::string ProgramTempFolder(std::string_view programName);

std::string ExecutablePath();
std::string ExecutableFolder();

// Joins with exactly one "/" between the parts.
std::string Join(std::string_view a, std::string_view b);
std::string WithTrailingSlash(std::string_view folder);
std::string Parent(std::string_view path);
std::string FileName(std::string_view path);
// File name without its last extension.
std::string Stem(std::string_view path);
// Last extension with its dot ("" when none).
std::string Extension(std::string_view path);
std::string ReplaceExtension(std::string_view path, std::string_view newExtension);
// Backslashes become "/".
std::string Normalize(std::string_view path);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
bool EnsureFolder(const std::string& path);
// File names compared without regard to letter case, as the program's own
// comparisons (extensions, library names) expect.
bool SameFileName(std::string_view a, std::string_view b);
bool HasExtension(std::string_view path, std::string_view extension);

}  // namespace platform::paths
