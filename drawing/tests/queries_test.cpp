/*
 * Checks geometric queries on drawing entities: intersection, containment, nearest and
 * perpendicular points, tangents, path ends, area and equal division. The tests build small
 * shapes, mostly in a CQvxCurves collection, and compare the answers with values that can be
 * worked out by hand. Results often come back through reference arguments, with a bool telling
 * whether they were filled, so such calls are asserted before the outputs are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drawing/tests/drawing_test_support.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/string_table.h"

namespace {

using namespace drawing;
using namespace drawing::testing;

// Several kind numbers share one name, and a number without a name gives an empty string instead
// of failing.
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
  // The last argument says whether the curves are extended past their ends. With false, the line
  // from x = -5 to 15 at y = 5 meets just the sides x = 0 and x = 10.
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
  // The x solves x + k * (30 - x) = 10, where k is 5 over a rise of about 16.2. The segment from
  // (1.08, 5) to (30, 21.2) therefore passes the corner after about 0.31 of its way. Counting both
  // sides that end there would make the number of crossings even and put the point outside.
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
  // The last argument is the largest turn in radians that still counts as smooth. The corner turns
  // by pi / 2, about 1.57, which is over 0.1 and under 2.0.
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
  // The tangent points are (7.5, 4.33) and (7.5, -4.33). Which comes first is left open, so the
  // checks use distance from the centre and symmetry.
  EXPECT_NEAR(std::hypot(t1.x - 10, t1.y), 5, 1e-9);
  EXPECT_NEAR(t1.y, -t2.y, 1e-9);
  EXPECT_FALSE(TangentPointsFromPoint(0, 0, 1, 0, 5, t1, t2));
}

}  // namespace

namespace {

// A part cut from a curve keeps the whole vertex array and carries its range;
// every reader must see only the part.
TEST(QueriesTest, TrimmedPolylinesAreReadWithinTheirRange) {
  CQvxCurves c;
  CQvxCurve& square = AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  GeoParam from{}, to{};
  // A parameter is the segment number plus the fraction along it: 0.5 is halfway along segment 0
  // and 1.5 halfway along segment 1.
  MakeGeoParam(0.5, 0, 0, &from);
  MakeGeoParam(1.5, 1, 0, &to);
  GeoCurvePtr part = CopyCurvePart(square.GetCurve(), &from, &to);  // (5, 0) - (10, 0) - (10, 5)
  ASSERT_TRUE(part);

  CPoint2D p;
  ASSERT_TRUE(GetPathStartPoint(part.get(), p));
  EXPECT_NEAR(p.x, 5, 1e-9);
  ASSERT_TRUE(GetPathEndPoint(part.get(), p));
  EXPECT_NEAR(p.y, 5, 1e-9);
  GeoCurvePtr reversed = CQvxCurve::ReversedCurveCopy(part.get());
  ASSERT_TRUE(GetPathStartPoint(reversed.get(), p));
  EXPECT_NEAR(p.x, 10, 1e-9);
  EXPECT_NEAR(p.y, 5, 1e-9);
  ASSERT_TRUE(GetPathEndPoint(reversed.get(), p));
  EXPECT_NEAR(p.x, 5, 1e-9);
  EXPECT_NEAR(p.y, 0, 1e-9);
  // The part and the chord (10, 5) - (5, 0) close a triangle of area 12.5.
  EXPECT_NEAR(GetCurveArea(part.get(), true), 12.5, 1e-9);

  CQvxCurve copy;
  copy.SetPolylineCurve(part.get());
  // Two half sides of 5 each; the whole square would give 4 segments and length 40.
  EXPECT_EQ(copy.GetSegmentCount(), 2);
  EXPECT_NEAR(copy.GetLength(), 10, 1e-9);
}

}  // namespace

namespace {

TEST(QueriesTest, PerpendicularFeetAndPointsOnEntities) {
  CQvxCurves c;
  CQvxCurve& circle = *c.GetAt(c.AddNew());
  circle.MakeCircle(CPoint2D(0, 0), 5);
  double fx = 0, fy = 0;
  // The line through (20, 0) and the centre meets the circle at x = 5 and x = -5.
  ASSERT_TRUE(circle.PerpendicularPoints(20, 0, -9, 1, fx, fy));
  // The second pair of arguments is a hint that picks among the feet: (-9, 1) is nearer x = -5,
  // and (9, 1) nearer x = 5.
  EXPECT_NEAR(fx, -5, 1e-9);
  EXPECT_NEAR(fy, 0, 1e-9);
  ASSERT_TRUE(circle.PerpendicularPoints(20, 0, 9, 1, fx, fy));
  EXPECT_NEAR(fx, 5, 1e-9);

  CQvxCurve& point = *c.GetAt(c.AddNew());
  point.MakePoint(CPoint2D(1, 1), 0, 0, 1, "", 0);
  EXPECT_FALSE(point.PerpendicularPoints(0, 0, 0, 0, fx, fy));

  // An L-shaped polyline: the foot on the nearer leg wins.
  CQvxCurve& corner = AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}});
  ASSERT_TRUE(corner.PerpendicularPoints(4, 3, 4, -1, fx, fy));
  EXPECT_NEAR(fx, 4, 1e-9);
  EXPECT_NEAR(fy, 0, 1e-9);
  // Nearness is measured from the hint, not from the start point (4, 3): the foot (10, 3) is 1
  // from the hint, although (4, 0) is closer to the start.
  ASSERT_TRUE(corner.PerpendicularPoints(4, 3, 11, 3, fx, fy));
  EXPECT_NEAR(fx, 10, 1e-9);
  EXPECT_NEAR(fy, 3, 1e-9);

  double x = 0, y = 0;
  ASSERT_TRUE(corner.PointOnEntityOrEnd(1, 5, 0.001, x, y));  // on the entity: kept
  EXPECT_EQ(x, 5);
  ASSERT_TRUE(corner.PointOnEntityOrEnd(1, 5, 1, x, y));  // off it: the end point
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
  ASSERT_TRUE(corner.PointOnEntityOrEnd(0, 5, 1, x, y));
  EXPECT_EQ(x, 0);

  int segment = -1;
  GeoParam param{};
  double angle = 0;
  ASSERT_TRUE(corner.NearestPointTangentAndParameter(12, 4, fx, fy, angle, segment, param));
  EXPECT_EQ(segment, 1);
  // The nearest point is (10, 4), 0.4 of the way up segment 1, hence 1 + 0.4.
  EXPECT_NEAR(param.t, 1.4, 1e-9);
  EXPECT_NEAR(angle, std::numbers::pi / 2, 1e-9);
}

TEST(QueriesTest, InfiniteLinesMeetBeyondTheirPointsBeforeTheyAreDrawn) {
  const ScopedGeoTolerance saved;
  SetToleranceScale(1000.0);
  CQvxCurves c;
  CQvxCurve& line = *c.GetAt(c.AddNew());
  line.SetKind(kKindConstructionLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(1, 0));
  CQvxCurve& circle = *c.GetAt(c.AddNew());
  circle.MakeCircle(CPoint2D(-50, 0), 5);
  CPointArray hits;
  line.Intersect(circle, hits, false);
  // The hits lie at x = -55 and x = -45, far outside the two defining points, yet extension is
  // off: a construction line is unbounded by its kind.
  EXPECT_EQ(hits.GetSize(), 2);
  EXPECT_EQ(line.GetCurve(2), nullptr);  // the cache is left to the display
}

// An outline must be closed and must not cross itself; the bow tie is closed, but its diagonals
// meet at (5, 5).
TEST(QueriesTest, SimpleClosedOutlines) {
  CQvxCurves c;
  EXPECT_TRUE(AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}).IsSimpleClosedOutline());
  EXPECT_FALSE(AddPolyline(c, {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}).IsSimpleClosedOutline());  // bow tie
  EXPECT_FALSE(AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}}).IsSimpleClosedOutline());
  CQvxCurve& point = *c.GetAt(c.AddNew());
  point.MakePoint(CPoint2D(1, 1), 0, 0, 1, "", 0);
  EXPECT_FALSE(point.IsSimpleClosedOutline());
}

TEST(QueriesTest, DivideIntoEqualParts) {
  CQvxCurves c;
  CQvxCurve& line = *c.GetAt(c.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(0, 8));
  CQvxCurves points;
  DividePointSettings settings;
  settings.size = 2.0;
  // An open entity gets points only between its ends: length 8 in 4 parts puts them at y = 2, 4
  // and 6.
  ASSERT_EQ(line.Divide(points, 4, settings), 3);
  ASSERT_EQ(points.GetCount(), 3);
  CPoint2D p;
  ASSERT_TRUE(points.GetAt(2)->GetEndPoint(0, p));
  EXPECT_NEAR(p.y, 6, 1e-9);
  EXPECT_EQ(points.GetAt(0)->GetKind(), kKindPoint);
  EXPECT_EQ(points.GetAt(0)->GetPointSize(), 2.0);

  CQvxCurve& circle = *c.GetAt(c.AddNew());
  circle.MakeCircle(CPoint2D(0, 0), 2);
  points.RemoveAll();
  ASSERT_EQ(circle.Divide(points, 4, settings), 4);
  ASSERT_TRUE(points.GetAt(3)->GetEndPoint(0, p));  // the last one at angle 0
  EXPECT_NEAR(p.x, 2, 1e-9);
  EXPECT_NEAR(p.y, 0, 1e-9);

  // A closed square of side 10 in 4: its start and the other three corners.
  CQvxCurve& square = AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  points.RemoveAll();
  ASSERT_EQ(square.Divide(points, 4, settings), 4);
  ASSERT_TRUE(points.GetAt(0)->GetEndPoint(0, p));
  EXPECT_NEAR(p.x, 0, 1e-9);
  ASSERT_TRUE(points.GetAt(2)->GetEndPoint(0, p));
  EXPECT_NEAR(p.x, 10, 1e-9);
  EXPECT_NEAR(p.y, 10, 1e-9);
  // Open: count - 1 points.
  CQvxCurve& open = AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}});
  points.RemoveAll();
  EXPECT_EQ(open.Divide(points, 4, settings), 3);
  EXPECT_EQ(open.Divide(points, 0, settings), 0);
  CQvxCurve& ray = *c.GetAt(c.AddNew());
  ray.SetKind(kKindRay);
  ray.SetAsLine(CPoint2D(0, 0), CPoint2D(1, 0));
  // A ray has no finite length to divide, so it gives no points, as a count of 0 does.
  EXPECT_EQ(ray.Divide(points, 4, settings), 0);
}

}  // namespace
