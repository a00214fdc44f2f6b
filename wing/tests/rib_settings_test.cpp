/*
 * Checks the settings for lightening a rib and the steps that turn obstacles along the rib into
 * holes. Obstacle spans are merged when too little room lies between them, the free spans between
 * the merged ones are inset by the wall thickness, and BuildHoles then places shapes in those
 * spans. The steps pass their data through span arrays held in the CRibAlleggs object, so they
 * must run in that order. Other tests cover storage under a per-side key prefix, the choice of web
 * kind, the wall thickness and the switches in CRibCustomization.
 */
#include "wing/rib_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"

namespace {

using Spans = std::vector<std::pair<double, double>>;

// A span is stored as a point: x holds its start and y its end.
Spans ToSpans(const CPointArray& a) {
  Spans s;
  for (int i = 0; i < a.GetSize(); ++i) s.emplace_back(a[i].x, a[i].y);
  return s;
}

void FromSpans(CPointArray& a, const Spans& spans) {
  a.RemoveAll();
  for (auto [x0, x1] : spans) a.AddPoint(x0, x1);
}

CShape* AddHole(CShapes& holes, std::vector<CPoint2D> corners) {
  CShape* s = holes.AddNew();
  s->kind = static_cast<int>(ShapeKind::Shaped);
  for (const CPoint2D& p : corners) s->vertices.Add(p);
  // The corners are filled in directly and no outline is built, so the flag is set by hand. With
  // three corners it stays 0, and Save leaves the shape out.
  s->valid = corners.size() == 4;
  return s;
}

TEST(RibAlleggs, SaveThenLoadGivesBackEveryField) {
  platform::testing::TempDir dir;
  CSettingsFile file(dir.File("s.ini"), true);
  CRibAlleggs saved;
  saved.AUTO = 1;
  saved.ModoWeb = 6;
  saved.THICKNESS_PERC = 0;
  saved.ThicknessMM = 3.5;
  saved.ThicknessPerc = 0.125;
  saved.SPLITS_LONG = 1;
  saved.SplitLongFactor = 2.5;
  saved.APPLY_DBOX = 0;
  CShape* hole = AddHole(saved.holes, {{10, 1}, {40, 1}, {40, 9}, {10, 9}});
  hole->TipoWeb = 4;
  hole->ThicknessMM = 2.0;
  hole->radiusY[2] = 1.5;
  AddHole(saved.holes, {{0, 0}, {1, 0}, {1, 1}});  // three corners: not kept
  saved.Save(file, "Pannello_#0_Centina_#1", "RibAlleggs1");
  // The stored key is the prefix, an underscore and the field name. CRibCustomization joins the
  // two without an underscore, so the prefixes of the two records are not interchangeable.
  EXPECT_EQ(file.GetDouble("Pannello_#0_Centina_#1", "RibAlleggs1_ThicknessMM", 0), 3.5);

  CRibAlleggs back;
  back.Load(file, "Pannello_#0_Centina_#1", "RibAlleggs1");
  EXPECT_EQ(std::tuple(back.AUTO, back.ModoWeb, back.THICKNESS_PERC, back.ThicknessMM, back.ThicknessPerc,
                       back.SPLITS_LONG, back.SplitLongFactor, back.APPLY_DBOX),
            std::tuple(1, 6, 0, 3.5, 0.125, 1, 2.5, 0));
  ASSERT_EQ(back.holes.GetSize(), 1);
  const CShape& h = *back.holes.items[0];
  EXPECT_EQ(h.kind, 3);
  EXPECT_EQ(h.TipoWeb, 4);
  EXPECT_EQ(h.ThicknessMM, 2.0);
  EXPECT_EQ(h.radiusY[2], 1.5);
  // No radius but radiusY[2] was changed above, so this is the value an untouched radius must come
  // back with.
  EXPECT_EQ(h.radiusX[0], 5.0);
  ASSERT_EQ(h.vertices.GetSize(), 4);
  EXPECT_EQ(h.vertices[2].x, 40);
  // Neither size was set on the saved hole. They match the extent of its corners: 40 - 10 = 30
  // wide and 9 - 1 = 8 high.
  EXPECT_EQ(std::tuple(h.Value1MM, h.Value2MM), std::tuple(30.0, 8.0));

  // The other side's keys are its own.
  CRibAlleggs side0;
  side0.Load(file, "Pannello_#0_Centina_#1", "RibAlleggs0");
  EXPECT_EQ(side0.ThicknessMM, 5.0);
  EXPECT_EQ(side0.holes.GetSize(), 0);
}

TEST(RibAlleggs, StoredHoleNeedsExactlyFourCorners) {
  platform::testing::TempDir dir;
  for (int corners : {3, 4, 5}) {
    SCOPED_TRACE(corners);
    CSettingsFile file(dir.File("h.ini"), true);
    file.WriteInt("S", "P_NumItems", 1);
    file.WriteInt("S", "P_#0TipoGeom", 0);
    CPointArray v;
    // The points zigzag between y 0 and 1; what differs from one pass to the next is their number,
    // and that alone decides whether the hole is loaded.
    for (int i = 0; i < corners; ++i) v.AddPoint(i, i % 2);
    v.SaveSettings(file, "S", "P_#0Shape_Vertici");
    CShapes shapes;
    shapes.Load(file, "S", "P");
    EXPECT_EQ(shapes.GetSize(), corners == 4 ? 1 : 0);
  }
}

TEST(RibAlleggs, DeleteHolesSwitchesGenerationOff) {
  struct Case {
    int index;
    int left;
  } cases[] = {{-1, 0}, {1, 2}, {3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    CRibAlleggs r;
    r.AUTO = 1;
    for (double x : {0.0, 20.0, 40.0}) AddHole(r.holes, {{x, 0}, {x + 10, 0}, {x + 10, 5}, {x, 5}});
    // Index -1 removes all the holes, 1 removes the middle one and 3 is past the end and removes
    // none. AUTO is cleared even in that last case, so a later automatic build does not replace
    // what the user left.
    r.DeleteHoles(c.index);
    EXPECT_EQ(r.AUTO, 0);
    ASSERT_EQ(r.holes.GetSize(), c.left);
    if (c.index == 1) {
      // The hole that started at x 40 has moved down from index 2 to index 1.
      EXPECT_EQ(r.holes.items[1]->vertices[0].x, 40.0);
    }
  }
}

TEST(RibAlleggs, ThicknessFollowsTheRibHeight) {
  CRibAlleggs r;  // percent mode, 5 %
  r.UpdateThickness(10.0, 0.01);
  EXPECT_EQ(r.ThicknessMM, 1.0) << "0.5 raised to the minimum";
  r.UpdateThickness(60.0, 0.01);
  // 5 % of 60 mm is 3 mm, above the 1 mm minimum that replaced the 0.5 mm of the first call.
  EXPECT_DOUBLE_EQ(r.ThicknessMM, 3.0);
  r.THICKNESS_PERC = 0;
  r.ThicknessMM = 4.0;
  r.UpdateThickness(80.0, 0.01);
  // With percent mode off the calculation runs the other way: the 4 mm wall is kept and the share
  // becomes 4 / 80 = 0.05.
  EXPECT_DOUBLE_EQ(r.ThicknessPerc, 0.05);
  r.UpdateThickness(0.005, 0.01);
  // The height 0.005 is below the limit 0.01 passed with it, so the share takes a fixed value; 4 /
  // 0.005 would have given 800.
  EXPECT_EQ(r.ThicknessPerc, 0.1) << "no division by a flat rib";
}

TEST(RibAlleggs, ObstaclesMergeWithinTwoWallThicknesses) {
  struct Case {
    const char* what;
    Spans obstacles, merged;
  } cases[] = {
      {"8 apart merge", {{10, 20}, {28, 30}}, {{10, 30}}},
      {"exactly 10 apart merge", {{10, 20}, {30, 35}}, {{10, 35}}},
      {"11 apart stay", {{10, 20}, {31, 35}}, {{10, 20}, {31, 35}}},
      {"sorted first, a contained span keeps the larger end", {{55, 60}, {0, 40}, {5, 8}}, {{0, 40}, {55, 60}}},
      {"a chain merges through", {{0, 1}, {9, 12}, {20, 22}, {40, 41}}, {{0, 22}, {40, 41}}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRibAlleggs r;  // wall 5 mm
    FromSpans(r.obstacleSpans, c.obstacles);
    FromSpans(r.mergedSpans, {{99, 100}});  // emptied first
    // A hole needs a wall on each side, so a gap of up to 2 * 5 = 10 mm has no room for one and is
    // closed. In the chain case the gaps 9 - 1 and 20 - 12 are 8 mm each and close, while 40 - 22
    // = 18 mm stays open.
    r.MergeObstacles();
    EXPECT_EQ(ToSpans(r.mergedSpans), c.merged);
  }
}

TEST(RibAlleggs, FreeSpansLieBetweenObstaclesInsetByTheWall) {
  struct Case {
    const char* what;
    Spans merged;
    double a, b;
    Spans free;
  } cases[] = {
      {"no obstacle", {}, 0, 100, {{5, 95}}},
      {"12 mm stretch gives 2 mm: no hole", {{12, 88}}, 0, 100, {}},
      {"one obstacle in the middle", {{40, 50}}, 0, 100, {{5, 35}, {55, 95}}},
      {"an obstacle near the start leaves no gap before it", {{3, 20}}, 0, 100, {{25, 95}}},
      {"an obstacle past the end stops the walk", {{60, 120}, {130, 140}}, 0, 100, {{5, 55}}},
      {"the end clamps the last interval", {{20, 30}}, 0, 60, {{5, 15}, {35, 55}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRibAlleggs r;
    FromSpans(r.mergedSpans, c.merged);
    // A leftover span must not survive, not even when the new result is empty.
    FromSpans(r.freeSpans, {{1, 99}});
    // Each free span starts one wall after an obstacle and ends one wall before the next. With the
    // obstacle 40..50 in 0..100 that gives 0 + 5 to 40 - 5 and 50 + 5 to 100 - 5. An obstacle
    // starting at 3 would end the first span at -2, before its start at 5, so that span is
    // dropped.
    r.FindFreeSpans(c.a, c.b);
    EXPECT_EQ(ToSpans(r.freeSpans), c.free);
  }
}

TEST(RibAlleggs, WebKindByModeCountAndTaper) {
  // Per web mode: normal hole with an odd count, with an even count, tapered.
  const int expected[10][3] = {{0, 0, 0}, {5, 5, 0}, {1, 2, 0}, {2, 1, 0}, {1, 1, 0},
                               {2, 2, 0}, {6, 6, 4}, {3, 3, 0}, {4, 4, 4}, {0, 0, 0}};
  for (int mode = 0; mode < 10; ++mode) {
    SCOPED_TRACE(mode);
    CRibAlleggs r;
    r.ModoWeb = mode;
    EXPECT_EQ(r.WebKindFor(1, false), expected[mode][0]);
    EXPECT_EQ(r.WebKindFor(2, false), expected[mode][1]);
    // The taper flag overrides the count: mode 6 gives kind 6 for either count but 4 when tapered,
    // and modes 2 and 3 lose their alternation between kinds 1 and 2.
    EXPECT_EQ(r.WebKindFor(2, true), expected[mode][2]);
  }
}

// A rib face from x 0 to 200, y -10 to 20, as a closed polyline.
std::unique_ptr<CQvxCurve> RibOutline() {
  auto e = std::make_unique<CQvxCurve>();
  e->StartPolyline({0, -10});
  for (CPoint2D p : {CPoint2D(0, 20), CPoint2D(200, 20), CPoint2D(200, -10)}) e->AddVertex(p);
  e->ClosePolyline();
  return e;
}

Spans HoleSpans(const CShapes& holes) {
  Spans s;
  for (const auto& h : holes.items) {
    // The corner points are measured, not the outlines, so rounding does not shift the result.
    const CRectD box = h->vertices.GetBounds();
    s.emplace_back(box.left, box.right);
  }
  return s;
}

TEST(RibAlleggs, AutomaticHolesFollowObstaclesMergeAndFreeSpans) {
  drawing::ScopedLinearTolerance tol(0.02);
  const auto outline = RibOutline();
  struct Case {
    const char* what;
    Spans obstacles;
    int splits;
    Spans holes;
  } cases[] = {
      // 95..105 and 110..112 are 5 apart: one obstacle 95..112.
      {"merged obstacles", {{95, 105}, {110, 112}}, 0, {{5, 90}, {117, 195}}},
      // 30 apart: the gap between them holds a hole of its own.
      {"separate obstacles", {{60, 70}, {100, 110}}, 0, {{5, 55}, {75, 95}, {115, 195}}},
      // A 12 mm stretch between obstacles leaves 2 mm: no hole there.
      {"narrow gap", {{50, 60}, {72, 80}}, 0, {{5, 45}, {85, 195}}},
      // Split long holes over a usable 20 mm height: 85 mm gives four, 78 mm three.
      {"split",
       {{95, 112}},
       1,
       {{5, 22.5}, {27.5, 45}, {50, 67.5}, {72.5, 90}, {117, 139.6667}, {144.6667, 167.3333}, {172.3333, 195}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRibAlleggs r;
    r.THICKNESS_PERC = 0;
    r.ThicknessMM = 5.0;
    r.SPLITS_LONG = c.splits;
    r.SplitLongFactor = 1.0;
    FromSpans(r.obstacleSpans, c.obstacles);
    r.MergeObstacles();
    // MergeObstacles has to run first, because the free spans are read from mergedSpans and not
    // from the raw obstacles.
    r.FindFreeSpans(0, 200);
    r.BuildHoles(*outline);
    const Spans got = HoleSpans(r.holes);
    // In the split case the face is 30 mm high, which leaves 20 mm between two 5 mm walls. The 85
    // mm span becomes four holes with three walls between them, (85 - 15) / 4 = 17.5 mm each; the
    // 78 mm span becomes three, (78 - 10) / 3 = 22.667 mm each.
    ASSERT_EQ(got.size(), c.holes.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, c.holes[i].first, 1e-3) << i;
      EXPECT_NEAR(got[i].second, c.holes[i].second, 1e-3) << i;
    }
    for (const auto& h : r.holes.items) {
      EXPECT_EQ(h->kind, 3);
      EXPECT_EQ(h->RibMode, 1);
      EXPECT_EQ(h->ThicknessMM, 5.0);
      EXPECT_GT(h->areaMMQ, 25.0);
    }
  }
}

TEST(RibAlleggs, SmallOrLowHolesAreNotKept) {
  drawing::ScopedLinearTolerance tol(0.02);
  const auto outline = RibOutline();
  CRibAlleggs r;
  r.ThicknessMM = 1.0;
  r.AddHole(*outline, 10, 14);  // 4 mm wide over the full 30 mm: kept
  EXPECT_EQ(r.holes.GetSize(), 1);

  // A face 5 mm high: a 4 mm wide hole has about 20 mm2, below the 25 minimum.
  auto low = std::make_unique<CQvxCurve>();
  low->StartPolyline({0, 0});
  for (CPoint2D p : {CPoint2D(0, 5), CPoint2D(100, 5), CPoint2D(100, 0)}) low->AddVertex(p);
  low->ClosePolyline();
  CRibAlleggs small;
  small.ThicknessMM = 1.0;
  small.AddHole(*low, 40, 44);
  EXPECT_EQ(small.holes.GetSize(), 0);
  // 7 mm over the 5 mm high face is about 35 mm2, which passes the minimum that the 4 mm wide hole
  // missed.
  small.AddHole(*low, 40, 47);
  EXPECT_EQ(small.holes.GetSize(), 1);
  // Narrower than 2.5 walls, or lower than 2.5 walls: nothing.
  small.ThicknessMM = 2.5;
  // The limit is now 2.5 * 2.5 = 6.25 mm. The first hole is 6 mm wide and fails on its width; the
  // second is 20 mm wide but fails on the 5 mm height of the face.
  small.AddHole(*low, 60, 66);
  small.AddHole(*low, 70, 90);
  EXPECT_EQ(small.holes.GetSize(), 1);
}

TEST(RibCustomization, KeysArePrefixAndNameWithoutSeparator) {
  platform::testing::TempDir dir;
  CSettingsFile file(dir.Write("c.ini", "[C]\nRibCustomization0APPLY_COPERTURE=0\nRibCustomization1APPLY_LE=0\n"),
                     true);
  ASSERT_TRUE(file.LoadCache());
  CRibCustomization side0, side1;
  side0.Load(file, "C", "RibCustomization0");
  side1.Load(file, "C", "RibCustomization1");
  EXPECT_EQ(side0.APPLY_COPERTURE, 0);
  EXPECT_EQ(side0.APPLY_LE, 1);
  EXPECT_EQ(side1.APPLY_COPERTURE, 1);
  EXPECT_EQ(side1.APPLY_LE, 0);

  CRibCustomization all0;
  // The switches default to 1, so each is cleared here: one that was not stored would come back as
  // 1 and break the comparison below.
  all0.APPLY_COPERTURE = all0.APPLY_LE = all0.APPLY_TE = all0.APPLY_SPARS = all0.APPLY_AILERON_SLOTS =
      all0.APPLY_ALLEGGS = 0;
  all0.Save(file, "D", "RibCustomization1");
  CRibCustomization back;
  back.Load(file, "D", "RibCustomization1");
  EXPECT_EQ(back, all0);
  // The fallback is 1, so a 0 proves that the key itself was written.
  EXPECT_EQ(file.GetInt("D", "RibCustomization1APPLY_AILERON_SLOTS", 1), 0);
}

}  // namespace
