#pragma once
// TEXT and MTEXT of a DXF store drawn as painter texts (not outlines) in
// "Times New Roman", for the drawing painter. Layer, colour and pen follow
// the drawing painter's rules.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/dxf_painter.h"

// One TEXT under a placement: its rotation adds to the placement's.
void DxfPaintText(DxfPaintContext& ctx, const DxfEntityHeader& header, const DxfTextData& text,
                  const DxfPlacement& placement);
// One MTEXT: only the placement's offsets and scales apply, never its rotation.
void DxfPaintMText(DxfPaintContext& ctx, const DxfEntityHeader& header, const DxfTextData& text,
                   const DxfPlacement& placement);

// The words of a line, split at each blank: two blanks give an empty word.
std::vector<std::string> DxfSplitWords(std::string_view text);

// The lines of one MTEXT paragraph in a box of boxWidth: words joined by a
// blank while the measured extent stays within the box, a word that does
// not fit starting the next line, at least one word a line. A box of 0
// keeps the paragraph one line.
std::vector<std::string> DxfWrapParagraph(std::string_view paragraph, double boxWidth,
                                          const std::function<double(const std::string&)>& extent);

// How a text sits on its anchor, chosen by the alignment word (low byte
// horizontal, high byte vertical justification).
struct DxfTextAnchor {
  bool secondPoint = false;  // anchored at the second alignment point
  display::TextHAlign h = display::TextHAlign::Left;
  display::TextVAlign v = display::TextVAlign::Bottom;
  // Offset in text extents: along the baseline (cx units, + forward) and up (cy units).
  double along = 0, up = 0;
};
DxfTextAnchor DxfTextAnchorOf(uint16_t alignment);
