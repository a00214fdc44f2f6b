/*
 * Connects the CAD window to the program by handing out callbacks. Installing reads no settings or
 * command files; that happens when the functions stored in the environment are called.
 */
#include "cad_window/cad_window_install.h"

#include <QCoreApplication>

#include "app/document_templates.h"
#include "app/program_globals.h"
#include "app/velkor_app.h"
#include "cad_window/block_attributes_dialog.h"
#include "drawing_view/cad_cam_settings.h"
#include "cad_window/cad_frame.h"
#include "drawing_view/ui/command_aliases.h"
#include "drawing/block_reference.h"
#include "drawing_view/command_table.h"
#include "drawing_view/keyboard_shortcuts.h"
#include "drawing_view/user_scripts.h"
#include "drawing/compressed_stream.h"
#include "wing/wing_settings.h"

void LoadCadCamSettingsAtStartup() {
  CadCamSettings& settings = TheCadCamSettings();
  settings.Load();
  CWingSettings wing;
  wing.LoadFromProgramSettings();
  // Must follow Load, so that the wing options' tolerance replaces the one just read, and precede
  // the display call, which takes the finished settings.
  settings.SetTollUnits(wing.TollMM);
  ApplyCadCamSettingsToDisplay(settings);
}

void LoadCadCommands(const std::string& dataFolder, const std::string& userCommandsFolder) {
  UserScriptCommands& scripts = TheUserScriptCommands();
  scripts.Load(userCommandsFolder);
  // No separator is added, so dataFolder must end in one.
  TheKeyShortcutTable().SetPath(dataFolder + "CadKeys.acc");
  TheKeyShortcutTable().Load(scripts);
  TheCommandTable().Load(dataFolder);
  TheCommandAliases().Load(dataFolder, scripts);
}

void InstallCadWindow(AppEnvironment& environment) {
  SetDocumentFactory(1, OpenCadWindow);
  environment.loadCadCamSettings = LoadCadCamSettingsAtStartup;
  environment.saveCadCamSettings = [] { TheCadCamSettings().Save(); };
  // The two folder globals are read when the callback runs, so they may still change after
  // installation.
  environment.loadCommands = [] { LoadCadCommands(AppDataFolder, UserCommandsFolder); };
  // Inserting a block asks for its attribute values in the CAD window's dialog.
  drawing::SetAttributePrompter([](const std::string& blockName, CQvxCurves& attributes) {
    return cad_window::RunAttributeValuesDialog(blockName, attributes);
  });
  // Each call handles waiting events for at most 10 ms and returns false once the application is
  // closing down.
  CCompressedStream::SetMessagePump([] {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !QCoreApplication::closingDown();
  });
}
