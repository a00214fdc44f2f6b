/*
 * Builds arcs, circles, polylines and conics from known numbers and checks that the query
 * functions give those numbers back. Outputs go through pointers, and the bool result says whether
 * the curve is of the kind asked about, so a line or a plain spline is refused. The last test
 * checks the formulas that tie an arc's bulge, the tangent of a quarter of its sweep, to the
 * parameter along it.
 */
#include "geometry/kernel/geo_curve_query.h"

#include <cmath>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"

namespace {

using CurveQuery = GeoToleranceTest;

TEST_F(CurveQuery, ArcData) {
  GeoCurvePtr arc = NewArc({1, 2}, 3, 3 * M_PI / 2, M_PI, 1);
  GeoCurvePtr line = NewLine({0, 0}, {1, 0});
  // With null outputs the result alone answers whether the curve is an arc.
  EXPECT_TRUE(QueryArc(arc.get(), nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(QueryArc(line.get(), nullptr, nullptr, nullptr, nullptr, nullptr));
  GeoPoint c;
  double r, start, sweep;
  int dir;
  ASSERT_TRUE(QueryArc(arc.get(), &c, &r, &start, &sweep, &dir));
  EXPECT_NEAR(c.x, 1, 1e-12);
  EXPECT_NEAR(c.y, 2, 1e-12);
  EXPECT_NEAR(r, 3, 1e-12);
  EXPECT_NEAR(start, 3 * M_PI / 2, 1e-12);
  EXPECT_NEAR(sweep, M_PI, 1e-12);
  EXPECT_EQ(dir, 1);

  GeoCurvePtr cw = NewArc({0, 0}, 1, 3 * M_PI / 2, M_PI / 3, 0);  // clockwise from (0, -1)
  ASSERT_TRUE(CurveArcStartAngle(cw.get(), &start));
  EXPECT_NEAR(start, 3 * M_PI / 2, 1e-12);
  ASSERT_TRUE(CurveArcSweep(cw.get(), &sweep));
  EXPECT_NEAR(sweep, M_PI / 3, 1e-12);
  ASSERT_TRUE(CurveArcDirection(cw.get(), &dir));
  // The direction argument 0 at construction is reported as -1, while the sweep stays positive.
  EXPECT_EQ(dir, -1);

  GeoCurvePtr circle = NewCircle({0, 0}, 1);
  ASSERT_TRUE(CurveArcSweep(circle.get(), &sweep));
  EXPECT_NEAR(sweep, 2 * M_PI, 1e-12);
  // A circle runs over t from 0 to 2, one half circle per unit, so 1.5 is three quarters of the
  // way round.
  circle->start.t = 1.5;  // on the complement: (0, -1)
  ASSERT_TRUE(CurveArcStartAngle(circle.get(), &start));
  EXPECT_NEAR(start, 3 * M_PI / 2, 1e-12);
  circle->start.t = 2.5;
  ASSERT_TRUE(CurveArcStartAngle(circle.get(), &start));
  // Asking for the start angle changes the curve here: a start past the end of the range, 2.5, is
  // written back as 2, which is angle 0 again.
  EXPECT_EQ(circle->start.t, 2);
  EXPECT_NEAR(start, 0, 1e-12);

  GeoCurvePtr point = NewCircle({4, 4}, 0);
  // A zero radius is still an arc, but without turn or direction, and its curvature 1/r has no
  // value.
  ASSERT_TRUE(QueryArc(point.get(), &c, &r, nullptr, &sweep, &dir));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(dir, 0);
  EXPECT_EQ(sweep, 0);
  EXPECT_NEAR(c.x, 4, 1e-12);
  double k;
  EXPECT_FALSE(ArcCurvature(*CurveArc(point.get()), &k));
  ASSERT_TRUE(ArcCurvature(*CurveArc(cw.get()), &k));
  // Signed curvature is direction over radius, here -1 / 1.
  EXPECT_NEAR(k, -1, 1e-12);
}

TEST_F(CurveQuery, PolylineSegments) {
  const GeoPoint pts[] = {{0, 0}, {2, 0}, {2, 2}};
  GeoCurvePtr poly = NewPolylineFromPoints(pts, 3);
  // A vertex holds the bulge of the segment that leaves it, so this bends segment 1 and leaves
  // segment 0 straight.
  CurvePolyline(poly.get())->first.verts[1].bulge = 1;  // half circle about (2, 1), counter-clockwise
  EXPECT_EQ(GetPolylineVertexCount(poly.get()), 3);
  bool isArc = true;
  GeoPoint c, end;
  double r = -1, start, sweep;
  int dir;
  ASSERT_TRUE(QueryPolylineSegment(poly.get(), 0, &isArc, &c, &end, &r, &start, &sweep, &dir));
  EXPECT_FALSE(isArc);
  EXPECT_EQ(end.x, 2);
  EXPECT_EQ(r, -1);  // untouched for a straight segment
  ASSERT_TRUE(QueryPolylineSegment(poly.get(), 1, &isArc, &c, &end, &r, &start, &sweep, &dir));
  EXPECT_TRUE(isArc);
  EXPECT_NEAR(c.x, 2, 1e-12);
  EXPECT_NEAR(c.y, 1, 1e-12);
  EXPECT_NEAR(r, 1, 1e-12);
  EXPECT_NEAR(start, 3 * M_PI / 2, 1e-12);
  EXPECT_NEAR(sweep, M_PI, 1e-12);
  EXPECT_EQ(dir, 1);
  // Three vertices make only segments 0 and 1.
  EXPECT_FALSE(QueryPolylineSegment(poly.get(), 2, nullptr, nullptr, &end, nullptr, nullptr, nullptr, nullptr));
  GeoCurvePtr line = NewLine({0, 0}, {1, 0});
  EXPECT_EQ(GetPolylineVertexCount(line.get()), 0);
  EXPECT_FALSE(QueryPolylineSegment(line.get(), 0, nullptr, nullptr, &end, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(CurveQuery, EllipseOfAConicCurve) {
  GeoCurvePtr e = NewEllipse({1, 2}, 3, 1.5, 0.4);
  GeoPoint c;
  double a, b, angle;
  ASSERT_TRUE(QuerySplineCurve(e.get(), &c, &a, &b, &angle));
  EXPECT_NEAR(c.x, 1, 1e-9);
  EXPECT_NEAR(c.y, 2, 1e-9);
  EXPECT_NEAR(a, 3, 1e-9);
  EXPECT_NEAR(b, 1.5, 1e-9);
  // An axis has no sense of direction, so 0.4 and 0.4 + pi are both right; the remainder takes
  // either to 0.
  EXPECT_NEAR(std::remainder(angle - 0.4, M_PI), 0, 1e-9);
  const GeoPoint pts[] = {{0, 0}, {1, 2}, {3, 3}};
  GeoCurvePtr spline = NewInterpolatingSpline(pts, 3);
  EXPECT_FALSE(QuerySplineCurve(spline.get(), &c, &a, &b, &angle));
}

TEST_F(CurveQuery, ArcParameterFormulas) {
  // The bulges cover a shallow arc, a clockwise one, a half circle (1.0) and one of about 286
  // degrees (3.0).
  for (double b : {0.2, -0.7, 1.0, 3.0}) {
    EXPECT_NEAR(ArcParamAngleTan(b, 0, 1), b, 1e-15);
    EXPECT_NEAR(ArcParamAtAngle(0, b), 0, 1e-15);
    EXPECT_NEAR(ArcParamAtAngle(BulgeToSweep(b), b), 1, 1e-12);
    // The parameter at half the sweep is the middle of the arc.
    EXPECT_NEAR(ArcParamAtAngle(BulgeToSweep(b) / 2, b), 0.5, 1e-12);
    EXPECT_NEAR(ArcParamBlend(b, 0, 0.2, 0.7), 0.2, 1e-15);
    EXPECT_NEAR(ArcParamBlend(b, 1, 0.2, 0.7), 0.7, 1e-15);
  }
  // A straight segment blends linearly: 0.2 + 0.5 * (0.6 - 0.2) = 0.4.
  EXPECT_NEAR(ArcParamBlend(0, 0.5, 0.2, 0.6), 0.4, 1e-15);
}

}  // namespace
