/*
 * Exercises the spline record from storage to derived geometry: knots and spans, extraction of
 * pieces, unwrapping of closed splines, and derivatives up to curvature. Poles are kept
 * homogeneous, so knot operations work on plain triples and a division by the weight comes last.
 * Most checks compare a changed spline with the untouched one at the same parameters, because
 * these operations must alter the poles but not the curve. A cubic's window for span s starts at
 * pole s - 3 and knot s - 3.
 */
#include "geometry/kernel/geo_spline_record.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_knots.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

// A rational cubic with an interior knot: knots 0,0,0,0,1,2,2,2,2.
class SplineRecord : public GeoToleranceTest {
 protected:
  void SetUp() override {
    GeoToleranceTest::SetUp();
    spline_ = NewSplineGeom(5, 4);
    // Given as x, y, weight and multiplied out below: the second pole (1, 2) with weight 0.5 is
    // stored as (0.5, 1, 0.5). Unequal weights make the curve truly rational, so a forgotten
    // division shows up.
    const double poles[] = {0, 0, 1, 1, 2, 0.5, 3, 3, 1, 4, -1, 2, 5, 1, 1};
    // Stored homogeneous: (x*w, y*w, w).
    for (int i = 0; i < 5; ++i) {
      double w = poles[3 * i + 2];
      spline_->poles[3 * i] = poles[3 * i] * w;
      spline_->poles[3 * i + 1] = poles[3 * i + 1] * w;
      spline_->poles[3 * i + 2] = w;
    }
    const double knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    SetSplineKnots(knots, spline_.get());
  }
  GeoSplinePtr spline_;
};

void ExpectNear(const GeoPoint& a, const GeoPoint& b, double tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
}

TEST_F(SplineRecord, FieldsAndRange) {
  EXPECT_EQ(SplinePoleCount(spline_.get()), 5);
  EXPECT_EQ(SplineOrder(spline_.get()), 4);
  EXPECT_EQ(SplinePoles(spline_.get()), spline_->poles);
  SetSplineOffset(spline_.get(), 0.5);
  EXPECT_EQ(spline_->offset, 0.5);
  GeoParam start, end;
  // The spans are knot indices: the domain starts in span 3, which is order - 1, and ends in span
  // 4, which is the pole count - 1.
  SplineParamRange(spline_.get(), &start, &end);
  EXPECT_EQ(start.t, 0);
  EXPECT_EQ(start.span, 3);
  EXPECT_EQ(end.t, 2);
  EXPECT_EQ(end.span, 4);
  // Either output may be left out by passing null.
  SplineParamRange(spline_.get(), nullptr, nullptr);
  // Inside means past the end by more than the tolerance. With the fixture's 1e-12, a parameter of
  // 1e-13 still counts as the start itself, while 1e-9 is inside.
  EXPECT_FALSE(SplineStartInside(spline_.get(), 1e-13));
  EXPECT_TRUE(SplineStartInside(spline_.get(), 1e-9));
  EXPECT_FALSE(SplineEndInside(spline_.get(), 2 - 1e-13));
  EXPECT_TRUE(SplineRangeInside(spline_.get(), 0.5, 1.5));
}

TEST_F(SplineRecord, LocateKnotSpan) {
  struct Case {
    double t;
    int hint;
    bool ok;
    int span;
  } cases[] = {
      {0, 3, true, 3}, {0.5, 0, true, 3}, {1, 3, true, 4}, {1.5, 3, true, 4},
      {2, 3, true, 4}, {2, 99, true, 4}, {2.1, 3, false, 0}, {-0.1, 3, false, 0},
  };
  // A span holds its left knot but not its right one, so t = 1 falls in span 4; the domain end t =
  // 2 is the exception and stays there too. Hints of 0 and 99 lie outside the valid spans and must
  // not matter.
  for (const Case& c : cases) {
    GeoParam p{c.t, c.hint, 0};
    EXPECT_EQ(SplineLocateSpan(spline_.get(), &p), c.ok) << c.t;
    if (c.ok) {
      EXPECT_EQ(p.span, c.span) << c.t;
    }
  }
}

