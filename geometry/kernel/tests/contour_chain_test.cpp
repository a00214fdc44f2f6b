// Contours: records, queries, measures, joins, repair, chaining and nesting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "geometry/kernel/geo_chain.h"
#include "geometry/kernel/geo_contour_curve_measure.h"
#include "geometry/kernel/geo_contour_join.h"
#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_contour_repair.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "geometry/kernel/tests/kernel_test_support.h"
#include "geometry/kernel/tests/region_test_support.h"

namespace {

class Contours : public GeoToleranceTest {};

GeoPoint Start(const GeoCurve* c) {
  GeoPoint p{};
  GetCurveStartPoint(c, &p);
  return p;
}
GeoPoint End(const GeoCurve* c) {
  GeoPoint p{};
  GetCurveEndPoint(c, &p);
  return p;
}

// A contour of the given curves in order, each with sense +1.
GeoContour* ContourOfCurves(std::vector<GeoCurvePtr> curves) {
  GeoContour* c = NewContour(nullptr, NewGeoList().release());
  for (GeoCurvePtr& curve : curves) ContourAddCurve(c, curve.release(), 1, 0, true);
  return c;
}

TEST_F(Contours, RecordsCopiesAndQueries) {
  // Closed per coordinate: a difference just under GeoAbsTol in x and in y meets.
  GeoContourPtr circle(ContourOfCurves({}));
  ContourAddCurve(circle.get(), NewCircle({0, 0}, 1).release(), 1, 0, true);
  EXPECT_EQ(circle->closed, 1);
  GeoEdge* only = FirstEdge(circle.get());
  EXPECT_EQ(NextEdge(only), only);
  EXPECT_EQ(PreviousEdge(only), only);

  const double g = 0.9 * GeoAbsTol;
  std::vector<GeoCurvePtr> nearly;
  nearly.push_back(NewLine({0, 0}, {1, 0}));
  nearly.push_back(NewLine({1, 0}, {g, g}));
  GeoContourPtr nearlyClosed(ContourOfCurves(std::move(nearly)));
  EXPECT_EQ(nearlyClosed->closed, 1);
  std::vector<GeoCurvePtr> apart;
  apart.push_back(NewLine({0, 0}, {1, 0}));
  apart.push_back(NewLine({1, 0}, {2 * GeoAbsTol, 0}));
  GeoContourPtr open(ContourOfCurves(std::move(apart)));
  EXPECT_EQ(open->closed, 0);
  EXPECT_EQ(NextEdge(LastEdge(open.get())), nullptr);
  EXPECT_EQ(PreviousEdge(FirstEdge(open.get())), nullptr);

  // Trimming, reversed edges and copy chains.
  GeoEdge* e = NewEdge(nullptr, NewLine({0, 0}, {4, 0}).release(), -1);
  GeoParam from{0.75, 1, 0}, to{0.25, 1, 0}, same{0.5, 1, 0};
  GeoEdge* trimmed = CopyEdgeTrimmed(e, &from, &to);
  ASSERT_NE(trimmed, nullptr);
  EXPECT_DOUBLE_EQ(trimmed->curve->end.t, 0.75);
  EXPECT_DOUBLE_EQ(trimmed->curve->start.t, 0.25);
  EXPECT_EQ(CopyEdgeTrimmed(e, &same, &same), nullptr);
  GeoEdge* copy = CopyEdge(trimmed);
  EXPECT_EQ(trimmed->origin, e);
  EXPECT_EQ(copy->origin, e);
  FreeEdge(copy);
  FreeEdge(trimmed);
  FreeEdge(e);

  // Reversing a counter-clockwise square turns it, moves the joint values
  // one edge along (1 <-> 3) and twice restores everything.
  GeoList* curves = PolygonCurves(Rect(0, 0, 1, 1));
  GeoContour* square = NewContour(nullptr, NewGeoList().release());
  while (curves->count) {
    ContourAddCurve(square, static_cast<GeoCurve*>(ListFirstData(curves)), 1, 0, true);
    ListRemoveHead(curves);
  }
  DeleteGeoList(curves);
  int joints[4] = {1, 2, 3, 0}, k = 0;
  for (void* d : GeoListRange(square->edges)) static_cast<GeoEdge*>(d)->joint = joints[k++];
  EXPECT_EQ(ContourOrientation(square), 0);
  EXPECT_NEAR(ContourSignedArea(square), 1, 1e-12);
  ReverseContour(square);
  EXPECT_EQ(ContourOrientation(square), 1);
  EXPECT_NEAR(ContourSignedArea(square), -1, 1e-12);
  std::vector<int> reversed;
  for (void* d : GeoListRange(square->edges)) reversed.push_back(static_cast<GeoEdge*>(d)->joint);
  EXPECT_EQ(reversed, (std::vector<int>{1, 2, 3, 0}));
  ReverseContour(square);
  k = 0;
  for (void* d : GeoListRange(square->edges)) {
    EXPECT_EQ(static_cast<GeoEdge*>(d)->joint, joints[k++]);
    EXPECT_EQ(static_cast<GeoEdge*>(d)->sense, 1);
  }
  GeoContourPos from0{FirstEdge(square), FirstEdge(square)->curve->start};
  GeoContourPos toLast{LastEdge(square), LastEdge(square)->curve->end};
  EXPECT_NEAR(GetContourLength(square, &from0, &toLast), 4, 1e-12);
  GeoContourPos onLast{LastEdge(square), {0.5, 1, 0}}, onFirst{FirstEdge(square), {0.5, 1, 0}};
  EXPECT_EQ(GetContourLength(square, &onLast, &onFirst), 0);

  // At a corner the edge that reaches the point perpendicularly wins; with
  // neither, the earlier edge.
  GeoContourPos pos{};
  GeoPoint foot{};
  ASSERT_TRUE(NearestPointOnContour(square, {1.5, 0}, false, &pos, &foot));
  EXPECT_EQ(pos.edge, EdgeOf(square->edges->head->next));  // the right side
  EXPECT_NEAR(foot.x, 1, 1e-15);
  ASSERT_TRUE(NearestPointOnContour(square, {2, -1}, true, &pos, &foot));
  EXPECT_EQ(pos.edge, FirstEdge(square));
  FreeContour(square);
}

TEST_F(Contours, AreaTermsAndDegenerateEdges) {
  GeoCurvePtr quarter = NewArc({0, 0}, 1, 0, M_PI / 2, 1);
  EXPECT_NEAR(CurveAreaTerm(quarter.get(), quarter->start, quarter->end, nullptr), M_PI / 4, 1e-12);
  GeoCurvePtr circle = NewCircle({1, 2}, 1);
  GeoParam x{};
  double best = -1e300;
  ASSERT_TRUE(CurveMaxX(circle.get(), circle->start, circle->end, &best, &x));
  EXPECT_NEAR(best, 2, 1e-12);

  // Tiny arcs are judged by the size of their bulge, so a clockwise arc (a
  // hole's side) is kept or dropped like its counter-clockwise mirror.
  struct Case {
    double chord, bulge;
    bool degenerate;
  } cases[] = {
      {1e-10, 0, true}, {2e-9, 0, false}, {5e-10, 0.5, false}, {5e-10, -0.5, false},
      {5e-12, 0.5, true}, {5e-12, -0.5, true},
  };
  for (const Case& c : cases) {
    GeoCurvePtr curve = c.bulge == 0 ? NewLine({0, 0}, {c.chord, 0}) : NewArcFromBulge({0, 0}, {c.chord, 0}, c.bulge);
    EXPECT_EQ(IsCurveShorterThan(curve.get(), 1e-9), c.degenerate) << c.chord << " " << c.bulge;
  }
  // A tiny nearly flat arc becomes straight and is kept.
  const double chord = 5e-10, bulge = 3e-2;  // c·b = 1.5e-11, between the two limits
  GeoCurvePtr flat = NewArcFromBulge({0, 0}, {chord, 0}, -bulge);
  EXPECT_FALSE(IsCurveShorterThan(flat.get(), 1e-9));
  EXPECT_EQ(CurveArc(flat.get())->bulge, 0);
}

TEST_F(Contours, JoiningLinesAndArcs) {
  // A right angle with a gap of 1e-9: both lines reach their crossing.
  GeoCurvePtr a = NewLine({0, 0}, {1, 0}), b = NewLine({1 + 1e-9, 1e-9}, {1 + 1e-9, 1});
  JoinCurveEnds(a.get(), 1, b.get(), 1);
  EXPECT_NEAR(End(a.get()).x, 1 + 1e-9, 1e-15);
  EXPECT_NEAR(Start(b.get()).y, 0, 1e-15);
  EXPECT_EQ(End(a.get()).x, Start(b.get()).x);
  EXPECT_EQ(End(a.get()).y, Start(b.get()).y);

  // Collinear with a gap: the joint splits the gap by the lengths, outer ends kept.
  GeoCurvePtr c = NewLine({0, 0}, {3, 0}), d = NewLine({4, 0}, {5, 0});
  JoinCurveEnds(c.get(), 1, d.get(), 1);
  EXPECT_NEAR(End(c.get()).x, 3.75, 1e-12);
  EXPECT_NEAR(Start(d.get()).x, 3.75, 1e-12);
  EXPECT_EQ(Start(c.get()).x, 0);
  EXPECT_EQ(End(d.get()).x, 5);

  // A corner of two nearly straight sides that already meets stays where it is.
  GeoCurvePtr e = NewLine({0, 0}, {1, 0.0001}), f = NewLine({1, 0.0001}, {2, 0});
  JoinCurveEnds(e.get(), 1, f.get(), 1);
  EXPECT_NEAR(End(e.get()).y, 0.0001, 1e-15);
  EXPECT_NEAR(Start(f.get()).y, 0.0001, 1e-15);

  // A line and an arc tangent to it with a small gap: the arc keeps its far
  // end and tangent and is rebuilt to start on the line.
  GeoCurvePtr line = NewLine({-1, -1}, {0, -1});
  GeoCurvePtr arc = NewArcFromBulge({1e-9, -1}, {1, 0}, std::tan(M_PI / 8));
  JoinCurveEnds(line.get(), 1, arc.get(), 1);
  EXPECT_EQ(End(line.get()).x, Start(arc.get()).x);
  EXPECT_EQ(End(line.get()).y, Start(arc.get()).y);
  EXPECT_NEAR(Start(arc.get()).y, -1, 1e-12);
  EXPECT_NEAR(End(arc.get()).x, 1, 1e-15);
  EXPECT_NEAR(End(arc.get()).y, 0, 1e-15);

  // Two arcs of one circle meeting with a common tangent and a gap, one used backwards.
  GeoCurvePtr r1 = NewArcFromBulge({1, 0}, {0, 1}, std::tan(M_PI / 8));
  GeoCurvePtr r2 = NewArcFromBulge({-1, 0}, {-1e-9, 1}, -std::tan(M_PI / 8));
  JoinCurveEnds(r1.get(), 1, r2.get(), -1);
  EXPECT_NEAR(PointDistance(End(r1.get()), End(r2.get())), 0, 1e-15);
  EXPECT_NEAR(End(r1.get()).y, 1, 1e-9);
  EXPECT_NEAR(Start(r1.get()).x, 1, 1e-15);
  EXPECT_NEAR(Start(r2.get()).x, -1, 1e-15);
}

TEST_F(Contours, LineCrossingsForSplitting) {
  const GeoLine unit{0, 0, 1, 0};
  struct Case {
    GeoLine other;
    double a1, b1, a2, b2;
    int count;
    int order;
    double t1;
  } cases[] = {
      {unit, 0, 0.5, 0.5, 1, 1, -1, 0.5},              // identical, touching ranges
      {unit, 0, 0.6, 0.4, 1, 2, -2, 0.4},              // identical, overlapping
      {{0.5, -1, 0.5, 1}, 0, 1, 0, 1, 1, 1, 0.5},      // crossing
      {{0, 1, 1, 1}, 0, 1, 0, 1, 0, 0, 0},             // parallel apart
      {{0.5, 0, 2, 0}, 0, 1, 0, 1, 2, -2, 0.5},        // collinear overlap
      {{1, 0, 2, 0}, 0, 1, 0, 1, 1, -1, 1},            // collinear end to end
  };
  for (const Case& c : cases) {
    double t1[2], t2[2];
    GeoPoint p[2];
    int o[2];
    const int n = IntersectLinesForSplit(unit, c.a1, c.b1, c.other, c.a2, c.b2, false, t1, t2, p, o);
    ASSERT_EQ(n, c.count) << c.other.x0 << " " << c.other.y0;
    if (n == 0) continue;
    EXPECT_EQ(o[0], c.order);
    EXPECT_NEAR(t1[0], c.t1, 1e-12);
    if (n == 2) {
      EXPECT_LT(t1[0], t1[1]);
    }
  }
}

TEST_F(Contours, NormalisationAndGreedyChaining) {
  std::vector<GeoCurvePtr> sides;
  sides.push_back(NewLine({0, 0}, {1, 0}));
  sides.push_back(NewLine({1, 1e-10}, {1, 1}));
  sides.push_back(NewLine({1, 1}, {0, 1}));
  sides.push_back(NewLine({0, 1}, {0, 1e-10}));
  GeoContourPtr c(ContourOfCurves(std::move(sides)));
  EXPECT_NEAR(NormalizeContour(c.get(), 1e-7), 1e-10, 1e-15);
  for (GeoNode* n = c->edges->head; n; n = n->next) {
    GeoEdge* next = NextEdge(EdgeOf(n));
    GeoPoint e{}, s{};
    EdgeEndPoint(EdgeOf(n), &e);
    EdgeStartPoint(next, &s);
    EXPECT_EQ(e.x, s.x);
    EXPECT_EQ(e.y, s.y);
  }
  EXPECT_EQ(NormalizeContour(c.get(), 1e-7), 0);

  // Every joint apart, the closing one too, lines and arcs: each curve's box
  // is the one its final shape gives, though the joints at both its ends moved it.
  std::vector<GeoCurvePtr> loop;
  loop.push_back(NewLine({0, 0}, {2, 3e-8}));
  loop.push_back(NewArcFromBulge({2, -2e-8}, {3, 1.5}, 0.4));
  loop.push_back(NewLine({3 + 4e-8, 1.5}, {0.5, 2}));
  loop.push_back(NewArcFromBulge({0.5, 2 - 3e-8}, {-5e-8, 1e-8}, -0.3));
  GeoContourPtr ring(ContourOfCurves(std::move(loop)));
  EXPECT_GT(NormalizeContour(ring.get(), 1e-7), 0);
  for (void* d : GeoListRange(ring->edges)) {
    const GeoCurve* curve = static_cast<GeoEdge*>(d)->curve;
    GeoCurvePtr fresh = CopyCurve(curve);
    UpdateCurveBounds(fresh.get());
    EXPECT_EQ(curve->bounds.xmin, fresh->bounds.xmin);
    EXPECT_EQ(curve->bounds.ymin, fresh->bounds.ymin);
    EXPECT_EQ(curve->bounds.xmax, fresh->bounds.xmax);
    EXPECT_EQ(curve->bounds.ymax, fresh->bounds.ymax);
  }

  // Collinear lines of 10 and 1e-12 merge; of 10 and 5 they do not.
  std::vector<GeoCurvePtr> shortPair;
  shortPair.push_back(NewLine({0, 0}, {10, 0}));
  shortPair.push_back(NewLine({10, 0}, {10 + 1e-12, 0}));
  GeoContourPtr merged(ContourOfCurves(std::move(shortPair)));
  MergeContourEdges(merged->edges, 1e-9);
  EXPECT_EQ(EdgeCount(merged.get()), 1);
  std::vector<GeoCurvePtr> longPair;
  longPair.push_back(NewLine({0, 0}, {10, 0}));
  longPair.push_back(NewLine({10, 0}, {15, 0}));
  GeoContourPtr kept(ContourOfCurves(std::move(longPair)));
  MergeContourEdges(kept->edges, 1e-9);
  EXPECT_EQ(EdgeCount(kept.get()), 2);

  // (B->C), (B->A), (C->D): the second is prepended reversed, the third appended.
  GeoListPtr loose = NewGeoList();
  ListAppend(loose.get(), NewEdge(nullptr, NewLine({1, 0}, {2, 0}).release(), 1));
  ListAppend(loose.get(), NewEdge(nullptr, NewLine({1, 0}, {0, 0}).release(), 1));
  ListAppend(loose.get(), NewEdge(nullptr, NewLine({2, 0}, {3, 0}).release(), 1));
  GeoListPtr out = NewGeoList();
  EXPECT_TRUE(ChainEdgesGreedy(loose.get(), 1e-9, out.get()));
  ASSERT_EQ(out->count, 3);
  EXPECT_EQ(EdgeOf(out->head)->sense, -1);
  GeoPoint s{}, e{};
  EdgeStartPoint(EdgeOf(out->head), &s);
  EdgeEndPoint(EdgeOf(out->tail), &e);
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(e.x, 3);
  FreeGeoList(out.release(), FreeEdgeData);
}

// Curves of a closed polygon in random order and random directions.
GeoList* ShuffledPolygon(const std::vector<GeoPoint>& pts, const std::vector<double>& bulges, unsigned seed) {
  GeoList* curves = PolygonCurves(pts, bulges);
  std::vector<GeoCurve*> all;
  for (void* d : GeoListRange(curves)) all.push_back(static_cast<GeoCurve*>(d));
  ClearGeoList(curves);
  TestRandom rnd(seed);
  for (size_t i = all.size(); i > 1; --i) std::swap(all[i - 1], all[static_cast<size_t>(rnd.Uniform(0, i))]);
  for (GeoCurve* c : all) {
    if (rnd.Uniform(0, 1) < 0.5) {
      GeoArc* arc = CurveArc(c);
      GeoLine* line = CurveLine(c);
      if (line) *line = GeoLine{line->x1, line->y1, line->x0, line->y0};
      if (arc) *arc = GeoArc{arc->x1, arc->y1, -arc->bulge, arc->x0, arc->y0, 0};
    }
    ListAppend(curves, c);
  }
  return curves;
}

TEST_F(Contours, ChainingShuffledCurves) {
  std::vector<GeoPoint> pts;
  std::vector<double> bulges;
  for (int i = 0; i < 12; ++i) {
    pts.push_back({3 * std::cos(2 * M_PI * i / 12), 2 * std::sin(2 * M_PI * i / 12)});
    bulges.push_back(i % 3 == 0 ? 0.2 : 0);
  }
  double expected = 0;
  {
    GeoRegionPtr reference(PolygonRegion(pts, bulges));
    ASSERT_TRUE(reference);
    expected = RegionArea(reference.get());
  }
  for (unsigned seed = 1; seed <= 10; ++seed) {
    GeoList* curves = ShuffledPolygon(pts, bulges, seed);
    GeoContourListPtr contours(ChainCurves(nullptr, curves, nullptr, false, 1e-7));
    EXPECT_EQ(curves->count, 0);
    ASSERT_EQ(contours->count, 1);
    GeoContour* c = ContourOf(contours->head);
    EXPECT_EQ(c->closed, 1);
    EXPECT_EQ(EdgeCount(c), 12);
    EXPECT_NEAR(std::fabs(ContourSignedArea(c)), expected, 1e-12);
    FreeGeoList(curves, FreeCurveData);
  }

  // A loop with one gap beyond the tolerance is one open chain; with the
  // keep-open flag its curves come back in edge order.
  GeoList* gap = PolygonCurves({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  GeoLine* last = CurveLine(static_cast<GeoCurve*>(ListLastData(gap)));
  last->y1 = 0.01;
  UpdateCurveBounds(static_cast<GeoCurve*>(ListLastData(gap)));
  GeoContourListPtr none(ChainCurves(nullptr, gap, nullptr, true, 1e-7));
  EXPECT_EQ(none->count, 0);
  EXPECT_EQ(gap->count, 4);
  GeoContourListPtr openChain(ChainCurves(nullptr, gap, nullptr, false, 1e-7));
  ASSERT_EQ(openChain->count, 1);
  EXPECT_EQ(ContourOf(openChain->head)->closed, 0);
  EXPECT_EQ(EdgeCount(ContourOf(openChain->head)), 4);
  FreeGeoList(gap, FreeCurveData);

  // A full circle chains as its two halves, a polyline as its segments.
  GeoListPtr mixed = NewGeoList();
  ListAppend(mixed.get(), NewCircle({10, 0}, 1).release());
  const GeoPoint tri[] = {{0, 0}, {1, 0}, {0, 1}, {0, 0}};
  ListAppend(mixed.get(), NewPolylineFromPoints(tri, 4).release());
  GeoContourListPtr two(ChainCurves(nullptr, mixed.get(), nullptr, false, 1e-7));
  ASSERT_EQ(two->count, 2);
  std::vector<int> edges{EdgeCount(ContourOf(two->head)), EdgeCount(ContourOf(two->tail))};
  std::sort(edges.begin(), edges.end());
  EXPECT_EQ(edges, (std::vector<int>{2, 3}));

  // Equally near ends: the earlier curve, and the forward code on a tie.
  GeoListPtr ties = NewGeoList();
  GeoCurvePtr first = NewLine({1, 0}, {1, 0}), second = NewLine({1, 0}, {2, 0});
  ListAppend(ties.get(), first.get());
  ListAppend(ties.get(), second.get());
  int code = -1;
  double dist = -1;
  GeoNode* best = FindNearestCurveEnd(ties.get(), {-5, 0}, {1, 0}, nullptr, nullptr, &dist, &code);
  EXPECT_EQ(best, ties->head);
  EXPECT_EQ(code, kChainEndToCurveStart);
  EXPECT_EQ(dist, 0);
  ClearGeoList(ties.get());
}

// Long lists go through an end-point grid; it must place the same curves in
// the same order and senses as the plain scan, ties included: the squares of
// the grid share their corners, so several curve ends meet at one point.
TEST_F(Contours, IndexedChainingMatchesTheScan) {
  auto make = [] {
    GeoList* curves = NewGeoList().release();
    for (int k = 0; k < 36; ++k) PolygonCurves(Rect(k % 6, k / 6, k % 6 + 1, k / 6 + 1), {}, curves);
    std::vector<GeoCurve*> all;
    for (void* d : GeoListRange(curves)) all.push_back(static_cast<GeoCurve*>(d));
    ClearGeoList(curves);
    TestRandom rnd(99);
    for (size_t i = all.size(); i > 1; --i) std::swap(all[i - 1], all[static_cast<size_t>(rnd.Uniform(0, i))]);
    for (GeoCurve* c : all) ListAppend(curves, c);
    return curves;
  };
  auto describe = [](const GeoContour* c) {
    std::vector<double> v;
    for (void* d : GeoListRange(c->edges)) {
      GeoPoint s{}, e{};
      EdgeStartPoint(static_cast<GeoEdge*>(d), &s);
      EdgeEndPoint(static_cast<GeoEdge*>(d), &e);
      v.insert(v.end(), {s.x, s.y, e.x, e.y, double(static_cast<GeoEdge*>(d)->sense)});
    }
    return v;
  };
  GeoList* fast = make();
  ASSERT_GT(fast->count, 64);
  GeoContourListPtr indexed(ChainCurves(nullptr, fast, nullptr, false, 1e-7));
  GeoList* slow = make();
  std::vector<std::vector<double>> scanned;
  while (slow->count > 0) {
    GeoContourPtr c(BuildChain(nullptr, slow, nullptr, 1e-7));
    ASSERT_TRUE(c);
    scanned.push_back(describe(c.get()));
  }
  std::vector<std::vector<double>> fromIndex;
  for (void* d : GeoListRange(indexed.get())) fromIndex.push_back(describe(static_cast<GeoContour*>(d)));
  // Closed contours come first in the chained result; here every chain closes.
  EXPECT_EQ(fromIndex, scanned);
  FreeGeoList(fast, FreeCurveData);
  FreeGeoList(slow, FreeCurveData);
}

// The chaining as the plain greedy search would do it, step by step with
// FindNearestCurveEnd: the reference for the shortcuts of ChainCurves.
GeoList* ChainBySearch(GeoList* curves, double tol) {
  GeoListPtr closed = NewGeoList(), open = NewGeoList();
  while (curves->count > 0) {
    GeoContour* c = NewContour(nullptr, NewGeoList().release());
    GeoPoint cs{}, ce{};
    auto* first = static_cast<GeoCurve*>(ListFirstData(curves));
    if (AttachCurveToChain(c, first, &cs, &ce, nullptr, nullptr, -1, tol)) {
      ListRemoveHead(curves);
      while (!(PointDistance(cs, ce) <= tol) && curves->count > 0) {
        GeoPoint s{}, e{};
        double d = 0;
        int code = -1;
        GeoNode* node = FindNearestCurveEnd(curves, cs, ce, &s, &e, &d, &code);
        if (!node || d > tol) break;
        if (!AttachCurveToChain(c, static_cast<GeoCurve*>(node->data), &cs, &ce, &s, &e, code, tol)) break;
        ListRemoveNode(curves, node);
      }
    }
    if (EdgeCount(c) == 0) {
      FreeContour(c);
      FreeCurve(first);
      ListRemoveHead(curves);
      continue;
    }
    NormalizeContour(c, tol);
    ListAppend(c->closed ? closed.get() : open.get(), c);
  }
  ListConcat(closed.get(), open.get());
  return closed.release();
}

// ChainCurves takes the list's next curve without a search when one of its
// ends lies exactly on an end of the chain. Each case gives the same
// contours as the search, curve for curve, sense for sense and bit for bit,
// for short lists (scanned), long ones (the end grid) and BuildChain alone.
TEST_F(Contours, NextCurveShortcutChainsAsTheSearch) {
  const double tol = 1e-7;
  const double nan = std::nan("");
  using Ends = std::vector<std::pair<GeoPoint, GeoPoint>>;
  // Squares side by side, each in order, for the lists long enough for the grid.
  Ends row;
  for (int k = 0; k < 8; ++k)
    for (int i = 0; i < 4; ++i) {
      const std::vector<GeoPoint> r = Rect(2 * k, 0, 2 * k + 1, 1);
      row.push_back({r[i], r[(i + 1) % 4]});
    }
  Ends rowReversed;
  for (auto it = row.rbegin(); it != row.rend(); ++it) rowReversed.push_back({it->second, it->first});
  const struct {
    const char* name;
    Ends ends;
  } cases[] = {
      {"in order", {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}, {{0, 1}, {0, 0}}}},
      {"each reversed, met at the chain's start",
       {{{1, 0}, {0, 0}}, {{1, 1}, {1, 0}}, {{0, 1}, {1, 1}}, {{0, 0}, {0, 1}}}},
      {"mixed senses", {{{0, 0}, {1, 0}}, {{1, 1}, {1, 0}}, {{1, 1}, {0, 1}}, {{0, 0}, {0, 1}}}},
      {"the next curve ties with a later one at the joint",
       {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 0}, {2, 0}}, {{1, 1}, {0, 0}}, {{2, 0}, {1, 0}}}},
      {"a later curve meets both ends of the chain",
       {{{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{1, 0}, {0, 0}}, {{0, 1}, {1, 0}}}},
      {"two loops through one point close one after the other",
       {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0}}, {{0, 0}, {-1, 0}}, {{-1, 0}, {-1, -1}}, {{-1, -1}, {0, 0}}}},
      {"a vertex within the tolerance of the start closes the chain early",
       {{{0, 0}, {1, 0}}, {{1, 0}, {5e-8, 0}}, {{5e-8, 0}, {0, 1}}, {{0, 1}, {0, 0}}}},
      {"a zero-length curve at a joint", {{{0, 0}, {1, 0}}, {{1, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0}}}},
      {"signed zeros", {{{0.0, 0.0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {-0.0, 1}}, {{-0.0, 1}, {-0.0, -0.0}}}},
      {"the next curve only near, a later one exact",
       {{{0, 0}, {1, 0}}, {{1, 3e-8}, {1, 1}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0}}, {{1, 1}, {1, 2}}}},
      {"an end that is not a number", {{{0, 0}, {1, 0}}, {{1, 0}, {nan, 1}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0}}}},
      {"a gap leaves an open chain", {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0.5}}, {{0, 1}, {0, 0}}}},
      {"squares in order, grid", row},
      {"squares reversed, grid", rowReversed},
  };
  auto make = [](const Ends& ends) {
    GeoList* curves = NewGeoList().release();
    for (const auto& [a, b] : ends) ListAppend(curves, NewLine(a, b).release());
    return curves;
  };
  // Each edge: the place of its curve in the list made, its sense, and its
  // final ends in hexadecimal; the contours' closed flags.
  auto describe = [](const GeoList* contours, const std::vector<const GeoCurve*>& made) {
    std::vector<std::string> out;
    for (void* cd : GeoListRange(contours)) {
      const auto* c = static_cast<const GeoContour*>(cd);
      out.push_back("closed " + std::to_string(c->closed));
      for (void* ed : GeoListRange(c->edges)) {
        const auto* e = static_cast<const GeoEdge*>(ed);
        const GeoLine* l = CurveLine(e->curve);
        char text[200];
        std::snprintf(text, sizeof text, "%d %d %a %a %a %a", int(std::find(made.begin(), made.end(), e->curve) - made.begin()),
                      e->sense, l->x0, l->y0, l->x1, l->y1);
        out.push_back(text);
      }
    }
    return out;
  };
  auto curvesOf = [](const GeoList* list) {
    std::vector<const GeoCurve*> v;
    for (void* d : GeoListRange(list)) v.push_back(static_cast<const GeoCurve*>(d));
    return v;
  };
  // Each case also with far squares after it, enough for the grid.
  std::vector<std::pair<std::string, Ends>> runs;
  for (const auto& test : cases) {
    runs.push_back({test.name, test.ends});
    Ends padded = test.ends;
    for (int k = 0; k < 4; ++k) {
      const std::vector<GeoPoint> r = Rect(1000 + 2 * k, 0, 1001 + 2 * k, 1);
      for (int i = 0; i < 4; ++i) padded.push_back({r[i], r[(i + 1) % 4]});
    }
    runs.push_back({std::string(test.name) + ", with far squares", padded});
  }
  for (const auto& [name, ends] : runs) {
    const struct {
      const char* name;
      const Ends& ends;
    } test{name.c_str(), ends};
    GeoList* reference = make(test.ends);
    const auto referenceCurves = curvesOf(reference);
    GeoContourListPtr expected(ChainBySearch(reference, tol));
    const auto want = describe(expected.get(), referenceCurves);

    GeoList* chained = make(test.ends);
    const auto chainedCurves = curvesOf(chained);
    GeoContourListPtr got(ChainCurves(nullptr, chained, nullptr, false, tol));
    EXPECT_EQ(describe(got.get(), chainedCurves), want) << test.name;

    // BuildChain one chain after another, as ChainCurves without the grid.
    GeoList* built = make(test.ends);
    const auto builtCurves = curvesOf(built);
    GeoContourListPtr closed(NewGeoList().release()), open(NewGeoList().release());
    while (built->count > 0) {
      GeoContour* c = BuildChain(nullptr, built, nullptr, tol);
      if (!c) {
        FreeCurve(static_cast<GeoCurve*>(ListFirstData(built)));
        ListRemoveHead(built);
        continue;
      }
      ListAppend(c->closed ? closed.get() : open.get(), c);
    }
    ListConcat(closed.get(), open.get());
    EXPECT_EQ(describe(closed.get(), builtCurves), want) << test.name;
    FreeGeoList(reference, FreeCurveData);
    FreeGeoList(chained, FreeCurveData);
    FreeGeoList(built, FreeCurveData);
  }
}

