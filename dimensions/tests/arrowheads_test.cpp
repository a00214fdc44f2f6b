/*
 * Draws arrowheads through a context whose painter records fills and line runs, then compares the
 * recorded device points and brushes with the expected shapes. The fixture ties one painter and
 * one mapping to the context by address, so a test clears the recording by assigning a fresh
 * painter to the same object between drawings. These checks work in whole device pixels with some
 * slack. The name table and the solid corners need no context and are checked directly, the
 * corners in world units.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dimensions/arrowheads.h"
#include "dimensions/tests/recording_painter.h"

namespace dimensions {
namespace {

using drawing::ArrowheadKind;
using testing::RecordingPainter;

// The three colours differ, so a fill with the wrong brush can't pass by chance.
constexpr ColorRef kColour = MakeRgb(200, 0, 0);
constexpr ColorRef kBackground = MakeRgb(10, 20, 30);
constexpr ColorRef kWhite = MakeRgb(255, 255, 255);
// Ten pixels a drawing unit, device origin at the world origin, y upwards.
constexpr double kScale = 10.0;
constexpr double kSize = 10.0;  // 100 pixels
// The mapping cuts device coordinates to whole pixels.
constexpr double kPixelSlack = 2.0;

class ArrowheadTest : public ::testing::Test {
 protected:
  ArrowheadTest() {
    mapping.scaleX = kScale;
    // The negative scale turns the upward world axis into the downward device axis: world (0, 2)
    // lands at device y = -20.
    mapping.scaleY = -kScale;
    dc.painter = &painter;
    dc.mapping = &mapping;
    dc.backgroundColour = kBackground;
  }
  // Tip at the origin, pointing along +x (the shaft runs along -x).
  void Draw(int kind) { DrawArrowhead(dc, static_cast<ArrowheadKind>(kind), kSize, CPoint2D(0, 0), 0.0, kColour); }
  // The result is in pixels while x and y are in drawing units. Device y is -10 times world y, so
  // the difference is written as a sum: for y = 2 and p.y = -20 it is -20 + 20 = 0.
  double Distance(display::DevicePoint p, double x, double y) const {
    return std::hypot(p.x - x * kScale, p.y + y * kScale);
  }

  RecordingPainter painter;
  CViewMapping mapping;
  display::CDrawingContext dc;
};

TEST_F(ArrowheadTest, EveryKindDrawsItsShapeWithItsFill) {
  enum Fill { NoFill, Colour, Background };
  struct Case {
    int kind;
    int polygonCorners;  // corners including the closing one; 0: no polygon
    int ellipseDiameter;  // pixels; 0: no ellipse
    Fill fill;
    int runs;          // line runs (arcs and circles are runs too)
    int firstRunPoints;  // 0: any number (arcs)
  };
  // Kinds 9 and 19 draw nothing, and neither do the numbers outside 0 to 19: an unknown kind must
  // be ignored, not drawn as some default shape.
  const Case cases[] = {
      {0, 4, 0, Colour, 0, 0},      {1, 4, 0, Background, 0, 0},   {2, 0, 0, NoFill, 1, 4},
      {3, 0, 100, Colour, 0, 0},    {4, 5, 0, Colour, 0, 0},       {5, 0, 0, NoFill, 1, 2},
      {6, 0, 0, NoFill, 1, 3},      {7, 0, 0, NoFill, 1, 0},       {8, 0, 0, NoFill, 2, 0},
      {9, 0, 0, NoFill, 0, 0},      {10, 0, 0, NoFill, 1, 3},      {11, 0, 20, Colour, 0, 0},
      {12, 0, 100, Background, 0, 0}, {13, 0, 20, Background, 0, 0}, {14, 5, 0, Background, 0, 0},
      {15, 5, 0, Colour, 0, 0},     {16, 4, 0, Background, 0, 0},  {17, 4, 0, Colour, 0, 0},
      {18, 0, 0, NoFill, 2, 0},     {19, 0, 0, NoFill, 0, 0},      {-1, 0, 0, NoFill, 0, 0},
      {20, 0, 0, NoFill, 0, 0},     {25, 0, 0, NoFill, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    painter = RecordingPainter();
    // A brush unlike either fill colour, so that the last check of the loop can tell a restored
    // brush from one left behind.
    painter.SetBrush(MakeRgb(1, 2, 3));
    Draw(c.kind);
    const bool fills = c.polygonCorners > 0 || c.ellipseDiameter > 0;
    ASSERT_EQ(painter.fills.size(), fills ? 1u : 0u);
    EXPECT_EQ(painter.runs.size(), static_cast<size_t>(c.runs));
    if (fills) {
      const auto& f = painter.fills.front();
      // Rows with NoFill have neither polygon nor ellipse and don't get here, so whatever is not
      // Colour means the background.
      EXPECT_EQ(f.brush, c.fill == Colour ? kColour : kBackground);
      if (c.polygonCorners > 0) {
        EXPECT_FALSE(f.ellipse);
        ASSERT_EQ(f.points.size(), static_cast<size_t>(c.polygonCorners));
        EXPECT_EQ(f.points.front(), f.points.back());
      } else {
        EXPECT_TRUE(f.ellipse);
        // An ellipse is recorded as two opposite corners of its bounding box. One pixel is allowed
        // for the cut to whole pixels.
        EXPECT_NEAR(f.points[1].x - f.points[0].x, c.ellipseDiameter, 1);
        EXPECT_NEAR(f.points[1].y - f.points[0].y, c.ellipseDiameter, 1);
        EXPECT_NEAR(f.points[0].x + f.points[1].x, 0, 1);  // centred on the tip
      }
    }
    if (c.runs > 0 && c.firstRunPoints > 0) {
      EXPECT_EQ(painter.runs.front().size(), static_cast<size_t>(c.firstRunPoints));
    }
    // The brush selected before is back afterwards.
    EXPECT_EQ(painter.CurrentBrush(), MakeRgb(1, 2, 3));
  }
}

TEST_F(ArrowheadTest, ShapesSitBehindTheTipAlongTheShaft) {
  // This is 9 degrees to either side of the shaft: with size 10 the back corners lie 9.88 units
  // behind the tip and 1.56 units off the axis.
  const double barb = std::numbers::pi / 20.0;
  Draw(0);
  ASSERT_EQ(painter.fills.size(), 1u);
  const auto& tri = painter.fills.front().points;
  EXPECT_LE(Distance(tri[0], 0, 0), kPixelSlack);
  EXPECT_LE(Distance(tri[1], -kSize * std::cos(barb), -kSize * std::sin(barb)), kPixelSlack);
  EXPECT_LE(Distance(tri[2], -kSize * std::cos(barb), kSize * std::sin(barb)), kPixelSlack);

  // Turned: pointing up, the back corners lie below the tip.
  painter = RecordingPainter();
  DrawArrowhead(dc, ArrowheadKind::DatumTriangleFilled, kSize, CPoint2D(1, 2), std::numbers::pi / 2.0, kColour);
  ASSERT_EQ(painter.fills.size(), 1u);
  const auto& datum = painter.fills.front().points;
  // The shaft runs down from (1, 2), so the apex is at (1, -8). The other two corners are level
  // with the tip, 5.77 units to its left and right.
  EXPECT_LE(Distance(datum[0], 1, 2 - kSize), kPixelSlack);  // apex s along the shaft
  EXPECT_LE(Distance(datum[1], 1 - 0.577 * kSize, 2), kPixelSlack);
  EXPECT_LE(Distance(datum[2], 1 + 0.577 * kSize, 2), kPixelSlack);

  // The box's sides run along and across the shaft.
  painter = RecordingPainter();
  Draw(15);
  const auto& box = painter.fills.front().points;
  for (size_t i = 0; i + 1 < box.size(); ++i)
    EXPECT_TRUE(std::abs(box[i].x - box[i + 1].x) <= 1 || std::abs(box[i].y - box[i + 1].y) <= 1) << i;
  // Corners 0 and 2 are opposite. Each lies 7.14 units from the centre at 45 degrees, so in x they
  // are 2 * 7.14 * 0.7071 * 10, about 101 pixels, apart.
  EXPECT_NEAR(std::abs(box[0].x - box[2].x), 2 * 0.714 * kSize * std::cos(std::numbers::pi / 4) * kScale, 2 * kPixelSlack);
}

TEST_F(ArrowheadTest, CirclesAndTheIntegralArcs) {
  Draw(8);
  ASSERT_EQ(painter.runs.size(), 2u);
  for (size_t r = 0; r < 2; ++r) {
    const auto& run = painter.runs[r];
    EXPECT_EQ(run.front(), run.back());  // full circles
    // The inner circle is drawn first with a radius of 25 pixels, then the outer one with 50, both
    // centred on the tip.
    for (const auto& p : run) EXPECT_NEAR(Distance(p, 0, 0), (r == 0 ? 0.25 : 0.5) * kSize * kScale, kPixelSlack);
  }
  painter = RecordingPainter();
  Draw(18);
  ASSERT_EQ(painter.runs.size(), 2u);
  for (size_t r = 0; r < 2; ++r) {
    const auto& run = painter.runs[r];
    EXPECT_LE(Distance(run.back(), 0, 0), kPixelSlack);  // both end at the tip
    // The centres lie 5 units to either side of the tip and the radius is also 5 units, so both
    // circles pass through the tip.
    const double centreX = (r == 0 ? -0.5 : 0.5) * kSize;
    for (const auto& p : run) EXPECT_NEAR(Distance(p, centreX, 0), 0.5 * kSize * kScale, 4.0);
    // Each is a quarter circle on its own side of the shaft.
    const auto& mid = run[run.size() / 2];
    EXPECT_EQ(mid.y > 0, r == 0) << "arc " << r;
  }
}

TEST_F(ArrowheadTest, BlankKindsAreFilledWhiteWhenPrinting) {
  dc.printModeA = 1;
  // These are the kinds with a Background fill in the table of the first test. The context's
  // background is still (10, 20, 30), so white can only come from the print mode.
  for (int kind : {1, 12, 13, 14, 16}) {
    painter = RecordingPainter();
    Draw(kind);
    ASSERT_EQ(painter.fills.size(), 1u) << kind;
    EXPECT_EQ(painter.fills.front().brush, kWhite) << kind;
  }
}

TEST(ArrowheadNamesTest, NamesInKindOrderAndLookups) {
  const CArrowheadNames names;
  ASSERT_EQ(names.DisplayNames().size(), 20u);
  ASSERT_EQ(names.ExchangeNames().size(), 20u);
  EXPECT_EQ(names.DisplayNames().front(), "Closed filled");
  EXPECT_EQ(names.DisplayNames().back(), "None");
  EXPECT_EQ(names.ExchangeName(3), "DOT");
  EXPECT_EQ(names.ExchangeName(13), "SMALL");
  // Kind 0 stands among the numbers out of range to show that they fall back to its name.
  for (int kind : {0, -5, 20, 25}) EXPECT_EQ(names.ExchangeName(kind), "CLOSEDFILLED") << kind;
  // The lookup ignores case.
  EXPECT_EQ(names.KindByExchangeName("closedblank"), 1);
  EXPECT_EQ(names.KindByExchangeName("Integral"), 18);
  // An unknown name gives 0 too, so the result alone can't tell it from the name of kind 0.
  EXPECT_EQ(names.KindByExchangeName("ARROW"), 0);
  // Every exchange name leads back to its kind.
  for (int kind = 0; kind < 20; ++kind) EXPECT_EQ(names.KindByExchangeName(names.ExchangeName(kind)), kind);
}

TEST(ArrowheadSolidTest, TheClosedTriangleWithTheTipTwice) {
  // Corners 0 and 3 are the tip. Turned by pi, the back corners lie at x = 2.975, and corner 1 is
  // above the axis at y = 1.313, though it lies below it at angle 0.
  const auto c = ArrowheadSolidCorners(2.0, CPoint2D(1, 1), std::numbers::pi);  // pointing along -x
  EXPECT_DOUBLE_EQ(c[0].x, 1.0);
  EXPECT_DOUBLE_EQ(c[3].y, 1.0);
  EXPECT_NEAR(c[1].x, 1.0 + 2.0 * std::cos(std::numbers::pi / 20), 1e-12);
  EXPECT_NEAR(c[1].y, 1.0 + 2.0 * std::sin(std::numbers::pi / 20), 1e-12);
  EXPECT_NEAR(c[2].y, 1.0 - 2.0 * std::sin(std::numbers::pi / 20), 1e-12);
}

}  // namespace
}  // namespace dimensions
