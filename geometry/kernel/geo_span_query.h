#pragma once

#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_types.h"

// Point queries on one Bezier span of count homogeneous poles displaced by d
// along its right-hand normal (d = 0: the span itself). Local parameters u
// lie in [0, 1]; a span's global interval [t0, t1] maps u to t0 + u*(t1 - t0).

// End point moved by d to the right of the last leg; false when the last
// weight is at most GeoEps.
bool SpanEndPointOffset(const double* poles, int count, double d, GeoPoint* out);
// Curvature at u of the offset curve (k / (1 + d*k)); false at an offset cusp.
bool SpanOffsetCurvature(const double* poles, int count, double d, double u, double* curvature);
bool AllWeightsOne(const double* poles, int count);

// A new curvature-extremum record, or null when memory runs out (FreeBlock).
GeoExtremum* NewExtremumRecord(double curvature, double t, int span);
// Appends the curvature extrema of the span as GeoExtremum records; *sign
// carries the sign of the curvature derivative from one span to the next (0
// before the first). Returns the number of records added.
int PolySpanCurvatureExtrema(const double* poles, int count, double t0, double t1, int span, int* sign,
                             GeoList* records);
int RationalSpanCurvatureExtrema(const double* poles, int count, double t0, double t1, int span, int* sign,
                                 GeoList* records);

// Foot of the perpendicular from q nearest to q; false when the span has none
// (a minimum at an end that is not perpendicular there is not reported).
bool SpanNearestPoint(const double* poles, int count, double d, const GeoPoint& q, double* u, GeoPoint* point,
                      double* distance);

// Integrand: rows holds the point and `derivatives` derivatives (pairs, with
// respect to the global parameter); writes the integrand's values.
using SpanIntegrand = void (*)(const double* rows, int derivatives, void* context, double* values);
struct SpanIntegration {
  int derivatives;  // how many derivatives the integrand reads
  int size;         // how many values it gives
  double accuracy;  // two passes agreeing within it end the quadrature
  SpanIntegrand integrand;
  void* context;
};
// Gauss-Legendre with increasing order, halving the span when eight passes do
// not agree; result gets `size` values. False when an evaluation fails.
bool SpanIntegrate(const double* poles, int count, double d, double t0, double t1, const SpanIntegration& how,
                   double* result);

// A point of the span within tol (L1) of q: its global parameter and distance.
bool SpanPointSearch(const double* poles, int count, double d, const GeoPoint& q, double tol, double t0, double t1,
                     double* t, double* distance);
double SpanFootStart(const double* poles, int count, double d, const GeoPoint& q);
// Newton from SpanFootStart; *u is the last iterate also on failure.
bool SpanFootNewton(const double* poles, int count, double d, const GeoPoint& q, double* u);

// Crossings with the line {axis coordinate = 0} (axis 0: x, 1: y), added as
// hits with AddSpanHit (the line's parameter is the other coordinate).
// filter +1 keeps hits whose other coordinate is not below -GeoAbsTol, -1
// those not above GeoAbsTol, other values all. Returns the hits added.
int CrossSpanAxisLine(const double* poles, int count, double d, double t0, double t1, int span, int axis, int filter,
                      GeoList* hits);

// Pieces of CrossSpanAxisLine.
// +1 rising, -1 falling, 0 neither or constant.
int SpanCoordinateMonotone(const double* poles, int count, int axis);
// Smallest and largest coordinate ratio and their indices; false for a weight at most GeoEps.
bool SpanCoordinateBounds(const double* poles, int count, int axis, double* minimum, int* minIndex, double* maximum,
                          int* maxIndex);
// 0, or -2 for a weight at most GeoEps (split at 0.5).
int SpanCoordinateStart(const double* poles, int count, int axis, int* monotone, double* minimum, double* maximum,
                        double* split);
double AxisLineStart(double startCoordinate, double endCoordinate);
bool AxisLineNewtonSimple(const double* poles, int count, double d, int axis, double* u);
// The multiplicity of the crossing found (>= 1), else 0 or -1.
int AxisLineNewton(const double* poles, int count, double d, int axis, double* u);
