// Trailing edges: the pieces and cutters at every station of the range, the
// rib outlines they leave, the foam cuts, the stored form and the plan views.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "drawing/entity_list_operations.h"
#include "foam_blocks/cut.h"
#include "platform/settings_file.h"
#include "project/tests/element_wing_fixture.h"
#include "wing_geometry/trailing_edge.h"

namespace {


// Applies trailing edges to a wing of two panels and checks what they leave in the rib sections
// and in the foam blocks. PrepareEnds works out a placement point and an edge direction for the
// two ends of the range; ApplyAll goes on to the pieces, the cutters, the rib outlines and one cut
// per block. In a section LEOutline is the shape before this step and TEOutline the shape after
// it, so the tests compare the two. The user's sizes, heights and angles are read but not
// overwritten, which lets an apply be repeated from the same input. Settings therefore have to be
// in place before PrepareEnds or ApplyAll is called.
class TrailingEdgeTest : public ElementWingTest {
 protected:
  CTrailingEdge& AddWholeWing() {
    CTrailingEdge& te = *project->TrailingEdges.AddNew();
    SpanWholeWing(te);
    return te;
  }
  // Counts by kind, so other cuts in the block do not disturb the result. The tests that go on to
  // read Tagli.GetAt(0) also rely on the trailing edge cut being the first one in the block.
  int CountCuts(const CBlocco& block, CutKind kind) {
    int n = 0;
    for (const auto& c : block.Tagli.items) n += c->Kind == kind;
    return n;
  }
};

TEST_F(TrailingEdgeTest, DefaultStockCutsEveryRibThirtyMillimetresBeforeItsRearEndAndEveryBlock) {
  CTrailingEdge& te = AddWholeWing();
  // The numbers expected below, 30 mm and a single cut line per rib, rest on these defaults.
  ASSERT_EQ(te.TipoTE, 0);
  ASSERT_EQ(te.TipoPos, 1);
  ASSERT_DOUBLE_EQ(te.SizeMM0, 30.0);
  ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);

  for (auto [p, station] : AllStations()) {
    SCOPED_TRACE("panel " + std::to_string(p) + " station " + std::to_string(station->GetId()));
    const CPanelSection& s = station->Section;
    const bool first = p == 0 && station == &Station(0, 0);
    const bool last = p == 1 && station == &Station(1, 2);
    for (int side = 0; side < 2; ++side) {
      // The two sides of a station face the bays before and after it. Side 0 of the very first
      // station and side 1 of the very last one face out of the range, so they must stay uncut;
      // the inner stations are cut on both sides.
      const bool inRange = !(first && side == 0) && !(last && side == 1);
      ASSERT_EQ(s.TEOutline[side].GetKind(), drawing::kKindRegion);
      const double rear = s.LEOutline[side].GetExtents().right;
      const double cutAt = s.TEOutline[side].GetExtents().right;
      if (!inRange) {
        EXPECT_NEAR(cutAt, rear, 1e-6) << "a side outside the range keeps its tail";
        EXPECT_EQ(s.TECuts[side].GetCount(), 0);
        continue;
      }
      // On the mean line the cut leans a little; its ends stay within a few tenths.
      EXPECT_NEAR(cutAt, rear - 30.0, 0.3) << "side " << side;
      ASSERT_EQ(s.TEPieces[side].GetCount(), 1);
      ASSERT_EQ(s.TECuts[side].GetCount(), 1);
      // The link key ties a piece back to the trailing edge that made it, by Id and not by list
      // position.
      EXPECT_EQ(s.TEPieces[side].GetAt(0)->FindWork()->linkKey, te.Id);
      // The piece is the tail: it and the cut rib make up the rib before the cut.
      EXPECT_NEAR(s.TEPieces[side].GetAt(0)->GetArea() + s.TEOutline[side].GetArea(),
                  s.LEOutline[side].GetArea(), 0.01 * s.LEOutline[side].GetArea());
    }
  }
  // The point sits on the mean line; the stored angles stay as the user left them.
  CPoint2D onMean;
  ASSERT_TRUE(CElementGeometry::PointAtX(Station(0, 0).Section.MeanLine, te.PlacementPoint[0].x, onMean));
  EXPECT_NEAR(te.PlacementPoint[0].y, onMean.y, 1e-6);
  // An end angle of 0 means direction pi, towards the nose, as x grows to the rear. The end angle
  // is the deviation from that.
  EXPECT_NEAR(te.EndAngle(0), std::numbers::pi - te.EdgeDirection[0], 1e-12);
  // With a flat mean line the computed angle would be 0, and the next checks could not tell it
  // from the stored Angle0.
  EXPECT_GT(std::abs(te.EndAngle(0)), 1e-4) << "the mean line tilts at the tail of a cambered section";
  EXPECT_EQ(te.Angle0, 0.0);
  EXPECT_EQ(te.Angle1, 0.0);
  EXPECT_EQ(te.dyMM0, 0.0);

