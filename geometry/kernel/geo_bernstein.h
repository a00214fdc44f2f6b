#pragma once

#include <cstdint>

#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_memory.h"

// Polynomials in Bernstein form on [0, 1] (n coefficients: degree n - 1):
// products built from control points and the roots with multiplicities.

// One root or zero stretch; roots have end == t.
struct GeoRoot {
  double t;
  double end;
  // k > 0: a root of multiplicity k; -1: a zero stretch or a root of unknown
  // multiplicity; -2: a stretch or root where the sign is kept on both sides.
  std::int32_t multiplicity;
};

// A root list that frees its records.
using GeoRootListPtr = GeoOwningListPtr<FreeBlock>;

// A(t) . B(t) of 2D control points (pairs x, y): m + n - 1 coefficients.
void PolyDotProduct(const double* a, int m, const double* b, int n, double* out);
// Numerator xA*xB + yA*yB and denominator wA*wB of A(t) . B(t) for
// homogeneous control points: m + n - 1 pairs (numerator, denominator).
void RationalDotProduct(const double* a, int m, const double* b, int n, double* out);
// (X'W - XW', Y'W - YW') of homogeneous control points: 2n - 3 pairs.
void RationalHodograph(const double* poles, int n, double* out);
// P(t) x P'(t) of 2D control points: 2n - 3 coefficients.
void PolyCrossDerivative(const double* points, int n, double* out);

// Appends the roots in [0, 1] (within GeoEps) in ascending order; returns the
// number of records added, or a closed-form solver's result when <= 0.
int BernsteinRoots(const double* coeffs, int n, GeoList* roots);

// The pieces of BernsteinRoots, exposed for the span algorithms and tests.
// part holds the coefficients of [t0, t1]; a and b count coefficients known
// to be zero at its start and end.
void BernsteinRootsRec(const double* coeffs, const double* part, int n, double t0, double t1, int a, int b,
                       GeoList* roots);
// Newton on the whole polynomial from *t within [t0, t1]; the multiplicity
// found, 0 on failure.
int BernsteinNewton(const double* coeffs, int n, double t0, double t1, double* t);
int BernsteinNewtonMultiple(const double* coeffs, int n, double t0, double t1, double* t);
bool AddRoot(GeoList* roots, double t, int multiplicity);
void AddZeroInterval(GeoList* roots, double t0, double t1);
void ClassifyZeroInterval(const double* coeffs, int n, GeoList* roots, GeoNode* node);

// Value and first two derivatives of a scalar Bernstein polynomial at t.
void BernsteinEvaluate(const double* coeffs, int n, double t, double* value, double* d1, double* d2);
