/*
 * Finds the user's and the program's folders and takes path texts apart or joins them. Folder
 * lookups ask the environment first and then fall back on defaults below the home folder; nothing
 * is cached, so a changed variable counts from the next call. The text helpers expect "/" as
 * separator and never look at the disk, which is why texts with backslashes go through Normalize
 * first. The Program... functions also create the folder they name.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/text.h"

namespace platform::paths {
namespace fs = std::filesystem;

namespace {
std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return (v && *v) ? Normalize(v) : fallback;
}
std::string Ensure(std::string folder) {
  // The result is not passed on: the path comes back even when the folder could not be made.
  EnsureFolder(folder);
  return folder;
}
}  // namespace

std::string HomeFolder() {
  if (const char* h = std::getenv("HOME"); h && *h) return Normalize(h);
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

std::string ConfigFolder() { return EnvOr("XDG_CONFIG_HOME", Join(HomeFolder(), ".config")); }
std::string DataFolder() { return EnvOr("XDG_DATA_HOME", Join(HomeFolder(), ".local/share")); }
namespace {
// The documents folder the desktop set up (its name follows the user's
// language): "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"" in user-dirs.dirs.
std::string UserDirsDocuments() {
  std::ifstream in(Join(ConfigFolder(), "user-dirs.dirs"));
  for (std::string line; std::getline(in, line);) {
    std::string_view l = text::Trim(line);
    if (!l.starts_with("XDG_DOCUMENTS_DIR=")) continue;
    l.remove_prefix(std::string_view("XDG_DOCUMENTS_DIR=").size());
    if (l.size() >= 2 && l.front() == '"' && l.back() == '"') l = l.substr(1, l.size() - 2);
    std::string folder;
    if (l.starts_with("$HOME"))
      folder = HomeFolder() + std::string(l.substr(5));
    else if (l.starts_with("/"))
      folder = std::string(l);
    // The home folder itself means "no documents folder" to the desktop.
    if (!folder.empty() && Normalize(folder) != HomeFolder() && Normalize(folder) != HomeFolder() + "/")
      return Normalize(folder);
    // The first XDG_DOCUMENTS_DIR line decides. If its value is the home folder or neither starts
    // with $HOME nor is absolute, the empty result makes DocumentsFolder use "Documents".
    return {};
  }
  return {};
}
}  // namespace

std::string DocumentsFolder() {
  if (const char* v = std::getenv("XDG_DOCUMENTS_DIR"); v && *v) return Normalize(v);
  const std::string desktop = UserDirsDocuments();
  return desktop.empty() ? Join(HomeFolder(), "Documents") : desktop;
}

std::string ProgramDataFolder(std::string_view programName) { return Ensure(Join(DataFolder(), programName)); }
std::string ProgramDocumentsFolder(std::string_view programName) {
  return Ensure(Join(DocumentsFolder(), programName));
}
std::string ProgramTempFolder(std::string_view programName) {
  const std::string base = EnvOr("TMPDIR", "/tmp");
  // The user id in the name, as in "Name-1000", keeps users who share /tmp apart.
  return Ensure(Join(base, std::string(programName) + "-" + std::to_string(::getuid())));
}

std::string ExecutablePath() {
  std::error_code ec;
  // On Linux this link names the running program's file. If it cannot be read the path is empty,
  // and so is ExecutableFolder.
  const auto p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string ExecutableFolder() { return Parent(ExecutablePath()); }

// Only turns backslashes into "/"; "..", double slashes and a trailing slash stay.
std::string Normalize(std::string_view path) {
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string Join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  std::string out(a);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  while (!b.empty() && b.front() == '/') b.remove_prefix(1);
  // Slashes at the seam shrink to one: "/a//" and "/b" give "/a/b". The root keeps its own slash,
  // so "/" and "b" give "/b". A leading "/" in b does not make it replace a.
  if (out != "/") out += '/';
  out += b;
  return out;
}

std::string WithTrailingSlash(std::string_view folder) {
  std::string f(folder);
  if (f.empty() || f.back() != '/') f += '/';
  return f;
}

std::string Parent(std::string_view path) {
  const auto p = path.find_last_of('/');
  if (p == std::string_view::npos) return {};
  // "/a" gives "/" rather than an empty text, which stands for a path without any slash. A
  // trailing slash counts as a separator: "/a/" gives "/a".
  if (p == 0) return "/";
  return std::string(path.substr(0, p));
}

std::string FileName(std::string_view path) {
  const auto p = path.find_last_of('/');
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string Extension(std::string_view path) {
  const std::string name = FileName(path);
  const auto dot = name.find_last_of('.');
  // A leading dot marks a hidden file, not an extension: ".profile" has none, while "a.tar.gz" has
  // ".gz".
  if (dot == std::string::npos || dot == 0) return {};
  return name.substr(dot);
}

std::string Stem(std::string_view path) {
  const std::string name = FileName(path);
  const auto ext = Extension(name);
  return name.substr(0, name.size() - ext.size());
}

std::string ReplaceExtension(std::string_view path, std::string_view newExtension) {
  const auto ext = Extension(path);
  // The extension is always the end of the path, so cutting by its length is enough. Without one,
  // newExtension is appended; it must bring its own dot.
  return std::string(path.substr(0, path.size() - ext.size())) + std::string(newExtension);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // The error_code form returns false instead of throwing when the path is missing or cannot be
  // examined.
  return fs::is_regular_file(path, ec);
}

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool EnsureFolder(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  // Asked afresh because create_directories also returns false for a folder that already exists.
  return fs::is_directory(path, ec);
}

bool SameFileName(std::string_view a, std::string_view b) { return text::EqualsNoCase(a, b); }

bool HasExtension(std::string_view path, std::string_view extension) {
  // The extension is compared with its dot, so pass ".kv1", not "kv1"; an empty one matches a name
  // without extension.
  return text::EqualsNoCase(Extension(path), extension);
}

}  // namespace platform::paths
