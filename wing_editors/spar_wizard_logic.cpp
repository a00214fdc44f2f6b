/*
 * Moves wizard settings between a working CSparWizard and the plain field structs of three dialogs
 * (D-box, aligned spars, joiners), and handles picks made in the child viewer. The ToFields
 * functions turn fractions and radians into percent and degrees; the FieldsTo functions read the
 * range combos first, then store the values with their limits. The Update...States functions
 * derive what is shown or enabled, and some also correct a field. A session generates the working
 * wizard into the project for previews and ends in Ok or Cancel. The pick functions use the range
 * in TemplateA for both templates, so it must be current before a pick.
 */
#include "wing_editors/spar_wizard_logic.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/string_table.h"
#include "project/progetto.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing_editors/spar_dialog_logic.h"

namespace wing_editors {

// Takes the limits from the spar dialog's roles, so a width or angle accepts the same input here
// as there. A type without a case, like None, gets an empty list.
std::vector<platform::FieldRange> SparWizardRanges(SparWizardType type) {
  using namespace wizard_ids;
  const SparFieldRanges& r = SparRanges();
  switch (type) {
    case SparWizardType::DBox:
      return {{kDbUpW0, r.size},        {kDbUpW1, r.size},        {kDbUpH0, r.size},      {kDbUpH1, r.size},
              {kDbLoW0, r.size},        {kDbLoW1, r.size},        {kDbLoH0, r.size},      {kDbLoH1, r.size},
              {kDbSweep, r.angle},      {kDbDx0, r.alongChord},   {kDbDx1, r.alongChord}, {kDbPerc0, r.shareOfChord},
              {kDbPerc1, r.shareOfChord}, {kDbUpDy0, r.overChord}, {kDbUpDy1, r.overChord}, {kDbLoDy0, r.overChord},
              {kDbLoDy1, r.overChord}};
    case SparWizardType::Aligned:
      return {{kAlFrom0, r.alongChord},     {kAlFrom1, r.alongChord},     {kAlFromPerc0, r.shareOfChord},
              {kAlFromPerc1, r.shareOfChord}, {kAlTo0, r.alongChord},      {kAlTo1, r.alongChord},
              {kAlToPerc0, r.shareOfChord}, {kAlToPerc1, r.shareOfChord}, {kAlW0, r.size},
              {kAlW1, r.size},              {kAlH0, r.size},              {kAlH1, r.size},
              {kAlDy0, r.overChord},        {kAlDy1, r.overChord}};
    case SparWizardType::HalfWingsJoiner:
    case SparWizardType::PanelsJoiner:
      // Both joiner types share one set of controls. Heights are shares of the rib here, not
      // millimetres, and FieldsToJoiner narrows them further to 5 to 95 percent.
      return {{kJX0, r.size},           {kJX1, r.size},           {kJY0, r.size},          {kJY1, r.size},
              {kJH0, r.shareOfRib},     {kJH1, r.shareOfRib},     {kJDx0, r.alongChord},   {kJDx1, r.alongChord},
              {kJPerc0, r.shareOfChord}, {kJPerc1, r.shareOfChord}, {kJDy0, r.overChord},   {kJAngle, r.angle}};
    case SparWizardType::None: break;
  }
  return {};
}

namespace {
constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kLeastSizeMM = 0.5;
constexpr double kLeastHeight = 0.05, kMostJoinerHeight = 0.95;
constexpr double kMaxAngleDeg = 60.0;
constexpr double kNoHalfWingGapMM = 1e-7;
// Passed to the help marks as minus and plus pairs, wide enough that the limits never bind on a
// wing measured in millimetres.
constexpr double kFar = 1e20;

// The sign is dropped before the minimum applies: -3 becomes 3, while 0.2 and 0 both become 0.5.
double Size(double v) { return std::max(std::fabs(v), kLeastSizeMM); }
// The field shows the opposite sign of the stored angle. A typed 90 is cut to 60 and stored as
// about -1.047 radians; 10 is stored as about -0.175.
double Sweep(double deg) { return -std::clamp(deg, -kMaxAngleDeg, kMaxAngleDeg) * kDeg; }
// Extending needs a real gap between the half wings and a range that starts at the first item. The
// tiny threshold keeps rounding noise from counting as a gap.
bool ExtendedAllowed(const CProgetto& p, bool fromOnFirstItem) {
  return p.DistanzaFraSemialiMM > kNoHalfWingGapMM && fromOnFirstItem;
}

// End 0 is the start of the range and any other value its end. Callers check the result for null
// before using it.
const CCentina* EndStation(const CProgetto& project, const CRangeElement& r, int end) {
  return end == 0 ? StationAt(project, r.IndPannelloFrom, r.IndCentinaFrom)
                  : StationAt(project, r.IndPannelloTo, r.IndCentinaTo);
}
// Assigns only the range base, so a spar passed as the target keeps its sizes, positions and other
// settings.
void CopyRange(const CRangeElement& from, CRangeElement& to) { static_cast<CRangeElement&>(to) = from; }
}  // namespace

// ---- session ---------------------------------------------------------------------------

SparWizardSession::SparWizardSession(CProgetto& project, int index, int type) : project_(project), index_(index) {
  working_.Tipo = type;
  if (index == -1) SetWholeWingRange(project, working_.TemplateA);
  valid_ = working_.BeginEdit(project.SparWizards, index, backup_);
}

// The spars are generated before ApplyAll and the wizards checked last, so the check sees the
// applied spars. The working wizard itself is not copied into the project's list here, unlike in
// the D-box variant.
void SparWizardSession::UpdatePreview() {
  working_.Generate(project_);
  project_.Spars.ApplyAll(true);
  project_.SparWizards.CheckAll();
}

void SparWizardSession::UpdatePreviewDBox() {
  working_.Generate(project_);
  project_.Spars.ApplyAll(true);
  const int at = EditIndex();
  // The edited wizard's place is looked up after generating. If it lies outside the list, the
  // preview stops here, without the copy or the wizard check.
  if (at >= 0 && at < project_.SparWizards.GetSize()) {
    CSparWizard& listed = *project_.SparWizards.items[static_cast<size_t>(at)];
    // CopyFrom may bring the working copy's id along, so the listed wizard's own id is saved and
    // put back to keep its identity in the list.
    const int id = listed.Id;
    listed.CopyFrom(working_);
    listed.Id = id;
    project_.SparWizards.CheckAll();
    // Only TemplateA comes back, so whatever CheckAll settled there reaches the dialog; the
    // working TemplateB and the wizard's own options stay as they were edited.
    working_.TemplateA.CopyFrom(listed.TemplateA);
  }
}

void SparWizardSession::Ok() { working_.ApplyEdit(project_); }

void SparWizardSession::Cancel() { working_.CancelEdit(project_, backup_); }

// ---- D-box -----------------------------------------------------------------------------

DBoxFields DBoxToFields(const CSparWizard& w) {
  const CSpar &a = w.TemplateA, &b = w.TemplateB;
  DBoxFields f;
  f.name = w.Nome, f.sign = w.Sigla, f.straightX = a.STRAIGHT_X, f.comboTipoPosY = w.ComboTipoPosY;
  f.upW[0] = a.xSizeMM0, f.upW[1] = a.xSizeMM1, f.upH[0] = a.ySizeMM0, f.upH[1] = a.ySizeMM1;
  f.loW[0] = b.xSizeMM0, f.loW[1] = b.xSizeMM1, f.loH[0] = b.ySizeMM0, f.loH[1] = b.ySizeMM1;
  f.tapered = a.TAPERED, f.useSweep = a.USE_SWEEP_ANGLE, f.sweepDeg = -a.SweepAngle / kDeg;
  f.differentSizes = w.DifferentSizes;
  f.extended = a.EXTENDED, f.applyX = w.ApplyXOffset, f.dxPercMode = a.DX_PERC;
  f.dxMM[0] = a.dxMM0, f.dxMM[1] = a.dxMM1, f.dxPerc[0] = a.dxPerc0 * 100.0, f.dxPerc[1] = a.dxPerc1 * 100.0;
  f.applyY = w.ApplyYOffset;
  f.upDy[0] = a.dyMM0, f.upDy[1] = a.dyMM1, f.loDy[0] = b.dyMM0, f.loDy[1] = b.dyMM1;
  return f;
}

// The inverse of DBoxToFields. Range, taper and position go to TemplateA alone, so code that needs
// them for the lower spar has to take them from there. Millimetres and percent are both stored as
// typed; neither is derived from the other.
void FieldsToDBox(const DBoxFields& f, const CProgetto& project, const SectionCombo& from, const SectionCombo& to,
                  CSparWizard& w) {
  CSpar &a = w.TemplateA, &b = w.TemplateB;
  ReadRangeCombos(project, from, to, a);
  w.Nome = f.name, w.Sigla = f.sign, a.STRAIGHT_X = f.straightX, w.ComboTipoPosY = f.comboTipoPosY;
  a.xSizeMM0 = Size(f.upW[0]), a.xSizeMM1 = Size(f.upW[1]), a.ySizeMM0 = Size(f.upH[0]), a.ySizeMM1 = Size(f.upH[1]);
  b.xSizeMM0 = Size(f.loW[0]), b.xSizeMM1 = Size(f.loW[1]), b.ySizeMM0 = Size(f.loH[0]), b.ySizeMM1 = Size(f.loH[1]);
  a.TAPERED = f.tapered, a.USE_SWEEP_ANGLE = f.useSweep, a.SweepAngle = Sweep(f.sweepDeg);
  w.DifferentSizes = f.differentSizes;
  a.EXTENDED = f.extended, w.ApplyXOffset = f.applyX, a.DX_PERC = f.dxPercMode;
  a.dxMM0 = f.dxMM[0], a.dxMM1 = f.dxMM[1], a.dxPerc0 = f.dxPerc[0] * 0.01, a.dxPerc1 = f.dxPerc[1] * 0.01;
  w.ApplyYOffset = f.applyY;
  a.dyMM0 = f.upDy[0], a.dyMM1 = f.upDy[1], b.dyMM0 = f.loDy[0], b.dyMM1 = f.loDy[1];
}

// For the dx and perc flags the index is the wing end: 0 root, 1 tip. With a sweep angle in use,
// both tip position fields are disabled, since the angle takes their place.
DBoxStates UpdateDBoxStates(DBoxFields& f, const CProgetto& project, bool fromOnFirstItem) {
  DBoxStates s;
  s.snapShown = project.Coperture.GetSize() > 0;
  s.upTipEnabled = f.tapered != 0;
  s.loRootEnabled = f.differentSizes != 0;
  s.loTipEnabled = f.tapered && f.differentSizes;
  s.xGroupShown = f.applyX != 0;
  s.dyGroupShown = f.applyY != 0;
  s.dxEnabled[0] = !f.dxPercMode, s.percEnabled[0] = f.dxPercMode != 0;
  s.dxEnabled[1] = !f.dxPercMode && !f.useSweep, s.percEnabled[1] = f.dxPercMode && !f.useSweep;
  s.sweepEnabled = f.useSweep != 0;
  s.extendedEnabled = ExtendedAllowed(project, fromOnFirstItem);
  // Clears the field itself, not just the control, so an option that can no longer be changed is
  // not stored as set.
  if (!s.extendedEnabled) f.extended = 0;
  return s;
}

// Call it after the edited value is in the fields. With neither taper nor different sizes, an
// upper root width of 10 sets all four widths to 10; with different sizes on, the lower pair keeps
// its own value.
void MirrorDBoxSize(DBoxFields& f, int control) {
  using namespace wizard_ids;
  // The arrays decay to pointers inside the tuples, so writes through up and lo land in the
  // dialog's fields, not in copies.
  for (auto [up, lo, root] : {std::tuple{f.upW, f.loW, kDbUpW0}, std::tuple{f.upH, f.loH, kDbUpH0}}) {
    // Relies on the numbering of the control ids: each tip directly follows its root, and the
    // lower root is four after the upper one. Renumbering them would mirror the wrong fields.
    const int upRoot = root, upTip = root + 1, loRoot = root + 4;
    if (control == upRoot) {
      if (!f.differentSizes) lo[0] = up[0];
      // The lower root must already have been updated by the line above, because its value is what
      // the lower tip receives.
      if (!f.tapered) up[1] = up[0], lo[1] = lo[0];
    } else if (control == upTip) {
      if (!f.differentSizes) lo[1] = up[1];
    } else if (control == loRoot) {
      if (!f.tapered) lo[1] = lo[0];
    }
  }
}

// Switching taper on changes nothing, so the tips start from their present values; switching it
// off overwrites them with the roots.
void OnDBoxTaperedToggled(DBoxFields& f) {
  if (f.tapered) return;
  f.upW[1] = f.upW[0], f.upH[1] = f.upH[0], f.loW[1] = f.loW[0], f.loH[1] = f.loH[0];
}

void OnDBoxDifferentToggled(DBoxFields& f) {
  if (f.differentSizes) return;
  for (int e = 0; e < 2; ++e) f.loW[e] = f.upW[e], f.loH[e] = f.upH[e];
}

// ---- aligned ---------------------------------------------------------------------------

AlignedFields AlignedToFields(const CSparWizard& w) {
  const CSpar &a = w.TemplateA, &b = w.TemplateB;
  AlignedFields f;
  f.name = w.Nome, f.sign = w.Sigla, f.straightX = a.STRAIGHT_X, f.comboTipoPosY = w.ComboTipoPosY;
  f.numSpars = w.NumSpars, f.sides = w.ModoSopraSotto, f.spacing = w.ModoSpacing;
  f.fromPercMode = a.DX_PERC, f.fromRef = a.TipoPosX, f.toPercMode = b.DX_PERC, f.toRef = b.TipoPosX;
  f.fromMM[0] = a.dxMM0, f.fromMM[1] = a.dxMM1, f.fromPerc[0] = a.dxPerc0 * 100.0, f.fromPerc[1] = a.dxPerc1 * 100.0;
  f.toMM[0] = b.dxMM0, f.toMM[1] = b.dxMM1, f.toPerc[0] = b.dxPerc0 * 100.0, f.toPerc[1] = b.dxPerc1 * 100.0;
  f.w[0] = a.xSizeMM0, f.w[1] = a.xSizeMM1, f.h[0] = a.ySizeMM0, f.h[1] = a.ySizeMM1;
  f.tapered = a.TAPERED, f.splitsHoles = a.SPLITS_HOLES, f.largeClip = a.LARGE_CLIP, f.applyY = w.ApplyYOffset;
  f.dy[0] = a.dyMM0, f.dy[1] = a.dyMM1, f.extended = a.EXTENDED;
  return f;
}

void FieldsToAligned(const AlignedFields& f, const CProgetto& project, const SectionCombo& from,
                     const SectionCombo& to, CSparWizard& w) {
  CSpar &a = w.TemplateA, &b = w.TemplateB;
  ReadRangeCombos(project, from, to, a);
  w.Nome = f.name, w.Sigla = f.sign, a.STRAIGHT_X = f.straightX, w.ComboTipoPosY = f.comboTipoPosY;
  // A negative number of spars is stored as zero.
  w.NumSpars = std::max(0, f.numSpars), w.ModoSopraSotto = f.sides, w.ModoSpacing = f.spacing;
  a.DX_PERC = f.fromPercMode, a.TipoPosX = f.fromRef, b.DX_PERC = f.toPercMode, b.TipoPosX = f.toRef;
  a.dxMM0 = f.fromMM[0], a.dxMM1 = f.fromMM[1], a.dxPerc0 = f.fromPerc[0] * 0.01, a.dxPerc1 = f.fromPerc[1] * 0.01;
  b.dxMM0 = f.toMM[0], b.dxMM1 = f.toMM[1], b.dxPerc0 = f.toPerc[0] * 0.01, b.dxPerc1 = f.toPerc[1] * 0.01;
  a.xSizeMM0 = Size(f.w[0]), a.xSizeMM1 = Size(f.w[1]), a.ySizeMM0 = Size(f.h[0]), a.ySizeMM1 = Size(f.h[1]);
  a.TAPERED = f.tapered, a.SPLITS_HOLES = f.splitsHoles, a.LARGE_CLIP = f.largeClip, w.ApplyYOffset = f.applyY;
  a.dyMM0 = f.dy[0], a.dyMM1 = f.dy[1], a.EXTENDED = f.extended;
}

AlignedStates UpdateAlignedStates(AlignedFields& f, const CProgetto& project, bool fromOnFirstItem) {
  AlignedStates s;
  s.snapShown = project.Coperture.GetSize() > 0;
  s.tipEnabled = f.tapered != 0;
  s.dyShown = f.applyY != 0;
  // Here the index selects the unit, 0 for millimetres and 1 for percent, and each flag covers
  // both ends. In the D-box and joiner states the index is the wing end instead.
  s.fromEnabled[0] = !f.fromPercMode, s.fromEnabled[1] = f.fromPercMode != 0;
  s.toEnabled[0] = !f.toPercMode, s.toEnabled[1] = f.toPercMode != 0;
  s.extendedEnabled = ExtendedAllowed(project, fromOnFirstItem);
  if (!s.extendedEnabled) f.extended = 0;
  return s;
}

// ---- joiners ---------------------------------------------------------------------------

JoinerFields JoinerToFields(const CSparWizard& w) {
  const CSpar& a = w.TemplateA;
  JoinerFields f;
  f.name = w.Nome, f.sign = w.Sigla, f.shape = a.TipoShape, f.tipoPosX = a.TipoPosX, f.dxPercMode = a.DX_PERC;
  f.ignoreTip = w.dxIgnoreTip, f.tapered = a.TAPERED;
  f.xSize[0] = a.xSizeMM0, f.xSize[1] = a.xSizeMM1, f.ySize[0] = a.ySizeMM0, f.ySize[1] = a.ySizeMM1;
  f.heightPerc[0] = a.ySizePerc0 * 100.0, f.heightPerc[1] = a.ySizePerc1 * 100.0;
  f.dxMM[0] = a.dxMM0, f.dxMM[1] = a.dxMM1, f.dxPerc[0] = a.dxPerc0 * 100.0, f.dxPerc[1] = a.dxPerc1 * 100.0;
  f.dy0 = a.dyMM0, f.angleFrontDeg = w.AngleFront / kDeg;
  f.applyAngleFront = w.ApplyAngleFront, f.leftAndRight = a.LEFT_AND_RIGHT, f.straightY = a.STRAIGHT_Y;
  return f;
}

void FieldsToJoiner(const JoinerFields& f, const CProgetto& project, const SectionCombo& from,
                    const SectionCombo& to, CSparWizard& w) {
  CSpar& a = w.TemplateA;
  ReadRangeCombos(project, from, to, a);
  w.Nome = f.name, w.Sigla = f.sign, a.TipoShape = f.shape, a.TipoPosX = f.tipoPosX, a.DX_PERC = f.dxPercMode;
  w.dxIgnoreTip = f.ignoreTip, a.TAPERED = f.tapered;
  a.xSizeMM0 = Size(f.xSize[0]), a.xSizeMM1 = Size(f.xSize[1]);
  a.ySizeMM0 = Size(f.ySize[0]), a.ySizeMM1 = Size(f.ySize[1]);
  // Keeps the height between 5 and 95 percent of the rib: a field of 100 is stored as 0.95 and one
  // of 2 as 0.05.
  a.ySizePerc0 = std::clamp(f.heightPerc[0] * 0.01, kLeastHeight, kMostJoinerHeight);
  a.ySizePerc1 = std::clamp(f.heightPerc[1] * 0.01, kLeastHeight, kMostJoinerHeight);
  double* mm[2] = {&a.dxMM0, &a.dxMM1};
  double* perc[2] = {&a.dxPerc0, &a.dxPerc1};
  for (int e = 0; e < 2; ++e) {
    // Needs the range read at the top, since its indexes choose the station. A missing station
    // gives chord 0, for which ReadSparX in millimetre mode falls back to the fraction 0.5.
    const CCentina* st = EndStation(project, a, e);
    const double chord = st ? st->Section.ChordMM : 0.0;
    ReadSparX(f.dxPercMode, f.dxMM[e], f.dxPerc[e], chord, *mm[e], *perc[e]);
  }
  a.dyMM0 = f.dy0, w.AngleFront = f.angleFrontDeg * kDeg;
  w.ApplyAngleFront = f.applyAngleFront, a.LEFT_AND_RIGHT = f.leftAndRight, a.STRAIGHT_Y = f.straightY;
  // Runs after the limits, so the tip takes the root's already corrected values. Positions are
  // left out: a joiner without taper may still lie at different places at its two ends.
  if (!a.TAPERED) a.xSizeMM1 = a.xSizeMM0, a.ySizeMM1 = a.ySizeMM0, a.ySizePerc1 = a.ySizePerc0;
}

JoinerStates UpdateJoinerStates(const JoinerFields& f, bool panelsJoiner) {
  JoinerStates s;
  // Limits the shape to the known 0 to 4 before it selects labels and rows. Shapes 1 and 3 have a
  // second size, and shape 4 uses the rib height share.
  const int shape = std::clamp(f.shape, 0, 4);
  s.xLabel = SparShapeXLabel(shape);
  s.yLabel = shape == 3 ? platform::LoadText(platform::text_id::kHolesYDiameterLabel)
                        : platform::LoadText(platform::text_id::kHolesHeightLabel);
  s.yRowShown = shape == 1 || shape == 3;
  s.heightShown = shape == 4;
  s.tipEnabled = f.tapered != 0;
  s.dxEnabled[0] = !f.dxPercMode, s.percEnabled[0] = f.dxPercMode != 0;
  s.dxEnabled[1] = !f.dxPercMode && !f.ignoreTip, s.percEnabled[1] = f.dxPercMode && !f.ignoreTip;
  // A panels joiner ties the angle to straightY and may also compute it; the half-wings joiner
  // ties it to its own option and leaves computeEnabled at its default.
  if (panelsJoiner) s.angleEnabled = s.computeEnabled = f.straightY != 0;
  else s.angleEnabled = f.applyAngleFront != 0;
  return s;
}

void OnJoinerTaperedToggled(JoinerFields& f) {
  if (f.tapered) return;
  f.xSize[1] = f.xSize[0], f.ySize[1] = f.ySize[0];
}

// The from list ends at firstPanel and the to list starts at the next panel, so any chosen range
// crosses the joint.
void ApplyJoinerPair(const CProgetto& project, int firstPanel, SectionCombo& from, SectionCombo& to) {
  const CPannelli& panels = project.Pannelli;
  FillPanelCombo(panels, from, 0, firstPanel, false, false);
  FillPanelCombo(panels, to, firstPanel + 1, -1, false, false);
  const int nf = static_cast<int>(from.items.size()), nt = static_cast<int>(to.items.size());
  // Picks the last but one from item and the second to item, one step away from the joint on
  // either side. With five from items index 3 is selected; a single item gives 0 and an empty list
  // -1.
  from.selected = nf >= 2 ? nf - 2 : nf - 1;
  to.selected = nt <= 2 ? nt - 1 : 1;
}

int PairHoldingRange(const SectionCombo& pairs, const CRangeElement& range) {
  if (pairs.items.empty()) return -1;
  for (int i = 0; i < static_cast<int>(pairs.items.size()); ++i) {
    const int first = pairs.items[static_cast<size_t>(i)].data;
    // A pair matches when the range starts at or before its first panel and ends beyond it. A
    // range from panel 1 to 2 skips the pair starting at 0 and matches the one starting at 1.
    // Without a match the first pair is used.
    if (range.IndPannelloFrom <= first && range.IndPannelloTo > first) return i;
  }
  return 0;
}

void SetNewJoinerRangeEnd(const CProgetto& project, CRangeElement& range) {
  const CPannelli& panels = project.Pannelli;
  if (range.IndPannelloFrom < 0 || range.IndPannelloFrom >= panels.GetSize()) return;
  range.IndPannelloTo = range.IndPannelloFrom;
  // Ends the range at the middle station of its starting panel: seven stations give index 3, a
  // single one gives 0.
  range.IndCentinaTo = panels.items[static_cast<size_t>(range.IndPannelloFrom)]->Centine.GetSize() / 2;
  // The ids have to follow the indexes just changed, or the two would name different stations.
  range.IdsFromIndexes(panels);
}

// ---- graphic input ---------------------------------------------------------------------

PickResult WizardPickX(WizardPickContext& c, PickMode mode, int control, const CSpar& templ, int end, double& mm,
                       double& perc) {
  const PreviewView view = ViewOfSelector(c.project, c.selector);
  if (!view.valid) return PickResult::NotPickable;
  const CRangeElement& range = c.working.TemplateA;
  const CCentina* station = nullptr;
  if (view.planform) station = EndStation(c.project, range, end);
  else if (RangeEndShown(view, range) == end) station = StationAt(c.project, view.panel, view.station);
  if (!station) return PickResult::NotPickable;
  CSpar spar;
  spar.CopyFrom(templ);
  // The template passed in may be TemplateB, whose own range is not filled from the dialog, so the
  // range of TemplateA is put on the copy.
  CopyRange(range, spar);
  const CPoint2D picked = c.viewer.PickedPoint;
  const double chord = station->Section.ChordMM;
  if (mode == PickMode::Apply) {
    // The planform's y runs against the chord: with the leading edge at 100, a pick at y 40 lies
    // 60 behind it. In a section view the picked x is used directly.
    const double x = view.planform ? station->Section.PlanLEY - picked.y : picked.x;
    mm = SparDxFromX(spar.TipoPosX, x, *station);
    // Both units are refreshed whichever mode is active, so they agree after a pick: 50 mm on a
    // chord of 200 gives 25 percent. A zero chord gives 0 instead of a division by zero.
    perc = chord > 0 ? mm / chord * 100.0 : 0.0;
    ValueBeep(c.beeper);
    return PickResult::Applied;
  }
  // Other fields still report that they can be picked, but only the focused one draws its mark.
  if (control != c.focused) return PickResult::Pickable;
  double x = 0.0;
  spar.ComputeEndX(c.project.Pannelli, *station, end, x);
  if (view.planform) {
    c.viewer.ShowHelpMarkPoint(station->GetSpanPosition(false), station->Section.PlanLEY - x, 0, 1, -kFar, kFar, -kFar,
                               kFar);
  } else {
    CPoint2D mean(x, 0.0);
    CElementGeometry::PointAtX(station->Section.MeanLine, x, mean);
    c.viewer.ShowHelpMarkPoint(x, mean.y, 0, 0, -kFar, kFar, -kFar, kFar);
  }
  return PickResult::Pickable;
}

namespace {

// The station picture of the range end, or null when another view is shown.
const CCentina* ShownEnd(WizardPickContext& c, int end) {
  const PreviewView view = ViewOfSelector(c.project, c.selector);
  if (RangeEndShown(view, c.working.TemplateA) != end) return nullptr;
  return StationAt(c.project, view.panel, view.station);
}

// A copy of a template over the wizard's range with its ends computed.
std::unique_ptr<CSpar> Prepared(WizardPickContext& c, const CSpar& spar) {
  auto probe = std::make_unique<CSpar>();
  probe->CopyFrom(spar);
  // The range must be in place before PrepareEnds, which works out the ends from it. Working on a
  // probe leaves the wizard's template unchanged.
  CopyRange(c.working.TemplateA, *probe);
  probe->PrepareEnds(c.project.Pannelli);
  return probe;
}

}  // namespace

PickResult WizardPickSize(WizardPickContext& c, PickMode mode, int control, CSpar& spar, int end, bool width,
                          double& value) {
  const CCentina* station = ShownEnd(c, end);
  if (!station) return PickResult::NotPickable;
  if (mode == PickMode::Apply) {
    // The raw distance goes into the field; the 0.5 mm minimum is applied later, when the fields
    // are stored in the wizard.
    value = c.viewer.PickedDistance;
    ValueBeep(c.beeper);
    return PickResult::Applied;
  }
  if (control != c.focused) return PickResult::Pickable;
  const auto prepared = Prepared(c, spar);
  CSpar& probe = *prepared;
  const CPoint2D ref = probe.GetRefPoint(c.project.Pannelli, *station, end, false);
  CPoint2D a, b;
  if (width) {
    probe.GetWidthMarks(ref, end, a, b);
    if (probe.TipoShape == static_cast<int>(SparShape::Circle))
      c.viewer.ShowHelpMarkPair(a.x, a.y, b.x, b.y, 0, 0, 0, 1, -kFar, kFar, -kFar, kFar);
    else
      c.viewer.ShowHelpMarkWithShape(a.x, a.y, b.x, b.y, 0, 1, -kFar, kFar, -kFar, kFar);
  } else {
    probe.GetHeightMarks(ref, end, a, b);
    // Depends on the order of the enum: InnerUpper and all later values count as snapped to a
    // surface, which swaps the two flags given to the mark.
    const bool snapped = probe.TipoPosY >= static_cast<int>(SparPosY::InnerUpper);
    c.viewer.ShowHelpMarkWithShape(a.x, a.y, b.x, b.y, snapped ? 1 : 0, snapped ? 0 : 1, -kFar, kFar, -kFar, kFar);
  }
  return PickResult::Pickable;
}

PickResult WizardPickProtrusion(WizardPickContext& c, PickMode mode, int control, CSpar& spar, int end,
                                bool upperSnap, double& value) {
  const CCentina* station = ShownEnd(c, end);
  if (!station) return PickResult::NotPickable;
  if (mode == PickMode::Apply) {
    // The side of the snapped surface gives the sign. For an upper snap, a distance of 5 at an
    // angle of pi/2 is stored as 5 and at -pi/2 as -5; a lower snap reverses both.
    value = PickedProtrusion(c.viewer.PickedDistance, c.viewer.PickedAngle, upperSnap);
    ValueBeep(c.beeper);
    return PickResult::Applied;
  }
  if (control != c.focused) return PickResult::Pickable;
  const auto prepared = Prepared(c, spar);
  CSpar& probe = *prepared;
  double x = 0.0;
  probe.ComputeEndX(c.project.Pannelli, *station, end, x);
  CPoint2D a, b;
  // Draws the value the field holds now, along the spar angle computed for this end, so the
  // probe's ends must be prepared first.
  ProtrusionMark(*station, x, probe.Ends().angle[end], value, upperSnap, a, b);
  c.viewer.ShowHelpMarkWithShape(a.x, a.y, b.x, b.y, 1, 0, -kFar, kFar, -kFar, kFar);
  return PickResult::Pickable;
}

PickResult WizardPickJoinerOffset(WizardPickContext& c, PickMode mode, int control, bool panelsJoiner,
                                  int jointPanel, double& value) {
  const PreviewView view = ViewOfSelector(c.project, c.selector);
  if (!view.valid || view.planform) return PickResult::NotPickable;
  CSpar& a = c.working.TemplateA;
  const CCentina* shown = StationAt(c.project, view.panel, view.station);
  if (!shown) return PickResult::NotPickable;
  const CCentina* reference = nullptr;
  if (panelsJoiner) {
    const CPannelli& panels = c.project.Pannelli;
    if (jointPanel < 0 || jointPanel >= panels.GetSize()) return PickResult::NotPickable;
    const int last = panels.items[static_cast<size_t>(jointPanel)]->Centine.GetSize() - 1;
    // A panels joiner accepts the offset only on the last station of the joint panel, whereas the
    // half-wings joiner needs the station at the start of its range.
    if (view.panel != jointPanel || view.station != last) return PickResult::NotPickable;
    reference = StationAt(c.project, a.IndPannelloFrom, a.IndCentinaFrom);
  } else if (RangeEndShown(view, a) != 0) {
    return PickResult::NotPickable;
  }
  CSpar probe;
  probe.CopyFrom(a);
  double x = 0.0;
  probe.ComputeEndX(c.project.Pannelli, *shown, 0, x);
  double base = 0.0;
  if (reference) {
    CPoint2D mean(x, 0.0);
    CElementGeometry::PointAtX(reference->Section.MeanLine, x, mean);
    // The panels joiner measures from the mean line of the range's first station, at the same x;
    // otherwise the base stays 0. With a base of 4, a pick at y 10 stores 6, and the mark adds the
    // base again to return to 10.
    base = mean.y;
  }
  if (mode == PickMode::Apply) {
    value = c.viewer.PickedPoint.y - base;
    ValueBeep(c.beeper);
    return PickResult::Applied;
  }
  if (control == c.focused) c.viewer.ShowHelpMarkPoint(x, value + base, 0, 1, -kFar, kFar, -kFar, kFar);
  return PickResult::Pickable;
}

}  // namespace wing_editors
