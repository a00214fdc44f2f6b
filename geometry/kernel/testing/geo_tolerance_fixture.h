#pragma once

#include <gtest/gtest.h>

#include "geometry/kernel/geo_tolerance.h"

// Test base for kernel code: every test starts and ends at the start-up
// tolerances, whatever the test or an earlier one changed.
class GeoToleranceTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGeoTolerances(); }
  void TearDown() override { ResetGeoTolerances(); }
};
