#pragma once
// Four-digit sections from their closed-form thickness and mean line,
// written in the two common text layouts.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "airfoils/tests/naca_contour.h"

struct FourDigitSection {
  const char* name;
  double camber, camberPos, thickness;
  bool closedTrailingEdge;
  int perSide = 160;

  std::vector<ContourPoint> Contour() const {
    return NacaFourDigit(camber, camberPos, thickness, perSide, closedTrailingEdge);
  }
  // Both surfaces from the leading edge (shared) to the trailing edge.
  std::vector<ContourPoint> Upper() const {
    const auto c = Contour();
    return std::vector<ContourPoint>(c.rend() - perSide, c.rend());
  }
  std::vector<ContourPoint> Lower() const {
    const auto c = Contour();
    return std::vector<ContourPoint>(c.begin() + perSide - 1, c.end());
  }
  // Half-thickness of the closed form; its largest value is at about 0.30.
  double HalfThickness(double x) const {
    const double a4 = closedTrailingEdge ? -0.1036 : -0.1015;
    return 5.0 * thickness *
           (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x + a4 * x * x * x * x);
  }
  double ThicknessPosition() const {
    double lo = 0.1, hi = 0.5;  // the half-thickness has one maximum here
    for (int i = 0; i < 200; ++i) {
      const double a = lo + (hi - lo) / 3.0, b = hi - (hi - lo) / 3.0;
      (HalfThickness(a) < HalfThickness(b) ? lo : hi) = HalfThickness(a) < HalfThickness(b) ? a : b;
    }
    return 0.5 * (lo + hi);
  }
  // Nose radius of the closed-form thickness, in chord units.
  double NoseRadius() const { return 1.1019 * thickness * thickness; }
};

inline void WritePoint(std::FILE* f, const ContourPoint& p) { std::fprintf(f, " %.10f  %.10f\n", p.x, p.y); }

// Name, then the trailing edge over the upper surface round the nose to the
// lower trailing edge, in chord units.
inline bool WriteSelig(const std::string& path, const FourDigitSection& s) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "%s\n", s.name);
  for (const ContourPoint& p : s.Contour()) WritePoint(f, p);
  return std::fclose(f) == 0;
}

// Name, the two point counts, then the upper and the lower surface, each
// from the leading edge.
inline bool WriteLednicer(const std::string& path, const FourDigitSection& s) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  const auto upper = s.Upper(), lower = s.Lower();
  std::fprintf(f, "%s\n%zu.  %zu.\n\n", s.name, upper.size(), lower.size());
  for (const ContourPoint& p : upper) WritePoint(f, p);
  std::fprintf(f, "\n");
  for (const ContourPoint& p : lower) WritePoint(f, p);
  return std::fclose(f) == 0;
}

// Distance from p to the polyline through the points.
inline double DistanceToPolyline(const std::vector<ContourPoint>& line, double px, double py) {
  double best = 1e300;
  for (size_t i = 1; i < line.size(); ++i) {
    const double ax = line[i - 1].x, ay = line[i - 1].y, dx = line[i].x - ax, dy = line[i].y - ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    best = std::min(best, std::hypot(px - ax - t * dx, py - ay - t * dy));
  }
  return best;
}
