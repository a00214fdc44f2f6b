#pragma once
// "Elliptic Wizard": reshapes the leading edge, the trailing edge or both of
// the wing planform into elliptic curves from a chosen panel to the tip,
// previewed on the outlines editor's canvas and written into the panels on OK.

#include <QDialog>
#include <array>

#include "drawing/qvx_curve.h"
#include "wing_editors/ui/elliptic_wizard_entry.h"
#include "wing_wizard/elliptic_wizard_logic.h"

class CEditDouble;
class CEditDoubleUM;
class QButtonGroup;
class QComboBox;
class QToolButton;

class CDialEllipticWizard : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 173;
  static constexpr int kPreviewId = 1034, kResetId = 1336;

  explicit CDialEllipticWizard(wing_editors::EllipticWizardRequest request);

  const wing_wizard::EllipticWizardSettings& Settings() const { return settings_; }
  void ReadControls();
  bool BuildCurves();
  void Preview();
  void ShowReferenceLines();
  // Writes the curves into the panels; false (dialog stays) when refused.
  bool ApplyToPanels();
  void accept() override;

 private:
  enum class LengthFocus { None, ExtraLength, SweptBack };
  void ShowValues();
  void EnableByChoice();
  void OnReset();
  // One spin of one of the four edits: 0, 1 angles; 2 extra length; 3 sweep.
  void OnSpin(int which, int delta);
  QWidget* MakeSpin(int id, int which);

  wing_editors::EllipticWizardRequest request_;
  wing_wizard::EllipticWizardSettings settings_;
  CQvxCurve le_, te_;
  LengthFocus focus_ = LengthFocus::None;
  QButtonGroup* edges_ = nullptr;
  CEditDouble *angleLE_ = nullptr, *angleTE_ = nullptr;
  QComboBox *typeLE_ = nullptr, *typeTE_ = nullptr;
  CEditDoubleUM *extra_ = nullptr, *sweep_ = nullptr;
  std::array<QWidget*, 4> spins_{};
};

namespace wing_wizard {
// Puts the wizard behind the outlines editor's button and the ".pan"
// import's elliptic step.
void InstallEllipticWizard();
}  // namespace wing_wizard
