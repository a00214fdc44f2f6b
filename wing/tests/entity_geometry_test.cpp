#include "wing/entity_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"

namespace {

constexpr double kPi = std::numbers::pi;

std::unique_ptr<CQvxCurve> Polyline(const std::vector<CPoint2D>& points, bool closed) {
  auto e = std::make_unique<CQvxCurve>();
  e->StartPolyline(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) e->AddVertex(points[i]);
  if (closed) e->ClosePolyline();
  return e;
}

// A section-like outline: nose at (0, 0), trailing edge at (100, 0), upper
// surface up to y 10 and lower surface down to y -4, clockwise.
std::unique_ptr<CQvxCurve> Section() {
  return Polyline({{0, 0}, {20, 10}, {60, 8}, {100, 0}, {60, -3}, {20, -4}}, true);
}

TEST(ElementGeometry, VerticalCrossings) {
  drawing::ScopedLinearTolerance tol(0.02);
  const auto section = Section();
  const CQvxCurve& s = *section;
  CPoint2D up, low;
  ASSERT_TRUE(CElementGeometry::IntersectVerticalAtX(s, 20, up, low));
  EXPECT_NEAR(up.y, 10, 1e-9);
  EXPECT_NEAR(low.y, -4, 1e-9);
  ASSERT_TRUE(CElementGeometry::IntersectVerticalAtX(s, 40, up, low));
  EXPECT_NEAR(up.x, 40, 1e-9);
  EXPECT_NEAR(up.y, 9, 1e-9);
  EXPECT_NEAR(low.y, -3.5, 1e-9);
  EXPECT_FALSE(CElementGeometry::IntersectVerticalAtX(s, 120, up, low));

  // An open curve crossed once: a single point, but no upper and lower pair.
  const auto upper = Polyline({{0, 0}, {20, 10}, {100, 0}}, false);
  CPoint2D p;
  ASSERT_TRUE(CElementGeometry::PointAtX(*upper, 60, p));
  EXPECT_NEAR(p.y, 5, 1e-9);
  EXPECT_FALSE(CElementGeometry::IntersectVerticalAtX(*upper, 60, up, low));
  EXPECT_FALSE(CElementGeometry::PointAtX(*upper, -5, p));
}

TEST(ElementGeometry, RaysAndLines) {
  const auto section = Section();
  const CQvxCurve& s = *section;
  CPoint2D hit;
  ASSERT_TRUE(CElementGeometry::RayHit(s, {50, 0}, kPi / 2, hit));
  EXPECT_NEAR(hit.x, 50, 1e-9);
  EXPECT_NEAR(hit.y, 8.5, 1e-9);
  // From outside, pointing away: nothing; a line finds it behind.
  EXPECT_FALSE(CElementGeometry::RayHit(s, {50, 20}, kPi / 2, hit));
  ASSERT_TRUE(CElementGeometry::LineHit(s, {50, 20}, kPi / 2, hit));
  EXPECT_NEAR(hit.x, 50, 1e-9);
  EXPECT_EQ(CElementGeometry::LerpTo(10, 20, 0), 20);
  EXPECT_EQ(CElementGeometry::LerpTo(10, 20, 1), 10);
  EXPECT_EQ(CElementGeometry::LerpTo(10, 20, 0.25), 17.5);
}

TEST(ElementGeometry, TangentAngles) {
  drawing::ScopedLinearTolerance tol(0.02);
  const auto line = Polyline({{0, 0}, {10, 10}}, false);
  double a = 0;
  ASSERT_TRUE(CElementGeometry::TangentAngleAt(*line, {5, 5}, a, true));
  EXPECT_NEAR(a, kPi / 4, 1e-9);
  ASSERT_TRUE(CElementGeometry::TangentAngleAt(*line, {5, 5}, a, false));
  EXPECT_NEAR(a, -3 * kPi / 4, 1e-9);
  EXPECT_FALSE(CElementGeometry::TangentAngleAt(*line, {5, 5.1}, a, true)) << "off the entity";

  // Reversed by pi, a direction along +x lands at -pi, never at +pi.
  const auto back = Polyline({{10, 0}, {0, 0}}, false);
  ASSERT_TRUE(CElementGeometry::TangentAngleAt(*back, {5, 0}, a, false));
  EXPECT_NEAR(a, 0, 1e-9);
  const auto fwd = Polyline({{0, 0}, {10, 0}}, false);
  ASSERT_TRUE(CElementGeometry::TangentAngleAt(*fwd, {5, 0}, a, false));
  EXPECT_NEAR(a, -kPi, 1e-9);

  // On a clockwise section both angles point the same way along the chord.
  double up = 0, low = 0;
  ASSERT_TRUE(CElementGeometry::TangentAnglesAt(*Section(), {40, 9}, {40, -3.5}, up, low));
  EXPECT_LT(std::cos(up), 0);
  EXPECT_LT(std::cos(low), 0);
}

TEST(ElementGeometry, OrientPolylines) {
  struct Case {
    std::vector<CPoint2D> points;
    bool towardsPlusX;
    double startX;
  } cases[] = {
      {{{0, 0}, {10, 1}}, true, 0},
      {{{10, 0}, {0, 1}}, true, 0},
      {{{0, 0}, {10, 1}}, false, 10},
      {{{10, 0}, {0, 1}}, false, 0},  // reversed even when it already runs towards -x
  };
  for (const auto& c : cases) {
    auto e = Polyline(c.points, false);
    ASSERT_TRUE(CElementGeometry::OrientPolyline(*e, c.towardsPlusX));
    CPoint2D start;
    ASSERT_TRUE(e->GetEndPoint(0, start));
    EXPECT_EQ(start.x, c.startX);
  }
  CQvxCurve line;
  ASSERT_TRUE(line.MakeSegment({0, 0}, {1, 1}, drawing::kKindLine));
  EXPECT_FALSE(CElementGeometry::OrientPolyline(line, true));

  CQvxCurves none;
  EXPECT_TRUE(CElementGeometry::OrientPolylines(none, true));
}

}  // namespace
