#pragma once
// Rib outlines for the CAM benchmarks.

#include <cmath>
#include <numbers>

#include "drawing/qvx_curves.h"
#include "drawing/region_build.h"

namespace cam::bench {

// A rib: the outline of a symmetric 12 % airfoil of the chord.
inline void AddRib(CQvxCurves& c, double x0, double y0, double chord) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  const int n = 40;
  auto half = [](double x) {
    return 5 * 0.12 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1036 * x * x * x * x);
  };
  for (int i = 0; i <= n; ++i) {
    const double x = 0.5 * (1 - std::cos(std::numbers::pi * i / n));
    e.AddVertex(CPoint2D(x0 + chord * x, y0 + chord * half(x)));
  }
  for (int i = n - 1; i >= 0; --i) {
    const double x = 0.5 * (1 - std::cos(std::numbers::pi * i / n));
    e.AddVertex(CPoint2D(x0 + chord * x, y0 - chord * half(x)));
  }
  e.SetKind(drawing::kKindPolyline);
  drawing::MakeRegionFromOutline(e, e.DetachCurve());
  e.GetCamData(true);
}

}  // namespace cam::bench
