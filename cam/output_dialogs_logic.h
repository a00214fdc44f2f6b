#pragma once
// What the bridges, toolpath export and simulation dialogs decide, without
// their widgets: initial values, the lower limits OK applies, the settings
// they remember, the checks that keep them open and the texts they show.

#include <string>

class CPostProcessor;
class CSettingsFile;

namespace cam {

// ---------------------------------------------------------------- bridges

// Values of the bridges dialogs in drawing units.
struct BridgeDialogValues {
  int mode = 0;  // 0 a fixed number per contour, 1 one bridge every spacing
  int count = 10;
  double spacing = 80.0;
  int minCount = 3, maxCount = 50;
  double length = 5.0, height = 1.0;
  int applyTo = 0;   // 0 all regions, 1 selected regions
  int existing = 0;  // regions already including bridges: 0 ignoring, 1 updating
};
BridgeDialogValues InitialBridgeValues(bool inch);
// Shown with 1 decimal in a millimetre drawing, 3 in an inch drawing.
int BridgeDecimals(bool inch);
// OK's lower limits: L, H and the spacing (5 mm in either unit). A value
// below its limit, 0 or not a number, becomes the limit; counts are not negative.
void ApplyBridgeLimits(BridgeDialogValues& values, bool inch);
// 0 when OK may close the dialog, else the text to show (no region selected
// while only selected regions are asked for).
int BridgeDialogRefusal(const BridgeDialogValues& values, int selectedRegions);

// The parameters of the selected bridges: a new length and height, each
// applied only when its box is ticked (both are at first). OK needs one.
struct BridgeParameterValues {
  double length = 5.0, height = 2.0;
  bool applyLength = true, applyHeight = true;
};
inline bool BridgeParametersOkEnabled(const BridgeParameterValues& values) {
  return values.applyLength || values.applyHeight;
}
// OK's lower limits, those of the bridges dialogs.
void ApplyBridgeParameterLimits(BridgeParameterValues& values, bool inch);

// ---------------------------------------------------------------- export

// The common choices of the export dialogs: which toolpaths (0 all, 1 the
// enabled ones, 2 the selected one), what (0 both passes, 1 main, 2 pre-drilling).
struct ExportDialogValues {
  int which = 1, what = 0;
  std::string path;        // output file
  std::string definition;  // post-processor definition (G-code only)
};
inline bool MainPassWanted(int what) { return what == 0 || what == 1; }
inline bool PreDrillPassWanted(int what) { return what == 0 || what == 2; }

inline constexpr const char* kDefaultPostDefinition = "gcode_arc_mm.con";
ExportDialogValues ReadGCodeExportSettings(CSettingsFile& settings, const std::string& postFolder);
void WriteGCodeExportSettings(CSettingsFile& settings, const ExportDialogValues& values);
ExportDialogValues ReadDxfExportSettings(CSettingsFile& settings);
void WriteDxfExportSettings(CSettingsFile& settings, const ExportDialogValues& values);

// Loads the definition into post; a definition that does not load empties
// values.definition. With replaceExtension and an output name, the name takes
// the definition's FILE_EXTENSION.
bool LoadExportDefinition(ExportDialogValues& values, CPostProcessor& post, bool replaceExtension);
// The output name with its extension replaced (folder and name kept).
std::string WithOutputExtension(const std::string& path, const std::string& extension);
bool GCodeExportOkEnabled(const ExportDialogValues& values);
inline bool DxfExportOkEnabled(const ExportDialogValues& values) { return !values.path.empty(); }
// Whether the output file can be written, checked without changing it: an
// existing file keeps its contents, a file made for the test goes again.
// False with the message to show.
bool CheckOutputFileWritable(const std::string& path, std::string& message);

// ---------------------------------------------------------------- simulation

struct SimulationSettings {
  int which = 1, what = 0;
  int resolution = 1;  // 0 Low ... 3 Very High
  int onlyViewed = 0;
};
SimulationSettings ReadSimulationSettings(CSettingsFile& settings);
void WriteSimulationSettings(CSettingsFile& settings, const SimulationSettings& values);
// The grid cells of the four resolution steps.
inline constexpr int kSimulationCells[4] = {100000, 250000, 500000, 1000000};
// Height-grid cells per drawing unit: sqrt(N / area) by the resolution; 0
// when the area is not above 0.
double SimulationGridDensity(int resolution, double area);
// "0.24 mm": half a cell, cut after the digit that follows the first
// significant one, with the unit.
std::string PrecisionValueText(double density, bool inch);
// The label: "Molded Block precision = 0.24 mm".
std::string PrecisionLabel(double density, bool inch);

}  // namespace cam
