#pragma once
// The zoom and fit of the editors' small views (the viewer and the dialog
// canvases):
// the scroll area itself grows or shrinks by the factor, up to the device
// coordinate limit, and a zoom below the window becomes a fit.

#include "drawing_view/scroll_view.h"
#include "geometry/rect_d.h"

class CCadDrawing;

namespace wing_editors {

enum class AreaZoom { Fit, Refused, Zoomed };

struct AreaZoomResult {
  AreaZoom kind = AreaZoom::Refused;
  // Zoomed: the new scroll position (not yet clamped).
  int scrollX = 0, scrollY = 0;
};

// Sets the new scroll sizes when the zoom goes ahead and returns where the
// scroll position goes: about the client point (the cursor), or the centre.
// Fit and Refused change nothing; the caller fits or ignores.
AreaZoomResult ZoomScrollArea(CDrawingScrollView& view, double factor, bool aboutCursor, int cursorX, int cursorY,
                              int maxArea);

// The drawing's extents joined with its background picture, grown by 5
// percent on every side, joined into fit: the fitted area only grows until
// its owner empties it.
void GrowFitRect(CCadDrawing* drawing, CRectD& fit);
// The mapping of a surface whose top-left is (left, top) of the scroll area.
CViewMapping ShiftedMapping(const CViewMapping& mapping, int left, int top);

}  // namespace wing_editors
