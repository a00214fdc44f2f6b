/*
 * Checks how one Bezier span, given as poles of three numbers (x times weight, y times weight,
 * weight), becomes a polyline with a parameter for each point. The flattening tests go through one
 * helper that owns the output buffers and cuts them to the filled length, then compare the result
 * with exact curve points and measured distances. They cover the polynomial and rational paths,
 * both directions of travel, and the ways a run ends: at the end of the span, on a full buffer or
 * outside the clip box.
 */
#include "geometry/kernel/geo_span_flatten.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

using SpanFlatten = GeoToleranceTest;

struct Flattened {
  std::vector<GeoPoint> points;
  std::vector<GeoParam> params;
  bool more = false;
  // Starts outside the parameter ranges used here (0 to 1 and 2 to 3), so a run that leaves it
  // unset cannot match an expected stop.
  double stop = -1;
};

// The buffers get their full capacity before the call because FlattenSpan writes through raw
// pointers; cutting them to fill afterwards makes size() the number of points really stored. The
// span index is fixed at 3, and the params are expected to carry it back.
Flattened Flatten(const std::vector<double>& poles, double t0, double t1, double tol, bool forward, bool polynomial,
                  bool emitFirst, int capacity = 4096, const GeoBox* clip = nullptr, double offset = 0) {
  Flattened f;
  f.points.resize(capacity);
  f.params.resize(capacity);
  int fill = 0;
  f.more = FlattenSpan(poles.data(), static_cast<int>(poles.size() / 3), offset, t0, t1, 3, tol, clip, forward,
                       polynomial, emitFirst, f.points.data(), f.params.data(), capacity, &fill, &f.stop);
  f.points.resize(fill);
  f.params.resize(fill);
  return f;
}

// Least distance from q to the segments of the line. The line must hold at least one point, since
// line[0] seeds the search.
double DistanceToPolyline(const std::vector<GeoPoint>& line, const GeoPoint& q) {
  double best = PointDistance(line[0], q);
  for (std::size_t i = 1; i < line.size(); ++i) {
    const GeoPoint& a = line[i - 1];
    const GeoPoint& b = line[i];
    double d;
    // Such a short segment has no usable direction to project on, so its start point stands for
    // all of it.
    if (PointDistanceL1(a, b) <= 1e-15) {
      d = PointDistance(a, q);
    } else {
      GeoPoint foot;
      double s = ProjectPointOnSegment(a, b, q, &foot);
      // A parameter outside 0 to 1 puts the foot beyond the segment, where the nearer end is the
      // closest point.
      d = s <= 0 ? PointDistance(a, q) : (s >= 1 ? PointDistance(b, q) : PointDistance(foot, q));
    }
    best = std::fmin(best, d);
  }
  return best;
}

const std::vector<double> kStraightCubic = {0, 0, 1, 1, 1, 1, 2, 2, 1, 3, 3, 1};

TEST_F(SpanFlatten, StraightCubicGivesOnePointPerSpan) {
  struct Case {
    bool polynomial, emitFirst, forward;
  } cases[] = {{true, false, true}, {true, true, true}, {false, false, true}, {false, true, true},
               {true, true, false}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.polynomial << c.emitFirst << c.forward);
    // The lower parameter belongs to the first pole in both directions, so travelling from t = 3
    // back to t = 2 runs from x = 3 to x = 0.
    double t0 = c.forward ? 2 : 3, t1 = c.forward ? 3 : 2;
    Flattened f = Flatten(kStraightCubic, t0, t1, 1e-3, c.forward, c.polynomial, c.emitFirst);
    EXPECT_TRUE(f.more);
    // Without emitFirst the start point is left out and only the point at t1 remains.
    ASSERT_EQ(f.points.size(), c.emitFirst ? 2u : 1u);
    const GeoPoint& last = f.points.back();
    EXPECT_NEAR(last.x, c.forward ? 3 : 0, 1e-12);
    EXPECT_EQ(f.params.back().t, t1);
    EXPECT_EQ(f.params.back().span, 3);
    if (c.emitFirst) {
      EXPECT_NEAR(f.points[0].x, c.forward ? 0 : 3, 1e-12);
      EXPECT_EQ(f.params[0].t, t0);
    }
  }
}

