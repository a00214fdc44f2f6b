// The viewer's window: a mouse move repaints the entities and the cursor over
// the cached background without drawing the background again.

#include "wing_editors/ui/child_cad_viewer_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "controls/input_dialogs.h"
#include "imaging/image.h"
#include "wing_editors/viewer_commands.h"
#include "wing_editors/ui/full_screen_preview_dialog.h"

namespace {

// Compares the viewer's count of background renders before and after a series of mouse moves; the
// time per move is only reported.
TEST(ViewerPaint, AMouseMoveRepaintsOverTheCachedBackground) {
  CCadDrawing drawing;
  drawing.Initialize({}, nullptr);
  for (int i = 0; i < 5000; ++i) {
    // Lays the segments out in 100 columns and 50 rows. The last one ends at 3995, 2990, so they
    // fill the 4000 by 3000 area that the picture covers.
    const double x = (i % 100) * 40.0, y = (i / 100) * 60.0;
    ASSERT_TRUE(drawing.GetCollection()->AddNew(nullptr)->MakeSegment(CPoint2D(x, y), CPoint2D(x + 35, y + 50),
                                                                       drawing::kKindLine));
  }
  imaging::Image plan(4000, 3000, 8);
  ASSERT_TRUE(plan.IsValid());
  plan.Palette() = {{10, 20, 30, 0}, {200, 200, 200, 0}};
  drawing.background.placement = CRectD{0, 3000, 4000, 0};
  // The image is moved into a shared constant object, so its palette has to be set before this.
  drawing.background.SetPicture(std::make_shared<const imaging::Image>(std::move(plan)));

  CChildCadViewerWidget widget;
  widget.Viewer().Drawing = &drawing;
  widget.Viewer().TransparencyLevel = 128;
  widget.resize(1920, 1080);
  widget.show();
  // A window that is not yet exposed may not be painted, and then no cache would exist to count.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  widget.viewport()->repaint();
  const int renders = widget.CacheRenders();
  // At least one render shows that the cache is in use; otherwise the final comparison could pass
  // with zero on both sides.
  ASSERT_GE(renders, 1);

  constexpr int kMoves = 40;
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kMoves; ++i) {
    const QPointF at(400 + 10 * i, 300 + 5 * i);
    // No button is held, so this is plain hovering and not a drag.
    QMouseEvent move(QEvent::MouseMove, at, widget.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget.viewport(), &move);
    // Paints at once, while update() could merge several moves into one paint.
    widget.viewport()->repaint();
  }
  // Nanoseconds to milliseconds, averaged over the moves. No limit is set on the result, so a slow
  // machine does not fail the test.
  const double ms = timer.nsecsElapsed() * 1e-6 / kMoves;
  std::printf("viewer paint per mouse move: %.2f ms (5000 entities, 4000x3000 background, 1920x1080)\n", ms);
  RecordProperty("PaintPerMoveMs", std::to_string(ms));
  EXPECT_EQ(widget.CacheRenders(), renders);
  // Shows that the moves really reached the viewer; ignored events would leave the render count
  // unchanged too.
  EXPECT_FALSE(widget.Viewer().PositionText().empty());
}

