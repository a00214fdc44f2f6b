// Invariants of the region booleans on generated star polygons and
// arc-polygons, and a sample cross-checked against GEOS on the flattened shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/kernel/geo_chain.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_list_ops.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_region_boolean.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "geometry/kernel/tests/kernel_test_support.h"
#include "geometry/kernel/tests/region_geos_support.h"
#include "geometry/kernel/tests/region_shapes.h"
#include "geometry/kernel/tests/region_test_support.h"

namespace {

struct Shape {
  GeoPoint centre;
  std::vector<GeoPoint> pts;
  std::vector<double> bulges;
};

// A star-shaped polygon about a random centre: simple by construction; with
// arcs its sides bulge by at most a fifth of a half turn either way.
Shape RandomShape(TestRandom& rnd, bool arcs) {
  Shape s;
  const int n = 5 + static_cast<int>(rnd.Uniform(0, 6));
  const double cx = rnd.Uniform(-0.4, 0.4), cy = rnd.Uniform(-0.4, 0.4), scale = rnd.Uniform(0.8, 1.3);
  s.centre = {cx, cy};
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * (i + rnd.Uniform(0.2, 0.8)) / n;
    const double r = scale * rnd.Uniform(0.8, 1.2);
    s.pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    s.bulges.push_back(arcs ? rnd.Uniform(-0.15, 0.25) : 0.0);
  }
  return s;
}

// Exact signed area: the polygon plus the circular segment of every arc side.
double ShapeArea(const Shape& s) {
  double area = 0;
  const size_t n = s.pts.size();
  for (size_t i = 0; i < n; ++i) {
    const GeoPoint& a = s.pts[i];
    const GeoPoint& b = s.pts[(i + 1) % n];
    area += (a.x * b.y - b.x * a.y) / 2;
    const double bulge = s.bulges[i];
    if (bulge == 0) continue;
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const double sweep = 4 * std::atan(std::fabs(bulge));
    const double radius = chord / (2 * std::sin(sweep / 2));
    area += (bulge > 0 ? 1 : -1) * radius * radius / 2 * (sweep - std::sin(sweep));
  }
  return area;
}

// Closed contours, the outer one counter-clockwise and first, holes clockwise
// and inside it.
std::string RegionProblem(const GeoRegion* r) {
  if (!r->contours || r->contours->count == 0) return "no contour";
  bool first = true;
  // The outer contour's curves, banded once for the tests of all its holes.
  GeoListPtr outerCurves = NewGeoList();
  std::unique_ptr<CurveBands> outer;
  for (void* d : GeoListRange(r->contours)) {
    auto* c = static_cast<GeoContour*>(d);
    if (!UpdateClosedFlag(c)) return "open contour";
    if (c->owner != r) return "contour owner";
    int orientation = ContourOrientation(c);
    // A sliver of less area than the tolerance has no orientation of its
    // own; its area's sign still tells which way it runs.
    if (orientation == 2 && ContourSignedArea(c) != 0) orientation = ContourSignedArea(c) > 0 ? 0 : 1;
    if (first && orientation != 0) return "outer contour not counter-clockwise";
    if (!first && orientation != 1) return "hole not clockwise";
    if (first) {
      for (void* e : GeoListRange(c->edges)) ListAppend(outerCurves.get(), static_cast<GeoEdge*>(e)->curve);
      outer = std::make_unique<CurveBands>(outerCurves.get());
    } else {
      GeoPoint p{};
      if (!ContourStartPoint(c, &p) || PointInCurves(*outer, p) == PointSide::Outside) return "hole outside the outer contour";
    }
    for (void* e : GeoListRange(c->edges))
      if (static_cast<GeoEdge*>(e)->owner != c) return "edge owner";
    first = false;
  }
  return "";
}

std::string ListProblem(const GeoList* regions) {
  for (void* d : GeoListRange(regions)) {
    std::string p = RegionProblem(static_cast<GeoRegion*>(d));
    if (!p.empty()) return p;
  }
  return "";
}

class RegionProperties : public GeoToleranceTest {};

