#pragma once
// The fill of a region: a solid colour (optionally transparent) or a hatch
// style of the drawing, clipped to the outline less its islands. The entity
// drawing calls DrawRegionFill before it draws the outline.

#include "display/drawing_context.h"

class CQvxCurve;

namespace display {

class CDisplayList;

// Nothing while the context's fill mode is off; a negative hatch style is a
// solid fill.
void DrawRegionFill(CQvxCurve& region, CDrawingContext& dc);
// nested: the caller has set the clip and saved the device state already.
void DrawSolidFill(CQvxCurve& region, CDrawingContext& dc, bool nested);
// Nothing for a hatch style index outside the context's table.
void DrawHatch(CQvxCurve& region, CDrawingContext& dc);
// The hatch lines of the region, built once and kept with it; null for a
// solid fill or a style outside the context's table.
const CDisplayList* RegionHatchList(CQvxCurve& region, const CDrawingContext& dc);
// Clips the painter to the outline less the islands (and the printing clip).
void ClipToRegion(const CQvxCurve& region, CDrawingContext& dc);

// The factor that hatch lengths are drawn at: the entity's and the family
// linetype's scales, the region's and the style's hatch scales and the
// drawing's unit values held by the context.
double HatchScale(const CQvxCurve& region, const CDrawingContext& dc, double styleScale, double linetypeScale);

// The device lines every this many pixels that stand for a fill where the
// device cannot fill (no palette, mixing raster modes, second selection mode).
inline constexpr int kFillGridPixels = 30;

}  // namespace display
