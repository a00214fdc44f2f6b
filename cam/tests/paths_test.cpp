#include "cam/paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cam/cam_geometry.h"
#include "cam/tests/cam_test_support.h"
#include "drawing/cam_data.h"
#include "geometry/kernel/geo_tolerance.h"

namespace {

using namespace cam;
using namespace cam::testing;

const CQvxCurves& Paths(CQvxCurve& e, PathList list = kPaths) { return e.GetCamData(false)->Paths(list); }

int CountSegments(const CQvxCurve& e) { return e.GetSegmentCount(); }

class PathsTest : public CamTest {};

TEST_F(PathsTest, SquareProfileIsOneContourOutsideByTheRadius) {
  CQvxCurve& square = MakeRegion(c_, Box(0, 0, 100, 100));
  const CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {square.GetId()});
  ASSERT_EQ(GeneratePaths(t, c_, true), "");
  ASSERT_EQ(Paths(square).GetCount(), 1);
  const CQvxCurve& contour = *Paths(square).GetAt(0);
  EXPECT_EQ(contour.GetLayer(), -1);
  const double d = 3 + 0.1 * 0.01;
  const CRectD box = contour.GetExtents();
  EXPECT_NEAR(std::min(box.left, box.right), -d, 1e-6);
  EXPECT_NEAR(std::max(box.top, box.bottom), 100 + d, 1e-6);
  EXPECT_EQ(CQvxCurve::IsClockwise(contour.GetCurve()), CQvxCurve::IsClockwise(square.GetCurve()));
  // Corner overcut on a square: nothing to reach, nothing added.
  CToolpath overcut = t;
  overcut.cornerOvercut = 1;
  const int plain = CountSegments(contour);
  GeneratePaths(overcut, c_, true);
  EXPECT_EQ(CountSegments(*Paths(square).GetAt(0)), plain);
  // Regeneration without the flag keeps what is there.
  const CQvxCurve* before = Paths(square).GetAt(0);
  GeneratePaths(t, c_, false);
  EXPECT_EQ(Paths(square).GetAt(0), before);
}

TEST_F(PathsTest, ContoursStartNearTheirLoopsStart) {
  // The outline starts at its top right corner, the hole at its bottom left.
  CQvxCurve& region = MakeRegion(c_, {{100, 100}, {0, 100}, {0, 0}, {100, 0}, {100, 100}},
                                 {{{30, 30}, {30, 60}, {60, 60}, {60, 30}, {30, 30}}});
  const CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {region.GetId()});
  GeneratePaths(t, c_, true);
  ASSERT_EQ(Paths(region).GetCount(), 2);
  CPoint2D hole, outline;
  Paths(region).GetAt(0)->GetEndPoint(0, hole);
  Paths(region).GetAt(1)->GetEndPoint(0, outline);
  EXPECT_NEAR(std::hypot(hole.x - 30, hole.y - 30), 3 * std::sqrt(2.0), 0.01);
  EXPECT_LT(std::hypot(outline.x - 100, outline.y - 100), 3.01);
  // Still closed, and as long as before.
  EXPECT_TRUE(Paths(region).GetAt(1)->IsClosed());
  EXPECT_NEAR(Paths(region).GetAt(1)->GetLength(), 400 + 2 * std::numbers::pi * 3.001, 0.01);
}

TEST_F(PathsTest, ContoursStartNearestTheLoopsStartEvenBetweenVertices) {
  // The outline starts at the end of a slot too narrow for the tool: the slot
  // vanishes from the contour, whose point nearest the start lies in the
  // middle of its left side, far from any vertex. The hole starts in the
  // middle of a side.
  CQvxCurve& region = MakeRegion(c_, {{6, 90}, {7, 90}, {7, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {5, 0},
                                      {5, 90}, {6, 90}},
                                 {{{45, 30}, {30, 30}, {30, 60}, {60, 60}, {60, 30}, {45, 30}}});
  const CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {region.GetId()});
  GeneratePaths(t, c_, true);
  ASSERT_EQ(Paths(region).GetCount(), 2);
  const double d = 3 + 0.1 * 0.01;
  const struct { int path; CPoint2D want; double length; } cases[] = {
      {0, CPoint2D(45, 30 + d), 4 * (30 - 2 * d)}, {1, CPoint2D(-d, 90), 0}};
  for (const auto& k : cases) {
    const CQvxCurve& contour = *Paths(region).GetAt(k.path);
    CPoint2D start;
    contour.GetEndPoint(0, start);
    EXPECT_NEAR(start.x, k.want.x, 1e-6) << k.path;
    EXPECT_NEAR(start.y, k.want.y, 1e-6) << k.path;
    EXPECT_TRUE(contour.IsClosed()) << k.path;
    if (k.length > 0) {
      EXPECT_NEAR(contour.GetLength(), k.length, 1e-3) << k.path;
    }
  }
}

