#pragma once
// The font engine behind texts: measuring through Qt's font metrics and
// glyph outlines read from the installed fonts as raw font paths.

#include "display/glyph_outlines.h"
#include "display/text_entity.h"

namespace display::qt {

class QtTextMeasurer : public TextMeasurer {
 public:
  TextMeasure Measure(const std::string& face, int fontStyle, double characterHeight, std::string_view text) override;
};

class QtGlyphOutlineSource : public GlyphOutlineSource {
 public:
  bool LoadOutline(const FontSpec& font, uint32_t code, const GlyphMatrix& matrix,
                   std::vector<GlyphContour>& contours) override;
};

// The Qt text measurer, for the display services (start-up and test mains).
TextMeasurer* QtTextMeasuring();

}  // namespace display::qt
