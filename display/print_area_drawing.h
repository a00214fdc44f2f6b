#pragma once
// Drawing a print area: with the context's print-area flag set, its grid of
// sheets (when asked) and its outline in red with a dotted white line over
// it; in the pass over all entities it draws nothing and only settles which
// print area is the active one.

#include "display/drawing_context.h"

class CQvxCurve;

namespace display {

// 1 when the outline was drawn.
int DrawPrintArea(CQvxCurve& area, CDrawingContext& dc);

}  // namespace display
