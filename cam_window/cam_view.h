#pragma once
// The drawing pane of a CAM window on the drawing-view core: the view on
// the CAM document's drawing, fitted to the window on its first timer tick.

#include "drawing_view/interactive_view.h"

class CDocCam;

class CViewCam : public CDrawingView {
 public:
  CViewCam(CDocCam& document, drawing_view::DrawingViewHost& host);
  ~CViewCam() override;

  CDocCam& Document() const { return camDocument_; }

 private:
  CDocCam& camDocument_;
};
