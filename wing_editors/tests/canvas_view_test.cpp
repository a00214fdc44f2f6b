// The dialog canvases on their own: the wheel and its limits, the zoom about
// the cursor, the measure and its Shift constraint, and grips carried from a
// press back by Escape.

#include "wing_editors/canvas_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

namespace {

// Stands in for the dialog: tests set the Shift key through a field and read back the messages
// sent to the owner.
struct FakeCanvasHost : wing_editors::CanvasHost {
  void RepaintNow() override { ++repaints; }
  // The clock stands still, so no time passes between the simulated events.
  double NowSeconds() const override { return 0.0; }
  bool ShiftDown() const override { return shift; }
  void NotifyOwner(int message) override { notified.push_back(message); }
  int repaints = 0;
  bool shift = false;
  std::vector<int> notified;
};

// The canvas refers to the host and the drawing, so both are declared before it and destroyed
// after it.
struct CanvasFixture : ::testing::Test {
  CCadDrawing drawing;
  FakeCanvasHost host;
  CChildViewSideAllegg canvas{host};
  CQvxCurve* line = nullptr;
  void SetUp() override {
    drawing.Initialize({}, nullptr);
    line = drawing.GetCollection()->AddNew(nullptr);
    ASSERT_TRUE(line->MakeSegment(CPoint2D(0, 0), CPoint2D(200, 100), drawing::kKindLine));
    canvas.drawing = &drawing;
    canvas.SetViewportSize(400, 300);
    // The fit comes last because it depends on both the drawing's content and the viewport size.
    canvas.ZoomFit();
  }
  // The client pixel of a world point.
  std::pair<int, int> Pixel(double x, double y) {
    // Client positions are whole pixels, so the tests compare world values with a tolerance of a
    // few pixels.
    int px = 0, py = 0;
    canvas.WorldToClient(x, y, px, py);
    return {px, py};
  }
};

TEST_F(CanvasFixture, WheelZoomsOnlyOverTheCanvasAndStaysWithinItsLimits) {
  // At the fit the scroll size is four pixels less than the 400 by 300 viewport in each direction.
  EXPECT_EQ(canvas.ScrollWidth(), 396);
  EXPECT_EQ(canvas.ScrollHeight(), 296);
  // The second argument says the cursor is not over the canvas, so the turn must change nothing.
  canvas.HandleMouseWheel(120, false, 100, 100);
  EXPECT_EQ(canvas.ScrollWidth(), 396);

  // Zooming out below the window is exactly the fit view.
  const CViewMapping fit = canvas.Mapping();
  // One step in and two out would end below the fit size; the view must stop at the fit, with
  // scale, origin and scroll position all restored.
  canvas.HandleMouseWheel(120, true, 100, 100);
  canvas.HandleMouseWheel(-120, true, 100, 100);
  canvas.HandleMouseWheel(-120, true, 100, 100);
  EXPECT_EQ(canvas.ScrollWidth(), 396);
  EXPECT_DOUBLE_EQ(canvas.Mapping().scaleX, fit.scaleX);
  EXPECT_DOUBLE_EQ(canvas.Mapping().originX, fit.originX);
  EXPECT_EQ(canvas.ScrollX(), 0);

  // Zooming in stops before 32000 pixels.
  for (int i = 0; i < 30; ++i) canvas.ZoomBy(1.5, false);
  EXPECT_LT(canvas.ScrollWidth(), CChildViewCanvas::kMaxCanvas);
  // The last accepted width is under the limit, but one more step would reach it. From 396, ten
  // steps give about 22,800 and an eleventh would give about 34,000.
  EXPECT_GE(canvas.ScrollWidth() * 1.5, CChildViewCanvas::kMaxCanvas);
}

TEST_F(CanvasFixture, ZoomAboutTheCursorKeepsTheWorldPointUnderIt) {
  const CPoint2D before = canvas.ClientToWorld(130, 90);
  for (int i = 0; i < 3; ++i) canvas.HandleMouseWheel(120, true, 130, 90);
  EXPECT_GT(canvas.ScrollWidth(), 396 * 3);
  const CPoint2D after = canvas.ClientToWorld(130, 90);
  // One screen pixel in world units, as the scale is pixels per world unit.
  const double pixel = 1.0 / canvas.Mapping().scaleX;
  EXPECT_NEAR(after.x, before.x, 3 * pixel);
  EXPECT_NEAR(after.y, before.y, 3 * pixel);
}

TEST(CanvasMeasureText, EqualPointsAndUnits) {
  // Coinciding points have no direction, yet the angle must print as zero.
  EXPECT_EQ(wing_editors::FormatMeasureText({5, 5}, {5, 5}, false),
            "dx = 0.00 mm, dy = 0.00 mm, d = 0.00 mm, alpha = 0.00\xC2\xB0");
  // The last argument selects inches, shown with three decimals: 25.4 mm is 1.000 in.
  EXPECT_EQ(wing_editors::FormatMeasureText({0, 0}, {25.4, 0}, true),
            "dx = 1.000 in, dy = 0.000 in, d = 1.000 in, alpha = 0.00\xC2\xB0");
}

TEST_F(CanvasFixture, ShiftInTheSecondStepZeroesTheSmallerDifference) {
  // Measured from (10, 10), the point (40, 90) differs by 30 and 80, so x is zeroed. The point
  // (150, 30) differs by 140 and 20, so y is.
  struct Case {
    double x2, y2;
    double dx, dy;
  } cases[] = {{40, 90, 0, 80}, {150, 30, 140, 0}};
  for (const Case& c : cases) {
    canvas.StartMeasure();
    EXPECT_EQ(canvas.Prompt(), platform::LoadText(platform::text_id::kCanvasMeasureFirst));
    auto [x1, y1] = Pixel(10, 10);
    canvas.OnMouseMove(x1, y1);
    canvas.OnLButtonDown(x1, y1);
    canvas.OnLButtonUp(x1, y1);
    EXPECT_EQ(canvas.Step(), wing_editors::CanvasStep::MeasureSecond);
    // Pressed only after the first point is set, so the constraint acts on the second step alone.
    host.shift = true;
    auto [x2, y2] = Pixel(c.x2, c.y2);
    canvas.OnMouseMove(x2, y2);
    ASSERT_EQ(canvas.RubberBand().GetKind(), drawing::kKindLine);
    const CRectD band = canvas.RubberBand().GetExtents();
    const double pixel = 1.0 / canvas.Mapping().scaleX;
    EXPECT_NEAR(band.Width(), c.dx, 2 * pixel);
    EXPECT_NEAR(band.top - band.bottom, c.dy, 2 * pixel);
    // The larger difference may be off by pixel rounding, but the smaller one must be exactly
    // zero.
    EXPECT_TRUE(c.dx == 0 ? band.Width() == 0 : band.top == band.bottom);
    canvas.OnLButtonDown(x2, y2);
    canvas.OnLButtonUp(x2, y2);
    host.shift = false;
    // The second click ends the measure and empties the rubber band, while the prompt keeps the
    // result.
    EXPECT_EQ(canvas.Step(), wing_editors::CanvasStep::None);
    EXPECT_EQ(canvas.Mode(), wing_editors::CanvasMode::Idle);
    EXPECT_EQ(canvas.RubberBand().GetKind(), 0);
    EXPECT_NE(canvas.Prompt().find(c.dx == 0 ? "dx = 0.00 mm" : "dy = 0.00 mm"), std::string::npos) << canvas.Prompt();
  }
}

TEST_F(CanvasFixture, EscapeAndUndoReturnCarriedGripsToTheStateBeforeThePress) {
  // Selected first, because the press below is expected to pick up the line's grips.
  CQvxCurve::SelectEntity(*line, true, 1);
  const CRectD original = line->GetExtents();
  // Press on the line's end, drag with the button held, Escape.
  auto [ex, ey] = Pixel(200, 100);
  canvas.OnMouseMove(ex, ey);
  canvas.OnLButtonDown(ex, ey);
  ASSERT_TRUE(canvas.GripsPicked());
  ASSERT_FALSE(canvas.Snapshot().empty());
  auto [mx, my] = Pixel(150, 160);
  canvas.OnMouseMove(mx, my);
  // The drag alters the entity in the drawing itself, so Escape has something real to put back.
  EXPECT_NE(drawing.GetCollection()->GetAt(0)->GetExtents().top, original.top);
  canvas.OnLButtonUp(mx, my);
  // Releasing the button does not drop the grips; they stay carried until a further click or a
  // cancel.
  EXPECT_EQ(canvas.Mode(), wing_editors::CanvasMode::Carrying);
  canvas.CancelOperation();
  EXPECT_EQ(canvas.Mode(), wing_editors::CanvasMode::Idle);
  const CRectD back = drawing.GetCollection()->GetAt(0)->GetExtents();
  EXPECT_DOUBLE_EQ(back.right, original.right);
  EXPECT_DOUBLE_EQ(back.top, original.top);
  // Other messages are allowed, but a cancelled move must not end by reporting moved elements.
  EXPECT_TRUE(host.notified.empty() || host.notified.back() != wing_editors::kCanvasElementsMoved);

  // Commit a move; undo gives the state before its press.
  line = drawing.GetCollection()->GetAt(0);
  CQvxCurve::SelectEntity(*line, true, 1);
  canvas.OnMouseMove(ex, ey);
  canvas.OnLButtonDown(ex, ey);
  canvas.OnMouseMove(mx, my);
  canvas.OnLButtonUp(mx, my);
  // This second click at the new place drops the grips and commits the move, which the owner is
  // then told about.
  canvas.OnLButtonDown(mx, my);
  canvas.OnLButtonUp(mx, my);
  ASSERT_FALSE(host.notified.empty());
  EXPECT_EQ(host.notified.back(), wing_editors::kCanvasElementsMoved);
  EXPECT_NE(drawing.GetCollection()->GetAt(0)->GetExtents().top, original.top);
  ASSERT_TRUE(drawing.Undo());
  EXPECT_DOUBLE_EQ(drawing.GetCollection()->GetAt(0)->GetExtents().top, original.top);
}

TEST_F(CanvasFixture, TheFitOnlyGrowsUntilZoomFit) {
  canvas.Redraw();
  const CRectD before = canvas.fitRect;
  ASSERT_TRUE(line->MakeSegment(CPoint2D(0, 0), CPoint2D(400, 100), drawing::kKindLine));
  canvas.Redraw();
  EXPECT_GT(canvas.fitRect.right, before.right);
  ASSERT_TRUE(line->MakeSegment(CPoint2D(0, 0), CPoint2D(50, 20), drawing::kKindLine));
  canvas.Redraw();
  // The line now ends at 50, but the fit keeps the extent it reached when the line ended at 400,
  // plus a margin.
  EXPECT_GT(canvas.fitRect.right, 400);
  canvas.ZoomFit();
  // Only the explicit fit shrinks it, to the 50 long line and a margin below 10.
  EXPECT_LT(canvas.fitRect.right, 60);
}

TEST_F(CanvasFixture, ThePositionTipFlipsNearTheRightEdge) {
  canvas.showPosition = 1;
  canvas.OnMouseMove(20, 100);
  ASSERT_EQ(canvas.CursorTips().size(), 1u);
  EXPECT_GT(canvas.CursorTips()[0].x, 20);
  EXPECT_EQ(canvas.Prompt(), canvas.TipText());
  // Ten pixels from the right edge of the 400 wide viewport, so the tip must start left of the
  // cursor.
  canvas.OnMouseMove(390, 100);
  ASSERT_EQ(canvas.CursorTips().size(), 1u);
  EXPECT_LT(canvas.CursorTips()[0].x, 390);
}

}  // namespace
