#pragma once

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_types.h"

// Constructors of kernel curves. Each returns a new curve owned by the caller
// (null when memory runs out or the input makes no such curve) with start and
// end set by kind and the bounds computed over that range unless said
// otherwise. Directions: 1 counter-clockwise, any other value clockwise.

GeoCurvePtr NewLine(const GeoPoint& p0, const GeoPoint& p1);
GeoCurvePtr NewLineFromVector(const GeoPoint& p, const GeoPoint& v);

// Fills arc from centre, radius, start angle and unsigned sweep; returns the
// end t: 2 for a sweep of at least 2*pi - GeoEps (stored as a half circle),
// else 1. A radius within GeoAbsTol makes a point arc of a visible radius.
double SetArcFromCentre(const GeoPoint& centre, double radius, double startAngle, double sweep, int direction,
                        GeoArc* arc);
// Gives the curve the arc (kind 1), t from 0 to endT and its bounds.
void FinishArcCurve(GeoCurve* curve, GeoArcPtr arc, double endT);
GeoCurvePtr NewArc(const GeoPoint& centre, double radius, double startAngle, double sweep, int direction);
GeoCurvePtr NewArcFromBulge(const GeoPoint& start, const GeoPoint& end, double bulge);
GeoCurvePtr NewArcThroughPoints(const GeoPoint& start, const GeoPoint& via, const GeoPoint& end);
// Null when start and end coincide or the tangent is zero.
GeoCurvePtr NewArcStartTangent(const GeoPoint& start, const GeoPoint& tangent, const GeoPoint& end);
GeoCurvePtr NewArcEndTangent(const GeoPoint& start, const GeoPoint& end, const GeoPoint& tangent);
// Start equal to end gives the full circle through start.
GeoCurvePtr NewArcCentreStartEnd(const GeoPoint& centre, const GeoPoint& start, const GeoPoint& end, int direction);
// Full circles (t 0 to 2), counter-clockwise from centre + (r, 0) or from point.
GeoCurvePtr NewCircle(const GeoPoint& centre, double radius);
GeoCurvePtr NewCircleThroughPoint(const GeoPoint& centre, const GeoPoint& point);
// The rest of an arc curve's circle; null for other kinds and straight arcs.
GeoCurvePtr ComplementArcCurve(const GeoCurve* curve);

// Nine-pole ellipse (kind 3, t 0 to 2), starting at the end of the x semi-axis.
GeoSplinePtr NewEllipseGeom(const GeoPoint& centre, double semiAxisX, double semiAxisY, double rotation);
GeoCurvePtr NewEllipse(const GeoPoint& centre, double semiAxisX, double semiAxisY, double rotation);

// Cubic interpolation into an order-4 record of count + 2 poles (knot method
// 4 reads the record's knots); tangents may be null.
bool BuildInterpolatingSpline(GeoSpline* spline, const GeoPoint* points, int count, int knotMethod,
                              const GeoPoint* startTangent, int startCondition, const GeoPoint* endTangent,
                              int endCondition);
// Closed: count + 3 poles.
bool BuildClosedInterpolatingSpline(GeoSpline* spline, const GeoPoint* points, int count, int knotMethod);
// Knot methods 0 to 3 (4 needs knots the new record does not have).
GeoCurvePtr NewInterpolatingSplineEx(const GeoPoint* points, int count, int knotMethod,
                                     const GeoPoint* startTangent, int startCondition, const GeoPoint* endTangent,
                                     int endCondition);
GeoCurvePtr NewInterpolatingSpline(const GeoPoint* points, int count);
GeoCurvePtr NewSplineThroughPointsClosed(const GeoPoint* points, int count, int knotMethod);
// Layout 1 uniform shifted, 2 uniform clamped knots; other layouts leave
// zeroed poles and knots for the caller. No bounds.
GeoCurvePtr NewEmptySpline(int n, int order, int knotLayout);
// Replaces the curve's geometry by a new spline record (kind 4).
bool AttachSplineGeom(GeoCurve* curve, int n, int order);
// Start and end from the knots, then the bounds.
void FinishSplineCurve(GeoCurve* curve);

GeoCurvePtr NewCornerPoint(const GeoPoint& point, const GeoPoint& tangentIn, const GeoPoint& tangentOut);

// Polylines.
GeoCurvePtr NewPolylineWithCapacity(const GeoPoint& point, int capacity);
GeoCurvePtr NewPolylineAt(const GeoPoint& point);
GeoCurvePtr NewPolylineFromPoints(const GeoPoint* points, int count);
// Vertices left for the caller; no bounds.
GeoCurvePtr NewPolylineCurveRaw(int capacity, int count);
// The editors return the curve, or null (curve unchanged) for another kind,
// a storage that cannot grow or nothing to remove.
GeoCurve* PolylineAddPoint(GeoCurve* curve, const GeoPoint& point);
GeoCurve* PolylineAddArc(GeoCurve* curve, const GeoPoint& via, const GeoPoint& end);
// PolylineAddArc leaving the curve's bounds as they were, for a caller that
// updates them once the curve is complete.
GeoCurve* PolylineAddArcLeavingBounds(GeoCurve* curve, const GeoPoint& via, const GeoPoint& end);
GeoCurve* PolylineAddTangentArc(GeoCurve* curve, const GeoPoint& end);
GeoCurve* PolylineRemoveLast(GeoCurve* curve);
// Segment start.span + i as a line or arc curve trimmed to the polyline's range.
GeoCurvePtr GetPolylineSegmentCurve(const GeoCurve* curve, int i);
// Appends the segment curves to list (a new list when null; the caller owns
// the curves); null for a curve that is not a polyline.
GeoList* ExplodePolyline(const GeoCurve* curve, GeoList* list);

// A copy running from `from` to `to` (null: keep the curve's own); null when
// the part is not longer than GeoAbsTol.
GeoCurvePtr CopyCurvePart(const GeoCurve* curve, const GeoParam* from, const GeoParam* to);
// Order-3 spline of the arc: 9 poles for a full circle, else 3 or 5.
GeoSplinePtr ArcToSplineGeom(const GeoArc& arc, bool fullCircle);
// Order-3 spline of the polyline, one quadratic span per segment (arcs of
// |bulge| >= 1 - GeoEps split in two).
GeoSplinePtr PolylineToSplineGeom(const GeoPolyline* polyline);
// The curve in spline form with the same t values; null for a corner point.
GeoCurvePtr ToSplineCurve(const GeoCurve* curve);
