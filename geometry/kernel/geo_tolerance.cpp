/*
 * Holds the kernel's three global tolerances and the setters that change them together.
 */
#include "geometry/kernel/geo_tolerance.h"

namespace {
constexpr double kInitialEps = 1e-12;
constexpr double kInitialAbsTol = 1e-11;
constexpr double kInitialFineTol = 1e-14;
}  // namespace

double GeoEps = kInitialEps;
double GeoAbsTol = kInitialAbsTol;
double GeoFineTol = kInitialFineTol;

void SetLinearTolerance(double eps) {
  // Must run before GeoEps changes: moving eps from 1e-12 to 1e-10 takes GeoAbsTol from 1e-11 to
  // 1e-9, keeping size 10.
  GeoAbsTol = GeoAbsTol * eps / GeoEps;
  GeoEps = eps;
  GeoFineTol = eps * 0.01;
}

void SetToleranceScale(double size) { GeoAbsTol = GeoEps * size; }

double GetLinearTolerance() { return GeoEps; }

double GetToleranceScale() { return GeoAbsTol / GeoEps; }

void ResetGeoTolerances() {
  GeoEps = kInitialEps;
  GeoAbsTol = kInitialAbsTol;
  GeoFineTol = kInitialFineTol;
}
