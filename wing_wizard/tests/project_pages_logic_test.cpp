/*
 * Checks the rules behind the wizard's pages without opening a window: the page and button tables,
 * the general page's fields and the finish step. Fields are read from a project, edited as plain
 * values and applied back, after which the project builds its default panels from them. Finishing
 * takes queued answers from the test environment, which also records the messages shown.
 */
#include "wing_wizard/project_pages_logic.h"

#include <gtest/gtest.h>

#include "controls/wizard_sheet_rules.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "project/tests/wing_test_env.h"

namespace {

using platform::Answer;
using wing_wizard::PageButtonAction;

TEST(ProjectPages, TableGivesBandsButtonsAndPictures) {
  for (int i = 0; i < kProjectPageCount; ++i) {
    const auto& info = wing_wizard::PageInfo(i);
    EXPECT_EQ(info.band, CProgetto::PageGroupOfPage(i)) << i;
    // The first page has nothing to go back to and the last one finishes instead of going on.
    const unsigned expected = i == kPageGen    ? controls::kWizardNext
                              : i == kPageLast ? controls::kWizardBack | controls::kWizardFinish
                                               : controls::kWizardBack | controls::kWizardNext;
    EXPECT_EQ(info.wizardButtons, expected) << i;
  }
  EXPECT_EQ(platform::LoadText(wing_wizard::PageInfo(kPageLast).caption), "14 - Last page of the Wizard!");

  // Buttons count from 1 and pages from 0, so button 12 leads to page 11. Control ids are 1666
  // plus the button number. Buttons that open the save menu have no page and give -1.
  struct Case {
    int number, id, bitmap, tooltip;
    PageButtonAction action;
    int target;
  } cases[] = {
      {1, 1667, 569, 64690, PageButtonAction::GoToPage, 0},
      {11, 1677, 581, 64702, PageButtonAction::GoToPage, 10},
      {12, 1678, 587, 64802, PageButtonAction::GoToPage, 11},
      {13, 1679, 584, 64705, PageButtonAction::GoToPage, 12},
      {15, 1681, 586, 64707, PageButtonAction::SaveMenu, -1},
      {16, 1682, 0, 0, PageButtonAction::GoToPage, 15},
      {18, 1684, 0, 0, PageButtonAction::ApplyGeneralThenSaveMenu, -1},
  };
  for (const auto& c : cases) {
    const auto b = wing_wizard::PageButton(c.number);
    EXPECT_EQ(b.controlId, c.id) << c.number;
    EXPECT_EQ(b.bitmapId, c.bitmap) << c.number;
    EXPECT_EQ(b.tooltipId, c.tooltip) << c.number;
    EXPECT_EQ(b.action, c.action) << c.number;
    EXPECT_EQ(b.targetPage, c.target) << c.number;
  }
  EXPECT_EQ(platform::LoadText(wing_wizard::PageButton(12).tooltipId), "Go to '12 - Rib customization...");

  // Page index 4 is active, which is button 5: it is marked current and disabled, since it would
  // lead to where the user already is. The last argument switches the visibility of the whole row.
  for (int n = 1; n <= 18; ++n) {
    const auto hidden = wing_wizard::PageButtonStateFor(n, 4, 0);
    const auto shown = wing_wizard::PageButtonStateFor(n, 4, 1);
    EXPECT_FALSE(hidden.visible);
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.enabled, n != 5) << n;
    EXPECT_EQ(shown.current, n == 5) << n;
  }
}

TEST(ProjectPages, ExpertModeIsTheDefaultOfNewProjects) {
  WingTestEnv env;
  // The default is read when a project is constructed, so it must be stored first.
  wing_wizard::StoreExpertModeDefault(1);
  EXPECT_EQ(CSettingsFile().GetInt("Navigazione", "ExpertMode", 0), 1);
  CProgetto p(env.Archive(), "", 1);
  EXPECT_EQ(p.ExpertMode, 1);
}

}  // namespace

