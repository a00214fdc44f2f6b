#pragma once

#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_span_cone.h"
#include "geometry/kernel/geo_types.h"

// Intersections of two Bezier spans (count homogeneous poles, an offset to
// the right, a global interval [t0, t1] and a span index) and the
// self-intersections of one span, by subdivision with hulls built from the
// tangent cones, Newton steps for single crossings and a rotated frame for
// flat pairs. Hits go through AddSpanHit (geo_span_hit.h); order 1 crossing,
// k a k-fold touch, -2 an end of a common stretch.

int IntersectSpans(const double* polesA, int countA, double offsetA, double t0A, double t1A, int spanA,
                   const double* polesB, int countB, double offsetB, double t0B, double t1B, int spanB,
                   GeoList* list);
int SelfIntersectSpan(const double* poles, int count, double offset, double t0, double t1, int span, GeoList* list);

// 1 the same control points in the same order, -1 reversed, 0 otherwise.
int SameSpan(const double* polesA, int countA, double offsetA, const double* polesB, int countB, double offsetB);

// The bounding polygon of a span from its end points, turn code and cone:
// 2, 3 or 4 points written to out; returns the count.
int SpanHullPolygon(const GeoPoint& start, const GeoPoint& end, int turnCode, const SpanCone& cone, GeoPoint* out);
// q in the triangle: for each side not strictly on the other side from the opposite corner.
bool PointInTriangle(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& q);
// Triangle fan from the first point.
bool PointInPolygonFan(const GeoPoint* polygon, int count, const GeoPoint& q);
