#pragma once
// The program installed into a test folder: the installation data copied
// there, and every folder and file the program writes kept inside it.

#include <filesystem>
#include <string>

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

}  // namespace app::testing
