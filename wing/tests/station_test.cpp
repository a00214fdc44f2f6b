/*
 * Builds a synthetic rib and checks the holes a station makes from its own section data.
 * BuildRibHoles collects the leading edge, trailing edge, spar and marked slot pieces of one side
 * as obstacles, then merges them, finds the free spans and cuts the holes from the sheeted
 * outline. The fixture sets up side 1, and a test changes one input before building. The remaining
 * tests cover storing and copying the rib records, and the refusal of unusable section outlines.
 */
#include "wing/station.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"
#include "wing/entity_geometry.h"

namespace {

using Spans = std::vector<std::pair<double, double>>;

void SetBox(CQvxCurve& e, double x0, double y0, double x1, double y1) {
  // The curve is cleared first so that the same one can be given a new box, as the tests do with
  // the slot outline.
  e.Reset(false, false);
  e.StartPolyline({x0, y0});
  for (CPoint2D p : {CPoint2D(x0, y1), CPoint2D(x1, y1), CPoint2D(x1, y0)}) e.AddVertex(p);
  e.ClosePolyline();
}

CQvxCurve& AddBox(CQvxCurves& list, double x0, double x1) {
  CQvxCurve* e = list.AddNew(nullptr);
  SetBox(*e, x0, -10, x1, 20);
  return *e;
}

Spans HoleSpans(const CShapes& holes) {
  Spans s;
  for (const auto& h : holes.items) {
    const CRectD box = h->vertices.GetBounds();
    s.emplace_back(box.left, box.right);
  }
  return s;
}

// A synthetic rib of 200 x 30 mm on side 1: a leading edge over 0..15, a
// trailing edge over 185..200, two spars 5 mm apart that merge, and a slot
// piece over 50..60 that holes may cover unless it is marked.
class StationHoles : public ::testing::Test {
 protected:
  void SetUp() override {
    CPanelSection& s = station.Section;
    SetBox(s.Outline, 0, -10, 200, 20);
    SetBox(s.SheetedOutline[1], 0, -10, 200, 20);
    AddBox(s.SlotOutlines[1], 0, 200);
    AddBox(s.LEPieces[1], 0, 15);
    AddBox(s.TEPieces[1], 185, 200);
    // The gap of 5 mm is within two walls, so the two spars act as one obstacle 95..112 and the
    // holes beside it end at 90 and start again at 117.
    AddBox(s.SparPieces[1], 95, 105);
    AddBox(s.SparPieces[1], 110, 112);
    SetHoleObstacle(AddBox(s.SlotPieces[1], 50, 60), false);
    // With the web switched on, the holes keep 10 mm away from this position on either side: one
    // ends at 140 and the next starts at 160.
    s.MaxThicknessX = 150;
    CRibAlleggs& r = station.Alleggs[1];
    r.AUTO = 1;
    // Percent mode would recompute the wall from the section height and overwrite the 5 mm that
    // the expected spans are based on.
    r.THICKNESS_PERC = 0;
    r.ThicknessMM = 5.0;
    r.APPLY_DBOX = 0;
  }
  // Declared before the station, so the tolerance is in force while the station is built and until
  // it is destroyed.
  drawing::ScopedLinearTolerance tol{0.02};
  CCentina station;
};

TEST_F(StationHoles, AutomaticHolesFollowTheMarkedObstaclesTheWebAndTheSlotOutline) {
  struct Case {
    const char* what;
    bool slotIsObstacle;
    int web;
    double slotRight;
    Spans holes;
  } cases[] = {
      {"an unmarked slot piece is covered", false, 0, 200, {{20, 90}, {117, 180}}},
      {"a marked slot piece is kept clear", true, 0, 200, {{20, 45}, {65, 90}, {117, 180}}},
      {"the web at the maximum thickness", false, 1, 200, {{20, 90}, {117, 140}, {160, 180}}},
      // The trailing edge starts past the slot outline's end: the walk stops there.
      {"free spans end at the outline after slots", false, 0, 170, {{20, 90}, {117, 165}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetHoleObstacle(*station.Section.SlotPieces[1].GetAt(0), c.slotIsObstacle);
    SetBox(*station.Section.SlotOutlines[1].GetAt(0), 0, -10, c.slotRight, 20);
    station.Alleggs[1].APPLY_DBOX = c.web;
    // The same station serves each case, so a build has to replace the holes and spans of the one
    // before. The outer ends follow from the edge pieces: 15 + 5 = 20 and 185 - 5 = 180.
    ASSERT_EQ(station.BuildRibHoles(1), 1);
    const Spans got = HoleSpans(station.Alleggs[1].holes);
    ASSERT_EQ(got.size(), c.holes.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, c.holes[i].first, 1e-6) << i;
      EXPECT_NEAR(got[i].second, c.holes[i].second, 1e-6) << i;
    }
    EXPECT_EQ(station.Alleggs[0].holes.GetSize(), 0) << "the other side is untouched";
  }
}

TEST_F(StationHoles, ATiltedRibCutsItsHolesFromItsTiltedSheetedOutline) {
  station.Section.IsTilted = 1;
  station.BuildRibHoles(1);
  // While the tilted outline is empty, the plain sheeted outline takes its place, so the holes
  // match those of an upright rib.
  EXPECT_EQ(HoleSpans(station.Alleggs[1].holes), (Spans{{20, 90}, {117, 180}})) << "not built yet: the plain one";
  // A tilted rib 130 mm long: the second free span is cut at its end.
  SetBox(station.Section.TiltedSheetedOutline[1], 0, -10, 130, 20);
  station.BuildRibHoles(1);
  // The free spans still come from the slot outline and reach 180. Only the cut to the shorter rib
  // ends the second hole, half a millimetre before x 130.
  EXPECT_EQ(HoleSpans(station.Alleggs[1].holes), (Spans{{20, 90}, {117, 129.5}}));
}

TEST_F(StationHoles, PercentModeTakesTheWallFromTheSectionHeight) {
  CRibAlleggs& r = station.Alleggs[1];
  r.THICKNESS_PERC = 1;
  r.ThicknessPerc = 0.2;  // 30 mm high: a 6 mm wall
  station.BuildRibHoles(1);
  EXPECT_DOUBLE_EQ(r.ThicknessMM, 6.0);
  // 0.2 * 30 gives a 6 mm wall, which moves each end by 1 mm compared with the 5 mm case: 15 + 6,
  // 95 - 6, 112 + 6 and 185 - 6.
  EXPECT_EQ(HoleSpans(r.holes), (Spans{{21, 89}, {118, 179}}));
}

TEST_F(StationHoles, WithAutomaticGenerationOffTheHolesStayAsTheyAre) {
  CRibAlleggs& r = station.Alleggs[1];
  r.AUTO = 0;
  r.holes.AddNew()->SetRectangle({40, 5}, 10, 6, 0);
  // This span matches no piece of the fixture. Collecting obstacles again would replace it with
  // the edge and spar pieces.
  r.obstacleSpans.AddPoint(1, 2);
  station.BuildRibHoles(1);
  ASSERT_EQ(r.holes.GetSize(), 1);
  EXPECT_DOUBLE_EQ(r.holes.items[0]->PcMM.x, 40);
  EXPECT_EQ(r.obstacleSpans.GetSize(), 1) << "nothing is recollected";
  EXPECT_DOUBLE_EQ(r.ThicknessMM, 5.0);
}

TEST(Station, RibRecordsSurviveAFullLoadAndALightLoadKeepsTheirDefaults) {
  platform::testing::TempDir dir;
  CSettingsFile file(dir.File("s.ini"), true);
  CCentina saved;
  saved.Alleggs[1].AUTO = 1;
  saved.Alleggs[1].ThicknessMM = 2.5;
  saved.Alleggs[1].holes.AddNew()->SetRectangle({40, 5}, 10, 6, 0);
  saved.Customization[0].APPLY_LE = 0;
  saved.Customization[1].APPLY_ALLEGGS = 0;
  saved.Save(file, "Pannello_#0", 0);
  EXPECT_EQ(saved.Alleggs[1].holes.GetSize(), 1) << "saving leaves the station as it was";

  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "full load" : "light load");
    CCentina back;
    LoadProblems problems;
    back.Load(file, "Pannello_#0", 0, full, problems);
    EXPECT_EQ(back.Alleggs[1].AUTO, full ? 1 : 0);
    // A light load skips the rib records, so the new station keeps its 5 mm wall, its empty hole
    // list and its switches at 1. That is intended and is not reported as a problem.
    EXPECT_DOUBLE_EQ(back.Alleggs[1].ThicknessMM, full ? 2.5 : 5.0);
    EXPECT_EQ(back.Alleggs[1].holes.GetSize(), full ? 1 : 0);
    EXPECT_EQ(back.Alleggs[0].AUTO, 0);
    EXPECT_EQ(back.Customization[0].APPLY_LE, full ? 0 : 1);
    // Side 0 was saved with this switch on and side 1 with it off, so mixing up the sides would
    // show here.
    EXPECT_EQ(back.Customization[0].APPLY_ALLEGGS, 1);
    EXPECT_EQ(back.Customization[1].APPLY_ALLEGGS, full ? 0 : 1);
    EXPECT_TRUE(problems.lines.empty());
  }
}

