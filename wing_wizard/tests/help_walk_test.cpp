// The elliptic wizard's and the projects archive's Help open their shipped
// pages with their captions, and every control they show has a popup text.

#include <gtest/gtest.h>

#include "controls/testing/help_walk.h"
#include "controls/testing/shipped_help.h"
#include "controls/testing/standard_buttons.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing_wizard/ui/elliptic_wizard_dialog.h"
#include "wing_wizard/ui/projects_dialog.h"

namespace {

TEST(WizardHelpWalk, TheEllipticWizardOpensItsPageAndEveryControlHasAPopup) {
  WingTestEnv env;
  platform::ScopedUserInteraction scoped{env.ui};
  CProgetto project{env.Archive(), "", 1};
  project.PlannedPanelCount = 2;
  project.BuildDefaultPanels();
  project.Pannelli.UpdatePanelPositions(0);
  wing_editors::EllipticWizardRequest request;
  request.project = &project;
  request.preview = [](const CQvxCurve&, const CQvxCurve&) {};
  request.redraw = [] {};
  CDialEllipticWizard wizard(request);
  controls::testing::ExpectHelpWalk(wizard);
}

TEST(WizardHelpWalk, TheProjectsArchiveOpensItsPageAndEveryControlHasAPopup) {
  WingTestEnv env;
  env.dir.Write("archive/Wing/Settings.ini", "[Gen]\n");
  CDialProjects dialog(ProjectsArchiveSetup{env.Archive(), env.dir.File("scratch"), env.dir.File("copy.vrfp"), {}});
  controls::testing::ExpectHelpWalk(dialog);
}

}  // namespace
