/*
 * Checks offsets of lines, arcs, corner points, polylines and splines by a signed distance:
 * positive goes to the right of the direction of travel, negative to the left. OffsetSingleCurve
 * gives one new curve, or null where nothing is left to draw, while OffsetCurve appends pieces to
 * a list and returns a number that the tests compare with the expected piece count. Polylines may
 * break into several runs, and splines are cut where the offset would fold back on itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_offset_curve.h"
#include "geometry/kernel/geo_offset_polyline.h"
#include "geometry/kernel/geo_offset_spline.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"

namespace {

class OffsetCurveTest : public GeoToleranceTest {};

using CurveList = GeoOwningListPtr<FreeCurveData>;

// The list changes owner type here, from the one NewGeoList returns to CurveList. Pointers taken
// from it with ListFirstData are borrowed, so the returned list has to outlive them.
CurveList Offset(const GeoCurve* c, double d, int* count) {
  CurveList list(NewGeoList().release());
  *count = OffsetCurve(c, d, list.get());
  return list;
}

TEST_F(OffsetCurveTest, Lines) {
  struct Case {
    GeoPoint a, b;
    double d;
    GeoPoint ea, eb;
  };
  // The shift is d times the right-hand normal (dy, -dx) of the unit direction. In the third case
  // the direction (0, 1) has the normal (1, 0), so d = 0.5 moves x from 1 to 1.5.
  const Case cases[] = {
      {{0, 0}, {2, 0}, 1, {0, -1}, {2, -1}},
      {{0, 0}, {2, 0}, -1, {0, 1}, {2, 1}},
      {{1, 1}, {1, 3}, 0.5, {1.5, 1}, {1.5, 3}},
      {{3, 3}, {3, 3}, 1, {3, 3}, {3, 3}},  // no direction: stays
  };
  for (const Case& c : cases) {
    GeoCurvePtr line = NewLine(c.a, c.b);
    line->user = 77;
    GeoCurvePtr off = OffsetSingleCurve(line.get(), c.d);
    // Even the zero-length line must yield a curve, not null.
    ASSERT_TRUE(off);
    EXPECT_EQ(off->user, 77);
    GeoPoint s{}, e{};
    GetCurveStartPoint(off.get(), &s);
    GetCurveEndPoint(off.get(), &e);
    EXPECT_NEAR(s.x, c.ea.x, 1e-14);
    EXPECT_NEAR(s.y, c.ea.y, 1e-14);
    EXPECT_NEAR(e.x, c.eb.x, 1e-14);
    EXPECT_NEAR(e.y, c.eb.y, 1e-14);
  }
}

TEST_F(OffsetCurveTest, ArcsAndCorners) {
  // Counter-clockwise: the centre lies on the left, a positive offset grows it.
  GeoCurvePtr arc = NewArc({0, 0}, 1, 0, 1.5, 1);
  GeoCurvePtr grown = OffsetSingleCurve(arc.get(), 1);
  ASSERT_TRUE(grown);
  double r = 0;
  ASSERT_TRUE(CurveArcRadius(grown.get(), &r));
  EXPECT_NEAR(r, 2, 1e-12);
  EXPECT_FALSE(OffsetSingleCurve(arc.get(), -1));  // collapses onto its centre
  GeoCurvePtr half = OffsetSingleCurve(arc.get(), -0.5);
  ASSERT_TRUE(half);
  CurveArcRadius(half.get(), &r);
  EXPECT_NEAR(r, 0.5, 1e-12);

  GeoCurvePtr corner = NewCornerPoint({1, 1}, {1, 0}, {0, 1});
  // A corner has no extent of its own, so at distance zero there is no arc to return.
  EXPECT_FALSE(OffsetSingleCurve(corner.get(), 0));
  // The fill joins the offset ends of the two sides. The right normals of (1, 0) and (0, 1) are
  // (0, -1) and (1, 0), so the arc runs from (1, 0) to (2, 1) about the corner (1, 1).
  GeoCurvePtr fill = OffsetSingleCurve(corner.get(), 1);
  ASSERT_TRUE(fill);
  ASSERT_EQ(fill->kind, GeoKindArc);
  GeoPoint s{}, e{}, c{};
  GetCurveStartPoint(fill.get(), &s);
  GetCurveEndPoint(fill.get(), &e);
  CurveArcCentre(fill.get(), &c);
  EXPECT_NEAR(s.x, 1, 1e-12);
  EXPECT_NEAR(s.y, 0, 1e-12);
  EXPECT_NEAR(e.x, 2, 1e-12);
  EXPECT_NEAR(e.y, 1, 1e-12);
  EXPECT_NEAR(c.x, 1, 1e-12);
  EXPECT_NEAR(c.y, 1, 1e-12);
}

TEST_F(OffsetCurveTest, PolylineRectangle) {
  // Counter-clockwise rectangle 4 x 2: outward (+) gains quarter circles, inward stays one closed piece.
  const GeoPoint pts[] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}};
  GeoCurvePtr rect = NewPolylineFromPoints(pts, 5);
  int n = 0;
  CurveList copy = Offset(rect.get(), 0, &n);
  EXPECT_EQ(n, 1);

  CurveList out = Offset(rect.get(), 0.5, &n);
  ASSERT_EQ(n, 1);
  auto* poly = static_cast<GeoCurve*>(ListFirstData(out.get()));
  const GeoPolyline* pl = CurvePolyline(poly);
  // Four sides and four corner arcs make eight segments, and the repeated closing vertex makes
  // nine.
  EXPECT_EQ(pl->first.count, 9);
  int arcs = 0;
  for (int i = 0; i + 1 < pl->first.count; ++i)
    if (std::fabs(pl->first.verts[i].bulge) > 1e-9) {
      ++arcs;
      // A bulge is the tangent of a quarter of the sweep, so a quarter circle has tan((pi / 2) /
      // 4).
      EXPECT_NEAR(pl->first.verts[i].bulge, std::tan(M_PI / 8), 1e-12);
    }
  EXPECT_EQ(arcs, 4);

  CurveList in = Offset(rect.get(), -0.5, &n);
  ASSERT_EQ(n, 1);
  pl = CurvePolyline(static_cast<GeoCurve*>(ListFirstData(in.get())));
  ASSERT_EQ(pl->first.count, 5);
  const GeoPoint expect[] = {{0.5, 0.5}, {3.5, 0.5}, {3.5, 1.5}, {0.5, 1.5}, {0.5, 0.5}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(pl->first.verts[i].x, expect[i].x, 1e-12) << i;
    EXPECT_NEAR(pl->first.verts[i].y, expect[i].y, 1e-12) << i;
  }
}

TEST_F(OffsetCurveTest, PolylineRunsBreak) {
  // A U-turn offset to its inside: the run ends at the turn.
  const GeoPoint u[] = {{0, 0}, {4, 0}, {4, 0.5}, {0, 0.5}};
  GeoCurvePtr turn = NewPolylineFromPoints(u, 4);
  int n = 0;
  // The sides are 0.5 apart but each moves 1 inward, to y = 1 and y = -0.5, so the short side
  // between them would have to run backwards.
  CurveList pieces = Offset(turn.get(), -1, &n);
  EXPECT_GE(n, 2);
  // An arc segment tighter than the distance on its inner side is skipped.
  GeoVertex v[] = {{0, 0, 0}, {2, 0, 1}, {2, 1, 0}, {4, 1, 0}};
  GeoVertexArray chunk{v, 4, 4};
  GeoOwningListPtr<FreeBlock> dummy(nullptr);
  GeoList* list = NewGeoList().release();
  int made = OffsetVertexArrayToList(&chunk, -1, list);
  EXPECT_GE(made, 1);
  // These items are bare GeoPolyline records, not the GeoCurve items that Offset collects, so they
  // are freed one by one while the list can still be walked.
  for (void* p : GeoListRange(list)) FreePolylineGeom(static_cast<GeoPolyline*>(p));
  DeleteGeoList(list);

  GeoPoint out{};
  GeoPoint a{1, 0}, b{0, 1};
  // The offset sides lie on y = -1 and x = 1, which meet at (1, -1).
  ASSERT_TRUE(OffsetChainVertex({0, 0}, &a, &b, 1, &out));
  EXPECT_NEAR(out.x, 1, 1e-15);
  EXPECT_NEAR(out.y, -1, 1e-15);
  GeoPoint back{-1, 0};
  EXPECT_FALSE(OffsetChainVertex({0, 0}, &a, &back, 1, &out));  // the chain reverses
}

TEST_F(OffsetCurveTest, PolySplineMitred) {
  const GeoPoint pts[] = {{0, 0}, {2, 0}, {2, 2}};
  GeoCurvePtr poly = NewPolygonSplineCurve(pts, 3, nullptr);
  int n = 0;
  CurveList out = Offset(poly.get(), -1, &n);
  ASSERT_EQ(n, 1);
  const GeoSpline* s = CurveSpline(static_cast<GeoCurve*>(ListFirstData(out.get())));
  ASSERT_EQ(s->n, 3);
  // Poles are stored as three doubles each, so indices 3 and 4 are x and y of the middle pole. The
  // legs move to y = 1 and x = 1, which cross at (1, 1).
  EXPECT_NEAR(s->poles[3], 1, 1e-12);  // mitre of the left turn on its inner side
  EXPECT_NEAR(s->poles[4], 1, 1e-12);
}

TEST_F(OffsetCurveTest, SplineOffsetAccumulates) {
  const GeoPoint pts[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
  GeoCurvePtr spline = NewInterpolatingSpline(pts, 4);
  ASSERT_TRUE(spline);
  CurveSpline(spline.get())->offset = 0.5;
  GeoCurvePtr off = OffsetSingleCurve(spline.get(), 0.25);
  ASSERT_TRUE(off);
  const GeoSpline* a = CurveSpline(spline.get());
  const GeoSpline* b = CurveSpline(off.get());
  // A spline's offset is a distance kept beside its poles: 0.5 + 0.25 = 0.75, with the poles
  // themselves copied unchanged.
  EXPECT_DOUBLE_EQ(b->offset, 0.75);
  ASSERT_EQ(a->n, b->n);
  for (int i = 0; i < 3 * a->n; ++i) EXPECT_EQ(a->poles[i], b->poles[i]);
}

TEST_F(OffsetCurveTest, SplineSplitAtCusps) {
  // A parabola-like spline turning left with radius 0.5 at its apex.
  std::vector<GeoPoint> pts;
  for (int i = -4; i <= 4; ++i) pts.push_back({i / 4.0, (i / 4.0) * (i / 4.0)});
  GeoCurvePtr spline = NewInterpolatingSpline(pts.data(), static_cast<int>(pts.size()));
  ASSERT_TRUE(spline);
  struct Case {
    double d;
    int pieces;
  };
  // Negative distances go to the left, the inside of the bend.
  const Case cases[] = {{1, 1}, {-0.1, 1}, {-1, 2}, {-2, 2}};
  for (const Case& c : cases) {
    int n = 0;
    CurveList out = Offset(spline.get(), c.d, &n);
    EXPECT_EQ(n, c.pieces) << c.d;
    for (void* v : GeoListRange(out.get())) {
      auto* piece = static_cast<GeoCurve*>(v);
      const GeoSpline* s = CurveSpline(piece);
      // Inside every piece the offset stays regular: 1 + d * curvature > 0.
      for (int i = 1; i < 8; ++i) {
        GeoParam p{piece->start.t + (piece->end.t - piece->start.t) * i / 8, 0, 0};
        double k = 0;
        ASSERT_TRUE(GetSplineCurvature(s->poles, s->n, s->order, s->knots, 0, &p, &k));
        EXPECT_GT(1 + c.d * k, 0) << c.d;
      }
    }
  }
  // A straight spline gives the whole range for any distance.
  const GeoPoint line[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  GeoCurvePtr straight = NewInterpolatingSpline(line, 4);
  // With zero curvature the factor is 1 whatever the distance, so there is nothing to cut on
  // either side.
  for (double d : {-5.0, 5.0}) {
    int n = 0;
    CurveList out = Offset(straight.get(), d, &n);
    ASSERT_EQ(n, 1);
    auto* c = static_cast<GeoCurve*>(ListFirstData(out.get()));
    EXPECT_DOUBLE_EQ(c->start.t, straight->start.t);
    EXPECT_DOUBLE_EQ(c->end.t, straight->end.t);
  }
}

}  // namespace
