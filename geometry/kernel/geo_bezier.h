#pragma once

#include "geometry/kernel/geo_types.h"
#include "geometry/kernel/geo_vector.h"

// Single rational Bezier spans: k poles of dimension d (3 for homogeneous
// poles x*w, y*w, w; 1 for scalar polynomials), parameter in [0, 1].
// Derivative outputs hold the point first, then orders 1, 2, ...

// 2k - 1 poles: the left half in the first k, the right in the last k.
void SplitBezierHalf(const double* poles, int k, int d, double* out);
void SplitBezierAt(const double* poles, int k, int d, double t, double* out);
// The k poles of [0, t] / [t, 1]; out may be the input.
void BezierLeftPart(const double* poles, int k, int d, double t, double* out);
void BezierRightPart(const double* poles, int k, int d, double t, double* out);
// The part [a, b] in place (right part at a, then left part of what remains).
void ClipBezier(double* poles, int k, int d, double a, double b);
// Homogeneous derivatives of orders 0..m (orders >= k are zero).
void BezierDerivatives(const double* poles, int k, int d, double t, int m, double* out);
// The de Casteljau levels at t: level j holds k - j points (k*k*d doubles).
void DeCasteljauDerivativeTable(double* table, int k, int d, double t, int m);
// The m + n - 1 Bernstein coefficients of the product of a (m) and b (n).
void MultiplyBernstein(const double* a, int m, const double* b, int n, double* out);

// Cartesian point and derivatives (m + 1 pairs) of the span offset by offset
// to the right; false when a weight or the speed vanishes.
bool GetSpanDerivatives(const double* poles, int k, double offset, double t, int m, double* out);
// Polynomial cubic (four poles with weight 1): point and derivatives.
void CubicBezierDerivatives(const double* poles, double t, int m, double* out);
bool GetSpanPoint(const double* poles, int k, double offset, double t, GeoPoint* out);
bool SpanStartPoint(const double* poles, int k, double offset, GeoPoint* out);
bool SpanEndPoint(const double* poles, int k, double offset, GeoPoint* out);
// Direction of the first (last) leg of the control polygon that is not degenerate.
bool SpanStartDirection(const double* poles, int k, GeoPoint* out);
bool SpanEndDirection(const double* poles, int k, GeoPoint* out);
bool SpanStartPointAndDirection(const double* poles, int k, double offset, GeoPoint* point, GeoPoint* direction);

// Arrays of homogeneous poles.
void ControlPointsFromPoints(const GeoPoint* points, int n, double* poles);
void TranslateControlPoints(double* poles, int n, const GeoPoint& o);  // moves the curve by -o
void RotateControlPoints(double* poles, int n, const GeoPoint& centre, double cosA, double sinA);
void TransformControlPoints(double* poles, int n, const GeoAffine& m);
void MirrorControlPoint(double* pole, const GeoPoint& linePoint, const GeoPoint& unitNormal);
void MirrorControlPoints(double* poles, int n, const GeoPoint& linePoint, const GeoPoint& unitNormal);
bool ControlPointsEqual(const double* p1, const double* p2);
// Every coordinate and weight of the n poles is a finite number.
bool PolesFinite(const double* poles, int n);
void OrderPair(double* a, double* b);

void VectorAdd(const double* a, const double* b, int n, double* c);
void VectorScale(const double* a, double s, int n, double* c);
void VectorAxpy(const double* a, double s, const double* b, int n, double* c);  // c = s*b + a
void VectorAxpyInPlace(double* a, double s, const double* b, int n);            // a += s*b
void VectorDifferences(const double* a, int n, double* c);                      // n - 1 results
bool VectorsEqualWithin(const double* a, const double* b, int n, double tol);
