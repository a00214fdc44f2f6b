/*
 * Holds the wizard runner in a function-local static, empty until installed; a later install
 * replaces it, and running while empty returns false without using the request.
 */
#include "wing_editors/ui/elliptic_wizard_entry.h"

namespace wing_editors {

namespace {
EllipticWizardRunner& InstalledEllipticWizard() {
  static EllipticWizardRunner runner;
  return runner;
}
}  // namespace

void InstallEllipticWizard(EllipticWizardRunner runner) { InstalledEllipticWizard() = std::move(runner); }

bool EllipticWizardReady() { return static_cast<bool>(InstalledEllipticWizard()); }

bool RunEllipticWizard(const EllipticWizardRequest& request) {
  return InstalledEllipticWizard() ? InstalledEllipticWizard()(request) : false;
}

}  // namespace wing_editors
