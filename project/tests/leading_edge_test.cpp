// Leading edges on a straight NACA 2412 panel: where each type cuts the
// nose, the pieces and cutters handed to the sections, the foam cuts and
// the placements.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "airfoils/tests/airfoil_test_support.h"
#include "drawing/entity_list_operations.h"
#include "foam_blocks/cut.h"
#include "project/progetto.h"
#include "project/tests/wing_fixture.h"
#include "project/tests/wing_test_env.h"
#include "wing/panel_section.h"
#include "wing/wing_settings.h"
#include "wing_geometry/leading_edge.h"

namespace {

// Checks leading-edge elements by applying them to one straight 150 mm panel with four stations
// and comparing the results with numbers worked out by hand. The fixture builds the panel and each
// test adds its own elements. ApplyAll then fills the elements' cutters and edge sections, the
// outlines and cuts of the station sections, and the cuts in the project's blocks. Other tests
// call PrepareEnds or Compute directly to look at one stage alone, and the last one sends an
// element through the settings form and back.
constexpr double kChord = 150.0;

// Flips the sign of the point array's own area, so the square (0,0), (1,0), (1,1), (0,1) gives +1
// here.
double SignedArea(const CQvxCurve& e) {
  CPointArray v;
  e.GetVertexPoints(v);
  return -v.SignedArea();  // positive: anticlockwise with y up
}

class LeadingEdgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so Panel() and Station() never index an
    // unbuilt panel.
    ASSERT_TRUE(BuildStraightPanel(*project, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"), kChord));
  }
  CPannello& Panel() { return *project->Pannelli.items[0]; }
  CCentina& Station(int j) { return *Panel().Centine.items[static_cast<size_t>(j)]; }
  // The range 0 to 3 spans all four stations. Size stays at the element's default, which the
  // expected values take as 8; a changed default would shift them.
  CLeadingEdge& NewEdge(LeadingEdgeType type, LeadingEdgePlacement placement) {
    CLeadingEdge* e = project->LeadingEdges.AddNew();
    e->TipoLE = static_cast<int>(type);
    e->TipoPos = static_cast<int>(placement);
    e->IndCentinaFrom = 0;
    e->IndCentinaTo = 3;
    return *e;
  }
  int CutsOfKind(CutKind kind) const { return CountCutsOfKind(project->Blocchi, kind); }

  // Must stay declared before project, whose initializer calls env.Archive(); members are built in
  // this order and destroyed in reverse.
  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};

// On the chord line with size 8: the stock cuts at x = 8, the notch's
// bottom lies 8 x 0.7071 + 8 x 0.7071 = 11.31 back, the round is centred at 4.
TEST_F(LeadingEdgeTest, EachTypeCutsTheNoseWhereItsSizeSays) {
  struct Case {
    LeadingEdgeType type;
    double pointX;   // placement point
    double rearX;    // rearmost x the element takes from the rib
  };
  const Case cases[] = {
      {LeadingEdgeType::Stock, 8.0, 8.0},
      {LeadingEdgeType::VNotch, 5.656854, 11.313708},
      {LeadingEdgeType::Round, 4.0, 8.0},
      {LeadingEdgeType::Strip, 4.0, 8.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)));
    // Leaves each type alone on the panel; the counts of exactly one cut and one piece per side
    // depend on it.
    project->LeadingEdges.items.clear();
    CLeadingEdge& e = NewEdge(c.type, LeadingEdgePlacement::ChordLine);
    ASSERT_EQ(project->LeadingEdges.ApplyAll(false), 1);
    EXPECT_NEAR(e.PlacementPoint[0].x, c.pointX, 1e-6);
    EXPECT_NEAR(e.PlacementPoint[0].y, 0.0, 1e-12);
    for (int j = 0; j < 4; ++j) {
      const CPanelSection& s = Station(j).Section;
      // The end stations are checked only on the side facing into the range: side 1 at station 0,
      // side 0 at station 3. That makes 1 + 2 + 2 + 1 = 6 sides per type.
      for (int side = (j == 0 ? 1 : 0); side <= (j == 3 ? 0 : 1); ++side) {
        SCOPED_TRACE("station " + std::to_string(j) + " side " + std::to_string(side));
        const CQvxCurve* cutter = drawing::FindByKeys(e.Cutters, Panel().Id, Station(j).Id, side);
        ASSERT_TRUE(cutter);
        EXPECT_GT(SignedArea(*cutter), 0.0) << "cut outlines turn anticlockwise";
        ASSERT_EQ(s.LECuts[side].GetCount(), 1);
        ASSERT_EQ(s.LEPieces[side].GetCount(), 1);
        // The section's cut carries the element's Id as its link, which is how it is traced back
        // to its element.
        EXPECT_EQ(drawing::FindByLink(s.LECuts[side], e.Id), s.LECuts[side].GetAt(0));
        ASSERT_EQ(s.LEOutline[side].GetKind(), drawing::kKindRegion);
        EXPECT_LT(s.LEOutline[side].GetArea(), s.SheetedOutline[side].GetArea());
        const CQvxCurve* piece = drawing::FindByKeys(e.EdgeSections, Panel().Id, Station(j).Id, side);
        ASSERT_TRUE(piece);
        // The piece and the cutter reach back to where the element ends.
        EXPECT_NEAR(piece->GetExtents().right, c.rearX, 0.02);
        EXPECT_NEAR(cutter->GetExtents().right, c.rearX, 0.02);
        // Behind a stock the rib starts at the cut.
        if (c.type == LeadingEdgeType::Stock) {
          EXPECT_NEAR(s.LEOutline[side].GetExtents().left, c.rearX, 0.02);
        }
      }
    }
    // Four stations bound three intervals. The count is still 3 after every type, so ApplyAll must
    // replace the previous pass's cuts; adding to them would give 6 on the second pass.
    EXPECT_EQ(CutsOfKind(CutKind::LeadingEdge), 3);
  }
}

