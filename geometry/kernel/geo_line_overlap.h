#pragma once

#include <cmath>

#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_types.h"

// Closed-form helpers on straight lines shared by the intersection solvers.

// Parameter of the foot of q on the infinite line (0 for a line shorter than
// GeoAbsTol in both coordinates).
// Inline: the solvers and the bounds ask them for every pair of lines.
inline double LineParamOfPoint(const GeoLine& line, const GeoPoint& q) {
  const double dx = line.x1 - line.x0, dy = line.y1 - line.y0;
  if (std::fabs(dx) <= GeoAbsTol && std::fabs(dy) <= GeoAbsTol) return 0.0;
  return ((q.x - line.x0) * dx + (q.y - line.y0) * dy) / (dx * dx + dy * dy);
}
inline GeoPoint LinePointAt(const GeoLine& line, double t) {
  return {(1 - t) * line.x0 + t * line.x1, (1 - t) * line.y0 + t * line.y1};
}

// Ends of the common part of two collinear lines over the ranges
// from1..to1 and from2..to2: 0, 1 or 2 results sorted by t1, with the overlap
// codes -2 (end of a common part) and -1 (single end-to-end contact).
int OverlapLineGeoms(const GeoLine& l1, double from1, double to1, const GeoLine& l2, double from2, double to2,
                     double* t1, double* t2, GeoPoint* points, int* orders);

// False (drop the candidate) for an order -1 candidate whose parameters on
// both sides equal those of one of the n earlier results (difference within
// GeoEps of 0 or of 2, for parameters that run round a circle).
bool OverlapEndCheck(const double* t1, const double* t2, int n, double c1, double c2, int order);

// Sorts n parallel results by increasing t1; returns n.
int SortHitArrays(double* t1, double* t2, GeoPoint* points, int* orders, int n);
