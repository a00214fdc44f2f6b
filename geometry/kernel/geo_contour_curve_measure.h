#pragma once

#include <cmath>

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_types.h"
#include "geometry/kernel/geo_vector.h"

// Measures of the part of a curve between two parameters, by kind: the
// rightmost point, the signed area term about a reference point, and whether
// a line or arc is too short to keep. Arc ranges beyond 1 address the
// complement of the stored half.

// True (and *bestX, *param updated) when the range reaches an x larger than
// *bestX by the kind's rule; false otherwise, and false at once when the
// curve's bounds do not reach *bestX.
bool CurveMaxX(const GeoCurve* curve, const GeoParam& start, const GeoParam& end, double* bestX, GeoParam* param);

// Signed area swept by the vector from origin (null: (0, 0)) along the range;
// positive for counter-clockwise travel.
double CurveAreaTerm(const GeoCurve* curve, const GeoParam& start, const GeoParam& end, const GeoPoint* origin);

// Lines and arcs: true when the range is shorter than tol. A tiny, nearly
// flat arc is straightened (its bulge set to 0) and kept. Other kinds: false.
bool IsCurveShorterThan(GeoCurve* curve, double tol);

// Per-kind pieces, exposed for the contour code and tests.
bool LineMaxX(const GeoLine& line, double a, double b, double* bestX, GeoParam* param);
bool ArcMaxX(const GeoArc& arc, double a, double b, double* bestX, GeoParam* param);
// Inline: the orientation tests sum it over every line of a contour.
inline double LineAreaTerm(const GeoLine& line, double a, double b, const GeoPoint& o) {
  const GeoPoint p0{line.x0 - o.x, line.y0 - o.y}, p1{line.x1 - o.x, line.y1 - o.y};
  return (b - a) * CrossProduct(p0, p1) / 2;
}
double ArcAreaTerm(const GeoArc& arc, double a, double b, const GeoPoint& origin);
bool LineShorterThan(const GeoLine& line, double a, double b, double tol);
// The arc's used part [a, b]; may set the stored bulge to 0.
bool ArcTinyOrFlatten(GeoArc* arc, double a, double b, double tol);
// True when ArcTinyOrFlatten answers false at once, changing nothing: a
// point, or a whole arc whose chord (at least its larger side) is longer
// than tol. Inline for the walks that ask it of every arc.
inline bool ArcClearlyKept(const GeoArc* arc, double a, double b, double tol) {
  if (arc->isPoint) return true;
  if (a == 0 && b == 1) {
    const double dx = std::fabs(arc->x1 - arc->x0), dy = std::fabs(arc->y1 - arc->y0);
    if ((dx > tol || dy > tol) && std::isfinite(dx) && std::isfinite(dy)) return true;
  }
  return false;
}
