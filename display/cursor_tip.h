#pragma once
// A small label box with lines of text that views paint at a device
// position on top of the drawing; it has no window of its own.

#include <string>
#include <vector>

#include "display/painter.h"
#include "styles/color_palette.h"

namespace display {

struct TipRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const TipRect&) const = default;
};

class CCursorTip {
 public:
  CCursorTip();

  void SetFont(const std::string& face, int height, int weight, bool italic);
  // The box at (x, y) around the lines in the tip's font, which it selects.
  TipRect Measure(Painter& painter) const;
  // Nothing when invisible or without lines.
  void Draw(Painter& painter) const;

  std::vector<std::string> lines;
  ColorRef backgroundColour = 0xE1FFFF;
  ColorRef borderColour = 0;
  int x = 0, y = 0;  // device pixels, the box's top-left corner
  bool visible = true;
  int horizontalMargin = 5;
  int verticalMargin = 1;

  const FontSpec& Font() const { return font_; }

 private:
  FontSpec font_;
};

// Kind 1 marks a tip as a message (light cyan); other kinds leave it.
void HighlightMessageItem(CCursorTip& tip, int kind);

}  // namespace display
