#pragma once
// Texts broken into the outlines of their glyphs: regions (with their
// counters as loops) for outline fonts, open strokes for engraving fonts.

#include "display/glyph_outlines.h"
#include "drawing/entity_explode.h"

class CQvxCurve;
class CQvxCurves;

namespace display {

// Kinds 13 and 14. The pieces are appended to target with the text's colour
// and layer; false (target unchanged) when the text gives none.
bool ExplodeTextToOutlines(const CQvxCurve& text, CQvxCurves& target, GlyphOutlineSource& source);

// The drawing model's text explode (drawing::Services::textExploder) through
// the glyphs of source, which must live as long as the services hold it.
drawing::TextExploder TextExploderOver(GlyphOutlineSource& source);

}  // namespace display
