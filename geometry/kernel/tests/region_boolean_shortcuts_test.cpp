// The booleans' shortcuts against the general way: the quick chaining of
// result curves whose ends pair off, and the cut's exact clearance. The same
// contours bit for bit, or the general way taken.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "geometry/kernel/geo_chain.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_region_boolean.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "geometry/kernel/tests/region_shapes.h"
#include "geometry/kernel/tests/region_test_support.h"

namespace boolean_shortcuts_test {

// The hexadecimal form writes a double exactly and tells -0 from 0, so equal texts mean equal
// numbers down to the last bit. The longest finite value takes 24 characters, well within the
// buffer.
std::string Hex(double v) {
  char s[40];
  std::snprintf(s, sizeof s, "%a", v);
  return s;
}

std::string PointText(const GeoPoint& p) { return Hex(p.x) + "," + Hex(p.y); }

std::string BoxText(const GeoBox& b) {
  return Hex(b.xmin) + " " + Hex(b.ymin) + " " + Hex(b.xmax) + " " + Hex(b.ymax);
}

// Everything a contour holds that a caller can see, exactly.
std::string ContourText(const GeoContour* c) {
  std::string s = "C closed=" + std::to_string(c->closed) + " flags=" + std::to_string(c->flags) + " box=" +
                  BoxText(c->bounds) + "\n";
  for (void* d : GeoListRange(c->edges)) {
    const auto* e = static_cast<const GeoEdge*>(d);
    s += " E sense=" + std::to_string(e->sense) + " flags=" + std::to_string(e->flags) +
         " joint=" + std::to_string(e->joint);
    // An edge without a curve contributes just its sense, flags and joint.
    if (const GeoCurve* k = e->curve) {
      // Zeroed first, so that a point left unset would still print the same text in both runs.
      GeoPoint a{}, b{}, m{};
      GetCurveStartPoint(k, &a);
      GetCurveEndPoint(k, &b);
      GetCurveMidPoint(k, &m);
      s += " kind=" + std::to_string(k->kind) + " t=" + Hex(k->start.t) + ".." + Hex(k->end.t) +
           " span=" + std::to_string(k->start.span) + "," + std::to_string(k->end.span) + " box=" + BoxText(k->bounds) +
           " " + PointText(a) + " " + PointText(m) + " " + PointText(b);
    }
    s += "\n";
  }
  return s;
}

// Contours are written in list order, so the same contours in another order count as a difference.
std::string ContoursText(const GeoList* contours) {
  std::string s;
  for (void* d : GeoListRange(contours)) s += ContourText(static_cast<const GeoContour*>(d));
  return s;
}

std::string RegionsText(const GeoList* regions) {
  std::string s;
  for (void* r : GeoListRange(regions)) {
    // The marker keeps the grouping visible: two regions of one contour each and one region
    // holding both contours would otherwise give the same text.
    s += "R\n";
    s += ContoursText(static_cast<const GeoRegion*>(r)->contours);
  }
  return s;
}

// Sets the booleans' shortcuts for a scope.
class ShortcutsScope {
 public:
  // The member initializer reads the current setting before the body replaces it; the destructor
  // puts that value back, also when a scope is left early.
  explicit ShortcutsScope(const BooleanShortcuts& s) : was_(GetBooleanShortcuts()) { SetBooleanShortcuts(s); }
  ~ShortcutsScope() { SetBooleanShortcuts(was_); }

