/*
 * Checks curve intersection from the closed forms for lines and circles up to the calls that take
 * whole curves. The closed forms and IntersectCurvePair treat lines and arcs as extended to their
 * full line or circle, while IntersectCurves keeps the hits inside both curves' ranges and
 * resolves coincident stretches into their ends. Hits are appended to a list supplied by the
 * caller, and each carries a parameter on both curves, so the tests evaluate both and compare with
 * the stored point. Random polylines are finally compared with a plain double loop.
 */
#include "geometry/kernel/geo_curve_intersect.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_bulge_intersect.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_line_arc_intersect.h"
#include "geometry/kernel/geo_polyline_intersect.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vertex_array.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

using Intersect = GeoToleranceTest;

// The list holds untyped pointers to hits. They are copied out by value, so the result can be
// indexed and kept apart from the list.
std::vector<GeoHit> Hits(const GeoList* list) {
  std::vector<GeoHit> out;
  for (void* d : GeoListRange(list)) out.push_back(*static_cast<GeoHit*>(d));
  return out;
}

// release() hands the raw list from one smart pointer type to the other, so it has a single owner
// throughout.
GeoHitListPtr NewHitList() { return GeoHitListPtr(NewGeoList().release()); }

TEST_F(Intersect, ClosedFormLinesAndCircles) {
  double t1[4], t2[4];
  GeoPoint p[4];
  int o[4];
  // The flags start at 9 so that a 0 found afterwards proves the call wrote it.
  std::uint8_t f[4] = {9, 9, 9, 9};
  ASSERT_EQ(IntersectLineLine({0, 0, 2, 2}, {0, 2, 2, 0}, t1, t2, p, o, f), 1);
  EXPECT_DOUBLE_EQ(t1[0], 0.5);
  EXPECT_DOUBLE_EQ(t2[0], 0.5);
  EXPECT_DOUBLE_EQ(p[0].x, 1);
  EXPECT_EQ(o[0], 1);
  EXPECT_EQ(f[0], 0);
  EXPECT_EQ(IntersectLineLine({0, 0, 2, 0}, {0, 1, 2, 1}, t1, t2, p, o, f), 0);
  // The segments cover x 0 to 2 and 3 to 5 and do not touch, yet the answer is -1: this form
  // compares the infinite lines. Parallel lines that are apart give 0, as above.
  EXPECT_EQ(IntersectLineLine({0, 0, 2, 0}, {3, 0, 5, 0}, t1, t2, p, o, f), -1);

  const GeoArc unit{1, 0, 1, -1, 0, 0};  // the unit circle's upper half, stored for a full circle
  // The line y = 1 touches the top of the circle, halfway along the stored half. A tangent point
  // is one hit of order 2, where a plain crossing has order 1.
  ASSERT_EQ(IntersectLineArc({-2, 1, 2, 1}, unit, t1, t2, p, o, f), 1);
  EXPECT_EQ(o[0], 2);
  EXPECT_NEAR(p[0].x, 0, 1e-12);
  EXPECT_NEAR(t2[0], 0.5, 1e-12);
  // The crossings are at x = 0.866 and x = -0.866. On a line from -2 to 2 that is t 0.717 and
  // 0.283, and the larger one comes first.
  ASSERT_EQ(IntersectLineArc({-2, 0.5, 2, 0.5}, unit, t1, t2, p, o, f), 2);
  EXPECT_GT(t1[0], t1[1]);  // the first candidate lies further along the line
  EXPECT_NEAR(p[0].x, std::sqrt(0.75), 1e-12);
  // The line passes below the stored half, so both crossings get parameters between 1 and 2.
  ASSERT_EQ(IntersectLineArc({-2, -0.5, 2, -0.5}, unit, t1, t2, p, o, f), 2);
  EXPECT_GT(t2[0], 1);  // on the complement
  EXPECT_LT(t2[0], 2);

  struct CircleCase {
    GeoPoint c2;
    double r2;
    int count;
    int order;
    GeoPoint first;
  } circles[] = {
      {{1, 0}, 1, 2, 1, {0.5, std::sqrt(3) / 2}},  // the first lies left of the centre line
      {{2, 0}, 1, 1, 2, {1, 0}},
      {{0, 0}, 2, 0, 0, {0, 0}},
      {{0, 0}, 1, -1, 0, {0, 0}},
      {{5, 0}, 1, 0, 0, {0, 0}},
  };
  for (const CircleCase& c : circles) {
    // The second circle is built like the first: its upper half from the right end to the left,
    // with bulge 1.
    const GeoArc other{c.c2.x + c.r2, c.c2.y, 1, c.c2.x - c.r2, c.c2.y, 0};
    // Reset in each round, otherwise a 0 left by the round before would hide a flag that was not
    // written.
    f[0] = f[1] = 9;
    const int n = IntersectArcArc(unit, other, t1, t2, p, o, f);
    ASSERT_EQ(n, c.count) << c.c2.x << " " << c.r2;
    if (n > 0) {
      EXPECT_EQ(o[0], c.order);
      EXPECT_NEAR(p[0].x, c.first.x, 1e-9);
      EXPECT_NEAR(p[0].y, c.first.y, 1e-9);
      EXPECT_EQ(f[0], 0);
      GeoPoint on1 = ArcPointAt(unit, t1[0]), on2 = ArcPointAt(other, t2[0]);
      EXPECT_NEAR(PointDistance(on1, p[0]), 0, 1e-9);
      EXPECT_NEAR(PointDistance(on2, p[0]), 0, 1e-9);
    }
  }
}

