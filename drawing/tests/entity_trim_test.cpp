/*
 * Trims curves at picked points, edits the vertices of polylines, splines and regions, and checks
 * the kind, length, ends and points that come out. For curves that have a length, a test builds
 * the curve, lets At turn a plain coordinate into a segment and parameter, and hands that pair to
 * the keep or trim call. A position has to be taken from the curve as it stands before the edit,
 * since trimming changes what a segment number refers to. Controls and OutlineOf copy points into
 * vectors, so a test can compare the state before and after an edit.
 */
#include "drawing/entity_trim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve_query.h"

namespace drawing {
namespace {


struct Where {
  int segment = 0;
  double parameter = 0;
};
// Projects (x, y) onto the curve, so a case may name a point beside it: (3, 3) on the arc of
// radius 3 gives the arc's middle, about (2.12, 2.12). A failed projection is only recorded,
// because ASSERT macros need a void function, and the caller goes on with the default parameter.
Where At(const CQvxCurve& e, double x, double y) {
  int segment = 0;
  CPoint2D foot;
  GeoParam p{};
  EXPECT_TRUE(e.NearestPoint(CPoint2D(x, y), segment, foot, p));
  return {p.span, p.t};
}

// Start and end are compared in order, so a curve that comes back reversed fails. The ASSERTs
// leave only this helper; the calling test runs on.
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
// The circumference is 4 pi and the cases take (2, 0) as its beginning: keeping up to (0, 2)
// leaves pi, keeping from there leaves 3 pi.
void MakeCircle(CQvxCurve& e) { e.MakeCircle(CPoint2D(0, 0), 2); }
// A quarter of radius 3 from (3,0) to (0,3); clockwise from (0,3) to (3,0).
void MakeArc(CQvxCurve& e) { e.MakeArcEntity(CPoint2D(0, 0), 3, 0, std::numbers::pi / 2, 1); }
// The second angle is a sweep, not an end angle: from pi/2, a sweep of -pi/2 stops at angle 0,
// which is (3, 0).
void MakeClockwiseArc(CQvxCurve& e) { e.MakeArcEntity(CPoint2D(0, 0), 3, std::numbers::pi / 2, -std::numbers::pi / 2, -1); }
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
  // The expected kind may differ from the one built: a cut circle becomes an arc, and a line with
  // only 5e-8 left collapses to a point. Segments count from 0, so (4, 4) both ends segment 1 and
  // begins segment 2; keeping either side of it must give whole segments, 8 or 4 long. From (4,
  // 1), 3 of segment 1 and the 4 of segment 2 remain, hence 7.
  const Case cases[] = {
      {"line from its start", MakeLine, true, {0, 0}, kKindLine, 10, {0, 0}, {10, 0}},
      {"line to its end", MakeLine, false, {10, 0}, kKindLine, 10, {0, 0}, {10, 0}},
      {"line from a point within 1e-7 of its end", MakeLine, true, {10 - 5e-8, 0}, kKindPoint, 0, {}, {}},
      {"circle from a quarter turn", MakeCircle, true, {0, 2}, kKindArc, 3 * std::numbers::pi, {0, 2}, {2, 0}},
      {"circle to a quarter turn", MakeCircle, false, {0, 2}, kKindArc, std::numbers::pi, {2, 0}, {0, 2}},
      {"arc from its middle", MakeArc, true, {3, 3}, kKindArc, 0.75 * std::numbers::pi, {3 / std::sqrt(2), 3 / std::sqrt(2)}, {0, 3}},
      {"clockwise arc to its middle", MakeClockwiseArc, false, {3, 3}, kKindArc, 0.75 * std::numbers::pi, {0, 3},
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
    // A point has no length or ends to compare, so its row leaves them empty.
    if (c.kind == kKindPoint) continue;
    EXPECT_NEAR(e.GetLength(), c.length, 1e-6);
    ExpectEnds(e, c.start, c.end);
  }
}

// The length and end checks of the table would not notice an extra segment of length zero, so the
// segments are counted here: of three, two remain.
TEST(EntityTrim, PolylineKeptToASegmentEndHasNoZeroLengthTail) {
  CQvxCurve e(1);
  MakePath(e);
  const Where w = At(e, 4, 4);
  ASSERT_TRUE(KeepToPoint(e, w.segment, w.parameter));
  EXPECT_EQ(e.GetSegmentCount(), 2);
}

// Keeping from the end or up to the start would leave a sweep of zero. A line in that position
// turns into a point, but an arc is refused. Both refusals act on the same arc, so the second also
// depends on the first having restored it; the colour shows that more than the shape comes back.
TEST(EntityTrim, ArcOrCircleThatWouldVanishIsRestoredAndRefused) {
  CQvxCurve arc(1);
  ASSERT_TRUE(arc.MakeArcEntity(CPoint2D(0, 0), 3, 0, std::numbers::pi / 2, 1));
  arc.SetColor(4);
  const Where end = At(arc, 0, 3);
  EXPECT_FALSE(KeepFromPoint(arc, end.segment, end.parameter));
  const Where start = At(arc, 3, 0);
  EXPECT_FALSE(KeepToPoint(arc, start.segment, start.parameter));
  EXPECT_EQ(arc.GetKind(), kKindArc);
  EXPECT_EQ(arc.GetColor(), 4);
  EXPECT_NEAR(arc.GetLength(), 1.5 * std::numbers::pi, 1e-9);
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
      {"on a circle", MakeCircle, {0, 2}, {-2, 0}, std::numbers::pi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQvxCurve e(1);
    c.make(e);
    // Both positions refer to the uncut curve and are found before the trim. On the path, (1, 0)
    // to (6, 4) keeps 3 of the first segment, the whole second one and 2 of the third. On the
    // circle the kept piece runs counter-clockwise from the first point, a quarter of length pi
    // and not the other three.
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
  // Vertices count from 0: 3 is the point just appended, 1 is (4, 0). The two left are the fewest
  // a polyline may have, so the next deletion is refused.
  ASSERT_TRUE(DeleteVertex(e, 3));
  ASSERT_TRUE(DeleteVertex(e, 1));  // the middle one: a single segment left
  EXPECT_EQ(e.GetSegmentCount(), 1);
  ExpectEnds(e, {0, 0}, {4, 4});
  EXPECT_FALSE(CanDeleteVertex(e));
  EXPECT_FALSE(DeleteVertex(e, 0));
  EXPECT_FALSE(SetPolylineFromPoints(e, CPointArray()));
}

}  // namespace
// Gives an empty vector for a curve without spline data.
std::vector<CPoint2D> Controls(const CQvxCurve& e) {
  std::vector<CPoint2D> out;
  if (const CSplineData* sp = e.GetSplineData())
    for (int i = 0; i < sp->points.GetSize(); ++i) out.push_back(sp->points[i]);
  return out;
}

TEST(EntityTrim, SplineControlPointEditsKeepTheSplineForm) {
  enum Form { Plain, Tangents, Closed };
  for (Form form : {Plain, Tangents, Closed}) {
    SCOPED_TRACE(form);
    CPointArray points;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 10.0}, {20.0, 0.0}, {30.0, 10.0}}) points.AddPoint(x, y);
    CQvxCurve e(1);
    const bool made = form == Plain      ? e.MakeSplineFromPoints(points)
                      : form == Tangents ? e.MakeSpline(points, CPoint2D(1, 2), CPoint2D(3, -1))
                                         : e.MakeClosedSpline(points);
    ASSERT_TRUE(made);
    // One component of each tangent is enough to show that an edit rebuilt the spline with the
    // tangents it was made with, and did not fall back to the plain form.
    auto expectForm = [&] {
      const CSplineData* sp = e.GetSplineData();
      ASSERT_NE(sp, nullptr);
      EXPECT_EQ(sp->closed != 0, form == Closed);
      EXPECT_EQ(sp->endTangents != 0, form == Tangents);
      if (form == Tangents) {
        EXPECT_EQ(sp->startTx, 1);
        EXPECT_EQ(sp->endTy, -1);
      }
    };
    EXPECT_FALSE(InsertVertexNear(e, CPoint2D(10, 10)));  // onto a control point
    EXPECT_EQ(Controls(e).size(), 4u);

