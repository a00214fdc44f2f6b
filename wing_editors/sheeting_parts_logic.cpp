/*
 * Carries one sheeting part's settings between its sheeting, a table row and an edit record, and
 * draws the part's preview. A part names a sheeting and a side, and the side picks the entry in
 * the sheeting's two-sided arrays, so changing one side leaves the other's settings alone.
 * Applying edits ends with a build of the part; the preview builds nothing and copies what the
 * part and its sheeting already hold. A part without a sheeting gives empty or zero results.
 */
#include "wing_editors/sheeting_parts_logic.h"

#include <algorithm>
#include <cmath>

#include "display/text_entity.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "styles/text_style.h"
#include "project/progetto.h"
#include "wing/station.h"
#include "wing_geometry/sheeting.h"
#include "wing_geometry/sheeting_parts.h"

namespace wing_editors {

const std::vector<platform::FieldRange>& SheetingPartsRanges() {
  // A tolerance beyond 100 mm follows no part's outline; over 10 mm is unusual.
  constexpr platform::ValueRange kPartToleranceRange{0.0, 100.0, 10.0};
  static const std::vector<platform::FieldRange> ranges = {{2187, kPartToleranceRange}, {2188, kPartToleranceRange}};
  return ranges;
}

namespace {
using platform::LoadText;
using platform::text::StrFormat;
namespace id = platform::text_id;

constexpr int kMinPoints = 50;
constexpr int kMaxPoints = 2000;

// Drops the sign of a finite value, so -0.2 becomes 0.2; NaN and infinity give the fallback
// unchanged.
double Finite(double v, double fallback) { return std::isfinite(v) ? std::fabs(v) : fallback; }

void CopyAll(const CQvxCurves& from, CQvxCurves& into) {
  for (int i = 0; i < from.GetCount(); ++i)
    if (const CQvxCurve* e = from.GetAt(i); e && !e->IsErased()) into.AddCopy(*e, nullptr, -999);
}
}  // namespace

std::array<std::string, 8> SheetingPartRow(const CSheetingPart& part) {
  // The row starts as eight empty texts, which is what a part without a sheeting shows.
  std::array<std::string, 8> row;
  const CCopertura* s = part.sheeting;
  if (!s) return row;
  const int side = part.side;
  row[0] = s->Nome;
  row[1] = LoadText(side == 0 ? id::kUpperSparSuffix : id::kLowerSparSuffix);
  row[2] = g_pUnits()->FormatLength(s->SpessoreMM);
  row[3] = StrFormat(LoadText(id::kSheetingPartRange).c_str(),
                     FormatCentinaLabel(s->IndPannelloFrom, s->IndCentinaFrom).c_str(),
                     FormatCentinaLabel(s->IndPannelloTo, s->IndCentinaTo).c_str());
  row[4] = s->ArrayForcedSplit[side];
  row[5] = g_pUnits()->FormatLength(s->ToleranceMM[side]);
  row[6] = LoadText(s->APPLICA_SBECCHI_SOLO_CENTINE[side] ? id::kAlignYes : id::kAlignNo);
  row[7] = StrFormat("%i", s->PartDrawings[side].CountLive());
  return row;
}

SheetingPartEdits ReadSheetingPartEdits(const CSheetingPart& part) {
  SheetingPartEdits e;
  if (const CCopertura* s = part.sheeting) {
    const int side = part.side;
    e.forcedSplits = s->ArrayForcedSplit[side];
    e.nearContiguousBlocksOnly = s->APPLICA_SBECCHI_SOLO_CENTINE[side] != 0;
    e.slotToleranceMM = s->ToleranceMM[side];
    e.roundingToleranceMM = s->ArcToleranceMM[side];
    e.interpolationPoints = s->NumPuntiInterpolazione[side];
  }
  return e;
}

// Stores every setting before the build, so that the build sees the new values, and returns the
// build's own result.
int ApplySheetingPartEdits(CSheetingPart& part, const SheetingPartEdits& edits) {
  CCopertura* s = part.sheeting;
  if (!s) return 0;
  const int side = part.side;
  s->APPLICA_SBECCHI_SOLO_CENTINE[side] = edits.nearContiguousBlocksOnly ? 1 : 0;
  // An unusable number keeps the tolerance stored so far, whereas the rounding tolerance below
  // falls to 0 and is then raised to the current linear tolerance, its lowest value.
  s->ToleranceMM[side] = Finite(edits.slotToleranceMM, s->ToleranceMM[side]);
  s->ArcToleranceMM[side] =
      std::max(Finite(edits.roundingToleranceMM, 0.0), drawing::CurrentLinearTolerance());
  // A request for 10 points is stored as 50, and one for 5000 as 2000.
  s->NumPuntiInterpolazione[side] = std::clamp(edits.interpolationPoints, kMinPoints, kMaxPoints);
  part.SetForcedSplits(edits.forcedSplits);
  return part.Build();
}

bool IsSheetingPartOn(const CSheetingPart& part) { return part.sheeting && part.sheeting->ABILITATO[part.side] != 0; }

// Switches this side only and does not rebuild the part.
void ToggleSheetingPart(CSheetingPart& part) {
  if (part.sheeting) part.sheeting->ABILITATO[part.side] = IsSheetingPartOn(part) ? 0 : 1;
}

// Lists the stations strictly inside the range, leaving out each panel's first and last. With
// panels of 5 and 4 stations and a range from panel 0 station 1 to panel 1 station 2, it names
// stations 2 and 3 of panel 0 and station 1 of panel 1.
std::string SplitAllBlocksText(const CCopertura& sheeting, const CProgetto& project) {
  std::string out;
  const CPannelli& panels = project.Pannelli;
  const int p0 = sheeting.IndPannelloFrom, p1 = sheeting.IndPannelloTo;
  for (int i = std::max(p0, 0); i <= p1 && i < panels.GetSize(); ++i) {
    const int count = panels.items[static_cast<size_t>(i)]->Centine.GetSize();
    const int from = i == p0 ? sheeting.IndCentinaFrom + 1 : 1;
    const int to = i == p1 ? sheeting.IndCentinaTo - 1 : count - 2;
    // The second test stops a range end that lies beyond the panel's stations.
    for (int j = from; j <= to && j < count - 1; ++j) {
      if (!out.empty()) out += ", ";
      out += FormatCentinaLabel(i, j);
    }
  }
  return out;
}

void BuildSheetingPartPreview(const CSheetingPart& part, SheetingPartsView view, CQvxCurves& into) {
  if (!part.sheeting) return;
  // Each test excludes one view, so a view that is neither Parts nor CuttingLines gets both sets.
  if (view != SheetingPartsView::CuttingLines) CopyAll(part.sheeting->PartDrawings[part.side], into);
  if (view != SheetingPartsView::Parts) CopyAll(part.bayOutlines, into);
  into.RecomputeExtents(false);
  // Measured before any label is added, so the size of the marks depends on the part alone.
  const CRectD box = into.GetCachedExtents();
  const double width = box.right - box.left, height = std::fabs(box.top - box.bottom);
  // A part 1000 wide and 200 high gets marks of 5. At a height of 4, below a hundredth of the
  // width, the width decides and the mark is 10, which keeps labels on thin strips readable.
  const double mark = height >= 0.01 * width ? 0.025 * height : 0.01 * width;
  // Nothing to measure means no labels; written as a negation, the test also stops a NaN.
  if (!(mark > 0.0)) return;
  TextStyle style;
  for (int i = 0; i < part.labelPoints.GetSize(); ++i) {
    const CPoint2D p = part.labelPoints[i];
    CQvxCurve* line = into.AddNew(nullptr);
    line->MakeSegment(CPoint2D(p.x, p.y - mark), p, drawing::kKindLine);
    line->SetColor(1);
    // A point without a text of its own still gets its line.
    if (static_cast<size_t>(i) < part.labelTexts.size()) {
      CQvxCurve& text = *into.AddNew(nullptr);
      display::MakeText(text, part.labelTexts[static_cast<size_t>(i)], CPoint2D(p.x, p.y - mark), 0.0, 0.0, mark, 0,
                        style);
    }
  }
  // Taken again so that the extents include the labels below the points.
  into.RecomputeExtents(false);
}

}  // namespace wing_editors
