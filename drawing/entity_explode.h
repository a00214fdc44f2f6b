#pragma once
// Breaking entities into simpler ones: pieces appended to a target
// collection, or the entity converted into a polyline in place; and the
// reduction of an entity to line entities.

#include <functional>

#include "drawing/qvx_curves.h"

class CUndoStep;

namespace drawing {

// Outcome of Explode.
enum class ExplodeResult {
  kNothing,     // the kind cannot be exploded here: nothing changed
  kInPlace,     // the entity became a polyline (saved into the undo step first)
  kPieces,      // pieces were appended to the target; the caller removes the entity
};

bool CanExplode(const CQvxCurve& entity);
// Arcs, circles, splines, ellipses, elliptical arcs and smart shapes become
// polylines in place; polylines give a line or arc per segment; regions a
// polyline per outline and loop; block references the placed copies of
// their definition; external references copies of their loaded entities on
// the current layer (reloaded first when none are loaded; nothing when the
// file cannot be opened); texts the glyph outlines of the installed text
// exploder (nothing without one). Dashed linetypes give nothing here.
ExplodeResult Explode(CQvxCurve& entity, CQvxCurves& target, CUndoStep* undoStep, int index);
// Glyph outlines belong to the display code, which provides this through
// the drawing services: the text's pieces appended to target, true when
// there were any.
using TextExploder = std::function<bool(const CQvxCurve& text, CQvxCurves& target)>;
// Appends line entities reproducing the entity; false when none came.
bool ExplodeToLines(const CQvxCurve& entity, CQvxCurves& target, bool keepLinetype);

}  // namespace drawing
