#pragma once
// The program installed into a test folder: the installation data copied
// there, and every folder and file the program writes kept inside it.

#include <filesystem>
#include <string>

#include "app/app_startup.h"
#include "app/velkor_app.h"
#include "platform/testing/temp_dir.h"

namespace app::testing {

inline void InstallIntoTestFolder(AppEnvironment& env, platform::testing::TempDir& dir,
                                  const std::string& installationData) {
  std::filesystem::copy(installationData, dir.File("install"), std::filesystem::copy_options::recursive);
  env.programFolder = dir.File("install");
  env.documentsBase = dir.File("docs");
  env.dataBase = dir.File("data");
  env.instanceFolder = dir.File("run");
  env.profilePath = dir.File("profile.ini");
  env.programFile = dir.File("install/VelkorFoam");
  env.installCrashHandler = false;
  env.showMaximized = false;
}

// Puts the catalogue the build ships for a language ("de", "fr", ...) into
// the test installation; gives the language's stored code, -1 when the
// language is unknown or the build has no catalogue for it.
inline int InstallShippedCatalogue(platform::testing::TempDir& dir, const std::string& language) {
  const std::string suffix = "_" + language;
  for (const startup::Language& l : startup::Languages()) {
    if (suffix != l.suffix) continue;
    std::string shipped = VELKOR_BINARY_DIR;
    shipped += "/apps/Languages/VelkorFoam";
    shipped += suffix;
    shipped += ".tsv";
    std::error_code failed;
    std::filesystem::create_directories(dir.File("install/Languages"), failed);
    if (!std::filesystem::copy_file(shipped, dir.File("install/Languages/VelkorFoam" + suffix + ".tsv"),
                                    std::filesystem::copy_options::overwrite_existing, failed))
      return -1;
    return l.code;
  }
  return -1;
}

}  // namespace app::testing
