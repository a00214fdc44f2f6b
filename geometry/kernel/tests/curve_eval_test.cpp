/*
 * Checks what can be asked of a finished curve: points, tangents, curvature, length, bounds,
 * nearest points and sampling. A table of constructors with expected results runs through one
 * common test, which also compares the answers with each other, and further tests cover trimmed
 * ranges, point arcs, corner points and optional outputs. The last three tests compare shortcuts
 * for polylines with the general calculation byte by byte, at two tolerances. Two of them share
 * one list of vertex arrays, whose names decide which entries must take the shortcut.
 */
#include "geometry/kernel/geo_curve_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_length.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_vertex_array.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"

namespace {

using CurveEval = GeoToleranceTest;

// One row of the table. The curve is made by a function, so it is built inside the test, under the
// fixture and the trace with its name. Rows are initialised by position, so the order of the
// fields matters.
struct EvalCase {
  std::string name;
  std::function<GeoCurvePtr()> make;
  GeoBox bounds;       // expected, within boxTol
  double boxTol;       // spline bounds are pole boxes: only containment is checked when negative
  // NaN skips the comparison with an expected length; the sampled length is still compared with
  // the computed one.
  double length;       // expected
  GeoPoint probe;      // a point off the curve
  // NaN in x skips the comparison of the foot.
  GeoPoint foot;       // its nearest point
  // The expected return value of NearestPointOnCurve. False means that the projection falls
  // outside the curve's range; the expected foot is compared in that case too.
  bool inRange;
};

// The point at 45 degrees on a circle of radius 2 is (kR2, kR2), and on the unit circle half of
// that in each coordinate.
const double kR2 = std::sqrt(2.0);

std::vector<EvalCase> Cases() {
  // Static storage lets the lambdas below use the arrays without a capture, and keeps them alive
  // when the functions are called after Cases has returned.
  static const GeoPoint straight[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  static const GeoPoint square[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  // Expected values follow from simple geometry. The circle through (1, 3) about (1, 1) has radius
  // 2 and length 4 pi, and the polygon spline has three sides of 2. The probe of the closed spline
  // sits in the middle of the square, so that row names no foot.
  std::vector<EvalCase> cases = {
      {"line", [] { return NewLine({0, 0}, {4, 0}); }, {0, 0, 4, 0}, 1e-12, 4, {1, 1}, {1, 0}, true},
      {"line from vector", [] { return NewLineFromVector({1, 1}, {0, 2}); }, {1, 1, 1, 3}, 1e-12, 2, {5, 2}, {1, 2},
       true},
      {"arc", [] { return NewArc({0, 0}, 2, 0, M_PI / 2, 1); }, {0, 0, 2, 2}, 1e-12, M_PI, {3, 3}, {kR2, kR2}, true},
      {"clockwise arc", [] { return NewArc({0, 0}, 1, 0, M_PI / 2, 0); }, {0, -1, 1, 0}, 1e-12, M_PI / 2,
       {1, -1}, {kR2 / 2, -kR2 / 2}, true},
      {"arc from bulge", [] { return NewArcFromBulge({1, 0}, {-1, 0}, 1); }, {-1, 0, 1, 1}, 1e-12, M_PI, {0, 3},
       {0, 1}, true},
      {"arc through points", [] { return NewArcThroughPoints({1, 0}, {0, 1}, {-1, 0}); }, {-1, 0, 1, 1}, 1e-12, M_PI,
       {0, 0.5}, {0, 1}, true},
      {"arc start tangent", [] { return NewArcStartTangent({1, 0}, {0, 1}, {-1, 0}); }, {-1, 0, 1, 1}, 1e-12, M_PI,
       {0, 2}, {0, 1}, true},
      {"arc end tangent", [] { return NewArcEndTangent({1, 0}, {-1, 0}, {0, -1}); }, {-1, 0, 1, 1}, 1e-12, M_PI,
       {0, 2}, {0, 1}, true},
      {"arc centre start end", [] { return NewArcCentreStartEnd({0, 0}, {1, 0}, {0, 1}, 1); }, {0, 0, 1, 1}, 1e-12,
       M_PI / 2, {2, 2}, {kR2 / 2, kR2 / 2}, true},
      {"circle", [] { return NewCircle({0, 0}, 1); }, {-1, -1, 1, 1}, 1e-12, 2 * M_PI, {0, -3}, {0, -1}, true},
      {"circle through point", [] { return NewCircleThroughPoint({1, 1}, {1, 3}); }, {-1, -1, 3, 3}, 1e-12,
       4 * M_PI, {4, 1}, {3, 1}, true},
      {"complement", [] { return ComplementArcCurve(NewArc({0, 0}, 1, 0, M_PI / 2, 1).get()); }, {-1, -1, 1, 1},
       1e-12, 1.5 * M_PI, {-2, 0}, {-1, 0}, true},
      {"arc off its range", [] { return NewArc({0, 0}, 1, 0, M_PI / 2, 1); }, {0, 0, 1, 1}, 1e-12, M_PI / 2,
       {-2, -0.1}, {0, 0}, false},
      {"polyline", [] { return NewPolylineFromPoints(square, 4); }, {0, 0, 2, 2}, 1e-12, 6, {3, 1}, {2, 1}, true},
      {"polyline with arc",
       [] {
         // Takes the first two corners of the square, then a half circle of radius 1 from (2, 0)
         // through (3, 1) to (2, 2). That gives length 2 + pi and xmax 3.
         GeoCurvePtr p = NewPolylineFromPoints(square, 2);
         PolylineAddArc(p.get(), {3, 1}, {2, 2});
         return p;
       },
       {0, 0, 3, 2}, 1e-12, 2 + M_PI, {4, 1}, {3, 1}, true},
      {"ellipse", [] { return NewEllipse({0, 0}, 2, 1, 0); }, {-2, -1, 2, 1}, -1, 9.688448220547675, {0, 3}, {0, 1},
       true},
      {"straight spline", [] { return NewInterpolatingSpline(straight, 4); }, {0, 0, 3, 0}, 1e-9, 3, {1.5, 1},
       {1.5, 0}, true},
      {"closed spline", [] { return NewSplineThroughPointsClosed(square, 4, 1); }, {0, 0, 2, 2}, -1, NAN, {1, 1},
       {NAN, NAN}, true},
      {"polygon spline", [] { return NewPolygonSplineCurve(square, 4, nullptr); }, {0, 0, 2, 2}, 1e-12, 6, {1, -1},
       {1, 0}, true},
      {"spline of an arc", [] { return ToSplineCurve(NewArc({0, 0}, 1, 0, M_PI, 1).get()); }, {-1, 0, 1, 1}, -1, M_PI,
       {0, 2}, {0, 1}, true},
      {"part of a line",
       [] {
         GeoCurvePtr l = NewLine({0, 0}, {4, 0});
         // Spans of a line count from 1. The part covers x 1 to 3, so the probe at x 5 projects
         // outside it and the row expects false.
         GeoParam a{0.25, 1, 0}, b{0.75, 1, 0};
         return CopyCurvePart(l.get(), &a, &b);
       },
       {1, 0, 3, 0}, 1e-12, 2, {5, 1}, {5, 0}, false},
  };
  return cases;
}

TEST_F(CurveEval, EveryConstructorEvaluates) {
  for (const EvalCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    GeoCurvePtr curve = c.make();
    // ASSERT ends the whole test, including the remaining rows, because everything below
    // dereferences the curve. The EXPECT checks let the loop go on.
    ASSERT_TRUE(curve);
    // Recomputes the box, so the values checked come from UpdateCurveBounds and not from what the
    // constructor left.
    UpdateCurveBounds(curve.get());
    const GeoBox& b = curve->bounds;
    if (c.boxTol >= 0) {
      EXPECT_NEAR(b.xmin, c.bounds.xmin, c.boxTol);
      EXPECT_NEAR(b.ymin, c.bounds.ymin, c.boxTol);
      EXPECT_NEAR(b.xmax, c.bounds.xmax, c.boxTol);
      EXPECT_NEAR(b.ymax, c.bounds.ymax, c.boxTol);
    } else {
      // A box around the poles can be larger than the curve, so it has to contain the expected box
      // but need not match it. The small slack absorbs rounding.
      EXPECT_LE(b.xmin, c.bounds.xmin + 1e-9);
      EXPECT_LE(b.ymin, c.bounds.ymin + 1e-9);
      EXPECT_GE(b.xmax, c.bounds.xmax - 1e-9);
      EXPECT_GE(b.ymax, c.bounds.ymax - 1e-9);
    }
    const double length = GetCurveLength(curve.get());
    // The tolerance is relative: for the ellipse of length 9.69 it comes to about 1e-5.
    if (!std::isnan(c.length)) { EXPECT_NEAR(length, c.length, 1e-6 * c.length); }

    GeoParam at{};
    // Starts at zero, which is also the foot that the row for the arc off its range expects.
    GeoPoint foot{};
    EXPECT_EQ(NearestPointOnCurve(curve.get(), c.probe, &at, &foot), c.inRange);
    if (!std::isnan(c.foot.x)) {
      EXPECT_NEAR(foot.x, c.foot.x, 1e-7);
      EXPECT_NEAR(foot.y, c.foot.y, 1e-7);
    }
    if (c.inRange) {
      // The parameter and the foot must describe the same place. This also covers rows without an
      // expected foot, since it compares two answers of the code.
      GeoPoint again;
      ASSERT_TRUE(GetCurvePoint(curve.get(), at, &again));
      EXPECT_NEAR(PointDistance(again, foot), 0, 1e-7);
      // The foot is on the curve, the probe (off the curve) is not.
      GeoParam on{};
      double dist = -1;
      EXPECT_TRUE(IsPointOnCurve(curve.get(), foot, 1e-6, &on, &dist));
      EXPECT_LT(dist, 1e-6);
      // Both outputs are optional and may be null.
      EXPECT_FALSE(IsPointOnCurve(curve.get(), c.probe, 1e-6, nullptr, nullptr));
    }

    // The sampled polyline stays inside the bounds and is about as long as the curve.
    std::vector<GeoPoint> pts(20000);
    // A copy, because SampleCurve takes the position by address and the curve's own start must
    // stay as it is.
    GeoParam pos = curve->start;
    int written = 0;
    // The limit passed here must not exceed the size of pts. The tolerance of 1e-6 is fine enough
    // for the length comparison below, and the assertion requires the call to succeed with this
    // much room.
    ASSERT_TRUE(SampleCurve(curve.get(), nullptr, &pos, 1e-6, true, pts.data(), nullptr, 20000, &written));
    double polyLength = 0;
    for (int i = 0; i < written; ++i) {
      EXPECT_GE(pts[i].x, b.xmin - 1e-9);
      EXPECT_LE(pts[i].x, b.xmax + 1e-9);
      EXPECT_GE(pts[i].y, b.ymin - 1e-9);
      EXPECT_LE(pts[i].y, b.ymax + 1e-9);
      if (i > 0) polyLength += PointDistance(pts[i - 1], pts[i]);
    }
    // Chords are never longer than the arcs they span, so the sum tends to fall slightly short.
    // The constant term keeps the tolerance above zero for very short curves.
    EXPECT_NEAR(polyLength, length, 1e-4 * length + 1e-9);

    GeoPoint s, e;
    ASSERT_TRUE(GetCurveStartPoint(curve.get(), &s));
    ASSERT_TRUE(GetCurveEndPoint(curve.get(), &e));
    // The first and last samples must be the curve's end points, so sampling covers the range
    // including both ends.
    EXPECT_NEAR(PointDistance(s, pts[0]), 0, 1e-9);
    EXPECT_NEAR(PointDistance(e, pts[written - 1]), 0, 1e-9);
  }
}

TEST_F(CurveEval, LineRangeAndOutOfRangeProjection) {
  GeoCurvePtr line = NewLine({0, 0}, {4, 0});
  // Trimming only changes the parameters; the stored end points stay at x 0 and 4. Half of the
  // length 4 remains, and the box has to be refreshed by hand after such an edit.
  line->start.t = 0.25;
  line->end.t = 0.75;
  UpdateCurveBounds(line.get());
  EXPECT_DOUBLE_EQ(GetCurveLength(line.get()), 2);
  GeoParam at;
  GeoPoint foot;
  // The projection is not clamped to the range. The probe at x 5 gives t 5 / 4 = 1.25 and foot x
  // 5, and false reports that this lies past the end at 0.75.
  EXPECT_FALSE(NearestPointOnCurve(line.get(), {5, 1}, &at, &foot));
  EXPECT_DOUBLE_EQ(at.t, 1.25);
  EXPECT_DOUBLE_EQ(foot.x, 5);
  // The parameter refers to the untrimmed line, so x 2 is t 0.5 and not a fraction of the
  // remaining part.
  EXPECT_TRUE(NearestPointOnCurve(line.get(), {2, 1}, &at, nullptr));
  EXPECT_DOUBLE_EQ(at.t, 0.5);
  EXPECT_EQ(at.span, 1);
  EXPECT_FALSE(IsCurveClosed(line.get()));
  line->end.t = line->start.t;
  EXPECT_TRUE(IsCurveClosed(line.get()));  // an empty range
}

TEST_F(CurveEval, CirclesAndArcRanges) {
  GeoCurvePtr circle = NewCircle({0, 0}, 1);
  EXPECT_TRUE(IsCurveClosed(circle.get()));
  GeoParam at;
  GeoPoint foot;
  EXPECT_TRUE(NearestPointOnCurve(circle.get(), {0, 0}, &at, &foot));  // the centre: every point is nearest
  // The tie is settled at t 1, the point opposite the start.
  EXPECT_DOUBLE_EQ(at.t, 1);
  // The range from 0.5 to 1.5 is the left half, from (0, 1) through (-1, 0) to (0, -1). A tight
  // box would end at x 0, which is why xmax 1 is worth checking.
  circle->start.t = 0.5;
  circle->end.t = 1.5;
  UpdateCurveBounds(circle.get());
  EXPECT_DOUBLE_EQ(circle->bounds.xmin, -1);  // a cut circle keeps the whole circle's bounds
  EXPECT_DOUBLE_EQ(circle->bounds.xmax, 1);
  EXPECT_FALSE(IsCurveClosed(circle.get()));
  // Span 0 is the stored half and span 1 the complement, so this stretch crosses from one to the
  // other. Half a turn on the unit circle is pi.
  GeoParam from{0.5, 0, 0}, to{1.5, 1, 0};
  EXPECT_NEAR(GetCurveLengthBetween(circle.get(), &from, &to), M_PI, 1e-12);
  // Swapping the two parameters must give exactly the same number, without a tolerance.
  EXPECT_EQ(GetCurveLengthBetween(circle.get(), &from, &to), GetCurveLengthBetween(circle.get(), &to, &from));

  double k = 0;
  GeoCurvePtr cw = NewArc({0, 0}, 2, 0, M_PI / 2, 0);
  ASSERT_TRUE(GetCurveCurvature(cw.get(), cw->start, &k));
  // Curvature is signed: 1 / radius, negative for clockwise arcs, hence -1 / 2 for radius 2.
  EXPECT_NEAR(k, -0.5, 1e-12);
  GeoCurvePtr dot = NewArc({3, 4}, 0, 0, M_PI, 1);
  // A point arc has no curvature to report, so the call fails instead of returning a number.
  EXPECT_FALSE(GetCurveCurvature(dot.get(), dot->start, &k));
  GeoPoint p, tan;
  ASSERT_TRUE(GetCurvePointAndTangent(dot.get(), {0.3, 0, 0}, &p, &tan));
  EXPECT_EQ(p.x, 3);
  // The position is exactly the centre, yet a direction is still available because the stored
  // segment keeps a nonzero radius.
  EXPECT_GT(VectorLength(tan), 0);  // the tangent of the stored arc
  // Room for three pairs of x and y: the point and the derivatives up to order 2. The first
  // derivative starts at index 2 and is 0 here, as the point does not move with t, although the
  // tangent above is not.
  double d[6];
  ASSERT_TRUE(GetCurveDerivatives(dot.get(), {0.3, 0, 0}, 2, d));
  EXPECT_EQ(d[2], 0);

  // Parameters beyond the domain clamp.
  GeoCurvePtr quarter = NewArc({0, 0}, 1, 0, M_PI / 2, 1);
  // The domain runs to 2 even for a quarter arc whose own range ends at 1. So -1 becomes 0 and 5
  // becomes 2, and both give (1, 0).
  ASSERT_TRUE(GetCurvePoint(quarter.get(), {-1, 0, 0}, &p));
  EXPECT_NEAR(p.x, 1, 1e-12);
  ASSERT_TRUE(GetCurvePoint(quarter.get(), {5, 1, 0}, &p));
  EXPECT_NEAR(p.x, 1, 1e-12);  // t 2: round the complement back to the start
}

TEST_F(CurveEval, PolylinesCornersAndMiddles) {
  const GeoPoint verts[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  GeoCurvePtr poly = NewPolylineFromPoints(verts, 4);
  GeoParam mid;
  // The middle is taken in parameter, not in length: 0 to 3 gives 1.5, which is halfway along
  // segment 1.
  ASSERT_TRUE(GetCurveMidParam(poly.get(), &mid));
  EXPECT_EQ(mid.t, 1.5);
  EXPECT_EQ(mid.span, 1);
  GeoPoint p, tan;
  // The -1 reverses the tangent. The middle segment runs upwards at x 1, so the expected y is -1.
  ASSERT_TRUE(GetCurveMidPointAndTangent(poly.get(), -1, &p, &tan));
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 0.5);
  EXPECT_EQ(tan.y, -1);
  ASSERT_TRUE(GetCurveStartPointAndTangent(poly.get(), &p, &tan));
  EXPECT_EQ(tan.x, 1);
  ASSERT_TRUE(GetCurveEndPointAndTangent(poly.get(), &p, &tan));
  EXPECT_EQ(p.y, 1);
  EXPECT_EQ(tan.x, -1);
  EXPECT_FALSE(IsCurveClosed(poly.get()));
  // Coming back to the first vertex is enough to close the curve; no flag is set.
  PolylineAddPoint(poly.get(), {0, 0});
  EXPECT_TRUE(IsCurveClosed(poly.get()));
  // Starts at 5 so that the 0 of a straight segment must have been written by the call. Unlike the
  // point arc, a straight segment does have a curvature.
  double k = 5;
  EXPECT_TRUE(GetCurveCurvature(poly.get(), {0.5, 0, 0}, &k));
  EXPECT_EQ(k, 0);

  GeoCurvePtr corner = NewCornerPoint({2, 3}, {1, 0}, {0, 1});
  ASSERT_TRUE(corner);
  // Between its two directions the corner has no single tangent, so asking for one at t 0.5 fails,
  // while asking for the point alone succeeds. At t 1 the second direction, (0, 1), is returned.
  EXPECT_FALSE(GetCurvePointAndTangent(corner.get(), {0.5, 0, 0}, &p, &tan));
  EXPECT_TRUE(GetCurvePointAndTangent(corner.get(), {0.5, 0, 0}, &p, nullptr));
  EXPECT_EQ(p.x, 2);
  EXPECT_TRUE(GetCurveTangentAt(corner.get(), {1, 0, 0}, &tan));
  EXPECT_EQ(tan.y, 1);
  EXPECT_EQ(GetCurveLength(corner.get()), 0);
  GeoPoint foot;
  // Any probe has the corner's own position as its foot, and the parameter output may be null.
  EXPECT_TRUE(NearestPointOnCurve(corner.get(), {5, 5}, nullptr, &foot));
  EXPECT_EQ(foot.y, 3);
  GeoPoint pts[4];
  // Preset to 9 to show that the count is really written. Sampling a corner succeeds with no
  // points at all.
  int written = 9;
  GeoParam pos = corner->start;
  EXPECT_TRUE(SampleCurve(corner.get(), nullptr, &pos, 0.1, true, pts, nullptr, 4, &written));
  EXPECT_EQ(written, 0);

  GeoParam sel;
  // Without a given parameter the flag chooses the curve's end. A given parameter wins over the
  // flag.
  SelectParam(poly.get(), nullptr, &sel, true);
  EXPECT_EQ(sel.t, poly->end.t);
  SelectParam(poly.get(), &mid, &sel, true);
  EXPECT_EQ(sel.t, 1.5);
}

// A polyline's ends at whole parameters are read from its vertices; they
// must be the points the general evaluation gives, to the bit.
TEST_F(CurveEval, PolylineEndsAtWholeParametersMatchTheGeneralEvaluation) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each row is x, y and bulge per vertex. The rows mix in negative zeros, a chord that overflows,
  // infinities, NaN and a single vertex, where a direct read could differ from the evaluation.
  const std::vector<std::vector<GeoVertex>> cases = {
      {{1, 2, 0}, {3, 5, 0.4}, {-4, 7, -1}, {2, -1, 2.5}, {6, 6, 0}},
      {{0, 1, 0.3}, {2, 0, 0}, {-0.0, 3, 0.2}, {4, -0.0, 0}, {1, 1, 0}},
      {{-1e308, 1, 0}, {1e308, 2, 0}, {5, 5, 0}},
      {{1, 1, 0}, {inf, 2, 0}, {3, nan, 0}, {4, 4, 0}},
      {{1, 2, nan}, {3, 4, 0}, {5, 1, inf}, {6, 2, 0}},
      {{7, 8, 0}},
  };
  // Comparing bytes tells -0.0 from 0.0 and accepts two NaNs with equal bits; the == operator
  // would do the opposite in both cases.
  auto same = [](const GeoPoint& a, const GeoPoint& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (const double eps : {GeoEps, 1e-3}) {
    const ScopedGeoTolerance tolerance(eps);
    for (size_t c = 0; c < cases.size(); ++c) {
      const int n = static_cast<int>(cases[c].size());
      GeoCurvePtr poly = NewPolylineCurveRaw(n, n);
      ASSERT_TRUE(poly);
      // Writes straight into the array, so the unusual values arrive unchanged.
      std::copy(cases[c].begin(), cases[c].end(), CurvePolyline(poly.get())->first.verts);
      for (const auto& [from, to] : {std::pair{0.0, n - 1.0}, {1.0, n - 2.0}, {0.5, n - 1.5}, {0.0, 1.0}}) {
        // Short arrays turn some ranges around: with one vertex, 1 to n - 2 would be 1 to -1. The
        // range 0 to 1 stays in for that array, although its end is past the last parameter 0.
        if (from > to) continue;
        SCOPED_TRACE(testing::Message() << "case " << c << " from " << from << " to " << to << " eps " << eps);
        poly->start.t = from, poly->end.t = to;
        // Both start at zero, so if both calls fail without writing, the comparison still reads
        // defined and equal bytes.
        GeoPoint fast{}, general{};
        // The return values must agree as well, so the quick read has to refuse exactly where the
        // general evaluation refuses.
        ASSERT_EQ(GetCurveStartPoint(poly.get(), &fast), GetCurvePointAndTangent(poly.get(), poly->start, &general, nullptr));
        EXPECT_TRUE(same(fast, general)) << fast.x << " " << fast.y << " / " << general.x << " " << general.y;
        ASSERT_EQ(GetCurveEndPoint(poly.get(), &fast), GetCurvePointAndTangent(poly.get(), poly->end, &general, nullptr));
        EXPECT_TRUE(same(fast, general)) << fast.x << " " << fast.y << " / " << general.x << " " << general.y;
      }
    }
  }
}

struct WholePolylineCase {
  const char* name;
  std::vector<GeoVertex> verts;
};

// Vertex lists on either side of every shortcut the whole-polyline bounds take.
std::vector<WholePolylineCase> WholePolylineCases() {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // From -1e308 to 1e308 the difference is 2e308, beyond the largest double of about 1.8e308, so
  // the chord is infinite although both ends are finite. The names are more than labels: the byte
  // copy test looks for some of them, and for the prefix "two vertices", to decide which lists
  // must be settled.
  return {
      {"straight", {{1, 2, 0}, {3, 5, 0}, {-4, 7, 0}, {2, -1, 0}, {6, 6, 0}}},
      {"zero coordinates", {{0, 1, 0}, {2, 0, 0}, {-0.0, 3, 0}, {4, -0.0, 0}, {0, 0, 0}, {1, 1, 0}}},
      {"signed zeros only", {{-0.0, 0, 0}, {0, -0.0, 0}, {-0.0, -0.0, 0}}},
      {"bulges", {{1, 1, 0.4}, {3, 1, 0}, {3, 4, -1}, {1, 4, 1e-12}, {1, 2, 0}, {0.5, 2, 0}}},
      {"arc from zero", {{0, 0, 0.4}, {2, 0, 0}, {2, 3, 0}}},
      {"repeated vertex", {{2, 2, 0}, {2, 2, 0}, {2, 2, 0.3}, {2, 2, 0}}},
      {"overflowing chord", {{-1e308, 1, 0}, {1e308, 2, 0}, {5, 5, 0}}},
      {"not finite", {{1, 1, 0}, {inf, 2, 0}, {3, nan, 0}, {4, 4, 0}}},
      {"two vertices", {{7, 8, 0}, {9, 10, 0}}},
      {"two vertices, an arc", {{7, 8, 0.4}, {9, 8, 0}}},
      {"two vertices, an arc from zero", {{0, -0.0, -0.7}, {2, 3, 0}}},
      {"two vertices, signed zeros", {{-0.0, 1, 0}, {2, 0, 0}}},
      {"two vertices, not finite", {{nan, 1, 0.2}, {2, inf, 0}}},
      {"negative zero bulges", {{1, 2, -0.0}, {3, 4, -0.0}, {5, 1, 0}}},
      {"large coordinates", {{1e307, 1, 0}, {-1e307, 2, 0}, {3, -4e307, 0}}},
      {"chord past the largest double", {{4.4e307, 1, 0}, {-4.4e307, 2, 0}, {3, 3, 0}}},
      {"bulge on the last vertex", {{1, 1, 0}, {2, 3, 0}, {4, 2, 0.5}}},
      {"subnormal coordinate", {{1, 1, 0}, {4.9e-324, 2, 0}, {3, 3, 0}}},
      {"magnitude 2^1022", {{3, 1, 0}, {-0x1p1022, 2, 0}, {3, -1, 0}}},
      {"just below 2^1022", {{0x1.fffffffffffffp1021, 1, 0}, {2, 2, 0}, {3, -1, 0}}},
      {"not finite first and last", {{nan, 1, 0}, {2, 2, 0}, {3, -inf, 0}}},
      {"one vertex", {{3, 4, 0.5}}},
      {"a drawing's polyline", {{3, 0.84, 0}, {3.25, 0.91, 0}, {3.5, 0.14, 0}, {3.75, -0.76, 0}, {4, -0.96, 0}}},
      {"bulge not finite", {{1, 1, 0}, {2, 3, nan}, {4, 2, 0}}},
      {"last bulge not finite", {{1, 1, 0}, {2, 3, 0}, {4, 2, inf}}},
      {"two vertices, bulge not finite", {{1, 1, -inf}, {2, 3, 0}}},
  };
}

// A whole polyline is bounded in one pass; its box must be the one the
// segment-by-segment walk gives, to the bit (signed zeros and all), since
// drawings store it.
TEST_F(CurveEval, WholePolylineBoundsMatchTheSegmentWalk) {
  const std::vector<WholePolylineCase> cases = WholePolylineCases();
  for (const double eps : {GeoEps, 1e-3}) {
    const ScopedGeoTolerance tolerance(eps);
    for (const WholePolylineCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (eps == 1e-3 ? " coarse" : ""));
      const int n = static_cast<int>(c.verts.size());
      GeoCurvePtr poly = NewPolylineCurveRaw(n, n);
      ASSERT_TRUE(poly);
      // The reference stays valid because no vertices are added after this. Both calculations read
      // this same array.
      GeoVertexArray& array = CurvePolyline(poly.get())->first;
      std::copy(c.verts.begin(), c.verts.end(), array.verts);
      UpdateCurveBounds(poly.get());
      GeoBox walked{};
      // Walks the full parameter range 0 to n - 1; for a single vertex that is 0 to 0.
      ASSERT_TRUE(VertexArrayBoundsFirst(&array, 0, n - 1, 0, &walked));
      // Compares the whole box as bytes, so a zero with the wrong sign counts as a difference.
      EXPECT_EQ(std::memcmp(&poly->bounds, &walked, sizeof walked), 0)
          << poly->bounds.xmin << " " << poly->bounds.ymin << " " << poly->bounds.xmax << " " << poly->bounds.ymax
          << " against " << walked.xmin << " " << walked.ymin << " " << walked.xmax << " " << walked.ymax;
    }
  }
}

// Vertices copied from a file's bytes gather their bounds on the way: the
// copy, the finite verdict and, whenever the pass settles the box, the box
// itself must be UpdateCurveBounds' to the bit; the common vertex lists must
// be settled, or the shortcut is never taken.
TEST_F(CurveEval, VerticesCopiedFromBytesGatherTheBoundsUpdateGives) {
  // Taken before a tolerance scope opens, so the comparison at the end uses the starting value.
  const double fine = GeoEps;
  for (const double eps : {fine, 1e-3}) {
    const ScopedGeoTolerance tolerance(eps);
    for (const WholePolylineCase& c : WholePolylineCases()) {
      SCOPED_TRACE(std::string(c.name) + (eps == 1e-3 ? " coarse" : ""));
      const int n = static_cast<int>(c.verts.size());
      // Stands in for file contents. Copying the bytes keeps negative zeros and NaN exactly as
      // listed.
      std::vector<uint8_t> bytes(sizeof(GeoVertex) * c.verts.size());
      std::memcpy(bytes.data(), c.verts.data(), bytes.size());
      // Two separate curves: one is filled from the bytes, the other by the ordinary route ending
      // in UpdateCurveBounds, so neither result can leak into the other.
      GeoCurvePtr read = NewPolylineCurveRaw(n, n);
      GeoCurvePtr updated = NewPolylineCurveRaw(n, n);
      ASSERT_TRUE(read && updated);
      GeoVertex* verts = CurvePolyline(read.get())->first.verts;
      // The preset box is none of the expected results, so a pass that claims to have settled the
      // bounds without writing them fails the comparison below.
      GeoBox box{-7, -7, -7, -7};
      bool settled = true;
      const bool finite = CopyVerticesGatheringBounds(bytes.data(), verts, n, &box, &settled);
      // Checked before the finite verdict is used: the vertices must be copied completely even
      // when one of them is not finite.
      EXPECT_EQ(std::memcmp(verts, bytes.data(), bytes.size()), 0);
      bool allFinite = true;
      // A NaN or an infinity in any of the three values makes the sum not finite. This works as
      // long as finite values do not overflow when added; the largest sum in the list is about
      // 1e308.
      for (const GeoVertex& v : c.verts) allFinite = allFinite && std::isfinite(v.x + v.y + v.bulge);
      EXPECT_EQ(finite, allFinite);
      // With values that are not finite, neither the box nor the settled flag is looked at.
      if (!finite) continue;
      std::copy(c.verts.begin(), c.verts.end(), CurvePolyline(updated.get())->first.verts);
      UpdateCurveBounds(updated.get());
      // An unsettled box carries no promise and is not compared.
      if (settled)
        EXPECT_EQ(std::memcmp(&box, &updated->bounds, sizeof box), 0)
            << box.xmin << " " << box.ymin << " " << box.xmax << " " << box.ymax << " against "
            << updated->bounds.xmin << " " << updated->bounds.ymin << " " << updated->bounds.xmax << " "
            << updated->bounds.ymax;
      const std::string name = c.name;
      // rfind with position 0 tests for a prefix, so it matches each of the lists with two
      // vertices. Those that are not finite have already been skipped above.
      const bool common = name == "straight" || name == "a drawing's polyline" || name.rfind("two vertices", 0) == 0;
      // Required at the fine tolerance only; at 1e-3 the pass may leave a list unsettled.
      if (common && eps == fine) EXPECT_TRUE(settled);
    }
  }
}

}  // namespace
