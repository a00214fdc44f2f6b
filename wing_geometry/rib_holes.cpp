// The customised ribs: the outline of a station side with only the element
// kinds its record asks for.

#include <exception>
#include <memory>
#include <vector>

#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "wing/panel_section.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"
#include "wing_geometry/bay_shapes.h"
#include "wing_geometry/leading_edge.h"
#include "wing_geometry/rib_holes.h"
#include "wing_geometry/slot.h"
#include "wing_geometry/spar.h"
#include "wing_geometry/trailing_edge.h"
#include "wing_geometry/wing_parts.h"

namespace {

// Replaces the target's contents with copies, so the two lists share no entities.
void CopyList(const CQvxCurves& from, CQvxCurves& to) {
  to.RemoveAll();
  for (int i = 0; i < from.GetCount(); ++i) to.AddCopy(*from.GetAt(i), nullptr, -999);
}

}  // namespace

// Starts from one region and subtracts the enabled element kinds one after another, each cut
// working on what the previous one left.
int BuildCustomizedRib(CPanelSection& section, CCentina& station, int /*panelIndex*/, int stationIndex, int side) {
  if (side < 0 || side > 1) return 0;
  CQvxCurves& rib = section.CustomRibOutlines[side];
  // Emptied before the checks, so a call that gives up early leaves no outline from a former run.
  rib.RemoveAll();
  if (!section.HasBaySide(stationIndex, side)) return 0;
  CPannello* panel = section.GetOwner();
  CWingParts* project = WingPartsOf(section.GetProject());
  if (!panel || !project) return 0;
  const CRibCustomization& record = station.Customization[side];
  const bool tilted = section.IsTilted != 0;
  const CQvxCurve& sheeted = tilted ? section.TiltedSheetedOutline[side] : section.SheetedOutline[side];
  // Four cases: with APPLY_COPERTURE set on a tilted section this is TiltedSheetedOutline[side];
  // with it clear on an untilted one it is Outline, which both sides share.
  const CQvxCurve& base = record.APPLY_COPERTURE ? sheeted : (tilted ? section.TiltedOutline : section.Outline);
  if (base.GetKind() == drawing::kKindRegion) rib.AddCopy(base, nullptr, -999);
  // A base that is not a region gives an empty rib, which counts as success rather than as a
  // failed cut.
  if (rib.GetCount() == 0) return 1;

  // Each step's shapes of the bay, then the rib minus them.
  const auto cutWith = [&](const SectionListPair& collected) {
    // Nothing collected means nothing to cut, and the rib stays as it is. Otherwise the rib is
    // copied first, because the cut reads its source while rib is the list that receives the
    // result.
    if (collected[side].GetCount() == 0) return true;
    CQvxCurves source(CQvxCurves::ChildTag{});
    CopyList(rib, source);
    return CPanelSection::CutListIntoList(source, collected[side], rib) != 0;
  };
  using Collector = void (*)(CWingParts&, CPannello&, int, const CPanelSection&, SectionListPair&);
  struct Step {
    int on;
    Collector collect;
  };
  // The captureless lambdas convert to plain function pointers, so whatever they need comes in as
  // arguments.
  const Step steps[] = {
      {record.APPLY_LE,
       [](CWingParts& p, CPannello& pan, int j, const CPanelSection&, SectionListPair& out) {
         CollectBayShapes(p.LeadingEdges.items, [](const CLeadingEdge& e) -> const CQvxCurves& { return e.Cutters; },
                          pan, j, false, out);
       }},
      {record.APPLY_TE,
       [](CWingParts& p, CPannello& pan, int j, const CPanelSection&, SectionListPair& out) {
         CollectBayShapes(p.TrailingEdges.items, [](const CTrailingEdge& e) -> const CQvxCurves& { return e.Cutters; },
                          pan, j, false, out);
       }},
      {record.APPLY_SPARS,
       [](CWingParts& p, CPannello& pan, int j, const CPanelSection&, SectionListPair& out) {
         CollectBayShapes(p.Spars.items, [](const CSpar& s) -> const CQvxCurves& { return s.ClipOutlines; }, pan, j,
                          false, out);
       }},
      {record.APPLY_AILERON_SLOTS,
       [](CWingParts& p, CPannello& pan, int j, const CPanelSection&, SectionListPair& out) {
         // The slots are gathered as plain pointers for the collector; the project keeps owning
         // them.
         std::vector<const CAileronSlot*> slots;
         for (int i = 0; i < p.AileronSlots.GetSize(); ++i) slots.push_back(p.AileronSlots.GetAt(i));
         CollectBayShapes(slots, [](const CAileronSlot& s) -> const CQvxCurves& { return s.CutList; }, pan, j, false,
                          out);
       }},
      {record.APPLY_ALLEGGS,
       [](CWingParts&, CPannello& pan, int j, const CPanelSection& self, SectionListPair& out) {
         self.CollectHoles(pan, j, out);
       }},
  };
  for (const Step& step : steps) {
    if (!step.on) continue;
    // A fresh pair for each step, so shapes already cut are not cut again.
    SectionListPair collected;
    step.collect(*project, *panel, stationIndex, section, collected);
    if (!cutWith(collected)) return 0;
    // Nothing is left to cut, so the remaining steps are skipped and the empty rib is a valid
    // result.
    if (rib.GetCount() == 0) return 1;
  }
  return 1;
}

int ApplyRibCustomizations(CPannello& panel, int index) {
  std::unique_ptr<platform::Progress> progress;
  if (panel.Centine.GetSize() > 0) {
    // The title gets the panel as a letter code: index 0 gives 'A', index 2 gives 'C'.
    progress = platform::UI().BeginProgress(
        platform::text::StrFormat(platform::LoadText(platform::text_id::kApplyingRibCustomizations).c_str(),
                                  'A' + index),
        false);
    // Two positions per station, one for each side, including the sides without a bay; 6 stations
    // give a range of 12.
    if (progress) progress->SetRange(0, 2 * panel.Centine.GetSize());
  }
  int ok = 1;
  int step = 0;
  for (int j = 0; j < panel.Centine.GetSize(); ++j)
    for (int side = 0; side < 2; ++side) {
      CCentina& station = *panel.Centine.items[static_cast<size_t>(j)];
      // The first and last stations have a single bay: no rib side to fail.
      if (!station.Section.HasBaySide(j, side)) {
        station.Section.CustomRibOutlines[side].RemoveAll();
      } else {
        // The call stands before the && so that it still runs after an earlier failure; swapped,
        // the first failure would leave the later ribs unbuilt.
        ok = BuildCustomizedRib(station.Section, station, index, j, side) && ok;
      }
      if (progress) progress->SetPosition(++step);
    }
  return ok;
}

int ApplyRibCustomizations(CPannelli& panels) {
  int ok = 1;
  for (int i = 0; i < panels.GetSize(); ++i)
    ok = ApplyRibCustomizations(*panels.items[static_cast<size_t>(i)], i) && ok;
  return ok;
}
