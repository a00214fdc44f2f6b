#pragma once

#include <cmath>

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_types.h"
#include "geometry/kernel/geo_vector.h"

// Offsets of single curves by a signed distance d (positive to the right of
// the direction of travel). Results are new curves owned by the caller and
// carry the source's user word.

// Number of curves appended to list.
int OffsetCurve(const GeoCurve* curve, double d, GeoList* list);
// One new curve, or null (nothing, or a polyline that gave several pieces).
GeoCurvePtr OffsetSingleCurve(const GeoCurve* curve, double d);
// Lines, arcs, corner points and splines into the record out.
bool OffsetSimpleCurve(const GeoCurve* curve, double d, GeoCurve* out);
// Lines, arcs and corner points offset in their own record (lines and arcs
// keep their geometry record); false, with the curve unchanged, otherwise.
bool OffsetSimpleCurveInPlace(GeoCurve* curve, double d);

// The unit of (vx, vy) the offsets take for lines and joints: out left
// as it is when |vx| + |vy| <= GeoEps. In the usual range one root and two
// divisions (NormalizeVector scales first, which only the far ranges need).
inline void OffsetUnit(double vx, double vy, GeoPoint* out) {
  const double l1 = std::fabs(vx) + std::fabs(vy);
  if (l1 <= GeoEps) return;
  const double s = vx * vx + vy * vy;
  if (s < 1e300 && s > 1e-280) {
    const double len = std::sqrt(s);
    *out = {vx / len, vy / len};
    return;
  }
  const double wx = vx / l1, wy = vy / l1;
  const double len = GeoHypot(wx, wy);
  *out = {wx / len, wy / len};
}
void OffsetLineGeom(const GeoLine& line, double d, GeoLine* out);
// OffsetLineGeom with the unit direction of the line given (as
// NormalizeVector gives it; zero for a line shorter than GeoEps).
inline void OffsetLineGeomAlong(const GeoLine& line, const GeoPoint& u, double d, GeoLine* out) {
  *out = GeoLine{line.x0 + d * u.y, line.y0 - d * u.x, line.x1 + d * u.y, line.y1 - d * u.x};
}
void OffsetArcGeom(const GeoArc& arc, double d, GeoArc* out);
// False when |d| <= GeoAbsTol; isPoint set when no arc could be made.
bool OffsetCornerGeom(const GeoCorner& corner, double d, GeoArc* out);
// The unit of a corner's tangent as its offset takes it: the tangent itself
// when its squared length is 1 to a few units in the last place (the joints
// give their zero arcs unit tangents already), else NormalizeVector's; false
// for a vector of no direction.
bool CornerTangentUnit(const GeoPoint& t, GeoPoint* unit);

int OffsetPolyline(const GeoCurve* curve, double d, GeoList* list);
int OffsetSplineCurve(const GeoCurve* curve, double d, GeoList* list);
// Order-2 splines: the mitred offset of the control polygon.
int OffsetPolySpline(const GeoCurve* curve, double d, GeoList* list);