TEST_F(LeadingEdgeTest, RoundEntryPointsCoverTheRearHalfWithLargeClipAndTheWholeRodWithout) {
  const int n = CurrentWingSettings().NumPuntiCutElemento;
  for (int clip : {1, 0}) {
    SCOPED_TRACE("large clip " + std::to_string(clip));
    project->LeadingEdges.items.clear();
    CLeadingEdge& e = NewEdge(LeadingEdgeType::Round, LeadingEdgePlacement::ChordLine);
    e.LARGE_CLIP = clip;
    ASSERT_EQ(project->LeadingEdges.ApplyAll(false), 1);
    const CQvxCurve* cutter = drawing::FindByKeys(e.Cutters, Panel().Id, Station(1).Id, 0);
    ASSERT_TRUE(cutter);
    const CPointArray& path = cutter->FindWork()->sourcePoints;
    // With the large clip the path has n / 2 rod points followed by two more that are not held to
    // the circle; with n = 20 that is 12 points, against 20 without the clip.
    ASSERT_EQ(path.GetSize(), clip ? n / 2 + 2 : n);
    const int onRod = clip ? n / 2 : n;
    for (int i = 0; i < onRod; ++i) {
      // Size 8 on the chord line means a circle of radius 4 centred at (4, 0).
      EXPECT_NEAR(std::hypot(path[i].x - 4.0, path[i].y), 4.0, 1e-9);
      if (clip) {
        EXPECT_GE(path[i].x, 4.0 - 1e-9) << "rear half only";
      }
    }
    EXPECT_EQ(CutsOfKind(CutKind::LeadingEdge), 3);
  }
}

