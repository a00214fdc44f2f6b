/*
 * Feeds small hand-made outlines to the clean-up passes that merge doubled outlines, open retraced
 * ones and join loose pieces into chains. Most passes take two collections: what they deal with
 * moves from outlines to target, and what they leave alone stays behind, so the tests count both
 * sides. JoinChains instead works within one collection. Results are compared as vertex lists
 * through VerticesOf, which makes the direction and the starting point of a result part of what is
 * checked.
 */
#include "drawing/outline_cleanup.h"

#include <gtest/gtest.h>

#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "drawing/tests/drawing_test_support.h"

using namespace drawing;
using namespace drawing::testing;

namespace {

// Takes the start of the first piece and then the end of each piece, so n pieces give n + 1 points
// and a closed outline repeats its first point at the back. A curve without pieces gives an empty
// list.
std::vector<std::pair<double, double>> VerticesOf(const CQvxCurve& e) {
  std::vector<std::pair<double, double>> out;
  const std::vector<PolylinePiece> pieces = PolylinePieces(e.GetCurve());
  if (pieces.empty()) return out;
  out.emplace_back(pieces.front().s.x, pieces.front().s.y);
  for (const PolylinePiece& p : pieces) out.emplace_back(p.e.x, p.e.y);
  return out;
}

}  // namespace

TEST(OutlineCleanupTest, OutlinesTracedTwiceBecomeOne) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves outlines, target;
  AddPolyline(outlines, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  // The same square traced the other way round: twins are matched whatever their direction.
  AddPolyline(outlines, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  AddPolyline(outlines, {{20, 0}, {30, 0}, {30, 10}, {20, 0}});  // no twin: stays
  MergeCoincidentOutlines(outlines, target);
  ASSERT_EQ(target.GetCount(), 1);
  EXPECT_EQ(target.GetAt(0)->GetKind(), kKindPolyline);
  ASSERT_EQ(outlines.GetCount(), 1);
  // The left edge at 20 tells that the outline left over is the triangle and not one of the
  // squares.
  EXPECT_NEAR(outlines.GetAt(0)->GetExtents().left, 20, 1e-12);
}

TEST(OutlineCleanupTest, OutAndBackOutlinesOpen) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves outlines, target;
  AddPolyline(outlines, {{0, 0}, {10, 0}, {0, 0}});                          // two segments: a line
  AddPolyline(outlines, {{5, 0}, {0, 0}, {0, 5}, {0, 0}, {5, 0}});          // an L traced out and back
  AddPolyline(outlines, {{0, 0}, {5, 0}, {0, 0}, {0, 5}, {0, 0}, {-5, -5}, {0, 0}});  // three spokes: stays
  std::vector<CPathSegment> segments;
  outlines.GetAt(2)->GetSegments(segments, true);
  // A cusp is given as the index of the segment that turns back on the one before it. Each spoke
  // runs out on an even segment and back on the odd one after it, hence 1, 3 and 5.
  EXPECT_EQ(FindCusps(segments), (std::vector<int>{1, 3, 5}));

  OpenRetracedOutlines(outlines, target);
  ASSERT_EQ(target.GetCount(), 2);
  using V = std::vector<std::pair<double, double>>;
  EXPECT_EQ(VerticesOf(*target.GetAt(0)), (V{{0, 0}, {10, 0}}));
  // The open L starts at one tip, (5, 0), and runs through the corner to the other; the way back
  // is gone.
  EXPECT_EQ(VerticesOf(*target.GetAt(1)), (V{{5, 0}, {0, 0}, {0, 5}}));
  ASSERT_EQ(outlines.GetCount(), 1);
  EXPECT_EQ(outlines.GetAt(0)->GetSegmentCount(), 6);
}

