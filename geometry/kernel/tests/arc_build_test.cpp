/*
 * Builds arcs from points, tangents, centres, offsets and transforms, then measures the results
 * with the segment queries (centre, radius, tangent, point at a parameter). An arc is written as
 * {x0, y0, bulge, x1, y1, isPoint}, where the bulge is the tangent of a quarter of the sweep,
 * positive for counter-clockwise, so 1 is a half circle and 0 a straight segment. Expected values
 * come from circles simple enough to work out by hand, and the fixture resets the tolerances
 * around each test.
 */
#include "geometry/kernel/geo_arc_build.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

constexpr double pi = std::numbers::pi;
using ArcBuild = GeoToleranceTest;

GeoPoint At(const GeoArc& arc, double t) {
  GeoPoint p;
  SegPointAndTangent(arc, t, &p, nullptr);
  return p;
}

TEST_F(ArcBuild, SimpleRecords) {
  GeoArc arc{};
  arc.isPoint = 1;
  SetArc({1, 2}, {3, 4}, 0.5, &arc);
  EXPECT_EQ(arc.x0, 1);
  EXPECT_EQ(arc.y1, 4);
  EXPECT_EQ(arc.isPoint, 1);  // left to the caller
  GeoArc copy{};
  CopyArc(&arc, &copy);
  EXPECT_EQ(copy.bulge, 0.5);
  // Null on either side must be tolerated; returning normally is the whole check.
  CopyArc(nullptr, &copy);
  CopyArc(&arc, nullptr);

  HalfCircleArc({1, 1}, 2, &arc);
  EXPECT_EQ(arc.x0, 3);
  EXPECT_EQ(arc.x1, -1);
  EXPECT_NEAR(At(arc, 0.5).y, 3, 1e-15);  // the upper half
  // The centre comes first and the start second: the end is the start reflected through the
  // centre, so y goes from -1 to 1.
  HalfCircleFromStart({0, 0}, {0, -1}, &arc);
  EXPECT_EQ(arc.y1, 1);
  EXPECT_EQ(arc.bulge, 1);
}

TEST_F(ArcBuild, ThroughPointPassesThePoint) {
  GeoArc arc;
  // Running counter-clockwise from (0, 0) to (2, 0) passes below the chord, so a via point at y =
  // -1 gives bulge +1.
  ArcThroughPoint({0, 0}, {1, -1}, {2, 0}, &arc);
  EXPECT_DOUBLE_EQ(arc.bulge, 1);
  ArcThroughPoint({0, 0}, {1, 0}, {2, 0}, &arc);
  EXPECT_EQ(arc.bulge, 0);
  ArcThroughPoint({0, 0}, {1, 5}, {0, 0}, &arc);
  EXPECT_EQ(arc.bulge, 0);  // no chord: straight

  TestRandom random(9);
  for (int i = 0; i < 100; ++i) {
    GeoPoint s{random.Uniform(-3, 3), random.Uniform(-3, 3)}, v{random.Uniform(-3, 3), random.Uniform(-3, 3)},
        e{random.Uniform(-3, 3), random.Uniform(-3, 3)};
    ArcThroughPoint(s, v, e, &arc);
    double t;
    GeoPoint foot;
    // The via point has no simple expected bulge here, so the test only asks that the finished arc
    // contains it.
    ASSERT_TRUE(SegContainsPoint(arc, v, 1e-9, &t, nullptr)) << i;
    (void)foot;
  }
}

TEST_F(ArcBuild, TangentAtStart) {
  // The chord runs along +x. The sweep is twice the angle from the tangent to the chord, so the
  // bulge is the tangent of half that angle: (1, -1) is 45 degrees off, which gives a quarter turn
  // and tan(pi / 8).
  struct Case {
    GeoPoint t;
    double bulge;
  } cases[] = {{{0, -1}, 1}, {{1, 0}, 0}, {{0, 1}, -1}, {{1, -1}, std::tan(pi / 8) * 1}};
  for (const Case& c : cases) {
    GeoArc arc;
    ArcTangentAtStart({0, 0}, c.t, {2, 0}, &arc);
    EXPECT_NEAR(arc.bulge, c.bulge, 1e-15) << c.t.x << "," << c.t.y;
  }
  // The start tangent of the result points along the given direction.
  GeoArc arc;
  ArcTangentAtStart({1, 1}, {-0.3, 2}, {4, -1}, &arc);
  GeoPoint tangent;
  SegStartTangent(arc, &tangent);
  // The cross product with (-0.3, 2) vanishes for either sense along that line; the sign of y on
  // the next line rules out the opposite one.
  EXPECT_NEAR(tangent.x * 2 - tangent.y * -0.3, 0, 1e-12);
  EXPECT_GT(tangent.y, 0);
  ArcTangentAtStart({0, 0}, {-1, 0}, {2, 0}, &arc);
  EXPECT_EQ(arc.bulge, 0);  // a turn-back has no arc
  ArcTangentAtStart({0, 0}, {0, 0}, {2, 0}, &arc);
  EXPECT_EQ(arc.bulge, 0);
}

