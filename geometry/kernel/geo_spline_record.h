#pragma once

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_types.h"

// Low-level operations on GeoSpline records and on rows of pole data.
// A "window" of a span i is its k poles (starting at pole i - k + 1) and the
// knots starting at the same index: locally the span is [knots[k-1], knots[k]]
// and only knots[1 .. 2k-2] are read. Pole rows have `dims` doubles (3 for
// homogeneous poles, 2 for points). A derivative array of order m holds m + 1
// rows: the value, then the derivatives.

double* SplinePoles(const GeoSpline* spline);
int SplinePoleCount(const GeoSpline* spline);
int SplineOrder(const GeoSpline* spline);
void SetSplineOffset(GeoSpline* spline, double d);

// start = (knots[k-1], span k-1), end = (knots[n], span n-1); either may be null.
void SplineParamRange(const GeoSpline* spline, GeoParam* start, GeoParam* end);
bool SplineStartInside(const GeoSpline* spline, double t);
bool SplineEndInside(const GeoSpline* spline, double t);
bool SplineRangeInside(const GeoSpline* spline, double start, double end);

// Moves param->span (used as a hint) to the knot span holding param->t; false
// when t lies outside [knots[k-1], knots[n]]. knots[n] lies in span n - 1.
bool LocateKnotSpan(int n, int k, const double* knots, GeoParam* param);
bool SplineLocateSpan(const GeoSpline* spline, GeoParam* param);

// Poles from n points with weight 1.
void SetSplinePoles(const GeoPoint* points, GeoSpline* spline);
// Copies n + k knots, or applies the uniform shifted layout when knots is null.
void SetSplineKnots(const double* knots, GeoSpline* spline);

// Boehm insertion of x into the span of a k-pole window: k + 1 rows to out.
void KnotInsertRow(const double* poles, int k, const double* knots, int dims, double x, double* out);
// The k poles of the window clamped at the start (end) of its span, so that
// the first (last) pole is the curve point there. out may equal poles.
void ClampStart(const double* poles, int k, const double* knots, int dims, double* out);
void ClampEnd(const double* poles, int k, const double* knots, int dims, double* out);
// Both: the span's Bezier poles.
void ClampBothEnds(const double* poles, int k, const double* knots, int dims, double* out);

// In-place clamping of a pole and knot array whose first window holds
// param.t (start) or whose last span holds t (end). work may be null.
void ClampAtStartParam(int k, int dims, const GeoParam& param, double* poles, double* knots, double* work);
void ClampAtEndParam(int k, int dims, double t, double* poles, int n, double* knots, double* work);

// Copies outN poles (and outN + k knots) starting at pole from->span - k + 1
// (pole 0 without from) and clamps the copy at from and at toT (either null).
void ExtractSplinePart(const double* poles, int k, const double* knots, int dims, const GeoParam* from,
                       const double* toT, double* outPoles, int outN, double* outKnots);
// The part between from and to as a new spline (offset kept); null when
// from.t + GeoEps >= to.t, a parameter is outside the range, or memory runs out.
GeoSplinePtr ExtractSubSpline(const GeoSpline* spline, const GeoParam& from, const GeoParam& to);
// Turns a periodic spline into a clamped one of the same n and order.
bool UnwrapClosedSpline(GeoSpline* spline);

// Value and derivatives up to m at t of the span of a k-pole window.
void SplineDerivativesAt(const double* poles, int k, const double* knots, int dims, double t, int m, double* out);
// Cartesian rows (2 doubles) from rows of (x*w, y*w, w); false when |w| <= GeoEps.
bool RationalDerivatives(const double* homogeneousRows, int m, double* out);
// coefficients: rows a0, a1, a2 of (x*w, y*w, w) for a0 + a1*t + a2*t^2;
// out: m + 1 homogeneous rows.
void ConicPowerDerivatives(const double* coefficients, double t, int m, double* out);
// s = |C'| and its derivatives up to m from the rows C', C'', ..., C^(m+1).
// binomials: BinomialTable(m + 1) or null; false when s <= GeoEps.
bool SpeedDerivatives(const double* firstDerivRows, const double* binomials, int m, double* out);
// N = (C'.y, -C'.x) / |C'| (right of travel) and its derivatives up to m from
// the rows C, C', ..., C^(m+1).
bool UnitNormalDerivatives(const double* rows, int m, double* out);
// Rows of C + d*N up to order m from the rows C, ..., C^(m+1).
bool OffsetDerivatives(const double* rows, double d, int m, double* out);
// Signed curvature from rows (x, y, w), first and second derivatives.
bool CurvatureFromDerivatives(const double* homogeneousRows, double* out);
// m x m table, row i holding binom(i, 0) .. binom(i, i), zeros after.
void BinomialTable(int m, double* table);
