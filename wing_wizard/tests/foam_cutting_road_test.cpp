// The road from the shipped program's start screen, as a user takes it: a
// wing project of the archive, its foam cutting wizard, the machine files,
// and the saved job opened again from the archive.

// Before any Qt header: it names a variable as Qt names a keyword.
#include "foam_cutting/tests/ui/wizard_road.h"

#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "foam_cutting/tests/wizard_fixture.h"
#include "foam_cutting/ui/output_dialogs.h"
#include "platform/paths.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "project/progetto.h"
#include "wing_wizard/tests/shipped_program.h"
#include "wing_wizard/ui/projects_dialog.h"

namespace {

using foam_road::Click;
using platform::Answer;

// Closes the window when the steps stop early, so that a failure ends the
// test instead of leaving a modal window waiting.
struct CloseWhenDone {
  std::function<void()> close;
  ~CloseWhenDone() { close(); }
};

// Every block as a right block, the defaults, the main job centred, and the
// G-code, the two point files and the job saved on the last page.
void DriveSixPages(CFoamCuttingWizardSheet& s, platform::testing::RecordingUserInteraction& ui,
                   const std::string& out) {
  QWidget* p1 = s.GetPage(0);
  QTreeWidget* available = foam_road::Find<QTreeWidget>(p1, 1800);
  ASSERT_NE(available, nullptr);
  ASSERT_GT(available->topLevelItemCount(), 1);
  for (int i = 0; i < available->topLevelItemCount(); ++i) {
    ASSERT_NO_FATAL_FAILURE(foam_road::ClickItem(available, available->topLevelItem(i)));
    Click(p1, 1802);
  }
  for (int page = 1; page <= 5; ++page) {
    if (page == 4) Click(s.GetPage(3), 1911);
    Click(&s, CWizardSheet::kNextId);
    ASSERT_EQ(s.GetActiveIndex(), page) << ::testing::PrintToString(ui.Texts());
  }
  QWidget* p6 = s.GetPage(5);
  foam_road::OnModal<GCodeFormatDialog>([](GCodeFormatDialog* d) { Click(d, 1); });
  ui.saveChoices = {out + "/road.nc", out + "/road_left.dat", out + "/road_right.dat", out + "/road.vrfc"};
  for (const int id : {1246, 1253, 1254, 2295}) Click(p6, id);
  EXPECT_TRUE(ui.saveChoices.empty()) << "a file was not asked for";
}

TEST(FoamCuttingRoad, StartScreenWingProjectMachineFilesAndTheJobOpenedAgain) {
  ShippedProgram program;
  platform::testing::RecordingUserInteraction& ui = program.ui;
  // The user's archive holds a wing of two panels with two spars and lightening holes.
  {
    CSettingsFile::SetDefaultFileName(program.dir.File("fixture.ini"));
    SetWorkingFolder(program.dir.File("fixture work"));
    platform::paths::EnsureFolder(program.dir.File("fixture work"));
    platform::paths::EnsureFolder(program.ProjectsRoot());
    drawing::ScopedLinearTolerance tolerance{drawing::kDefaultLinearTolerance};
    CProgetto wing(program.ProjectsRoot(), "", 1);
    ASSERT_NO_FATAL_FAILURE(wizard_test::BuildWing(wing, {300.0, 300.0}, true));
    wing.SetName("Road wing");
    ASSERT_EQ(wing.SaveWithName(0, 0), 1) << wing.GetLastSaveError();
  }
  const std::string out = program.dir.File("road");
  platform::paths::EnsureFolder(out);

  foam_road::WizardState seen;
  int finished = 0, reopened = 0, cuts = 0;
  WhenShown<CDialProjects>([&](CDialProjects& archive) {
    CloseWhenDone closeArchive{[&archive] { archive.Button(CDialProjects::kClose)->click(); }};
    ASSERT_EQ(archive.CurrentFolder(), program.ProjectsRoot());
    const auto rows = archive.List()->findItems("Road wing", Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1) << "the fixture project is not listed";
    ASSERT_NO_FATAL_FAILURE(foam_road::ClickItem(archive.List(), rows.front()));

    WhenShown<CFoamCuttingWizardSheet>([&](CFoamCuttingWizardSheet& s) {
      CloseWhenDone cancel{[&] {
        if (!s.isVisible()) return;
        ui.answers = {Answer::Yes};
        s.reject();
      }};
      ASSERT_NO_FATAL_FAILURE(DriveSixPages(s, ui, out));
      seen = foam_road::StateOf(s);
      for (const auto& b : s.project->BlocchiToCut.items) cuts += b->Tagli.GetSize();
      Click(&s, CWizardSheet::kIdWizFinish);
      finished = s.result();
    });
    Click(&archive, CDialProjects::kNewFoamCutting);
    ASSERT_EQ(finished, CWizardSheet::kIdWizFinish) << ::testing::PrintToString(ui.Texts());
    EXPECT_GT(cuts, 2) << "the spars and the holes are cut";
    EXPECT_EQ(seen.gaps[0], seen.gaps[1]) << "centred";
    EXPECT_NO_FATAL_FAILURE(foam_road::ExpectGCodeFollowsDat(out + "/road.nc", out + "/road_left.dat",
                                                             out + "/road_right.dat", out + "/road.run"));

    // The saved job, picked in the file chooser, opens into the same wizard state.
    WhenShown<CFoamCuttingWizardSheet>([&](CFoamCuttingWizardSheet& s) {
      foam_road::ExpectSameState(seen, foam_road::StateOf(s));
      ++reopened;
      ui.answers = {Answer::Yes};
      Click(&s, CWizardSheet::kCancelId);
    });
    ui.openChoices = {{out + "/road.vrfc"}};
    Click(&archive, CDialProjects::kLoadFoamCutting);
    EXPECT_EQ(reopened, 1) << ::testing::PrintToString(ui.Texts());
    // The user saw no error on the way, only Cancel's question.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{platform::LoadText(platform::text_id::kCloseWizardQuestion)});
  });

  CVelkorFoamApp app(program.env);
  ASSERT_TRUE(app.InitInstance({}));
  EXPECT_EQ(reopened, 1) << "the start screen did not show the archive";
  app.ExitInstance();
}

}  // namespace
