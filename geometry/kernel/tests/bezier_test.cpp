/*
 * Exercises single Bezier spans whose poles are stored as (x * w, y * w, w), with the pole count,
 * one more than the degree, passed along. Splitting and clipping are checked by evaluating a part
 * at u and the whole span at the matching parameter. Derivatives, offset points and end directions
 * are compared with hand-worked values or with a second route to the same result. The remaining
 * tests cover transforms of pole arrays and the small vector helpers.
 */
#include "geometry/kernel/geo_bezier.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

using BezierSpan = GeoToleranceTest;

// A rational cubic span.
const std::vector<double> kCubic = {0, 0, 1, 1.5, 3, 1.5, 4, 2, 2, 3, -1, 1};

// Divides out the weight, which must not be zero.
GeoPoint Cartesian(const double* p) { return {p[0] / p[2], p[1] / p[2]}; }

TEST_F(BezierSpan, SplitHalfOfTheClockwiseHalfCircle) {
  // The middle pole has weight 0: it is a direction, not a point, and pulls the span into a half
  // circle. At 1/2 the poles blend to (0.5, 0.5, 0.5), the point (1, 1).
  const double poles[] = {0, 0, 1, 0, 1, 0, 2, 0, 1};
  // Both halves share the middle pole, so 3 + 3 - 1 = 5 poles of three numbers are written.
  double out[15];
  SplitBezierHalf(poles, 3, 3, out);
  const double expected[] = {0, 0, 1, 0, 0.5, 0.5, 0.5, 0.5, 0.5, 1, 0.5, 0.5, 2, 0, 1};
  for (int i = 0; i < 15; ++i) EXPECT_DOUBLE_EQ(out[i], expected[i]) << i;
  GeoPoint middle = Cartesian(out + 6);
  EXPECT_DOUBLE_EQ(middle.x, 1);
  EXPECT_DOUBLE_EQ(middle.y, 1);
}

TEST_F(BezierSpan, PartsTraceTheSpan) {
  for (double s : {0.25, 0.6}) {
    std::vector<double> split(21), left(kCubic), right(kCubic);
    SplitBezierAt(kCubic.data(), 4, 3, s, split.data());
    // Source and target are the same array, so this also covers trimming in place.
    BezierLeftPart(left.data(), 4, 3, s, left.data());
    BezierRightPart(right.data(), 4, 3, s, right.data());
    for (int i = 0; i < 12; ++i) {
      EXPECT_NEAR(split[i], left[i], 1e-15);
      // The right part starts at the shared fourth pole, offset 3 * 3 = 9.
      EXPECT_NEAR(split[9 + i], right[i], 1e-15);
    }
    for (double u : {0.0, 0.3, 1.0}) {
      GeoPoint whole, a, b;
      // Parameter u of the left part is s * u on the whole span; for the right part it is s + (1 -
      // s) * u.
      GetSpanPoint(kCubic.data(), 4, 0, s * u, &whole);
      GetSpanPoint(left.data(), 4, 0, u, &a);
      EXPECT_NEAR(a.x, whole.x, 1e-14);
      EXPECT_NEAR(a.y, whole.y, 1e-14);
      GetSpanPoint(kCubic.data(), 4, 0, s + (1 - s) * u, &whole);
      GetSpanPoint(right.data(), 4, 0, u, &b);
      EXPECT_NEAR(b.x, whole.x, 1e-14);
      EXPECT_NEAR(b.y, whole.y, 1e-14);
    }
  }
  std::vector<double> same(kCubic);
  // Cutting at an end must return the poles bit for bit, not merely within a tolerance.
  BezierRightPart(same.data(), 4, 3, 0, same.data());
  BezierLeftPart(same.data(), 4, 3, 1, same.data());
  EXPECT_EQ(same, kCubic);

  std::vector<double> clipped(kCubic);
  ClipBezier(clipped.data(), 4, 3, 0.2, 0.7);
  GeoPoint a, b;
  GetSpanPoint(clipped.data(), 4, 0, 0.5, &a);
  // The middle of the clipped range is 0.2 + 0.5 * (0.7 - 0.2) = 0.45.
  GetSpanPoint(kCubic.data(), 4, 0, 0.45, &b);
  EXPECT_NEAR(a.x, b.x, 1e-14);
  EXPECT_NEAR(a.y, b.y, 1e-14);
}

