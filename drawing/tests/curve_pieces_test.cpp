/*
 * Checks cutting curves at given positions, both with functions on the bare geometry and with
 * SplitAtPositions and SplitEntity on whole entities. The tests build entities in a CQvxCurves
 * collection, turn coordinates into curve parameters with At, cut, and check the lengths, kinds
 * and end points of the pieces. SplitAtPositions writes to a target and leaves the source in use,
 * whereas SplitEntity also marks the source as erased.
 */
#include "drawing/curve_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drawing/entity_map_transform.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve_length.h"
#include "geometry/kernel/geo_curve_query.h"

namespace drawing {
namespace {


// The point need not lie on the curve, because the nearest position is taken: (4, 15) stands for
// the middle of the path's arc, (5, 15).
GeoParam At(const CQvxCurve& e, double x, double y) {
  int segment = 0;
  CPoint2D foot;
  GeoParam p{};
  EXPECT_TRUE(e.NearestPoint(CPoint2D(x, y), segment, foot, p)) << x << ", " << y;
  return p;
}

GeoPoint End(const GeoCurve* c) {
  CPoint2D p;
  EXPECT_TRUE(GetPathEndPoint(c, p));
  return GeoPoint{p.x, p.y};
}

// (0,0) -> (10,0) -> (10,10), then a clockwise half circle to (10,20) about (10,15).
CQvxCurve& AddPath(CQvxCurves& c) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.AddVertex(CPoint2D(0, 0));
  e.AddVertex(CPoint2D(10, 0));
  e.AddVertexWithBulge(10, 10, 0);
  // The bulge is the tangent of a quarter of the arc's angle, so -1 is half a turn and the minus
  // sign makes it clockwise. It is given with the vertex where the arc ends.
  e.AddVertexWithBulge(10, 20, -1.0);
  e.SetKind(kKindPolyline);
  return e;
}

TEST(CurvePieces, PiecesOfAPathWithAClockwiseArc) {
  CQvxCurves c;
  CQvxCurve& e = AddPath(c);
  const GeoCurve* curve = e.GetCurve();
  ASSERT_NE(curve, nullptr);
  {
    SCOPED_TRACE("to the end of segment 1: segments 0 and 1 whole, nothing more");
    GeoParam p = At(e, 10, 10);
    GeoCurvePtr piece = CurveToPoint(curve, p);
    ASSERT_TRUE(piece);
    // Position (10, 10) belongs to segment 1 and to the arc after it. A fourth vertex would mean
    // that an arc piece of no length was added.
    EXPECT_EQ(GetPolylineVertexCount(piece.get()), 3);
    EXPECT_NEAR(GetCurveLength(piece.get()), 20, 1e-9);
  }
  {
    SCOPED_TRACE("two positions on one line: one line");
    GeoCurvePtr piece = CurveBetweenPoints(curve, At(e, 2, 0), At(e, 7, 0));
    ASSERT_TRUE(piece);
    EXPECT_EQ(GetPolylineVertexCount(piece.get()), 2);
    EXPECT_NEAR(GetCurveLength(piece.get()), 5, 1e-9);
  }
  {
    SCOPED_TRACE("from inside the clockwise arc: still clockwise, through its middle");
    // Clockwise upwards the arc bulges to x = 5 at y = 15; from its middle the rest is a quarter turn.
    GeoCurvePtr piece = CurveFromPoint(curve, At(e, 4, 15));
    ASSERT_TRUE(piece);
    EXPECT_NEAR(GetCurveLength(piece.get()), 5 * std::numbers::pi / 2, 1e-6);
    const GeoPoint end = End(piece.get());
    EXPECT_NEAR(end.x, 10, 1e-9);
    EXPECT_NEAR(end.y, 20, 1e-9);
    bool arc = false;
    int direction = 0;
    ASSERT_TRUE(QueryPolylineSegment(piece.get(), 0, &arc, nullptr, nullptr, nullptr, nullptr, nullptr, &direction));
    EXPECT_TRUE(arc);
    EXPECT_EQ(direction, -1);
  }
  {
    SCOPED_TRACE("between the line and the arc's middle");
    GeoCurvePtr piece = CurveBetweenPoints(curve, At(e, 5, 0), At(e, 4, 15));
    ASSERT_TRUE(piece);
    // The parts are 5 along the first line, 10 up the second and a quarter turn of radius 5, about
    // 7.85.
    EXPECT_NEAR(GetCurveLength(piece.get()), 5 + 10 + 5 * std::numbers::pi / 2, 1e-6);
  }
}

TEST(CurvePieces, SplitTable) {
  struct Result {
    int count;
    int kind;
    double length;  // of all pieces together
  };
  CQvxCurves c;
  CQvxCurve& circle = *c.GetAt(c.AddNew());
  ASSERT_TRUE(circle.MakeCircle(CPoint2D(0, 0), 2));
  // The circle is still used after this entity is added, so the test relies on entities keeping
  // their address as the collection grows.
  CQvxCurve& line = *c.GetAt(c.AddNew());
  line.SetKind(kKindLine);
  ASSERT_TRUE(line.SetAsLine(CPoint2D(0, 0), CPoint2D(10, 0)));
  struct Case {
    const char* name;
    CQvxCurve* entity;
    std::vector<std::pair<double, double>> at;
    Result result;
  };
  // On a closed curve the number of pieces equals the number of cuts; on an open one it is one
  // more, unless a cut falls on an end and adds nothing.
  const Case cases[] = {
      {"circle at three positions: three arcs covering it", &circle, {{2, 0}, {-1, 1.7}, {-1, -1.7}},
       {3, kKindArc, 4 * std::numbers::pi}},
      {"line at its own end: one line", &line, {{10, 0}}, {1, kKindLine, 10}},
      {"line at two inner points: three lines", &line, {{3, 0}, {6, 0}}, {3, kKindLine, 10}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<GeoParam> positions;
    for (auto [x, y] : k.at) positions.push_back(At(*k.entity, x, y));
    CQvxCurves target;
    ASSERT_TRUE(SplitAtPositions(*k.entity, &target, positions, true, false));
    ASSERT_EQ(target.GetCount(), k.result.count);
    double total = 0;
    for (int i = 0; i < target.GetCount(); ++i) {
      EXPECT_EQ(target.GetAt(i)->GetKind(), k.result.kind);
      EXPECT_TRUE(target.GetAt(i)->IsSelected());
      total += target.GetAt(i)->GetLength();
    }
    EXPECT_NEAR(total, k.result.length, 1e-6);
    // The source must stay as it is here, since retiring it is left to SplitEntity.
    EXPECT_FALSE(k.entity->IsErased());
  }
}

TEST(CurvePieces, ClosedPolylinePieceRunsAcrossTheClosingVertex) {
  CQvxCurves c;
  CQvxCurve& square = *c.GetAt(c.AddNew());
  // The first vertex is repeated at the end to close the square. A cut there would give a third
  // piece.
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}, {0.0, 0.0}})
    square.AddVertex(CPoint2D(x, y));
  square.SetKind(kKindPolyline);
  CQvxCurves target;
  ASSERT_TRUE(SplitAtPositions(square, &target, {At(square, 2, 0), At(square, 2, 4)}, false, false));
  ASSERT_EQ(target.GetCount(), 2);
  CPoint2D s, t;
  // The first piece runs (2,0) -> (4,0) -> (4,4) -> (2,4); the second from (2,4) over (0,0) back to (2,0).
  ASSERT_TRUE(target.GetAt(1)->GetEndPoint(0, s));
  ASSERT_TRUE(target.GetAt(1)->GetEndPoint(1, t));
  EXPECT_NEAR(s.x, 2, 1e-9);
  EXPECT_NEAR(s.y, 4, 1e-9);
  EXPECT_NEAR(t.x, 2, 1e-9);
  EXPECT_NEAR(t.y, 0, 1e-9);
  // The piece is 2 + 4 + 2 = 8 long, and so is the first one, so only the end points tell them
  // apart.
  EXPECT_NEAR(target.GetAt(1)->GetLength(), 8, 1e-9);
}