TEST_F(Intersect, DriverTable) {
  struct Case {
    const char* name;
    GeoCurvePtr a, b;
    int pair;      // IntersectCurvePair
    int clipped;   // IntersectCurves
    int order;     // of the first clipped hit
    GeoPoint at;   // its point
  };
  std::vector<Case> cases;
  cases.push_back({"crossing lines", NewLine({0, 0}, {2, 2}), NewLine({0, 2}, {2, 0}), 1, 1, 1, {1, 1}});
  // The extended lines meet at (2, 0), but the first ends at x 1, so the pair has one hit and the
  // clipped result none.
  cases.push_back({"crossing only when extended", NewLine({0, 0}, {1, 0}), NewLine({2, -1}, {2, 1}), 1, 0, 0, {}});
  // Both lie on one line, which the pair call reports as -1. Clipping then returns the two ends of
  // the shared stretch, (1, 0) and (2, 0), with order -2; a stretch that shrinks to one point
  // gives a single hit of order -1, as in the next case.
  cases.push_back({"collinear overlap", NewLine({0, 0}, {2, 0}), NewLine({1, 0}, {3, 0}), -1, 2, -2, {1, 0}});
  cases.push_back({"end to end", NewLine({0, 0}, {1, 0}), NewLine({1, 0}, {3, 0}), -1, 1, -1, {1, 0}});
  cases.push_back({"identical circles", NewCircle({0, 0}, 1), NewCircle({0, 0}, 1), -1, 2, -2, {1, 0}});
  // The first arc covers 0 to 180 degrees and the second 90 to 270, so they share 90 to 180 and
  // the first hit is at (0, 1).
  cases.push_back({"arcs sharing a quarter", NewArc({0, 0}, 1, 0, M_PI, 1), NewArc({0, 0}, 1, M_PI / 2, M_PI, 1), -1,
                   2, -2, {0, 1}});
  cases.push_back({"arcs end to end", NewArc({0, 0}, 1, 0, M_PI, 1), NewArc({0, 0}, 1, M_PI, M_PI / 2, 1), -1, 1, -1,
                   {-1, 0}});
  cases.push_back({"concentric circles", NewCircle({0, 0}, 1), NewCircle({0, 0}, 0.5), 0, 0, 0, {}});
  cases.push_back({"tangent line", NewLine({-2, 1}, {2, 1}), NewCircle({0, 0}, 1), 1, 1, 2, {0, 1}});
  cases.push_back({"circle pair", NewCircle({0, 0}, 1), NewCircle({1, 0}, 1), 2, 2, 1, {0.5, std::sqrt(3) / 2}});
  // The circles cross at 60 degrees above and below the x axis, while the arc stops at 45.
  cases.push_back({"arc misses", NewArc({0, 0}, 1, 0, M_PI / 4, 1), NewCircle({1, 0}, 1), 2, 0, 0, {}});
  cases.push_back({"disjoint boxes", NewLine({0, 0}, {1, 1}), NewLine({5, 5}, {6, 4}), 1, 0, 0, {}});
  const GeoPoint tent[] = {{0, 0}, {1, 1}, {2, 0}};
  // The line passes through the tip, which belongs to both segments of the tent. Each segment
  // finds it, and the two findings must merge into one hit.
  cases.push_back({"polyline vertex once", NewPolylineFromPoints(tent, 3), NewLine({1, -1}, {1, 2}), 1, 1, 1, {1, 1}});
  cases.push_back({"line then polyline", NewLine({1, -1}, {1, 2}), NewPolylineFromPoints(tent, 3), 1, 1, 1, {1, 1}});
  const GeoPoint flat[] = {{0, 0}, {2, 0}, {3, 1}};
  const GeoPoint shared[] = {{1, 0}, {4, 0}};
  // With a polyline the pair call already works segment by segment within their ends, so an
  // overlap gives its two end hits, (1, 0) and (2, 0), and not -1.
  cases.push_back(
      {"polyline overlap", NewPolylineFromPoints(flat, 3), NewPolylineFromPoints(shared, 2), 2, 2, -2, {1, 0}});
  const GeoPoint across[] = {{-2, 0.2}, {2, 0.2}};
  cases.push_back({"polyline and circle", NewPolylineFromPoints(across, 2), NewCircle({0, 0}, 1), 2, 2, 1,
                   {-std::sqrt(1 - 0.04), 0.2}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.a && c.b);
    GeoHitListPtr pair = NewHitList(), clipped = NewHitList();
    EXPECT_EQ(IntersectCurvePair(c.a.get(), c.b.get(), pair.get()), c.pair);
    // A result of -1 is a statement about the carriers and must leave the list untouched.
    if (c.pair < 0) {
      EXPECT_EQ(pair->count, 0);
    }
    const int n = IntersectCurves(c.a.get(), c.b.get(), clipped.get());
    EXPECT_EQ(n, c.clipped);
    std::vector<GeoHit> hits = Hits(clipped.get());
    ASSERT_EQ(static_cast<int>(hits.size()), c.clipped);
    if (n > 0) {
      EXPECT_EQ(hits[0].order, c.order);
      EXPECT_NEAR(hits[0].point.x, c.at.x, 1e-9);
      EXPECT_NEAR(hits[0].point.y, c.at.y, 1e-9);
    }
    for (const GeoHit& h : hits) {
      GeoPoint pa, pb;
      ASSERT_TRUE(GetCurvePoint(c.a.get(), h.first, &pa));
      ASSERT_TRUE(GetCurvePoint(c.b.get(), h.second, &pb));
      EXPECT_NEAR(PointDistance(pa, h.point), 0, 1e-9);
      EXPECT_NEAR(PointDistance(pb, h.point), 0, 1e-9);
    }
  }
}