TEST(Station, ListCopiesCarryTheRibRecords) {
  CCentine from;
  CCentina* c = from.AddCentina();
  c->Alleggs[0].ModoWeb = 6;
  c->Alleggs[0].holes.AddNew()->SetRectangle({40, 5}, 10, 6, 0);
  c->Alleggs[0].freeSpans.AddPoint(3, 4);
  c->Customization[1].APPLY_SPARS = 0;
  CCentine exact, settings;
  exact.CopyFrom(from);
  settings.CopySettingsFrom(from);
  for (const CCentine* copy : {&exact, &settings}) {
    const CCentina& s = *copy->items.at(0);
    EXPECT_EQ(s.Alleggs[0].ModoWeb, 6);
    EXPECT_EQ(s.Alleggs[0].holes.GetSize(), 1);
    // Each list owns its holes. A shared pointer value would let an edit in one list change the
    // other.
    EXPECT_NE(s.Alleggs[0].holes.items[0].get(), c->Alleggs[0].holes.items[0].get()) << "the holes are copies";
    EXPECT_EQ(s.Customization[1].APPLY_SPARS, 0);
  }
  // The exact copy also carries the free spans, which are results of a build and not settings.
  EXPECT_EQ(exact.items[0]->Alleggs[0].freeSpans.GetSize(), 1);
}

}  // namespace