TEST_F(ArcBuild, AboutCentre) {
  GeoArc arc;
  // Start, end and centre are the same for both directions; only the direction argument decides
  // between the upper half circle and the lower one.
  ArcAboutCentre({1, 0}, {-1, 0}, {0, 0}, 1, &arc);
  EXPECT_NEAR(arc.bulge, 1, 1e-15);
  EXPECT_NEAR(At(arc, 0.5).y, 1, 1e-15);
  ArcAboutCentre({1, 0}, {-1, 0}, {0, 0}, -1, &arc);
  EXPECT_NEAR(arc.bulge, -1, 1e-15);
  EXPECT_NEAR(At(arc, 0.5).y, -1, 1e-15);

  // Quarter and three-quarter turns, both ways.
  struct Case {
    // From (1, 0) to (0, 1) is a quarter turn counter-clockwise but three quarters clockwise, so
    // the two sweeps of one end point differ by a full turn.
    GeoPoint end;
    int direction;
    double sweep;
  } cases[] = {{{0, 1}, 1, pi / 2}, {{0, 1}, -1, -3 * pi / 2}, {{0, -1}, 1, 3 * pi / 2}, {{0, -1}, -1, -pi / 2}};
  for (const Case& c : cases) {
    ArcAboutCentre({1, 0}, c.end, {0, 0}, c.direction, &arc);
    EXPECT_NEAR(BulgeToSweep(arc.bulge), c.sweep, 1e-14) << c.end.y << " " << c.direction;
    GeoPoint centre;
    SegCentre(arc, &centre);
    EXPECT_NEAR(centre.x, 0, 1e-14);
    EXPECT_NEAR(centre.y, 0, 1e-14);
  }
  // Unequal radii: leaves the start perpendicular to the radius.
  ArcAboutCentre({1, 0}, {0, 2}, {0, 0}, 1, &arc);
  GeoPoint tangent;
  SegStartTangent(arc, &tangent);
  // No circle about the origin passes through both ends, at radii 1 and 2, so only the start
  // tangent is checked: vertical, and upward for a counter-clockwise turn.
  EXPECT_NEAR(tangent.x, 0, 1e-12);
  EXPECT_GT(tangent.y, 0);
}

TEST_F(ArcBuild, FromCentreAndDirections) {
  GeoArc arc;
  // The two directions are tangents, not radii. Counter-clockwise travel along +x happens at the
  // bottom of the circle, (0, -1), and along +y at its right, (1, 0).
  ASSERT_TRUE(ArcFromCentreAndDirections({0, 0}, 1, {1, 0}, {0, 1}, &arc));
  EXPECT_NEAR(arc.x0, 0, 1e-15);
  EXPECT_NEAR(arc.y0, -1, 1e-15);
  EXPECT_NEAR(arc.x1, 1, 1e-15);
  EXPECT_NEAR(arc.y1, 0, 1e-15);
  EXPECT_NEAR(arc.bulge, std::tan(pi / 8), 1e-15);
  // A turn of more than a right angle: counter-clockwise from start to end.
  ASSERT_TRUE(ArcFromCentreAndDirections({0, 0}, 2, {1, 0}, {-1, 1}, &arc));
  EXPECT_NEAR(BulgeToSweep(arc.bulge), 3 * pi / 4, 1e-14);
  GeoPoint c;
  SegCentre(arc, &c);
  EXPECT_NEAR(c.x, 0, 1e-14);
  EXPECT_NEAR(SegRadius(arc), 2, 1e-14);
  EXPECT_FALSE(ArcFromCentreAndDirections({0, 0}, 1, {0, 0}, {0, 1}, &arc));
}

