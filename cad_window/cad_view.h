#pragma once
// The drawing pane of a CAD window: the drawing-view core on the CAD
// document's drawing, one of the document's views while it lives.

#include "drawing_view/interactive_view.h"

class CDocCad;

class CViewCad : public CDrawingView {
 public:
  CViewCad(CDocCad& document, drawing_view::DrawingViewHost& host);
  ~CViewCad() override;

  CDocCad& Document() const { return cadDocument_; }

 private:
  CDocCad& cadDocument_;
};
