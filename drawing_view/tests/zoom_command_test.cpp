// The ZOOM command on a real view core: a click opens a zoom window, a
// factor zooms, Center with a height, and the dynamic box that Esc undoes.
#include <gtest/gtest.h>

#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/core_commands.h"
#include "drawing_view/drawing_commands.h"
#include "drawing_view/scroll_view.h"
#include "drawing_view/tests/view_test_support.h"
#include "drawing/cad_drawing.h"
#include "platform/testing/recording_user_interaction.h"

namespace drawing_view {
namespace {

CRectD Rect(double l, double b, double r, double t) {
  CRectD x;
  x.Set(l, b, r, t);
  return x;
}

// Joins the commands to a real scroll view. Zooms by factor, extents and rectangle go through to
// the view, while window zooms, cursor shapes and pointer moves are only recorded for the tests to
// read. It keeps a reference to the view, which therefore has to outlive it.
class ViewHostForCommands : public CommandHost {
 public:
  explicit ViewHostForCommands(CDrawingScrollView& view) : view_(view) { drawing.Initialize({}, nullptr); }
  CCadDrawing& Drawing() override { return drawing; }
  void ZoomByFactor(double f) override { view_.ZoomBy(f, false); }
  void ZoomExtents() override {
    view_.ClearAtExtents();
    view_.ZoomExtents(Rect(0, 0, 100, 100));
  }
  CRectD VisibleRect() override { return view_.GetCurrentViewRect(); }
  void ZoomToRect(const CRectD& r) override { view_.ZoomToRect(r, true); }
  void SetZoomCursor(int shape) override { cursors.push_back(shape); }
  void MovePointerTo(const CPoint2D& p) override { pointer = p; }
  // Only recorded: the view does not change when a zoom window is completed.
  void ZoomToWindow(const CRectD& area) override { windows.push_back(area); }
  CCadDrawing drawing;
  std::vector<CRectD> windows;
  std::vector<int> cursors;
  CPoint2D pointer;

