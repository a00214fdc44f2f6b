#pragma once
// What every style dialog needs: controls named after their resource
// numbers (tests and the help find them by that name), texts by number and
// numbers as typed.

#include <QLineEdit>
#include <QString>
#include <cmath>

#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"

namespace styles::ui {

template <typename W>
W* Named(W* widget, int id) {
  widget->setObjectName(QString("id%1").arg(id));
  return widget;
}

inline QString LoadQText(int id) { return platform::qt::ToQ(platform::LoadText(id)); }

// The typed value; 0 for a text that is not a finite number.
inline double FieldNumber(const QLineEdit* edit) {
  bool ok = false;
  const double v = edit->text().trimmed().toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0.0;
}

}  // namespace styles::ui
