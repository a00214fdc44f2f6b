#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_offset_options.h"
#include "geometry/kernel/geo_spline_eval.h"

struct OptionsDeleter {
  void operator()(OffsetOptions* o) const { FreeOffsetOptions(o); }
};
using OptionsPtr = std::unique_ptr<OffsetOptions, OptionsDeleter>;

// Points along every edge of a contour, ends included.
inline std::vector<GeoPoint> SampleContour(const GeoContour* c, int perEdge = 8) {
  std::vector<GeoPoint> pts;
  for (void* d : GeoListRange(c->edges)) {
    auto* e = static_cast<GeoEdge*>(d);
    GeoParam s = EdgeStartParam(e), f = EdgeEndParam(e);
    for (int i = 0; i <= perEdge; ++i) {
      GeoParam p{s.t + (f.t - s.t) * i / perEdge, 0, 0};
      NormaliseCurveParam(e->curve, &p);
      GeoPoint q{};
      if (GetCurvePoint(e->curve, p, &q)) pts.push_back(q);
    }
  }
  return pts;
}

// Distance from p to the nearest point of c, the least over every edge and
// its ends. NearestPointOnContour would not do: among feet within GeoAbsTol
// of each other it keeps the more perpendicular one, so its foot can lie
// farther than the nearest by about the tolerance being tested.
inline double DistanceToContour(const GeoContour* c, const GeoPoint& p) {
  double best = -1;
  auto consider = [&](const GeoPoint& q) {
    double d = std::hypot(p.x - q.x, p.y - q.y);
    if (best < 0 || d < best) best = d;
  };
  for (void* v : GeoListRange(c->edges)) {
    auto* e = static_cast<GeoEdge*>(v);
    GeoParam t{};
    GeoPoint q{};
    if (NearestPointOnEdge(e, p, &t, &q)) consider(q);
    if (EdgePointAt(e, EdgeStartParam(e), &q)) consider(q);
    if (EdgePointAt(e, EdgeEndParam(e), &q)) consider(q);
  }
  return best;
}

// An open or closed contour of lines through the points.
inline GeoContour* LineContour(const std::vector<GeoPoint>& pts, bool close) {
  GeoList* edges = NewGeoList().release();
  size_t n = pts.size();
  for (size_t i = 0; i + 1 < n + (close ? 1 : 0); ++i) {
    GeoCurve* c = NewLine(pts[i], pts[(i + 1) % n]).release();
    ListAppend(edges, NewEdge(nullptr, c, 1));
  }
  return NewContour(nullptr, edges);
}

// A dodecagon starting amid a side, on a vertex that bends outward by less
// than the tangent angle: one run, whose ends meet across a gap.
inline std::vector<GeoPoint> DodecagonFromTangentVertex() {
  const double pi = 3.14159265358979323846;
  std::vector<GeoPoint> corners;
  for (int k = 0; k < 12; ++k) corners.push_back({10 * std::cos(pi * (2 * k - 1) / 12), 10 * std::sin(pi * (2 * k - 1) / 12)});
  const GeoPoint a = corners[11], b = corners[0];
  const double length = std::hypot(b.x - a.x, b.y - a.y), h = length * 2.5e-5;
  std::vector<GeoPoint> pts = {{(a.x + b.x) / 2 + h * (b.y - a.y) / length, (a.y + b.y) / 2 - h * (b.x - a.x) / length}};
  pts.insert(pts.end(), corners.begin(), corners.end());
  return pts;
}
