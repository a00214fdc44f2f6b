#pragma once
// What a wizard sheet's buttons show for the flags a page asks for, and the
// moves a page may ask for when Next or Back is pressed.

namespace controls {

// The flags of the set-wizard-buttons request (message 1136).
enum WizardButtonFlag : unsigned {
  kWizardBack = 0x1,
  kWizardNext = 0x2,
  kWizardFinish = 0x4,
  kWizardDisabledFinish = 0x8,
};

struct WizardButtonStates {
  bool backEnabled = false;
  bool nextVisible = true;
  bool nextEnabled = false;
  bool finishVisible = false;
  bool finishEnabled = false;
};

// Back stays visible and is only enabled by its flag; a finish flag puts
// Finish in the place of Next.
WizardButtonStates ButtonStatesFor(unsigned flags);

// Where a Next or Back handler wants the sheet to go.
struct WizardMove {
  enum class Kind { Default, Stay, ToPage };
  Kind kind = Kind::Default;
  int page = -1;

  // One page on in the button's direction.
  static WizardMove Default() { return {}; }
  // The handler has moved the sheet itself, or refuses the move.
  static WizardMove Stay() { return {Kind::Stay, -1}; }
  static WizardMove To(int index) { return {Kind::ToPage, index}; }
};

// The page a move ends on, or -1 for none (staying, or a target outside the
// sheet's pages).
int WizardMoveTarget(const WizardMove& move, int active, int step, int pageCount);

}  // namespace controls

// The direction of the last page change of a wizard, as the project stores it.
enum class WizardDirection : int { None = 0, Forward = 1, Back = -1 };
