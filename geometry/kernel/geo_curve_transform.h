#pragma once

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_types.h"
#include "geometry/kernel/geo_vector.h"

// Rigid, similarity and affine maps of curves. Each changes the curve in
// place (parameters kept), recomputes its bounds and returns the curve; null
// for a null curve. Arcs keep isPoint. Maps that change a spline's
// curvature (scaling, mirroring, affine) drop its cached curvature extrema.

GeoCurve* TranslateCurve(GeoCurve* curve, const GeoPoint& v);
GeoCurve* RotateCurve(GeoCurve* curve, const GeoPoint& centre, double angle);
GeoCurve* RotateCurveCS(GeoCurve* curve, const GeoPoint& centre, double cosA, double sinA);
// Uniform scaling by factor about centre; an offset spline's offset scales by |factor|.
GeoCurve* ScaleCurve(GeoCurve* curve, const GeoPoint& centre, double factor);
GeoCurve* MirrorCurve(GeoCurve* curve, const GeoPoint& linePoint, const GeoPoint& unitNormal);
// Mirror line through the segment's points; null for a segment without length.
GeoCurve* MirrorCurveByLine(GeoCurve* curve, const GeoLine& segment);
// Any map: an arc under a map that is not conformal becomes a conic spline
// (kind 3). Refused (null, curve unchanged) for an offset spline under a map
// that is not conformal, or when memory runs out. An offset spline's offset
// scales by the map's linear factor and changes side under a reflection.
GeoCurve* TransformCurveAffine(GeoCurve* curve, const GeoAffine& m);

GeoCurvePtr TranslatedCopy(const GeoCurve* curve, const GeoPoint& v);
GeoCurvePtr RotatedCopy(const GeoCurve* curve, const GeoPoint& centre, double cosA, double sinA);
