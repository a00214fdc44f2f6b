#pragma once
// The one place where the wing plan outlines editor opens the elliptic
// planform wizard. The wizard belongs to the wing project wizard, which
// stands on these editors, so the program installs it here at start; until
// then the editor's elliptic button stays disabled.

#include <QPoint>
#include <functional>

class CQvxCurve;
class CProgetto;
class QWidget;

namespace wing_editors {

struct EllipticWizardRequest {
  CProgetto* project = nullptr;
  int startPanel = 0;
  QPoint position;
  double sweptBackMM = 0.0;
  // Shows the two curves (panel plan coordinates, kind 0 for none) on the
  // owner's canvas, and redraws it after the reference lines changed.
  std::function<void(const CQvxCurve& le, const CQvxCurve& te)> preview;
  std::function<void()> redraw;
  QWidget* parent = nullptr;
};

// Runs the wizard; true on OK with the panels changed.
using EllipticWizardRunner = std::function<bool(const EllipticWizardRequest& request)>;
void InstallEllipticWizard(EllipticWizardRunner runner);
bool EllipticWizardReady();
bool RunEllipticWizard(const EllipticWizardRequest& request);

}  // namespace wing_editors
