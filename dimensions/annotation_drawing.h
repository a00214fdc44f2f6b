#pragma once
// Drawing of the angular, arc length, tolerance frame and leader kinds
// through a drawing context: their parts are built afresh for each draw
// (dimension and extension lines as display lists, arrowheads drawn
// straight, texts as temporary text entities).

#include "display/drawing_context.h"
#include "drawing/qvx_curve.h"

namespace dimensions {

// Each is false when the entity is not of its kind or has no payload.
bool DrawAngularDimension(const CQvxCurve& entity, display::CDrawingContext& dc);
bool DrawArcLengthDimension(const CQvxCurve& entity, display::CDrawingContext& dc);
bool DrawToleranceFrame(const CQvxCurve& entity, display::CDrawingContext& dc);
bool DrawLeader(const CQvxCurve& entity, display::CDrawingContext& dc);

}  // namespace dimensions
