#pragma once
// A scripted window for the CAD view (its clock, keys and workers in the
// test's hands), an INI file of the test's own, and small drawing builders.

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad_window/cad_document.h"
#include "cad_window/cad_pane.h"
#include "display/qt/qt_painter.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/tests/view_test_support.h"
#include "drawing_window/tests/drawing_builders.h"

namespace cad_window::testing {

// The builders both windows' tests share.
using namespace drawing_window::testing;

using drawing_view::DrawingViewHost;
using drawing_view::testing::FakeHost;
using drawing_view::testing::ScopedProgramIni;

// Shows the world square 0..100 in the view's client.
inline void ShowSquare(CViewCad& view) {
  view.ClearAtExtents();
  CRectD r;
  r.Set(0, 0, 100, 100);
  view.ZoomExtents(r);
}

// A view of a new drawing, 405 pixels square.
inline std::unique_ptr<CViewCad> MakeTestView(CDocCad& doc, DrawingViewHost& host) {
  doc.OnNewDocument();
  auto view = std::make_unique<CViewCad>(doc, host);
  view->SetViewportSize(405, 405);
  view->SetScrollSizesFromFrame(400, 400, 800, 600);
  return view;
}

// Paints the canvas once, as a screen paint does (entities drawn become
// pickable and snappable); with overlay the dynamic elements too.
inline QImage PaintOnce(CViewCad& view, bool overlay = false) {
  QImage image(view.ViewportWidth(), view.ViewportHeight(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter qp(&image);
  display::qt::QtPainter painter(qp, &image);
  const int x = view.ScrollX(), y = view.ScrollY();
  view.DrawQvx_Video(painter, {x, y, x + image.width(), y + image.height()});
  if (overlay) view.DisegnaElementiDinamici(painter);
  qp.end();
  return image;
}

}  // namespace cad_window::testing
