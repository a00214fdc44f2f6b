#pragma once
// The drawing pane of a CAD window on the drawing-view core: the view on
// the CAD document's drawing (one of the document's views while it lives)
// and its widget.

#include "drawing_view/interactive_view.h"
#include "drawing_view/ui/view_widget.h"

class CDocCad;

class CViewCad : public CDrawingView {
 public:
  CViewCad(CDocCad& document, drawing_view::DrawingViewHost& host);
  ~CViewCad() override;

  CDocCad& Document() const { return cadDocument_; }

 private:
  CDocCad& cadDocument_;
};

class CViewCadWidget : public CDrawingViewWidget {
  Q_OBJECT
 public:
  explicit CViewCadWidget(CDocCad& document, QWidget* parent = nullptr);

  CViewCad& View() { return static_cast<CViewCad&>(CDrawingViewWidget::View()); }
};