// The chaining and the edge queries read a line's ends in place: they must
// be the ends GetCurveStartPoint, GetCurveEndPoint and GetCurvePoint give,
// to the bit and the sign of zero, for whole lines and parts of lines,
// either way round, with zeros of either sign and with ends that are not
// numbers.
TEST_F(Contours, ChainingReadsLineEndsAsTheCurveQueries) {
  const double nan = std::nan("");
  const struct {
    GeoPoint a, b;
    double t0, t1;
  } lines[] = {
      {{-0.0, 0.0}, {1, -0.0}, 0, 1},     {{0.1, 0.7}, {3.3, -2.9}, 0.25, 0.8}, {{-0.0, -0.0}, {-0.0, 5}, 0, 0.5},
      {{1e-300, 3}, {-1e300, 2}, 0.3, 1}, {{nan, 1}, {2, 2}, 0, 1},            {{1, 1}, {2, nan}, 0.1, 0.9},
  };
  auto bits = [](const GeoPoint& p) {
    char text[80];
    std::snprintf(text, sizeof text, "%a %a", p.x, p.y);
    return std::string(text);
  };
  for (const auto& l : lines) {
    GeoCurvePtr curve = NewLine(l.a, l.b);
    curve->start.t = l.t0;
    curve->end.t = l.t1;
    GeoPoint wantS{}, wantE{}, gotS{}, gotE{};
    ASSERT_TRUE(GetCurveStartPoint(curve.get(), &wantS) && GetCurveEndPoint(curve.get(), &wantE));
    GeoListPtr list = NewGeoList();
    ListAppend(list.get(), curve.get());
    ASSERT_TRUE(FindNearestCurveEnd(list.get(), {0, 0}, {0, 0}, &gotS, &gotE, nullptr, nullptr));
    EXPECT_EQ(bits(gotS), bits(wantS)) << bits(l.a) << " " << l.t0;
    EXPECT_EQ(bits(gotE), bits(wantE)) << bits(l.b) << " " << l.t1;
    ClearGeoList(list.get());
    // An edge's ends, either way round, as GetCurvePoint gives them.
    for (int sense : {1, -1}) {
      GeoEdge edge{};
      edge.curve = curve.get();
      edge.sense = sense;
      GeoPoint s{}, e{}, ps{}, pe{};
      ASSERT_TRUE(EdgeStartPoint(&edge, &s) && EdgeEndPoint(&edge, &e));
      ASSERT_TRUE(GetCurvePoint(curve.get(), sense > 0 ? curve->start : curve->end, &ps) &&
                  GetCurvePoint(curve.get(), sense > 0 ? curve->end : curve->start, &pe));
      EXPECT_EQ(bits(s), bits(ps)) << sense << " " << bits(l.a) << " " << l.t0;
      EXPECT_EQ(bits(e), bits(pe)) << sense << " " << bits(l.b) << " " << l.t1;
    }
  }
}

