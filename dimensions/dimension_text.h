#pragma once
// The text block of a dimension: the size of each of its eight pieces and of
// the whole block, and where each piece goes around the text position.
// Measuring goes through a narrow call into the text entities' font engine;
// the text parts themselves are text entities made at the places computed
// here.

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "dimensions/dimension_format.h"
#include "display/text_entity.h"
#include "geometry/point2d.h"

namespace dimensions {

// The extent of a text set in the style's font (bold for font styles 1 and
// 3) at a height of 100 logical units, before any width factor.
struct TextExtent {
  double cx = 0.0;
  double cy = 0.0;
};
using TextExtentFunction = std::function<TextExtent(const TextStyle& style, std::string_view text)>;
// The font height the extents above are measured at.
inline constexpr double kMeasureFontHeight = 100.0;

// Entries 0 to 7 are the pieces, entry 8 the whole block.
struct TextBlockSizes {
  std::array<double, kTextPieceCount + 1> widths{};
  std::array<double, kTextPieceCount + 1> heights{};
};

// Formats the pieces of a length (linear set: with alternate units) or an
// angle, then measures them.
TextBlockSizes MeasureText(const drawing::CDimensionStyle& style, std::string_view textOverride, double value,
                           bool linear, const TextExtentFunction& extent, TextPieces& pieces);
// Measures pieces already formatted.
TextBlockSizes MeasurePieces(const drawing::CDimensionStyle& style, const TextPieces& pieces,
                             const TextExtentFunction& extent);

// One text part: the piece, its alignment point, its alignment and height;
// the angle is the block's.
struct TextPartPlacement {
  TextPiece piece = TextPiece::Main;
  CPoint2D position;
  display::TextAlignment alignment = display::TextAlignment::Middle;
  double height = 0.0;
};

// Main text, tolerance column and suffix side by side on each line, the
// alternate line after or below the primary one, around the text position
// centre turned by angle.
std::vector<TextPartPlacement> ArrangeTextBlock(const drawing::CDimensionStyle& style, const TextPieces& pieces,
                                                const TextBlockSizes& sizes, const CPoint2D& centre, double angle);

}  // namespace dimensions
