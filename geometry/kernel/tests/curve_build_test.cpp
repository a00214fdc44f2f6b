/*
 * Builds lines, arcs, circles, conics, splines and polylines through the constructors and checks
 * the record each one leaves behind: its kind, its start and end parameters with their spans, its
 * bounds and its stored geometry. Arcs run over t 0 to 2, where the part above 1 lies on the
 * complement of the stored segment, so a full circle is a stored half plus its complement. Later
 * tests edit polylines, cut them into segments and convert curves to splines, checking that
 * parameters keep their meaning. Refused input shows up as a null or false result.
 */
#include "geometry/kernel/geo_curve_build.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_length.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

using CurveBuild = GeoToleranceTest;

// Point of an arc curve at t in [0, 2] (above 1 on the complement).
GeoPoint ArcPoint(const GeoCurve* c, double t) {
  // Works on a copy, so the curve keeps its stored segment. At t 1.5 the copy becomes the
  // complement and is read at 0.5; t exactly 1 still reads the end of the stored segment.
  GeoArc arc = *CurveArc(c);
  if (t > 1) {
    ComplementArc(arc, &arc);
    t -= 1;
  }
  GeoPoint p;
  SegPointAndTangent(arc, t, &p, nullptr);
  return p;
}

// The tolerance applies to x and y separately, not to the distance between the points.
void ExpectPoint(const GeoPoint& p, double x, double y, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST_F(CurveBuild, LinesAndTheirRanges) {
  // The second argument is a displacement, not an end point: the line ends at (1 + 3, 2 - 1) = (4,
  // 1), which gives ymin 1, xmax 4 and length sqrt(9 + 1).
  GeoCurvePtr line = NewLineFromVector({1, 2}, {3, -1});
  ASSERT_TRUE(line);
  EXPECT_EQ(line->kind, GeoKindLine);
  EXPECT_EQ(line->start.span, 1);
  EXPECT_EQ(line->end.span, 2);
  EXPECT_EQ(CurveLine(line.get())->x1, 4);
  EXPECT_EQ(line->bounds.ymin, 1);
  EXPECT_EQ(line->bounds.xmax, 4);
  EXPECT_NEAR(GetCurveLength(line.get()), std::sqrt(10.0), 1e-12);
}

TEST_F(CurveBuild, ArcsFromCentreAngleAndSweep) {
  // The last argument picks the direction, 1 counterclockwise and 0 clockwise, while the sweep
  // stays positive. The bulge is tan(sweep / 4) with the sign of the direction, so a quarter turn
  // stores tan(pi / 8), about 0.414.
  GeoCurvePtr ccw = NewArc({0, 0}, 1, 0, M_PI / 2, 1);
  GeoCurvePtr cw = NewArc({0, 0}, 1, 0, M_PI / 2, 0);
  ASSERT_TRUE(ccw && cw);
  ExpectPoint(SegStart(*CurveArc(ccw.get())), 1, 0);
  ExpectPoint(SegEnd(*CurveArc(ccw.get())), 0, 1);
  EXPECT_NEAR(CurveArc(ccw.get())->bulge, std::tan(M_PI / 8), 1e-15);
  ExpectPoint(SegEnd(*CurveArc(cw.get())), 0, -1);
  EXPECT_NEAR(CurveArc(cw.get())->bulge, -std::tan(M_PI / 8), 1e-15);
  EXPECT_EQ(ccw->end.t, 1);
  EXPECT_EQ(ccw->end.span, 0);
  EXPECT_NEAR(ccw->bounds.xmin, 0, 1e-12);
  EXPECT_NEAR(ccw->bounds.ymax, 1, 1e-12);
  EXPECT_NEAR(GetCurveLength(ccw.get()), M_PI / 2, 1e-12);

  // A full sweep is stored as a half circle with bulge 1, and the range end of t 2 in span 1 adds
  // the other half. The length is therefore 2 * pi * 2, twice that of the stored segment.
  GeoCurvePtr full = NewArc({1, 1}, 2, 0.3, 2 * M_PI, 1);
  EXPECT_EQ(full->end.t, 2);
  EXPECT_EQ(full->end.span, 1);
  EXPECT_NEAR(BulgeToSweep(CurveArc(full.get())->bulge), M_PI, 1e-12);
  EXPECT_NEAR(GetCurveLength(full.get()), 4 * M_PI, 1e-9);

  // Radius 0 is accepted and gives an arc flagged as a point. Its bounds collapse to the centre
  // and its length is exactly 0, whatever sweep was asked for.
  GeoCurvePtr point = NewArc({3, 4}, 0, 0, M_PI / 2, 1);
  EXPECT_TRUE(CurveArc(point.get())->isPoint);
  EXPECT_NEAR(point->bounds.xmin, 3, 1e-12);
  EXPECT_NEAR(point->bounds.ymax, 4, 1e-12);
  EXPECT_EQ(GetCurveLength(point.get()), 0);
}

TEST_F(CurveBuild, CirclesAndArcsFromPoints) {
  GeoCurvePtr circle = NewCircle({0, 0}, 2);
  // Each row is t, x, y. The last two columns walk counterclockwise from (2, 0), and the row at
  // 1.5 is reached through the complement.
  const double expected[][3] = {{0, 2, 0}, {0.5, 0, 2}, {1, -2, 0}, {1.5, 0, -2}};
  for (const auto& e : expected) ExpectPoint(ArcPoint(circle.get(), e[0]), e[1], e[2]);
  EXPECT_NEAR(circle->bounds.xmin, -2, 1e-12);
  EXPECT_NEAR(circle->bounds.ymax, 2, 1e-12);

  // Equal start and end points mean a full circle here, not an empty arc. With radius 2 about (1,
  // 1), t 1 is the point opposite the start, (1, -1).
  GeoCurvePtr same = NewArcCentreStartEnd({1, 1}, {1, 3}, {1, 3}, 1);
  EXPECT_EQ(same->end.t, 2);
  ExpectPoint(ArcPoint(same.get(), 0), 1, 3);
  ExpectPoint(ArcPoint(same.get(), 1), 1, -1);

  GeoCurvePtr about = NewArcCentreStartEnd({0, 0}, {1, 0}, {0, 1}, 0);  // clockwise: three quarters
  EXPECT_NEAR(GetCurveLength(about.get()), 1.5 * M_PI, 1e-9);

  GeoCurvePtr through = NewArcThroughPoints({-1, 0}, {0, 1}, {1, 0});
  EXPECT_NEAR(CurveArc(through.get())->bulge, -1, 1e-12);  // the upper half, clockwise
  // Three points in a row have no circle, so the result is an arc record holding a straight
  // segment with bulge 0.
  GeoCurvePtr flat = NewArcThroughPoints({0, 0}, {1, 0}, {2, 0});
  EXPECT_EQ(CurveArc(flat.get())->bulge, 0);

  // The tangent (0, 1) is at right angles to the chord from (1, 0) to (-1, 0), which makes a half
  // circle and hence bulge 1.
  GeoCurvePtr tangent = NewArcStartTangent({1, 0}, {0, 1}, {-1, 0});
  EXPECT_NEAR(CurveArc(tangent.get())->bulge, 1, 1e-12);
  // The argument order differs from the start tangent version: here it is start, end, then the
  // direction on arrival.
  GeoCurvePtr arriving = NewArcEndTangent({1, 0}, {-1, 0}, {0, -1});
  ExpectPoint(SegStart(*CurveArc(arriving.get())), 1, 0);
  EXPECT_NEAR(CurveArc(arriving.get())->bulge, 1, 1e-12);
  // Neither a zero tangent nor an end equal to the start fixes an arc, so both calls return null.
  EXPECT_FALSE(NewArcStartTangent({1, 0}, {0, 0}, {2, 0}));
  EXPECT_FALSE(NewArcStartTangent({1, 0}, {0, 1}, {1, 0}));

  GeoCurvePtr pointCircle = NewCircleThroughPoint({5, 5}, {5, 5});
  EXPECT_TRUE(CurveArc(pointCircle.get())->isPoint);
  // A full point circle gets the radius of every point arc: size * 0.05 / max(|sin(sweep / 2)|, 0.01).
  EXPECT_NEAR(SegRadius(*CurveArc(pointCircle.get())), GetToleranceScale() * 5, 1e-9);
  // A zero radius in NewArc must lead to the same stored radius as a circle through its own
  // centre. For a sweep of 2 pi the sine is practically 0, the divisor stops at 0.01, and 0.05 /
  // 0.01 gives the factor 5 above.
  GeoCurvePtr pointArc = NewArc({5, 5}, 0, 0, 2 * M_PI, 1);
  EXPECT_NEAR(SegRadius(*CurveArc(pointArc.get())), SegRadius(*CurveArc(pointCircle.get())), 1e-12);
  EXPECT_EQ(pointCircle->end.t, 2);

  GeoCurvePtr quarter = NewArc({0, 0}, 1, 0, M_PI / 2, 1);
  GeoCurvePtr rest = ComplementArcCurve(quarter.get());
  EXPECT_NEAR(GetCurveLength(rest.get()), 1.5 * M_PI, 1e-9);
  // A segment with bulge 0 has no other side of a circle to return, and neither has a line.
  EXPECT_FALSE(ComplementArcCurve(flat.get()));
  GeoCurvePtr line = NewLine({0, 0}, {1, 1});
  EXPECT_FALSE(ComplementArcCurve(line.get()));
}

TEST_F(CurveBuild, EllipseAndSplines) {
  // The conic is evaluated through its spline data. At t 0 it lies at the end of the first half
  // axis: the centre plus 3 along the direction 0.4 radians.
  GeoCurvePtr ellipse = NewEllipse({1, 2}, 3, 1.5, 0.4);
  ASSERT_TRUE(ellipse);
  EXPECT_EQ(ellipse->kind, GeoKindConic);
  EXPECT_EQ(ellipse->start.span, 2);
  EXPECT_EQ(ellipse->end.t, 2);
  EXPECT_EQ(ellipse->end.span, 8);
  ExpectPoint(SplinePointAt(*CurveSpline(ellipse.get()), 0), 1 + 3 * std::cos(0.4), 2 + 3 * std::sin(0.4));

  const GeoPoint pts[] = {{0, 0}, {1, 2}, {3, 3}, {4, 1}, {6, 0}};
  // Five points give seven poles, and the spans run from 3 to n - 1 = 6. Evaluating at the end
  // parameter must land on the last point.
  GeoCurvePtr open = NewInterpolatingSpline(pts, 5);
  ASSERT_TRUE(open);
  EXPECT_EQ(CurveSpline(open.get())->n, 7);
  EXPECT_EQ(open->start.span, 3);
  EXPECT_EQ(open->end.span, 6);
  ExpectPoint(SplinePointAt(*CurveSpline(open.get()), open->end.t), 6, 0);
  const GeoPoint d0{1, 3}, d1{2, -1};
  // With the same points and one derivative at each end, 3 is accepted as the third argument and 4
  // is refused.
  EXPECT_TRUE(NewInterpolatingSplineEx(pts, 5, 3, &d0, 1, &d1, 1));
  EXPECT_FALSE(NewInterpolatingSplineEx(pts, 5, 4, &d0, 1, &d1, 1));
  // Two equal neighbouring points make the interpolation fail with a null result.
  const GeoPoint twice[] = {{0, 0}, {0, 0}, {1, 1}};
  EXPECT_FALSE(NewInterpolatingSpline(twice, 3));

  // The curve returns to its first point, which costs one pole more than the open spline, 8
  // instead of 7. Its end parameter therefore evaluates to (0, 0).
  GeoCurvePtr closed = NewSplineThroughPointsClosed(pts, 5, 3);
  ASSERT_TRUE(closed);
  EXPECT_EQ(CurveSpline(closed.get())->n, 8);
  ExpectPoint(SplinePointAt(*CurveSpline(closed.get()), closed->end.t), 0, 0, 1e-10);

  // Five poles of order 4 leave 5 - 4 + 1 = 2 knot intervals, so both knot choices must give the
  // range 0 to 2. Two poles are too few for order 4 and are refused.
  GeoCurvePtr empty = NewEmptySpline(5, 4, 2);
  EXPECT_EQ(empty->start.t, 0);
  EXPECT_EQ(empty->end.t, 2);
  EXPECT_EQ(empty->end.span, 4);
  GeoCurvePtr shifted = NewEmptySpline(5, 4, 1);
  EXPECT_EQ(shifted->start.t, 0);
  EXPECT_EQ(shifted->end.t, 2);
  EXPECT_FALSE(NewEmptySpline(2, 4, 1));

  // Turns a line record into a spline in place. The spline data is attached before its pointer is
  // taken, then poles and knots are filled, and FinishSplineCurve comes last because bounds and
  // range depend on both.
  GeoCurvePtr record = NewLine({0, 0}, {1, 0});
  ASSERT_TRUE(AttachSplineGeom(record.get(), 3, 2));
  GeoSpline* s = CurveSpline(record.get());
  const GeoPoint corners[] = {{0, 0}, {2, 1}, {4, -1}};
  SetSplinePoles(corners, s);
  SetSplineKnots(nullptr, s);
  FinishSplineCurve(record.get());
  EXPECT_EQ(record->kind, GeoKindSpline);
  EXPECT_EQ(record->bounds.ymin, -1);
  EXPECT_EQ(record->end.t, s->knots[3]);
}

TEST_F(CurveBuild, PolylineEditing) {
  // One vertex is a valid polyline without segments. The end parameter is the vertex count minus 1
  // and the end span the count minus 2, hence 0 and -1 here, and 11 and 10 with twelve vertices.
  GeoCurvePtr poly = NewPolylineAt({0, 0});
  EXPECT_EQ(poly->end.t, 0);
  EXPECT_EQ(poly->end.span, -1);
  EXPECT_FALSE(PolylineRemoveLast(poly.get()));
  EXPECT_FALSE(PolylineAddTangentArc(poly.get(), {1, 1}));  // no segment to continue
  EXPECT_EQ(poly->end.t, 0);
  for (int i = 1; i <= 11; ++i) ASSERT_EQ(PolylineAddPoint(poly.get(), {double(i), 0}), poly.get());
  EXPECT_EQ(CurvePolyline(poly.get())->first.count, 12);
  EXPECT_EQ(poly->end.t, 11);
  EXPECT_EQ(poly->end.span, 10);
  // From (11, 0) heading right to (13, 2) the centre is (11, 2) and the turn a quarter, so the
  // bulge is tan(pi / 8). It is stored on vertex 11, where the segment starts.
  ASSERT_TRUE(PolylineAddTangentArc(poly.get(), {13, 2}));  // continues to the right, turning up
  EXPECT_NEAR(CurvePolyline(poly.get())->first.verts[11].bulge, std::tan(M_PI / 8), 1e-12);
  EXPECT_NEAR(poly->bounds.xmax, 13, 1e-12);
  // The first point is one the arc passes through, the second is its end.
  ASSERT_TRUE(PolylineAddArc(poly.get(), {12, 3}, {11, 2}));
  EXPECT_EQ(poly->end.t, 13);
  EXPECT_NEAR(poly->bounds.ymax, 3, 1e-9);  // half circle about (12, 2) over its top
  // Removing the last vertex must leave the bulge of the segment before it untouched.
  ASSERT_TRUE(PolylineRemoveLast(poly.get()));
  EXPECT_EQ(poly->end.t, 12);
  EXPECT_NEAR(CurvePolyline(poly.get())->first.verts[11].bulge, std::tan(M_PI / 8), 1e-12);
  GeoCurvePtr line = NewLine({0, 0}, {1, 0});
  EXPECT_FALSE(PolylineAddPoint(line.get(), {2, 0}));
}

TEST_F(CurveBuild, PolylineSegmentsAndExplode) {
  const GeoPoint pts[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  GeoCurvePtr poly = NewPolylineFromPoints(pts, 4);
  ASSERT_TRUE(poly);
  EXPECT_EQ(poly->end.t, 3);
  EXPECT_EQ(poly->end.span, 2);
  // A bulge belongs to the segment that starts at its vertex, so this bends the side from (2, 0)
  // to (2, 2). The range then cuts into the first and last segments.
  CurvePolyline(poly.get())->first.verts[1].bulge = 0.5;
  poly->start = {0.5, 0, 0};
  poly->end = {2.25, 2, 0};
  GeoCurvePtr first = GetPolylineSegmentCurve(poly.get(), 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->kind, GeoKindLine);
  EXPECT_EQ(first->start.t, 0.5);
  EXPECT_EQ(first->bounds.xmin, 0);  // the whole segment
  GeoCurvePtr second = GetPolylineSegmentCurve(poly.get(), 1);
  EXPECT_EQ(second->kind, GeoKindArc);
  // The segment gets its own parameter: 2.25 on the polyline becomes 0.25 on segment 2. Since that
  // is short of the line's end, the end span is 1 and not 2.
  GeoCurvePtr last = GetPolylineSegmentCurve(poly.get(), 2);
  EXPECT_EQ(last->end.t, 0.25);
  EXPECT_EQ(last->end.span, 1);
  EXPECT_FALSE(GetPolylineSegmentCurve(poly.get(), 3));

  GeoOwningListPtr<FreeCurveData> pieces(ExplodePolyline(poly.get(), nullptr));
  ASSERT_TRUE(pieces);
  EXPECT_EQ(pieces->count, 3);
  GeoCurvePtr line = NewLine({0, 0}, {1, 0});
  EXPECT_FALSE(ExplodePolyline(line.get(), nullptr));
}

TEST_F(CurveBuild, PartsAndSplineForms) {
  GeoCurvePtr line = NewLine({0, 0}, {2, 0});
  GeoCurvePtr spline = ToSplineCurve(line.get());
  ASSERT_TRUE(spline);
  EXPECT_EQ(spline->kind, GeoKindSpline);
  EXPECT_EQ(CurveSpline(spline.get())->order, 2);
  ExpectPoint(SplinePointAt(*CurveSpline(spline.get()), 0.25), 0.5, 0);

  // A quarter to three quarters of a line of length 2 is x 0.5 to 1.5, length 1. The length
  // between two parameters does not depend on their order, but a part with equal ends is refused.
  GeoParam from{0.25, 1, 0}, to{0.75, 1, 0};
  GeoCurvePtr part = CopyCurvePart(line.get(), &from, &to);
  ASSERT_TRUE(part);
  EXPECT_NEAR(GetCurveLength(part.get()), 1, 1e-12);
  EXPECT_NEAR(part->bounds.xmin, 0.5, 1e-12);
  EXPECT_NEAR(GetCurveLengthBetween(line.get(), &to, &from), 1, 1e-12);
  EXPECT_FALSE(CopyCurvePart(line.get(), &from, &from));

  // Circle, arc and polyline convert with the same parameter range and length.
  GeoCurvePtr circle = NewCircle({1, 1}, 2);
  GeoCurvePtr arc = NewArc({0, 0}, 1, 0, 1.5 * M_PI, 1);
  const GeoPoint pts[] = {{0, 0}, {2, 0}, {2, 2}};
  GeoCurvePtr poly = NewPolylineFromPoints(pts, 3);
  CurvePolyline(poly.get())->first.verts[1].bulge = 1;  // a half circle: split in two spans
  // Conversion must keep the parameter range, so that parameters found on the source stay usable
  // on the spline.
  for (GeoCurve* c : {circle.get(), arc.get(), poly.get()}) {
    GeoCurvePtr s = ToSplineCurve(c);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->start.t, c->start.t);
    EXPECT_EQ(s->end.t, c->end.t);
    EXPECT_NEAR(GetCurveLength(s.get()), GetCurveLength(c), 1e-3);
    GeoSpline* sp = CurveSpline(s.get());
    EXPECT_EQ(s->end.span, sp->n - 1);
  }
  // Nine poles are four quadratic quarter arcs sharing their end poles: 2 * 4 + 1.
  GeoCurvePtr spline9 = ToSplineCurve(circle.get());
  EXPECT_EQ(CurveSpline(spline9.get())->n, 9);

  // A spline inside its knot range keeps only that part.
  const GeoPoint wave[] = {{0, 0}, {1, 2}, {3, 3}, {4, 1}, {6, 0}};
  GeoCurvePtr open = NewInterpolatingSpline(wave, 5);
  // The trimmed range ends in span 5, one before the last. The result keeps the original parameter
  // values, so t 1.7 must give the same point on both splines.
  open->start = {0.5, 3, 0};
  open->end = {2.5, 5, 0};
  GeoCurvePtr inner = ToSplineCurve(open.get());
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->start.span, 3);
  EXPECT_EQ(inner->end.span, 5);
  ExpectPoint(SplinePointAt(*CurveSpline(inner.get()), 1.7), SplinePointAt(*CurveSpline(open.get()), 1.7).x,
              SplinePointAt(*CurveSpline(open.get()), 1.7).y, 1e-12);
  // A corner point holds one position with two directions and has no spline form.
  GeoCurvePtr corner = NewCornerPoint({1, 1}, {1, 0}, {0, 1});
  EXPECT_EQ(corner->bounds.xmin, 1);
  EXPECT_FALSE(ToSplineCurve(corner.get()));
}

}  // namespace
