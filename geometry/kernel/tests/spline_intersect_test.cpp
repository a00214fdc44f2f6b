/*
 * Tests intersections at two levels: single spans given as raw homogeneous poles, and whole curves
 * passed through the general driver. Hits are gathered in a kernel list, copied into a vector and
 * then checked by evaluating both curves at the reported parameters, which avoids hard-coded
 * positions for curves with no simple closed form. In each hit, first belongs to the first
 * argument and second to the other, so swapping the arguments must swap the parameters too.
 */
#include "geometry/kernel/geo_spline_intersect.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_intersect.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_span_intersect.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

using SplineIntersect = GeoToleranceTest;

// Copies the records out of the untyped list, so the result does not depend on the list staying
// alive.
std::vector<GeoHit> Hits(const GeoList* list) {
  std::vector<GeoHit> out;
  for (void* d : GeoListRange(list)) out.push_back(*static_cast<GeoHit*>(d));
  return out;
}

GeoHitListPtr NewHitList() { return GeoHitListPtr(NewGeoList().release()); }

// A failed ASSERT here leaves only this helper; the calling test carries on with its next hit.
void ExpectOnBoth(const GeoCurve* a, const GeoCurve* b, const GeoHit& h, double tol = 1e-8) {
  GeoPoint pa, pb;
  ASSERT_TRUE(GetCurvePoint(a, h.first, &pa));
  ASSERT_TRUE(GetCurvePoint(b, h.second, &pb));
  EXPECT_LT(PointDistance(pa, h.point), tol);
  EXPECT_LT(PointDistance(pb, h.point), tol);
}

// Points of the figure eight x = cos t, y = sin t cos t, open at its ends.
GeoCurvePtr FigureEight() {
  std::vector<GeoPoint> pts;
  for (int i = 0; i <= 20; ++i) {
    // t runs from 0.4 to 2*pi - 0.4, which leaves the gap around t = 0. The crossing at (2, 0) is
    // passed twice, at t = pi/2 and 3*pi/2, where cos t is 0.
    const double t = 0.4 + (2 * M_PI - 0.8) * i / 20;
    pts.push_back({2 + std::cos(t), std::sin(t) * std::cos(t)});
  }
  return NewInterpolatingSpline(pts.data(), static_cast<int>(pts.size()));
}

TEST_F(SplineIntersect, SpansMeetingThemselvesAndEachOther) {
  // Two straight cubic spans crossing at their midpoints.
  const double a[] = {0, 0, 1, 1, 1, 1, 2, 2, 1, 3, 3, 1};
  const double b[] = {0, 3, 1, 1, 2, 1, 2, 1, 1, 3, 0, 1};
  GeoHitListPtr list = NewHitList();
  // Both spans have evenly spaced poles, so position is linear in t: a runs along y = x, b along y
  // = 3 - x, and they meet at (1.5, 1.5) for t = 0.5.
  ASSERT_EQ(IntersectSpans(a, 4, 0, 0, 1, 3, b, 4, 0, 0, 1, 3, list.get()), 1);
  GeoHit h = Hits(list.get())[0];
  EXPECT_NEAR(h.first.t, 0.5, 1e-9);
  EXPECT_NEAR(h.second.t, 0.5, 1e-9);
  EXPECT_EQ(h.order, 1);

  // Identical spans: their two ends, order -2; reversed: parameters swapped.
  GeoHitListPtr same = NewHitList();
  EXPECT_EQ(IntersectSpans(a, 4, 0, 0, 1, 3, a, 4, 0, 2, 3, 5, same.get()), 2);
  for (const GeoHit& e : Hits(same.get())) EXPECT_EQ(e.order, -2);
  const double rev[] = {3, 3, 1, 2, 2, 1, 1, 1, 1, 0, 0, 1};
  GeoHitListPtr reversed = NewHitList();
  ASSERT_EQ(IntersectSpans(a, 4, 0, 0, 1, 3, rev, 4, 0, 0, 1, 3, reversed.get()), 2);
  // The first hit is the shared point (0, 0), where a starts and rev ends, hence exactly 1.
  EXPECT_EQ(Hits(reversed.get())[0].second.t, 1);
  EXPECT_EQ(SameSpan(a, 4, 0, rev, 4, 0), -1);

  // Collinear straight spans sharing a stretch: its two ends.
  const double c[] = {1, 1, 1, 2, 2, 1, 3, 3, 1, 4, 4, 1};
  GeoHitListPtr overlap = NewHitList();
  // a covers (0, 0) to (3, 3) and c covers (1, 1) to (4, 4), so the shared stretch runs from (1,
  // 1) to (3, 3).
  ASSERT_EQ(IntersectSpans(a, 4, 0, 0, 1, 3, c, 4, 0, 0, 1, 3, overlap.get()), 2);
  for (const GeoHit& e : Hits(overlap.get())) EXPECT_EQ(e.order, -2);

  // A looping cubic: one self-intersection, the joint of its halves not counted.
  const double loop[] = {0, 0, 1, 3, 2, 1, -1, 2, 1, 2, 0, 1};
  GeoHitListPtr self = NewHitList();
  ASSERT_EQ(SelfIntersectSpan(loop, 4, 0, 0, 1, 3, self.get()), 1);
  GeoHit s = Hits(self.get())[0];
  // The poles mirror about x = 1, so the crossing has parameters t and 1 - t, about 0.173 and
  // 0.827. Nearly equal values would mean a point reported against itself.
  EXPECT_GT(std::fabs(s.first.t - s.second.t), 0.1);

  EXPECT_EQ(SegmentsCross({0, 0}, {1, 0}, {1, 0}, {2, 0}), 1);  // collinear, end to end
  // Collinear segments still have to overlap; here x = 1 to 1.5 is empty.
  EXPECT_EQ(SegmentsCross({0, 0}, {1, 0}, {1.5, 0}, {2, 0}), 0);
  EXPECT_EQ(SegmentsCross({0, 0}, {1, 1}, {0, 1}, {1, 0}), 1);
}

