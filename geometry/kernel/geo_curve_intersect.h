#pragma once

#include <cstdint>

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_types.h"

// Where two curves meet, or one curve meets itself, as GeoHit records
// appended to a list (see geo_hit.h). Counts are returned; -1 means a common
// line or circle, -4 an unsupported pair, -25 a curve with itself.

// All meeting points within both ranges. Curves with disjoint bounds give 0
// at once; a common line or circle gives the ends of the common part.
int IntersectCurves(const GeoCurve* c1, const GeoCurve* c2, GeoList* list);
// Unclipped: lines infinite, arcs whole circles; -1 (nothing added) for a
// common line or circle.
int IntersectCurvePair(const GeoCurve* c1, const GeoCurve* c2, GeoList* list);
// Polylines and kind-4 splines; a closed curve does not report its own
// closing point. Other kinds give 0.
int SelfIntersectCurve(const GeoCurve* curve, GeoList* list);
// Lines and arcs only, into caller arrays with room for four.
int IntersectSimpleCurves(const GeoCurve* c1, const GeoCurve* c2, double* t1, double* t2, GeoPoint* points,
                          int* orders, std::uint8_t* flags);

// IntersectCurves for two distinct lines or arcs, the common case without
// list blocks: the clipped hits go to the caller's array of four, *inList
// false, as are the ends of a common line. Near-tangent pairs and common
// circles are appended to list instead, *inList true. kHitsUnsettled (nothing done) for other kinds: ask
// IntersectCurves.
constexpr int kHitsUnsettled = -100;
int IntersectSimpleCurvesInto(const GeoCurve* c1, const GeoCurve* c2, GeoHit* hits, GeoList* list, bool* inList);

// Snaps both sides of the last n hits to exact values of their curves, with
// tolerance GeoEps^(1/order).
void SnapHitParams(const GeoCurve* c1, const GeoCurve* c2, GeoList* list, int n);
// Line: 0 or 1; arc: 0, 1/2, 1, 3/2; polyline: the nearest vertex; spline: a
// neighbouring knot. t is unchanged when none lies within tol.
void SnapParam(const GeoCurve* curve, double tol, double* t, int span);

// Keeps the last n hits that lie on both ranges, pulling near misses onto
// end points; returns how many remain.
int ClipHitsToCurves(const GeoCurve* c1, const GeoCurve* c2, int n, GeoList* list);
// Pairs of near-tangent hits (tag set) among the last n become one hit or
// none; returns the number removed.
int ResolveTangentHitPairs(const GeoCurve* c1, const GeoCurve* c2, double tol1, double tol2, int n, GeoList* list);

int OverlapLines(const GeoCurve* c1, const GeoCurve* c2, GeoList* list);
int OverlapArcs(const GeoCurve* c1, const GeoCurve* c2, GeoList* list);

// a strictly between b and c, in either order.
bool IsStrictlyBetween(double a, double b, double c);
