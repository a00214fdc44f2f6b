/*
 * Sizes and paints a small text box, one row per line, at the tip's position. Draw and Measure
 * must use the same row height, or the text would not fit the box.
 */
#include "display/cursor_tip.h"

#include <algorithm>
#include <cmath>

namespace display {

namespace {
constexpr int kCornerEllipse = 7;
}

CCursorTip::CCursorTip() { SetFont("Verdana", 12, 100, false); }

void CCursorTip::SetFont(const std::string& face, int height, int weight, bool italic) {
  // Starts from a fresh font, so no attribute of the previous one lingers.
  font_ = FontSpec{};
  font_.face = face;
  font_.height = height;
  font_.weight = weight;
  font_.italic = italic;
}

TipRect CCursorTip::Measure(Painter& painter) const {
  painter.SetFont(font_);
  double widest = 0;
  int height = 0;
  for (const std::string& line : lines) {
    const TextExtent e = painter.MeasureText(line);
    widest = std::max(widest, e.width);
    // Rounded per line as in Draw: a height of 14.4 with a margin of 2 gives 18.
    height += static_cast<int>(std::lround(e.height)) + 2 * verticalMargin;
  }
  return {x, y, x + 2 * horizontalMargin + static_cast<int>(std::lround(widest)), y + height};
}

void CCursorTip::Draw(Painter& painter) const {
  if (!visible || lines.empty()) return;
  painter.Save();
  painter.SetBrush(backgroundColour);
  painter.SetPen(PenStyle::Solid, 0, borderColour);
  // Also selects the font on the painter, which the text output below relies on.
  const TipRect box = Measure(painter);
  painter.RoundRect(box.left, box.top, box.right, box.bottom, kCornerEllipse, kCornerEllipse);
  painter.SetTextColour(0);
  painter.SetBackground(backgroundColour);
  painter.SetTextAlign(TextHAlign::Left, TextVAlign::Top, false);
  int top = box.top + verticalMargin;
  for (const std::string& line : lines) {
    painter.TextOut(box.left + horizontalMargin, top, line);
    top += static_cast<int>(std::lround(painter.MeasureText(line).height)) + 2 * verticalMargin;
  }
  painter.Restore();
}

void HighlightMessageItem(CCursorTip& tip, int kind) {
  // Other kinds leave the current colour, even an earlier highlight.
  if (kind == 1) tip.backgroundColour = MakeRgb(128, 255, 255);
}

}  // namespace display
