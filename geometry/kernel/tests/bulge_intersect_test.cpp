/*
 * Checks where two bulge segments, or a segment and a line, meet, on cases worked out by hand and
 * on random pairs. A bulge is the tangent of a quarter of the sweep, so 0 is straight and 1 is a
 * half circle running counterclockwise. Crossings and tangencies come from one routine, which
 * answers -1 when both segments lie on the same circle or line; a second routine then gives the
 * ends of the shared part. Orders tell the outcomes apart: 1 for a crossing, 2 for a tangency, -1
 * for a shared end point and -2 for an end of a shared stretch.
 */
#include "geometry/kernel/geo_bulge_intersect.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

using BulgeIntersect = GeoToleranceTest;

// The sixth member of GeoArc is set to 0 throughout; the tests vary just the ends and the bulge.
GeoArc Arc(double x0, double y0, double bulge, double x1, double y1) { return GeoArc{x0, y0, bulge, x1, y1, 0}; }

GeoPoint At(const GeoArc& arc, double t) {
  GeoPoint p;
  SegPointAndTangent(arc, t, &p, nullptr);
  return p;
}

// Entry i of each array describes the same hit: its parameter on either segment, its point and its
// order. Only the first n entries mean anything, and n can be -1, so check it before indexing.
struct Hits {
  double t1[2], t2[2];
  GeoPoint points[2];
  int orders[2];
  int n;
};

// The arrays start zeroed, so entries past the count read as 0 rather than garbage.
Hits Intersect(const GeoArc& a, const GeoArc& b) {
  Hits h{};
  h.n = IntersectBulgeSegments(a, b, h.t1, h.t2, h.points, h.orders);
  return h;
}

Hits Overlap(const GeoArc& a, const GeoArc& b) {
  Hits h{};
  h.n = OverlapBulgeSegments(a, b, h.t1, h.t2, h.points, h.orders);
  return h;
}

TEST_F(BulgeIntersect, TangentContactsHaveOrderTwo) {
  const GeoArc lowerHalf = Arc(0, 0, 1, 2, 0);  // through (1, -1)
  struct Case {
    const char* name;
    GeoArc other;
  } cases[] = {
      {"long tangent segment", Arc(-1, -1, 0, 3, -1)},
      {"short tangent segment", Arc(0.5, -1, 0, 1.5, -1)},
      {"touching circle", Arc(2, -2, 1, 0, -2)},   // upper half of the circle about (1, -2)
      {"inner touching arc", Arc(0.5, -0.5, 1, 1.5, -0.5)},  // lower half of radius 1/2 about (1, -1/2)
  };
  for (const Case& c : cases) {
    // Each pair runs both ways round, so the parameter on the half circle is read from t2 when it
    // was passed second.
    for (bool swapped : {false, true}) {
      Hits h = swapped ? Intersect(c.other, lowerHalf) : Intersect(lowerHalf, c.other);
      ASSERT_EQ(h.n, 1) << c.name << " " << swapped;
      EXPECT_EQ(h.orders[0], 2) << c.name;
      // At a tangency x is poorly determined: the circle is y = -1 + e * e / 2 near the contact,
      // so an error e of 1e-6 in x moves y by just 5e-13. Hence the looser tolerance on x and on
      // the parameter.
      EXPECT_NEAR(h.points[0].x, 1, 1e-6) << c.name;
      EXPECT_NEAR(h.points[0].y, -1, 1e-10) << c.name;
      double onHalf = swapped ? h.t2[0] : h.t1[0];
      EXPECT_NEAR(onHalf, 0.5, 1e-6) << c.name;
    }
  }
  double t1[2], t2[2];
  GeoPoint pts[2];
  int orders[2];
  // The line is given by x from 5 to 7, so the contact at x = 1 has parameter (1 - 5) / 2 = -2.
  ASSERT_EQ(IntersectBulgeSegmentLine(lowerHalf, GeoLine{5, -1, 7, -1}, t1, t2, pts, orders), 1);
  EXPECT_EQ(orders[0], 2);
  EXPECT_NEAR(t1[0], 0.5, 1e-6);
  EXPECT_NEAR(t2[0], -2, 1e-6);  // the line parameter is not clipped
}

