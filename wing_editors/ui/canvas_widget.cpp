/*
 * Passes Qt's mouse, wheel, size and scroll events to a plain canvas and serves that canvas as its
 * host. A paint lays down the cached background picture first and draws the moving elements over
 * it, so a mouse move need not redraw the whole drawing. Scroll positions travel both ways between
 * the canvas and the scroll bars, with syncing_ stopping the echo. The first show fits the drawing
 * to the window, and later resizes fit it again.
 */
#include "wing_editors/ui/canvas_widget.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "display/qt/qt_painter.h"
#include "drawing_view/view_shell.h"

// The factory runs before cache_, syncing_ and fitted_ are initialised. It may keep the host
// reference but must not call back into the host yet.
CCanvasWidget::CCanvasWidget(int id,
                             const std::function<std::unique_ptr<CChildViewCanvas>(wing_editors::CanvasHost&)>& make,
                             QWidget* parent)
    : QAbstractScrollArea(parent), canvas_(make(*this)) {
  setObjectName(QStringLiteral("id%1").arg(id));
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  // Qt no longer clears the viewport before a paint, so the picture has to cover all of it.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // Only the drawn crosshair marks the position.
  viewport()->setCursor(Qt::BlankCursor);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(120, 80);
}

CCanvasWidget::~CCanvasWidget() = default;

// Counts 4 bytes per pixel. A 1920 x 1080 window gets 3360 x 1890, about 24 MiB. At 3840 x 2160
// the first try, 6720 x 3780, is just over the cap, so the factor drops to 1.3125 and the size to
// 5040 x 2835. At a factor of 1.0 the loop ends even if the window alone exceeds the cap.
QSize CCanvasWidget::CacheSizeFor(const QSize& window) {
  double f = kCacheFactor;
  QSize size(static_cast<int>(window.width() * f), static_cast<int>(window.height() * f));
  // A failed or oversized picture falls back to a smaller one, never below the window.
  while (f > 1.0 && static_cast<qint64>(size.width()) * size.height() * 4 > kCacheByteCap) {
    f = std::max(1.0, f * 0.75);
    size = QSize(static_cast<int>(window.width() * f), static_cast<int>(window.height() * f));
  }
  return size.expandedTo(window);
}

// The clock starts at the first call and is shared by all canvas widgets, so only differences
// between two readings mean anything.
double CCanvasWidget::NowSeconds() const {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.nsecsElapsed() * 1e-9;
}

bool CCanvasWidget::ShiftDown() const {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void CCanvasWidget::NotifyOwner(int message) {
  if (onMessage) onMessage(message);
}

// Setting the scroll bars makes Qt call scrollContentsBy, which would write the values back into
// the canvas. The flag breaks that circle.
void CCanvasWidget::ScrollStateChanged() {
  if (syncing_) return;
  syncing_ = true;
  SyncScrollBars(*this, *canvas_);
  syncing_ = false;
}

// The deltas are ignored: the absolute bar positions go to the canvas and the whole viewport is
// repainted.
void CCanvasWidget::scrollContentsBy(int, int) {
  if (syncing_) return;
  syncing_ = true;
  canvas_->SetScrollPositions(horizontalScrollBar()->value(), verticalScrollBar()->value(), false);
  syncing_ = false;
  viewport()->update();
}

void CCanvasWidget::paintEvent(QPaintEvent*) {
  // An exception must not escape into Qt's event loop. The painter is inside the try block, so it
  // is ended before the report is made.
  try {
    QPainter qp(viewport());
    const QRect visible(canvas_->ScrollX(), canvas_->ScrollY(), viewport()->width(), viewport()->height());
    cache_.Paint(qp, visible, CacheSizeFor(visible.size()),
                 [this](display::Painter& p, int left, int top) { canvas_->DrawQvx_Video(p, left, top); });
    display::qt::QtPainter painter(qp, nullptr);
    canvas_->DisegnaElementiDinamici(painter);
  } catch (const std::exception& e) {
    drawing_view::Shell().ReportException("CChildViewCanvas::OnPaint", e);
  }
}

void CCanvasWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  canvas_->SetViewportSize(viewport()->width(), viewport()->height());
  // The canvas needs the new size before it can fit. Resizes that arrive before the first show do
  // not fit, and later ones replace the zoom the user had set.
  if (fitted_) canvas_->ZoomFit();
  ScrollStateChanged();
}

void CCanvasWidget::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  canvas_->SetViewportSize(viewport()->width(), viewport()->height());
  // Only the first show fits; hiding and showing the window again keeps the zoom.
  if (!fitted_) {
    fitted_ = true;
    canvas_->ZoomFit();
  }
}

void CCanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  canvas_->OnMouseMove(p.x(), p.y());
}

void CCanvasWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    canvas_->OnLButtonDown(p.x(), p.y());
  else if (event->button() == Qt::RightButton)
    canvas_->OnRButtonDown();
  else if (event->button() == Qt::MiddleButton)
    canvas_->OnMButtonDown();
}

void CCanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) canvas_->OnLButtonUp(p.x(), p.y());
}

void CCanvasWidget::wheelEvent(QWheelEvent* event) {
  const QPoint p = event->position().toPoint();
  canvas_->HandleMouseWheel(event->angleDelta().y(), viewport()->rect().contains(p), p.x(), p.y());
  // The base class is not called, so the wheel doesn't also move the scroll bars.
  event->accept();
}
