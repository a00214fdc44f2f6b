// The DXF painter through the Qt painter: pixels read back from an image.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "display/qt/qt_painter.h"
#include "dxf/dxf_painter.h"
#include "dxf/tests/dxf_paint_support.h"

namespace {

constexpr int kSide = 512;

class DxfPixelTest : public dxf::testing::PaintFixture {
 protected:
  // One pixel per drawing unit unless a test sets another view. World y runs upwards, so world y
  // 100 is read at row 512 - 100 = 412.
  DxfPixelTest() : image(kSide, kSide, QImage::Format_RGB32) { View(1); }

  void View(double s, int dark = 0, int mono = 0) {
    DxfView v = dxf::testing::ViewAt(s, kSide);
    v.darkBackground = dark, v.monochrome = mono;
    SetView(v);
  }
  void Draw() {
    // Grey is neither of the two backgrounds, so a white or black pixel found later must come from
    // the painter and not from this fill.
    image.fill(Qt::gray);
    QPainter qp(&image);
    display::qt::QtPainter p(qp, &image);
    ASSERT_EQ(DxfPaintDrawing(store.get(), p), 1);
  }
  ColorRef At(int x, int y) const {
    const QRgb c = image.pixel(x, y);
    return MakeRgb(qRed(c), qGreen(c), qBlue(c));
  }
  bool Ink(int x, int y) const { return At(x, y) != MakeRgb(255, 255, 255) && At(x, y) != MakeRgb(0, 0, 0); }

  QImage image;
};

TEST_F(DxfPixelTest, PointsShowThePaletteAndTheBackgroundRules) {
  const struct {
    int colour, dark, mono;
    ColorRef pixel;
  } cases[] = {
      {1, 0, 0, MakeRgb(255, 0, 0)},   {250, 0, 0, MakeRgb(51, 51, 51)}, {171, 0, 0, DxfColorPalette()[171]},
      {7, 0, 0, MakeRgb(0, 0, 0)},     {7, 1, 0, MakeRgb(255, 255, 255)}, {0, 1, 0, MakeRgb(255, 255, 255)},
      {1, 1, 1, MakeRgb(255, 255, 255)}, {1, 0, 1, MakeRgb(0, 0, 0)},
  };
  for (const auto& c : cases) {
    // A new store for each case keeps the previous point from showing in the next picture.
    store = DxfStoreCreate();
    View(1, c.dark, c.mono);
    Add(DxfStoreKind::Point, DxfPointData{{100, 100, 0}}, 0, c.colour, 9999);
    Draw();
    // Colours 7 and 0 contrast with the background, and monochrome does the same to colour 1:
    // white on dark, black on light.
    EXPECT_EQ(At(100, kSide - 100), c.pixel) << "colour " << c.colour << " dark " << c.dark << " mono " << c.mono;
    const ColorRef background = c.dark ? MakeRgb(0, 0, 0) : MakeRgb(255, 255, 255);
    EXPECT_EQ(At(300, 300), background);
  }
}

// A circle of 10000 pixels radius gets 100 chords, not one per 5 pixels: in
// the column 314 pixels left of the top, the ink lies on the chord, 4.9
// pixels inside the circle.
TEST_F(DxfPixelTest, HugeCircleIsCappedAtAHundredChords) {
  // The topmost point lies at column 570, right of the image. A hundred chords span 3.6 degrees
  // each, so the first one left of the top has its middle 10000 * cos(1.8°) * sin(1.8°), about 314
  // pixels away, in column 256. There the chord runs at row 265.9 and the true circle at 260.9,
  // far enough apart for the two tolerances below to tell them.
  const double radius = 10000, cx = 256 + 314, top = 256;
  Add(DxfStoreKind::Circle, DxfCircleData{{cx, kSide - (top + radius), 0}, radius}, 0, 1);
  Draw();
  std::vector<int> rows;
  for (int y = 0; y < kSide; ++y)
    if (At(256, y) == MakeRgb(255, 0, 0)) rows.push_back(y);
  ASSERT_FALSE(rows.empty());
  const double onCircle = top + radius - std::sqrt(radius * radius - 314.0 * 314.0);
  const double onChord = top + radius - radius * std::cos(1.8 * std::numbers::pi / 180) * std::cos(1.8 * std::numbers::pi / 180);
  for (int y : rows) {
    EXPECT_NEAR(y, onChord, 1.5);
    EXPECT_GT(std::abs(y - onCircle), 2.0);
  }
}

// The pattern is 4 units long: 4 pixels at scale 1, drawn solid, and 5 pixels at scale 1.25, drawn
// dashed.
TEST_F(DxfPixelTest, DashesFromFivePixelsOfPatternOnScreen) {
  const struct {
    double scale;
    bool gaps;
  } cases[] = {{1.0, false}, {1.25, true}};
  for (const auto& c : cases) {
    store = DxfStoreCreate();
    View(c.scale);
    const uint32_t dashed = AddLinetype("DASHED", {2, -2});
    // Dividing by the scale keeps the line on pixels 10 to 410 of the same row in both cases.
    AddLine(10 / c.scale, 100 / c.scale, 410 / c.scale, 100 / c.scale, 0, 1, 0, dashed);
    Draw();
    const int row = kSide - 100;
    int ink = 0;
    for (int x = 20; x < 400; ++x) ink += At(x, row) == MakeRgb(255, 0, 0);
    if (c.gaps) {
      // Equal dashes and gaps should ink about 190 of the 380 columns; the limits of a third and
      // two thirds leave room for rounding.
      EXPECT_GT(ink, 380 / 3) << "scale " << c.scale;
      EXPECT_LT(ink, 380 * 2 / 3) << "scale " << c.scale;
    } else {
      EXPECT_EQ(ink, 380) << "scale " << c.scale;
    }
  }
}

TEST_F(DxfPixelTest, DotsAreSinglePixels) {
  // A zero length is a dot and -5 a gap, so from x = 10 the dots fall on 15, 20 and so on up to 55
  // within the columns checked.
  const uint32_t dotted = AddLinetype("DOT", {0, -5});
  AddLine(10, 100, 61, 100, 0, 1, 0, dotted);
  Draw();
  const int row = kSide - 100;
  for (int x = 11; x < 60; ++x)
    EXPECT_EQ(At(x, row) == MakeRgb(255, 0, 0), (x - 10) % 5 == 0) << "x " << x;
}

}  // namespace
