// The geometry passes of a wing panel and of the panel list: end sections,
// their placement, the stations' sections, the rib tilts at the joints, the
// customised ribs and the stations' 3D outlines.

#include <algorithm>
#include <cmath>
#include <limits>

#include "drawing/block_reference.h"
#include "drawing/entity_map_transform.h"
#include "drawing/entity_transforms.h"
#include "drawing/linear_tolerance.h"
#include "geometry/matrix2d.h"
#include "platform/file_utilities.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "wing/panel_section.h"
#include "wing/project_options.h"
#include "wing/section_pickers.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"
#include "wing/wing_tip_placement.h"

namespace {

// Plan coordinates closer than this count as equal, and a divisor smaller than this counts as
// zero.
constexpr double kTinyValue = 1e-7;
// Ribs of neighbouring panels closer than this along the span stand at one joint.
constexpr double kCoincidentRibsMM = 1.0;

// Length of the straight line between the station's LE and TE points in plan. An infinite or NaN
// result becomes the largest double, so that a comparison with the minimal chord has a defined
// outcome.
double PlanChord(const CCentina& station) {
  const double c = std::hypot(station.PuntoTE.x - station.PuntoLE.x, station.PuntoTE.y - station.PuntoLE.y);
  return std::isfinite(c) ? c : std::numeric_limits<double>::max();
}

}  // namespace

// CurvaTE is drawn from root to tip and CurvaLE from tip to root, so the two can be joined head to
// tail into one loop; FitPlanCurves and BuildPlanOutline rely on these directions.
void CPannello::BuildPlanLines() {
  if (IS_WINGTIP) {
    BuildWingTipPlanLines(*this);
    BuildPlanOutline();
    return;
  }
  CurvaTE.Reset(false, false);
  CurvaLE.Reset(false, false);
  CurvaTE.StartPolyline(CPoint2D(xInizioMM, yTEInizioMM));
  CurvaTE.AddVertex(CPoint2D(xFineMM, yTEFineMM));
  CurvaLE.StartPolyline(CPoint2D(xFineMM, yLEFineMM));
  CurvaLE.AddVertex(CPoint2D(xInizioMM, yLEInizioMM));
  BuildPlanOutline();
}

// Goes round the panel once: along the TE from root to tip, across to the LE, back along the LE
// and across to the TE at the root. PlanOutline is emptied first, so it stays empty when an edge
// is neither polyline nor spline.
void CPannello::BuildPlanOutline() {
  PlanOutline.Reset(false, false);
  // The edges must meet the panel's corner values before they are copied, otherwise the corner
  // vertices added below would leave steps in the loop.
  FitPlanCurves();
  CQvxCurve loop;
  loop.CopyFrom(CurvaTE);
  // The copy is flattened; CurvaTE itself stays a spline.
  if (loop.GetKind() == drawing::kKindSpline) loop.ConvertToPolyline();
  if (loop.GetKind() != drawing::kKindPolyline) return;
  loop.AddVertex(CPoint2D(xFineMM, yLEFineMM));
  const int le = CurvaLE.GetKind();
  if (le != drawing::kKindPolyline && le != drawing::kKindSpline) return;
  CQvxCurve leading;
  leading.CopyFrom(CurvaLE);
  leading.ConvertToPolyline();
  if (leading.GetCurve() && loop.GetCurve()) {
    GeoCurvePtr joined = CopyCurve(loop.GetCurve());
    drawing::AppendCurve(leading.GetCurve(), joined.get());
    loop.SetPolylineCurve(std::move(joined));
  }
  loop.AddVertex(CPoint2D(xInizioMM, yTEInizioMM));
  loop.UpdateBounds();
  PlanAreaMM2 = PlanOutline.MakeRegion(loop, false, false, 0) ? PlanOutline.GetArea() : 0.0;
}

namespace {

bool Differs(double a, double b) { return std::fabs(a - b) > kTinyValue; }

}  // namespace

