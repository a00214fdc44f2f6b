#pragma once
// The dialog in which the user picks millimetres or inches.

#include "app/context_dialog.h"

class CUnitsOfMeasure;
class QRadioButton;

class CUnitsOfMeasureDialog : public ContextDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 185;
  static constexpr int kMillimetresId = 1298;
  static constexpr int kInchesId = 1299;

  explicit CUnitsOfMeasureDialog(CUnitsOfMeasure& units, QWidget* parent = nullptr);

  void accept() override;

 private:
  CUnitsOfMeasure& units_;
  QRadioButton* millimetres_;
  QRadioButton* inches_;
};
