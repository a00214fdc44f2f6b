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
  // The closed-form surface point at station xs (upper: side +1, lower: -1).
  ContourPoint SurfaceAt(double xs, int side) const {
    const double a4 = closedTrailingEdge ? -0.1036 : -0.1015;
    const double t = 5.0 * thickness *
                     (0.2969 * std::sqrt(xs) - 0.1260 * xs - 0.3516 * xs * xs + 0.2843 * xs * xs * xs +
                      a4 * xs * xs * xs * xs);
    double yc = 0.0, slope = 0.0;
    if (camber != 0.0) {
      const double k = xs < camberPos ? camberPos * camberPos : (1.0 - camberPos) * (1.0 - camberPos);
      const double base = xs < camberPos ? 0.0 : 1.0 - 2.0 * camberPos;
      yc = camber / k * (base + 2.0 * camberPos * xs - xs * xs);
      slope = 2.0 * camber / k * (camberPos - xs);
    }
    const double th = std::atan(slope);
    return {xs - side * t * std::sin(th), yc + side * t * std::cos(th)};
  }
  // y of a surface at the chordwise x (found by bisection on the station).
  double SurfaceYAtX(double x, int side) const {
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 100; ++i) {
      const double mid = 0.5 * (lo + hi);
      (SurfaceAt(mid, side).x < x ? lo : hi) = mid;
    }
    return SurfaceAt(0.5 * (lo + hi), side).y;
  }
  // Largest of f over [lo, hi], f having one maximum there: its x and value.
  template <typename F>
  static void Peak(F f, double lo, double hi, double& x, double& v) {
    for (int i = 0; i < 200; ++i) {
      const double a = lo + (hi - lo) / 3.0, b = hi - (hi - lo) / 3.0;
      if (f(a) < f(b)) lo = a;
      else hi = b;
    }
    x = 0.5 * (lo + hi);
    v = f(x);
  }
  // Upper minus lower at the same x, and their mean, at their largest.
  void VerticalMaxima(double& t, double& tx, double& c, double& cx) const {
    Peak([&](double x) { return SurfaceYAtX(x, 1) - SurfaceYAtX(x, -1); }, 0.1, 0.5, tx, t);
    c = cx = 0.0;
    if (camber > 0.0) {
      Peak([&](double x) { return 0.5 * (SurfaceYAtX(x, 1) + SurfaceYAtX(x, -1)); }, 0.1, 0.8, cx, c);
    }
  }
  // Curvature radius of the closed form at its leading edge, the point
  // farthest from the trailing edge's midpoint. The contour is taken over
  // u = +-sqrt(station), smooth on either side of the nose.
  double NoseCurvatureRadius() const {
    const ContourPoint tu = SurfaceAt(1.0, 1), tl = SurfaceAt(1.0, -1);
    const double xte = 0.5 * (tu.x + tl.x), yte = 0.5 * (tu.y + tl.y);
    auto at = [&](double u) { return SurfaceAt(u * u, u >= 0.0 ? 1 : -1); };
    auto far = [&](double u) {
      const ContourPoint p = at(u);
      return std::hypot(p.x - xte, p.y - yte);
    };
    double u, d;
    Peak(far, -0.2, 0.2, u, d);
    const double h = 1e-4 * (std::fabs(u) > 2e-4 ? 1.0 : 0.1);
    const ContourPoint a = at(u - h), b = at(u), c = at(u + h);
    const double dx = (c.x - a.x) / (2 * h), dy = (c.y - a.y) / (2 * h);
    const double ddx = (c.x - 2 * b.x + a.x) / (h * h), ddy = (c.y - 2 * b.y + a.y) / (h * h);
    return std::pow(dx * dx + dy * dy, 1.5) / std::fabs(dx * ddy - dy * ddx);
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

// The points in the order of WriteSelig, then the name on a line of its own.
inline bool WriteCor(const std::string& path, const FourDigitSection& s) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  for (const ContourPoint& p : s.Contour()) WritePoint(f, p);
  std::fprintf(f, "%s\n", s.name);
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
