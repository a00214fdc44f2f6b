// Pictures of the main windows for the help pages, taken from the real
// program: scripts/make_help_screenshots.sh runs it offscreen with a
// throw-away home and copies the pictures into the help sources.
#include <QApplication>
#include <QMdiSubWindow>
#include <QPixmap>
#include <iostream>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/velkor_app.h"
#include "cad_window/cad_window_install.h"
#include "cam_window/cam_frame.h"
#include "platform/qt/qt_user_interaction.h"
#include "wing_wizard/ui/wing_wizard_install.h"

namespace {

constexpr int kShotWidth = 1100, kShotHeight = 720;

bool SaveShot(QWidget& window, const std::string& folder, const char* name) {
  QApplication::processEvents();
  const std::string path = folder + "/" + name;
  if (window.grab().save(QString::fromStdString(path), "PNG")) return true;
  std::cerr << "cannot write " << path << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: velkor_help_screenshots OUT_FOLDER\n";
    return 2;
  }
  const std::string out = argv[1];
  platform::qt::InitApplication(app);
  platform::qt::QtUserInteraction ui([]() -> QWidget* {
    auto* velkor = CVelkorFoamApp::Instance();
    return velkor ? velkor->MainFrame() : nullptr;
  });
  platform::ScopedUserInteraction installed(ui);
  AppEnvironment environment;
  InstallCadWindow(environment);
  InstallCamWindow();
  InstallWingWizard(environment);
  environment.chooseLanguage = [] { return 1; };  // English
  environment.runStartScreen = [] {};
  CVelkorFoamApp velkor(std::move(environment));
  if (!velkor.InitInstance({})) return 1;
  CMainFrame& frame = *velkor.MainFrame();
  frame.showNormal();
  frame.resize(kShotWidth, kShotHeight);
  bool ok = SaveShot(frame, out, "main_window.png");
  if (QMdiSubWindow* cad = velkor.NewDocumentFromTemplate(1)) {
    ok = SaveShot(frame, out, "cad_window.png") && ok;
    cad->close();
  }
  velkor.ExitInstance();
  return ok ? 0 : 1;
}