namespace {

TEST(GeneralPage, FieldsGiveTheFirstPlanform) {
  WingTestEnv env;
  CProgetto p(env.Archive(), "", 1);
  wing_wizard::GeneralFields f = wing_wizard::ReadGeneralFields(p);
  EXPECT_EQ(f.halfWingLengthMM, 1000.0);
  EXPECT_EQ(f.rootChordMM, 250.0);
  EXPECT_EQ(f.panelCount, "1");
  EXPECT_EQ(f.wingTip, 1);
  EXPECT_EQ(f.wingTipWidthMM, 50.0);
  EXPECT_EQ(f.fileFormat, 1);

  // Spaces around the number are accepted. Text that is not wholly a number, or a number below 1,
  // gives one panel, so "2x" counts as 1 and not as 2.
  const struct {
    const char* typed;
    int count;
  } counts[] = {{"3", 3}, {" 4 ", 4}, {"0", 1}, {"-2", 1}, {"abc", 1}, {"2x", 1}, {"", 1}};
  for (const auto& c : counts) {
    f.panelCount = c.typed;
    wing_wizard::ApplyGeneralFields(f, p);
    EXPECT_EQ(p.PlannedPanelCount, c.count) << c.typed;
  }

  f.name = "Glider";
  f.description = "one\ntwo";
  f.panelCount = "3";
  wing_wizard::ApplyGeneralFields(f, p);
  EXPECT_EQ(p.GetName(), "Glider");
  EXPECT_EQ(p.Descrizione, "one\ntwo");
  ASSERT_EQ(p.BuildDefaultPanels(), 1);
  ASSERT_EQ(p.Pannelli.GetSize(), 4);
  // The trailing edge rises as 250 / 3 times the square of the span share: 83.33 / 9 = 9.26 after
  // one panel, 83.33 * 4 / 9 = 37.04 after two. The leading edge drops by half as much, so 250 -
  // 4.63 = 245.37. Each panel is (1000 - 50) / 3 = 316.67 mm long.
  const double te[3] = {9.259259, 37.037037, 83.333333}, le[3] = {245.370370, 231.481481, 208.333333};
  for (int i = 0; i < 3; ++i) {
    const CPannello& panel = *p.Pannelli.items[i];
    EXPECT_NEAR(panel.LunghezzaMM, 316.666667, 1e-5);
    EXPECT_NEAR(panel.yTEFineMM, te[i], 1e-5);
    EXPECT_NEAR(panel.yLEFineMM, le[i], 1e-5);
    EXPECT_EQ(panel.IS_WINGTIP, 0);
  }
  EXPECT_EQ(p.Pannelli.items[3]->IS_WINGTIP, 1);
  EXPECT_DOUBLE_EQ(p.Pannelli.items[3]->LunghezzaMM, 50.0);

  // Half a millimetre of wing tip is none.
  CProgetto q(env.Archive(), "", 1);
  // No wing-tip panel is made, and its width is not taken off either: the two panels share the
  // full 1000 mm.
  f.wingTipWidthMM = 0.5;
  f.panelCount = "2";
  wing_wizard::ApplyGeneralFields(f, q);
  q.BuildDefaultPanels();
  ASSERT_EQ(q.Pannelli.GetSize(), 2);
  EXPECT_EQ(q.GetWingTipPanel(), nullptr);
  EXPECT_DOUBLE_EQ(q.Pannelli.items[0]->LunghezzaMM, 500.0);
}

TEST(GeneralPage, PlanformFieldsOnlyForANewProjectGoingForward) {
  WingTestEnv env;
  CProgetto p(env.Archive(), "", 1);
  EXPECT_TRUE(wing_wizard::GeneralPlanformEditable(p));
  EXPECT_TRUE(wing_wizard::GeneralMarksChangedOnActivation(p));
  p.SetName("Dir");
  p.GoNextPage();
  ASSERT_EQ(p.GetActivePage(), kPageImage);
  // Moving on leaves the planform editable, but the page would no longer mark the project changed
  // when activated.
  EXPECT_TRUE(wing_wizard::GeneralPlanformEditable(p));
  EXPECT_FALSE(wing_wizard::GeneralMarksChangedOnActivation(p));
  // Stepping back locks the planform fields although nothing has been saved yet. A project loaded
  // by name is locked from the start.
  p.GoPreviousPage();
  EXPECT_FALSE(wing_wizard::GeneralPlanformEditable(p));
  ASSERT_EQ(p.SaveWithName(0, 0), 1);
  CProgetto stored(env.Archive(), "Dir", 1);
  EXPECT_FALSE(wing_wizard::GeneralPlanformEditable(stored));
  EXPECT_FALSE(wing_wizard::GeneralMarksChangedOnActivation(stored));
}

TEST(LastPage, FinishSavesOrAsksBeforeLeavingUnsaved) {
  const std::string nameRequired = platform::LoadText(platform::text_id::kProjectNameRequired);
  const std::string exitAnyway = platform::LoadText(platform::text_id::kProjectNotSavedExitQuestion);
  const std::string overwrite = platform::LoadText(platform::text_id::kProjectExists);
  const std::string finished = platform::LoadText(platform::text_id::kSavingProcessFinished);
  // Each message takes the next queued answer. A blank name or a refused overwrite leads to the
  // question about leaving unsaved, and No there keeps the sheet open. The closing message appears
  // when the sheet finishes with mainInFront false, even if nothing was saved, as in the second
  // case.
  struct Case {
    const char* name;
    std::vector<Answer> answers;
    bool mainInFront;
    bool finishes;
    bool saved;
    std::vector<std::string> messages;
  } cases[] = {
      {"", {Answer::Ok, Answer::No}, false, false, false, {nameRequired, exitAnyway}},
      {"  ", {Answer::Ok, Answer::Yes}, false, true, false, {nameRequired, exitAnyway, finished}},
      {"Other", {Answer::No, Answer::No}, true, false, false, {overwrite, exitAnyway}},
      {"Other", {Answer::Yes}, true, true, true, {overwrite}},
      {"Fresh", {}, false, true, true, {finished}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own archive, because the one that agrees to overwrite changes the stored
    // project.
    WingTestEnv env;
    env.dir.Write("archive/Other/Settings.ini", "[Gen]\nDescrizione=kept\n");
    CProgetto p(env.Archive(), "", 1);
    p.SetName(c.name);
    p.BuildDefaultPanels();
    const int panels = p.Pannelli.GetSize();
    env.ui.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(wing_wizard::FinishProjectSheet(p, c.mainInFront), c.finishes);
    EXPECT_EQ(env.ui.Texts(), c.messages);
    EXPECT_EQ(p.IsSaved(), c.saved ? 1 : 0);
    EXPECT_EQ(p.Pannelli.GetSize(), panels);
    // When nothing was saved, the project already on disk must keep its exact text.
    if (!c.saved) {
      EXPECT_EQ(env.dir.Read("archive/Other/Settings.ini"), "[Gen]\nDescrizione=kept\n");
    }
  }
}

}  // namespace
