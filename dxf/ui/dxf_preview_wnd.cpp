/*
 * Shows a store through the DXF painter and pans by changing the view kept in that store, so the
 * position belongs to the store and not to the window. A press records the starting point, each
 * move inside the window shifts the view by the distance since the last one, and a release ends
 * the drag.
 */
#include "dxf/ui/dxf_preview_wnd.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "display/qt/qt_painter.h"
#include "dxf/dxf_painter.h"

DxfPreviewWnd::DxfPreviewWnd(QWidget* parent) : QWidget(parent) {
  // Every pixel is painted from the off-screen picture.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void DxfPreviewWnd::SetDrawing(DxfStore* store) {
  store_ = store;
  update();
}

void DxfPreviewWnd::paintEvent(QPaintEvent*) {
  if (!store_) return;
  // Painted off screen first, so a long paint never shows half a drawing.
  QImage picture(size(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    // The inner block ends this painter before the picture is copied to the window.
    QPainter qp(&picture);
    display::qt::QtPainter painter(qp, &picture);
    DxfPaintDrawing(store_, painter);
  }
  QPainter window(this);
  window.drawImage(0, 0, picture);
}

void DxfPreviewWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
    // Keeps moves and the release coming here while the cursor is outside the window.
    grabMouse();
    last_ = event->position().toPoint();
    dragging_ = true;
  }
  QWidget::mousePressEvent(event);
}

void DxfPreviewWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
    releaseMouse();
    dragging_ = false;
  }
  QWidget::mouseReleaseEvent(event);
}

void DxfPreviewWnd::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // While the mouse is held outside the window nothing pans.
  if (dragging_ && store_ && rect().contains(at)) {
    DxfView view;
    DxfGetView(store_, view);
    const double s = DxfViewScale(view);
    if (s != 0) {
      // The origin moves against the cursor so that the drawing follows it: 20 pixels right at 2
      // pixels per unit takes 10 off originX. The sign differs for y because screen rows grow
      // downwards.
      view.originX -= (at.x() - last_.x()) / s;
      view.originY += (at.y() - last_.y()) / s;
      DxfSetView(store_, view);
      repaint();
    }
    last_ = at;
  }
  QWidget::mouseMoveEvent(event);
}
