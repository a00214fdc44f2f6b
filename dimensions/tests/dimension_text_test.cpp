/*
 * Checks how a dimension text is split into pieces, measured and arranged around a centre point.
 * MeasureText fills the pieces and returns their sizes, and ArrangeTextBlock turns both into
 * placements, so the two run in that order with the same style. A measuring function with a fixed
 * pitch replaces real fonts, which lets the expected widths be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dimensions/dimension_text.h"

namespace dimensions {
namespace {

using drawing::CDimensionStyle;
using drawing::ToleranceMethod;

// Every character is 60 wide and 100 high at the measuring height.
TextExtent FixedPitch(const TextStyle&, std::string_view text) {
  // The text style is ignored here, so any effect of the width factor in the results comes from
  // MeasureText. At a text height of 10 the two characters "mm" measure 120 x 10 / 100 = 12.
  return {60.0 * static_cast<double>(text.size()), 100.0};
}

class TextBlockTest : public ::testing::Test {
 protected:
  TextBlockTest() {
    style.textHeight = 5.0f;
    style.overallScale = 2.0f;  // text 10 high, characters 6 wide
    style.linearPrecision = 0;
  }
  // The result points into the given vector and is valid only as long as that is. A missing piece
  // is reported and gives null, so callers assert the pointer before using it.
  const TextPartPlacement* Part(const std::vector<TextPartPlacement>& parts, TextPiece piece) {
    for (const auto& p : parts)
      if (p.piece == piece) return &p;
    ADD_FAILURE() << "no part for piece " << static_cast<int>(piece);
    return nullptr;
  }
  CDimensionStyle style;
  TextPieces pieces;
};

// The sizes are indexed like the pieces: 0 main text, 1 upper tolerance, 3 suffix, 4 and 7 the
// alternate text and its end. Index 8 holds the whole block.
TEST_F(TextBlockTest, SizesOfPiecesAndBlock) {
  style.textStyle.widthFactor = 0.5f;
  style.toleranceHeightFactor = 0.5f;
  style.toleranceMethod = ToleranceMethod::Deviation;
  style.tolerancePrecision = 1;
  style.suffix = "%%umm";  // underline codes take no room
  const TextBlockSizes s = MeasureText(style, "", 20.0, true, FixedPitch, pieces);
  EXPECT_EQ(pieces[0], "20");
  // Two characters of 6, halved by the width factor, give 6.
  EXPECT_DOUBLE_EQ(s.widths[0], 0.5 * 2 * 6.0);
  EXPECT_DOUBLE_EQ(s.heights[0], 10.0);
  // The tolerance is halved twice, once by the width factor and once by its height factor: 5
  // characters x 6 / 4 = 7.5.
  EXPECT_DOUBLE_EQ(s.widths[1], 0.5 * 0.5 * 5 * 6.0);  // " +0.0"
  EXPECT_DOUBLE_EQ(s.heights[1], 5.0);
  EXPECT_DOUBLE_EQ(s.widths[3], 0.5 * 2 * 6.0);
  // 6 + 7.5 + 6 = 19.5. The tolerance counts once, as its two lines share a column.
  EXPECT_DOUBLE_EQ(s.widths[8], s.widths[0] + s.widths[1] + s.widths[3]);
  EXPECT_DOUBLE_EQ(s.heights[8], 10.0);  // max(10, 5 + 5)
  // Alternate units are not switched on, so their piece has no width.
  EXPECT_DOUBLE_EQ(s.widths[4], 0.0);
}

TEST_F(TextBlockTest, AlternateUnitsOnTheSameLineFollowThePrimaryText) {
  style.alternateUnits = 1;
  style.alternatePrecision = 0;
  const TextBlockSizes s = MeasureText(style, "", 1.0, true, FixedPitch, pieces);
  EXPECT_EQ(pieces[4], "  [25");
  EXPECT_EQ(pieces[7], "]");
  const auto parts = ArrangeTextBlock(style, pieces, s, CPoint2D(100, 50), 0.0);
  // The alternate text is 5 characters, 30 wide, and its bracket 6, so aw is 36. With the 6 of the
  // main text the block is 42 wide and runs from 79 to 121. The main text is then centred at 82
  // and the alternate text, from 85 to 115, at 100.
  const double aw = s.widths[4] + s.widths[7];
  const auto* main = Part(parts, TextPiece::Main);
  const auto* alternate = Part(parts, TextPiece::AlternateMain);
  ASSERT_TRUE(main && alternate);
  EXPECT_DOUBLE_EQ(main->position.x, 100 - aw / 2);
  EXPECT_DOUBLE_EQ(alternate->position.x, 100 + s.widths[0] / 2 - s.widths[7] / 2);
  EXPECT_DOUBLE_EQ(alternate->position.y, 50);
  EXPECT_DOUBLE_EQ(main->height, 10.0);
}

TEST_F(TextBlockTest, ToleranceColumnPlacements) {
  style.toleranceMethod = ToleranceMethod::Symmetrical;
  style.upperDeviation = 0.5;
  style.tolerancePrecision = 1;
  struct Case {
    drawing::ToleranceVerticalPosition position;
    // A fraction of the block height, measured up from the centre line.
    double v;  // of the tolerance, in text heights
    display::TextAlignment alignment;
  };
  const Case cases[] = {
      {drawing::ToleranceVerticalPosition::Bottom, -0.4, display::TextAlignment::BottomCentre},
      {drawing::ToleranceVerticalPosition::Middle, 0.0, display::TextAlignment::Middle},
      {drawing::ToleranceVerticalPosition::Top, 0.5, display::TextAlignment::TopCentre},
  };
  for (const Case& c : cases) {
    style.toleranceVerticalPosition = c.position;
    const TextBlockSizes s = MeasureText(style, "", 20.0, true, FixedPitch, pieces);
    const auto parts = ArrangeTextBlock(style, pieces, s, CPoint2D(0, 0), 0.0);
    const auto* tol = Part(parts, TextPiece::Upper);
    const auto* main = Part(parts, TextPiece::Main);
    ASSERT_TRUE(tol && main);
    EXPECT_DOUBLE_EQ(tol->position.y, c.v * s.heights[8]);
    EXPECT_EQ(tol->alignment, c.alignment);
    // Main text and tolerance are centred as one block, so each is shifted from the middle by half
    // the width of the other.
    EXPECT_DOUBLE_EQ(tol->position.x, s.widths[0] / 2);
    EXPECT_DOUBLE_EQ(main->position.x, -s.widths[1] / 2);
  }
}

TEST_F(TextBlockTest, LimitsStackAndTheBlockTurnsWithItsAngle) {
  style.toleranceMethod = ToleranceMethod::Limits;
  style.upperDeviation = 0.5;
  style.lowerDeviation = 0.5;
  const TextBlockSizes s = MeasureText(style, "", 20.0, true, FixedPitch, pieces);
  // The centre is off the origin, so a block turned about (0, 0) instead of its own centre would
  // be found out.
  const auto parts = ArrangeTextBlock(style, pieces, s, CPoint2D(1, 1), std::numbers::pi / 2);
  const auto* upper = Part(parts, TextPiece::Upper);
  const auto* lower = Part(parts, TextPiece::Lower);
  ASSERT_TRUE(upper && lower);
  // Across a vertical line, up the block is towards -x.
  EXPECT_NEAR(upper->position.x, 1 - s.heights[1] / 2, 1e-12);
  EXPECT_NEAR(lower->position.x, 1 + s.heights[1] / 2, 1e-12);
  EXPECT_NEAR(upper->position.y, 1, 1e-12);
}

}  // namespace
}  // namespace dimensions
