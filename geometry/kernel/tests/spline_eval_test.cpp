/*
 * Checks evaluation, integration, nearest-point search, flattening and knot handling on whole
 * splines. Circles and ellipses supply exact lengths, curvatures and distances, while interpolated
 * airfoil sections and polygons are compared with dense samples of the same curve. Work over
 * several spans goes through a driver that hands each non-empty span to a callback with a context
 * pointer, which is how the tests record visits and collect one polyline across joints. A GeoParam
 * pairs a parameter t with the index of its knot span, where span i runs from knots[i] to knots[i
 * + 1].
 */
#include "geometry/kernel/geo_spline_eval.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_ellipse.h"
#include "geometry/kernel/geo_knots.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_span_flatten.h"
#include "geometry/kernel/geo_spline_interp.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

using SplineEval = GeoToleranceTest;

// The rows hold the point first and then its first derivative, so this is the speed |C'(t)|, whose
// integral over t is the arc length.
void Speed(const double* rows, int, void*, double* values) { values[0] = std::hypot(rows[2], rows[3]); }

// Order 3 circle of 9 poles: 9 * 3 = 27 pole numbers and 9 + 3 = 12 knots. The parameter runs from
// 0 in span 2 (order - 1) to 2 in span 8 (poles - 1).
struct Circle {
  double poles[27];
  double knots[12];
  explicit Circle(double r, GeoPoint c = {0, 0}) { MakeEllipsePoints(c, r, r, 0.3, poles, knots); }
  GeoParam Start() const { return {0, 2, 0}; }
  GeoParam End() const { return {2, 8, 0}; }
};

double Length(const double* poles, int k, const double* knots, double offset, GeoParam s, GeoParam e) {
  SpanIntegration how{1, 1, 1e-3, Speed, nullptr};
  // A failed integration leaves -1, which no real length can equal. EXPECT is used because the
  // fatal ASSERT forms need a function returning void.
  double length = -1;
  EXPECT_TRUE(IntegrateSpline(poles, k, knots, offset, s, e, how, &length));
  return length;
}

TEST_F(SplineEval, NinePoleCircleIntegratesToItsCircumference) {
  for (double r : {0.5, 2.0, 40.0}) {
    Circle c(r, {3, -1});
    EXPECT_NEAR(Length(c.poles, 3, c.knots, 0, c.Start(), c.End()), 2 * M_PI * r, 1e-3 * r) << r;
    // Offset outwards (right of the counter-clockwise travel).
    EXPECT_NEAR(Length(c.poles, 3, c.knots, 0.25, c.Start(), c.End()), 2 * M_PI * (r + 0.25), 1e-3 * r) << r;
  }
}

TEST_F(SplineEval, PointTangentCurvatureOfTheOffsetCircle) {
  Circle c(2);
  for (double t : {0.0, 0.3, 0.5, 1.2, 2.0}) {
    // The span is given as 2 for each t, although 1.2 lies in a later one, so the queries have to
    // find the right span themselves.
    GeoParam p{t, 2, 0};
    GeoPoint point, tangent;
    ASSERT_TRUE(GetSplinePointAndTangent(c.poles, 9, 3, c.knots, 0.5, &p, &point, &tangent));
    EXPECT_NEAR(VectorLength(point), 2.5, 1e-12);
    EXPECT_NEAR(DotProduct(point, tangent), 0, 1e-9);
    EXPECT_GT(CrossProduct(point, tangent), 0);  // counter-clockwise
    double k;
    ASSERT_TRUE(GetSplineCurvature(c.poles, 9, 3, c.knots, 0, &p, &k));
    EXPECT_NEAR(k, 0.5, 1e-12);
    ASSERT_TRUE(GetSplineCurvature(c.poles, 9, 3, c.knots, 0.5, &p, &k));
    // An outward offset of 0.5 makes the radius 2.5, and 1 / 2.5 = 0.4.
    EXPECT_NEAR(k, 0.4, 1e-12);
    double rows[6];
    // The negative offset goes inwards, to radius 2 - 0.5 = 1.5. The derivative row must still be
    // perpendicular to the radius.
    ASSERT_TRUE(GetSplineDerivatives(c.poles, 9, 3, c.knots, -0.5, &p, 2, rows));
    EXPECT_NEAR(std::hypot(rows[0], rows[1]), 1.5, 1e-12);
    EXPECT_NEAR(rows[0] * rows[2] + rows[1] * rows[3], 0, 1e-9);
  }
  GeoParam p{0.3, 2, 0};
  double k;
  EXPECT_FALSE(GetSplineCurvature(c.poles, 9, 3, c.knots, -2, &p, &k));  // offset into the centre
  // The last knot is 2, so 2.5 is outside the curve and must be refused, not clamped.
  p = {2.5, 2, 0};
  GeoPoint point;
  EXPECT_FALSE(GetSplinePointAndTangent(c.poles, 9, 3, c.knots, 0, &p, &point, nullptr));
}

