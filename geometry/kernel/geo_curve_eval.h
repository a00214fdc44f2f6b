#pragma once

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_types.h"

// Evaluation of curves of every kind around the per-piece mathematics:
// points and derivatives, end points and tangents, curvature, the middle,
// closedness, nearest points, point tests and sampling. "Tangent" is the
// first derivative (not normalised). Arcs clamp t to [0, 2] and evaluate
// t above 1 on the complement; polylines clamp t below 0; lines extrapolate.

// Point and n derivatives ((n + 1) pairs) at param.t.
bool GetCurveDerivatives(const GeoCurve* curve, const GeoParam& param, int n, double* out);
bool GetCurvePoint(const GeoCurve* curve, const GeoParam& param, GeoPoint* out);
// Either output may be null; a corner fails when a tangent is asked away from t 0 or 1.
bool GetCurvePointAndTangent(const GeoCurve* curve, const GeoParam& param, GeoPoint* point, GeoPoint* tangent);
bool GetCurveTangentAt(const GeoCurve* curve, const GeoParam& param, GeoPoint* tangent);
bool GetCurveStartPoint(const GeoCurve* curve, GeoPoint* out);
bool GetCurveStartTangent(const GeoCurve* curve, GeoPoint* out);
bool GetCurveStartPointAndTangent(const GeoCurve* curve, GeoPoint* point, GeoPoint* tangent);
bool GetCurveEndPoint(const GeoCurve* curve, GeoPoint* out);
bool GetCurveEndTangent(const GeoCurve* curve, GeoPoint* out);
bool GetCurveEndPointAndTangent(const GeoCurve* curve, GeoPoint* point, GeoPoint* tangent);

// Signed curvature (positive counter-clockwise); false for a point arc and a corner.
bool GetCurveCurvature(const GeoCurve* curve, const GeoParam& param, double* out);

// Middle of the range, its span normalised by kind.
bool GetCurveMidParam(const GeoCurve* curve, GeoParam* out);
bool GetCurveMidPoint(const GeoCurve* curve, GeoPoint* out);
// sense -1 negates the tangent.
bool GetCurveMidPointAndTangent(const GeoCurve* curve, int sense, GeoPoint* point, GeoPoint* tangent);

bool IsCurveClosed(const GeoCurve* curve);

// Parameter (0 .. 2, above 1 on the complement) and foot of q on the arc's
// circle, accepted inside a..b (within GeoEps); the nearer foot wins when
// both halves accept. q at the centre gives (a + b) / 2. False otherwise.
bool ArcParamOfPoint(const GeoArc& arc, double a, double b, const GeoPoint& q, double* t, GeoPoint* foot);
// Point of an arc record at t in 0 .. 2 (the centre for a point arc).
GeoPoint ArcPointAt(const GeoArc& arc, double t);

// Parameter (and foot) of the nearest point; true when it lies in the range.
// param and foot may be null.
bool NearestPointOnCurve(const GeoCurve* curve, const GeoPoint& point, GeoParam* param, GeoPoint* foot);
// True when point lies within tol of the curve inside its range.
bool IsPointOnCurve(const GeoCurve* curve, const GeoPoint& point, double tol, GeoParam* param, double* dist);

// Writes points from *position towards toT (null: the end forward, the start
// backward), at most capacity; *written gets the count, *position where it
// stopped. True when the target was reached; call again while false.
bool SampleCurve(const GeoCurve* curve, const GeoParam* toT, GeoParam* position, double tol, bool forward,
                 GeoPoint* points, GeoParam* params, int capacity, int* written);

// t and span of param, or of the curve's end (atEnd) or start when param is null.
void SelectParam(const GeoCurve* curve, const GeoParam* param, GeoParam* out, bool atEnd);