  ASSERT_EQ(project->Blocchi.GetSize(), 5);
  for (const auto& block : project->Blocchi.items) {
    ASSERT_EQ(CountCuts(*block, CutKind::TrailingEdge), 1);
    const CTaglio& cut = *block->Tagli.GetAt(0);
    EXPECT_EQ(cut.Name, te.Nome);
    // ElementIndex is the position in the list and ElementId the trailing edge's Id; for this
    // single element they differ.
    EXPECT_EQ(cut.ElementIndex, 0);
    EXPECT_EQ(cut.ElementId, te.Id);
    EXPECT_EQ(cut.MaxKerfMM[0], 0.0) << "a single cut line takes no kerf";
    // The wire goes in along the cut line and back: out, through, out.
    for (int side = 0; side < 2; ++side) {
      ASSERT_EQ(cut.OutlinePoints[side].GetSize(), 3);
      EXPECT_EQ(cut.OutlinePoints[side][0].x, cut.OutlinePoints[side][2].x);
      EXPECT_EQ(cut.OutlinePoints[side][0].y, cut.OutlinePoints[side][2].y);
      EXPECT_EQ(cut.SourcePoints[side].GetSize(), 200);
    }
  }
  // A second apply replaces the cuts instead of adding to them.
  ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  for (const auto& block : project->Blocchi.items) EXPECT_EQ(CountCuts(*block, CutKind::TrailingEdge), 1);
}

