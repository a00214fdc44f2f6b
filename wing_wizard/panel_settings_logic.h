#pragma once
// The panel settings page's working copy of one panel, what applying it
// writes (the neighbours' shared ends included), and the global washout
// position as typed.

#include "airfoils/airfoil.h"

class CPannelli;
class CPannello;

namespace wing_wizard {

inline constexpr double kRadiansPerDegree = 0.017453292519943295;
// A pivot at the trailing edge leaves no arm behind it to divide by.
inline constexpr double kMaxWashoutApplication = 0.99;

// As the controls show it: angles in degrees, washouts with their sign
// inverted (a positive washout turns the trailing edge up).
struct PanelSettingsEdit {
  CAirfoil root;
  CAirfoil tip;
  double rootTEMM = 0.0;
  double tipTEMM = 0.0;
  int thicknessTransition = 0;
  int dihedralType = 0;  // 2: the hidden "Interpolated" choice
  double dihedralDegrees = 0.0;
  double tipElevationMM = 0.0;
  int rootWashoutType = 0;
  double rootWashoutDegrees = 0.0;
  int tipWashoutType = 0;
  double tipWashoutDegrees = 0.0;
  int washoutTransition = 0;
};

PanelSettingsEdit LoadPanelSettingsEdit(const CPannello& panel);
// Writes the copy into the panel, the panel's root into the previous
// panel's tip and its tip into the next panel's root (the wing tip too);
// false, changing nothing, without that panel.
bool ApplyPanelSettingsEdit(CPannelli& panels, int index, const PanelSettingsEdit& edit);
// True when applying the copy would change the panel (the reminder on Next).
bool PanelSettingsPending(const PanelSettingsEdit& edit, const CPannello& panel, double lengthTolerance);
// The washout position typed as a percentage of the chord, as stored.
double WashoutApplicationFromPercent(double percent);

}  // namespace wing_wizard
