/*
 * Carries the spar dialog's values into a working CSpar and back, keeps the fields and the enabled
 * controls consistent, and runs the edit session and the graphic input. The pick functions for
 * points and measures first write the fields into the working spar, so scene and marks match what
 * is typed; an applied measure changes only the fields. Raw picks may lie outside the limits,
 * since FieldsToSpar applies them when it stores. The session finds its list entry by id and
 * copies the whole spar in either direction. Fields use percent and degrees, the spar fractions
 * and radians.
 */
#include "wing_editors/spar_dialog_logic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "project/progetto.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_size_limits.h"
#include "wing_editors/child_cad_viewer.h"
#include "wing_geometry/spar_wizards.h"

namespace wing_editors {

namespace {
constexpr double kDeg = std::numbers::pi / 180.0;
// A spar side is never stored smaller than this, so a typed 0 becomes 0.5 mm.
constexpr double kLeastSizeMM = 0.5;
// Fractions of the rib height. A shaped spar stops at 0.9, other shapes may take the full height.
constexpr double kLeastHeight = 0.05, kMostShapedHeight = 0.9, kMostHeight = 1.0;
constexpr double kMaxAngleDeg = 60.0;
// Below this chord a millimetre position gives no meaningful fraction.
constexpr double kShortestChordMM = 1.0;
constexpr double kMiddleOfChord = 0.5;
// A protrusion deeper than this lets the spar in from the side without a large clip.
constexpr double kDeepProtrusionMM = -1.0;
// A gap between the half wings up to this size counts as none, which absorbs rounding in the
// comparison.
constexpr double kNoHalfWingGapMM = 1e-7;
constexpr double kFar = 1e20;

// No spar outgrows the thickest wing the largest chord gives (20 %); over
// 100 mm is unusual.
constexpr double kMaxSparMM = 0.2 * wing_limits::kMaxWingChordMM, kUsualSparMM = 100.0;

double Limited(double deg) { return std::clamp(deg, -kMaxAngleDeg, kMaxAngleDeg); }
bool IsShaped(int shape) { return shape == static_cast<int>(SparShape::Shaped); }
// Relies on the snapped positions being the last ones of the enum; a new free position must be
// placed before InnerUpper.
bool Snapped(int tipoPosY) { return tipoPosY >= static_cast<int>(SparPosY::InnerUpper); }

// Replaces the first "%li" by hand, so a translated text without the mark is returned unchanged.
// "X %li" with 7 gives "X 7".
std::string WithNumber(int id, long n) {
  std::string text = platform::LoadText(id);
  const auto at = text.find("%li");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(n));
  return text;
}

}  // namespace

const SparFieldRanges& SparRanges() {
  // As the usual limit, infinity means that no value within the range counts as unusual.
  constexpr double kAny = std::numeric_limits<double>::infinity();
  // An angle means something within a quarter turn either way; a share of
  // the rib height or of the chord goes no further than the whole.
  static const SparFieldRanges ranges = {
      {0.0, kMaxSparMM, kUsualSparMM},
      {-wing_limits::kMaxWingChordMM, wing_limits::kMaxWingChordMM, wing_limits::kUsualWingChordMM},
      {-kMaxSparMM, kMaxSparMM, kUsualSparMM},
      {0.0, 100.0, kAny},
      {-100.0, 100.0, kAny},
      {-90.0, 90.0, kAny}};
  return ranges;
}

const std::vector<platform::FieldRange>& SparDialogRanges() {
  using namespace spar_ids;
  // These ranges bound what may be typed and are wider than what is stored: a height of 2 % is
  // accepted here, but FieldsToSpar raises it to 5 %.
  const SparFieldRanges& r = SparRanges();
  static const std::vector<platform::FieldRange> ranges = {
      {kXSize0, r.size},         {kXSize1, r.size},         {kYSize0, r.size},       {kYSize1, r.size},
      {kHeight0, r.shareOfRib},  {kHeight1, r.shareOfRib},  {kDx0, r.alongChord},    {kDx1, r.alongChord},
      {kPerc0, r.shareOfChord},  {kPerc1, r.shareOfChord},  {kDy0, r.overChord},     {kDy1, r.overChord},
      {kAngle0, r.angle},        {kAngle1, r.angle},        {kSweep, r.angle}};
  return ranges;
}

