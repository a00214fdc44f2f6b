#pragma once

#include <vector>

#include "geometry/kernel/geo_types.h"

// Cubic B-splines through points. Open: m >= 2 points give m + 2 poles and
// m + 6 knots, point j reached at knots[j + 3]. Closed: m >= 3 points give
// m + 3 poles and m + 7 knots, the curve returning to the first point with
// equal first and second derivatives. Poles come back as Cartesian points.
//
// Knot types: 0 centripetal, 1 uniform unclamped, 2 uniform clamped, 3 chord
// length, 4 filled by the caller (open only). End conditions: 0 parabola
// through the three end points (two points: their chord), 1 the given
// derivative, 2 the chord to the neighbour projected on the given direction.

bool InterpolateOpenCubic(const GeoPoint* points, int m, int knotType, const GeoPoint& startVector, int startCondition,
                          const GeoPoint& endVector, int endCondition, GeoPoint* poles, double* knots);
bool InterpolateClosedCubic(const GeoPoint* points, int m, int knotType, GeoPoint* poles, double* knots);

// False on a chord not longer than GeoEps (types 0 and 3) or a bad type.
bool ComputeInterpolationKnots(const GeoPoint* points, int m, int knotType, double* knots);
bool ComputeClosedInterpolationKnots(const GeoPoint* points, int m, int knotType, double* knots);

bool StartTangentCondition(const GeoPoint* points, int m, const double* knots, const GeoPoint& vector, int type,
                           GeoPoint* derivative);
bool EndTangentCondition(const GeoPoint* points, int m, const double* knots, const GeoPoint& vector, int type,
                         GeoPoint* derivative);
// Derivative at A of the parabola through A, B, C at parameters a, b, c.
bool ThreePointDerivative(const GeoPoint& A, const GeoPoint& B, const GeoPoint& C, double a, double b, double c,
                          GeoPoint* out);
// (chord . v / |v|^2) v; false for a null direction.
bool ProjectOnDirection(const GeoPoint& chord, const GeoPoint& v, GeoPoint* out);

// The open system with end derivatives D0 and D1 (m points, m + 2 poles).
bool SolveClampedCubic(const GeoPoint* points, int m, const double* knots, const GeoPoint& d0, const GeoPoint& d1,
                       GeoPoint* poles);
// The closed system (m points, m + 3 poles); unclamped end knots are clamped
// for the solution and the end poles recomputed for them afterwards.
bool SolveClosedCubicWithEnds(const GeoPoint* points, int m, double* knots, GeoPoint* poles);
bool SolveClosedCubic(const GeoPoint* points, int m, const double* knots, GeoPoint* poles);
void ReinsertEndKnots(int n, const double* knots, bool start, bool end, GeoPoint* poles);

// Thomas algorithm without pivoting on `size` rows with `dims` right-hand
// columns (rhs and solution: size rows of dims doubles); lower[0] and
// upper[size - 1] are not read. False on a pivot not above GeoEps.
bool SolveTridiagonalSystem(const double* diag, const double* lower, const double* upper, const double* rhs, int size,
                            int dims, double* solution);
// The two stages: pivots and elimination factors (size each), then forward
// elimination and back substitution of every column (solution may be rhs).
bool FactorTridiagonal(const double* diag, const double* lower, const double* upper, int size, double* pivot,
                       double* factor);
void SubstituteTridiagonal(const double* upper, const double* pivot, const double* factor, const double* rhs, int size,
                           int dims, double* solution);

// The same with cornerTop at row 0, column size - 1 and cornerBottom at row
// size - 1, column 0.
bool SolveCyclicTridiagonalSystem(const double* diag, const double* lower, const double* upper, double cornerTop,
                                  double cornerBottom, const double* rhs, int size, int dims, double* solution);
// The eliminated system of the cyclic solution: the reduced diagonal and
// upper entries, the last column, and the factors of the elimination below
// the diagonal and in the last row.
struct GeoCyclicFactors {
  std::vector<double> diag, upper, column, down, across;
};
bool FactorCyclicTridiagonal(const double* diag, const double* lower, const double* upper, double cornerTop,
                             double cornerBottom, int size, GeoCyclicFactors* factors);
void SubstituteCyclicTridiagonal(const GeoCyclicFactors& factors, const double* rhs, int size, int dims,
                                 double* solution);
