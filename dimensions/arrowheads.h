#pragma once
// The ends of dimension lines and leaders: twenty kinds, their display and
// exchange names, and their shapes drawn straight into a drawing context
// (arrowheads are never stored as entities).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "display/drawing_context.h"
#include "drawing/dimension_style.h"
#include "geometry/point2d.h"

namespace dimensions {

// The display names (from the string table) and the exchange names of the
// kinds, both in kind order.
class CArrowheadNames {
 public:
  CArrowheadNames();

  const std::vector<std::string>& DisplayNames() const { return displayNames_; }
  const std::vector<std::string>& ExchangeNames() const { return exchangeNames_; }
  // "CLOSEDFILLED" for kinds outside 1 .. count - 1.
  const std::string& ExchangeName(int kind) const;
  // Case-insensitive; 0 when no name matches.
  int KindByExchangeName(std::string_view name) const;

 private:
  std::vector<std::string> displayNames_;
  std::vector<std::string> exchangeNames_;
};

// Draws one arrowhead whose tip is at tip and which points along angle
// (radians); size is in drawing units. Filled kinds take colour; the blank
// kinds the context's background (white when printing); outlines and lines
// the pen selected in the device. Kinds outside 0 .. 18 draw nothing.
void DrawArrowhead(display::CDrawingContext& dc, drawing::ArrowheadKind kind, double size, const CPoint2D& tip,
                   double angle, ColorRef colour);

// The closed filled triangle as the four corners of an exchange solid: the
// tip, the two back corners, the tip again.
std::array<CPoint2D, 4> ArrowheadSolidCorners(double size, const CPoint2D& tip, double angle);

}  // namespace dimensions
