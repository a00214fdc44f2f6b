/*
 * Records lines, pen changes and flood fills in a display list, then replays it between Start and
 * Finish. The tests cover when a fill is held back, how boundary lines are coloured, and how an
 * override colour and the entity's width reach the pen. Pixels are read after Finish, the pen
 * width before it.
 */
#include <gtest/gtest.h>

#include "display/display_list.h"
#include "display/qt/tests/display_test_support.h"

namespace display {
namespace {

class ReplayFixture : public testing::ImageFixture {};

TEST_F(ReplayFixture, CollapsedBoundaryStopsLaterFills) {
  struct Case {
    const char* what;
    double boundaryLength;  // of the first boundary line, drawing units
    double regionWidth;
    bool filled;
  };
  // At 10 pixels per unit, 0.1 is one pixel and 0.3 is three.
  const Case cases[] = {
      {"a boundary of 10 pixels, a region of 20", 1.0, 2.0, true},
      {"a boundary collapsed to a pixel", 0.1, 2.0, false},
      {"a region only 3 pixels wide", 1.0, 0.3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image.fill(Qt::white);
    CDisplayList list;
    // A closed box of boundary lines from (10, 10) to (12, 12), then the seed.
    list.AddLine(10, 10, 10 + c.boundaryLength, 10, 1, true);
    // These four lines close the box in every case, so only the length of the extra line before
    // them can stop the fill in the second case.
    list.AddLine(10, 10, 12, 10, 1, true);
    list.AddLine(12, 10, 12, 12, 1, true);
    list.AddLine(12, 12, 10, 12, 1, true);
    list.AddLine(10, 12, 10, 10, 1, true);
    list.AddFloodFill(11, 11, 3, c.regionWidth, 2.0);
    Start();
    list.Draw(dc, nullptr);
    Finish();
    EXPECT_EQ(Pixel(DeviceX(11), DeviceY(11)) == palette.GetPaletteColor(3), c.filled);
  }
}

TEST_F(ReplayFixture, BoundaryLinesDrawOneRedStepDown) {
  CDisplayList list;
  list.AddLine(1, 1, 10, 1, 1, true);
  palette.SetPaletteColor(1, MakeRgb(0, 0, 200));
  list.AddLine(1, 3, 10, 3, 1, true);
  Start();
  list.Draw(dc, nullptr);
  Finish();
  // Red 0 becomes 1, so that a fill border never matches a colour drawn.
  EXPECT_EQ(Pixel(DeviceX(5), DeviceY(3)), MakeRgb(1, 0, 200));
}

TEST_F(ReplayFixture, OverrideColourSparesPenChangesAndFills) {
  dc.overrideColour = MakeRgb(0, 255, 0);
  CDisplayList list;
  list.AddLine(1, 1, 10, 1, 1);
  list.AddPenChange(5, 0);
  // Runs on from (10, 1), where the first line ended, and so crosses (10, 3).
  list.AddLineTo(10, 5);
  list.AddLine(1, 7, 10, 7, 1);
  Start();
  list.Draw(dc, nullptr);
  Finish();
  EXPECT_EQ(Pixel(DeviceX(5), DeviceY(1)), MakeRgb(0, 255, 0));
  EXPECT_EQ(Pixel(DeviceX(10), DeviceY(3)), palette.GetPaletteColor(5));  // after the pen change
  EXPECT_EQ(Pixel(DeviceX(5), DeviceY(7)), MakeRgb(0, 255, 0));          // the override is back
}

TEST_F(ReplayFixture, PenChangeWithoutWeightTakesTheEntityWidth) {
  CQvxCurve entity;
  entity.SetKind(drawing::kKindLine);
  entity.SetLineweight(100);  // one millimetre: 10 pixels
  entity.SetColor(1);
  CDisplayList list;
  list.AddPenChange(1, -1);
  list.AddLineTo(20, 20);
  Start();
  list.Draw(dc, &entity);
  // Read before Finish, which ends the context.
  EXPECT_EQ(dc.GetPenWidth(), 10);
  Finish();
}

}  // namespace
}  // namespace display