    // A point beside the curve's middle goes between the middle control points.
    CPoint2D foot;
    int segment = 0;
    GeoParam parameter{};
    ASSERT_TRUE(e.NearestPoint(CPoint2D(15, 5), segment, foot, parameter));
    // The point is lifted 0.5 off the curve, yet must become a control point where it was given.
    // It takes index 2, and the control point at x = 20 moves up to 3.
    ASSERT_TRUE(InsertVertexNear(e, CPoint2D(foot.x, foot.y + 0.5)));
    std::vector<CPoint2D> c = Controls(e);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_NEAR(c[2].x, foot.x, 1e-9);
    EXPECT_NEAR(c[3].x, 20, 1e-9);
    expectForm();

    // Past the open end: appended; a closed spline has no end to grow at.
    if (form != Closed) {
      ASSERT_TRUE(InsertVertexNear(e, CPoint2D(45, 10)));
      EXPECT_NEAR(Controls(e).back().x, 45, 1e-9);
      // Takes the appended point away again, so the open forms continue with the same five control
      // points as the closed one.
      ASSERT_TRUE(DeleteVertex(e, 5));
    }

    ASSERT_TRUE(DeleteVertex(e, 2));
    c = Controls(e);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_NEAR(c[2].x, 20, 1e-9);
    expectForm();
    EXPECT_FALSE(DeleteVertex(e, 4));  // out of range
    // Index 0 is used twice because the remaining points move down after a deletion.
    ASSERT_TRUE(DeleteVertex(e, 0));
    ASSERT_TRUE(DeleteVertex(e, 0));
    EXPECT_FALSE(CanDeleteVertex(e));  // two control points left
    EXPECT_FALSE(DeleteVertex(e, 0));
    EXPECT_EQ(Controls(e).size(), 2u);
  }
}

