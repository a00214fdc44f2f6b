/*
 * Keeps a tab strip in step with the subwindows of an MDI area. Create hooks the bar to the area;
 * from then on activation signals and filtered window events lead to Update, which matches the
 * tabs to the windows and ends in Layout. A tab carries its window's address as tab data, and
 * WindowAt turns an index back into that window for the mouse handlers. The updating_ flag marks
 * tab changes made by the code itself, so that they do not activate a window.
 */
#include "app/mdi_tab_bar.h"

#include "app/main_frame.h"

#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

namespace {

QMdiSubWindow* WindowOf(const QVariant& data) {
  return reinterpret_cast<QMdiSubWindow*>(data.value<quintptr>());
}

}  // namespace

bool CMDITabBar::Create(QMainWindow* frame, unsigned options) {
  client_ = frame ? frame->findChild<QMdiArea*>() : nullptr;
  if (!client_) return false;
  onTop_ = options & kTabsOnTop;
  icons_ = options & kShowIcons;
  minimum_ = (options & kFromTwoWindows) ? 2 : 1;
  // The client becomes the parent, so Qt deletes the bar with it and setGeometry works in the
  // client's coordinates.
  setParent(client_);
  setObjectName(QStringLiteral("id%1").arg(kControlId));
  setFocusPolicy(Qt::NoFocus);
  setShape(onTop_ ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
  setDrawBase(true);
  setExpanding(false);
  clientObject_ = client_.data();
  client_->installEventFilter(this);
  connect(client_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { Update(); });
  connect(this, &QTabBar::currentChanged, this, [this](int index) {
    // Update and the right click change the current tab themselves; passing that on would activate
    // a window in the middle of their work.
    if (updating_) return;
    if (QMdiSubWindow* w = WindowAt(index); w && client_) client_->setActiveSubWindow(w);
  });
  Update();
  return true;
}

QMdiSubWindow* CMDITabBar::WindowAt(int index) const {
  return index >= 0 && index < count() ? WindowOf(tabData(index)) : nullptr;
}

void CMDITabBar::Update() {
  if (!client_ || updating_) return;
  updating_ = true;
  setUpdatesEnabled(false);
  // Top of the stacking order first; the first is the active one.
  QList<QMdiSubWindow*> windows = client_->subWindowList(QMdiArea::StackingOrder);
  std::reverse(windows.begin(), windows.end());
  // A window being closed is hidden before it goes.
  windows.removeIf([](QMdiSubWindow* w) { return w->isHidden(); });
  QMdiSubWindow* active = client_->activeSubWindow();
  // Backwards, because removeTab shifts the tabs behind it. A matched window is taken out of the
  // list, so what is left there afterwards needs a new tab.
  for (int i = count() - 1; i >= 0; --i) {
    QMdiSubWindow* w = WindowAt(i);
    // The stored address is only compared at first: a destroyed window is not in the list, so its
    // pointer is not followed.
    if (w && windows.contains(w)) {
      setTabText(i, MarkedDocumentTitle(w->windowTitle(), ShowsModifiedMark(w)).left(255));
      if (icons_) setTabIcon(i, w->windowIcon());
      if (w == active) setCurrentIndex(i);
      windows.removeAll(w);
      w->removeEventFilter(this);
      w->installEventFilter(this);
    } else {
      removeTab(i);
    }
  }
  for (QMdiSubWindow* w : windows) {
    const int i = addTab(MarkedDocumentTitle(w->windowTitle(), ShowsModifiedMark(w)).left(255));
    setTabData(i, QVariant::fromValue(reinterpret_cast<quintptr>(w)));
    if (icons_) setTabIcon(i, w->windowIcon());
    if (w == active) setCurrentIndex(i);
    w->installEventFilter(this);
  }
  Layout();
  setUpdatesEnabled(true);
  updating_ = false;
}

void CMDITabBar::Layout() {
  if (!client_) return;
  if (count() < minimum_) {
    hide();
    client_->setContentsMargins(0, 0, 0, 0);
    return;
  }
  const int height = icons_ ? kHeightWithIcons : kHeight, taken = icons_ ? kTakenWithIcons : kTaken;
  if (onTop_) {
    client_->setContentsMargins(0, taken, 0, 0);
    setGeometry(0, 0, client_->width(), height);
  } else {
    client_->setContentsMargins(0, 0, 0, taken);
    // With a client 600 high and no icons the bar starts at 600 - 26 - 2 = 572, and its 28 pixels
    // end at the lower edge, 2 of them over the area left to the windows.
    setGeometry(0, client_->height() - taken - 2, client_->width(), height);
  }
  show();
  raise();
}

bool CMDITabBar::eventFilter(QObject* watched, QEvent* event) {
  // Compared as plain objects: the area may be half destroyed while its
  // children still send events.
  if (watched == clientObject_ && event->type() == QEvent::Resize) {
    Layout();
  } else if (watched != clientObject_) {
    switch (event->type()) {
      case QEvent::WindowTitleChange:
      case QEvent::Close:
      case QEvent::Hide:
      case QEvent::Show:
        // After the window's own handling has run.
        QTimer::singleShot(0, this, [this] { Update(); });
        break;
      default:
        break;
    }
  }
  return QTabBar::eventFilter(watched, event);
}

void CMDITabBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (QMdiSubWindow* w = WindowAt(tabAt(event->position().toPoint()))) w->showMaximized();
  QTabBar::mouseDoubleClickEvent(event);
}

void CMDITabBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) return QTabBar::mousePressEvent(event);
  const int index = tabAt(event->position().toPoint());
  QMdiSubWindow* w = WindowAt(index);
  if (!w) return;
  updating_ = true;  // selected here without activating through the client
  setCurrentIndex(index);
  // Cleared before the menu opens: exec runs its own event loop, and an Update arriving there
  // would return at once while the flag is set.
  updating_ = false;
  w->raise();
  if (QMenu* menu = w->systemMenu()) {
    const QPoint at = event->globalPosition().toPoint() - QPoint(0, menu->sizeHint().height() / 2);
    menu->exec(at);
  }
}