// Spans of both paths: flattened points lie on the curve in the order of
// travel, and the curve stays within the tolerance of the polyline.
TEST_F(SpanFlatten, PointsOnTheCurveAndCurveNearThePolyline) {
  TestRandom random(11);
  std::vector<std::pair<std::vector<double>, bool>> spans;
  for (int i = 0; i < 6; ++i) {
    std::vector<double> cubic;
    for (int j = 0; j < 4; ++j) cubic.insert(cubic.end(), {random.Uniform(-5, 5), random.Uniform(-5, 5), 1.0});
    spans.push_back({cubic, true});
    // With all weights 1 the same poles are valid input for both paths.
    spans.push_back({cubic, false});
  }
  std::vector<double> quintic;
  for (int j = 0; j < 6; ++j) quintic.insert(quintic.end(), {random.Uniform(-5, 5), random.Uniform(-5, 5), 1.0});
  spans.push_back({quintic, true});
  const double h = std::sqrt(0.5);
  spans.push_back({{2, 0, 1, 2 * h, 2 * h, h, 0, 2, 1}, false});  // quarter circle of radius 2
  // Weights 1, 3, 1, 2: divided out, the poles are (0, 0), (1, 2), (2, -1) and (2, 0).
  spans.push_back({{0, 0, 1, 1 * 3, 2 * 3, 3, 2, -1, 1, 4, 0, 2}, false});
  const double tol = 1e-3;
  for (const auto& [poles, polynomial] : spans) {
    int k = static_cast<int>(poles.size() / 3);
    for (bool forward : {true, false}) {
      // A range of 0 to 1 makes the returned parameters equal to the span's own, so they can go
      // straight into GetSpanPoint below.
      double t0 = forward ? 0 : 1, t1 = forward ? 1 : 0;
      Flattened f = Flatten(poles, t0, t1, tol, forward, polynomial, true);
      ASSERT_TRUE(f.more);
      ASSERT_GE(f.points.size(), 2u);
      for (std::size_t i = 0; i < f.points.size(); ++i) {
        GeoPoint exact;
        ASSERT_TRUE(GetSpanPoint(poles.data(), k, 0, f.params[i].t, &exact));
        EXPECT_NEAR(exact.x, f.points[i].x, 1e-9);
        EXPECT_NEAR(exact.y, f.points[i].y, 1e-9);
        if (i > 0) {
          EXPECT_TRUE(forward ? f.params[i].t > f.params[i - 1].t : f.params[i].t < f.params[i - 1].t);
        }
      }
      for (int s = 0; s <= 400; ++s) {
        GeoPoint p;
        ASSERT_TRUE(GetSpanPoint(poles.data(), k, 0, s / 400.0, &p));
        EXPECT_LE(DistanceToPolyline(f.points, p), tol) << s;
      }
    }
  }
}

TEST_F(SpanFlatten, FullOutputStopsAtTheLastStoredPoint) {
  const double h = std::sqrt(0.5);
  const std::vector<double> quarter = {2, 0, 1, 2 * h, 2 * h, h, 0, 2, 1};
  Flattened all = Flatten(quarter, 0, 1, 1e-4, true, false, true);
  ASSERT_GT(all.points.size(), 6u);
  // Each capacity is below the more than 6 points of the full run, so the buffer fills first. The
  // stored part must be a prefix of that run, and stop must name its last point.
  for (int capacity : {1, 2, 5}) {
    Flattened part = Flatten(quarter, 0, 1, 1e-4, true, false, true, capacity);
    EXPECT_FALSE(part.more);
    ASSERT_EQ(part.points.size(), static_cast<std::size_t>(capacity));
    EXPECT_EQ(part.stop, part.params.back().t);
    for (int i = 0; i < capacity; ++i) EXPECT_EQ(part.params[i].t, all.params[i].t);
  }
  // The polynomial path behaves the same.
  std::vector<double> cubic = {0, 0, 1, 1, 4, 1, 3, -4, 1, 4, 0, 1};
  Flattened part = Flatten(cubic, 0, 1, 1e-4, true, true, false, 3);
  EXPECT_FALSE(part.more);
  EXPECT_EQ(part.stop, part.params.back().t);
}

