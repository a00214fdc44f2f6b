#pragma once
// Shortening an entity to the part before, after or between positions on
// it, and vertex edits of polylines. Each works in place and returns
// whether it did; on failure the entity is as it was.

#include "drawing/qvx_curve.h"
#include "geometry/point_array.h"

namespace drawing {

// Line, arc, circle, polyline, spline, ellipse, elliptical arc, smart shape.
bool IsTrimmable(const CQvxCurve& entity);
// Keeps the part from the position (segment, curve parameter) to the end.
// Splines and smart shapes become polylines first. A circle is cut at its
// angle-0 point. An arc or circle whose rest would be shorter than the
// coincidence length is left alone (false).
bool KeepFromPoint(CQvxCurve& entity, int segment, double parameter);
// Keeps the part from the start to the position.
bool KeepToPoint(CQvxCurve& entity, int segment, double parameter);
// Keeps the part between two positions; the first must not lie after the
// second. When a later step fails the earlier ones stay applied.
bool TrimBetweenPoints(CQvxCurve& entity, int firstSegment, double firstParameter, int secondSegment,
                       double secondParameter);
// The same from the nearest point of the display curve.
bool KeepFromNearestPoint(CQvxCurve& entity, double x, double y);
bool KeepToNearestPoint(CQvxCurve& entity, double x, double y);

// The spline made again over new control points in the form it had:
// closed, with its stored end tangents, or plain.
bool RebuildSplineOver(CQvxCurve& entity, const CSplineData& form, const CPointArray& points);

// A polyline of more than one segment, a spline of more than two control
// points, a region with an outline of four segments or more or a loop of
// more than three.
bool CanDeleteVertex(const CQvxCurve& entity);
// Removes polyline vertex index (0 .. segment count; the segment before it
// runs on to the next vertex with its own bulge), spline control point index
// (the spline is made again in its form) or region vertex index (numbered
// as its characteristic points; refused when the region would not hold).
bool DeleteVertex(CQvxCurve& entity, int index);
// Puts a vertex at q into the nearest segment of a polyline or region, or a
// control point into a spline, or past the open end nearest to q; refused
// where the nearest point is a vertex (or control point) already.
bool InsertVertexNear(CQvxCurve& entity, const CPoint2D& q);
// Resets the entity to a polyline through the points; false for fewer than two.
bool SetPolylineFromPoints(CQvxCurve& entity, const CPointArray& points);

}  // namespace drawing
