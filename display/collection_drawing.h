#pragma once
// Drawing a whole entity collection through a drawing context, and the
// guide arcs of object-snap markers.

#include "display/drawing_context.h"

class CQvxCurves;

namespace display {

class CDisplayList;
struct ListTransform;

// A drawing's paint: the context takes the collection's tables, unit values
// and global line pattern length, and is begun and ended around the drawing
// of its entities.
void DrawDrawing(CQvxCurves& collection, CDrawingContext& dc);

// Every live entity (erased mark 0 or negative) in order, with the
// collection's layer table; with the context's print-area flag set, the
// active print area is drawn once more on top.
void DrawCollection(CQvxCurves& collection, CDrawingContext& dc);

// The generated geometry of one CAM operation: the live entities whose layer
// index is minus the key.
void DrawCamKey(CQvxCurves& collection, CDrawingContext& dc, int key);

// The shorter arc about the centre from the first point's direction to the
// second's, in straight steps of 0.01 radians; nothing when a direction is
// not a number.
void DrawGuideArc(Painter& painter, const CViewMapping& mapping, const CPoint2D& first, const CPoint2D& second,
                  const CPoint2D& centre);

// Every live entity's geometry added to the list under the transform.
void DrawIntoDisplayList(const CQvxCurves& collection, CDisplayList& list, const ListTransform& transform);

struct CSnapMarker;

// The marker's shape (the shapes on the layer named by its type's decimal
// value, drawn from their -5..5 box into the square of half size h pixels
// about the marker) in the colour; extension markers add their two guides,
// dotted. False when the shapes hold none for the type (nothing drawn).
bool DrawSnapMarker(Painter& painter, const CViewMapping& mapping, CQvxCurves& shapes, const CSnapMarker& marker,
                    int halfSize, ColorRef colour);

}  // namespace display
