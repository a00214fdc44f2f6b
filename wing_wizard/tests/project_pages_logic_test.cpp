#include "wing_wizard/project_pages_logic.h"

#include <gtest/gtest.h>

#include "controls/wizard_sheet_rules.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "wing/tests/wing_test_env.h"

namespace {

using platform::Answer;
using wing_wizard::PageButtonAction;

TEST(ProjectPages, TableGivesBandsButtonsAndPictures) {
  for (int i = 0; i < kProjectPageCount; ++i) {
    const auto& info = wing_wizard::PageInfo(i);
    EXPECT_EQ(info.band, CProgetto::PageGroupOfPage(i)) << i;
    const unsigned expected = i == kPageGen    ? controls::kWizardNext
                              : i == kPageLast ? controls::kWizardBack | controls::kWizardFinish
                                               : controls::kWizardBack | controls::kWizardNext;
    EXPECT_EQ(info.wizardButtons, expected) << i;
  }
  EXPECT_STREQ(wing_wizard::PageInfo(kPageLast).caption, "14 - Last page of the Wizard!");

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
  wing_wizard::StoreExpertModeDefault(1);
  EXPECT_EQ(CSettingsFile().GetInt("Navigazione", "ExpertMode", 0), 1);
  CProgetto p(env.Archive(), "", 1);
  EXPECT_EQ(p.ExpertMode, 1);
}

}  // namespace
