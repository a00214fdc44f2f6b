#pragma once
// Drawing block references (their expansion list, against which "by block"
// resolves) and external references (the loaded drawing with its own
// tables), and a list of drawings shown together.

#include "display/drawing_context.h"

class CQvxCurve;
class CDrawingList;

namespace display {

// The reference's expansion, rebuilt first when empty; its pieces follow the
// reference's selection. False for other kinds and when nothing was drawn.
bool DrawBlockRef(CQvxCurve& ref, CDrawingContext& dc);

// The loaded drawing's entities with its palette, lineweights, symbols,
// linetypes, hatch styles and unit values, one reference level deeper.
// Overlays draw nothing inside another reference. False for other kinds.
bool DrawXref(CQvxCurve& xref, CDrawingContext& dc);

// Every drawing of the list in order; with colour by drawing set, drawing i
// takes colour DrawingColourIndex(i) of the palette the context holds then.
void DrawAll(CDrawingList& list, CDrawingContext& dc);

}  // namespace display
