/*
 * Checks the CQvxCurve functions that build arcs, segments, circles, sectors, rectangles and
 * corner splines, and the helpers that bring a number into a range. Many tests run several Make
 * calls on one curve, so a call must replace the shape left by the one before. Results are read
 * back through end points, path segments, areas and lengths. Degenerate input either makes the
 * call return false or yields a simpler kind, depending on the function. Tests that depend on the
 * linear tolerance set it through a scoped object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drawing/linear_tolerance.h"
#include "drawing/tests/drawing_test_support.h"

namespace {

using namespace drawing;
using namespace drawing::testing;

CPathSegment Segment0(const CQvxCurve& e) {
  CPathSegment seg;
  EXPECT_TRUE(e.GetSegment(seg, 0, true));
  return seg;
}

TEST(ConstructorsTest, ArcsFromCentreAndEnds) {
  CQvxCurve e(7);
  e.SetColor(3);
  double r = 0, s = 0, chord = 0;
  // The end point only gives a direction. The start sets the radius to 1, so the arc stops at (0,
  // 1), while the chord output is measured to the given point (0, 5) and is sqrt(26).
  ASSERT_TRUE(e.MakeArcFromStartCentreEnd(CPoint2D(1, 0), CPoint2D(0, 0), CPoint2D(0, 5), &r, &s, &chord));
  EXPECT_EQ(e.GetKind(), kKindArc);
  EXPECT_EQ(e.GetId(), 7);
  EXPECT_EQ(e.GetColor(), 3);
  EXPECT_NEAR(r, 1, 1e-12);
  EXPECT_NEAR(s, std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(chord, std::hypot(1, 5), 1e-12);
  CPoint2D end;
  e.GetEndPoint(1, end);
  EXPECT_NEAR(end.y, 1, 1e-9);  // on the ray towards the end point

  // The end equal to the start makes no full circle.
  EXPECT_FALSE(e.MakeArcFromStartCentreEnd(CPoint2D(1, 0), CPoint2D(0, 0), CPoint2D(1, 0)));
  // A refused call does not keep the previous arc: the kind is reset to 0.
  EXPECT_EQ(e.GetKind(), 0);
  // The start lies on the centre, so there is no radius.
  EXPECT_FALSE(e.MakeArcFromStartCentreEnd(CPoint2D(0, 0), CPoint2D(0, 0), CPoint2D(1, 0)));

  // Half a turn is made clockwise.
  ASSERT_TRUE(e.MakeMinorArcFromStartCentreEnd(CPoint2D(1, 0), CPoint2D(0, 0), CPoint2D(-1, 0)));
  EXPECT_NEAR(Segment0(e).sweep, -std::numbers::pi, 1e-9);
  ASSERT_TRUE(e.MakeMinorArcFromStartCentreEnd(CPoint2D(1, 0), CPoint2D(0, 0), CPoint2D(0, 1)));
  EXPECT_NEAR(Segment0(e).sweep, std::numbers::pi / 2, 1e-9);

  // Clockwise from (1, 0) to (0, 1) is three quarters of a turn, so the stored sweep is -1.5 pi.
  // The angle output still reports the counter-clockwise quarter, pi / 2.
  ASSERT_TRUE(e.MakeArcFromStartCentreEndDirected(CPoint2D(1, 0), CPoint2D(0, 0), CPoint2D(0, 1), -1, nullptr, &s));
  EXPECT_NEAR(Segment0(e).sweep, -1.5 * std::numbers::pi, 1e-9);
  EXPECT_NEAR(s, std::numbers::pi / 2, 1e-12);

  // A clockwise quarter turn from (2, 0) ends at (0, -2), which makes the chord 2 * sqrt(2).
  ASSERT_TRUE(e.MakeArcFromStartCentreSweep(CPoint2D(2, 0), CPoint2D(0, 0), -std::numbers::pi / 2, &r, &s, &chord));
  EXPECT_NEAR(chord, 2 * std::sqrt(2.0), 1e-9);
  EXPECT_FALSE(e.MakeArcFromStartCentreSweep(CPoint2D(2, 0), CPoint2D(0, 0), 1e-8));
}

TEST(ConstructorsTest, ArcFromChordAndAngle) {
  CQvxCurve e;
  double r = 0, a = 0, c = 0;
  // Half the chord is 5 and half the angle 45 degrees, so the radius is 5 / sin 45 = 7.07 and the
  // centre lies 5 from the chord. A positive angle puts it to the left of the chord, at (5, 5).
  ASSERT_TRUE(e.MakeArcFromChordAndAngle(CPoint2D(0, 0), CPoint2D(10, 0), std::numbers::pi / 2, &r, &a, &c));
  EXPECT_NEAR(r, 5 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(c, 10, 1e-12);
  const CPathSegment seg = Segment0(e);
  EXPECT_NEAR(seg.cx, 5, 1e-9);
  EXPECT_NEAR(seg.cy, 5, 1e-9);
  EXPECT_GT(seg.sweep, 0);
  CPoint2D start, end;
  e.GetEndPoint(0, start);
  e.GetEndPoint(1, end);
  EXPECT_NEAR(start.x, 0, 1e-9);
  EXPECT_NEAR(end.x, 10, 1e-9);
  EXPECT_FALSE(e.MakeArcFromChordAndAngle(CPoint2D(0, 0), CPoint2D(0, 0), 1.0));
}

// A segment is a line when its length reaches the tolerance, however its
// differences make that length, and a point otherwise; a NaN difference
// gives no length at all unless the other one is infinite.
TEST(ConstructorsTest, SegmentsAreLinesByTheirLengthAlone) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  // The limit is 1e-7 on the length, not on the single differences: twice 8e-8 gives 1.13e-7 and a
  // line, twice 7e-8 gives 9.9e-8 and a point.
  const struct {
    double dx, dy;
    bool line;
  } cases[] = {
      {1e-7, 0, true},    {0, -1e-7, true},   {8e-8, 8e-8, true},  {-7e-8, 7e-8, false}, {9.9e-8, 0, false},
      {nan, 1, false},    {1, nan, false},    {inf, nan, true},    {nan, -inf, true},    {nan, nan, false},
      {-inf, 0, true},    {0, 0, false},      {3, -4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << " " << c.dy);
    CQvxCurve e;
    ASSERT_TRUE(e.MakeSegment(CPoint2D(0, 0), CPoint2D(c.dx, c.dy), kKindLine));
    EXPECT_EQ(e.GetKind(), c.line ? kKindLine : kKindPoint);
    // NaN never compares equal, and a point has no second end to check, so only finite lines go
    // on. Their ends must match exactly.
    if (!c.line || !std::isfinite(c.dx) || !std::isfinite(c.dy)) continue;
    CPoint2D start, end;
    ASSERT_TRUE(e.GetEndPoint(0, start) && e.GetEndPoint(1, end));
    EXPECT_EQ(start.x, 0);
    EXPECT_EQ(start.y, 0);
    EXPECT_EQ(end.x, c.dx);
    EXPECT_EQ(end.y, c.dy);
  }
}

// An arc starts exactly where its angle puts it, whether it is made alone
// or added to the end of an outline that is there already.
TEST(ConstructorsTest, ArcsStartWhereTheirAngleOrTheOutlineEnds) {
  const CPoint2D centre(10.225, -3.5);
  const double radius = 4.5, start = 15 * std::numbers::pi / 180, sweep = 240 * std::numbers::pi / 180;
  CQvxCurve alone;
  ASSERT_TRUE(alone.MakeArcEntity(centre, radius, start, sweep, 1));
  CPoint2D first;
  ASSERT_TRUE(alone.GetEndPoint(0, first));
  // The comparison is exact, so the expected value has to be computed with this same expression; a
  // rearranged formula may differ in the last bit.
  EXPECT_EQ(first.x, centre.x + radius * std::cos(start));
  EXPECT_EQ(first.y, centre.y + radius * std::sin(start));
  CPathSegment arc = Segment0(alone);
  EXPECT_TRUE(arc.arc);
  EXPECT_NEAR(arc.sweep, sweep, 1e-9);

  CQvxCurve outline;
  outline.StartPolyline(CPoint2D(0, 0));
  ASSERT_TRUE(outline.AddVertex(CPoint2D(1, 0)));
  // An arc about (1, 1) with radius 1 starting at -90 degrees begins at (1, 0), just where the
  // outline ends. Half a turn takes it to (1, 2).
  ASSERT_TRUE(outline.AddArc(CPoint2D(1, 1), 1, -std::numbers::pi / 2, std::numbers::pi, false));
  CPathSegment second;
  ASSERT_TRUE(outline.GetSegment(second, 1, true));
  EXPECT_TRUE(second.arc);
  EXPECT_NEAR(second.sweep, std::numbers::pi, 1e-9);
  CPoint2D end;
  ASSERT_TRUE(outline.GetEndPoint(1, end));
  EXPECT_NEAR(end.x, 1, 1e-12);
  EXPECT_NEAR(end.y, 2, 1e-12);
}

TEST(ConstructorsTest, SegmentsCirclesAndShortArcs) {
  CQvxCurve e;
  // At 5e-8 the length is below 1e-7, so the requested ray becomes a point.
  ASSERT_TRUE(e.MakeSegment(CPoint2D(0, 0), CPoint2D(5e-8, 0), kKindRay));
  EXPECT_EQ(e.GetKind(), kKindPoint);
  EXPECT_EQ(e.GetPointSize(), 5.0);
  ASSERT_TRUE(e.MakeSegment(CPoint2D(0, 0), CPoint2D(1, 0), kKindRay));
  EXPECT_EQ(e.GetKind(), kKindRay);

  EXPECT_FALSE(e.MakeCircleChecked(CPoint2D(0, 0), 0));
  EXPECT_TRUE(e.MakeCircleChecked(CPoint2D(0, 0), 1e-7));
  EXPECT_EQ(e.GetKind(), kKindCircle);

  // An arc of 0.05 radians at radius 5 is only 0.25 long and is stored as a polyline; with 1.0
  // radian it stays an arc. Code that asks for an arc must expect either kind.
  ASSERT_TRUE(e.MakeArcEntity(CPoint2D(0, 0), 5, 0, 0.05, 1));
  EXPECT_EQ(e.GetKind(), kKindPolyline);
  ASSERT_TRUE(e.MakeArcEntity(CPoint2D(0, 0), 5, 0, 1.0, 1));
  EXPECT_EQ(e.GetKind(), kKindArc);

  // A quarter of a disc of radius 2 has the area pi * 4 / 4 = pi.
  ASSERT_TRUE(e.MakeSector(CPoint2D(0, 0), 2, 0, std::numbers::pi / 2));
  EXPECT_TRUE(e.IsClosed());
  EXPECT_NEAR(e.GetArea(), std::numbers::pi, 1e-9);

  // The two points are 5 apart but the length is 34, so the line runs on past them.
  ASSERT_TRUE(e.MakeLineThrough(CPoint2D(0, 0), CPoint2D(3, 4), 1));
  EXPECT_NEAR(e.GetLength(), 2 * (7 + 10), 1e-9);
  ASSERT_TRUE(e.MakeLinePolar(CPoint2D(1, 1), std::numbers::pi / 2, 3));
  CPoint2D end;
  e.GetEndPoint(1, end);
  EXPECT_NEAR(end.y, 4, 1e-12);
}

TEST(ConstructorsTest, Rectangles) {
  const ScopedLinearTolerance tolerance(0.02);
  CQvxCurve e;
  struct Case {
    double w, h;
    size_t vertices;
    double area;
  };
  // The corner cuts are 2 by 3. At width 4 two cuts would use up the side, so a plain rectangle
  // results: 4 corners plus the closing vertex. At width 6 there are 8 plus 1, and four triangles
  // of area 3 are missing. A negative width changes neither count nor area.
  for (const Case& c : {Case{4, 10, 5, 40}, Case{6, 10, 9, 60 - 4 * 3}, Case{-6, 10, 9, 60 - 4 * 3}}) {
    ASSERT_TRUE(e.MakeRectangle(CPoint2D(1, 1), c.w, c.h, 2, 3));
    CPointArray v;
    e.GetVertexPoints(v);
    EXPECT_EQ(static_cast<size_t>(v.GetSize()), c.vertices) << c.w;
    EXPECT_NEAR(e.GetArea(), c.area, 1e-9) << c.w;
    EXPECT_TRUE(e.IsClosed());
  }
  ASSERT_TRUE(e.MakeRectangle(CPoint2D(0, 0), 6, 10, 0, 0));
  EXPECT_FALSE(GetCurveArea(e.GetCurve(), false) > 0);  // counter-clockwise
  // A width of 0.01 is below the tolerance of 0.02 set above.
  EXPECT_FALSE(e.MakeRectangle(CPoint2D(0, 0), 0.01, 10, 0, 0));
}

TEST(ConstructorsTest, BlendSplineAtACorner) {
  const ScopedLinearTolerance tolerance(0.02);
  CQvxCurve e;
  ASSERT_TRUE(e.MakeSplineCorner(CPoint2D(-10, 0), CPoint2D(0, 0), CPoint2D(0, 10), CPoint2D(0, 0), 2, 3));
  EXPECT_EQ(e.GetKind(), kKindSpline);
  CPoint2D s, t;
  e.GetEndPoint(0, s);
  e.GetEndPoint(1, t);
  EXPECT_NEAR(s.x, -2, 1e-9);
  EXPECT_NEAR(t.y, 3, 1e-9);
  // The first line is only 1 long, too short to give up 2.
  EXPECT_FALSE(e.MakeSplineCorner(CPoint2D(-1, 0), CPoint2D(0, 0), CPoint2D(0, 10), CPoint2D(0, 0), 2, 3));
  // The corner found where the two lines meet.
  ASSERT_TRUE(e.MakeSplineCorner(CPoint2D(-10, 0), CPoint2D(-5, 0), CPoint2D(0, 10), CPoint2D(0, 5), 2, 3));
  // Neither (-5, 0) nor (0, 5) is the corner. The lines meet at (0, 0) when extended, so the start
  // is again at x = -2.
  e.GetEndPoint(0, s);
  EXPECT_NEAR(s.x, -2, 1e-9);
}

TEST(ConstructorsTest, AngleNormalisers) {
  struct Case {
    double in, start, out;
  };
  // Both ends of the range are allowed, so 2 pi stays. 7 loses one turn, but 150 is not reduced
  // turn by turn: it becomes the start of the range.
  for (const Case& c : {Case{150, 0, 0}, Case{-3.5, 0, -3.5 + 2 * std::numbers::pi}, Case{2 * std::numbers::pi, 0, 2 * std::numbers::pi}, Case{7, 0, 7 - 2 * std::numbers::pi}}) {
    double a = c.in;
    NormalizeAngle(a, c.start);
    EXPECT_NEAR(a, c.out, 1e-12) << c.in;
  }
  // Far outside the range the result is the lower end, where a remainder would give 1; 25 is
  // reduced to 5 as usual.
  double v = 1001;
  NormalizeIntoRange(v, 0, 10);
  EXPECT_EQ(v, 0);
  v = 25;
  NormalizeIntoRange(v, 0, 10);
  EXPECT_EQ(v, 5);
}

}  // namespace
