/*
 * Restores a window's placement from the profile and attaches an event filter that writes it back
 * on every hide. The filter is a child of the window and so is deleted with it. Both directions
 * apply the same smallest side, so a tiny rectangle is neither stored nor restored.
 */
#include "platform/qt/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/profile_store.h"

namespace platform::qt {

namespace {

// A remembered rectangle smaller than this is a window the user cannot work in.
constexpr int kSmallestKeptSide = 100;

class PlacementKeeper : public QObject {
 public:
  PlacementKeeper(QWidget& window, std::string section) : QObject(&window), window_(window), section_(std::move(section)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Hide) Keep();
    // False lets the event travel on to the window.
    return false;
  }

 private:
  void Keep() const {
    ProfileStore* profile = Profile();
    if (!profile) return;
    const bool maximized = window_.isMaximized() || window_.isFullScreen();
    // A maximised window's own geometry is the filled screen; normalGeometry is the size it
    // returns to.
    const QRect r = maximized ? window_.normalGeometry() : window_.geometry();
    if (r.width() < kSmallestKeptSide || r.height() < kSmallestKeptSide) return;
    profile->WriteInt(section_, "Left", r.left());
    profile->WriteInt(section_, "Top", r.top());
    profile->WriteInt(section_, "Width", r.width());
    profile->WriteInt(section_, "Height", r.height());
    profile->WriteInt(section_, "Maximized", maximized ? 1 : 0);
  }

  QWidget& window_;
  std::string section_;
};

// Any overlap is enough, so a window partly off the screen keeps its place.
bool OnSomeScreen(const QRect& r) {
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(r)) return true;
  return false;
}

}  // namespace

QRect DefaultWindowGeometry(const QScreen* screen, QSize minimum) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // The outer min lets the screen win over the minimum. An area 1920 wide gives 1440; a minimum of
  // 1600 raises that to 1600, while one of 2500 is held to 1920.
  const int width = std::min(std::max(area.width() * 3 / 4, minimum.width()), area.width());
  const int height = std::min(std::max(area.height() * 3 / 4, minimum.height()), area.height());
  return QRect(area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2, width, height);
}

void RememberWindowPlacement(QWidget& window, const std::string& section, QSize minimum, bool maximizedFirst) {
  QRect placement = DefaultWindowGeometry(window.screen(), minimum);
  bool maximized = maximizedFirst;
  // A missing width reads as 0, which marks a section with no placement yet.
  if (const ProfileStore* profile = Profile(); profile && profile->GetInt(section, "Width", 0) > 0) {
    const QRect kept(profile->GetInt(section, "Left", 0), profile->GetInt(section, "Top", 0),
                     profile->GetInt(section, "Width", 0), profile->GetInt(section, "Height", 0));
    if (kept.width() >= kSmallestKeptSide && kept.height() >= kSmallestKeptSide && OnSomeScreen(kept)) {
      placement = kept;
      // The stored state replaces maximizedFirst only together with an accepted rectangle.
      maximized = profile->GetInt(section, "Maximized", 0) != 0;
    }
  }
  // The geometry goes in before the maximised state, so that the window has a normal size to
  // return to.
  window.setGeometry(placement);
  if (maximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
  new PlacementKeeper(window, section);
}

}  // namespace platform::qt
