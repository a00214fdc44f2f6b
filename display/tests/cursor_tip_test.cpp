/*
 * Checks a cursor tip's measured rectangle and the frame and text it paints, using a painter that
 * records its calls.
 */
#include "display/cursor_tip.h"

#include <gtest/gtest.h>

#include "display/tests/recording_painter.h"

namespace display {
namespace {

TEST(CursorTipTest, MeasuresLinesWithItsMargins) {
  testing::RecordingPainter painter;  // lines 14 high, 7 a character
  CCursorTip tip;
  tip.x = 40;
  tip.y = 30;
  tip.lines = {"12.5", "angle 30"};
  // The longer line sets the width: "angle 30" has 8 characters, so 40 + 10 + 56 = 106. Two lines
  // at a pitch of 16 add 32 to the top, giving 62.
  EXPECT_EQ(tip.Measure(painter), (TipRect{40, 30, 40 + 10 + 8 * 7, 30 + 32}));
  EXPECT_EQ(painter.font.face, "Verdana");

  tip.Draw(painter);
  ASSERT_EQ(painter.outputs.size(), 2u);
  EXPECT_EQ(painter.outputs[0].at, (DevicePoint{45, 31}));
  EXPECT_EQ(painter.outputs[1].at, (DevicePoint{45, 31 + 16}));
  ASSERT_EQ(painter.roundRects.size(), 1u);
  EXPECT_EQ(painter.roundRects[0], (std::vector<int>{40, 30, 106, 62}));
}

TEST(CursorTipTest, EmptyOrInvisibleTipPaintsNothing) {
  testing::RecordingPainter painter;
  CCursorTip tip;
  tip.Draw(painter);
  tip.lines = {"kept"};
  tip.visible = false;
  tip.Draw(painter);
  EXPECT_TRUE(painter.outputs.empty());
  EXPECT_TRUE(painter.roundRects.empty());
  EXPECT_EQ(tip.lines.size(), 1u);
}

}  // namespace
}  // namespace display