// Fits both edges to the panel's corner values in three steps: shift the root end into place,
// stretch along the span about the root, then shear the tip end to its y. A later step keeps what
// the earlier ones set, so the order matters. With a panel from 0 to 500 and an edge from 10 to
// 410, the shift gives 0 to 400 and the stretch is 500 / 400 = 1.25.
void CPannello::FitPlanCurves() {
  struct Edge {
    CQvxCurve& curve;
    int rootEnd;     // the end at the root: 1 for the leading edge, which runs tip to root
    double rootY, tipY;
  };
  for (Edge e : {Edge{CurvaLE, 1, yLEInizioMM, yLEFineMM}, Edge{CurvaTE, 0, yTEInizioMM, yTEFineMM}}) {
    if (!e.curve.GetCurve()) continue;
    CPoint2D root, tip;
    if (!e.curve.GetEndPoint(e.rootEnd, root)) continue;
    if (Differs(root.x, xInizioMM) || Differs(root.y, e.rootY))
      drawing::TranslateEntity(e.curve, xInizioMM - root.x, e.rootY - root.y);
    // The shift has moved the curve, so both ends are read again before the stretch is worked out.
    if (!e.curve.GetEndPoint(1 - e.rootEnd, tip) || !e.curve.GetEndPoint(e.rootEnd, root)) continue;
    // An edge whose ends share one x has no span to stretch and would divide by zero.
    if (Differs(tip.x, xFineMM) && std::fabs(tip.x - root.x) > kTinyValue)
      drawing::ScaleXYEntity(e.curve, CPoint2D(xInizioMM, 0.0), LunghezzaMM / (tip.x - root.x), 1.0);
    if (!e.curve.GetEndPoint(1 - e.rootEnd, tip)) continue;
    if (Differs(tip.y, e.tipY)) ShearTipEnd(e.curve, e.tipY - tip.y);
  }
}

// The shear's axis is the root, so the root end stays and the y shift grows linearly to dy at the
// tip. With dy = 20 on a 400 mm panel the slope is 0.05, and a point at half span moves by 10.
void CPannello::ShearTipEnd(CQvxCurve& curve, double dy) const {
  CMatrix2D shear;
  shear.ShearY(xInizioMM, std::atan2(dy, xFineMM - xInizioMM));
  drawing::TransformEntity(curve, shear);
}

// Counterpart of ShearTipEnd with the axis at the tip. The root lies on the negative side of that
// axis, hence -dy: a distance of -400 times a slope of -20 / 400 moves the root by +20.
void CPannello::ShearRootEnd(CQvxCurve& curve, double dy) const {
  CMatrix2D shear;
  shear.ShearY(xFineMM, std::atan2(-dy, xFineMM - xInizioMM));
  drawing::TransformEntity(curve, shear);
}

// First pass. It needs the panels in list order, because a root section after the first is a copy
// of the previous panel's tip section. An airfoil without a name leaves its section not Valid but
// still counts as success; CompleteTipSection fills that gap later.
int CPannello::BuildEndSections(int index) {
  RootSection.ResetOutline();
  TipSection.ResetOutline();
  for (auto& station : Centine.items) {
    station->Section.ResetOutline();
    station->Section.owner = this;
  }
  if (!owner) return 0;
  int root = 1;
  if (index == 0)
    root = RootSection.BuildAirfoilOutline(ProfiloInizio, GetRootChord(), 0.0);
  else if (index > 0 && index <= owner->GetSize())
    root = RootSection.CopyShapeFrom(owner->items[index - 1]->TipSection);
  if (IS_WINGTIP) return 1;
  double chord = GetTipChord(), fraction = 1.0;
  const double minimal = CurrentWingSettings().PannelloMinimalChordMM;
  // Too short a chord gives no usable outline, so the last station stands in for the tip with its
  // plan chord and its fraction of the span. A fraction of 0.95 on a 400 mm panel puts the section
  // at 380 mm. Without a station, or with one below the limit too, the pass fails.
  if (chord < minimal) {
    const CCentina* last = Centine.GetLastItem();
    if (!last) return 0;
    chord = PlanChord(*last);
    fraction = last->PosizioneDefPerc;
    if (chord < minimal) return 0;
  }
  const int tip = TipSection.BuildAirfoilOutline(ProfiloFine, chord, fraction);
  return root && tip;
}

