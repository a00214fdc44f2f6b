/*
 * Ties each dialog box to its flag through a table of member pointers, and reads the boxes back by
 * walking that table. The checked states are matched by position and not by id, so they must be
 * supplied in the table's order.
 */
#include "wing_editors/preview_options_logic.h"

#include "platform/string_table.h"

namespace wing_editors {

const std::array<PreviewOptionBox, kPreviewOptionCount>& PreviewOptionBoxes() {
  using F = PreviewOptionFlags;
  static const std::array<PreviewOptionBox, kPreviewOptionCount> boxes = {{
      {1610, platform::text_id::kAirfoilExternalShapeInRibPreview, &F::ShowAirfoilShape, true},
      {1611, platform::text_id::kAirfoilReferenceLinesInRibPreview, &F::ShowReferenceLines, true},
      {1618, platform::text_id::kCurrentRibInRibPreview, &F::ShowCurrentRib, true},
      {1612, platform::text_id::kSheetingsExternalSurfacesCutsIn3D, &F::ShowSheetings, true},
      {1613, platform::text_id::kLeadingEdges, &F::ShowLeadingEdges, true},
      {1614, platform::text_id::kTrailingEdges, &F::ShowTrailingEdges, true},
      {1615, platform::text_id::kSparsJigsAndOtherLongitudinalElements, &F::ShowSpars, true},
      {1619, platform::text_id::kPhantomSparsJigsAndOtherLongitudinal, &F::ShowPhantomSpars, false},
      {1616, platform::text_id::kSlotsAndCutsForAileronsFlaps, &F::ShowSlots, true},
      {1620, platform::text_id::kLighteningHoles, &F::ShowLighteningHoles, false},
      {1617, platform::text_id::kIn3DPreviewShowRealCuts, &F::ShowRealCutsIn3D, false},
  }};
  return boxes;
}

bool ReadPreviewOptions(PreviewOptionFlags& flags, const std::array<bool, kPreviewOptionCount>& checked) {
  bool any = false;
  for (std::size_t i = 0; i < PreviewOptionBoxes().size(); ++i) {
    const PreviewOptionBox& box = PreviewOptionBoxes()[i];
    int32_t& flag = flags.*box.flag;
    // A flag of -1 keeps that value whatever its box says, and so can never count as shown.
    if (flag != -1) flag = checked[i] ? 1 : 0;
    // Boxes with counts false are stored but do not allow closing: with only the lightening holes
    // checked, the result is false.
    any = any || (box.counts && flag == 1);
  }
  return any;
}

}  // namespace wing_editors
