// The element list pages through their logic on a built two-panel wing.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/trace_log.h"
#include "wing/station.h"
#include "project/tests/element_wing_fixture.h"
#include "wing_wizard/edge_pages_logic.h"
#include "wing_wizard/sheetings_page_logic.h"
#include "wing_wizard/tests/page_test_support.h"

namespace wing_wizard {
namespace {

using namespace edge_ids;

// Drives the sheeting, leading edge and trailing edge pages without widgets, on the wing built by
// the base fixture. Each test calls Init and Activate, sets the page's Controls as a user would,
// and then calls Add, Apply, Remove, Undo or TakePick. Values travel from Controls through
// WorkingCopy into the project's list, and the checks look at one or more of these stages.
// Comparing serialised lists shows whether undo and redo restore a state exactly.
class ElementPagesTest : public ElementWingTest {};

TEST_F(ElementPagesTest, NewSheetingCoversTheWholeWingAndTwoAddsShareTheName) {
  SheetingsPage page(*project);
  page.Init();
  page.Activate();
  // The page proposes a name before any sheeting exists, while there is still nothing to remove or
  // apply.
  EXPECT_EQ(page.Controls.name, "Sheeting 1");
  EXPECT_FALSE(page.CanRemove());
  EXPECT_FALSE(page.CanApply());
  EXPECT_FALSE(page.CanRemoveAll());

  page.Add();
  ASSERT_EQ(project->Coperture.GetSize(), 1);
  const CCopertura& first = *project->Coperture.GetAt(0);
  EXPECT_EQ(first.Nome, "Sheeting 1");
  EXPECT_EQ(first.IndPannelloFrom, 0);
  EXPECT_EQ(first.IndCentinaFrom, 0);
  EXPECT_EQ(first.IndPannelloTo, 1);
  // Rib indices are zero-based and the end is inclusive, so the tip rib is the count minus one.
  // Together with panel 1 as the end panel, the new sheeting runs from root to tip.
  EXPECT_EQ(first.IndCentinaTo, Panel(1).Centine.GetSize() - 1);
  EXPECT_DOUBLE_EQ(first.SpessoreMM, 2.0);
  EXPECT_EQ(first.APPLICA_SOPRA, 1);
  EXPECT_EQ(first.APPLICA_SOTTO, 1);
  EXPECT_EQ(page.SelectedRow, 0);
  // The sheeting reached the stations at once.
  EXPECT_GT(Station(0, 1).Section.SheetingThicknessMM[0], 0.0);

  page.Add();
  ASSERT_EQ(project->Coperture.GetSize(), 2);
  const CCopertura& second = *project->Coperture.GetAt(1);
  EXPECT_EQ(second.Nome, first.Nome);
  // With equal names, the Id is what tells the two sheetings apart.
  EXPECT_NE(second.Id, first.Id);
  // The second add does not move the selection, which stays on row 0.
  EXPECT_EQ(page.SelectedRow, 0);
}

TEST_F(ElementPagesTest, UndoOfTheOnlyAddClearsTheChangedFlagAndRedoRestoresExactly) {
  SheetingsPage page(*project);
  page.Init();
  page.Activate();
  // The text of the whole list is compared, so a difference in a serialised field shows up even if
  // no check names that field.
  const std::string entered = SerialisedList(project->Coperture);
  page.Add();
  const std::string added = SerialisedList(project->Coperture);
  EXPECT_TRUE(page.IsChanged());
  EXPECT_TRUE(page.CanUndo());

  page.Undo();
  EXPECT_EQ(SerialisedList(project->Coperture), entered);
  // The flag is not merely set by edits: going back to the state the page was entered with clears
  // it again.
  EXPECT_FALSE(page.IsChanged());
  EXPECT_TRUE(page.CanRedo());
  page.Redo();
  EXPECT_EQ(SerialisedList(project->Coperture), added);
  EXPECT_TRUE(page.IsChanged());
}

TEST_F(ElementPagesTest, ThinSheetingAndRemoveAllAsksFirst) {
  SheetingsPage page(*project);
  page.Init();
  page.Activate();
  // Set before Add, which builds the new sheeting from the controls.
  page.Controls.thin = 1;
  page.Controls.depthMM = 3.5;
  page.Add();
  EXPECT_EQ(project->Coperture.GetAt(0)->COPERTURA_SOTTILE, 1);

  // The scripted answer decides the outcome: No returns false and keeps the sheeting, Yes empties
  // the list and drops the selection to -1.
  env.ui.answers = {platform::Answer::No};
  EXPECT_FALSE(page.RemoveAll());
  EXPECT_EQ(project->Coperture.GetSize(), 1);
  env.ui.answers = {platform::Answer::Yes};
  EXPECT_TRUE(page.RemoveAll());
  EXPECT_EQ(project->Coperture.GetSize(), 0);
  EXPECT_EQ(page.SelectedRow, -1);
}

TEST_F(ElementPagesTest, NewLeadingEdgeAndItsLimits) {
  LeadingEdgesPage page(*project);
  page.Init();
  page.Activate();
  EXPECT_EQ(page.Controls.name, "Leading edge 1");
  EXPECT_EQ(page.Controls.sign, "#1");
  EXPECT_EQ(page.Controls.type, static_cast<int>(LeadingEdgeType::Stock));
  EXPECT_EQ(page.Controls.placement, static_cast<int>(LeadingEdgePlacement::MeanLine));
  EXPECT_DOUBLE_EQ(page.Controls.size0, 8.0);
  EXPECT_EQ(page.Controls.tapered, 0);

  // Untapered, the root width typed is the tip width.
  page.Controls.size0 = 12.0;
  // Stands in for the field's change notice; after it the tip width reads 12 like the root.
  page.Controls.RootSizeTyped();
  EXPECT_DOUBLE_EQ(page.Controls.size1, 12.0);
  EXPECT_FALSE(LeadingEdgeLayout(page.Controls, page.ExtendAllowed()).tipSizeEnabled);

  struct Case {
    double typedDegrees;
    double storedRadians;
  };
  // Angles are typed in degrees, stored in radians and held within the limit on both sides. 60 and
  // -100 end at the positive and negative limit, while 30 passes through as about 0.5236.
  const Case cases[] = {{60.0, kMaxEdgeAngle}, {-100.0, -kMaxEdgeAngle}, {30.0, 30.0 * kRadiansPerDegreeExact}};
  for (const Case& c : cases) {
    page.Controls.angle0 = c.typedDegrees;
    page.ControlsToWorkingCopy();
    EXPECT_NEAR(page.WorkingCopy.Angle0, c.storedRadians, 1e-12) << c.typedDegrees;
  }
  // Both sizes must come out at the minimum although only the root is changed here: the edge is
  // untapered, so the tip width stored follows the root and not the 12 set earlier. The thickness
  // has a minimum of its own.
  page.Controls.size0 = 0.2;
  page.Controls.thickness = 0.1;
  page.ControlsToWorkingCopy();
  EXPECT_DOUBLE_EQ(page.WorkingCopy.SizeMM0, kMinEdgeSizeMM);
  EXPECT_DOUBLE_EQ(page.WorkingCopy.SizeMM1, kMinEdgeSizeMM);
  EXPECT_DOUBLE_EQ(page.WorkingCopy.ThicknessMM, kMinEdgeThicknessMM);
}

TEST_F(ElementPagesTest, ExtendToWingCenterNeedsApartHalfWingsAndARootStart) {
  LeadingEdgesPage page(*project);
  page.Init();
  page.Activate();
  // UpdateControls takes the tick back when extending is not allowed. With the fixture's own
  // distance between the half wings it is refused; at 20 mm it holds, until the range no longer
  // starts at the root.
  page.Controls.extended = 1;
  page.UpdateControls();
  EXPECT_EQ(page.Controls.extended, 0);
  EXPECT_FALSE(LeadingEdgeLayout(page.Controls, page.ExtendAllowed()).extendEnabled);

  project->DistanzaFraSemialiMM = 20.0;
  page.Controls.extended = 1;
  page.UpdateControls();
  EXPECT_EQ(page.Controls.extended, 1);
  page.From.selected = 1;  // no longer from the root
  page.UpdateControls();
  EXPECT_EQ(page.Controls.extended, 0);
}

TEST_F(ElementPagesTest, LeadingEdgeUndoAndRedoRestoreTheListExactly) {
  LeadingEdgesPage page(*project);
  page.Init();
  page.Activate();
  // Holds the list after each step: entry 0 as entered, 1 after Add, 2 after Apply, 3 after
  // Remove.
  std::vector<std::string> states{SerialisedList(project->LeadingEdges)};
  page.Add();
  states.push_back(SerialisedList(project->LeadingEdges));
  page.Controls.type = static_cast<int>(LeadingEdgeType::Round);
  page.Controls.size0 = 10.0;
  // Brings the tip width along to 10 before Apply, as typing in the field would.
  page.Controls.RootSizeTyped();
  page.Apply();
  states.push_back(SerialisedList(project->LeadingEdges));
  page.Remove();
  states.push_back(SerialisedList(project->LeadingEdges));
  // Starts at the state before the last one, 2 of 0 to 3, and undoes three times. The index is
  // signed because it has to drop below zero to end the loop.
  for (int i = static_cast<int>(states.size()) - 2; i >= 0; --i) {
    page.Undo();
    EXPECT_EQ(SerialisedList(project->LeadingEdges), states[static_cast<size_t>(i)]) << i;
  }
  EXPECT_FALSE(page.IsChanged());
  for (size_t i = 1; i < states.size(); ++i) {
    page.Redo();
    EXPECT_EQ(SerialisedList(project->LeadingEdges), states[i]) << i;
  }
}

TEST_F(ElementPagesTest, TrailingEdgeUndoAndRedoRestoreTheListExactly) {
  TrailingEdgesPage page(*project);
  page.Init();
  page.Activate();
  const std::string entered = SerialisedList(project->TrailingEdges);
  page.Add();
  page.Controls.type = static_cast<int>(TrailingEdgeType::Strip);
  page.Controls.thickness = 3.0;
  page.Apply();
  const std::string strip = SerialisedList(project->TrailingEdges);
  // Add and Apply are one step each, so two undos reach the entered list and two redos the strip.
  page.Undo();
  page.Undo();
  EXPECT_EQ(SerialisedList(project->TrailingEdges), entered);
  page.Redo();
  page.Redo();
  EXPECT_EQ(SerialisedList(project->TrailingEdges), strip);
  EXPECT_EQ(project->TrailingEdges.items[0]->TipoTE, static_cast<int>(TrailingEdgeType::Strip));
}

TEST_F(ElementPagesTest, NewTrailingEdgeAndATipSizePickLeavesTheRoot) {
  TrailingEdgesPage page(*project);
  page.Init();
  page.Activate();
  EXPECT_EQ(page.Controls.name, "Trailing edge 1");
  EXPECT_EQ(page.Controls.sign, "#1");
  EXPECT_EQ(page.Controls.type, static_cast<int>(TrailingEdgeType::Stock));
  EXPECT_DOUBLE_EQ(page.Controls.size0, 30.0);
  EXPECT_EQ(page.Controls.sizeMode, static_cast<int>(TrailingEdgeSizeMode::RealWidth));

  page.Controls.tapered = 1;
  page.Add();
  ASSERT_EQ(project->TrailingEdges.GetSize(), 1);
  // The tip width is picked in the planform here, so that view must be selected before asking
  // whether the field can be picked.
  SelectPlanform(page);
  const CCentina* first = nullptr;
  const CCentina* last = nullptr;
  page.ReadRangeCombos(first, last);
  ASSERT_TRUE(last);
  ASSERT_TRUE(page.Pickable(kSize1, false));
  ViewerPick pick;
  // Lies at the last station's span position, 20 below its leading edge point. The width is then
  // the trailing edge reference minus 20, and the root stays at 30.
  pick.point = {last->GetSpanPosition(false), last->PuntoLE.y - 20.0};
  ASSERT_TRUE(page.TakePick(kSize1, pick, false, false));
  const CTrailingEdge& te = *project->TrailingEdges.items[0];
  EXPECT_DOUBLE_EQ(te.SizeMM0, 30.0);
  EXPECT_NEAR(te.SizeMM1, TEReferenceX(*last, 0) - 20.0, 1e-9);
  // Ctrl takes the value without applying.
  pick.point.y = last->PuntoLE.y - 25.0;
  ASSERT_TRUE(page.TakePick(kSize1, pick, false, true));
  EXPECT_NEAR(page.Controls.size1, TEReferenceX(*last, 0) - 25.0, 1e-9);
  // The list still holds the width from the first pick, 20 below the nose; the 25 of the second
  // reached only the controls.
  EXPECT_NEAR(te.SizeMM1, TEReferenceX(*last, 0) - 20.0, 1e-9);
}

TEST_F(ElementPagesTest, SectionPicksTakeOnlyAtTheRangeEnds) {
  LeadingEdgesPage page(*project);
  page.Init();
  page.Activate();
  // Free placement and the strip type stay the same for both stations below, so a field refused at
  // one and offered at the other depends on the station alone.
  page.Controls.placement = static_cast<int>(LeadingEdgePlacement::Free);
  page.Controls.type = static_cast<int>(LeadingEdgeType::Strip);
  // The preview data combines panel and station as panel times 1000 plus station, so panel 0,
  // station 1 gives 1.
  SelectPreviewData(page, 0 * 1000 + 1);  // a split inside the range
  for (int control : {kDx0, kDx1, kDy0, kDy1, kSize0, kThickness, kAngle0, kAngle1})
    EXPECT_FALSE(page.Pickable(control, control == kSize0 || control == kAngle0 || control == kAngle1))
        << control;
  SelectPreviewData(page, 0);  // the range's first station: the root-side edits
  EXPECT_TRUE(page.Pickable(kDx0, false));
  EXPECT_FALSE(page.Pickable(kDx1, false));
  ViewerPick pick;
  pick.angle = 60.0 * kRadiansPerDegreeExact;
  // The picked angle arrives in radians and the control shows degrees. 60 degrees is beyond the
  // limit and is cut to 45, so picks obey the same limit as typed values.
  ASSERT_TRUE(page.TakePick(kAngle0, pick, true, true));
  EXPECT_DOUBLE_EQ(page.Controls.angle0, 45.0);
  pick.point = {7.5, 1.0};
  // The point's x becomes the offset, hence 7.5.
  ASSERT_TRUE(page.TakePick(kDx0, pick, false, true));
  EXPECT_DOUBLE_EQ(page.Controls.dx0, 7.5);
}

TEST_F(ElementPagesTest, HelpMarksOfTheFocusedEdgeFields) {
  LeadingEdgesPage page(*project);
  page.Init();
  page.Activate();
  page.Controls.placement = static_cast<int>(LeadingEdgePlacement::Free);
  page.Controls.dx0 = 4.0;
  page.Controls.size0 = 10.0;
  SelectPreviewData(page, 0);
  LineMark mark;
  ASSERT_TRUE(page.MarkLine(kSize0, mark));
  EXPECT_FALSE(mark.angle);
  EXPECT_DOUBLE_EQ(mark.a.x, 4.0);
  // The width mark starts at the offset and runs for the width: 4 + 10 = 14.
  EXPECT_DOUBLE_EQ(mark.b.x, 14.0);
  ASSERT_TRUE(page.MarkLine(kAngle0, mark));
  EXPECT_TRUE(mark.angle);
  EXPECT_DOUBLE_EQ(mark.baseDegrees, 90.0);
  CPoint2D at;
  ASSERT_TRUE(page.MarkPoint(kDx0, at));
  EXPECT_DOUBLE_EQ(at.x, 4.0);
  EXPECT_FALSE(page.MarkPoint(kDx1, at)) << "the tip side is not the station shown";
  SelectPlanform(page);
  ASSERT_TRUE(page.MarkPoint(element_ids::kFrom, at));
  EXPECT_DOUBLE_EQ(at.x, Station(0, 0).GetSpanPosition(false));
}

// A user stand-in whose progress display fails: the list pass that a pick's
// apply runs throws half way.
class FailingProgressUI : public platform::testing::RecordingUserInteraction {
 public:
  // Throws only once the flag is set, so the same object can serve the successful steps first.
  std::unique_ptr<platform::Progress> BeginProgress(std::string_view caption, bool cancellable) override {
    if (fail) throw std::runtime_error("no progress display");
    return RecordingUserInteraction::BeginProgress(caption, cancellable);
  }
  bool fail = false;
};

TEST_F(ElementPagesTest, AFailedPickLeavesTheWorkingCopyAndTheListAsBefore) {
  // Declared before the page so that it outlives it. The flag stays off through Init, Activate and
  // Add, which have to succeed to give the pick an edge to change.
  FailingProgressUI ui;
  LeadingEdgesPage page(*project);
  page.Init();
  page.Activate();
  page.Add();
  const std::string listBefore = SerialisedList(project->LeadingEdges);
  const double dxBefore = page.WorkingCopy.dxMM0;
  SelectPreviewData(page, 0);
  // Emptied after the successful steps, so a matching line found later can only come from the
  // failing pick.
  ClearTraceLog();
  ui.fail = true;
  ViewerPick pick;
  pick.point = {12.0, 0.0};
  // The exception must not escape: TakePick reports false, and the control, the working copy and
  // the list all return to their earlier values.
  EXPECT_FALSE(page.TakePick(kDx0, pick, false, false));
  EXPECT_DOUBLE_EQ(page.Controls.dx0, dxBefore);
  EXPECT_DOUBLE_EQ(page.WorkingCopy.dxMM0, dxBefore);
  EXPECT_EQ(SerialisedList(project->LeadingEdges), listBefore);
  bool traced = false;
  for (const std::string& line : TraceLines()) traced = traced || line.find("no progress display") != std::string::npos;
  EXPECT_TRUE(traced);
  // The rollback must not look like an undo the user made, so there is nothing to redo.
  EXPECT_FALSE(page.CanRedo());
}

}  // namespace
}  // namespace wing_wizard