// Second pass, run when the end sections of the whole list exist. The first root and the last body
// panel's tip must be Valid, so that a blend has a known section on both sides. An undefined root
// takes over the previous tip, which this same pass has just completed, so panels go from the root
// outwards.
int CPannello::CompleteTipSection(int index) {
  if (IS_WINGTIP) return 1;
  if (!owner || owner->items.empty()) return 0;
  const CPannello* last = owner->LastBodyPanel();
  if (!owner->items.front()->RootSection.Valid || !last || !last->TipSection.Valid) return 0;
  if (!RootSection.Valid && index > 0) {
    const CPanelSection& previous = owner->items[index - 1]->TipSection;
    if (!previous.Valid) return 0;
    RootSection.CopyShapeFrom(previous);
  }
  if (!RootSection.Valid) return 0;
  if (TipSection.Valid) return 1;
  // An undefined tip airfoil: blend between this root and the next valid section outwards.
  const CPanelSection* after = nullptr;
  for (int j = index + 1; j < owner->GetSize() && !after; ++j) {
    const CPannello& p = *owner->items[j];
    if (p.IS_WINGTIP) continue;
    if (p.RootSection.Valid)
      after = &p.RootSection;
    else if (p.TipSection.Valid)
      after = &p.TipSection;
  }
  if (!after) return 0;
  // TipSection already has its chord and position, since BuildAirfoilOutline stores them before it
  // looks at the airfoil's name; the blend depends on both.
  TipSection.InterpolateSection(&RootSection, after);
  return 1;
}

// Third pass, which places the end sections in space. Elevation, inherited washout and the
// developed start continue from the previous panel, so that one must be placed already.
int CPannello::PlaceEndSections(int index) {
  const CPannello* previous = owner && index > 0 && index <= owner->GetSize() ? owner->items[index - 1].get() : nullptr;
  if (IS_WINGTIP) {
    DevelopedFactor = 1.0;
    DevelopedLengthMM = LunghezzaMM;
    DevelopedStartMM = xInizioMM;
    DevelopedEndMM = xFineMM;
    if (previous) {
      // The developed length is the span measured along the dihedral slope, and a wing tip follows
      // the slope of the panel before it. At 10 degrees the factor is 1 / cos = 1.0154, so 100 mm
      // of plan span become 101.5 mm.
      DevelopedFactor = 1.0 / std::cos(previous->DiedroAngolo);
      DevelopedLengthMM = DevelopedFactor * LunghezzaMM;
      DevelopedStartMM = previous->DevelopedEndMM;
      DevelopedEndMM = DevelopedStartMM + DevelopedLengthMM;
    }
    return 1;
  }
  const CProjectOptions* options = owner ? owner->GetOptions() : nullptr;
  if (!options) return 0;
  RootSection.TEThicknessMM = SpessoreInizioTE;
  TipSection.TEThicknessMM = SpessoreFineTE;
  for (CPanelSection* s : {&RootSection, &TipSection}) {
    s->WashoutPivot = CPoint2D(options->WashoutApplicationPerc * s->ChordMM, 0.0);
    CPoint2D le;
    if (!PointOnCurveAtX(xInizioMM + s->PositionMM, CurvaLE, le)) return 0;
    s->PlanLEY = le.y;
  }
  RootSection.ElevationMM = previous ? previous->TipSection.ElevationMM : 0.0;
  if (DiedroTipo == DihedralType::Interpolated) DiedroTipo = DihedralType::ByAngle;
  if (DiedroTipo == DihedralType::ByAngle) {
    RootSection.DihedralAngle = TipSection.DihedralAngle = DiedroAngolo;
    // The tip section may sit short of the panel's end, so its elevation uses its own PositionMM,
    // while DiedroElevazioneMM covers the whole panel length.
    TipSection.ElevationMM = std::tan(DiedroAngolo) * TipSection.PositionMM + RootSection.ElevationMM;
    DiedroElevazioneMM = std::tan(DiedroAngolo) * LunghezzaMM;
  } else {
    TipSection.ElevationMM = RootSection.ElevationMM + DiedroElevazioneMM;
    DiedroAngolo = std::atan2(DiedroElevazioneMM, LunghezzaMM);
    RootSection.DihedralAngle = TipSection.DihedralAngle = DiedroAngolo;
  }
  if (WashoutTipoInizio == WashoutType::Given) {
    RootSection.WashoutAngle = WashoutAngoloInizio;
  } else {
    // The first panel has nothing to inherit, so its root washout must be given.
    if (!previous) return 0;
    RootSection.WashoutAngle = previous->TipSection.WashoutAngle;
  }
  if (WashoutTipoFine == WashoutType::Given) {
    TipSection.WashoutAngle = WashoutAngoloFine;
  } else {
    double angle = TipSection.WashoutAngle;
    if (!owner->InterpolatedWashout(index, angle)) return 0;
    TipSection.WashoutAngle = angle;
  }
  DevelopedFactor = 1.0 / std::cos(DiedroAngolo);
  DevelopedLengthMM = DevelopedFactor * LunghezzaMM;
  DevelopedStartMM = previous ? previous->DevelopedEndMM : 0.0;
  DevelopedEndMM = DevelopedStartMM + DevelopedLengthMM;
  return 1;
}

