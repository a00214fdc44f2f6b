#pragma once
// The full-screen preview (136 "Preview"): the drawing of a viewer in a
// second, large viewer with zoom buttons and a transparency slider.

#include <QDialog>

class CCadDrawing;
class CChildCadViewerWidget;
class QLabel;
class QPushButton;
class QSlider;

class CDialFullScreenPreview : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 136;
  static constexpr int kFit = 1016, kZoomIn = 1017, kZoomOut = 1018, kSlider = 1008, kTransparencyLabel = 1023;
  // maximise: the dialog fills the screen's work area less 10 pixels around.
  CDialFullScreenPreview(CCadDrawing& drawing, bool maximise, QWidget* parent = nullptr);
  CChildCadViewerWidget& Preview() { return *preview_; }
  QSlider& Slider() { return *slider_; }
  QLabel& TransparencyLabel() { return *label_; }

 private:
  CChildCadViewerWidget* preview_;
  QSlider* slider_;
  QLabel* label_;
};