TEST_F(BezierSpan, DerivativesAndTheirZeroTail) {
  const double quad[] = {0, 0, 1, 1, 2, 1, 2, 0, 1};  // polynomial: (2t, 4t - 4t^2)
  double out[5 * 3];
  BezierDerivatives(quad, 3, 3, 0.25, 4, out);
  EXPECT_DOUBLE_EQ(out[0], 0.5);
  EXPECT_DOUBLE_EQ(out[1], 0.75);
  EXPECT_DOUBLE_EQ(out[3], 2);
  EXPECT_DOUBLE_EQ(out[4], 2);
  EXPECT_DOUBLE_EQ(out[7], -8);
  // Rows 3 and 4 are derivatives beyond the degree of a quadratic; they must be written as zeros,
  // not left unset.
  for (int i = 9; i < 15; ++i) EXPECT_EQ(out[i], 0.0) << i;
}

TEST_F(BezierSpan, CubicFastPathMatchesGenericPath) {
  // All weights are 1, so the span is a plain polynomial. The direct result must agree with the
  // longer route through homogeneous derivatives and the quotient rule, for orders 0 to 3.
  const double poly[] = {0, 0, 1, 1, 3, 1, 3, -1, 1, 5, 2, 1};
  double fast[4 * 2], homogeneous[4 * 3], generic[4 * 2];
  for (double t : {0.0, 0.35, 1.0}) {
    ASSERT_TRUE(GetSpanDerivatives(poly, 4, 0, t, 3, fast));
    BezierDerivatives(poly, 4, 3, t, 3, homogeneous);
    ASSERT_TRUE(RationalDerivatives(homogeneous, 3, generic));
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(fast[i], generic[i], 1e-13) << t << " " << i;
  }
}

TEST_F(BezierSpan, OffsetSpanLiesAtTheDistance) {
  const double d = 0.25;
  for (double t : {0.0, 0.4, 1.0}) {
    double base[2 * 2], shifted[2 * 2];
    ASSERT_TRUE(GetSpanDerivatives(kCubic.data(), 4, 0, t, 1, base));
    ASSERT_TRUE(GetSpanDerivatives(kCubic.data(), 4, d, t, 1, shifted));
    double len = std::hypot(base[2], base[3]);
    // Right-hand normal of the tangent.
    EXPECT_NEAR(shifted[0], base[0] + d * base[3] / len, 1e-13);
    EXPECT_NEAR(shifted[1], base[1] - d * base[2] / len, 1e-13);
  }
  GeoPoint start, end, dir;
  ASSERT_TRUE(SpanStartPoint(kCubic.data(), 4, d, &start));
  ASSERT_TRUE(SpanEndPoint(kCubic.data(), 4, d, &end));
  double first[2], last[2];
  // With zero derivatives requested only the offset point is written, so two numbers are enough.
  GetSpanDerivatives(kCubic.data(), 4, d, 0, 0, first);
  GetSpanDerivatives(kCubic.data(), 4, d, 1, 0, last);
  EXPECT_NEAR(start.x, first[0], 1e-13);
  EXPECT_NEAR(start.y, first[1], 1e-13);
  EXPECT_NEAR(end.x, last[0], 1e-13);
  EXPECT_NEAR(end.y, last[1], 1e-13);
  ASSERT_TRUE(SpanStartPointAndDirection(kCubic.data(), 4, d, &start, &dir));
  EXPECT_NEAR(start.x, first[0], 1e-13);
  // The second pole is (1.5, 3) / 1.5 = (1, 2), so the span sets out towards positive x.
  EXPECT_GT(dir.x, 0);
}

TEST_F(BezierSpan, EndDirectionsSkipDegenerateLegs) {
  // First two poles coincide (same point, different weights).
  const double poles[] = {1, 1, 1, 2, 2, 2, 3, 1, 1, 4, 0, 1};
  GeoPoint dir;
  ASSERT_TRUE(SpanStartDirection(poles, 4, &dir));
  EXPECT_DOUBLE_EQ(dir.x, 2);  // from the third pole: (3 - 1, 1 - 1)
  EXPECT_DOUBLE_EQ(dir.y, 0);
  GeoPoint start;
  ASSERT_TRUE(SpanStartPoint(poles, 4, 1.0, &start));
  EXPECT_DOUBLE_EQ(start.x, 1);
  EXPECT_DOUBLE_EQ(start.y, 0);  // moved to the right of +x
  ASSERT_TRUE(SpanEndDirection(poles, 4, &dir));
  // The direction is the plain difference of the last two distinct points, (4, 0) - (3, 1), not a
  // unit vector.
  EXPECT_DOUBLE_EQ(dir.x, 1);
  EXPECT_DOUBLE_EQ(dir.y, -1);

  const double allSame[] = {1, 1, 1, 2, 2, 2, 1, 1, 1};
  EXPECT_FALSE(SpanStartDirection(allSame, 3, &dir));
  // With all poles at one point there is no normal to offset along; a zero offset needs none and
  // still succeeds.
  EXPECT_FALSE(SpanEndPoint(allSame, 3, 1.0, &start));
  EXPECT_TRUE(SpanEndPoint(allSame, 3, 0.0, &start));

  const double zeroFirstWeight[] = {0, 1, 0, 1, 1, 1, 2, 0, 1};
  // A zero first weight puts the start at infinity, so even the unshifted point fails.
  EXPECT_FALSE(SpanStartPoint(zeroFirstWeight, 3, 0, &start));
}

