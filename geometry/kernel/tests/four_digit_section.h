#pragma once
// Four-digit sections from their closed-form thickness and mean line, as
// kernel test and benchmark input (the airfoil folder has its own, which the
// kernel may not include), and a sheet of ribs cut from them.

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_types.h"

// The closed outline of a section of chord c with its leading edge at
// (x0, y0): from the trailing edge over the upper surface round the nose and
// back, perSide cosine-spaced points a surface, the leading edge once and
// the closed trailing edge once.
inline std::vector<GeoPoint> FourDigitOutline(double camber, double camberPos, double thickness, int perSide, double c,
                                              double x0 = 0, double y0 = 0) {
  const double kPi = 3.14159265358979323846;
  auto yt = [&](double x) {
    return 5.0 * thickness * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1036 * x * x * x * x);
  };
  std::vector<GeoPoint> upper, lower;
  for (int i = 0; i < perSide; ++i) {
    const double x = 0.5 * (1.0 - std::cos(kPi * i / (perSide - 1)));
    double yc = 0, slope = 0;
    if (camber != 0.0 && x < camberPos) {
      yc = camber / (camberPos * camberPos) * (2.0 * camberPos * x - x * x);
      slope = 2.0 * camber / (camberPos * camberPos) * (camberPos - x);
    } else if (camber != 0.0) {
      const double k = (1.0 - camberPos) * (1.0 - camberPos);
      yc = camber / k * ((1.0 - 2.0 * camberPos) + 2.0 * camberPos * x - x * x);
      slope = 2.0 * camber / k * (camberPos - x);
    }
    const double th = std::atan(slope), t = yt(x);
    upper.push_back({x0 + c * (x - t * std::sin(th)), y0 + c * (yc + t * std::cos(th))});
    lower.push_back({x0 + c * (x + t * std::sin(th)), y0 + c * (yc - t * std::cos(th))});
  }
  std::vector<GeoPoint> pts(upper.rbegin(), upper.rend());
  pts.insert(pts.end(), lower.begin() + 1, lower.end() - 1);  // the trailing edge is the first point
  return pts;
}

// A section of n vertices at 200 mm chord (a 2412).
inline std::vector<GeoPoint> FourDigitOfVertices(int n) { return FourDigitOutline(0.02, 0.4, 0.12, n / 2 + 1, 200); }

// Rib i of a sheet of 500 in 20 columns: chords from 250 down to 150 mm,
// sections cycling through thickness and camber.
inline std::vector<GeoPoint> SheetRib(int i) {
  const double chord = 250 - 100.0 * i / 499;
  return FourDigitOutline(0.01 * (i % 3), 0.3 + 0.05 * (i % 3), 0.09 + 0.01 * (i % 4), 61, chord, 270.0 * (i % 20),
                          45.0 * (i / 20));
}
constexpr int kSheetRibs = 500;

// The tolerances a drawing sets for its own extents (largest coordinate
// size) at its default linear tolerance of 0.02 mm.
inline void ApplyExtentTolerance(double size) {
  SetToleranceScale(size);
  SetLinearTolerance(std::min(0.02 / size * 0.01, 1e-7));
}

inline double LargestCoordinate(const std::vector<GeoPoint>& pts) {
  double m = 0;
  for (const GeoPoint& p : pts) m = std::max({m, std::fabs(p.x), std::fabs(p.y)});
  return m;
}
