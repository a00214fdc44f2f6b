#pragma once
// Airfoils for the tests, built from the closed-form four-digit sections.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "airfoils/airfoil.h"
#include "airfoils/tests/naca_contour.h"

// Percent of chord, both surfaces from the leading edge (shared) to the trailing edge.
inline CAirfoil FourDigitAirfoil(double camber, double camberPos, double thickness, int perSide = 61,
                                 const std::string& name = "NACA") {
  const auto contour = NacaFourDigit(camber, camberPos, thickness, perSide);
  CAirfoil a;
  a.Nome = name;
  for (int i = perSide - 1; i >= 0; --i) a.XYSup.AddPoint(contour[i].x * 100.0, contour[i].y * 100.0);
  a.XYInf.AddPoint(contour[perSide - 1].x * 100.0, contour[perSide - 1].y * 100.0);
  for (size_t i = perSide; i < contour.size(); ++i) a.XYInf.AddPoint(contour[i].x * 100.0, contour[i].y * 100.0);
  return a;
}

// Path of an airfoil file of the project's test data.
inline std::string TestdataAirfoil(const std::string& file) {
  return std::string(VELKOR_PROJECT_TESTDATA_DIR) + "/airfoils/" + file;
}

// ASSERT_TRUE(FixtureExists(path)) before a test uses a fixture file, so a
// missing one stops the test naming it.
inline ::testing::AssertionResult FixtureExists(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "test fixture missing: " << path;
}
