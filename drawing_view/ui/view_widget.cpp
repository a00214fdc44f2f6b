/*
 * Stands between Qt and the drawing view: events, scroll bar moves and timer ticks go in as calls
 * on view_, and the view answers through the host methods, some of which just schedule a repaint.
 * The drawing is rendered into canvas_, an image whose place in scrolled coordinates is
 * canvasRect_; a full paint copies it to the viewport and draws the moving elements on top. It is
 * rendered again when canvasValid_ is false, though the old image may first be shown shifted or
 * scaled. syncing_ is set while the scroll bars are written from the view, so that their signals
 * do not scroll it again.
 */
#include "drawing_view/ui/view_widget.h"

#include <pthread.h>
#include <sched.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>

#include "drawing_view/ui/context_menu.h"
#include "drawing_view/view_shell.h"
#include "display/entity_drawing.h"
#include "display/qt/qt_painter.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"

namespace {
// One clock serves every widget and starts at the first call, so times taken by different views
// can be compared.
const QElapsedTimer& Clock() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock;
}

QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
}  // namespace

CDrawingViewWidget::CDrawingViewWidget(const ViewFactory& makeView, QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("idCadView"));
  // The factory is handed this widget while view_ is still null, so host methods that use view_,
  // such as ScrollStateChanged, cannot be called until it returns. The handlers connected below
  // use view_ as well.
  view_ = makeView(*this);
  // Without tracking Qt reports moves only while a button is held, and the view would not learn
  // the cursor position in between.
  viewport()->setMouseTracking(true);
  // Qt no longer clears the viewport before a paint, so the painting code has to cover the
  // background itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::BlankCursor);
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { OnBarAction(Qt::Horizontal, action); });
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { OnBarAction(Qt::Vertical, action); });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    // ScrollBy takes a distance, not a position: a bar value of 120 with ScrollX at 100 scrolls by
    // 20.
    if (!syncing_) view_->ScrollBy(v - view_->ScrollX(), 0);
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (!syncing_) view_->ScrollBy(0, v - view_->ScrollY());
  });
  fastTimer_.setInterval(CDrawingView::kFastTimerMs);
  slowTimer_.setInterval(CDrawingView::kSlowTimerMs);
  connect(&fastTimer_, &QTimer::timeout, this, [this] {
    view_->OnTimer(CDrawingView::kTimerFast);
    // The view draws its own cross-hair only while its window is the active one.
    const Qt::CursorShape shape = view_->active ? Qt::BlankCursor : Qt::ArrowCursor;
    if (viewport()->cursor().shape() != shape) viewport()->setCursor(shape);
  });
  connect(&slowTimer_, &QTimer::timeout, this, [this] { view_->OnTimer(CDrawingView::kTimerSlow); });
}

CDrawingViewWidget::~CDrawingViewWidget() {
  // The timers stop first so that no tick reaches the view during teardown. The worker is joined
  // while view_ still exists, and because destroying a joinable std::thread ends the program.
  fastTimer_.stop();
  slowTimer_.stop();
  JoinWorkers();
}

void CDrawingViewWidget::JoinWorkers() {
  for (auto& t : workers_)
    if (t.joinable()) t.join();
  workers_.clear();
}

void CDrawingViewWidget::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  if (initialised_) return;
  // Later shows, such as after a minimise, must not repeat the initial update. The size is set
  // before it, and the timers start after it, so the first tick finds a view that is set up.
  initialised_ = true;
  view_->SetViewportSize(viewport()->width(), viewport()->height());
  view_->OnInitialUpdate();
  fastTimer_.start();
  slowTimer_.start();
}

// Only schedules a paint: Qt runs it from the event loop and may merge several calls into one.
void CDrawingViewWidget::RepaintNow() { viewport()->update(); }

void CDrawingViewWidget::ScrollStateChanged() {
  syncing_ = true;
  auto sync = [](QScrollBar* bar, int total, int page, int line, int value) {
    // The largest value is the total less one page: 1000 wide with 800 visible gives 0 to 200, and
    // a drawing smaller than the page gives 0 to 0. The range comes before the value because
    // setValue clamps to the range in force.
    bar->setRange(0, std::max(0, total - page));
    bar->setPageStep(page);
    bar->setSingleStep(std::max(1, line));
    bar->setValue(value);
  };
  sync(horizontalScrollBar(), view_->ScrollWidth(), view_->ViewportWidth(), view_->LineX(), view_->ScrollX());
  sync(verticalScrollBar(), view_->ScrollHeight(), view_->ViewportHeight(), view_->LineY(), view_->ScrollY());
  syncing_ = false;
}

