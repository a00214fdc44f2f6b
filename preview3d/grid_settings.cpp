/*
 * Carries the grid settings and background colour between the 3D model, the dialog's values and
 * the settings file. ApplyGridSettings stores the values first, because the grids are rebuilt from
 * what the model then holds.
 */
#include "preview3d/grid_settings.h"

#include <algorithm>

#include "platform/settings_file.h"

namespace preview3d {

GridSettings ReadGridSettings(const CDati3DView& model, uint32_t windowBackground) {
  GridSettings v;
  v.show = {model.showXY, model.showXZ, model.showYZ};
  v.colour = model.gridColour;
  v.step = model.gridStep;
  v.offset = model.gridOffset;
  v.zOffsetUnderParts = model.zOffsetUnderParts;
  v.linkWingPlanToXYGrid = model.linkWingPlanToXYGrid;
  v.background = SwapRedBlue(windowBackground);
  return v;
}

void StoreGridSettings(CDati3DView& model, GridSettings& v) {
  model.showXY = v.show[0];
  model.showXZ = v.show[1];
  model.showYZ = v.show[2];
  model.gridColour = v.colour;
  // The clamped step goes back into v as well, so a typed 5 reads 10 in the caller's values.
  for (double& s : v.step) s = std::clamp(s, kMinGridStep, kMaxGridStep);
  model.gridStep = v.step;
  model.gridOffset = v.offset;
  model.zOffsetUnderParts = v.zOffsetUnderParts;
  model.linkWingPlanToXYGrid = v.linkWingPlanToXYGrid;
}

uint32_t ApplyGridSettings(CDati3DView& model, GridSettings& v, CSettingsFile* settings) {
  StoreGridSettings(model, v);
  const uint32_t window = SwapRedBlue(v.background);
  // Without a settings file the colour is just returned.
  if (settings) settings->WriteInt(kBackgroundSection, kBackgroundKey, static_cast<int>(window));
  model.UpdateExtentsAndGrids();
  return window;
}

bool ZOffsetEditable(const GridSettings& v) { return !v.zOffsetUnderParts; }

}  // namespace preview3d
