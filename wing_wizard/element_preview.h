#pragma once
// The preview the element pages share: the wing planform (the project's main
// drawing with the page's layers) or the section of one station with its
// bays, as the element kind of the page cuts the rib.

#include <cstdint>
#include <set>

#include "wing/preview_options.h"
#include "wing/section_pickers.h"

class CCadDrawing;
class CProgetto;

namespace wing_wizard {

enum class PreviewStage { Sheetings, LeadingEdges, TrailingEdges, Spars, Slots };

struct PreviewHighlight {
  int element = -1;                     // index in the page's list
  int32_t linkId = -1;                  // the entity link of the element
  const std::set<int>* linkIds = nullptr;  // several (a spar wizard's spars)
};

// The drawing to show (the main drawing for the planform, else `own`, which
// is emptied and filled with the station's bays); null with nothing
// selected in the view combo or no main drawing for the planform.
CCadDrawing* DrawElementPreview(CProgetto& project, CCadDrawing& own, const SectionCombo& view,
                                const PreviewOptionFlags& options, PreviewStage stage,
                                const PreviewHighlight& highlight);

}  // namespace wing_wizard