// A positive distance moves the segment to the right of its travel. That is away from the centre
// of a counter-clockwise arc and towards the centre of a clockwise one.
TEST_F(ArcBuild, ParallelOffsets) {
  GeoArc ccw{0, 0, 1, 2, 0, 0};  // radius 1 about (1, 0)
  GeoArc out;
  // Moving the arc left by its whole radius would shrink it to a point, which is refused.
  EXPECT_FALSE(OffsetArcSegment(ccw, -1, &out));
  ASSERT_TRUE(OffsetArcSegment(ccw, -0.5, &out));
  EXPECT_NEAR(SegRadius(out), 0.5, 1e-15);
  ASSERT_TRUE(OffsetArcSegment(ccw, 0.5, &out));
  EXPECT_NEAR(SegRadius(out), 1.5, 1e-15);
  GeoPoint c;
  SegCentre(out, &c);
  EXPECT_NEAR(c.x, 1, 1e-15);
  EXPECT_NEAR(c.y, 0, 1e-15);
  // Every point of a general offset lies at the distance from the source.
  GeoArc arc{0.5, -1, -0.6, 3, 1.5, 0};
  ASSERT_TRUE(OffsetArcSegment(arc, 0.3, &out));
  GeoPoint ca, co;
  SegCentre(arc, &ca);
  SegCentre(out, &co);
  EXPECT_NEAR(ca.x, co.x, 1e-14);
  EXPECT_NEAR(SegRadius(out), SegRadius(arc) - 0.3, 1e-14);  // clockwise: the centre is on the right
  GeoArc line{0, 0, 0, 2, 0, 0};
  ASSERT_TRUE(OffsetArcSegment(line, 5, &out));
  EXPECT_EQ(out.y0, -5);
  EXPECT_EQ(out.y1, -5);
  // Coincident end points define no arc to offset, whatever the bulge.
  EXPECT_FALSE(OffsetArcSegment(GeoArc{1, 1, 0.5, 1, 1, 0}, 1, &out));
}

TEST_F(ArcBuild, ScaledAndSignedOffsets) {
  GeoArc arc{2, 0, 1, 0, 0, 0};  // about (1, 0), radius 1
  GeoArc out;
  // Each end moves along its radius from (1, 0): 1 + 3 * 1 = 4 and 1 - 3 * 1 = -2. The sweep, and
  // with it the bulge, stays the same.
  ASSERT_TRUE(ScaleArcAboutCentre(arc, 3, &out));
  EXPECT_NEAR(out.x0, 4, 1e-15);
  EXPECT_NEAR(out.x1, -2, 1e-15);
  EXPECT_EQ(out.bulge, 1);
  EXPECT_TRUE(OffsetArcSigned(arc, 0.5, &out));
  EXPECT_NEAR(SegRadius(out), 0.5, 1e-15);
  GeoArc cw{2, 0, -1, 0, 0, 0};
  // The sign has to agree with the turn: +0.5 is accepted for the counter-clockwise arc and
  // refused for the clockwise one, which takes -0.5.
  EXPECT_FALSE(OffsetArcSigned(cw, 0.5, &out));
  EXPECT_TRUE(OffsetArcSigned(cw, -0.5, &out));
  // A straight segment has no centre to scale about.
  EXPECT_FALSE(ScaleArcAboutCentre(GeoArc{0, 0, 0, 1, 0, 0}, 2, &out));
}

TEST_F(ArcBuild, Transforms) {
  GeoArc arc{1, 0, 0.5, 3, 0, 0}, out;
  TranslateArc(arc, {1, 2}, &out);
  EXPECT_EQ(out.x0, 2);
  EXPECT_EQ(out.y1, 2);
  EXPECT_EQ(out.bulge, 0.5);
  GeoArc scaled = arc;
  // The vector is added after scaling, P -> 2 * P + (-1, 0), which leaves (1, 0) fixed and takes x
  // = 3 to 5.
  ScaleArc(&scaled, {-1, 0}, 2);  // about (1, 0)
  EXPECT_EQ(scaled.x0, 1);
  EXPECT_EQ(scaled.x1, 5);
  RotateArc(arc, {0, 0}, 0, 1, &out);
  EXPECT_NEAR(out.y1, 3, 1e-15);
  EXPECT_EQ(out.bulge, 0.5);
  // The last two arguments are a point on the mirror line and its normal, so y changes sign. Both
  // ends lie on the line and stay put; only the turn reverses.
  MirrorArc(arc, {0, 0}, {0, 1}, &out);
  EXPECT_EQ(out.bulge, -0.5);
  GeoPoint c0, c1;
  SegCentre(arc, &c0);
  SegCentre(out, &c1);
  EXPECT_NEAR(c1.y, -c0.y, 1e-15);

  // The six numbers are two rows, x' = a * x + b * y + c and y' likewise. A shear would turn the
  // circle into an ellipse, which a bulge cannot express.
  EXPECT_FALSE(TransformArc(arc, {1, 0.5, 0, 0, 1, 0}, &out));  // shear
  ASSERT_TRUE(TransformArc(arc, {1, 0, 0, 0, -1, 0}, &out));     // reflection
  EXPECT_EQ(out.bulge, -0.5);
  ASSERT_TRUE(TransformArc(arc, {0, -2, 1, 2, 0, 0}, &out));     // rotation and scale
  EXPECT_EQ(out.bulge, 0.5);
  EXPECT_NEAR(SegRadius(out), 2 * SegRadius(arc), 1e-14);
}

}  // namespace
