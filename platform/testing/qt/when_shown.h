#pragma once
// Acting on a window a test's click opens: the window runs its own event
// loop, so the test's answer comes from a timer.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace platform::testing {

// Runs act on the first visible top-level window of type W that matches
// once one shows; gives up after five seconds so that a window that never
// comes fails the test instead of hanging it.
template <class W, class Match, class Act>
void WhenShownWhere(Match match, Act act) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, match, act] {
    W* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<W*>(w); d && d->isVisible() && match(*d)) found = d;
    if (!found && ++*tries <= 500) return;
    // Stopped first: act may run a window's own event loop.
    timer->stop();
    timer->deleteLater();
    if (found) {
      Act run = act;
      run(*found);
    }
  });
  timer->start(10);
}

template <class W, class Act>
void WhenShown(Act act) {
  WhenShownWhere<W>([](W&) { return true; }, act);
}

}  // namespace platform::testing
