// Graphic value input through the viewer's mouse: for each help-mark kind a
// handle is picked up, carried (limits, angle limits, radial snap), put back
// by Escape without a notification, and dropped with one.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "wing_editors/child_cad_viewer.h"

namespace {

// Carries help-mark handles with simulated clicks and moves, and checks both the carried position
// and what the owner is told. A first click on a handle picks it up, moves without a button carry
// it, and then either CancelInput puts it back or a second click drops it. The fixture turns world
// points into whole pixels first, as a real mouse would, so values that follow the cursor are
// compared within a pixel while values set by a limit or a snap are compared closely. The shared
// settings are reset on both sides of a test.
struct Host : wing_editors::ViewerHost {
  void RepaintNow() override {}
  double NowSeconds() const override { return 0.0; }
  void NotifyOwner(int message) override { notified.push_back(message); }
  std::vector<int> notified;
};

struct InputFixture : ::testing::Test {
  CCadDrawing drawing;
  Host host;
  CChildCadViewer viewer{host};
  void SetUp() override {
    wing_editors::SharedViewerSettings() = {};
    // Fixes the snap step the pair case counts in; it must be set after the reset above, which
    // would wipe it.
    wing_editors::SharedViewerSettings().radialSnapStepMM = 10.0;
    drawing.Initialize({}, nullptr);
    ASSERT_TRUE(drawing.GetCollection()->AddNew(nullptr)->MakeSegment(CPoint2D(0, 0), CPoint2D(200, 100),
                                                                       drawing::kKindLine));
    viewer.Drawing = &drawing;
    viewer.SetViewportSize(400, 300);
    viewer.ZoomFit();
    viewer.InputOrigin = CPoint2D(0, 0);
  }
  void TearDown() override { wing_editors::SharedViewerSettings() = {}; }
  void Pixel(const CPoint2D& w, int& x, int& y) const { viewer.WorldToClient(w.x, w.y, x, y); }
  // Press and release on the same pixel, so the viewer sees a click and not a pan.
  void Click(const CPoint2D& w) {
    int x = 0, y = 0;
    Pixel(w, x, y);
    viewer.OnLButtonDown(x, y);
    viewer.OnLButtonUp(x, y);
  }
  // No button is held: a handle is carried between two clicks, not dragged.
  void Move(const CPoint2D& w) {
    int x = 0, y = 0;
    Pixel(w, x, y);
    viewer.OnMouseMove(x, y, false);
  }
  // World length of one pixel, the tolerance for values that went through Pixel's rounding.
  double WorldPixel() const { return 1.0 / viewer.Mapping().scaleX; }
};

TEST_F(InputFixture, EachKindCarriesWithinItsRulesEscapePutsBackAndADropNotifies) {
  using wing_editors::HelpMarkKind;
  const double deg = M_PI / 180;
  struct Case {
    const char* name;
    std::function<void(CChildCadViewer&)> show;
    // A function rather than a point, because the angle handle's place depends on the scale when
    // it is shown.
    std::function<CPoint2D(const CChildCadViewer&)> grab;
    CPoint2D to;
    std::function<void(const CChildCadViewer&, const CPoint2D& cursor)> whileCarried;
    int notification;  // 0: the click measures instead
    std::function<void(const CChildCadViewer&)> afterDrop;
  };
  const std::vector<Case> cases = {
      {"point within its limits",
       [](CChildCadViewer& v) { v.ShowHelpMarkPoint(50, 50, 0, 0, -1e20, 80, -1e20, 1e20); },
       [](const CChildCadViewer&) { return CPoint2D(50, 50); }, CPoint2D(120, 60),
       [&](const CChildCadViewer& v, const CPoint2D&) {
         // The cursor goes to (120, 60): x stops at its upper limit of 80, exactly, while y has no
         // real limit and follows to 60.
         EXPECT_DOUBLE_EQ(v.Input().P1().x, 80.0);
         EXPECT_NEAR(v.Input().P1().y, 60.0, WorldPixel());
       },
       wing_editors::kPointPicked,
       [](const CChildCadViewer& v) { EXPECT_DOUBLE_EQ(v.PickedPoint.x, 80.0); }},
      {"angle clamped in the drawing, not on the value line",
       [](CChildCadViewer& v) { v.ShowHelpMarkAngles(20, 20, 0, 30, 0, 1, -10, 45); },
       [](const CChildCadViewer& v) {
         // The handle sits 100 pixels from the vertex at any zoom, so the distance is converted to
         // world units.
         const double d = 100.0 / v.Mapping().scaleX;
         return CPoint2D(20 + d * std::cos(30 * M_PI / 180), 20 + d * std::sin(30 * M_PI / 180));
       },
       CPoint2D(20 + 60 * std::cos(80 * deg), 20 + 60 * std::sin(80 * deg)),
       [&](const CChildCadViewer& v, const CPoint2D& c) {
         // The cursor stands at 80 degrees and the upper limit is 45. The drawn arm stops at 45
         // while the value line goes on reading 80, or 79.something after pixel rounding.
         EXPECT_NEAR(v.Input().DrawnAngle(c), 45 * deg, 1e-12);
         EXPECT_NEAR(v.Input().ValueLineDegrees(c), 80.0, 1.0);
         const std::string value = v.HelpLabelLines().value;
         EXPECT_TRUE(value.rfind("79.", 0) == 0 || value.rfind("80.", 0) == 0) << value;
       },
       wing_editors::kValuePicked,
       [&](const CChildCadViewer& v) {
         EXPECT_NEAR(v.Input().AcceptedAngle(), 45 * deg, 1e-12);
         // The owner gets the unclamped 80 degrees, though the accepted angle is 45. The tolerance
         // of 0.02 radians is a little over one degree.
         EXPECT_NEAR(v.PickedAngle, 80 * deg, 0.02);
       }},
      {"symmetric pair snapped to whole steps",
       [](CChildCadViewer& v) {
         v.RadialSnapEnabled = true;
         v.ShowHelpMarkPair(50, 25, 150, 25, 0, 0, 0, 1, -1e20, 1e20, -1e20, 1e20);
       },
       [](const CChildCadViewer&) { return CPoint2D(150, 25); }, CPoint2D(163.3, 25.0),
       [](const CChildCadViewer& v, const CPoint2D&) {
         // The ends move together about the midpoint x = 100. A cursor at 163.3 is 63.3 from it,
         // so the length is 126.6, which snaps to 130 and puts the ends at 35 and 165.
         const double length = std::hypot(v.Input().P2().x - v.Input().P1().x, v.Input().P2().y - v.Input().P1().y);
         EXPECT_NEAR(length, 130.0, 1e-9);  // 13 whole steps of 10
         EXPECT_NEAR(v.Input().P1().x + v.Input().P2().x, 200.0, 1e-9);  // about the midpoint
         EXPECT_EQ(v.HelpLabelLines().value, "dx = 130.00 mm, dy = 0.00 mm, d = 130.00 mm");
       },
       wing_editors::kValuePicked,
       [](const CChildCadViewer& v) {
         EXPECT_NEAR(v.PickedDistance, 130.0, 1e-9);
         EXPECT_NEAR(std::fmod(v.PickedDistance, 10.0), 0.0, 1e-9);
       }},
      {"passive point", [](CChildCadViewer& v) { v.ShowHelpMarkLocation(60, 40); },
       [](const CChildCadViewer&) { return CPoint2D(60, 40); }, CPoint2D(90, 40), nullptr, 0, nullptr},
      {"cursor ring", [](CChildCadViewer& v) { v.ShowHelpMarkCursorRing(); },
       [](const CChildCadViewer&) { return CPoint2D(60, 40); }, CPoint2D(90, 40), nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.notified.clear();
    // The cases share one viewer. The passive point's click starts a measure, and the ring case
    // expects state 1 from its own first click, so no measure may be left open.
    viewer.CancelInput();
    c.show(viewer);
    const CPoint2D p1 = viewer.Input().P1(), p2 = viewer.Input().P2();
    Click(c.grab(viewer));
    if (!c.notification) {
      // Nothing to carry: the click is a measure click.
      EXPECT_EQ(viewer.Input().Carried(), 0);
      EXPECT_EQ(viewer.MeasureState(), 1);
      viewer.CancelInput();
      EXPECT_TRUE(host.notified.empty());
      continue;
    }
    ASSERT_NE(viewer.Input().Carried(), 0);
    Move(c.to);
    // Compared with the viewer's own cursor point, which is c.to after rounding to a pixel.
    c.whileCarried(viewer, viewer.CursorPoint());
    // Escape: every point back, nothing carried, no notification.
    viewer.CancelInput();
    EXPECT_EQ(viewer.Input().Carried(), 0);
    EXPECT_DOUBLE_EQ(viewer.Input().P1().x, p1.x);
    EXPECT_DOUBLE_EQ(viewer.Input().P1().y, p1.y);
    if (viewer.Input().Kind() == HelpMarkKind::TwoPoints) {
      EXPECT_DOUBLE_EQ(viewer.Input().P2().x, p2.x);
      EXPECT_DOUBLE_EQ(viewer.Input().P2().y, p2.y);
    }
    EXPECT_TRUE(host.notified.empty());
    // Again, dropped this time.
    Click(c.grab(viewer));
    Move(c.to);
    c.whileCarried(viewer, viewer.CursorPoint());
    int x = 0, y = 0;
    // Dropped on the pixel the cursor is already on, so the drop itself moves nothing.
    Pixel(viewer.CursorPoint(), x, y);
    viewer.OnLButtonDown(x, y);
    viewer.OnLButtonUp(x, y);
    ASSERT_EQ(host.notified, std::vector<int>{c.notification});
    EXPECT_EQ(viewer.Input().Carried(), 0);
    c.afterDrop(viewer);
  }
}

TEST_F(InputFixture, RadialSnapWithAZeroStepLeavesThePointAlone) {
  // Written directly, because reading the file or typing a step raises it to the minimum. Dividing
  // by this zero would give an infinite or NaN position; the point must follow the cursor to 163.3
  // instead.
  wing_editors::SharedViewerSettings().radialSnapStepMM = 0.0;
  viewer.RadialSnapEnabled = true;
  viewer.ShowHelpMarkPair(50, 25, 150, 25, 0, 0, 1, 0, -1e20, 1e20, -1e20, 1e20);
  Click(CPoint2D(150, 25));
  Move(CPoint2D(163.3, 25));
  EXPECT_TRUE(std::isfinite(viewer.Input().P2().x));
  EXPECT_NEAR(viewer.Input().P2().x, 163.3, WorldPixel());
}

}  // namespace