// "Fast Fullscreen preview" opens the same drawing in a large viewer that
// offers no preview of its own; without a picture there is no slider.
TEST(ViewerFullScreen, TheMenuCommandShowsTheDrawingInAPreviewWithoutItsOwnPreview) {
  CCadDrawing drawing;
  drawing.Initialize({}, nullptr);
  ASSERT_TRUE(drawing.GetCollection()->AddNew(nullptr)->MakeSegment(CPoint2D(0, 0), CPoint2D(100, 50),
                                                                     drawing::kKindLine));
  CChildCadViewerWidget widget;
  widget.Viewer().Drawing = &drawing;
  widget.resize(300, 200);
  widget.show();
  bool seen = false;
  // Queued before the command because the preview is modal: OnCommand returns only after it
  // closes, and the timer fires inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<CDialFullScreenPreview*>(QApplication::activeModalWidget());
    // A failed ASSERT leaves only the lambda; seen then stays false and is reported after the
    // command.
    ASSERT_NE(dialog, nullptr);
    seen = true;
    CChildCadViewer& preview = dialog->Preview().Viewer();
    EXPECT_EQ(preview.Drawing, &drawing);
    EXPECT_EQ(preview.TransparencyLevel, 128);
    EXPECT_FALSE(dialog->Slider().isVisible());
    const auto menu = wing_editors::ViewerMenu(preview, false);
    EXPECT_TRUE(std::none_of(menu.begin(), menu.end(), [](const auto& i) { return i.id == wing_editors::kFullScreenPreview; }));
    EXPECT_EQ(dialog->Slider().maximum(), 255);
    EXPECT_GT(dialog->width(), 300);
    // Ends the modal loop, without which OnCommand would not return.
    dialog->reject();
  });
  widget.OnCommand(wing_editors::kFullScreenPreview);
  EXPECT_TRUE(seen);
}

// The menu's help command opens the graphic input's page of the program's help.
TEST(ViewerHelp, TheMenusHelpOpensTheGraphicInputPage) {
  CCadDrawing drawing;
  drawing.Initialize({}, nullptr);
  CChildCadViewerWidget widget;
  widget.Viewer().Drawing = &drawing;
  std::vector<wing_editors::ViewerMenuItem> offered;
  // Replaces the popup menu: it records the offered items and answers as if the help command had
  // been chosen.
  widget.trackMenu = [&offered](const std::vector<wing_editors::ViewerMenuItem>& items, const QPoint&) {
    offered = items;
    return static_cast<int>(wing_editors::kHelpGraphicInput);
  };
  std::vector<std::string> pages;
  // The hook is shared by the whole program and the replacement refers to a local vector, so the
  // old one is put back right after the click, ahead of the checks.
  const auto saved = controls::help::Hooks().openPage;
  controls::help::Hooks().openPage = [&pages](const std::string& page) { pages.push_back(page); };
  widget.OnRButtonDown(QPoint(10, 10));
  controls::help::Hooks().openPage = saved;
  EXPECT_TRUE(std::any_of(offered.begin(), offered.end(),
                          [](const auto& i) { return i.id == wing_editors::kHelpGraphicInput; }));
  EXPECT_EQ(pages, std::vector<std::string>{"::/AUG.70.101.htm"});
}

// The menu's step command asks through the value prompt; a step typed below
// the minimum is stored as half a display unit.
TEST(ViewerSnapStepPrompt, TheMenuCommandAsksThroughTheValuePromptAndStoresTheClampedStep) {
  CChildCadViewerWidget widget;
  widget.resize(300, 200);
  widget.show();
  bool seen = false;
  // The prompt is modal as well, so its answer is queued before the command that opens it.
  QTimer::singleShot(0, [&] {
    auto* ask = qobject_cast<CDialInputValue*>(QApplication::activeModalWidget());
    ASSERT_NE(ask, nullptr);
    seen = true;
    ask->Edit()->setText(QStringLiteral("0.1"));
    ask->accept();
  });
  widget.OnCommand(wing_editors::kRadialSnapStep);
  EXPECT_TRUE(seen);
  // The step goes to the settings shared by the viewers, not to this widget alone.
  EXPECT_DOUBLE_EQ(wing_editors::SharedViewerSettings().radialSnapStepMM, 0.5);
}

