/*
 * Checks how lines, arcs, polylines, ellipses and splines become lists of points within a chord
 * tolerance. The flattening calls append points, and on request their parameters, to the caller's
 * arrays from count onward, stop at the given capacity, and report through resume where the range
 * was left. The tests climb from a single arc segment through whole arcs and polylines to
 * SampleCurve, which takes a position that each call moves on until it returns true. Arcs and
 * circles are also run backward and must give the same points reversed.
 */
#include "geometry/kernel/geo_curve_flatten.h"

#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"

namespace {

using Flatten = GeoToleranceTest;

GeoPoint SegPoint(const GeoArc& arc, double t) {
  GeoPoint p;
  SegPointAndTangent(arc, t, &p, nullptr);
  return p;
}

// The largest distance from the arc's circle of a chord's midpoint.
double WorstSagitta(const std::vector<GeoPoint>& pts, const GeoPoint& centre, double r) {
  double worst = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    GeoPoint m{(pts[i - 1].x + pts[i].x) / 2, (pts[i - 1].y + pts[i].y) / 2};
    // A chord's midpoint lies inside the circle by the sagitta, so radius minus distance is the
    // chord's error. With fewer than two points the loop does not run and the result is 0.
    worst = std::max(worst, r - PointDistance(m, centre));
  }
  return worst;
}

TEST_F(Flatten, HalfCirclePieceCountFollowsTheFormula) {
  // Chord 2, bulge 1, tol 0.01: omega = sqrt(2 * 0.01 / (2 * 2)), n = trunc(pi / (2 asin(omega)) + 1).
  const GeoArc half{1, 0, 1, -1, 0, 0};
  // With these numbers omega is sqrt(0.005) = 0.0707, twice its arcsine is 0.1415, and pi / 0.1415
  // + 1 = 23.2, which truncates to 23.
  const int expected = static_cast<int>(M_PI / (2 * std::asin(std::sqrt(0.005))) + 1);
  EXPECT_EQ(expected, 23);
  EXPECT_EQ(ArcSegmentPieceCount(half, 0.01), expected);

  std::vector<GeoPoint> pts(64);
  std::vector<GeoParam> params(64);
  int count = 0;
  double resume = -1;
  ASSERT_TRUE(FlattenArcSegment(half, 0, 1, 0, 0.01, true, pts.data(), params.data(), 64, &count, &resume));
  // 23 pieces have 24 end points. This must hold before the loops below index by count.
  ASSERT_EQ(count, expected + 1);
  EXPECT_EQ(resume, 1);
  pts.resize(count);
  for (int i = 0; i < count; ++i) {
    EXPECT_NEAR(PointDistance(pts[i], {0, 0}), 1, 1e-12);
    GeoPoint at = SegPoint(half, params[i].t);  // parameters name the points written
    EXPECT_NEAR(at.x, pts[i].x, 1e-12);
    EXPECT_NEAR(at.y, pts[i].y, 1e-12);
    if (i > 0) {
      EXPECT_GT(params[i].t, params[i - 1].t);
    }
  }
  EXPECT_LE(WorstSagitta(pts, {0, 0}, 1), 0.01);
  // The comparison is exact, unlike the 1e-12 used for the other points: the last point has to be
  // the stored end itself, since an evaluated one could be off by a rounding error.
  EXPECT_EQ(pts.back().x, -1);

  // Backward: the same points in reverse order.
  std::vector<GeoPoint> back(64);
  std::vector<GeoParam> backParams(64);
  int n2 = 0;
  // The range is still given as 0 to 1; for a segment the flag alone turns the direction, and a
  // finished backward run leaves resume at the lower end.
  ASSERT_TRUE(FlattenArcSegment(half, 0, 1, 0, 0.01, false, back.data(), backParams.data(), 64, &n2, &resume));
  ASSERT_EQ(n2, count);
  EXPECT_EQ(resume, 0);
  for (int i = 0; i < count; ++i) {
    EXPECT_NEAR(back[i].x, pts[count - 1 - i].x, 1e-12);
    EXPECT_NEAR(backParams[i].t, params[count - 1 - i].t, 1e-12);
  }
}

