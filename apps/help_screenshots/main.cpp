// Pictures of the main windows for the help pages, taken from the real
// program: scripts/make_help_screenshots.sh runs it offscreen with a
// throw-away home and copies the pictures into the help sources.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTimer>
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

// A new CAM project asks for its stock in a modal dialog; offscreen nobody
// answers it, so its OK is clicked (with the values the program proposes)
// as soon as it is up. When it does not come up, or does not close, every
// modal window is closed after a few seconds, so the run fails instead of
// waiting for ever.
void AcceptNextNewCamProjectDialog(int triesLeft = 200, bool clicked = false) {
  QTimer::singleShot(20, [triesLeft, clicked] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal && clicked) return;
    auto* ok = modal && !clicked ? modal->findChild<QAbstractButton*>(QStringLiteral("id1")) : nullptr;
    if (ok) ok->click();
    if (ok && !QApplication::activeModalWidget()) return;
    if (triesLeft > 0) {
      AcceptNextNewCamProjectDialog(triesLeft - 1, clicked || ok);
      return;
    }
    std::cerr << "the new CAM project dialog did not come up or did not close\n";
    for (int windows = 0; windows < 10; ++windows) {
      QWidget* open = QApplication::activeModalWidget();
      if (!open) break;
      if (auto* dialog = qobject_cast<QDialog*>(open))
        dialog->reject();
      else
        open->close();
    }
  });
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
  AcceptNextNewCamProjectDialog();
  if (QMdiSubWindow* cam = velkor.NewDocumentFromTemplate(2)) {
    ok = SaveShot(frame, out, "cam_window.png") && ok;
    cam->close();
  } else {
    std::cerr << "no CAM window\n";
    ok = false;
  }
  velkor.ExitInstance();
  return ok ? 0 : 1;
}
