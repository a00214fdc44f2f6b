// Lightening holes in the rib outlines, the foam blocks and the core volume,
// on straight and tilted joint ribs; customised ribs by their records.

#include <gtest/gtest.h>

#include <string>

#include "foam_blocks/cut.h"
#include "project/tests/element_wing_fixture.h"
#include "wing_geometry/rib_holes.h"
#include "wing_geometry/spar.h"

namespace {

// An empty list gives 0. The checks below rely on a region's area being net, with the holes inside
// it already taken off.
double TotalArea(const CQvxCurves& list) {
  double a = 0.0;
  for (int i = 0; i < list.GetCount(); ++i) a += list.GetAt(i)->GetArea();
  return a;
}

// A point in an open hole counts as outside, which is how the tests tell a cut hole from solid
// rib.
bool InsideAny(const CQvxCurves& list, const CPoint2D& p) {
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetAt(i)->IsInsideRegion(p)) return true;
  return false;
}

// Finish is separate from SetUp so that a test can build another wing and run the same steps on it
// again.
class RibHolesTest : public ElementWingTest {
 protected:
  void SetUp() override {
    ElementWingTest::SetUp();
    Finish();
  }
  // The later kinds with one spar through both panels, then automatic holes
  // on every rib face.
  void Finish() {
    ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
    CSpar& spar = *project->Spars.AddNew();
    SpanWholeWing(spar);
    ASSERT_TRUE(project->Spars.ApplyAll(false));
    ASSERT_EQ(project->AileronSlots.ApplyAll(false), 1);
    for (auto [p, station] : AllStations())
      for (int side = 0; side < 2; ++side) station->Alleggs[side].AUTO = 1;
    // Comes last because the holes are taken out of the slot outlines, which must already hold the
    // cuts of the spar and the slots.
    ASSERT_TRUE(project->Blocchi.ApplyLighteningHoles(false));
  }
  // Every block face: (station, face side).
  std::vector<std::pair<CCentina*, int>> BlockFaces() {
    // A block lies between two stations, so it touches side 1 of the first and side 0 of the
    // second. A station between two blocks is listed twice, once for each side; the outer faces at
    // the ends of the wing are not listed.
    std::vector<std::pair<CCentina*, int>> out;
    for (const auto& block : project->Blocchi.items) {
      out.emplace_back(block->GetSection(0), 1);
      out.emplace_back(block->GetSection(1), 0);
    }
    return out;
  }
};

TEST_F(RibHolesTest, HolesAreCutFromEveryRibFaceAndReachBlocksAndCoreVolume) {
  int holes = 0;
  for (auto [station, side] : BlockFaces()) {
    ASSERT_NE(station, nullptr);
    SCOPED_TRACE("station " + std::to_string(station->GetId()) + " side " + std::to_string(side));
    const CPanelSection& s = station->Section;
    const CShapes& shapes = station->Alleggs[side].holes;
    ASSERT_GT(shapes.GetSize(), 0) << "a 12 % rib of this chord holds holes";
    double holeArea = 0.0;
    for (const auto& hole : shapes.items) {
      ASSERT_FALSE(hole->outlines.empty());
      const CQvxCurve& outline = *hole->outlines.front();
      holeArea += outline.GetArea();
      const CRectD box = outline.GetExtents();
      const CPoint2D centre((box.left + box.right) / 2, (box.top + box.bottom) / 2);
      // The middle of the bounding box can lie outside a hole of uneven shape. Such a hole is left
      // out here and is covered by the area check below.
      if (outline.IsInsideRegion(centre)) {
        EXPECT_TRUE(InsideAny(s.SlotOutlines[side], centre));
        EXPECT_FALSE(InsideAny(s.HoleOutlines[side], centre)) << "the hole is open in the rib";
      }
    }
    EXPECT_NEAR(TotalArea(s.HoleOutlines[side]), TotalArea(s.SlotOutlines[side]) - holeArea, 0.5);
    // Compares addresses: the call must hand out the section's own list and not a copy with equal
    // curves.
    EXPECT_EQ(&station->GetCurves(6, side), &s.HoleOutlines[side]);
    holes += shapes.GetSize();
  }
  // The loop counted each hole on both faces of its block. Three holes on each face count as six
  // and need three cuts.
  EXPECT_EQ(CountCutsOfKind(project->Blocchi, CutKind::LighteningHole), holes / 2)
      << "one cut per pair of facing holes";

  for (int p = 0; p < 2; ++p) {
    const double core = Panel(p).GetCoreVolume();
    EXPECT_GT(core, 0.0);
    EXPECT_LT(core, Panel(p).GetVolume() * 0.9) << "holes and the spar take material out of the core";
  }
}

