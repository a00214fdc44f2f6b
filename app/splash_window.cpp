#include "app/splash_window.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

#include "app/program_globals.h"
#include "platform/string_table.h"

namespace {

bool enabled = false;
CSplashWindow* shown = nullptr;
QPointer<QWidget> mainWindow;

std::function<bool()>& StartupComplete() {
  static std::function<bool()> query;
  return query;
}

// Key and button presses reach the application filter before any widget.
class SplashFilter : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override { return CSplashWindow::SplashPreTranslate(*event); }
};

SplashFilter& Filter() {
  static SplashFilter filter;
  return filter;
}

}  // namespace

void CSplashWindow::EnableSplash(bool on) { enabled = on; }
CSplashWindow* CSplashWindow::Current() { return shown; }
void CSplashWindow::SetStartupCompleteQuery(std::function<bool()> query) { StartupComplete() = std::move(query); }

QPixmap CSplashWindow::SplashBitmap() {
  QPixmap pixmap(480, 280);
  pixmap.fill(QColor(236, 255, 255));
  QPainter p(&pixmap);
  QLinearGradient band(0, 0, 480, 0);
  band.setColorAt(0, QColor(255, 99, 0));
  band.setColorAt(1, QColor(128, 50, 0));
  p.fillRect(0, 190, 480, 90, band);
  QFont title("Arial", 30, QFont::Black, true);
  p.setFont(title);
  p.setPen(QColor(128, 50, 0));
  p.drawText(QRect(0, 40, 480, 100), Qt::AlignCenter, QStringLiteral("Velkor Foam"));
  QFont small("Arial", 12);
  p.setFont(small);
  p.setPen(Qt::white);
  p.drawText(QRect(20, 200, 440, 70), Qt::AlignRight | Qt::AlignVCenter,
             QString::fromStdString(platform::LoadText(platform::text_id::kAppVersion)).arg(QString::fromLatin1(kProgramVersion)));
  return pixmap;
}

CSplashWindow::CSplashWindow(QWidget* parent, QPixmap bitmap)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), bitmap_(std::move(bitmap)) {
  setObjectName(QStringLiteral("splash"));
  setAttribute(Qt::WA_DeleteOnClose);
  setCursor(Qt::ArrowCursor);
  setFixedSize(bitmap_.size());
  if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
  timer_ = startTimer(kTimeoutMs);
}

CSplashWindow::~CSplashWindow() {
  if (shown == this) shown = nullptr;
  qApp->removeEventFilter(&Filter());
}

CSplashWindow* CSplashWindow::ShowSplash(QWidget* parent) {
  if (!enabled || shown) return shown;
  QPixmap bitmap = SplashBitmap();
  if (bitmap.isNull()) return nullptr;
  shown = new CSplashWindow(parent, std::move(bitmap));
  mainWindow = parent;
  qApp->installEventFilter(&Filter());
  shown->show();
  shown->repaint();
  return shown;
}

void CSplashWindow::BringSplashToTop() {
  if (!shown) return;
  shown->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  shown->show();
  shown->raise();
}

void CSplashWindow::HideSplash() {
  if (!shown) return;
  CSplashWindow* splash = shown;
  shown = nullptr;
  splash->close();  // deletes it
  if (QWidget* w = mainWindow ? mainWindow.data() : QApplication::activeWindow()) w->update();
}

bool CSplashWindow::SplashPreTranslate(const QEvent& event) {
  if (!shown || !StartupComplete() || !StartupComplete()()) return false;
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      HideSplash();
      return true;
    default:
      return false;
  }
}

void CSplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, bitmap_);
}

void CSplashWindow::timerEvent(QTimerEvent* event) {
  if (event->timerId() != timer_) return QWidget::timerEvent(event);
  killTimer(timer_);
  timer_ = 0;
  HideSplash();
}
