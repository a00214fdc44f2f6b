#pragma once

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_types.h"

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

void OffsetLineGeom(const GeoLine& line, double d, GeoLine* out);
// OffsetLineGeom with the unit direction of the line given (as
// NormalizeVector gives it; zero for a line shorter than GeoEps).
inline void OffsetLineGeomAlong(const GeoLine& line, const GeoPoint& u, double d, GeoLine* out) {
  *out = GeoLine{line.x0 + d * u.y, line.y0 - d * u.x, line.x1 + d * u.y, line.y1 - d * u.x};
}
void OffsetArcGeom(const GeoArc& arc, double d, GeoArc* out);
// False when |d| <= GeoAbsTol; isPoint set when no arc could be made.
bool OffsetCornerGeom(const GeoCorner& corner, double d, GeoArc* out);

int OffsetPolyline(const GeoCurve* curve, double d, GeoList* list);
int OffsetSplineCurve(const GeoCurve* curve, double d, GeoList* list);
// Order-2 splines: the mitred offset of the control polygon.
int OffsetPolySpline(const GeoCurve* curve, double d, GeoList* list);
