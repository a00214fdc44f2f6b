/*
 * Checks cubic spline interpolation by feeding the returned poles and knots to the kernel's own
 * evaluator, so the fit and the evaluation have to agree. The tests rely on one layout: m open
 * points give m + 2 poles and m + 6 knots, m closed points give m + 3 and m + 7, and point j is
 * met at knots[j + 3]. The tridiagonal solvers are tested apart, by multiplying their solutions
 * back into the matrix.
 */
#include "geometry/kernel/geo_spline_interp.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

using SplineInterp = GeoToleranceTest;

// A cubic spline of Cartesian poles, evaluated through the kernel.
struct Cubic {
  std::vector<double> poles;
  std::vector<double> knots;
  Cubic(const std::vector<GeoPoint>& p, const std::vector<double>& k) : knots(k) {
    for (const GeoPoint& q : p) poles.insert(poles.end(), {q.x, q.y, 1.0});
  }
  int n() const { return static_cast<int>(poles.size() / 3); }
  // Point, first and second derivative at t.
  std::vector<double> At(double t) const {
    // Laid out as x, y, x', y', x'', y'', so callers find the velocity at indices 2 and 3.
    std::vector<double> rows(6);
    GeoParam p{t, 3, 0};
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns one.
    EXPECT_TRUE(GetSplineDerivatives(poles.data(), n(), 4, knots.data(), 0, &p, 2, rows.data()));
    return rows;
  }
};

const std::vector<GeoPoint> kFive = {{0, 0}, {1, 2}, {3, 3}, {4, 1}, {6, 0}};

TEST_F(SplineInterp, ChordLengthThroughFivePointsWithEndDerivatives) {
  std::vector<GeoPoint> poles(7);
  std::vector<double> knots(11);
  // Condition 1 takes the given vector as the end derivative itself, length included: (1, 3) must
  // come back at t = 0 and (2, -1) at t = 4.
  ASSERT_TRUE(InterpolateOpenCubic(kFive.data(), 5, 3, {1, 3}, 1, {2, -1}, 1, poles.data(), knots.data()));
  const double expected[] = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};  // equal chords
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(knots[i], expected[i], 1e-12) << i;
  Cubic c(poles, knots);
  // The shift by 3 skips the extra knots that clamp the start: point 0 sits at knots[3] = 0 and
  // point 4 at knots[7] = 4.
  for (int j = 0; j < 5; ++j) {
    std::vector<double> r = c.At(knots[j + 3]);
    EXPECT_NEAR(r[0], kFive[j].x, 1e-12) << j;
    EXPECT_NEAR(r[1], kFive[j].y, 1e-12) << j;
  }
  std::vector<double> start = c.At(0), end = c.At(4);
  EXPECT_NEAR(start[2], 1, 1e-12);
  EXPECT_NEAR(start[3], 3, 1e-12);
  EXPECT_NEAR(end[2], 2, 1e-12);
  EXPECT_NEAR(end[3], -1, 1e-12);
}

// Every knot type with every end condition passes through the points; the
// end derivative matches the condition.
TEST_F(SplineInterp, EveryKnotTypeAndEndCondition) {
  const std::vector<GeoPoint> pts = {{0, 0}, {1, 1.5}, {2.5, 2}, {4, 1}, {4.5, -1}, {6, 0}};
  const int m = 6;
  for (int type = 0; type <= 3; ++type) {
    for (int condition = 0; condition <= 2; ++condition) {
      SCOPED_TRACE(testing::Message() << "type " << type << " condition " << condition);
      std::vector<GeoPoint> poles(m + 2);
      std::vector<double> knots(m + 6);
      GeoPoint v0{1, 1}, v1{0.5, 1};
      ASSERT_TRUE(InterpolateOpenCubic(pts.data(), m, type, v0, condition, v1, condition, poles.data(), knots.data()));
      Cubic c(poles, knots);
      for (int j = 0; j < m; ++j) {
        std::vector<double> r = c.At(knots[j + 3]);
        EXPECT_NEAR(r[0], pts[j].x, 1e-10) << j;
        EXPECT_NEAR(r[1], pts[j].y, 1e-10) << j;
      }
      EXPECT_NEAR(knots[m + 2], m - 1, 1e-12);  // the domain ends at the chord count
      GeoPoint d0, d1;
      // Recomputes the wanted end derivatives from the finished knots, so one comparison serves
      // all three conditions without a table of expected numbers.
      ASSERT_TRUE(StartTangentCondition(pts.data(), m, knots.data(), v0, condition, &d0));
      ASSERT_TRUE(EndTangentCondition(pts.data(), m, knots.data(), v1, condition, &d1));
      std::vector<double> s = c.At(knots[3]), e = c.At(knots[m + 2]);
      EXPECT_NEAR(s[2], d0.x, 1e-9);
      EXPECT_NEAR(s[3], d0.y, 1e-9);
      EXPECT_NEAR(e[2], d1.x, 1e-9);
      EXPECT_NEAR(e[3], d1.y, 1e-9);
      // Condition 2 uses the vector for its direction, so parallelism is tested and not length.
      if (condition == 2) {
        EXPECT_NEAR(CrossProduct(d0, v0), 0, 1e-12);
      }
    }
  }
}

