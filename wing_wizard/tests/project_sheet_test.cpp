#include "wing_wizard/ui/project_sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/buttons.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "wing/tests/wing_test_env.h"

namespace {

using platform::Answer;

struct SheetFixture : ::testing::Test {
  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);

  static QPushButton* Button(QWidget& w, int id) {
    return w.findChild<QPushButton*>(QStringLiteral("id%1").arg(id));
  }
  // A control of the page the sheet shows.
  template <class T>
  static T* OnPage(CProjectSheet& sheet, int id) {
    return sheet.GetActivePage()->findChild<T*>(QStringLiteral("id%1").arg(id));
  }
  static void Click(QPushButton* b) {
    ASSERT_NE(b, nullptr);
    b->click();
  }
};

TEST_F(SheetFixture, NextBackAndPageButtonsMoveThroughTheProjectsChecks) {
  CProjectSheet sheet(*project);
  ASSERT_EQ(sheet.GetPageCount(), kProjectPageCount);
  for (int i = 0; i < kProjectPageCount; ++i) EXPECT_EQ(sheet.GetProjectPage(i)->PageIndex, i);
  sheet.SetActivePage(0);
  ASSERT_TRUE(sheet.GetActivePage()->IsInitialised());
  EXPECT_EQ(sheet.GetWizardButtons(), unsigned(controls::kWizardNext));
  EXPECT_EQ(sheet.GetBandColor(), 0xFF0000u);

  // A new project without a name stays on the first page.
  project->SetName("");
  Click(Button(sheet, CWizardSheet::kNextId));
  EXPECT_EQ(sheet.GetActiveIndex(), kPageGen);
  EXPECT_EQ(env.ui.Texts(), std::vector<std::string>{platform::LoadText(platform::text_id::kProjectNameRequired)});

  project->SetName("Nav");
  Click(Button(sheet, CWizardSheet::kNextId));
  EXPECT_EQ(sheet.GetActiveIndex(), kPageImage);
  EXPECT_EQ(project->GetActivePage(), kPageImage);
  EXPECT_EQ(sheet.windowTitle(), "2 - Set a background image of the right half wing plan (optional):");
  EXPECT_EQ(sheet.GetWizardButtons(), unsigned(controls::kWizardBack | controls::kWizardNext));
  EXPECT_EQ(sheet.GetBandColor(), 0xFFFF00u);
  EXPECT_GT(project->Pannelli.GetSize(), 0);  // the first planform

  Click(Button(sheet, CWizardSheet::kBackId));
  EXPECT_EQ(sheet.GetActiveIndex(), kPageGen);
  EXPECT_EQ(project->GetNavigationDirection(), -1);

  // Expert mode shows every page button; the page's own is disabled.
  auto* expert = OnPage<QCheckBox>(sheet, CProgettoPageBase::kExpertModeId);
  ASSERT_NE(expert, nullptr);
  EXPECT_TRUE(OnPage<CHoverButton>(sheet, 1667)->isHidden());
  expert->click();
  EXPECT_EQ(project->ExpertMode, 1);
  for (int id = 1667; id <= 1684; ++id) EXPECT_FALSE(OnPage<CHoverButton>(sheet, id)->isHidden()) << id;
  EXPECT_FALSE(OnPage<CHoverButton>(sheet, 1667)->isEnabled());
  EXPECT_TRUE(OnPage<CHoverButton>(sheet, 1668)->isEnabled());
  EXPECT_EQ(CSettingsFile().GetInt("Navigazione", "ExpertMode", 0), 1);

  // Button 5 goes forward over the planform checks to the panel settings,
  // whose own checks wait for a move beyond it.
  env.ui.messages.clear();
  Click(OnPage<CHoverButton>(sheet, 1671));
  EXPECT_EQ(sheet.GetActiveIndex(), kPagePanelsSetting);
  EXPECT_EQ(sheet.GetBandColor(), 0xFF0000u);
  EXPECT_TRUE(env.ui.messages.empty());
  // A later page is initialised with the project's expert mode.
  EXPECT_FALSE(OnPage<CHoverButton>(sheet, 1667)->isHidden());
  EXPECT_FALSE(OnPage<CHoverButton>(sheet, 1671)->isEnabled());

  // Beyond it the airfoils are missing: the sheet stays.
  Click(OnPage<CHoverButton>(sheet, 1680));
  EXPECT_EQ(sheet.GetActiveIndex(), kPagePanelsSetting);
  EXPECT_EQ(env.ui.Texts(), std::vector<std::string>{platform::LoadText(platform::text_id::kEndAirfoilsRequired)});
}