TEST_F(SplineIntersect, FigureEightHasOneSelfHit) {
  GeoCurvePtr eight = FigureEight();
  ASSERT_TRUE(eight);
  GeoHitListPtr list = NewHitList();
  ASSERT_EQ(SelfIntersectCurve(eight.get(), list.get()), 1);
  GeoHit h = Hits(list.get())[0];
  // Neither passage through the centre is a sample point, so the interpolated curve only comes
  // near (2, 0) and the tolerance is loose.
  EXPECT_NEAR(h.point.x, 2, 1e-3);
  EXPECT_NEAR(h.point.y, 0, 1e-3);
  ExpectOnBoth(eight.get(), eight.get(), h);
  EXPECT_GT(std::fabs(h.first.t - h.second.t), 0.5);
}

TEST_F(SplineIntersect, DriverWithSplines) {
  const GeoPoint wave[] = {{0, 0}, {1, 1}, {2, -1}, {3, 1}, {4, 0}};
  GeoCurvePtr spline = NewInterpolatingSpline(wave, 5);
  struct Case {
    const char* name;
    GeoCurvePtr other;
    int minHits;
  };
  std::vector<Case> cases;
  cases.push_back({"line", NewLine({-1, 0.1}, {5, 0.1}), 4});
  cases.push_back({"circle", NewCircle({2, 0}, 1), 2});
  cases.push_back({"arc", NewArc({2, 0}, 1, 0, M_PI, 1), 1});
  const GeoPoint zig[] = {{0, -1}, {4, 1}};
  cases.push_back({"polyline", NewPolylineFromPoints(zig, 2), 3});
  cases.push_back({"ellipse", NewEllipse({2, 0}, 1.5, 0.5, 0), 2});
  const GeoPoint other[] = {{0, 0.5}, {2, 0.6}, {4, 0.4}};
  cases.push_back({"spline", NewInterpolatingSpline(other, 3), 2});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pair is run in both orders, since the driver must return parameters in the order of its
    // arguments whichever curve is the spline.
    for (bool swap : {false, true}) {
      const GeoCurve* a = swap ? c.other.get() : spline.get();
      const GeoCurve* b = swap ? spline.get() : c.other.get();
      GeoHitListPtr list = NewHitList();
      const int n = IntersectCurves(a, b, list.get());
      EXPECT_GE(n, c.minHits);
      EXPECT_EQ(n, list->count);
      for (const GeoHit& h : Hits(list.get())) ExpectOnBoth(a, b, h);
    }
  }

  // The line parameter is a fraction of the segment.
  GeoCurvePtr line = NewLine({-1, 0}, {5, 0});
  GeoHitListPtr list = NewHitList();
  ASSERT_GT(IntersectSplineLine(*CurveSpline(spline.get()), spline->start, spline->end, *CurveLine(line.get()),
                                list.get()),
            0);
  for (const GeoHit& h : Hits(list.get())) {
    // The line goes from x = -1 to x = 5, so t = 0.5 stands for x = 2.
    EXPECT_NEAR(-1 + 6 * h.second.t, h.point.x, 1e-9);
    EXPECT_EQ(h.second.span, 1);
  }

  // A circle met away from the arc's range keeps its circle parameter.
  GeoCurvePtr arc = NewArc({2, 0}, 1, 0, M_PI / 2, 1);
  GeoHitListPtr raw = NewHitList();
  // The pairwise call does not limit hits to the arc, so a caller that wants only points on the
  // arc has to drop the others itself.
  ASSERT_GE(IntersectCurvePair(spline.get(), arc.get(), raw.get()), 2);
  bool beyond = false;
  for (const GeoHit& h : Hits(raw.get())) beyond = beyond || h.second.t > 1;
  EXPECT_TRUE(beyond);
}

TEST_F(SplineIntersect, RandomSplinesHitsLieOnBoth) {
  TestRandom rnd(77);
  for (int round = 0; round < 6; ++round) {
    std::vector<GeoPoint> pa(6), pb(5);
    for (int i = 0; i < 6; ++i) pa[i] = {i * 1.0, rnd.Uniform(-2, 2)};
    for (int i = 0; i < 5; ++i) pb[i] = {rnd.Uniform(0, 5), i * 1.0 - 2};
    GeoCurvePtr a = NewInterpolatingSpline(pa.data(), 6), b = NewInterpolatingSpline(pb.data(), 5);
    GeoHitListPtr list = NewHitList();
    const int n = IntersectCurves(a.get(), b.get(), list.get());
    ASSERT_GE(n, 1) << round;  // a graph over x and one over y always cross
    std::vector<GeoHit> hits = Hits(list.get());
    // Compares each pair of hits once. Two hits are duplicates only if both parameters agree; one
    // shared parameter alone can be a genuine second passage.
    for (size_t i = 0; i < hits.size(); ++i) {
      ExpectOnBoth(a.get(), b.get(), hits[i]);
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(std::fabs(hits[i].first.t - hits[j].first.t) <= GeoEps &&
                     std::fabs(hits[i].second.t - hits[j].second.t) <= GeoEps);
    }
  }
}

}  // namespace
