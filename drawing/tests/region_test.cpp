/*
 * Checks region entities and the hatch lines cut to them. The fixture keeps its entities in one
 * collection: Square adds a closed outline, and Region turns one into a region to which the tests
 * add islands, or on which they query seeds, set fill and hatch values and locate vertices. The
 * hatch tests need no collection; they make a layout from a spacing and have
 * BuildHatchFamilyPieces cut its lines to a region.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "drawing/region_hatch.h"
#include "drawing/tests/drawing_test_support.h"

namespace {

using namespace drawing;
using namespace drawing::testing;

class RegionTest : public ::testing::Test {
 protected:
  CQvxCurve& Square(double x, double y, double size) {
    return AddPolyline(c_, {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}});
  }
  CQvxCurve& Region(double size) {
    CQvxCurve& e = *c_.GetAt(c_.AddNew());
    // Square adds to c_ while e is held, so references into the collection have to stay valid when
    // it grows.
    EXPECT_TRUE(e.MakeRegion(Square(0, 0, size), true, false, 0));
    return e;
  }
  CQvxCurves c_;
};

TEST_F(RegionTest, MakeRegionTakesClosedOutlinesOnly) {
  CQvxCurve& circle = *c_.GetAt(c_.AddNew());
  circle.MakeCircle(CPoint2D(0, 0), 5);
  CQvxCurve region;
  ASSERT_TRUE(region.MakeRegion(circle, true, false, 0));
  EXPECT_EQ(region.GetKind(), kKindRegion);
  EXPECT_NEAR(region.GetArea(), 25 * std::numbers::pi, 1e-6);

  CQvxCurve& open = AddPolyline(c_, {{0, 0}, {5, 0}, {5, 5}});
  EXPECT_FALSE(region.MakeRegion(open, true, false, 0));
  // A refused outline does not leave the earlier circle region in place: the entity ends up with
  // kind 0 and no curve.
  EXPECT_EQ(region.GetKind(), 0);
  EXPECT_EQ(region.GetCurve(), nullptr);
}

TEST_F(RegionTest, LoopsMustLieInsideWithoutTouching) {
  CQvxCurve& region = Region(20);
  struct Case {
    double x, y, size;
    bool added;
  } cases[] = {
      {2, 2, 4, true},     // inside
      {15, 15, 10, false}, // crosses the outline
      {30, 30, 2, false},  // outside
      {4, 4, 4, false},    // crosses the first loop
      {10, 10, 4, true},   // a second island
      {11, 11, 1, false},  // inside the second island
  };
  // The cases build on each other, so their order matters: a loop that was accepted stays and
  // limits the later ones.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.x * 100 + k.size);
    const int before = region.GetRegionLoopCount();
    EXPECT_EQ(region.AddRegionLoop(Square(k.x, k.y, k.size), true, false, 0), k.added);
    EXPECT_EQ(region.GetRegionLoopCount(), before + (k.added ? 1 : 0));
  }
  EXPECT_TRUE(region.IsValidRegion());
  EXPECT_NEAR(region.GetArea(), 400 - 16 - 16, 1e-6);
  // The point is 1 below the second island, which has index 1. The next point is 1 from the
  // outline itself, which is reported as -1.
  EXPECT_EQ(region.NearestRegionLoop(CPoint2D(12, 9)), 1);
  EXPECT_EQ(region.NearestRegionLoop(CPoint2D(19, 1)), -1);
}

TEST_F(RegionTest, SeedFallsBesideAnIslandOverTheCentre) {
  CQvxCurve& region = Region(20);
  ASSERT_TRUE(region.AddRegionLoop(Square(5, 5, 10), true, false, 0));
  CPoint2D seed;
  ASSERT_TRUE(region.GetRegionSeed(seed));
  // The horizontal line through the centre first crosses at x = 0 and x = 5.
  EXPECT_NEAR(seed.x, 2.5, 1e-9);
  EXPECT_NEAR(seed.y, 10, 1e-9);
  EXPECT_TRUE(region.IsInsideRegion(seed));
  EXPECT_FALSE(region.IsInsideRegion(CPoint2D(10, 10)));
  // A seed inside an island is refused, since that area is not part of the region.
  EXPECT_FALSE(region.SetRegionSeed(CPoint2D(10, 10), true));
  // A new island makes a valid seed out of date.
  ASSERT_TRUE(region.AddRegionLoop(Square(1, 1, 2), true, false, 0));
  // Adding an island sets the flag to 255 even here, where the new square does not cover the old
  // seed (2.5, 10).
  EXPECT_EQ(region.GetRegionData()->seedFlag, 255);
  ASSERT_TRUE(region.GetRegionSeed(seed));
  EXPECT_TRUE(region.IsInsideRegion(seed));
}

TEST_F(RegionTest, SettersClampAndOtherKindsGiveNeutralValues) {
  CQvxCurve& region = Region(10);
  region.SetRegionTransparency(150);
  EXPECT_EQ(region.GetRegionTransparency(), 100);
  region.SetRegionHatchStyle(2);
  region.SetRegionHatchScale(3.5);
  region.SetRegionHatchAngle(0.25);
  EXPECT_EQ(region.GetRegionHatchStyle(), 2);
  EXPECT_DOUBLE_EQ(region.GetRegionHatchScale(), 3.5);
  EXPECT_DOUBLE_EQ(region.GetRegionHatchAngle(), 0.25);

  const CQvxCurve& line = Square(0, 0, 1);
  EXPECT_EQ(line.GetRegionFillColor(), -1);
  // The value 255 lies above the cap of 100 on a real transparency, so the two cannot be confused.
  EXPECT_EQ(line.GetRegionTransparency(), 255);
  EXPECT_EQ(line.GetRegionHatchStyle(), -1);
  EXPECT_DOUBLE_EQ(line.GetRegionHatchScale(), 1.0);
  EXPECT_DOUBLE_EQ(line.GetRegionHatchAngle(), 1.0);
  EXPECT_EQ(line.GetRegionLoopCount(), 0);
  EXPECT_EQ(line.GetRegionLoop(0), nullptr);
}

TEST_F(RegionTest, OrientationAndVertexNumbering) {
  CQvxCurve& region = Region(20);  // counter-clockwise as built
  ASSERT_TRUE(region.AddRegionLoop(Square(5, 5, 5), true, false, 0));
  region.GetRegionLoop(0)->ReverseEntity();  // clockwise
  region.OrientRegion();
  // With false the area is signed, and positive for clockwise. OrientRegion leaves the outline
  // clockwise and the island the other way; here both had to be turned.
  EXPECT_GT(GetCurveArea(region.GetCurve(), false), 0);  // clockwise
  EXPECT_LT(GetCurveArea(region.GetRegionLoop(0)->GetCurve(), false), 0);

  const int n = region.GetSegmentCount();
  ASSERT_EQ(n, 4);
  int loop = 0, base = 0;
  const GeoCurve* curve = nullptr;
  // Numbering runs on from the outline into the loops. Number 4 is still a vertex of the closed
  // outline, its end, but as a segment it is already the first of the loop, whose base is 4.
  ASSERT_TRUE(region.LocateRegionVertex(n, loop, curve, base));
  EXPECT_EQ(loop, -1);
  ASSERT_TRUE(region.LocateRegionSegment(n, loop, curve, base));
  EXPECT_EQ(loop, 0);
  EXPECT_EQ(base, n);
  EXPECT_FALSE(region.LocateRegionVertex(n + 5, loop, curve, base));
}

TEST(HatchGeometryTest, SpacingIsRaisedAndLinesKeepToTheirLattice) {
  const HatchFamilyLayout fine = MakeHatchFamilyLayout(1.0, 0, 0, 0, 0, 0, 0.05, 0);
  // A spacing smaller than 0.1 is raised to that size and keeps its sign.
  EXPECT_DOUBLE_EQ(fine.spacing, 0.1);
  EXPECT_DOUBLE_EQ(MakeHatchFamilyLayout(1.0, 0, 0, 0, 0, 0, -0.05, 0).spacing, -0.1);

  // Horizontal lines every 3 through the origin lattice: a 10 x 10 square at
  // (1, 1) is crossed at y = 3, 6 and 9, whatever its own position.
  CQvxCurve square(-1);
  for (auto [x, y] : {std::pair{1.0, 1.0}, {11.0, 1.0}, {11.0, 11.0}, {1.0, 11.0}, {1.0, 1.0}})
    square.AddVertex(CPoint2D(x, y));
  square.SetKind(kKindPolyline);
  CQvxCurve region(-1);
  ASSERT_TRUE(region.MakeRegion(square, true, false, 0));
  const auto pieces = BuildHatchFamilyPieces(region, MakeHatchFamilyLayout(1.0, 0, 0, 0, 0, 0, 3, 0));
  std::vector<double> ys;
  for (const HatchPiece& p : pieces) {
    EXPECT_NEAR(std::fabs(p.second.x - p.first.x), 10, 1e-9);
    ys.push_back(p.first.y);
  }
  std::sort(ys.begin(), ys.end());
  ASSERT_EQ(ys.size(), 3u);
  EXPECT_NEAR(ys[0], 3, 1e-9);
  EXPECT_NEAR(ys[2], 9, 1e-9);
}

TEST(HatchGeometryTest, LineThroughAVertexIsNudgedAndStillCut) {
  // A diamond whose left and right corners lie on the line y = 0.
  CQvxCurve diamond(-1);
  for (auto [x, y] : {std::pair{-5.0, 0.0}, {0.0, -5.0}, {5.0, 0.0}, {0.0, 5.0}, {-5.0, 0.0}})
    diamond.AddVertex(CPoint2D(x, y));
  diamond.SetKind(kKindPolyline);
  CQvxCurve region(-1);
  ASSERT_TRUE(region.MakeRegion(diamond, true, false, 0));
  const auto pieces = BuildHatchFamilyPieces(region, MakeHatchFamilyLayout(1.0, 0, 0, 0, 0, 0, 1, 0));
  // y = -4 .. 4, and the bottom corner's line nudged up into the diamond;
  // the top corner's line nudged up misses it and ends the sweep.
  ASSERT_EQ(pieces.size(), 10u);
  int throughCorners = 0;
  for (const HatchPiece& p : pieces) {
    EXPECT_NEAR(p.first.y, p.second.y, 1e-9);
    if (std::fabs(p.first.y) < 0.1) {
      ++throughCorners;
      // At height y the diamond is 10 - 2|y| wide, so staying within 0.05 of 10 means the nudge
      // was at most 0.025.
      EXPECT_NEAR(std::fabs(p.second.x - p.first.x), 10, 0.05);
    }
  }
  EXPECT_EQ(throughCorners, 1);
}

}  // namespace