TEST_F(SheetFixture, AChangedPageFlagsTheLaterPagesAndTheSaveMenuSaves) {
  project->SetName("Menu");
  project->BuildDefaultPanels();
  project->ExpertMode = 1;
  CProjectSheet sheet(*project);
  sheet.SetActivePage(0);
  Click(OnPage<CHoverButton>(sheet, 1669));
  ASSERT_EQ(sheet.GetActiveIndex(), kPageWingPlan);
  for (int i = 0; i < kProjectPageCount; ++i) project->Page(i).needsRefresh = 0;

  auto* page = sheet.GetProjectPage(kPageWingPlan);
  page->SetChanged(1);
  EXPECT_EQ(project->IsModified(), 1);
  Click(OnPage<CHoverButton>(sheet, 1668));  // back: flagged, nothing applied
  EXPECT_EQ(sheet.GetActiveIndex(), kPageImage);
  EXPECT_EQ(project->Page(kPageRibs).needsRefresh, 1);
  sheet.SetActivePage(kPageWingPlan);
  project->SetActivePage(kPageWingPlan);
  page->SetChanged(1);
  Click(Button(sheet, CWizardSheet::kNextId));
  EXPECT_EQ(sheet.GetActiveIndex(), kPageRibs);
  EXPECT_EQ(project->Page(kPageRibs).needsRefresh, 0);  // applied on the way
  EXPECT_EQ(project->Page(kPageLast).needsRefresh, 1);
  EXPECT_EQ(sheet.GetProjectPage(kPageRibs)->IsChanged(), 0);

  // Button 15: the save menu's first command saves the project.
  auto* here = sheet.GetProjectPage(kPageRibs);
  std::vector<int> offered;
  here->trackSaveMenu = [&](QMenu& menu, const QPoint&) {
    for (QAction* a : menu.actions()) offered.push_back(a->data().toInt());
    return int(kCmdSave);
  };
  Click(OnPage<CHoverButton>(sheet, 1681));
  EXPECT_EQ(offered, (std::vector<int>{kCmdSave, kCmdRenameAndSave, kCmdSaveAs, kCmdSaveCopyAs}));
  EXPECT_EQ(project->IsSaved(), 1);
  EXPECT_TRUE(platform::paths::FileExists(env.Archive() + "Menu/Settings.ini"));

  // Rename and save asks the name through the sheet.
  here->trackSaveMenu = [](QMenu&, const QPoint&) { return int(kCmdRenameAndSave); };
  sheet.askProjectName = [](const std::string& current) {
    EXPECT_EQ(current, "Menu");
    return std::optional<std::string>("Renamed");
  };
  Click(OnPage<CHoverButton>(sheet, 1681));
  EXPECT_EQ(project->GetName(), "Renamed");
  EXPECT_TRUE(platform::paths::FileExists(env.Archive() + "Renamed/Settings.ini"));
  EXPECT_FALSE(platform::paths::FolderExists(env.Archive() + "Menu"));
}

TEST_F(SheetFixture, ClosingAModifiedProjectAsksToSave) {
  project->SetName("Close");
  CProjectSheet sheet(*project);
  sheet.SetActivePage(0);
  sheet.show();
  project->SetModified(1);
  env.ui.answers = {Answer::Cancel};
  sheet.reject();
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(env.ui.Texts(), std::vector<std::string>{platform::LoadText(platform::text_id::kSaveWizardQuestion)});
  env.ui.answers = {Answer::No};
  sheet.reject();
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(sheet.result(), QDialog::Rejected);
  EXPECT_EQ(project->IsSaved(), 0);
}

TEST_F(SheetFixture, RunProjectSheetReturnsFinish) {
  project->SetName("Run");
  project->BuildDefaultPanels();
  project->SetActivePage(kPageLast);
  ClearTraceLog();
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* sheet = qobject_cast<CProjectSheet*>(w); sheet && sheet->isVisible())
        if (auto* finish = sheet->findChild<QPushButton*>(QStringLiteral("id%1").arg(CWizardSheet::kIdWizFinish)))
          finish->click();
  });
  EXPECT_EQ(RunProjectSheet(*project, nullptr), CWizardSheet::kIdWizFinish);
  const auto trace = TraceLines();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "CProgettoPageBase::OnSetActive()"), trace.end());
}

}  // namespace
