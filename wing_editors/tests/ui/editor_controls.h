#pragma once
// The editors' controls by their numeric ids, and clicking a button.

#include <QAbstractButton>
#include <QWidget>
#include <gtest/gtest.h>

template <class W = QWidget>
W* Control(QWidget& dialog, int id, bool expected = true) {
  W* w = dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
  if (expected) {
    EXPECT_NE(w, nullptr) << "control " << id;
  }
  return w;
}
inline void Click(QWidget& dialog, int id) {
  if (auto* b = Control<QAbstractButton>(dialog, id)) b->click();
}