TEST_F(RegionProperties, AreasAddUpAndResultsAreValidRegions) {
  GeosContext geos;
  constexpr double kFlat = 1e-5;  // chord tolerance of the flattened shapes
  int cases = 0, geosChecked = 0;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    const bool arcs = seed % 2 == 0;
    TestRandom rnd(seed * 7919u);
    const Shape sa = RandomShape(rnd, arcs), sb = RandomShape(rnd, arcs);
    GeoRegionPtr a(PolygonRegion(sa.pts, sa.bulges)), b(PolygonRegion(sb.pts, sb.bulges));
    ASSERT_TRUE(a && b) << "seed " << seed;
    const double areaA = ShapeArea(sa), areaB = ShapeArea(sb);
    ASSERT_NEAR(RegionArea(a.get()), areaA, 1e-9) << "seed " << seed;
    ASSERT_NEAR(RegionArea(b.get()), areaB, 1e-9) << "seed " << seed;

    GeoRegionListPtr u(UniteTwoRegions(a.get(), b.get(), nullptr));
    GeoRegionListPtr i(IntersectTwoRegions(a.get(), b.get(), nullptr));
    GeoRegionListPtr d(SubtractTwoRegions(a.get(), b.get(), nullptr));
    ASSERT_TRUE(u && i && d);
    const double au = RegionListArea(u.get()), ai = RegionListArea(i.get()), ad = RegionListArea(d.get());
    EXPECT_NEAR(au + ai, areaA + areaB, 1e-8) << "seed " << seed;
    EXPECT_NEAR(ad + ai, areaA, 1e-8) << "seed " << seed;
    EXPECT_GE(ai, -1e-12) << "seed " << seed;
    EXPECT_EQ(ListProblem(u.get()), "") << "union, seed " << seed;
    EXPECT_EQ(ListProblem(i.get()), "") << "intersection, seed " << seed;
    EXPECT_EQ(ListProblem(d.get()), "") << "difference, seed " << seed;

    // A - B and A n B share no area.
    if (seed % 8 == 0)
      for (void* x : GeoListRange(d.get()))
        for (void* y : GeoListRange(i.get())) {
          GeoRegionListPtr both(IntersectTwoRegions(static_cast<GeoRegion*>(x), static_cast<GeoRegion*>(y), nullptr));
          EXPECT_NEAR(RegionListArea(both.get()), 0, 1e-8) << "seed " << seed;
        }

    if (seed % 4 == 0) {
      GEOSGeometry* ga = geos.Polygon(a.get(), kFlat);
      GEOSGeometry* gb = geos.Polygon(b.get(), kFlat);
      struct Check {
        const char* name;
        GEOSGeometry* theirs;
        const GeoList* ours;
      } checks[] = {
          {"union", GEOSUnion_r(geos.get(), ga, gb), u.get()},
          {"intersection", GEOSIntersection_r(geos.get(), ga, gb), i.get()},
          {"difference", GEOSDifference_r(geos.get(), ga, gb), d.get()},
      };
      for (const Check& c : checks) {
        GEOSGeometry* ours = geos.MultiPolygon(c.ours, kFlat);
        ASSERT_TRUE(c.theirs && ours);
        // Flattening moves each curved side inward by at most the chord tolerance;
        // a lost or extra piece is orders of magnitude larger.
        EXPECT_LT(geos.Mismatch(ours, c.theirs), 1e-4) << c.name << ", seed " << seed;
        geos.Destroy(ours);
        geos.Destroy(c.theirs);
      }
      geos.Destroy(ga);
      geos.Destroy(gb);
      ++geosChecked;
    }
    ++cases;
  }
  EXPECT_EQ(cases, 200);
  EXPECT_EQ(geosChecked, 50);
}

// A region with a hole against a shape crossing the hole: the hole survives or
// is opened exactly as the area identities demand.
TEST_F(RegionProperties, RegionsWithHoles) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    TestRandom rnd(seed * 104729u);
    const Shape outer = RandomShape(rnd, seed % 2 == 0);
    // A hexagonal hole about the star's centre, inside every side.
    Shape hole;
    for (int k = 0; k < 6; ++k) {
      const double ang = 2 * M_PI * k / 6 + 0.1;
      hole.pts.push_back({outer.centre.x + 0.2 * std::cos(ang), outer.centre.y + 0.2 * std::sin(ang)});
      hole.bulges.push_back(0);
    }
    const Shape other = RandomShape(rnd, seed % 3 == 0);

    GeoRegionPtr full(PolygonRegion(outer.pts, outer.bulges)), cut(PolygonRegion(hole.pts, hole.bulges));
    ASSERT_TRUE(full && cut);
    GeoRegionListPtr holed(SubtractTwoRegions(full.get(), cut.get(), nullptr));
    ASSERT_EQ(holed->count, 1) << "seed " << seed;
    const GeoRegion* a = RegionOf(holed->head);
    ASSERT_EQ(a->contours->count, 2) << "seed " << seed;
    EXPECT_EQ(RegionProblem(a), "") << "seed " << seed;
    const double areaA = ShapeArea(outer) - ShapeArea(hole);
    EXPECT_NEAR(RegionArea(a), areaA, 1e-9);

    GeoRegionPtr b(PolygonRegion(other.pts, other.bulges));
    ASSERT_TRUE(b);
    const double areaB = ShapeArea(other);
    GeoRegionListPtr u(UniteTwoRegions(a, b.get(), nullptr));
    GeoRegionListPtr i(IntersectTwoRegions(a, b.get(), nullptr));
    GeoRegionListPtr d(SubtractTwoRegions(a, b.get(), nullptr));
    const double au = RegionListArea(u.get()), ai = RegionListArea(i.get()), ad = RegionListArea(d.get());
    EXPECT_NEAR(au + ai, areaA + areaB, 1e-8) << "seed " << seed;
    EXPECT_NEAR(ad + ai, areaA, 1e-8) << "seed " << seed;
    EXPECT_EQ(ListProblem(u.get()), "") << "seed " << seed;
    EXPECT_EQ(ListProblem(i.get()), "") << "seed " << seed;
    EXPECT_EQ(ListProblem(d.get()), "") << "seed " << seed;
  }
}

