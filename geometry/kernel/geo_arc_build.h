#pragma once

#include "geometry/kernel/geo_types.h"
#include "geometry/kernel/geo_vector.h"

// Building, offsetting and transforming bulge arcs. Every operation writes
// the start point, bulge and end point of its output; isPoint is left to the
// caller.

void SetArc(const GeoPoint& start, const GeoPoint& end, double bulge, GeoArc* out);
// Nothing when either record is missing.
void CopyArc(const GeoArc* source, GeoArc* target);
// (C + (r, 0)) to (C - (r, 0)), bulge 1: the upper half, counter-clockwise.
void HalfCircleArc(const GeoPoint& centre, double r, GeoArc* out);
void HalfCircleFromStart(const GeoPoint& centre, const GeoPoint& start, GeoArc* out);
// start -> via -> end; bulge 0 when via is on the chord.
void ArcThroughPoint(const GeoPoint& start, const GeoPoint& via, const GeoPoint& end, GeoArc* out);
// From start to end leaving start along direction; bulge 0 when degenerate.
void ArcTangentAtStart(const GeoPoint& start, const GeoPoint& direction, const GeoPoint& end, GeoArc* out);
// About centre from start to end; direction +1 counter-clockwise, -1 clockwise.
void ArcAboutCentre(const GeoPoint& start, const GeoPoint& end, const GeoPoint& centre, int direction, GeoArc* out);
// Radius r between the right-hand normals of directions a and b; false when
// either direction has no length.
bool ArcFromCentreAndDirections(const GeoPoint& centre, double r, const GeoPoint& a, const GeoPoint& b, GeoArc* out);
// The same from the directions' NormalizeVector units ua and ub.
void ArcFromCentreAndUnits(const GeoPoint& centre, double r, const GeoPoint& ua, const GeoPoint& ub, GeoArc* out);
// Parallel arc at d to the right; true while the offset radius stays positive.
bool OffsetArcSegment(const GeoArc& arc, double d, GeoArc* out);
// Same centre, radius rho; false (out untouched) for a straight segment.
bool ScaleArcAboutCentre(const GeoArc& arc, double rho, GeoArc* out);
// ScaleArcAboutCentre with rho = d (counter-clockwise) or -d; true when rho > 0.
bool OffsetArcSigned(const GeoArc& arc, double d, GeoArc* out);
void TranslateArc(const GeoArc& source, const GeoPoint& v, GeoArc* target);
// Both points P -> s * P + v, bulge kept.
void ScaleArc(GeoArc* arc, const GeoPoint& v, double s);
void RotateArc(const GeoArc& source, const GeoPoint& centre, double cosA, double sinA, GeoArc* target);
void MirrorArc(const GeoArc& source, const GeoPoint& linePoint, const GeoPoint& unitNormal, GeoArc* target);
// False unless the map is conformal; the bulge flips under a reflection.
bool TransformArc(const GeoArc& source, const GeoAffine& m, GeoArc* target);