TEST_F(PathsTest, ContoursRunTheWayOfTheirOwnLoop) {
  // A pocket with a hole and an island inside the hole, drawn in differing
  // directions; the island's contour grows while the hole's shrinks, so
  // neither position nor size tells which loop a contour comes from.
  const auto hole = Box(160, 40, 40, 160);   // clockwise
  const auto island = Box(80, 80, 120, 120);  // anticlockwise
  for (bool islandFirst : {false, true}) {
    c_.RemoveAll();
    CQvxCurve& region = MakeRegion(c_, Box(0, 0, 200, 200), {islandFirst ? island : hole});
    CQvxCurve extra(-1);
    for (auto [x, y] : islandFirst ? hole : island) extra.AddVertex(CPoint2D(x, y));
    extra.SetKind(drawing::kKindPolyline);
    ASSERT_TRUE(region.AddRegionLoop(extra, false, false, 0));
    GeneratePaths(MakeToolpath(CToolpath::kProfile, 6, {region.GetId()}), c_, true);
    ASSERT_EQ(Paths(region).GetCount(), 3);
    // Smallest first: the island's contour, the hole's, the outline's.
    const bool clockwise[] = {false, true, false};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(CQvxCurve::IsClockwise(Paths(region).GetAt(i)->GetCurve()), clockwise[i])
          << "contour " << i << (islandFirst ? ", island stored first" : ", hole stored first");
  }
}

TEST_F(PathsTest, HolesComeFirstSmallestFirst) {
  CQvxCurve& region = MakeRegion(c_, Box(0, 0, 200, 100), {Box(20, 20, 80, 80), Box(120, 30, 150, 60)});
  const CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {region.GetId()});
  GeneratePaths(t, c_, true);
  ASSERT_EQ(Paths(region).GetCount(), 3);
  const double areas[] = {24.0 * 24, 54.0 * 54};
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(std::fabs(Paths(region).GetAt(i)->GetArea()), areas[i], 2.0) << i;
  EXPECT_GT(std::fabs(Paths(region).GetAt(2)->GetArea()), 200.0 * 100);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Paths(region).GetAt(i)->GetColor(), i);
  // Each hole offset runs the way of its hole.
  EXPECT_EQ(CQvxCurve::IsClockwise(Paths(region).GetAt(0)->GetCurve()),
            CQvxCurve::IsClockwise(region.GetRegionLoop(0)->GetCurve()));
}

TEST_F(PathsTest, LShapeGetsOneOvercutAtItsNotch) {
  CQvxCurve& l = MakeRegion(c_, {{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}, {0, 0}});
  CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {l.GetId()});
  GeneratePaths(t, c_, true);
  const int plain = CountSegments(*Paths(l).GetAt(0));
  t.cornerOvercut = 1;
  GeneratePaths(t, c_, true);
  const CQvxCurve& cut = *Paths(l).GetAt(0);
  EXPECT_EQ(CountSegments(cut), plain + 2);
  // The excursion brings the tool centre to the radius from the notch corner.
  EXPECT_NEAR(DistanceTo(cut, CPoint2D(40, 40)), 3 + 0.001, 1e-3);
}

TEST_F(PathsTest, NarrowNotchOvercutReachesItsApex) {
  // A sharp V notch: its joint lies nearer to the notch's mouth corners than
  // to the apex it comes from.
  CQvxCurve& v = MakeRegion(c_, {{0, 0}, {100, 0}, {100, 50}, {54.11, 50}, {50, 37.67}, {45.89, 50}, {0, 50}, {0, 0}});
  CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {v.GetId()});
  GeneratePaths(t, c_, true);
  const int plain = CountSegments(*Paths(v).GetAt(0));
  EXPECT_GT(DistanceTo(*Paths(v).GetAt(0), CPoint2D(50, 37.67)), 9);
  t.cornerOvercut = 1;
  GeneratePaths(t, c_, true);
  const CQvxCurve& cut = *Paths(v).GetAt(0);
  EXPECT_EQ(CountSegments(cut), plain + 2);
  EXPECT_NEAR(DistanceTo(cut, CPoint2D(50, 37.67)), 3 + 0.001, 1e-3);
}

