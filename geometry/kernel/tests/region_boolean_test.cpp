#include <gtest/gtest.h>

#include "geometry/kernel/geo_region_boolean.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "geometry/kernel/tests/region_test_support.h"

namespace {

class RegionBooleanTest : public GeoToleranceTest {};

TEST_F(RegionBooleanTest, OverlappingUnitSquares) {
  GeoRegionPtr a(PolygonRegion(Rect(0, 0, 1, 1)));
  GeoRegionPtr b(PolygonRegion(Rect(0.5, 0.5, 1.5, 1.5)));
  ASSERT_TRUE(a && b);
  GeoRegionListPtr u(UniteTwoRegions(a.get(), b.get(), nullptr));
  ASSERT_EQ(u->count, 1);
  EXPECT_EQ(RegionOf(u->head)->contours->count, 1);
  EXPECT_EQ(EdgeCount(ContourOf(RegionOf(u->head)->contours->head)), 8);
  EXPECT_NEAR(RegionListArea(u.get()), 1.75, 1e-9);
  GeoRegionListPtr i(IntersectTwoRegions(a.get(), b.get(), nullptr));
  ASSERT_EQ(i->count, 1);
  EXPECT_EQ(EdgeCount(ContourOf(RegionOf(i->head)->contours->head)), 4);
  EXPECT_NEAR(RegionListArea(i.get()), 0.25, 1e-9);
  GeoRegionListPtr d(SubtractTwoRegions(a.get(), b.get(), nullptr));
  ASSERT_EQ(d->count, 1);
  EXPECT_EQ(EdgeCount(ContourOf(RegionOf(d->head)->contours->head)), 6);
  EXPECT_NEAR(RegionListArea(d.get()), 0.75, 1e-9);
}

}  // namespace