TEST_F(Intersect, SimpleFormAndSeams) {
  GeoCurvePtr line = NewLine({0, 0}, {1, 0});
  GeoCurvePtr poly = NewPolylineFromPoints(std::vector<GeoPoint>{{0, 0}, {1, 1}}.data(), 2);
  double t1[4], t2[4];
  GeoPoint p[4];
  int o[4];
  // The same curve object on both sides gives -25 and a polyline gives -4. Both differ from -1, so
  // a caller can tell them from coincident carriers.
  EXPECT_EQ(IntersectSimpleCurves(line.get(), line.get(), t1, t2, p, o, nullptr), -25);
  EXPECT_EQ(IntersectSimpleCurves(line.get(), poly.get(), t1, t2, p, o, nullptr), -4);
  GeoCurvePtr circle = NewCircle({0, 0}, 1);
  // The circle is passed first although the closed form takes the line first. t1 must still belong
  // to the circle and t2 to the line, and the null flag array is accepted.
  ASSERT_EQ(IntersectSimpleCurves(circle.get(), line.get(), t1, t2, p, o, nullptr), 2);  // sides arranged
  EXPECT_NEAR(ArcPointAt(*CurveArc(circle.get()), t1[0]).y, 0, 1e-12);
  EXPECT_NEAR(t2[0], 1, 1e-12);

  // An arc running to the end of its circle meets its start point at 2.
  GeoCurvePtr tail = NewCircle({0, 0}, 1);
  // The range is cut to 1.5 to 2, from the bottom of the circle to its start point (1, 0). That
  // point could be named 0 or 2, and of these 2 alone lies in the range, so the hit must carry it.
  tail->start.t = 1.5;
  tail->start.span = 1;
  GeoCurvePtr cut = NewLine({0.5, 0}, {2, 0});
  GeoHitListPtr hits = NewHitList();
  ASSERT_EQ(IntersectCurves(tail.get(), cut.get(), hits.get()), 1);
  EXPECT_EQ(Hits(hits.get())[0].first.t, 2);
  EXPECT_EQ(Hits(hits.get())[0].first.span, 2);

  // Each pair merges its own duplicates only: hits of another pair stay.
  GeoCurvePtr l1 = NewLine({0, 0}, {2, 2}), l2 = NewLine({0, 2}, {2, 0}), l3 = NewLine({2, 0}, {0, 2});
  GeoHitListPtr both = NewHitList();
  // l3 is l2 reversed, so both calls find (1, 1). The second call appends its own hit beside the
  // first one.
  EXPECT_EQ(IntersectCurves(l1.get(), l2.get(), both.get()), 1);
  EXPECT_EQ(IntersectCurves(l1.get(), l3.get(), both.get()), 1);
  EXPECT_EQ(both->count, 2);

  // Snapping.
  double t = 0.5 + 1e-13;
  SnapParam(circle.get(), 1e-12, &t, 0);
  EXPECT_EQ(t, 0.5);
  t = 2 - 1e-13;
  SnapParam(poly.get(), 1e-12, &t, 1);
  EXPECT_EQ(t, 2);
  // The two limits may come in either order, and a value equal to a limit is not between them.
  EXPECT_TRUE(IsStrictlyBetween(1, 2, 0));
  EXPECT_FALSE(IsStrictlyBetween(2, 2, 0));
}