 private:
  BooleanShortcuts was_;
};

class BooleanShortcutsTest : public GeoToleranceTest {};

// A polygon's sides as lines (or arcs by bulge), listed in the given order,
// those marked reversed end to start.
GeoList* SideCurves(const std::vector<GeoPoint>& pts, const std::vector<int>& order, const std::vector<int>& reversed,
                    const std::vector<double>& bulges = {}, GeoList* list = nullptr) {
  // With a list given, the curves are appended to it and the same pointer comes back, which lets
  // the cases below interleave several shapes. Without one, the caller owns the new list.
  if (!list) list = NewGeoList().release();
  for (int i : order) {
    // Side i runs from point i to the next one, and the last side wraps round to point 0.
    GeoPoint a = pts[i], b = pts[(i + 1) % pts.size()];
    double bulge = static_cast<size_t>(i) < bulges.size() ? bulges[i] : 0;
    for (int r : reversed)
      if (r == i) {
        std::swap(a, b);
        // The sign of a bulge says to which side the arc bows as seen from its start, so swapping
        // the ends needs the opposite sign to keep the same arc.
        bulge = -bulge;
      }
    ListAppend(list, (bulge == 0 ? NewLine(a, b) : NewArcFromBulge(a, b, bulge)).release());
  }
  return list;
}

std::vector<int> Range(int n) {
  std::vector<int> v(n);
  for (int i = 0; i < n; ++i) v[i] = i;
  return v;
}

// Lists of curves chained both ways: where the quick way takes the list it
// gives the general way's contours, starts and leftovers exactly; where the
// ends do not pair off (several within reach, a pinch, a loop of one curve,
// ends nearer than the tolerance allows to tell) it leaves the list alone.
TEST_F(BooleanShortcutsTest, QuickChainingGivesTheGeneralContours) {
  // The tolerance follows the current GeoEps, so the gaps below are given as multiples of it and
  // not as fixed lengths.
  const double tol = kBooleanSnap * GeoEps;
  const std::vector<GeoPoint> square = Rect(0, 0, 1, 1);
  std::vector<GeoPoint> polygon;  // 40 sides: the general way goes through its end grid
  for (int i = 0; i < 40; ++i) polygon.push_back({10 * std::cos(2 * M_PI * i / 40), 10 * std::sin(2 * M_PI * i / 40)});
  const std::vector<int> shuffled40 = [] {
    std::vector<int> v = Range(40);
    // A shuffle with computed picks instead of random ones, the same on each run. The pick is at
    // most i, so the result stays a permutation; for i = 39 it is 668 % 40 = 28.
    for (int i = 39; i > 0; --i) std::swap(v[i], v[(i * 17 + 5) % (i + 1)]);
    return v;
  }();
  // Ends a hair apart, within the tolerance: a crossing's pieces meet so.
  const double hair = tol * 1e-3;
  struct Case {
    const char* name;
    // A maker and not a finished list, because chaining may take curves out of the list it is
    // given and each way needs its own identical input.
    std::function<GeoList*()> make;
    // Whether the quick way is expected to take the list.
    bool paired;
  } cases[] = {
      {"square in order", [&] { return SideCurves(square, {0, 1, 2, 3}, {}); }, true},
      {"square shuffled, two reversed", [&] { return SideCurves(square, {2, 0, 3, 1}, {0, 3}); }, true},
      {"closing side first", [&] { return SideCurves(square, {3, 1, 0, 2}, {1}); }, true},
      {"arcs", [&] { return SideCurves(square, {1, 3, 0, 2}, {2}, {0.4, -0.3, 0.2, 0.5}); }, true},
      {"two loops interleaved",
       [&] {
         GeoList* l = SideCurves(square, {0, 2}, {});
         SideCurves(Rect(3, 0, 4, 1), {1, 3, 0}, {3}, {}, l);
         SideCurves(square, {1, 3}, {}, {}, l);
         return SideCurves(Rect(3, 0, 4, 1), {2}, {}, {}, l);
       },
       true},
      {"open chain and a loop",
       [&] {
         // Sides 0 and 2 of the square are opposite and share no end, so they cannot join each
         // other; the four sides of the other rectangle close into a loop.
         GeoList* l = SideCurves(square, {2, 0}, {0});
         return SideCurves(Rect(3, 0, 4, 1), {0, 1, 3, 2}, {}, {}, l);
       },
       true},
      {"40 sides shuffled", [&] { return SideCurves(polygon, shuffled40, {3, 7, 8, 20, 39}); }, true},
      {"ends a hair apart",
       [&] {
         GeoList* l = NewGeoList().release();
         ListAppend(l, NewLine({0, 0}, {1, 0}).release());
         // This start lies about 1.4 hairs from the end of the line before, roughly 0.0014 of the
         // tolerance, so the two still count as joined.
         ListAppend(l, NewLine({1 + hair, hair}, {1, 1}).release());
         ListAppend(l, NewLine({1, 1}, {0, 1 - hair}).release());
         ListAppend(l, NewLine({0, 1}, {hair, 0}).release());
         return l;
       },
       true},
      {"equal distances both ways",
       [&] {
         // The chain's start and end are both a hair from the last curve's
         // ends: the tie goes as the general search breaks it.
         GeoList* l = NewGeoList().release();
         ListAppend(l, NewLine({0, 0}, {1, 0}).release());
         ListAppend(l, NewLine({1, 0}, {1, 1}).release());
         ListAppend(l, NewLine({1, 1 + hair}, {hair, 0}).release());
         return l;
       },
       true},
      {"empty", [&] { return NewGeoList().release(); }, true},
      {"pinch: two loops through one vertex",
       [&] {
         // Both squares have a corner at (1, 1), where four curve ends meet and an end has more
         // than one possible partner.
         GeoList* l = SideCurves(square, Range(4), {});
         return SideCurves(Rect(1, 1, 2, 2), Range(4), {}, {}, l);
       },
       false},
      {"three ends within reach",
       [&] {
         // The extra line starts at the corner (1, 1), where two sides already meet.
         GeoList* l = SideCurves(square, Range(4), {});
         ListAppend(l, NewLine({1, 1}, {2, 3}).release());
         return l;
       },
       false},
      {"a gap just past the tolerance",
       [&] {
         // The added line stops 1.5 tolerances short of the corner (0, 0). No end there has a
         // partner within reach, so the pairing is still clear and the chain simply stays open.
         GeoList* l = SideCurves(square, {0, 1, 2}, {});
         ListAppend(l, NewLine({0, 1}, {0, 1.5 * tol}).release());
         return l;
       },
       true},
      {"a curve shorter than the tolerance",
       [&] {
         GeoList* l = SideCurves(square, Range(4), {});
         // The two ends of this line lie within reach of each other, so it could be paired with
         // itself.
         ListAppend(l, NewLine({5, 5}, {5 + hair, 5}).release());
         return l;
       },
       false},
      {"a whole circle, split for chaining",
       [&] {
         GeoList* l = NewGeoList().release();
         ListAppend(l, NewCircle({0, 0}, 1).release());
         return l;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeoList* quickCurves = c.make();
    GeoList* generalCurves = c.make();
    ASSERT_TRUE(quickCurves && generalCurves) << c.name;
    // The -7 is a marker. After a success the vector must equal the general starts, which began
    // empty, so the marker has to be gone; after a refusal it must still be there.
    std::vector<int> quickStarts{-7}, generalStarts;
    GeoList* quick = ChainPairedCurves(quickCurves, tol, &quickStarts);
    // A null result means that the list was refused, which is different from the empty case, where
    // the quick way answers with a list.
    EXPECT_EQ(quick != nullptr, c.paired) << c.name;
    if (quick) {
      GeoList* general = ChainCurvesWithStarts(nullptr, generalCurves, false, tol, &generalStarts);
      EXPECT_EQ(ContoursText(quick), ContoursText(general)) << c.name;
      EXPECT_EQ(quickStarts, generalStarts) << c.name;
      // The curves left over in the two input lists must agree in number too.
      EXPECT_EQ(quickCurves->count, generalCurves->count) << c.name;
      // The contours are freed on their own; whatever the input lists still hold is freed at the
      // end of the loop, whichever branch was taken.
      FreeGeoList(general, FreeContourData);
      FreeGeoList(quick, FreeContourData);
    } else {
      // Left as it was for the general way.
      EXPECT_EQ(quickStarts, std::vector<int>{-7}) << c.name;
      // The input may have been built with more curves than its name suggests, so the expected
      // count comes from a fresh copy.
      GeoList* again = c.make();
      EXPECT_EQ(quickCurves->count, again->count) << c.name;
      FreeGeoList(again, FreeCurveData);
    }
    FreeGeoList(quickCurves, FreeCurveData);
    FreeGeoList(generalCurves, FreeCurveData);
  }
}

// Ends farther apart than the chaining tolerance but within GeoAbsTol would
// close a chain early (the closed flag allows GeoAbsTol): the general way.
TEST_F(BooleanShortcutsTest, EndsWithinTheAbsoluteToleranceGoTheGeneralWay) {
  // With this value the last line ends at twice the chaining tolerance from (0, 0), but at only
  // half of GeoAbsTol.
  const double tol = GeoAbsTol / 4;
  GeoList* curves = SideCurves(Rect(0, 0, 1, 1), {0, 1, 2}, {});
  ListAppend(curves, NewLine({0, 1}, {0, GeoAbsTol / 2}).release());
  std::vector<int> starts{-7};
  EXPECT_EQ(ChainPairedCurves(curves, tol, &starts), nullptr);
  EXPECT_EQ(curves->count, 4);
  EXPECT_EQ(starts, std::vector<int>{-7});
  FreeGeoList(curves, FreeCurveData);
}

// Booleans of awkward operands give the same regions with each shortcut, and
// all, as without, bit for bit.
TEST_F(BooleanShortcutsTest, BooleansGiveTheSameRegionsWithOrWithoutShortcuts) {
  using Make = std::function<GeoRegion*()>;
  // Operands are described here and built later, after the tolerance of the round has been
  // applied. The vectors are captured by copy because the parameters are gone by the time the
  // maker runs.
  auto poly = [](std::vector<GeoPoint> pts, std::vector<double> bulges = {}) -> Make {
    return [=] { return PolygonRegion(pts, bulges); };
  };
  auto holed = [](std::vector<GeoPoint> outer, std::vector<GeoPoint> hole) -> Make {
    return [=] {
      GeoList* curves = PolygonCurves(outer);
      // The hole's sides join the outline's in one list, and building the contours from that list
      // sorts out which encloses which.
      PolygonCurves(hole, {}, curves);
      GeoList* regions = BuildOrientedContours(curves, nullptr, 1e-7, nullptr);
      FreeGeoList(curves, FreeCurveData);
      GeoRegion* r = regions && regions->count ? RegionOf(regions->head) : nullptr;
      // The region is taken off the list before the list is freed with its contents; otherwise the
      // returned pointer would dangle. If nothing was built, the result is null and the assertion
      // on the operands stops the test.
      if (r) ListRemoveHead(regions);
      FreeGeoList(regions, FreeRegionData);
      return r;
    };
  };
  auto shape = [](RegionShapeKind kind, int which) -> Make {
    return [=] { return RegionFromRings(RegionShape(kind, 100, which)); };
  };
  // A region with an empty contour list, not a null pointer.
  auto empty = []() -> Make { return [] { return NewRegion(NewGeoList().release()); }; };
  const double near = 1e-9;  // below the snapping: points that count as one
  struct Case {
    const char* name;
    Make a, b;
  } cases[] = {
      {"same square", poly(Rect(0, 0, 1, 1)), poly(Rect(0, 0, 1, 1))},
      {"shared side", poly(Rect(0, 0, 1, 1)), poly(Rect(1, 0, 2, 1))},
      {"part of a side shared", poly(Rect(0, 0, 2, 2)), poly(Rect(2, 0.5, 3, 1.5))},
      {"touching corners", poly(Rect(0, 0, 1, 1)), poly(Rect(1, 1, 2, 2))},
      {"crossing", poly(Rect(0, 0, 2, 2)), poly(Rect(1, 1, 3, 3))},
      {"through a corner", poly(Rect(0, 0, 2, 2)), poly({{1, 1}, {3, 1}, {3, 3}})},
      {"inscribed", poly(Rect(0, 0, 2, 2)), poly({{1, -1}, {3, 1}, {1, 3}, {-1, 1}})},
      {"one inside the other", poly(Rect(0, 0, 4, 4)), poly(Rect(1, 1, 2, 2))},
      {"disjoint", poly(Rect(0, 0, 1, 1)), poly(Rect(3, 0, 4, 1))},
      {"hole crossed", holed(Rect(0, 0, 4, 4), Rect(1, 1, 3, 3)), poly(Rect(2, 2, 5, 5))},
      {"hole filled exactly", holed(Rect(0, 0, 4, 4), Rect(1, 1, 3, 3)), poly(Rect(1, 1, 3, 3))},
      {"arcs crossing", poly(Rect(0, 0, 2, 2), {0.5, 0, -0.3, 0}), poly(Rect(1, 1, 3, 3), {0, 0.4, 0, 0.2})},
      {"arc on a side", poly(Rect(0, 0, 2, 2), {0.5, 0, 0, 0}), poly(Rect(0, -1, 2, 0))},
      {"vertex a hair off a side", poly(Rect(0, 0, 2, 2)), poly({{1, 2 + near}, {3, 3}, {3, 1}})},
      {"sides a hair apart", poly(Rect(0, 0, 1, 1)), poly(Rect(1 + near, 0, 2, 1))},
      {"empty operand", poly(Rect(0, 0, 1, 1)), empty()},
      {"holes meeting at a corner", holed(Rect(0, 0, 4, 4), Rect(1, 1, 2, 2)), poly(Rect(2, 2, 3, 3))},
      {"hole touching the outline", poly(Rect(0, 0, 3, 3)), poly({{0, 1.5}, {1.5, 0.5}, {2.5, 1.5}, {1.5, 2.5}})},
      {"a hole's side on the outline", holed(Rect(0, 0, 10, 10), Rect(3, 3, 7, 7)), poly(Rect(7, 4, 12, 6))},
      {"a hole's corner on the outline", holed(Rect(0, 0, 10, 10), Rect(3, 3, 7, 7)), poly(Rect(7, 7, 12, 12))},
      {"hourglass", poly(Rect(0, 0, 3, 3)), poly({{-1, -1}, {3, -1}, {1, 1}, {3, 3}, {-1, 3}, {1, 1}})},
      {"arc corners touching", poly(Rect(0, 0, 1, 1), {0.2, 0, 0, -0.3}), poly(Rect(1, 1, 2, 2), {0, 0.25, 0, 0})},
      {"star", shape(RegionShapeKind::kStar, 0), shape(RegionShapeKind::kStar, 1)},
      {"holed star", shape(RegionShapeKind::kStarWithHoles, 0), shape(RegionShapeKind::kStarWithHoles, 1)},
      {"lobes", shape(RegionShapeKind::kLobes, 0), shape(RegionShapeKind::kLobes, 1)},
  };
  using Op = GeoList* (*)(const GeoRegion*, const GeoRegion*, GeoList*);
  // The names below are looked up with the same index, so the two arrays must keep the same order.
  const Op ops[] = {UniteTwoRegions, IntersectTwoRegions, SubtractTwoRegions};
  const char* opNames[] = {"union", "intersection", "difference"};
  // Both shortcuts off: this is the reference that the other settings are compared with.
  const BooleanShortcuts none{0, false};
  // Each shortcut also runs alone, so a failure message names the one that differs, and then they
  // run together with the default settings.
  const std::pair<const char*, BooleanShortcuts> shortcuts[] = {
      {"paired chaining", {kBooleanPairedChainCurves, false}},
      {"exact clearance", {0, true}},
      {"all", BooleanShortcuts{}},
  };
  // The start-up tolerances, a drawing's, and the benchmark's.
  const ToleranceSetting tolerances[] = {kStartUpAndDrawingTolerances[0], kStartUpAndDrawingTolerances[1],
                                         {"shapes", 1e-7, 105}};
  for (const ToleranceSetting& tol : tolerances)
  for (const Case& c : cases) {
    // Restores the previous tolerances at the end of each round, so that one setting does not
    // carry over into the next.
    ScopedGeoTolerance keep;
    ApplyTolerance(tol);
    GeoRegionPtr a(c.a()), b(c.b());
    ASSERT_TRUE(a && b) << tol.name << " " << c.name;
    for (int op = 0; op < 3; ++op)
      for (bool swapped : {false, true}) {
        const GeoRegion* x = swapped ? b.get() : a.get();
        const GeoRegion* y = swapped ? a.get() : b.get();
        // The setting is in force while the operation runs and the text is made; on return the
        // result is freed first and the old setting comes back after it.
        auto run = [&](const BooleanShortcuts& with) {
          ShortcutsScope scope(with);
          GeoRegionListPtr r(ops[op](x, y, nullptr));
          return RegionsText(r.get());
        };
        // Computed once for each operation and operand order, then compared with every setting in
        // the table.
        const std::string general = run(none);
        for (const auto& [what, with] : shortcuts)
          EXPECT_EQ(run(with), general) << tol.name << " " << c.name << " " << opNames[op]
                                        << (swapped ? " swapped" : "") << ": " << what;
      }
  }
}

}  // namespace boolean_shortcuts_test
