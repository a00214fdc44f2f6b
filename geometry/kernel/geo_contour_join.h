#pragma once

#include "geometry/kernel/geo_curve.h"

// Making the end of one curve (in its direction of travel, sense +1 or -1)
// and the start of the next meet exactly. Lines and arcs only; other kinds
// are left as they are. Bounds of changed curves are recomputed.
void JoinCurveEnds(GeoCurve* first, int firstSense, GeoCurve* second, int secondSense);
// JoinCurveEnds leaving the bounds as they are: bit 1 set when the first
// curve's are due for UpdateCurveBounds, bit 2 the second's. For walks that
// join an edge at both ends and need its bounds once. end / start, when
// given, are the first's end and the second's start as EdgeEndPoint and
// EdgeStartPoint give them.
int JoinCurveEndsLeavingBounds(GeoCurve* first, int firstSense, GeoCurve* second, int secondSense,
                               const GeoPoint* end = nullptr, const GeoPoint* start = nullptr);

// The line's stored points chosen so that its point at a is A and at b is B;
// nothing when |b - a| <= GeoEps.
void SetLineByParams(GeoLine* line, const GeoPoint& A, const GeoPoint& B, double a, double b);

// The joins by kinds; true when the join was made. An arc is rebuilt (range
// 0 to 1) only while its range lies within its stored half.
bool JoinLineLine(GeoCurve* first, int firstSense, GeoCurve* second, int secondSense);
bool JoinLineArc(GeoCurve* line, int lineSense, GeoCurve* arc, int arcSense);
bool JoinArcLine(GeoCurve* arc, int arcSense, GeoCurve* line, int lineSense);
bool JoinArcArc(GeoCurve* first, int firstSense, GeoCurve* second, int secondSense);

// The arc now runs from P to its old far end (in the direction of travel),
// with the old tangent there.
void MoveArcStart(GeoCurve* arc, int sense, const GeoPoint& P);
// The arc now runs from its old start to P, with the old tangent at the start.
void MoveArcEnd(GeoCurve* arc, int sense, const GeoPoint& P);

// Crossings of two lines over their parameter ranges for cutting offset runs:
// identical geometries report the overlap of the ranges, crossing lines one
// hit of order 1 (always computed when force is set), collinear lines their
// overlap ends (order -2, or one touching hit of order -1). Up to two hits;
// parameters of the hits along the first line increase.
int IntersectLinesForSplit(const GeoLine& first, double a1, double b1, const GeoLine& second, double a2, double b2,
                           bool force, double* t1, double* t2, GeoPoint* points, int* orders);