TEST_F(PathsTest, DrillPointsAtVerticesAndCentres) {
  CQvxCurve& closed = Outline(c_, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  CQvxCurve& open = Outline(c_, {{20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 1}});
  CQvxCurve& circle = *c_.GetAt(c_.AddNew());
  circle.MakeCircle(CPoint2D(50, 50), 5);
  for (CQvxCurve* e : {&closed, &open, &circle}) e->GetCamData(true);
  CToolpath t = MakeToolpath(CToolpath::kDrilling, 3, {closed.GetId(), open.GetId(), circle.GetId()});
  t.drillCentres = 0, t.drillVertices = 1;
  GeneratePaths(t, c_, true);
  EXPECT_EQ(Paths(closed).GetCount(), 4);
  EXPECT_EQ(Paths(open).GetCount(), 5);
  EXPECT_EQ(Paths(circle).GetCount(), 0);
  t.drillCentres = 1, t.drillVertices = 0;
  GeneratePaths(t, c_, true);
  ASSERT_EQ(Paths(closed).GetCount(), 1);
  CPoint2D p;
  Paths(closed).GetAt(0)->GetEndPoint(0, p);
  EXPECT_NEAR(p.x, 5, 1e-9);
  EXPECT_NEAR(p.y, 5, 1e-9);
  EXPECT_EQ(Paths(closed).GetAt(0)->GetKind(), drawing::kKindPoint);
}

TEST_F(PathsTest, VectorPathFollowsTheEntityOrItsOffset) {
  CQvxCurve& line = *c_.GetAt(c_.AddNew());
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(50, 0));
  line.SetKind(drawing::kKindLine);
  line.GetCamData(true);
  CToolpath t = MakeToolpath(CToolpath::kAlongVector, 3, {line.GetId()});
  GeneratePaths(t, c_, true);
  ASSERT_EQ(Paths(line).GetCount(), 1);
  CPoint2D a, b;
  Paths(line).GetAt(0)->GetEndPoint(0, a);
  Paths(line).GetAt(0)->GetEndPoint(1, b);
  EXPECT_NEAR(a.x, 0, 1e-9);
  EXPECT_NEAR(b.x, 50, 1e-9);
  t.allowance = 2;
  GeneratePaths(t, c_, true);
  ASSERT_GE(Paths(line).GetCount(), 1);
  for (int i = 0; i < Paths(line).GetCount(); ++i)
    EXPECT_NEAR(DistanceTo(line, [&] {
                  CPoint2D s;
                  Paths(line).GetAt(i)->GetEndPoint(0, s);
                  return s;
                }()), 2, 1e-6);
}

TEST_F(PathsTest, ToolsThatCannotCutAreRefusedByName) {
  CQvxCurve& square = MakeRegion(c_, Box(0, 0, 10, 10));
  CToolpath t = MakeToolpath(CToolpath::kAreaClearance, 6, {square.GetId()});
  t.tool.description = "Blunt";
  t.tool.stepover = 0;
  const std::string why = GeneratePaths(t, c_, true);
  EXPECT_NE(why.find("Blunt"), std::string::npos);
  EXPECT_TRUE(ui_.Saw("Blunt"));
  EXPECT_EQ(Paths(square).GetCount(), 0);
}

TEST_F(PathsTest, PreDrillPointsFollowTheBridges) {
  CQvxCurve& square = MakeRegion(c_, Box(0, 0, 100, 100));
  square.GetCamData(false)->bridges.AddBridge(CPoint2D(50, 0), 5, 1, -1);
  CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {square.GetId()});
  t.preDrilling = 1;
  t.preDrillTool = t.tool;
  const struct { double depth; bool bridgePlunges; int points; } cases[] = {
      {3, false, 1}, {3, true, 2}, {0.5, false, 1}, {0.5, true, 2}};
  for (const auto& k : cases) {
    t.finalDepth = k.depth;
    t.preDrillBridgePlunges = k.bridgePlunges;
    ASSERT_EQ(UpdateToolpathGeometry(t, c_, true), "");
    // One bridge: the closed contour runs start to bridge, then bridge to end.
    ASSERT_EQ(Paths(square, kBridgedPieces).GetCount(), 2);
    EXPECT_EQ(Paths(square, kPreDrillPoints).GetCount(), k.points) << k.depth << " " << k.bridgePlunges;
    CPoint2D point, contourStart, pieceStart;
    Paths(square, kPreDrillPoints).GetAt(0)->GetEndPoint(0, point);
    Paths(square).GetAt(0)->GetEndPoint(0, contourStart);
    Paths(square, kBridgedPieces).GetAt(0)->GetEndPoint(0, pieceStart);
    const CPoint2D& want = k.depth > 1 ? contourStart : pieceStart;
    EXPECT_NEAR(point.x, want.x, 1e-6);
    EXPECT_NEAR(point.y, want.y, 1e-6);
  }
}

