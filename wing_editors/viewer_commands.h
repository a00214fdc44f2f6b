#pragma once
// The viewer's right-button menu and what its commands do to the viewer, its
// shared settings and the drawing it saves. The window shows the menu and
// asks for file names and the snap step; everything else is here.

#include <functional>
#include <string>
#include <vector>

#include "platform/command_ids.h"

class CCadDrawing;
class CChildCadViewer;
class CSettingsFile;
class CUnitsOfMeasure;

namespace wing_editors {

enum ViewerCommand : int {
  kFitToScreen = platform::command_id::kViewerFitToScreen,
  kZoomIn = platform::command_id::kViewerZoomIn,
  kZoomOut = platform::command_id::kViewerZoomOut,
  kSaveImage = platform::command_id::kViewerSaveImage,
  kOpenInCad = platform::command_id::kViewerOpenInCad,
  kShowTips = platform::command_id::kViewerShowTips,
  kFullScreenPreview = platform::command_id::kViewerFullScreenPreview,
  kShowCoordinates = platform::command_id::kViewerShowCoordinates,
  kCadCursor = platform::command_id::kViewerCadCursor,
  kRadialSnap = platform::command_id::kViewerRadialSnap,
  kRadialSnapStep = platform::command_id::kViewerRadialSnapStep,
  kHelpGraphicInput = platform::command_id::kViewerHelpGraphicInput,
};
inline constexpr double kMenuZoomIn = 1.5, kMenuZoomOut = 0.66666;
// The help page of kHelpGraphicInput.
inline constexpr const char* kGraphicInputHelpPage = "::/AUG.70.101.htm";

struct ViewerMenuItem {
  int id = 0;  // 0: a separator
  std::string text;
  bool checked = false;
};
// Menu 139 as this viewer offers it: no full-screen entry where the viewer
// does not allow it, no hand-over entry without the sibling program.
std::vector<ViewerMenuItem> ViewerMenu(const CChildCadViewer& viewer, bool siblingAvailable);

// The commands that need nothing from the window; false for the others
// (the hand-over, the full-screen preview, the step prompt and the help).
// The CAD cursor switch is written to the file at once.
bool RunViewerCommand(CChildCadViewer& viewer, int id, CSettingsFile& ini);

// A drawing with a live entity or a smart shape is saved as a copy: smart
// shapes exploded, and in inch mode scaled to inches (unless the drawing is
// already in them) with the unit "inch".
bool NeedsExportCopy(const CCadDrawing& drawing);
void MakeExportCopy(const CCadDrawing& shown, CCadDrawing& copy, const CUnitsOfMeasure& units, bool noInchConversion);
// Saves the shown drawing, or its copy, to path; false when the save failed.
bool SaveShownDrawing(CCadDrawing& shown, const std::string& path, const CUnitsOfMeasure& units,
                      bool noInchConversion);

// Asks for the file ("Picture.kv1" proposed) and saves the shown drawing.
void OnSaveImage(CChildCadViewer& viewer);

// The companion CAD program as the viewers reach it: whether it runs or is
// installed, how a file is handed to it, and the folder the handed files are
// written to. The application shell owns the hand-over and installs it at
// start; until then the viewers do not offer the command.
struct SiblingCadHandOver {
  std::function<bool()> isAvailable;
  std::function<void(const std::string& path)> openFile;
  std::function<std::string()> folder;
};
void InstallSiblingCadHandOver(SiblingCadHandOver handOver);
bool SiblingCadAvailable();
// Saves the shown drawing (or its export copy) as "OrmaltFile<n>.kv1" of the
// folder, n counting up over the run, and hands the file over; false when
// there is no drawing, no companion or the save failed (nothing handed).
bool OnOpenInCad(CChildCadViewer& viewer);

// The step as the prompt shows it (display units) and a typed one stored:
// clamped to the minimum, in millimetres, and written at once.
double RadialSnapStepShown(const CUnitsOfMeasure& units);
void StoreRadialSnapStep(double typed, const CUnitsOfMeasure& units, CSettingsFile& ini);

}  // namespace wing_editors
