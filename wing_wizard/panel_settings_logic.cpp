#include "wing_wizard/panel_settings_logic.h"

#include <algorithm>
#include <cmath>

#include "wing/wing_panel.h"

namespace wing_wizard {

namespace {
constexpr double kDihedralAngleSlack = 0.01;    // radians
constexpr double kTipElevationSlackMM = 0.1;
constexpr double kWashoutAngleSlack = 1e-7;     // radians

double StoredWashout(double shownDegrees) { return -shownDegrees * kRadiansPerDegree; }
double ShownWashout(double stored) { return -stored / kRadiansPerDegree; }
int Index(int i) { return std::max(i, 0); }
}  // namespace

PanelSettingsEdit LoadPanelSettingsEdit(const CPannello& p) {
  PanelSettingsEdit e;
  e.root = p.ProfiloInizio;
  e.tip = p.ProfiloFine;
  e.rootTEMM = p.SpessoreInizioTE;
  e.tipTEMM = p.SpessoreFineTE;
  e.thicknessTransition = Index(p.PanelThicknessTransition);
  e.dihedralType = static_cast<int>(p.DiedroTipo);
  e.dihedralDegrees = p.DiedroAngolo / kRadiansPerDegree;
  e.tipElevationMM = p.DiedroElevazioneMM;
  e.rootWashoutType = static_cast<int>(p.WashoutTipoInizio);
  e.rootWashoutDegrees = ShownWashout(p.WashoutAngoloInizio);
  e.tipWashoutType = static_cast<int>(p.WashoutTipoFine);
  e.tipWashoutDegrees = ShownWashout(p.WashoutAngoloFine);
  e.washoutTransition = static_cast<int>(p.WashoutTransitionKind);
  return e;
}

bool ApplyPanelSettingsEdit(CPannelli& panels, int index, const PanelSettingsEdit& e) {
  const int count = static_cast<int>(panels.items.size());
  if (index < 0 || index >= count) return false;
  CPannello& p = *panels.items[index];
  p.ProfiloInizio = e.root;
  p.ProfiloFine = e.tip;
  p.SpessoreInizioTE = e.rootTEMM;
  p.SpessoreFineTE = e.tipTEMM;
  p.PanelThicknessTransition = Index(e.thicknessTransition);
  p.DiedroTipo = e.dihedralType == 1 ? DihedralType::ByTipElevation : DihedralType::ByAngle;
  p.DiedroAngolo = e.dihedralDegrees * kRadiansPerDegree;
  p.DiedroElevazioneMM = e.tipElevationMM;
  p.WashoutTipoInizio = e.rootWashoutType == 1 ? WashoutType::Interpolated : WashoutType::Given;
  p.WashoutAngoloInizio = StoredWashout(e.rootWashoutDegrees);
  p.WashoutTipoFine = e.tipWashoutType == 1 ? WashoutType::Interpolated : WashoutType::Given;
  p.WashoutAngoloFine = StoredWashout(e.tipWashoutDegrees);
  p.WashoutTransitionKind = e.washoutTransition == 1 ? WashoutTransition::TrailingEdgeRise : WashoutTransition::Angle;
  if (index > 0) {
    CPannello& previous = *panels.items[index - 1];
    previous.ProfiloFine = p.ProfiloInizio;
    previous.SpessoreFineTE = p.SpessoreInizioTE;
    previous.WashoutTipoFine = p.WashoutTipoInizio;
    previous.WashoutAngoloFine = p.WashoutAngoloInizio;
  }
  if (index + 1 < count) {
    CPannello& next = *panels.items[index + 1];
    next.ProfiloInizio = p.ProfiloFine;
    next.SpessoreInizioTE = p.SpessoreFineTE;
    next.WashoutTipoInizio = p.WashoutTipoFine;
    next.WashoutAngoloInizio = p.WashoutAngoloFine;
  }
  return true;
}

bool PanelSettingsPending(const PanelSettingsEdit& e, const CPannello& p, double tol) {
  const int storedDihedral = e.dihedralType == 1 ? 1 : 0;
  return e.root.Nome != p.ProfiloInizio.Nome || e.tip.Nome != p.ProfiloFine.Nome ||
         std::fabs(e.rootTEMM - p.SpessoreInizioTE) > tol || std::fabs(e.tipTEMM - p.SpessoreFineTE) > tol ||
         Index(e.thicknessTransition) != p.PanelThicknessTransition ||
         storedDihedral != static_cast<int>(p.DiedroTipo) ||
         std::fabs(e.dihedralDegrees * kRadiansPerDegree - p.DiedroAngolo) > kDihedralAngleSlack ||
         std::fabs(e.tipElevationMM - p.DiedroElevazioneMM) > kTipElevationSlackMM ||
         e.rootWashoutType != static_cast<int>(p.WashoutTipoInizio) ||
         e.tipWashoutType != static_cast<int>(p.WashoutTipoFine) ||
         std::fabs(StoredWashout(e.rootWashoutDegrees) - p.WashoutAngoloInizio) > kWashoutAngleSlack ||
         std::fabs(StoredWashout(e.tipWashoutDegrees) - p.WashoutAngoloFine) > kWashoutAngleSlack ||
         e.washoutTransition != static_cast<int>(p.WashoutTransitionKind);
}

double WashoutApplicationFromPercent(double percent) {
  if (!std::isfinite(percent)) return 0.0;
  return std::clamp(percent * 0.01, 0.0, kMaxWashoutApplication);
}

}  // namespace wing_wizard
