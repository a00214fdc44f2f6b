#pragma once
// What is painted over an entity after it was drawn: its grips in grip mode
// (the three handle lists: squares and double arrows, optional numbers and
// the tangent handles of splines), and in CAM drawings the overlays of
// vertices, start points with their direction marks, and bridges.

#include "display/painter.h"
#include "geometry/point_array.h"

class CQvxCurve;
struct GeoCurve;

namespace display {

class CDrawingContext;

// Device shapes with the painter's current pen and brush. Angles are world
// angles (counter-clockwise); the device's y runs downwards.
void DrawGripSquare(Painter& painter, int x, int y);  // half side "GripSizePixel"
void DrawMarkerRect(Painter& painter, int x, int y, int halfWidth, int halfHeight);
// Two triangles pointing away from each other along the angle.
void DrawDoubleArrowMarker(Painter& painter, int x, int y, double angle);
// One triangle pointing along the angle, of size b.
void DrawDirectionTriangle(Painter& painter, int x, int y, double angle, int b);

// Appends the direction marks of a curve (an entity's path or a region
// loop) to marks: each a point with the path's direction there in
// thousandths of a radian (DirectionOfMark). With onlyWhenEmpty nothing is
// added to a list that holds points already.
void CollectDirectionMarks(const CDrawingContext& dc, const CQvxCurve& curve, CPointArray& marks, bool onlyWhenEmpty);
double DirectionOfMark(const CPoint2D& mark);

// The start points the start-point overlay shows: lines, arcs, circles
// (centre plus radius along x), polylines and regions with their loops.
void CollectStartPoints(const CQvxCurve& entity, CPointArray& points);

// The grips of an entity in grip mode; nothing when printing.
void DrawGripMarkers(CQvxCurve& entity, CDrawingContext& dc);
// The CAM overlays the context asks for; printed too, sized in millimetres.
void DrawCamOverlays(CQvxCurve& entity, CDrawingContext& dc);
// Both, in that order: the end of every entity's drawing.
void DrawEntityMarkers(CQvxCurve& entity, CDrawingContext& dc);

}  // namespace display