namespace {

TEST(PanelSection, SurfaceCurvesRefuseOutlinesThatAreNoNumberOrFarOff) {
  drawing::ScopedLinearTolerance tol{0.02};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double upperY, lowerY, x;
    int built;
  };
  const Case cases[] = {
      {"whole", 5, -5, 50, 1},
      {"no number", nan, nan, 50, 0},
      {"below everything", -2e5, -2e5, 50, 0},
      {"above everything", 2e5, 2e5, 50, 0},
      {"x no number", 5, -5, nan, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPanelSection s;
    for (double x : {0.0, c.x, 100.0}) {
      // The outer points lie at y 0 and the middle one takes the values of the case. A NaN x
      // equals neither 0 nor 100, so it counts as the middle point as well.
      s.Upper.AddPoint(x, x == 0.0 || x == 100.0 ? 0.0 : c.upperY);
      s.Lower.AddPoint(x, x == 0.0 || x == 100.0 ? 0.0 : c.lowerY);
    }
    // The end points are moved too, so that no point of the upper line is left near zero. The name
    // is compared as a std::string because comparing two char pointers would compare addresses.
    if (c.name == std::string("below everything")) s.Upper[0].y = s.Upper[2].y = -2e5;
    if (c.name == std::string("above everything")) s.Lower[0].y = s.Lower[2].y = 2e5;
    // The first case is the control: the same three-point outline with ordinary values has to be
    // built.
    EXPECT_EQ(s.BuildSurfaceCurves(), c.built);
  }
}

}  // namespace