// Result loops that pass twice through one point are cut there into loops
// of their own, whether the loop has few edges or many (each side then cut
// into twenty), and only where the two visits come within the tolerance.
TEST_F(Contours, PinchedLoopsAreCutApartWhereTheyMeetThemselves) {
  const double tol = 1e-6;
  // The second visit of the pinch point (1, 1) is moved right by `gap`.
  auto figureEight = [](double gap) {
    return std::vector<GeoPoint>{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1 + gap, 1}, {0, 1}};
  };
  // Three unit squares in a row of touching corners, (1, 1) and (2, 1).
  const std::vector<GeoPoint> threeLobes{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 0}, {3, 0},
                                         {3, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}};
  struct Case {
    const char* name;
    std::vector<GeoPoint> ring;
    int cuts;  // each side cut into this many edges
    int loops;
    double area;  // of each loop
  };
  const Case cases[] = {
      {"figure eight", figureEight(0), 1, 2, 1},
      {"figure eight, many edges", figureEight(0), 20, 2, 1},
      {"figure eight, visits within the tolerance", figureEight(0.5 * tol), 1, 2, 1},
      {"figure eight, many edges, visits within the tolerance", figureEight(0.5 * tol), 20, 2, 1},
      {"figure eight, visits apart", figureEight(3 * tol), 1, 1, 2},
      {"figure eight, many edges, visits apart", figureEight(3 * tol), 20, 1, 2},
      {"three lobes", threeLobes, 1, 3, 1},
      {"three lobes, many edges", threeLobes, 20, 3, 1},
  };
  for (const Case& t : cases) {
    std::vector<GeoCurvePtr> curves;
    for (size_t i = 0; i < t.ring.size(); ++i) {
      const GeoPoint a = t.ring[i], b = t.ring[(i + 1) % t.ring.size()];
      for (int k = 0; k < t.cuts; ++k) {
        const double u0 = double(k) / t.cuts, u1 = double(k + 1) / t.cuts;
        curves.push_back(NewLine({a.x + u0 * (b.x - a.x), a.y + u0 * (b.y - a.y)},
                                 {a.x + u1 * (b.x - a.x), a.y + u1 * (b.y - a.y)}));
      }
    }
    GeoContourListPtr contours(NewGeoList().release());
    ListAppend(contours.get(), ContourOfCurves(std::move(curves)));
    SplitPinchedContours(contours.get(), tol);
    ASSERT_EQ(contours->count, t.loops) << t.name;
    for (void* d : GeoListRange(contours.get())) {
      auto* c = static_cast<GeoContour*>(d);
      EXPECT_TRUE(UpdateClosedFlag(c)) << t.name;
      EXPECT_NEAR(ContourSignedArea(c), t.area, 1e-5) << t.name;
    }
  }
}