TEST_F(SplineRecord, PolesAndDefaultKnots) {
  GeoSplinePtr s = NewSplineGeom(4, 3);
  GeoPoint pts[] = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
  SetSplinePoles(pts, s.get());
  // Index 4 is the y of the second pole and index 5 its weight, which plain points receive as 1.
  EXPECT_EQ(s->poles[4], 2);
  EXPECT_EQ(s->poles[5], 1);
  SetSplineKnots(nullptr, s.get());
  // Null knots ask for uniform ones, started at -2 so that the domain begins at 0: with order 3 it
  // runs from knots[2] = 0 to knots[4] = 2, the same as for the clamped set below.
  const double expected[] = {-2, -1, 0, 1, 2, 3, 4};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s->knots[i], expected[i]);
  double clamped[7];
  UniformClampedKnots(4, 3, clamped);
  const double expectedClamped[] = {0, 0, 0, 1, 2, 2, 2};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(clamped[i], expectedClamped[i]);
}

TEST_F(SplineRecord, SpanBezierPolesTraceTheSpline) {
  for (int span = 3; span <= 4; ++span) {
    int first = span - 3;
    double bezier[12];
    // Clamping the window at both ends of the span turns its four poles into Bezier poles. These
    // run over u from 0 to 1, so u = 0.2 in span 4 matches t = 1.2 on the spline.
    ClampBothEnds(spline_->poles + 3 * first, 4, spline_->knots + first, 3, bezier);
    double a = spline_->knots[span], b = spline_->knots[span + 1];
    for (double u : {0.0, 0.2, 0.5, 0.9, 1.0}) {
      GeoPoint fromBezier;
      ASSERT_TRUE(GetSpanPoint(bezier, 4, 0, u, &fromBezier));
      ExpectNear(fromBezier, SplinePointAt(*spline_, a + (b - a) * u), 1e-12, "span");
    }
  }
}

TEST_F(SplineRecord, KnotInsertionKeepsTheCurve) {
  // Insert 1.5 into span 4 (window of poles 1..4).
  double rows[15];
  // Four poles go in and five rows come out. Pole 0 lies outside the window and is copied
  // unchanged, which makes six poles and, for order 4, ten knots.
  KnotInsertRow(spline_->poles + 3, 4, spline_->knots + 1, 3, 1.5, rows);
  GeoSplinePtr refined = NewSplineGeom(6, 4);
  for (int i = 0; i < 3; ++i) refined->poles[i] = spline_->poles[i];
  for (int i = 0; i < 15; ++i) refined->poles[3 + i] = rows[i];
  const double knots[] = {0, 0, 0, 0, 1, 1.5, 2, 2, 2, 2};
  SetSplineKnots(knots, refined.get());
  // The step 0.125 is exact in binary, so the loop really lands on the knots 1 and 1.5 and on the
  // end 2.
  for (double t = 0; t <= 2; t += 0.125) ExpectNear(SplinePointAt(*refined, t), SplinePointAt(*spline_, t), 1e-12, "insert");
}

