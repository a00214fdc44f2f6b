/*
 * Carries out the work of the wing planform page without touching its controls. Panel geometry is
 * turned into field values, rows and texts for display; an edited, spun or picked value in
 * millimetres goes back through ApplyPlanformField to the project's CPannelli, which may refuse
 * it. The functions share one convention: a panel runs from its root side (Inizio) to its tip side
 * (Fine), with the leading edge at the larger y, and a sweep is measured from the root end of the
 * same edge. Panel indexes are checked through PanelAt, so an index without a panel gives defaults
 * or a refusal. PlanformHelpMarkFor and DrawPlanformReference show the focused field on the
 * drawing with the same formulas.
 */
#include "wing_wizard/planform_page_logic.h"

#include <algorithm>
#include <cmath>

#include "controls/edit_rules.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_list_operations.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing/wing_settings.h"
#include "wing/wing_size_limits.h"
#include "wing_wizard/wing_layers.h"

namespace wing_wizard {

// The list is built on the first call and shared afterwards. Edge fields accept negative values,
// since an edge can lie on either side of zero or sweep the other way.
const std::vector<platform::FieldRange>& PlanformPageRanges() {
  // An edge farther from the root than the longest half-wing is no planform.
  // The chords start at 0: the page's own message answers a chord below the
  // wing's least.
  constexpr platform::ValueRange kEdgeRange{-wing_limits::kMaxWingLengthMM, wing_limits::kMaxWingLengthMM,
                                            wing_limits::kUsualWingLengthMM};
  constexpr platform::ValueRange kChordRange{0.0, wing_limits::kMaxWingChordMM, wing_limits::kUsualWingChordMM};
  static const std::vector<platform::FieldRange> ranges = {
      {1210, {1.0, wing_limits::kMaxWingLengthMM, wing_limits::kUsualWingLengthMM}},  // panel length
      {1282, kEdgeRange},   // tip LE swept back
      {1293, kEdgeRange},   // tip LE as y
      {1286, kEdgeRange},   // tip TE swept forth
      {1295, kEdgeRange},   // tip TE as y
      {1284, kChordRange},  // tip chord
      {1306, kChordRange},  // root chord
  };
  return ranges;
}

namespace {

// A spin changes a length by at least this much, or not at all.
constexpr double kSpinMinChangeMM = 1e-7;
constexpr double kSpinMaxMM = 1e38;

// Null for an index outside the list, which covers the -1 that RowToSelect gives for an empty one.
const CPannello* PanelAt(const CProgetto& project, int panel) {
  return panel >= 0 && panel < project.Pannelli.GetSize() ? project.Pannelli.items[panel].get() : nullptr;
}

std::string Length(double mm) { return g_pUnits()->FormatLengthWithUnit(mm, 2, 3); }
std::string Area(double mm2) { return g_pUnits()->FormatAreaWithUnit(mm2, 2, 3); }

double TotalArea(const CProgetto& project) {
  double total = 0.0;
  for (const auto& p : project.Pannelli.items) total += p->PlanAreaMM2;
  return total;
}

void Warn(int text) {
  platform::MessageRequest r;
  r.kind = platform::MessageKind::Warning;
  r.text = platform::LoadText(text);
  platform::UI().ShowMessage(r);
}

// The inner panels' and the root's chords have a least value.
bool ChordAboveMinimum(double chordMM) {
  // The limit itself passes: with a minimum of 50 mm, 50 is accepted and 49.9 brings the warning.
  const double minimum = CurrentWingSettings().PannelloMinimalChordMM;
  if (chordMM >= minimum) return true;
  platform::MessageRequest r;
  r.kind = platform::MessageKind::Warning;
  r.text = platform::FormatText(platform::text_id::kInnerTipChordTooSmall, Length(minimum));
  platform::UI().ShowMessage(r);
  return false;
}

}  // namespace

// The two sweeps have opposite signs in y. A leading edge going from y 0 at the root to -30 at the
// tip is swept back 30; a trailing edge going from -200 to -180 is swept forth 20.
PlanformValues PlanformValuesOf(const CProgetto& project, int panel) {
  PlanformValues v;
  // Set before the panel is looked up, because the root chord belongs to the wing and is shown
  // even when no panel is selected.
  v.rootChordMM = project.CordaRootMM;
  const CPannello* p = PanelAt(project, panel);
  if (!p) return v;
  v.lengthMM = p->LunghezzaMM;
  v.leSweptBackMM = p->yLEInizioMM - p->yLEFineMM;
  v.leYMM = p->yLEFineMM;
  v.tipChordMM = p->GetTipChord();
  v.teSweptForthMM = p->yTEFineMM - p->yTEInizioMM;
  v.teYMM = p->yTEFineMM;
  v.isWingTip = p->IS_WINGTIP;
  return v;
}

double FieldValue(const PlanformValues& v, PlanformField field) {
  switch (field) {
    case PlanformField::Length: return v.lengthMM;
    case PlanformField::LESweep: return v.leSweptBackMM;
    case PlanformField::LEPosition: return v.leYMM;
    case PlanformField::TESweep: return v.teSweptForthMM;
    case PlanformField::TEPosition: return v.teYMM;
    case PlanformField::TipChord: return v.tipChordMM;
    case PlanformField::RootChord: return v.rootChordMM;
    case PlanformField::None: break;
  }
  return 0.0;
}

// Rows follow the order of the panels, so a row's index is also its panel index.
std::vector<PanelRow> PanelRows(const CProgetto& project) {
  std::vector<PanelRow> rows;
  for (int i = 0; i < project.Pannelli.GetSize(); ++i) {
    const CPannello& p = *project.Pannelli.items[i];
    rows.push_back({project.Pannelli.PanelName(i), Length(p.LunghezzaMM), Area(p.PlanAreaMM2)});
  }
  return rows;
}

// With 3 rows left, a previous selection of 4 becomes 2, the last row.
int RowToSelect(int previous, int rowCount) {
  if (rowCount <= 0) return -1;
  if (previous < 0) return 0;
  return std::min(previous, rowCount - 1);
}

std::string PlanformInfoText(const CProgetto& project, int panel) {
  const CPannello* p = PanelAt(project, panel);
  if (!p) return {};
  std::string text = platform::LoadText(platform::text_id::kPlanformInfo);
  // The order matters: the values go into the text one at a time, each pass working on the result
  // of the one before.
  const std::string values[7] = {Length(project.CordaRootMM), Length(p->GetRootChord()), Length(p->GetTipChord()),
                                 Length(p->LunghezzaMM),      Area(p->PlanAreaMM2),      Length(project.LunghezzaMM),
                                 Area(TotalArea(project))};
  for (const std::string& v : values) text = platform::FormatText(text, v);
  return text;
}

PlanformControls PlanformControlsFor(const CProgetto& project, int panel, const ApplyPanelSettingsChoice& how) {
  PlanformControls c;
  const int n = project.Pannelli.GetSize();
  if (!PanelAt(project, panel)) return c;
  // A single panel cannot be the wing tip, the same rule that ApplyWingTipFlag enforces.
  c.wingTip = panel == n - 1 && n >= 2;
  c.applyEdges = true;
  // Each mode except MoveFollowing counts as keeping the wing's total length; with one panel there
  // is no other to take up the difference, so the length cannot be applied.
  const bool keepsTotal = how.TipoModLength != static_cast<int>(LengthEditMode::MoveFollowing);
  c.applyLength = !(keepsTotal && n == 1);
  c.join = project.Pannelli.CanJoinWithNext(panel);
  return c;
}

bool ApplyPlanformField(CProgetto& project, int panel, PlanformField field, double v,
                        const ApplyPanelSettingsChoice& how) {
  CPannelli& panels = project.Pannelli;
  const CPannello* p = PanelAt(project, panel);
  // Handled before the panel check, since the root chord can be set with no panel selected.
  if (field == PlanformField::RootChord) {
    if (!ChordAboveMinimum(v)) return false;
    if (project.SetRootChord(v)) return true;
    Warn(platform::text_id::kCannotApplyValue);
    return false;
  }
  if (!p) return false;
  const auto tipMode = [](int choice) { return static_cast<TipEditMode>(choice); };
  int ok = 0;
  switch (field) {
    case PlanformField::Length:
      ok = panels.SetPanelLength(panel, v, static_cast<LengthEditMode>(how.TipoModLength));
      break;
    // SetTipLE expects an absolute y, so the sweep is subtracted from the root end: with the root
    // at 0, a sweep of 30 asks for y -30.
    case PlanformField::LESweep: ok = panels.SetTipLE(panel, p->yLEInizioMM - v, tipMode(how.TipoModLE), true); break;
    case PlanformField::LEPosition: ok = panels.SetTipLE(panel, v, tipMode(how.TipoModLE), true); break;
    // Here the sweep is added: with the root end at -200, a sweep of 20 asks for y -180.
    case PlanformField::TESweep: ok = panels.SetTipTE(panel, v + p->yTEInizioMM, tipMode(how.TipoModTE), true); break;
    case PlanformField::TEPosition: ok = panels.SetTipTE(panel, v, tipMode(how.TipoModTE), true); break;
    case PlanformField::TipChord:
      // The last panel is exempt from the least chord, so the wing may end narrower than its inner
      // panels allow.
      if (panel != panels.GetSize() - 1 && !ChordAboveMinimum(v)) return false;
      // The chord returns from inside the switch, so a refusal shows one message and not the hint
      // about the panel settings that follows for lengths and edges.
      if (panels.SetTipChord(panel, v, static_cast<ChordEditMode>(how.TipoModChord))) return true;
      Warn(platform::text_id::kCannotApplyValue);
      return false;
    case PlanformField::RootChord:
    case PlanformField::None: return false;
  }
  if (ok) return true;
  Warn(platform::text_id::kCannotApplyValue);
  platform::ShowInfo(platform::LoadText(platform::text_id::kCheckPanelSettingsCustomization));
  return false;
}

bool ApplyWingTipFlag(CProgetto& project, int panel, bool isWingTip) {
  CPannelli& panels = project.Pannelli;
  const int n = panels.GetSize();
  // An empty list is refused here too, since no index from 0 up can equal -1.
  if (panel < 0 || panel != n - 1) return false;
  // Only setting the flag is refused for a single panel; clearing it is still allowed.
  if (n == 1 && isWingTip) return false;
  CPannello& p = *panels.items[panel];
  p.IS_WINGTIP = isWingTip ? 1 : 0;
  panels.UpdatePanelPositions(0);
  // The edges stay as the user shaped them (a spline keeps its control
  // points); only the outline follows. A panel without edges gets its lines.
  if (!p.CurvaTE.GetCurve() || !p.CurvaLE.GetCurve())
    p.BuildPlanLines();
  else
    p.BuildPlanOutline();
  return true;
}

// Rebuilds the edge lines of the whole wing, so curves shaped by the user are replaced, unlike in
// ApplyWingTipFlag.
void RestoreStraightEdges(CProgetto& project) {
  project.Pannelli.UpdatePanelPositions(0);
  project.Pannelli.BuildPlanLines();
}

bool SpinPlanformValue(double& valueMM, int delta, bool shift) {
  const controls::SpinOutcome r = controls::SpinStep(valueMM, -delta, 1.0, 10.0, shift, 0.0, kSpinMaxMM);
  // The caller's value is written only when the step counts as a change, so after false it still
  // holds what it had. A difference of 5e-8 mm counts as none.
  if (!r.changed || std::abs(r.value - valueMM) < kSpinMinChangeMM) return false;
  valueMM = r.value;
  return true;
}

bool PickedPlanformValue(const CProgetto& project, int panel, PlanformField field, bool pair, const CPoint2D& point,
                         double dx, double dy, double& valueMM) {
  const CPannello* p = PanelAt(project, panel);
  // Past this line p may be null only for the root chord, and neither switch reads p in that case.
  if (!p && field != PlanformField::RootChord) return false;
  if (!pair) {
    switch (field) {
      // The inverse of the conversion in ApplyPlanformField: with the root end at 0, a pick at y
      // -30 gives a sweep of 30.
      case PlanformField::LESweep: valueMM = p->yLEInizioMM - point.y; return true;
      case PlanformField::TESweep: valueMM = point.y - p->yTEInizioMM; return true;
      case PlanformField::LEPosition:
      case PlanformField::TEPosition: valueMM = point.y; return true;
      default: return false;
    }
  }
  switch (field) {
    // The absolute value makes the order of the two picked points irrelevant: dx of -400 and 400
    // both give 400.
    case PlanformField::Length: valueMM = std::abs(dx); return true;
    case PlanformField::TipChord:
    case PlanformField::RootChord: valueMM = std::abs(dy); return true;
    default: return false;
  }
}

PlanformHelpMark PlanformHelpMarkFor(const CProgetto& project, int panel, PlanformField field, double v) {
  PlanformHelpMark m;
  const CPannello* p = PanelAt(project, panel);
  if (!p) return m;
  const double x0 = p->xInizioMM, x1 = p->xFineMM;
  m.minX = x0;
  m.maxX = x1;
  // Edge marks sit at the panel's tip station; only their height follows the value.
  auto point = [&](double y) {
    m.kind = PlanformHelpMark::Kind::Point;
    m.first = CPoint2D(x1, y);
  };
  auto segment = [&](CPoint2D a, CPoint2D b, bool alongSpan) {
    m.kind = PlanformHelpMark::Kind::Segment;
    m.first = a;
    m.second = b;
    m.alongSpan = alongSpan;
  };
  switch (field) {
    case PlanformField::LESweep: point(p->yLEInizioMM - v); break;
    case PlanformField::LEPosition:
    case PlanformField::TEPosition: point(v); break;
    case PlanformField::TESweep: point(v + p->yTEInizioMM); break;
    case PlanformField::Length: {
      // The length segment starts halfway between the two edges at the panel's root.
      const double y = (p->yLEInizioMM + p->yTEInizioMM) / 2.0;
      segment(CPoint2D(x0, y), CPoint2D(x0 + v, y), true);
      // The range reaches to the end of the wing, since a longer panel may pass its present tip.
      m.maxX = project.LunghezzaMM;
      break;
    }
    // Runs from the leading edge towards smaller y, so the leading edge is the fixed end.
    case PlanformField::TipChord: segment(CPoint2D(x1, p->yLEFineMM), CPoint2D(x1, p->yLEFineMM - v), false); break;
    case PlanformField::RootChord: {
      // The root chord belongs to the first panel, whichever one is selected. The early return
      // guarantees that the list is not empty here.
      const CPannello& first = *project.Pannelli.items.front();
      // The trailing edge is the fixed end here, and the chord grows towards larger y: from -200
      // with a value of 250, the segment ends at 50.
      segment(CPoint2D(first.xInizioMM, first.yTEInizioMM), CPoint2D(first.xInizioMM, first.yTEInizioMM + v), false);
      m.minX = m.maxX = first.xInizioMM;
      break;
    }
    case PlanformField::None: break;
  }
  return m;
}

void DrawPlanformReference(CProgetto& project, int panel, PlanformField field) {
  CCadDrawing* drawing = project.GetMainDrawing();
  if (!drawing || !drawing->GetCollection()) return;
  // Done before the panel is looked up, so old marks disappear even when nothing new is drawn.
  drawing::DeleteLayerEntities(*drawing->GetCollection(), "TEMP_REF_LINES");
  const CPannello* p = PanelAt(project, panel);
  if (!p) return;
  const double x0 = p->xInizioMM, x1 = p->xFineMM;
  switch (field) {
    case PlanformField::LESweep:
      // The line marks the height of the edge at the root; the segment at the tip from the edge to
      // that line is the sweep itself.
      DrawReferenceLine(project, drawing, CPoint2D(x0, p->yLEInizioMM), CPoint2D(x1, p->yLEInizioMM), true);
      DrawReferenceSegment(project, drawing, CPoint2D(x1, p->yLEFineMM), CPoint2D(x1, p->yLEInizioMM), true);
      break;
    case PlanformField::LEPosition:
      // A position is measured from y 0, so the line lies on the axis and starts at the wing's
      // origin, not at the panel's root.
      DrawReferenceLine(project, drawing, CPoint2D(0, 0), CPoint2D(x1, 0), true);
      DrawReferenceSegment(project, drawing, CPoint2D(x1, p->yLEFineMM), CPoint2D(x1, 0), true);
      break;
    case PlanformField::TESweep:
      DrawReferenceLine(project, drawing, CPoint2D(x0, p->yTEInizioMM), CPoint2D(x1, p->yTEInizioMM), true);
      DrawReferenceSegment(project, drawing, CPoint2D(x1, p->yTEFineMM), CPoint2D(x1, p->yTEInizioMM), true);
      break;
    case PlanformField::TEPosition:
      DrawReferenceLine(project, drawing, CPoint2D(0, 0), CPoint2D(x1, 0), true);
      DrawReferenceSegment(project, drawing, CPoint2D(x1, p->yTEFineMM), CPoint2D(x1, 0), true);
      break;
    // Lengths and chords get no reference marks; for them the call only empties the layer.
    default: break;
  }
}

}  // namespace wing_wizard