TEST_F(Contours, OrientationFromChordsNeverContradictsTheArea) {
  // A 4 x 1 rectangle, both ways round, its sides arcs of every bulge up to
  // half circles: where the arcs can turn the sign the chords must not decide.
  int decided = 0;
  for (double b = -1; b <= 1; b += 0.125)
    for (bool reversed : {false, true}) {
      std::vector<GeoPoint> p = Rect(0, 0, 4, 1);
      if (reversed) std::reverse(p.begin(), p.end());
      std::vector<GeoCurvePtr> sides;
      for (size_t i = 0; i < p.size(); ++i)
        sides.push_back(b == 0 ? NewLine(p[i], p[(i + 1) % p.size()]) : NewArcFromBulge(p[i], p[(i + 1) % p.size()], b));
      GeoContourPtr c(ContourOfCurves(std::move(sides)));
      ASSERT_TRUE(UpdateClosedFlag(c.get()));
      const int side = ChordContourOrientation(c.get());
      if (side < 0) continue;
      EXPECT_EQ(side, ContourOrientation(c.get())) << b << " " << reversed;
      ++decided;
    }
  EXPECT_GE(decided, 6);  // the nearly straight ones at least
  // Two half circles: no chord area at all.
  std::vector<GeoCurvePtr> halves;
  halves.push_back(NewArcFromBulge({0, 0}, {2, 0}, 1));
  halves.push_back(NewArcFromBulge({2, 0}, {0, 0}, 1));
  GeoContourPtr circle(ContourOfCurves(std::move(halves)));
  ASSERT_TRUE(UpdateClosedFlag(circle.get()));
  EXPECT_EQ(ChordContourOrientation(circle.get()), -1);
  EXPECT_NE(ContourOrientation(circle.get()), 2);
}

