// The road from the shipped program's start screen, as a user takes it: a
// wing project of the archive, its foam cutting wizard, the machine files,
// and the saved job opened again from the archive.

// Before any Qt header: it names a variable as Qt names a keyword.
#include "foam_cutting/tests/ui/wizard_road.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "foam_cutting/tests/wizard_fixture.h"
#include "app/progress_dialogs.h"
#include "foam_cutting/ui/output_dialogs.h"
#include "platform/qt/qt_user_interaction.h"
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

// A message shown while a long operation runs comes above its progress box
// and answers the mouse: the damaged archive's warning, under the program's
// own "Loading project..." box, is clicked away.
TEST(FoamCuttingRoad, AWarningWhileLoadingComesAboveTheProgressBoxAndAnswersTheMouse) {
  ShippedProgram program;
  const std::string fixture = std::string(VELKOR_WING_WIZARD_TEST_DATA_DIR) + "/far_airfoil.vrfc";
  ASSERT_TRUE(std::filesystem::exists(fixture)) << "missing fixture " << fixture;
  const std::string path = program.dir.File("far.vrfc");
  std::filesystem::copy_file(fixture, path);

  // Real message boxes and progress windows; the file chooser answers from the script.
  struct OnQt : platform::PassingUserInteraction {
    platform::qt::QtUserInteraction qt{[]() -> QWidget* {
      auto* app = CVelkorFoamApp::Instance();
      return app ? app->MainFrame() : nullptr;
    }};
    platform::Answer ShowMessage(const platform::MessageRequest& r) override { return qt.ShowMessage(r); }
    std::unique_ptr<platform::Progress> BeginProgress(std::string_view caption, bool cancellable) override {
      return qt.BeginProgress(caption, cancellable);
    }
  } onQt;
  platform::ScopedUserInteraction installed(onQt);

  int boxes = 0, clickedAway = 0, aboveProgress = 0;
  std::vector<std::string> seen;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible()) continue;
      ++boxes;
      seen.push_back(box->text().toStdString());
      // The program's own progress box, where one is up.
      QWidget* progress = nullptr;
      for (QWidget* t : QApplication::topLevelWidgets())
        if ((qobject_cast<PercentDialog*>(t) || qobject_cast<WorkingDialog*>(t)) && t->isVisible()) progress = t;
      if (progress) {
        EXPECT_TRUE(qobject_cast<PercentDialog*>(progress)) << "the load knows its steps";
        EXPECT_EQ(progress->windowTitle().toStdString(), platform::LoadText(platform::text_id::kLoadingProject));
        EXPECT_EQ(box->parentWidget(), progress) << "the box is not above the progress box";
        EXPECT_EQ(box->windowHandle()->transientParent(), progress->windowHandle());
        ++aboveProgress;
      }
      EXPECT_TRUE(box->isEnabled()) << seen.back();
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      ASSERT_NE(ok, nullptr);
      QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
      if (box->isVisible()) {
        ADD_FAILURE() << "OK does not answer the mouse: " << seen.back();
        box->done(QMessageBox::Ok);
      } else {
        ++clickedAway;
      }
    }
  });

  WhenShown<CDialProjects>([&](CDialProjects& archive) {
    program.ui.openChoices = {{path}};
    watch.start(20);
    Click(&archive, CDialProjects::kLoadFoamCutting);
    watch.stop();
    archive.Button(CDialProjects::kClose)->click();
  });
  CVelkorFoamApp app(program.env);
  ASSERT_TRUE(app.InitInstance({}));
  // The airfoil's warning while the project loads, then the refusal.
  ASSERT_EQ(boxes, 2) << ::testing::PrintToString(seen);
  EXPECT_NE(seen[0].find("ProfiloInizio.pro"), std::string::npos) << seen[0];
  EXPECT_EQ(aboveProgress, 1) << "the warning came while no progress box of the program was up";
  EXPECT_EQ(clickedAway, boxes) << ::testing::PrintToString(seen);
  app.ExitInstance();
}

}  // namespace
