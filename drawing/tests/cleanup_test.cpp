/*
 * Checks the operations that tidy and edit polylines: fitting arcs, dropping repeated or collinear
 * vertices, cutting spikes and loops, reversing, closing and bending arcs. A test builds an entity
 * inside a CQvxCurves list, edits it in place, then reads the vertices back through Vertices or
 * compares serialized bytes through Record. The returned bool is part of the contract under test:
 * false means the entity did not qualify or needed no change. Builders hand out references to
 * entities held in the list, so the list has to outlive them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>
#include <numbers>

#include "drawing/polyline_pieces.h"
#include "drawing/linear_tolerance.h"
#include "geometry/kernel/geo_curve_build.h"
#include "drawing/tests/drawing_test_support.h"

namespace {

using namespace drawing;
using namespace drawing::testing;

struct Vertex {
  double x, y, bulge;
};

std::vector<Vertex> Vertices(const CQvxCurve& e) {
  std::vector<Vertex> out;
  if (const GeoVertexArray* v = PolylineVertices(e.GetCurve()))
    for (int i = 0; i < v->count; ++i) out.push_back({v->verts[i].x, v->verts[i].y, v->verts[i].bulge});
  return out;
}

CQvxCurve& Poly(CQvxCurves& c, std::initializer_list<std::pair<double, double>> xy) { return AddPolyline(c, xy); }

// Serializes one entity so that two states can be compared byte for byte, which also covers fields
// that no test names.
std::vector<uint8_t> Record(const CQvxCurve& e) {
  platform::ByteWriter out;
  e.Write(out, true);
  return out.TakeBuffer();
}

TEST(CleanupTest, FitArcsOnARegularPolygon) {
  CQvxCurves c;
  auto polygon = [&c]() -> CQvxCurve& {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    for (int i = 0; i <= 72; ++i) {
      // The index wraps at 72, so the last vertex repeats the first bit for bit: 73 vertices, 72
      // sides of 5 degrees. Using i = 72 directly would leave a rounding gap, as sin(2 * pi) is
      // not exactly zero in doubles.
      const double a = 2 * std::numbers::pi * (i % 72) / 72;
      e.AddVertex(CPoint2D(50 * std::cos(a), 50 * std::sin(a)));
    }
    e.SetKind(kKindPolyline);
    return e;
  };
  CQvxCurve& coarse = polygon();
  ASSERT_TRUE(coarse.FitArcs(0.1));
  const auto v = Vertices(coarse);
  ASSERT_EQ(v.size(), 3u);  // one arc over 71 sides, then the last side
  // A bulge is the tangent of a quarter of the arc's sweep, so 4 * atan(bulge) gives the sweep
  // back: 71 sides of 5 degrees make 355 degrees.
  EXPECT_NEAR(4 * std::atan(v[0].bulge), 71 * 2 * std::numbers::pi / 72, 1e-9);
  EXPECT_EQ(v[1].bulge, 0.0);
  EXPECT_NEAR(v[2].x, 50, 1e-9);
  EXPECT_NEAR(coarse.GetLength(), 71 * 2 * std::numbers::pi * 50 / 72 + 2 * 50 * std::sin(std::numbers::pi / 72), 1e-6);

  // Chord midpoints lie 0.048 inside the circle: nothing fits at 0.01.
  CQvxCurve& fine = polygon();
  fine.FitArcs(0.01);
  EXPECT_EQ(Vertices(fine).size(), 73u);
  for (const Vertex& x : Vertices(fine)) EXPECT_EQ(x.bulge, 0.0);

  CQvxCurve& four = Poly(c, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  EXPECT_FALSE(four.FitArcs(0.1));
  CQvxCurve& narrow = Poly(c, {{0, 0}, {10, 0.1}, {20, 0}, {30, 0.1}, {40, 0}, {50, 0.1}});
  EXPECT_FALSE(narrow.FitArcs(0.1));
}

// The entity builders skip repeated points; the kernel's polyline keeps them.
CQvxCurve& RawPoly(CQvxCurves& c, std::initializer_list<std::pair<double, double>> xy) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  GeoCurvePtr curve = NewPolylineWithCapacity(GeoPoint{xy.begin()->first, xy.begin()->second}, 8);
  for (auto it = xy.begin() + 1; it != xy.end(); ++it)
    PolylineAppend(curve.get(), GeoPoint{it->first, it->second}, 0.0);
  e.SetCurve(std::move(curve));
  e.SetKind(kKindPolyline);
  return e;
}

TEST(CleanupTest, DuplicateVertices) {
  CQvxCurves c;
  CQvxCurve& abab = RawPoly(c, {{1, 1}, {1, 1}, {1, 1}, {4, 5}});
  ASSERT_EQ(Vertices(abab).size(), 4u);
  ASSERT_TRUE(abab.RemoveDuplicateVertices());
  const auto v = Vertices(abab);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1].x, 4);
  CQvxCurve& same = RawPoly(c, {{2, 2}, {2, 2}, {2, 2}});
  // When the points all coincide no segment remains, so the entity turns into a point of size 5
  // instead of a polyline.
  ASSERT_TRUE(same.RemoveDuplicateVertices());
  EXPECT_EQ(same.GetKind(), kKindPoint);
  EXPECT_EQ(same.GetPointSize(), 5.0);
  EXPECT_FALSE(Poly(c, {{0, 0}, {1, 0}}).RemoveDuplicateVertices());
}

// Awkward runs for the straight-run merge, with the vertices it gave before its
// line lengths were taken once per line: zig-zags inside the tolerance, a point
// exactly at it, a run back to its own start (a line of no length), repeated
// points, a slow curve that leaves the tolerance part-way, a run over the start.
TEST(CleanupTest, SimplifyKeepsItsResultsOnAwkwardRuns) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> xy;
    double tolerance;
    const char* vertices;
  };
  std::vector<std::pair<double, double>> curve;
  // Between points 0 and n the curve sags below its chord by 0.0005 * k * (n - k) at point k. For
  // n = 12 the most is 0.0005 * 36 = 0.018, within 0.02; for n = 13 it is 0.0005 * 42 = 0.021, so
  // the first run ends at x = 12. From there to x = 20 the sag stays within 0.008.
  for (int i = 0; i <= 20; ++i) curve.push_back({i, 0.0005 * i * i});
  curve.push_back({20, 10});
  curve.push_back({0, 10});
  curve.push_back({0, 0});
  // A deviation equal to the tolerance still merges, so (5, 0.01) goes. The run back to its start
  // keeps its six vertices. In the last case the start (5, 0) lies inside the bottom side and is
  // dropped, so the result begins at (0, 0).
  const Case cases[] = {
      {"zig-zag", {{0, 0}, {1, 0.004}, {2, -0.004}, {3, 0.003}, {4, 0}, {4, 5}, {0, 5}, {0, 0}}, 0.01, "0,0,0;4,0,0;4,5,0;0,5,0;0,0,0;"},
      {"at the tolerance", {{0, 0}, {5, 0.01}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 0.01, "0,0,0;10,0,0;10,10,0;0,10,0;0,0,0;"},
      {"back to its start", {{0, 0}, {3, 0}, {0, 0}, {0, 3}, {-3, 3}, {-3, 0}}, 0.01, "0,0,0;3,0,0;0,0,0;0,3,0;-3,3,0;-3,0,0;"},
      {"repeated points", {{0, 0}, {2, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, 0.01, "0,0,0;4,0,0;4,4,0;0,4,0;0,0,0;"},
      {"slow curve", curve, 0.02, "0,0,0;12,0.072000000000000008,0;20,0.20000000000000001,0;20,10,0;0,10,0;0,0,0;"},
      {"over the start", {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {2, 0}, {5, 0}}, 0.01, "0,0,0;10,0,0;10,10,0;0,10,0;0,0,0;"},
  };
  for (const Case& k : cases) {
    CQvxCurves c;
    CQvxCurve& e = *c.GetAt(c.AddNew());
    for (auto [x, y] : k.xy) e.AddVertex(CPoint2D(x, y));
    e.SetKind(kKindPolyline);
    e.SimplifyPolyline(k.tolerance);
    std::string got;
    for (const Vertex& v : Vertices(e)) {
      char one[80];
      // With 17 significant digits different doubles give different text, so the comparison is
      // exact. A number takes at most 24 characters; three with separators and the terminating
      // zero need 76 of the 80 bytes.
      std::snprintf(one, sizeof one, "%.17g,%.17g,%.17g;", v.x, v.y, v.bulge);
      got += one;
    }
    EXPECT_EQ(got, k.vertices) << k.name;
  }
}

TEST(CleanupTest, SimplifyAndSpikes) {
  CQvxCurves c;
  EXPECT_FALSE(Poly(c, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}).SimplifyPolyline(0.01));
  CQvxCurve& extra = Poly(c, {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  ASSERT_TRUE(extra.SimplifyPolyline(0.01));
  EXPECT_EQ(Vertices(extra).size(), 5u);
  EXPECT_NEAR(extra.GetArea(), 100, 1e-9);
  // The only collinear run passes through the start: left alone.
  EXPECT_FALSE(Poly(c, {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}}).SimplifyPolyline(0.01));

  EXPECT_FALSE(Poly(c, {{0, 0}, {10, 0}, {20, 0}, {10, 0}}).RemoveSpikes(0.5));  // three segments
  // The outline runs out from (10, 10) to (20, 10) and straight back. The tip and the second (10,
  // 10) go, so six vertices become four and (0, 10) moves to index 3.
  CQvxCurve& spike = Poly(c, {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {10, 10}, {0, 10}});
  ASSERT_TRUE(spike.RemoveSpikes(0.5));
  const auto v = Vertices(spike);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[3].x, 0);
  EXPECT_EQ(v[3].y, 10);
}

TEST(CleanupTest, ReverseConvertCloseAndFlip) {
  CQvxCurves c;
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.AddVertex(CPoint2D(0, 0));
  e.AddVertexWithBulge(10, 0, 0);
  // The bulge given with a vertex bends the segment that ends there, and is stored at the vertex
  // before it: this 0.5 is read back from index 1.
  e.AddVertexWithBulge(10, 10, 0.5);
  e.AddVertexWithBulge(0, 0, 0);
  e.SetKind(kKindPolyline);
  const double signedArea = GetCurveArea(e.GetCurve(), false);
  const auto original = Record(e);
  ASSERT_TRUE(e.ReverseEntity());
  EXPECT_NEAR(GetCurveArea(e.GetCurve(), false), -signedArea, 1e-9);
  EXPECT_NEAR(Vertices(e)[1].bulge, -0.5, 1e-12);
  ASSERT_TRUE(e.ReverseEntity());
  EXPECT_EQ(Record(e), original);

  CQvxCurve& spline = *c.GetAt(c.AddNew());
  spline.MakeSpline(Points({{0, 0}, {5, 5}, {10, 0}}), CPoint2D(1, 0), CPoint2D(0, -1));
  const auto splineRecord = Record(spline);
  ASSERT_TRUE(spline.ReverseEntity());
  // The new start tangent is the old end tangent (0, -1) negated, since the curve now leaves where
  // it used to arrive.
  EXPECT_EQ(spline.GetSplineData()->startTx, 0);
  EXPECT_EQ(spline.GetSplineData()->startTy, 1);
  ASSERT_TRUE(spline.ReverseEntity());
  EXPECT_EQ(Record(spline), splineRecord);

  CQvxCurve& circle = *c.GetAt(c.AddNew());
  circle.MakeCircle(CPoint2D(0, 0), 2);
  EXPECT_FALSE(circle.ConvertToPolyline());
  CQvxCurve& line = *c.GetAt(c.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(1, 2), CPoint2D(3, 4));
  ASSERT_TRUE(line.ConvertToPolyline());
  EXPECT_EQ(line.GetKind(), kKindPolyline);
  EXPECT_EQ(Vertices(line).size(), 2u);

  CQvxCurve& open = Poly(c, {{0, 0}, {10, 0}, {10, 10}});
  ASSERT_TRUE(open.ClosePolyline());
  EXPECT_TRUE(open.IsClosed());
  EXPECT_NEAR(open.GetArea(), 50, 1e-9);
  EXPECT_FALSE(open.ClosePolyline());

  // Closing arcs: half a turn stays, more is replaced by its complement.
  for (auto [bulge, flipped] : {std::pair{1.0, false}, {2.0, true}}) {
    CQvxCurve& outline = *c.GetAt(c.AddNew());
    outline.AddVertex(CPoint2D(0, 0));
    outline.AddVertexWithBulge(10, 0, 0);
    outline.AddVertexWithBulge(0, 0, bulge);
    outline.SetKind(kKindPolyline);
    EXPECT_EQ(outline.FlipClosingArc(), flipped);
    // Bulge 2 sweeps 4 * atan(2) = 4.43 radians, more than half a turn. Flipping leaves 4.43 -
    // 6.28 = -1.85, the rest of the same circle in the other direction.
    const double sweep = 4 * std::atan(Vertices(outline)[1].bulge);
    EXPECT_NEAR(sweep, flipped ? 4 * std::atan(bulge) - 2 * std::numbers::pi : std::numbers::pi, 1e-9);
  }
}

TEST(CleanupTest, CentreOfThreePoints) {
  CPoint2D centre;
  ASSERT_TRUE(CentreOfArcThrough3Points(CPoint2D(1, 0), CPoint2D(0, 1), CPoint2D(-1, 0), centre));
  EXPECT_NEAR(centre.x, 0, 1e-12);
  EXPECT_NEAR(centre.y, 0, 1e-12);
  EXPECT_FALSE(CentreOfArcThrough3Points(CPoint2D(0, 0), CPoint2D(1, 1), CPoint2D(2, 2), centre));
}

}  // namespace

namespace {

TEST(CleanupTest, LoopsClosuresAndTangentArcs) {
  const drawing::ScopedLinearTolerance tolerance(0.02);
  CQvxCurves c;
  // The fourth segment drops along x = 5 and crosses the first at (5, 0). Cutting out the loop
  // leaves (0, 0), (5, 0), (5, -5), (15, -5), of length 5 + 5 + 10 = 20.
  CQvxCurve& looped = Poly(c, {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, -5}, {15, -5}});
  ASSERT_TRUE(looped.RemoveSelfLoops());
  EXPECT_NEAR(looped.GetLength(), 20, 1e-9);
  const auto v = Vertices(looped);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(v[1].x, 5, 1e-9);
  EXPECT_NEAR(v[1].y, 0, 1e-9);
  EXPECT_FALSE(Poly(c, {{0, 0}, {10, 0}, {10, 10}}).RemoveSelfLoops());

  for (bool moveLast : {true, false}) {
    // The flag picks the end that gives way: with true the last vertex moves onto the first, with
    // false the first moves onto the last.
    CQvxCurve& open = Poly(c, {{0, 0}, {10, 0}, {10, 10}, {0.5, 0.5}});
    ASSERT_TRUE(open.CloseOutline(moveLast));
    EXPECT_TRUE(open.IsClosed());
    EXPECT_NEAR(moveLast ? Vertices(open).back().x : Vertices(open).front().x, moveLast ? 0 : 0.5, 1e-12);
  }
  CQvxCurve& nearly = RawPoly(c, {{0, 0}, {10, 0}, {10, 10}, {1e-13, 0}});
  ASSERT_TRUE(nearly.SnapClosure());
  EXPECT_EQ(Vertices(nearly).back().x, 0.0);

  CQvxCurve& slot = *c.GetAt(c.AddNew());
  slot.AddVertex(CPoint2D(0, 0));
  slot.AddVertexWithBulge(10, 0, 0);
  // This half circle leaves the bottom side along that side's own direction, so line and arc are
  // tangent. Cutting the bulge from 1 to 0.998 brings the sweep just under half a turn and breaks
  // the tangency.
  slot.AddVertexWithBulge(10, 10, 1);
  slot.AddVertexWithBulge(0, 10, 0);
  slot.AddVertexWithBulge(0, 5, 0);
  slot.SetKind(kKindPolyline);
  ASSERT_TRUE(slot.PerturbTangentArcs(0.016));
  EXPECT_NEAR(Vertices(slot)[1].bulge, 0.998, 1e-12);
  CQvxCurve& corner = Poly(c, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_FALSE(corner.PerturbTangentArcs(0.016));  // no arcs
}

}  // namespace
