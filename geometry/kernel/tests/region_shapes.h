#pragma once

// Generated polygon operands of a given edge count for the region booleans at
// scale, shared by the tests and the benchmark: random stars, stars with
// square holes, and a smooth 13-lobe outline with square holes. Coordinates
// are about 100 mm, the size of a drawing of such parts.
#include <cmath>
#include <vector>

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_region_nest.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/tests/kernel_test_support.h"

using RegionRing = std::vector<GeoPoint>;
using RegionRings = std::vector<RegionRing>;  // the outline first, then its holes

enum class RegionShapeKind { kStar, kStarWithHoles, kLobes };

inline const char* RegionShapeName(RegionShapeKind kind) {
  switch (kind) {
    case RegionShapeKind::kStar: return "star";
    case RegionShapeKind::kStarWithHoles: return "holed star";
    case RegionShapeKind::kLobes: return "lobes";
  }
  return "?";
}

// A star of n vertices about (cx, cy): every angle step jittered, the radius
// random between rmin and rmax; simple by construction, counter-clockwise.
inline RegionRing RandomStarRing(TestRandom& rnd, int n, double cx, double cy, double rmin, double rmax) {
  RegionRing ring;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * (i + rnd.Uniform(0.1, 0.9)) / n, r = rnd.Uniform(rmin, rmax);
    ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return ring;
}

// About `count` square holes (clockwise) of a grid filling the square of
// half side `half` about (cx, cy), each a third of its cell.
inline void AddSquareHoles(RegionRings& rings, int count, double cx, double cy, double half) {
  int side = 1;
  while ((side + 1) * (side + 1) <= count) ++side;
  const double cell = 2 * half / side, size = cell / 3;
  for (int k = 0; k < side * side; ++k) {
    const double x = cx - half + cell * (k % side + 0.5) - size / 2, y = cy - half + cell * (k / side + 0.5) - size / 2;
    rings.push_back({{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}});
  }
}

// One operand of about `edges` edges; `which` (0 or 1) picks the first or the
// second operand of a pair: the second is moved and, for random shapes, drawn
// with other numbers.
inline RegionRings RegionShape(RegionShapeKind kind, int edges, int which) {
  TestRandom rnd(1000003u * static_cast<unsigned>(edges) + 17u * static_cast<unsigned>(which) + 1u);
  const double dx = which ? 1.7 : 0, dy = which ? 1.1 : 0;
  RegionRings rings;
  switch (kind) {
    case RegionShapeKind::kStar:
      rings.push_back(RandomStarRing(rnd, edges, dx, dy, 50, 100));
      break;
    case RegionShapeKind::kStarWithHoles:
      rings.push_back(RandomStarRing(rnd, edges / 2, dx, dy, 70, 100));
      AddSquareHoles(rings, edges / 8, dx, dy, 45);
      break;
    case RegionShapeKind::kLobes: {
      RegionRing outline;
      const int n = edges / 2;
      for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, r = 100 * (1 + 0.035 * std::sin(13 * a));
        outline.push_back({dx * 3 + r * std::cos(a), dy * 3 + r * std::sin(a)});
      }
      rings.push_back(outline);
      AddSquareHoles(rings, edges / 8, dx * 3, dy * 3, 60);
      break;
    }
  }
  return rings;
}

// The kernel's tolerances for a drawing of these shapes (extent about 100 mm):
// as the drawing sets them for its own extent.
inline void ApplyRegionShapeTolerances() {
  SetToleranceScale(105);
  SetLinearTolerance(1e-7);
}

// The operand as one kernel region (null when none forms).
inline GeoRegion* RegionFromRings(const RegionRings& rings) {
  GeoListPtr curves = NewGeoList();
  for (const RegionRing& ring : rings)
    for (size_t i = 0; i < ring.size(); ++i)
      ListAppend(curves.get(), NewLine(ring[i], ring[(i + 1) % ring.size()]).release());
  GeoList* regions = BuildOrientedContours(curves.get(), nullptr, 1e-7, nullptr);
  GeoRegion* r = regions && regions->count ? static_cast<GeoRegion*>(ListFirstData(regions)) : nullptr;
  if (r) ListRemoveHead(regions);
  FreeGeoList(regions, FreeRegionData);
  FreeGeoList(curves.release(), FreeCurveData);
  return r;
}