TEST_F(Flatten, SmallCasesAndFullArrays) {
  GeoPoint pts[8];
  GeoParam params[8];
  double resume = -1;
  int count = 0;
  // A chord within GeoAbsTol gives its two ends.
  const GeoArc tiny{0, 0, 0.5, 1e-12, 0, 0};
  EXPECT_TRUE(FlattenArcSegment(tiny, 0, 1, 0, 1e-6, true, pts, params, 8, &count, &resume));
  EXPECT_EQ(count, 2);

  // Capacity 1: the first point, and the next call begins at the start again.
  const GeoArc quarter{1, 0, std::tan(M_PI / 8), 0, 1, 0};
  count = 0;
  // The span number 3 is added to the segment's own 0 to 1, so parameters and resume run from 3 to
  // 4 here.
  EXPECT_FALSE(FlattenArcSegment(quarter, 0, 1, 3, 0.001, true, pts, params, 1, &count, &resume));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(resume, 3);
  EXPECT_EQ(params[0].span, 3);
  // count is still 1 from the call above, so there is no room at all. Calls continue from count,
  // which is why it is set to 0 wherever the array is to be filled afresh.
  EXPECT_FALSE(FlattenArcSegment(quarter, 0, 1, 3, 0.001, true, pts, params, 1, &count, &resume));
  EXPECT_EQ(resume, 3);  // full on entry
  count = 0;
  EXPECT_FALSE(FlattenArcSegment(quarter, 0, 1, 3, 0.001, false, pts, params, 1, &count, &resume));
  EXPECT_EQ(resume, 4);  // backward starts at the upper end

  // Lines write their two ends.
  const GeoLine line{0, 0, 4, 0};
  count = 0;
  // A quarter of the way from x 0 to x 4 is x 1. The far end has t 1 and carries span 1, not 0.
  EXPECT_TRUE(FlattenLine(line, 0.25, 1, pts, params, 8, &count, &resume));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(pts[0].x, 1);
  EXPECT_EQ(pts[1].x, 4);
  EXPECT_EQ(params[1].span, 1);

  // A point arc writes its centre twice.
  GeoCurvePtr dot = NewArc({2, 3}, 0, 0, M_PI, 1);
  count = 0;
  EXPECT_TRUE(FlattenArcCurve(*CurveArc(dot.get()), 0, 1, 0.01, true, pts, params, 8, &count, &resume));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(pts[1].x, 2);
  EXPECT_EQ(pts[1].y, 3);
}

TEST_F(Flatten, CircleAcrossTheStoredHalfAndItsComplement) {
  GeoCurvePtr circle = NewCircle({0, 0}, 2);
  const GeoArc& arc = *CurveArc(circle.get());
  std::vector<GeoPoint> pts(200);
  std::vector<GeoParam> params(200);
  int count = 0;
  double resume = 0;
  // A full circle runs from 0 to 2: the stored half covers 0 to 1 and its complement 1 to 2. The
  // range 0.5 to 1.5 therefore goes from the top through (-2, 0) to the bottom and crosses the
  // joint at t 1.
  ASSERT_TRUE(FlattenArcCurve(arc, 0.5, 1.5, 0.001, true, pts.data(), params.data(), 200, &count, &resume));
  EXPECT_EQ(resume, 1.5);
  int joints = 0;
  for (int i = 0; i < count; ++i) {
    EXPECT_NEAR(PointDistance(pts[i], {0, 0}), 2, 1e-12);
    // The joint itself, t 1, counts as the start of the complement, so its span is 1.
    EXPECT_EQ(params[i].span, params[i].t < 1 ? 0 : 1);
    if (i > 0) {
      EXPECT_GT(params[i].t, params[i - 1].t);  // the joint is not repeated
    }
    if (std::fabs(params[i].t - 1) < 1e-15) ++joints;
  }
  EXPECT_EQ(joints, 1);
  EXPECT_NEAR(pts[0].x, 0, 1e-12);  // t 0.5: top of the circle
  EXPECT_NEAR(pts[count - 1].y, -2, 1e-12);

  // Backward over the same range gives the same points reversed.
  std::vector<GeoPoint> back(200);
  int n2 = 0;
  // For a whole curve the range is given in the direction of travel, from 1.5 down to 0.5, and the
  // flag has to agree with it. The parameter array may be null when the caller needs points alone.
  ASSERT_TRUE(FlattenArcCurve(arc, 1.5, 0.5, 0.001, false, back.data(), nullptr, 200, &n2, &resume));
  ASSERT_EQ(n2, count);
  for (int i = 0; i < count; ++i) EXPECT_NEAR(PointDistance(back[i], pts[count - 1 - i]), 0, 1e-12);
}

