#include "geometry/kernel/geo_bulge.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_roots.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

constexpr double pi = std::numbers::pi;
using BulgeSegment = GeoToleranceTest;

GeoArc Arc(double x0, double y0, double bulge, double x1, double y1) { return GeoArc{x0, y0, bulge, x1, y1, 0}; }

GeoPoint At(const GeoArc& arc, double t) {
  GeoPoint p;
  SegPointAndTangent(arc, t, &p, nullptr);
  return p;
}

TEST_F(BulgeSegment, HalfCircleOfBulgeOne) {
  GeoArc half = Arc(0, 0, 1, 2, 0);
  GeoPoint mid = At(half, 0.5);
  EXPECT_NEAR(mid.x, 1, 1e-15);
  EXPECT_NEAR(mid.y, -1, 1e-15);
  GeoPoint c;
  SegCentre(half, &c);
  EXPECT_DOUBLE_EQ(c.x, 1);
  EXPECT_DOUBLE_EQ(c.y, 0);
  EXPECT_DOUBLE_EQ(SegRadius(half), 1);
  EXPECT_DOUBLE_EQ(SegLength(half), pi);
  EXPECT_DOUBLE_EQ(SegCurvature(half), 1);
  EXPECT_EQ(SegDirection(half), 1);
  GeoPoint start = At(half, 0), end = At(half, 1);
  EXPECT_EQ(start.x, 0);
  EXPECT_EQ(end.x, 2);
}

TEST_F(BulgeSegment, CentreRadiusAndLengthFollowTheBulge) {
  struct Case {
    double bulge, cx, cy;
  } cases[] = {{0.5, 1, 0.75}, {-0.5, 1, -0.75}, {2, 1, -0.75}, {-1, 1, 0}};
  for (const Case& c : cases) {
    GeoArc arc = Arc(0, 0, c.bulge, 2, 0);
    GeoPoint centre;
    SegCentre(arc, &centre);
    EXPECT_NEAR(centre.x, c.cx, 1e-15) << c.bulge;
    EXPECT_NEAR(centre.y, c.cy, 1e-15) << c.bulge;
    double r = SegRadius(arc);
    // Every point of the arc lies on the circle.
    for (double t = 0; t <= 1; t += 0.125) EXPECT_NEAR(PointDistance(At(arc, t), centre), r, 1e-14) << c.bulge;
    EXPECT_NEAR(SegLength(arc), r * std::fabs(BulgeToSweep(c.bulge)), 1e-14);
    EXPECT_NEAR(SegCurvature(arc), (c.bulge > 0 ? 1 : -1) / r, 1e-14);
  }
  GeoArc straight = Arc(0, 0, 0, 3, 4);
  GeoPoint centre;
  SegCentre(straight, &centre);
  EXPECT_EQ(centre.x, 3);
  EXPECT_EQ(SegRadius(straight), -1);
  EXPECT_EQ(SegLength(straight), 5);
  EXPECT_EQ(SegCurvature(straight), 0);
  EXPECT_EQ(SegDirection(straight), -1);
  EXPECT_EQ(SegCurvature(Arc(1, 1, 1, 1, 1)), 0);
}

