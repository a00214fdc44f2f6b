#pragma once
// The control of a dialog by its resource number.

#include <QString>
#include <QWidget>

template <typename W>
W* Find(QWidget& parent, int id) {
  return parent.findChild<W*>(QString("id%1").arg(id));
}
