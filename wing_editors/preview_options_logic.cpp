#include "wing_editors/preview_options_logic.h"

namespace wing_editors {

const std::array<PreviewOptionBox, kPreviewOptionCount>& PreviewOptionBoxes() {
  using F = PreviewOptionFlags;
  static const std::array<PreviewOptionBox, kPreviewOptionCount> boxes = {{
      {1610, "Airfoil external  shape in rib preview - dotted", &F::ShowAirfoilShape, true},
      {1611, "Airfoil reference lines in rib preview", &F::ShowReferenceLines, true},
      {1618, "Current rib in rib preview", &F::ShowCurrentRib, true},
      {1612, "Sheetings - external surfaces/cuts in 3D", &F::ShowSheetings, true},
      {1613, "Leading edges", &F::ShowLeadingEdges, true},
      {1614, "Trailing edges", &F::ShowTrailingEdges, true},
      {1615, "Spars, Jigs and other longitudinal elements...", &F::ShowSpars, true},
      {1619, "Phantom Spars, Jigs and other longitudinal elements...", &F::ShowPhantomSpars, false},
      {1616, "Slots and cuts for ailerons, flaps and similar components", &F::ShowSlots, true},
      {1620, "Lightening Holes", &F::ShowLighteningHoles, false},
      {1617, "In 3D Preview show real cuts and not LE,TE,Spar and Lighetning Holes shapes", &F::ShowRealCutsIn3D,
       false},
  }};
  return boxes;
}

bool ReadPreviewOptions(PreviewOptionFlags& flags, const std::array<bool, kPreviewOptionCount>& checked) {
  bool any = false;
  for (std::size_t i = 0; i < PreviewOptionBoxes().size(); ++i) {
    const PreviewOptionBox& box = PreviewOptionBoxes()[i];
    int32_t& flag = flags.*box.flag;
    if (flag != -1) flag = checked[i] ? 1 : 0;
    any = any || (box.counts && flag == 1);
  }
  return any;
}

}  // namespace wing_editors
