#pragma once
// The measured value of a dimension as text: lengths in five unit formats,
// angles in four, rounding, zero suppression and the decimal separator, and
// the eight text pieces a dimension's text block is made of. Numbers are
// formatted under the "C" numeric locale; the style's separator replaces the
// point afterwards.

#include <array>
#include <string>
#include <string_view>

#include "drawing/dimension_style.h"

namespace dimensions {

// Pieces of a dimension text, in the order the text block measures and
// places them.
enum class TextPiece : int {
  Main = 0,
  Upper = 1,
  Lower = 2,
  Suffix = 3,
  AlternateMain = 4,
  AlternateUpper = 5,
  AlternateLower = 6,
  AlternateSuffix = 7,
};
inline constexpr int kTextPieceCount = 8;
using TextPieces = std::array<std::string, kTextPieceCount>;

// The value rounded to a multiple of the increment, to the nearer one, with
// ties going toward zero (a bias just under a half) and the same result for
// -value as for value; the value itself for increments below 1e-7.
double RoundToIncrement(double value, double increment);

// Every '.' becomes the separator.
void ApplyDecimalSeparator(char separator, std::string& text);

std::string FormatLinearNumber(double value, drawing::LinearUnitFormat format, int precision, char separator,
                               const drawing::DimZeroSuppression& zeros);
// value in radians.
std::string FormatAngleNumber(double value, drawing::AngleUnitFormat format, int precision, char separator,
                              bool suppressLeading, bool suppressTrailing);

// Pieces 0 to 3 of a length; a non-empty override is piece 0 alone.
void FormatLinearText(const drawing::CDimensionStyle& style, std::string_view textOverride, double length,
                      TextPieces& pieces);
// Pieces 4 to 7: the same length in alternate units (all empty with an
// override or with alternate units off).
void FormatAlternateText(const drawing::CDimensionStyle& style, std::string_view textOverride, double length,
                         TextPieces& pieces);
// Pieces 0 to 3 of an angle in radians.
void FormatAngularText(const drawing::CDimensionStyle& style, std::string_view textOverride, double angle,
                       TextPieces& pieces);

}  // namespace dimensions
