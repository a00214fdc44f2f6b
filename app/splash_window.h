#pragma once
// The splash window shown while the program starts: a borderless picture
// centred on the screen, closed when the main window is up, by a key or a
// click once start-up is complete, and after ten seconds at the latest.

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

class CSplashWindow : public QWidget {
 public:
  static constexpr int kTimeoutMs = 10000;
  static constexpr int kBitmapResource = 137;

  static void EnableSplash(bool enabled);
  // The one splash window (made when enabled and not yet shown), or null.
  static CSplashWindow* ShowSplash(QWidget* parent);
  static void BringSplashToTop();
  static void HideSplash();
  static CSplashWindow* Current();
  // Key and button presses close the splash once start-up is complete; true
  // when the event was taken for that.
  static bool SplashPreTranslate(const QEvent& event);
  // How the splash learns that start-up is complete (the application's flag).
  static void SetStartupCompleteQuery(std::function<bool()> query);
  // The picture of resource 137.
  static QPixmap SplashBitmap();

  int TimerId() const { return timer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  CSplashWindow(QWidget* parent, QPixmap bitmap);
  ~CSplashWindow() override;

  QPixmap bitmap_;
  int timer_ = 0;
};
