#pragma once
// Small builders of the element editors' controls: each gets its numeric id
// as objectName "id<n>", numeric edits their colour kind.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <initializer_list>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"

namespace wing_editors {

inline constexpr int kTintPosition = 1, kTintAngle = 2, kTintLength = 3, kTintStation = 4;

template <class Edit>
Edit* MakeEdit(QWidget* parent, int id, int tint) {
  auto* e = new Edit(parent, id);
  if (tint) e->SetColorKind(tint);
  return e;
}
QCheckBox* MakeCheck(QWidget* parent, int id, int text);
QRadioButton* MakeRadio(QWidget* parent, int id, int text);
QComboBox* MakeCombo(QWidget* parent, int id, std::initializer_list<int> items);
// The texts are text ids; the const char* label is for symbols and units.
QLabel* MakeLabel(QWidget* parent, int id, int text);
QLabel* MakeLabel(QWidget* parent, int id, const char* text);
QLineEdit* MakeText(QWidget* parent, int id);
QPushButton* MakeButton(QWidget* parent, int id, int text);

}  // namespace wing_editors
