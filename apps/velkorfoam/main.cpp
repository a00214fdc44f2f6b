/*
 * Starts Qt, installs the user interaction and the windows, then builds the application object
 * from the environment they filled and runs its event loop.
 */
#include <QApplication>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/program_globals.h"
#include "app/velkor_app.h"
#include "cad_window/cad_window_install.h"
#include "cam_window/cam_frame.h"
#include "platform/qt/qt_user_interaction.h"
#include "wing_wizard/ui/wing_wizard_install.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::qt::InitApplication(app);
  // Looked up at each call, because no application object exists yet at this point.
  platform::qt::QtUserInteraction ui([]() -> QWidget* {
    auto* velkor = CVelkorFoamApp::Instance();
    return velkor ? velkor->MainFrame() : nullptr;
  });
  ui.SetDefaultFolder([] { return DocumentsFolder; });
  platform::ScopedUserInteraction installed(ui);
  AppEnvironment environment;
  InstallCadWindow(environment);
  InstallCamWindow();
  InstallWingWizard(environment);
  // The environment is moved from here, so the installs that take it must come earlier.
  CVelkorFoamApp velkor(std::move(environment));
  if (!velkor.InitInstance(std::vector<std::string>(argv + 1, argv + argc))) return 0;
  const int code = app.exec();
  velkor.ExitInstance();
  return code;
}