TEST_F(Flatten, PolylineJointsAndChunks) {
  const GeoPoint corners[] = {{0, 0}, {1, 0}, {1, 1}};
  GeoCurvePtr poly = NewPolylineFromPoints(corners, 3);
  GeoPoint pts[8];
  GeoParam params[8];
  int count = 0;
  double resume = 0;
  ASSERT_TRUE(FlattenPolyline(*CurvePolyline(poly.get()), 0, 2, 0.01, true, pts, params, 8, &count, &resume));
  ASSERT_EQ(count, 3);  // the middle vertex once
  EXPECT_EQ(pts[1].x, 1);
  // The end vertex has t 2 but stays on span 1, the last segment, because no segment starts there.
  EXPECT_EQ(params[2].t, 2);
  EXPECT_EQ(params[2].span, 1);

  count = 0;
  // Parameter 1.5 is halfway up the second segment, (1, 0.5), and 0.5 is halfway along the first,
  // (0.5, 0), with the vertex (1, 0) between them. These values are exact in binary, so they can
  // be compared with EXPECT_EQ.
  ASSERT_TRUE(FlattenPolyline(*CurvePolyline(poly.get()), 1.5, 0.5, 0.01, false, pts, params, 8, &count, &resume));
  ASSERT_EQ(count, 3);
  EXPECT_EQ(pts[0].y, 0.5);
  EXPECT_EQ(pts[1].x, 1);
  EXPECT_EQ(pts[1].y, 0);
  EXPECT_EQ(pts[2].x, 0.5);
  EXPECT_EQ(resume, 0.5);
}

TEST_F(Flatten, ARangeThatIsNoNumberGivesNoPoints) {
  const GeoPoint corners[] = {{0, 0}, {1, 0}, {1, 1}};
  GeoCurvePtr poly = NewPolylineFromPoints(corners, 3);
  GeoPoint pts[8];
  GeoParam params[8];
  const double nan = std::nan("");
  for (bool forward : {true, false}) {
    for (auto range : {std::pair{nan, 2.0}, std::pair{0.0, nan}, std::pair{nan, nan}}) {
      int count = 0;
      double resume = 0;
      // Each comparison with NaN is false, so a loop that waits to pass the end of the range would
      // not stop by itself. The result must be true with no points, since false would ask the
      // caller to come back for more.
      EXPECT_TRUE(FlattenPolyline(*CurvePolyline(poly.get()), range.first, range.second, 0.01, forward, pts, params, 8,
                                  &count, &resume));
      EXPECT_EQ(count, 0);
    }
  }
}