TEST_F(Intersect, NearMissesMoveOntoEndPoints) {
  // c2 ends 1.5 parameter tolerances before reaching c1. At 30 degrees its
  // end lies within GeoEps of c1 and the hit moves there; upright it does not.
  for (double angle : {M_PI / 6, M_PI / 2}) {
    const double delta = 1.5e-12;
    const GeoPoint dir{std::cos(angle), -std::sin(angle)};
    const GeoPoint a{0.5 - dir.x, -dir.y};
    // Full length would put the end at (0.5, 0) on c1. Cut by delta, it stops delta * sin(angle)
    // above it: 0.75e-12 at 30 degrees and 1.5e-12 when upright.
    const GeoPoint b{a.x + (1 - delta) * dir.x, a.y + (1 - delta) * dir.y};
    GeoCurvePtr c1 = NewLine({0, 0}, {1, 0});
    GeoCurvePtr c2 = NewLine(a, b);
    GeoHitListPtr hits = NewHitList();
    const int n = IntersectCurves(c1.get(), c2.get(), hits.get());
    if (angle < 1) {
      ASSERT_EQ(n, 1);
      GeoHit h = Hits(hits.get())[0];
      // A moved hit takes over the end exactly, both its parameter 1 and the coordinates of b,
      // hence the comparisons without tolerance.
      EXPECT_EQ(h.second.t, 1);
      EXPECT_EQ(h.point.x, b.x);
      EXPECT_EQ(h.point.y, b.y);
    } else {
      EXPECT_EQ(n, 0);
    }
  }
}

