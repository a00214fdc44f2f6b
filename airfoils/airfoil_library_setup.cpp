/*
 * Makes the airfoil library ready at start-up: first the folder, then the missing seed files, then
 * the default library file.
 */
#include "airfoils/airfoil_library_setup.h"

#include <filesystem>
#include <system_error>

#include "airfoils/airfoil_database.h"
#include "platform/paths.h"

namespace paths = platform::paths;

bool EnsureDefaultLibrary(const std::string& folder, const std::string& seedFolder) {
  SetAirfoilLibraryFolder(folder);
  if (!paths::EnsureFolder(folder)) return false;
  std::error_code ec;
  if (!seedFolder.empty() && paths::FolderExists(seedFolder)) {
    for (const auto& entry : std::filesystem::directory_iterator(seedFolder, ec)) {
      if (!entry.is_regular_file(ec)) continue;
      const std::filesystem::path target = std::filesystem::path(folder) / entry.path().filename();
      // A file already there wins, so the user's own library survives every start.
      if (std::filesystem::exists(target, ec)) continue;
      std::filesystem::copy_file(entry.path(), target, std::filesystem::copy_options::skip_existing, ec);
    }
  }
  const std::string library = DefaultLibraryPath();
  // Comes after the loop because a copied seed may already be the default file.
  if (!paths::FileExists(library) && !CAirfoilDatabase::CreateLibraryFile(library)) return false;
  return true;
}
