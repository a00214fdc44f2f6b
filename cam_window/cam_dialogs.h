#pragma once
// What the CAM window asks through the CAM machining dialogs: the bridges,
// contour and along-vector toolpath dialogs, the material setup, the three
// output dialogs and the tool database. The program installs them at
// start-up; an unset one makes its command end without a change.

#include <functional>
#include <string>

#include "cam/output_dialogs_logic.h"
#include "cam_window/cam_toolpath_ops.h"
#include "geometry/rect_d.h"

class CCamDrawing;
class CToolpath;

namespace cam_window {

// How a dialog that can send the user to pick objects closed.
enum class DialogAnswer { Ok, Select, Cancel };

// The choices the three outputs share: which toolpaths (0 all, 1 the
// enabled ones, 2 the one selected in the tree) and which passes (0 both,
// 1 the main path, 2 the pre-drilling path).
struct OutputChoice {
  int which = 0;
  int what = 0;
  std::string path;        // the file written
  std::string definition;  // the post-processor definition (G-code only)
};

// The simulation dialog: what it is shown, and what it gives back.
struct SimulationDialogValues {
  double stockArea = 0, visibleArea = 0;
  // The visible part is not the whole stock and holds some of it: only then
  // may the user simulate the visible part alone.
  bool visibleOnlyAllowed = false;
  bool inch = false;
  OutputChoice choice;
  int resolution = 0;  // 0..3
  bool onlyVisible = false;
};

struct CamDialogs {
  std::function<DialogAnswer(BridgeCommandValues& values)> bridges;
  // The length and height of the selected bridges; false when cancelled.
  std::function<bool(cam::BridgeParameterValues& values, bool inch, const std::string& unit)> bridgeParameters;
  // The contour (kind 1) or along-vector (kind 3) toolpath dialog on the
  // parameters of a toolpath of the drawing; isNew when it makes a new
  // toolpath (its defaults then come from the drawing's stock).
  std::function<DialogAnswer(CCamDrawing& drawing, CToolpath& parameters, bool isNew)> toolpath;
  std::function<bool(MaterialValues& values)> material;
  std::function<bool(OutputChoice& choice)> export3dDxf;
  std::function<bool(OutputChoice& choice)> exportGCode;
  std::function<bool(SimulationDialogValues& values)> simulate;
  std::function<void()> toolDatabase;
};
CamDialogs& TheCamDialogs();

}  // namespace cam_window