int CPannello::BuildStationSections(int index, bool showProgress) {
  if (IS_WINGTIP) return 1;
  if (!owner) return 0;
  std::unique_ptr<platform::Progress> progress;
  if (showProgress && Centine.GetSize() > 0) {
    progress = platform::UI().BeginProgress(
        platform::text::StrFormat(platform::LoadText(platform::text_id::kComputingRibsShape).c_str(), 'A' + index),
        false);
    if (progress) progress->SetRange(0, Centine.GetSize());
  }
  for (int j = 0; j < Centine.GetSize(); ++j) {
    if (!BuildStationSection(*Centine.items[j], j, false)) return 0;
    if (progress) progress->SetPosition(j + 1);
  }
  return 1;
}

// Position and chord come from the station and must be set first: PlaceStationSection derives
// pivot and washout from the chord, and InterpolateSection weighs the end sections by both. With
// onlyInterpolated set, a station not marked Interpolated is left as it is and counts as success.
int CPannello::BuildStationSection(CCentina& station, int /*stationIndex*/, bool onlyInterpolated) {
  if (onlyInterpolated && !station.Interpolated) return 1;
  CPanelSection& s = station.Section;
  s.ResetOutline();
  s.owner = this;
  s.Fraction = station.PosizioneDefPerc;
  s.PositionMM = station.PosizioneApplicataMM;
  s.ChordMM = PlanChord(station);
  s.VerticalAngle = 0.0;
  PlaceStationSection(station);
  s.InterpolateSection(&RootSection, &TipSection);
  const CProjectOptions* options = owner ? owner->GetOptions() : nullptr;
  const int result = options && options->TEThicknessType == 1 ? s.SetTEThickness(s.TEThicknessMM) : 1;
  // Taken after the trailing edge thickness is set, so the base surfaces hold the final shape; the
  // nose templates and the 3D points start from them.
  s.UpperBase.Copy(s.Upper);
  s.LowerBase.Copy(s.Lower);
  return result;
}

// Trailing edge thickness and elevation run linearly from root to tip, while the dihedral is one
// value for the whole panel. The LE offset is read from the edge curve itself, so a curved edge is
// followed.
int CPannello::PlaceStationSection(CCentina& station) {
  CPanelSection& s = station.Section;
  const CProjectOptions* options = owner ? owner->GetOptions() : nullptr;
  if (!options) return 0;
  s.TEThicknessMM = Interpolate(LunghezzaMM, s.PositionMM, RootSection.TEThicknessMM, TipSection.TEThicknessMM);
  s.WashoutPivot = CPoint2D(options->WashoutApplicationPerc * s.ChordMM, 0.0);
  CPoint2D le;
  if (!PointOnCurveAtX(xInizioMM + s.PositionMM, CurvaLE, le)) return 0;
  s.PlanLEY = le.y;
  s.ElevationMM = Interpolate(LunghezzaMM, s.PositionMM, RootSection.ElevationMM, TipSection.ElevationMM);
  s.DihedralAngle = RootSection.DihedralAngle;
  s.WashoutAngle = GetWashoutAt(xInizioMM + s.PositionMM, s.ChordMM);
  return 1;
}

