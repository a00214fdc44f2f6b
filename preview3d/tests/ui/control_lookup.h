#pragma once
// The preview dialogs' controls by their numeric ids.

#include <gtest/gtest.h>

#include <QWidget>

template <class T>
T* Control(QWidget* dialog, int id) {
  T* c = dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(c, nullptr) << "control " << id;
  return c;
}
