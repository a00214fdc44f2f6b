#include <numbers>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_contour_repair.h"
#include "geometry/kernel/geo_offset_contour.h"
#include "geometry/kernel/geo_offset_convexity.h"
#include "geometry/kernel/geo_offset_options.h"
#include "geometry/kernel/geo_offset_pieces.h"
#include "geometry/kernel/geo_offset_raw.h"
#include "geometry/kernel/geo_offset_split.h"
#include "geometry/kernel/geo_piece_walk.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "geometry/kernel/tests/four_digit_section.h"
#include "geometry/kernel/tests/kernel_test_support.h"
#include "geometry/kernel/tests/offset_test_support.h"
#include "geometry/kernel/tests/region_geos_support.h"
#include "geometry/kernel/tests/region_test_support.h"

namespace {


class OffsetContourTest : public GeoToleranceTest {};

// Every sampled point of every result contour keeps the distance.
void ExpectKeepsDistance(const GeoContour* source, double d, const OffsetOptions* o, const GeoList* contours,
                         double tol = 1e-7, int perEdge = 8) {
  for (void* v : GeoListRange(contours)) {
    for (const GeoPoint& p : SampleContour(static_cast<GeoContour*>(v), perEdge)) {
      EXPECT_TRUE(IsAtOffsetDistance(source, d, o, p)) << p.x << " " << p.y;
      if (!o || !o->distances) {
        EXPECT_NEAR(DistanceToContour(source, p), std::fabs(d), tol) << p.x << " " << p.y;
      }
    }
  }
}

TEST_F(OffsetContourTest, SquareCornerStyles) {
  struct Case {
    double d;
    int style;
    double area;
    int edges;
  };
  const double sq = (std::sqrt(2.0) - 1) * (std::sqrt(2.0) - 1);
  const Case cases[] = {
      {1, kOffsetCornerRound, 16 + 16 + std::numbers::pi, 8},
      {1, kOffsetCornerMitred, 36, 4},
      {1, kOffsetCornerSquared, 36 - 4 * sq, 8},
      {-1, kOffsetCornerRound, 4, 4},
      {-1, kOffsetCornerMitred, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    SCOPED_TRACE(c.style);
    GeoRegionPtr square(PolygonRegion(Rect(0, 0, 4, 4)));
    OptionsPtr o(SetOffsetCornerStyle(nullptr, c.style));
    GeoRegionListPtr out(OffsetRegion(square.get(), c.d, o.get(), nullptr));
    ASSERT_EQ(out->count, 1);
    GeoRegion* r = RegionOf(out->head);
    ASSERT_EQ(r->contours->count, 1);
    GeoContour* k = ContourOf(r->contours->head);
    EXPECT_TRUE(k->closed);
    EXPECT_EQ(ContourOrientation(k), 0);
    EXPECT_NEAR(RegionArea(r), c.area, 1e-9);
    // Merging of collinear pieces may join the straight parts of mitred corners.
    if (c.style == kOffsetCornerRound) {
      EXPECT_EQ(EdgeCount(k), c.edges);
      ExpectKeepsDistance(ContourOf(square->contours->head), c.d, o.get(), r->contours);
    }
  }
}

TEST_F(OffsetContourTest, ConvexOutwardOffsetAreaFormula) {
  // A + P*d + pi*d^2 for round corners, whatever the convex polygon. The
  // dodecagon starts on a vertex too flat for a corner arc: its one run
  // closes only once the gap at its start is closed, and must not be lost.
  struct Shape {
    const char* name;
    std::vector<GeoPoint> pts;
    bool bridged;  // a vertex without an arc: the lines beside it tilt to meet
  };
  const Shape shapes[] = {{"pentagon", {{0, 0}, {5, -1}, {8, 2}, {6, 6}, {1, 5}}, false},
                          {"dodecagon from a flat vertex", DodecagonFromTangentVertex(), true}};
  for (const Shape& s : shapes) {
    GeoRegionPtr poly(PolygonRegion(s.pts));
    ASSERT_TRUE(poly) << s.name;
    GeoContour* src = ContourOf(poly->contours->head);
    double A = ContourSignedArea(src), P = GetContourLength(src, nullptr, nullptr);
    for (double d : {0.05, 0.1, 0.7, 2.0, 3.0}) {
      GeoRegionListPtr out(OffsetRegion(poly.get(), d, nullptr, nullptr));
      ASSERT_EQ(out->count, 1) << s.name << " " << d;
      const GeoList* result = RegionOf(out->head)->contours;
      if (!s.bridged) {
        EXPECT_NEAR(RegionListArea(out.get()), A + P * d + std::numbers::pi * d * d, 1e-8) << s.name << " " << d;
        ExpectKeepsDistance(src, d, nullptr, result);
        continue;
      }
      EXPECT_NEAR(RegionListArea(out.get()), A + P * d + std::numbers::pi * d * d, 1e-6) << s.name << " " << d;
      ASSERT_EQ(result->count, 1);
      for (const GeoPoint& p : SampleContour(ContourOf(result->head)))
        EXPECT_NEAR(DistanceToContour(src, p), d, d * kJointTangentAngle) << s.name << " " << d;
    }
  }
}

TEST_F(OffsetContourTest, ArcSidesStayExactArcs) {
  // A convex shape with two arc sides: the area formula holds for arcs too,
  // and the offsets of the arcs are arcs (no flattening).
  const std::vector<GeoPoint> pts = {{0, 0}, {6, 0}, {6, 3}, {0, 3}};
  GeoRegionPtr shape(PolygonRegion(pts, {0, 0.3, 0, 0.3}));
  ASSERT_TRUE(shape);
  GeoContour* src = ContourOf(shape->contours->head);
  double A = ContourSignedArea(src), P = GetContourLength(src, nullptr, nullptr);
  for (double d : {0.5, -0.5}) {
    SCOPED_TRACE(d);
    GeoRegionListPtr out(OffsetRegion(shape.get(), d, nullptr, nullptr));
    ASSERT_EQ(out->count, 1);
    GeoContour* k = ContourOf(RegionOf(out->head)->contours->head);
    if (d > 0) {
      EXPECT_NEAR(RegionListArea(out.get()), A + P * d + std::numbers::pi * d * d, 1e-9);
    }
    int arcs = 0;
    for (void* v : GeoListRange(k->edges)) arcs += static_cast<GeoEdge*>(v)->curve->kind == GeoKindArc;
    EXPECT_GE(arcs, 2);
    ExpectKeepsDistance(src, d, nullptr, RegionOf(out->head)->contours);
  }
}

TEST_F(OffsetContourTest, DistanceLookupAndTest) {
  GeoRegionPtr square(PolygonRegion(Rect(0, 0, 4, 4)));
  GeoContour* src = ContourOf(square->contours->head);
  OptionsPtr o(NewOffsetOptions());
  GeoEdge* e = FirstEdge(src);
  AddOptionsDistance(o.get(), e, -3);
  struct Case {
    double def;
    double lookup;
    double effective;
  };
  // The item's size with the default's sign; the stored value for a zero default.
  const Case cases[] = {{1, 3, 3}, {-1, -3, -3}, {0, -3, -3}, {5, 3, 5}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(OffsetDistanceFor(o.get(), e, c.def), c.lookup) << c.def;
    EXPECT_DOUBLE_EQ(EffectiveOffsetDistance(c.def, o.get()), c.effective) << c.def;
  }
  EXPECT_DOUBLE_EQ(OffsetDistanceFor(nullptr, e, 2), 2);
  EXPECT_DOUBLE_EQ(OffsetDistanceFor(o.get(), LastEdge(src), 2), 2);
  // Off a side, off a corner, and too near.
  EXPECT_TRUE(IsAtOffsetDistance(src, 1, nullptr, {2, 5}));
  EXPECT_TRUE(IsAtOffsetDistance(src, 1, nullptr, {4 + std::sqrt(0.5), 4 + std::sqrt(0.5)}));
  EXPECT_FALSE(IsAtOffsetDistance(src, 1, nullptr, {2, 4.5}));
  EXPECT_FALSE(IsAtOffsetDistance(src, 1, nullptr, {4.5, 4.5}));
  EXPECT_FALSE(IsAtOffsetDistance(src, -1, nullptr, {2, 5}));  // the wrong side
  EXPECT_TRUE(IsAtOffsetDistance(src, -1, nullptr, {2, 3}));
}

// The nearest point of a long source found through the blocks of its edges
// that the pieces' tests built is the list scan's, bit for bit: lines, arcs,
// edges of no length, a box that is no box, ties at the centre of a regular
// outline, points on and off the outline and one that is no point.
TEST_F(OffsetContourTest, NearestPointThroughSourceBlocksIsTheListScan) {
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  std::vector<GeoContour*> shapes;
  shapes.push_back(LineContour(FourDigitOfVertices(400), true));
  // A regular 120-gon of arcs and lines, some vertices doubled (lines of no length).
  {
    GeoList* edges = NewGeoList().release();
    const int n = 120;
    auto at = [&](int k) {
      const double a = 2 * std::numbers::pi * k / n;
      return GeoPoint{50 * std::cos(a), 50 * std::sin(a)};
    };
    for (int k = 0; k < n; ++k) {
      GeoCurve* c = k % 3 == 0 ? NewArcFromBulge(at(k), at(k + 1), 0.01).release() : NewLine(at(k), at(k + 1)).release();
      ListAppend(edges, NewEdge(nullptr, c, 1));
      if (k % 17 == 0) ListAppend(edges, NewEdge(nullptr, NewLine(at(k + 1), at(k + 1)).release(), 1));
    }
    shapes.push_back(NewContour(nullptr, edges));
  }
  // The section again, one box made of NaNs and one edge run backwards.
  shapes.push_back(LineContour(FourDigitOfVertices(200), true));
  {
    GeoNode* n = shapes.back()->edges->head;
    for (int k = 0; k < 37; ++k) n = n->next;
    EdgeOf(n)->curve->bounds.xmin = std::nan("");
    EdgeOf(n->next->next)->sense = -1;
  }
  int compared = 0;
  for (GeoContour* c : shapes) {
    OffsetSourceIndex index(c);
    double d2 = 0;
    index.Nearest({0, 0}, nullptr, &d2);
    const std::span<const GeoEdgeStretch> blocks = index.BuiltBlocks();
    ASSERT_GT(blocks.size(), 2u);
    std::vector<GeoPoint> points = {{0, 0}, {1e6, -3}, {std::nan(""), 1}};
    for (const GeoPoint& p : SampleContour(c, 3)) {
      points.push_back(p);
      points.push_back({p.x + 0.5, p.y - 0.25});
      points.push_back({p.x - 1e-10, p.y + 3});
    }
    for (int i = -12; i <= 12; ++i)
      for (int j = -6; j <= 6; ++j) points.push_back({i * 20.0 + 0.1, j * 10.0});
    for (const GeoPoint& p : points)
      for (bool withEnds : {false, true}) {
        GeoContourPos a{}, b{};
        GeoPoint fa{}, fb{};
        const bool foundA = NearestPointOnContour(c, p, withEnds, &a, &fa);
        const bool foundB = NearestPointOnStretches(c, blocks, p, withEnds, &b, &fb);
        ASSERT_EQ(foundA, foundB) << p.x << " " << p.y;
        if (!foundA) continue;
        ++compared;
        EXPECT_EQ(a.edge, b.edge) << p.x << " " << p.y;
        EXPECT_EQ(bits(a.pos.t), bits(b.pos.t)) << p.x << " " << p.y;
        EXPECT_EQ(bits(fa.x), bits(fb.x)) << p.x << " " << p.y;
        EXPECT_EQ(bits(fa.y), bits(fb.y)) << p.x << " " << p.y;
        EXPECT_EQ(IsAtOffsetDistance(c, 0.5, nullptr, p), IsAtOffsetDistance(c, 0.5, nullptr, p, blocks));
      }
  }
  EXPECT_GT(compared, 4000);
  for (GeoContour* c : shapes) FreeContour(c);
}

TEST_F(OffsetContourTest, CrossingGivesTwinSplitPoints) {
  GeoListPtr list = NewGeoList();
  GeoContourPtr a(LineContour({{0, 0}, {4, 0}}, false));
  GeoContourPtr b(LineContour({{2, -1}, {2, 1}}, false));
  ListAppend(list.get(), a.get());
  ListAppend(list.get(), b.get());
  IntersectContourList(list.get(), true, false);
  ASSERT_TRUE(a->splitPoints && b->splitPoints);
  ASSERT_EQ(a->splitPoints->count, 1);
  ASSERT_EQ(b->splitPoints->count, 1);
  auto* p = static_cast<SplitPoint*>(ListFirstData(a->splitPoints));
  auto* q = static_cast<SplitPoint*>(ListFirstData(b->splitPoints));
  EXPECT_EQ(p->twin, q);
  EXPECT_EQ(q->twin, p);
  EXPECT_NEAR(p->point.x, 2, 1e-15);
  EXPECT_NEAR(p->param.t, 0.5, 1e-15);
  // b crosses a from its right to its left: beyond the crossing a runs on
  // b's right (kept), b on a's left (dropped).
  EXPECT_EQ(p->flags, kSplitBeforeInvalid | kSplitAfterValid);
  EXPECT_EQ(q->flags, kSplitBeforeValid | kSplitAfterInvalid);
  FreeSplitPoints(a.get());
  FreeSplitPoints(b.get());
}

// A wave of 48 points rising in x (or falling), differing with k.
std::vector<GeoPoint> Wave(int k, bool falling) {
  std::vector<GeoPoint> pts;
  for (int i = 0; i < 48; ++i) {
    const double x = 0.25 * i + 0.01 * k;
    pts.push_back({x, (1 + 0.2 * k) * std::sin(0.9 * x + k)});
  }
  if (falling) std::reverse(pts.begin(), pts.end());
  return pts;
}

// The runs' own store gets the points the contours' lists get: the same order
// along each contour, flags and twins, and the same merges of points at one
// place once the end markers are in.
TEST_F(OffsetContourTest, RunStoreOrdersAndMergesAsTheLists) {
  struct Case {
    const char* name;
    std::vector<std::vector<GeoPoint>> contours;
    bool merges;
  };
  const Case cases[] = {
      // Long runs crossing each other many times, rising and falling: the
      // store finds their pairs by stretches that move one way, which must
      // give the sweep's pairs in the sweep's order.
      {"waves", {Wave(0, false), Wave(1, true), Wave(2, false)}, false},
      // A zigzag crossing a line many times, found in the sweep's order.
      {"zigzag", {{{0, 0}, {10, 0}}, {{9, -1}, {8, 1}, {7, -1}, {6, 1}, {5, -1}, {4, 1}, {3, -1}, {2, 1}, {1, -1}}}, false},
      // A crossing too flat to type, a steep one at the same place, and
      // crossings at the ends of the contours, where the markers go.
      {"one place",
       {{{0, 0}, {10, 0}}, {{0, -1e-9}, {10, 1e-9}}, {{5, -1}, {5, 1}}, {{0, -1}, {0, 1}}, {{10, 1}, {10, -1}}},
       true},
      // A flat crossing at the start of a contour gives way to its marker;
      // its twin stays, with no twin.
      {"at an end", {{{0, 0}, {10, 0}}, {{-5, -5e-10}, {5, 5e-10}}, {{3, -1}, {3, 1}}}, true},
  };
  for (const Case& c : cases) {
    std::vector<GeoContourPtr> a, b;
    GeoListPtr la = NewGeoList(), lb = NewGeoList();
    for (const auto& pts : c.contours) {
      a.emplace_back(LineContour(pts, false));
      b.emplace_back(LineContour(pts, false));
      ListAppend(la.get(), a.back().get());
      ListAppend(lb.get(), b.back().get());
    }
    IntersectContourList(la.get(), true, false);
    RunSplitPoints store;
    ASSERT_TRUE(IntersectRunList(lb.get(), false, &store)) << c.name;
    auto indexOf = [](const std::vector<GeoContourPtr>& v, const GeoContour* k) {
      for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == k) return static_cast<int>(i);
      return -1;
    };
    int total = 0;
    auto expectSame = [&](const char* stage) {
      total = 0;
      for (size_t r = 0; r < a.size(); ++r) {
        std::vector<const SplitPoint*> listed;
        for (void* d : GeoListRange(a[r]->splitPoints)) listed.push_back(static_cast<const SplitPoint*>(d));
        const int run = static_cast<int>(r);
        ASSERT_EQ(store.Count(run), static_cast<int>(listed.size())) << c.name << ", " << stage << ", contour " << r;
        total += store.Count(run);
        for (size_t i = 0; i < listed.size(); ++i) {
          const SplitPoint* p = listed[i];
          const SplitPoint* q = store.Points(run)[i];
          EXPECT_EQ(p->point.x, q->point.x) << c.name << ", " << stage << ", contour " << r << ", point " << i;
          EXPECT_EQ(p->point.y, q->point.y) << c.name << ", " << stage << ", contour " << r << ", point " << i;
          EXPECT_EQ(p->param.t, q->param.t) << c.name << ", " << stage << ", contour " << r << ", point " << i;
          EXPECT_EQ(p->edge->reserved, q->edge->reserved) << c.name << ", " << stage << ", contour " << r;
          EXPECT_EQ(p->flags, q->flags) << c.name << ", " << stage << ", contour " << r << ", point " << i;
          ASSERT_EQ(p->twin == nullptr, q->twin == nullptr) << c.name << ", " << stage << ", contour " << r;
          if (p->twin) {
            EXPECT_EQ(indexOf(a, p->twin->edge->owner), indexOf(b, q->twin->edge->owner)) << c.name << ", " << stage;
          }
        }
      }
    };
    expectSame("crossings");
    const int crossings = total;
    EXPECT_GT(crossings, 4) << c.name;
    for (size_t r = 0; r < a.size(); ++r) {
      const int run = static_cast<int>(r);
      piece_walk::AddMarker(FirstEdge(a[r].get()), true, 4)->flags = 0;
      piece_walk::AddMarker(LastEdge(a[r].get()), false, 4)->flags = 0;
      store.AddMarker(run, FirstEdge(b[r].get()), true)->flags = 0;
      store.AddMarker(run, LastEdge(b[r].get()), false)->flags = 0;
      piece_walk::CleanDuplicates(a[r].get());
      for (int i = 0; i < 64 && !store.RemoveDuplicates(run); ++i) {
      }
    }
    expectSame("merged");
    EXPECT_EQ(total < crossings + 2 * static_cast<int>(a.size()), c.merges) << c.name;
    for (const GeoContourPtr& k : a) FreeSplitPoints(k.get());
  }
}

TEST_F(OffsetContourTest, OpenLineGivesItsParallelWithoutCaps) {
  GeoContourPtr line(LineContour({{0, 0}, {2, 0}}, false));
  GeoContourListPtr out(OffsetContour(line.get(), 1, nullptr, nullptr));
  ASSERT_EQ(out->count, 1);
  GeoContour* c = ContourOf(out->head);
  EXPECT_FALSE(c->closed);
  ASSERT_EQ(EdgeCount(c), 1);
  GeoPoint s{}, e{};
  ContourStartPoint(c, &s);
  ContourEndPoint(c, &e);
  EXPECT_NEAR(s.x, 0, 1e-12);
  EXPECT_NEAR(s.y, -1, 1e-12);
  EXPECT_NEAR(e.x, 2, 1e-12);
  EXPECT_NEAR(e.y, -1, 1e-12);
  // To the left with a negative distance, still running the same way.
  GeoContourListPtr left(OffsetContour(line.get(), -1, nullptr, nullptr));
  ASSERT_EQ(left->count, 1);
  ContourStartPoint(ContourOf(left->head), &s);
  EXPECT_NEAR(s.x, 0, 1e-12);
  EXPECT_NEAR(s.y, 1, 1e-12);
}

TEST_F(OffsetContourTest, RightTurningPolylineIsTrimmedSharp) {
  GeoContourPtr path(LineContour({{0, 0}, {2, 0}, {2, -2}}, false));
  GeoContourListPtr out(OffsetContour(path.get(), 1, nullptr, nullptr));
  ASSERT_EQ(out->count, 1);
  GeoContour* c = ContourOf(out->head);
  ASSERT_EQ(EdgeCount(c), 2);
  GeoPoint corner{}, s{}, e{};
  EdgeEndPoint(FirstEdge(c), &corner);
  ContourStartPoint(c, &s);
  ContourEndPoint(c, &e);
  EXPECT_NEAR(corner.x, 1, 1e-12);
  EXPECT_NEAR(corner.y, -1, 1e-12);
  EXPECT_NEAR(s.x, 0, 1e-12);
  EXPECT_NEAR(s.y, -1, 1e-12);
  EXPECT_NEAR(e.x, 1, 1e-12);
  EXPECT_NEAR(e.y, -2, 1e-12);
  // The left turn of the same path offset to the left is sharp as well.
  GeoContourListPtr left(OffsetContour(path.get(), -1, nullptr, nullptr));
  ASSERT_EQ(left->count, 1);
  EXPECT_EQ(EdgeCount(ContourOf(left->head)), 3);  // round corner on the outer side
}

TEST_F(OffsetContourTest, TangentJointGapIsClosed) {
  // A left turn just below 0.01 degree counts as tangent: no corner arc, and
  // the small gap between the two offsets is closed.
  const double a = 0.9 * kJointTangentAngle;
  GeoContourPtr path(LineContour({{0, 0}, {100, 0}, {100 + 100 * std::cos(a), 100 * std::sin(a)}}, false));
  GeoContourListPtr out(OffsetContour(path.get(), 50, nullptr, nullptr));
  ASSERT_EQ(out->count, 1);
  GeoContour* c = ContourOf(out->head);
  ASSERT_EQ(EdgeCount(c), 2);
  GeoPoint e{}, s{};
  EdgeEndPoint(FirstEdge(c), &e);
  EdgeStartPoint(LastEdge(c), &s);
  EXPECT_EQ(e.x, s.x);
  EXPECT_EQ(e.y, s.y);
  EXPECT_NEAR(DistanceToContour(path.get(), e), 50, 50 * kJointTangentAngle);
}

TEST_F(OffsetContourTest, SplineEdgesKeepTheDistance) {
  // An open contour of one cubic spline: its offset is the spline carrying the
  // distance, cut where the inside of the bend would form a cusp.
  std::vector<GeoPoint> pts;
  for (int i = -4; i <= 4; ++i) pts.push_back({i / 4.0, (i / 4.0) * (i / 4.0)});
  GeoList* edges = NewGeoList().release();
  ListAppend(edges, NewEdge(nullptr, NewInterpolatingSpline(pts.data(), static_cast<int>(pts.size())).release(), 1));
  GeoContourPtr c(NewContour(nullptr, edges));
  for (double d : {0.2, -0.2, -0.6}) {
    GeoContourListPtr out(OffsetContour(c.get(), d, nullptr, nullptr));
    ASSERT_EQ(out->count, 1) << d;
    EXPECT_EQ(EdgeCount(ContourOf(out->head)), d < -0.5 ? 2 : 1) << d;
    ExpectKeepsDistance(c.get(), d, nullptr, out.get(), 1e-6);
  }
}

TEST_F(OffsetContourTest, ZeroDistanceGivesCopy) {
  GeoRegionPtr square(PolygonRegion(Rect(0, 0, 1, 1)));
  GeoContour* src = ContourOf(square->contours->head);
  GeoContourListPtr out(OffsetContour(src, 0, nullptr, nullptr));
  ASSERT_EQ(out->count, 1);
  EXPECT_EQ(EdgeCount(ContourOf(out->head)), 4);
  EXPECT_NEAR(ContourSignedArea(ContourOf(out->head)), 1, 1e-12);
}

TEST_F(OffsetContourTest, PerEdgeDistancesJoinedByTransition) {
  GeoRegionPtr square(PolygonRegion(Rect(0, 0, 4, 4)));
  GeoContour* src = ContourOf(square->contours->head);
  OptionsPtr o(NewOffsetOptions());
  GeoEdge* wide = nullptr;  // the bottom side
  for (void* v : GeoListRange(src->edges)) {
    GeoPoint a{}, e{};
    EdgeStartPoint(static_cast<GeoEdge*>(v), &a);
    EdgeEndPoint(static_cast<GeoEdge*>(v), &e);
    if (a.y == 0 && e.y == 0) wide = static_cast<GeoEdge*>(v);
  }
  ASSERT_TRUE(wide);
  AddOptionsDistance(o.get(), wide, 2);
  GeoRegionListPtr out(OffsetRegion(square.get(), 1, o.get(), nullptr));
  ASSERT_EQ(out->count, 1);
  GeoContour* k = ContourOf(RegionOf(out->head)->contours->head);
  EXPECT_TRUE(k->closed);
  // Never closer to the source than the smaller distance; the sides away from
  // the wide edge keep the plain distance.
  for (const GeoPoint& p : SampleContour(k)) {
    EXPECT_GE(DistanceToContour(src, p), 1 - 1e-9) << p.x << " " << p.y;
    if (p.y > 0.5) {
      EXPECT_NEAR(DistanceToContour(src, p), 1, 1e-9) << p.x << " " << p.y;
    }
  }
  // Bounds grow by 2 below the wide edge and by 1 elsewhere.
  GeoBox b = k->bounds;
  EXPECT_NEAR(b.ymin, -2, 1e-9);
  EXPECT_NEAR(b.xmin, -1, 1e-9);
  EXPECT_NEAR(b.xmax, 5, 1e-9);
  EXPECT_NEAR(b.ymax, 5, 1e-9);
}

// Per-edge distances: every edge whose index is a multiple of every gets
// factor * d. The ends of those edges (where the distance changes) are
// returned.
std::vector<GeoPoint> WidenEveryNthEdge(GeoContour* src, OffsetOptions* o, int every, double factor, double d) {
  std::vector<GeoPoint> joints;
  int i = 0;
  for (void* v : GeoListRange(src->edges)) {
    if (i++ % every != 0) continue;
    auto* e = static_cast<GeoEdge*>(v);
    AddOptionsDistance(o, e, factor * d);
    GeoPoint a{}, b{};
    EdgeStartPoint(e, &a);
    EdgeEndPoint(e, &b);
    joints.push_back(a);
    joints.push_back(b);
  }
  return joints;
}

// Every sample farther than reach from all joints keeps the distance of its
// nearest edge; none comes nearer to the source than nearest (to rounding).
void ExpectKeepsEdgeDistances(const GeoContour* src, double d, const OffsetOptions* o, const GeoList* regions,
                              const std::vector<GeoPoint>& joints, double reach, double nearest) {
  int checked = 0;
  for (void* r : GeoListRange(regions))
    for (void* k : GeoListRange(static_cast<GeoRegion*>(r)->contours))
      for (const GeoPoint& p : SampleContour(static_cast<GeoContour*>(k), 4)) {
        EXPECT_GE(DistanceToContour(src, p), (1 - 1e-6) * nearest) << p.x << " " << p.y;
        bool far = true;
        for (const GeoPoint& j : joints) far = far && std::hypot(p.x - j.x, p.y - j.y) > reach;
        if (!far) continue;
        ++checked;
        EXPECT_TRUE(IsAtOffsetDistance(src, d, o, p)) << p.x << " " << p.y;
      }
  EXPECT_GT(checked, 0);
}

TEST_F(OffsetContourTest, PerEdgeDistancesAtObliqueCorners) {
  // A triangle turns by 120 degrees (the corner arc fits), a hexagon by 60
  // (a step round the corner instead); one side wide, both sides of offset.
  std::vector<GeoPoint> triangle{{0, 0}, {10, 0}, {5, 5 * std::sqrt(3.0)}};
  std::vector<GeoPoint> hexagon;
  for (int i = 0; i < 6; ++i) hexagon.push_back({10 * std::cos(i * std::numbers::pi / 3), 10 * std::sin(i * std::numbers::pi / 3)});
  for (const auto& shape : {triangle, hexagon}) {
    for (double d : {1.0, -1.0, 0.5}) {
      SCOPED_TRACE(shape.size());
      SCOPED_TRACE(d);
      GeoRegionPtr region(PolygonRegion(shape));
      GeoContour* src = ContourOf(region->contours->head);
      double area = ContourSignedArea(src);
      OptionsPtr o(NewOffsetOptions());
      std::vector<GeoPoint> joints = WidenEveryNthEdge(src, o.get(), 100, 2, d);
      GeoRegionListPtr out(OffsetRegion(region.get(), d, o.get(), nullptr));
      ASSERT_EQ(out->count, 1);
      GeoRegion* r = RegionOf(out->head);
      ASSERT_EQ(r->contours->count, 1);
      EXPECT_TRUE(ContourOf(r->contours->head)->closed);
      EXPECT_EQ(RegionArea(r) > area, d > 0);
      if (shape.size() == 3 && d > 0) {
        // Outward the triangle's corners are all arcs tangent to both sides:
        // the outline turns smoothly at every joint.
        GeoContour* k = ContourOf(r->contours->head);
        for (GeoNode* n = k->edges->head; n; n = n->next) {
          GeoNode* next = n->next ? n->next : k->edges->head;
          GeoPoint p{}, q{}, t1{}, t2{};
          ASSERT_TRUE(EdgeEndPointAndTangent(EdgeOf(n), &p, &t1));
          ASSERT_TRUE(EdgeStartPointAndTangent(EdgeOf(next), &q, &t2));
          double c = (t1.x * t2.y - t1.y * t2.x) / (std::hypot(t1.x, t1.y) * std::hypot(t2.x, t2.y));
          EXPECT_NEAR(c, 0, 1e-9) << p.x << " " << p.y;
          EXPECT_GT(t1.x * t2.x + t1.y * t2.y, 0) << p.x << " " << p.y;
        }
      }
      // Corners excluded: the transition and the plain corners round them.
      std::vector<GeoPoint> corners = shape;
      ExpectKeepsEdgeDistances(src, d, o.get(), out.get(), corners, 4 * std::fabs(d), std::fabs(d));
    }
  }
}

TEST_F(OffsetContourTest, ShortWideEdgeCutsItsNeighboursInward) {
  // The nose of a thick airfoil (edges shorter than the distance) with the
  // upper nose edge widened to 0.75: inward the neighbouring offsets are too
  // short to reach its offset, so without the circle round its ends the
  // result would keep a notch of them nearer to that edge than its distance.
  std::vector<GeoPoint> nose{{20, -5},       {20, 5},         {1.772, 2.17}, {0.788, 1.346}, {0.19, 0.614},
                             {0, 0},         {0.21, -0.488}, {0.788, -1.004}, {1.772, -1.508}};
  GeoRegionPtr region(PolygonRegion(nose));
  GeoContour* src = ContourOf(region->contours->head);
  const GeoEdge* wide = nullptr;
  for (void* v : GeoListRange(src->edges)) {
    GeoPoint a{}, b{};
    EdgeStartPoint(static_cast<GeoEdge*>(v), &a);
    EdgeEndPoint(static_cast<GeoEdge*>(v), &b);
    if (std::fabs(a.x) + std::fabs(b.x) < 0.2 && a.x + b.x > 0.1) wide = static_cast<GeoEdge*>(v);
  }
  ASSERT_TRUE(wide);
  OptionsPtr o(NewOffsetOptions());
  AddOptionsDistance(o.get(), wide, -0.75);
  GeoRegionListPtr out(OffsetRegion(region.get(), -0.5, o.get(), nullptr));
  ASSERT_EQ(out->count, 1);
  GeoRegion* r = RegionOf(out->head);
  ASSERT_EQ(r->contours->count, 1);
  EXPECT_TRUE(ContourOf(r->contours->head)->closed);
  GeoContourPtr wideOnly(LineContour({{0.19, 0.614}, {0, 0}}, false));
  double nearestWide = 1e9;
  for (const GeoPoint& p : SampleContour(ContourOf(r->contours->head), 8)) {
    EXPECT_GE(DistanceToContour(src, p), 0.5 * (1 - 1e-6)) << p.x << " " << p.y;
    nearestWide = std::fmin(nearestWide, DistanceToContour(wideOnly.get(), p));
  }
  EXPECT_GE(nearestWide, 0.75 * (1 - 1e-6));
  EXPECT_LE(nearestWide, 0.75 * (1 + 1e-6));  // the wide offset itself is kept
}

TEST_F(OffsetContourTest, CollinearDistanceChangeGetsStraightConnector) {
  GeoContourPtr path(LineContour({{0, 0}, {1, 0}, {2, 0}}, false));
  OptionsPtr o(NewOffsetOptions());
  AddOptionsDistance(o.get(), LastEdge(path.get()), 2);
  GeoContourListPtr out(OffsetContour(path.get(), 1, o.get(), nullptr));
  ASSERT_EQ(out->count, 1);
  GeoContour* c = ContourOf(out->head);
  EXPECT_EQ(EdgeCount(c), 3);
  for (const GeoPoint& p : SampleContour(c)) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  GeoPoint m{};
  EdgeEndPoint(FirstEdge(c), &m);
  EXPECT_NEAR(m.x, 1, 1e-12);
  EXPECT_NEAR(m.y, -1, 1e-12);
  EdgeStartPoint(LastEdge(c), &m);
  EXPECT_NEAR(m.x, 1, 1e-12);
  EXPECT_NEAR(m.y, -2, 1e-12);
  GeoPoint s{}, e{};
  ContourStartPoint(c, &s);
  ContourEndPoint(c, &e);
  EXPECT_NEAR(s.y, -1, 1e-12);
  EXPECT_NEAR(e.y, -2, 1e-12);
}

TEST_F(OffsetContourTest, RegionWithHole) {
  GeoList* curves = PolygonCurves(Rect(0, 0, 12, 12));
  PolygonCurves(Rect(4, 4, 8, 8), {}, curves);
  GeoRegionListPtr regions(BuildOrientedContours(curves, nullptr, 1e-7, nullptr));
  FreeGeoList(curves, FreeCurveData);
  ASSERT_EQ(regions->count, 1);
  GeoRegion* src = RegionOf(regions->head);
  ASSERT_EQ(src->contours->count, 2);
  struct Case {
    double d;
    int regions;
    double area;
  };
  const Case cases[] = {
      {1, 1, (144 + 48 + std::numbers::pi) - 4},        // outer grows, the hole shrinks to 2 x 2
      {-1, 1, 100 - (16 + 16 + std::numbers::pi)},      // outer shrinks, the hole grows with round corners
      {-3, 0, 0},                          // the hole swallows what is left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    GeoRegionListPtr out(OffsetRegion(src, c.d, nullptr, nullptr));
    ASSERT_EQ(out->count, c.regions);
    EXPECT_NEAR(RegionListArea(out.get()), c.area, 1e-9);
  }
  // The grown hole leaves only the four corners of the shrunk outer square
  // (2 < d < 4*sqrt(2)/(1+sqrt(2))).
  GeoRegionListPtr cut(OffsetRegion(src, -2.2, nullptr, nullptr));
  EXPECT_EQ(cut->count, 4);
  for (void* v : GeoListRange(cut.get())) {
    auto* r = static_cast<GeoRegion*>(v);
    EXPECT_EQ(r->contours->count, 1);
    EXPECT_GT(RegionArea(r), 0);
    for (const GeoPoint& p : SampleContour(ContourOf(r->contours->head)))
      EXPECT_GE(DistanceToContour(ContourOf(src->contours->head), p), 2.2 - 1e-9);
  }
}

// The results carry the source's own word in their flags and nothing the
// offset keeps for itself on the way, however often they are offset again.
TEST_F(OffsetContourTest, ResultsCarryOnlyTheSourcesFlags) {
  constexpr std::int32_t kCallerWord = 0x4;
  auto callerBits = [](const GeoContour* c) { return c->flags & ~kContourJointsExact; };
  GeoRegionPtr square(PolygonRegion(Rect(0, 0, 12, 12)));
  ContourOf(square->contours->head)->flags = kCallerWord;
  for (double d : {1.0, -1.0, 0.5, -0.5}) {
    SCOPED_TRACE(d);
    GeoRegionListPtr once(OffsetRegion(square.get(), d, nullptr, nullptr));
    ASSERT_EQ(once->count, 1);
    GeoRegion* r = RegionOf(once->head);
    EXPECT_EQ(callerBits(ContourOf(r->contours->head)), kCallerWord);
    GeoRegionListPtr twice(OffsetRegion(r, d, nullptr, nullptr));
    ASSERT_EQ(twice->count, 1);
    EXPECT_EQ(callerBits(ContourOf(RegionOf(twice->head)->contours->head)), kCallerWord);
    GeoContourListPtr plain(OffsetContour(ContourOf(r->contours->head), d, nullptr, nullptr));
    ASSERT_GT(plain->count, 0);
    for (void* v : GeoListRange(plain.get())) EXPECT_EQ(callerBits(static_cast<GeoContour*>(v)), kCallerWord);
  }
}

TEST_F(OffsetContourTest, InwardOffsetSplitsAtANeck) {
  // Two 4 x 4 squares joined by a neck 1 wide: deeper than half the neck,
  // the inward offset falls apart into two regions; deeper than 2, nothing.
  GeoRegionPtr dumbbell(PolygonRegion({{0, 0}, {4, 0}, {4, 1.5}, {8, 1.5}, {8, 0}, {12, 0}, {12, 4}, {8, 4},
                                       {8, 2.5}, {4, 2.5}, {4, 4}, {0, 4}}));
  ASSERT_TRUE(dumbbell);
  struct Case {
    double d;
    int regions;
  };
  const Case cases[] = {{-0.25, 1}, {-0.75, 2}, {-2.5, 0}};
  for (const Case& c : cases) {
    GeoRegionListPtr out(OffsetRegion(dumbbell.get(), c.d, nullptr, nullptr));
    EXPECT_EQ(out->count, c.regions) << c.d;
    for (void* v : GeoListRange(out.get()))
      ExpectKeepsDistance(ContourOf(dumbbell->contours->head), c.d, nullptr, static_cast<GeoRegion*>(v)->contours);
  }
}

TEST_F(OffsetContourTest, DegenerateInputTerminates) {
  // A spike going back on itself, repeated points and a sliver: no hang, no NaN.
  std::vector<std::vector<GeoPoint>> shapes = {
      {{0, 0}, {4, 0}, {4, 1}, {2, 1}, {2, 3}, {2, 1}, {0, 1}},
      {{0, 0}, {0, 0}, {3, 0}, {3, 0}, {3, 2}, {0, 2}},
      {{0, 0}, {10, 0}, {10, 1e-6}, {0, 1e-6}},
  };
  for (const auto& pts : shapes)
    for (double d : {0.5, -0.5, 1e-3}) {
      GeoContourPtr c(LineContour(pts, true));
      GeoContourListPtr out(OffsetContour(c.get(), d, nullptr, nullptr));
      ASSERT_TRUE(out);
      for (void* v : GeoListRange(out.get()))
        for (const GeoPoint& p : SampleContour(static_cast<GeoContour*>(v)))
          EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST_F(OffsetContourTest, JointConvexity) {
  GeoRegionPtr square(PolygonRegion(Rect(0, 0, 1, 1)));
  GeoContour* c = ContourOf(square->contours->head);
  for (GeoNode* n = c->edges->head; n; n = n->next) {
    GeoEdge* next = n->next ? EdgeOf(n->next) : FirstEdge(c);
    EXPECT_EQ(ClassifyJoint(EdgeOf(n), next, nullptr, nullptr), kJointConvex);
  }
  ReverseContour(c);
  for (GeoNode* n = c->edges->head; n; n = n->next) {
    GeoEdge* next = n->next ? EdgeOf(n->next) : FirstEdge(c);
    EXPECT_EQ(ClassifyJoint(EdgeOf(n), next, nullptr, nullptr), kJointConcave);
  }
  struct Case {
    double angle;  // turn at the joint, radians
    int expected;
  };
  const Case cases[] = {
      {0, kJointTangent},
      {std::asin(kJointTangentAngle) * 0.99, kJointTangent},
      {std::asin(kJointTangentAngle) * 1.01, kJointConvex},
      {-0.3, kJointConcave},
      {std::numbers::pi, kJointConcave},  // a cusp between two lines
      // Hairpins whose sides are 0.007 degree apart keep the side they turn to.
      {std::numbers::pi - 0.007 * std::numbers::pi / 180, kJointConvex},
      {-(std::numbers::pi - 0.007 * std::numbers::pi / 180), kJointConcave},
  };
  for (const Case& k : cases) {
    GeoPoint q{1 + std::cos(k.angle), std::sin(k.angle)};
    GeoContourPtr path(LineContour({{0, 0}, {1, 0}, q}, false));
    EXPECT_EQ(ClassifyJoint(FirstEdge(path.get()), LastEdge(path.get()), nullptr, nullptr), k.expected) << k.angle;
  }
  // The developer dump, when a stream is set.
  std::FILE* f = std::tmpfile();
  ASSERT_TRUE(f);
  GeoContourPtr turn(LineContour({{0, 0}, {1, 0}, {1, 1}}, false));
  GeoConvexityDumpStream = f;
  ClassifyJoint(FirstEdge(turn.get()), LastEdge(turn.get()), nullptr, nullptr);
  GeoConvexityDumpStream = nullptr;
  std::rewind(f);
  std::string dump;
  for (int ch; (ch = std::fgetc(f)) != EOF;) dump += static_cast<char>(ch);
  std::fclose(f);
  EXPECT_NE(dump.find("p0: 0.000000000000000 0.000000000000000 p1: 1.000000000000000 0.000000000000000"), std::string::npos);
  EXPECT_NE(dump.find("k1: -99.000000000000000 k2: -99.000000000000000\nc1: -99 c2: -99\n"), std::string::npos);
  EXPECT_NE(dump.find("convexity: Convex\nreason: Edges are clearly convex\n"), std::string::npos);
  EXPECT_STREQ(ConvexityName(kJointConvex), "Convex");
  EXPECT_STREQ(ConvexityName(7), "Unknown convexity");
  EXPECT_STREQ(ConvexityReasonName(11), "Edges are clearly tangent");
  EXPECT_STREQ(ConvexityReasonName(0), "Unknown reason");
}

TEST_F(OffsetContourTest, InwardPassesUntilEmpty) {
  // A wavy outline with six holes: inward passes merge the holes, split the
  // material and end empty; every pass keeps the distance to the source.
  ScopedGeoTolerance keep;
  SetLinearTolerance(1e-9);
  SetToleranceScale(1000);
  std::vector<GeoPoint> outline;
  for (int i = 0; i < 120; ++i) {
    double a = 2 * std::numbers::pi * i / 120, r = 50 + 2 * std::sin(6 * a);
    outline.push_back({r * std::cos(a), r * std::sin(a)});
  }
  GeoList* curves = PolygonCurves(outline);
  for (int i = 0; i < 6; ++i) {
    double a = 2 * std::numbers::pi * i / 6, r = i % 2 ? 20 : 32, cx = r * std::cos(a), cy = r * std::sin(a);
    PolygonCurves(Rect(cx - 3, cy - 3, cx + 3, cy + 3), {}, curves);
  }
  GeoRegionListPtr regions(BuildOrientedContours(curves, nullptr, 1e-7, nullptr));
  FreeGeoList(curves, FreeCurveData);
  ASSERT_EQ(regions->count, 1);
  GeoRegion* src = RegionOf(regions->head);
  ASSERT_EQ(src->contours->count, 7);
  double last = RegionArea(src);
  int passes = 0;
  for (int k = 1; k <= 40; ++k, ++passes) {
    const double d = -2.0 * k;
    GeoRegionListPtr out(OffsetRegion(src, d, nullptr, nullptr));
    if (out->count == 0) break;
    double area = RegionListArea(out.get());
    EXPECT_LT(area, last) << d;
    last = area;
    for (void* r : GeoListRange(out.get()))
      for (void* c : GeoListRange(static_cast<GeoRegion*>(r)->contours))
        for (const GeoPoint& p : SampleContour(static_cast<GeoContour*>(c), 2)) {
          double best = 1e300;
          for (void* sc : GeoListRange(src->contours))
            best = std::fmin(best, DistanceToContour(static_cast<GeoContour*>(sc), p));
          EXPECT_NEAR(best, -d, 1e-6) << d << ": " << p.x << " " << p.y;
        }
  }
  EXPECT_GT(passes, 5);
  EXPECT_LT(passes, 40);
}

TEST_F(OffsetContourTest, RandomStarsKeepTheDistance) {
  // Star polygons with random radii, half of them with arc sides: whatever
  // crosses in the raw offset, the result keeps the distance everywhere.
  ScopedGeoTolerance keep;
  SetLinearTolerance(1e-9);
  SetToleranceScale(100);
  TestRandom rnd(7);
  for (int shape = 0; shape < 12; ++shape) {
    std::vector<GeoPoint> pts;
    const int n = 5 + shape % 7 * 3;
    for (int i = 0; i < n; ++i) {
      double a = 2 * std::numbers::pi * (i + rnd.Uniform(-0.3, 0.3)) / n, r = rnd.Uniform(4, 10);
      pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // Gentle arc sides: strong bulges would make the star cross itself.
    std::vector<double> bulges;
    for (int i = 0; i < n; ++i) bulges.push_back(shape % 2 ? rnd.Uniform(-0.15, 0.15) : 0.0);
    GeoRegionPtr star(PolygonRegion(pts, bulges));
    ASSERT_TRUE(star);
    GeoContour* src = ContourOf(star->contours->head);
    const double area = ContourSignedArea(src);
    for (double d : {0.3, 1.5, -0.3, -1.0, -3.0}) {
      SCOPED_TRACE(shape);
      SCOPED_TRACE(d);
      GeoRegionListPtr out(OffsetRegion(star.get(), d, nullptr, nullptr));
      if (d > 0) {
        ASSERT_EQ(out->count, 1);
      }
      double a = RegionListArea(out.get());
      EXPECT_EQ(a > area, d > 0);
      for (void* r : GeoListRange(out.get())) {
        EXPECT_EQ(static_cast<GeoRegion*>(r)->contours->count, 1);
        ExpectKeepsDistance(src, d, nullptr, static_cast<GeoRegion*>(r)->contours, 1e-6, 3);
      }
    }
  }
}

TEST_F(OffsetContourTest, RandomOpenPathsKeepTheDistance) {
  // Open zigzags: the offset is open, on one side, and keeps the distance.
  TestRandom rnd(11);
  for (int k = 0; k < 20; ++k) {
    std::vector<GeoPoint> pts;
    for (int i = 0; i < 6; ++i) pts.push_back({2.0 * i + rnd.Uniform(-0.5, 0.5), rnd.Uniform(-2, 2)});
    GeoContourPtr path(LineContour(pts, false));
    for (double d : {0.4, -0.4, 1.2}) {
      SCOPED_TRACE(k);
      SCOPED_TRACE(d);
      GeoContourListPtr out(OffsetContour(path.get(), d, nullptr, nullptr));
      ASSERT_GE(out->count, 1);
      for (void* c : GeoListRange(out.get())) EXPECT_FALSE(static_cast<GeoContour*>(c)->closed);
      ExpectKeepsDistance(path.get(), d, nullptr, out.get(), 1e-9, 3);
    }
  }
}

// A square with a hairpin spike, its sides a small angle apart, offset
// outward: the result is GEOS's buffer of the same polygon (flattened finely,
// so its round corners differ from the exact arcs by far less than 0.1 %).
TEST_F(OffsetContourTest, HairpinSpikeOffsetMatchesGeosBuffer) {
  GeosContext geos;
  for (const ToleranceSetting& tol : kStartUpAndDrawingTolerances) {
    ScopedGeoTolerance keep;
    ApplyTolerance(tol);
    TestRandom rnd(4099);
    for (double degrees : {0.002, 0.007, 0.05}) {
      for (int k = 0; k < 4; ++k) {
        const double length = rnd.Uniform(5, 30), at = rnd.Uniform(2, 8), turn = rnd.Uniform(0, 2 * std::numbers::pi);
        const double w = length * std::tan(degrees * std::numbers::pi / 360);
        std::vector<GeoPoint> pts{{0, 0}, {10, 0}, {10, 10}, {at + w, 10}, {at, 10 + length}, {at - w, 10}, {0, 10}};
        for (GeoPoint& p : pts) p = {p.x * std::cos(turn) - p.y * std::sin(turn), p.x * std::sin(turn) + p.y * std::cos(turn)};
        GeoRegionPtr region(PolygonRegion(pts));
        ASSERT_TRUE(region);
        GEOSGeometry* polygon = geos.Polygon(region.get(), 1e-6);
        for (double d : {0.01, 0.1, 0.5, 2.0}) {
          const std::string where = std::string(tol.name) + ", " + std::to_string(degrees) + " degrees, d " +
                                    std::to_string(d) + ", case " + std::to_string(k);
          GeoRegionListPtr out(OffsetRegion(region.get(), d, nullptr, nullptr));
          ASSERT_EQ(out->count, 1) << where;
          GEOSGeometry* buffer = GEOSBuffer_r(geos.get(), polygon, d, 256);
          GEOSGeometry* ours = geos.MultiPolygon(out.get(), 1e-6);
          const double area = geos.Area(buffer);
          EXPECT_NEAR(RegionListArea(out.get()), area, 1e-3 * area) << where;
          EXPECT_LT(geos.Mismatch(ours, buffer), 1e-3 * area) << where;
          EXPECT_EQ(GEOSisValid_r(geos.get(), ours), 1) << where;
          ExpectKeepsDistance(ContourOf(region->contours->head), d, nullptr, RegionOf(out->head)->contours, 1e-7 * (1 + length));
          geos.Destroy(ours);
          geos.Destroy(buffer);
        }
        geos.Destroy(polygon);
      }
    }
  }
}

// ---- real shapes ----

class AirfoilOffsetTest : public GeoToleranceTest {
 protected:
  void SetUp() override {
    GeoToleranceTest::SetUp();
    SetLinearTolerance(1e-9);
    SetToleranceScale(1000);
  }
};

TEST_F(AirfoilOffsetTest, EveryAirfoilKeepsTheDistance) {
  for (const char* name : {"RG-15.dat", "HN-354.dat", "clarky_norm.dat"}) {
    std::vector<GeoPoint> pts = ReadAirfoilOutline(name, 200);
    ASSERT_GT(pts.size(), 50u) << "airfoil file missing or short: " << TestdataAirfoilPath(name);
    GeoRegionPtr region(PolygonRegion(pts));
    ASSERT_TRUE(region) << name;
    GeoContour* src = ContourOf(region->contours->head);
    double area = ContourSignedArea(src);
    for (double d : {0.2, 1.0, 5.0, -0.2, -1.0, -5.0}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(d));
      GeoRegionListPtr out(OffsetRegion(region.get(), d, nullptr, nullptr));
      ASSERT_EQ(out->count, 1);
      GeoRegion* r = RegionOf(out->head);
      ASSERT_EQ(r->contours->count, 1);
      EXPECT_TRUE(ContourOf(r->contours->head)->closed);
      double a = RegionArea(r);
      EXPECT_EQ(a > area, d > 0);
      EXPECT_GT(a, 0);
      ExpectKeepsDistance(src, d, nullptr, r->contours, 1e-6, 4);
    }
    // Deeper than half the thickness: nothing is left.
    GeoRegionListPtr gone(OffsetRegion(region.get(), -15, nullptr, nullptr));
    EXPECT_EQ(gone->count, 0) << name;
  }
}

TEST_F(AirfoilOffsetTest, ApplicationToleranceKeepsTheWholeOutline) {
  // The program's own tolerance (0.01 mm): pieces at the trailing edge are
  // shorter than the reach within which an outline closes on itself.
  ScopedGeoTolerance keep;
  SetToleranceScale(10000.0);
  SetLinearTolerance(1e-6);
  for (const char* name : {"RG-15.dat", "HN-354.dat", "clarky_norm.dat"}) {
    std::vector<GeoPoint> pts = ReadAirfoilOutline(name, 200);
    ASSERT_GT(pts.size(), 50u) << "airfoil file missing or short: " << TestdataAirfoilPath(name);
    GeoRegionPtr region(PolygonRegion(pts));
    GeoRegionPtr plain(PolygonRegion(pts));
    const GeoContour* src = ContourOf(plain->contours->head);
    for (double d : {0.5, -0.5}) {
      SCOPED_TRACE(std::string(name) + " d " + std::to_string(d));
      GeoRegionListPtr out(OffsetRegion(region.get(), d, nullptr, nullptr));
      ASSERT_EQ(out->count, 1);
      GeoRegion* r = RegionOf(out->head);
      ASSERT_EQ(r->contours->count, 1);
      EXPECT_TRUE(ContourOf(r->contours->head)->closed);
      for (const GeoPoint& p : SampleContour(ContourOf(r->contours->head), 4))
        EXPECT_NEAR(DistanceToContour(src, p), 0.5, 4 * GeoAbsTol) << p.x << " " << p.y;
    }
  }
}

// At a drawing's tolerances (relative 1e-6 of a 400 mm model) every point of
// an airfoil's offset keeps the distance to within the absolute tolerance,
// whatever the chord: vertices turning by a fraction of a degree make the two
// offset lines cross within the end tolerance of their ends, and that
// crossing must still trim them.
TEST_F(AirfoilOffsetTest, DrawingToleranceKeepsTheDistanceAtEveryChord) {
  ScopedGeoTolerance keep;
  SetLinearTolerance(1e-6);
  SetToleranceScale(400);
  GeosContext geos;
  for (const char* name : {"RG-15.dat", "HN-354.dat", "clarky_norm.dat"}) {
    for (double chord : {50.0, 100.0, 200.0, 400.0}) {
      std::vector<GeoPoint> pts = ReadAirfoilOutline(name, chord);
      ASSERT_GT(pts.size(), 50u) << "airfoil file missing or short: " << TestdataAirfoilPath(name);
      GeoRegionPtr region(PolygonRegion(pts));
      GeoRegionPtr plain(PolygonRegion(pts));
      ASSERT_TRUE(region && plain) << name;
      const GeoContour* src = ContourOf(plain->contours->head);
      GEOSGeometry* polygon = geos.Polygon(plain.get(), 1e-6);
      // Inward no deeper than the thinnest section allows at 50 mm; outward
      // far beyond the thickness of the trailing edge, where the offsets of
      // its short edges overlap.
      for (double d : {0.5, -0.5, 2.0, 0.01 * chord, -0.01 * chord, 4.0, 5.0}) {
        SCOPED_TRACE(std::string(name) + " chord " + std::to_string(chord) + " d " + std::to_string(d));
        GeoRegionListPtr out(OffsetRegion(region.get(), d, nullptr, nullptr));
        ASSERT_EQ(out->count, 1);
        const GeoRegion* result = RegionOf(out->head);
        ASSERT_EQ(result->contours->count, 1);
        EXPECT_TRUE(ContourOf(result->contours->head)->closed);
        double worst = 0;
        for (void* c : GeoListRange(result->contours))
          for (const GeoPoint& p : SampleContour(static_cast<GeoContour*>(c), 8))
            worst = std::fmax(worst, std::fabs(DistanceToContour(src, p) - std::fabs(d)));
        // A skipped crossing at a flat joint gives ten times the tolerance.
        EXPECT_LE(worst, GeoAbsTol);
        GEOSGeometry* buffer = GEOSBuffer_r(geos.get(), polygon, d, 256);
        const double area = geos.Area(buffer);
        EXPECT_NEAR(RegionListArea(out.get()), area, 1e-3 * area);
        geos.Destroy(buffer);
      }
      geos.Destroy(polygon);
    }
  }
}

// Ribs placed far from the origin on a sheet, at the tolerances of their
// own extents (0.2 µm): inward, the offsets of the two surfaces cross within
// a few tolerances of a joint of each, where the trailing edge is twice the
// distance thick. That crossing closes the outline; taken for two run ends
// touching, it was lost and the rib came back empty. The first row is a
// 2/40/12 section of chord 202.1042084 mm at (5130, 495); the others are
// ribs of the same sheet that failed at their distances.
TEST_F(AirfoilOffsetTest, PlacedRibsWithThinTrailingEdgesKeepTheirOutline) {
  struct Row {
    std::vector<GeoPoint> pts;
    double d;
    const char* name;
  };
  const Row rows[] = {{FourDigitOutline(0.02, 0.4, 0.12, 61, 202.1042084, 5130, 495), -0.5, "2/40/12 at (5130, 495)"},
                      {SheetRib(3), -0.1, "sheet rib 3"},
                      {SheetRib(117), -0.3, "sheet rib 117"},
                      {SheetRib(139), -0.2, "sheet rib 139"}};
  GeosContext geos;
  for (const Row& row : rows) {
    ScopedGeoTolerance keep;
    ApplyExtentTolerance(LargestCoordinate(row.pts));
    GeoRegionPtr region(PolygonRegion(row.pts));
    GeoRegionPtr plain(PolygonRegion(row.pts));
    ASSERT_TRUE(region && plain) << row.name;
    const GeoContour* src = ContourOf(plain->contours->head);
    GEOSGeometry* polygon = geos.Polygon(plain.get(), 1e-6);
    for (double d : {row.d, -row.d, -2.0, 2.0}) {
      SCOPED_TRACE(std::string(row.name) + " d " + std::to_string(d));
      GeoRegionListPtr out(OffsetRegion(region.get(), d, nullptr, nullptr));
      ASSERT_EQ(out->count, 1);
      const GeoRegion* result = RegionOf(out->head);
      ASSERT_EQ(result->contours->count, 1);
      EXPECT_TRUE(ContourOf(result->contours->head)->closed);
      double worst = 0;
      for (const GeoPoint& p : SampleContour(ContourOf(result->contours->head), 8))
        worst = std::fmax(worst, std::fabs(DistanceToContour(src, p) - std::fabs(d)));
      EXPECT_LE(worst, GeoAbsTol);
      GEOSGeometry* buffer = GEOSBuffer_r(geos.get(), polygon, d, 256);
      const double area = geos.Area(buffer);
      EXPECT_NEAR(RegionListArea(out.get()), area, 1e-3 * area);
      geos.Destroy(buffer);
    }
    geos.Destroy(polygon);
  }
}

TEST_F(AirfoilOffsetTest, PerEdgeDistancesKeepOneRegion) {
  // Every 7th edge half as wide again, or every 40th a tenth wider.
  struct Case {
    int every;
    double factor;
  };
  for (const char* name : {"RG-15.dat", "HN-354.dat", "clarky_norm.dat"}) {
    std::vector<GeoPoint> pts = ReadAirfoilOutline(name, 200);
    ASSERT_GT(pts.size(), 50u) << "airfoil file missing or short: " << TestdataAirfoilPath(name);
    for (Case c : {Case{7, 1.5}, Case{40, 1.1}}) {
      for (double d : {0.5, -0.5, 2.0, -2.0}) {
        SCOPED_TRACE(std::string(name) + " every " + std::to_string(c.every) + " d " + std::to_string(d));
        GeoRegionPtr region(PolygonRegion(pts));
        GeoContour* src = ContourOf(region->contours->head);
        double area = ContourSignedArea(src);
        OptionsPtr o(NewOffsetOptions());
        std::vector<GeoPoint> joints = WidenEveryNthEdge(src, o.get(), c.every, c.factor, d);
        GeoRegionListPtr out(OffsetRegion(region.get(), d, o.get(), nullptr));
        ASSERT_GE(out->count, 1);
        if (d > 0) {
          EXPECT_EQ(out->count, 1);
        }
        // Inward, the narrow tail may leave a small island between the wide
        // edges; the outline itself is one closed contour.
        double total = 0, largest = 0;
        GeoRegion* main = nullptr;
        for (void* v : GeoListRange(out.get())) {
          double a = RegionArea(static_cast<GeoRegion*>(v));
          total += a;
          if (a > largest) {
            largest = a;
            main = static_cast<GeoRegion*>(v);
          }
        }
        ASSERT_TRUE(main);
        EXPECT_GT(largest, 0.99 * total);
        ASSERT_EQ(main->contours->count, 1);
        EXPECT_TRUE(ContourOf(main->contours->head)->closed);
        EXPECT_EQ(total > area, d > 0);
        ExpectKeepsEdgeDistances(src, d, o.get(), out.get(), joints, 2 * c.factor * std::fabs(d), std::fabs(d));
      }
    }
  }
}

}  // namespace

// ---- the benchmark shapes: every result a valid polygon ----

namespace {

// The contour flattened with every sampled point kept (only exact repeats
// go): a joint that misses by an ulp stays in the ring for GEOS to see.
std::vector<GeoPoint> FlattenKeepingJoints(const GeoContour* contour, double tol) {
  std::vector<GeoPoint> out, buffer(4096);
  for (void* d : GeoListRange(contour->edges)) {
    auto* edge = static_cast<GeoEdge*>(d);
    const bool forward = edge->sense >= 0;
    GeoParam pos = forward ? edge->curve->start : edge->curve->end;
    for (int guard = 0; guard < 1000; ++guard) {
      int written = 0;
      const bool done = SampleCurve(edge->curve, nullptr, &pos, tol, forward, buffer.data(), nullptr,
                                    static_cast<int>(buffer.size()), &written);
      for (int i = 0; i < written; ++i) {
        if (out.empty() || out.back().x != buffer[i].x || out.back().y != buffer[i].y) out.push_back(buffer[i]);
      }
      if (done) break;
    }
  }
  if (out.size() > 1 && out.back().x == out.front().x && out.back().y == out.front().y) out.pop_back();
  return out;
}

// Every contour of the results: each edge starts exactly where the one
// before it ends (the last closing onto the first), every region has an
// area above the tolerance, and GEOS finds the flattened whole valid.
void ExpectCleanOffset(const GeosContext& geos, const GeoList* regions, const std::string& where) {
  std::vector<GEOSGeometry*> polygons;
  for (void* r : GeoListRange(regions)) {
    const GeoRegion* region = static_cast<GeoRegion*>(r);
    EXPECT_GT(std::fabs(RegionArea(region)), GeoAbsTol) << where << ": a sliver came back";
    std::vector<GEOSGeometry*> rings;
    for (void* c : GeoListRange(region->contours)) {
      const GeoContour* contour = static_cast<GeoContour*>(c);
      ASSERT_TRUE(contour->closed) << where;
      int at = 0;
      for (const GeoNode* n = contour->edges->head; n; n = n->next, ++at) {
        const GeoNode* next = n->next ? n->next : contour->edges->head;
        GeoPoint end{}, start{};
        ASSERT_TRUE(EdgeJointPoint(EdgeOf(n), true, &end) && EdgeJointPoint(EdgeOf(next), false, &start)) << where;
        if (end.x != start.x || end.y != start.y) {
          ADD_FAILURE() << where << ": edge " << at << " ends " << std::hypot(end.x - start.x, end.y - start.y)
                        << " from where the next starts (kinds " << EdgeOf(n)->curve->kind << ", "
                        << EdgeOf(next)->curve->kind << ", of " << contour->edges->count << " edges)";
          break;
        }
      }
      rings.push_back(geos.Ring(FlattenKeepingJoints(contour, 1e-3)));
    }
    polygons.push_back(GEOSGeom_createPolygon_r(geos.get(), rings[0], rings.data() + 1,
                                                static_cast<unsigned>(rings.size() - 1)));
  }
  GEOSGeometry* flat = GEOSGeom_createCollection_r(geos.get(), GEOS_MULTIPOLYGON, polygons.data(),
                                                   static_cast<unsigned>(polygons.size()));
  ASSERT_TRUE(flat) << where;
  if (GEOSisValid_r(geos.get(), flat) != 1) {
    char* reason = GEOSisValidReason_r(geos.get(), flat);
    ADD_FAILURE() << where << ": " << (reason ? reason : "invalid");
    GEOSFree_r(geos.get(), reason);
  }
  geos.Destroy(flat);
}

}  // namespace

TEST_F(AirfoilOffsetTest, BenchmarkShapesOffsetToValidPolygons) {
  GeosContext geos;
  int count = 0;  // regions of the last offset
  auto check = [&](const std::vector<std::vector<GeoPoint>>& rings, double d, const std::string& where) {
    count = -1;
    GeoList* curves = NewGeoList().release();
    for (const auto& ring : rings) {
      for (size_t i = 0; i < ring.size(); ++i) ListAppend(curves, NewLine(ring[i], ring[(i + 1) % ring.size()]).release());
    }
    GeoRegionListPtr built(BuildOrientedContours(curves, nullptr, 1e-7, nullptr));
    FreeGeoList(curves, FreeCurveData);
    ASSERT_TRUE(built && built->count == 1) << where;
    GeoRegionListPtr out(OffsetRegion(RegionOf(built->head), d, nullptr, nullptr));
    ASSERT_TRUE(out) << where;
    ExpectCleanOffset(geos, out.get(), where);
    // The area of GEOS's buffer of the same polygon, its round corners
    // flattened finely: 256 chords a quarter circle of radius d cut off
    // under 5e-6 d^2 of it, a ring's corners some four quarters.
    GEOSGeometry* polygon = geos.Polygon(RegionOf(built->head), 1e-6);
    GEOSGeometry* buffer = GEOSBuffer_r(geos.get(), polygon, d, 256);
    const double area = geos.Area(buffer), chords = 4.0 * static_cast<double>(rings.size()) * 5e-6 * d * d;
    EXPECT_NEAR(RegionListArea(out.get()), area, 1e-5 * area + chords + 1e-9) << where << ": the area beside GEOS's buffer";
    geos.Destroy(buffer);
    geos.Destroy(polygon);
    // Every edge belongs to its contour, whose box holds it.
    for (void* r : GeoListRange(out.get()))
      for (void* c : GeoListRange(static_cast<GeoRegion*>(r)->contours)) {
        const auto* contour = static_cast<const GeoContour*>(c);
        const GeoBox& box = contour->bounds;
        for (void* e : GeoListRange(contour->edges)) {
          const auto* edge = static_cast<const GeoEdge*>(e);
          ASSERT_EQ(edge->owner, contour) << where;
          const GeoBox& b = edge->curve->bounds;
          EXPECT_TRUE(b.xmin >= box.xmin && b.ymin >= box.ymin && b.xmax <= box.xmax && b.ymax <= box.ymax) << where;
        }
      }
    count = out->count;
  };
  for (const char* name : {"RG-15.dat", "HN-354.dat", "clarky_norm.dat"}) {
    const std::vector<GeoPoint> pts = ReadAirfoilOutline(name, 200);
    ASSERT_GT(pts.size(), 50u) << "airfoil file missing or short: " << TestdataAirfoilPath(name);
    for (double d : {0.5, -0.5}) {
      const std::string where = std::string(name) + " by " + std::to_string(d);
      check({pts}, d, where);
      // The contour offset alone, as the kerf takes it.
      GeoContourPtr outline(LineContour(pts, true));
      GeoContourListPtr out(OffsetContour(outline.get(), d, nullptr, nullptr));
      ASSERT_TRUE(out && out->count == 1) << where;
      const GeoContour* c = ContourOf(out->head);
      int at = 0;
      for (const GeoNode* n = c->edges->head; n; n = n->next, ++at) {
        const GeoNode* next = n->next ? n->next : c->edges->head;
        GeoPoint end{}, start{};
        ASSERT_TRUE(EdgeJointPoint(EdgeOf(n), true, &end) && EdgeJointPoint(EdgeOf(next), false, &start)) << where;
        EXPECT_TRUE(end.x == start.x && end.y == start.y) << where << ", the contour alone: joint after edge " << at;
      }
    }
  }
  for (int n : {200, 1000, 5000})
    for (double d : {0.5, -0.5}) check({FourDigitOfVertices(n)}, d, std::to_string(n) + " vertices by " + std::to_string(d));
  // The wavy outline with 20 holes, inward pass after pass until nothing is left.
  std::vector<std::vector<GeoPoint>> perforated(1);
  for (int i = 0; i < 500; ++i) {
    const double a = 2 * std::numbers::pi * i / 500, r = 100 + 3 * std::sin(12 * a);
    perforated[0].push_back({r * std::cos(a), r * std::sin(a)});
  }
  for (int i = 0; i < 20; ++i) {
    const double a = 2 * std::numbers::pi * i / 20, r = i % 2 ? 45 : 75, cx = r * std::cos(a), cy = r * std::sin(a);
    perforated.push_back({{cx - 4, cy - 4}, {cx + 4, cy - 4}, {cx + 4, cy + 4}, {cx - 4, cy + 4}});
  }
  for (int k = 1; k <= 60; ++k) {
    check(perforated, -2.0 * k, "perforated, pass " + std::to_string(k));
    if (count <= 0) break;
  }
  // Every 25th rib of the sheet, at the tolerances of the sheet's extent.
  ScopedGeoTolerance keep;
  double size = 0;
  for (int i = 0; i < kSheetRibs; ++i) size = std::fmax(size, LargestCoordinate(SheetRib(i)));
  ApplyExtentTolerance(size);
  for (int i = 0; i < kSheetRibs; i += 25)
    for (double d : {0.5, -0.5}) check({SheetRib(i)}, d, "rib " + std::to_string(i) + " by " + std::to_string(d));
}

// A strip just wider than the inward offset takes away: what is left is
// either a region of real area or nothing, never a sliver of none.
TEST_F(AirfoilOffsetTest, AnInwardOffsetLeavesNoSliver) {
  GeosContext geos;
  for (const double excess : {0.1, 0.5, 1.0, 2.0, 10.0, 1e3, 1e5}) {
    const double w = 1.0 + excess * GeoAbsTol;
    GeoRegionPtr strip(PolygonRegion(Rect(0, 0, 40, w)));
    ASSERT_TRUE(strip);
    GeoRegionListPtr out(OffsetRegion(strip.get(), -0.5, nullptr, nullptr));
    ASSERT_TRUE(out);
    ExpectCleanOffset(geos, out.get(), "excess of " + std::to_string(excess) + " tolerances");
  }
}
