/*
 * Turns the requests of the command side into calls on one CDrawingView, held by reference, so the
 * view has to outlive the host. Simple requests are forwarded as they come. Others first store
 * what the view will read, such as a polygon or the synthetic-move mark, or combine view state
 * with the drawing for a free function.
 */
#include "drawing_view/view_command_host.h"

#include "drawing_view/interactive_view.h"
#include "drawing_view/object_snap_search.h"
#include "drawing/cad_drawing.h"

namespace drawing_view {

CCadDrawing& ViewCommandHost::Drawing() { return view_.GetViewDrawing(); }

void ViewCommandHost::Redraw(bool now) { view_.RedrawDrawing(now); }

void ViewCommandHost::RefreshCursorFeedback() {
  // A replayed move at the cursor with unknown pixels shows the new state.
  view_.gesture.syntheticMove = true;
  int x = 0, y = 0;
  view_.WorldToClient(view_.cursorPoint.x, view_.cursorPoint.y, x, y);
  view_.MouseMove(view_.cursorPoint.x, view_.cursorPoint.y, x, y, 0, false);
}

bool ViewCommandHost::ShiftDown() const { return view_.Host().ShiftDown(); }

int ViewCommandHost::PickSelect(const CPoint2D& point, bool toggle) { return view_.SelezionaEx(point, toggle, 1); }

void ViewCommandHost::WindowSelect(const CPoint2D& first, const CPoint2D& second, bool toggle) {
  view_.Seleziona(first, second, toggle, 1);
}

void ViewCommandHost::PolygonSelect(const std::vector<CPoint2D>& polygon, bool crossing) {
  // SelezionaPoligonale takes no arguments, so the polygon and its crossing flag must be stored
  // first.
  view_.selection.polygonPoints = polygon;
  view_.selection.polygonCrossing = crossing;
  view_.SelezionaPoligonale();
}

void ViewCommandHost::ZoomToWindow(const CRectD& area) { view_.ZoomWindow(area); }

void ViewCommandHost::FinishPan(int pixelX, int pixelY) {
  // Last drag position minus end position: a drag last seen at x = 100 and ended at 130 passes
  // -30.
  view_.ScrollBy(view_.gesture.lastDragX - pixelX, view_.gesture.lastDragY - pixelY);
}

int ViewCommandHost::FinishGripDrag(const CPoint2D& point) {
  CDrawingCommands* commands = view_.Commands();
  // Without a command side no grips move and the count is 0.
  return commands ? MoveHeldGrips(Drawing(), view_.selection.gripHits, commands->MovingCopies(), point) : 0;
}

bool ViewCommandHost::VertexStretchArmed() const { return view_.selection.vertexStretchArmed; }

int ViewCommandHost::StretchSelectedVertices(double dx, double dy) {
  view_.VertexStretchPreview().RemoveAll();
  // The qualifier reaches the free function; the bare name would find this method.
  return drawing_view::StretchSelectedVertices(Drawing(), view_.selection.selectedVertices, dx, dy);
}

void ViewCommandHost::RenewTracking(const CPoint2D& picked, int stage, double lastSegmentAngle, bool clear) {
  display::SmartTrackList& list = view_.Tracking();
  // Only the first call receives clear; the later ones pass false, so they keep the guides just
  // added.
  if (stage == 2) {
    AddDirectionTracking(list, picked, lastSegmentAngle, clear);
  } else {
    AddOrthoTracking(list, picked, clear);
    if (stage == 1 && view_.Snap().smartPolar45) Add45Tracking(list, picked, false);
  }
  if (CQvxCurves* c = Drawing().GetCollection()) AddEntityTangentTracking(list, *c, picked, false);
}

void ViewCommandHost::ResetDynamicElements() { view_.ResetDynamicElements(); }

}  // namespace drawing_view