// Keeps millimetres and fraction in step, with the mode saying which one was typed. At chord 200,
// 30 % gives 0.3 and 60 mm, and 60 mm gives 0.3.
void ReadSparX(int dxPercMode, double fieldMM, double fieldPerc, double chord, double& dxMM, double& dxPerc) {
  if (dxPercMode) {
    dxPerc = fieldPerc * 0.01;
    dxMM = dxPerc * chord;
  } else {
    dxMM = fieldMM;
    // On a chord of 1 mm or less, or a missing station passed as chord 0, the typed millimetres
    // are kept and the fraction falls back to 0.5.
    dxPerc = chord > kShortestChordMM ? dxMM / chord : kMiddleOfChord;
  }
}

SparFields SparToFields(const CSpar& s) {
  SparFields f;
  f.name = s.Nome, f.sign = s.Sigla, f.shape = s.TipoShape;
  f.xSize[0] = s.xSizeMM0, f.xSize[1] = s.xSizeMM1, f.ySize[0] = s.ySizeMM0, f.ySize[1] = s.ySizeMM1;
  f.heightPerc[0] = s.ySizePerc0 * 100.0, f.heightPerc[1] = s.ySizePerc1 * 100.0;
  f.tapered = s.TAPERED, f.leftAndRight = s.LEFT_AND_RIGHT, f.tipoPosX = s.TipoPosX, f.dxPercMode = s.DX_PERC;
  f.dxMM[0] = s.dxMM0, f.dxMM[1] = s.dxMM1, f.dxPerc[0] = s.dxPerc0 * 100.0, f.dxPerc[1] = s.dxPerc1 * 100.0;
  // The dialog shows the sweep with the opposite sign to the stored one; FieldsToSpar and
  // PickSparSweep must turn it the same way.
  f.useSweep = s.USE_SWEEP_ANGLE, f.sweepDeg = -s.SweepAngle / kDeg;
  f.straightX = s.STRAIGHT_X, f.tipoPosY = s.TipoPosY, f.straightY = s.STRAIGHT_Y;
  f.dyMM[0] = s.dyMM0, f.dyMM[1] = s.dyMM1, f.tipoAngle = s.TipoAngle;
  f.angleDeg[0] = s.Angle0 / kDeg, f.angleDeg[1] = s.Angle1 / kDeg;
  f.washout = s.ASSUMES_WASHOUT_ANGLE, f.largeClip = s.LARGE_CLIP, f.extended = s.EXTENDED;
  f.phantom = s.PHANTOM, f.splitsHoles = s.SPLITS_HOLES;
  return f;
}

void FieldsToSpar(const SparFields& f, const CProgetto& project, const SectionCombo& from, const SectionCombo& to,
                  CSpar& s) {
  // The range must be read first: the end stations below, and with them the chords, are looked up
  // from the panel and rib indices it stores.
  ReadRangeCombos(project, from, to, s);
  s.Nome = f.name, s.Sigla = f.sign, s.TipoShape = f.shape, s.TAPERED = f.tapered, s.LEFT_AND_RIGHT = f.leftAndRight;
  s.TipoPosX = f.tipoPosX, s.DX_PERC = f.dxPercMode, s.USE_SWEEP_ANGLE = f.useSweep, s.STRAIGHT_X = f.straightX;
  s.TipoPosY = f.tipoPosY, s.STRAIGHT_Y = f.straightY, s.TipoAngle = f.tipoAngle, s.ASSUMES_WASHOUT_ANGLE = f.washout;
  s.LARGE_CLIP = f.largeClip, s.EXTENDED = f.extended, s.PHANTOM = f.phantom, s.SPLITS_HOLES = f.splitsHoles;
  // The limit depends on the shape: 97 % is stored as 0.9 for a shaped spar and as 0.97 for the
  // others.
  const double most = IsShaped(f.shape) ? kMostShapedHeight : kMostHeight;
  const CCentina* ends[2] = {StationAt(project, s.IndPannelloFrom, s.IndCentinaFrom),
                             StationAt(project, s.IndPannelloTo, s.IndCentinaTo)};
  // The spar keeps root and tip in separate members, so these pointer pairs let one loop treat
  // both; index 0 is the root in each.
  double* xs[2] = {&s.xSizeMM0, &s.xSizeMM1};
  double* ys[2] = {&s.ySizeMM0, &s.ySizeMM1};
  double* hs[2] = {&s.ySizePerc0, &s.ySizePerc1};
  double* dxs[2] = {&s.dxMM0, &s.dxMM1};
  double* ps[2] = {&s.dxPerc0, &s.dxPerc1};
  double* dys[2] = {&s.dyMM0, &s.dyMM1};
  double* as[2] = {&s.Angle0, &s.Angle1};
  for (int e = 0; e < 2; ++e) {
    *xs[e] = std::max(std::fabs(f.xSize[e]), kLeastSizeMM);
    *ys[e] = std::max(std::fabs(f.ySize[e]), kLeastSizeMM);
    *hs[e] = std::clamp(f.heightPerc[e] * 0.01, kLeastHeight, most);
    // An end whose station is not found gets chord 0; ReadSparX handles that without dividing.
    const double chord = ends[e] ? ends[e]->Section.ChordMM : 0.0;
    ReadSparX(f.dxPercMode, f.dxMM[e], f.dxPerc[e], chord, *dxs[e], *ps[e]);
    *dys[e] = f.dyMM[e];
    *as[e] = Limited(f.angleDeg[e]) * kDeg;
  }
  // Limits first, then turns the sign and converts: a field of 70 is stored as -60 degrees in
  // radians.
  s.SweepAngle = -Limited(f.sweepDeg) * kDeg;
  // Without taper the tip takes the root's sizes. This comes after the loop, which would otherwise
  // overwrite them with the tip fields. Positions and angles still differ per end.
  if (!s.TAPERED) s.xSizeMM1 = s.xSizeMM0, s.ySizeMM1 = s.ySizeMM0, s.ySizePerc1 = s.ySizePerc0;
}

