/*
 * Runs in one of two modes chosen by the context's drawPrintAreas flag. The entity pass records or
 * switches off active areas and returns 0; the other pass fills or empties the sheets, then
 * strokes the outline. Each call first clears the on-screen mark, which is set again only once the
 * outline is drawn.
 */
#include "display/print_area_drawing.h"

#include "display/collection_drawing.h"
#include "display/entity_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"

namespace display {
namespace {
constexpr ColorRef kOutlineColour = 255;  // red
constexpr ColorRef kDotsColour = 0xFFFFFF;
constexpr int kOutlineWidth = 4;
}  // namespace

int DrawPrintArea(CQvxCurve& area, CDrawingContext& dc) {
  area.SetOnScreen(false);
  CQvxCurve::SelectEntity(area, false, 1);
  CPrintAreaData* p = area.GetPrintAreaData();
  if (!p) return 0;
  if (!dc.drawPrintAreas) {
    // The pass over all entities: the first active area is the active one.
    if (!dc.activePrintArea) {
      if (area.IsPrintAreaActive()) dc.activePrintArea = &area;
    } else if (dc.activePrintArea != &area && area.IsPrintAreaActive()) {
      area.SetPrintAreaActive(0);
    }
    return 0;
  }
  if (dc.drawPrintAreaContents) {
    if (!p->sheets || p->sheets->GetCount() == 0) area.BuildPrintSheets();
    if (p->sheets) DrawCollection(*p->sheets, dc);
  } else if (p->sheets) {
    // Emptied sheets fail the count test above, so the next draw with contents builds them afresh.
    p->sheets->RemoveAll();
  }
  const GeoCurve* outline = area.GetCurve();
  if (!outline || !dc.painter || !dc.mapping) return 0;
  dc.SelectPen(PenStyle::Solid, kOutlineWidth, kOutlineColour);
  DrawCurvePath(*dc.painter, *dc.mapping, outline);
  // Stroked second, since the solid red line would cover the dots.
  dc.SelectPen(PenStyle::Dotted, 0, kDotsColour);
  DrawCurvePath(*dc.painter, *dc.mapping, outline);
  area.SetOnScreen(true);
  if (dc.printAreaSelectMode) CQvxCurve::SelectEntity(area, true, 1);
  return 1;
}

}  // namespace display
