// The sheeting parts dialog on a two-panel wing with one sheeting on both
// sides: what Apply stores, the "Split all Blocks" text, and the on/off
// double click.

#include "wing_editors/ui/sheeting_parts_dialog.h"
#include "controls/testing/clipped_texts.h"
#include "controls/testing/shipped_help.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "drawing/cad_drawing.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "wing_editors/sheeting_parts_logic.h"
#include "wing_geometry/sheeting.h"
#include "wing_geometry/sheeting_parts.h"
#include "project/tests/element_wing_fixture.h"

namespace {

class SheetingPartsDialogTest : public ElementWingTest {
 protected:
  void SetUp() override {
    ElementWingTest::SetUp();
    CCopertura& skin = *project->Coperture.AddNew();
    SpanWholeWing(skin);
    skin.Nome = "Skin";
    project->Coperture.ApplyAll(false);
    ASSERT_EQ(project->SheetingParts.GetSize(), 2);
  }
  CSheetingPart& Part(int i) { return *project->SheetingParts.items[static_cast<size_t>(i)]; }
};

TEST_F(SheetingPartsDialogTest, ApplyStoresEachSettingInItsAcceptedForm) {
  drawing::ScopedLinearTolerance tolerance(0.02);
  struct Case {
    const char* forced;
    int points;
    double rounding;
    const char* wantForced;
    int wantPoints;
    double wantRounding;
  };
  const Case cases[] = {
      {"a3,b 4", 10, 0.0, "A-3, B-4", 50, 0.02},
      {"a3;b4", 3000, -0.5, "A-3, B-4", 2000, 0.5},
      {"", 120, 0.3, "", 120, 0.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.forced);
    wing_editors::SheetingPartEdits edits = wing_editors::ReadSheetingPartEdits(Part(1));
    edits.forcedSplits = c.forced;
    edits.interpolationPoints = c.points;
    edits.roundingToleranceMM = c.rounding;
    wing_editors::ApplySheetingPartEdits(Part(1), edits);
    const CCopertura& skin = *Part(1).sheeting;
    EXPECT_EQ(skin.ArrayForcedSplit[1], c.wantForced);
    EXPECT_EQ(skin.NumPuntiInterpolazione[1], c.wantPoints);
    EXPECT_DOUBLE_EQ(skin.ArcToleranceMM[1], c.wantRounding);
    EXPECT_EQ(skin.ArrayForcedSplit[0], "");  // the other side keeps its own
  }
}

TEST_F(SheetingPartsDialogTest, SplitAllBlocksListsTheInnerStationsButNotThePanelJoints) {
  // Panel A has stations 1..4, panel B 1..3; the joint A-4 / B-1 is no split.
  EXPECT_EQ(wing_editors::SplitAllBlocksText(*Part(0).sheeting, *project), "A-2, A-3, B-2");
}

TEST_F(SheetingPartsDialogTest, DoubleClickTogglesWithoutChangingAndApplyMarksTheDialogChanged) {
  PreviewOptionFlags options;
  CDialSheetingParts dialog(*project, options);
  QTreeWidget* list = dialog.List();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Skin");
  EXPECT_EQ(list->topLevelItem(1)->text(1), "Lower");
  EXPECT_GT(dialog.PreviewDrawing().GetCollection()->GetCount(), 0);  // the selected part is drawn

  emit list->itemDoubleClicked(list->topLevelItem(0), 0);
  EXPECT_EQ(Part(0).sheeting->ABILITATO[0], 0);
  EXPECT_FALSE(dialog.Changed());

  dialog.findChild<QPushButton*>("id1919")->click();
  EXPECT_EQ(dialog.findChild<QLineEdit*>("id1108")->text(), "A-2, A-3, B-2");
  dialog.findChild<QPushButton*>("id1065")->click();
  EXPECT_TRUE(dialog.Changed());
  EXPECT_EQ(Part(0).sheeting->ArrayForcedSplit[0], "A-2, A-3, B-2");
}

TEST_F(SheetingPartsDialogTest, F1OpensItsPageAndEveryControlHasAPopup) {
  PreviewOptionFlags options;
  CDialSheetingParts dialog(*project, options);
  const std::string caption = dialog.windowTitle().toStdString();
  EXPECT_NE(controls::testing::ShippedTopicPage(controls::testing::TopicOfF1(dialog)).find(caption), std::string::npos);
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(dialog, CDialSheetingParts::kDialogId), std::vector<int>{});
}

TEST_F(SheetingPartsDialogTest, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  PreviewOptionFlags options;
  CDialSheetingParts dialog(*project, options);
  EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "sheeting parts"), std::vector<std::string>{});
}

}  // namespace
