#pragma once
// A private program INI file, working and archive folders for one test, with
// the recording user stand-in installed and the default wing options in force.

#include <string>

#include "drawing/linear_tolerance.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "wing/wing_settings.h"

class WingRecordsTestEnv {
 public:
  WingRecordsTestEnv() {
    CSettingsFile::SetDefaultFileName(dir.File("program.ini"));
    platform::paths::EnsureFolder(dir.File("work"));
    platform::paths::EnsureFolder(dir.File("archive"));
    InstallCurrentWingSettings(CWingSettings());
  }
  ~WingRecordsTestEnv() {
    InstallCurrentWingSettings(CWingSettings());
    CSettingsFile::SetDefaultFileName({});
  }
  WingRecordsTestEnv(const WingRecordsTestEnv&) = delete;
  WingRecordsTestEnv& operator=(const WingRecordsTestEnv&) = delete;
  std::string Archive() const { return dir.File("archive") + "/"; }
  std::string Work() const { return dir.File("work") + "/"; }
  std::string ProgramIni() const { return dir.File("program.ini"); }

  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  drawing::ScopedLinearTolerance tolerance{drawing::kDefaultLinearTolerance};
};
