#pragma once
// Small pieces the foam cutting dialogs and wizard pages share: the OK and
// Cancel buttons of a dialog.

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "controls/color_ctrl.h"

namespace foam_ui {

inline QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  controls::SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  controls::SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace foam_ui
