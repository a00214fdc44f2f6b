/*
 * Turns a dimension's value into sized text pieces and works out where each piece stands.
 * MeasureText has the pieces formatted and measured; ArrangeTextBlock then needs those same pieces
 * and sizes to place them around a centre. Pieces 0 to 3 form the main line as value, two
 * tolerances and suffix, 4 to 7 repeat this for the alternate units, and size slot 8 holds the
 * whole block. Both functions work out the line sizes by the same formulas, which must stay in
 * step or the text will no longer fill its measured box.
 */
#include "dimensions/dimension_text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace dimensions {

using drawing::AlternatePlacement;
using drawing::CDimensionStyle;
using drawing::ToleranceVerticalPosition;

namespace {

// A single tolerance placed at the bottom hangs this far below the line.
constexpr double kBottomToleranceDrop = 0.4;

bool IsTolerancePiece(int i) { return i == 1 || i == 2 || i == 5 || i == 6; }

std::string WithoutUnderlineCodes(std::string_view text) {
  std::string out(text);
  // Erasing moves the rest of the text up to the same position, so the search resumes there:
  // "%%u%%u12" becomes "12". The codes only switch underlining and must not add to the width.
  for (size_t at = out.find("%%u"); at != std::string::npos; at = out.find("%%u", at)) out.erase(at, 3);
  return out;
}

const std::string& PieceText(const TextPieces& pieces, int i) { return pieces[static_cast<size_t>(i)]; }

}  // namespace

TextBlockSizes MeasurePieces(const CDimensionStyle& style, const TextPieces& pieces, const TextExtentFunction& extent) {
  TextBlockSizes s;
  // Converts from the font height used for measuring to the height in the drawing: an extent equal
  // to kMeasureFontHeight comes out as overall scale times text height.
  const double k = static_cast<double>(style.overallScale) * style.textHeight / kMeasureFontHeight;
  const double width = style.textStyle.widthFactor;
  const double tolerance = style.toleranceHeightFactor;
  for (int i = 0; i < kTextPieceCount; ++i) {
    const std::string& text = PieceText(pieces, i);
    if (text.empty() || !extent) continue;
    const TextExtent e = extent(style.textStyle, WithoutUnderlineCodes(text));
    const double factor = IsTolerancePiece(i) ? tolerance : 1.0;
    s.widths[static_cast<size_t>(i)] = width * factor * e.cx * k;
    s.heights[static_cast<size_t>(i)] = factor * e.cy * k;
  }
  const auto& w = s.widths;
  const auto& h = s.heights;
  // The tolerances stand above each other, so the wider one counts for the width and both count
  // for the height. Widths of 20, 6 and 8 with a suffix of 4 make 32; heights of 5, 3 and 3 make
  // 6.
  const double pw = w[0] + std::max(w[1], w[2]) + w[3];
  const double ph = std::max(h[0], h[1] + h[2]);
  const double aw = w[4] + std::max(w[5], w[6]) + w[7];
  const double ah = std::max(h[4], h[5] + h[6]);
  if (style.alternatePlacement == AlternatePlacement::Below) {
    s.widths[8] = std::max(pw, aw);
    s.heights[8] = ph + ah;
  } else {
    s.widths[8] = pw + aw;
    s.heights[8] = ph;
  }
  return s;
}

TextBlockSizes MeasureText(const CDimensionStyle& style, std::string_view textOverride, double value, bool linear,
                           const TextExtentFunction& extent, TextPieces& pieces) {
  if (linear) {
    FormatLinearText(style, textOverride, value, pieces);
    FormatAlternateText(style, textOverride, value, pieces);
  } else {
    FormatAngularText(style, textOverride, value, pieces);
    // The caller's pieces may still hold alternate text from an earlier value, which would
    // otherwise be measured and placed with the angle.
    for (int i = 4; i < kTextPieceCount; ++i) pieces[static_cast<size_t>(i)].clear();
  }
  return MeasurePieces(style, pieces, extent);
}