std::string SparShapeXLabel(int shape) {
  static const int labels[] = {platform::text_id::kSize, platform::text_id::kHolesWidthLabel,
                               platform::text_id::kDiameter, platform::text_id::kHolesXDiameterLabel,
                               platform::text_id::kHolesWidthLabel};
  // The clamp keeps an unexpected shape number inside the table: 7 gets the label of shape 4.
  return platform::LoadText(labels[std::clamp(shape, 0, 4)]);
}

// Besides filling the states it corrects fields that contradict each other, so the caller must
// show f again afterwards. The order counts: the position is settled first, then the angle kind,
// and only then the states that depend on them.
SparControlStates UpdateSparControlStates(SparFields& f, const CProgetto& project, bool fromOnFirstItem) {
  SparControlStates st;
  const int shape = std::clamp(f.shape, 0, 4);
  st.xLabel = SparShapeXLabel(shape);
  st.yRowShown = shape == 1 || shape == 3;
  st.yLabel = shape == 3 ? platform::LoadText(platform::text_id::kHolesYDiameterLabel)
                         : platform::LoadText(platform::text_id::kHolesHeightLabel);
  st.tipYEnabled = st.yRowShown && f.tapered;
  st.tipXEnabled = st.tipHeightEnabled = f.tapered != 0;
  const bool sheetings = project.Coperture.GetSize() > 0;
  st.innerSnapEnabled = sheetings;
  // Without sheetings there is no inner surface to snap to, so 2 becomes 4 and 3 becomes 5, which
  // keeps the upper or lower side. This must precede the snapped test.
  if (!sheetings && (f.tipoPosY == 2 || f.tipoPosY == 3)) f.tipoPosY += 2;
  const bool snapped = Snapped(f.tipoPosY);
  st.dyLabel =
      snapped ? platform::LoadText(platform::text_id::kProtude) : platform::LoadText(platform::text_id::kDistanceY);
  st.alignedEnabled = snapped;
  st.givenEnabled = !snapped;
  // Aligned needs a snapped spar and Given a free one. A choice that no longer fits falls back to
  // 0 before the angle and washout states are derived from it.
  if (f.tipoAngle == static_cast<int>(SparAngle::Aligned) && !snapped) f.tipoAngle = 0;
  if (f.tipoAngle == static_cast<int>(SparAngle::Given) && snapped) f.tipoAngle = 0;
  st.washoutEnabled = f.tipoAngle == static_cast<int>(SparAngle::Given);
  st.heightShown = IsShaped(shape);
  st.angleEnabled = f.tipoAngle == static_cast<int>(SparAngle::Given);
  // In either mode one of the two X columns is open at the root. At the tip both close when a
  // sweep angle is used.
  st.dxEnabled[0] = !f.dxPercMode, st.percEnabled[0] = f.dxPercMode != 0;
  st.dxEnabled[1] = !f.dxPercMode && !f.useSweep, st.percEnabled[1] = f.dxPercMode && !f.useSweep;
  st.sweepEnabled = f.useSweep != 0;
  // Only the root protrusion decides. At 0 or -0.5 the large clip is forced and its box locked; at
  // -1 or deeper the user's choice stays.
  if (snapped && f.dyMM[0] > kDeepProtrusionMM) {
    f.largeClip = 1;
    st.largeClipEnabled = false;
  }
  st.leftRightShown = IsShaped(shape) && fromOnFirstItem;
  st.straightYEnabled = !snapped;
  // A snapped spar follows the surface, so the straight option is cleared as well as disabled;
  // otherwise a hidden choice would still be stored.
  if (snapped) f.straightY = 0;
  if (IsShaped(shape))
    for (double& h : f.heightPerc) h = std::min(h, kMostShapedHeight * 100.0);
  // With no gap between the half wings, or a spar that does not start at the first item, there is
  // nothing to extend into, so the option is cleared and locked. A shaped spar on both sides has
  // it forced on instead.
  if (project.DistanzaFraSemialiMM <= kNoHalfWingGapMM || !fromOnFirstItem) {
    st.extendedEnabled = false;
    f.extended = 0;
  } else if (f.leftAndRight && IsShaped(shape)) {
    st.extendedEnabled = false;
    f.extended = 1;
  } else {
    st.extendedEnabled = true;
  }
  return st;
}