TEST_F(BulgeIntersect, CrossingsOfArcsAndSegments) {
  Hits h = Intersect(Arc(0, 0, 0, 2, 2), Arc(0, 2, 0, 2, 0));
  ASSERT_EQ(h.n, 1);
  EXPECT_NEAR(h.t1[0], 0.5, 1e-15);
  EXPECT_NEAR(h.t2[0], 0.5, 1e-15);
  EXPECT_EQ(h.orders[0], 1);

  // A vertical segment through the lower half circle.
  h = Intersect(Arc(1.5, 1, 0, 1.5, -2), Arc(0, 0, 1, 2, 0));
  ASSERT_EQ(h.n, 1);
  EXPECT_NEAR(h.points[0].x, 1.5, 1e-14);
  EXPECT_NEAR(h.points[0].y, -std::sqrt(0.75), 1e-14);
  // The segment falls 3 units from y = 1, and the hit is 1 + sqrt(0.75) below its start, so t is
  // about 0.622.
  EXPECT_NEAR(h.t1[0], (1 + std::sqrt(0.75)) / 3, 1e-14);

  // Two arcs of crossing circles, each hit at both places.
  h = Intersect(Arc(-1, 0, 1, 1, 0), Arc(0, 0, 1, 2, 0));
  ASSERT_EQ(h.n, 1);  // the lower halves meet only at (0.5, -sqrt(3)/2)
  EXPECT_NEAR(h.points[0].x, 0.5, 1e-14);
  EXPECT_NEAR(h.points[0].y, -std::sqrt(0.75), 1e-14);
  GeoArc wide = Arc(-1, 0, 2.5, 1, 0);  // most of the circle about the origin
  h = Intersect(wide, Arc(0, 0, 0, 3, 0.01));
  for (int i = 0; i < h.n; ++i) EXPECT_NEAR(VectorLength(h.points[i]), 1, 1e-12);

  // Segments that miss.
  EXPECT_EQ(Intersect(Arc(0, 0, 0, 1, 0), Arc(0, 1, 0, 1, 2)).n, 0);
  EXPECT_EQ(Intersect(Arc(0, 0, 0.2, 1, 0), Arc(5, 5, 0.3, 6, 6)).n, 0);
}