TEST_F(LeadingEdgeTest, PlacementsSetTheEndPointAndWriteBackTheAngles) {
  CLeadingEdge& free = NewEdge(LeadingEdgeType::Stock, LeadingEdgePlacement::Free);
  free.SizeMM0 = free.SizeMM1 = 10.0;
  free.Angle0 = free.Angle1 = 0.1;
  free.dyMM0 = 3.0;
  ASSERT_EQ(free.PrepareEnds(project->Pannelli), 1);
  // A free stock lies at its size along its angle: 10 at 0.1 rad gives about (9.950, 0.998).
  EXPECT_NEAR(free.PlacementPoint[0].x, 10.0 * std::cos(0.1), 1e-12);
  EXPECT_NEAR(free.PlacementPoint[0].y, 10.0 * std::sin(0.1), 1e-12);
  // PrepareEnds overwrites the 3.0 set above, so inputs that do not apply to a type do not survive
  // it.
  EXPECT_DOUBLE_EQ(free.dyMM0, 0.0) << "a stock has no height of its own";

  CLeadingEdge& mean = NewEdge(LeadingEdgeType::Round, LeadingEdgePlacement::MeanLine);
  ASSERT_EQ(mean.PrepareEnds(project->Pannelli), 1);
  const CPanelSection& s = Station(0).Section;
  EXPECT_NEAR(mean.PlacementPoint[0].x, 4.0, 0.01);
  EXPECT_NEAR(mean.PlacementPoint[0].y, s.MeanLineYAt(4.0), 0.01);
  // On the mean line the height and angle are results: PrepareEnds writes them back from the point
  // it found, the angle being that of the line from the origin to the point.
  EXPECT_DOUBLE_EQ(mean.dyMM0, mean.PlacementPoint[0].y);
  EXPECT_NEAR(mean.Angle0, std::atan2(mean.PlacementPoint[0].y, mean.PlacementPoint[0].x), 1e-12);
}

TEST_F(LeadingEdgeTest, ASingleStationRangeBuildsNothing) {
  CLeadingEdge& e = NewEdge(LeadingEdgeType::Stock, LeadingEdgePlacement::ChordLine);
  e.IndCentinaFrom = e.IndCentinaTo = 1;
  // A range that starts and ends at the same station spans no interval. It still counts as
  // success, so one such element does not make ApplyAll fail.
  EXPECT_EQ(e.Compute(*project), 1);
  EXPECT_EQ(e.Cutters.GetCount(), 0);
  ASSERT_EQ(project->LeadingEdges.ApplyAll(false), 1);
  EXPECT_EQ(CutsOfKind(CutKind::LeadingEdge), 0);
}

TEST_F(LeadingEdgeTest, StoredFormKeepsEveryValue) {
  CLeadingEdge& e = NewEdge(LeadingEdgeType::VNotch, LeadingEdgePlacement::Free);
  e.LARGE_CLIP = 0;
  e.dxMM1 = 1.5;
  e.Sigla = "LE";
  e.ModoInOut.DistanzaMM = 4.0;
  CSettingsFile out(env.dir.File("les.ini"), true);
  project->LeadingEdges.Save(out);
  // The fallback is 0, so a missing section or key fails here too.
  EXPECT_EQ(out.GetInt("LE_#0_ModoInOutTaglio", "FilterOff", 0), 256);
  CLeadingEdges back;
  LoadProblems problems;
  back.Load(out, problems);
  ASSERT_EQ(back.GetSize(), 1);
  const CLeadingEdge& b = *back.items[0];
  EXPECT_EQ(b.Id, e.Id);
  // The types are stored as plain numbers, VNotch as 1 and Free as 2, so renumbering either enum
  // would change the meaning of saved wings.
  EXPECT_EQ(b.TipoLE, 1);
  EXPECT_EQ(b.TipoPos, 2);
  EXPECT_EQ(b.LARGE_CLIP, 0);
  EXPECT_DOUBLE_EQ(b.dxMM1, 1.5);
  EXPECT_EQ(b.Sigla, "LE");
  EXPECT_DOUBLE_EQ(b.ModoInOut.DistanzaMM, 4.0);
  // The casts compare only the CRangeElement part; the leading edge's own fields need their own
  // checks, as above.
  EXPECT_EQ(static_cast<const CRangeElement&>(b), static_cast<const CRangeElement&>(e));
  EXPECT_TRUE(problems.lines.empty());
}

}  // namespace
