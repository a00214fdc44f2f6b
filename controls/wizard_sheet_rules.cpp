/*
 * Pure decisions behind the wizard sheet: button flags become button states, and a page's answer
 * becomes a page index.
 */
#include "controls/wizard_sheet_rules.h"

namespace controls {

WizardButtonStates ButtonStatesFor(unsigned flags) {
  WizardButtonStates s;
  s.backEnabled = (flags & kWizardBack) != 0;
  s.finishVisible = (flags & (kWizardFinish | kWizardDisabledFinish)) != 0;
  s.finishEnabled = (flags & kWizardFinish) != 0;
  s.nextVisible = !s.finishVisible;
  // Finish wins over Next: flags 0x6 show only Finish, enabled.
  s.nextEnabled = s.nextVisible && (flags & kWizardNext) != 0;
  return s;
}

int WizardMoveTarget(const WizardMove& move, int active, int step, int pageCount) {
  int target = -1;
  switch (move.kind) {
    case WizardMove::Kind::Stay: return -1;
    case WizardMove::Kind::Default: target = active + step; break;
    case WizardMove::Kind::ToPage: target = move.page; break;
  }
  // Next on the last of three pages gives 2 + 1 = 3, hence -1.
  return target >= 0 && target < pageCount ? target : -1;
}

}  // namespace controls
