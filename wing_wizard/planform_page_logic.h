#pragma once
// What the wing planform page shows for a panel and what its apply buttons,
// spins and picks do to the project's panels.

#include <string>
#include <vector>

#include "geometry/point2d.h"
#include "platform/value_range.h"
#include "wing_wizard/option_dialogs_logic.h"

class CProgetto;
class CPannello;

namespace wing_wizard {

// The page's fields; the values are the codes of the field whose help mark shows.
enum class PlanformField { None = 0, Length = 1, LESweep = 2, LEPosition = 3, TESweep = 4, TEPosition = 5,
                           TipChord = 6, RootChord = 7 };

// Millimetres, as the seven edits show them.
struct PlanformValues {
  double lengthMM = 0.0;
  double leSweptBackMM = 0.0;
  double leYMM = 0.0;
  double tipChordMM = 0.0;
  double teSweptForthMM = 0.0;
  double teYMM = 0.0;
  double rootChordMM = 0.0;
  int isWingTip = 0;
};
// The selected panel's values; only the root chord without a panel.
PlanformValues PlanformValuesOf(const CProgetto& project, int panel);
double FieldValue(const PlanformValues& values, PlanformField field);
// What the seven edits (mm) may be typed as.
const std::vector<platform::FieldRange>& PlanformPageRanges();

struct PanelRow {
  std::string name, length, area;
};
std::vector<PanelRow> PanelRows(const CProgetto& project);
// Refilling keeps the selection, clamped to the last row; none gives the first.
int RowToSelect(int previous, int rowCount);
// Empty without a selected panel.
std::string PlanformInfoText(const CProgetto& project, int panel);

struct PlanformControls {
  bool wingTip = false;  // the box and its apply button
  bool applyEdges = false;  // edge and chord applies, split
  bool applyLength = false;
  bool join = false;
};
PlanformControls PlanformControlsFor(const CProgetto& project, int panel, const ApplyPanelSettingsChoice& how);

// Applies one field's value (millimetres) to the selected panel, or to the
// wing for the root chord. False, after the messages, when refused.
bool ApplyPlanformField(CProgetto& project, int panel, PlanformField field, double valueMM,
                        const ApplyPanelSettingsChoice& how);
// The last panel's wing-tip flag; false (silently) when refused.
bool ApplyWingTipFlag(CProgetto& project, int panel, bool isWingTip);
// Straight edges between every panel's root and tip points.
void RestoreStraightEdges(CProgetto& project);

// A spin step: 1 mm (10 with Shift) up per unit of delta within 0 to 1e38 mm;
// false when the value would not change.
bool SpinPlanformValue(double& valueMM, int delta, bool shift);

// The value a pick gives the focused field: a point fills the edge fields,
// a pair of points the length (its horizontal distance) and the chords (its
// vertical distance). False when the pick does not fit the field.
bool PickedPlanformValue(const CProgetto& project, int panel, PlanformField field, bool pair, const CPoint2D& point,
                         double dx, double dy, double& valueMM);

// The viewer's help mark of a focused field at the value typed: a point that
// moves up and down at the panel's tip for the edge fields, a segment from a
// fixed first end for the length (along the span) and the chords (across it).
struct PlanformHelpMark {
  enum class Kind { None, Point, Segment } kind = Kind::None;
  CPoint2D first, second;  // the point is first
  bool alongSpan = false;
  double minX = 0.0, maxX = 0.0;
};
PlanformHelpMark PlanformHelpMarkFor(const CProgetto& project, int panel, PlanformField field, double valueMM);

// The reference marks of a focused edge field on the main drawing's
// "TEMP_REF_LINES" (emptied first).
void DrawPlanformReference(CProgetto& project, int panel, PlanformField field);

}  // namespace wing_wizard
