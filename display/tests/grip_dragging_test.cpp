/*
 * Drags handles of many entity kinds through MoveGrip and checks the geometry that results. A call
 * names either a characteristic point or a grip by its index, with -1 for the other, and gives the
 * new cursor position. Most tests build a fresh entity, make one move and read the points back
 * through GetCharacteristicPoints, whose order gives the indices used for dragging. Many tables
 * mix accepted moves with refused ones, where the entity must come out as it went in. The arc
 * tests also cover a memory that spans the calls of one drag, and optional outputs for a status
 * text and a centre.
 */
#include "display/grip_dragging.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "display/entity_grips.h"
#include "display/text_entity.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "geometry/path_segment.h"

namespace display {
namespace {

using namespace drawing;

double Dist(const CPoint2D& a, const CPoint2D& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Drops the active flag and keeps the order, so an index into the result is the characteristic
// index that MoveGrip takes.
std::vector<CPoint2D> Points(const CQvxCurve& e) {
  CPointArray points;
  GetCharacteristicPoints(e, points, true);
  std::vector<CPoint2D> out;
  for (int i = 0; i < points.GetSize(); ++i) out.push_back(points[i]);
  return out;
}

void ExpectNear(const CPoint2D& got, const CPoint2D& want) {
  EXPECT_NEAR(got.x, want.x, 1e-9);
  EXPECT_NEAR(got.y, want.y, 1e-9);
}

void ExpectSamePoints(const CQvxCurve& e, const std::vector<CPoint2D>& want) {
  const std::vector<CPoint2D> got = Points(e);
  // Stops this helper before it indexes lists of different lengths; the calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) ExpectNear(got[i], want[i]);
}

// The line runs from (0, 0) to (10, 0). Dropping an end within 1e-9 of the other is refused like
// an exact hit, so the comparison uses a tolerance. The midpoint grip shifts both ends by the
// cursor's way from (5, 0): to (5, 7) is a shift of (0, 7).
TEST(GripDraggingTest, LineDragTable) {
  struct Case {
    const char* what;
    int characteristic, grip;
    CPoint2D p;
    CPoint2D start, end;
  } cases[] = {
      {"end moves", 1, -1, {20, 5}, {0, 0}, {20, 5}},
      {"start moves", 0, -1, {-3, 4}, {-3, 4}, {10, 0}},
      {"end dropped on the start is refused", 1, -1, {0, 0}, {0, 0}, {10, 0}},
      {"start dropped on the end is refused", 0, -1, {10 + 1e-9, 0}, {0, 0}, {10, 0}},
      {"midpoint grip moves the whole line", -1, 0, {5, 7}, {0, 7}, {10, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQvxCurve line(3);
    line.MakeSegment(CPoint2D(0, 0), CPoint2D(10, 0), kKindLine);
    // Selected before the move, so that losing the selection during the drag would show up below.
    CQvxCurve::SelectEntity(line, true, 1);
    MoveGrip(line, c.p.x, c.p.y, c.characteristic, c.grip, nullptr);
    EXPECT_EQ(line.GetKind(), kKindLine);
    EXPECT_EQ(line.GetId(), 3);
    EXPECT_TRUE(line.IsGripSelected()) << "the drag keeps the selection";
    EXPECT_TRUE(line.IsChanged());
    ExpectSamePoints(line, {c.start, c.end});
  }
}

// Dragging a quadrant changes just the radius, to the cursor's distance from the centre: (0, 7)
// gives 7 although the dragged point was the one at +x. An arc's grip 0 is its midpoint and grip 1
// its centre.
TEST(GripDraggingTest, CircleAndArcDragTable) {
  struct Case {
    const char* what;
    bool circle;
    int characteristic, grip;
    CPoint2D p;
    CPoint2D centre;
    double radius;
  } cases[] = {
      {"circle quadrant sets the radius", true, 0, -1, {0, 7}, {0, 0}, 7},
      {"circle quadrant on the centre is refused", true, 0, -1, {0, 0}, {0, 0}, 5},
      {"circle centre grip moves it", true, -1, 0, {3, 4}, {3, 4}, 5},
      {"arc centre grip moves the whole arc", false, -1, 1, {2, -1}, {2, -1}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQvxCurve e(1);
    if (c.circle)
      e.MakeCircleChecked(CPoint2D(0, 0), 5);
    else
      e.MakeArcThrough3Points(CPoint2D(5, 0), CPoint2D(0, 5), CPoint2D(-5, 0));
    // Start angle and sweep are kept for comparison, because moving the centre must shift the arc
    // without turning or stretching it.
    CPathSegment before;
    if (!c.circle) {
      ASSERT_TRUE(e.GetSegment(before, 0, true));
    }
    MoveGrip(e, c.p.x, c.p.y, c.characteristic, c.grip, nullptr);
    if (c.circle) {
      const std::vector<CPoint2D> q = Points(e);
      ASSERT_EQ(q.size(), 4u);
      // The first quadrant lies at +x, so it fixes centre and radius together: centre (3, 4) with
      // radius 5 puts it at (8, 4).
      ExpectNear(q[0], CPoint2D(c.centre.x + c.radius, c.centre.y));
      continue;
    }
    CPathSegment after;
    ASSERT_TRUE(e.GetSegment(after, 0, true));
    EXPECT_EQ(e.GetKind(), kKindArc);
    ExpectNear(CPoint2D(after.cx, after.cy), c.centre);
    EXPECT_NEAR(after.radius, c.radius, 1e-9);
    EXPECT_NEAR(after.sweep, before.sweep, 1e-9);
    EXPECT_NEAR(after.startAngle, before.startAngle, 1e-9);
  }
}

// Every call rebuilds the arc; with the drag memory it still passes through
// its midpoint from before the drag, however many moves there are.
TEST(GripDraggingTest, ArcKeepsItsMidpointOverManyMoves) {
  const CPoint2D midpoint(0, 5);
  for (bool polyline : {false, true}) {
    SCOPED_TRACE(polyline ? "arc segment of a polyline" : "arc entity");
    CQvxCurve e(1);
    if (polyline) {
      e.StartPolyline(CPoint2D(-10, 0));
      e.AddVertex(CPoint2D(-5, 0));
      e.AddArcThrough3Points(CPoint2D(-5, 0), midpoint, CPoint2D(5, 0));
    } else {
      e.MakeArcThrough3Points(CPoint2D(-5, 0), midpoint, CPoint2D(5, 0));
    }
    // The polyline has one straight segment before the arc, so the arc's end is vertex 2 and the
    // arc is segment 1. The arc entity has vertices 0 and 1 and a single segment 0.
    const int vertex = polyline ? 2 : 1;
    GripDragMemory memory;
    // Reset once before the first move and not inside the loop, since the memory has to carry the
    // original midpoint from call to call.
    memory.Reset(1);
    for (int step = 1; step <= 40; ++step) {
      // Moves the end in small steps from (5.25, -0.2) to (15, -8), so an error that grew with
      // each rebuild would add up.
      const double x = 5 + 0.25 * step, y = -0.2 * step;
      MoveGrip(e, x, y, vertex, -1, nullptr, {}, &memory);
      CPathSegment arc;
      ASSERT_TRUE(e.GetSegment(arc, polyline ? 1 : 0, true));
      ASSERT_TRUE(arc.arc);
      // The circle passes through the midpoint exactly when the midpoint's distance from the
      // centre equals the radius.
      EXPECT_NEAR(Dist(CPoint2D(arc.cx, arc.cy), midpoint), arc.radius, 1e-7) << "move " << step;
      ExpectNear(CPoint2D(arc.ex, arc.ey), CPoint2D(x, y));
    }
    // Without the memory each call bends the arc through its current midpoint.
    MoveGrip(e, 30, -20, vertex, -1, nullptr);
    CPathSegment arc;
    ASSERT_TRUE(e.GetSegment(arc, polyline ? 1 : 0, true));
    // The counter-check: the same drag without the memory must miss the old midpoint clearly,
    // which shows that the memory is what held it above.
    EXPECT_GT(std::fabs(Dist(CPoint2D(arc.cx, arc.cy), midpoint) - arc.radius), 1e-3);
  }
}

TEST(GripDraggingTest, PolylineVertexAndSegmentDrags) {
  // An open L shape with vertices 0 to 2 and straight segments 0 and 1, built anew for each block.
  auto make = [](CQvxCurve& e) {
    e.StartPolyline(CPoint2D(0, 0));
    e.AddVertex(CPoint2D(10, 0));
    e.AddVertex(CPoint2D(10, 10));
  };
  {
    SCOPED_TRACE("a straight vertex moves with both neighbours following");
    CQvxCurve e(1);
    make(e);
    MoveGrip(e, 12, -2, 1, -1, nullptr);
    ExpectSamePoints(e, {{0, 0}, {12, -2}, {10, 10}});
  }
  {
    SCOPED_TRACE("a straight segment's midpoint moves both its vertices");
    CQvxCurve e(1);
    make(e);
    // The cursor goes from the midpoint (5, 0) to (5, 3), so vertices 0 and 1 rise by 3 and vertex
    // 2 stays.
    MoveGrip(e, 5, 3, -1, 0, nullptr);
    ExpectSamePoints(e, {{0, 3}, {10, 3}, {10, 10}});
  }
  {
    SCOPED_TRACE("a segment collapsed to a point restores the polyline");
    CQvxCurve e(1);
    make(e);
    MoveGrip(e, 0, 0, 1, -1, nullptr);  // vertex 1 onto vertex 0
    ExpectSamePoints(e, {{0, 0}, {10, 0}, {10, 10}});
  }
}

// A point may not land on a neighbour, and the first may not land on the last either. Refused rows
// expect the original three points.
TEST(GripDraggingTest, SplinePointDragsRebuildTheSplineAndRefuseCoincidentPoints) {
  CPointArray through;
  for (const CPoint2D& q : {CPoint2D(0, 0), CPoint2D(10, 5), CPoint2D(20, 0)}) through.Add(q);
  const struct {
    int index;
    CPoint2D to;
    std::vector<CPoint2D> points;  // the control points after the drag
  } cases[] = {
      {1, {10, 8}, {{0, 0}, {10, 8}, {20, 0}}},
      {2, {25, 0}, {{0, 0}, {10, 5}, {25, 0}}},
      {1, {0, 0}, {{0, 0}, {10, 5}, {20, 0}}},   // onto its neighbour
      {0, {10, 5}, {{0, 0}, {10, 5}, {20, 0}}},  // point 0 onto point 1
      {0, {20, 0}, {{0, 0}, {10, 5}, {20, 0}}},  // onto the last point
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    CQvxCurve e(1);
    ASSERT_TRUE(e.MakeSplineFromPoints(through));
    MoveGrip(e, c.to.x, c.to.y, c.index, -1, nullptr);
    // A refused drag must leave a spline too, so the kind is checked before the points.
    ASSERT_EQ(e.GetKind(), kKindSpline);
    ExpectSamePoints(e, c.points);
  }
  // Stored end tangents stay with the rebuilt spline.
  CQvxCurve e(1);
  // The tangents differ from each other, so swapped or reset values would be noticed after the
  // rebuild.
  ASSERT_TRUE(e.MakeSpline(through, CPoint2D(1, 0), CPoint2D(0, -1)));
  MoveGrip(e, 10, 8, 1, -1, nullptr);
  const CSplineData* sp = e.GetSplineData();
  ASSERT_NE(sp, nullptr);
  ExpectNear(sp->points[1], {10, 8});
  EXPECT_EQ(sp->endTangents, 1);
  EXPECT_DOUBLE_EQ(sp->startTx, 1.0);
  EXPECT_DOUBLE_EQ(sp->endTy, -1.0);
  // A closed spline stays closed.
  CQvxCurve closed(1);
  ASSERT_TRUE(closed.MakeClosedSpline(through));
  // Same drag as before, now on a spline flagged as closed: the flag must survive the rebuild and
  // the point must still move.
  MoveGrip(closed, 10, 8, 1, -1, nullptr);
  ASSERT_NE(closed.GetSplineData(), nullptr);
  EXPECT_EQ(closed.GetSplineData()->closed, 1);
  ExpectNear(closed.GetSplineData()->points[1], {10, 8});
}

// The hole spans 40 to 60 in x and y, so an outline side pushed to (50, 50) would run through the
// middle of it. Such a move has to be undone completely, while pulling a corner outward is kept.
TEST(GripDraggingTest, RegionEditThatLeavesItInvalidIsRestored) {
  CQvxCurve outline(-1), hole(-1);
  outline.MakeRectangle(CPoint2D(0, 0), 100, 100, 0, 0);
  hole.MakeRectangle(CPoint2D(40, 40), 20, 20, 0, 0);
  CQvxCurve region(7);
  ASSERT_TRUE(region.MakeRegion(outline, true, false, 0));
  ASSERT_TRUE(region.AddRegionLoop(hole, true, false, 0));
  ASSERT_TRUE(region.IsValidRegion());
  const std::vector<CPoint2D> before = Points(region);
  ASSERT_GE(before.size(), 5u);

  struct Case {
    const char* what;
    int characteristic, grip;
    CPoint2D p;
    bool changes;
  } cases[] = {
      {"outline corner pulled across the hole", 2, -1, {30, 30}, false},
      {"outline side pushed through the hole", -1, 1, {50, 50}, false},
      {"outline corner pulled outward", 2, -1, {120, 130}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQvxCurve e(7);
    // The template region is copied for each row, so one drag cannot affect the next, and `before`
    // stays valid for comparison.
    e.CopyFrom(region);
    MoveGrip(e, c.p.x, c.p.y, c.characteristic, c.grip, nullptr);
    EXPECT_EQ(e.GetKind(), kKindRegion);
    EXPECT_TRUE(e.IsValidRegion());
    // The hole must still be there after every move, restored or not.
    EXPECT_EQ(e.GetRegionLoopCount(), 1);
    if (!c.changes) {
      ExpectSamePoints(e, before);
    } else {
      EXPECT_NE(Points(e)[2].x, before[2].x);
    }
  }
  // Dragging the closing vertex moves the first one too: the outline stays closed.
  CQvxCurve e(7);
  e.CopyFrom(region);
  // An outline of n segments has vertices 0 to n, so the segment count is the index of the closing
  // vertex. For the square that is 4, which shares its place with vertex 0.
  const int last = e.GetSegmentCount();
  MoveGrip(e, -5, -5, last, -1, nullptr);
  EXPECT_TRUE(e.IsClosed());
  ExpectNear(Points(e)[0], CPoint2D(-5, -5));
}

// The half circle has its centre at (0, 0) and radius 5. The point (-3, -4) lies off the arc but
// at distance 5, so it is accepted and gives the same radius as before; the return value alone
// tells it from the refused row.
TEST(GripDraggingTest, ArcRadiusGripKeepsCentreAndAnglesAndRefusesATinyRadius) {
  struct Case {
    const char* what;
    CPoint2D p;
    bool accepted;
    double radius;
  } cases[] = {
      {"radius from the centre to the point", {0, 8}, true, 8},
      {"any direction counts", {-3, -4}, true, 5.0},
      {"a point on the centre is refused", {1e-8, 0}, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQvxCurve arc(2);
    arc.MakeArcThrough3Points(CPoint2D(5, 0), CPoint2D(0, 5), CPoint2D(-5, 0));
    CPathSegment before, after;
    ASSERT_TRUE(arc.GetSegment(before, 0, true));
    CPoint2D a;
    // The braces fill the optional outputs; null entries ask for nothing.
    EXPECT_EQ(FitArcThroughPoint(arc, c.p.x, c.p.y, 0, nullptr, {nullptr, nullptr, &a, nullptr}), c.accepted);
    ASSERT_TRUE(arc.GetSegment(after, 0, true));
    EXPECT_EQ(arc.GetKind(), kKindArc);
    EXPECT_NEAR(after.radius, c.radius, 1e-9);
    ExpectNear(CPoint2D(after.cx, after.cy), CPoint2D(before.cx, before.cy));
    EXPECT_NEAR(after.startAngle, before.startAngle, 1e-9);
    EXPECT_NEAR(after.sweep, before.sweep, 1e-9);
  }
}

// One table serves both kinds, so `first` and `second` change meaning with `text`. Dragging the
// text's handle to (0, 30) sets the angle to pi/2 and the width to 30. The ellipse's handle takes
// just the direction: (0, 5) turns it by pi/2 and the semi-axes stay 10 and 4.
TEST(GripDraggingTest, TextAndEllipseDragTable) {
  TextStyle style;
  style.height = 2.0f;
  struct Case {
    const char* what;
    bool text;
    int characteristic, grip;
    CPoint2D p;
    CPoint2D centre;  // insertion point of the text
    double angle;     // text rotation, ellipse rotation
    double first, second;  // text width; ellipse semi-axes
  } cases[] = {
      {"text insertion moves, the rest stays", true, 0, -1, {4, 5}, {4, 5}, 0.5, 20, 0},
      {"text rotation handle turns and sizes it", true, -1, 0, {0, 30}, {0, 0}, std::numbers::pi / 2, 30, 0},
      {"text rotation handle on the insertion is refused", true, -1, 0, {0, 0}, {0, 0}, 0.5, 20, 0},
      {"ellipse point 1 sets only the second semi-axis", false, 1, -1, {0, 3}, {0, 0}, 0, 10, 3},
      {"ellipse point 2 sets the first semi-axis", false, 2, -1, {-12, 0}, {0, 0}, 0, 12, 4},
      {"ellipse centre grip moves it", false, -1, 0, {2, 2}, {2, 2}, 0, 10, 4},
      {"ellipse rotation handle turns it", false, -1, 1, {0, 5}, {0, 0}, std::numbers::pi / 2, 10, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQvxCurve e(1);
    if (c.text) {
      ASSERT_TRUE(MakeText(e, "Rib", CPoint2D(0, 0), 0.5, 20, 2.0, 6, style));
      GetGripPoints(e, nullptr);
    } else {
      ASSERT_TRUE(e.MakeEllipse(CPoint2D(0, 0), 10, 4, 0));
    }
    MoveGrip(e, c.p.x, c.p.y, c.characteristic, c.grip, nullptr);
    if (c.text) {
      const CTextData* t = e.GetTextData();
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->text, "Rib");
      ExpectNear(t->insertion, c.centre);
      EXPECT_NEAR(t->rotation, c.angle, 1e-9);
      EXPECT_NEAR(t->width, c.first, 1e-9);
      // Text has no second length to compare, and the checks below are for the ellipse.
      continue;
    }
    ASSERT_EQ(e.GetKind(), kKindEllipse);
    const std::vector<CPoint2D> q = Points(e);
    ASSERT_EQ(q.size(), 4u);
    // Point 0 ends the first semi-axis and point 1 the second, a quarter turn further on. With
    // angle pi/2 and semi-axes 10 and 4 they are (0, 10) and (-4, 0).
    ExpectNear(q[0], CPoint2D(c.centre.x + c.first * std::cos(c.angle), c.centre.y + c.first * std::sin(c.angle)));
    ExpectNear(q[1], CPoint2D(c.centre.x - c.second * std::sin(c.angle), c.centre.y + c.second * std::cos(c.angle)));
  }
}

TEST(GripDraggingTest, PathTextFollowsItsEditedPath) {
  CQvxCurve path(-1);
  path.StartPolyline(CPoint2D(0, 0));
  path.AddVertex(CPoint2D(10, 0));
  path.AddVertex(CPoint2D(20, 0));
  TextStyle style;
  CQvxCurve e(5);
  // The text takes its shape from `path`; its handles are then the path's vertices, here three on
  // a straight line.
  ASSERT_TRUE(MakePathText(e, "Spar", 2.0, 0, style, path));
  CQvxCurve::SelectEntity(e, true, 1);
  MoveGrip(e, 10, 6, 1, -1, nullptr);
  // Moving a vertex edits the path like a polyline, so the kind, the text and the selection all
  // have to be carried over to the result.
  ASSERT_EQ(e.GetKind(), kKindCurveText);
  ASSERT_NE(e.GetTextData(), nullptr);
  EXPECT_EQ(e.GetTextData()->text, "Spar");
  EXPECT_TRUE(e.IsGripSelected());
  ExpectSamePoints(e, {{0, 0}, {10, 6}, {20, 0}});
}

TEST(GripDraggingTest, PastTheMidpointGripLimitOnlyArcsBend) {
  struct LimitGuard {
    int saved = GetGripSettings().midpointGripLimit;
    // The destructor puts the shared limit back even when an ASSERT leaves the test early.
    ~LimitGuard() { GetGripSettings().midpointGripLimit = saved; }
  } guard;
  // With a limit of 1 and two segments, the straight midpoint at (5, 0) can no longer be dragged,
  // while the arc's still can.
  GetGripSettings().midpointGripLimit = 1;
  CQvxCurve e(1);
  e.StartPolyline(CPoint2D(0, 0));
  e.AddVertex(CPoint2D(10, 0));
  e.AddArcThrough3Points(CPoint2D(10, 0), CPoint2D(15, 5), CPoint2D(20, 0));
  const std::vector<CPoint2D> before = Points(e);
  MoveGrip(e, 5, 4, -1, 0, nullptr);
  ExpectSamePoints(e, before);
  MoveGrip(e, 15, 2, -1, 1, nullptr);
  // The points are vertices, which an arc keeps when it bends, so this check cannot see the bend.
  // The segment's own midpoint is read below for that.
  ExpectSamePoints(e, before);
  CPathSegment arc;
  ASSERT_TRUE(e.GetSegment(arc, 1, true));
  ASSERT_TRUE(arc.arc);
  ExpectNear(CPoint2D(arc.mx, arc.my), CPoint2D(15, 2));
}

// Vertex 1 ends the arc that starts at vertex 0. Landing within 1e-9 of that start would leave the
// arc without a chord, so the move is refused and the polyline keeps its vertices.
TEST(GripDraggingTest, AVertexDraggedOntoTheFarEndOfItsArcStays) {
  CQvxCurve e(1);
  e.StartPolyline(CPoint2D(0, 0));
  e.AddArcThrough3Points(CPoint2D(0, 0), CPoint2D(5, 5), CPoint2D(10, 0));
  e.AddVertex(CPoint2D(20, 0));
  MoveGrip(e, 1e-9, 0, 1, -1, nullptr);
  ExpectSamePoints(e, {{0, 0}, {10, 0}, {20, 0}});
}

TEST(GripDraggingTest, ArcDragDescribesTheArcAndGivesItsCentre) {
  CQvxCurve arc(1);
  arc.MakeArcThrough3Points(CPoint2D(5, 0), CPoint2D(0, 5), CPoint2D(-5, 0));
  std::string status;
  CPoint2D a;
  // The midpoint is dropped where it already lies, so the arc keeps its known size: a half circle
  // of radius 5 has chord 10 and length 5 pi = 15.71.
  MoveGrip(arc, 0, 5, -1, 0, nullptr, {nullptr, &status, &a, nullptr});
  EXPECT_EQ(status, " - Arc: radius = 5.00, angle = 180.00\u00b0, chord 10.00, length 15.71");
  ExpectNear(a, CPoint2D(0, 0));
}


// Corners 0 to 3 of a smart shape after a drag.
std::vector<CPoint2D> Corners(const CQvxCurve& e) {
  std::vector<CPoint2D> all = Points(e);
  // Drops the edge midpoints, which follow the corners at indices 4 to 7.
  all.resize(4);
  return all;
}

// In mode 1 a corner follows the cursor in y and the corner beside it moves the opposite way:
// corner 0 to y = -3 sends corner 3 from 20 to 23. Mode 2 does the same in x. Points 4 to 7 move
// an edge square to itself, so (13, -2) on edge 0-1 uses just the -2; outside mode 0 the opposite
// edge moves too.
TEST(GripDraggingTest, SmartShapeDragsKeepTheirCornerModeSymmetry) {
  struct Row {
    const char* name;
    int mode, index;
    CPoint2D to;
    std::vector<CPoint2D> corners;
  };
  // Corners (0, 0), (40, 0), (40, 20), (0, 20); centre (20, 10).
  const Row rows[] = {
      {"free corner", 0, 2, {50, 30}, {{0, 0}, {40, 0}, {50, 30}, {0, 20}}},
      {"mode 1 moves y and mirrors it", 1, 0, {-5, -3}, {{0, -3}, {40, 0}, {40, 20}, {0, 23}}},
      {"mode 2 moves x and mirrors it", 2, 3, {-5, 25}, {{0, 0}, {40, 0}, {45, 20}, {-5, 20}}},
      {"mode 3 corners stay", 3, 0, {-5, -5}, {{0, 0}, {40, 0}, {40, 20}, {0, 20}}},
      {"edge 0-1 in mode 1 moves the opposite edge back", 1, 4, {13, -2}, {{0, -2}, {40, -2}, {40, 22}, {0, 22}}},
      {"edge 1-2 free", 0, 5, {44, 7}, {{0, 0}, {44, 0}, {44, 20}, {0, 20}}},
      {"edge 3-0 in mode 3 mirrored in x", 3, 7, {-4, 9}, {{-4, 0}, {44, 0}, {44, 20}, {-4, 20}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CSmartShapeData shape;
    shape.corners = {CPoint2D(0, 0), CPoint2D(40, 0), CPoint2D(40, 20), CPoint2D(0, 20)};
    shape.style = row.mode;
    CQvxCurve e;
    ASSERT_TRUE(e.MakeSmartShape(shape));
    MoveGrip(e, row.to.x, row.to.y, row.index, -1, nullptr);
    ASSERT_NE(e.GetCurve(), nullptr);  // the next move of a drag needs its outline
    const std::vector<CPoint2D> got = Corners(e);
    for (size_t k = 0; k < 4; ++k) ExpectNear(got[k], row.corners[k]);
  }
}

// A 20 x 10 box centred on (10, 5): corners (0, 10), (20, 10), (20, 0), (0, 0).
template <class Payload>
std::unique_ptr<Payload> BoxPayload() {
  auto p = std::make_unique<Payload>();
  p->centre = CPoint2D(10, 5);
  p->width = 20;
  p->height = 10;
  return p;
}

// Corner 1 at (20, 10) is dragged against the fixed corner 3 at (0, 0), and the centre is halfway
// between cursor and fixed corner. Pulled to (-10, -10), a text box gets size 10 x 10, while a
// picture keeps the negative signs, which mirror it.
TEST(GripDraggingTest, BoxCornerDragsResizeAboutTheOppositeCorner) {
  struct Row {
    const char* name;
    bool raster, keepRatio;
    int index;
    CPoint2D to, centre;
    double width, height;
  };
  // `diagonal` is the distance from the centre to a corner, about 11.18. The cursor (40, 0) is 40
  // from the fixed corner, and that length laid along the diagonal gives w = 35.78 and h = 17.89.
  const double diagonal = std::sqrt(125.0), w = 40 * 10 / diagonal, h = 40 * 5 / diagonal;
  // The width of a box with the area w * h and ratio 2. Here w is already twice h, so the result
  // is again 35.78 by 17.89.
  const double keptWidth = std::sqrt(w * h * 2), keptHeight = w * h / keptWidth;
  const Row rows[] = {
      {"text box grows", false, false, 1, {30, 20}, {15, 10}, 30, 20},
      {"text box dragged past its fixed corner stays positive", false, false, 1, {-10, -10}, {-5, -5}, 10, 10},
      {"picture dragged past its fixed corner mirrors", true, false, 1, {-10, -10}, {-5, -5}, -10, -10},
      {"picture corner 3 keeps the upper right", true, false, 3, {-4, -2}, {8, 4}, 24, 12},
      {"picture with its ratio kept counts only the distance", true, true, 1, {40, 0}, {20 / diagonal * 10, 20 / diagonal * 5},
       keptWidth, keptHeight},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CQvxCurve e;
    CPoint2D centre;
    double width = 0, height = 0;
    if (row.raster) {
      auto p = BoxPayload<CRasterData>();
      // The ratio matches the 20 x 10 box; `reserved` set to 1 is what makes the picture keep it.
      p->aspect = 2;
      p->reserved = row.keepRatio ? 1 : 0;
      e.SetPayload(std::move(p));
      e.SetKind(kKindRaster);
      e.UpdateRasterOutline();
    } else {
      e.SetPayload(BoxPayload<CRichTextData>());
      e.SetKind(kKindRichText);
      // The outline is worked out from the payload, so payload and kind have to be in place first.
      e.UpdateRichTextOutline();
    }
    MoveGrip(e, row.to.x, row.to.y, row.index, -1, nullptr);
    if (row.raster)
      centre = e.GetRaster()->centre, width = e.GetRaster()->width, height = e.GetRaster()->height;
    else
      centre = e.GetRichText()->centre, width = e.GetRichText()->width, height = e.GetRichText()->height;
    ExpectNear(centre, row.centre);
    EXPECT_NEAR(width, row.width, 1e-9);
    EXPECT_NEAR(height, row.height, 1e-9);
    // A drag that does not flip the box puts the corner on the cursor.
    if (!row.keepRatio && (row.to.x > 0) == (row.index == 1)) ExpectNear(Points(e)[static_cast<size_t>(row.index)], row.to);
  }
}

TEST(GripDraggingTest, PrintAreaCornersResizeOrMoveAndContentGripsSlideTheSheets) {
  // Builds a print area whose paper of 10 x 5 covers 20 x 10 in the drawing, with corner 1 at (20,
  // 10) and corner 3 at (0, 0). An empty format stands for custom paper.
  auto area = [](const char* format) {
    auto p = std::make_unique<CPrintAreaData>();
    p->fullDrawing = 0;
    p->paperFormat = format;
    p->centre = CPoint2D(10, 5);
    p->scale = 2;  // 1 : 2, so paper lengths are half the drawing's
    p->width = 10;
    p->height = 5;
    auto e = std::make_unique<CQvxCurve>();
    e->SetPayload(std::move(p));
    e->SetKind(kKindPrintArea);
    e->UpdatePrintArea(nullptr, nullptr);
    return e;
  };
  {
    SCOPED_TRACE("custom paper: corner 1 dragged, corner 3 at (0, 0) stays");
    auto e = area("");
    // The box becomes 30 x 20 in the drawing, stored as 15 x 10 on paper.
    MoveGrip(*e, 30, 20, 1, -1, nullptr);
    const CPrintAreaData* p = e->GetPrintAreaData();
    ExpectNear(p->centre, CPoint2D(15, 10));
    EXPECT_NEAR(p->width, 15, 1e-9);
    EXPECT_NEAR(p->height, 10, 1e-9);
    ExpectNear(Points(*e)[1], CPoint2D(30, 20));
    ExpectNear(Points(*e)[3], CPoint2D(0, 0));
  }
  {
    SCOPED_TRACE("standard paper: the whole area moves");
    auto e = area("A4");
    // A named format has a fixed size, so the corner's shift from (20, 10) by (3, 4) moves the
    // centre and the other corners as well.
    MoveGrip(*e, 23, 14, 1, -1, nullptr);
    const CPrintAreaData* p = e->GetPrintAreaData();
    ExpectNear(p->centre, CPoint2D(13, 9));
    EXPECT_NEAR(p->width, 10, 1e-9);
    ExpectNear(Points(*e)[3], CPoint2D(3, 4));
  }
  {
    SCOPED_TRACE("content grips");
    auto e = area("");
    CPrintAreaData* p = e->GetPrintAreaData();
    EXPECT_EQ(Points(*e).size(), 4u);  // no content yet
    CQvxCurve* sheet = p->sheets->GetAt(p->sheets->AddNew());
    ASSERT_TRUE(sheet->MakeRectangle(CPoint2D(2, 1), 8, 6, 0, 0));
    // The content handles follow the bounds of the sheets, so these are brought up to date after
    // the rectangle is added.
    p->sheets->RecomputeExtents(false);
    const std::vector<CPoint2D> before = Points(*e);
    // Four paper corners, then the content's four side midpoints at 4 to 7 and its four corners at
    // 8 to 11. The rectangle spans (2, 1) to (10, 7).
    ASSERT_EQ(before.size(), 12u);
    ExpectNear(before[4], CPoint2D(6, 7));   // top middle
    ExpectNear(before[8], CPoint2D(2, 7));   // upper left
    ExpectNear(before[10], CPoint2D(10, 1)); // lower right
    MoveGrip(*e, 5, 11, 8, -1, nullptr);  // by (3, 4)
    ExpectNear(Points(*e)[11], CPoint2D(5, 5));
    // The margins are in paper units and run against the shift: 3 / 2 becomes -1.5 and 4 / 2
    // becomes -2.
    EXPECT_NEAR(p->leftMargin, -1.5, 1e-9);
    EXPECT_NEAR(p->bottomMargin, -2, 1e-9);
    ExpectNear(Points(*e)[0], before[0]);  // the paper stays
    // Centred content has no free position, so its eight handles vanish and the paper corners
    // remain.
    p->centred = 1;
    EXPECT_EQ(Points(*e).size(), 4u);
  }
}

}  // namespace
}  // namespace display
