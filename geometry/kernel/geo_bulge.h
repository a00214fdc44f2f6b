#pragma once

#include "geometry/kernel/geo_types.h"

// The bulge arc segment: a circular arc or straight segment stored by its end
// points and bulge b = tan(sweep / 4), evaluated as a rational quadratic
// Bezier curve on t in [0, 1]. These operations never read isPoint, so a
// polyline segment can be handled as a GeoArc. "b ~ 0" means |4b| <= GeoEps.

// Half-angle values: s = sin(sweep/2), c = cos(sweep/2).
void BulgeHalfAngle(double bulge, double* s, double* c);
bool BulgeIsStraight(double bulge);
// 4 * atan(bulge), signed.
double BulgeToSweep(double bulge);
// The bulge of the part of an arc of bulge b between parameters t1 and t2.
double ArcParamAngleTan(double bulge, double t1, double t2);

GeoPoint SegStart(const GeoArc& arc);
GeoPoint SegEnd(const GeoArc& arc);

// Point at t and, when asked, dP/dt.
void SegPointAndTangent(const GeoArc& arc, double t, GeoPoint* point, GeoPoint* tangent);
// Point and the first n derivatives as n + 1 pairs; false when the weight vanishes.
bool SegDerivatives(const GeoArc& arc, double t, int n, double* out);
void SegStartTangent(const GeoArc& arc, GeoPoint* out);
void SegEndTangent(const GeoArc& arc, GeoPoint* out);
// Centre; the end point for b ~ 0.
void SegCentre(const GeoArc& arc, GeoPoint* out);
// Radius; -1 for b ~ 0.
double SegRadius(const GeoArc& arc);
// Arc length; the chord length for b ~ 0.
double SegLength(const GeoArc& arc);
// Signed curvature; 0 for a chord not longer than GeoAbsTol.
double SegCurvature(const GeoArc& arc);
// Unsigned sweep of [t0, t1]; parameters above 1 address the complement.
double SegSweep(const GeoArc& arc, double t0, double t1);
int SegDirection(const GeoArc& arc);
double SegBulge(const GeoArc& arc);
void SegEnds(const GeoArc& arc, GeoPoint* start, GeoPoint* end, double* bulge);
// The part [t0, t1]; writes ends and bulge of out only.
void SubSeg(const GeoArc& arc, double t0, double t1, GeoArc* out);
void ReverseSeg(const GeoArc& arc, GeoArc* out);
// The rest of the circle (ends swapped, bulge 1/b); false for b ~ 0.
bool ComplementArc(const GeoArc& arc, GeoArc* out);
// P0, W1, P2 as (x*w, y*w, w) (9 doubles); the apex alone (3).
void SegConicPoles(const GeoArc& arc, double* poles);
void SegApexPole(const GeoArc& arc, double* pole);
// 3, 5 or 9 homogeneous poles (room for 27 doubles); returns the count.
int SegBezierPoles(const GeoArc& arc, bool wholeCircle, double* poles);
// Parameter of the radial projection of point (orthogonal for b = 0);
// false when it fails or lies outside [-GeoEps, 1 + GeoEps].
bool SegParamOfPoint(const GeoArc& arc, const GeoPoint& point, double* t, GeoPoint* projected);
// On the arc when |dx| + |dy| to the projection is within tol; distance is Euclidean.
bool SegContainsPoint(const GeoArc& arc, const GeoPoint& point, double tol, double* t, double* distance);
// Roots in [-GeoEps, 1 + GeoEps] of the derivative of coordinate axis (0 x, 1 y).
int SegAxisExtremes(const GeoArc& arc, int axis, double* roots);
void SegBoundsInit(const GeoArc& arc, double t0, double t1, GeoBox* box);
// True when the bounds of a segment are those of its ends, with no extreme
// between them to look for: b exactly 0 and finite ends, at a GeoEps fine
// enough for that shortcut.
bool SegBoundsAreEnds(const GeoArc& arc);
void SegBoundsAdd(const GeoArc& arc, double t0, double t1, GeoBox* box);
// SegBoundsInit(arc, 0, 1, box), quicker for an arc along which neither
// coordinate turns (most arcs an offset makes).
void SegBoundsWhole(const GeoArc& arc, GeoBox* box);

struct GeoSegQuery {
  GeoPoint end;
  GeoPoint centre;
  double radius;
  double startAngle;  // of start - centre, in [0, 2*pi)
  double sweep;       // signed, 4 * atan(b)
  int direction;      // +1 counter-clockwise
};
// End point first (written even on failure); false for b ~ 0 or a negative radius.
bool QuerySeg(const GeoArc& arc, GeoSegQuery* out);