struct Visit {
  double t0, t1;
  int span;
};

// Span callback that notes its arguments; context must point to a vector of Visit. It returns true
// each time so that the walk goes on to the next span.
bool Record(const double* bez, int k, double t0, double t1, int span, void* context) {
  static_cast<std::vector<Visit>*>(context)->push_back({t0, t1, span});
  (void)bez;
  (void)k;
  return true;
}

// Order 2 through (i, i^2 / 4) with a repeated interior knot: span 3 is empty.
struct Polygon {
  std::vector<double> poles;
  // Six poles of order 2 need 8 knots. With knots[3] = knots[4] = 2, span 2 ends at pole 2 and
  // span 4 starts at pole 3.
  std::vector<double> knots = {0, 0, 1, 2, 2, 3, 4, 4};
  Polygon() {
    for (int i = 0; i < 6; ++i) poles.insert(poles.end(), {double(i), i * i / 4.0, 1.0});
  }
};

TEST_F(SplineEval, SpanDriverClipsAndSkips) {
  Polygon g;
  const double e = 1e-13;  // within GeoEps of a knot
  struct Case {
    GeoParam s, e;
    std::vector<Visit> expected;
  } cases[] = {
      {{0.25, 1, 0}, {0.75, 1, 0}, {{0.25, 0.75, 1}}},                       // one span, clipped twice
      {{1, 2, 0}, {3.5, 5, 0}, {{1, 2, 2}, {2, 3, 4}, {3, 3.5, 5}}},           // starts on a knot, empty span skipped
      {{0.5, 1, 0}, {3 + e, 5, 0}, {{0.5, 1, 1}, {1, 2, 2}, {2, 3, 4}}},       // ends within GeoEps of a knot
      {{0, 1, 0}, {4, 5, 0}, {{0, 1, 1}, {1, 2, 2}, {2, 3, 4}, {3, 4, 5}}},
  };
  for (const Case& c : cases) {
    std::vector<Visit> v;
    ASSERT_TRUE(ForEachSplineSpan(g.poles.data(), 2, g.knots.data(), c.s, c.e, Record, &v));
    ASSERT_EQ(v.size(), c.expected.size()) << c.s.t << " " << c.e.t;
    for (std::size_t i = 0; i < v.size(); ++i) {
      EXPECT_NEAR(v[i].t0, c.expected[i].t0, 1e-12);
      EXPECT_NEAR(v[i].t1, c.expected[i].t1, 1e-12);
      EXPECT_EQ(v[i].span, c.expected[i].span);
    }
  }
  std::vector<Visit> none;
  // An empty range counts as success with no visits, not as an error.
  ASSERT_TRUE(ForEachSplineSpan(g.poles.data(), 2, g.knots.data(), {3.5, 5, 0}, {1, 2, 0}, Record, &none));
  EXPECT_TRUE(none.empty());  // a reversed range
  // The range inside one span is integrated over exactly that part.
  double len = Length(g.poles.data(), 2, g.knots.data(), 0, {1.25, 2, 0}, {1.75, 2, 0});
  // Span 2 joins (1, 0.25) to (2, 1), a step of (1, 0.75) with length 1.25. Half of its parameter
  // range gives 0.625.
  EXPECT_NEAR(len, 0.5 * std::hypot(1, 0.75), 1e-12);
}

