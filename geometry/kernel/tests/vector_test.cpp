/*
 * Checks the kernel's vector, point, box, affine and array functions on inputs whose answers can
 * be worked by hand. Many results come back through a pointer, and some tests reuse one output
 * variable, so a check reads what the call just before it left there. Several inputs sit at the
 * edge of a rule: lengths below the tolerance, squares that overflow, zeros of either sign, boxes
 * that just touch.
 */
#include "geometry/kernel/geo_vector.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "geometry/kernel/testing/geo_tolerance_fixture.h"

namespace {

constexpr double pi = std::numbers::pi;
using VectorOps = GeoToleranceTest;

TEST_F(VectorOps, VectorAngleAxisCasesAndQuadrants) {
  // The arguments run dy before dx, as in atan2, but the angle lies between 0 and 2 pi: (-1, 0)
  // gives 3 pi / 2, not -pi / 2. Components of 1e-13 count as zero, so (1e-13, -1) must give pi
  // itself; plain atan2 would miss it by 1e-13, a hundred times the margin.
  struct Case {
    double dy, dx, angle;
  } cases[] = {
      {0, 1, 0},          {0, -1, pi},       {1, 0, pi / 2},    {-1, 0, 3 * pi / 2},
      {1e-13, 1e-13, 0},  {1, 1, pi / 4},    {-1, -1, 5 * pi / 4}, {-1, 1, 7 * pi / 4},
      {1e-13, -1, pi},    {1, -1, 3 * pi / 4},
  };
  for (const Case& c : cases) EXPECT_NEAR(VectorAngle(c.dy, c.dx), c.angle, 1e-15) << c.dy << "," << c.dx;
  EXPECT_NEAR(VectorDirection({0, -2}), 3 * pi / 2, 1e-15);
  EXPECT_EQ(VectorDirection({0, 0}), 0.0);
}

TEST_F(VectorOps, Normalize) {
  GeoPoint out{9, 9};
  ASSERT_TRUE(NormalizeVector({3, 4}, &out));
  EXPECT_DOUBLE_EQ(out.x, 0.6);
  EXPECT_DOUBLE_EQ(out.y, 0.8);
  GeoPoint untouched{9, 9};
  // A length of 1e-13 counts as zero: the call fails and must leave the output at its starting 9.
  EXPECT_FALSE(NormalizeVector({1e-13, 0}, &untouched));
  EXPECT_EQ(untouched.x, 9);
  // No overflow for huge components.
  ASSERT_TRUE(NormalizeVector({1e300, 1e300}, &out));
  EXPECT_NEAR(out.x, std::sqrt(0.5), 1e-15);
  // The L1 form divides by |3| + |-1| = 4 and keeps the signs.
  ASSERT_TRUE(NormalizeVectorL1({3, -1}, &out));
  EXPECT_DOUBLE_EQ(out.x, 0.75);
  EXPECT_DOUBLE_EQ(out.y, -0.25);
  EXPECT_FALSE(NormalizeVectorL1({5e-12, 0}, &out));
  // The square of 1e300 is beyond the range of a double, so a plain root of the sum of squares
  // would give infinity.
  EXPECT_DOUBLE_EQ(VectorLength({1e300, 1e300}), std::sqrt(2.0) * 1e300);
}

TEST_F(VectorOps, PointArithmetic) {
  GeoPoint a{1, 2}, b{4, -2}, out;
  SubtractPoints(a, b, &out);
  EXPECT_EQ(out.x, -3);
  MidPoint(a, b, &out);
  EXPECT_EQ(out.y, 0);
  // The second argument is a step, not an end point: 1 + 0.5 * 4 = 3, while halfway between the
  // two points would be 2.5.
  PointAlongVector(a, b, 0.5, &out);
  EXPECT_EQ(out.x, 3);
  NegateVector(b, &out);
  EXPECT_EQ(out.y, 2);
  EXPECT_EQ(DotProduct(a, b), 0);
  EXPECT_EQ(CrossProduct(a, b), -10);
  EXPECT_EQ(PointDistance(a, b), 5);
  EXPECT_EQ(PointDistanceSquared(a, b), 25);
  EXPECT_EQ(PointDistanceL1(a, b), 7);
}

// Off its square-root range GeoHypot gives what std::hypot gives, to the
// bit and the sign: zeros of either sign, squares that underflow or
// overflow, and numbers that are not finite.
TEST_F(VectorOps, HypotOffTheSquareRootRangeIsTheLibrarys) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const double cases[][2] = {{0.0, 0.0},     {-0.0, 0.0},   {0.0, -0.0},  {-0.0, -0.0}, {0.0, 1e-200},
                             {-1e-200, 0.0}, {1e-170, 1e-170}, {4.9e-324, 0.0}, {1e200, 1e200}, {0.0, inf},
                             {-inf, 0.0},    {nan, 0.0},    {0.0, nan},   {3.0, 4.0}};
  for (const auto& c : cases) {
    const double got = GeoHypot(c[0], c[1]), want = std::hypot(c[0], c[1]);
    // NaN is unequal even to itself, so it needs its own check before the exact comparison.
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << c[0] << " " << c[1];
      continue;
    }
    EXPECT_EQ(got, want) << c[0] << " " << c[1];
    // -0.0 == 0.0 is true, so only the sign bit can tell the two zeros apart.
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << c[0] << " " << c[1];
  }
}