double CPannello::GetWashoutAt(double x, double chord) const {
  switch (WashoutTransitionKind) {
    case WashoutTransition::Angle:
      return Interpolate(LunghezzaMM, x - xInizioMM, WashoutAngoloInizio, WashoutAngoloFine);
    case WashoutTransition::TrailingEdgeRise: {
      const CProjectOptions* options = owner ? owner->GetOptions() : nullptr;
      const double p = options ? options->WashoutApplicationPerc : 0.25;
      // A negative chord asks for the chord to be measured between the plan edges at x; where an
      // edge has no point there, the mean of the end chords serves.
      if (chord < 0.0) {
        CPoint2D le, te;
        if (PointOnCurveAtX(x, CurvaLE, le) && PointOnCurveAtX(x, CurvaTE, te))
          chord = std::hypot(le.x - te.x, le.y - te.y);
        else
          chord = (RootSection.ChordMM + TipSection.ChordMM) / 2.0;
      }
      const double rootRise = (1.0 - p) * std::sin(RootSection.WashoutAngle) * RootSection.ChordMM;
      const double tipRise = (1.0 - p) * std::sin(TipSection.WashoutAngle) * TipSection.ChordMM;
      const double rise = Interpolate(LunghezzaMM, x - xInizioMM, rootRise, tipRise);
      const double arm = (1.0 - p) * chord;
      // A zero arm would divide by zero, and rounding can push the ratio past 1, where asin is
      // undefined.
      return std::fabs(arm) < kTinyValue ? 0.0 : ClampedAsin(rise / arm);
    }
  }
  return 0.0;
}

// Copies of the first and last station bound the range, and InsertSpaced fills the space between
// them. A wing tip or a switched-off option gives 1 with an empty list. One failing template
// empties the list, so it holds a complete set or nothing.
int CPannello::BuildSpacedNoseTemplates(int /*index*/) {
  CentineNoseTemplates.items.clear();
  const CProjectOptions* options = owner ? owner->GetOptions() : nullptr;
  if (IS_WINGTIP || !options || !options->NTApplyInterpoled) return 1;
  if (Centine.GetSize() < 2) return 0;
  for (const CCentina* from : {Centine.items.front().get(), Centine.items.back().get()}) {
    auto copy = std::make_unique<CCentina>(*from);
    copy->owner = &CentineNoseTemplates;
    copy->Section.VerticalAngle = 0.0;
    copy->Section.Upper.Copy(copy->Section.UpperBase);
    copy->Section.Lower.Copy(copy->Section.LowerBase);
    CentineNoseTemplates.items.push_back(std::move(copy));
  }
  CentineNoseTemplates.InsertSpaced(options->SpaceInterpoledMM, CentineNoseTemplates.items.front()->PosizioneApplicataMM,
                                    CentineNoseTemplates.items.back()->PosizioneApplicataMM);
  bool ok = true;
  for (int k = 0; k < CentineNoseTemplates.GetSize() && ok; ++k) {
    CCentina& station = *CentineNoseTemplates.items[k];
    CPanelSection& s = station.Section;
    // The order is fixed: the nose template reads the mean line and the thickest point from
    // BuildSurfaceCurves and the region from BuildClosedOutline.
    ok = BuildStationSection(station, k, false) && s.BuildSurfaceCurves() && s.BuildClosedOutline() &&
         s.BuildNoseTemplate(*options);
  }
  if (!ok) CentineNoseTemplates.items.clear();
  return ok ? 1 : 0;
}

// Sums the solids between neighbouring ribs, so the station outlines must be built first. A panel
// with fewer than two stations gives 0.
double CPannello::GetVolume() const {
  if (IS_WINGTIP) return GetWingTipVolume(*this);
  double volume = 0.0;
  for (int j = 0; j + 1 < Centine.GetSize(); ++j) {
    const CPanelSection& a = Centine.items[j]->Section;
    const CPanelSection& b = Centine.items[j + 1]->Section;
    volume += FrustumVolume(a.Outline.GetArea(), b.Outline.GetArea(), std::fabs(b.PositionMM - a.PositionMM));
  }
  return volume;
}

