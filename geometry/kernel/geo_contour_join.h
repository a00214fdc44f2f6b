#pragma once

#include "geometry/kernel/geo_curve.h"

// Making the end of one curve (in its direction of travel, sense +1 or -1)
// and the start of the next meet exactly. Lines and arcs only; other kinds
// are left as they are. Bounds of changed curves are recomputed.
void JoinCurveEnds(GeoCurve* first, int firstSense, GeoCurve* second, int secondSense);

// The line's stored points chosen so that its point at a is A and at b is B;
// nothing when |b - a| <= GeoEps.
void SetLineByParams(GeoLine* line, const GeoPoint& A, const GeoPoint& B, double a, double b);
