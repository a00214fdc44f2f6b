#pragma once
// The widget of the CAD view: the drawing-view widget on a CViewCad of the
// document, whose single-object choice is the CAD window's dialog.

#include "cad_window/cad_view.h"
#include "drawing_view/ui/view_widget.h"

class CDocCad;

class CViewCadWidget : public CDrawingViewWidget {
  Q_OBJECT
 public:
  explicit CViewCadWidget(CDocCad& document, QWidget* parent = nullptr);

  CViewCad& View() { return static_cast<CViewCad&>(CDrawingViewWidget::View()); }
};
