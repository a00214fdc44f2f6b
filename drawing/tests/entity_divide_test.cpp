/*
 * Checks the points that divide an entity into equal lengths and those spread around a closed
 * outline. Both are table driven: a case builds its entity through a function, and the points are
 * compared with positions worked out by hand. Dividing appends n points to an array, while
 * distributing gives 8 n points that start at the top and run counter-clockwise.
 */
#include "drawing/entity_divide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace drawing {
namespace {

using XY = std::pair<double, double>;

TEST(EntityDivide, DivideTable) {
  struct Case {
    const char* name;
    std::function<void(CQvxCurve&)> make;
    int n;
    std::vector<XY> expected;
  };
  auto line = [](CQvxCurve& e) {
    e.SetKind(kKindLine);
    e.SetAsLine(CPoint2D(0, 0), CPoint2D(10, 0));
  };
  auto circle = [](CQvxCurve& e) { e.MakeCircle(CPoint2D(1, 1), 2); };
  // Bent, and shorter than 1: divided along its chord.
  auto shortBent = [](CQvxCurve& e) {
    // The two sides add up to about 0.85, below 1. Along the chord of 0.6 the middle point is
    // (0.3, 0); along the path it would be the vertex (0.3, 0.3).
    for (auto [x, y] : {XY{0, 0}, {0.3, 0.3}, {0.6, 0}}) e.AddVertex(CPoint2D(x, y));
    e.SetKind(kKindPolyline);
  };
  // Lengths 4 and 8: points every 3 along it.
  auto path = [](CQvxCurve& e) {
    for (auto [x, y] : {XY{0, 0}, {4, 0}, {4, 8}}) e.AddVertex(CPoint2D(x, y));
    e.SetKind(kKindPolyline);
  };
  // An open path has n - 1 gaps: 12 / 4 = 3 for the polyline, so the point at length 6 lies 2
  // beyond the corner, at (4, 2). The closed circle has n gaps and its start comes last.
  const Case cases[] = {
      {"line into 3", line, 3, {{0, 0}, {5, 0}, {10, 0}}},
      {"circle into 4: 90, 180, 270 and 0 degrees", circle, 4, {{1, 3}, {-1, 1}, {1, -1}, {3, 1}}},
      {"short bent polyline along its chord", shortBent, 3, {{0, 0}, {0.3, 0}, {0.6, 0}}},
      {"polyline walked across its vertex", path, 5, {{0, 0}, {3, 0}, {4, 2}, {4, 5}, {4, 8}}},
      {"one point is the start", path, 1, {{0, 0}}},
      {"one point of a line", line, 1, {{0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve e(1);
    c.make(e);
    CPointArray points;
    points.AddPoint(-7, -7);  // the result is appended
    ASSERT_EQ(DividePoints(e, points, c.n), c.n);
    ASSERT_EQ(points.GetSize(), static_cast<int>(c.expected.size()) + 1);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_NEAR(points[static_cast<int>(i) + 1].x, c.expected[i].first, 1e-9) << i;
      EXPECT_NEAR(points[static_cast<int>(i) + 1].y, c.expected[i].second, 1e-9) << i;
    }
  }
}

TEST(EntityDivide, KindsWithoutEqualLengthsGiveNothing) {
  CQvxCurve ray(1);
  ray.SetKind(kKindRay);
  ray.SetAsLine(CPoint2D(0, 0), CPoint2D(1, 0));
  // Has neither a kind nor vertices, so there is no length to divide.
  CQvxCurve empty(2);
  CPointArray points;
  EXPECT_EQ(DividePoints(ray, points, 3), 0);
  EXPECT_EQ(DividePoints(empty, points, 3), 0);
  EXPECT_EQ(points.GetSize(), 0);
}

// An outline through points of a circle, closed.
void AddCircleOutline(CQvxCurve& e, double cx, double cy, double r, int steps) {
  for (int i = 0; i <= steps; ++i) {
    // The remainder brings the last step back to angle 0, so the closing vertex equals the first
    // exactly; the sine of 2 pi would leave a rounding error.
    const double a = 2 * std::numbers::pi * (i % steps) / steps;
    e.AddVertex(CPoint2D(cx + r * std::cos(a), cy + r * std::sin(a)));
  }
  e.SetKind(kKindPolyline);
}

TEST(EntityDivide, OutlinePointsRunCounterClockwiseFromTheTop) {
  struct Case {
    const char* name;
    std::function<void(CQvxCurve&)> make;
    // The outline point straight above the centre of the extents. For the crescent the centre is
    // (5, 5), and the way up meets the inner edge at y = 8 before the outer one at y = 10, which
    // is the one expected.
    CPoint2D first;
  };
  const Case cases[] = {
      {"circle", [](CQvxCurve& e) { e.MakeCircle(CPoint2D(3, 4), 2); }, {3, 6}},
      {"clockwise polygon", [](CQvxCurve& e) {
         // Drawn clockwise, so the counter-clockwise result cannot simply follow the order of the
         // vertices.
         for (auto [x, y] : {XY{-2, -1}, {-2, 1}, {2, 1}, {2, -1}, {-2, -1}}) e.AddVertex(CPoint2D(x, y));
         e.SetKind(kKindPolyline);
       }, {0, 1}},
      // Its extents' centre lies in the hollow: two stretches of 4 n.
      {"crescent", [](CQvxCurve& e) {
         for (auto [x, y] : {XY{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 8}, {8, 8}, {8, 2}, {0, 2}, {0, 0}})
           e.AddVertex(CPoint2D(x, y));
         e.SetKind(kKindPolyline);
       }, {5, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve e(1);
    c.make(e);
    CPointArray points;
    ASSERT_TRUE(DistributeOutlinePoints(e, points, 5));
    // Eight points for each unit of n, here 8 * 5, with the last one repeating the first.
    ASSERT_EQ(points.GetSize(), 40);
    EXPECT_NEAR(points[0].x, c.first.x, 1e-6);
    EXPECT_NEAR(points[0].y, c.first.y, 1e-6);
    EXPECT_NEAR(points[39].x, points[0].x, 1e-6);
    EXPECT_NEAR(points[39].y, points[0].y, 1e-6);
    EXPECT_LT(points[1].x, points[0].x);  // leaving the top to the left
  }
}

TEST(EntityDivide, OutlinePointsLeaveTheRegionAndItsHolesAlone) {
  CQvxCurve outline(1), hole(2), region(3);
  AddCircleOutline(outline, 0, 0, 5, 64);
  AddCircleOutline(hole, 0, 0, 1, 16);
  ASSERT_TRUE(region.MakeRegion(outline, true, false, 0));
  ASSERT_TRUE(region.AddRegionLoop(hole, true, false, 0));
  CPointArray points;
  ASSERT_TRUE(DistributeOutlinePoints(region, points, 3));
  // 8 * 3, as for an outline without a hole: the hole gets no points of its own.
  EXPECT_EQ(points.GetSize(), 24);
  // The hole must still be in the region after the call.
  EXPECT_EQ(region.GetRegionLoopCount(), 1);
}

}  // namespace
}  // namespace drawing