TEST_F(RibHolesTest, TiltedRibsTakeTheLoftedHolesOfTheirBays) {
  // Finish adds a spar of its own, so without this the rebuilt wing would carry two.
  project->Spars.items.clear();
  Build(0.12, 2);
  Finish();
  int tilted = 0;
  for (auto [p, station] : AllStations()) {
    const CPanelSection& s = station->Section;
    if (!s.IsTilted) continue;
    for (int side = 0; side < 2; ++side) {
      // A side without tilted outlines has nothing to compare and must not add to the count.
      if (s.TiltedSlotOutlines[side].GetCount() == 0) continue;
      SCOPED_TRACE("panel " + std::to_string(p) + " side " + std::to_string(side));
      const CQvxCurves& ribs = station->GetCurves(6, side);
      EXPECT_EQ(&ribs, &s.TiltedHoleOutlines[side]);
      // The loft of matching holes lies close to this station's own holes.
      double own = 0.0;
      for (const auto& hole : station->Alleggs[side].holes.items) own += hole->outlines.front()->GetArea();
      ASSERT_GT(own, 0.0);
      // The area lost between the slot stage and the hole stage is what the holes took out of the
      // tilted rib.
      const double taken = TotalArea(s.TiltedSlotOutlines[side]) - TotalArea(ribs);
      EXPECT_NEAR(taken, own, 0.1 * own);
      ++tilted;
    }
  }
  // Also guards the loop, which would pass without a single check if no rib were tilted.
  EXPECT_EQ(tilted, 1) << "the root rib leans by the dihedral; the joint, with no break, stands";
}

TEST_F(RibHolesTest, CustomisedRibsReceiveOnlyWhatTheirRecordAsks) {
  CCentina& station = Station(0, 1);
  const CPanelSection& s = station.Section;
  const double outline = s.Outline.GetArea();
  // The finished rib has lost both the spar and the holes, so each case adds back the area of what
  // it leaves out. With 900 finished, 40 for the spar and 160 for the holes, the case without a
  // spar expects 940 and the one without holes 1060.
  const double finished = TotalArea(s.HoleOutlines[1]);
  const double spar = s.TEOutline[1].GetArea() - TotalArea(s.SparOutlines[1]);
  double holes = 0.0;
  for (const auto& hole : station.Alleggs[1].holes.items) holes += hole->outlines.front()->GetArea();
  // Were either area near zero, a case that leaves the part out could not be told from the full
  // one.
  ASSERT_GT(spar, 10.0);
  ASSERT_GT(holes, 10.0);

  struct Case {
    const char* name;
    int spars, holes, sparOnRibs;
    double area;
  };
  // The bare rib is measured against the plain outline and not against a sum of the parts.
  const Case cases[] = {
      {"everything", 1, 1, 1, finished},
      {"no spar", 0, 1, 1, finished + spar},
      {"spar not applied to ribs", 1, 1, 0, finished + spar},
      {"no holes", 1, 0, 1, finished + holes},
      {"bare rib", 0, 0, 1, outline},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    station.Customization[1].APPLY_SPARS = c.spars;
    station.Customization[1].APPLY_ALLEGGS = c.holes;
    // This flag belongs to the spar and not to the rib's record: at 0 the spar stays out although
    // the record asks for it.
    project->Spars.items.front()->APPLY_TO_CENTINE = c.sparOnRibs;
    ASSERT_EQ(project->ApplyRibCustomizations(), 1);
    EXPECT_NEAR(TotalArea(s.CustomRibOutlines[1]), c.area, 0.02 * c.area);
    // The other side keeps its full record.
    if (c.sparOnRibs) {
      // Only side 1 of the record is changed, so side 0 must match its finished outline. The
      // spar's own flag reaches both sides, hence the condition around this check.
      EXPECT_NEAR(TotalArea(s.CustomRibOutlines[0]), TotalArea(s.HoleOutlines[0]), 0.02 * TotalArea(s.HoleOutlines[0]));
    }
  }
  EXPECT_EQ(Station(0, 0).Section.CustomRibOutlines[0].GetCount(), 0) << "the root rib has no bay before it";
  CCentina& first = Station(0, 0);
  EXPECT_EQ(BuildCustomizedRib(first.Section, first, 0, 0, 0), 0);
}

TEST_F(RibHolesTest, RibCustomisationPageBuildsTheCustomisedRibs) {
  // Emptied first, so that curves found at the end can only come from the page run.
  for (auto [p, station] : AllStations()) station->Section.CustomRibOutlines.RemoveAll();
  project->Page(kPageRibCustomization).needsRefresh = 1;
  int stop = -1;
  // First and last page are the same, which limits the run to the rib customisation.
  project->ValidateAndApplyPages(kPageRibCustomization, kPageRibCustomization, stop);
  EXPECT_GT(Station(1, 1).Section.CustomRibOutlines[0].GetCount(), 0);
}

}  // namespace
