#pragma once
// The shared preview of the element editors (the slot, spar and spar wizard
// dialogs): which view the selector shows, which end of the range a shown
// station is, the rib picture of a station's bays, and the planform layers,
// which the project wizard's layer drawers paint through one installed hook.

#include <functional>
#include <memory>
#include <set>

#include "wing/preview_options.h"
#include "wing/section_pickers.h"

class CCadDrawing;
class CCentina;
class CPanelSection;
class CQvxCurves;
class CChildCadViewer;
class CProgetto;
class CRangeElement;

namespace wing_editors {

class ViewerHost;

// The controls every element editor with a preview has.
namespace preview_ids {
inline constexpr int kFrom = 1381, kTo = 1382, kSelector = 1373;
}  // namespace preview_ids

// The station of a panel, or null when either index is off the wing.
const CCentina* StationAt(const CProgetto& project, int panel, int station);

// What a pick handler is asked: does the field take a value from the current
// view (probe, showing its help mark when it has the focus), or take it now.
enum class PickMode { Probe, Apply };
enum class PickResult : int { NotPickable = 0, Pickable = 1, Applied = 2 };

// The view of the preview selector: the planform or one station.
struct PreviewView {
  bool valid = false;
  bool planform = false;
  int panel = -1, station = -1;
};
PreviewView ViewOfSelector(const CProgetto& project, const SectionCombo& selector);

// The range end the shown station is: 0 its first station, 1 its last (the
// last wins when both), -1 neither or the planform.
int RangeEndShown(const PreviewView& view, const CRangeElement& range);

// The station of the range's first (end 0) or last (end 1) station.
const CCentina* RangeEndStation(const CProgetto& project, const CRangeElement& range, int end);
// The view, the range end it shows and that end's station (null when the
// view shows neither end).
struct ShownRangeEnd {
  PreviewView view;
  int end = -1;
  const CCentina* station = nullptr;
};
ShownRangeEnd ShownEndOf(const CProgetto& project, const SectionCombo& selector, const CRangeElement& range);

// A range combo's station, or the default when nothing is selected: the
// first station for "Apply from", the last of the last body panel for "to".
void ReadRangeCombo(const CProgetto& project, const SectionCombo& combo, bool isTo, int& panel, int& station);
// Both combos into the range's indexes, then its ids.
void ReadRangeCombos(const CProgetto& project, const SectionCombo& from, const SectionCombo& to, CRangeElement& range);
// The range of a new element: the whole wing.
void SetWholeWingRange(const CProgetto& project, CRangeElement& range);

// What the planform shows highlighted.
struct PlanPreviewRequest {
  int sparIndex = -1;
  std::set<int> sparIds;
  int wizardIndex = -1;
  int slotIndex = -1;
  bool withRibs = false;
};

// Installed by the shipped program from the project wizard's layer drawers.
struct PreviewLayerDrawers {
  // Every element layer of the main drawing drawn or emptied by its flag.
  std::function<void(CProgetto&, const PreviewOptionFlags&, const PlanPreviewRequest&)> drawPlan;
  std::function<void(CCadDrawing&, bool tip)> rootTipLabel;
  std::function<void(CCadDrawing&)> ribUnavailable;
};
PreviewLayerDrawers& SharedPreviewLayerDrawers();

// The rib picture of a station: its root-side then tip-side bay, the
// airfoil, the rib, sheetings, edges, spars and slots by the flags, the
// spars whose ids are given and the slot of the given id in colour 1; with
// both bays the root-side picture stands above the tip-side one. The
// drawing is emptied first.
struct StationPreviewRequest {
  std::set<int> highlightedSparIds;
  int highlightedSlotId = -1;
};
void DrawStationPreview(const CProgetto& project, CCadDrawing& drawing, int panel, int station,
                        const PreviewOptionFlags& flags, const StationPreviewRequest& request);

// The rib regions of a station's bay side at the latest stage it reached
// (holes, slots, spars); null when it has none.
const CQvxCurves* BayRibRegions(const CPanelSection& section, int side);

// The two end faces of a foam block: the root station's bay towards the
// next station, then the tip station's bay towards the previous one, each
// with the airfoil, rib, elements and reference line by the flags and its
// "Root:" or "Tip:" label; the root face lifted by 1.5 times its airfoil's
// height, the tip face moved so that both leading edges line up. The drawing
// is emptied first; nothing more without both stations.
void DrawBlockSidesPreview(const CProgetto& project, CCadDrawing& drawing, const CCentina* root, const CCentina* tip,
                           const PreviewOptionFlags& flags);

// The angle of a dropped angle mark as the dialogs take it: degrees brought
// into [-90, 90) and limited to [-60, 60].
double PickedAngleDegrees(double radians);

// What every pick handler reads and writes besides its own record.
struct PreviewPickContext {
  CProgetto& project;
  SectionCombo& from;
  SectionCombo& to;
  SectionCombo& selector;
  CChildCadViewer& viewer;
  int focused = 0;
  ViewerHost* beeper = nullptr;
};
// The planform picks of "Apply from", "to" and the selector: the station
// nearest the click is selected; probing marks the station or the cursor.
PickResult PickRangeOrSelector(PreviewPickContext& c, PickMode mode, int control);
// The two tones of a value taken from the preview.
void ValueBeep(ViewerHost* host);

// A pick that fails (throws) leaves the dialog's fields and its working
// record as they were; the record needs CopyFrom.
template <class Fields, class Record, class Pick>
PickResult GuardedPick(Fields& fields, Record& working, Pick&& pick) {
  const Fields keptFields = fields;
  auto kept = std::make_unique<Record>();
  kept->CopyFrom(working);
  try {
    return pick();
  } catch (...) {
    fields = keptFields;
    working.CopyFrom(*kept);
    return PickResult::NotPickable;
  }
}

}  // namespace wing_editors
