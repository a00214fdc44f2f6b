#include "wing_wizard/ui/wing_wizard_install.h"

#include "app/dialog_helpers.h"
#include "app/program_globals.h"
#include "app/sibling_cad_link.h"
#include "app/velkor_app.h"
#include "foam_cutting/ui/wizard_dialogs.h"
#include "wing_editors/ui/cutting_strategy_entry.h"
#include "wing_editors/viewer_commands.h"
#include "wing_wizard/editor_preview_layers.h"
#include "wing_wizard/plan_drawings.h"
#include "wing_wizard/ui/elliptic_wizard_dialog.h"
#include "wing_wizard/ui/projects_dialog.h"

void RunProjectsArchive() {
  ProjectsArchiveSetup setup;
  setup.root = ProjectsFolder;
  setup.scratch = TempFolder;
  // The scratch folder is emptied at every start; a copied project waits
  // for its paste in the data folder.
  setup.copyFile = AppDataFolder + "~CopyPaste~.vrfp";
  setup.place = FitSheetToMainWindow;
  CDialProjects dialog(std::move(setup), nullptr);
  dialog.exec();
}

void InstallWingWizard(AppEnvironment& environment) {
  environment.runStartScreen = RunProjectsArchive;
  wing_wizard::InstallPlanDrawingsBuilder();
  wing_wizard::InstallEditorPreviewLayers();
  wing_editors::InstallCuttingStrategyEditor(&EditEntryExitStrategy);
  wing_wizard::InstallEllipticWizard();
  // The viewers hand their drawing to the companion CAD program through the shell's link.
  wing_editors::InstallSiblingCadHandOver({[] { return CSiblingCadLink().IsAvailable() != 0; },
                                           [](const std::string& path) { CSiblingCadLink().SendFile(path); },
                                           [] { return TempFolder; }});
}