// A measure started by a click a few pixels off a help mark's handle starts
// on the handle itself, also on one that cannot be carried (a fixed first
// point, a fixed vertex, a shown location); farther off it starts where
// the click was. The fixed handle stays where it is.
TEST(ViewerMeasure, TheFirstPointGoesOntoAHandleWithinNinePixels) {
  CCadDrawing drawing;
  drawing.Initialize({}, nullptr);
  ASSERT_TRUE(drawing.GetCollection()->AddNew(nullptr)->MakeSegment(CPoint2D(0, 0), CPoint2D(100, 50),
                                                                     drawing::kKindLine));
  CChildCadViewerWidget widget;
  CChildCadViewer& viewer = widget.Viewer();
  viewer.Drawing = &drawing;
  widget.resize(420, 300);
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  // Needs the window's final size, and sets the scale that the conversions between drawing and
  // pixels below depend on.
  viewer.ZoomFit();
  // A row shows one kind of mark, names its handle in drawing units and gives the click's offset
  // in pixels. The first three offsets are about 6.4, 6.7 and 5.7 pixels long, inside the nine;
  // the last is 12.
  struct Case {
    const char* name;
    std::function<void()> show;
    CPoint2D handle;
    QPoint offset;
    bool snaps;
  } cases[] = {
      {"fixed first point", [&] { viewer.ShowHelpMarkWithShape(20, 10, 80, 40, 1, 0, -1e20, 1e20, -1e20, 1e20); },
       CPoint2D(20, 10), QPoint(5, -4), true},
      {"fixed vertex", [&] { viewer.ShowHelpMarkAngles(50, 25, 0, 30, 0, 1, -90, 90); }, CPoint2D(50, 25),
       QPoint(-6, 3), true},
      {"shown location", [&] { viewer.ShowHelpMarkLocation(30, 20); }, CPoint2D(30, 20), QPoint(4, 4), true},
      {"location too far", [&] { viewer.ShowHelpMarkLocation(30, 20); }, CPoint2D(30, 20), QPoint(12, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the mark of the case before, so each click meets just one.
    viewer.CancelInput();
    c.show();
    ASSERT_EQ(viewer.MeasureState(), 0);
    int hx = 0, hy = 0;
    viewer.WorldToClient(c.handle.x, c.handle.y, hx, hy);
    const QPoint at = QPoint(hx, hy) + c.offset;
    QTest::mouseMove(widget.viewport(), at);
    QTest::mousePress(widget.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget.viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(viewer.MeasureState(), 1) << "the click took no measure point";
    // Nothing was picked up, so the click went to the measure and not to moving a handle.
    EXPECT_EQ(viewer.Input().Carried(), 0);
    // Converted from the same whole pixel that was clicked, so the start can be compared exactly
    // when it does not snap.
    const CPoint2D clicked = viewer.ClientToWorld(at.x(), at.y());
    const CPoint2D expected = c.snaps ? c.handle : clicked;
    EXPECT_DOUBLE_EQ(viewer.MeasureStart().x, expected.x);
    EXPECT_DOUBLE_EQ(viewer.MeasureStart().y, expected.y);
    // The second point, well away from every handle: the measure runs from the start.
    const QPoint far(20, 280);
    QTest::mouseMove(widget.viewport(), far);
    const CPoint2D end = viewer.CursorPoint();
    char dx[32];
    std::snprintf(dx, sizeof dx, "dx = %.2f", end.x - expected.x);
    // Searching backwards from position 0 tests for a prefix. The distance must run from the
    // snapped start, so one counted from the clicked pixel would give another text.
    EXPECT_EQ(viewer.MeasureText().rfind(dx, 0), 0u) << viewer.MeasureText();
    QTest::mousePress(widget.viewport(), Qt::LeftButton, {}, far);
    QTest::mouseRelease(widget.viewport(), Qt::LeftButton, {}, far);
    // The second click completes the measure and returns the state to 0, as the next case
    // requires.
    EXPECT_EQ(viewer.MeasureState(), 0);
    // The mark's own point still has the handle's x, so only the start of the measure was moved.
    EXPECT_DOUBLE_EQ(viewer.Input().P1().x, c.handle.x);
  }
}

}  // namespace