void OnSparTaperedToggled(SparFields& f) {
  // Turning taper off copies the root to the tip at once, so the fields show what FieldsToSpar
  // will store. Turning it on keeps the tip values as a start.
  if (f.tapered) return;
  f.xSize[1] = f.xSize[0], f.ySize[1] = f.ySize[0], f.heightPerc[1] = f.heightPerc[0];
}

void OnSparShapeChanged(SparFields& f) {
  if (!IsShaped(f.shape)) return;
  // A height too large for a shaped spar restarts at 50 %. Call this before
  // UpdateSparControlStates, which cuts 95 down to 90; after that the test here no longer holds.
  for (double& h : f.heightPerc)
    if (h > kMostShapedHeight * 100.0) h = 50.0;
}

void OnSparPosXChanged(SparFields& f) {
  // From MaxThickness on the offset counts from another reference, so the old distance would be
  // meaningless and starts at 0. The earlier positions keep their values.
  if (f.tipoPosX < static_cast<int>(SparPosX::MaxThickness)) return;
  f.dxMM[0] = f.dxMM[1] = f.dxPerc[0] = f.dxPerc[1] = 0.0;
}

// The same field is a distance for a free spar and a protrusion for a snapped one, so the old
// number is dropped. The resulting 0 also makes UpdateSparControlStates force the large clip on a
// snapped spar.
void OnSparSnapClicked(SparFields& f) { f.dyMM[0] = f.dyMM[1] = 0.0; }

// ---- session ---------------------------------------------------------------------------

SparEditSession::SparEditSession(CProgetto& project, int index) : project_(project) {
  CSpars& spars = project.Spars;
  // A new spar joins the list at once, with its name, sign and range set before the copy is added.
  // The working spar then takes the id of the added entry, since every later lookup goes by id.
  if (index == -1) {
    const int next = spars.MaxId() + 1;
    working_.Nome = WithNumber(platform::text_id::kNewSparName, next);
    working_.Sigla = WithNumber(platform::text_id::kNewSparSign, next);
    SetWholeWingRange(project, working_);
    CSpar* added = spars.AddCopy(working_);
    working_.Id = added->Id;
    isNew_ = valid_ = true;
    return;
  }
  // Negative numbers other than -1 and indices past the end leave the session invalid; callers
  // must check that before using it.
  if (index < 0 || index >= spars.GetSize()) return;
  working_.CopyFrom(*spars.items[static_cast<size_t>(index)]);
  // Only an existing spar needs a backup, because cancelling a new one removes it.
  backup_.CopyFrom(working_);
  valid_ = true;
}

CSpar* SparEditSession::Listed() const { return project_.Spars.FindById(working_.Id); }