TEST_F(SplineEval, NearestPointAndContainment) {
  Circle c(2, {1, 1});
  GeoParam at;
  GeoPoint p;
  double dist;
  ASSERT_TRUE(NearestPointOnSpline(c.poles, 3, c.knots, 0, c.Start(), c.End(), {4, 5}, &at, &p, &dist));
  // From the centre (1, 1) to (4, 5) is (3, 4), of length 5, so the distance is 5 - 2 = 3 and the
  // foot lies along (0.6, 0.8).
  EXPECT_NEAR(dist, 3, 1e-9);
  EXPECT_NEAR(p.x, 1 + 2 * 0.6, 1e-9);
  EXPECT_NEAR(p.y, 1 + 2 * 0.8, 1e-9);
  GeoParam located = at;
  ASSERT_TRUE(LocateKnotSpan(9, 3, c.knots, &located));
  // The span returned with the foot must agree with a fresh search of the knots for the same t.
  EXPECT_EQ(located.span, at.span);
  GeoPoint q = SplinePointAt({c.poles, c.knots, nullptr, 0, 9, 3, -1}, 1.3);
  GeoParam hit;
  ASSERT_TRUE(SplineContainsPoint(c.poles, 3, c.knots, 0, 1e-7, c.Start(), c.End(), q, &hit));
  EXPECT_NEAR(hit.t, 1.3, 1e-7);
  double best = -1;
  ASSERT_TRUE(SplineContainsPoint(c.poles, 3, c.knots, 0, 1e-7, c.Start(), c.End(), q, &hit, &best));
  EXPECT_LE(best, 1e-7);
  // The centre is 2 away from every point of the circle, far beyond the tolerance.
  EXPECT_FALSE(SplineContainsPoint(c.poles, 3, c.knots, 0, 1e-7, c.Start(), c.End(), {1, 1}, &hit));
}

// Output shared by all spans of one walk. The fill count carries over between calls, so each span
// appends after the one before it.
struct FlattenInto {
  std::vector<GeoPoint> points = std::vector<GeoPoint>(20000);
  std::vector<GeoParam> params = std::vector<GeoParam>(20000);
  int fill = 0;
  double tol = 0;
};

bool FlattenVisit(const double* bez, int k, double t0, double t1, int span, void* context) {
  auto* f = static_cast<FlattenInto*>(context);
  double stop;
  // Only the first span emits its start point; later ones would repeat the joint already stored as
  // the end of the previous span. A full buffer returns false, which the caller's check on the
  // walk would catch.
  return FlattenSpan(bez, k, 0, t0, t1, span, f->tol, nullptr, true, AllWeightsOne(bez, k), f->fill == 0,
                     f->points.data(), f->params.data(), static_cast<int>(f->points.size()), &f->fill, &stop);
}