// A nearly straight arc (radius near 1000) crossing a small arc: the circle
// crossing must stay accurate enough for both feet to agree within GeoAbsTol.
TEST_F(Intersect, NearlyStraightArcMeetsSmallArc) {
  // The radius is about chord / (4 * bulge), here 0.366 / 0.00042 = 873, so the centre lies
  // hundreds of units away from points that must agree within 1e-11.
  GeoCurvePtr flat = NewArcFromBulge({0.11333860185978112, 0.66254349110951916},
                                     {-0.22286542652838548, 0.80648001753492293}, 0.00010470150695642461);
  GeoCurvePtr round = NewArcFromBulge({0.068411527366723984, 0.91835135646879928},
                                      {-0.39422355779560225, 0.55461530981955964}, 0.099718572975627903);
  // Both argument orders are run, since the result must not depend on which curve comes first.
  for (bool swap : {false, true}) {
    GeoHitListPtr hits = NewHitList();
    const GeoCurve* c1 = swap ? round.get() : flat.get();
    const GeoCurve* c2 = swap ? flat.get() : round.get();
    ASSERT_EQ(IntersectCurves(c1, c2, hits.get()), 1) << swap;
    const GeoHit h = Hits(hits.get())[0];
    GeoPoint p1{}, p2{};
    GetCurvePoint(c1, h.first, &p1);
    GetCurvePoint(c2, h.second, &p2);
    EXPECT_NEAR(PointDistance(p1, h.point), 0, 1e-11);
    EXPECT_NEAR(PointDistance(p2, h.point), 0, 1e-11);
  }
}

TEST_F(Intersect, NearTangentPairs) {
  // A line grazing the unit circle: two hits 2e-6 apart, both flagged.
  const double y = 1 - 5e-13;
  GeoCurvePtr circle = NewCircle({0, 0}, 1);
  GeoCurvePtr through = NewLine({-1, y}, {1, y});
  GeoHitListPtr pair = NewHitList();
  ASSERT_EQ(IntersectCurvePair(through.get(), circle.get(), pair.get()), 2);
  for (const GeoHit& h : Hits(pair.get())) EXPECT_EQ(h.tag, 1);
  GeoHitListPtr both = NewHitList();
  EXPECT_EQ(IntersectCurves(through.get(), circle.get(), both.get()), 2);

  // Ending between them: the one inside stays as a plain crossing.
  GeoCurvePtr half = NewLine({-1, y}, {0, y});
  GeoHitListPtr one = NewHitList();
  ASSERT_EQ(IntersectCurves(half.get(), circle.get(), one.get()), 1);
  GeoHit h = Hits(one.get())[0];
  EXPECT_EQ(h.tag, 0);
  EXPECT_EQ(h.order, 1);
  EXPECT_LT(h.point.x, 0);
}

