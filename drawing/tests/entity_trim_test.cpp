#include "drawing/entity_trim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve_query.h"

namespace drawing {
namespace {

constexpr double kPi = std::numbers::pi;

struct Where {
  int segment = 0;
  double parameter = 0;
};
Where At(const CQvxCurve& e, double x, double y) {
  int segment = 0;
  CPoint2D foot;
  GeoParam p{};
  EXPECT_TRUE(e.NearestPoint(CPoint2D(x, y), segment, foot, p));
  return {p.span, p.t};
}

void ExpectEnds(const CQvxCurve& e, CPoint2D s, CPoint2D t) {
  CPoint2D a, b;
  ASSERT_TRUE(e.GetEndPoint(0, a));
  ASSERT_TRUE(e.GetEndPoint(1, b));
  EXPECT_NEAR(a.x, s.x, 1e-6);
  EXPECT_NEAR(a.y, s.y, 1e-6);
  EXPECT_NEAR(b.x, t.x, 1e-6);
  EXPECT_NEAR(b.y, t.y, 1e-6);
}

void MakeLine(CQvxCurve& e) {
  e.SetKind(kKindLine);
  e.SetAsLine(CPoint2D(0, 0), CPoint2D(10, 0));
}
void MakeCircle(CQvxCurve& e) { e.MakeCircle(CPoint2D(0, 0), 2); }
// A quarter of radius 3 from (3,0) to (0,3); clockwise from (0,3) to (3,0).
void MakeArc(CQvxCurve& e) { e.MakeArcEntity(CPoint2D(0, 0), 3, 0, kPi / 2, 1); }
void MakeClockwiseArc(CQvxCurve& e) { e.MakeArcEntity(CPoint2D(0, 0), 3, kPi / 2, -kPi / 2, -1); }
// (0,0) -> (4,0) -> (4,4) -> (8,4)
void MakePath(CQvxCurve& e) {
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {8.0, 4.0}}) e.AddVertex(CPoint2D(x, y));
  e.SetKind(kKindPolyline);
}

