// The foam cutting wizard's pages and dialogs: Help opens the shipped page
// with the caption, and every control shown has a popup text.

#include "foam_cutting/tests/ui/wizard_road.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/testing/help_walk.h"
#include "controls/testing/shipped_help.h"
#include "controls/testing/standard_buttons.h"
#include "drawing/cad_drawing.h"
#include "drawing/tests/plan_picture.h"
#include "foam_cutting/tests/ui/every_foam_dialog.h"
#include "foam_cutting/tests/wizard_fixture.h"
#include "foam_cutting/ui/output_dialogs.h"
#include "foam_cutting/ui/wizard_dialogs.h"
#include "platform/html_template.h"
#include "platform/paths.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"

namespace {

using platform::Answer;

// The page holds the caption as the help writes it (an "&" as "&amp;").
class FoamHelpWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    CCadDrawing::SetFolders(env.dir.File("docs"), env.dir.File("scratch files"));
    platform::paths::EnsureFolder(env.dir.File("docs"));
    ASSERT_NO_FATAL_FAILURE(wizard_test::BuildWing(*project, {300.0}, true));
  }
  void TearDown() override { CCadDrawing::SetFolders({}, {}); }
  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};

TEST_F(FoamHelpWalk, EveryDialogOpensItsPageAndEveryControlHasAPopup) {
  foam_road::EveryFoamDialog every(*project);
  for (auto& d : every.dialogs) controls::testing::ExpectHelpWalk(*d, d->windowTitle().trimmed().toStdString());
}

// Through the sheet: the blocks taken on the first page by their button,
// then Next to each page in turn.
TEST_F(FoamHelpWalk, EveryPageOfTheWizardOpensItsPageAndEveryControlHasAPopup) {
  // A traced plan brings the first page's transparency slider too.
  drawing::testing::PutAPictureBehind(*project->GetMainDrawing());
  CFoamCuttingWizardSheet sheet;
  sheet.project = project.get();
  sheet.show();
  sheet.SetActivePage(0);
  QTreeWidget* available = foam_road::Find<QTreeWidget>(sheet.GetPage(0), 1800);
  ASSERT_NE(available, nullptr);
  for (int page = 0; page < sheet.GetPageCount(); ++page) {
    if (page > 0) {
      const int before = sheet.GetActiveIndex();
      env.ui.answers = {Answer::Yes, Answer::No, Answer::No};
      sheet.PressNext();
      ASSERT_EQ(sheet.GetActiveIndex(), before + 1) << ::testing::PrintToString(env.ui.Texts());
    }
    QApplication::processEvents();
    controls::testing::ExpectHelpWalk(sheet, sheet.GetPage(page)->windowTitle().toStdString());
    if (page == 0)
      for (int i = 0; i < available->topLevelItemCount(); ++i) {
        available->setCurrentItem(available->topLevelItem(i));
        foam_road::Click(sheet.GetPage(0), 1802);
      }
  }
}

}  // namespace