TEST_F(Intersect, PolylineSelfIntersectionAndClosingVertex) {
  const GeoPoint bow[] = {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}};
  GeoCurvePtr closed = NewPolylineFromPoints(bow, 5);
  GeoHitListPtr raw = NewHitList();
  EXPECT_EQ(SelfIntersectPolyline(*CurvePolyline(closed.get()), raw.get()), 2);  // crossing and closing vertex
  GeoHitListPtr hits = NewHitList();
  // Segments 0 and 2 cross at (1, 1), at 0.5 and 2.5. The raw sweep also reports the start, where
  // segment 3 returns to segment 0; for the curve as a whole this closing vertex is no
  // intersection and is dropped.
  ASSERT_EQ(SelfIntersectCurve(closed.get(), hits.get()), 1);
  GeoHit h = Hits(hits.get())[0];
  EXPECT_NEAR(h.point.x, 1, 1e-12);
  EXPECT_NEAR(h.first.t, 0.5, 1e-12);
  EXPECT_NEAR(h.second.t, 2.5, 1e-12);
  EXPECT_EQ(h.second.span, 2);

  // A trimmed copy shares the vertices but keeps only the hits of its range.
  GeoParam from{0.7, 0, 0}, to{3.5, 3, 0};
  // The range 0.7 to 3.5 still holds the second pass through the crossing at 2.5 but not the first
  // at 0.5. A hit needs both parameters inside, so none is left.
  GeoCurvePtr part = CopyCurvePart(closed.get(), &from, &to);
  ASSERT_TRUE(part);
  GeoHitListPtr partHits = NewHitList();
  EXPECT_EQ(SelfIntersectCurve(part.get(), partHits.get()), 0);
  EXPECT_EQ(partHits->count, 0);

  // A polyline in chunks sweeps every chunk with running offsets.
  GeoCurvePtr split = NewPolylineFromPoints(bow, 3);
  GeoVertexArrayPtr more = NewVertexArray(3);
  ASSERT_TRUE(more);
  // The new chunk repeats vertex 2, the last of the first chunk, so that its segments carry on
  // from there as spans 2 and 3.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(AppendVertex(more.get(), bow[2 + i], 0));
  // The polyline owns its (empty) chunk list already; the chunk joins it.
  ASSERT_TRUE(ListAppend(CurvePolyline(split.get())->more, more.get()));
  // The list now holds the chunk, so the smart pointer must give it up or it would be freed twice.
  // This comes after the append, so that a failed append still leaves an owner.
  more.release();
  // The curve was built from three vertices and ended at 2; without the new end, hits on the added
  // spans would be clipped away.
  split->end = {4, 3, 0};
  GeoCurvePtr line = NewLine({-1, 1.5}, {3, 1.5});
  GeoHitListPtr lineHits = NewHitList();
  // The line y = 1.5 meets the four segments at 0.75, 1.25, 2.75 and 3.25. The last two prove that
  // the second chunk counts on from segment 2.
  ASSERT_EQ(IntersectCurves(split.get(), line.get(), lineHits.get()), 4);
  std::vector<GeoHit> lh = Hits(lineHits.get());
  EXPECT_NEAR(lh[2].first.t, 2.75, 1e-12);
  EXPECT_NEAR(lh[3].first.t, 3.25, 1e-12);
  EXPECT_EQ(lh[3].first.span, 3);
}

// A random closed-ish polyline of n vertices with some arcs.
GeoCurvePtr RandomPolyline(TestRandom& rnd, int n, double size) {
  std::vector<GeoPoint> pts(n);
  for (GeoPoint& p : pts) p = {rnd.Uniform(0, size), rnd.Uniform(0, size)};
  GeoCurvePtr c = NewPolylineFromPoints(pts.data(), n);
  GeoVertexArray& a = CurvePolyline(c.get())->first;
  // A segment takes its bulge from the vertex where it starts, so the last vertex gets none.
  // Staying below 1 in size keeps each arc shorter than a half circle.
  for (int i = 0; i + 1 < a.count; ++i)
    if (rnd.Uniform(0, 1) < 0.3) a.verts[i].bulge = rnd.Uniform(-0.8, 0.8);
  return c;
}

// The exhaustive double loop the pruned sweep must reproduce exactly.
std::vector<GeoHit> ReferenceSweep(const GeoVertexArray& a, const GeoVertexArray& b) {
  GeoHitListPtr list = NewHitList();
  // Counts the hits this sweep has put in the list; it is passed along for merging repeats and
  // grows when a hit was really added.
  int added = 0;
  for (int i = 0; i + 1 < a.count; ++i)
    for (int j = 0; j + 1 < b.count; ++j) {
      GeoArc sa{a.verts[i].x, a.verts[i].y, a.verts[i].bulge, a.verts[i + 1].x, a.verts[i + 1].y, 0};
      GeoArc sb{b.verts[j].x, b.verts[j].y, b.verts[j].bulge, b.verts[j + 1].x, b.verts[j + 1].y, 0};
      double u1[2], u2[2];
      GeoPoint p[2];
      int o[2];
      int n = IntersectBulgeSegments(sa, sb, u1, u2, p, o);
      // -1 says that both segments lie on one line or circle, so the count is replaced by that of
      // the ends of their overlap.
      if (n == -1) n = OverlapBulgeSegments(sa, sb, u1, u2, p, o);
      // Adding the segment's index turns its own 0 to 1 into a polyline parameter: 0.25 on segment
      // 3 becomes 3.25.
      for (int e = 0; e < n; ++e)
        if (AddIntersectionHit(i + u1[e], i, j + u2[e], j, p[e], o[e], added, list.get())) ++added;
    }
  return Hits(list.get());
}