// A region united or intersected with itself is itself: every piece lies on
// the other operand, whose snapped copy agrees only to rounding. Checked at the
// start-up tolerances and at a drawing's, against the exact area and GEOS.
TEST_F(RegionProperties, ArcRegionWithItselfIsItself) {
  GeosContext geos;
  constexpr double kFlat = 1e-5;
  for (const ToleranceSetting& tol : kStartUpAndDrawingTolerances) {
    ScopedGeoTolerance keep;
    ApplyTolerance(tol);
    for (unsigned seed = 1; seed <= 700; ++seed) {
      TestRandom rnd(seed * 6007u);
      Shape s = RandomShape(rnd, true);
      for (double& b : s.bulges) b = rnd.Uniform(-0.4, 0.6);
      GeoRegionPtr a(PolygonRegion(s.pts, s.bulges));
      ASSERT_TRUE(a) << "seed " << seed;
      if (std::fabs(RegionArea(a.get()) - ShapeArea(s)) > 1e-9) continue;  // sides bulging into each other
      GEOSGeometry* ga = geos.Polygon(a.get(), kFlat);
      if (GEOSisValid_r(geos.get(), ga) != 1) {
        geos.Destroy(ga);
        continue;
      }
      GeoRegionListPtr u(UniteTwoRegions(a.get(), a.get(), nullptr));
      GeoRegionListPtr i(IntersectTwoRegions(a.get(), a.get(), nullptr));
      for (const GeoList* r : {u.get(), i.get()}) {
        const char* op = r == u.get() ? "union" : "intersection";
        ASSERT_TRUE(r);
        EXPECT_EQ(r->count, 1) << op << ", " << tol.name << ", seed " << seed;
        EXPECT_NEAR(RegionListArea(r), ShapeArea(s), 1e-9) << op << ", " << tol.name << ", seed " << seed;
        EXPECT_EQ(ListProblem(r), "") << op << ", " << tol.name << ", seed " << seed;
        if (seed % 5 != 0) continue;  // the exact area above already catches a lost piece
        GEOSGeometry* ours = geos.MultiPolygon(r, kFlat);
        EXPECT_LT(geos.Mismatch(ours, ga), 1e-4) << op << ", " << tol.name << ", seed " << seed;
        geos.Destroy(ours);
      }
      geos.Destroy(ga);
    }
  }
}