std::vector<TextPartPlacement> ArrangeTextBlock(const CDimensionStyle& style, const TextPieces& pieces,
                                                const TextBlockSizes& sizes, const CPoint2D& centre, double angle) {
  const auto& w = sizes.widths;
  const auto& h = sizes.heights;
  const double th = static_cast<double>(style.overallScale) * style.textHeight;
  const double tt = style.toleranceHeightFactor * th;
  const double pw = w[0] + std::max(w[1], w[2]) + w[3];
  const double ph = std::max(h[0], h[1] + h[2]);
  const double aw = w[4] + std::max(w[5], w[6]) + w[7];
  const double ah = std::max(h[4], h[5] + h[6]);
  const double c = std::cos(angle), s = std::sin(angle);
  std::vector<TextPartPlacement> parts;
  // Offsets u and v are along and across the text; they are turned with it and only then added to
  // the centre.
  const auto place = [&](int piece, double u, double v, display::TextAlignment code, double height) {
    parts.push_back({static_cast<TextPiece>(piece), CPoint2D(centre.x + u * c - v * s, centre.y + u * s + v * c),
                     code, height});
  };
  // One line: main text, tolerance column, suffix; first is 0 or 4.
  const auto line = [&](int first, double pu, double pv, double lineHeight) {
    const auto empty = [&](int i) { return PieceText(pieces, first + i).empty(); };
    const double w0 = w[first], w3 = w[first + 3], h1 = h[first + 1];
    const double t = std::max(w[first + 1], w[first + 2]);
    if (empty(1) && empty(2)) {
      // Half the suffix width to the left centres value and suffix together. Widths of 20 and 4
      // put the value from -12 to 8 and the suffix from 8 to 12.
      if (!empty(0)) place(first, pu - w3 / 2.0, pv, display::TextAlignment::Middle, th);
    } else if (empty(0)) {
      // Limits: the two values stacked.
      place(first + 1, pu - w3 / 2.0, pv + h1 / 2.0, display::TextAlignment::Middle, tt);
      place(first + 2, pu - w3 / 2.0, pv - h1 / 2.0, display::TextAlignment::Middle, tt);
    } else {
      // The value, the tolerance column and the suffix adjoin: with widths 20, 6 and 4 they cover
      // -15 to 5, 5 to 11 and 11 to 15 around the line's centre.
      place(first, pu - t / 2.0 - w3 / 2.0, pv, display::TextAlignment::Middle, th);
      const double column = pu + w0 / 2.0 - w3 / 2.0;
      if (!empty(2)) {
        place(first + 1, column, pv + lineHeight / 2.0, display::TextAlignment::TopCentre, tt);
        place(first + 2, column, pv - lineHeight / 2.0, display::TextAlignment::BottomCentre, tt);
      } else {
        switch (style.toleranceVerticalPosition) {
          case ToleranceVerticalPosition::Bottom:
            // For a line height of 10 the anchor is 4 below the centre, a little higher than the 5
            // used for the lower of two tolerances.
            place(first + 1, column, pv - kBottomToleranceDrop * lineHeight, display::TextAlignment::BottomCentre, tt);
            break;
          case ToleranceVerticalPosition::Top:
            place(first + 1, column, pv + lineHeight / 2.0, display::TextAlignment::TopCentre, tt);
            break;
          default:
            place(first + 1, column, pv, display::TextAlignment::Middle, tt);
            break;
        }
      }
    }
    if (!empty(3)) place(first + 3, pu + (t + w0) / 2.0, pv, display::TextAlignment::Middle, th);
  };
  const bool alternate = !PieceText(pieces, 4).empty() || !PieceText(pieces, 7).empty();
  if (!alternate) {
    line(0, 0.0, 0.0, ph);
  } else if (style.alternatePlacement == AlternatePlacement::Below) {
    // Each line is shifted by half the other's height, so that the pair stays centred. Heights of
    // 6 and 4 put the main line from -1 to 5 and the alternate from -5 to -1.
    line(0, 0.0, ah / 2.0, ph);
    line(4, 0.0, -ph / 2.0, ah);
  } else {
    // The same balance sideways: widths of 30 and 20 put the main text from -25 to 5 and the
    // alternate from 5 to 25.
    line(0, -aw / 2.0, 0.0, ph);
    line(4, pw / 2.0, 0.0, ah);
  }
  return parts;
}

}  // namespace dimensions