TEST_F(BulgeSegment, TangentAndDerivativesMatchFiniteDifferences) {
  const double h = 1e-6;
  for (double bulge : {0.0, 0.3, -0.8, 1.0, 2.5}) {
    GeoArc arc = Arc(0.5, -1, bulge, 3, 1.5);
    for (double t : {0.0, 0.3, 0.5, 0.9, 1.0}) {
      GeoPoint tangent;
      SegPointAndTangent(arc, t, nullptr, &tangent);
      GeoPoint plus = At(arc, t + h), minus = At(arc, t - h);
      EXPECT_NEAR(tangent.x, (plus.x - minus.x) / (2 * h), 1e-7) << bulge << " " << t;
      EXPECT_NEAR(tangent.y, (plus.y - minus.y) / (2 * h), 1e-7) << bulge << " " << t;

      double rows[4 * 2];
      ASSERT_TRUE(SegDerivatives(arc, t, 3, rows));
      GeoPoint p = At(arc, t);
      EXPECT_NEAR(rows[0], p.x, 1e-13);
      EXPECT_NEAR(rows[2], tangent.x, 1e-11);
      EXPECT_NEAR(rows[3], tangent.y, 1e-11);
      double hh = 1e-4;
      GeoPoint tp, tm;
      SegPointAndTangent(arc, t + hh, nullptr, &tp);
      SegPointAndTangent(arc, t - hh, nullptr, &tm);
      double tol = 1e-6 * (1 + std::hypot(rows[4], rows[5]));
      EXPECT_NEAR(rows[4], (tp.x - tm.x) / (2 * hh), tol) << bulge << " " << t;
      EXPECT_NEAR(rows[5], (tp.y - tm.y) / (2 * hh), tol) << bulge << " " << t;
      double low[4];
      ASSERT_TRUE(SegDerivatives(arc, t, 1, low));
      EXPECT_NEAR(low[2], tangent.x, 1e-15);
      double high[13 * 2];  // beyond the stack table
      ASSERT_TRUE(SegDerivatives(arc, t, 12, high));
      for (int i = 0; i < 8; ++i) EXPECT_NEAR(high[i], rows[i], 1e-12 * (1 + std::fabs(rows[i])));
    }
    GeoPoint s, e, ts, te;
    SegStartTangent(arc, &s);
    SegEndTangent(arc, &e);
    SegPointAndTangent(arc, 0, nullptr, &ts);
    SegPointAndTangent(arc, 1, nullptr, &te);
    EXPECT_NEAR(s.x, ts.x, 1e-14);
    EXPECT_NEAR(s.y, ts.y, 1e-14);
    EXPECT_NEAR(e.x, te.x, 1e-14);
    EXPECT_NEAR(e.y, te.y, 1e-14);
  }
}

TEST_F(BulgeSegment, Sweeps) {
  GeoArc arc = Arc(0, 0, 0.4, 2, 0);
  double whole = 4 * std::atan(0.4);
  EXPECT_DOUBLE_EQ(SegSweep(arc, 0, 1), whole);
  EXPECT_EQ(SegSweep(arc, 0, 2), 6.283185307179586);
  EXPECT_NEAR(SegSweep(arc, 0, 0.5) + SegSweep(arc, 0.5, 1), whole, 1e-15);
  EXPECT_NEAR(SegSweep(arc, 0.2, 0.7) + SegSweep(arc, 0.7, 1) + SegSweep(arc, 0, 0.2), whole, 1e-15);
  GeoArc half = Arc(1, 0, 1, -1, 0);
  EXPECT_NEAR(SegSweep(half, 0.5, 1.5), pi, 1e-15);
  EXPECT_NEAR(SegSweep(half, 1.25, 1.75), SegSweep(half, 0.25, 0.75), 1e-15);
  EXPECT_NEAR(SegSweep(Arc(0, 0, -0.4, 2, 0), 0, 1), whole, 1e-15);
  EXPECT_DOUBLE_EQ(ArcParamAngleTan(0.7, 0, 1), 0.7);
}

TEST_F(BulgeSegment, PartsReverseAndComplement) {
  GeoArc arc = Arc(0, 0, 0.6, 2, 1);
  GeoArc part;
  SubSeg(arc, 0.25, 0.75, &part);
  GeoPoint c0, c1;
  SegCentre(arc, &c0);
  SegCentre(part, &c1);
  EXPECT_NEAR(c0.x, c1.x, 1e-13);
  EXPECT_NEAR(c0.y, c1.y, 1e-13);
  EXPECT_NEAR(At(part, 0).x, At(arc, 0.25).x, 1e-15);
  EXPECT_NEAR(At(part, 1).y, At(arc, 0.75).y, 1e-15);
  EXPECT_NEAR(BulgeToSweep(part.bulge), SegSweep(arc, 0.25, 0.75), 1e-14);

  GeoArc rev;
  ReverseSeg(arc, &rev);
  EXPECT_EQ(rev.x0, 2);
  EXPECT_EQ(rev.bulge, -0.6);
  EXPECT_NEAR(At(rev, 0.3).x, At(arc, 0.7).x, 1e-15);

  GeoArc comp;
  EXPECT_FALSE(ComplementArc(Arc(0, 0, 0, 1, 0), &comp));
  ASSERT_TRUE(ComplementArc(Arc(0, 0, 1, 2, 0), &comp));
  EXPECT_EQ(comp.bulge, 1);
  EXPECT_NEAR(At(comp, 0.5).y, 1, 1e-15);
  ASSERT_TRUE(ComplementArc(arc, &comp));
  EXPECT_NEAR(std::fabs(BulgeToSweep(comp.bulge)) + std::fabs(BulgeToSweep(arc.bulge)), 2 * pi, 1e-14);

  GeoPoint s, e;
  double b;
  SegEnds(arc, &s, &e, &b);
  EXPECT_EQ(e.y, 1);
  EXPECT_EQ(b, SegBulge(arc));
}