int SparEditSession::Index() const { return project_.Spars.IndexOfId(working_.Id); }

void SparEditSession::UpdatePreview() {
  CSpar* listed = Listed();
  if (!listed) return;
  listed->CopyFrom(working_);
  project_.Spars.ApplyAll(true);
  // The wizards are checked after all spars have been applied, and the entry is searched again
  // after both passes instead of trusting the earlier pointer. Its computed values then replace
  // those of the working spar.
  project_.SparWizards.CheckAll();
  if ((listed = Listed())) working_.CopyFrom(*listed);
}

// Writes the list entry only; unlike UpdatePreview, nothing is recomputed here.
void SparEditSession::Ok() {
  if (CSpar* listed = Listed()) listed->CopyFrom(working_);
}

// A new spar is removed by id, an existing one gets its backup. The wing is not recomputed here.
void SparEditSession::Cancel() {
  if (isNew_) {
    project_.Spars.RemoveById(working_.Id);
    return;
  }
  if (CSpar* listed = Listed()) listed->CopyFrom(backup_);
}

// ---- graphic input ----------------------------------------------------------------------

namespace {

// Fields first, scene second: the shown end depends on the range that FieldsToSpar has just
// stored, and the marks read the working spar.
ShownRangeEnd SceneOf(SparPickContext& c) {
  FieldsToSpar(c.fields, c.project, c.from, c.to, c.working);
  return ShownEndOf(c.project, c.selector, c.working);
}

const CCentina* EndStation(SparPickContext& c, int end) { return RangeEndStation(c.project, c.working, end); }

// Matches outlines to the station by the key in their work data; outlines without such data are
// passed over.
bool HasOutlineAt(const CSpar& s, const CCentina& station) {
  for (int i = 0; i < s.SectionOutlines.GetCount(); ++i) {
    const CEntityWork* w = s.SectionOutlines.GetAt(i)->FindWork();
    if (w && w->stationKey == station.GetId()) return true;
  }
  return false;
}

int EndOfField(int control, int root, int tip) { return control == root ? 0 : control == tip ? 1 : -1; }

}  // namespace