namespace {

CQvxCurve& AddLine(CQvxCurves& c, CPoint2D a, CPoint2D b) {
  CQvxCurve& line = *c.GetAt(c.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(a, b);
  return line;
}

}  // namespace

TEST(OutlineCleanupTest, ChainsJoinEndToEndWhicheverWayThePiecesRun) {
  CQvxCurves c;
  AddLine(c, CPoint2D(0, 0), CPoint2D(1, 0)).SetColor(5);
  AddLine(c, CPoint2D(2, 1), CPoint2D(1, 0));    // meets the end with its end
  AddLine(c, CPoint2D(-1, 0), CPoint2D(0, 0));   // meets the start with its end
  AddLine(c, CPoint2D(50, 50), CPoint2D(60, 50));  // meets nothing
  JoinChains(c, 1e-7);
  // The line that met nothing comes first now, and the chain made from the other three follows it
  // with the colour of the first.
  ASSERT_EQ(c.GetCount(), 2);
  EXPECT_EQ(c.GetAt(0)->GetKind(), kKindLine);
  const CQvxCurve& chain = *c.GetAt(1);
  EXPECT_EQ(chain.GetKind(), kKindPolyline);
  EXPECT_EQ(chain.GetColor(), 5);
  using V = std::vector<std::pair<double, double>>;
  // The chain runs against the first line, from (2, 1) back to (-1, 0). Shared ends appear once,
  // so three lines give four vertices.
  EXPECT_EQ(VerticesOf(chain), (V{{2, 1}, {1, 0}, {0, 0}, {-1, 0}}));

  // Two halves of one outline close it, without a segment of no length.
  CQvxCurves halves;
  AddPolyline(halves, {{0, 0}, {1, 0}, {1, 1}});
  AddPolyline(halves, {{1, 1}, {0, 1}, {0, 0}});
  JoinChains(halves, 1e-7);
  ASSERT_EQ(halves.GetCount(), 1);
  EXPECT_TRUE(halves.GetAt(0)->IsClosed());
  // Four sides and the repeated start make five vertices; a joint left double at (0, 0) or (1, 1)
  // would show as a sixth.
  EXPECT_EQ(VerticesOf(*halves.GetAt(0)), (V{{1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}}));
}

TEST(OutlineCleanupTest, ChainJoinsTable) {
  using V = std::vector<std::pair<double, double>>;
  const double t = 0.01;
  {
    SCOPED_TRACE("a triangle of three lines with gaps below t closes");
    CQvxCurves c;
    // The gaps are 0.005 at the right corner, about 0.0033 at the top and 0.005 at the start, each
    // below t = 0.01.
    AddLine(c, CPoint2D(0, 0), CPoint2D(10, 0));
    AddLine(c, CPoint2D(10 + t / 2, 0), CPoint2D(5, 8));
    AddLine(c, CPoint2D(5, 8 + t / 3), CPoint2D(0, t / 2));
    JoinChains(c, t);
    ASSERT_EQ(c.GetCount(), 1);
    const V v = VerticesOf(*c.GetAt(0));
    ASSERT_EQ(v.size(), 4u);
    // Front and back must be equal to the last bit: the remaining gap is closed by moving an end,
    // not by a short fourth side.
    EXPECT_EQ(v.front(), v.back());
    EXPECT_TRUE(c.GetAt(0)->IsClosed());
  }
  {
    SCOPED_TRACE("a line and an arc end to end: the arc keeps its radius");
    CQvxCurves c;
    AddLine(c, CPoint2D(-5, 0), CPoint2D(3, 0));
    // The arc starts at (3, 0), exactly where the line ends, so joining has no reason to bend it.
    c.GetAt(c.AddNew())->MakeArcEntity(CPoint2D(0, 0), 3, 0, std::numbers::pi / 2, 1);
    JoinChains(c, t);
    ASSERT_EQ(c.GetCount(), 1);
    std::vector<CPathSegment> segments;
    c.GetAt(0)->GetSegments(segments, true);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_FALSE(segments[0].arc);
    ASSERT_TRUE(segments[1].arc);
    EXPECT_NEAR(segments[1].radius, 3, 1e-9);
  }
  {
    SCOPED_TRACE("collinear lines with a gap below t join: the search reaches past a zero height");
    CQvxCurves c;
    AddLine(c, CPoint2D(0, 0), CPoint2D(10, 0));
    AddLine(c, CPoint2D(10 + t / 2, 0), CPoint2D(20, 0));
    JoinChains(c, t);
    ASSERT_EQ(c.GetCount(), 1);
    // The joint takes the first line's end, 10, and the second line's 10.005 disappears.
    EXPECT_EQ(VerticesOf(*c.GetAt(0)), (V{{0, 0}, {10, 0}, {20, 0}}));
  }
  {
    SCOPED_TRACE("ends 1.5 t apart stay apart");
    CQvxCurves c;
    AddLine(c, CPoint2D(0, 0), CPoint2D(10, 0));
    AddLine(c, CPoint2D(10 + 1.5 * t, 0), CPoint2D(20, 0));
    JoinChains(c, t);
    EXPECT_EQ(c.GetCount(), 2);
  }
  {
    SCOPED_TRACE("neighbours that are not lines, arcs or polylines are kept, not joined");
    CQvxCurves c;
    AddLine(c, CPoint2D(0, 0), CPoint2D(10, 0));
    // The spline starts exactly on the line's end, so it is its kind and not a distance that keeps
    // it apart.
    c.GetAt(c.AddNew())->MakeSpline(Points({{10, 0}, {15, 5}, {20, 0}}), CPoint2D(1, 0), CPoint2D(1, 0));
    JoinChains(c, t);
    ASSERT_EQ(c.GetCount(), 2);
    EXPECT_EQ(c.GetAt(0)->GetKind(), kKindLine);
    EXPECT_EQ(c.GetAt(1)->GetKind(), kKindSpline);
  }
}

TEST(OutlineCleanupTest, OpenByOrientationOpensOutlinesTurningTheOtherWay) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<double, double>> outline;
    int orientation;
    size_t vertices;
  };
  // A closed square has five vertices and loses its closing side when opened, which leaves four.
  // With flag 0 the anticlockwise one is opened and the clockwise one kept.
  const Case cases[] = {
      {"anticlockwise, flag 0: opened", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 0, 4},
      {"anticlockwise, flag 1: kept", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1, 5},
      {"clockwise, flag 0: kept", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, 0, 5},
      {"out and back: one stroke", {{0, 0}, {10, 0}, {0, 0}}, 1, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CQvxCurves outlines, target;
    AddPolyline(outlines, k.outline);
    OpenByOrientation(outlines, target, k.orientation);
    // Kept outlines move to the target as well, so the source ends up empty in each case.
    EXPECT_EQ(outlines.GetCount(), 0);
    ASSERT_EQ(target.GetCount(), 1);
    EXPECT_EQ(VerticesOf(*target.GetAt(0)).size(), k.vertices);
  }
}

