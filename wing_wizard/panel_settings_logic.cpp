/*
 * Carries panel settings between the wing model and the page that edits them.
 * LoadPanelSettingsEdit() makes a working copy in display units, PanelSettingsPending() compares
 * that copy with the panel, and ApplyPanelSettingsEdit() writes it back and carries the shared
 * ends over to the neighbouring panels. Angles are stored in radians, with washouts of opposite
 * sign, so loading, comparing and applying must use the same conversions. The rest handles the
 * settings common to the wing, the airfoil check, the enabling of controls and the section
 * preview.
 */
#include "wing_wizard/panel_settings_logic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "drawing/cad_drawing.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curves.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "wing/panel_section.h"
#include "wing/project_options.h"
#include "wing/section_pickers.h"
#include "wing/wing_panel.h"
#include "wing_wizard/wing_layers.h"

namespace wing_wizard {

const std::vector<platform::FieldRange>& PanelSettingsRanges() {
  // A trailing edge thicker than 50 mm is no trailing edge (over 5 mm is
  // unusual); a dihedral of 90 degrees or more folds the panel up; a washout
  // over 45 degrees stalls the tip (over 10 is unusual).
  constexpr double kMaxTrailingEdgeMM = 50.0, kUsualTrailingEdgeMM = 5.0;
  constexpr double kMaxDihedralDeg = 89.0, kUsualDihedralDeg = 30.0;
  constexpr double kMaxElevationMM = 10000.0, kUsualElevationMM = 1000.0;
  constexpr double kMaxWashoutDeg = 45.0, kUsualWashoutDeg = 10.0;
  // Infinity as the usual limit means that no share from 0 to 100 counts as unusual.
  constexpr double kAnyShare = std::numeric_limits<double>::infinity();
  static const std::vector<platform::FieldRange> ranges = {
      {1357, {0.0, kMaxTrailingEdgeMM, kUsualTrailingEdgeMM}},             // root trailing edge
      {1358, {0.0, kMaxTrailingEdgeMM, kUsualTrailingEdgeMM}},             // tip trailing edge
      {1360, {-kMaxDihedralDeg, kMaxDihedralDeg, kUsualDihedralDeg}},      // dihedral angle
      {1362, {-kMaxElevationMM, kMaxElevationMM, kUsualElevationMM}},      // tip elevation
      {1365, {-kMaxWashoutDeg, kMaxWashoutDeg, kUsualWashoutDeg}},         // root washout
      {1366, {-kMaxWashoutDeg, kMaxWashoutDeg, kUsualWashoutDeg}},         // tip washout
      {1369, {0.0, 100.0, kAnyShare}},  // washout pivot, a share of the chord
  };
  return ranges;
}

namespace {
// Differences up to these slacks do not count as a pending change. They apply to stored units:
// 0.01 radians is about 0.57 degrees.
constexpr double kDihedralAngleSlack = 0.01;    // radians
constexpr double kTipElevationSlackMM = 0.1;
constexpr double kWashoutAngleSlack = 1e-7;     // radians

// The inverse of ShownWashout(): 2 degrees shown is stored as about -0.0349 radians. Changing the
// sign or the factor in one requires the same change in the other.
double StoredWashout(double shownDegrees) { return -shownDegrees * kRadiansPerDegree; }
double ShownWashout(double stored) { return -stored / kRadiansPerDegree; }
// A list with no selection gives a negative index, taken here as the first entry.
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
  // Only 1 selects the tip elevation; any other value, the hidden choice 2 included, is stored as
  // ByAngle. PanelSettingsPending() maps the type the same way.
  p.DiedroTipo = e.dihedralType == 1 ? DihedralType::ByTipElevation : DihedralType::ByAngle;
  p.DiedroAngolo = e.dihedralDegrees * kRadiansPerDegree;
  p.DiedroElevazioneMM = e.tipElevationMM;
  p.WashoutTipoInizio = e.rootWashoutType == 1 ? WashoutType::Interpolated : WashoutType::Given;
  p.WashoutAngoloInizio = StoredWashout(e.rootWashoutDegrees);
  p.WashoutTipoFine = e.tipWashoutType == 1 ? WashoutType::Interpolated : WashoutType::Given;
  p.WashoutAngoloFine = StoredWashout(e.tipWashoutDegrees);
  p.WashoutTransitionKind = e.washoutTransition == 1 ? WashoutTransition::TrailingEdgeRise : WashoutTransition::Angle;
  // Adjacent panels meet at one section, so its airfoil, trailing edge thickness and washout are
  // held twice and must agree. Applying panel 1 of 0 to 2 also writes the tip of panel 0 and the
  // root of panel 2. Dihedral and the transitions belong to the panel alone and are not passed on.
  // The values are taken from p, so this has to follow the writes above.
  if (index > 0) {
    CPannello& previous = *panels.items[index - 1];
    previous.ProfiloFine = p.ProfiloInizio;
    previous.SpessoreFineTE = p.SpessoreInizioTE;
    previous.WashoutTipoFine = p.WashoutTipoInizio;
    previous.WashoutAngoloFine = p.WashoutAngoloInizio;
  }
  // The last panel has no next one, so its tip is written only to itself.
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
  // Uses the mapping of ApplyPanelSettingsEdit(), so that the hidden choice 2 is compared as the
  // ByAngle it would be stored as.
  const int storedDihedral = e.dihedralType == 1 ? 1 : 0;
  // Airfoils are compared by name alone. The caller's tolerance covers only the two trailing edge
  // thicknesses; the other measures use the slacks above.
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
  // std::clamp() would pass a NaN on, so values that are not finite become 0 first. Otherwise 25
  // gives 0.25, and 100 is held at 0.99.
  if (!std::isfinite(percent)) return 0.0;
  return std::clamp(percent * 0.01, 0.0, kMaxWashoutApplication);
}

GlobalPanelSettings LoadGlobalPanelSettings(const CProjectOptions& project) {
  // The values are matched by position, so they must follow the order of the fields in
  // GlobalPanelSettings. The stored position is a fraction of the chord and is shown as a
  // percentage.
  return {project.RibsInterpolationType, project.TEThicknessType, project.WashoutApplicationPerc * 100.0,
          project.JoiningType};
}

void ApplyGlobalPanelSettings(const GlobalPanelSettings& s, CProjectOptions& project) {
  project.RibsInterpolationType = Index(s.interpolation);
  project.TEThicknessType = Index(s.teThickness);
  project.JoiningType = Index(s.joining);
  project.WashoutApplicationPerc = WashoutApplicationFromPercent(s.washoutPercent);
}

std::string AirfoilShownName(const CAirfoil& airfoil) {
  return airfoil.Nome.empty() ? platform::LoadText(platform::text_id::kInterpolatedAirfoil) : airfoil.Nome;
}

bool AcceptAirfoilGeometry(CPannelli& panels, const CAirfoil& airfoil) {
  // The test chord: any positive one shows whether the outline closes.
  constexpr double kTestChord = 100.0;
  // A scratch section, so the trial build does not touch the stations of the wing. It is given the
  // first panel as owner when there is one.
  CPanelSection section;
  if (!panels.items.empty()) section.SetOwner(panels.items.front().get());
  // The closed outline is tried only once the airfoil outline has been built; a failure of either
  // leads to the message.
  if (section.BuildAirfoilOutline(airfoil, kTestChord, 0.0) && section.BuildClosedOutline()) return true;
  platform::MessageRequest r;
  r.kind = platform::MessageKind::Error;
  r.text = platform::LoadText(platform::text_id::kInvalidAirfoilGeometry);
  platform::UI().ShowMessage(r);
  return false;
}

// Works out which controls are enabled from the selection and the edited copy, without changing
// either. A panel index of -1 counts as no selection. With dihedral type 2 both the angle and the
// elevation are off, since neither comparison matches.
PanelSettingsControls PanelSettingsControlsFor(const CPannelli& panels, int panel, const PanelSettingsEdit& e,
                                               int teThicknessList) {
  PanelSettingsControls c;
  const bool selected = panel >= 0 && panel < panels.GetSize();
  c.apply = selected;
  c.teThickness = teThicknessList == 1;
  c.dihedralAngle = e.dihedralType == 0;
  c.tipElevation = e.dihedralType == 1;
  c.rootWashout = e.rootWashoutType == 0;
  c.tipWashout = e.tipWashoutType == 0;
  // An end without an airfoil name is left to interpolation, so it has no airfoil of its own to
  // modify.
  c.modifyRoot = selected && !e.root.Nome.empty();
  c.modifyTip = selected && !e.tip.Nome.empty();
  c.interpolatedDihedral = selected && panel != panels.LastBodyPanelIndex();
  return c;
}

void BuildSectionPreview(const CPannelli& panels, int itemData, CCadDrawing& preview, bool withWashout) {
  CQvxCurves* entities = preview.GetCollection();
  if (!entities) return;
  entities->RemoveAll();
  // With 1000 stations to a slot, 2003 means panel 2, station 3.
  const int panel = itemData / kStationsPerPanelSlot, station = itemData % kStationsPerPanelSlot;
  const CCentina* c = nullptr;
  // The sign is tested first because -1 would split into panel 0 and station -1, which passes both
  // upper limits and would index before the first station.
  if (itemData >= 0 && panel < panels.GetSize() && station < panels.items[panel]->Centine.GetSize())
    c = panels.items[panel]->Centine.items[station].get();
  if (c && c->Section.Outline.GetCurve()) {
    // The preview gets its own copy of the outline, so turning it below leaves the section in the
    // panel as it was.
    CQvxCurve* copy = entities->GetAt(entities->AddCopy(c->Section.Outline, nullptr, 0));
    // Turned, the outline comes with the washout's reference lines; as built,
    // with the section's own.
    if (withWashout) {
      if (copy) c->Section.PlaceEntity(*copy, false, true);
      c->Section.AddWashoutPreview(*entities);
    } else {
      c->Section.AddDrawing(*entities);
    }
  } else
    AddRibUnavailableLabel(&preview);
  // Done last, so that the extents take in whatever was added above, the label included.
  entities->RecomputeExtents(false);
}

}  // namespace wing_wizard
