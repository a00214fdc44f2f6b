#pragma once
// Finding controls by their ids and acting on the modal dialog a call runs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace drawing_window::testing {

template <class T>
T* Find(QWidget& parent, int id) {
  return parent.findChild<T*>(QStringLiteral("id%1").arg(id));
}

// Acts on the modal dialog that the next exec() shows.
inline void WhenModalShows(std::function<void(QWidget&)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr) << "no modal dialog came up";
    act(*modal);
  });
}

}  // namespace drawing_window::testing
