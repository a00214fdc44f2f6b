/*
 * Checks the cone of directions that a span's control polygon covers, and the flatness, direction
 * and point queries answered from it. SpanTangentCone takes the poles and fills both the cone and
 * a turn code, which the later queries build on. The code works both ways: on entry it is a known
 * turn or 0, on return 1 is left, -1 right, 0 no single strict turn, and 2 or -2 marks a span
 * whose cone must not be used.
 */
#include "geometry/kernel/geo_span_cone.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/testing/geo_tolerance_fixture.h"

namespace {

using SpanCones = GeoToleranceTest;

// Poles are homogeneous triples (x*w, y*w, w). The middle pole of the quarter circle is (1, 1)
// with weight cos 45 degrees, hence stored as (w, w, w).
const double w = std::sqrt(0.5);
// Counter-clockwise quarter circle (1,0) -> (0,1) and the same arc clockwise.
const std::vector<double> kQuarter = {1, 0, 1, w, w, w, 0, 1, 1};
const std::vector<double> kQuarterCw = {0, 1, 1, w, w, w, 1, 0, 1};

void ExpectDir(const GeoPoint& got, double x, double y, const char* what) {
  EXPECT_NEAR(got.x, x, 1e-15) << what;
  EXPECT_NEAR(got.y, y, 1e-15) << what;
}

// Weight 1 makes the homogeneous coordinates equal to the plain ones.
std::vector<double> Polygon(const std::vector<GeoPoint>& pts) {
  std::vector<double> out;
  for (const GeoPoint& p : pts) out.insert(out.end(), {p.x, p.y, 1});
  return out;
}

TEST_F(SpanCones, QuarterCirclesTurnOneWay) {
  for (int known : {0, 1}) {
    int code = known;
    SpanCone cone = SpanTangentCone(kQuarter.data(), 3, &code);
    EXPECT_EQ(code, 1);
    ExpectDir(cone.first, 0, 1, "ccw start tangent");
    ExpectDir(cone.second, -1, 0, "ccw end tangent");
    code = -known;
    // For a clockwise span the sides swap places: first is the end tangent (0, -1) and second the
    // start tangent (1, 0), so the cone still opens counter-clockwise from first to second.
    cone = SpanTangentCone(kQuarterCw.data(), 3, &code);
    EXPECT_EQ(code, -1);
    ExpectDir(cone.first, 0, -1, "cw end tangent");
    ExpectDir(cone.second, 1, 0, "cw start tangent");
  }
  // A known turn that the polygon contradicts.
  int code = -1;
  SpanTangentCone(kQuarter.data(), 3, &code);
  EXPECT_EQ(code, -2);
}

// A straight last leg is enough to turn the code from 1 to 0, as in "left then straight", though
// the cone still holds every leg. A repeated pole is passed over and does not spoil the turn.
TEST_F(SpanCones, TurnCodes) {
  struct Case {
    const char* name;
    std::vector<GeoPoint> pts;
    int code;
  } cases[] = {
      {"straight", {{0, 0}, {1, 1}, {3, 3}}, 0},
      {"two points", {{0, 0}, {2, 0}}, 0},
      {"repeated first pole", {{0, 0}, {0, 0}, {1, 0}, {2, 1}}, 1},
      {"half turn left", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},
      {"half turn right", {{0, 0}, {1, 0}, {1, -1}, {0, -1}}, -2},
      {"symmetric S", {{0, 0}, {1, 1}, {2, -1}, {3, 0}}, 0},
      {"left then straight", {{0, 0}, {1, 0}, {2, 1}, {3, 2}}, 0},
      {"widening left", {{0, 0}, {2, 0}, {3, 0.5}, {3.5, 1.5}}, 1},
  };
  for (const Case& c : cases) {
    std::vector<double> poles = Polygon(c.pts);
    int code = 0;
    SpanCone cone = SpanTangentCone(poles.data(), static_cast<int>(c.pts.size()), &code);
    EXPECT_EQ(code, c.code) << c.name;
    // Legs that turn through 180 degrees fit no cone narrower than a half turn, so there is
    // nothing to test for codes 2 and -2.
    if (std::abs(code) < 2) {
      // Every leg lies in the cone.
      for (std::size_t i = 1; i < c.pts.size(); ++i) {
        GeoPoint leg{c.pts[i].x - c.pts[i - 1].x, c.pts[i].y - c.pts[i - 1].y};
        // A repeated pole gives a leg of no length, which has no direction.
        if (leg.x == 0 && leg.y == 0) continue;
        EXPECT_TRUE(DirectionInCone(cone, leg, 1e-12)) << c.name << " leg " << i;
      }
      EXPECT_NEAR(std::hypot(cone.first.x, cone.first.y), 1, 1e-15) << c.name;
    }
  }
  // With no turn at all the cone shrinks to a single direction, here (1, 1) scaled to length 1.
  std::vector<double> straight = Polygon({{0, 0}, {1, 1}, {3, 3}});
  int code = 0;
  SpanCone cone = SpanTangentCone(straight.data(), 3, &code);
  ExpectDir(cone.first, w, w, "straight first");
  ExpectDir(cone.second, w, w, "straight second");
}

TEST_F(SpanCones, Flatness) {
  int code = 0;
  SpanCone cone = SpanTangentCone(kQuarter.data(), 3, &code);
  // The tangents meet at (1, 1), sqrt(1/2) from the chord.
  EXPECT_NEAR(ConeFlatness({1, 0}, {0, 1}, cone), w, 1e-15);
  EXPECT_NEAR(SpanConeFlatness(kQuarter.data(), 3, {1, 0}, {0, 1}, &code), w, 1e-15);
  std::vector<double> straight = Polygon({{0, 0}, {1, 1}, {3, 3}});
  // Cleared because the call reads it: the 1 left by the quarter circle would be taken as a known
  // left turn.
  code = 0;
  SpanCone flat;
  double h = SpanConeFlatness(straight.data(), 3, {0, 0}, {3, 3}, &code, &flat);
  // Tangents leaving the chord at half the turn angle each meet at height chord/2 * tan(angle/2),
  // which for a small angle is about chord * sin(angle) / 4. The cross product of the two unit
  // sides is that sine.
  EXPECT_NEAR(h, std::hypot(3, 3) * (flat.first.x * flat.second.y - flat.first.y * flat.second.x) / 4, 1e-15);
  EXPECT_NEAR(h, 0, 1e-15);
  SpanCone opposite{{1, 0}, {-1, 0}};
  // Opposite sides are parallel and never meet, so the chord's own length, 5 for (3, 4), is the
  // answer.
  EXPECT_DOUBLE_EQ(ConeFlatness({0, 0}, {3, 4}, opposite), 5);
  // A flatness of -1 means there is no estimate, here because the turn code passed in is 2.
  EXPECT_EQ(SpanFlatness({0, 0}, {3, 4}, 2, cone), -1);
  std::vector<double> halfTurn = Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  code = 0;
  EXPECT_EQ(SpanConeFlatness(halfTurn.data(), 4, {0, 0}, {0, 1}, &code), -1);
}

TEST_F(SpanCones, ConeQueries) {
  int code = 0;
  SpanCone cone = SpanTangentCone(kQuarter.data(), 3, &code);
  GeoPoint bisector;
  ASSERT_TRUE(ConeBisector(cone, &bisector));
  ExpectDir(bisector, -w, w, "bisector");
  // Opposite sides add up to zero, which leaves no direction for a bisector.
  EXPECT_FALSE(ConeBisector({{1, 0}, {-1, 0}}, &bisector));

  EXPECT_TRUE(DirectionInCone(cone, {-1, 1}, 0));
  EXPECT_TRUE(DirectionInCone(cone, {0, 1}, 0));  // on the boundary
  EXPECT_FALSE(DirectionInCone(cone, {1, 1}, 0));
  // This direction lies 1e-13 outside the first side (0, 1), within the tolerance of 1e-12.
  EXPECT_TRUE(DirectionInCone(cone, {1e-13, 1}, 1e-12));
  EXPECT_TRUE(PointInSpanCone({1, 0}, {0, 1}, cone, {w, w}, 0));  // a point of the arc
  // The point need not be on the arc: the directions (-0.1, 0.9) from the start and (-0.9, 0.1) to
  // the end both lie in the cone. For (2, 2) the direction from the start is (1, 2), outside it.
  EXPECT_TRUE(PointInSpanCone({1, 0}, {0, 1}, cone, {0.9, 0.9}, 0));
  EXPECT_FALSE(PointInSpanCone({1, 0}, {0, 1}, cone, {2, 2}, 0));
  EXPECT_FALSE(PointInSpanCone({1, 0}, {0, 1}, cone, {1.5, 0.5}, 0));
}

TEST_F(SpanCones, Overlap) {
  auto unit = [](double x, double y) {
    double l = std::hypot(x, y);
    return GeoPoint{x / l, y / l};
  };
  SpanCone east{unit(1, -0.1), unit(1, 0.1)};
  SpanCone west{unit(-1, 0.1), unit(-1, -0.1)};
  SpanCone north{unit(-0.1, 1), unit(0.1, 1)};
  EXPECT_TRUE(ConesOverlap(east, west));  // opposite cones count as overlapping
  // Asked in both orders, since the answer must not depend on which cone comes first.
  EXPECT_FALSE(ConesOverlap(east, north));
  EXPECT_FALSE(ConesOverlap(north, east));
  EXPECT_TRUE(ConesOverlap(east, east));
  SpanCone wide{unit(1, -1), unit(-1, 1e-3)};
  EXPECT_TRUE(ConesOverlap(wide, north));
}

}  // namespace
