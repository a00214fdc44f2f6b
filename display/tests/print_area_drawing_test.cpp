/*
 * Draws one line and two print areas, both made active, and checks which area DrawDrawing picks
 * and how it outlines it. PenRecorder logs pens in the order they are set, so its last entries
 * show what was drawn on top. Drawing also writes back: the picked area goes into the context, the
 * other area loses its active flag, and the sheets are built or emptied according to the contents
 * flag.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display/collection_drawing.h"
#include "display/print_area_drawing.h"
#include "display/tests/recording_painter.h"
#include "drawing/print_area.h"
#include "drawing/qvx_curves.h"

namespace {

using display::PenStyle;

// Records the pens and how many lines each drew.
class PenRecorder : public display::testing::RecordingPainter {
 public:
  struct Pen {
    PenStyle style;
    int width;
    ColorRef colour;
    int lines = 0;
  };
  void SetPen(PenStyle style, int width, ColorRef colour) override { pens.push_back({style, width, colour}); }
  void LineTo(int x, int y) override {
    // The base class keeps the pen position and the total count. A line drawn before the first
    // SetPen is counted there but belongs to no pen here.
    RecordingPainter::LineTo(x, y);
    if (!pens.empty()) ++pens.back().lines;
  }
  std::vector<Pen> pens;
};

class PrintAreaDrawingTest : public ::testing::Test {
 protected:
  PrintAreaDrawingTest() {
    mapping_.scaleY = -1.0;
    // The context holds plain pointers to fixture members, which therefore have to live as long as
    // it does.
    dc_.painter = &painter_;
    dc_.mapping = &mapping_;
    CQvxCurve& line = *c_.GetAt(c_.AddNew());
    line.SetKind(drawing::kKindLine);
    line.SetAsLine(CPoint2D(0, 0), CPoint2D(100, 50));
    first_ = c_.GetAt(c_.AddNew());
    first_->MakePrintArea(&c_);
    second_ = c_.GetAt(c_.AddNew());
    second_->MakePrintArea(&c_);  // active too
  }
  PenRecorder painter_;
  CViewMapping mapping_;
  display::CDrawingContext dc_;
  CQvxCurves c_;
  CQvxCurve* first_ = nullptr;
  CQvxCurve* second_ = nullptr;
};

TEST_F(PrintAreaDrawingTest, OnlyTheActiveAreaIsDrawnOnTopInRedAndWhiteDots) {
  dc_.drawPrintAreas = 1;
  display::DrawDrawing(c_, dc_);
  EXPECT_EQ(dc_.activePrintArea, first_);
  EXPECT_TRUE(first_->IsPrintAreaActive());
  EXPECT_FALSE(second_->IsPrintAreaActive()) << "a second active area gives its flag up";
  ASSERT_GE(painter_.pens.size(), 2u);
  // The four sides are drawn solid first and then again in dots, so the dotted pen is the last and
  // the solid one the last but one.
  const PenRecorder::Pen& solid = painter_.pens[painter_.pens.size() - 2];
  const PenRecorder::Pen& dots = painter_.pens.back();
  EXPECT_EQ(solid.style, PenStyle::Solid);
  EXPECT_EQ(solid.width, 4);
  EXPECT_EQ(solid.colour, 255u);
  EXPECT_EQ(solid.lines, 4);
  EXPECT_EQ(dots.style, PenStyle::Dotted);
  EXPECT_EQ(dots.colour, 0xFFFFFFu);
  EXPECT_EQ(dots.lines, 4);
  EXPECT_TRUE(first_->IsOnScreen());
  EXPECT_TRUE(first_->IsSelected());
  EXPECT_FALSE(second_->IsOnScreen());
}

TEST_F(PrintAreaDrawingTest, WithoutTheFlagNoAreaIsDrawn) {
  display::DrawDrawing(c_, dc_);
  // Width 4 identifies the area's solid pen. The active area is still determined without the flag;
  // just its drawing is left out.
  for (const PenRecorder::Pen& pen : painter_.pens) EXPECT_NE(pen.width, 4);
  EXPECT_EQ(dc_.activePrintArea, first_);
  EXPECT_EQ(display::DrawPrintArea(*first_, dc_), 0);
}

TEST_F(PrintAreaDrawingTest, SheetsAreBuiltWhenAskedAndDroppedOtherwise) {
  drawing::PrinterServices services;
  services.paperSize = [](const CPrintAreaData&, double& w, double& h, bool& l) {
    w = 60;
    h = 30;
    l = false;
    return true;
  };
  // The services are shared beyond this test, so the earlier ones are put back at the end. The
  // checks in between are EXPECTs, which do not leave the test early.
  const drawing::PrinterServices kept = drawing::GetPrinterServices();
  drawing::SetPrinterServices(services);
  CPrintAreaData& p = *first_->GetPrintAreaData();
  // The overlap comes off both the sheet and the area: 60 - 10 = 50 and 100 - 10 = 90 across, 30 -
  // 10 = 20 and 50 - 10 = 40 down.
  p.overlapX = p.overlapY = 10;
  dc_.drawPrintAreas = 1;
  dc_.drawPrintAreaContents = 1;
  display::DrawDrawing(c_, dc_);
  // 100 x 50 over sheets of 60 x 30: (90 / 50) + 0.99 = 2 across, (40 / 20) + 0.99 = 2 down.
  EXPECT_EQ(p.sheets->GetCount(), 4);
  dc_.drawPrintAreaContents = 0;
  dc_.drawPrintAreas = 1;
  display::DrawDrawing(c_, dc_);
  EXPECT_EQ(p.sheets->GetCount(), 0);
  drawing::SetPrinterServices(kept);
}

}  // namespace
