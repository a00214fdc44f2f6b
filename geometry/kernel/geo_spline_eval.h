#pragma once

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_span_query.h"
#include "geometry/kernel/geo_types.h"

// Evaluation of GeoSpline data (poles, n, order k, knots, offset) and the span
// drivers that run the per-span queries over a parameter range: every knot
// span from start.span to end.span is taken as a Bezier span, clipped at the
// range ends, and empty spans (length <= GeoEps) are skipped.

// Point and m derivatives ((m + 1) pairs) of the offset curve; param->span is
// moved to the span of t.
bool GetSplineDerivatives(const double* poles, int n, int k, const double* knots, double offset, GeoParam* param,
                          int m, double* out);
// The tangent is w^2 times the derivative (not normalised); either output may be null.
bool GetSplinePointAndTangent(const double* poles, int n, int k, const double* knots, double offset, GeoParam* param,
                              GeoPoint* point, GeoPoint* tangent);
// Signed curvature; false at an offset cusp.
bool GetSplineCurvature(const double* poles, int n, int k, const double* knots, double offset, GeoParam* param,
                        double* curvature);

// Calls fn(bezierPoles, t0, t1, span) for every visited span of start .. end
// until fn returns false; a reversed range visits nothing. The spans must be
// located (start.span >= k - 1). bezierPoles holds k homogeneous poles of the
// (clipped) span.
using SplineSpanVisitor = bool (*)(const double* bezierPoles, int k, double t0, double t1, int span, void* context);
bool ForEachSplineSpan(const double* poles, int k, const double* knots, const GeoParam& start, const GeoParam& end,
                       SplineSpanVisitor fn, void* context);

// Nearest foot of a perpendicular over the range; the first span's result is
// kept unless a later one is strictly nearer.
bool NearestPointOnSpline(const double* poles, int k, const double* knots, double offset, const GeoParam& start,
                          const GeoParam& end, const GeoPoint& q, GeoParam* at, GeoPoint* point, double* distance);
// Sum over the visited spans; out gets how.size values.
bool IntegrateSpline(const double* poles, int k, const double* knots, double offset, const GeoParam& start,
                     const GeoParam& end, const SpanIntegration& how, double* out);
// A point of the range within tol of q. Without bestDistance the first hit
// wins; with it the nearest hit over all spans, its distance returned there.
bool SplineContainsPoint(const double* poles, int k, const double* knots, double offset, double tol,
                         const GeoParam& start, const GeoParam& end, const GeoPoint& q, GeoParam* hit,
                         double* bestDistance = nullptr);

// Appends the curvature extrema of all spans as GeoExtremum records; -1 when
// a span buffer could not be made.
int CollectSplineBreakPoints(const double* poles, int n, int k, const double* knots, GeoList* records);
// The spline's cached table (spline->breaks, breakCount records), computed on
// the first call; -1 when memory runs out.
int GetSplineBreakPoints(GeoSpline* spline);

// t becomes knots[i] when within tol of it, else knots[i + 1] when within tol of that.
void SnapParamToKnot(const GeoSpline* spline, double tol, double* t, int i);

// An order-2 spline curve through the points (weights 1) with the given knots
// (n + 2) or the default layout; range and bounds set. Null on bad input or
// exhausted memory.
GeoCurvePtr NewPolygonSplineCurve(const GeoPoint* points, int n, const double* knots);

// Span of param by kind: line 1, arc and polyline trunc(t), spline the knot span of t.
void NormaliseCurveParam(const GeoCurve* curve, GeoParam* param);
// These copy t and span and recompute the bounds.
void SetCurveStartParam(GeoCurve* curve, const GeoParam& param);
void SetCurveEndParam(GeoCurve* curve, const GeoParam& param);
// False (curve unchanged) when both are given and start.t > end.t.
bool SetCurveParamRange(GeoCurve* curve, const GeoParam* start, const GeoParam* end);
void SetCurveEndValue(GeoCurve* curve, double t);