// Results whose loops touch at one vertex: two squares corner to corner, two
// holes meeting at a corner, a hole touching the outline. Each loop comes back
// on its own, so the result is valid for GEOS with its polygon and hole counts.
TEST_F(RegionProperties, LoopsTouchingAtAVertexStaySeparate) {
  GeosContext geos;
  constexpr double kFlat = 1e-5;
  enum class Op { kUnite, kIntersect, kSubtract };
  struct Operand {
    std::vector<GeoPoint> pts;
    std::vector<double> bulges{};
    // For GEOS, which refuses a ring through one point twice: the operand as
    // the union of these polygons (lines only).
    std::vector<std::vector<GeoPoint>> parts{};
  };
  const std::vector<GeoPoint> diamond{{0, 1.5}, {1.5, 0.5}, {2.5, 1.5}, {1.5, 2.5}};
  // Two triangles meeting at (1, 1), walked as one loop.
  const Operand hourglass{{{-1, -1}, {3, -1}, {1, 1}, {3, 3}, {-1, 3}, {1, 1}},
                          {},
                          {{{-1, -1}, {3, -1}, {1, 1}}, {{1, 1}, {3, 3}, {-1, 3}}}};
  struct Case {
    const char* name;
    std::vector<Operand> operands;  // folded left to right
    Op op;
  } cases[] = {
      {"corners touching", {{Rect(0, 0, 1, 1)}, {Rect(1, 1, 2, 2)}}, Op::kUnite},
      {"arc corners touching", {{Rect(0, 0, 1, 1), {0.2, 0, 0, -0.3}}, {Rect(1, 1, 2, 2), {0, 0.25, 0, 0}}}, Op::kUnite},
      {"holes meeting at a corner", {{Rect(0, 0, 4, 4)}, {Rect(1, 1, 2, 2)}, {Rect(2, 2, 3, 3)}}, Op::kSubtract},
      {"arc holes meeting at a corner",
       {{Rect(0, 0, 4, 4), {0.3, 0.3, 0.3, 0.3}}, {Rect(1, 1, 2, 2), {0.2, 0, 0, 0.2}}, {Rect(2, 2, 3, 3), {0, 0.2, 0.2, 0}}},
       Op::kSubtract},
      {"hole touching the outline", {{Rect(0, 0, 3, 3)}, {diamond}}, Op::kSubtract},
      {"arc hole touching the outline", {{Rect(0, 0, 3, 3), {0, 0.2, 0, 0}}, {diamond, {0.1, 0.1, 0.1, 0.1}}}, Op::kSubtract},
      {"lobes of an intersection", {{Rect(0, 0, 3, 3)}, hourglass}, Op::kIntersect},
      {"arc lobes of an intersection", {{Rect(0, 0, 3, 3), {0.2, 0.2, 0.2, 0.2}}, hourglass}, Op::kIntersect},
  };
  for (const ToleranceSetting& tol : kStartUpAndDrawingTolerances) {
    ScopedGeoTolerance keep;
    ApplyTolerance(tol);
    for (const Case& c : cases) {
      for (unsigned seed = 1; seed <= 12; ++seed) {
        // The same figure turned by quarter turns, scaled by powers of two and
        // moved by whole units: the touching vertex stays exact, so GEOS, which
        // does not snap, sees it touch too.
        TestRandom rnd(seed * 92821u);
        const int quarter = static_cast<int>(seed % 4);
        const double cosA[] = {1, 0, -1, 0}, sinA[] = {0, 1, 0, -1};
        const double scale = std::ldexp(1.0, static_cast<int>(seed % 7) - 3);
        const GeoPoint shift{std::round(rnd.Uniform(-50, 50)), std::round(rnd.Uniform(-50, 50))};
        auto placePoints = [&](const std::vector<GeoPoint>& from) {
          std::vector<GeoPoint> pts;
          for (const GeoPoint& p : from)
            pts.push_back({shift.x + scale * (p.x * cosA[quarter] - p.y * sinA[quarter]),
                           shift.y + scale * (p.x * sinA[quarter] + p.y * cosA[quarter])});
          return pts;
        };
        auto place = [&](const Operand& o) { return PolygonRegion(placePoints(o.pts), o.bulges); };
        auto placeForGeos = [&](const Operand& o, const GeoRegion* r) {
          if (o.parts.empty()) return geos.Polygon(r, kFlat);
          GEOSGeometry* all = nullptr;
          for (const std::vector<GeoPoint>& part : o.parts) {
            GEOSGeometry* g = GEOSGeom_createPolygon_r(geos.get(), geos.Ring(placePoints(part)), nullptr, 0);
            if (!all) {
              all = g;
              continue;
            }
            GEOSGeometry* u = GEOSUnion_r(geos.get(), all, g);
            geos.Destroy(all);
            geos.Destroy(g);
            all = u;
          }
          return all;
        };
        const std::string where = std::string(c.name) + ", " + tol.name + ", seed " + std::to_string(seed);
        GeoRegionListPtr result(NewGeoList().release());
        GeoRegionPtr first(place(c.operands[0]));
        ASSERT_TRUE(first) << where;
        GEOSGeometry* theirs = placeForGeos(c.operands[0], first.get());
        ListAppend(result.get(), first.release());
        for (size_t k = 1; k < c.operands.size(); ++k) {
          GeoRegionPtr b(place(c.operands[k]));
          ASSERT_TRUE(b) << where;
          GEOSGeometry* gb = placeForGeos(c.operands[k], b.get());
          GEOSGeometry* next = c.op == Op::kUnite       ? GEOSUnion_r(geos.get(), theirs, gb)
                               : c.op == Op::kIntersect ? GEOSIntersection_r(geos.get(), theirs, gb)
                                                        : GEOSDifference_r(geos.get(), theirs, gb);
          geos.Destroy(gb);
          geos.Destroy(theirs);
          theirs = next;
          GeoRegionListPtr folded(NewGeoList().release());
          for (void* d : GeoListRange(result.get())) {
            auto* r = static_cast<GeoRegion*>(d);
            if (c.op == Op::kUnite)
              UniteTwoRegions(r, b.get(), folded.get());
            else if (c.op == Op::kIntersect)
              IntersectTwoRegions(r, b.get(), folded.get());
            else
              SubtractTwoRegions(r, b.get(), folded.get());
          }
          result = std::move(folded);
        }
        ASSERT_TRUE(theirs) << where;
        int polygons = GEOSGetNumGeometries_r(geos.get(), theirs), holes = 0;
        for (int k = 0; k < polygons; ++k) holes += GEOSGetNumInteriorRings_r(geos.get(), GEOSGetGeometryN_r(geos.get(), theirs, k));
        int ourHoles = 0;
        for (void* d : GeoListRange(result.get())) ourHoles += static_cast<GeoRegion*>(d)->contours->count - 1;
        EXPECT_EQ(result->count, polygons) << where;
        EXPECT_EQ(ourHoles, holes) << where;
        EXPECT_EQ(ListProblem(result.get()), "") << where;
        GEOSGeometry* ours = geos.MultiPolygon(result.get(), kFlat);
        EXPECT_EQ(GEOSisValid_r(geos.get(), ours), 1) << where;
        EXPECT_LT(geos.Mismatch(ours, theirs), 1e-4 * scale * scale) << where;
        geos.Destroy(ours);
        geos.Destroy(theirs);
      }
    }
  }
}