TEST_F(Contours, NestingIntoRegions) {
  // Square, hole and island, drawn in mixed directions: two regions.
  GeoList* curves = PolygonCurves(Rect(0, 0, 10, 10));
  std::vector<GeoPoint> hole = Rect(2, 2, 8, 8);
  std::reverse(hole.begin(), hole.end());
  PolygonCurves(hole, {}, curves);
  PolygonCurves(Rect(4, 4, 6, 6), {}, curves);
  GeoRegionListPtr regions(BuildOrientedContours(curves, nullptr, 1e-7, nullptr));
  FreeGeoList(curves, FreeCurveData);
  ASSERT_EQ(regions->count, 2);
  const GeoRegion* outer = RegionOf(regions->head);
  const GeoRegion* island = RegionOf(regions->tail);
  ASSERT_EQ(outer->contours->count, 2);
  EXPECT_EQ(island->contours->count, 1);
  EXPECT_EQ(ContourOrientation(ContourOf(outer->contours->head)), 0);
  EXPECT_EQ(ContourOrientation(ContourOf(outer->contours->tail)), 1);
  EXPECT_EQ(ContourOrientation(ContourOf(island->contours->head)), 0);
  EXPECT_NEAR(RegionArea(outer), 64, 1e-9);
  EXPECT_NEAR(RegionArea(island), 4, 1e-9);
  for (void* d : GeoListRange(outer->contours)) EXPECT_EQ(static_cast<GeoContour*>(d)->owner, outer);

  // Two separate squares: the one reaching farther right first.
  GeoList* pair = PolygonCurves(Rect(0, 0, 1, 1));
  PolygonCurves(Rect(3, 0, 4, 1), {}, pair);
  GeoRegionListPtr two(BuildOrientedContours(pair, nullptr, 1e-7, nullptr));
  ASSERT_EQ(two->count, 2);
  EXPECT_NEAR(ContourOf(RegionOf(two->head)->contours->head)->bounds.xmax, 4, 1e-12);

  // One region from curves: the right square; the left one's curves come back.
  FreeGeoList(pair, FreeCurveData);
  pair = PolygonCurves(Rect(0, 0, 1, 1));
  PolygonCurves(Rect(3, 0, 4, 1), {}, pair);
  GeoRegionPtr right(BuildRegionFromCurves(pair, nullptr, 1e-7));
  ASSERT_TRUE(right);
  EXPECT_EQ(right->contours->count, 1);
  EXPECT_NEAR(ContourOf(right->contours->head)->bounds.xmin, 3, 1e-12);
  EXPECT_EQ(pair->count, 4);
  FreeGeoList(pair, FreeCurveData);

  // Open chains never reach the result.
  GeoList* openCurves = PolygonCurves({{0, 0}, {1, 0}, {1, 1}});
  FreeCurve(static_cast<GeoCurve*>(ListLastData(openCurves)));
  ListRemoveTail(openCurves);
  GeoRegionListPtr empty(BuildOrientedContours(openCurves, nullptr, 1e-7, nullptr));
  EXPECT_EQ(empty->count, 0);
  FreeGeoList(openCurves, FreeCurveData);
}