PickResult SparPickPoint(SparPickContext& c, PickMode mode, int control) {
  using namespace spar_ids;
  const bool apply = mode == PickMode::Apply;
  const bool focused = control == c.focused;
  const ShownRangeEnd scene = SceneOf(c);
  if (!scene.view.valid) return PickResult::NotPickable;
  const CPannelli& panels = c.project.Pannelli;
  CSpar& s = c.working;
  const CPoint2D picked = c.viewer.PickedPoint;
  if (scene.view.planform) {
    if (control == kFrom || control == kTo || control == kSelector) return PickRangeOrSelector(c, mode, control);
    // Millimetre and percent fields share one pick, so either control of an end leads to the same
    // point.
    int end = EndOfField(control, kDx0, kDx1);
    if (end < 0) end = EndOfField(control, kPerc0, kPerc1);
    if (end < 0) return PickResult::NotPickable;
    const CCentina* station = EndStation(c, end);
    if (!station) return PickResult::NotPickable;
    if (apply) {
      // PlanLEY minus the picked y is the distance behind the leading edge; SparDxFromX turns it
      // into the offset from the reference that TipoPosX selects.
      const double dist = SparDxFromX(s.TipoPosX, station->Section.PlanLEY - picked.y, *station);
      c.fields.dxMM[end] = dist;
      // Both columns are filled whatever the mode, so they agree: 60 mm on a chord of 200 shows as
      // 30 %. A zero chord gives 0 instead of a division.
      c.fields.dxPerc[end] = station->Section.ChordMM > 0 ? dist / station->Section.ChordMM * 100.0 : 0.0;
      ValueBeep(c.beeper);
      return PickResult::Applied;
    }
    if (focused) {
      double x = 0.0;
      s.ComputeEndX(panels, *station, end, x);
      c.viewer.ShowHelpMarkPoint(station->GetSpanPosition(false), station->Section.PlanLEY - x, 0, 1, -kFar, kFar,
                                 -kFar, kFar);
    }
    return PickResult::Pickable;
  }
  if (!scene.station) return PickResult::NotPickable;
  const int end = scene.end;
  const CCentina& station = *scene.station;
  const bool xField = control == (end == 0 ? kDx0 : kDx1) || control == (end == 0 ? kPerc0 : kPerc1);
  // For a snapped spar the same control holds a protrusion, which SparPickMeasure handles as a
  // distance.
  const bool yField = control == (end == 0 ? kDy0 : kDy1) && !Snapped(s.TipoPosY);
  if (!xField && !yField) return PickResult::NotPickable;
  if (apply) {
    // One point sets the X offset and, for a spar on the chord or mean line, the Y offset too,
    // whichever of the two fields was picked.
    const double dist = SparDxFromX(s.TipoPosX, picked.x, station);
    c.fields.dxMM[end] = dist;
    c.fields.dxPerc[end] = station.Section.ChordMM > 0 ? dist / station.Section.ChordMM * 100.0 : 0.0;
    if (s.TipoPosY == static_cast<int>(SparPosY::ChordLine)) c.fields.dyMM[end] = picked.y;
    if (s.TipoPosY == static_cast<int>(SparPosY::MeanLine)) {
      CPoint2D mean;
      // The offset counts from the mean line at the picked x: a pick at height 4 over a mean line
      // at 2.5 gives 1.5. Where the line has no point at that x, the height itself is used.
      c.fields.dyMM[end] =
          CElementGeometry::PointAtX(station.Section.MeanLine, picked.x, mean) ? picked.y - mean.y : picked.y;
    }
    ValueBeep(c.beeper);
    return PickResult::Applied;
  }
  if (focused) {
    const CPoint2D ref = s.GetRefPoint(panels, station, end, false);
    if (xField) {
      c.viewer.ShowHelpMarkPoint(ref.x, ref.y, 0, 0, -kFar, kFar, -kFar, kFar);
    } else {
      // Adds back what the pick took off, so the mark lies at the spar's real height. For the
      // chord line the height is already the offset.
      const double mean = s.TipoPosY == static_cast<int>(SparPosY::MeanLine)
                              ? s.GetMeanLineY(panels, station, end)
                              : 0.0;
      c.viewer.ShowHelpMarkPoint(ref.x, (end == 0 ? s.dyMM0 : s.dyMM1) + mean, 0, 0, -kFar, kFar, -kFar, kFar);
    }
  }
  return PickResult::Pickable;
}

PickResult SparPickMeasure(SparPickContext& c, PickMode mode, int control) {
  using namespace spar_ids;
  const bool apply = mode == PickMode::Apply;
  const bool focused = control == c.focused;
  const ShownRangeEnd scene = SceneOf(c);
  if (!scene.view.valid) return PickResult::NotPickable;
  const CPannelli& panels = c.project.Pannelli;
  CSpar& s = c.working;
  const CChildCadViewer& v = c.viewer;
  if (scene.view.planform)
    return control == kSweep ? PickSparSweep(c, mode, focused, s, c.fields.sweepDeg) : PickResult::NotPickable;
  if (!scene.station) return PickResult::NotPickable;
  const int end = scene.end;
  const CCentina& station = *scene.station;
  enum class Field { None, XSize, YSize, Protrusion, Angle } field = Field::None;
  // Only controls of the shown end match. A Y offset counts as a protrusion only if the spar is
  // snapped and has an outline in this rib.
  if (control == (end == 0 ? kXSize0 : kXSize1)) field = Field::XSize;
  else if (control == (end == 0 ? kYSize0 : kYSize1)) field = Field::YSize;
  else if (control == (end == 0 ? kDy0 : kDy1) && Snapped(s.TipoPosY) && HasOutlineAt(s, station))
    field = Field::Protrusion;
  else if (control == (end == 0 ? kAngle0 : kAngle1)) field = Field::Angle;
  if (field == Field::None) return PickResult::NotPickable;
  if (apply) {
    switch (field) {
      // Sizes and angles are taken as measured; the minimum size and the 60 degree limit come with
      // the next FieldsToSpar.
      case Field::XSize: c.fields.xSize[end] = v.PickedDistance; break;
      case Field::YSize: c.fields.ySize[end] = v.PickedDistance; break;
      case Field::Angle: c.fields.angleDeg[end] = PickedAngleDegrees(v.PickedAngle); break;
      case Field::Protrusion:
        // Positions 2 and 4 are the inner and outer snaps to the upper surface; the mark below
        // must use the same test.
        c.fields.dyMM[end] = PickedProtrusion(v.PickedDistance, v.PickedAngle, s.TipoPosY == 2 || s.TipoPosY == 4);
        break;
      case Field::None: break;
    }
    ValueBeep(c.beeper);
    return PickResult::Applied;
  }
  if (!focused) return PickResult::Pickable;
  // Runs before the marks because Ends() supplies the spar's angle for the protrusion.
  s.PrepareEnds(panels);
  const CPoint2D ref = s.GetRefPoint(panels, station, end, false);
  CPoint2D a, b;
  switch (field) {
    case Field::XSize:
      s.GetWidthMarks(ref, end, a, b);
      if (s.TipoShape == static_cast<int>(SparShape::Circle))
        c.viewer.ShowHelpMarkPair(a.x, a.y, b.x, b.y, 0, 0, 0, 1, -kFar, kFar, -kFar, kFar);
      else
        c.viewer.ShowHelpMarkWithShape(a.x, a.y, b.x, b.y, 0, 1, -kFar, kFar, -kFar, kFar);
      break;
    case Field::YSize:
      s.GetHeightMarks(ref, end, a, b);
      c.viewer.ShowHelpMarkWithShape(a.x, a.y, b.x, b.y, Snapped(s.TipoPosY) ? 1 : 0, Snapped(s.TipoPosY) ? 0 : 1,
                                     -kFar, kFar, -kFar, kFar);
      break;
    case Field::Protrusion:
      ProtrusionMark(station, ref.x, s.Ends().angle[end], end == 0 ? s.dyMM0 : s.dyMM1,
                     s.TipoPosY == 2 || s.TipoPosY == 4, a, b);
      c.viewer.ShowHelpMarkWithShape(a.x, a.y, b.x, b.y, 1, 0, -kFar, kFar, -kFar, kFar);
      break;
    case Field::Angle:
      c.viewer.ShowHelpMarkAngles(ref.x, ref.y, 0.0, c.fields.angleDeg[end], 0, 0, -kMaxAngleDeg, kMaxAngleDeg);
      break;
    case Field::None: break;
  }
  return PickResult::Pickable;
}

