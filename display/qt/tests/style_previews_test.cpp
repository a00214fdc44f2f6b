#include <gtest/gtest.h>

#include "display/display_services.h"
#include "display/qt/qt_painter.h"
#include "display/style_previews.h"
#include "display/qt/tests/display_test_support.h"
#include "drawing/linetype.h"

namespace display {
namespace {

TEST(StylePreviews, LinetypePreviewRunsAcrossTheMiddle) {
  Services services = CurrentServices();
  services.bitmaps = qt::QtBitmaps();
  InstallServices(services);
  // The editor's new linetype: a dash of 5, a gap of 5 (one pixel a unit).
  const drawing::Linetype dashed = testing::DashedLinetype("New", {{0, false}, {5, true}, {5, false}});
  const ColorRef window = MakeRgb(240, 240, 240);
  std::unique_ptr<Bitmap> preview = DrawPreview(dashed, 150, 16, window);
  ASSERT_NE(preview, nullptr);
  const std::vector<uint8_t> bytes = preview->PixelBytes();
  const int stride = (150 * 3 + 3) / 4 * 4;  // rows padded to 4 bytes
  auto at = [&](int x, int y) {
    const uint8_t* p = bytes.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
    return MakeRgb(p[2], p[1], p[0]);
  };
  EXPECT_EQ(at(2, 8), testing::kBlack);  // colour 0 is the contrast of a light window
  EXPECT_EQ(at(7, 8), window);
  EXPECT_EQ(at(12, 8), testing::kBlack);
  EXPECT_EQ(at(2, 3), window);
}

TEST(StylePreviews, NoBitmapsNoPreview) {
  Services services = CurrentServices();
  services.bitmaps = nullptr;
  const ScopedServices noBitmaps(services);
  EXPECT_EQ(DrawPreview(drawing::Linetype(), 150, 16, 0xFFFFFF), nullptr);
}

}  // namespace
}  // namespace display
