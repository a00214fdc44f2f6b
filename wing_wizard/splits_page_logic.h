#pragma once
// What the splits page lists and what its commands do to the stations of a
// panel: splits are the stations between a panel's root (0) and tip (n - 1).

#include <string>
#include <vector>

#include "platform/value_range.h"
#include "wing_wizard/option_dialogs_logic.h"

class CProgetto;
class CPannello;

namespace wing_wizard {

// Where a typed split position is measured from.
enum class SplitReference { PanelRoot = 0, WingRoot = 1 };

struct SplitPanelRow {
  int panel;  // index in the project's panel list
  std::string name, splits;
};
// Every panel but the wing tip.
std::vector<SplitPanelRow> SplitPanelRows(const CProgetto& project);

struct SplitRow {
  int id;
  std::string number, position;
};
std::vector<SplitRow> SplitRows(const CPannello& panel, SplitReference reference);
// "Total Splittings = %i\nTotal Blocks = %i".
std::string SplitsInfoText(const CProgetto& project);
int TotalSplits(const CProgetto& project);

// What the split position (mm) may be typed as; within that the position is
// still limited to its panel.
const std::vector<platform::FieldRange>& SplitsPageRanges();

// A station's position as the edit shows it.
double ShownSplitPosition(const CPannello& panel, int stationId, SplitReference reference);
// The typed value as a position from the panel root, within 0 to the panel
// length; limited tells whether it had to be moved (the page beeps).
double TypedSplitPosition(const CPannello& panel, double typedMM, SplitReference reference, bool& limited);

// Each change sorts the stations when asked, validates the splits of every
// panel and returns true when something changed. -1: no station.
bool MoveSplit(CProgetto& project, int panel, int stationId, double positionMM);
// The new station's id, or -1.
int AddSplit(CProgetto& project, int panel, double positionMM);
bool RemoveSplit(CProgetto& project, int panel, int stationId);
bool RemovePanelSplits(CProgetto& project, int panel);
bool RemoveAllSplits(CProgetto& project);
// Stations i + 1 to j - 1 evenly between stations i and j (the split numbers
// limited to n - 1 and ordered); false when j - i is below 2.
bool SpaceSplits(CProgetto& project, int panel, int from, int to);
// The new splits dialog's choice on one panel or on every panel that is not
// the wing tip; by tolerance the edges' points within the tolerance.
bool GenerateSplitsFromChoice(CProgetto& project, int panel, const NewSplitsChoice& choice);

}  // namespace wing_wizard
