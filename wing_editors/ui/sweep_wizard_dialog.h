#pragma once
// "Sweep angle Wizard": one wing panel's sweep set by the angle of its
// leading edge, quarter-chord line, half-chord line or trailing edge, each
// applied at once through the wing plan page that opened it.

#include <QDialog>
#include <QPoint>
#include <array>

#include "wing_editors/sweep_wizard_logic.h"

class CEditDouble;
class QPushButton;

class CDialSweepWizard : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 203;
  static constexpr std::array<int, 4> kFieldIds = {1748, 1749, 1750, 1751};
  static constexpr std::array<int, 4> kApplyIds = {1283, 1284, 1285, 1287};
  static constexpr std::array<int, 4> kSpinIds = {1650, 1651, 1652, 1653};
  static constexpr int kUndoId = 1025, kRedoId = 1026;

  CDialSweepWizard(wing_editors::SweepWizardHost& host, int panel, QPoint position, QWidget* parent = nullptr);

  void OnApply(wing_editors::SweepLine line);
  // delta as an up-down control gives it: one step, five with Shift.
  void OnSpin(wing_editors::SweepLine line, int delta);
  void OnUndo();
  void OnRedo();

 private:
  void ShowAngles();
  void UpdateUndoButtons();

  wing_editors::SweepWizardHost& host_;
  int panel_;
  std::array<CEditDouble*, 4> fields_{};
  QPushButton* undo_;
  QPushButton* redo_;
};