double CPannello::GetCoreVolume() const {
  if (IS_WINGTIP || GetRootChord() < drawing::CurrentLinearTolerance()) return 0.0;
  double volume = 0.0;
  for (int j = 0; j + 1 < Centine.GetSize(); ++j) {
    const CCentina& first = *Centine.items[j];
    const CCentina& second = *Centine.items[j + 1];
    // These two lists face the same bay: the outer side of the first rib and the inner side of the
    // second. Pieces are paired by index, and a surplus on either rib is not counted.
    const CQvxCurves& a = first.Section.HoleOutlines[1];
    const CQvxCurves& b = second.Section.HoleOutlines[0];
    const double h = std::fabs(second.GetNominalSpanPosition() - first.GetNominalSpanPosition());
    for (int k = 0; k < std::min(a.GetCount(), b.GetCount()); ++k)
      volume += FrustumVolume(a.GetAt(k)->GetArea(), b.GetAt(k)->GetArea(), h);
  }
  return volume;
}

int CPannelli::BuildPanelGeometry() {
  if (!HasEndAirfoils()) return 0;
  using Pass = int (CPannello::*)(int);
  // A pass covers the whole list before the next one starts, because CompleteTipSection looks at
  // panels further out. A failing panel does not stop its own pass, but no later pass runs.
  for (Pass pass : {&CPannello::BuildEndSections, &CPannello::CompleteTipSection, &CPannello::PlaceEndSections}) {
    int all = 1;
    for (int i = 0; i < GetSize(); ++i)
      if (!(items[i].get()->*pass)(i)) all = 0;
    if (!all) return 0;
  }
  return 1;
}

int CPannelli::BuildStationSections(bool showProgress) {
  int result = 1;
  for (int i = 0; i < GetSize(); ++i)
    if (!items[i]->BuildStationSections(i, showProgress)) result = 0;
  // Coincident ribs of neighbouring panels must agree on their reference points.
  for (int i = 0; i + 1 < GetSize(); ++i) {
    CCentina* last = items[i]->Centine.GetLastItem();
    CCentina* first = items[i + 1]->Centine.items.empty() ? nullptr : items[i + 1]->Centine.items.front().get();
    if (!last || !first || std::fabs(last->GetSpanPosition(false) - first->GetSpanPosition(false)) >= kCoincidentRibsMM)
      continue;
    CPanelSection& a = last->Section;
    CPanelSection& b = first->Section;
    // The chordwise positions are averaged and the heights stay as they are: 60.2 and 60.6 both
    // become 60.4.
    a.MaxThicknessX = b.MaxThicknessX = (a.MaxThicknessX + b.MaxThicknessX) / 2.0;
    a.UpperTop.x = b.UpperTop.x = (a.UpperTop.x + b.UpperTop.x) / 2.0;
    a.LowerBottom.x = b.LowerBottom.x = (a.LowerBottom.x + b.LowerBottom.x) / 2.0;
  }
  return result;
}

// A failing station does not stop the loop, so the remaining ones still get their points. Crossing
// stations are removed only when the whole set was built, since that step compares finished
// outlines.
int CPannello::Build3DStationOutlines(int skipFirstShear, int turn, int raise) {
  const CProjectOptions* options = owner ? owner->GetOptions() : nullptr;
  const CPoint3D offset(options ? options->CordaRootMM : 0.0, 0.0, 0.0);
  int built = 1;
  for (size_t i = 0; i < CentineCopy.items.size(); ++i) {
    CCentina& station = *CentineCopy.items[i];
    const bool shear = i == 0 && skipFirstShear == 0;
    if (!station.Section.Build3DPoints(station, offset, shear, turn != 0, raise != 0, true)) built = 0;
  }
  if (!built) return 0;
  RemoveCrossingTiltedStations(CentineCopy);
  return 1;
}
