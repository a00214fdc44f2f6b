#include "geometry/kernel/geo_span_query.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

using SpanQuery = GeoToleranceTest;

const double kH = std::sqrt(0.5);
// Counter-clockwise quarter circle of radius 2 about the origin.
const std::vector<double> kQuarter = {2, 0, 1, 2 * kH, 2 * kH, kH, 0, 2, 1};
// A symmetric arch and an S-shaped cubic, weights 1.
const std::vector<double> kArch = {0, 0, 1, 1, 2, 1, 3, 2, 1, 4, 0, 1};
const std::vector<double> kWave = {0, -1, 1, 1, 3, 1, 2, -3, 1, 3, 1, 1};

int Count(const std::vector<double>& poles) { return static_cast<int>(poles.size() / 3); }

std::vector<GeoExtremum> Records(GeoList* list) {
  std::vector<GeoExtremum> out;
  for (void* d : GeoListRange(list)) out.push_back(*static_cast<GeoExtremum*>(d));
  return out;
}

double Curvature(const std::vector<double>& poles, double u) {
  double k = 0;
  EXPECT_TRUE(SpanOffsetCurvature(poles.data(), Count(poles), 0, u, &k));
  return k;
}

TEST_F(SpanQuery, CurvatureAndItsOffset) {
  EXPECT_NEAR(Curvature(kQuarter, 0.3), 0.5, 1e-12);
  double k;
  ASSERT_TRUE(SpanOffsetCurvature(kQuarter.data(), 3, 0.5, 0.3, &k));
  EXPECT_NEAR(k, 1 / 2.5, 1e-12);
  EXPECT_FALSE(SpanOffsetCurvature(kQuarter.data(), 3, -2, 0.3, &k));  // the offset collapses to the centre
  EXPECT_TRUE(AllWeightsOne(kArch.data(), 4));
  EXPECT_FALSE(AllWeightsOne(kQuarter.data(), 3));
  GeoPoint end;
  ASSERT_TRUE(SpanEndPointOffset(kQuarter.data(), 3, 0.5, &end));
  EXPECT_NEAR(end.x, 0, 1e-12);
  EXPECT_NEAR(end.y, 2.5, 1e-12);
}

// Each record is a local extremum of the curvature; sampling finds no other.
TEST_F(SpanQuery, PolynomialCurvatureExtrema) {
  for (const auto& poles : {kArch, kWave}) {
    GeoListPtr list = NewGeoList();
    int sign = 0;
    int n = PolySpanCurvatureExtrema(poles.data(), 4, 10, 12, 7, &sign, list.get());
    std::vector<GeoExtremum> r = Records(list.get());
    ASSERT_EQ(n, static_cast<int>(r.size()));
    ASSERT_GE(n, 1);
    for (const GeoExtremum& e : r) {
      double u = (e.t - 10) / 2;
      EXPECT_EQ(e.span, 7);
      EXPECT_NEAR(e.curvature, Curvature(poles, u), 1e-12);
      double d = 1e-4;
      double left = std::fabs(Curvature(poles, u - d)), right = std::fabs(Curvature(poles, u + d)), here = std::fabs(e.curvature);
      EXPECT_TRUE((here >= left && here >= right) || (here <= left && here <= right)) << u;
    }
    // Sign changes of the sampled derivative of |curvature| match the records.
    int changes = 0;
    double previous = 0;
    for (int s = 1; s < 1000; ++s) {
      double slope = Curvature(poles, (s + 0.3) / 1000) - Curvature(poles, (s - 0.7) / 1000);
      if (slope * previous < 0) ++changes;
      if (slope != 0) previous = slope;
    }
    EXPECT_EQ(changes, n);
    FreeGeoList(list.release(), FreeBlock);
  }
  // The arch's curvature peaks in its middle.
  GeoListPtr list = NewGeoList();
  int sign = 0;
  ASSERT_EQ(PolySpanCurvatureExtrema(kArch.data(), 4, 0, 1, 0, &sign, list.get()), 1);
  EXPECT_NEAR(Records(list.get())[0].t, 0.5, 1e-9);
  FreeGeoList(list.release(), FreeBlock);
}