// A loop of no area (a line out and back) starting where a hole starts: it
// has no orientation and must contain nothing, so the hole stays in its
// region instead of coming back as a region of its own.
TEST_F(RegionProperties, ALoopOfNoAreaAtAHoleLeavesTheHoleInItsRegion) {
  const std::vector<GeoPoint> hole = Rect(2, 2, 4, 4);
  for (const GeoPoint& at : hole) {
    GeoList* curves = PolygonCurves(Rect(0, 0, 10, 10));
    PolygonCurves(hole, {}, curves);
    const GeoPoint tip{at.x + 0.5, at.y + 0.7};
    ListAppend(curves, NewLine(at, tip).release());
    ListAppend(curves, NewLine(tip, at).release());
    GeoRegionListPtr regions(BuildOrientedContours(curves, nullptr, 1e-7, nullptr));
    FreeGeoList(curves, FreeCurveData);
    ASSERT_TRUE(regions && regions->count > 0);
    const GeoRegion* first = RegionOf(regions->head);
    bool holeFound = false;
    for (void* d : GeoListRange(first->contours))
      holeFound = holeFound || std::fabs(ContourSignedArea(static_cast<GeoContour*>(d)) + 4) < 1e-9;
    EXPECT_TRUE(holeFound) << "loop at (" << at.x << ", " << at.y << ")";
    EXPECT_NEAR(RegionListArea(regions.get()), 96, 1e-9) << "loop at (" << at.x << ", " << at.y << ")";
  }
}

// The nesting keys' merge sort gives the list's bubble sort order, ties and
// near ties included (x and areas within the tolerance, both orientations).
TEST_F(RegionProperties, NestingKeySortGivesTheBubbleSortOrder) {
  const double t = GeoAbsTol;
  const double xs[] = {0, 1, 1 + 0.5 * t, 1 + 1.5 * t, 2, 3};
  const double areas[] = {1, -1, 1 + 0.5 * t, -1 - 0.5 * t, 2, 4, -3};
  for (unsigned seed = 1; seed <= 300; ++seed) {
    TestRandom rnd(seed * 2654435761u);
    const int n = 2 + static_cast<int>(rnd.Uniform(0, 40));
    std::vector<NestingKey> keys(n);
    for (NestingKey& k : keys) {
      // Few distinct values, so that most draws tie somewhere; seeds above
      // 150 keep x apart, so that the merge sort's own order is used.
      k.x = seed > 150 ? rnd.Uniform(0, 100) : xs[static_cast<int>(rnd.Uniform(0, 6))];
      k.area = areas[static_cast<int>(rnd.Uniform(0, 7))];
      k.counterClockwise = rnd.Uniform(0, 1) < 0.7 ? 1 : 0;
      k.pos = {};
    }
    GeoListPtr bubble = NewGeoList(), merged = NewGeoList();
    for (NestingKey& k : keys) {
      ListAppend(bubble.get(), &k);
      ListAppend(merged.get(), &k);
    }
    SortGeoList(bubble.get(), CompareNestingKeys);
    SortNestingKeys(merged.get());
    std::vector<void*> a, b;
    for (void* d : GeoListRange(bubble.get())) a.push_back(d);
    for (void* d : GeoListRange(merged.get())) b.push_back(d);
    EXPECT_EQ(a, b) << "seed " << seed;
  }
}