TEST_F(SplineRecord, SubSplineMatchesAndPiecesJoin) {
  // An empty range gives no spline, and neither does one that runs past the domain end at 2.
  EXPECT_EQ(ExtractSubSpline(spline_.get(), {0.7, 3, 0}, {0.7, 3, 0}), nullptr);
  EXPECT_EQ(ExtractSubSpline(spline_.get(), {0.7, 3, 0}, {2.5, 4, 0}), nullptr);

  struct Case {
    double from, to;
    int poles;
  } cases[] = {{0.3, 1.7, 5}, {0.3, 0.8, 4}, {0.0, 1.0, 4}, {1.0, 2.0, 4}, {0.0, 2.0, 5}, {1.2, 1.9, 4}};
  // A piece has four poles plus one for each knot strictly inside it: 0.3 to 1.7 contains the knot
  // 1 and gets 5, while 0 to 1 only touches it and gets 4.
  for (const Case& c : cases) {
    // The span 0 passed here is not the right one for any of these parameters, so extraction has
    // to locate the span from t.
    GeoSplinePtr part = ExtractSubSpline(spline_.get(), {c.from, 0, 0}, {c.to, 0, 0});
    ASSERT_TRUE(part) << c.from;
    EXPECT_EQ(part->n, c.poles) << c.from << ".." << c.to;
    EXPECT_NEAR(part->knots[0], c.from, 1e-15);
    EXPECT_NEAR(part->knots[part->n + 3], c.to, 1e-15);
    // Clamped: the first and last poles are the curve's end points.
    ExpectNear({part->poles[0] / part->poles[2], part->poles[1] / part->poles[2]}, SplinePointAt(*spline_, c.from),
               1e-12, "first pole");
    const double* last = part->poles + 3 * (part->n - 1);
    ExpectNear({last[0] / last[2], last[1] / last[2]}, SplinePointAt(*spline_, c.to), 1e-12, "last pole");
    for (int i = 0; i <= 10; ++i) {
      double t = c.from + (c.to - c.from) * i / 10;
      ExpectNear(SplinePointAt(*part, t), SplinePointAt(*spline_, t), 1e-12, "inside");
    }
  }

  // Split at random parameters: both pieces trace the original and meet.
  TestRandom random(7);
  for (int trial = 0; trial < 20; ++trial) {
    double split = random.Uniform(0.01, 1.99);
    GeoSplinePtr left = ExtractSubSpline(spline_.get(), {0, 3, 0}, {split, 3, 0});
    GeoSplinePtr right = ExtractSubSpline(spline_.get(), {split, 3, 0}, {2, 4, 0});
    ASSERT_TRUE(left && right) << split;
    const double* joint = left->poles + 3 * (left->n - 1);
    const double* start = right->poles;
    // Dividing by the weights compares positions, so the two pieces need not agree in weight at
    // the joint.
    ExpectNear({joint[0] / joint[2], joint[1] / joint[2]}, {start[0] / start[2], start[1] / start[2]}, 1e-12, "joint");
    for (int i = 0; i <= 8; ++i) {
      double t = 2.0 * i / 8;
      const GeoSpline& piece = t <= split ? *left : *right;
      ExpectNear(SplinePointAt(piece, t), SplinePointAt(*spline_, t), 1e-11, "piece");
    }
  }
}

TEST_F(SplineRecord, SubSplineKeepsOffset) {
  spline_->offset = 0.3;
  GeoSplinePtr part = ExtractSubSpline(spline_.get(), {0.5, 3, 0}, {1.5, 4, 0});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->offset, 0.3);
  EXPECT_EQ(part->breakCount, -1);
}

