#pragma once

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_types.h"

// Kind-specific questions about curves, and the arc parameter formulas
// shared by the arc, offset and intersection code.

// Arc curves (kind 1); false for other kinds. Outputs may be null; they are
// filled in the order centre, radius, direction, start angle, sweep and the
// first that fails makes the result false.
bool QueryArc(GeoCurve* curve, GeoPoint* centre, double* radius, double* startAngle, double* sweep, int* direction);
bool CurveArcCentre(const GeoCurve* curve, GeoPoint* out);
// 0 for a point arc; false for a straight record.
bool CurveArcRadius(const GeoCurve* curve, double* out);
// 1 counter-clockwise, -1 clockwise, 0 for a point arc.
bool CurveArcDirection(const GeoCurve* curve, int* out);
// Direction of the start point from the centre in [0, 2*pi); a start t
// above 2 is first set to 2 in the curve.
bool CurveArcStartAngle(GeoCurve* curve, double* out);
// Unsigned angle swept from start to end (2*pi for a full circle).
bool CurveArcSweep(const GeoCurve* curve, double* out);

// Polylines (kind 2): vertex count (the first vertex of a further array
// repeats the last of the one before and is counted once); 0 for other kinds.
int GetPolylineVertexCount(const GeoCurve* curve);
// Segment index of the whole polyline (over all its arrays); false when absent.
bool GetPolylineSegment(const GeoPolyline* polyline, int index, GeoArc* out);
// Segment i: the end always; centre, radius, start angle, signed sweep and
// direction for a curved one. False for another kind or i outside 0 .. vertices - 2.
bool QueryPolylineSegment(const GeoCurve* curve, int i, bool* isArc, GeoPoint* centre, GeoPoint* end, double* radius,
                          double* startAngle, double* sweep, int* direction);

// Ellipse of the first span of a conic curve (kind 3); false otherwise.
bool SplineConicData(const GeoSpline* spline, GeoPoint* centre, double* semiAxis1, double* semiAxis2,
                     double* axisAngle);
bool QuerySplineCurve(const GeoCurve* curve, GeoPoint* centre, double* semiAxis1, double* semiAxis2,
                      double* axisAngle);

// Arc records, honouring isPoint.
void ArcCentre(const GeoArc& arc, GeoPoint* out);
double ArcRadius(const GeoArc& arc);
int ArcDirection(const GeoArc& arc);
double ArcBulge(const GeoArc& arc);
bool ArcIsPoint(const GeoArc& arc);
bool ArcCurvature(const GeoArc& arc, double* out);
double ArcSweep(const GeoArc& arc, double t1, double t2);
// Parameter where an arc of this bulge has turned by angle from its start.
double ArcParamAtAngle(double angle, double bulge);
// (t1*g + t2*h) / (g + h) with g = (1 - s)/sqrt(b^2 (2 t1 - 1)^2 + 1), h = s/sqrt(b^2 (2 t2 - 1)^2 + 1).
double ArcParamBlend(double bulge, double s, double t1, double t2);