TEST_F(VectorOps, RotationAndReflection) {
  GeoPoint out;
  RotatePoint({2, 1}, {1, 1}, pi / 2, &out);
  EXPECT_NEAR(out.x, 1, 1e-15);
  EXPECT_NEAR(out.y, 2, 1e-15);
  // Takes cosine and sine in place of an angle; (0, -1) is a clockwise quarter turn, so +x goes to
  // -y.
  RotateVectorCS({1, 0}, 0, -1, &out);
  EXPECT_EQ(out.y, -1);
  // Mirror in the line y = 1 (normal (0, 1)).
  ReflectPoint({3, 4}, {0, 1}, {0, 1}, &out);
  EXPECT_EQ(out.x, 3);
  EXPECT_EQ(out.y, -2);
  ReflectVector({1, 1}, {1, 0}, &out);
  EXPECT_EQ(out.x, -1);
  EXPECT_EQ(out.y, 1);
}

TEST_F(VectorOps, ProjectionSideAndFrame) {
  GeoPoint foot;
  EXPECT_DOUBLE_EQ(ProjectPointOnSegment({0, 0}, {4, 0}, {1, 3}, &foot), 0.25);
  EXPECT_EQ(foot.x, 1);
  EXPECT_EQ(foot.y, 0);
  // Left of the direction of the line is -1, right is +1, and a point 5e-12 off it counts as on
  // it.
  EXPECT_EQ(SideOfLine({0, 1}, {0, 0}, {1, 0}), -1);
  EXPECT_EQ(SideOfLine({0, -1}, {0, 0}, {1, 0}), 1);
  EXPECT_EQ(SideOfLine({5, 5e-12}, {0, 0}, {1, 0}), 0);
  double along, across;
  // Both results are in units of the segment's length, here 2: one along gives 0.5, one to the
  // right gives -0.5. Left is positive here, the opposite of SideOfLine.
  PointInSegmentFrame({0, 0}, {2, 0}, {1, -1}, &along, &across);
  EXPECT_DOUBLE_EQ(along, 0.5);
  EXPECT_DOUBLE_EQ(across, -0.5);
}

TEST_F(VectorOps, Boxes) {
  GeoPoint pts[] = {{1, 5}, {-2, 3}, {4, -1}};
  GeoBox box;
  BoxOfPoints(pts, 3, &box);
  EXPECT_EQ(box.xmin, -2);
  EXPECT_EQ(box.ymin, -1);
  EXPECT_EQ(box.xmax, 4);
  EXPECT_EQ(box.ymax, 5);
  InflateBox(&box, 1);
  EXPECT_EQ(box.xmin, -3);
  GeoPoint c;
  BoxCentre(box, &c);
  EXPECT_EQ(c.x, 1);
  // A null centre stands for the origin, and the sign of a size is ignored: width -4 gives x from
  // -2 to 2.
  BoxAroundPoint(&box, nullptr, -4, 2);
  EXPECT_EQ(box.xmin, -2);
  EXPECT_EQ(box.ymax, 1);
  GeoBox u;
  BoxUnion({0, 0, 1, 1}, {2, -1, 3, 0.5}, &u);
  EXPECT_EQ(u.xmax, 3);
  EXPECT_EQ(u.ymin, -1);

  // Poles are x, y and weight with the weight already multiplied in: (2, 2, 2) is the point (1, 1)
  // and (9, 3, 3) is (3, 1). A zero weight has no such point, so the call fails.
  double poles[] = {2, 2, 2, 9, 3, 3};
  ASSERT_TRUE(BoxOfWeightedPoints(poles, 2, &box));
  EXPECT_EQ(box.xmin, 1);
  EXPECT_EQ(box.xmax, 3);
  double badPoles[] = {2, 2, 2, 1, 1, 0};
  EXPECT_FALSE(BoxOfWeightedPoints(badPoles, 2, &box));
  EXPECT_EQ(box.xmax, 3);  // unchanged on failure

  GeoLine line{0, 0, 3, -4};
  EXPECT_EQ(LineSizeL1(&line), 7);
  EXPECT_EQ(LineSizeL1(nullptr), 0);
}

