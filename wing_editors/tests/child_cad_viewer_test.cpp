// The viewer on its own: the wheel zoom and its limits, a press that pans
// or clicks, the background's fade level, and the shared settings.

#include "wing_editors/child_cad_viewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "display/tests/recording_painter.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "imaging/image.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"
#include "platform/units_of_measure.h"

namespace {

// Drives CChildCadViewer through its mouse, wheel, timer and draw calls and reads the result from
// the viewer or from what the host recorded. The fixture gives it one line from (0, 0) to (200,
// 100) and a 400 by 300 window, then fits the view, so a test starts from a canvas 396 wide.
// Presses, moves and releases go in that order, since the release decides between click and pan.
// The host's timers do not run, so a test fires them itself. The last test needs no viewer, just
// the shared settings.
struct FakeViewerHost : wing_editors::ViewerHost {
  void RepaintNow() override { ++repaints; }
  double NowSeconds() const override { return 0.0; }
  void NotifyOwner(int message) override { notified.push_back(message); }
  void StartTimer(int id, int ms) override { timers.push_back({id, ms}); }
  std::vector<std::pair<int, int>> timers;
  int repaints = 0;
  std::vector<int> notified;
};

// The viewer is built from host and later points at drawing, so both are declared before it:
// members are built in this order and destroyed in reverse.
struct ViewerFixture : ::testing::Test {
  CCadDrawing drawing;
  FakeViewerHost host;
  CChildCadViewer viewer{host};
  void SetUp() override {
    drawing.Initialize({}, nullptr);
    CQvxCurve* e = drawing.GetCollection()->AddNew(nullptr);
    ASSERT_TRUE(e->MakeSegment(CPoint2D(0, 0), CPoint2D(200, 100), drawing::kKindLine));
    viewer.Drawing = &drawing;
    viewer.TransparencyLevel = 128;
    viewer.SetViewportSize(400, 300);
    viewer.ZoomFit();
  }
};

TEST_F(ViewerFixture, TheWheelKeepsTheWorldPointUnderTheCursor) {
  ASSERT_TRUE(viewer.HasEntities());
  EXPECT_EQ(viewer.ScrollWidth(), 396);
  const CPoint2D before = viewer.ClientToWorld(130, 90);
  for (int i = 0; i < 3; ++i) viewer.HandleMouseWheel(120, true, 130, 90);
  EXPECT_GT(viewer.ScrollWidth(), 396 * 3);
  const CPoint2D after = viewer.ClientToWorld(130, 90);
  // Within the pixel the scroll position rounds to.
  const double pixel = 1.0 / viewer.Mapping().scaleX;
  // Three pixels, because the scroll position can round at each of the three zooms.
  EXPECT_NEAR(after.x, before.x, 3 * pixel);
  EXPECT_NEAR(after.y, before.y, 3 * pixel);
  // The wheel outside the viewer does nothing.
  const int width = viewer.ScrollWidth();
  viewer.HandleMouseWheel(120, false, 130, 90);
  EXPECT_EQ(viewer.ScrollWidth(), width);
}

TEST_F(ViewerFixture, ZoomingInStopsBeforeTheDeviceLimitAndZoomingOutBelowTheWindowFits) {
  int previous = 0;
  // Ends when a zoom leaves the width as it was; previous starts at 0 so that the first zoom runs.
  // The 40 guards against an endless loop, and the next check fails if the width was still growing
  // there.
  for (int i = 0; i < 40 && viewer.ScrollWidth() != previous; ++i) {
    previous = viewer.ScrollWidth();
    viewer.ZoomBy(1.5, false);
  }
  EXPECT_EQ(viewer.ScrollWidth(), previous);  // the last zoom changed nothing
  EXPECT_LT(viewer.ScrollWidth(), CChildCadViewer::kMaxCanvas);
  EXPECT_GE(viewer.ScrollWidth() * 1.5, CChildCadViewer::kMaxCanvas);
  EXPECT_TRUE(viewer.OwnerMayErase);

  // Out again: once below the window the view is the fitted one.
  viewer.ZoomFit();
  const CViewMapping fitted = viewer.Mapping();
  viewer.ZoomBy(1.5, false);
  // From 396 the zoom in gives about 594. The two steps out would end below the window, so the
  // view returns to 396 with no scroll.
  viewer.ZoomBy(CChildCadViewer::kWheelOut, true, 10, 10);
  viewer.ZoomBy(CChildCadViewer::kWheelOut, true, 10, 10);
  EXPECT_EQ(viewer.ScrollWidth(), 396);
  EXPECT_EQ(viewer.ScrollX(), 0);
  EXPECT_DOUBLE_EQ(viewer.Mapping().scaleX, fitted.scaleX);
  EXPECT_DOUBLE_EQ(viewer.Mapping().originX, fitted.originX);
}

TEST_F(ViewerFixture, APressMovedUnderFivePixelsIsAClickAndFurtherPans) {
  // The fitted view has nothing to scroll, so without this zoom a pan would not show in ScrollX.
  viewer.ZoomBy(3.0, false);
  struct Case {
    int dx, dy;
    bool click;
  };
  // The limit holds for each axis alone: (4, 4) is about 5.7 pixels away and still a click.
  for (const Case c : {Case{4, 0, true}, Case{0, -4, true}, Case{4, 4, true}, Case{5, 0, false}, Case{0, 5, false}}) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    // Read again for each case because the measure state carries over: the three clicks take it
    // from 0 to 1, 0 and 1, and the two pans leave it at 1.
    const int x = viewer.ScrollX(), state = viewer.MeasureState();
    viewer.OnLButtonDown(200, 150);
    viewer.OnMouseMove(200 + c.dx, 150 + c.dy, true);
    EXPECT_EQ(viewer.Panning(), !c.click);
    EXPECT_EQ(viewer.OnLButtonUp(200 + c.dx, 150 + c.dy), c.click);
    // A click takes a measure point; a pan moves the view instead.
    EXPECT_EQ(viewer.MeasureState(), c.click ? 1 - state : state);
    if (!c.click && c.dx) {
      EXPECT_EQ(viewer.ScrollX(), x - c.dx);
    }
  }
}