// Nesting through the contour boxes takes the regions TakeNextRegion takes
// one by one: targets of rings within rings (islands in holes), rings whose
// corners touch, some turned the other way, in a shuffled order.
TEST_F(RegionProperties, NestingMatchesTakingRegionsOneByOne) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    TestRandom rnd(seed * 40503u);
    std::vector<std::vector<GeoPoint>> rings;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j) {
        const double cx = 20 * i, cy = 20 * j;
        const int depth = 1 + static_cast<int>(rnd.Uniform(0, 4));
        for (int k = 0; k < depth; ++k) {
          const double h = 8 - 2 * k;
          rings.push_back(Rect(cx - h, cy - h, cx + h, cy + h));
        }
        if (rnd.Uniform(0, 1) < 0.3) rings.push_back(Rect(cx + 8, cy + 8, cx + 10, cy + 10));  // touching a corner
      }
    for (size_t k = rings.size(); k > 1; --k) std::swap(rings[k - 1], rings[static_cast<size_t>(rnd.Uniform(0, k))]);
    for (auto& r : rings)
      if (rnd.Uniform(0, 1) < 0.5) std::reverse(r.begin(), r.end());
    auto chained = [&] {
      GeoList* curves = NewGeoList().release();
      for (const auto& r : rings) PolygonCurves(r, {}, curves);
      GeoList* contours = ChainCurves(nullptr, curves, nullptr, false, 1e-7);
      FreeGeoList(curves, FreeCurveData);
      for (void* d : GeoListRange(contours)) SetContourOrientation(static_cast<GeoContour*>(d), true);
      return contours;
    };
    GeoList* mine = chained();
    GeoList* theirs = chained();
    GeoRegionListPtr nested(NestContours(mine, nullptr));
    GeoRegionListPtr taken(NewGeoList().release());
    GeoList* keys = ContourNestingKeys(theirs);
    while (keys && keys->count > 0) TakeNextRegion(theirs, keys, taken.get());
    FreeGeoList(keys, FreeBlock);
    auto describe = [](const GeoList* regions) {
      std::vector<std::vector<std::pair<GeoPoint, double>>> out;
      for (void* d : GeoListRange(regions)) {
        out.emplace_back();
        for (void* c : GeoListRange(static_cast<GeoRegion*>(d)->contours)) {
          GeoPoint p{};
          ContourStartPoint(static_cast<GeoContour*>(c), &p);
          out.back().push_back({p, ContourSignedArea(static_cast<GeoContour*>(c))});
        }
      }
      return out;
    };
    const auto a = describe(nested.get()), b = describe(taken.get());
    ASSERT_EQ(a.size(), b.size()) << "seed " << seed;
    for (size_t r = 0; r < a.size(); ++r) {
      ASSERT_EQ(a[r].size(), b[r].size()) << "seed " << seed << ", region " << r;
      for (size_t c = 0; c < a[r].size(); ++c) {
        EXPECT_EQ(a[r][c].first.x, b[r][c].first.x) << "seed " << seed << ", region " << r;
        EXPECT_EQ(a[r][c].first.y, b[r][c].first.y) << "seed " << seed << ", region " << r;
        EXPECT_EQ(a[r][c].second, b[r][c].second) << "seed " << seed << ", region " << r;
      }
    }
    FreeGeoList(mine, FreeContourData);
    FreeGeoList(theirs, FreeContourData);
  }
}