TEST_F(VectorOps, BoxOverlap) {
  GeoBox a{0, 0, 1, 1};
  struct Case {
    GeoBox b;
    bool overlap;
  } cases[] = {
      {{1, 0, 2, 1}, true},                        // shared edge
      {{1 + GeoAbsTol / 2, 0, 2, 1}, true},        // gap within tolerance
      {{1 + 2 * GeoAbsTol, 0, 2, 1}, false},
      {{0, -3, 1, -2}, false},
      {{0.2, 0.2, 0.4, 0.4}, true},                // inside
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxesOverlap(a, c.b), c.overlap) << c.b.xmin << "," << c.b.ymin;
    EXPECT_EQ(BoxesOverlap(c.b, a), c.overlap);
  }
  // The gap is 0.5, so growing by 0.5 makes the boxes touch and 0.4 leaves them 0.1 apart.
  EXPECT_TRUE(BoxesOverlapGrown(a, {1.5, 0, 2, 1}, 0.5));
  EXPECT_FALSE(BoxesOverlapGrown(a, {1.5, 0, 2, 1}, 0.4));
}

TEST_F(VectorOps, AffineMaps) {
  GeoAffinePtr id = NewIdentityAffine();
  ASSERT_TRUE(id);
  EXPECT_EQ(id->e, 1);
  GeoAffine scale;
  MakeScaleAffine({1, 1}, 2, 3, &scale);
  GeoPoint out;
  AffineApplyPoint({2, 2}, scale, &out);
  EXPECT_EQ(out.x, 3);
  EXPECT_EQ(out.y, 4);
  double pole[] = {4, 4, 2};  // the point (2, 2) with weight 2
  // Input and output are the same array, so the map must not overwrite a coordinate it still
  // needs. The offset counts once per unit of weight: x = 2 * 4 - 1 * 2 = 6, and 6 / 2 = 3.
  AffineApplyWeighted(pole, scale, pole);
  EXPECT_EQ(pole[0] / pole[2], 3);
  EXPECT_EQ(pole[1] / pole[2], 4);
  EXPECT_EQ(pole[2], 2);

  double c = std::cos(0.3), s = std::sin(0.3);
  // The two answers are independent: a reflection keeps angles but turns orientation round, a
  // shear does the reverse.
  struct Case {
    GeoAffine m;
    bool conformal;
    bool orientation;
  } cases[] = {
      {{c, -s, 5, s, c, -1}, true, true},  // rotation
      {{3, 0, 0, 0, 3, 0}, true, true},    // uniform scale
      {{1, 0, 0, 0, -1, 0}, true, false},  // reflection
      {{2, 0, 0, 0, 1, 0}, false, true},
      {{1, 0.5, 0, 0, 1, 0}, false, true},  // shear
  };
  for (const Case& k : cases) {
    EXPECT_EQ(IsConformal(k.m), k.conformal) << k.m.a << "," << k.m.b;
    EXPECT_EQ(AffinePreservesOrientation(k.m), k.orientation);
  }
  EXPECT_EQ(AffineDeterminant({2, 1, 0, 1, 3, 0}), 5);
}

TEST_F(VectorOps, DoubleArrays) {
  double a[] = {1, 2, 3}, b[3];
  CopyDoubles(a, 3, b);
  EXPECT_EQ(b[2], 3);
  ZeroDoubles(b, 2);
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(b[2], 3);
}

}  // namespace
