#pragma once
// Texts broken into the outlines of their glyphs: regions (with their
// counters as loops) for outline fonts, open strokes for engraving fonts.

#include "display/glyph_outlines.h"

class CQvxCurve;
class CQvxCurves;

namespace display {

// Kinds 13 and 14. The pieces are appended to target with the text's colour
// and layer; false (target unchanged) when the text gives none.
bool ExplodeTextToOutlines(const CQvxCurve& text, CQvxCurves& target, GlyphOutlineSource& source);

// Lets the drawing model's explode reach the glyphs through source, which
// must live as long as the program.
void InstallTextExploder(GlyphOutlineSource& source);

}  // namespace display
