#pragma once
// The machine moves of toolpaths as entities of a scratch collection (a
// point is a vertical move, a line a fast XY move, a path copy a feed move;
// each with its heights and flags in its CAM data), and the G-code export
// that walks them through a post-processor.

#include <string>

#include "geometry/rect_d.h"

class CPostProcessor;
class CQvxCurves;
class CToolpathList;

namespace cam {

// Move colours, and the lineweight mark of the last pass of a path.
inline constexpr int kFeedColour = 1, kFastColour = 5, kHomeColour = 3;
inline constexpr int kLastPassMark = 1;

// Rapid approaches end this far above the material top (drawing units) and
// the feed takes the rest: the program INI file's "Options" keys, 1 mm or
// 0.04 in when unset.
inline constexpr const char* kApproachSection = "Options";
inline constexpr const char* kApproachKeyMM = "CamApproachClearanceMM";
inline constexpr const char* kApproachKeyInches = "CamApproachClearanceInches";
inline constexpr double kDefaultApproachMM = 1.0, kDefaultApproachInches = 0.04;
double ApproachClearance(bool inchDrawing);

// The stock of a CAM drawing in drawing units: the block's rectangle, its
// thickness and whether the machine's Z origin is its top face.
struct StockBlock {
  CRectD rect;
  double thickness = 0;
  bool originOnTop = true;
};

// Which toolpaths of the list, and which of their passes, an export writes.
struct GCodeChoice {
  enum class Admit { All, Enabled, Selected };
  Admit admit = Admit::All;
  int selected = -1;  // list index, with Admit::Selected
  bool preDrillPass = true, mainPass = true;
  bool Admits(int enabled, int index) const {
    return admit == Admit::All || (admit == Admit::Enabled && enabled) || (admit == Admit::Selected && index == selected);
  }
};

// The export of a CAM drawing's toolpaths into one G-code file through a
// loaded definition: material, each admitted toolpath's passes (its missing
// geometry made first), end block. Says that the file was created on
// success; 1 when every toolpath was written. Otherwise nothing is written
// (an existing file stays as it was) and the message that the file cannot
// be created says why, naming a refused toolpath.
int ExportGCode(CQvxCurves& drawing, const CToolpathList& toolpaths, CPostProcessor& post,
                const std::string& path, const StockBlock& stock, const GCodeChoice& choice);

}  // namespace cam
