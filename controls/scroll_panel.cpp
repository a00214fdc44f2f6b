/*
 * Shows content larger than itself through a viewport and decides on its own when each scroll bar
 * appears. A new content size or a resize runs RefreshScrollBars, which sets the bars, their
 * ranges and the offset from steps_. Scrolling by code, by offset or by bar then ends in the bars'
 * values; Qt answers a changed value with scrollContentsBy, and paintEvent draws with the origin
 * moved by the offset.
 */
#include "controls/scroll_panel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

#include "controls/color_ctrl.h"

using controls::PanelSize;

int GetVScrollBarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
int GetHScrollBarHeight() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

ScrollPanel::ScrollPanel(QWidget* parent, int id) : QAbstractScrollArea(parent) {
  controls::SetControlId(this, id);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::ClickFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetEraseBackground(false);
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { OnBarAction(Qt::Horizontal, action); });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { OnBarAction(Qt::Vertical, action); });
}

void ScrollPanel::SetEraseBackground(bool on) {
  eraseBackground_ = on;
  viewport()->setAutoFillBackground(on);
  // With on false Qt does not fill the viewport before painting, so DrawContent has to cover every
  // pixel itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent, !on);
}

bool ScrollPanel::PlaceOverControl(int placeholderId) {
  if (placeholderId == 0) {
    setGeometry(-1, -1, 0, 0);
    return true;
  }
  QWidget* parent = parentWidget();
  if (!parent) return false;
  QWidget* placeholder =
      parent->findChild<QWidget*>(QStringLiteral("id%1").arg(placeholderId), Qt::FindDirectChildrenOnly);
  if (!placeholder || placeholder == this) return false;
  setGeometry(placeholder->geometry());
  update();
  // The content starts smaller than the placeholder by one bar each way: 300 x 200 with bars 16
  // thick gives 284 x 184.
  SetContentSize({placeholder->width() - GetVScrollBarWidth(), placeholder->height() - GetHScrollBarHeight()});
  return true;
}

void ScrollPanel::SetContentSize(PanelSize total, PanelSize page, PanelSize line) {
  steps_ = controls::DefaultScrollSteps(total, page, line);
  RefreshScrollBars();
}

QPoint ScrollPanel::GetScrollOffset() const {
  return {hShown_ ? horizontalScrollBar()->value() : 0, vShown_ ? verticalScrollBar()->value() : 0};
}

void ScrollPanel::ScrollTo(int x, int y) {
  // Setting a bar's value scrolls the contents by the difference (scrollContentsBy).
  horizontalScrollBar()->setValue(controls::ClampScroll(x, hShown_ ? horizontalScrollBar()->maximum() : 0));
  verticalScrollBar()->setValue(controls::ClampScroll(y, vShown_ ? verticalScrollBar()->maximum() : 0));
}

void ScrollPanel::ClaimFocus() {
  using controls::FocusHolder;
  QWidget* focus = QApplication::focusWidget();
  // The first match counts, so a list view beside the panel is ListLike and not Sibling. An
  // editable combo box has the focus in its child line edit, which is why the parent is tested
  // too.
  FocusHolder holder = FocusHolder::Other;
  if (!focus) {
    holder = FocusHolder::None;
  } else if (qobject_cast<QAbstractItemView*>(focus) || qobject_cast<QComboBox*>(focus) ||
             qobject_cast<QComboBox*>(focus->parentWidget()) || qobject_cast<QSlider*>(focus)) {
    holder = FocusHolder::ListLike;
  } else if (focus == this || focus == viewport()) {
    holder = FocusHolder::Panel;
  } else if (focus->parentWidget() && focus->parentWidget() == parentWidget()) {
    holder = FocusHolder::Sibling;
  }
  if (controls::PanelTakesFocus(holder)) setFocus(Qt::MouseFocusReason);
}

bool ScrollPanel::HandleScrollCode(int codes, bool scroll) {
  const QPoint pos = GetScrollOffset();
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // codes carries the horizontal code in its low byte and the vertical one in the next: 0x0203
  // holds 3 for x and 2 for y.
  const int x = controls::ScrollCodePosition(codes & 0xFF, pos.x(), steps_.line.cx, steps_.page.cx, true,
                                             h->sliderPosition());
  const int y = controls::ScrollCodePosition((codes >> 8) & 0xFF, pos.y(), steps_.line.cy, steps_.page.cy, true,
                                             v->sliderPosition());
  // The difference is taken in long long and clamped, since two ints can lie further apart than an
  // int holds.
  const bool changed =
      ScrollByOffset(static_cast<int>(std::clamp<long long>(static_cast<long long>(x) - pos.x(), INT_MIN, INT_MAX)),
                     static_cast<int>(std::clamp<long long>(static_cast<long long>(y) - pos.y(), INT_MIN, INT_MAX)),
                     scroll);
  if (changed && scroll) viewport()->repaint();
  return changed;
}

