/*
 * Checks union, intersection and difference of regions by what can be worked out by hand: counts
 * of regions, contours and edges, areas, lengths and the flags that edges carry over. Later tests
 * cover the drivers that take lists of regions and the question whether a point lies inside a set
 * of curves. For that question the plain list gives the reference answer, and the banded index
 * built over the same curves must agree with it at each probe.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_region_boolean.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "geometry/kernel/tests/region_test_support.h"

namespace {

class RegionBooleanTest : public GeoToleranceTest {};

TEST_F(RegionBooleanTest, OverlappingUnitSquares) {
  GeoRegionPtr a(PolygonRegion(Rect(0, 0, 1, 1)));
  GeoRegionPtr b(PolygonRegion(Rect(0.5, 0.5, 1.5, 1.5)));
  ASSERT_TRUE(a && b);
  GeoRegionListPtr u(UniteTwoRegions(a.get(), b.get(), nullptr));
  // Fatal on a mismatch, because the lines below go straight to the head of the list.
  ASSERT_EQ(u->count, 1);
  EXPECT_EQ(RegionOf(u->head)->contours->count, 1);
  // Each square keeps two whole sides and two halves, which makes 8 edges. The area is 1 + 1 -
  // 0.25, and the length is 4 + 4 less the 2 that run inside the other square.
  EXPECT_EQ(EdgeCount(ContourOf(RegionOf(u->head)->contours->head)), 8);
  EXPECT_NEAR(RegionListArea(u.get()), 1.75, 1e-9);
  EXPECT_NEAR(GetContourLength(ContourOf(RegionOf(u->head)->contours->head), nullptr, nullptr), 6, 1e-9);
  GeoRegionListPtr i(IntersectTwoRegions(a.get(), b.get(), nullptr));
  ASSERT_EQ(i->count, 1);
  EXPECT_EQ(EdgeCount(ContourOf(RegionOf(i->head)->contours->head)), 4);
  EXPECT_NEAR(RegionListArea(i.get()), 0.25, 1e-9);
  EXPECT_NEAR(GetContourLength(ContourOf(RegionOf(i->head)->contours->head), nullptr, nullptr), 2, 1e-9);
  GeoRegionListPtr d(SubtractTwoRegions(a.get(), b.get(), nullptr));
  ASSERT_EQ(d->count, 1);
  // The square with one corner notched out: two whole sides, two halves and the two sides of the
  // notch. The notch adds as much length as it removes, so the length stays 4.
  EXPECT_EQ(EdgeCount(ContourOf(RegionOf(d->head)->contours->head)), 6);
  EXPECT_NEAR(RegionListArea(d.get()), 0.75, 1e-9);
  EXPECT_NEAR(GetContourLength(ContourOf(RegionOf(d->head)->contours->head), nullptr, nullptr), 4, 1e-9);
}

// Counts of regions, contours and edges, and the area, of each operation.
TEST_F(RegionBooleanTest, SharedBoundariesSelfAndHoles) {
  enum Op { kUnite, kIntersect, kSubtract };
  struct Case {
    const char* name;
    std::vector<GeoPoint> a, b;
    Op op;
    // Totals over the whole result. Edges in line with each other are not merged: two unit squares
    // side by side give 6 edges, as their long sides stay split where the squares met.
    int regions, contours, edges;
    // Found by inclusion and exclusion: in the corner case the square has area 4, the triangle 2
    // and their overlap 0.5, so the union is 5.5 and the difference 3.5.
    double area;
  } cases[] = {
      {"a - a", Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), kSubtract, 0, 0, 0, 0},
      {"a u a", Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), kUnite, 1, 1, 4, 1},
      {"a n a", Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), kIntersect, 1, 1, 4, 1},
      {"side by side u", Rect(0, 0, 1, 1), Rect(1, 0, 2, 1), kUnite, 1, 1, 6, 2},
      {"side by side n", Rect(0, 0, 1, 1), Rect(1, 0, 2, 1), kIntersect, 0, 0, 0, 0},
      {"side by side -", Rect(0, 0, 1, 1), Rect(1, 0, 2, 1), kSubtract, 1, 1, 4, 1},
      {"hole", Rect(0, 0, 4, 4), Rect(1, 1, 2, 2), kSubtract, 1, 2, 8, 15},
      {"apart u", Rect(0, 0, 1, 1), Rect(3, 0, 4, 1), kUnite, 2, 2, 8, 2},
      {"apart n", Rect(0, 0, 1, 1), Rect(3, 0, 4, 1), kIntersect, 0, 0, 0, 0},
      // b runs into a through a's corner (2, 2): the pieces either side of
      // that corner lie on different sides of b.
      {"through a corner u", Rect(0, 0, 2, 2), {{1, 1}, {3, 1}, {3, 3}}, kUnite, 1, 1, 7, 5.5},
      {"through a corner n", Rect(0, 0, 2, 2), {{1, 1}, {3, 1}, {3, 3}}, kIntersect, 1, 1, 3, 0.5},
      {"through a corner -", Rect(0, 0, 2, 2), {{1, 1}, {3, 1}, {3, 3}}, kSubtract, 1, 1, 6, 3.5},
      // a's corners lie on b's edges, a touching b's boundary only there.
      {"inscribed u", Rect(0, 0, 2, 2), {{1, -1}, {3, 1}, {1, 3}, {-1, 1}}, kUnite, 1, 1, 8, 8},
      {"inscribed n", Rect(0, 0, 2, 2), {{1, -1}, {3, 1}, {1, 3}, {-1, 1}}, kIntersect, 1, 1, 4, 4},
      {"inscribed -", Rect(0, 0, 2, 2), {{1, -1}, {3, 1}, {1, 3}, {-1, 1}}, kSubtract, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    GeoRegionPtr a(PolygonRegion(c.a)), b(PolygonRegion(c.b));
    ASSERT_TRUE(a && b) << c.name;
    // Taken before the operation so that the check after it can tell whether the global tolerances
    // came back unchanged.
    const double eps = GeoEps, abs = GeoAbsTol;
    GeoRegionListPtr r(c.op == kUnite       ? UniteTwoRegions(a.get(), b.get(), nullptr)
                       : c.op == kIntersect ? IntersectTwoRegions(a.get(), b.get(), nullptr)
                                            : SubtractTwoRegions(a.get(), b.get(), nullptr));
    // The finer classification tolerance never leaks out.
    EXPECT_EQ(GeoEps, eps);
    EXPECT_EQ(GeoAbsTol, abs);
    ASSERT_EQ(r->count, c.regions) << c.name;
    int contours = 0, edges = 0;
    for (void* rd : GeoListRange(r.get()))
      for (void* cd : GeoListRange(static_cast<GeoRegion*>(rd)->contours)) {
        ++contours;
        edges += EdgeCount(static_cast<GeoContour*>(cd));
      }
    EXPECT_EQ(contours, c.contours) << c.name;
    EXPECT_EQ(edges, c.edges) << c.name;
    EXPECT_NEAR(RegionListArea(r.get()), c.area, 1e-9) << c.name;
    // In the table this is the square with a hole, whose second contour must have orientation 1.
    if (c.regions == 1 && c.contours == 2) {
      EXPECT_EQ(ContourOrientation(ContourOf(RegionOf(r->head)->contours->tail)), 1) << c.name;
    }
  }
}

// Overwrites the flags of each edge in outlines and holes alike, marking a region so that its
// edges can be recognised in a result.
void SetEdgeFlags(GeoRegion* r, int flags) {
  for (void* cd : GeoListRange(r->contours))
    for (void* ed : GeoListRange(static_cast<GeoContour*>(cd)->edges)) static_cast<GeoEdge*>(ed)->flags = flags;
}

TEST_F(RegionBooleanTest, ResultEdgesKeepTheirSourceFlags) {
  GeoRegionPtr a(PolygonRegion(Rect(0, 0, 1, 1))), b(PolygonRegion(Rect(0.5, 0.5, 1.5, 1.5)));
  SetEdgeFlags(a.get(), 7);
  SetEdgeFlags(b.get(), 9);
  GeoRegionListPtr u(UniteTwoRegions(a.get(), b.get(), nullptr));
  ASSERT_EQ(u->count, 1);
  int fromA = 0, fromB = 0;
  for (void* ed : GeoListRange(ContourOf(RegionOf(u->head)->contours->head)->edges)) {
    auto* e = static_cast<GeoEdge*>(ed);
    GeoPoint m{};
    EdgeMidPoint(e, &m);
    // The union's boundary has no part of b within the unit square, so an edge whose midpoint has
    // both coordinates at most 1 came from a. The small margin allows for rounding on the sides x
    // = 1 and y = 1.
    const bool onA = m.x <= 1 + 1e-9 && m.y <= 1 + 1e-9;
    EXPECT_EQ(e->flags, onA ? 7 : 9) << m.x << " " << m.y;
    (onA ? fromA : fromB)++;
  }
  // Two whole sides and two halves come from each square.
  EXPECT_EQ(fromA, 4);
  EXPECT_EQ(fromB, 4);
}

// Contours that nothing of the other region comes near go through whole,
// outlines and holes alike: their edges keep their flags as cut pieces do.
TEST_F(RegionBooleanTest, ContoursGoingThroughWholeKeepTheirFlags) {
  GeoRegionPtr apart(PolygonRegion(Rect(0, 0, 1, 1))), holed(PolygonRegion(Rect(3, 0, 6, 3)));
  GeoRegionPtr hole(PolygonRegion(Rect(4, 1, 5, 2)));
  ASSERT_TRUE(apart && holed && hole);
  // The region with a hole is itself the result of a subtraction; its flags are set only
  // afterwards, so outline and hole both carry 9.
  GeoRegionListPtr withHole(SubtractTwoRegions(holed.get(), hole.get(), nullptr));
  ASSERT_EQ(withHole->count, 1);
  GeoRegion* b = RegionOf(withHole->head);
  ASSERT_EQ(b->contours->count, 2);
  SetEdgeFlags(apart.get(), 7);
  SetEdgeFlags(b, 9);
  GeoRegionListPtr u(UniteTwoRegions(apart.get(), b, nullptr));
  ASSERT_EQ(u->count, 2);
  int edges = 0;
  for (void* rd : GeoListRange(u.get()))
    for (void* cd : GeoListRange(static_cast<GeoRegion*>(rd)->contours))
      for (void* ed : GeoListRange(static_cast<GeoContour*>(cd)->edges)) {
        auto* e = static_cast<GeoEdge*>(ed);
        GeoPoint m{};
        EdgeMidPoint(e, &m);
        // The first square ends at x = 1 and the other region begins at x = 3, so x = 2 separates
        // their edges.
        EXPECT_EQ(e->flags, m.x < 2 ? 7 : 9) << m.x << " " << m.y;
        ++edges;
      }
  // Four edges each for the square, the outline and the hole; this also proves that the loop above
  // had edges to check.
  EXPECT_GE(edges, 12);
}

TEST_F(RegionBooleanTest, ListDrivers) {
  GeoRegionPtr r(PolygonRegion(Rect(0, 0, 1, 1)));
  GeoListPtr list = NewGeoList();
  // The first list region touches nothing until the second bridges the two.
  ListAppend(list.get(), PolygonRegion(Rect(2, 0, 3, 1)));
  ListAppend(list.get(), PolygonRegion(Rect(0.5, 0.2, 2.5, 0.8)));
  GeoRegionListPtr united(UniteRegionWithList(r.get(), list.get(), nullptr));
  ASSERT_EQ(united->count, 1);
  // The two squares and the bridge of 2 by 0.6 add up to 3.2, less two overlaps of 0.5 by 0.6.
  EXPECT_NEAR(RegionListArea(united.get()), 2.6, 1e-9);

  // The same list is used again, since the union left its regions in place. Only the bridge meets
  // the unit square, in an area of 0.3.
  GeoRegionListPtr apart(IntersectRegionWithList(r.get(), list.get(), nullptr));
  ASSERT_EQ(apart->count, 1);
  EXPECT_NEAR(RegionListArea(apart.get()), 0.3, 1e-9);

  // Two overlapping cutters are merged before the subtraction.
  GeoRegionPtr big(PolygonRegion(Rect(0, 0, 4, 4)));
  GeoListPtr cutters = NewGeoList();
  ListAppend(cutters.get(), PolygonRegion(Rect(1, 1, 2, 2)));
  ListAppend(cutters.get(), PolygonRegion(Rect(1.5, 1.5, 2.5, 2.5)));
  GeoRegionListPtr holed(SubtractRegionList(big.get(), cutters.get(), nullptr));
  ASSERT_EQ(holed->count, 1);
  EXPECT_EQ(RegionOf(holed->head)->contours->count, 2);
  // The cutters overlap in 0.25, so together they remove 1.75 and leave a single hole.
  EXPECT_NEAR(RegionListArea(holed.get()), 16 - 1.75, 1e-9);
  GeoRegionListPtr both(IntersectRegionWithList(big.get(), cutters.get(), nullptr));
  EXPECT_EQ(both->count, 2);  // results are not merged with each other

  GeoListPtr three = NewGeoList();
  ListAppend(three.get(), PolygonRegion(Rect(0, 0, 1, 1)));
  ListAppend(three.get(), PolygonRegion(Rect(0.5, 0, 1.5, 1)));
  ListAppend(three.get(), PolygonRegion(Rect(5, 0, 6, 1)));
  GeoRegionListPtr merged(UniteOverlappingRegions(three.get(), nullptr));
  // Unlike the other drivers, this one empties the list it is given, so no regions are left in it
  // to free at the end.
  EXPECT_EQ(three->count, 0);
  ASSERT_EQ(merged->count, 2);
  // The two overlapping squares cover 1.5 and the distant one adds 1.
  EXPECT_NEAR(RegionListArea(merged.get()), 2.5, 1e-9);
  // These two lists still hold the regions appended above, so each is freed together with them.
  FreeGeoList(list.release(), FreeRegionData);
  FreeGeoList(cutters.release(), FreeRegionData);
}

TEST_F(RegionBooleanTest, PointInCurvesRetriesABoundedNumberOfTimes) {
  GeoList* diamond = PolygonCurves({{0, -1}, {1, 0}, {0, 1}, {-1, 0}});
  struct Case {
    GeoPoint p;
    PointSide side;
  } cases[] = {
      {{-0.5, 0}, PointSide::Inside},    // the ray runs through the vertex (1, 0)
      {{-2, 0}, PointSide::Outside},     // through two vertices
      {{0.5, -0.5}, PointSide::On},
      {{0.1, 0.2}, PointSide::Inside},
      {{2, 2}, PointSide::Outside},
  };
  for (const Case& c : cases) EXPECT_EQ(PointInCurves(diamond, c.p), c.side) << c.p.x << " " << c.p.y;
  FreeGeoList(diamond, FreeCurveData);

  // Curve ends waiting on every rotated ray: the answer after the last retry
  // is "outside", and the caller's curves are not turned.
  GeoListPtr spokes = NewGeoList();
  // The bound is inclusive: one spoke for the first ray and one for each retry. Spoke k starts at
  // distance 1 from the origin and slants away from its ray; the first runs from (1, 0) to (2,
  // 0.5).
  for (int k = 0; k <= kPointInCurvesMaxRetries; ++k) {
    const double a = -k * 0.03665191429188093;
    ListAppend(spokes.get(), NewLine({std::cos(a), std::sin(a)}, {2 * std::cos(a), 2 * std::sin(a) + 0.5}).release());
  }
  EXPECT_EQ(PointInCurves(spokes.get(), {0, 0}), PointSide::Outside);
  // The first spoke starts at cos 0 = 1 exactly, so turning the caller's curves in place would
  // show here.
  EXPECT_EQ(CurveLine(static_cast<GeoCurve*>(ListFirstData(spokes.get())))->x0, 1);
  FreeGeoList(spokes.release(), FreeCurveData);
}

// The banded index must give the plain list's answer everywhere, at vertex
// heights (ambiguous first rays), on the curves and beyond the curves' heights.
TEST_F(RegionBooleanTest, BandedPointInCurvesAgreesWithThePlainList) {
  std::vector<GeoPoint> ring;
  for (int i = 0; i < 240; ++i) {
    // A wavy ring with its radius between 8 and 12, so a horizontal ray can cross it several
    // times.
    const double a = 2 * M_PI * i / 240, r = 10 + 2 * std::sin(9 * a);
    ring.push_back({r * std::cos(a), r * std::sin(a)});
  }
  std::vector<double> bulges(ring.size(), 0);
  // Every third side becomes an arc, bowing to alternate sides: -0.3 for side 0, 0.4 for side 3,
  // -0.3 for side 6.
  for (size_t i = 0; i < bulges.size(); i += 3) bulges[i] = i % 2 ? 0.4 : -0.3;  // arcs bulge past the vertex heights
  GeoList* curves = PolygonCurves(ring, bulges);
  CurveBands bands(curves);
  // Without bands the comparison below would say nothing about the index.
  ASSERT_TRUE(bands.banded());
  std::vector<GeoPoint> probes;
  for (const GeoPoint& v : ring) {
    // The vertex itself, a point at its height to the left whose ray towards positive x meets the
    // vertex, and the mirror image across the ring.
    probes.push_back(v);
    probes.push_back({v.x - 0.3, v.y});
    probes.push_back({-v.x, v.y});
  }
  for (int i = 0; i + 1 < static_cast<int>(ring.size()); i += 7)
    probes.push_back({(ring[i].x + ring[i + 1].x) / 2, (ring[i].y + ring[i + 1].y) / 2});
  // The grid reaches to 14, past the ring's radius of 12, so it also has points above, below and
  // beside the curves.
  for (double y = -14; y <= 14; y += 0.37)
    for (double x = -14; x <= 14; x += 0.53) probes.push_back({x, y});
  int inside = 0, on = 0;
  for (const GeoPoint& p : probes) {
    const PointSide plain = PointInCurves(curves, p);
    EXPECT_EQ(PointInCurves(bands, p), plain) << p.x << " " << p.y;
    inside += plain == PointSide::Inside;
    on += plain == PointSide::On;
  }
  // These counts guard against an empty agreement, such as both forms answering outside
  // everywhere; the 240 vertices alone should give more than 200 points on the curves.
  EXPECT_GT(inside, 100);
  EXPECT_GT(on, 200);
  FreeGeoList(curves, FreeCurveData);
}

// Rays across bands that long lines span count those lines without meeting
// them: the answers must stay the plain list's, for lines running up and
// down, for parts of longer lines, beside and on the lines and at their
// vertex heights, and at another tolerance than the bands were built at.
TEST_F(RegionBooleanTest, BandedRaysCountSpanningLinesAsThePlainListDoes) {
  GeoOwningListPtr<FreeCurveData> curves(NewGeoList().release());
  // The ends of the lines are kept beside the curves, so that probes can be laid along them later.
  std::vector<std::pair<GeoPoint, GeoPoint>> lines;
  for (int k = 0; k < 30; ++k) {
    const double x = -15 + k;
    // A thin sliver 20 units high, with one long side running up and the other down. The tops
    // differ by 0.01 from one sliver to the next, which gives many separate vertex heights.
    const std::vector<GeoPoint> quad{{x, -10}, {x + 0.3, -10}, {x + 0.5, 10 + 0.01 * k}, {x + 0.2, 10}};
    for (size_t i = 0; i < quad.size(); ++i) lines.push_back({quad[i], quad[(i + 1) % quad.size()]});
    PolygonCurves(quad, {}, curves.get());
  }
  // Parts of longer lines, one each way.
  for (const auto& [p, q] : {std::pair<GeoPoint, GeoPoint>{{-20, -12}, {20, 12}}, {{18, 11}, {-18, -13}}}) {
    GeoCurvePtr whole = NewLine(p, q);
    // The part covers the line from 20 to 80 percent of its length: for the first pair, from (-12,
    // -7.2) to (12, 7.2). A count based on the whole line would go wrong at heights beyond the
    // part.
    const GeoParam from{0.2, 0, 0}, to{0.8, 0, 0};
    GeoCurvePtr part = CopyCurvePart(whole.get(), &from, &to);
    ASSERT_TRUE(part);
    lines.push_back({{p.x + 0.2 * (q.x - p.x), p.y + 0.2 * (q.y - p.y)}, {p.x + 0.8 * (q.x - p.x), p.y + 0.8 * (q.y - p.y)}});
    ListAppend(curves.get(), part.release());
  }
  // A shallow arc, 0.8 deep over a chord of 32, crosses the slivers so that the bands do not hold
  // lines alone.
  ListAppend(curves.get(), NewArcFromBulge({-16, -3}, {16, -3}, 0.05).release());
  CurveBands bands(curves.get());
  ASSERT_TRUE(bands.banded());
  std::vector<GeoPoint> probes;
  for (double y = -11; y <= 11; y += 0.37)
    for (double x = -16; x <= 16; x += 0.05) probes.push_back({x, y});
  for (const auto& [p, q] : lines)
    for (double t = 0; t <= 1.0001; t += 0.125)
      for (double dx : {-1e-6, -1e-9, -1e-12, 0.0, 1e-9}) probes.push_back({p.x + t * (q.x - p.x) + dx, p.y + t * (q.y - p.y)});
  // Runs the same probes under whatever tolerance is current, so it can be called again after a
  // change; the label tells the two rounds apart in a failure.
  auto compare = [&](const char* when) {
    int inside = 0, on = 0;
    for (const GeoPoint& p : probes) {
      const PointSide plain = PointInCurves(curves.get(), p);
      EXPECT_EQ(PointInCurves(bands, p), plain) << when << " " << p.x << " " << p.y;
      inside += plain == PointSide::Inside;
      on += plain == PointSide::On;
    }
    EXPECT_GT(inside, 1000) << when;
    EXPECT_GT(on, 100) << when;
  };
  compare("as built");
  // The bands are not rebuilt: they keep what they stored at the coarser tolerance and are now
  // queried at a hundredth of it. The old tolerance returns when the test ends.
  ScopedGeoTolerance finer(GeoEps * 0.01);
  compare("finer");
}

}  // namespace
