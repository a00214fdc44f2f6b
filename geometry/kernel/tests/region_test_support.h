/*
 * Turns lists of points into kernel curves and regions for the tests, and measures the regions
 * that come back. PolygonRegion has PolygonCurves make a closed ring of sides, passes it to
 * BuildOrientedContours and keeps the first region formed. The raw pointers returned belong to the
 * caller.
 */
#pragma once

#include <cmath>
#include <vector>

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_region_nest.h"

// Curves of a closed polygon; bulges (when given) make arc sides.
inline GeoList* PolygonCurves(const std::vector<GeoPoint>& pts, const std::vector<double>& bulges = {},
                              GeoList* list = nullptr) {
  if (!list) list = NewGeoList().release();
  for (size_t i = 0; i < pts.size(); ++i) {
    const GeoPoint& a = pts[i];
    const GeoPoint& b = pts[(i + 1) % pts.size()];
    // Bulge i shapes the side from point i to the next; sides past the end of a short list are
    // straight.
    double bulge = i < bulges.size() ? bulges[i] : 0;
    GeoCurvePtr c = bulge == 0 ? NewLine(a, b) : NewArcFromBulge(a, b, bulge);
    ListAppend(list, c.release());
  }
  return list;
}

inline std::vector<GeoPoint> Rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// One region from a polygon (and optional arc bulges); null when none forms.
inline GeoRegion* PolygonRegion(const std::vector<GeoPoint>& pts, const std::vector<double>& bulges = {}) {
  GeoList* curves = PolygonCurves(pts, bulges);
  GeoList* regions = BuildOrientedContours(curves, nullptr, 1e-7, nullptr);
  FreeGeoList(curves, FreeCurveData);
  GeoRegion* r = nullptr;
  if (regions && regions->count > 0) {
    r = RegionOf(regions->head);
    // Unlinked first, so that freeing the list and its leftover regions does not free the one
    // returned.
    ListRemoveHead(regions);
  }
  FreeGeoList(regions, FreeRegionData);
  return r;
}

// Areas are signed, so a hole wound against its outline subtracts: a counter-clockwise 10 by 10
// square with a 2 by 2 hole gives 96.
inline double RegionArea(const GeoRegion* r) {
  double sum = 0;
  for (void* d : GeoListRange(r->contours)) sum += ContourSignedArea(static_cast<GeoContour*>(d));
  return sum;
}

inline double RegionListArea(const GeoList* regions) {
  double sum = 0;
  for (void* d : GeoListRange(regions)) sum += RegionArea(static_cast<GeoRegion*>(d));
  return sum;
}

inline int EdgeCount(const GeoContour* c) { return c->edges ? c->edges->count : 0; }