TEST_F(BulgeSegment, BezierPoleCounts) {
  double poles[27];
  struct Case {
    double bulge;
    bool whole;
    int count;
  } cases[] = {{0.5, false, 3}, {0, false, 3}, {1 - 2e-12, false, 3}, {1, false, 5}, {-1, false, 5},
               {2, false, 5},   {1, true, 9}};
  for (const Case& c : cases) {
    GeoArc arc = Arc(0, 0, c.bulge, 2, 0);
    int n = SegBezierPoles(arc, c.whole, poles);
    EXPECT_EQ(n, c.count) << c.bulge;
    // The poles describe the same arc (or the whole circle).
    double span = c.whole ? 2.0 : 1.0;
    int pieces = (n - 1) / 2;
    for (int piece = 0; piece < pieces; ++piece) {
      for (double u : {0.0, 0.4, 1.0}) {
        GeoPoint p;
        ASSERT_TRUE(GetSpanPoint(poles + 6 * piece, 3, 0, u, &p));
        double t = (piece + u) / pieces * span;
        GeoPoint q;
        if (t <= 1) {
          q = At(arc, t);
        } else {
          GeoArc rest;
          ComplementArc(arc, &rest);
          q = At(rest, t - 1);
        }
        EXPECT_NEAR(p.x, q.x, 1e-14) << c.bulge << " " << t;
        EXPECT_NEAR(p.y, q.y, 1e-14) << c.bulge << " " << t;
      }
    }
  }
  double conic[9], apex[3];
  SegConicPoles(Arc(0, 0, 0.5, 2, 0), conic);
  SegApexPole(Arc(0, 0, 0.5, 2, 0), apex);
  EXPECT_DOUBLE_EQ(conic[5], apex[2]);
  EXPECT_DOUBLE_EQ(apex[2], 0.6);  // cos of half the sweep
}

TEST_F(BulgeSegment, RadialProjection) {
  GeoArc half = Arc(0, 0, 1, 2, 0);
  double t;
  GeoPoint foot;
  ASSERT_TRUE(SegParamOfPoint(half, {1, -2}, &t, &foot));
  EXPECT_NEAR(t, 0.5, 1e-15);
  EXPECT_NEAR(foot.y, -1, 1e-15);
  ASSERT_TRUE(SegParamOfPoint(half, {2, -2}, &t, &foot));
  // On the ray from the centre (1, 0) towards (2, -2).
  EXPECT_NEAR(foot.x, 1 + 1 / std::sqrt(5.0), 1e-14);
  EXPECT_NEAR(foot.y, -2 / std::sqrt(5.0), 1e-14);
  // Points above the chord project onto the missing half: no result.
  EXPECT_FALSE(SegParamOfPoint(half, {1, 2}, &t, &foot));
  // The centre has no radial direction.
  EXPECT_FALSE(SegParamOfPoint(half, {1, 0}, &t, &foot));
  // A straight segment projects orthogonally.
  ASSERT_TRUE(SegParamOfPoint(Arc(0, 0, 0, 4, 0), {1, 3}, &t, &foot));
  EXPECT_DOUBLE_EQ(t, 0.25);
  EXPECT_FALSE(SegParamOfPoint(Arc(0, 0, 0, 4, 0), {5, 3}, &t, &foot));
  EXPECT_FALSE(SegParamOfPoint(Arc(1, 1, 0.5, 1, 1), {5, 3}, &t, &foot));

  // Projection of random points on random arcs lands on the ray through the point.
  TestRandom random(3);
  for (int i = 0; i < 200; ++i) {
    GeoArc arc = Arc(random.Uniform(-2, 2), random.Uniform(-2, 2), random.Uniform(-3, 3), random.Uniform(-2, 2),
                     random.Uniform(-2, 2));
    if (BulgeIsStraight(arc.bulge)) continue;
    GeoPoint centre;
    SegCentre(arc, &centre);
    double u = random.Uniform(0.02, 0.98);
    GeoPoint on = At(arc, u);
    double scale = random.Uniform(0.2, 3);
    GeoPoint q{centre.x + scale * (on.x - centre.x), centre.y + scale * (on.y - centre.y)};
    ASSERT_TRUE(SegParamOfPoint(arc, q, &t, &foot)) << i;
    EXPECT_NEAR(t, u, 1e-9) << i;
  }
}