// Real sections as chord-length cubics: the curve passes through every
// point, nearest points are no farther than any sample (the caller adds the
// two ends), the flattened polyline stays within its tolerance of the curve
// and the length agrees with a fine polyline.
TEST_F(SplineEval, RealSectionsKeepTheQueryInvariants) {
  for (const char* name : {"RG-15.dat", "HN-354.dat"}) {
    SCOPED_TRACE(name);
    std::vector<GeoPoint> pts = ReadSectionFile(name);
    ASSERT_GE(pts.size(), 20u) << "airfoil file missing or short: " << TestdataAirfoilPath(name);
    // Interpolating m points takes m + 2 poles, and order 4 adds 4 more knots. The curve therefore
    // runs from knots[3] to knots[n] over m - 1 spans.
    const int m = static_cast<int>(pts.size()), n = m + 2;
    std::vector<GeoPoint> cartesian(n);
    std::vector<double> knots(n + 4), poles;
    ASSERT_TRUE(InterpolateOpenCubic(pts.data(), m, 3, {0, 0}, 0, {0, 0}, 0, cartesian.data(), knots.data()));
    for (const GeoPoint& c : cartesian) poles.insert(poles.end(), {c.x, c.y, 1.0});
    const GeoSpline s{poles.data(), knots.data(), nullptr, 0, n, 4, -1};
    const GeoParam start{knots[3], 3, 0}, end{knots[n], n - 1, 0};
    for (int j = 0; j < m; ++j) {
      // Data point j sits at knots[j + 3], because the first three knots come before the start of
      // the range.
      GeoPoint at = SplinePointAt(s, knots[j + 3]);
      EXPECT_NEAR(at.x, pts[j].x, 1e-12);
      EXPECT_NEAR(at.y, pts[j].y, 1e-12);
    }

    const int samples = 3000;
    std::vector<GeoPoint> dense(samples + 1);
    double fine = 0, coarse = 0;
    for (int i = 0; i <= samples; ++i) {
      dense[i] = SplinePointAt(s, start.t + (end.t - start.t) * i / samples);
      if (i > 0) fine += PointDistance(dense[i - 1], dense[i]);
      // Uses every second sample. The sample count must stay even, or this sum would miss the last
      // stretch of the curve.
      if (i > 1 && i % 2 == 0) coarse += PointDistance(dense[i - 2], dense[i]);
    }
    // A polyline falls short by about c / N^2: extrapolate from N and N / 2.
    const double polyline = fine + (fine - coarse) / 3;
    TestRandom random(17);
    for (int i = 0; i < 60; ++i) {
      GeoPoint q{random.Uniform(-0.2, 1.2), random.Uniform(-0.25, 0.25)};
      GeoParam at;
      GeoPoint p;
      // Stays huge when the search finds no foot, so the distances to the two ends decide below.
      double dist = 1e300;
      if (NearestPointOnSpline(poles.data(), 4, knots.data(), 0, start, end, q, &at, &p, &dist)) {
        EXPECT_NEAR(PointDistance(p, q), dist, 1e-12);
      }
      dist = std::fmin(dist, std::fmin(PointDistance(dense.front(), q), PointDistance(dense.back(), q)));
      for (const GeoPoint& x : dense) ASSERT_LE(dist, PointDistance(x, q) + 1e-12) << q.x << "," << q.y;
    }
    EXPECT_NEAR(Length(poles.data(), 4, knots.data(), 0, start, end), polyline, 1e-7);

    FlattenInto flat;
    flat.tol = 1e-4;
    ASSERT_TRUE(ForEachSplineSpan(poles.data(), 4, knots.data(), start, end, FlattenVisit, &flat));
    // The start plus one point for each of the m - 1 spans would make m, so more than m shows that
    // at least one span was split.
    ASSERT_GT(flat.fill, m);
    for (int i = 0; i < flat.fill; ++i) {
      GeoPoint exact = SplinePointAt(s, flat.params[i].t);
      ASSERT_NEAR(PointDistance(exact, flat.points[i]), 0, 1e-12);
      if (i == 0) continue;
      const GeoPoint& a = flat.points[i - 1];
      const GeoPoint& b = flat.points[i];
      // Seven curve points between neighbouring parameters are held against their own chord, which
      // is stricter than the distance to the whole polyline.
      for (int j = 1; j < 8; ++j) {
        GeoPoint x = SplinePointAt(s, flat.params[i - 1].t + (flat.params[i].t - flat.params[i - 1].t) * j / 8);
        GeoPoint foot;
        double u = ProjectPointOnSegment(a, b, x, &foot);
        double d = u <= 0 ? PointDistance(x, a) : (u >= 1 ? PointDistance(x, b) : PointDistance(x, foot));
        ASSERT_LE(d, flat.tol) << i;
      }
    }
  }
}

