#pragma once
// Airfoils for the tests, built from the closed-form four-digit sections.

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

inline std::string SharedAirfoil(const std::string& file) {
  return std::string(VELKOR_SHARED_TESTDATA_DIR) + "/airfoils/" + file;
}
