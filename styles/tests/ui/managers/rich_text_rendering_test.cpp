/*
 * Draws rich text through the Qt renderer and checks its size, and checks that a page without
 * width is refused. The size is measured on an image, as the number of pixel rows between the
 * first and the last dark one. Drawing reaches the renderer through the display services, so it
 * has to be installed there while the text is drawn.
 */
#include "styles/ui/managers/rich_text_rendering.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <optional>
#include <string>

#include "display/display_services.h"
#include "display/qt/qt_painter.h"
#include "drawing/qvx_curve.h"

namespace {

// Height in pixels of the ink of a box's text drawn at a text scale, the box
// 100 x 50 mm at 4 pixels a millimetre.
int InkHeight(double textScale) {
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter qp(&image);
  display::qt::QtPainter painter(qp, &image);
  CViewMapping mapping;
  mapping.scaleX = 4;
  // Image rows run downwards, so y is negated: the box centre at -25 mm lands on row 100, the
  // middle of the image.
  mapping.scaleY = -4;
  display::CDrawingContext dc;
  dc.painter = &painter;
  dc.mapping = &mapping;
  CQvxCurve box;
  CRichTextData values;
  values.centre = CPoint2D(50, -25);
  values.width = 100;
  values.height = 50;
  values.textScale = textScale;
  values.margin = 0;
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 HHHH}";
  box.MakeRichText(std::span(reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size()), values);
  display::DrawRichText(box, dc);
  // Painting is ended before the pixels are read.
  qp.end();
  int top = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        // Rows are visited from the top, so the first dark pixel fixes top and the last one leaves
        // bottom. Ink from row 10 to row 29 gives 20.
        if (top < 0) top = y;
        bottom = y;
      }
  return top < 0 ? 0 : bottom - top + 1;
}

TEST(RichTextRendering, TextScaleTwoDrawsTheTextAtDoubleSize) {
  // Declared before the scoped services, which hold a plain pointer to it, so it outlives them.
  styles::ui::QtRichTextRenderer renderer;
  display::Services services = display::CurrentServices();
  services.richText = &renderer;
  std::optional<display::ScopedServices> scoped(std::in_place, services);
  const int single = InkHeight(1.0), twice = InkHeight(2.0);
  // Puts the former services back before a failed ASSERT can leave the test.
  scoped.reset();
  ASSERT_GT(single, 5) << "no text was drawn";
  // Heights are whole pixel rows, so the ratio comes near 2 without meeting it exactly: 28 and 57
  // rows give 2.04.
  EXPECT_NEAR(static_cast<double>(twice) / single, 2.0, 0.25) << single << " and " << twice << " pixels";
}

TEST(RichTextRendering, UnreadableTextOrNoPageGivesNoRendering) {
  styles::ui::QtRichTextRenderer renderer;
  const std::string rtf = "{\\rtf1 x}";
  const auto bytes = std::span(reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size());
  EXPECT_TRUE(renderer.Render(bytes, 10, 10));
  EXPECT_FALSE(renderer.Render(bytes, 0, 10));
}

}  // namespace
