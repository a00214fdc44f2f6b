#pragma once
// What the grid and background colour dialog edits, apart from its widgets:
// the model's grid settings and the preview's background colour.

#include <array>
#include <cstdint>

#include "preview3d/preview_model.h"

class CSettingsFile;

namespace preview3d {

inline constexpr const char* kBackgroundSection = "3DStl";
inline constexpr const char* kBackgroundKey = "BGColor";
inline constexpr double kMinGridStep = 10.0, kMaxGridStep = 500.0;

// The window keeps its colour with red in the high byte; the dialog as a
// colour reference, red in the low byte.
constexpr uint32_t SwapRedBlue(uint32_t c) { return (c & 0xFF00FF00u) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF); }

struct GridSettings {
  std::array<int, 3> show{};  // XY, XZ, YZ
  std::array<Colorref, 3> colour{};
  std::array<double, 3> step{}, offset{};  // mm
  int zOffsetUnderParts = 0, linkWingPlanToXYGrid = 0;
  Colorref background = 0;
};

GridSettings ReadGridSettings(const CDati3DView& model, uint32_t windowBackground);
// Steps are held to 10 .. 500 mm, here and in the model.
void StoreGridSettings(CDati3DView& model, GridSettings& values);
// Stores the values, rebuilds the grids, keeps the background in the settings
// file and returns it in the window's form.
uint32_t ApplyGridSettings(CDati3DView& model, GridSettings& values, CSettingsFile* settings);
// The Z offset edit follows the model's lowest z while it is placed under the parts.
bool ZOffsetEditable(const GridSettings& values);

}  // namespace preview3d