 private:
  CDrawingScrollView& view_;
};

// Members are built from top to bottom and are handed earlier ones: the view gets the fake host,
// the command host gets the view, and the commands get the host and the settings. Keep this order,
// or a constructor receives an object that is not built yet.
struct ZoomSession : ::testing::Test {
  platform::testing::RecordingUserInteraction ui;
  testing::FakeHost viewHost;
  CDrawingScrollView view{viewHost};
  ViewHostForCommands host{view};
  CadCamSettings settings;
  CDrawingCommands commands{host, settings};
  // The viewport and scroll sizes are in place before the first zoom, and each test then starts
  // from the extents of the square 0 to 100.
  void SetUp() override {
    view.SetViewportSize(405, 205);
    view.SetScrollSizesFromFrame(400, 200, 800, 600);
    host.ZoomExtents();
  }
  // The cast throws std::bad_cast when another kind of command is active, so check the running
  // code before using this.
  const WindowCommand& RunningWindow() const { return dynamic_cast<const WindowCommand&>(*commands.ActiveCommand()); }
  ZoomCommand& Zoom() { return dynamic_cast<ZoomCommand&>(*commands.FindRegistered("ZOOM")); }
  // The point is armed as a click for this one call only; the flag is down again before a test
  // types any text.
  void Click(double x, double y) {
    commands.points.clickArmed = true;
    commands.ProcessPoint(x, y, -1, -1, 0, false);
    commands.points.clickArmed = false;
  }
};

TEST_F(ZoomSession, AClickOpensAZoomWindowAndAFactorZooms) {
  commands.RunCommandText("ZOOM");
  ASSERT_EQ(commands.RunningStepNumber(), 208);
  Click(10, 20);
  // The click hands over from ZOOM to the window command, which keeps the point as its first
  // corner and waits for the second.
  EXPECT_EQ(commands.RunningCode(), kCodeZoomWindow);
  EXPECT_EQ(commands.RunningStepNumber(), 2);
  EXPECT_DOUBLE_EQ(RunningWindow().FirstCorner().x, 10.0);
  EXPECT_NE(commands.Pane().GetText().find("Pick the opposite corner"), std::string::npos);

  commands.CancelCommand(false);
  // Measured just before the factor, so the check is relative: a factor of 2 halves whatever width
  // the extents gave.
  const double width = view.GetCurrentViewRect().Width();
  commands.RunCommandText("ZOOM");
  commands.RunCommandText("-2");  // the size of the factor counts
  EXPECT_NEAR(view.GetCurrentViewRect().Width(), width / 2, width * 0.03);  // the scroll area doubles, margin and all
  EXPECT_EQ(commands.RunningStepNumber(), 0);
}

TEST_F(ZoomSession, TypedCornersAreTheZoomWindowThatClicksGive) {
  commands.RunCommandText("ZOOM");
  Click(-20, -8);
  Click(20, 12);
  ASSERT_EQ(host.windows.size(), 1u);
  // Kept instead of a fixed number, because the rule tested is that typed corners end in the same
  // state as clicked ones.
  const int clickedState = commands.RunningStepNumber();
  commands.CancelCommand(false);
  commands.RunCommandText("ZOOM");
  commands.RunCommandText("-20,-8");
  ASSERT_EQ(commands.RunningCode(), kCodeZoomWindow) << commands.Pane().GetText();
  EXPECT_DOUBLE_EQ(RunningWindow().FirstCorner().x, -20.0);
  EXPECT_DOUBLE_EQ(RunningWindow().FirstCorner().y, -8.0);
  commands.RunCommandText("20,12");
  ASSERT_EQ(host.windows.size(), 2u) << commands.Pane().GetText();
  EXPECT_EQ(commands.RunningStepNumber(), clickedState);
  // These refer into the host's vector, so nothing may be added to it while they are in use.
  const CRectD& clicked = host.windows[0];
  const CRectD& typed = host.windows[1];
  for (const auto& [a, b] : {std::pair{clicked.left, typed.left}, {clicked.right, typed.right},
                             {clicked.bottom, typed.bottom}, {clicked.top, typed.top}})
    EXPECT_DOUBLE_EQ(a, b);
  // The centre follows from the corners: (-20 + 20) / 2 = 0 and (-8 + 12) / 2 = 2.
  EXPECT_NEAR(typed.Center().x, 0.0, 1e-9);
  EXPECT_NEAR(typed.Center().y, 2.0, 1e-9);
}

TEST_F(ZoomSession, CenterAndHeightShowTheWindowAboutThePoint) {
  commands.RunCommandText("ZOOM");
  commands.RunCommandText("C");
  ASSERT_EQ(commands.RunningStepNumber(), 209);
  commands.RunCommandText("30,40");  // a typed point is the click
  ASSERT_EQ(commands.RunningStepNumber(), 210);
  EXPECT_NE(commands.Pane().GetText().find("Specify window height <"), std::string::npos);
  commands.RunCommandText("20");
  const CRectD v = view.GetCurrentViewRect();
  EXPECT_NEAR(v.Height(), 20.0, 0.5);
  EXPECT_NEAR(v.Center().x, 30.0, 0.5);
  EXPECT_NEAR(v.Center().y, 40.0, 0.5);
  // Taller than shown: the view zooms out first, then shows the window.
  commands.RunCommandText("ZOOM");
  commands.RunCommandText("C");
  commands.RunCommandText("50,50");
  // The view is about 20 high at this point, so 80 takes the path that zooms out first.
  commands.RunCommandText("80");
  EXPECT_NEAR(view.GetCurrentViewRect().Height(), 80.0, 2.0);
  EXPECT_NEAR(view.GetCurrentViewRect().Center().y, 50.0, 1.0);
}

TEST_F(ZoomSession, TheDynamicBoxMovesSizesAndEscGivesTheViewBack) {
  view.ZoomToRect(Rect(40, 40, 60, 50), true);
  const CRectD before = view.GetCurrentViewRect();
  commands.RunCommandText("ZOOM");
  commands.RunCommandText("D");
  ASSERT_EQ(commands.RunningStepNumber(), 211);
  // Cursor 351 belongs to step 211, where the box moves, and 350 to step 212, where it is sized.
  EXPECT_EQ(host.cursors.back(), 351);
  EXPECT_NEAR(Zoom().DynamicZoomBox().Width(), before.Width(), 1e-9) << "the box starts as the view";
  // The pointer is sent to the centre of the view, which is also the centre of the starting box.
  EXPECT_NEAR(host.pointer.x, before.Center().x, 1e-9);
  Zoom().DynamicZoomMove(commands, CPoint2D(20, 30));
  Click(20, 30);
  EXPECT_EQ(commands.RunningStepNumber(), 212);
  EXPECT_EQ(host.cursors.back(), 350);
  // The click has fixed the centre at (20, 30). The horizontal distance from it is now half the
  // width: 25 - 20 = 5, so the box is 10 wide.
  Zoom().DynamicZoomMove(commands, CPoint2D(25, 30));  // half width 5
  EXPECT_NEAR(Zoom().DynamicZoomBox().Width(), 10.0, 1e-9);
  // An empty line accepts the box, and the view takes over its centre and width.
  commands.RunCommandText("");
  EXPECT_NEAR(view.GetCurrentViewRect().Center().x, 20.0, 0.5);
  EXPECT_NEAR(view.GetCurrentViewRect().Width(), 10.0, 0.5);
  EXPECT_EQ(commands.RunningStepNumber(), 0);

  view.ZoomToRect(Rect(40, 40, 60, 50), true);
  const CRectD again = view.GetCurrentViewRect();
  commands.RunCommandText("ZOOM");
  commands.RunCommandText("D");
  // The cancel stands for Esc: centre and width must return to the values read before the command
  // began.
  commands.CancelCommand(false);
  EXPECT_NEAR(view.GetCurrentViewRect().Center().x, again.Center().x, 0.5);
  EXPECT_NEAR(view.GetCurrentViewRect().Width(), again.Width(), 0.5);
}

}  // namespace
}  // namespace drawing_view
