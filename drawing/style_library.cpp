/*
 * Reads version texts and counts from a stream and maintains folders of library files.
 * ListLibraryFiles decides what counts as a library file, and SwapInLibraryFiles applies it to
 * both folders, so a file it passes over is neither moved nor deleted.
 */
#include "drawing/style_library.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/paths.h"
#include "platform/text.h"
#include "styles/style_file.h"

namespace drawing::style_library {

namespace fs = std::filesystem;

std::string NameKey(std::string_view name) { return platform::text::ToUpper(name); }

bool SkipVersion(platform::ByteReader& in) {
  std::string version;
  return in.ReadRawString(version, 256);
}

bool ReadCount(platform::ByteReader& in, size_t minSize, int32_t& count) {
  if (!in.ReadI32(count)) return false;
  if (count < 0 || !in.CheckCount(count, minSize)) {
    in.Fail();
    return false;
  }
  return true;
}

std::vector<std::string> ListLibraryFiles(const std::string& folder, std::string_view extension) {
  std::vector<std::string> files;
  std::error_code ec;
  // Through ec, a folder that cannot be opened gives an empty list instead of an exception.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_directory(ec)) continue;
    const std::string path = entry.path().generic_string();
    if (!platform::paths::HasExtension(path, extension)) continue;
    if (!styles::IsValidStyleFileName(platform::paths::Stem(path))) continue;
    files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool SwapInLibraryFiles(const std::string& stagingFolder, const std::string& folder, std::string_view extension,
                        std::string* error) {
  std::error_code ec;
  std::set<std::string> replaced;
  for (const std::string& staged : ListLibraryFiles(stagingFolder, extension)) {
    const fs::path name = fs::path(staged).filename();
    // The rename overwrites an old file of the same name. It works only within one file system, so
    // the staging folder has to be on the same one as folder.
    fs::rename(staged, fs::path(folder) / name, ec);
    if (ec) {
      if (error) *error = ec.message();
      return false;
    }
    replaced.insert(name.string());
  }
  // Deleting starts only after every rename has worked; a failed rename leaves the old files not
  // yet replaced.
  for (const std::string& old : ListLibraryFiles(folder, extension)) {
    const fs::path path(old);
    if (replaced.count(path.filename().string())) continue;
    fs::remove(path, ec);
    if (ec) {
      if (error) *error = ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace drawing::style_library