TEST_F(Intersect, RandomCurvesKeepTheInvariants) {
  TestRandom rnd(20261216);
  for (int round = 0; round < 12; ++round) {
    GeoCurvePtr a = RandomPolyline(rnd, 30 + round, 10);
    GeoCurvePtr b = RandomPolyline(rnd, 25, 10);
    GeoHitListPtr list = NewHitList();
    IntersectPolylines(*CurvePolyline(a.get()), *CurvePolyline(b.get()), list.get());
    std::vector<GeoHit> got = Hits(list.get());
    std::vector<GeoHit> want = ReferenceSweep(CurvePolyline(a.get())->first, CurvePolyline(b.get())->first);
    ASSERT_EQ(got.size(), want.size()) << round;
    ASSERT_GT(got.size(), 0u);
    for (size_t i = 0; i < got.size(); ++i) {
      // The parameters are compared bit for bit, index by index, so the sweep must keep the
      // visiting order of the double loop as well as its arithmetic.
      EXPECT_EQ(got[i].first.t, want[i].first.t);
      EXPECT_EQ(got[i].second.t, want[i].second.t);
      EXPECT_EQ(got[i].order, want[i].order);
      if (i > 0) {
        EXPECT_GE(got[i].first.span, got[i - 1].first.span);  // outer loop order
      }
      // Two hits must differ in both parameters; agreeing in one of them is enough to fail.
      for (size_t j = 0; j < i; ++j)                                      // repeats merged
        EXPECT_TRUE(std::fabs(got[i].first.t - got[j].first.t) > GeoAbsTol &&
                    std::fabs(got[i].second.t - got[j].second.t) > GeoAbsTol);
    }

    // Clipped hits of any pair lie on both curves.
    std::vector<GeoCurvePtr> others;
    others.push_back(NewLine({rnd.Uniform(0, 10), rnd.Uniform(0, 10)}, {rnd.Uniform(0, 10), rnd.Uniform(0, 10)}));
    others.push_back(NewCircle({rnd.Uniform(2, 8), rnd.Uniform(2, 8)}, rnd.Uniform(0.5, 4)));
    others.push_back(NewArc({rnd.Uniform(2, 8), rnd.Uniform(2, 8)}, rnd.Uniform(0.5, 4), rnd.Uniform(0, 6),
                            rnd.Uniform(0.5, 5), round % 2));
    // b is moved away here and is null afterwards, so this has to follow the sweeps above that
    // read it.
    others.push_back(std::move(b));
    for (const GeoCurvePtr& other : others) {
      GeoHitListPtr hits = NewHitList();
      const int n = IntersectCurves(a.get(), other.get(), hits.get());
      ASSERT_GE(n, 0);
      for (const GeoHit& h : Hits(hits.get())) {
        GeoPoint pa, pb;
        ASSERT_TRUE(GetCurvePoint(a.get(), h.first, &pa));
        ASSERT_TRUE(GetCurvePoint(other.get(), h.second, &pb));
        EXPECT_LT(PointDistance(pa, h.point), 1e-8);
        EXPECT_LT(PointDistance(pb, h.point), 1e-8);
        // The small allowance lets a hit sit on an end of the range despite rounding.
        EXPECT_GE(h.first.t, a->start.t - 1e-9);
        EXPECT_LE(h.first.t, a->end.t + 1e-9);
        EXPECT_GE(h.second.t, other->start.t - 1e-9);
        EXPECT_LE(h.second.t, other->end.t + 1e-9);
      }
    }
  }
}

}  // namespace