TEST(EntityTrim, KeepTable) {
  struct Case {
    const char* name;
    std::function<void(CQvxCurve&)> make;
    bool from;
    CPoint2D at;
    int kind;
    double length;
    CPoint2D start, end;
  };
  const Case cases[] = {
      {"line from its start", MakeLine, true, {0, 0}, kKindLine, 10, {0, 0}, {10, 0}},
      {"line to its end", MakeLine, false, {10, 0}, kKindLine, 10, {0, 0}, {10, 0}},
      {"line from a point within 1e-7 of its end", MakeLine, true, {10 - 5e-8, 0}, kKindPoint, 0, {}, {}},
      {"circle from a quarter turn", MakeCircle, true, {0, 2}, kKindArc, 3 * kPi, {0, 2}, {2, 0}},
      {"circle to a quarter turn", MakeCircle, false, {0, 2}, kKindArc, kPi, {2, 0}, {0, 2}},
      {"arc from its middle", MakeArc, true, {3, 3}, kKindArc, 0.75 * kPi, {3 / std::sqrt(2), 3 / std::sqrt(2)}, {0, 3}},
      {"clockwise arc to its middle", MakeClockwiseArc, false, {3, 3}, kKindArc, 0.75 * kPi, {0, 3},
       {3 / std::sqrt(2), 3 / std::sqrt(2)}},
      {"polyline to the end of segment 1", MakePath, false, {4, 4}, kKindPolyline, 8, {0, 0}, {4, 4}},
      {"polyline from the end of segment 1", MakePath, true, {4, 4}, kKindPolyline, 4, {4, 4}, {8, 4}},
      {"polyline from inside segment 1", MakePath, true, {4, 1}, kKindPolyline, 7, {4, 1}, {8, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve e(1);
    c.make(e);
    const Where w = At(e, c.at.x, c.at.y);
    ASSERT_TRUE(c.from ? KeepFromPoint(e, w.segment, w.parameter) : KeepToPoint(e, w.segment, w.parameter));
    ASSERT_EQ(e.GetKind(), c.kind);
    if (c.kind == kKindPoint) continue;
    EXPECT_NEAR(e.GetLength(), c.length, 1e-6);
    ExpectEnds(e, c.start, c.end);
  }
}

TEST(EntityTrim, PolylineKeptToASegmentEndHasNoZeroLengthTail) {
  CQvxCurve e(1);
  MakePath(e);
  const Where w = At(e, 4, 4);
  ASSERT_TRUE(KeepToPoint(e, w.segment, w.parameter));
  EXPECT_EQ(e.GetSegmentCount(), 2);
}

TEST(EntityTrim, ArcOrCircleThatWouldVanishIsRestoredAndRefused) {
  CQvxCurve arc(1);
  ASSERT_TRUE(arc.MakeArcEntity(CPoint2D(0, 0), 3, 0, kPi / 2, 1));
  arc.SetColor(4);
  const Where end = At(arc, 0, 3);
  EXPECT_FALSE(KeepFromPoint(arc, end.segment, end.parameter));
  const Where start = At(arc, 3, 0);
  EXPECT_FALSE(KeepToPoint(arc, start.segment, start.parameter));
  EXPECT_EQ(arc.GetKind(), kKindArc);
  EXPECT_EQ(arc.GetColor(), 4);
  EXPECT_NEAR(arc.GetLength(), 1.5 * kPi, 1e-9);
  ExpectEnds(arc, {3, 0}, {0, 3});
}

TEST(EntityTrim, NotTrimmableKindsAreRefusedUnchanged) {
  CQvxCurve point(1);
  ASSERT_TRUE(point.MakePoint(CPoint2D(1, 1), 0, 0, 1, "", 0));
  EXPECT_FALSE(KeepFromPoint(point, 0, 0));
  EXPECT_EQ(point.GetKind(), kKindPoint);
}

TEST(EntityTrim, TrimBetweenTwoPositions) {
  struct Case {
    const char* name;
    std::function<void(CQvxCurve&)> make;
    CPoint2D first, second;
    double length;
  };
  const Case cases[] = {
      {"on one line", MakeLine, {2, 0}, {7, 0}, 5},
      {"across polyline segments", MakePath, {1, 0}, {6, 4}, 3 + 4 + 2},
      {"on one polyline segment", MakePath, {4, 1}, {4, 3}, 2},
      {"on a circle", MakeCircle, {0, 2}, {-2, 0}, kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve e(1);
    c.make(e);
    const Where a = At(e, c.first.x, c.first.y), b = At(e, c.second.x, c.second.y);
    ASSERT_TRUE(TrimBetweenPoints(e, a.segment, a.parameter, b.segment, b.parameter));
    EXPECT_NEAR(e.GetLength(), c.length, 1e-6);
    ExpectEnds(e, c.first, c.second);
  }
}

TEST(EntityTrim, VertexEdits) {
  CQvxCurve e(1);
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}}) e.AddVertex(CPoint2D(x, y));
  e.SetKind(kKindPolyline);
  EXPECT_FALSE(InsertVertexNear(e, CPoint2D(4, 0)));  // on an existing vertex
  EXPECT_EQ(e.GetSegmentCount(), 2);
  ASSERT_TRUE(InsertVertexNear(e, CPoint2D(4, 9)));  // beyond the end: appended
  ASSERT_EQ(e.GetSegmentCount(), 3);
  ExpectEnds(e, {0, 0}, {4, 9});
  ASSERT_TRUE(DeleteVertex(e, 3));
  ASSERT_TRUE(DeleteVertex(e, 1));  // the middle one: a single segment left
  EXPECT_EQ(e.GetSegmentCount(), 1);
  ExpectEnds(e, {0, 0}, {4, 4});
  EXPECT_FALSE(CanDeleteVertex(e));
  EXPECT_FALSE(DeleteVertex(e, 0));
  EXPECT_FALSE(SetPolylineFromPoints(e, CPointArray()));
}

}  // namespace
}  // namespace drawing
