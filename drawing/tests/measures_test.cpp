/*
 * Checks area, length, lengthening and point-at-distance measures of drawing entities against
 * values worked out by hand. Outline and Square add polylines to a collection and return
 * references to them, so a test goes on working with entities the collection holds. Expected areas
 * come from plane geometry, with a bulge of 1 or -1 standing for a half circle, and expected
 * lengths from straight runs and arc radii. The lengthening tests change one entity step by step,
 * so each check there depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drawing/linear_tolerance.h"
#include "drawing/tests/drawing_test_support.h"

namespace {

using namespace drawing;
using namespace drawing::testing;

// An outline from a start point through (x, y, bulge of the segment ending there).
CQvxCurve& Outline(CQvxCurves& c, double x0, double y0, std::initializer_list<std::array<double, 3>> rest,
                   int kind = kKindPolyline) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.AddVertex(CPoint2D(x0, y0));
  for (const auto& v : rest) e.AddVertexWithBulge(v[0], v[1], v[2]);
  e.SetKind(kind);
  return e;
}

// Both directions start at the lower left corner and come back to it, so the outline is closed by
// a fifth vertex. Clockwise goes up the left side first, counter-clockwise along the bottom.
CQvxCurve& Square(CQvxCurves& c, double x, double y, double side, bool clockwise) {
  if (clockwise) return Outline(c, x, y, {{x, y + side, 0}, {x + side, y + side, 0}, {x + side, y, 0}, {x, y, 0}});
  return Outline(c, x, y, {{x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}, {x, y, 0}});
}

TEST(MeasuresTest, AreasOfOutlines) {
  CQvxCurves c;
  CQvxCurve& cw = Square(c, 0, 0, 10, true);
  CQvxCurve& ccw = Square(c, 0, 0, 10, false);
  EXPECT_NEAR(cw.GetArea(), 100, 1e-9);
  EXPECT_NEAR(ccw.GetArea(), 100, 1e-9);
  // GetArea drops the sign, GetCurveArea keeps it: clockwise counts as positive, so the same
  // square gives 100 one way and -100 the other.
  EXPECT_NEAR(GetCurveArea(cw.GetCurve(), false), 100, 1e-9);
  EXPECT_NEAR(GetCurveArea(ccw.GetCurve(), false), -100, 1e-9);
  EXPECT_TRUE(CQvxCurve::IsClockwise(cw.GetCurve()));
  EXPECT_FALSE(CQvxCurve::IsClockwise(ccw.GetCurve()));
  // Products of these coordinates are near 6e8, where neighbouring doubles lie about 1e-7 apart,
  // so a sum of such products could not hold the 1e-9 used near the origin.
  EXPECT_NEAR(Square(c, 20000, 30000, 10, false).GetArea(), 100, 1e-6);

  // Two half circles: the chords enclose nothing.
  EXPECT_NEAR(Outline(c, 1, 0, {{-1, 0, 1}, {1, 0, 1}}).GetArea(), std::numbers::pi, 1e-9);
  // Negative bulges run round the same unit circle clockwise, and the area is still pi.
  EXPECT_NEAR(Outline(c, 1, 0, {{-1, 0, -1}, {1, 0, -1}}).GetArea(), std::numbers::pi, 1e-9);

  // One side of a counter-clockwise square is a half circle of radius 5.
  const double half = std::numbers::pi * 25 / 2;
  // Going up the right side of a counter-clockwise square, bulge 1 swells outward and adds the
  // half disc (139.27), while -1 cuts into the square (60.73). The clockwise twin runs that side
  // downwards, so its bulge changes sign to describe the same arc.
  for (auto [bulge, area] : {std::pair{1.0, 100 + half}, {-1.0, 100 - half}}) {
    CQvxCurve& e = Outline(c, 0, 0, {{10, 0, 0}, {10, 10, bulge}, {0, 10, 0}, {0, 0, 0}});
    EXPECT_NEAR(e.GetArea(), area, 1e-9) << bulge;
    CQvxCurve& cwe = Outline(c, 0, 0, {{0, 10, 0}, {10, 10, 0}, {10, 0, -bulge}, {0, 0, 0}});
    EXPECT_NEAR(cwe.GetArea(), area, 1e-9) << bulge;
  }

  CQvxCurve& circle = *c.GetAt(c.AddNew());
  circle.MakeCircle(CPoint2D(3, 3), 2);
  // With radius 2 the area, pi * 2 * 2, and the circumference, 2 * pi * 2, are the same number.
  EXPECT_NEAR(circle.GetArea(), 4 * std::numbers::pi, 1e-9);
  EXPECT_NEAR(circle.GetLength(), 4 * std::numbers::pi, 1e-9);

  // Curves measured before anything has drawn them (as after reading a file).
  const ScopedLinearTolerance tolerance(0.001);
  CQvxCurve ellipse;
  ellipse.MakeEllipse(CPoint2D(0, 0), 4, 2, 0.3);
  EXPECT_EQ(ellipse.GetCurve(2), nullptr);
  EXPECT_NEAR(ellipse.GetArea(), 8 * std::numbers::pi, 0.01);
  EXPECT_EQ(ellipse.GetCurve(2), nullptr);  // a measure leaves the cache alone
}

TEST(MeasuresTest, RegionSubtractsItsHolesWhateverTheirOrientation) {
  CQvxCurves c;
  for (bool holeClockwise : {false, true}) {
    CQvxCurve& region = Square(c, 0, 0, 10, true);
    region.SetKind(kKindRegion);
    auto data = std::make_unique<CRegionData>();
    CQvxCurves scratch;
    auto hole = std::make_unique<CQvxCurve>();
    // The region takes over its loop, so the hole is a copy of the square that scratch holds. Both
    // directions must give 100 - 25 = 75; adding signed areas would give 125 for the clockwise
    // hole.
    hole->CopyFrom(Square(scratch, 2, 2, 5, holeClockwise));
    data->loops.push_back(std::move(hole));
    region.SetPayload(std::move(data));
    EXPECT_NEAR(region.GetArea(), 75, 1e-9);
  }
}

TEST(MeasuresTest, LengthsByKind) {
  CQvxCurves c;
  AddEveryKind(c, "Outer");
  for (int i = 0; i < c.GetCount(); ++i) {
    const CQvxCurve& e = *c.GetAt(i);
    if (e.GetKind() == kKindRay || e.GetKind() == kKindConstructionLine || e.GetKind() == kKindPoint ||
        e.GetKind() == kKindPrintArea) {
      // Exactly zero is expected, with no tolerance, for the unbounded kinds too.
      EXPECT_EQ(e.GetLength(), 0.0) << e.GetKind();
    }
    if (e.GetKind() == kKindLine) {
      EXPECT_NEAR(e.GetLength(), std::hypot(10, 5), 1e-9);
    }
  }
  EXPECT_NEAR(Square(c, 0, 0, 10, true).GetLength(), 40, 1e-9);
}

TEST(MeasuresTest, LengthenLinesArcsAndPolylines) {
  const ScopedLinearTolerance tolerance(0.02);
  CQvxCurves c;
  CQvxCurve& line = *c.GetAt(c.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(10, 0));
  // Taking off the whole length of 10 would leave a point and is refused; 9.9 still leaves 0.1 and
  // is accepted.
  EXPECT_FALSE(line.Lengthen(-10, true));
  for (bool atEnd : {true, false}) {
    // Each pass needs the full line again, as the one before left it 0.1 long.
    line.SetAsLine(CPoint2D(0, 0), CPoint2D(10, 0));
    ASSERT_TRUE(line.Lengthen(-9.9, atEnd));
    CPoint2D s, e;
    line.GetEndPoint(0, s);
    line.GetEndPoint(1, e);
    EXPECT_NEAR(e.x - s.x, 0.1, 1e-9);
    // The end that is not named stays put: x = 0 when the end is cut back, x = 10 when the start
    // is.
    EXPECT_NEAR(atEnd ? s.x : e.x, atEnd ? 0 : 10, 1e-9);
  }

  CQvxCurve& arc = *c.GetAt(c.AddNew());
  arc.SetKind(kKindArc);
  arc.SetAsArc(CPoint2D(0, 0), 1, 0, std::numbers::pi / 2, 1);
  EXPECT_FALSE(arc.Lengthen(2 * std::numbers::pi, true));  // beyond its circle
  // A quarter of the unit circle is pi / 2 long; as much again makes a half circle from (1, 0) to
  // (-1, 0).
  ASSERT_TRUE(arc.Lengthen(std::numbers::pi / 2, true));
  EXPECT_NEAR(arc.GetLength(), std::numbers::pi, 1e-9);
  CPoint2D start, end;
  arc.GetEndPoint(0, start);
  arc.GetEndPoint(1, end);
  EXPECT_NEAR(start.x, 1, 1e-9);
  EXPECT_NEAR(end.x, -1, 1e-9);

  CQvxCurve& closed = Square(c, 0, 0, 10, true);
  EXPECT_FALSE(closed.IsLengthenable());
  EXPECT_FALSE(closed.Lengthen(1, true));
  CQvxCurve& circle = *c.GetAt(c.AddNew());
  circle.MakeCircle(CPoint2D(0, 0), 1);
  EXPECT_FALSE(circle.IsLengthenable());

  // Open polyline: a straight end and an arc start.
  CQvxCurve& open = Outline(c, 0, 0, {{0, 10, 1}, {5, 10, 0}});
  const double l0 = open.GetLength();  // half circle of radius 5, then 5
  // The last segment is straight, so its end moves on along it from x = 5 to 7.
  ASSERT_TRUE(open.Lengthen(2, true));
  EXPECT_NEAR(open.GetLength(), l0 + 2, 1e-9);
  CPoint2D p;
  open.GetEndPoint(1, p);
  EXPECT_NEAR(p.x, 7, 1e-9);
  ASSERT_TRUE(open.Lengthen(1, false));
  EXPECT_NEAR(open.GetLength(), l0 + 3, 1e-9);
  ASSERT_TRUE(open.Lengthen(-4, true));
  EXPECT_NEAR(open.GetLength(), l0 - 1, 1e-6);
  // The four changes add up to 2 + 1 - 4 - 2 = -3. The straight end went from x = 5 to 7 to 3, and
  // the arc at the start gained 1 and then lost 2.
  ASSERT_TRUE(open.Lengthen(-2, false));
  EXPECT_NEAR(open.GetLength(), l0 - 3, 1e-6);
  open.GetEndPoint(1, p);
  EXPECT_NEAR(p.x, 3, 1e-6);

  // A shortened outline is the shorter one for every reader: its vertices,
  // its segments and its record, not the whole outline it was cut from.
  CPointArray vertices;
  ASSERT_TRUE(open.GetVertexPoints(vertices));
  EXPECT_NEAR(vertices.GetLast()->x, 3, 1e-6);
  std::vector<CPathSegment> segments;
  open.GetSegments(segments, true);
  ASSERT_EQ(static_cast<int>(segments.size()), open.GetSegmentCount());
  EXPECT_NEAR(std::fabs(segments.front().sweep), (5 * std::numbers::pi - 1) / 5, 1e-6);  // the arc lost 1 of its 5 pi
  CQvxCurves back;
  // The trip through an image shows that the shortened outline is what gets stored; the entity is
  // found again by its id.
  ASSERT_TRUE(ReadImage(back, WriteImage(c, false), false));
  const CQvxCurve* read = back.FindById(open.GetId());
  ASSERT_NE(read, nullptr);
  EXPECT_NEAR(read->GetLength(), l0 - 3, 1e-6);
  read->GetEndPoint(1, p);
  EXPECT_NEAR(p.x, 3, 1e-6);
}

TEST(MeasuresTest, LengthenEllipticalArcConverges) {
  const ScopedLinearTolerance tolerance(0.02);
  CQvxCurve e;
  e.MakeEllipticalArc(CPoint2D(0, 0), 5, 2, 0.3, 0.2, 1.5, true, true);
  const double l0 = e.GetLength();
  ASSERT_TRUE(e.Lengthen(1.0, true));
  EXPECT_NEAR(e.GetLength(), l0 + 1.0, 0.02);
  EXPECT_FALSE(e.Lengthen(100.0, false));  // longer than the whole ellipse
  // With semi-axes 5 and 2 the whole ellipse is about 23 long. The refused call must leave the arc
  // as the first one made it.
  EXPECT_NEAR(e.GetLength(), l0 + 1.0, 0.02);
}

TEST(MeasuresTest, PointAtLengthAlongAPolyline) {
  CQvxCurves c;
  CQvxCurve& e = Outline(c, 0, 0, {{10, 0, 0}, {10, 10, 0}});
  double x = 0, y = 0, angle = 0;
  // 15 is the first side of 10 plus 5 up the second, hence (10, 5) and the second side's
  // direction.
  ASSERT_TRUE(e.PointAtLength(15, x, y, angle));
  EXPECT_NEAR(x, 10, 1e-9);
  EXPECT_NEAR(y, 5, 1e-9);
  EXPECT_NEAR(angle, std::numbers::pi / 2, 1e-9);
  // The full length of 20 still lies on the outline; anything beyond it is refused.
  ASSERT_TRUE(e.PointAtLength(20, x, y, angle));
  EXPECT_NEAR(y, 10, 1e-9);
  EXPECT_FALSE(e.PointAtLength(21, x, y, angle));
}

}  // namespace