// For a region this gives the outer outline alone, with the first vertex repeated at the end: a
// rectangle has 5 points. Loops are read through GetRegionLoop.
std::vector<CPoint2D> OutlineOf(const CQvxCurve& e) {
  CPointArray v;
  e.GetVertexPoints(v);
  std::vector<CPoint2D> out;
  for (int i = 0; i < v.GetSize(); ++i) out.push_back(v[i]);
  return out;
}

// Gives the first match, so the shared first and last vertex of a closed outline is found at 0; -1
// means no such vertex.
int IndexOf(const std::vector<CPoint2D>& points, double x, double y) {
  for (size_t i = 0; i < points.size(); ++i)
    if (std::fabs(points[i].x - x) < 1e-9 && std::fabs(points[i].y - y) < 1e-9) return static_cast<int>(i);
  return -1;
}

TEST(EntityTrim, RegionVertexEditsKeepTheRegionValid) {
  CQvxCurve outline(-1), hole(-1);
  outline.MakeRectangle(CPoint2D(0, 0), 100, 100, 0, 0);
  hole.MakeRectangle(CPoint2D(60, 10), 20, 20, 0, 0);  // below the diagonal from (0, 0) to (100, 100)
  CQvxCurve region(7);
  ASSERT_TRUE(region.MakeRegion(outline, true, false, 0));
  ASSERT_TRUE(region.AddRegionLoop(hole, true, false, 0));
  ASSERT_TRUE(CanDeleteVertex(region));
  const std::vector<CPoint2D> before = OutlineOf(region);
  ASSERT_EQ(before.size(), 5u);

  // Cutting off the corner at (100, 0) would leave the hole outside.
  EXPECT_FALSE(DeleteVertex(region, IndexOf(before, 100, 0)));
  EXPECT_EQ(OutlineOf(region).size(), 5u);

  // Insertions: onto the outline, onto the hole, never onto a vertex.
  EXPECT_FALSE(InsertVertexNear(region, CPoint2D(100, 100)));
  ASSERT_TRUE(InsertVertexNear(region, CPoint2D(50, 101)));
  // The new vertex is the given point and not its foot on the edge, so y is 101 and not 100.
  EXPECT_NE(IndexOf(OutlineOf(region), 50, 101), -1);
  ASSERT_TRUE(InsertVertexNear(region, CPoint2D(70, 31)));
  EXPECT_NE(IndexOf(OutlineOf(*region.GetRegionLoop(0)), 70, 31), -1);
  EXPECT_TRUE(region.IsValidRegion());

  // The first vertex of a loop is also its last: deleting it keeps the loop closed.
  const std::vector<CPoint2D> loop = OutlineOf(*region.GetRegionLoop(0));
  ASSERT_EQ(loop.size(), 6u);
  // Vertex numbers run on from the outline into the loop and leave out the outline's closing
  // repeat. The outline now has 6 points, so the loop starts at 5 and its last point, index 5
  // within the loop, is number 10. The count must be read after the insertion above, which raised
  // it from 5.
  const int outlineVertices = static_cast<int>(OutlineOf(region).size());
  ASSERT_TRUE(DeleteVertex(region, outlineVertices - 1 + 5));  // the loop's last vertex
  const std::vector<CPoint2D> after = OutlineOf(*region.GetRegionLoop(0));
  ASSERT_EQ(after.size(), 5u);
  EXPECT_NEAR(after.front().x, after.back().x, 1e-12);
  EXPECT_NEAR(after.front().y, after.back().y, 1e-12);
  // The old first point is gone although the last one was named, since both are the same corner.
  EXPECT_EQ(IndexOf(after, loop.front().x, loop.front().y), -1);
  EXPECT_TRUE(region.IsValidRegion());

  // Cutting off the corner at (0, 100) keeps the hole inside.
  ASSERT_TRUE(DeleteVertex(region, IndexOf(OutlineOf(region), 0, 100)));
  EXPECT_EQ(IndexOf(OutlineOf(region), 0, 100), -1);
  EXPECT_TRUE(region.IsValidRegion());
}

}  // namespace drawing
