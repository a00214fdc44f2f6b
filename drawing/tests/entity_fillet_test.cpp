/*
 * Checks Fillet on two lines, FilletPolylineCorner on a list of path segments, and TrimOrExtendTo
 * on a single entity. A FilletRequest carries the second line, the picks and the radius in, and
 * the corner, centre, tangent points and kept ends out. The polyline function instead edits the
 * segment vector itself, so indices can shift after a successful call.
 */
#include "drawing/entity_fillet.h"

#include <gtest/gtest.h>

#include "drawing/linear_tolerance.h"
#include "drawing/tests/drawing_test_support.h"

using namespace drawing;
using namespace drawing::testing;

namespace {

std::unique_ptr<CQvxCurve> Line(double x0, double y0, double x1, double y1) {
  auto e = CQvxCurve::ConstructTemp();
  e->SetKind(kKindLine);
  e->SetAsLine(CPoint2D(x0, y0), CPoint2D(x1, y1));
  return e;
}

void ExpectPoint(const CPoint2D& p, double x, double y, double tol = 1e-6) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

FilletRequest Request(const CQvxCurve* other, const CPoint2D& pick1, const CPoint2D& pick2, double radius) {
  FilletRequest r;
  // The request borrows this pointer, so the other entity has to outlive the call to Fillet.
  r.other = other;
  r.pick1 = pick1;
  r.pick2 = pick2;
  r.radius = radius;
  return r;
}

}  // namespace

TEST(FilletTest, SharpCornerAndNoCorner) {
  ScopedLinearTolerance tol(0.02);
  auto a = Line(0, 0, 10, 0), b = Line(10, 0, 10, 10);
  FilletRequest r = Request(b.get(), CPoint2D(3, 0), CPoint2D(10, 7), 0.0);
  ASSERT_TRUE(Fillet(*a, r));
  ExpectPoint(r.corner, 10, 0);
  // With radius 0 there is no arc: the centre and the tangent point fall onto the corner and the
  // found flags stay false.
  ExpectPoint(r.centre, 10, 0);
  ExpectPoint(r.tangent2, 10, 0);
  EXPECT_FALSE(r.tangent1Found || r.tangent2Found);
  EXPECT_TRUE(r.keepStart1);   // the first line keeps its start, where it was picked
  EXPECT_FALSE(r.keepStart2);  // the second keeps its end

  auto parallel = Line(0, 5, 10, 5);
  FilletRequest none = Request(parallel.get(), CPoint2D(3, 0), CPoint2D(3, 5), 1.0);
  EXPECT_FALSE(Fillet(*a, none));
}

TEST(FilletTest, LinesThatDoNotMeetAreFilletedOnTheirExtensions) {
  ScopedLinearTolerance tol(0.02);
  auto a = Line(0, 0, 8, 0), b = Line(10, 10, 10, 2);
  FilletRequest r = Request(b.get(), CPoint2D(2, 0), CPoint2D(10, 8), 1.0);
  ASSERT_TRUE(Fillet(*a, r));
  ExpectPoint(r.corner, 10, 0);
  EXPECT_TRUE(r.keepStart1);  // the corner lies beyond the end of the first line
  EXPECT_TRUE(r.keepStart2);
  // The centre lies 1 from both lines, on the side of the picks; the tangent points are its feet
  // on the lines.
  ExpectPoint(r.centre, 9, 1);
  ExpectPoint(r.tangent1, 9, 0);
  ExpectPoint(r.tangent2, 10, 1);
  EXPECT_TRUE(r.tangent1Found && r.tangent2Found);
}

TEST(FilletTest, PolylineCornerRoundedOrRefused) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves c;
  CQvxCurve& square = AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  std::vector<CPathSegment> segments;
  square.GetSegments(segments, true);
  ASSERT_EQ(segments.size(), 4u);
  EXPECT_FALSE(FilletPolylineCorner(segments, 0, 0.001));  // below the tolerance
  ASSERT_TRUE(FilletPolylineCorner(segments, 3, 2.0));     // last corner: the arc goes first
  ASSERT_EQ(segments.size(), 5u);
  // Segment 3 ends at (0,0), where segment 0 begins. An arc of radius 2 touching both axes there
  // has its centre at (2,2), and its insertion at index 0 moves the old segments 0 to 3 to indices
  // 1 to 4.
  EXPECT_TRUE(segments[0].arc);
  EXPECT_NEAR(segments[0].radius, 2, 1e-6);
  EXPECT_NEAR(segments[0].cx, 2, 1e-6);
  EXPECT_NEAR(segments[0].cy, 2, 1e-6);
  EXPECT_NEAR(segments[1].sx, 2, 1e-6);  // the first side now starts at the tangent point
  EXPECT_NEAR(segments[4].ey, 2, 1e-6);
  EXPECT_FALSE(FilletPolylineCorner(segments, 4, 1.0));  // next to the arc
}

TEST(FilletTest, TrimOrExtend) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves c;
  CQvxCurve& open = AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}});
  ASSERT_TRUE(TrimOrExtendTo(open, CPoint2D(10, 15), true));  // beyond the end: a collinear vertex
  CPoint2D p;
  ASSERT_TRUE(open.GetEndPoint(1, p));
  ExpectPoint(p, 10, 15);
  EXPECT_EQ(open.GetSegmentCount(), 3);
  ASSERT_TRUE(TrimOrExtendTo(open, CPoint2D(5, 0), false));  // on it: cut
  ASSERT_TRUE(open.GetEndPoint(0, p));
  ExpectPoint(p, 5, 0);

  auto line = Line(0, 0, 10, 0);
  // (4,3) is sqrt(16 + 9) = 5 from the start, which stays, so the end moves to (5,0) although the
  // point is off the line.
  ASSERT_TRUE(TrimOrExtendTo(*line, CPoint2D(4, 3), true));  // only the distance counts
  ASSERT_TRUE(line->GetEndPoint(1, p));
  ExpectPoint(p, 5, 0);

  CQvxCurve circle;
  circle.MakeCircle(CPoint2D(0, 0), 1);
  EXPECT_FALSE(TrimOrExtendTo(circle, CPoint2D(1, 0), true));
}
