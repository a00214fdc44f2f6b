#pragma once
// The zoom of the editors' small views (the viewer and the dialog canvases):
// the scroll area itself grows or shrinks by the factor, up to the device
// coordinate limit, and a zoom below the window becomes a fit.

#include "drawing_view/scroll_view.h"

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

}  // namespace wing_editors
