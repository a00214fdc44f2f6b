#include "cad_window/cad_window_install.h"

#include <QCoreApplication>

#include "app/document_templates.h"
#include "app/velkor_app.h"
#include "cad_window/cad_cam_settings.h"
#include "cad_window/cad_frame.h"
#include "drawing/compressed_stream.h"
#include "wing/wing_settings.h"

void LoadCadCamSettingsAtStartup() {
  CadCamSettings& settings = TheCadCamSettings();
  settings.Load();
  CWingSettings wing;
  wing.LoadFromProgramSettings();
  settings.SetTollUnits(wing.TollMM);
  ApplyCadCamSettingsToDisplay(settings);
}

void InstallCadWindow(AppEnvironment& environment) {
  SetDocumentFactory(1, OpenCadWindow);
  environment.loadCadCamSettings = LoadCadCamSettingsAtStartup;
  environment.saveCadCamSettings = [] { TheCadCamSettings().Save(); };
  CCompressedStream::SetMessagePump([] {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !QCoreApplication::closingDown();
  });
}
