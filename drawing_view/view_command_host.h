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
  CCadDrawing& Drawing() override;
  void Redraw(bool now) override;
  void RefreshCursorFeedback() override;
  bool ShiftDown() const override;
  int PickSelect(const CPoint2D& point, bool toggle) override;
  void WindowSelect(const CPoint2D& first, const CPoint2D& second, bool toggle) override;
  void PolygonSelect(const std::vector<CPoint2D>& polygon, bool crossing) override;
  void ZoomToWindow(const CRectD& area) override;
  void FinishPan(int pixelX, int pixelY) override;
  int FinishGripDrag(const CPoint2D& point) override;
  bool VertexStretchArmed() const override;
  int StretchSelectedVertices(double dx, double dy) override;
  void RenewTracking(const CPoint2D& picked, int stage, double lastSegmentAngle, bool clear) override;
  void ResetDynamicElements() override;

 protected:
  CDrawingView& view_;
};

}  // namespace drawing_view
