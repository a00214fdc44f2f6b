// The slots, lightening holes, rib customisation and wing tip pages through
// their logic on a built two-panel wing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/settings_file.h"
#include "wing/station.h"
#include "project/tests/element_wing_fixture.h"
#include "wing_wizard/block_pages_logic.h"
#include "wing_wizard/tests/page_test_support.h"

namespace wing_wizard {
namespace {

// Answers in place of the slot wizard dialog: it records the type and slot index of each call and
// returns confirm, which a test can change between calls.
class AnsweringSlotWizards : public SlotWizardRunner {
 public:
  bool RunSlotWizard(CProgetto& project, int type, PreviewOptionFlags& /*options*/, int slotIndex) override {
    calls.push_back({type, slotIndex});
    // A confirmed call with a negative index adds a slot; one for an existing slot leaves it as it
    // was.
    if (confirm && slotIndex < 0) {
      CAileronSlot* slot = project.AileronSlots.AddNew();
      // The type is set first because ApplyTypeDefaults is not passed one.
      slot->Tipo = type;
      slot->ApplyTypeDefaults(project);
    }
    return confirm;
  }
  bool confirm = false;
  std::vector<std::pair<int, int>> calls;
};

class BlockPagesTest : public ElementWingTest {
 protected:
  // Every station face's hole record in its stored form.
  std::string SerialisedHoles() {
    CSettingsFile file({}, true);
    // The section name holds the panel, the station id and the key below it the side, so faces
    // cannot be confused. Comparing this text catches changes in the stored settings that hole
    // counts alone would miss.
    for (const auto& [p, station] : AllStations())
      for (int side = 0; side < 2; ++side)
        station->Alleggs[side].Save(file, "S" + std::to_string(p) + "_" + std::to_string(station->GetId()),
                                    "RibAlleggs" + std::to_string(side));
    std::string out;
    for (const auto& [name, section] : file.Sections())
      for (const auto& [key, value] : section.keys) out += name + "." + key + "=" + value + "\n";
    return out;
  }
};

// Adds one slot with a confirmed wizard, then cancels a second, and checks that the cancel
// reapplies the slots without adding an undo step.
TEST_F(BlockPagesTest, SlotsAddWithTheStockWizardAndACancelOnlyReapplies) {
  AnsweringSlotWizards wizards;
  wizards.confirm = true;
  SlotsPage page(*project, wizards);
  page.Activate();
  // No gallery row selected must open type 1, as the recorded pair (1, -1) shows; row 3 further
  // down opens type 4.
  page.GalleryRow = -1;
  ASSERT_TRUE(page.Add());
  ASSERT_EQ(wizards.calls.size(), 1u);
  EXPECT_EQ(wizards.calls[0], std::make_pair(1, -1));
  ASSERT_EQ(page.Count(), 1);
  const std::string withOne = SerialisedList(project->AileronSlots);

  wizards.confirm = false;
  // Cleared so that the one caption expected below can come only from the cancelled add.
  env.ui.progressCaptions.clear();
  page.GalleryRow = 3;
  EXPECT_FALSE(page.Add());
  EXPECT_EQ(wizards.calls.back(), std::make_pair(4, -1));
  EXPECT_EQ(env.ui.progressCaptions, std::vector<std::string>{"Applying slots for ailerons and flaps"});
  // The count includes the state at activation, so one confirmed add makes 2. A snapshot for the
  // cancel would make it 3.
  EXPECT_EQ(page.History.GetUndoCount(), 2);

  page.Undo();
  EXPECT_EQ(page.Count(), 0);
  EXPECT_FALSE(page.IsChanged());
  page.Redo();
  EXPECT_EQ(SerialisedList(project->AileronSlots), withOne);
}

TEST_F(BlockPagesTest, HoleRuleLimits) {
  HolesPage page(*project);
  struct Case {
    double percent, thicknessMM;
    double fraction, wallMM;
  };
  // The percentage is held between 1 and 30 and stored as a fraction: 50 becomes 0.3, 0 becomes
  // 0.01 and 12 stays 0.12. The wall is at least 1 mm, so both 0.5 and -3 give 1.
  const Case cases[] = {{50.0, 5.0, 0.3, 5.0}, {0.0, 0.5, 0.01, 1.0}, {12.0, -3.0, 0.12, 1.0}};
  for (const Case& c : cases) {
    page.Controls.percent = c.percent;
    page.Controls.thicknessMM = c.thicknessMM;
    page.ReadSettings();
    EXPECT_DOUBLE_EQ(page.Settings.ThicknessPerc, c.fraction) << c.percent;
    EXPECT_DOUBLE_EQ(page.Settings.ThicknessMM, c.wallMM) << c.thicknessMM;
  }
}

// Returns -1 for a face without a hole record, which keeps it apart from a face whose record has 0
// holes.
int FaceHoles(const CBlocco& block, int side) {
  const CRibAlleggs* face = BlockFaceHoles(block, side);
  return face ? face->holes.GetSize() : -1;
}

TEST_F(BlockPagesTest, HolesAreMadeForTheBlocksAskedAndUndone) {
  HolesPage page(*project);
  page.Activate();
  ASSERT_GE(project->Blocchi.GetSize(), 3);
  page.Controls.percentMode = 0;
  page.Controls.thicknessMM = 4.0;
  // A range from 2 to 1 is not swapped: ApplyToRange returns false, and the loop checks that no
  // block was touched.
  page.RangeFrom = 2;
  page.RangeTo = 1;
  EXPECT_FALSE(page.ApplyToRange());
  for (const auto& block : project->Blocchi.items) {
    EXPECT_EQ(BlockFaceHoles(*block, 0)->AUTO, 0);
    EXPECT_EQ(FaceHoles(*block, 0), 0);
  }
  EXPECT_FALSE(page.IsChanged());

  // Taken before the rule is applied; undo must bring back exactly this text and redo the text
  // taken after applying.
  const std::string entered = SerialisedHoles();
  ASSERT_TRUE(page.ApplyToAll());
  int total = 0;
  for (const auto& block : project->Blocchi.items) {
    EXPECT_EQ(FaceHoles(*block, 0), FaceHoles(*block, 1));
    total += FaceHoles(*block, 0);
  }
  // Without this the equal counts above would also pass if no hole had been made at all.
  ASSERT_GT(total, 0);
  EXPECT_TRUE(page.IsChanged());
  const std::string applied = SerialisedHoles();
  page.Undo();
  for (const auto& block : project->Blocchi.items) EXPECT_EQ(FaceHoles(*block, 0), 0);
  EXPECT_EQ(SerialisedHoles(), entered);
  EXPECT_FALSE(page.IsChanged());
  page.Redo();
  EXPECT_EQ(SerialisedHoles(), applied);
  int again = 0;
  for (const auto& block : project->Blocchi.items) again += FaceHoles(*block, 0);
  EXPECT_EQ(again, total);
}

// Starts from n holes on the root face and 2n on the tip face, and expects creating the automatic
// holes again to leave n on both.
TEST_F(BlockPagesTest, UnequalFacesAreEqualised) {
  CBlocco& block = *project->Blocchi.GetAt(0);
  CRibAlleggs rule;
  rule.THICKNESS_PERC = 0;
  rule.ThicknessMM = 4.0;
  ASSERT_TRUE(SetBlockHoleSettings(block, rule));
  ASSERT_TRUE(CreateBlockAutomaticHoles(block));
  const int n = FaceHoles(block, 0);
  ASSERT_GT(n, 0);
  // The tip face keeps hand-made holes: twice the root's.
  CRibAlleggs& tip = *BlockFaceHoles(block, 1);
  tip.AUTO = 0;
  tip.holes.CopyFrom(BlockFaceHoles(block, 0)->holes);
  // The bound n was fixed before the loop, so the growing list does not extend it. Each shape is
  // copied before push_back can move the storage.
  for (int i = 0; i < n; ++i) tip.holes.items.push_back(std::make_unique<CShape>(*tip.holes.items[static_cast<size_t>(i)]));
  ASSERT_EQ(FaceHoles(block, 1), 2 * n);
  ASSERT_TRUE(CreateBlockAutomaticHoles(block));
  EXPECT_EQ(FaceHoles(block, 0), n);
  EXPECT_EQ(FaceHoles(block, 1), n);
}

TEST_F(BlockPagesTest, RibThicknessLeastAndApplyToAllOverwritesSingleRibs) {
  RibCustomizationPage page(*project);
  // Every block has two rows, root then tip, so row 1 is the first block's tip and row 2 * count,
  // tried at the end, is one past the last.
  ASSERT_EQ(page.Rows().size(), 2u * static_cast<size_t>(project->Blocchi.GetSize()));
  for (double typed : {0.0, -2.0, 0.05}) {
    page.ThicknessTyped = typed;
    page.ReadThickness();
    EXPECT_DOUBLE_EQ(page.ThicknessMM, kMinRibThicknessMM) << typed;
  }
  ASSERT_TRUE(page.SelectRow(1));  // the first block's tip side
  page.Customization.APPLY_LE = 0;
  page.ThicknessTyped = 6.0;
  ASSERT_TRUE(page.ApplyToSelected());
  // The first block ends at station 1 of panel 0, and that station's side 0 faces the block.
  CCentina& tipStation = Station(0, 1);
  EXPECT_EQ(tipStation.Customization[0].APPLY_LE, 0);
  EXPECT_DOUBLE_EQ(tipStation.SpessoreMM[0], 6.0);

  // A fresh record with just APPLY_SPARS cleared. APPLY_LE going back from 0 to 1 shows that the
  // whole record is overwritten and not merged.
  page.Customization = CRibCustomization();
  page.Customization.APPLY_SPARS = 0;
  page.ThicknessTyped = 2.0;
  page.ApplyToAll();
  EXPECT_EQ(tipStation.Customization[0].APPLY_LE, 1);
  EXPECT_EQ(tipStation.Customization[0].APPLY_SPARS, 0);
  EXPECT_DOUBLE_EQ(tipStation.SpessoreMM[0], 2.0);
  EXPECT_FALSE(page.SelectRow(2 * project->Blocchi.GetSize()));
}

TEST_F(BlockPagesTest, TheWingTipThicknessHasItsLeastAndTheViewItsEntry) {
  // The wing tip is added and flagged before the page is made, so Activate can list it in the
  // view, where its entry carries -1 in place of a block index.
  CPannello* tip = project->Pannelli.AddNew();
  tip->IS_WINGTIP = 1;
  tip->LunghezzaMM = 40.0;
  WingTipPage page(*project);
  page.Activate();
  ASSERT_TRUE(page.HasWingTip());
  ASSERT_FALSE(page.View.items.empty());
  EXPECT_EQ(page.View.items[0].data, -1);
  EXPECT_EQ(page.View.items[0].text, "WingTip");
  page.WingTipThicknessTyped = 0.1;
  ASSERT_TRUE(page.ApplyWingTipThickness());
  EXPECT_DOUBLE_EQ(tip->ThicknessWingTipMM, kMinWingTipThicknessMM);
  EXPECT_TRUE(page.Changed);
}

TEST_F(BlockPagesTest, NoseTemplateLeastsAndTheWingTipControls) {
  WingTipPage page(*project);
  page.Activate();
  EXPECT_FALSE(page.HasWingTip());
  // With no wing tip no entry may carry -1, and applying a thickness must be refused.
  for (const auto& item : page.View.items) EXPECT_NE(item.data, -1);
  EXPECT_FALSE(page.ApplyWingTipThickness());

  page.Controls.upperHeight = 1.0;
  page.Controls.spacingMM = 5.0;
  page.Controls.thicknessMM = 0.1;
  page.Controls.frontLength = 1.0;
  // All four values are below their least. The percentages are raised and stored as fractions, 1
  // to 0.05 for the upper height and 0.03 for the front length; the spacing goes from 5 to 10 and
  // the thickness from 0.1 to 0.5. The control must show the corrected 5.
  page.ApplySettings();
  EXPECT_DOUBLE_EQ(project->NTUpperHeightPerc, 0.05);
  EXPECT_DOUBLE_EQ(page.Controls.upperHeight, 5.0);
  EXPECT_DOUBLE_EQ(project->SpaceInterpoledMM, 10.0);
  EXPECT_DOUBLE_EQ(project->NTThicknessMM, 0.5);
  EXPECT_DOUBLE_EQ(project->NTFrontLengthPerc, 0.03);
  EXPECT_TRUE(page.Changed);
}

}  // namespace
}  // namespace wing_wizard
