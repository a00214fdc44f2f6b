/*
 * Paints a picture of two pixels, one red and one blue, as a raster entity and samples the image
 * at world points. Left and right differ in colour, so a mirrored or wrongly turned picture shows
 * up. Each test sets only the angle; the box stays centred on (25, 25).
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>

#include "display/entity_drawing.h"
#include "display/qt/tests/display_test_support.h"
#include "drawing/qvx_curves.h"

namespace display {
namespace {

using namespace drawing;

// Left half red, right half blue.
std::shared_ptr<const imaging::Image> Halves() {
  imaging::Image image(2, 1, 8);
  // Entries run blue, green, red, so the first one is red.
  image.Palette() = {{0, 0, 255, 0}, {255, 0, 0, 0}};
  image.Row(0)[0] = 0;
  image.Row(0)[1] = 1;
  return std::make_shared<const imaging::Image>(std::move(image));
}

// Smooth stretching may move a component by a step or two.
bool Near(ColorRef a, ColorRef b) {
  return std::abs(RedOf(a) - RedOf(b)) < 8 && std::abs(GreenOf(a) - GreenOf(b)) < 8 && std::abs(BlueOf(a) - BlueOf(b)) < 8;
}

class RasterPixels : public testing::ImageFixture {
 protected:
  ColorRef At(double x, double y) const { return Pixel(DeviceX(x), DeviceY(y)); }
  void DrawImageAt(double angle) {
    CQvxCurve& e = *drawing.GetAt(drawing.AddNew());
    e.SetKind(kKindRaster);
    auto r = std::make_unique<CRasterData>();
    // Unturned, the box covers x 15 to 35 and y 20 to 30.
    r->centre = CPoint2D(25, 25);
    r->width = 20;
    r->height = 10;
    r->angle = angle;
    r->picture = Halves();
    e.SetPayload(std::move(r));
    e.UpdateRasterOutline();
    Paint(drawing);
  }
  CQvxCurves drawing;
};

TEST_F(RasterPixels, ThePictureFillsItsBoxTheRightWayUp) {
  DrawImageAt(0);
  EXPECT_TRUE(Near(At(20, 25), MakeRgb(255, 0, 0)));
  EXPECT_TRUE(Near(At(30, 25), MakeRgb(0, 0, 255)));
  EXPECT_EQ(At(25, 33), testing::kWhite);
}

TEST_F(RasterPixels, AQuarterTurnStandsThePictureUp) {
  DrawImageAt(std::numbers::pi / 2);
  // The picture's left edge now lies at the bottom.
  EXPECT_TRUE(Near(At(25, 20), MakeRgb(255, 0, 0)));
  EXPECT_TRUE(Near(At(25, 30), MakeRgb(0, 0, 255)));
  // The turned box is 10 wide and ends at x = 30, where the unturned picture would be blue.
  EXPECT_EQ(At(30, 25), testing::kWhite);
}

}  // namespace
}  // namespace display
