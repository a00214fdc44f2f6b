#pragma once

#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_types.h"

// Parameter intervals where the offset of a spline stays regular: the offset
// at D = c + e (c the spline's present offset, e the added distance) forms a
// cusp where 1 + D * curvature changes sign.

struct GeoParamInterval {
  GeoParam start;
  GeoParam end;
};

// Spline data as the evaluators take it.
struct OffsetSplineData {
  const double* poles;
  int n;
  int order;
  const double* knots;
};

// Appends a new interval (a plain block); false when memory runs out.
bool AppendParamInterval(GeoList* list, const GeoParam& start, const GeoParam& end);

// One GeoParamInterval per valid interval of start .. end, using the table of
// curvature extrema (in parameter order) to bracket every sign change.
// Returns the number appended.
int SplitOffsetSplineAtCusps(const OffsetSplineData& spline, double c, double e, const GeoExtremum* extrema,
                             int extremumCount, const GeoParam& start, const GeoParam& end, GeoList* list);

// Where 1 + D * curvature vanishes between lower and upper; false when not found.
bool FindOffsetCuspBisect(const OffsetSplineData& spline, double c, double e, const GeoParam& lower,
                          const GeoParam& upper, GeoParam* result);
bool FindOffsetCuspNewton(const OffsetSplineData& spline, double c, double e, const GeoParam& lower,
                          const GeoParam& upper, const GeoParam& from, GeoParam* result);

// Bounds that make every search end on degenerate input.
constexpr int kOffsetCuspMaxDepth = 48;
constexpr int kOffsetCuspMaxMoves = 64;
