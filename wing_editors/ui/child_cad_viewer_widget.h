#pragma once
// The window of CChildCadViewer: scroll bars, the cached picture of the
// background, the mouse and the wheel. Everything it decides is asked of the
// plain viewer it owns.

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "wing_editors/child_cad_viewer.h"
#include "wing_editors/ui/view_picture_cache.h"
#include "wing_editors/viewer_commands.h"

class CChildCadViewerWidget : public QAbstractScrollArea, public wing_editors::ViewerHost {
  Q_OBJECT
 public:
  static constexpr int kControlId = 999;
  explicit CChildCadViewerWidget(QWidget* parent = nullptr);
  ~CChildCadViewerWidget() override;

  CChildCadViewer& Viewer() { return viewer_; }
  // The owner's handler of the pick notifications (1029, 1030).
  std::function<void(int)> onPicked;
  // The right-button menu: the command chosen, 0 for none. Tests replace it.
  std::function<int(const std::vector<wing_editors::ViewerMenuItem>&, const QPoint& global)> trackMenu;
  void OnRButtonDown(const QPoint& client);
  void OnCommand(int id);
  // Renders of the cached background picture so far.
  int CacheRenders() const { return cache_.Renders(); }
  const QImage& Cache() const { return cache_.Image(); }

  // ViewerHost.
  void RepaintNow() override;
  void InvalidateDrawing() override { cache_.Invalidate(); }
  void ScrollStateChanged() override;
  double NowSeconds() const override;
  bool ShiftDown() const override;
  void NotifyOwner(int message) override;
  void TakeFocus() override { setFocus(); }
  bool MouseInside() const override { return underMouse(); }
  void Beep(int frequency, int milliseconds) override;
  void StartTimer(int id, int milliseconds) override;
  void StopTimer(int id) override;
  bool TimerRunning(int id) const { return (id == 1 ? tipTimer_ : measureTimer_).isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // Blank over the viewer while the CAD cross-hair is drawn, else the arrow.
  void UpdateCursor();

  CChildCadViewer viewer_;
  ViewPictureCache cache_;
  bool syncing_ = false;
  bool fitted_ = false;
  QTimer tipTimer_, measureTimer_;
};
