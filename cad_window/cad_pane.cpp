/*
 * Builds the CAD view on the document's drawing and enters it among the document's views until it
 * is destroyed, so the document must outlive the view; the widget makes the view through a
 * factory.
 */
#include "cad_window/cad_pane.h"

#include "cad_window/cad_document.h"
#include "drawing_window/cad_shell.h"

CViewCad::CViewCad(CDocCad& document, drawing_view::DrawingViewHost& host)
    : CDrawingView(document.Drawing(), document, host), cadDocument_(document) {
  drawing_window::InstallCadShell();
  cadDocument_.AddView(this);
}

CViewCad::~CViewCad() { cadDocument_.RemoveView(this); }

CViewCadWidget::CViewCadWidget(CDocCad& document, QWidget* parent)
    : CDrawingViewWidget(
          [&document](drawing_view::DrawingViewHost& host) { return std::make_unique<CViewCad>(document, host); },
          parent) {}
