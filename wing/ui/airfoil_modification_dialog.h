/*
 * Declares a dialog whose rows of shape values are held in parallel arrays, all indexed by the
 * same AirfoilShapeValue number. The model does the calculations, while the widgets hold typed
 * text until a handler reads it.
 */
#pragma once
// The airfoil modification dialog (IDD 197) over CAirfoilModification.

#include <QDialog>
#include <array>

#include "project/airfoil_modification.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class CDialModificaProfilo : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 197;
  static constexpr int kTitle = 1236, kChord = 1107, kPercentage = 1064, kPreview = 1034, kReset = 1336,
                       kSave = 1682, kViewer = 999;
  // The three id arrays share one index but are not in ascending order: index 1 is 1670 and index
  // 2 is 1669. Sorting them would attach the names to the wrong rows.
  static constexpr std::array<int, kAirfoilShapeValueCount> kMeasuredIds = {1755, 1670, 1669, 1671, 1672, 1673};
  static constexpr std::array<int, kAirfoilShapeValueCount> kNewIds = {1756, 1675, 1674, 1676, 1677, 1678};
  static constexpr std::array<int, kAirfoilShapeValueCount> kSpinIds = {1683, 1685, 1684, 1686, 1654, 1655};

  // The caller's airfoil becomes the modified one on OK.
  CDialModificaProfilo(CAirfoil& airfoil, double chordMM, QWidget* parent = nullptr);
  CAirfoilModification& Model() { return model_; }
  CChildCadViewerWidget& Viewer() { return *view_; }

  void OnPreview();
  void OnReset();
  void OnUnitSwitch();
  // count steps up (positive) or down; shift takes the larger step.
  void OnSpin(int index, int count, bool shift);
  void OnSave();
  void accept() override;

 private:
  void ReadNewValues();
  void ShowValues();

  // Refers to the caller's object and is assigned only in accept.
  CAirfoil& airfoil_;
  CAirfoilModification model_;
  QCheckBox* percentage_;
  std::array<QLineEdit*, kAirfoilShapeValueCount> measured_{};
  std::array<QLineEdit*, kAirfoilShapeValueCount> new_{};
  // Two labels per row, measured at 2 * i and new at 2 * i + 1.
  std::array<QLabel*, 2 * kAirfoilShapeValueCount> units_{};
  CChildCadViewerWidget* view_;
};