TEST_F(SplineInterp, TwoPointsGiveAStraightCubic) {
  const GeoPoint pts[] = {{1, 1}, {4, 5}};
  std::vector<GeoPoint> poles(4);
  std::vector<double> knots(8);
  // With condition 0 the zero vectors are not taken as end derivatives; if they were, the velocity
  // below would be 0 and not the chord (4 - 1, 5 - 1) = (3, 4).
  ASSERT_TRUE(InterpolateOpenCubic(pts, 2, 3, {0, 0}, 0, {0, 0}, 0, poles.data(), knots.data()));
  for (const GeoPoint& p : poles) EXPECT_NEAR(CrossProduct({p.x - 1, p.y - 1}, {3, 4}), 0, 1e-12);
  Cubic c(poles, knots);
  for (double t : {0.0, 1.0}) {
    std::vector<double> r = c.At(t);
    EXPECT_NEAR(r[2], 3, 1e-12);
    EXPECT_NEAR(r[3], 4, 1e-12);
  }
}

TEST_F(SplineInterp, ClosedCurveReturnsWithMatchingDerivatives) {
  const std::vector<GeoPoint> pts = {{0, 0}, {2, -1}, {4, 1}, {3, 3}, {1, 3}};
  const int m = 5;
  for (int type = 0; type <= 3; ++type) {
    SCOPED_TRACE(type);
    // A closed curve has one more span than an open one, from the last point back to the first,
    // which costs one more pole and one more knot.
    std::vector<GeoPoint> poles(m + 3);
    std::vector<double> knots(m + 7);
    ASSERT_TRUE(InterpolateClosedCubic(pts.data(), m, type, poles.data(), knots.data()));
    Cubic c(poles, knots);
    for (int j = 0; j < m; ++j) {
      std::vector<double> r = c.At(knots[j + 3]);
      EXPECT_NEAR(r[0], pts[j].x, 1e-10) << j;
      EXPECT_NEAR(r[1], pts[j].y, 1e-10) << j;
    }
    // knots[m + 3] ends the closing span. The six values cover position and two derivatives, so
    // the seam must be as smooth as a simple interior knot of a cubic.
    std::vector<double> s = c.At(knots[3]), e = c.At(knots[m + 3]);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(s[i], e[i], 1e-9) << i;
  }
}

TEST_F(SplineInterp, Failures) {
  // Sized for the closed call on five points, the largest below: 5 + 3 poles and 5 + 7 knots.
  std::vector<GeoPoint> poles(8);
  std::vector<double> knots(12);
  const GeoPoint repeated[] = {{0, 0}, {1, 1}, {1, 1}, {2, 0}};
  EXPECT_FALSE(InterpolateOpenCubic(repeated, 4, 3, {0, 0}, 0, {0, 0}, 0, poles.data(), knots.data()));
  EXPECT_FALSE(InterpolateOpenCubic(repeated, 4, 0, {0, 0}, 0, {0, 0}, 0, poles.data(), knots.data()));
  EXPECT_FALSE(InterpolateOpenCubic(kFive.data(), 5, 3, {0, 0}, 7, {0, 0}, 0, poles.data(), knots.data()));
  // A zero vector has no direction, so condition 2 refuses it, although condition 0 accepts the
  // same vector.
  EXPECT_FALSE(InterpolateOpenCubic(kFive.data(), 5, 3, {0, 0}, 2, {0, 0}, 0, poles.data(), knots.data()));
  EXPECT_FALSE(InterpolateOpenCubic(kFive.data(), 5, 9, {0, 0}, 0, {0, 0}, 0, poles.data(), knots.data()));
  EXPECT_FALSE(InterpolateClosedCubic(kFive.data(), 5, 4, poles.data(), knots.data()));
  EXPECT_FALSE(InterpolateClosedCubic(kFive.data(), 2, 3, poles.data(), knots.data()));
  GeoPoint d;
  EXPECT_FALSE(ThreePointDerivative({0, 0}, {1, 0}, {2, 0}, 0, 0, 1, &d));
  // A vanishing pivot.
  const double diag[] = {0, 1}, off[] = {1, 1}, rhs[] = {1, 1};
  double x[2];
  // The matrix with rows 0 1 and 1 1 is invertible (determinant -1), so the refusal comes from the
  // zero first pivot: elimination does not exchange rows.
  EXPECT_FALSE(SolveTridiagonalSystem(diag, off, off, rhs, 2, 1, x));
}