// Every reported hit lies on both segments, and none is missed: the hits
// agree with the closed-form meeting points of the carrier circles or lines.
TEST_F(BulgeIntersect, RandomPairsAgreeWithClosedForm) {
  TestRandom random(21);
  int compared = 0;
  for (int trial = 0; trial < 600; ++trial) {
    GeoArc seg[2];
    for (GeoArc& s : seg) {
      // About a quarter of the segments are straight, so line with line, line with arc and arc
      // with arc all occur.
      double bulge = random.Uniform(0, 1) < 0.25 ? 0.0 : random.Uniform(-2.5, 2.5);
      s = Arc(random.Uniform(-2, 2), random.Uniform(-2, 2), bulge, random.Uniform(-2, 2), random.Uniform(-2, 2));
    }
    Hits h = Intersect(seg[0], seg[1]);
    // Random carriers do not coincide in practice, so -1 here would be a wrong answer, not an
    // overlap.
    ASSERT_GE(h.n, 0);
    for (int i = 0; i < h.n; ++i) {
      EXPECT_LT(PointDistance(At(seg[0], h.t1[i]), h.points[i]), 1e-9) << trial;
      EXPECT_LT(PointDistance(At(seg[1], h.t2[i]), h.points[i]), 1e-9) << trial;
    }

    // Closed-form meeting points of the carriers.
    std::vector<GeoPoint> candidates;
    bool straight0 = BulgeIsStraight(seg[0].bulge), straight1 = BulgeIsStraight(seg[1].bulge);
    // Puts p0 + u * d into the circle's equation and solves a * u * u + b * u + cc = 0. The
    // straight segment must be the first argument. Roots outside 0 to 1 are kept, since the ends
    // are tested later.
    auto lineCircle = [&](const GeoArc& line, const GeoArc& circle) {
      GeoPoint c;
      SegCentre(circle, &c);
      double r = SegRadius(circle);
      GeoPoint p0 = SegStart(line), d{line.x1 - line.x0, line.y1 - line.y0};
      double a = DotProduct(d, d), b = 2 * DotProduct(d, {p0.x - c.x, p0.y - c.y});
      double cc = PointDistanceSquared(p0, c) - r * r, disc = b * b - 4 * a * cc;
      if (disc < 0) return;
      for (double sgn : {-1.0, 1.0}) {
        double u = (-b + sgn * std::sqrt(disc)) / (2 * a);
        candidates.push_back({p0.x + u * d.x, p0.y + u * d.y});
      }
    };
    if (straight0 && straight1) {
      GeoPoint d0{seg[0].x1 - seg[0].x0, seg[0].y1 - seg[0].y0}, d1{seg[1].x1 - seg[1].x0, seg[1].y1 - seg[1].y0};
      double m = CrossProduct(d0, d1);
      // Nearly parallel lines would make the division by m below unstable, so the trial is
      // dropped.
      if (std::fabs(m) < 1e-6) continue;
      GeoPoint u{seg[1].x0 - seg[0].x0, seg[1].y0 - seg[0].y0};
      double s = CrossProduct(u, d1) / m;
      candidates.push_back({seg[0].x0 + s * d0.x, seg[0].y0 + s * d0.y});
    } else if (straight0) {
      lineCircle(seg[0], seg[1]);
    } else if (straight1) {
      lineCircle(seg[1], seg[0]);
    } else {
      GeoPoint c0, c1;
      SegCentre(seg[0], &c0);
      SegCentre(seg[1], &c1);
      double r0 = SegRadius(seg[0]), r1 = SegRadius(seg[1]), L = PointDistance(c0, c1);
      if (L < 1e-6) continue;
      // a is the signed distance from c0 towards c1 at which the common chord crosses the line of
      // centres, and hh is the square of half that chord. With both radii and L equal to 1, a =
      // 0.5 and hh = 0.75, giving (0.5, +-sqrt(0.75)) from c0. A negative hh means the circles do
      // not meet, and the expected count stays 0.
      double a = (r0 * r0 - r1 * r1 + L * L) / (2 * L), hh = r0 * r0 - a * a;
      if (hh >= 0) {
        GeoPoint e{(c1.x - c0.x) / L, (c1.y - c0.y) / L};
        for (double sgn : {-1.0, 1.0})
          candidates.push_back({c0.x + a * e.x - sgn * std::sqrt(hh) * e.y, c0.y + a * e.y + sgn * std::sqrt(hh) * e.x});
        if (hh < 1e-8) continue;  // near tangency: skip the count check
      }
    }
    // Count candidates inside both segments; skip ambiguous ones near an end.
    int expected = 0;
    bool ambiguous = false;
    for (const GeoPoint& p : candidates) {
      bool inside = true;
      for (const GeoArc& s : seg) {
        double t;
        GeoPoint foot;
        // A candidate already lies on both carriers, so projecting it hardly moves it; the result
        // tells whether it falls within the segment's ends.
        bool ok = SegParamOfPoint(s, p, &t, &foot);
        if (ok && (t < 1e-6 || t > 1 - 1e-6)) ambiguous = true;
        if (!ok && std::fabs(t) < 1e-3) ambiguous = true;
        inside = inside && ok;
      }
      if (inside) ++expected;
    }
    // Two nearly equal candidates are a near tangency, which the routine may report as one hit
    // where this count has two.
    if (candidates.size() == 2 && PointDistance(candidates[0], candidates[1]) < 1e-4) ambiguous = true;
    if (ambiguous) continue;
    EXPECT_EQ(h.n, expected) << "trial " << trial;
    ++compared;
  }
  // Guards against the skips above quietly emptying the test: over 400 of the 600 trials must
  // reach the comparison.
  EXPECT_GT(compared, 400);
}

