/*
 * Adds test entities to a collection and counts those in a given selection state. The builders
 * return a reference to the entity inside the collection, so a test can go on changing it there.
 */
#pragma once
// Small drawing builders the tests of both drawing windows use.

#include <memory>

#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"

namespace drawing_window::testing {

inline CQvxCurve& AddLine(CQvxCurves& c, double x1, double y1, double x2, double y2) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.MakeSegment(CPoint2D(x1, y1), CPoint2D(x2, y2), drawing::kKindLine);
  return e;
}

// A square of the given side is made first and then turned into a print area, with the payload's
// width and height set to match.
inline CQvxCurve& AddPrintArea(CQvxCurves& c, double x, double y, double size) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.MakeRectangle(CPoint2D(x, y), size, size, 0, 0);
  e.SetKind(drawing::kKindPrintArea);
  auto area = std::make_unique<CPrintAreaData>();
  area->name = "Sheet";
  area->width = size;
  area->height = size;
  e.SetPayload(std::move(area));
  return e;
}

inline int CountSelected(const CQvxCurves& c) {
  int n = 0;
  for (int i = 0; i < c.GetCount(); ++i) n += c.GetAt(i)->IsSelected() ? 1 : 0;
  return n;
}

inline int CountShowingGrips(const CQvxCurves& c) {
  int n = 0;
  for (int i = 0; i < c.GetCount(); ++i) n += c.GetAt(i)->IsGripSelected() ? 1 : 0;
  return n;
}

}  // namespace drawing_window::testing