TEST_F(BezierSpan, BernsteinProductEvaluatesAsProduct) {
  const double a[] = {1, -2, 3};
  const double b[] = {0.5, 4, -1, 2};
  double product[6];
  MultiplyBernstein(a, 3, b, 4, product);
  for (double t : {0.0, 0.2, 0.5, 0.9, 1.0})
    EXPECT_NEAR(BernsteinValue(product, 6, t), BernsteinValue(a, 3, t) * BernsteinValue(b, 4, t), 1e-13) << t;
}

TEST_F(BezierSpan, PoleArrayTransforms) {
  GeoPoint pts[] = {{1, 2}, {3, 4}};
  double poles[6];
  ControlPointsFromPoints(pts, 2, poles);
  EXPECT_EQ(poles[5], 1);
  double weighted[] = {2, 4, 2, 6, 0, 3};  // the points (1, 2) and (2, 0)
  // The vector is subtracted, scaled by each weight: (1, 2) becomes (0, 1) and (2, 0) becomes (1,
  // -1), with the weights unchanged.
  TranslateControlPoints(weighted, 2, {1, 1});
  EXPECT_EQ(Cartesian(weighted).x, 0);
  EXPECT_EQ(Cartesian(weighted + 3).y, -1);
  EXPECT_EQ(weighted[5], 3);

  double rot[] = {4, 2, 2};  // (2, 1)
  // Quarter turn about (1, 1), given as cosine 0 and sine 1: the arm (1, 0) becomes (0, 1), which
  // lands on (1, 2).
  RotateControlPoints(rot, 1, {1, 1}, 0, 1);
  EXPECT_DOUBLE_EQ(Cartesian(rot).x, 1);
  EXPECT_DOUBLE_EQ(Cartesian(rot).y, 2);

  double mirror[] = {3, 8, 2};  // (1.5, 4), mirrored in y = 1
  MirrorControlPoints(mirror, 1, {0, 1}, {0, 1});
  EXPECT_DOUBLE_EQ(Cartesian(mirror).y, -2);
  EXPECT_EQ(mirror[2], 2);

  double affine[] = {2, 2, 2};
  // Two rows of three: x' = 2 * 1 + 1 = 3 and y' = 1 - 1 = 0.
  TransformControlPoints(affine, 1, {2, 0, 1, 0, 1, -1});
  EXPECT_DOUBLE_EQ(Cartesian(affine).x, 3);
  EXPECT_DOUBLE_EQ(Cartesian(affine).y, 0);

  const double p[] = {1, 2, 1}, q[] = {2, 4, 2}, r[] = {2, 4.1, 2};
  // Equality concerns the points, not the stored numbers: p and q differ in weight but both stand
  // for (1, 2).
  EXPECT_TRUE(ControlPointsEqual(p, q));
  EXPECT_FALSE(ControlPointsEqual(p, r));
}

TEST_F(BezierSpan, VectorUtilities) {
  double a[] = {1, 2, 4}, b[] = {1, 1, 1}, c[3];
  VectorAdd(a, b, 3, c);
  EXPECT_EQ(c[2], 5);
  VectorScale(a, 2, 3, c);
  EXPECT_EQ(c[1], 4);
  VectorAxpy(a, 3, b, 3, c);
  EXPECT_EQ(c[0], 4);
  // From here on a is {0, 1, 3}, which the checks below rely on.
  VectorAxpyInPlace(a, -1, b, 3);
  EXPECT_EQ(a[2], 3);
  // Three values give two differences, 1 - 0 and 3 - 1.
  VectorDifferences(a, 3, c);
  EXPECT_EQ(c[0], 1);
  EXPECT_EQ(c[1], 2);
  // The tolerance is inclusive: identical vectors are equal even within 0.
  EXPECT_TRUE(VectorsEqualWithin(a, a, 3, 0));
  EXPECT_FALSE(VectorsEqualWithin(a, b, 3, 0.5));
  double lo = 3, hi = 1;
  OrderPair(&lo, &hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 3);
}

}  // namespace