// Qt emits actionTriggered after moving the slider position but before taking it over as the
// value, so the position set here replaces the bar's own step. Page steps and drags return early
// and reach the view through valueChanged.
void CDrawingViewWidget::OnBarAction(Qt::Orientation orientation, int action) {
  using drawing_view::ScrollCode;
  const bool h = orientation == Qt::Horizontal;
  ScrollCode code;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = h ? ScrollCode::LineRight : ScrollCode::LineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = h ? ScrollCode::LineLeft : ScrollCode::LineUp; break;
    default: return;
  }
  view_->OnScroll(code);
  // The view has scrolled (and grown when at the end): the bar shows that,
  // not its own step.
  QScrollBar* bar = h ? horizontalScrollBar() : verticalScrollBar();
  syncing_ = true;
  bar->setSliderPosition(h ? view_->ScrollX() : view_->ScrollY());
  syncing_ = false;
}

// Readings start at about 1.0, so a stored time of 0 is earlier than any of them.
double CDrawingViewWidget::NowSeconds() const { return Clock().nsecsElapsed() * 1e-9 + 1.0; }

// Asks the window system for the keys held at this moment, not for those of the last event Qt
// delivered.
bool CDrawingViewWidget::ShiftDown() const {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool CDrawingViewWidget::ControlDown() const {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

// JoinWorkers waits for a worker that is still running, so at most one runs at a time and the
// caller can block here. The work must not throw, since an exception leaving a std::thread ends
// the program.
void CDrawingViewWidget::StartWorker(std::function<void()> work) {
  // Finished workers are collected before another starts.
  JoinWorkers();
  workers_.emplace_back([work = std::move(work)] {
    // SCHED_IDLE lets the worker run on processor time that nothing else wants; it demands a
    // priority of 0, which the empty braces give. The result is ignored: if the call fails, the
    // work runs at normal priority.
    sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    work();
  });
}

// Draws nothing itself: it notes the entity for the next full paint. The pointer is not owned and
// stays noted until the next call.
void CDrawingViewWidget::DrawEntityNow(const CQvxCurve& entity, ColorRef colour) {
  blinkEntity_ = &entity;
  blinkColour_ = colour;
  viewport()->update();
}

void CDrawingViewWidget::RestoreIdleToolbars() {
  drawing_view::Shell().IdleCommandUpdate();
}

void CDrawingViewWidget::RenderCanvas() {
  QElapsedTimer timer;
  timer.start();
  canvas_.fill(ToQColor(view_->PaintBackground()));
  QPainter qp(&canvas_);
  display::qt::QtPainter painter(qp, &canvas_);
  view_->DrawQvx_Video(painter, canvasRect_);
  // The painter has to let go of the image before paintEvent copies from it.
  qp.end();
  canvasValid_ = true;
  ++renders_;
  // Kept in milliseconds but handed to the view in seconds: 25,000,000 ns is 25 ms here and 0.025
  // below. The time includes filling the background.
  lastRenderMs_ = timer.nsecsElapsed() * 1e-6;
  view_->FullRenderDone(lastRenderMs_ * 1e-3);
}

void CDrawingViewWidget::PaintPreview(drawing_view::PaintKind kind) {
  QPainter qp(viewport());
  const QColor background = ToQColor(view_->PaintBackground());
  qp.fillRect(viewport()->rect(), background);
  if (kind == drawing_view::PaintKind::BandFill) {
    // The picture moves with the scroll; what it does not cover stays background.
    qp.drawImage(canvasRect_.left - view_->ScrollX(), canvasRect_.top - view_->ScrollY(), canvas_);
    // The next pan is measured from what is now on screen. The zoom branch leaves these alone,
    // because its sums need the scroll position of the last full or moved picture.
    paintScrollX_ = view_->ScrollX();
    paintScrollY_ = view_->ScrollY();
  } else {
    // The canvas pixel under the cursor (as it was last drawn) stays under it.
    const double f = view_->pendingZoomFactor;
    // px is the canvas pixel that was under the cursor. With paintScrollX_ 0, cursorX 100 and
    // canvasRect_.left -50 it is 150; at a factor of 2 the image starts at 100 - 300 = -200, and
    // pixel 150 lands at -200 + 300 = 100, under the cursor again.
    const double px = paintScrollX_ + view_->cursorX - canvasRect_.left, py = paintScrollY_ + view_->cursorY - canvasRect_.top;
    qp.drawImage(QRectF(view_->cursorX - px * f, view_->cursorY - py * f, canvas_.width() * f, canvas_.height() * f),
                 canvas_);
  }
  view_->previewShown = true;
  view_->previewNow = false;
}

void CDrawingViewWidget::paintEvent(QPaintEvent*) {
  if (!initialised_) {
    initialised_ = true;
    view_->SetViewportSize(viewport()->width(), viewport()->height());
    view_->OnInitialUpdate();
  }
  const int sx = view_->ScrollX(), sy = view_->ScrollY();
  const geometry::DeviceRect client{sx, sy, sx + viewport()->width(), sy + viewport()->height()};
  int width = 0, height = 0;
  drawing_view::CanvasSizeFor(viewport()->width(), viewport()->height(), width, height);
  if (renders_ > 0 && !canvas_.isNull()) {
    // Tried on a copy, because canvasRect_ must go on describing the pixels in canvas_ as long as
    // a preview may still draw them. The real rectangle is moved below, once a full paint is
    // decided.
    geometry::DeviceRect placed = canvasRect_;
    const bool stillValid = canvasValid_ && !drawing_view::PlaceCanvas(placed, width, height, client);
    const drawing_view::PaintKind kind = view_->ChoosePaintNow(stillValid, sx - paintScrollX_, sy - paintScrollY_);
    if (kind != drawing_view::PaintKind::Full) {
      PaintPreview(kind);
      return;
    }
  }
  if (drawing_view::PlaceCanvas(canvasRect_, width, height, client)) canvasValid_ = false;
  // The image must have its new size before RenderCanvas paints into it. New pixels are undefined,
  // so the old render no longer counts.
  if (canvas_.width() != width || canvas_.height() != height) {
    canvas_ = QImage(width, height, QImage::Format_RGB32);
    canvasValid_ = false;
  }
  // QImage is null for an empty viewport size or when its memory could not be had; there is
  // nothing to paint on then.
  if (canvas_.isNull()) return;
  if (!canvasValid_) RenderCanvas();
  paintScrollX_ = sx;
  paintScrollY_ = sy;
  QPainter qp(viewport());
  qp.drawImage(canvasRect_.left - sx, canvasRect_.top - sy, canvas_);
  display::qt::QtPainter painter(qp, nullptr);
  // blinkEntity_ is only compared, never followed: the drawing goes through highlighted, so
  // nothing blinks once the highlight has moved to another entity.
  if (blinkEntity_ && view_->highlighted.get() == blinkEntity_) {
    display::CDrawingContext dc;
    CViewMapping mapping = view_->Mapping();
    // The painter works in viewport pixels, so the scroll offset is turned into drawing units and
    // added to the origin: 200 pixels at a scale of 4 are 50 units. mapping is a copy, and the
    // view's own stays as it was.
    mapping.originX += sx / mapping.scaleX;
    mapping.originY += sy / mapping.scaleY;
    dc.painter = &painter;
    dc.mapping = &mapping;
    dc.overrideColour = blinkColour_;
    dc.Begin();
    display::DrawEntity(*view_->highlighted, dc);
    dc.End();
  }
  // Drawn on the viewport and not into canvas_, so these elements can change with each repaint
  // without a new render.
  view_->DisegnaElementiDinamici(painter);
  ++view_->paintCount;
}

void CDrawingViewWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A view showing the whole drawing keeps showing it: the first view is
  // made before the window reaches its maximised size.
  const bool wholeDrawing = initialised_ && view_->AtExtents();
  // AtExtents is asked before this call, while the view still has the size its zoom was made for.
  view_->SetViewportSize(viewport()->width(), viewport()->height());
  if (wholeDrawing) view_->ZoomExtentsOfDrawing();
  ScrollStateChanged();
}

namespace {
// Qt's buttons() is the state after the event: a press includes the button just pressed, a release
// no longer includes the one let go.
int KeyFlags(const QMouseEvent& e) {
  int flags = 0;
  if (e.buttons() & Qt::LeftButton) flags |= drawing_view::kKeyLeftButton;
  if (e.buttons() & Qt::RightButton) flags |= drawing_view::kKeyRightButton;
  if (e.buttons() & Qt::MiddleButton) flags |= drawing_view::kKeyMiddleButton;
  if (e.modifiers() & Qt::ShiftModifier) flags |= drawing_view::kKeyShift;
  if (e.modifiers() & Qt::ControlModifier) flags |= drawing_view::kKeyControl;
  return flags;
}

drawing_view::MouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return drawing_view::MouseButton::Left;
    case Qt::MiddleButton: return drawing_view::MouseButton::Middle;
    case Qt::RightButton: return drawing_view::MouseButton::Right;
    // Extra buttons, such as back and forward, become None, and the press and release handlers
    // drop those events.
    default: return drawing_view::MouseButton::None;
  }
}
}  // namespace

