#pragma once

#include "geometry/kernel/geo_types.h"

// Directions of a Bezier span: the tangent cone of its control polygon, its
// turn, and how far a convex span can stray from its chord.

// The directions turning counter-clockwise from first to second (unit vectors).
struct SpanCone {
  GeoPoint first;
  GeoPoint second;
};

// Turn codes: +1 / -1 turning left / right only within less than a half turn;
// 0 within less than a half turn without a consistent turn; +2 / -2 a half
// turn or more (split the span).
//
// poles: count homogeneous points. turnCode: in, +1 or -1 when the turn is
// known, else 0; out, the code.
SpanCone SpanTangentCone(const double* poles, int count, int* turnCode);
// Height over the chord P0 -> P1 of the triangle of the cone's directions.
double ConeFlatness(const GeoPoint& p0, const GeoPoint& p1, const SpanCone& cone);
// ConeFlatness for |turnCode| < 2, else -1.
double SpanFlatness(const GeoPoint& p0, const GeoPoint& p1, int turnCode, const SpanCone& cone);
// The cone (when asked), then SpanFlatness.
double SpanConeFlatness(const double* poles, int count, const GeoPoint& p0, const GeoPoint& p1, int* turnCode,
                        SpanCone* cone = nullptr);
// Unit sum of the two directions; false for a null vector.
bool ConeBisector(const SpanCone& cone, GeoPoint* out);
bool DirectionInCone(const SpanCone& cone, const GeoPoint& v, double tol);
// Q - P0 and P1 - Q both in the cone.
bool PointInSpanCone(const GeoPoint& p0, const GeoPoint& p1, const SpanCone& cone, const GeoPoint& q, double tol);
// False only when B's directions lie strictly on one side of both of A's.
bool ConesOverlap(const SpanCone& a, const SpanCone& b);
