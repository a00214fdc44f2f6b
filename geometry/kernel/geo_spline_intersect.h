#pragma once

#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_types.h"

// Intersections in which a spline takes part. Splines are halved by spans
// with control-polygon box tests and single Bezier spans handed to the span
// intersectors (geo_span_intersect.h). Hits go to the list (the spline's
// side first); each returns the number added. Ranges are located GeoParams.

int IntersectSplines(const GeoSpline& a, const GeoParam& startA, const GeoParam& endA, const GeoSpline& b,
                     const GeoParam& startB, const GeoParam& endB, GeoList* list);
int SelfIntersectSpline(const GeoSpline& spline, const GeoParam& start, const GeoParam& end, GeoList* list);
// The second side is the line parameter (a fraction of the segment), span 1.
int IntersectSplineLine(const GeoSpline& spline, const GeoParam& start, const GeoParam& end, const GeoLine& line,
                        GeoList* list);
// On the whole circle of the arc: circle parameters 0 .. 2 (0 .. 1 the
// stored arc, 1 .. 2 its complement).
int IntersectSplineArc(const GeoSpline& spline, const GeoParam& start, const GeoParam& end, const GeoArc& arc,
                       GeoList* list);

// Segments A0A1 and B0B1 meet within tolerance: 1, else 0.
int SegmentsCross(const GeoPoint& a0, const GeoPoint& a1, const GeoPoint& b0, const GeoPoint& b1);