TEST(CurvePieces, SplitEditKeepsStyleRetiresTheSourceAndNeedsACollection) {
  CQvxCurves c;
  CQvxCurve& e = AddPath(c);
  e.SetLayer(2);
  e.SetColor(6);
  e.SetLineweight(25);
  const std::vector<GeoParam> positions{At(e, 5, 0)};
  // Without a collection both functions refuse, and the source must not be retired when nothing
  // replaces it.
  EXPECT_FALSE(SplitAtPositions(e, nullptr, positions, false, false));
  EXPECT_FALSE(SplitEntity(e, nullptr, positions, nullptr));
  EXPECT_FALSE(e.IsErased());
  ASSERT_TRUE(SplitEntity(e, &c, positions, nullptr));
  // The source stays in the collection at index 0 and is only marked as erased. The two pieces
  // follow at 1 and 2, which is why the loop starts at 1.
  ASSERT_EQ(c.GetCount(), 3);
  EXPECT_EQ(e.GetErasedMark(), kErasedWithoutUndo);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(c.GetAt(i)->GetLayer(), 2);
    EXPECT_EQ(c.GetAt(i)->GetColor(), 6);
    EXPECT_EQ(c.GetAt(i)->GetLineweight(), 25);
  }
}

}  // namespace
}  // namespace drawing
