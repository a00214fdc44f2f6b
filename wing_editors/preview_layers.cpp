/*
 * Turns a preview selector's choice into a view, a station and a range end, and fills a drawing
 * with copies of that station's stored bay entities. ViewOfSelector decodes the selected item and
 * StationAt checks the indexes, so an item that no longer matches the wing gives an invalid view
 * instead of a bad access. The two drawing functions empty the collection, let DrawBay append one
 * bay at a time and shift a bay by what is in the collection at that moment, so the order of
 * drawing, labelling and moving matters. Labels come from hooks in one shared record and are
 * skipped while unset.
 */
#include "wing_editors/preview_layers.h"

#include "wing_editors/child_cad_viewer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/cad_drawing.h"
#include "drawing/entity_list_operations.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "project/progetto.h"
#include "wing/range_element.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing_geometry/spar.h"

namespace wing_editors {

namespace {
constexpr int kHighlightFill = 1;
constexpr int kAirfoilColour = 5;
constexpr int16_t kDottedLinetype = 2;
constexpr uint8_t kNoFill = 100;
// The root-side picture stands this many of its heights above the tip-side one.
constexpr double kStackFactor = 1.2;
constexpr double kMaxPickedAngleDeg = 60.0;

// Works on a copy, so the recolouring and moving done later in the preview cannot reach the
// station's own geometry. Entities of kind 0 and erased ones are dropped.
void AddEntity(CQvxCurves& into, const CQvxCurve& e) {
  if (e.GetKind() == 0 || e.IsErased()) return;
  into.AddCopy(e, nullptr, 0);
}

void AddList(CQvxCurves& into, const CQvxCurves& list) {
  for (int i = 0; i < list.GetCount(); ++i)
    if (const CQvxCurve* e = list.GetAt(i)) AddEntity(into, *e);
}


// Appends one bay (side 0 towards the root, 1 towards the tip) to whatever the collection already
// holds; emptying it and refreshing the extents is left to the caller.
void DrawBay(const CProgetto& project, CQvxCurves& into, CCadDrawing& drawing, const CCentina& station, int side,
             const PreviewOptionFlags& f, const StationPreviewRequest& request) {
  const CPanelSection& s = station.Section;
  const CQvxCurves* rib = BayRibRegions(s, side);
  // Without rib regions the bay shows nothing but the label, even if its airfoil or spars exist
  // and their flags are on.
  if (!rib) {
    if (const auto& label = SharedPreviewLayerDrawers().ribUnavailable) label(drawing);
    return;
  }
  (void)project;
  if (PreviewOptionFlags::On(f.ShowAirfoilShape) && s.Outline.GetKind() != 0) {
    // The copy's index is needed to fetch it again, because the dotted line, colour and
    // transparency belong to the preview and must not be set on the section's outline.
    const int i = into.AddCopy(s.Outline, nullptr, 0);
    if (CQvxCurve* e = into.GetAt(i)) {
      e->SetRegionTransparency(kNoFill);
      e->SetLinetype(kDottedLinetype);
      e->SetColor(kAirfoilColour);
    }
  }
  if (PreviewOptionFlags::On(f.ShowCurrentRib)) AddList(into, *rib);
  if (PreviewOptionFlags::On(f.ShowSheetings))
    for (const SectionEntityPair* piece : {&s.UpperSheetingPiece, &s.LowerSheetingPiece})
      if ((*piece)[side].GetKind() == drawing::kKindRegion) AddEntity(into, (*piece)[side]);
  if (PreviewOptionFlags::On(f.ShowLeadingEdges)) AddList(into, s.LEPieces[side]);
  if (PreviewOptionFlags::On(f.ShowTrailingEdges)) AddList(into, s.TEPieces[side]);
  const CQvxCurves& spars = s.SparPieces[side];
  for (int i = 0; i < spars.GetCount(); ++i) {
    const CQvxCurve* e = spars.GetAt(i);
    if (!e) continue;
    // One flag decides for each outline: with ShowSpars on and ShowPhantomSpars off, an ordinary
    // spar is drawn and a phantom one is passed over.
    const bool phantom = IsPhantomOutline(*e);
    if (!PreviewOptionFlags::On(phantom ? f.ShowPhantomSpars : f.ShowSpars)) continue;
    const int at = into.AddCopy(*e, nullptr, 0);
    // The id is read from the source entity while the highlight is put on its copy; an entity
    // without work data is drawn but never highlighted.
    const CEntityWork* w = e->FindWork();
    if (CQvxCurve* copy = into.GetAt(at); copy && w && request.highlightedSparIds.count(w->linkKey))
      copy->SetRegionFillColor(kHighlightFill);
  }
  if (PreviewOptionFlags::On(f.ShowSlots)) {
    const CQvxCurves& slots = s.SlotPieces[side];
    for (int i = 0; i < slots.GetCount(); ++i) {
      const CQvxCurve* e = slots.GetAt(i);
      if (!e || e->GetKind() == 0 || e->IsErased()) continue;
      const int at = into.AddCopy(*e, nullptr, 0);
      const CEntityWork* w = e->FindWork();
      // An id below 0 means that no slot is highlighted, so a slot whose own key happened to be -1
      // would not light up by matching the default.
      if (CQvxCurve* copy = into.GetAt(at); copy && w && request.highlightedSlotId >= 0 &&
                                            w->linkKey == request.highlightedSlotId) {
        copy->SetColor(kHighlightFill);
        copy->SetRegionFillColor(kHighlightFill);
      }
    }
    // The hinge points, then the hinge marks.
    AddList(into, s.SlotExtras[0][side]);
    AddList(into, s.SlotExtras[1][side]);
  }
  if (PreviewOptionFlags::On(f.ShowReferenceLines)) s.AddDrawing(into);
}
}  // namespace

// Tries the stages from the last back to the first: with no hole outlines but three slot outlines,
// the slot list is returned. The result points into the section, so it must not outlive it.
const CQvxCurves* BayRibRegions(const CPanelSection& s, int side) {
  for (const SectionListPair* stage : {&s.HoleOutlines, &s.SlotOutlines, &s.SparOutlines})
    if ((*stage)[side].GetCount() > 0) return &(*stage)[side];
  return nullptr;
}

// The panel index is checked before its station list is touched. With 2 panels, index 2 gives
// null. The wing keeps ownership of the station returned.
const CCentina* StationAt(const CProgetto& project, int panel, int station) {
  const CPannelli& panels = project.Pannelli;
  if (panel < 0 || panel >= panels.GetSize()) return nullptr;
  const CCentine& list = panels.items[static_cast<size_t>(panel)]->Centine;
  if (station < 0 || station >= list.GetSize()) return nullptr;
  return list.items[static_cast<size_t>(station)].get();
}

// One instance for the whole program, made on the first call and handed out by reference so that
// the hooks can be filled in later.
PreviewLayerDrawers& SharedPreviewLayerDrawers() {
  static PreviewLayerDrawers drawers;
  return drawers;
}

// Ends in one of three ways: invalid (nothing selected, or a station off the wing), planform with
// both indexes left at -1, or a station whose indexes have been checked.
PreviewView ViewOfSelector(const CProgetto& project, const SectionCombo& selector) {
  PreviewView v;
  int32_t data = 0;
  if (selector.selected < 0 || selector.selected >= static_cast<int>(selector.items.size())) return v;
  GetComboItemData(selector, selector.selected, data);
  v.valid = true;
  // The planform item must be recognised before the split, since its data stands for no panel and
  // station.
  if (data == kPlanformItemData) {
    v.planform = true;
    return v;
  }
  uint32_t panel = 0, station = 0;
  GetComboPanelSplit(selector, selector.selected, panel, station);
  // Returns a fresh view because v is already marked valid here.
  if (!StationAt(project, static_cast<int>(panel), static_cast<int>(station))) return PreviewView{};
  v.panel = static_cast<int>(panel);
  v.station = static_cast<int>(station);
  return v;
}

int RangeEndShown(const PreviewView& view, const CRangeElement& range) {
  if (!view.valid || view.planform) return -1;
  if (view.panel == range.IndPannelloTo && view.station == range.IndCentinaTo) return 1;
  if (view.panel == range.IndPannelloFrom && view.station == range.IndCentinaFrom) return 0;
  return -1;
}

const CCentina* RangeEndStation(const CProgetto& project, const CRangeElement& range, int end) {
  return end == 0 ? StationAt(project, range.IndPannelloFrom, range.IndCentinaFrom)
                  : StationAt(project, range.IndPannelloTo, range.IndCentinaTo);
}

// The station stays null unless an end matched, so a caller can test either end or station.
ShownRangeEnd ShownEndOf(const CProgetto& project, const SectionCombo& selector, const CRangeElement& range) {
  ShownRangeEnd p;
  p.view = ViewOfSelector(project, selector);
  p.end = RangeEndShown(p.view, range);
  if (p.end >= 0) p.station = StationAt(project, p.view.panel, p.view.station);
  return p;
}

// Both outputs are written on every path. A selected item that is off the wing falls back to the
// same default as an empty selection.
void ReadRangeCombo(const CProgetto& project, const SectionCombo& combo, bool isTo, int& panel, int& station) {
  const CPannelli& panels = project.Pannelli;
  uint32_t p = 0, s = 0;
  if (combo.selected >= 0 && combo.selected < static_cast<int>(combo.items.size())) {
    GetComboPanelSplit(combo, combo.selected, p, s);
    if (StationAt(project, static_cast<int>(p), static_cast<int>(s))) {
      panel = static_cast<int>(p);
      station = static_cast<int>(s);
      return;
    }
  }
  if (!isTo) {
    panel = station = 0;
    return;
  }
  // If the last body panel is index 2 and has 5 stations, the default is panel 2, station 4. The
  // lower limits of 0 turn a wing without panels, or a panel without stations, into index 0 rather
  // than -1.
  panel = std::max(0, panels.LastBodyPanelIndex());
  const CPannello* last = panel < panels.GetSize() ? panels.items[static_cast<size_t>(panel)].get() : nullptr;
  station = last ? std::max(0, last->Centine.GetSize() - 1) : 0;
}

void ReadRangeCombos(const CProgetto& project, const SectionCombo& from, const SectionCombo& to,
                     CRangeElement& range) {
  int p = 0, s = 0;
  ReadRangeCombo(project, from, false, p, s);
  range.IndPannelloFrom = p, range.IndCentinaFrom = s;
  ReadRangeCombo(project, to, true, p, s);
  range.IndPannelloTo = p, range.IndCentinaTo = s;
  // The ids are derived from the four indexes, so this has to come after both combos are read.
  range.IdsFromIndexes(project.Pannelli);
}

void SetWholeWingRange(const CProgetto& project, CRangeElement& range) {
  // Combos without items can have no selection, so both ends take their defaults.
  ReadRangeCombos(project, SectionCombo{}, SectionCombo{}, range);
}

void DrawStationPreview(const CProgetto& project, CCadDrawing& drawing, int panel, int station,
                        const PreviewOptionFlags& flags, const StationPreviewRequest& request) {
  CQvxCurves* entities = drawing.GetCollection();
  if (!entities) return;
  // Emptied before the station is looked up, so a bad index leaves a blank drawing and not the
  // previous station's picture.
  entities->RemoveAll();
  const CCentina* st = StationAt(project, panel, station);
  if (!st) return;
  const bool root = st->Section.HasBaySide(station, 0), tip = st->Section.HasBaySide(station, 1);
  const auto& label = SharedPreviewLayerDrawers().rootTipLabel;
  if (root) {
    DrawBay(project, *entities, drawing, *st, 0, flags, request);
    if (tip) {
      // The label is added before the move so that it counts in the height and travels with the
      // root-side bay.
      if (label) label(drawing, false);
      entities->RecomputeExtents(false);
      const CRectD box = entities->GetCachedExtents();
      // A root-side picture 40 high moves up by 48, which leaves a gap of 8 above a tip-side
      // picture of the same height and position. Only the root-side bay is in the collection yet,
      // so the loop may move everything.
      const double up = kStackFactor * std::fabs(box.top - box.bottom);
      for (int i = 0; i < entities->GetCount(); ++i) drawing::TranslateEntity(*entities->GetAt(i), 0.0, up);
    }
  }
  if (tip) {
    const int first = entities->GetCount();
    DrawBay(project, *entities, drawing, *st, 1, flags, request);
    if (root && label) label(drawing, true);
    (void)first;
  }
  // The cached extents still describe the collection as it was before the last additions and
  // moves.
  entities->RecomputeExtents(false);
}

void DrawBlockSidesPreview(const CProgetto& project, CCadDrawing& drawing, const CCentina* root, const CCentina* tip,
                           const PreviewOptionFlags& flags) {
  constexpr double kRootFaceLift = 1.5;  // airfoil heights between the two faces
  CQvxCurves* entities = drawing.GetCollection();
  if (!entities) return;
  entities->RemoveAll();
  if (!root || !tip) return;
  const auto& label = SharedPreviewLayerDrawers().rootTipLabel;
  // The boxes come from the sections and not from the drawn copies, so the offsets stay the same
  // when the airfoil is switched off.
  const CRectD rootBox = root->Section.Outline.GetExtents();
  const CRectD tipBox = tip->Section.Outline.GetExtents();
  struct Face {
    const CCentina& station;
    int side;
    bool isTip;
    double dx, dy;
  } faces[] = {{*root, 1, false, 0.0, kRootFaceLift * std::fabs(rootBox.top - rootBox.bottom)},
               {*tip, 0, true, rootBox.left - tipBox.left, 0.0}};
  for (const Face& f : faces) {
    // Marks where this face begins, so that its move leaves the face drawn before it in place.
    // With a root airfoil 20 high the root face rises by 30; with left edges at 5 (root) and 12
    // (tip) the tip face moves by -7.
    const int first = entities->GetCount();
    DrawBay(project, *entities, drawing, f.station, f.side, flags, StationPreviewRequest{});
    if (label) label(drawing, f.isTip);
    for (int i = first; i < entities->GetCount(); ++i) drawing::TranslateEntity(*entities->GetAt(i), f.dx, f.dy);
  }
  entities->RecomputeExtents(false);
}

double PickedAngleDegrees(double radians) {
  double deg = radians * 180.0 / std::numbers::pi;
  drawing::NormalizeIntoRange(deg, -90.0, 90.0);
  // An angle of 75 degrees is already inside the first range and is cut to 60 here.
  return std::clamp(deg, -kMaxPickedAngleDeg, kMaxPickedAngleDeg);
}

// Answers only while the selector shows the planform, and only for the three station combos. Apply
// changes the combo's selection; Probe changes no selection and at most shows a mark in the
// viewer.
PickResult PickRangeOrSelector(PreviewPickContext& c, PickMode mode, int control) {
  using namespace preview_ids;
  const PreviewView view = ViewOfSelector(c.project, c.selector);
  if (!view.planform || (control != kFrom && control != kTo && control != kSelector)) return PickResult::NotPickable;
  SectionCombo& combo = control == kFrom ? c.from : control == kTo ? c.to : c.selector;
  if (mode == PickMode::Apply) {
    // Only the x of the click counts, since x runs along the span in the planform. The tones
    // follow a successful selection only.
    if (!SelectNearestSectionInCombo(c.project.Pannelli, combo, c.viewer.PickedPoint.x)) return PickResult::NotPickable;
    ValueBeep(c.beeper);
    return PickResult::Applied;
  }
  // A field without the focus still reports that it can take a value, but leaves the viewer's mark
  // alone.
  if (control != c.focused) return PickResult::Pickable;
  if (control == kSelector) {
    c.viewer.ShowHelpMarkCursorRing();
    return PickResult::Pickable;
  }
  int p = 0, s = 0;
  // Uses the same defaults as reading the range, so an empty combo marks the station it would
  // stand for.
  ReadRangeCombo(c.project, combo, control == kTo, p, s);
  // The mark sits at mid-chord: a leading edge at y 100 with a chord of 60 gives y 70.
  if (const CCentina* st = StationAt(c.project, p, s))
    c.viewer.ShowHelpMarkLocation(st->GetSpanPosition(false), st->Section.PlanLEY - st->Section.ChordMM / 2.0);
  return PickResult::Pickable;
}

void ValueBeep(ViewerHost* host) {
  if (!host) return;
  host->Beep(1000, 40);
  host->Beep(2000, 40);
}

}  // namespace wing_editors
