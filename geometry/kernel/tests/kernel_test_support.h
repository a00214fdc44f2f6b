#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_types.h"

// Point of a homogeneous spline at t, straight from the de Boor evaluation of
// the span holding t.
inline GeoPoint SplinePointAt(const GeoSpline& s, double t) {
  GeoParam p{t, s.order - 1, 0};
  LocateKnotSpan(s.n, s.order, s.knots, &p);
  int first = p.span - s.order + 1;
  double rows[3];
  SplineDerivativesAt(s.poles + 3 * first, s.order, s.knots + first, 3, t, 0, rows);
  return {rows[0] / rows[2], rows[1] / rows[2]};
}

// Evaluates a scalar Bernstein polynomial of n coefficients at t.
inline double BernsteinValue(const double* c, int n, double t) {
  std::vector<double> q(c, c + n);
  for (int level = 1; level < n; ++level)
    for (int i = 0; i < n - level; ++i) q[i] = (1 - t) * q[i] + t * q[i + 1];
  return q[0];
}

// A small deterministic generator for invariant tests.
class TestRandom {
 public:
  explicit TestRandom(unsigned seed) : state_(seed) {}
  double Uniform(double lo, double hi) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    double u = static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53);
    return lo + (hi - lo) * u;
  }

 private:
  unsigned long long state_;
};

// Path of an airfoil file of the project's test data.
inline std::string TestdataAirfoilPath(const std::string& name) {
  // Appended, not concatenated: GCC 12 warns falsely on `string(...) + "..." + name`.
  std::string path(VELKOR_PROJECT_TESTDATA_DIR);
  path += "/airfoils/";
  path += name;
  return path;
}

// The outline of an airfoil file of the test data scaled to chord:
// coordinate lines only (count lines of two-count layouts fall outside the
// x range), repeated points dropped, the closing point not repeated. Empty
// when the file cannot be read: callers check before use.
inline std::vector<GeoPoint> ReadAirfoilOutline(const std::string& name, double chord) {
  std::vector<GeoPoint> pts;
  FILE* f = std::fopen(TestdataAirfoilPath(name).c_str(), "r");
  if (!f) return pts;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    double x, y;
    if (std::sscanf(line, "%lf %lf", &x, &y) != 2 || x > 1.5 || x < -0.5) continue;
    GeoPoint p{x * chord, y * chord};
    if (!pts.empty() && std::hypot(p.x - pts.back().x, p.y - pts.back().y) < 1e-9) continue;
    pts.push_back(p);
  }
  std::fclose(f);
  if (pts.size() > 2 && std::hypot(pts[0].x - pts.back().x, pts[0].y - pts.back().y) < 1e-9) pts.pop_back();
  return pts;
}

// Points of a section file of the test data (a name line, then x y pairs);
// empty when the file cannot be read: callers check before use.
inline std::vector<GeoPoint> ReadSectionFile(const char* name) {
  std::vector<GeoPoint> pts;
  FILE* f = std::fopen(TestdataAirfoilPath(name).c_str(), "r");
  if (!f) return pts;
  char line[256];
  if (std::fgets(line, sizeof line, f)) {
    while (std::fgets(line, sizeof line, f)) {
      GeoPoint p;
      if (std::sscanf(line, "%lf %lf", &p.x, &p.y) == 2) pts.push_back(p);
    }
  }
  std::fclose(f);
  return pts;
}

// The kernel's start-up tolerances, and a drawing's own (fine, set for its
// extent): results must hold at both.
struct ToleranceSetting {
  const char* name;
  double eps, size;  // eps 0: leave the start-up values
};
inline constexpr ToleranceSetting kStartUpAndDrawingTolerances[] = {{"start-up", 0, 0}, {"drawing", 1e-9, 1000}};
// Under a ScopedGeoTolerance of the caller's.
inline void ApplyTolerance(const ToleranceSetting& t) {
  if (t.eps > 0) {
    SetLinearTolerance(t.eps);
    SetToleranceScale(t.size);
  }
}
