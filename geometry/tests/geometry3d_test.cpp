/*
 * Checks the static helpers of CGeometry3D on hand-computed cases. Segment intersection runs from
 * a table that gives the expected result and both output points, while collinearity, normalizing,
 * interior angles, projected cross products and range checks are asserted directly. Many cases sit
 * on an edge: zero-length segments, touching ends, tiny vectors and points slightly off a line.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "geometry/geometry3d.h"

namespace {


// One intersection case: segment p0-p1 against q0-q1. An output point that the call must leave
// alone is expected to be none.
struct SegmentCase {
  const char* name;
  CPoint3D p0, p1, q0, q1;
  int result;
  CPoint3D first, second;
};

// The result is not simply the number of points written: "crossing at q1" and "second a point on
// the first" expect 2 although second stays unwritten. In a collinear overlap the points are the
// ends of the shared part, so 0 to 4 against 3 to 6 gives 3 and 4.
TEST(IntersectSegments3D, Cases) {
  // A marker far from the coordinates in the table, so that a stray write to an output shows up.
  const CPoint3D none(-99, -99, -99);
  const SegmentCase cases[] = {
      {"crossing", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, 1, {1, 0, 0}, none},
      {"crossing at q1", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 0, 0}, 2, {1, 0, 0}, none},
      {"apart", {0, 0, 0}, {2, 0, 0}, {3, -1, 0}, {3, 1, 0}, 0, none, none},
      // The dropped coordinate is not compared: the point lies on the first segment.
      {"skew, crossing in projection", {0, 0, 0}, {2, 0, 0}, {1, 0, 5}, {1, 2, 5}, 1, {1, 0, 0}, none},
      {"crossing in y-z", {0, 0, 0}, {0, 2, 2}, {0, 0, 2}, {0, 2, 0}, 1, {0, 1, 1}, none},
      {"collinear, contained", {0, 0, 0}, {4, 0, 0}, {1, 0, 0}, {3, 0, 0}, 2, {1, 0, 0}, {3, 0, 0}},
      {"collinear, partial", {0, 0, 0}, {4, 0, 0}, {3, 0, 0}, {6, 0, 0}, 2, {3, 0, 0}, {4, 0, 0}},
      {"collinear, touching", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1, {1, 0, 0}, none},
      {"collinear, apart", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0, none, none},
      // Parallel but distinct lines share no point.
      {"parallel in y", {0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {3, 1, 0}, 0, none, none},
      {"parallel in z", {0, 0, 0}, {0, 0, 4}, {1, 0, 1}, {1, 0, 3}, 0, none, none},
      {"collinear along z", {0, 0, 0}, {0, 0, 4}, {0, 0, 1}, {0, 0, 3}, 2, {0, 0, 1}, {0, 0, 3}},
      {"collinear along z, apart", {0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, 0, none, none},
      {"both points, equal", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}, none},
      {"both points, apart", {1, 1, 1}, {1, 1, 1}, {1, 1, 2}, {1, 1, 2}, 0, none, none},
      {"first a point on the second", {2, 0, 0}, {2, 0, 0}, {0, 0, 0}, {4, 0, 0}, 1, {2, 0, 0}, none},
      {"first a point beside the second", {2, 1, 0}, {2, 1, 0}, {0, 0, 0}, {4, 0, 0}, 0, none, none},
      {"second a point on the first", {0, 0, 0}, {4, 0, 0}, {3, 0, 0}, {3, 0, 0}, 2, {3, 0, 0}, none},
      {"second a point beyond the first along z", {0, 0, 0}, {0, 0, 4}, {0, 0, 5}, {0, 0, 5}, 0, none, none},
  };
  for (const auto& c : cases) {
    // Both outputs start at the marker, which turns the comparisons with none below into checks
    // that they were not written.
    CPoint3D first = none, second = none;
    const int r = CGeometry3D::IntersectSegments3D(c.p0, c.p1, c.q0, c.q1, first, second);
    EXPECT_EQ(r, c.result) << c.name;
    EXPECT_TRUE(first.ManhattanDistance(c.first) < 1e-12) << c.name << ": " << first.x << "," << first.y << ","
                                                           << first.z;
    EXPECT_TRUE(second.ManhattanDistance(c.second) < 1e-12) << c.name;
  }
}

// A vertex b is redundant when it lies on the line between a and c. The false cases are b past c,
// b only 0.05 from a although in line, and b 1e-6 off the line.
TEST(Geometry3D, CollinearityTests) {
  struct Case {
    CPoint3D a, b, c;
    bool redundant;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, true},
      {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, false},
      {{0, 0, 0}, {0.05, 0, 0}, {1, 0, 0}, false},
      {{0, 0, 0}, {1, 1e-6, 0}, {2, 0, 0}, false},
      {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CGeometry3D::IsRedundantVertex(c.a, c.b, c.c), c.redundant) << c.b.x << "," << c.b.y;

  // Seen from the second point, the other two lie at (1, 0) and (3, 1), so the cross product is
  // 1*1 - 0*3 = 1. The start value -1 proves that it was written.
  double cross = -1;
  EXPECT_TRUE(CGeometry3D::CollinearBeyondWithCross({1, 0, 0}, {0, 0, 0}, {3, 1, 0}, cross));
  EXPECT_DOUBLE_EQ(cross, 1);  // reported whatever its size

  // a between b and p, or p at b.
  EXPECT_TRUE(CGeometry3D::IsCollinearBeyondDefault({1, 0, 0}, {0, 0, 0}, {2, 0, 0}));
  EXPECT_TRUE(CGeometry3D::IsCollinearBeyondDefault({1, 0, 0}, {0, 0, 0}, {0, 0, 0}));
  // Here a at 3 lies past p at 2, so being in line is not enough.
  EXPECT_FALSE(CGeometry3D::IsCollinearBeyondDefault({3, 0, 0}, {0, 0, 0}, {2, 0, 0}));
  // The same three points fail with the default tolerance and pass below with 0.5.
  EXPECT_FALSE(CGeometry3D::IsCollinearBeyondDefault({1, 0, 0}, {0, 0, 0}, {2, 0.1, 0}));
  EXPECT_TRUE(CGeometry3D::IsCollinearBeyond({1, 0, 0}, {0, 0, 0}, {2, 0.1, 0}, 0.5));
}

TEST(Geometry3D, VectorsAnglesAndRanges) {
  // A vector this short must come back unchanged instead of being scaled up to length 1.
  CPoint3D v(1e-11, 0, 0);
  CGeometry3D::Normalize3D(v);
  EXPECT_EQ(v.x, 1e-11);
  CPoint3D w(0, 3, 4);
  CGeometry3D::Normalize3D(w);
  EXPECT_DOUBLE_EQ(w.z, 0.8);
  EXPECT_DOUBLE_EQ(CGeometry3D::Length3D(CPoint3D(2, 3, 6)), 7);
  CPoint3D out;
  CGeometry3D::Cross3D(out, CPoint3D(0, 1, 0), CPoint3D(0, 0, 1));
  EXPECT_EQ(out.x, 1);

  // About the normal +z, a left turn of 90 degrees leaves an interior angle of pi/2 and a right
  // turn 3*pi/2, so the normal decides which side is inside.
  EXPECT_NEAR(CGeometry3D::InteriorAngle({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, 0, 0, 1), std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(CGeometry3D::InteriorAngle({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, -1, 0}, 0, 0, 1), 3 * std::numbers::pi / 2,
              1e-12);
  // Straight on: rounding must not turn acos into NaN.
  EXPECT_NEAR(CGeometry3D::InteriorAngle({0, 0, 0}, {0.1, 0.7, 0.3}, {0, 0, 0}, {0.3, 2.1, 0.9}, 0, 0, 1), std::numbers::pi,
              1e-6);

  // The last argument names the coordinate left out. Index 2 gives a.x*b.y - a.y*b.x = -3, index 0
  // gives a.z*b.y - a.y*b.z = 3 and index 1 gives a.x*b.z - a.z*b.x = -6. An index such as 7
  // yields 0.
  EXPECT_EQ(CGeometry3D::Cross2D({1, 2, 3}, {4, 5, 6}, 2), 5 * 1 - 2 * 4);
  EXPECT_EQ(CGeometry3D::Cross2D({1, 2, 3}, {4, 5, 6}, 0), 5 * 3 - 2 * 6);
  EXPECT_EQ(CGeometry3D::Cross2D({1, 2, 3}, {4, 5, 6}, 1), 6 * 1 - 3 * 4);
  EXPECT_EQ(CGeometry3D::Cross2D({1, 2, 3}, {4, 5, 6}, 7), 0);

  // The ends differ in x, so y = 99 does not matter, and they may come in descending order. In the
  // last case the ends share x, and y = 2 lies between 3 and 1.
  EXPECT_TRUE(CGeometry3D::InSegmentRange({2, 99, 0}, {3, 0, 0}, {1, 0, 0}));
  EXPECT_FALSE(CGeometry3D::InSegmentRange({4, 0, 0}, {3, 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(CGeometry3D::InSegmentRange({1, 2, 0}, {1, 3, 0}, {1, 1, 0}));
}

}  // namespace
