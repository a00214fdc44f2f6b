/*
 * Checks how a list of hits is built and edited. AddHit appends a hit or folds it into one already
 * there, and returns true only when the list grew; SwapHitSides and RemoveHitsAtParam then work on
 * the newest entries. Each test fills its own list and reads the hits back through the list's data
 * pointers.
 */
#include "geometry/kernel/geo_hit.h"

#include <cmath>

#include <gtest/gtest.h>

#include "geometry/kernel/testing/geo_tolerance_fixture.h"

namespace {

using HitRecord = GeoToleranceTest;

GeoParam P(double t, int span = 0) { return {t, span, 0}; }

TEST_F(HitRecord, DistinctHitsAreAppended) {
  GeoHitListPtr list(NewGeoList().release());
  EXPECT_TRUE(AddHit(list.get(), P(0.1), P(0.2), {1, 2}, 0, 1, 0));
  EXPECT_TRUE(AddHit(list.get(), P(0.1), P(0.3), {1, 3}, 0, 1, 1));
  EXPECT_EQ(list->count, 2);
  GeoHit* last = static_cast<GeoHit*>(ListLastData(list.get()));
  EXPECT_EQ(last->tag, 1);
  EXPECT_EQ(last->point.y, 3);
}

// The reach within which two hits merge widens with the larger order of the two: {1, 1} is already
// separate at 2 * GeoEps, while {2, 1} and {1, 2} both still merge at half the square root.
// Negative orders get no such widening, so {-2, -1} at 2 * GeoEps is appended.
TEST_F(HitRecord, DuplicateToleranceGrowsWithOrder) {
  double sqrtEps = std::sqrt(GeoEps);
  struct Case {
    int existingOrder, newOrder;
    double shift;
    bool appended;
  } cases[] = {
      {1, 1, 0.5 * GeoEps, false}, {1, 1, 2 * GeoEps, true},
      {2, 1, 0.5 * sqrtEps, false}, {1, 2, 0.5 * sqrtEps, false},
      {2, 2, 2 * sqrtEps, true},   {3, 1, 0.5 * std::cbrt(GeoEps), false},
      {-2, -1, 2 * GeoEps, true},
  };
  for (const Case& c : cases) {
    GeoHitListPtr list(NewGeoList().release());
    AddHit(list.get(), P(0.5), P(0.5), {0, 0}, 0, c.existingOrder, 0);
    EXPECT_EQ(AddHit(list.get(), P(0.5 + c.shift), P(0.5 - c.shift), {0, 0}, 0, c.newOrder, 0), c.appended)
        << c.existingOrder << " " << c.newOrder << " " << c.shift;
    EXPECT_EQ(list->count, c.appended ? 2 : 1);
  }
}

TEST_F(HitRecord, DuplicateReplacesOnlyWhenBetter) {
  GeoHitListPtr list(NewGeoList().release());
  AddHit(list.get(), P(0.5, 1), P(0.25, 2), {1, 1}, 0.5, 1, 7);
  // Kept across the calls below: a replacement overwrites this hit in place, so the new values
  // show through the same pointer.
  GeoHit* hit = static_cast<GeoHit*>(ListFirstData(list.get()));

  // Larger dist: the existing hit stays.
  EXPECT_FALSE(AddHit(list.get(), P(0.5), P(0.25), {9, 9}, 0.8, 1, 0));
  EXPECT_EQ(hit->point.x, 1);
  // Smaller dist: takes parameters, point, dist and order, keeps its tag.
  EXPECT_FALSE(AddHit(list.get(), P(0.5, 3), P(0.25, 4), {2, 2}, 0.1, 2, 0));
  EXPECT_EQ(hit->point.x, 2);
  EXPECT_EQ(hit->first.span, 3);
  EXPECT_EQ(hit->order, 2);
  EXPECT_EQ(hit->tag, 7);
  // An overlap end replaces a crossing even with a larger dist.
  EXPECT_FALSE(AddHit(list.get(), P(0.5), P(0.25), {3, 3}, 5, -2, 0));
  EXPECT_EQ(hit->order, -2);
  EXPECT_EQ(hit->point.x, 3);
  EXPECT_EQ(list->count, 1);
}

TEST_F(HitRecord, TangentHitAbsorbsNearbyHits) {
  GeoHitListPtr list(NewGeoList().release());
  AddHit(list.get(), P(0.5), P(0.75), {0, 1}, 0, 2, 0);
  // Inside the reach of order 2 but outside that of order 1, so the new hit is absorbed only
  // because the stored one is tangent.
  double near = 0.9 * std::sqrt(GeoEps);
  EXPECT_FALSE(AddHit(list.get(), P(0.5 + near), P(0.75 - near), {0, 1}, 0, 1, 0));
  EXPECT_EQ(list->count, 1);
}

TEST_F(HitRecord, SwapAndRemoveWorkOnTheLastHits) {
  GeoHitListPtr list(NewGeoList().release());
  AddHit(list.get(), P(0.1, 1), P(0.9, 2), {0, 0}, 0, 1, 0);
  AddHit(list.get(), P(0.2, 3), P(0.8, 4), {0, 0}, 0, 1, 0);
  AddHit(list.get(), P(0.3, 3), P(0.7, 6), {0, 0}, 0, -2, 0);
  // Touches the last two of the three hits: the second goes from (0.2, 0.8) to (0.8, 0.2), spans
  // included, and the first keeps 0.1 on side 1.
  SwapHitSides(list.get(), 2);
  GeoHit* first = static_cast<GeoHit*>(ListFirstData(list.get()));
  GeoHit* second = static_cast<GeoHit*>(list->head->next->data);
  EXPECT_EQ(first->first.t, 0.1);
  EXPECT_EQ(second->first.t, 0.8);
  EXPECT_EQ(second->first.span, 4);
  EXPECT_EQ(second->second.span, 3);

  // Side 2 now holds (0.2, span 3) and (0.3, span 3); only positive orders go.
  EXPECT_EQ(RemoveHitsAtParam(P(0.2, 3), 2, list.get(), 3), 1);
  EXPECT_EQ(RemoveHitsAtParam(P(0.3, 3), 2, list.get(), 3), 0);
  EXPECT_EQ(list->count, 2);
  // Only the last n hits are looked at.
  EXPECT_EQ(RemoveHitsAtParam(P(0.1, 1), 1, list.get(), 1), 0);
  // Two hits are left by now, so a count of 2 reaches back to the one at 0.1.
  EXPECT_EQ(RemoveHitsAtParam(P(0.1, 1), 1, list.get(), 2), 1);
}

}  // namespace
