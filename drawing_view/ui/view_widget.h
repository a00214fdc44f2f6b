#pragma once
// The widget of a drawing view: scroll bars, the buffered picture of the
// drawing, mouse, wheel and keys, the two view timers and the backup worker.
// Everything it decides is asked of the plain CDrawingView it owns, which
// the window makes (a CAD view, a CAM view) with this widget as its host.

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "drawing_view/interactive_view.h"

class CDrawingViewWidget : public QAbstractScrollArea, public drawing_view::DrawingViewHost {
  Q_OBJECT
 public:
  using ViewFactory = std::function<std::unique_ptr<CDrawingView>(drawing_view::DrawingViewHost& host)>;
  explicit CDrawingViewWidget(const ViewFactory& makeView, QWidget* parent = nullptr);
  ~CDrawingViewWidget() override;

  CDrawingView& View() { return *view_; }
  // The picture of the drawing as last drawn (logical rectangle and pixels).
  const QImage& Canvas() const { return canvas_; }
  const geometry::DeviceRect& CanvasRect() const { return canvasRect_; }
  int CanvasRenders() const { return renders_; }
  double LastRenderMilliseconds() const { return lastRenderMs_; }

  // ViewHost.
  void RepaintNow() override;
  void InvalidateDrawing() override { canvasValid_ = false; }
  void ScrollStateChanged() override;
  double NowSeconds() const override;
  bool ShiftDown() const override;
  bool ControlDown() const override;
  void StartWorker(std::function<void()> work) override;
  void DrawEntityNow(const CQvxCurve& entity, ColorRef colour) override;
  void CaptureMouse(bool capture) override;
  void SetPointerPosition(int x, int y) override;
  double DoubleClickMilliseconds() const override;
  void WindowOnScreen(int& left, int& top, int& right, int& bottom) const override;
  int ScrollBarWidth() const override;
  void ShowStatusText(const std::string& text) override {
    if (onStatusText) onStatusText(text);
  }
  int TrackMenu(const std::vector<drawing_view::MenuItemSpec>& items, int x, int y) override;
  std::function<void(const std::string&)> onStatusText;
  void RestoreIdleToolbars() override;

  // Waits for a running backup worker.
  void JoinWorkers();
  // A character typed into the drawing ('\b' Backspace, '\r' Enter).
  std::function<void(char)> onCharacter;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // A Qt mouse event as the view takes it.
  static drawing_view::MouseEvent Translate(const QMouseEvent& event);
  void OnBarAction(Qt::Orientation orientation, int action);
  void RenderCanvas();
  // The old picture moved (a pan) or stretched (a zoom) while renders are slow.
  void PaintPreview(drawing_view::PaintKind kind);

  std::unique_ptr<CDrawingView> view_;
  QImage canvas_;
  geometry::DeviceRect canvasRect_;
  bool canvasValid_ = false;
  int paintScrollX_ = 0, paintScrollY_ = 0;
  int renders_ = 0;
  double lastRenderMs_ = 0.0;
  bool syncing_ = false;
  bool initialised_ = false;
  QTimer fastTimer_, slowTimer_;
  std::vector<std::thread> workers_;
  const CQvxCurve* blinkEntity_ = nullptr;
  ColorRef blinkColour_ = 0;
};
