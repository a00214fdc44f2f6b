#pragma once
// The frame window of a simulator: the view in the middle and a status bar
// whose two panes show the device and the frame statistics.

#include <QMainWindow>

class QLabel;

namespace sim {

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kResourceId = 128;
  static constexpr int kDevicePaneId = 59142;
  static constexpr int kFramePaneId = 59143;

  // The title is the application title alone, never a document name.
  explicit CMainFrame(const QString& applicationTitle, QWidget* parent = nullptr);

  // Each text is shown with a leading blank.
  void SetDeviceStatistics(const QString& text);
  void SetFrameStatistics(const QString& text);
  QString DeviceStatistics() const;
  QString FrameStatistics() const;

 private:
  QLabel* devicePane_;
  QLabel* framePane_;
};

}  // namespace sim