PickResult PickSparSweep(PreviewPickContext& c, PickMode mode, bool focused, CSpar& spar, double& sweepDeg) {
  if (mode == PickMode::Apply) {
    // A picked angle of 10 degrees gives a field of -10, which FieldsToSpar stores as +10. The
    // mark turns the sign back, so the handle stays where it was dropped.
    sweepDeg = -PickedAngleDegrees(c.viewer.PickedAngle);
    ValueBeep(c.beeper);
    return PickResult::Applied;
  }
  // The handle sits at the spar's root. If the range gives no station there, no mark is drawn but
  // the field remains pickable.
  if (focused)
    if (const CCentina* root = StationAt(c.project, spar.IndPannelloFrom, spar.IndCentinaFrom)) {
      double x = 0.0;
      spar.ComputeEndX(c.project.Pannelli, *root, 0, x);
      c.viewer.ShowHelpMarkAngles(root->GetSpanPosition(false), root->Section.PlanLEY - x, 0.0, -sweepDeg, 0, 1,
                                  -kMaxAngleDeg, kMaxAngleDeg);
    }
  return PickResult::Pickable;
}

double PickedProtrusion(double distance, double angle, bool upperSnap) {
  // Positive means out of the rib. An upward distance of 2 is +2 at the upper surface and -2 at
  // the lower; an exactly horizontal direction does not count as upwards.
  const bool upwards = angle > 0.0 && angle < std::numbers::pi;
  return upperSnap != upwards ? -distance : distance;
}

void ProtrusionMark(const CCentina& station, double x, double angle, double protrusion, bool upperSnap, CPoint2D& a,
                    CPoint2D& b) {
  CPoint2D hi(x, 0.0), lo(x, 0.0);
  CElementGeometry::IntersectVerticalAtX(station.Section.Outline, x, hi, lo);
  a = upperSnap ? hi : lo;
  // Outwards is up at the upper surface and down at the lower. With angle 0, a lower surface at -6
  // and a protrusion of 2, the end point is at -8; a tilted spar turns the line with it.
  const double out = upperSnap ? protrusion : -protrusion;
  b = CPoint2D(a.x - out * std::sin(angle), a.y + out * std::cos(angle));
}

}  // namespace wing_editors