TEST_F(SplineRecord, UnwrapClosedSplineClampsWithoutMovingTheCurve) {
  // A periodic quadratic: the last two poles repeat the first two.
  const GeoPoint ring[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  GeoSplinePtr closed = NewSplineGeom(6, 3);
  SetSplinePoles(ring, closed.get());
  SetSplineKnots(nullptr, closed.get());  // uniform, spacing 1
  // Unwrapping rewrites the spline in place, so the reference for the comparison has to be copied
  // first.
  GeoSplinePtr original = CopySplineGeom(closed.get());
  // The uniform knots run from -2 to 6, which gives the domain 0 to 4: one unit for each of the
  // four distinct poles.
  double t0 = closed->knots[2], t1 = closed->knots[6];
  ASSERT_TRUE(UnwrapClosedSpline(closed.get()));
  EXPECT_EQ(closed->n, 6);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(closed->knots[i], t0, 1e-15);
  for (int i = 6; i < 9; ++i) EXPECT_NEAR(closed->knots[i], t1, 1e-15);
  for (double t = t0; t <= t1; t += 0.25)
    ExpectNear(SplinePointAt(*closed, t), SplinePointAt(*original, t), 1e-12, "unwrapped");
  // Closed: the clamped curve starts and ends at one point.
  ExpectNear({closed->poles[0], closed->poles[1]}, {closed->poles[15], closed->poles[16]}, 1e-12, "closure");
}

TEST_F(SplineRecord, DerivativesMatchFiniteDifferences) {
  // Window of span 4: poles 1..4, knots from index 1.
  const double* poles = spline_->poles + 3;
  const double* knots = spline_->knots + 1;
  const double t = 1.37, h = 1e-5;
  double rows[5 * 3], plus[3 * 3], minus[3 * 3];
  SplineDerivativesAt(poles, 4, knots, 3, t, 4, rows);
  SplineDerivativesAt(poles, 4, knots, 3, t + h, 2, plus);
  SplineDerivativesAt(poles, 4, knots, 3, t - h, 2, minus);
  for (int d = 0; d < 3; ++d) {
    // Each row is checked against the central difference of the row before it. The step is small
    // enough that t - h and t + h stay in span 4, so one window of poles serves for all three
    // evaluations.
    EXPECT_NEAR(rows[3 + d], (plus[d] - minus[d]) / (2 * h), 1e-6);
    EXPECT_NEAR(rows[6 + d], (plus[3 + d] - minus[3 + d]) / (2 * h), 1e-6);
    EXPECT_NEAR(rows[9 + d], (plus[6 + d] - minus[6 + d]) / (2 * h), 1e-5);
    EXPECT_EQ(rows[12 + d], 0.0);  // above the degree
  }

  double cart[3 * 2], cartPlus[2], cartMinus[2];
  // The rows above are still homogeneous; this step applies the quotient rule and returns x, y
  // pairs.
  ASSERT_TRUE(RationalDerivatives(rows, 2, cart));
  GeoPoint p = SplinePointAt(*spline_, t), pp = SplinePointAt(*spline_, t + h), pm = SplinePointAt(*spline_, t - h);
  cartPlus[0] = pp.x, cartPlus[1] = pp.y, cartMinus[0] = pm.x, cartMinus[1] = pm.y;
  EXPECT_NEAR(cart[0], p.x, 1e-13);
  EXPECT_NEAR(cart[2], (cartPlus[0] - cartMinus[0]) / (2 * h), 1e-6);
  EXPECT_NEAR(cart[3], (cartPlus[1] - cartMinus[1]) / (2 * h), 1e-6);
  // A second difference divides by h * h = 1e-10, so rounding near 1e-15 grows to about 1e-5;
  // hence the wider tolerance.
  EXPECT_NEAR(cart[4], (cartPlus[0] - 2 * p.x + cartMinus[0]) / (h * h), 1e-3);

  const double zeroWeight[] = {1, 1, 0};
  // With weight 0 there is no finite point to divide out.
  EXPECT_FALSE(RationalDerivatives(zeroWeight, 0, cart));
}

TEST_F(SplineRecord, ConicPowerDerivatives) {
  // x*w = 1 + 2t + 3t^2, y*w = t^2, w = 1 + t.
  const double c[] = {1, 0, 1, 2, 0, 1, 3, 1, 0};
  double out[4 * 3];
  ConicPowerDerivatives(c, 2, 3, out);
  // At t = 2, x*w is 1 + 4 + 12 = 17 and its derivative 2 + 6t is 14. The power form is quadratic,
  // so the third derivative row starts with 0.
  EXPECT_EQ(out[0], 17);
  EXPECT_EQ(out[1], 4);
  EXPECT_EQ(out[2], 3);
  EXPECT_EQ(out[3], 14);
  EXPECT_EQ(out[5], 1);
  EXPECT_EQ(out[6], 6);
  EXPECT_EQ(out[9], 0);
}

TEST_F(SplineRecord, SpeedNormalAndOffset) {
  // C = (t^2, t) at t = 1: rows C', C'', C'''.
  const double first[] = {2, 1, 2, 0, 0, 0};
  double speed[3];
  ASSERT_TRUE(SpeedDerivatives(first, nullptr, 2, speed));
  EXPECT_NEAR(speed[0], std::sqrt(5.0), 1e-15);
  EXPECT_NEAR(speed[1], 4 / std::sqrt(5.0), 1e-15);  // d/dt sqrt(4t^2 + 1)
  // The second derivative of the speed is (|C''|^2 + C'.C''' - speed'^2) / speed, here (4 - 16/5)
  // / sqrt(5), which equals 4 / 5^1.5.
  EXPECT_NEAR(speed[2], 4 / std::pow(5.0, 1.5), 1e-14);
  double table[9];
  BinomialTable(3, table);
  double again[3];
  // The binomial table is optional; passing one must not change the result.
  ASSERT_TRUE(SpeedDerivatives(first, table, 2, again));
  EXPECT_EQ(again[2], speed[2]);
  const double still[] = {0, 0, 1, 0};
  // At zero speed the derivative of the square root would divide by 0.
  EXPECT_FALSE(SpeedDerivatives(still, nullptr, 1, speed));

  // Travel along +x: the right-hand normal is -y and does not change.
  const double line[] = {5, 1, 2, 0, 0, 0, 0, 0};
  double normal[3 * 2];
  // Unlike the rows for the speed, these begin with the point itself, so C' = (2, 0) is the second
  // pair. Its length 2 must not show in the unit normal.
  ASSERT_TRUE(UnitNormalDerivatives(line, 2, normal));
  EXPECT_EQ(normal[0], 0);
  EXPECT_EQ(normal[1], -1);
  EXPECT_EQ(normal[2], 0);
  EXPECT_EQ(normal[5], 0);

  // Counter-clockwise unit circle at angle a: the right normal points out,
  // so an offset of d lies on the circle of radius 1 + d.
  const double a = 0.4, d = 0.5;
  const double circle[] = {std::cos(a),  std::sin(a),  -std::sin(a), std::cos(a),
                           -std::cos(a), -std::sin(a), std::sin(a),  -std::cos(a)};
  // The rows go up to C''' because the second derivative of the normal depends on it.
  ASSERT_TRUE(UnitNormalDerivatives(circle, 2, normal));
  EXPECT_NEAR(normal[0], std::cos(a), 1e-15);
  EXPECT_NEAR(normal[2], -std::sin(a), 1e-15);  // N' = C' for the unit circle
  EXPECT_NEAR(normal[5], -std::sin(a), 1e-15);  // N'' = C''
  double offset[3 * 2];
  ASSERT_TRUE(OffsetDerivatives(circle, d, 2, offset));
  EXPECT_NEAR(std::hypot(offset[0], offset[1]), 1 + d, 1e-15);
  // The offset curve is traversed in the same parameter, so its speed grows with the radius, to
  // 1.5.
  EXPECT_NEAR(std::hypot(offset[2], offset[3]), 1 + d, 1e-15);
}

TEST_F(SplineRecord, CurvatureOfRationalCircles) {
  const double w = std::sqrt(0.5);
  // Quarter circle (apex weight cos 45 deg) and half circle (apex at infinity).
  const std::vector<double> quarter = {1, 0, 1, w, w, w, 0, 1, 1};
  // The middle pole has weight 0 and acts as the direction (0, 1). At t = 0.5 the sum is (0, 0.5,
  // 0.5), which divides out to the point (0, 1).
  const std::vector<double> half = {1, 0, 1, 0, 1, 0, -1, 0, 1};
  for (const auto* form : {&quarter, &half}) {
    for (double t : {0.1, 0.5, 0.8}) {
      double rows[9], k;
      BezierDerivatives(form->data(), 3, 3, t, 2, rows);
      ASSERT_TRUE(CurvatureFromDerivatives(rows, &k));
      EXPECT_NEAR(k, 1.0, 1e-12);
      // Reversed travel is clockwise.
      std::vector<double> reversed = {(*form)[6], (*form)[7], (*form)[8], (*form)[3], (*form)[4],
                                      (*form)[5], (*form)[0], (*form)[1], (*form)[2]};
      // Swapping the first and last poles keeps the shape but turns the travel round, so only the
      // sign of the curvature changes.
      BezierDerivatives(reversed.data(), 3, 3, t, 2, rows);
      ASSERT_TRUE(CurvatureFromDerivatives(rows, &k));
      EXPECT_NEAR(k, -1.0, 1e-12);
    }
  }
  const double still[9] = {1, 1, 1, 0, 0, 0, 0, 0, 0};
  double k;
  EXPECT_FALSE(CurvatureFromDerivatives(still, &k));
}

TEST_F(SplineRecord, BinomialTableRows) {
  double table[16];
  BinomialTable(4, table);
  const double expected[16] = {1, 0, 0, 0, 1, 1, 0, 0, 1, 2, 1, 0, 1, 3, 3, 1};
  // Stored row by row with a stride equal to the table size, so 3 over 2 is at 3 * 4 + 2; entries
  // right of the diagonal are 0.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(table[i], expected[i]) << i;
}

}  // namespace
