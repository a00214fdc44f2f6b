#pragma once

#include <cstdint>

#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_memory.h"

// One-dimensional rational functions f(t) = sum B_i(t) a_i / sum B_i(t) w_i
// on [0, 1], given as pairs (a_i, w_i) with positive w_i. f lies between the
// smallest and largest ratio a_i / w_i, which drives branch and bound.

// A stationary or end point of f.
struct GeoStationary {
  double t;            // in the caller's interval
  std::int32_t span;   // the caller's
  double value;        // f at t
  std::int32_t type;   // +1 local maximum, -1 local minimum, 0 an end value without extremum
};

using GeoStationaryListPtr = GeoOwningListPtr<FreeBlock>;

// Largest / smallest ratio and its index; false when a denominator is below GeoEps.
bool RationalFunctionMaxCoef(const double* pairs, int count, double* value, int* index);
bool RationalFunctionMinCoef(const double* pairs, int count, double* value, int* index);
// Extreme ratios of count tuples of `stride` doubles (numerator and
// denominator at the given positions). True when the ratios are not monotone
// between the ends, so an interior extremum may exist. False also when a
// denominator is too small; *valid tells the two apart when given.
bool RationalFunctionBounds(const double* tuples, int count, int stride, int denominatorPos, int numeratorPos,
                            double* maximum, int* maxIndex, double* minimum, int* minIndex, bool* valid = nullptr);
// Global maximum (or minimum) of f on [0, 1].
bool RationalFunctionExtreme(const double* pairs, int count, bool maximum, double* t, double* value);
// A stationary point of f from the start t; f there.
bool RationalFunctionNewton(const double* pairs, int count, double* t, double* value);
// Appends the stationary points and the end records of f, mapped into [t0, t1].
void RationalFunctionStationary(const double* pairs, int count, double t0, double t1, std::int32_t span,
                                GeoList* records);
// The same records handed to fn one by one, in order and merged alike,
// without building a list (for the hot queries).
using GeoStationaryVisitor = void (*)(const GeoStationary& record, void* context);
void VisitRationalFunctionStationary(const double* pairs, int count, double t0, double t1, std::int32_t span,
                                     GeoStationaryVisitor fn, void* context);
// Appends unless the last record lies at or after t - GeoEps; a refused
// record of type 0 sets the last record's type to 0.
bool AddStationaryRecord(GeoList* records, double t, std::int32_t span, double value, std::int32_t type);