TEST_F(SpanFlatten, LeavingTheClipBoxEndsTheFlattening) {
  // Clip size 40: the line is halved down to 31.25 units; the second piece
  // lies wholly right of the box.
  const std::vector<double> line = {0, 0, 1, 500, 0, 1, 1000, 0, 1};
  GeoBox clip{-1, -1, 1, 1};
  Flattened f = Flatten(line, 0, 1, 1e-3, true, false, true, 4096, &clip);
  EXPECT_FALSE(f.more);
  // Here x = 1000 t, and five halvings give pieces of 1000 / 32 = 31.25. The second piece spans t
  // = 0.03125 to 0.0625; stop is its far end, one piece beyond the last stored point, unlike the
  // stop of a full buffer.
  EXPECT_DOUBLE_EQ(f.stop, 0.0625);
  ASSERT_EQ(f.points.size(), 2u);
  EXPECT_DOUBLE_EQ(f.points[1].x, 31.25);
}

TEST_F(SpanFlatten, OffsetSpanPointsLieOnTheOffsetCurve) {
  const double h = std::sqrt(0.5);
  const std::vector<double> quarter = {2, 0, 1, 2 * h, 2 * h, h, 0, 2, 1};  // counter-clockwise
  Flattened f = Flatten(quarter, 0, 1, 1e-4, true, false, true, 4096, nullptr, 0.5);
  ASSERT_GT(f.points.size(), 2u);
  for (const GeoPoint& p : f.points) EXPECT_NEAR(VectorLength(p), 2.5, 1e-9);  // right of travel: outwards
}

// Spans that never become flat by the rules still finish with a defined answer.
TEST_F(SpanFlatten, DegenerateSpansFinish) {
  const std::vector<std::pair<std::vector<double>, bool>> spans = {
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, true},           // coincident cubic
      {{1, 1, 1, 1, 1, 1, 1, 1, 1}, true},                    // coincident quadratic
      {{2, 2, 2, 1, 1, 1, 3, 3, 3, 0.5, 0.5, 0.5}, false},    // coincident, weights not 1
      {{0, 0, 1, 4, 3, 1, -4, 3, 1, 0, 0, 1}, true},          // closed loop
      {{0, 0, 1, 4, 3, 1, -4, 3, 1, 0, 0, 1}, false},
      {{0, 0, 1, 4, 3, 1, 0, 0, 1}, true},                    // there and back
      {{0, 0, 1, 4, 3, 1, 0, 0, 1}, false},
  };
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const auto& [poles, polynomial] = spans[i];
    // A zero tolerance is only finite work for coincident control points.
    for (double tol : {1e-3, i < 3 ? 0.0 : 1e-3}) {
      // The large capacity keeps a full buffer from being the reason a run ends, so a true result
      // means the end of the span was reached.
      Flattened f = Flatten(poles, 0, 1, tol, true, polynomial, true, 100000);
      EXPECT_TRUE(f.more);
      ASSERT_GE(f.points.size(), 2u);
      EXPECT_EQ(f.params.back().t, 1);
    }
  }
  Flattened one = Flatten(spans[0].first, 0, 1, 1e-3, true, true, true);
  // Start and end are both stored although they are the same point, so a span of no length still
  // gives a segment.
  EXPECT_EQ(one.points.size(), 2u);
  Flattened rational = Flatten(spans[2].first, 0, 1, 1e-3, true, false, true);
  EXPECT_EQ(rational.points.size(), 2u);
}

TEST_F(SpanFlatten, ChordDeviation) {
  const GeoPoint bump[] = {{0, 0}, {1, 2}, {2, -3}, {4, 0}};
  // The chord lies on the x axis, so the inner points are 2 and 3 away from it. The larger
  // distance counts, whichever side it is on.
  EXPECT_DOUBLE_EQ(PolyChordDeviation(bump, 4), 3);
  const GeoPoint closed[] = {{0, 0}, {1, 2}, {0, 0}};
  // First and last point coincide and leave no chord to measure from; -1 tells this apart from a
  // deviation of 0.
  EXPECT_EQ(PolyChordDeviation(closed, 3), -1);
}

}  // namespace