// Regions with islands: the invariants every strategy keeps.
class ClearanceInvariants : public CamTest {
 protected:
  CQvxCurve& Islands() {
    return MakeRegion(c_, Box(0, 0, 160, 100),
                      {Box(20, 20, 50, 45), Box(90, 15, 110, 80), Box(30, 65, 60, 85), Box(125, 40, 145, 60)});
  }
  // Every inside point the tool can reach (half the cutting width from the
  // boundary) lies within half the cutting width of some path.
  void ExpectCovered(CQvxCurve& region, double w) {
    const CQvxCurves& paths = Paths(region);
    ASSERT_GT(paths.GetCount(), 0);
    const CRectD box = region.GetExtents();
    int sampled = 0;
    for (double x = std::min(box.left, box.right) + 0.5; x < std::max(box.left, box.right); x += 1.7)
      for (double y = std::min(box.top, box.bottom) + 0.5; y < std::max(box.top, box.bottom); y += 1.9) {
        const CPoint2D p(x, y);
        if (!region.ContainsPoint(x, y) || DistanceToBoundary(region, p) < w / 2) continue;
        double nearest = 1e300;
        for (int i = 0; i < paths.GetCount(); ++i) nearest = std::min(nearest, DistanceTo(*paths.GetAt(i), p));
        ++sampled;
        ASSERT_LE(nearest, w / 2 + 1e-3) << "uncut at " << x << ", " << y;
      }
    EXPECT_GT(sampled, 100);
  }
};

TEST_F(ClearanceInvariants, ProfilePointsLieAtRadiusPlusAllowance) {
  CQvxCurve& region = Islands();
  CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {region.GetId()});
  t.allowance = 0.5;
  GeneratePaths(t, c_, true);
  ASSERT_EQ(Paths(region).GetCount(), 5);
  const double d = 3 + 0.5 + 0.001;
  for (int i = 0; i < Paths(region).GetCount(); ++i) {
    std::vector<CPathSegment> segs;
    Paths(region).GetAt(i)->GetSegments(segs, false);
    for (const CPathSegment& s : segs) EXPECT_NEAR(DistanceToBoundary(region, CPoint2D(s.ex, s.ey)), d, 2e-3);
  }
}

TEST_F(ClearanceInvariants, EveryStrategyCoversTheInside) {
  for (int strategy : {0, 1}) {
    for (double angle : {0.0, 0.6}) {
      c_.RemoveAll();
      CQvxCurve& region = Islands();
      CToolpath t = MakeToolpath(CToolpath::kAreaClearance, 6, {region.GetId()});
      t.clearanceStrategy = strategy;
      t.hatchAngle = angle;
      GeneratePaths(t, c_, true);
      SCOPED_TRACE(::testing::Message() << "strategy " << strategy << " angle " << angle);
      ExpectCovered(region, 6);
      if (strategy == 1) break;
    }
  }
}

TEST_F(ClearanceInvariants, HatchingReachesPartsBeyondAnEmptyLine) {
  // Two pockets joined by a bar too thin for the tool: the hatch lines over
  // the bar meet nothing, and the pockets beyond them are still cleared.
  CQvxCurve& region = MakeRegion(c_, {{0, 0}, {40, 0}, {40, 18}, {60, 18}, {60, 0}, {100, 0}, {100, 40}, {60, 40},
                                      {60, 22}, {40, 22}, {40, 40}, {0, 40}, {0, 0}});
  CToolpath t = MakeToolpath(CToolpath::kAreaClearance, 6, {region.GetId()});
  t.hatchAngle = std::numbers::pi / 2;
  GeneratePaths(t, c_, true);
  ExpectCovered(region, 6);
}