TEST_F(SpanQuery, RationalCurvatureExtremaOfAnEllipseQuarterAreItsVertices) {
  // Quarter of the ellipse x^2/9 + y^2 = 1 from (3, 0) to (0, 1).
  const std::vector<double> quarter = {3, 0, 1, 3 * kH, kH, kH, 0, 1, 1};
  GeoListPtr list = NewGeoList();
  int sign = 0;
  int n = RationalSpanCurvatureExtrema(quarter.data(), 3, 0, 0.5, 0, &sign, list.get());
  std::vector<GeoExtremum> r = Records(list.get());
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(r[0].t, 0, 1e-9);
  EXPECT_NEAR(r[0].curvature, 3.0, 1e-9);  // a / b^2
  EXPECT_NEAR(r[1].t, 0.5, 1e-9);
  EXPECT_NEAR(r[1].curvature, 1 / 9.0, 1e-9);
  // The next span starts where this one ended: the joint is not repeated.
  const std::vector<double> next = {0, 1, 1, -3 * kH, kH, kH, -3, 0, 1};
  n = RationalSpanCurvatureExtrema(next.data(), 3, 0.5, 1, 1, &sign, list.get());
  r = Records(list.get());
  EXPECT_EQ(n, 1);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_NEAR(r[2].t, 1, 1e-9);
  FreeGeoList(list.release(), FreeBlock);
}

