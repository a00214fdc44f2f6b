/*
 * Moves, turns, mirrors, scales and affinely maps curves of several kinds, then compares
 * coordinates, bounds and bulges with values worked out by hand. The maps change the curve in
 * place and return the same pointer, or null when the map cannot be applied; the copy functions
 * leave their source alone. Two rules run through the tests: a reflection turns the sign of a
 * bulge or offset, and a spline's offset grows with the scale.
 */
#include "geometry/kernel/geo_curve_transform.h"

#include <cmath>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

using CurveTransform = GeoToleranceTest;

void ExpectPoint(const GeoPoint& p, double x, double y, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST_F(CurveTransform, RigidMapsOfEveryKind) {
  const GeoPoint pts[] = {{0, 0}, {2, 0}, {2, 2}};
  GeoCurvePtr curves[] = {NewLine({1, 0}, {2, 0}), NewArc({0, 0}, 1, 0, M_PI / 2, 1), NewPolylineFromPoints(pts, 3),
                          NewEllipse({0, 0}, 2, 1, 0), NewCornerPoint({1, 0}, {1, 0}, {0, 1})};
  for (GeoCurvePtr& c : curves) {
    SCOPED_TRACE(c->kind);
    // The parameter range is saved first because a rigid map must move the geometry without
    // changing where the curve starts and ends on it.
    GeoParam start = c->start, end = c->end;
    ASSERT_EQ(RotateCurve(c.get(), {0, 0}, M_PI / 2), c.get());
    ASSERT_EQ(TranslateCurve(c.get(), {10, 0}), c.get());
    EXPECT_EQ(c->start.t, start.t);
    EXPECT_EQ(c->end.t, end.t);
    // The polyline reaches furthest: (2, 2) turns to (-2, 2) and moves to (8, 2), which the mirror
    // then takes to (12, 2), the limit checked below.
    EXPECT_GE(c->bounds.xmin, 8 - 1e-12);  // everything moved right of x = 8
    GeoLine axis{10, -5, 10, 5};            // the vertical through x = 10
    ASSERT_EQ(MirrorCurveByLine(c.get(), axis), c.get());
    EXPECT_LE(c->bounds.xmax, 12 + 1e-12);
  }
  // The line (1, 0)-(2, 0) went to (0, 1)-(0, 2), then (10, 1)-(10, 2), and stays on the mirror line.
  ExpectPoint({CurveLine(curves[0].get())->x1, CurveLine(curves[0].get())->y1}, 10, 2);
  // The counter-clockwise quarter turns clockwise in the mirror.
  EXPECT_LT(CurveArc(curves[1].get())->bulge, 0);
  EXPECT_LT(CurvePolyline(curves[2].get())->first.verts[0].x, 10 + 1e-12);
  GeoCorner* corner = CurveCorner(curves[4].get());
  ExpectPoint({corner->x, corner->y}, 10, 1);
  ExpectPoint({corner->dx1, corner->dy1}, 1, 0);  // (0, 1) turned to (-1, 0), mirrored to (1, 0)
  // A line whose ends coincide has no direction to mirror in, so the call returns null.
  GeoLine empty{1, 1, 1, 1};
  EXPECT_FALSE(MirrorCurveByLine(curves[0].get(), empty));
}

TEST_F(CurveTransform, ScalingKeepsArcsAndScalesOffsets) {
  GeoCurvePtr arc = NewArc({1, 0}, 1, 0, M_PI / 2, 1);
  double bulge = CurveArc(arc.get())->bulge;
  // The arc runs from (2, 0) to (1, 1). A negative factor in the plane is a half turn, not a
  // reflection, so the bulge keeps its sign as well as its size.
  ScaleCurve(arc.get(), {0, 0}, -1);  // a half turn about the origin
  ExpectPoint(SegStart(*CurveArc(arc.get())), -2, 0);
  ExpectPoint(SegEnd(*CurveArc(arc.get())), -1, -1);
  EXPECT_EQ(CurveArc(arc.get())->bulge, bulge);

  GeoCurvePtr circle = NewEllipse({0, 0}, 1, 1, 0);
  CurveSpline(circle.get())->offset = 0.5;
  // The break points are computed before scaling so that the -1 below shows the stored ones were
  // dropped; otherwise the count could have been -1 all along.
  ASSERT_GE(GetSplineBreakPoints(CurveSpline(circle.get())), 0);
  ScaleCurve(circle.get(), {0, 0}, 2);
  GeoSpline* s = CurveSpline(circle.get());
  EXPECT_EQ(s->offset, 1.0);
  EXPECT_EQ(s->breakCount, -1);  // curvature values changed
  GeoParam p{0.3, 2, 0};
  GeoPoint point;
  ASSERT_TRUE(GetSplinePointAndTangent(s->poles, s->n, s->order, s->knots, s->offset, &p, &point, nullptr));
  EXPECT_NEAR(std::hypot(point.x, point.y), 3, 1e-12);  // 2 * (1 + 0.5)
}

TEST_F(CurveTransform, AffineMaps) {
  // The six numbers are two rows, x' = 2x + 0y + 0 and y' = 0x + 1y + 0.
  GeoAffine stretch{2, 0, 0, 0, 1, 0};
  GeoCurvePtr circle = NewCircle({0, 0}, 1);
  ASSERT_EQ(TransformCurveAffine(circle.get(), stretch), circle.get());
  // Unequal scales make an ellipse, which an arc record cannot hold, so the geometry is replaced
  // by a conic spline. The range 0 to 2 is kept, with a quarter turn every 0.5.
  EXPECT_EQ(circle->kind, GeoKindConic);
  EXPECT_EQ(circle->start.t, 0);
  EXPECT_EQ(circle->end.t, 2);
  EXPECT_EQ(circle->end.span, 8);
  GeoSpline* s = CurveSpline(circle.get());
  const double expected[][3] = {{0, 2, 0}, {0.5, 0, 1}, {1, -2, 0}, {1.5, 0, -1}};
  for (const auto& e : expected) ExpectPoint(SplinePointAt(*s, e[0]), e[1], e[2]);
  GeoPoint c;
  double a, b, angle;
  ASSERT_TRUE(QuerySplineCurve(circle.get(), &c, &a, &b, &angle));
  EXPECT_NEAR(a, 2, 1e-9);
  EXPECT_NEAR(b, 1, 1e-9);

  // Equal scales with a shift, x' = 2x + 1 and y' = 2y - 1: the circle stays an arc, and its left
  // edge lies at 1 - 2 = -1.
  GeoAffine twice{2, 0, 1, 0, 2, -1};
  GeoCurvePtr round = NewCircle({0, 0}, 1);
  ASSERT_TRUE(TransformCurveAffine(round.get(), twice));
  EXPECT_EQ(round->kind, GeoKindArc);
  EXPECT_NEAR(SegRadius(*CurveArc(round.get())), 2, 1e-12);
  EXPECT_NEAR(round->bounds.xmin, -1, 1e-12);

  // A reflection reverses the arc's turn.
  GeoAffine flip{1, 0, 0, 0, -1, 0};
  GeoCurvePtr arc = NewArc({0, 0}, 1, 0, M_PI / 2, 1);
  ASSERT_TRUE(TransformCurveAffine(arc.get(), flip));
  EXPECT_LT(CurveArc(arc.get())->bulge, 0);

  // An offset spline takes conformal maps only; its offset follows the scale and the side.
  GeoCurvePtr offset = NewEllipse({0, 0}, 1, 1, 0);
  CurveSpline(offset.get())->offset = 0.5;
  // Stretching an offset curve does not give the offset of the stretched curve, so no single
  // offset value could describe the result. The refusal must come before any pole is changed.
  EXPECT_FALSE(TransformCurveAffine(offset.get(), stretch));
  EXPECT_EQ(CurveSpline(offset.get())->poles[0], 1);  // unchanged
  GeoAffine flipTwice{2, 0, 0, 0, -2, 0};
  ASSERT_TRUE(TransformCurveAffine(offset.get(), flipTwice));
  // Scale 2 doubles 0.5 to 1, and the reflection moves the offset to the other side, giving -1.
  EXPECT_EQ(CurveSpline(offset.get())->offset, -1);
}

TEST_F(CurveTransform, Copies) {
  GeoCurvePtr line = NewLine({0, 0}, {1, 0});
  GeoCurvePtr moved = TranslatedCopy(line.get(), {0, 3});
  // The last two arguments are the cosine and sine of the angle, so 0, 1 is an exact quarter turn.
  GeoCurvePtr turned = RotatedCopy(line.get(), {0, 0}, 0, 1);
  EXPECT_EQ(CurveLine(line.get())->y0, 0);
  EXPECT_EQ(CurveLine(moved.get())->y0, 3);
  ExpectPoint({CurveLine(turned.get())->x1, CurveLine(turned.get())->y1}, 0, 1);
  EXPECT_EQ(turned->bounds.ymax, 1);
}

}  // namespace