TEST_F(ClearanceInvariants, NestedRingsGoDepthFirstIntoEachPartOfASplitRegion) {
  // Two 40 mm pockets joined by a 10 mm bar: once an offset cuts the bar,
  // each pocket's rings follow one another.
  CQvxCurve& region = MakeRegion(c_, {{0, 0}, {40, 0}, {40, 15}, {60, 15}, {60, 0}, {100, 0}, {100, 40}, {60, 40},
                                      {60, 25}, {40, 25}, {40, 40}, {0, 40}, {0, 0}});
  CToolpath t = MakeToolpath(CToolpath::kAreaClearance, 6, {region.GetId()});
  t.tool.stepover = 1;
  CQvxCurves rings(CQvxCurves::ChildTag{});
  MakeNestedOffsets(region, ComputePathValues(t, c_), *region.GetCamData(true), 0, rings);
  std::string sides;  // B both, L left pocket, R right pocket
  for (int i = 0; i < rings.GetCount(); ++i) {
    const CRectD box = rings.GetAt(i)->GetExtents();
    const double left = std::min(box.left, box.right), right = std::max(box.left, box.right);
    sides += right < 50 ? 'L' : left > 50 ? 'R' : 'B';
  }
  // Rings around both pockets until the bar is cut, then all of one pocket's,
  // then all of the other's, each innermost last.
  const size_t split = sides.find_first_not_of('B');
  ASSERT_NE(split, std::string::npos) << sides;
  EXPECT_GE(split, 2u) << sides;
  const std::string pockets = sides.substr(split);
  const char first = pockets.front(), second = first == 'L' ? 'R' : 'L';
  const size_t change = pockets.find(second);
  ASSERT_NE(change, std::string::npos) << sides;
  EXPECT_EQ(pockets.find_first_not_of(first), change) << sides;
  EXPECT_EQ(pockets.find_first_not_of(second, change), std::string::npos) << sides;
  EXPECT_GE(change, 10u) << sides;
  EXPECT_GE(pockets.size() - change, 10u) << sides;
}

TEST_F(ClearanceInvariants, ALinkedPathEndsOnlyWhenNoRingLeftStartsWithinTheCuttingWidth) {
  // A path ends when every ring still left starts at least w from its end;
  // each later path starts with one of those rings.
  CQvxCurve& region = Islands();
  CToolpath t = MakeToolpath(CToolpath::kAreaClearance, 6, {region.GetId()});
  t.clearanceStrategy = 1;
  GeneratePaths(t, c_, true);
  const CQvxCurves& paths = Paths(region);
  ASSERT_GT(paths.GetCount(), 2);
  for (int i = 0; i < paths.GetCount(); ++i)
    for (int j = i + 1; j < paths.GetCount(); ++j) {
      CPoint2D end, start;
      paths.GetAt(i)->GetEndPoint(1, end);
      paths.GetAt(j)->GetEndPoint(0, start);
      EXPECT_GE(Distance(start, end), 6) << i << " then " << j;
    }
}

TEST_F(ClearanceInvariants, ATinyStepoverOnALargePocketFinishes) {
  // 0.01 mm on a 500 mm square: about 25 000 levels of offsets, one inside
  // the other, linked into one path from the outermost ring inwards.
  CQvxCurve& region = MakeRegion(c_, Box(0, 0, 500, 500));
  CToolpath t = MakeToolpath(CToolpath::kAreaClearance, 6, {region.GetId()});
  t.clearanceStrategy = 1;
  t.tool.stepover = 0.01;
  ASSERT_EQ(GeneratePaths(t, c_, true), "");
  ASSERT_EQ(Paths(region).GetCount(), 1);
  const CQvxCurve& path = *Paths(region).GetAt(0);
  const CRectD box = path.GetExtents();
  EXPECT_NEAR(std::min(box.left, box.right), 3, 1e-6);
  EXPECT_NEAR(std::max(box.top, box.bottom), 497, 1e-6);
  CPoint2D start, end;
  path.GetEndPoint(0, start);
  path.GetEndPoint(1, end);
  EXPECT_NEAR(DistanceToBoundary(region, start), 3, 1e-6);
  EXPECT_LT(Distance(end, CPoint2D(250, 250)), 0.02);
  // Every ring is in the path: its length is the sum of squares of sides 494, 493.98, ...
  double rings = 0;
  for (double side = 494; side > 0; side -= 0.02) rings += 4 * side;
  EXPECT_NEAR(path.GetLength(), rings, rings * 1e-3);
}

TEST_F(ClearanceInvariants, KernelTolerancesAreRestored) {
  CQvxCurve& region = Islands();
  CToolpath t = MakeToolpath(CToolpath::kAreaClearance, 6, {region.GetId()});
  const double eps = GeoEps, abs = GeoAbsTol;
  for (int strategy : {0, 1}) {
    t.clearanceStrategy = strategy;
    GeneratePaths(t, c_, true);
    EXPECT_EQ(GeoEps, eps);
    EXPECT_EQ(GeoAbsTol, abs);
  }
}

}  // namespace