// With scroll false it just reports whether the offset would change. At 90 of 100, dx = 50 stops
// at 100 and gives true; the same call again gives false.
bool ScrollPanel::ScrollByOffset(int dx, int dy, bool scroll) {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  if (!vShown_ || !v->isEnabled()) dy = 0;
  if (!hShown_ || !h->isEnabled()) dx = 0;
  const QPoint old = GetScrollOffset();
  const int x = controls::ClampScroll(static_cast<long long>(old.x()) + dx, hShown_ ? h->maximum() : 0);
  const int y = controls::ClampScroll(static_cast<long long>(old.y()) + dy, vShown_ ? v->maximum() : 0);
  if (x == old.x() && y == old.y()) return false;
  if (scroll) {
    if (x != old.x()) h->setValue(x);
    if (y != old.y()) v->setValue(y);
  }
  return true;
}

void ScrollPanel::PrepareDC(QPainter& painter, bool printing) const {
  // At offset 200, content drawn at y = 250 lands at 50. Printing keeps the content's own origin.
  if (!printing) painter.translate(-GetScrollOffset());
}

void ScrollPanel::DrawContent(QPainter&) {}

void ScrollPanel::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  PrepareDC(painter, false);
  DrawContent(painter);
}

void ScrollPanel::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  RefreshScrollBars();
}

// Accepted and not used, so the wheel neither scrolls the panel nor reaches its parent.
void ScrollPanel::wheelEvent(QWheelEvent* e) { e->accept(); }

void ScrollPanel::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

int ScrollPanel::BarThickness(Qt::Orientation o) const {
  return o == Qt::Vertical ? GetVScrollBarWidth() : GetHScrollBarHeight();
}

PanelSize ScrollPanel::FullClientSize() const {
  // The room inside the frame, bars included: the bars are ours to place.
  const QRect r = contentsRect();
  return {r.width(), r.height()};
}

void ScrollPanel::ShowBar(Qt::Orientation o, bool show) {
  if (o == Qt::Horizontal) {
    hShown_ = show;
    setHorizontalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  } else {
    vShown_ = show;
    setVerticalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }
}

void ScrollPanel::RefreshScrollBars() {
  // Changing a bar's policy can resize the viewport, and resizeEvent calls back here; the flag
  // stops that nesting, so each return below must clear it.
  if (inRefresh_) return;
  inRefresh_ = true;
  const PanelSize full = FullClientSize();
  const int vw = BarThickness(Qt::Vertical);
  const int hh = BarThickness(Qt::Horizontal);
  // Without room for both bars, both are hidden and the ranges stay as they are; an empty panel
  // changes nothing.
  if (!(full.cx > vw && full.cy > hh)) {
    if (full.cx > 0 && full.cy > 0) {
      ShowBar(Qt::Horizontal, false);
      ShowBar(Qt::Vertical, false);
    }
    inRefresh_ = false;
    return;
  }
  // Read before ShowBar and setRange, since a hidden bar reads as 0 and a smaller range cuts the
  // value.
  const QPoint offset = GetScrollOffset();
  const controls::BarNeeds needs =
      controls::ComputeBarNeeds(steps_.total, full, true, {offset.x(), offset.y()}, vw, hh);
  PanelSize client = full;
  if (needs.horizontal) client.cy -= hh;
  if (needs.vertical) client.cx -= vw;

  ShowBar(Qt::Horizontal, needs.horizontal);
  ShowBar(Qt::Vertical, needs.vertical);
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // The range ends where the content's far edge meets the client's: a total of 500 in 300, less a
  // vertical bar of 16, gives 0 to 216.
  h->setRange(0, needs.horizontal ? std::max(steps_.total.cx - client.cx, 0) : 0);
  h->setPageStep(std::max(client.cx, 1));
  h->setSingleStep(std::max(steps_.line.cx, 1));
  v->setRange(0, needs.vertical ? std::max(steps_.total.cy - client.cy, 0) : 0);
  v->setPageStep(std::max(client.cy, 1));
  v->setSingleStep(std::max(steps_.line.cy, 1));
  // Comes after the ranges, because ScrollTo clamps to the new maximum.
  ScrollTo(needs.moveTo.cx, needs.moveTo.cy);
  inRefresh_ = false;
}

void ScrollPanel::OnBarAction(Qt::Orientation o, int action) {
  // Arrow and page clicks step by the panel's own line and page sizes.
  QScrollBar* bar = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
  int code = controls::kNoAction;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = controls::kLineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = controls::kLineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = controls::kPageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = controls::kPageDown; break;
    case QAbstractSlider::SliderToMinimum: code = controls::kTop; break;
    case QAbstractSlider::SliderToMaximum: code = controls::kBottom; break;
    default: return;  // thumb tracking moves the bar itself
  }
  const bool horizontal = o == Qt::Horizontal;
  const int target = controls::ScrollCodePosition(code, bar->value(), horizontal ? steps_.line.cx : steps_.line.cy,
                                                  horizontal ? steps_.page.cx : steps_.page.cy, false, 0);
  // actionTriggered arrives after Qt has set the slider position but before it becomes the value.
  // So bar->value() above is still the old one, and this call replaces Qt's own step.
  bar->setSliderPosition(controls::ClampScroll(target, bar->maximum()));
}
