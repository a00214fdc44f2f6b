#pragma once
// What the small dialogs of the machine outputs decide, apart from their
// widgets: which controls are enabled, what OK keeps and stores.

#include <string>
#include <vector>

#include "foam_blocks/advanced_path_settings.h"
#include "foam_blocks/gcode_strategy.h"
#include "foam_cutting/gcode_format.h"
#include "foam_cutting/machine_files.h"

// Advanced path settings: the home-in edits follow their check box, the
// home-out edits theirs.
struct AdvancedPathEnabling {
  bool homeIn = false, homeOut = false;
};
AdvancedPathEnabling AdvancedPathEnabled(const CAdvancedPathSettings& s);
// OK: the record becomes the program defaults.
void AcceptAdvancedPath(const CAdvancedPathSettings& s);
// "Reset default values...": the built-in values, stored as the program defaults, then OK.
void ResetAdvancedPath(CAdvancedPathSettings& s);

// G-code strategy: each command edit follows its check box, the limit edit its own.
struct GCodeStrategyEnabling {
  bool speedLimit = false, homeStop = false, maxStop = false, dwell = false;
};
GCodeStrategyEnabling GCodeStrategyEnabled(const CGCodeStrategy& s);
// The list of the feed modes, by value.
std::vector<std::string> FeedModeTexts();
// OK: the limit at least 0.1, then stored as the program defaults.
void AcceptGCodeStrategy(CGCodeStrategy& s, double typedSpeedLimit);

// G-code format: the numbering edits follow their check box; the two blank
// options exclude each other.
bool NumberingEditsEnabled(const CDialGCode4Assi& f);
enum class SpacingOption { BetweenInstructions, AfterGOnly };
void TickSpacing(CDialGCode4Assi& f, SpacingOption ticked, bool on);
// OK: stored in section "GCode4Assi".
void AcceptGCodeFormat(const CDialGCode4Assi& f);

// GMFC script: OK keeps the values in range and stores them in "CutFile".
void AcceptGmfcCut(CDialGmfcCut& g);
