#pragma once
// The sheeting parts dialog's logic: the list rows, what "Apply" writes into a
// part's side of its sheeting before the part is rebuilt, the "Split all
// Blocks" text and the preview of a part.

#include <array>
#include <string>
#include <vector>

#include "platform/value_range.h"

class CCopertura;
class CProgetto;
class CQvxCurves;
class CSheetingPart;

namespace wing_editors {

// What the preview shows.
enum class SheetingPartsView { Parts = 0, CuttingLines = 1, Both = 2 };

// What the slot and rounding tolerances (mm) may be typed as.
const std::vector<platform::FieldRange>& SheetingPartsRanges();

struct SheetingPartEdits {
  std::string forcedSplits;
  bool nearContiguousBlocksOnly = true;
  double slotToleranceMM = 1.0;
  double roundingToleranceMM = 0.25;
  int interpolationPoints = 250;
};

// The eight columns of a part's row.
std::array<std::string, 8> SheetingPartRow(const CSheetingPart& part);
SheetingPartEdits ReadSheetingPartEdits(const CSheetingPart& part);
// Writes the side's settings (absolute tolerances, the rounding one at least
// the current linear tolerance, 50 to 2000 points, the forced splits in their
// stored form) and rebuilds the part; the rebuild's result.
int ApplySheetingPartEdits(CSheetingPart& part, const SheetingPartEdits& edits);
void ToggleSheetingPart(CSheetingPart& part);
bool IsSheetingPartOn(const CSheetingPart& part);
// Every inner station of the sheeting's range that is not a panel end, as
// "A-2, A-3, B-2".
std::string SplitAllBlocksText(const CCopertura& sheeting, const CProgetto& project);
// The part's outlines and/or cutting lines, with a mark and its label
// at every split point.
void BuildSheetingPartPreview(const CSheetingPart& part, SheetingPartsView view, CQvxCurves& into);

}  // namespace wing_editors