// The offset path of the nearest-point query: on an ellipse offset outwards
// by less than its smallest radius of curvature the answer is no farther
// than any sampled point of the offset curve.
TEST_F(SplineEval, NearestPointOnAnOffsetEllipse) {
  double poles[27], knots[12];
  MakeEllipsePoints({1, 2}, 3, 1.5, 0.4, poles, knots);
  const GeoParam start{0, 2, 0}, end{2, 8, 0};
  // The smallest radius of curvature is 1.5 * 1.5 / 3 = 0.75, well above this offset.
  const double offset = 0.2;
  std::vector<GeoPoint> dense;
  for (int i = 0; i <= 2000; ++i) {
    GeoParam p{2.0 * i / 2000, 2, 0};
    GeoPoint x;
    ASSERT_TRUE(GetSplinePointAndTangent(poles, 9, 3, knots, offset, &p, &x, nullptr));
    dense.push_back(x);
  }
  TestRandom random(23);
  for (int i = 0; i < 60; ++i) {
    GeoPoint q{random.Uniform(-3, 5), random.Uniform(-1, 5)};
    GeoParam at;
    GeoPoint p;
    double dist;
    // Success is required for each q, inside or outside, because a closed curve has no ends where
    // the nearest point could lie without a perpendicular.
    ASSERT_TRUE(NearestPointOnSpline(poles, 3, knots, offset, start, end, q, &at, &p, &dist));
    // The evaluation takes a pointer it can write through, so it works on a copy of the answer.
    GeoParam again = at;
    GeoPoint x;
    ASSERT_TRUE(GetSplinePointAndTangent(poles, 9, 3, knots, offset, &again, &x, nullptr));
    EXPECT_NEAR(PointDistance(x, p), 0, 1e-9);
    for (const GeoPoint& y : dense) ASSERT_LE(dist, PointDistance(y, q) + 1e-9) << q.x << "," << q.y;
  }
}

TEST_F(SplineEval, BreakPointsAreComputedOnceAndCached) {
  double poles[27], knots[12];
  MakeEllipsePoints({0, 0}, 3, 1, 0, poles, knots);
  GeoSplinePtr s = NewSplineGeom(9, 3);
  CopyDoubles(poles, 27, s->poles);
  CopyDoubles(knots, 12, s->knots);
  int n = GetSplineBreakPoints(s.get());
  // The vertices, each joint once; the closing vertex at both ends.
  ASSERT_EQ(n, 5);
  const double expected[] = {0, 0.5, 1, 1.5, 2};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(s->breaks[i].t, expected[i], 1e-9);
  // For half axes a = 3 and b = 1 the curvature is a / b^2 = 3 at the ends of the long axis and b
  // / a^2 = 1/9 at the ends of the short one.
  EXPECT_NEAR(s->breaks[0].curvature, 3, 1e-9);
  EXPECT_NEAR(s->breaks[1].curvature, 1 / 9.0, 1e-9);
  GeoExtremum* table = s->breaks;
  EXPECT_EQ(GetSplineBreakPoints(s.get()), 5);
  // The same pointer after a second call shows that the stored table was reused. Code that changes
  // poles or knots cannot count on this call to notice.
  EXPECT_EQ(s->breaks, table);
}