// OrientAndNestContours keeps each contour's area from before it turns the
// contour about and uses it when the contour is turned back into a hole. The
// regions must be those of turning every contour with SetContourOrientation
// and nesting them with NestContours: loops of either direction, holes of
// one size in a column (their keys' areas found by the sort), a sliver of
// less area than the tolerance, an island in a hole, open chains between
// them and a contour flagged closed whose ends do not meet.
TEST_F(Contours, OrientingAndNestingAsSetOrientationThenNest) {
  auto loop = [](std::vector<GeoPoint> pts, bool reversed) {
    if (reversed) std::reverse(pts.begin(), pts.end());
    std::vector<GeoCurvePtr> sides;
    for (size_t i = 0; i < pts.size(); ++i) sides.push_back(NewLine(pts[i], pts[(i + 1) % pts.size()]));
    return ContourOfCurves(std::move(sides));
  };
  auto make = [&] {
    GeoList* contours = NewGeoList().release();
    ListAppend(contours, loop(Rect(0, 0, 30, 30), true));
    for (int k = 0; k < 4; ++k) ListAppend(contours, loop(Rect(2, 2 + 5 * k, 4, 4 + 5 * k), k % 2 == 0));
    std::vector<GeoCurvePtr> open;
    open.push_back(NewLine({40, 0}, {41, 0}));
    open.push_back(NewLine({41, 0}, {41, 1}));
    ListAppend(contours, ContourOfCurves(std::move(open)));
    ListAppend(contours, loop({{10, 10}, {20, 10}, {20, 10 + 1e-13}}, false));
    ListAppend(contours, loop(Rect(10, 12, 20, 20), false));
    ListAppend(contours, loop(Rect(12, 14, 18, 18), true));
    GeoContour* unmet = loop({{22, 2}, {26, 2}, {26, 6}, {22, 6}}, true);
    GeoLine* last = CurveLine(EdgeOf(unmet->edges->tail)->curve);
    last->y1 += 1e-3;
    UpdateCurveBounds(EdgeOf(unmet->edges->tail)->curve);
    unmet->closed = 1;
    ListAppend(contours, unmet);
    return contours;
  };
  auto describe = [](const GeoList* regions) {
    std::vector<std::string> out;
    for (void* rd : GeoListRange(regions)) {
      out.push_back("region");
      for (void* cd : GeoListRange(static_cast<GeoRegion*>(rd)->contours)) {
        const auto* c = static_cast<const GeoContour*>(cd);
        out.push_back("contour " + std::to_string(c->closed));
        for (void* ed : GeoListRange(c->edges)) {
          const auto* e = static_cast<const GeoEdge*>(ed);
          const GeoLine* l = CurveLine(e->curve);
          char text[160];
          std::snprintf(text, sizeof text, "%d %d %a %a %a %a", e->sense, e->joint, l->x0, l->y0, l->x1, l->y1);
          out.push_back(text);
        }
      }
    }
    return out;
  };
  GeoRegionListPtr fast(OrientAndNestContours(make(), nullptr));
  GeoList* contours = make();
  for (void* d : GeoListRange(contours)) SetContourOrientation(static_cast<GeoContour*>(d), true);
  GeoRegionListPtr plain(NestContours(contours, nullptr));
  FreeGeoList(contours, FreeContourData);
  ASSERT_GE(plain->count, 2);
  EXPECT_EQ(describe(fast.get()), describe(plain.get()));
}

}  // namespace
