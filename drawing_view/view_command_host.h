#pragma once
// The commands of a drawing view run on its drawing and ask its selection,
// zoom and scroll for what clicks need: the link between the view and the
// one command state the frame owns.

#include "drawing_view/drawing_commands.h"

class CDrawingView;

namespace drawing_view {

class ViewCommandHost : public CommandHost {
 public:
  explicit ViewCommandHost(CDrawingView& view) : view_(view) {}
  CDrawingView& View() const { return view_; }
  // The drawing and its display.
  CCadDrawing& Drawing() override;
  void Redraw(bool now) override;
  void RefreshCursorFeedback() override;
  // The part of the drawing shown.
  void ZoomToWindow(const CRectD& area) override;
  // The selection of clicks, windows and polygons.
  bool ShiftDown() const override;
  int PickSelect(const CPoint2D& point, bool toggle) override;
  void WindowSelect(const CPoint2D& first, const CPoint2D& second, bool toggle) override;
  void PolygonSelect(const std::vector<CPoint2D>& polygon, bool crossing) override;
  // The ends of a pan, a grip drag and a vertex stretch.
  void FinishPan(int pixelX, int pixelY) override;
  int FinishGripDrag(const CPoint2D& point) override;
  bool VertexStretchArmed() const override;
  int StretchSelectedVertices(double dx, double dy) override;
  // The tracking guides and the feedback's dynamic elements.
  void RenewTracking(const CPoint2D& picked, int stage, double lastSegmentAngle, bool clear) override;
  void ResetDynamicElements() override;

 protected:
  CDrawingView& view_;
};

}  // namespace drawing_view
