#pragma once
// The program as shipped, on private folders: the installation copied from
// the sources, the wing wizard installed as the program installs it, and the
// recording user stand-in; and waiting for a window to show.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "app/tests/test_installation.h"
#include "platform/testing/qt/when_shown.h"
#include "app/velkor_app.h"
#include "platform/profile_store.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "project/project_folder.h"
#include "wing/wing_settings.h"
#include "wing_wizard/ui/wing_wizard_install.h"

using platform::testing::WhenShown;

class ShippedProgram {
 public:
  ShippedProgram() {
    app::testing::InstallIntoTestFolder(env, dir, VELKOR_INSTALL_DATA_DIR);
    env.chooseLanguage = [] { return 1; };
    InstallWingWizard(env);
  }
  ~ShippedProgram() {
    InstallCurrentWingSettings(CWingSettings());
    SetWorkingFolder({});
    CSettingsFile::SetDefaultFileName(savedIni_);
    platform::SetProfile(nullptr);
  }
  // Where the program keeps its projects archive below the documents folder.
  std::string ProjectsRoot() const { return dir.File("docs/VelkorFoam/Projects") + "/"; }

  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  AppEnvironment env;

 private:
  std::string savedIni_ = CSettingsFile::DefaultFileName();
};
