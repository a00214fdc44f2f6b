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

#include "app/velkor_app.h"
#include "platform/profile_store.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "wing/project_folder.h"
#include "wing/wing_settings.h"
#include "wing_wizard/ui/wing_wizard_install.h"

// Runs act on the first visible top-level window of type W once one shows;
// gives up after five seconds so that a window that never comes fails the
// test instead of hanging it.
template <class W, class Act>
void WhenShown(Act act) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    W* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<W*>(w); d && d->isVisible()) found = d;
    if (!found && ++*tries <= 500) return;
    // Stopped first: act may run a window's own event loop.
    timer->stop();
    timer->deleteLater();
    if (found) {
      Act run = act;
      run(*found);
    }
  });
  timer->start(10);
}

class ShippedProgram {
 public:
  ShippedProgram() {
    std::filesystem::copy(VELKOR_INSTALL_DATA_DIR, dir.File("install"), std::filesystem::copy_options::recursive);
    env.programFolder = dir.File("install");
    env.documentsBase = dir.File("docs");
    env.dataBase = dir.File("data");
    env.instanceFolder = dir.File("run");
    env.profilePath = dir.File("profile.ini");
    env.programFile = dir.File("install/VelkorFoam");
    env.chooseLanguage = [] { return 1; };
    env.installCrashHandler = false;
    env.showMaximized = false;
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
