/*
 * Builds the CAD view on the host that the base widget passes to the factory, then sets the view's
 * single-object chooser, which needs the base constructed first.
 */
#include "cad_window/cad_view_widget.h"

#include "cad_window/selection_dialogs.h"

CViewCadWidget::CViewCadWidget(CDocCad& document, QWidget* parent)
    : CDrawingViewWidget([&document](drawing_view::DrawingViewHost& host) { return std::make_unique<CViewCad>(document, host); },
                         parent) {
  View().chooseSingleObject = cad_window::SingleObjectChooserFor(*this);
}