// Generated operands at scale against GEOS on the same polygons: as many
// regions and holes, a valid result, the same area. The largest size runs
// one union of random stars, whose result has thousands of holes.
TEST_F(RegionProperties, GeneratedShapesAgreeWithGeosAtEverySize) {
  GeosContext geos;
  ApplyRegionShapeTolerances();
  enum class Op { kUnite, kIntersect, kSubtract };
  struct Case {
    RegionShapeKind kind;
    int edges;
    std::vector<Op> ops;
  };
  const std::vector<Op> all{Op::kUnite, Op::kIntersect, Op::kSubtract};
  const Case cases[] = {
      {RegionShapeKind::kStar, 100, all},          {RegionShapeKind::kStarWithHoles, 100, all},
      {RegionShapeKind::kLobes, 100, all},         {RegionShapeKind::kStar, 1000, all},
      {RegionShapeKind::kStarWithHoles, 1000, all}, {RegionShapeKind::kLobes, 1000, all},
      {RegionShapeKind::kStar, 10000, {Op::kUnite}},  {RegionShapeKind::kLobes, 10000, all},
  };
  auto polygon = [&](const RegionRings& rings) {
    std::vector<GEOSGeometry*> holes;
    for (size_t k = 1; k < rings.size(); ++k) holes.push_back(geos.Ring(rings[k]));
    return GEOSGeom_createPolygon_r(geos.get(), geos.Ring(rings[0]), holes.data(), static_cast<unsigned>(holes.size()));
  };
  for (const Case& c : cases) {
    const RegionRings ra = RegionShape(c.kind, c.edges, 0), rb = RegionShape(c.kind, c.edges, 1);
    GeoRegionPtr a(RegionFromRings(ra)), b(RegionFromRings(rb));
    ASSERT_TRUE(a && b) << RegionShapeName(c.kind) << " " << c.edges;
    ASSERT_EQ(a->contours->count, static_cast<int>(ra.size()));
    GEOSGeometry* ga = polygon(ra);
    GEOSGeometry* gb = polygon(rb);
    for (Op op : c.ops) {
      const char* name = op == Op::kUnite ? "union" : op == Op::kIntersect ? "intersection" : "difference";
      const std::string where = std::string(RegionShapeName(c.kind)) + " " + std::to_string(c.edges) + ", " + name;
      GeoRegionListPtr ours(op == Op::kUnite       ? UniteTwoRegions(a.get(), b.get(), nullptr)
                            : op == Op::kIntersect ? IntersectTwoRegions(a.get(), b.get(), nullptr)
                                                   : SubtractTwoRegions(a.get(), b.get(), nullptr));
      GEOSGeometry* theirs = op == Op::kUnite       ? GEOSUnion_r(geos.get(), ga, gb)
                             : op == Op::kIntersect ? GEOSIntersection_r(geos.get(), ga, gb)
                                                    : GEOSDifference_r(geos.get(), ga, gb);
      ASSERT_TRUE(ours && theirs) << where;
      const int polygons = GEOSGetNumGeometries_r(geos.get(), theirs);
      int holes = 0, ourHoles = 0;
      for (int k = 0; k < polygons; ++k)
        holes += GEOSGetNumInteriorRings_r(geos.get(), GEOSGetGeometryN_r(geos.get(), theirs, k));
      for (void* d : GeoListRange(ours.get())) ourHoles += static_cast<GeoRegion*>(d)->contours->count - 1;
      EXPECT_EQ(ours->count, polygons) << where;
      EXPECT_EQ(ourHoles, holes) << where;
      EXPECT_EQ(ListProblem(ours.get()), "") << where;
      GEOSGeometry* flat = geos.MultiPolygon(ours.get(), 1e-6);
      ASSERT_TRUE(flat) << where;
      EXPECT_EQ(GEOSisValid_r(geos.get(), flat), 1) << where;
      EXPECT_NEAR(RegionListArea(ours.get()), geos.Area(theirs), 1e-6) << where;
      geos.Destroy(flat);
      geos.Destroy(theirs);
    }
    geos.Destroy(ga);
    geos.Destroy(gb);
  }
}

