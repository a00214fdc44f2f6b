#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drawing/tests/drawing_test_support.h"
#include "platform/string_table.h"

namespace {

using namespace drawing;
using namespace drawing::testing;
constexpr double kPi = std::numbers::pi;

TEST(QueriesTest, KindNames) {
  EXPECT_EQ(GetEntityKindName(24), "");
  EXPECT_EQ(GetEntityKindName(0), "");
  EXPECT_EQ(GetEntityKindName(29), "");
  for (int k : {13, 14, 15}) EXPECT_EQ(GetEntityKindName(k), "Text");
  for (int k = 17; k <= 23; ++k) EXPECT_EQ(GetEntityKindName(k), "Dimension");
  EXPECT_EQ(GetEntityKindName(27), "External Reference file (XRef)");
  EXPECT_EQ(GetEntityKindName(1), "Line");
}

TEST(QueriesTest, IntersectionsAndContainment) {
  CQvxCurves c;
  CQvxCurve& square = AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  CQvxCurve& line = *c.GetAt(c.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(-5, 5), CPoint2D(15, 5));
  CPointArray hits;
  square.Intersect(line, hits, false);
  ASSERT_EQ(hits.GetSize(), 2);

  // Short line inside the square: only the extended pair meets.
  CQvxCurve& inner = *c.GetAt(c.AddNew());
  inner.SetKind(kKindLine);
  inner.SetAsLine(CPoint2D(2, 3), CPoint2D(4, 3));
  CPointArray none, extended;
  square.Intersect(inner, none, false);
  EXPECT_EQ(none.GetSize(), 0);
  square.Intersect(inner, extended, true);
  EXPECT_GE(extended.GetSize(), 2);

  EXPECT_TRUE(square.ContainsPoint(5, 5));
  EXPECT_FALSE(square.ContainsPoint(15, 5));
  // A point whose ray leaves through the corner (10, 10): the hits there count once.
  const double k = 5 / (0.8103727714748784 * 20);
  EXPECT_TRUE(square.ContainsPoint((10 - 30 * k) / (1 - k), 5));
  EXPECT_TRUE(square.ContainsEntity(inner));
  EXPECT_FALSE(square.ContainsEntity(line));
  CQvxCurve& point = *c.GetAt(c.AddNew());
  point.MakePoint(CPoint2D(1, 1), 0, 0, 1, "", 0);
  EXPECT_TRUE(square.ContainsEntity(point));
  EXPECT_TRUE(square.CurveContainsPoint(square.GetCurve(), 5, 5));
}

TEST(QueriesTest, NearestCentresTangentsAndSmoothness) {
  CQvxCurves c;
  CQvxCurve& open = AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}});
  double fx = 0, fy = 0, angle = 0;
  ASSERT_TRUE(open.NearestPointAndTangent(4, 3, fx, fy, angle));
  EXPECT_NEAR(fx, 4, 1e-9);
  EXPECT_NEAR(fy, 0, 1e-9);
  EXPECT_NEAR(angle, 0, 1e-9);
  EXPECT_FALSE(open.IsSmoothAtVertex(nullptr, 1, 0.1));
  EXPECT_TRUE(open.IsSmoothAtVertex(nullptr, 1, 2.0));
  EXPECT_FALSE(open.IsSmoothAtVertex(nullptr, 0, 2.0));  // open ends
  EXPECT_TRUE(CQvxCurve::HasOnlyStraightSegments(open.GetCurve()));

  CQvxCurve& circle = *c.GetAt(c.AddNew());
  circle.MakeCircle(CPoint2D(3, 4), 2);
  CPoint2D centre;
  ASSERT_TRUE(circle.GetCentre(0, centre));
  EXPECT_NEAR(centre.x, 3, 1e-12);
  EXPECT_FALSE(open.GetCentre(0, centre));  // a straight segment

  CPoint2D t1, t2;
  ASSERT_TRUE(TangentPointsFromPoint(0, 0, 10, 0, 5, t1, t2));
  EXPECT_NEAR(std::hypot(t1.x - 10, t1.y), 5, 1e-9);
  EXPECT_NEAR(t1.y, -t2.y, 1e-9);
  EXPECT_FALSE(TangentPointsFromPoint(0, 0, 1, 0, 5, t1, t2));
}

}  // namespace
