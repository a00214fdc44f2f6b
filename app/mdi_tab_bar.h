#pragma once
// One tab per open drawing window along the edge of the MDI client, the
// active window's tab selected: a click activates a window, a double click
// maximises it, a right click opens its system menu. The bar hides while
// fewer windows are open than its minimum.

#include <QPointer>
#include <QTabBar>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

class CMDITabBar : public QTabBar {
 public:
  static constexpr int kControlId = 42;
  // Options given at creation.
  static constexpr unsigned kTabsOnTop = 1, kShowIcons = 2, kFromTwoWindows = 4;
  // Laid-out height, and what the client loses to it.
  static constexpr int kHeight = 28, kHeightWithIcons = 29;
  static constexpr int kTaken = 26, kTakenWithIcons = 27;

  CMDITabBar() = default;
  // A child of the frame's MDI client; false when the frame has none.
  bool Create(QMainWindow* frame, unsigned options);
  // Tabs from the client's windows: kept ones retitled, gone ones removed,
  // new ones appended in stacking order, the active one selected.
  void Update();
  // Shows or hides the bar by the number of tabs and gives the client's
  // edge to it.
  void Layout();

  QMdiSubWindow* WindowAt(int index) const;
  int MinimumWindows() const { return minimum_; }
  bool TabsOnTop() const { return onTop_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPointer<QMdiArea> client_;
  const QObject* clientObject_ = nullptr;
  int minimum_ = 1;
  bool icons_ = false, onTop_ = false, updating_ = false;
};