TEST_F(ViewerFixture, AReleaseBeforeAnyPressAndADoubleClickTakeNoMeasure) {
  EXPECT_FALSE(viewer.OnLButtonUp(100, 100));
  viewer.InputOrigin = CPoint2D(10, 20);
  viewer.OnLButtonDown(100, 100);
  viewer.OnLButtonUp(100, 100);
  // Windows sends this message in place of the second press, and a release still follows it; that
  // release must not count as another click.
  viewer.OnLButtonDblClk(100, 100);
  EXPECT_FALSE(viewer.OnLButtonUp(100, 100));
  EXPECT_EQ(viewer.MeasureState(), 0);
  ASSERT_EQ(host.notified, std::vector<int>{wing_editors::kPointPicked});
  const CPoint2D w = viewer.ClientToWorld(100, 100);
  EXPECT_DOUBLE_EQ(viewer.PickedPoint.x, w.x - 10);
  EXPECT_DOUBLE_EQ(viewer.PickedPoint.y, w.y - 20);
}

TEST_F(ViewerFixture, TheMeasureTextStaysUntilItsTimerFires) {
  viewer.OnLButtonDown(100, 100);
  viewer.OnLButtonUp(100, 100);
  viewer.OnMouseMove(160, 100, false);
  EXPECT_EQ(viewer.MeasureText().rfind("dx = ", 0), 0u) << viewer.MeasureText();
  viewer.OnLButtonDown(160, 100);
  viewer.OnLButtonUp(160, 100);
  EXPECT_EQ(viewer.MeasureState(), 0);
  // The second click alone starts the timer, once, for six seconds.
  ASSERT_EQ(host.timers, (std::vector<std::pair<int, int>>{{CChildCadViewer::kMeasureTimer, 6000}}));
  EXPECT_EQ(viewer.PositionText(), viewer.MeasureText());
  viewer.OnTimer(CChildCadViewer::kMeasureTimer);
  EXPECT_TRUE(viewer.MeasureText().empty());
  EXPECT_EQ(viewer.PositionText().rfind("x = ", 0), 0u);
}

TEST_F(ViewerFixture, TransparencyLevel255HidesTheBackgroundPicture) {
  imaging::Image plan(40, 30, 8);
  ASSERT_TRUE(plan.IsValid());
  plan.Palette() = {{10, 20, 30, 0}, {200, 200, 200, 0}};
  drawing.background.placement = CRectD{0, 300, 400, 0};
  drawing.background.SetPicture(std::make_shared<const imaging::Image>(std::move(plan)));
  struct Case {
    int level;
    bool drawn;
  };
  // Levels outside 0 to 255 act like the nearer end: -1 draws as 0 does, 300 hides as 255 does.
  for (const Case c : {Case{-1, true}, Case{0, true}, Case{128, true}, Case{254, true}, Case{255, false},
                       Case{300, false}}) {
    SCOPED_TRACE(c.level);
    viewer.TransparencyLevel = c.level;
    display::testing::RecordingPainter painter;
    viewer.DrawQvx_Video(painter, 0, 0);
    EXPECT_EQ(!painter.blits.empty(), c.drawn);
  }
  // The picture widens the fitted view.
  EXPECT_GE(viewer.ViewExtents.top, 300.0);
}

TEST(ViewerSettings, ARadialStepReadFromTheFileIsClampedLikeATypedOne) {
  platform::testing::TempDir dir;
  struct Case {
    const char* stored;
    int unitCode;
    double expectMM;
  };
  // The file holds millimetres whatever the unit, so 25.4 stays 25.4 under code 1. The minimum is
  // 0.5 display units: 0.5 mm for code 0, and 0.5 * 25.4 = 12.7 mm for code 1. NaN fails every
  // ordered comparison, so a clamp has to be written with it in mind.
  for (const Case c : {Case{"2.5", 0, 2.5}, Case{"0", 0, 0.5}, Case{"-3", 0, 0.5}, Case{"0.2", 0, 0.5},
                       Case{"0", 1, 12.7}, Case{"25.4", 1, 25.4}, Case{"nan", 0, 0.5}}) {
    SCOPED_TRACE(c.stored);
    const std::string path = dir.Write("viewer.ini", std::string("[ChildCadViewer]\nRadialSnapStepMM=") + c.stored + "\n");
    CSettingsFile file(path);
    const auto units = CUnitsOfMeasure::WithCode(c.unitCode);
    wing_editors::ReadViewerSettings(file, *units);
    EXPECT_NEAR(wing_editors::SharedViewerSettings().radialSnapStepMM, c.expectMM, 1e-9);
  }
  // A typed step below the minimum, in display units.
  EXPECT_NEAR(wing_editors::RadialStepMMFromDisplay(0.1, *CUnitsOfMeasure::WithCode(1)), 12.7, 1e-9);
  EXPECT_NEAR(wing_editors::RadialStepMMFromDisplay(3.0, *CUnitsOfMeasure::WithCode(0)), 3.0, 1e-9);
  // The settings are shared across tests, so the defaults go back for whichever runs next.
  wing_editors::SharedViewerSettings() = {};
}

}  // namespace