TEST_F(BulgeSegment, Containment) {
  GeoArc half = Arc(0, 0, 1, 2, 0);
  double t, dist;
  EXPECT_TRUE(SegContainsPoint(half, {1, -1.0000001}, 1e-6, &t, &dist));
  EXPECT_NEAR(dist, 1e-7, 1e-12);
  EXPECT_FALSE(SegContainsPoint(half, {1, -1.1}, 1e-6, &t, &dist));
  EXPECT_NEAR(dist, 0.1, 1e-12);
  EXPECT_FALSE(SegContainsPoint(half, {1, 1}, 1e-6, &t, &dist));
}

TEST_F(BulgeSegment, BoundsHoldEverySample) {
  TestRandom random(11);
  for (int i = 0; i < 100; ++i) {
    GeoArc arc = Arc(random.Uniform(-2, 2), random.Uniform(-2, 2), random.Uniform(-4, 4), random.Uniform(-2, 2),
                     random.Uniform(-2, 2));
    double t0 = random.Uniform(0, 0.5), t1 = random.Uniform(0.5, 1);
    GeoBox box;
    SegBoundsInit(arc, t0, t1, &box);
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    for (int k = 0; k <= 400; ++k) {
      GeoPoint p = At(arc, t0 + (t1 - t0) * k / 400);
      xmin = std::fmin(xmin, p.x), xmax = std::fmax(xmax, p.x);
      ymin = std::fmin(ymin, p.y), ymax = std::fmax(ymax, p.y);
    }
    // Tight: the box holds every sample and exceeds them only by sampling error.
    EXPECT_LE(box.xmin, xmin + 1e-12);
    EXPECT_GE(box.xmax, xmax - 1e-12);
    EXPECT_LE(box.ymin, ymin + 1e-12);
    EXPECT_GE(box.ymax, ymax - 1e-12);
    EXPECT_GT(box.xmin, xmin - 1e-3);
    EXPECT_LT(box.ymax, ymax + 1e-3);
  }
  GeoArc half = Arc(0, 0, 1, 2, 0);
  GeoBox box{5, 5, 5, 5};
  SegBoundsAdd(half, 0, 1, &box);
  EXPECT_NEAR(box.ymin, -1, 1e-15);
  EXPECT_EQ(box.xmax, 5);
  EXPECT_EQ(box.xmin, 0);
}