// Contours that nothing of the other operand comes near go to the result
// whole; those that come near at a vertex, along a common edge or as a hole
// against the other's outline must not. Each case against GEOS (counts,
// validity, area) and the exact area of its rectangles.
TEST_F(RegionProperties, ContoursNothingComesNearGoThroughWhole) {
  GeosContext geos;
  ApplyRegionShapeTolerances();
  enum class Op { kUnite, kIntersect, kSubtract };
  const RegionRings holedSquare{Rect(0, 0, 10, 10), Rect(3, 3, 7, 7)};
  struct Case {
    const char* name;
    RegionRings a, b;
    double areas[3];  // union, intersection, difference
  } cases[] = {
      {"apart", {Rect(0, 0, 1, 1)}, {Rect(2, 0, 3, 1)}, {2, 0, 1}},
      {"inside the other", {Rect(0, 0, 10, 10)}, {Rect(1, 1, 2, 2)}, {100, 1, 99}},
      {"around the other", {Rect(1, 1, 2, 2)}, {Rect(0, 0, 10, 10)}, {100, 1, 0}},
      {"in the other's hole", {Rect(4, 4, 6, 6)}, holedSquare, {88, 0, 4}},
      {"around a hole in its hole", holedSquare, {Rect(4, 4, 6, 6)}, {88, 0, 84}},
      {"its hole inside the other", holedSquare, {Rect(2, 2, 8, 8)}, {100, 20, 64}},
      {"hole in hole", holedSquare, {Rect(2, 2, 8, 8), Rect(4, 4, 6, 6)}, {96, 20, 64}},
      {"corners touching", {Rect(0, 0, 1, 1)}, {Rect(1, 1, 2, 2)}, {2, 0, 1}},
      {"a hole's corner on the outline", holedSquare, {Rect(7, 7, 12, 12)}, {100, 9, 75}},
      {"a hole's side on the outline", holedSquare, {Rect(7, 4, 12, 6)}, {88, 6, 78}},
      {"sides overlapping", {Rect(0, 0, 1, 1)}, {Rect(1, 0.5, 2, 1.5)}, {2, 0, 1}},
      {"holes alike", holedSquare, {Rect(1, 1, 11, 11), Rect(3, 3, 7, 7)}, {103, 65, 19}},
      {"holes touching at a corner", holedSquare, {Rect(1, 1, 11, 11), Rect(7, 7, 9, 9)}, {119, 61, 23}},
      {"a hole touching its own outline", {Rect(0, 0, 10, 10), {{0, 5}, {2, 7}, {4, 5}, {2, 3}}}, {Rect(6, 6, 8, 8)},
       {92, 4, 88}},
      {"the other inside a hole touching its own outline", {Rect(6, 6, 8, 8)},
       {Rect(0, 0, 10, 10), {{0, 5}, {2, 7}, {4, 5}, {2, 3}}}, {92, 4, 0}},
  };
  auto polygon = [&](const RegionRings& rings) {
    std::vector<GEOSGeometry*> holes;
    for (size_t k = 1; k < rings.size(); ++k) holes.push_back(geos.Ring(rings[k]));
    return GEOSGeom_createPolygon_r(geos.get(), geos.Ring(rings[0]), holes.data(), static_cast<unsigned>(holes.size()));
  };
  for (const Case& c : cases) {
    GeoRegionPtr a(RegionFromRings(c.a)), b(RegionFromRings(c.b));
    ASSERT_TRUE(a && b) << c.name;
    GEOSGeometry* ga = polygon(c.a);
    GEOSGeometry* gb = polygon(c.b);
    for (Op op : {Op::kUnite, Op::kIntersect, Op::kSubtract}) {
      const int k = static_cast<int>(op);
      const std::string where = std::string(c.name) + ", " + (k == 0 ? "union" : k == 1 ? "intersection" : "difference");
      GeoRegionListPtr ours(op == Op::kUnite       ? UniteTwoRegions(a.get(), b.get(), nullptr)
                            : op == Op::kIntersect ? IntersectTwoRegions(a.get(), b.get(), nullptr)
                                                   : SubtractTwoRegions(a.get(), b.get(), nullptr));
      GEOSGeometry* theirs = op == Op::kUnite       ? GEOSUnion_r(geos.get(), ga, gb)
                             : op == Op::kIntersect ? GEOSIntersection_r(geos.get(), ga, gb)
                                                    : GEOSDifference_r(geos.get(), ga, gb);
      ASSERT_TRUE(ours && theirs) << where;
      EXPECT_NEAR(RegionListArea(ours.get()), c.areas[k], 1e-9) << where;
      EXPECT_NEAR(geos.Area(theirs), c.areas[k], 1e-9) << where;
      EXPECT_EQ(ListProblem(ours.get()), "") << where;
      // GEOS joins loops touching at a vertex into one polygon; the kernel
      // keeps them apart, so counts are compared only where none touch.
      if (geos.Area(theirs) == 0) {
        EXPECT_EQ(ours->count, 0) << where;
      } else if (std::string_view(c.name).find("touching") == std::string_view::npos &&
                 std::string_view(c.name).find("corner") == std::string_view::npos) {
        const int polygons = GEOSGetNumGeometries_r(geos.get(), theirs);
        int holes = 0, ourHoles = 0;
        for (int n = 0; n < polygons; ++n)
          holes += GEOSGetNumInteriorRings_r(geos.get(), GEOSGetGeometryN_r(geos.get(), theirs, n));
        for (void* d : GeoListRange(ours.get())) ourHoles += static_cast<GeoRegion*>(d)->contours->count - 1;
        EXPECT_EQ(ours->count, polygons) << where;
        EXPECT_EQ(ourHoles, holes) << where;
      }
      if (ours->count > 0) {
        GEOSGeometry* flat = geos.MultiPolygon(ours.get(), 1e-6);
        ASSERT_TRUE(flat) << where;
        EXPECT_LE(geos.Mismatch(flat, theirs), 1e-9) << where;
        geos.Destroy(flat);
      }
      geos.Destroy(theirs);
    }
    geos.Destroy(ga);
    geos.Destroy(gb);
  }
}

}  // namespace