// Samples a curve through a small buffer; each call's first point repeats
// the previous call's last one, which the concatenation drops.
std::vector<GeoPoint> SampleInChunks(const GeoCurve* curve, int capacity, double tol, bool forward,
                                     std::vector<GeoParam>* paramsOut, int* calls) {
  std::vector<GeoPoint> all;
  std::vector<GeoPoint> buf(capacity);
  std::vector<GeoParam> params(capacity);
  // Sampling starts at the end of the curve that matches the direction; after that SampleCurve
  // moves position itself.
  GeoParam position = forward ? curve->start : curve->end;
  *calls = 0;
  for (;;) {
    int written = 0;
    // Because a chunk opens with a repeated point, capacity must be at least 2 for the loop to
    // advance.
    bool done = SampleCurve(curve, nullptr, &position, tol, forward, buf.data(), params.data(), capacity, &written);
    ++*calls;
    for (int i = 0; i < written; ++i) {
      if (!all.empty() && i == 0) {
        EXPECT_NEAR(PointDistance(all.back(), buf[0]), 0, 1e-9);
        continue;
      }
      all.push_back(buf[i]);
      paramsOut->push_back(params[i]);
    }
    // The limit on calls turns a position that no longer moves into a failed test instead of an
    // endless loop.
    if (done || *calls > 1000) break;
  }
  return all;
}

TEST_F(Flatten, SampleCurveResumesChunkByChunk) {
  const GeoPoint through[] = {{0, 0}, {1, 2}, {3, 1}, {4, 3}, {6, 0}};
  const GeoPoint verts[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  GeoCurvePtr poly = NewPolylineFromPoints(verts, 4);
  PolylineAddArc(poly.get(), {-1, 1}, {0, 0});
  std::vector<GeoCurvePtr> curves;
  curves.push_back(NewCircle({1, 1}, 3));
  curves.push_back(NewInterpolatingSpline(through, 5));
  curves.push_back(NewEllipse({0, 0}, 3, 1, 0.4));
  curves.push_back(std::move(poly));
  for (const GeoCurvePtr& c : curves) {
    ASSERT_TRUE(c);
    SCOPED_TRACE(c->kind);
    for (bool forward : {true, false}) {
      std::vector<GeoParam> bigParams, smallParams;
      int bigCalls = 0, smallCalls = 0;
      std::vector<GeoPoint> whole = SampleInChunks(c.get(), 4096, 1e-3, forward, &bigParams, &bigCalls);
      // Five places hold at most four new points per later call, so each curve needs several calls
      // and the resume position is put to use.
      std::vector<GeoPoint> chunked = SampleInChunks(c.get(), 5, 1e-3, forward, &smallParams, &smallCalls);
      EXPECT_EQ(bigCalls, 1);
      EXPECT_GT(smallCalls, 3);
      GeoPoint first, last;
      GetCurveStartPoint(c.get(), &first);
      GetCurveEndPoint(c.get(), &last);
      if (!forward) std::swap(first, last);
      for (const auto* pts : {&whole, &chunked}) {
        EXPECT_NEAR(PointDistance(pts->front(), first), 0, 1e-9);
        EXPECT_NEAR(PointDistance(pts->back(), last), 0, 1e-9);
      }
      // Every point lies on the curve at its parameter, parameters run one way.
      for (size_t i = 0; i < chunked.size(); ++i) {
        GeoPoint at;
        ASSERT_TRUE(GetCurvePoint(c.get(), smallParams[i], &at));
        EXPECT_NEAR(PointDistance(at, chunked[i]), 0, 1e-7);
        if (i > 0) {
          // A rising parameter is expected exactly when sampling forward, across chunk borders
          // too.
          EXPECT_EQ(smallParams[i].t > smallParams[i - 1].t, forward) << i;
        }
      }
      // Both samplings keep every chord within the tolerance.
      for (size_t i = 1; i < chunked.size(); ++i) {
        GeoParam mid{(smallParams[i].t + smallParams[i - 1].t) / 2, smallParams[i].span, 0};
        GeoPoint m;
        GetCurvePoint(c.get(), mid, &m);
        GeoPoint chordMid;
        MidPoint(chunked[i - 1], chunked[i], &chordMid);
        // The bound is twice the tolerance because the point at the middle parameter need not lie
        // opposite the middle of the chord when the curve is not evenly parametrised.
        EXPECT_LT(PointDistance(m, chordMid), 2e-3);
      }
    }
  }
}

}  // namespace