TEST_F(SplineEval, KnotLayoutsAndSnapping) {
  double knots[12];
  UniformClampedKnots(5, 4, knots);
  const double clamped[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(knots[i], clamped[i]);
  ASSERT_TRUE(ArcSplineKnots(5, knots));
  const double five[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(knots[i], five[i]);
  // Neighbouring arcs share a pole, so two arcs take 2 * 2 + 1 = 5 poles, and 4 poles fit no whole
  // number of arcs.
  EXPECT_FALSE(ArcSplineKnots(4, knots));

  Polygon g;
  GeoSpline s{g.poles.data(), g.knots.data(), nullptr, 0, 6, 2, -1};
  double t = 1.05;
  SnapParamToKnot(&s, 0.1, &t, 2);  // knots[2] = 1
  EXPECT_EQ(t, 1);
  t = 1.5;
  SnapParamToKnot(&s, 0.6, &t, 2);  // within 0.6 of both 1 and 2
  // When both ends of the span are in reach, the lower knot wins.
  EXPECT_EQ(t, 1);
  t = 1.9;
  SnapParamToKnot(&s, 0.2, &t, 2);
  EXPECT_EQ(t, 2);
  t = 1.5;
  SnapParamToKnot(&s, 0.2, &t, 2);
  // Both knots are 0.5 away, beyond the 0.2 allowed, so t is left untouched.
  EXPECT_EQ(t, 1.5);
}

TEST_F(SplineEval, PolygonCurveAndParameterRange) {
  const GeoPoint pts[] = {{0, 0}, {2, 1}, {3, -1}, {5, 0}};
  GeoCurvePtr curve = NewPolygonSplineCurve(pts, 4, nullptr);
  ASSERT_TRUE(curve);
  EXPECT_EQ(curve->kind, GeoKindSpline);
  EXPECT_EQ(CurveSpline(curve.get())->order, 2);
  EXPECT_EQ(curve->start.t, 0);
  EXPECT_EQ(curve->end.t, 3);
  EXPECT_EQ(curve->bounds.ymin, -1);
  EXPECT_EQ(curve->bounds.xmax, 5);

  GeoParam s{2, 0, 0}, e{1, 0, 0};
  GeoParam before = curve->start;
  // The start at 2 comes after the end at 1. The call must refuse the range and leave the curve's
  // start as it was.
  EXPECT_FALSE(SetCurveParamRange(curve.get(), &s, &e));
  EXPECT_EQ(curve->start.t, before.t);
  SetCurveEndValue(curve.get(), 2.5);
  EXPECT_EQ(curve->end.t, 2.5);
  EXPECT_EQ(curve->end.span, 3);  // knots 0,0,1,2,3,3: t 2.5 is in span 3
  e = {0.5, 1, 0};
  s = {0.25, 1, 0};
  EXPECT_TRUE(SetCurveParamRange(curve.get(), &s, &e));
  EXPECT_EQ(curve->start.t, 0.25);
  EXPECT_EQ(curve->end.t, 0.5);
}

// The nearest point over an airfoil-like spline is no farther than any
// sampled point of the curve.
TEST_F(SplineEval, NearestPointIsNoFartherThanSamples) {
  std::vector<GeoPoint> pts;
  for (int i = 0; i <= 20; ++i) {
    double a = 2 * M_PI * i / 20;
    pts.push_back({0.5 + 0.5 * std::cos(a), 0.06 * std::sin(a) * (1 + 0.5 * std::cos(a))});
  }
  GeoCurvePtr curve = NewPolygonSplineCurve(pts.data(), static_cast<int>(pts.size()), nullptr);
  GeoSpline* s = CurveSpline(curve.get());
  TestRandom random(3);
  for (int i = 0; i < 30; ++i) {
    GeoPoint q{random.Uniform(-0.3, 1.3), random.Uniform(-0.3, 0.3)};
    GeoParam at;
    GeoPoint p;
    double dist = 1e300;
    // The result is ignored on purpose: without a foot dist keeps its huge value, and the corners
    // checked next supply the answer.
    NearestPointOnSpline(s->poles, 2, s->knots, 0, curve->start, curve->end, q, &at, &p, &dist);
    for (int v = 0; v < s->n; ++v) dist = std::fmin(dist, PointDistance(pts[v], q));  // the ends and corners
    // The 21 points span t = 0 to 20, so steps of 0.05 also land on each corner.
    for (int j = 0; j <= 400; ++j) EXPECT_LE(dist, PointDistance(SplinePointAt(*s, 20.0 * j / 400), q) + 1e-12);
  }
}

}  // namespace