TEST_F(SplineInterp, TridiagonalSolvers) {
  TestRandom random(9);
  for (int size : {1, 2, 3, 7}) {
    std::vector<double> diag(size), lower(size), upper(size), rhs(2 * size), x(2 * size);
    for (int i = 0; i < size; ++i) {
      lower[i] = random.Uniform(-1, 1);
      upper[i] = random.Uniform(-1, 1);
      // Keeps each row diagonally dominant: at least 3 on the diagonal against at most 2 from the
      // other entries, corners included. Elimination without row exchange then cannot meet a zero
      // pivot.
      diag[i] = 3 + random.Uniform(0, 1);
      rhs[2 * i] = random.Uniform(-5, 5);
      rhs[2 * i + 1] = random.Uniform(-5, 5);
    }
    double top = size > 1 ? random.Uniform(-1, 1) : 0, bottom = size > 1 ? random.Uniform(-1, 1) : 0;
    // Rebuilds the cyclic matrix entry by entry. Terms add up instead of replacing each other
    // because for size 2 top shares entry (0, 1) with upper[0], and bottom shares (1, 0) with
    // lower[1].
    auto entry = [&](int r, int c) {
      double v = 0;
      if (r == c) v += diag[r];
      if (c == r - 1) v += lower[r];
      if (c == r + 1) v += upper[r];
      if (r == 0 && c == size - 1 && size > 1) v += top;
      if (r == size - 1 && c == 0 && size > 1) v += bottom;
      return v;
    };
    ASSERT_TRUE(SolveTridiagonalSystem(diag.data(), lower.data(), upper.data(), rhs.data(), size, 2, x.data()));
    for (int r = 0; r < size; ++r)
      for (int d = 0; d < 2; ++d) {
        double sum = diag[r] * x[2 * r + d];
        if (r > 0) sum += lower[r] * x[2 * (r - 1) + d];
        if (r + 1 < size) sum += upper[r] * x[2 * (r + 1) + d];
        EXPECT_NEAR(sum, rhs[2 * r + d], 1e-12) << size;
      }
    ASSERT_TRUE(SolveCyclicTridiagonalSystem(diag.data(), lower.data(), upper.data(), top, bottom, rhs.data(), size, 2,
                                             x.data()));
    for (int r = 0; r < size && size > 1; ++r)
      for (int d = 0; d < 2; ++d) {
        double sum = 0;
        for (int c = 0; c < size; ++c) sum += entry(r, c) * x[2 * c + d];
        EXPECT_NEAR(sum, rhs[2 * r + d], 1e-12) << size << " " << r;
      }

    // One factorisation serves any right side, substituted in place.
    std::vector<double> pivot(size), factor(size), inPlace(rhs);
    ASSERT_TRUE(FactorTridiagonal(diag.data(), lower.data(), upper.data(), size, pivot.data(), factor.data()));
    SubstituteTridiagonal(upper.data(), pivot.data(), factor.data(), inPlace.data(), size, 2, inPlace.data());
    GeoCyclicFactors cyclic;
    ASSERT_TRUE(FactorCyclicTridiagonal(diag.data(), lower.data(), upper.data(), top, bottom, size, &cyclic));
    std::vector<double> cyclicInPlace(rhs);
    SubstituteCyclicTridiagonal(cyclic, cyclicInPlace.data(), size, 2, cyclicInPlace.data());
    // x still holds the cyclic solution here; the solve on the next line overwrites it, so this
    // comparison has to come first.
    for (int i = 0; i < 2 * size; ++i) EXPECT_NEAR(cyclicInPlace[i], x[i], 1e-14) << size;
    ASSERT_TRUE(SolveTridiagonalSystem(diag.data(), lower.data(), upper.data(), rhs.data(), size, 2, x.data()));
    for (int i = 0; i < 2 * size; ++i) EXPECT_NEAR(inPlace[i], x[i], 1e-14) << size;
  }
}

}  // namespace
