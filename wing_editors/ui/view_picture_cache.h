#pragma once
// What the windows of the editors' small views (the viewer and the dialog
// canvases) share: the cached picture of the background, drawn around the
// visible area and made again only when the view leaves it or changes, and
// the scroll bars following the plain view's scroll state.

#include <QImage>
#include <QRect>
#include <functional>

class CDrawingScrollView;
class QAbstractScrollArea;
class QPainter;
namespace display {
class Painter;
}

class ViewPictureCache {
 public:
  using DrawPicture = std::function<void(display::Painter& painter, int left, int top)>;
  void Invalidate() { valid_ = false; }
  // Copies the picture under the visible area (scroll-area pixels) into the
  // painter at (0, 0); a picture of the size given is drawn first when the
  // cache is stale or does not cover the area.
  void Paint(QPainter& painter, const QRect& visible, const QSize& size, const DrawPicture& draw);
  int Renders() const { return renders_; }
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
  QRect rect_;
  bool valid_ = false;
  int renders_ = 0;
};

// Ranges, page steps and values of the area's bars from the view.
void SyncScrollBars(QAbstractScrollArea& area, const CDrawingScrollView& view);
