#pragma once
// The window of a dialog canvas: scroll bars, the cached picture of the
// background, the mouse and the wheel. What it shows and does is asked of
// the plain canvas it owns.

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <memory>

#include "wing_editors/canvas_view.h"
#include "wing_editors/ui/view_picture_cache.h"

class CCanvasWidget : public QAbstractScrollArea, public wing_editors::CanvasHost {
  Q_OBJECT
 public:
  // The picture cache reaches this far beyond the window in each direction
  // (a factor of its size), within kCacheByteCap.
  static constexpr double kCacheFactor = 1.75;
  static constexpr qint64 kCacheByteCap = 96ll * 1024 * 1024;

  // The canvas is made with this window as its host.
  CCanvasWidget(int id, const std::function<std::unique_ptr<CChildViewCanvas>(wing_editors::CanvasHost&)>& make,
                QWidget* parent = nullptr);
  ~CCanvasWidget() override;

  CChildViewCanvas& Canvas() { return *canvas_; }
  // The owner's handler of the canvas messages (1026, 1027, 1028).
  std::function<void(int)> onMessage;
  int CacheRenders() const { return cache_.Renders(); }
  const QImage& Cache() const { return cache_.Image(); }
  // The cache size for a window of this size.
  static QSize CacheSizeFor(const QSize& window);

  // CanvasHost.
  void RepaintNow() override { viewport()->update(); }
  void InvalidateDrawing() override { cache_.Invalidate(); }
  void ScrollStateChanged() override;
  double NowSeconds() const override;
  bool ShiftDown() const override;
  void NotifyOwner(int message) override;
  void TakeFocus() override { setFocus(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  std::unique_ptr<CChildViewCanvas> canvas_;
  ViewPictureCache cache_;
  bool syncing_ = false;
  bool fitted_ = false;
};