// SegBoundsWhole decides most arcs from the chord and bulge alone: arcs of
// every turn whose chords run near an axis, on either side of where that
// test gives way, and ends on an axis, must get SegBoundsInit's bits.
TEST_F(BulgeSegment, WholeBoundsAreTheGeneralBits) {
  TestRandom random(23);
  auto same = [](const GeoBox& a, const GeoBox& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (double eps : {1e-12, 1e-4}) {
    SetLinearTolerance(eps);
    for (int i = 0; i < 4000; ++i) {
      const double b = (i % 2 ? -1 : 1) * (i % 97 == 0 ? 0.0 : std::pow(10.0, random.Uniform(-12, 0.4)));
      const double len = std::pow(10.0, random.Uniform(-8, 6));
      // A chord along an axis give or take a few times its turn, or anywhere.
      const double axis = (i % 4) * pi / 2;
      const double a = i % 3 ? axis + random.Uniform(-16, 16) * std::fabs(b) : random.Uniform(0, 2 * pi);
      const double x0 = i % 11 == 0 ? 0.0 : random.Uniform(-50, 50), y0 = i % 13 == 0 ? -0.0 : random.Uniform(-50, 50);
      const GeoArc arc = Arc(x0, y0, b, x0 + len * std::cos(a), y0 + len * std::sin(a));
      GeoBox general{}, whole{};
      SegBoundsInit(arc, 0, 1, &general);
      SegBoundsWhole(arc, &whole);
      ASSERT_TRUE(same(general, whole)) << i << " b " << b << " len " << len << " angle " << a;
    }
  }
}

// The bounds take each extreme's point from the half-angle values they have
// already: every box must hold the bits of the ends and of SegPointAndTangent
// at each root SegAxisExtremes reports, added in that order. Arcs across
// quadrant edges, chords along an axis, signed zeros, tiny and huge bulges,
// whole turns and NaN.
TEST_F(BulgeSegment, BoundsTakeTheExtremePointsBitForBit) {
  const double nan = std::nan("");
  struct Case {
    GeoArc arc;
    double t0, t1;
  };
  const Case cases[] = {
      {Arc(0, 0, 0.4, 2, 0), 0, 1},          {Arc(3, 6, 0.4, 5, 6), 0, 1},
      {Arc(3, 6, -0.4, 3, 8), 0, 1},         {Arc(1, 1, 1, 3, 1), 0, 1},
      {Arc(1, 1, -1, 1, 3), 0.25, 0.75},     {Arc(-0.0, 2, 0.7, 0.0, -2), 0, 1},
      {Arc(2, -0.0, 2.5, -2, 0.0), 0, 1},    {Arc(1, 2, 1e-9, 4, 6), 0, 1},
      {Arc(1, 2, 1e-300, 1, 6), 0, 1},       {Arc(1, 2, 1e9, 4, 6), 0, 1},
      {Arc(1, 2, -1e300, 4, 6), 0, 1},       {Arc(1e-300, 1e-300, 0.5, 3e-300, 2e-300), 0, 1},
      {Arc(1e300, 1e300, 0.5, -1e300, 2e300), 0, 1}, {Arc(1, 2, nan, 4, 6), 0, 1},
      {Arc(nan, 2, 0.5, 4, 6), 0, 1},        {Arc(1, 2, 0.5, 4, 6), 0.1, 0.9},
      {Arc(5, 5, 0.999999, 7, 5), 0, 1},     {Arc(5, 5, 1.000001, 5, 7), 0.5, 1},
      {Arc(-3, 4, 0.2, -3.000001, 9), 0, 1}, {Arc(1, 2, 0, 4, 6), 0, 1},
  };
  auto bits = [](const GeoBox& b) {
    std::uint64_t w[4];
    std::memcpy(w, &b, sizeof w);
    return std::vector<std::uint64_t>(w, w + 4);
  };
  // An end with no zero coordinate is the stored one; any other point comes
  // from SegPointAndTangent.
  auto end = [](const GeoArc& arc, double t) {
    if (t == 0 && arc.x0 != 0 && arc.y0 != 0) return GeoPoint{arc.x0, arc.y0};
    if (t == 1 && arc.x1 != 0 && arc.y1 != 0) return GeoPoint{arc.x1, arc.y1};
    return At(arc, t);
  };
  for (double eps : {1e-12, 1e-4}) {
    SetLinearTolerance(eps);
    for (const Case& k : cases) {
      GeoBox expected;
      BoxFromPoint(&expected, end(k.arc, k.t0));
      BoxAddPoint(&expected, end(k.arc, k.t1));
      for (int axis = 0; axis < 2 && k.arc.bulge != 0; ++axis) {
        double roots[2];
        const int count = SegAxisExtremes(k.arc, axis, roots);
        for (int i = 0; i < count; ++i)
          if (roots[i] >= k.t0 - GeoEps && roots[i] <= k.t1 + GeoEps) BoxAddPoint(&expected, At(k.arc, roots[i]));
      }
      GeoBox init, added;
      SegBoundsInit(k.arc, k.t0, k.t1, &init);
      EXPECT_EQ(bits(init), bits(expected)) << "bulge " << k.arc.bulge << " from " << k.arc.x0 << " eps " << eps;
      // Added to the box of its first point, the same bits.
      BoxFromPoint(&added, end(k.arc, k.t0));
      SegBoundsAdd(k.arc, k.t0, k.t1, &added);
      EXPECT_EQ(bits(added), bits(expected)) << "bulge " << k.arc.bulge << " from " << k.arc.x0 << " eps " << eps;
    }
  }
}

// A chord at right angles to an axis has that axis's extreme halfway, which
// is taken without the solver: every such arc must report the roots the
// solver gives from the same coefficients, bit for bit, and so the same
// bounds. Chords across and along both axes, signed zeros at the ends,
// subnormal, tiny and huge chords, tiny, huge, negative, whole-turn and NaN
// bulges, chords a hair off the axis (the solver's own way), under fine and
// coarse tolerances and a large model size.
TEST_F(BulgeSegment, PerpendicularChordRootsAreTheSolversBitForBit) {
  const double nan = std::nan("");
  const double starts[] = {0.0, -0.0, 1.0, -3.5, 1e-300, 7e6};
  const double lengths[] = {2.0, -2.0, 1e-310, -1e-310, 1e-300, 1e-8, 3.7, 1e100, -1e300};
  const double bulges[] = {0.4,  -0.4, 1e-300, -1e-12, 1.0,   -1.0, 0.999999,
                           1.5,  -2.5, 3e4,    -1e150, 1e300, nan};
  const double offs[] = {0.0, -0.0, 1e-310, 1e-9};
  auto solved = [](const GeoArc& arc, int axis, double* roots) {
    double s, c;
    BulgeHalfAngle(arc.bulge, &s, &c);
    const double dx = arc.x1 - arc.x0, dy = arc.y1 - arc.y0;
    const double di = axis == 0 ? dx : dy, ni = axis == 0 ? -dy : dx;
    const double b0 = c * di - s * ni, b1 = di, b2 = c * di + s * ni;
    double found[2];
    int mults[2];
    const int count = SolveBernsteinQuadratic(b0, b1, b2, found, mults);
    int kept = 0;
    for (int i = 0; i < count; ++i)
      if (found[i] >= -GeoEps && found[i] <= 1 + GeoEps) roots[kept++] = found[i];
    return kept;
  };
  int perpendicular = 0;
  for (const auto& [eps, size] : {std::pair{1e-12, 1.0}, std::pair{1e-4, 1.0}, std::pair{1e-12, 1e9}, std::pair{0.01, 10.0}}) {
    SetLinearTolerance(eps);
    SetToleranceScale(size);
    for (double x0 : starts)
      for (double len : lengths)
        for (double off : offs)
          for (double b : bulges)
            for (bool vertical : {false, true}) {
              const double y0 = x0 == 0 ? 2.0 : -x0;
              // The chord runs along one axis, off by off across it.
              const GeoArc arc = vertical ? Arc(y0, x0, b, y0 + off, x0 + len) : Arc(x0, y0, b, x0 + len, y0 + off);
              for (int axis = 0; axis < 2; ++axis) {
                const bool across = (axis == 1) != vertical;
                if (across && off == 0) ++perpendicular;
                double roots[2] = {-7, -7}, reference[2] = {-7, -7};
                const int count = SegAxisExtremes(arc, axis, roots);
                // The one-sign shortcut before the solver may leave out roots
                // that lie beyond the range: only a perpendicular axis, where
                // it never applies, is held to the solver's count.
                if (!across) continue;
                const int expected = solved(arc, axis, reference);
                ASSERT_EQ(count, expected) << x0 << " " << len << " " << off << " " << b << " axis " << axis;
                for (int i = 0; i < count; ++i)
                  ASSERT_EQ(std::memcmp(&roots[i], &reference[i], 8), 0)
                      << x0 << " " << len << " " << off << " " << b << " axis " << axis << " root " << roots[i];
              }
            }
  }
  EXPECT_GT(perpendicular, 1000);
}

// A bulge far past any ordinary arc leaves a nearly whole circle, finite
// however large: its box is the circle's, with the extreme points the arc
// passes, worked out here in long double from the centre and the sweep.
// Every way to the bounds (a segment, a part of one, a polyline curve) must
// give finite numbers, and the points along the arc must lie on its circle.
TEST_F(BulgeSegment, HugeBulgesGetTheBoxOfTheirCircle) {
  using Long = long double;
  const double angles[] = {0.0, 0.3, pi / 2, 2.5, -1.0};
  const double bulges[] = {1e5, -3e6, 1e8, -1e9, 1e12, -1e12, 1e20, -1e150};
  auto reference = [](const GeoArc& a, Long* centre, Long* radius) {
    const Long b = a.bulge, dx = Long(a.x1) - a.x0, dy = Long(a.y1) - a.y0, k = (1 - b * b) / (4 * b);
    centre[0] = (Long(a.x0) + a.x1) / 2 - k * dy;
    centre[1] = (Long(a.y0) + a.y1) / 2 + k * dx;
    *radius = std::sqrt(dx * dx + dy * dy) * (b * b + 1) / (4 * std::fabs(b));
    const Long start = std::atan2(a.y0 - centre[1], a.x0 - centre[0]), sweep = 4 * std::atan(b);
    GeoBox box{std::fmin(a.x0, a.x1), std::fmin(a.y0, a.y1), std::fmax(a.x0, a.x1), std::fmax(a.y0, a.y1)};
    for (int quarter = 0; quarter < 4; ++quarter) {
      Long turn = std::fmod((quarter * std::numbers::pi_v<Long> / 2 - start) * (sweep > 0 ? 1 : -1),
                            2 * std::numbers::pi_v<Long>);
      if (turn < 0) turn += 2 * std::numbers::pi_v<Long>;
      if (turn > std::fabs(sweep)) continue;
      const Long x = centre[0] + (quarter == 0 ? *radius : quarter == 2 ? -*radius : 0);
      const Long y = centre[1] + (quarter == 1 ? *radius : quarter == 3 ? -*radius : 0);
      box = {std::fmin(box.xmin, double(x)), std::fmin(box.ymin, double(y)), std::fmax(box.xmax, double(x)),
             std::fmax(box.ymax, double(y))};
    }
    return box;
  };
  auto finite = [](const GeoBox& b) {
    return std::isfinite(b.xmin) && std::isfinite(b.ymin) && std::isfinite(b.xmax) && std::isfinite(b.ymax);
  };
  for (double eps : {1e-12, 1e-4}) {
    SetLinearTolerance(eps);
    for (double angle : angles)
      for (double bulge : bulges) {
        const GeoArc arc = Arc(10, 20, bulge, 10 + 600 * std::cos(angle), 20 + 600 * std::sin(angle));
        SCOPED_TRACE(testing::Message() << "bulge " << bulge << " angle " << angle << " eps " << eps);
        Long centre[2], radius;
        const GeoBox expected = reference(arc, centre, &radius);
        const double tol = 1e-10 * double(radius);
        GeoBox init{}, whole{}, added{}, part{};
        SegBoundsInit(arc, 0, 1, &init);
        SegBoundsWhole(arc, &whole);
        BoxFromPoint(&added, SegStart(arc));
        SegBoundsAdd(arc, 0, 1, &added);
        SegBoundsInit(arc, 0.25, 0.75, &part);
        for (const GeoBox& box : {init, whole, added}) {
          ASSERT_TRUE(finite(box)) << box.xmin << " " << box.ymin << " " << box.xmax << " " << box.ymax;
          EXPECT_NEAR(box.xmin, expected.xmin, tol);
          EXPECT_NEAR(box.ymin, expected.ymin, tol);
          EXPECT_NEAR(box.xmax, expected.xmax, tol);
          EXPECT_NEAR(box.ymax, expected.ymax, tol);
        }
        // A part of the arc: inside the whole box, holding its own points,
        // which lie on the circle; halfway is the far side.
        ASSERT_TRUE(finite(part));
        EXPECT_GE(part.xmin, init.xmin - tol);
        EXPECT_LE(part.xmax, init.xmax + tol);
        for (double t = 0.25; t <= 0.75; t += 1.0 / 64) {
          GeoPoint p, tangent;
          SegPointAndTangent(arc, t, &p, &tangent);
          ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << t;
          EXPECT_NEAR(double(std::hypot(p.x - centre[0], p.y - centre[1])), double(radius), tol) << t;
          EXPECT_TRUE(p.x >= part.xmin - tol && p.x <= part.xmax + tol && p.y >= part.ymin - tol && p.y <= part.ymax + tol) << t;
          // The tangent runs along the circle; halfway its length is about
          // 2 b r, past any double for the largest bulge.
          if (std::fabs(bulge) > 1e100) continue;
          ASSERT_TRUE(std::isfinite(tangent.x) && std::isfinite(tangent.y)) << t;
          EXPECT_NEAR(double((p.x - centre[0]) * tangent.x + (p.y - centre[1]) * tangent.y) /
                          (double(radius) * std::hypot(tangent.x, tangent.y)),
                      0, 1e-6) << t;
        }
        // A part ending a hair before halfway holds only the near side: a
        // coarse tolerance must not pull in the extremes just past its end.
        // Its box is that of its points, sampled densely.
        GeoBox nearSide{}, sampled{};
        SegBoundsInit(arc, 0, 0.4999, &nearSide);
        BoxFromPoint(&sampled, SegStart(arc));
        for (int i = 1; i <= 4096; ++i) {
          GeoPoint p;
          SegPointAndTangent(arc, 0.4999 * i / 4096, &p, nullptr);
          BoxAddPoint(&sampled, p);
        }
        const double loose = 1e-3 * double(radius);
        EXPECT_NEAR(nearSide.xmin, sampled.xmin, loose);
        EXPECT_NEAR(nearSide.ymin, sampled.ymin, loose);
        EXPECT_NEAR(nearSide.xmax, sampled.xmax, loose);
        EXPECT_NEAR(nearSide.ymax, sampled.ymax, loose);
        GeoPoint far;
        SegPointAndTangent(arc, 0.5, &far, nullptr);
        EXPECT_NEAR(far.x, double((Long(arc.x0) + arc.x1) / 2 + Long(bulge) * (Long(arc.y1) - arc.y0) / 2), tol);
        EXPECT_NEAR(far.y, double((Long(arc.y0) + arc.y1) / 2 - Long(bulge) * (Long(arc.x1) - arc.x0) / 2), tol);
        // The same segment in a polyline curve, after a straight one.
        GeoCurvePtr poly = NewPolylineCurveRaw(3, 3);
        ASSERT_TRUE(poly);
        GeoVertex* v = CurvePolyline(poly.get())->first.verts;
        v[0] = {arc.x0 - 5, arc.y0, 0};
        v[1] = {arc.x0, arc.y0, bulge};
        v[2] = {arc.x1, arc.y1, 0};
        poly->start.t = 0, poly->end.t = 2;
        UpdateCurveBounds(poly.get());
        ASSERT_TRUE(finite(poly->bounds));
        EXPECT_NEAR(poly->bounds.xmin, std::fmin(expected.xmin, arc.x0 - 5), tol);
        EXPECT_NEAR(poly->bounds.ymin, expected.ymin, tol);
        EXPECT_NEAR(poly->bounds.xmax, expected.xmax, tol);
        EXPECT_NEAR(poly->bounds.ymax, expected.ymax, tol);
      }
  }
}

TEST_F(BulgeSegment, Query) {
  GeoSegQuery q;
  ASSERT_TRUE(QuerySeg(Arc(0, 0, -1, 2, 0), &q));
  EXPECT_EQ(q.end.x, 2);
  EXPECT_DOUBLE_EQ(q.centre.x, 1);
  EXPECT_DOUBLE_EQ(q.radius, 1);
  EXPECT_DOUBLE_EQ(q.startAngle, pi);
  EXPECT_DOUBLE_EQ(q.sweep, -pi);
  EXPECT_EQ(q.direction, -1);
  GeoSegQuery straight{};
  EXPECT_FALSE(QuerySeg(Arc(0, 0, 0, 3, 1), &straight));
  EXPECT_EQ(straight.end.y, 1);  // written before failing
}

}  // namespace