drawing_view::MouseEvent CDrawingViewWidget::Translate(const QMouseEvent& event) {
  const QPoint at = event.position().toPoint();
  drawing_view::MouseEvent e;
  e.x = at.x();
  e.y = at.y();
  e.keys = KeyFlags(event);
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    // Qt sends the double click in place of the second press, so without this case the view would
    // miss that press.
    case QEvent::MouseButtonDblClick: e.type = drawing_view::MouseEventType::Press; break;
    case QEvent::MouseButtonRelease: e.type = drawing_view::MouseEventType::Release; break;
    default: e.type = drawing_view::MouseEventType::Move; break;
  }
  if (e.type != drawing_view::MouseEventType::Move) e.button = ButtonOf(event.button());
  return e;
}

void CDrawingViewWidget::mouseMoveEvent(QMouseEvent* event) {
  view_->OnMouse(Translate(*event));
  // The pane takes the focus as soon as the pointer moves over it, so keys work without a click.
  setFocus();
}

void CDrawingViewWidget::mousePressEvent(QMouseEvent* event) {
  if (const drawing_view::MouseEvent e = Translate(*event); e.button != drawing_view::MouseButton::None) view_->OnMouse(e);
}

// The view tells double clicks from the press times itself.
void CDrawingViewWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CDrawingViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (const drawing_view::MouseEvent e = Translate(*event); e.button != drawing_view::MouseButton::None) view_->OnMouse(e);
}

