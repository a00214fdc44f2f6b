/*
 * Checks ellipses held as rational quadratic splines, in both directions. One side builds poles
 * and knots from centre, semi-axes and angle and tests points on the curve; the other recovers
 * those numbers from three poles of a single piece. Whole quarters, a clipped piece, a reweighted
 * piece and a circular arc must succeed, while a half circle, a parabola and a hyperbola must be
 * refused.
 */
#include "geometry/kernel/geo_ellipse.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

using Ellipse = GeoToleranceTest;

// Nine poles of three doubles, x and y already multiplied by the weight and then the weight
// itself, with 9 + 3 knots for order 3.
struct Built {
  double poles[27];
  double knots[12];
};

Built Make(const GeoPoint& c, double a, double b, double phi) {
  Built e;
  MakeEllipsePoints(c, a, b, phi, e.poles, e.knots);
  return e;
}

// The spline only points into e, so e must outlive it. The offset is 0, and -1 marks the break
// points as not computed.
GeoSpline View(Built& e) { return GeoSpline{e.poles, e.knots, nullptr, 0, 9, 3, -1}; }

// Angles of an axis compared modulo a half turn.
double AxisAngleDifference(double a, double b) {
  // Angles 0.1 and 3.1 differ by 3.0, but as axes only by pi - 3.0, about 0.14.
  double d = std::fmod(std::fabs(a - b), M_PI);
  return std::fmin(d, M_PI - d);
}

TEST_F(Ellipse, PolesTraceTheRotatedEllipse) {
  Built e = Make({1, 2}, 3, 1.5, 0.4);
  GeoSpline s = View(e);
  const double c = std::cos(0.4), sn = std::sin(0.4);
  GeoPoint p0 = SplinePointAt(s, 0), p1 = SplinePointAt(s, 1), p2 = SplinePointAt(s, 2);
  EXPECT_NEAR(p0.x, 1 + 3 * c, 1e-12);
  EXPECT_NEAR(p0.y, 2 + 3 * sn, 1e-12);
  EXPECT_NEAR(p1.x, 1 - 3 * c, 1e-12);
  EXPECT_NEAR(p1.y, 2 - 3 * sn, 1e-12);
  EXPECT_NEAR(p2.x, p0.x, 1e-12);
  GeoPoint quarter = SplinePointAt(s, 0.5);  // end of the second semi-axis
  EXPECT_NEAR(quarter.x, 1 - 1.5 * sn, 1e-12);
  EXPECT_NEAR(quarter.y, 2 + 1.5 * c, 1e-12);
  for (int i = 0; i <= 80; ++i) {
    GeoPoint p = SplinePointAt(s, i / 40.0);
    // Undoes the shift and rotation, so that the plain equation x^2/3^2 + y^2/1.5^2 = 1 can be
    // tested.
    double x = (p.x - 1) * c + (p.y - 2) * sn, y = -(p.x - 1) * sn + (p.y - 2) * c;
    EXPECT_NEAR(x * x / 9 + y * y / 2.25, 1, 1e-12) << i;
  }
  // The doubled inner knots split the curve into four quarters that share their end poles, which
  // is why quarters start at poles 0, 2, 4 and 6.
  const double knots[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1.5, 1.5, 2, 2, 2};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(e.knots[i], knots[i]);
}

TEST_F(Ellipse, GeometryFromOneQuarter) {
  Built e = Make({1, 2}, 3, 1.5, 0.4);
  struct Case {
    int firstPole;
    double a, b, angle;
  } cases[] = {{0, 3, 1.5, 0.4}, {2, 1.5, 3, 0.4 + M_PI / 2}, {4, 3, 1.5, 0.4}, {6, 1.5, 3, 0.4 + M_PI / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstPole);
    GeoPoint centre;
    double a, b, angle;
    ASSERT_TRUE(GetEllipseGeometry(e.poles + 3 * c.firstPole, &centre, &a, &b, &angle));
    EXPECT_NEAR(centre.x, 1, 1e-9);
    EXPECT_NEAR(centre.y, 2, 1e-9);
    EXPECT_NEAR(a, c.a, 1e-9);
    EXPECT_NEAR(b, c.b, 1e-9);
    EXPECT_NEAR(AxisAngleDifference(angle, c.angle), 0, 1e-9);
  }
}

TEST_F(Ellipse, GeometryFromAPieceAwayFromTheVertices) {
  Built e = Make({-2, 0.5}, 3, 1.5, 1.1);
  double piece[9];
  CopyDoubles(e.poles, 9, piece);
  // Keeps 0.3 to 1 of the first quarter, so the piece no longer starts at an axis end. Which
  // semi-axis comes first is then left open, hence the fmax and fmin below.
  ClipBezier(piece, 3, 3, 0.3, 1);
  GeoPoint centre;
  double a, b, angle;
  ASSERT_TRUE(GetEllipseGeometry(piece, &centre, &a, &b, &angle));
  EXPECT_NEAR(centre.x, -2, 1e-9);
  EXPECT_NEAR(centre.y, 0.5, 1e-9);
  EXPECT_NEAR(std::fmax(a, b), 3, 1e-9);
  EXPECT_NEAR(std::fmin(a, b), 1.5, 1e-9);
  // Also after moving the weights (the same curve, w0 != w2 not normalised).
  for (int i = 0; i < 3; ++i) piece[3 + i] *= 1.7, piece[6 + i] *= 1.7 * 1.7;
  // Scaling pole i by 1.7^i only changes the speed along the curve: w1^2 / (w0 * w2) gains 1.7^2
  // above and below.
  ASSERT_TRUE(GetEllipseGeometry(piece, &centre, &a, &b, &angle));
  EXPECT_NEAR(std::fmax(a, b), 3, 1e-9);
  EXPECT_NEAR(std::fmin(a, b), 1.5, 1e-9);
}

TEST_F(Ellipse, CircularPiecesAndFailures) {
  // The conic poles of a 60 degree arc of radius 2 about (1, 1).
  GeoArc arc{1 + 2, 1, std::tan(M_PI / 12), 1 + 2 * std::cos(M_PI / 3), 1 + 2 * std::sin(M_PI / 3), 0};
  double poles[9];
  SegConicPoles(arc, poles);
  GeoPoint centre;
  double a, b, angle;
  ASSERT_TRUE(GetEllipseGeometry(poles, &centre, &a, &b, &angle));
  EXPECT_NEAR(centre.x, 1, 1e-9);
  EXPECT_NEAR(centre.y, 1, 1e-9);
  EXPECT_NEAR(a, 2, 1e-9);
  EXPECT_NEAR(b, 2, 1e-9);
  // Half circle: middle weight 0.
  const double half[] = {1, 0, 1, 0, 1, 0, -1, 0, 1};
  // The end tangents of a half circle are parallel, so the middle pole is a direction without a
  // finite point.
  EXPECT_FALSE(GetEllipseGeometry(half, &centre, &a, &b, &angle));
  // A parabola (normalised middle weight 1) and a hyperbola piece.
  const double parabola[] = {0, 0, 1, 1, 2, 1, 2, 0, 1};
  EXPECT_FALSE(GetEllipseGeometry(parabola, &centre, &a, &b, &angle));
  const double hyperbola[] = {0, 0, 1, 2, 4, 2, 2, 0, 1};
  // The ratio w1^2 / (w0 * w2) is below 1 for an ellipse, 1 for the parabola above and 2^2 / 1 = 4
  // here.
  EXPECT_FALSE(GetEllipseGeometry(hyperbola, &centre, &a, &b, &angle));
}

}  // namespace