TEST_F(BulgeIntersect, CommonCircleOrLineGivesOverlapEnds) {
  // Two half circles of one circle with opposite ends meet at both ends.
  GeoArc lower = Arc(0, 0, 1, 2, 0), upper = Arc(2, 0, 1, 0, 0);
  EXPECT_EQ(Intersect(lower, upper).n, -1);
  Hits h = Overlap(lower, upper);
  ASSERT_EQ(h.n, 2);
  EXPECT_EQ(h.orders[0], -1);
  EXPECT_EQ(h.orders[1], -1);
  // Hits follow the first segment's direction. The upper half runs back from (2, 0) to (0, 0), so
  // t1 = 0 pairs with t2 = 1.
  EXPECT_EQ(h.t1[0], 0);
  EXPECT_NEAR(h.t2[0], 1, 1e-15);
  EXPECT_EQ(h.t1[1], 1);
  EXPECT_NEAR(h.t2[1], 0, 1e-15);

  // Collinear straight segments overlapping in part.
  GeoArc a = Arc(0, 0, 0, 2, 0), b = Arc(1, 0, 0, 3, 0);
  EXPECT_EQ(Intersect(a, b).n, -1);
  h = Overlap(a, b);
  ASSERT_EQ(h.n, 2);
  // The shared part is x from 1 to 2: the second half of a, and the first half of b.
  EXPECT_DOUBLE_EQ(h.t1[0], 0.5);
  EXPECT_DOUBLE_EQ(h.t2[0], 0);
  EXPECT_DOUBLE_EQ(h.t1[1], 1);
  EXPECT_DOUBLE_EQ(h.t2[1], 0.5);
  EXPECT_EQ(h.orders[0], -2);
  EXPECT_EQ(h.orders[1], -2);

  // Parallel distinct segments, and concentric circles of other radii.
  EXPECT_EQ(Intersect(a, Arc(0, 1, 0, 2, 1)).n, 0);
  // Both circles are centred at (1, 0) with radii 1 and 0.5, so they share no carrier and the
  // answer is 0, not -1.
  EXPECT_EQ(Intersect(lower, Arc(0.5, 0, 1, 1.5, 0)).n, 0);

  // An arc inside another one on the same circle.
  GeoArc part;
  SubSeg(lower, 0.25, 0.75, &part);
  EXPECT_EQ(Intersect(lower, part).n, -1);
  h = Overlap(lower, part);
  ASSERT_EQ(h.n, 2);
  EXPECT_NEAR(h.t1[0], 0.25, 1e-12);
  EXPECT_NEAR(h.t1[1], 0.75, 1e-12);
  EXPECT_EQ(h.orders[0], -2);
  EXPECT_EQ(h.orders[1], -2);

  // Collinear segments meeting end to end.
  h = Overlap(a, Arc(2, 0, 0, 4, 0));
  // Sharing only the point (2, 0) gives a single hit of order -1, not two equal ends of order -2.
  ASSERT_EQ(h.n, 1);
  EXPECT_EQ(h.orders[0], -1);
  EXPECT_EQ(h.t1[0], 1);
}

TEST_F(BulgeIntersect, SameSegmentIsAWholeCommonPart) {
  GeoArc arc = Arc(0, 0, 0.7, 2, 1), reversed;
  ReverseSeg(arc, &reversed);
  // Reversing the second segment must not change t1, which still runs from 0 to 1.
  for (const GeoArc& other : {arc, reversed}) {
    Hits h = Overlap(arc, other);
    ASSERT_EQ(h.n, 2);
    EXPECT_EQ(h.orders[0], -2);
    EXPECT_EQ(h.orders[1], -2);
    EXPECT_EQ(h.t1[0], 0);
    EXPECT_EQ(h.t1[1], 1);
  }
}

TEST_F(BulgeIntersect, SegmentAgainstLine) {
  double t1[2], t2[2];
  GeoPoint pts[2];
  int orders[2];
  // The line y = -0.5 crosses the lower half circle twice.
  int n = IntersectBulgeSegmentLine(Arc(0, 0, 1, 2, 0), GeoLine{0, -0.5, 4, -0.5}, t1, t2, pts, orders);
  ASSERT_EQ(n, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(pts[i].y, -0.5, 1e-14);
    EXPECT_NEAR(PointDistance(pts[i], {1, 0}), 1, 1e-14);
    // The line spans x from 0 to 4, so its parameter is x / 4; the hits at x = 1 +- sqrt(0.75)
    // give about 0.03 and 0.47.
    EXPECT_NEAR(t2[i], pts[i].x / 4, 1e-14);
    EXPECT_EQ(orders[i], 1);
  }
  EXPECT_LT(t1[0], t1[1]);
  // Missing, and a straight segment lying on the line.
  EXPECT_EQ(IntersectBulgeSegmentLine(Arc(0, 0, 1, 2, 0), GeoLine{0, 1, 4, 1}, t1, t2, pts, orders), 0);
  n = IntersectBulgeSegmentLine(Arc(1, 1, 0, 3, 3), GeoLine{0, 0, 2, 2}, t1, t2, pts, orders);
  // Unlike the segment pair, this call reports the shared stretch directly instead of -1. Here the
  // line does count as ending at its two points: the part from (1, 1) to (2, 2) is t1 from 0 to
  // 0.5 and t2 from 0.5 to 1.
  ASSERT_EQ(n, 2);
  EXPECT_DOUBLE_EQ(t1[0], 0);
  EXPECT_DOUBLE_EQ(t2[0], 0.5);
  EXPECT_DOUBLE_EQ(t1[1], 0.5);
  EXPECT_DOUBLE_EQ(t2[1], 1);
  EXPECT_EQ(orders[0], -2);
  // A line without length meets nothing.
  EXPECT_EQ(IntersectBulgeSegmentLine(Arc(0, 0, 1, 2, 0), GeoLine{1, 1, 1, 1}, t1, t2, pts, orders), 0);
}

}  // namespace
