#pragma once
// Drawing one entity through a drawing context: visibility, the one-pixel
// rule, attribute resolution, dashed drawing through the entity's cached
// display list and the plain geometry of the simple kinds.

#include <functional>
#include <vector>

#include "display/drawing_context.h"
#include "geometry/path_segment.h"

class CQvxCurve;
struct GeoCurve;

namespace display {

// Paints the entity; sets its on-screen flag when it was drawn larger than
// one pixel. Dimensions are drawn by the installed dimension drawer, block
// and external references by their own drawing operations.
void DrawEntity(CQvxCurve& entity, CDrawingContext& dc);

// The dimension kinds draw themselves (dimensions/ builds on this layer and
// provides its drawer through the display services); false when the kind
// has no draw.
using DimensionDrawer = std::function<bool(CQvxCurve& dimension, CDrawingContext& dc)>;

// A rotation preview: the entity's geometry turned about the drawing origin
// by the angle of the cosine and sine, with the one-pixel and pen rules of
// DrawEntity. Infinite lines and the kinds drawn elsewhere draw nothing.
void DrawRotated(CQvxCurve& entity, CDrawingContext& dc, double cosine, double sine);

// The straight and arc pieces of a line, arc or polyline curve (arc data
// filled in); false for other curve kinds.
bool CurveSegments(const GeoCurve* curve, std::vector<CPathSegment>& segments);

// One move to the first vertex, then its straight and arc pieces.
void DrawCurvePath(Painter& painter, const CViewMapping& mapping, const GeoCurve* curve);
// A circular arc as a polyline whose chords deviate at most half a pixel.
void DrawArcPolyline(Painter& painter, const CViewMapping& mapping, double cx, double cy, double radius,
                     double start, double sweep, bool moveFirst);
// The angular step DrawArcPolyline takes for a radius in pixels.
double ArcPolylineStep(double radiusPixels, double sweep);

// Points: the marker at a size relative to the screen, and the marker of an
// absolute size built into the entity's display list.
void DrawPointMarker(CQvxCurve& entity, CDrawingContext& dc);
void DrawPointSymbol(CQvxCurve& entity, CDrawingContext& dc);

}  // namespace display
