/*
 * Works out scroll sizes and positions for a zoom, the area a fit has to cover, and the mapping of
 * a shifted surface. ZoomScrollArea alters only the view's scroll sizes; applying the returned
 * position is left to the caller.
 */
#include "wing_editors/scroll_area_zoom.h"

#include <cmath>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"

namespace wing_editors {

AreaZoomResult ZoomScrollArea(CDrawingScrollView& view, double factor, bool aboutCursor, int cursorX, int cursorY,
                              int maxArea) {
  AreaZoomResult r;
  if (!(factor > 0.0) || !std::isfinite(factor)) return r;
  const int width = static_cast<int>(view.ScrollWidth() * factor);
  const int height = static_cast<int>(view.ScrollHeight() * factor);
  // One side smaller than the window is enough for a fit. This and the limit test come before any
  // change to the view.
  if (width < view.ViewportWidth() || height < view.ViewportHeight()) {
    r.kind = AreaZoom::Fit;
    return r;
  }
  if (width >= maxArea || height >= maxArea) return r;
  // Read before the sizes change, so that the new position is worked out from the old one.
  const int sx = view.ScrollX(), sy = view.ScrollY();
  view.SetScrollSizesFromFrame(width, height, view.ViewportWidth(), view.ViewportHeight());
  if (aboutCursor) {
    // Keeps the point under the cursor in place: scroll 100, cursor 50 and factor 2 give 300 - 50
    // = 250.
    r.scrollX = static_cast<int>((sx + cursorX) * factor) - cursorX;
    r.scrollY = static_cast<int>((sy + cursorY) * factor) - cursorY;
  } else {
    r.scrollX = static_cast<int>((sx + view.ViewportWidth() / 2) * factor) - view.ViewportWidth() / 2;
    r.scrollY = static_cast<int>((sy + view.ViewportHeight() / 2) * factor) - view.ViewportHeight() / 2;
  }
  r.kind = AreaZoom::Zoomed;
  return r;
}

void GrowFitRect(CCadDrawing* drawing, CRectD& fit) {
  CRectD r;
  if (drawing && drawing->GetCollection()) {
    CQvxCurves& c = *drawing->GetCollection();
    c.RecomputeExtents(false);
    r = c.GetExtents(false);
    if (drawing->background.IsPresent()) {
      const CRectD& p = drawing->background.placement;
      if (r.IsNull())
        r = p;
      else
        r.SetUnion(r.left, r.top, r.right, r.bottom, p.left, p.top, p.right, p.bottom);
    }
  }
  // An empty drawing without a background leaves the fitted area as it was.
  if (r.IsNull()) return;
  r.InflatePercent(5.0);
  if (fit.IsNull())
    fit = r;
  else
    fit.SetUnion(fit.left, fit.top, fit.right, fit.bottom, r.left, r.top, r.right, r.bottom);
}

CViewMapping ShiftedMapping(const CViewMapping& mapping, int left, int top) {
  CViewMapping m = mapping;
  // Pixels become drawing units: 200 pixels at scale 4 move the origin by 50. Neither scale may be
  // zero.
  m.originX += left / m.scaleX;
  m.originY += top / m.scaleY;
  return m;
}

}  // namespace wing_editors
