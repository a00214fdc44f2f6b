#pragma once

// Flattened kernel regions as GEOS geometries, for cross-checks of the region
// booleans against an independent implementation.
#include <geos_c.h>

#include <cmath>
#include <vector>

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_tolerance.h"

// Points of a contour in its direction of travel; a point repeating the one
// before it (joints, chunk starts) is written once. Joints of a boolean's
// result agree to the chaining tolerance, not bit for bit: a second point a
// rounding away would make a spike that GEOS takes as a self-intersection.
inline std::vector<GeoPoint> FlattenContour(const GeoContour* contour, double tol) {
  std::vector<GeoPoint> out;
  std::vector<GeoPoint> buffer(4096);
  const double same = std::fmax(1e-12, kBooleanSnap * GeoEps);
  auto push = [&](const GeoPoint& p) {
    if (!out.empty() && std::fabs(out.back().x - p.x) <= same && std::fabs(out.back().y - p.y) <= same) return;
    out.push_back(p);
  };
  for (void* d : GeoListRange(contour->edges)) {
    auto* edge = static_cast<GeoEdge*>(d);
    const bool forward = edge->sense >= 0;
    GeoParam pos = forward ? edge->curve->start : edge->curve->end;
    for (int guard = 0; guard < 1000; ++guard) {
      int written = 0;
      bool done = SampleCurve(edge->curve, nullptr, &pos, tol, forward, buffer.data(), nullptr,
                              static_cast<int>(buffer.size()), &written);
      for (int i = 0; i < written; ++i) push(buffer[i]);
      if (done) break;
    }
  }
  if (out.size() > 1 && std::fabs(out.back().x - out.front().x) <= same &&
      std::fabs(out.back().y - out.front().y) <= same)
    out.pop_back();
  return out;
}

class GeosContext {
 public:
  GeosContext() : handle_(GEOS_init_r()) {}
  ~GeosContext() { GEOS_finish_r(handle_); }
  GeosContext(const GeosContext&) = delete;
  GeosContext& operator=(const GeosContext&) = delete;
  GEOSContextHandle_t get() const { return handle_; }

  GEOSGeometry* Ring(const std::vector<GeoPoint>& pts) const {
    const unsigned n = static_cast<unsigned>(pts.size());
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(handle_, n + 1, 2);
    for (unsigned i = 0; i <= n; ++i) {
      const GeoPoint& p = pts[i % n];
      GEOSCoordSeq_setXY_r(handle_, seq, i, p.x, p.y);
    }
    return GEOSGeom_createLinearRing_r(handle_, seq);
  }

  // The region as a polygon: outer ring first, then the holes.
  GEOSGeometry* Polygon(const GeoRegion* region, double tol) const {
    std::vector<GEOSGeometry*> holes;
    GEOSGeometry* shell = nullptr;
    for (void* d : GeoListRange(region->contours)) {
      GEOSGeometry* ring = Ring(FlattenContour(static_cast<GeoContour*>(d), tol));
      if (!shell)
        shell = ring;
      else
        holes.push_back(ring);
    }
    return GEOSGeom_createPolygon_r(handle_, shell, holes.data(), static_cast<unsigned>(holes.size()));
  }

  GEOSGeometry* MultiPolygon(const GeoList* regions, double tol) const {
    std::vector<GEOSGeometry*> parts;
    for (void* d : GeoListRange(regions)) parts.push_back(Polygon(static_cast<GeoRegion*>(d), tol));
    return GEOSGeom_createCollection_r(handle_, GEOS_MULTIPOLYGON, parts.data(), static_cast<unsigned>(parts.size()));
  }

  double Area(const GEOSGeometry* g) const {
    double a = 0;
    GEOSArea_r(handle_, g, &a);
    return a;
  }

  // Area of the symmetric difference of two geometries: 0 when they agree.
  double Mismatch(const GEOSGeometry* a, const GEOSGeometry* b) const {
    GEOSGeometry* x = GEOSSymDifference_r(handle_, a, b);
    double area = x ? Area(x) : -1;
    if (x) GEOSGeom_destroy_r(handle_, x);
    return area;
  }

  void Destroy(GEOSGeometry* g) const {
    if (g) GEOSGeom_destroy_r(handle_, g);
  }

 private:
  GEOSContextHandle_t handle_;
};
