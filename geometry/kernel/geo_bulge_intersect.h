#pragma once

#include "geometry/kernel/geo_types.h"

// Exact intersections of bulge segments (arcs or straight segments) with each
// other and with lines. Outputs are parallel arrays with room for two
// entries: parameter on the first operand, on the second, the point and the
// order (1 crossing, 2 tangency; -1 and -2 are the overlap codes of GeoHit).

// 0..2 intersections, or -1 when both lie on one circle or one line.
int IntersectBulgeSegments(const GeoArc& a, const GeoArc& b, double* t1, double* t2, GeoPoint* points, int* orders);
// Intersections with the infinite line; the overlap entries when the segment
// lies on the line. The line parameter's range is not tested.
int IntersectBulgeSegmentLine(const GeoArc& seg, const GeoLine& line, double* t1, double* t2, GeoPoint* points,
                              int* orders);
// For segments on one circle or line: the ends of their common part (0..2),
// sorted by the parameter on a.
int OverlapBulgeSegments(const GeoArc& a, const GeoArc& b, double* t1, double* t2, GeoPoint* points, int* orders);