TEST_F(TrailingEdgeTest, PlacementRulesAtTheEnds) {
  struct Case {
    const char* name;
    int type, placement;
    double dy, angle;
    double wantY, wantDirection;
  };
  // Each row sets a height and an angle, and the last two columns show which of them counts. On
  // the chord line both are ignored; free stock takes the angle alone, so 0.2 gives pi - 0.2 at
  // height 0; a free strip takes both, so 1.5 and 0.1 give height 1.5 and pi - 0.1.
  const Case cases[] = {
      {"stock on the chord line", 0, 0, 3.0, 0.2, 0.0, std::numbers::pi},
      {"stock free ignores the height", 0, 2, 3.0, 0.2, 0.0, std::numbers::pi - 0.2},
      {"strip free takes both", 1, 2, 1.5, 0.1, 1.5, std::numbers::pi - 0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    project->TrailingEdges.items.clear();
    CTrailingEdge& te = AddWholeWing();
    te.TipoTE = c.type;
    te.TipoPos = c.placement;
    te.dyMM0 = te.dyMM1 = c.dy;
    te.Angle0 = te.Angle1 = c.angle;
    // Preparing the ends is enough here, since no rib has to be cut to read the placement.
    ASSERT_EQ(te.PrepareEnds(project->Pannelli), 1);
    // Side 1 of the root station is the one inside the range, and the 30 mm are measured from its
    // sheeted outline.
    const double rear = Station(0, 0).Section.SheetedOutline[1].GetExtents().right;
    for (int end = 0; end < 2; ++end) {
      EXPECT_NEAR(te.PlacementPoint[end].y, c.wantY, 1e-12);
      EXPECT_NEAR(te.EdgeDirection[end], c.wantDirection, 1e-12);
    }
    EXPECT_NEAR(te.PlacementPoint[0].x, rear - 30.0, 1e-9);
    EXPECT_EQ(te.dyMM0, c.dy) << "the stored height is the user's";
    EXPECT_EQ(te.Angle0, c.angle);
  }
}

TEST_F(TrailingEdgeTest, SizeFromTheChordMeasuresFromTheChordLength) {
  CTrailingEdge& te = AddWholeWing();
  te.TipoPos = 0;
  ASSERT_EQ(te.PrepareEnds(project->Pannelli), 1);
  const double fromOutline = te.PlacementPoint[0].x;
  te.ModoSize = 1;
  ASSERT_EQ(te.PrepareEnds(project->Pannelli), 1);
  EXPECT_NEAR(te.PlacementPoint[0].x, Station(0, 0).Section.ChordMM - 30.0, 1e-9);
  // The section's outline ends at or before the chord length, so measuring from the chord cannot
  // put the point further forward.
  EXPECT_GE(te.PlacementPoint[0].x, fromOutline - 1e-9);
}

TEST_F(TrailingEdgeTest, StripTakesItsBandFromTheRibTailAndLimitsTheKerf) {
  CTrailingEdge& te = AddWholeWing();
  te.TipoTE = 1;
  te.TipoPos = 0;
  te.ThicknessMM = 2.0;
  ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  const CPanelSection& s = Station(0, 1).Section;
  for (int side = 0; side < 2; ++side) {
    ASSERT_EQ(s.TEPieces[side].GetCount(), 1);
    const CRectD strip = s.TEPieces[side].GetAt(0)->GetExtents();
    EXPECT_NEAR(strip.Width(), 30.0, 1e-6);
    EXPECT_NEAR(strip.top - strip.bottom, 2.0, 1e-6);
    // The strip is centred on the chord line: 2 mm of thickness reach from -1 to +1.
    EXPECT_NEAR(strip.bottom, -1.0, 1e-6);
    // The rib keeps its tail above and below the strip.
    EXPECT_LT(s.TEOutline[side].GetArea(), s.LEOutline[side].GetArea());
    EXPECT_GT(s.TEOutline[side].GetExtents().right, strip.left + 5.0);
  }
  for (const auto& block : project->Blocchi.items) {
    ASSERT_EQ(CountCuts(*block, CutKind::TrailingEdge), 1);
    const CTaglio& cut = *block->Tagli.GetAt(0);
    // The slot is as wide as the strip, so the kerf may take up to its 2 mm, whereas the single
    // cut line of the stock allows 0.
    EXPECT_EQ(cut.MaxKerfMM[0], 2.0);
    // Five points go round the slot; the single line of the stock needs three, out and back.
    ASSERT_EQ(cut.OutlinePoints[0].GetSize(), 5);
    // Anticlockwise, so that the kerf keeps the wire inside the slot.
    EXPECT_LT(cut.OutlinePoints[0].SignedArea(), 0.0);
  }
}

// A range from a station to itself has no bay to fill. Compute still returns 1, so a caller must
// not take success as proof that pieces or cutters exist.
TEST_F(TrailingEdgeTest, OneStationRangeBuildsNothingAndSucceeds) {
  CTrailingEdge& te = *project->TrailingEdges.AddNew();
  te.IndPannelloFrom = te.IndPannelloTo = 0;
  te.IndCentinaFrom = te.IndCentinaTo = 1;
  EXPECT_EQ(te.Compute(*project), 1);
  EXPECT_EQ(te.EdgeSections.GetCount(), 0);
  EXPECT_EQ(te.Cutters.GetCount(), 0);
}

TEST_F(TrailingEdgeTest, StockOutsideTheRibFailsWithOneMessageAndTheOthersStillApply) {
  CTrailingEdge& bad = AddWholeWing();
  bad.TipoPos = 0;
  // 400 mm is more than the chord, which puts the placement point in front of the rib.
  bad.SizeMM0 = bad.SizeMM1 = 400.0;  // before the nose
  CTrailingEdge& good = AddWholeWing();
  // The result is 0 as soon as one element fails, yet the loop over the list goes on: the blocks
  // below carry the cut of the good one.
  EXPECT_EQ(project->TrailingEdges.ApplyAll(false), 0);
  ASSERT_EQ(env.ui.messages.size(), 1u);
  EXPECT_TRUE(env.ui.Saw("Placement is external to some rib region"));
  for (const auto& block : project->Blocchi.items) {
    ASSERT_EQ(CountCuts(*block, CutKind::TrailingEdge), 1);
    EXPECT_EQ(block->Tagli.GetAt(0)->ElementId, good.Id);
  }
  // The mean-line placement fails silently.
  project->TrailingEdges.items.erase(project->TrailingEdges.items.begin() + 1);
  bad.TipoPos = 1;
  // The message of the first run has to go, or the check for silence would fail on it.
  env.ui.messages.clear();
  EXPECT_EQ(project->TrailingEdges.ApplyAll(false), 0);
  EXPECT_TRUE(env.ui.messages.empty());
}

// The answer combines three things: the user's flag, a gap between the half wings and a range that
// starts at the wing root. Taking away either of the last two gives 0, and the flag itself is left
// alone.
TEST_F(TrailingEdgeTest, ExtensionToTheCentreIsAnsweredWithoutTouchingTheFlag) {
  CTrailingEdge& te = AddWholeWing();
  te.EXTENDED = 1;
  project->DistanzaFraSemialiMM = 0.0;
  EXPECT_EQ(te.IsExtendedToCentre(*project), 0);
  EXPECT_EQ(te.EXTENDED, 1) << "the user's choice survives while the half wings touch";
  project->DistanzaFraSemialiMM = 80.0;
  EXPECT_EQ(te.IsExtendedToCentre(*project), 1);
  te.IndCentinaFrom = 1;
  EXPECT_EQ(te.IsExtendedToCentre(*project), 0) << "only a range from the wing root reaches the centre";
}

TEST_F(TrailingEdgeTest, PlanOutlineRunsOverTheTailsAndReachesTheCentreWhenExtended) {
  CTrailingEdge& te = AddWholeWing();
  ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  struct Case {
    double gap;
    int extended;
    double left;
  };
  for (const Case& c : {Case{0.0, 1, 0.0}, Case{80.0, 1, -40.0}}) {
    // The gap changes after the apply, and the drawing reads it afresh: half of 80 mm puts the
    // left end at -40, no gap puts it at 0.
    project->DistanzaFraSemialiMM = c.gap;
    te.EXTENDED = c.extended;
    CQvxCurves drawing(CQvxCurves::ChildTag{});
    te.DrawPlanOutline(*project, drawing, 3, false);
    ASSERT_EQ(drawing.GetCount(), 1);
    const CQvxCurve& region = *drawing.GetAt(0);
    EXPECT_EQ(region.GetKind(), drawing::kKindRegion);
    EXPECT_EQ(region.GetRegionFillColor(), 5);
    EXPECT_EQ(region.GetLayer(), 3);
    const CRectD box = region.GetExtents();
    EXPECT_NEAR(box.left, c.left, 1e-6);
    EXPECT_NEAR(box.right, 550.0, 1e-6);
    // Unswept trailing edge at plan y 0: the tail band runs from 0 to 30 mm forward.
    EXPECT_NEAR(box.bottom, 0.0, 0.3);
    EXPECT_NEAR(box.top, 30.0, 0.3);
  }
}

TEST_F(TrailingEdgeTest, VolumeSumsTheFrustumsBetweenTheStations) {
  // The volume comes from the stored pieces, so it is 0 until an apply has built them.
  EXPECT_EQ(AddWholeWing().ComputeVolume(*project), 0.0) << "nothing before the pieces are built";
  ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  const CTrailingEdge& te = *project->TrailingEdges.items[0];
  // The pieces barely change along the span: about the mean area times the span.
  double areas = 0.0;
  int count = 0;
  for (int i = 0; i < te.RibPieces.GetCount(); ++i, ++count) areas += te.RibPieces.GetAt(i)->GetArea();
  ASSERT_GT(count, 0);
  const double v = te.ComputeVolume(*project);
  // With nearly equal sections each frustum is close to area times length, and together they cover
  // the 550 mm span. The 5 % margin takes up the small changes of area between the ribs.
  EXPECT_NEAR(v, areas / count * 550.0, 0.05 * v);
}

TEST_F(TrailingEdgeTest, StoredFormRoundTripsAndCopiesAreDeep) {
  CTrailingEdges& list = project->TrailingEdges;
  CTrailingEdge& a = *list.AddNew();
  CTrailingEdge& b = *list.AddNew();
  EXPECT_EQ(a.Id, 1);
  EXPECT_EQ(b.Id, 2);
  // The second element gets values other than the defaults, while the first keeps them, so a
  // mix-up of the two sections would show after loading.
  b.Nome = "Flap stock";
  b.TipoTE = 1;
  b.SizeMM1 = 22.5;
  b.Angle1 = -0.25;
  b.ModoInOut.DistanzaMM = 7.0;
  b.IndCentinaTo = 2;
  CSettingsFile file("", true);
  list.Save(file);
  EXPECT_EQ(file.GetInt("TEs", "Num", 0), 2);
  EXPECT_EQ(file.GetString("TE_#1", "Nome"), "Flap stock");

  CTrailingEdges loaded;
  LoadProblems problems;
  loaded.Load(file, problems);
  EXPECT_TRUE(problems.lines.empty());
  ASSERT_EQ(loaded.GetSize(), 2);
  const CTrailingEdge& c = *loaded.items[1];
  EXPECT_EQ(c.Id, 2);
  EXPECT_EQ(c.Nome, "Flap stock");
  EXPECT_EQ(c.TipoTE, 1);
  EXPECT_EQ(c.SizeMM1, 22.5);
  EXPECT_EQ(c.Angle1, -0.25);
  EXPECT_EQ(c.ModoInOut.DistanzaMM, 7.0);
  EXPECT_EQ(c.IndCentinaTo, 2);
  EXPECT_EQ(loaded.items[0]->Nome, "Unnamed");

  ASSERT_EQ(list.ApplyAll(false), 1);
  CTrailingEdges copy;
  copy.CopyFrom(list);
  EXPECT_EQ(copy.GetProject(), project.get());
  ASSERT_EQ(copy.GetSize(), 2);
  EXPECT_EQ(copy.items[0]->EdgeSections.GetCount(), list.items[0]->EdgeSections.GetCount());
  // Emptying the source is the proof of a deep copy: shared shapes would vanish from the copy as
  // well.
  list.items[0]->ClearCurves();
  EXPECT_GT(copy.items[0]->EdgeSections.GetCount(), 0) << "the copy owns its shapes";

  // Repeated ids of a damaged file are made unique and reported.
  file.WriteInt("TE_#1", "Id", 1);
  loaded.Load(file, problems);
  EXPECT_NE(loaded.items[0]->Id, loaded.items[1]->Id);
  // The same problem list served the first load, which left it empty, so the one line belongs to
  // the repeated id.
  EXPECT_EQ(problems.lines.size(), 1u);
}

TEST_F(TrailingEdgeTest, TiltedRibsMergeTheBaysCutters) {
  Build(0.1, 2);
  AddWholeWing();
  ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  // The root rib stands upright in the fuselage, tilted against the dihedral.
  const CPanelSection& root = Station(0, 0).Section;
  // The tilted outlines checked below matter for a tilted rib, so the test stops here when the
  // wing has not produced one.
  ASSERT_EQ(root.IsTilted, 1);
  ASSERT_EQ(root.TiltedTEOutline[1].GetKind(), drawing::kKindRegion);
  EXPECT_NEAR(root.TiltedTEOutline[1].GetExtents().right, root.TiltedLEOutline[1].GetExtents().right - 30.0, 1.0);
}

}  // namespace
