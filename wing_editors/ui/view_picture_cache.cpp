/*
 * Draws a view's picture into an off-screen image, copies it to the widget until it goes stale,
 * and carries a view's scroll state one way onto scroll bars.
 */
#include "wing_editors/ui/view_picture_cache.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>

#include "display/qt/qt_painter.h"
#include "drawing_view/scroll_view.h"

void ViewPictureCache::Paint(QPainter& painter, const QRect& visible, const QSize& size, const DrawPicture& draw) {
  if (!rect_.contains(visible)) valid_ = false;
  if (!valid_) {
    // The image is at least as large as the visible area and centred on it: a 300-pixel view in a
    // 900-pixel picture can scroll 300 pixels either way before it is drawn again.
    rect_ = QRect(QPoint(0, 0), size.expandedTo(visible.size()));
    rect_.moveCenter(visible.center());
    if (image_.size() != rect_.size()) image_ = QImage(rect_.size(), QImage::Format_RGB32);
    image_.fill(Qt::white);
    QPainter cp(&image_);
    display::qt::QtPainter p(cp, &image_);
    draw(p, rect_.left(), rect_.top());
    cp.end();
    valid_ = true;
    ++renders_;
  }
  painter.drawImage(rect_.left() - visible.left(), rect_.top() - visible.top(), image_);
}

void SyncScrollBars(QAbstractScrollArea& area, const CDrawingScrollView& view) {
  const int w = area.viewport()->width(), h = area.viewport()->height();
  // The range is set before the value because Qt clamps the value to the current range.
  area.horizontalScrollBar()->setRange(0, std::max(0, view.ScrollWidth() - w));
  area.horizontalScrollBar()->setPageStep(w);
  area.horizontalScrollBar()->setValue(view.ScrollX());
  area.verticalScrollBar()->setRange(0, std::max(0, view.ScrollHeight() - h));
  area.verticalScrollBar()->setPageStep(h);
  area.verticalScrollBar()->setValue(view.ScrollY());
}