TEST(OutlineCleanupTest, RetracedSegmentsLeaveOneStrokePerPath) {
  ScopedLinearTolerance tol(0.02);
  struct Case {
    const char* name;
    std::initializer_list<std::pair<double, double>> outline;
    int strokes;
    double length;
  };
  // Both paths are 40 long and cover each stretch twice, so 20 must remain. The L stays one
  // stroke; the T needs two, as its bar and stem cannot be drawn in one go without retracing.
  const Case cases[] = {
      {"an L traced out and back", {{0, 0}, {10, 0}, {10, 10}, {10, 0}, {0, 0}}, 1, 20},
      // The bar is split where the stem meets it, so that each half finds its twin.
      {"a T", {{0, 10}, {10, 10}, {5, 10}, {5, 0}, {5, 10}, {0, 10}}, 2, 20},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CQvxCurves outlines, target;
    AddPolyline(outlines, k.outline);
    RemoveRetracedSegments(outlines, target);
    EXPECT_EQ(outlines.GetCount(), 0);
    ASSERT_EQ(target.GetCount(), k.strokes);
    double length = 0;
    for (int i = 0; i < target.GetCount(); ++i) length += target.GetAt(i)->GetLength();
    EXPECT_NEAR(length, k.length, 1e-9);
  }

  // 25 segments: a shape, left where it is.
  CQvxCurves outlines, target;
  // The outline starts as a single vertex, so each vertex added below brings one segment.
  CQvxCurve& many = AddPolyline(outlines, {{0, 0}});
  for (int i = 1; i <= 25; ++i) many.AddVertex(CPoint2D(i, i % 2));
  RemoveRetracedSegments(outlines, target);
  EXPECT_EQ(outlines.GetCount(), 1);
  EXPECT_EQ(target.GetCount(), 0);
}
