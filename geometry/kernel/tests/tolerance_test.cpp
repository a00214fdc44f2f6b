/*
 * Pins down how the global tolerances depend on each other: GeoAbsTol is GeoEps times the model
 * scale, and GeoFineTol is a hundredth of GeoEps. Setting the scale or the linear tolerance must
 * keep the other. As this state is shared, guards and the fixture have to put it back.
 */
#include "geometry/kernel/geo_tolerance.h"

#include <gtest/gtest.h>

#include "geometry/kernel/testing/geo_tolerance_fixture.h"

namespace {

using Tolerance = GeoToleranceTest;

TEST_F(Tolerance, StartsAtModelSizeTen) {
  EXPECT_DOUBLE_EQ(GeoEps, 1e-12);
  EXPECT_DOUBLE_EQ(GeoAbsTol, 1e-11);
  EXPECT_DOUBLE_EQ(GeoFineTol, 1e-14);
  EXPECT_DOUBLE_EQ(GetToleranceScale(), 10.0);
}

TEST_F(Tolerance, LinearToleranceKeepsModelSize) {
  SetLinearTolerance(1e-10);
  EXPECT_DOUBLE_EQ(GeoEps, 1e-10);
  EXPECT_DOUBLE_EQ(GeoAbsTol, 1e-9);
  EXPECT_DOUBLE_EQ(GeoFineTol, 1e-12);
  EXPECT_DOUBLE_EQ(GetLinearTolerance(), 1e-10);
  EXPECT_DOUBLE_EQ(GetToleranceScale(), 10.0);
}

TEST_F(Tolerance, ScaleThenLinearTolerance) {
  SetToleranceScale(1000);
  EXPECT_DOUBLE_EQ(GeoAbsTol, 1e-9);
  SetLinearTolerance(1e-9);
  // 1e-9 times the scale 1000.
  EXPECT_DOUBLE_EQ(GeoAbsTol, 1e-6);
  EXPECT_DOUBLE_EQ(GetToleranceScale(), 1000.0);
}

TEST_F(Tolerance, ScopedGuardRestoresEverything) {
  {
    ScopedGeoTolerance guard(1e-7);
    EXPECT_DOUBLE_EQ(GeoEps, 1e-7);
    EXPECT_DOUBLE_EQ(GeoAbsTol, 1e-6);
    SetToleranceScale(5000);
    {
      // Without an argument the guard changes nothing itself, but still restores the outer values
      // on leaving its block.
      ScopedGeoTolerance inner;
      SetLinearTolerance(1e-3);
    }
    EXPECT_DOUBLE_EQ(GeoEps, 1e-7);
    EXPECT_DOUBLE_EQ(GeoAbsTol, 5e-4);
  }
  EXPECT_DOUBLE_EQ(GeoEps, 1e-12);
  EXPECT_DOUBLE_EQ(GeoAbsTol, 1e-11);
  EXPECT_DOUBLE_EQ(GeoFineTol, 1e-14);
}

// The fixture undoes what an earlier test left behind.
TEST_F(Tolerance, FixtureResetsAfterAChange) {
  SetLinearTolerance(1e-3);
  ResetGeoTolerances();
  EXPECT_DOUBLE_EQ(GeoEps, 1e-12);
  EXPECT_DOUBLE_EQ(GeoAbsTol, 1e-11);
}

}  // namespace