TEST_F(SpanQuery, NearestPointOnAQuarterCircle) {
  struct Case {
    GeoPoint q;
    double offset;
    bool found;
    double distance;
  } cases[] = {
      {{3, 3}, 0, true, 3 * std::sqrt(2.0) - 2},
      {{0.5, 0.5}, 0, true, 2 - std::sqrt(0.5)},
      {{3, 0}, 0, true, 1},      // on the normal at the start
      {{3, -1}, 0, false, 0},    // beyond the start, off its normal
      {{3, 3}, 0.5, true, 3 * std::sqrt(2.0) - 2.5},
      {{1, 1}, -0.5, true, 1.5 - std::sqrt(2.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.q.x << "," << c.q.y << " d " << c.offset);
    double u, dist;
    GeoPoint p;
    bool found = SpanNearestPoint(kQuarter.data(), 3, c.offset, c.q, &u, &p, &dist);
    ASSERT_EQ(found, c.found);
    if (!found) continue;
    EXPECT_NEAR(dist, std::fabs(c.distance), 1e-9);
    EXPECT_NEAR(PointDistance(p, c.q), dist, 1e-9);
    EXPECT_NEAR(VectorLength(p), 2 + c.offset, 1e-9);
  }
}

// The foot found is no farther than any sampled point of the span.
TEST_F(SpanQuery, NearestPointIsNoFartherThanSamples) {
  TestRandom random(5);
  for (int i = 0; i < 40; ++i) {
    std::vector<double> poles;
    for (int j = 0; j < 4; ++j)
      poles.insert(poles.end(), {random.Uniform(-3, 3), random.Uniform(-3, 3), random.Uniform(0.5, 2)});
    for (int j = 0; j < 4; ++j) poles[3 * j] *= poles[3 * j + 2], poles[3 * j + 1] *= poles[3 * j + 2];
    GeoPoint q{random.Uniform(-4, 4), random.Uniform(-4, 4)};
    double u, dist;
    GeoPoint p;
    if (!SpanNearestPoint(poles.data(), 4, 0, q, &u, &p, &dist)) continue;
    for (int s = 0; s <= 200; ++s) {
      GeoPoint x;
      ASSERT_TRUE(GetSpanPoint(poles.data(), 4, 0, s / 200.0, &x));
      EXPECT_LE(dist, PointDistance(x, q) + 1e-9);
    }
  }
}

struct SpeedCounter {
  int calls = 0;
};

void Speed(const double* rows, int, void* context, double* values) {
  ++static_cast<SpeedCounter*>(context)->calls;
  values[0] = std::hypot(rows[2], rows[3]);
}

void Step(const double* rows, int, void*, double* values) { values[0] = rows[0] < 0.5 ? 0.0 : 1.0; }

TEST_F(SpanQuery, IntegrationOfTheSpeed) {
  SpeedCounter counter;
  SpanIntegration how{1, 1, 1e-9, Speed, &counter};
  const std::vector<double> line = {0, 0, 1, 1, 1, 1, 2, 2, 1, 3, 3, 1};
  double length;
  ASSERT_TRUE(SpanIntegrate(line.data(), 4, 0, 5, 7, how, &length));
  EXPECT_NEAR(length, 3 * std::sqrt(2.0), 1e-12);
  EXPECT_EQ(counter.calls, 2 + 4);  // two passes: orders 2 and 4

  ASSERT_TRUE(SpanIntegrate(kQuarter.data(), 3, 0, 0, 1, how, &length));
  EXPECT_NEAR(length, M_PI, 1e-9);
  ASSERT_TRUE(SpanIntegrate(kQuarter.data(), 3, 1, 0, 1, how, &length));
  EXPECT_NEAR(length, 1.5 * M_PI, 1e-9);
  // A discontinuous integrand need not settle between passes: the halving is
  // bounded and the answer stays a plausible integral of a 0/1 function.
  SpanIntegration step{0, 1, 1e-14, Step, nullptr};
  double value = -1;
  ASSERT_TRUE(SpanIntegrate(line.data(), 4, 0, 0, 1, step, &value));
  EXPECT_GE(value, 0.5);
  EXPECT_LE(value, 1.0);
}

TEST_F(SpanQuery, PointSearch) {
  struct Case {
    std::vector<double> poles;
    double u;
  } cases[] = {{kArch, 0.3}, {kWave, 0.55}, {kWave, 0.0}, {kQuarter, 0.9}, {kQuarter, 1.0}};
  for (const Case& c : cases) {
    GeoPoint q;
    ASSERT_TRUE(GetSpanPoint(c.poles.data(), Count(c.poles), 0, c.u, &q));
    double t, dist;
    ASSERT_TRUE(SpanPointSearch(c.poles.data(), Count(c.poles), 0, q, 1e-7, 2, 4, &t, &dist)) << c.u;
    EXPECT_NEAR(t, 2 + 2 * c.u, 1e-6);
    EXPECT_LE(dist, 1e-7);
    q.y += 1e-3;
    EXPECT_FALSE(SpanPointSearch(c.poles.data(), Count(c.poles), 0, q, 1e-7, 2, 4, &t, &dist));
  }
  // On the offset curve.
  double t, dist;
  ASSERT_TRUE(SpanPointSearch(kQuarter.data(), 3, 0.5, {2.5 * kH, 2.5 * kH}, 1e-7, 0, 1, &t, &dist));
  EXPECT_NEAR(t, 0.5, 1e-9);
}

std::vector<GeoHit> Hits(GeoList* list) {
  std::vector<GeoHit> out;
  for (void* d : GeoListRange(list)) out.push_back(*static_cast<GeoHit*>(d));
  return out;
}

TEST_F(SpanQuery, AxisLineCrossings) {
  GeoHitListPtr hits(NewGeoList().release());
  // The wave crosses y = 0 three times.
  int n = CrossSpanAxisLine(kWave.data(), 4, 0, 0, 1, 2, 1, 0, hits.get());
  std::vector<GeoHit> h = Hits(hits.get());
  ASSERT_EQ(n, 3);
  ASSERT_EQ(h.size(), 3u);
  for (const GeoHit& hit : h) {
    EXPECT_EQ(hit.order, 1);
    EXPECT_EQ(hit.first.span, 2);
    GeoPoint p;
    ASSERT_TRUE(GetSpanPoint(kWave.data(), 4, 0, hit.first.t, &p));
    EXPECT_NEAR(p.y, 0, 1e-9);
    EXPECT_NEAR(hit.second.t, p.x, 1e-12);  // the line's parameter is x
  }
  ListForEach(hits.get(), FreeBlock);
  ClearGeoList(hits.get());
  // Half-line filters: the crossings at x >= 0 only, or at x <= 0 only (none).
  EXPECT_EQ(CrossSpanAxisLine(kWave.data(), 4, 0, 0, 1, 2, 1, 1, hits.get()), 3);
  FreeGeoList(hits.release(), FreeBlock);
  hits.reset(NewGeoList().release());
  EXPECT_EQ(CrossSpanAxisLine(kWave.data(), 4, 0, 0, 1, 2, 1, -1, hits.get()), 0);

  // The arch touches x = 0 at its start with a simple crossing of the axis x.
  EXPECT_EQ(CrossSpanAxisLine(kArch.data(), 4, 0, 0, 1, 0, 0, 0, hits.get()), 1);
  EXPECT_EQ(Hits(hits.get())[0].first.t, 0);
  ListForEach(hits.get(), FreeBlock);
  ClearGeoList(hits.get());

  // A straight span lying on the axis: two hits of order -1 at its ends.
  const std::vector<double> onAxis = {1, 0, 1, 2, 0, 1, 4, 0, 1};
  ASSERT_EQ(CrossSpanAxisLine(onAxis.data(), 3, 0, 0, 1, 0, 1, 0, hits.get()), 2);
  h = Hits(hits.get());
  EXPECT_EQ(h[0].order, -1);
  EXPECT_EQ(h[1].order, -1);
  EXPECT_EQ(h[0].first.t, 0);
  EXPECT_EQ(h[1].first.t, 1);
  EXPECT_EQ(h[1].second.t, 4);
  ListForEach(hits.get(), FreeBlock);
  ClearGeoList(hits.get());
  const std::vector<double> onNegativeAxis = {-1, 0, 1, -2, 0, 1, -4, 0, 1};
  EXPECT_EQ(CrossSpanAxisLine(onNegativeAxis.data(), 3, 0, 0, 1, 0, 1, 1, hits.get()), 0);

  // The offset of the arch by -1 (left, upwards) does not reach y = -0.5.
  const std::vector<double> low = {0, 0.5, 1, 1, 2.5, 1, 3, 2.5, 1, 4, 0.5, 1};
  EXPECT_EQ(CrossSpanAxisLine(low.data(), 4, -1, 0, 1, 0, 1, 0, hits.get()), 0);
  // Its offset by +1.5 (right, downwards) crosses twice.
  EXPECT_EQ(CrossSpanAxisLine(low.data(), 4, 1.5, 0, 1, 0, 1, 0, hits.get()), 2);
  for (const GeoHit& hit : Hits(hits.get())) EXPECT_NEAR(hit.point.y, 0, 1e-9);
  FreeGeoList(hits.release(), FreeBlock);
}

TEST_F(SpanQuery, TouchingTheAxisGivesAHigherOrder) {
  // y = (x - 1)^2 on [0, 2] as a quadratic: the parabola touches y = 0 at x = 1.
  const std::vector<double> parabola = {0, 1, 1, 1, -1, 1, 2, 1, 1};
  GeoHitListPtr hits(NewGeoList().release());
  ASSERT_EQ(CrossSpanAxisLine(parabola.data(), 3, 0, 0, 1, 0, 1, 0, hits.get()), 1);
  GeoHit h = Hits(hits.get())[0];
  EXPECT_NEAR(h.point.x, 1, 1e-5);
  EXPECT_EQ(h.order, 2);
}

// Coincident control points: every query ends with a defined answer.
TEST_F(SpanQuery, DegenerateSpansFinish) {
  const std::vector<double> dot = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  double u, dist, t;
  GeoPoint p;
  EXPECT_FALSE(SpanFootNewton(dot.data(), 4, 0, {3, 3}, &u));
  SpanNearestPoint(dot.data(), 4, 0, {3, 3}, &u, &p, &dist);
  EXPECT_FALSE(SpanPointSearch(dot.data(), 4, 0, {3, 3}, 1e-6, 0, 1, &t, &dist));
  EXPECT_TRUE(SpanPointSearch(dot.data(), 4, 0, {1, 1}, 1e-6, 0, 1, &t, &dist));
  GeoHitListPtr hits(NewGeoList().release());
  const std::vector<double> onAxis = {1, 0, 1, 1, 0, 1, 1, 0, 1};
  CrossSpanAxisLine(onAxis.data(), 3, 0, 0, 1, 0, 1, 0, hits.get());
  CrossSpanAxisLine(dot.data(), 4, 0, 0, 1, 0, 1, 0, hits.get());
  // Vanishing weights everywhere, and a coordinate that is not a number.
  const std::vector<double> weightless = {1, 0, 0, 2, 0, 0, 3, 0, 0};
  EXPECT_EQ(CrossSpanAxisLine(weightless.data(), 3, 0, 0, 1, 0, 1, 0, hits.get()), 0);
  const std::vector<double> broken = {0, -1, 1, std::nan(""), 1, 1, 2, 1, 1};
  EXPECT_EQ(CrossSpanAxisLine(broken.data(), 3, 0, 0, 1, 0, 1, 0, hits.get()), 0);
  GeoListPtr records = NewGeoList();
  int sign = 0;
  EXPECT_EQ(PolySpanCurvatureExtrema(dot.data(), 4, 0, 1, 0, &sign, records.get()), 0);
  SpeedCounter counter;
  double length = -1;
  ASSERT_TRUE(SpanIntegrate(dot.data(), 4, 0, 0, 1, {1, 1, 1e-9, Speed, &counter}, &length));
  EXPECT_EQ(length, 0);
}

}  // namespace