void CDrawingViewWidget::CaptureMouse(bool capture) {
  // The press already holds the pointer for the viewport; only the shape changes.
  viewport()->setCursor(capture ? Qt::ClosedHandCursor : (view_->active ? Qt::BlankCursor : Qt::ArrowCursor));
}

void CDrawingViewWidget::SetPointerPosition(int x, int y) { QCursor::setPos(viewport()->mapToGlobal(QPoint(x, y))); }

double CDrawingViewWidget::DoubleClickMilliseconds() const {
  return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// The corner is the viewport's, while the extent is the whole widget's, scroll bars included.
void CDrawingViewWidget::WindowOnScreen(int& left, int& top, int& right, int& bottom) const {
  const QPoint origin = viewport()->mapToGlobal(QPoint(0, 0));
  left = origin.x();
  top = origin.y();
  right = left + width();
  bottom = top + height();
}

int CDrawingViewWidget::ScrollBarWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

int CDrawingViewWidget::TrackMenu(const std::vector<drawing_view::MenuItemSpec>& items, int x, int y) {
  return drawing_view::RunContextMenu(items, this, viewport()->mapToGlobal(QPoint(x, y)));
}

void CDrawingViewWidget::wheelEvent(QWheelEvent* event) {
  const QPoint at = event->position().toPoint();
  int keys = 0;
  if (event->modifiers().testFlag(Qt::ShiftModifier)) keys |= drawing_view::kKeyShift;
  if (event->modifiers().testFlag(Qt::ControlModifier)) keys |= drawing_view::kKeyControl;
  view_->OnMouse(drawing_view::MouseEvent::Wheel(event->angleDelta().y(), keys, at.x(), at.y()));
  // Accepted without calling the base class, so the wheel does not also move the scroll bars or
  // reach a parent.
  event->accept();
}

void CDrawingViewWidget::keyPressEvent(QKeyEvent* event) {
  using drawing_view::ScrollCode;
  switch (event->key()) {
    case Qt::Key_PageUp: view_->OnScroll(ScrollCode::PageUp); break;
    case Qt::Key_PageDown: view_->OnScroll(ScrollCode::PageDown); break;
    case Qt::Key_Home: view_->OnScroll(ScrollCode::Top); break;
    case Qt::Key_End: view_->OnScroll(ScrollCode::Bottom); break;
    case Qt::Key_Left: view_->OnScroll(ScrollCode::LineLeft); break;
    case Qt::Key_Right: view_->OnScroll(ScrollCode::LineRight); break;
    case Qt::Key_Up: view_->OnScroll(ScrollCode::LineUp); break;
    case Qt::Key_Down: view_->OnScroll(ScrollCode::LineDown); break;
    default: {
      const QString text = event->text();
      // toLatin1 gives 0 for a character outside Latin-1, and 0 counts as nothing typed. Such
      // keys, and those pressed while a mouse button is held, go to the base class.
      char typed = text.size() == 1 ? text[0].toLatin1() : 0;
      if (event->key() == Qt::Key_Backspace) typed = '\b';
      if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) typed = '\r';
      if (onCharacter && typed && QGuiApplication::mouseButtons() == Qt::NoButton) {
        onCharacter(typed);
        return;
      }
      QAbstractScrollArea::keyPressEvent(event);
      return;
    }
  }
  // Reached after the scrolling keys only; the default branch returns on both its paths.
  ScrollStateChanged();
}

void CDrawingViewWidget::leaveEvent(QEvent* event) {
  view_->cursorInside = false;
  viewport()->update();
  QAbstractScrollArea::leaveEvent(event);
}
