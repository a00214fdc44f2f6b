/*
 * Checks the conversion of spline control points into a polyline whose chords follow the curve
 * within the linear tolerance. Each test sets that tolerance where it matters, calls
 * MakePolylineFromSplinePoints and compares the resulting vertices with points worked out by hand
 * from the spline's formula. Empty weights and knots ask for the defaults, and input that is
 * refused must clear the target entity.
 */
#include "drawing/spline_polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "drawing/tests/drawing_test_support.h"

using namespace drawing;
using namespace drawing::testing;

namespace {

// Takes the start of the first piece and the end of each piece, so n pieces give n + 1 vertices
// and an empty curve gives none.
std::vector<GeoPoint> Vertices(const CQvxCurve& e) {
  std::vector<GeoPoint> out;
  const std::vector<PolylinePiece> pieces = PolylinePieces(e.GetCurve());
  if (pieces.empty()) return out;
  out.push_back(pieces.front().s);
  for (const PolylinePiece& p : pieces) out.push_back(p.e);
  return out;
}

// Searches by position because the number of vertices before a given point depends on how finely
// the curve was split.
bool HasVertex(const std::vector<GeoPoint>& v, double x, double y) {
  for (const GeoPoint& p : v)
    if (std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9) return true;
  return false;
}

}  // namespace

TEST(SplinePolygonTest, NonRationalSplinesFollowTheirKnotVector) {
  ScopedLinearTolerance tol(0.01);
  CQvxCurve e;
  // Clamped by default: the quadratic runs from its first to its last point.
  ASSERT_TRUE(MakePolylineFromSplinePoints(e, Points({{0, 0}, {10, 10}, {20, 0}}), {}, {}, 2, 0));
  std::vector<GeoPoint> v = Vertices(e);
  EXPECT_EQ(e.GetKind(), kKindPolyline);
  // Halfway, a quadratic is at (P0 + 2 P1 + P2) / 4, here (40 / 4, 20 / 4).
  EXPECT_TRUE(HasVertex(v, 10, 5));
  EXPECT_DOUBLE_EQ(v.back().x, 20);
  EXPECT_DOUBLE_EQ(v.back().y, 0);

  // An inner knot: the curve passes through the middle of the second leg there.
  ASSERT_TRUE(MakePolylineFromSplinePoints(e, Points({{0, 0}, {10, 10}, {20, 0}, {30, 10}}), {}, {}, 2, 0));
  v = Vertices(e);
  EXPECT_TRUE(HasVertex(v, 15, 5));
  EXPECT_DOUBLE_EQ(v.back().x, 30);

  // Uniform unclamped cubic: it starts at (P0 + 4 P1 + P2) / 6 and ends at (P1 + 4 P2 + P3) / 6.
  const double knots[] = {0, 1, 2, 3, 4, 5, 6, 7};
  // Four points of degree 3 take 4 + 3 + 1 = 8 knots, and the curve runs from knot 3 to knot 4.
  // Its start is x = (0 + 24 + 6) / 6 = 5 and y = (0 + 0 + 6) / 6 = 1.
  ASSERT_TRUE(MakePolylineFromSplinePoints(e, Points({{0, 0}, {6, 0}, {6, 6}, {0, 6}}), {}, knots, 3, 0));
  v = Vertices(e);
  EXPECT_NEAR(v.front().x, 5, 1e-9);
  EXPECT_NEAR(v.front().y, 1, 1e-9);
  EXPECT_NEAR(v.back().x, 5, 1e-9);
  EXPECT_NEAR(v.back().y, 5, 1e-9);

  // Collinear poles are flat at once: first, middle and last point.
  ASSERT_TRUE(MakePolylineFromSplinePoints(e, Points({{0, 0}, {5, 0}, {10, 0}}), {}, {}, 2, 0));
  EXPECT_EQ(Vertices(e).size(), 3u);
}

TEST(SplinePolygonTest, RationalQuarterCircleStaysOnTheCircle) {
  const double tol = 0.01, r = 100;
  ScopedLinearTolerance scoped(tol);
  // With the cosine of 45 degrees as the middle weight, the quadratic is an exact quarter circle.
  const double weights[] = {1, std::sqrt(0.5), 1};
  CQvxCurve e;
  ASSERT_TRUE(
      MakePolylineFromSplinePoints(e, Points({{r, 0}, {r, r}, {0, r}}), weights, {}, 2, kSplineFlagRational));
  const std::vector<GeoPoint> v = Vertices(e);
  // Keeps the loop from passing on a handful of points. A sag of 0.01 at radius 100 allows about
  // 0.0283 radians a chord, so a quarter circle needs at least 56.
  ASSERT_GT(v.size(), 10u);
  EXPECT_DOUBLE_EQ(v.back().x, 0);
  EXPECT_DOUBLE_EQ(v.back().y, r);
  for (size_t i = 0; i < v.size(); ++i) {
    // Vertices lie on the curve itself; the tolerance applies to the chords between them.
    EXPECT_NEAR(std::hypot(v[i].x, v[i].y), r, 1e-9) << "vertex " << i;
    if (i > 0) {  // the chord's sag stays within the tolerance
      const double mid = std::hypot((v[i].x + v[i - 1].x) / 2, (v[i].y + v[i - 1].y) / 2);
      EXPECT_LE(r - mid, tol) << "chord " << i;
    }
  }
  // Without the flag the same weights are ignored: a parabola, off the circle.
  ASSERT_TRUE(MakePolylineFromSplinePoints(e, Points({{r, 0}, {r, r}, {0, r}}), weights, {}, 2, 0));
  // Unweighted, the middle is (100 + 200 + 0) / 4 = 75 in both axes, about 106 from the centre.
  EXPECT_TRUE(HasVertex(Vertices(e), 75, 75));
}

TEST(SplinePolygonTest, RefusedInputLeavesAnEmptyEntity) {
  const double decreasing[] = {0, 0, 0, 2, 1, 1};
  const double zeroWeight[] = {1, 0, 1};
  // The curve would run from knot 2 to knot 3, which has no length here.
  const double emptyDomain[] = {0, 0, 0, 0, 0, 0};
  CQvxCurve e;
  struct Case {
    const char* what;
    CPointArray points;
    // Spans only view the arrays above, which therefore have to outlive the cases.
    std::span<const double> weights, knots;
    int degree, flags;
  };
  const CPointArray three = Points({{0, 0}, {10, 10}, {20, 0}});
  CPointArray ten;
  // Ten points are just enough for degree 9, so that case is refused for its degree and not for a
  // lack of points.
  for (int i = 0; i < 10; ++i) ten.AddPoint(i, i % 2);
  const Case cases[] = {
      {"degree 9", ten, {}, {}, 9, 0},
      {"too few points", three, {}, {}, 3, 0},
      {"decreasing knots", three, {}, decreasing, 2, 0},
      {"wrong knot count", three, {}, std::span(decreasing, 5), 2, 0},
      {"empty domain", three, {}, emptyDomain, 2, 0},
      {"zero weight", three, zeroWeight, {}, 2, kSplineFlagRational},
  };
  for (const Case& c : cases) {
    // Starts each case from a filled entity, so that the empty one afterwards must be the work of
    // the refused call.
    e.MakeCircle(CPoint2D(0, 0), 1);
    EXPECT_FALSE(MakePolylineFromSplinePoints(e, c.points, c.weights, c.knots, c.degree, c.flags)) << c.what;
    EXPECT_EQ(e.GetKind(), 0) << c.what;
    EXPECT_FALSE(e.GetCurve()) << c.what;
  }
}
