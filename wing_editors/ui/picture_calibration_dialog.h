#pragma once
// The plan picture calibration dialog: the picture in a scrolling viewer,
// its edits, the two calibration clicks, and OK writing the edited picture.

#include <QDialog>
#include <QImage>
#include <optional>
#include <string>

#include "controls/scroll_panel.h"
#include "wing_editors/picture_calibration.h"

class QLabel;
class QPushButton;
class QSlider;

// The picture as the calibration shows it: scaled to its canvas, faded
// towards white, clicks in picture pixels.
class CChildPictureViewer : public ScrollPanel {
  Q_OBJECT
 public:
  explicit CChildPictureViewer(wing_editors::CPictureCalibration& model, QWidget* parent = nullptr);

  // Renders the faded picture once; false (after 64085) when there is none to show.
  bool Render();
  void Fit();
  void ZoomBy(double factor);
  double Scale() const { return scale_; }
  wing_editors::PixelPoint ToPicture(QPoint client) const;
  QPoint ToClient(wing_editors::PixelPoint p) const;
  // A click as the mouse gives it, in client pixels.
  void ClickAt(QPoint client);

  std::function<void()> onClicked;

 protected:
  void DrawContent(QPainter& painter) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  wing_editors::CPictureCalibration& model_;
  QImage rendered_;
  double scale_ = 1.0;
  bool resampledOnce_ = false;
  static constexpr int kMargin = 2;
};

class CDialPictureCalibration : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 131;
  static constexpr int kStatusId = 1007;
  static constexpr int kSliderId = 1008;

  CDialPictureCalibration(bool sideImage, std::string loadPath, std::string savePath, QWidget* parent = nullptr);

  wing_editors::CPictureCalibration& Model() { return model_; }
  CChildPictureViewer* Viewer() const { return viewer_; }
  QString StatusText() const;
  void RunCommand(int id);

  // After OK: the calibration points in picture pixels and the picture's size.
  wing_editors::PixelPoint First, Second;
  int PictureWidth = 0, PictureHeight = 0;

 public slots:
  void accept() override;
  void reject() override;

 private:
  void UpdateStatus();
  void AfterEdit();

  wing_editors::CPictureCalibration model_;
  std::string savePath_;
  CChildPictureViewer* viewer_;
  QLabel* status_;
  QPushButton* ok_;
  QSlider* slider_;
};

// A ".dxf" or ".kv1" drawing rendered to about four million pixels; false
// with the reason for one that cannot be opened or has no width or height.
bool RenderDrawingPicture(const std::string& path, imaging::Image& out, std::string* error);

struct PlanPictureCalibration {
  wing_editors::PixelPoint first, second;
  int width = 0, height = 0;
};
// Runs the dialog; the points and size after OK.
std::optional<PlanPictureCalibration> CalibratePlanPicture(bool sideImage, const std::string& loadPath,
                                                           const std::string& savePath, QWidget* parent);
