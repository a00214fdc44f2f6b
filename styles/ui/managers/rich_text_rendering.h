#pragma once
// The renderer of rich-text boxes: their RTF laid out on a page of the box's
// size in millimetres, then replayed scaled into the box on every paint.

#include "display/box_drawing.h"

namespace styles::ui {

class QtRichTextRenderer : public display::RichTextRenderer {
 public:
  // Page pixels per millimetre of the layout (96 dots per inch).
  static constexpr double kLayoutPixelsPerMm = 96.0 / 25.4;

  std::shared_ptr<CRichTextRendering> Render(std::span<const uint8_t> rtf, int widthMm, int heightMm) override;
  void Play(const CRichTextRendering& rendering, display::Painter& painter, int left, int top, int right,
            int bottom) override;
};

// The renderer, for the display services (start-up and tests).
display::RichTextRenderer* QtRichText();

}  // namespace styles::ui
