#pragma once
// The panel settings page's working copy of one panel, what applying it
// writes (the neighbours' shared ends included), and the global washout
// position as typed.

#include <string>
#include <vector>

#include "airfoils/airfoil.h"
#include "platform/value_range.h"

class CCadDrawing;
class CPannelli;
class CPannello;
struct CProjectOptions;

namespace wing_wizard {

// What the panel settings page's thicknesses and elevation (mm) and its
// angles (degrees) may be typed as.
const std::vector<platform::FieldRange>& PanelSettingsRanges();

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

// The settings common to every panel, as the page's lists and edit show them.
struct GlobalPanelSettings {
  int interpolation = 0;
  int teThickness = 0;
  double washoutPercent = 25.0;
  int joining = 0;
};
GlobalPanelSettings LoadGlobalPanelSettings(const CProjectOptions& project);
// Negative list indexes are taken as 0.
void ApplyGlobalPanelSettings(const GlobalPanelSettings& settings, CProjectOptions& project);

// The name shown for an airfoil: its own, or 64612 when it is left to interpolation.
std::string AirfoilShownName(const CAirfoil& airfoil);
// An airfoil whose section cannot be built at a chord of 100 is refused,
// after 64732.
bool AcceptAirfoilGeometry(CPannelli& panels, const CAirfoil& airfoil);

struct PanelSettingsControls {
  bool apply = false;
  bool teThickness = false;
  bool dihedralAngle = false, tipElevation = false;
  bool rootWashout = false, tipWashout = false;
  bool modifyRoot = false, modifyTip = false;
  bool interpolatedDihedral = false;  // the hidden choice
};
PanelSettingsControls PanelSettingsControlsFor(const CPannelli& panels, int panel, const PanelSettingsEdit& edit,
                                               int teThicknessList);

// The page's own preview of a station (item data panel x 1000 + station):
// its closed outline, turned by its washout and raised by its dihedral when
// asked, or the unavailable label.
void BuildSectionPreview(const CPannelli& panels, int itemData, CCadDrawing& preview, bool withWashout = false);

}  // namespace wing_wizard
