/*
 * Checks how the scroll view maps, scrolls, zooms and paints, using a fake host whose clock and
 * Shift state the tests set and whose repaint and invalidation counts they read. Most tests first
 * call ZoomExtents to reach a known area, then zoom or scroll and compare the world window, the
 * visible rectangle and the scroll size. These are tied together: zooming in enlarges the scroll
 * area up to kMaxScrollExtent, after which the world window shrinks instead, and zooming out of a
 * window-sized area grows the world window. Canvas placement and the paint choice are tested as
 * free functions, and the timer through fields set by hand.
 */
#include "drawing_view/scroll_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "drawing_view/tests/view_test_support.h"

using drawing_view::ScrollCode;
using drawing_view::testing::FakeHost;

namespace {

// Takes left, bottom, right, top, and does not sort them, so a test can pass swapped corners on
// purpose.
CRectD Rect(double l, double b, double r, double t) {
  CRectD x;
  x.left = l, x.bottom = b, x.right = r, x.top = t;
  return x;
}

struct ViewFixture : ::testing::Test {
  FakeHost host;
  CDrawingScrollView view{host};
  void SetUp() override {
    // The tests count on the 400 by 200 size: a scroll width of 400 at the extents, and an aspect
    // of 2.
    view.SetViewportSize(405, 205);
    view.SetScrollSizesFromFrame(400, 200, 800, 600);
  }
};

TEST(DrawingViewAspect, TheWorldWindowGrowsToTheClientShape) {
  struct Case {
    double aspect;
    double width, height;
  };
  // Aspect is width over height. At 2.0 the 100 by 100 square becomes 200 by 100, reaching from
  // -50 to 150: the short side grows about the centre and neither side shrinks.
  for (const Case& c : {Case{2.0, 200, 100}, Case{0.5, 100, 200}, Case{1.0, 100, 100}}) {
    CRectD w = Rect(0, 0, 100, 100);
    CDrawingScrollView::FitToAspect(w, c.aspect);
    EXPECT_DOUBLE_EQ(w.right - w.left, c.width);
    EXPECT_DOUBLE_EQ(w.top - w.bottom, c.height);
    EXPECT_DOUBLE_EQ(w.left + w.right, 100.0);  // symmetric
    EXPECT_DOUBLE_EQ(w.bottom + w.top, 100.0);
  }
}

TEST_F(ViewFixture, WorldToDeviceRoundsByAddingAHalfAndTruncating) {
  view.SetWorldWindow(Rect(-100, -100, 100, 100));
  view.RefitViewMapping();
  // Scale and origin are those of the mapping: check the rule on them.
  const double s = view.Mapping().scaleX;
  const double origin = -view.Mapping().originX * s;
  // Inverts device = x * s + origin to get a world x that lands on -1.7. Adding a half gives -1.2,
  // which truncates to -1, where rounding to nearest would give -2. In the same way 2.4 becomes
  // 2.9 and then 2.
  const double x = (-1.7 - origin) / s;
  EXPECT_EQ(view.WorldToDeviceX(x), -1);
  EXPECT_EQ(view.WorldToDeviceX((2.4 - origin) / s), 2);
}

TEST_F(ViewFixture, ZoomExtentsFitsTheAreaAndRepaintsOnlyOnce) {
  view.ZoomExtents(Rect(0, 0, 100, 100));
  const CRectD w = view.WorldWindow();
  EXPECT_NEAR(w.right - w.left, 200.0, 1e-9);  // client 400 x 200
  EXPECT_NEAR(w.top - w.bottom, 100.0, 1e-9);
  EXPECT_EQ(view.ScrollWidth(), 400);
  const int repaints = host.repaints;
  view.ZoomExtents(Rect(0, 0, 100, 100));
  // Already at these extents, so a second call for the same area does nothing.
  EXPECT_EQ(host.repaints, repaints);
  // Scrolled past the end, the view is no longer at the extents.
  view.OnScroll(ScrollCode::LineRight);
  view.ZoomExtents(Rect(0, 0, 100, 100));
  EXPECT_GT(host.repaints, repaints);
}

TEST_F(ViewFixture, ScrollingPastTheEndGrowsTheAreaWithinTheLimits) {
  view.ZoomExtents(Rect(0, 0, 100, 100));
  const double right = view.WorldWindow().right;
  // One horizontal scroll line, converted from pixels to world units at the scale the extents
  // give.
  const double step = view.Mapping().LengthToWorldX(view.LineX());
  struct Case {
    bool limits;
    double limitRight;
    bool grows;
  };
  // The last case puts the limit exactly on the right edge of the world window, which leaves no
  // room to grow. In the first case the limit is off, so its 0 has no effect.
  for (const Case& c : {Case{false, 0, true}, Case{true, right + 1000, true}, Case{true, right, false}}) {
    // A scroll that was refused can leave the view at the extents, where ZoomExtents would do
    // nothing; clearing the mark makes it set up the area afresh for each case.
    view.ClearAtExtents();
    view.ZoomExtents(Rect(0, 0, 100, 100));
    drawing_view::ScrollLimits limits;
    limits.has = c.limits;
    limits.rect = Rect(-1000, -1000, c.limitRight, 1000);
    view.SetScrollLimits(limits);
    const int width = view.ScrollWidth();
    const double shownRight = view.GetCurrentViewRect().right;
    view.OnScroll(ScrollCode::LineRight);
    if (c.grows) {
      EXPECT_NEAR(view.WorldWindow().right, right + step, 1e-9);
      // The scroll area gains the same line in pixels that the world window gained in world units,
      // which is what keeps the scale unchanged.
      EXPECT_EQ(view.ScrollWidth(), width + view.LineX());
      EXPECT_GT(view.GetCurrentViewRect().right, shownRight);
      EXPECT_FALSE(view.AtExtents());
    } else {
      EXPECT_DOUBLE_EQ(view.WorldWindow().right, right);
      EXPECT_EQ(view.ScrollWidth(), width);
    }
  }
  // The scale stays: a point keeps its pixel after the area grew on the left.
  view.ClearAtExtents();
  view.ZoomExtents(Rect(0, 0, 100, 100));
  view.SetScrollLimits({});
  int x0, y0, x1, y1;
  view.WorldToClient(50, 50, x0, y0);
  view.OnScroll(ScrollCode::LineLeft);
  view.WorldToClient(50, 50, x1, y1);
  // The strip added on the left pushes the point right by exactly one line in pixels and leaves y
  // alone.
  EXPECT_EQ(x1, x0 + view.LineX());
  EXPECT_EQ(y1, y0);
}

TEST_F(ViewFixture, WheelZoomKeepsThePointUnderTheCursor) {
  view.ZoomExtents(Rect(0, 0, 100, 100));
  struct Case {
    double factor;
    int x, y;
  };
  // In range, zooming out below the window, and beyond the largest scroll area.
  // Zooms that the scroll area can take (smaller ones grow the world window
  // about the centre).
  for (const Case& c : {Case{1.5, 300, 50}, Case{1.5, 20, 180}, Case{0.7, 100, 100}, Case{0.7, 200, 120}}) {
    const CPoint2D before = view.ClientToWorld(c.x, c.y);
    const double width = view.GetCurrentViewRect().Width();
    view.ZoomBy(c.factor, true, c.x, c.y);
    const CPoint2D after = view.ClientToWorld(c.x, c.y);
    // Measured after the zoom, so the tolerance is one and a half pixels at the new scale.
    const double pixel = std::fabs(view.Mapping().LengthToWorldX(1));
    EXPECT_NEAR(after.x, before.x, 1.5 * pixel) << c.factor << " at " << c.x;
    EXPECT_NEAR(after.y, before.y, 1.5 * pixel) << c.factor << " at " << c.x;
    EXPECT_NEAR(view.GetCurrentViewRect().Width(), width / c.factor, width / c.factor * 0.02) << c.factor;
    EXPECT_LE(view.ScrollWidth(), CDrawingScrollView::kMaxScrollExtent);
  }
}

TEST_F(ViewFixture, PastTheLargestScrollAreaTheWorldWindowShrinksAndComesBack) {
  view.ZoomExtents(Rect(0, 0, 100, 100));
  const CRectD extentsWorld = view.WorldWindow();
  int steps = 0;
  CRectD savedAtEntry;
  // The step count only ends the loop if enlarged mode is never reached; the assertion below then
  // reports it.
  while (!view.EnlargedMode() && steps < 100) {
    view.ZoomBy(1.5, false);
    ++steps;
    // Read after every zoom, so the last value is the window saved by the very zoom that entered
    // enlarged mode.
    savedAtEntry = view.SavedWorldWindow();
  }
  ASSERT_TRUE(view.EnlargedMode()) << "1.5 a step never passed " << CDrawingScrollView::kMaxScrollExtent;
  const CPoint2D centre = view.GetCurrentViewRect().Center();
  const int scrollWidth = view.ScrollWidth();
  EXPECT_LE(scrollWidth, CDrawingScrollView::kMaxScrollExtent);
  for (int i = 0; i < 5; ++i) {
    const double width = view.GetCurrentViewRect().Width();
    view.ZoomBy(1.5, true, 10, 10);  // enlarged zooms keep the centre, not the cursor
    // In enlarged mode the scroll size stands still and the magnification comes from the world
    // window alone.
    EXPECT_EQ(view.ScrollWidth(), scrollWidth);
    EXPECT_NEAR(view.GetCurrentViewRect().Width(), width / 1.5, width * 1e-3);
    EXPECT_NEAR(view.GetCurrentViewRect().Center().x, centre.x, width);
  }
  // Six zooms, the one that entered the mode and the five in the loop, make about 11.4. Five would
  // make 7.6, outside the tolerance.
  EXPECT_NEAR(view.EnlargementFactor(), std::pow(1.5, 6), 1.0);
  // Zooming out comes back through the same steps to the saved world window.
  const double widthBefore = view.GetCurrentViewRect().Width();
  while (view.EnlargedMode() && steps-- > -100) view.ZoomBy(1 / 1.5, false);
  EXPECT_FALSE(view.EnlargedMode());
  EXPECT_DOUBLE_EQ(view.EnlargementFactor(), 1.0);
  EXPECT_NEAR(view.WorldWindow().left, savedAtEntry.left, 1e-9);
  EXPECT_NEAR(view.WorldWindow().right, savedAtEntry.right, 1e-9);
  EXPECT_GT(view.GetCurrentViewRect().Width(), widthBefore * 1.5 * 1.5 * 1.5 * 1.5 * 0.99);
  EXPECT_NEAR(view.GetCurrentViewRect().Center().x, centre.x, 2 * std::fabs(view.Mapping().LengthToWorldX(1)));
  // Before enlarged mode the zooms changed only the scroll area, so the restored world window is
  // as wide as at the extents.
  EXPECT_NEAR(view.WorldWindow().right - view.WorldWindow().left, extentsWorld.right - extentsWorld.left, 1e-6);
}

TEST_F(ViewFixture, ZoomingOutFromAWindowSizedAreaGrowsTheWorldWindow) {
  view.ZoomExtents(Rect(0, 0, 100, 100));
  const double width = view.WorldWidth(), height = view.WorldHeight();
  const int scroll = view.ScrollWidth();
  view.ZoomBy(0.666, false);
  // The scroll area is already as small as the window, so the zoom has to come from the world
  // window. That doubles, 200 by 100 to 400 by 200, and does not grow by 1/0.666.
  EXPECT_EQ(view.ScrollWidth(), scroll);
  EXPECT_NEAR(view.WorldWidth(), width * 2.0, 1e-9);  // 50 % on each side
  EXPECT_NEAR(view.WorldHeight(), height * 2.0, 1e-9);
  EXPECT_FALSE(view.AtExtents());
  // The factor left for the preview is 0.5328, not the 0.666 asked for.
  EXPECT_NEAR(view.pendingZoomFactor, 0.666 * 0.8, 1e-12);
}

TEST_F(ViewFixture, FixedExtentsStopZoomingOutAndRefuseWindowsOutsideThem) {
  drawing_view::ScrollLimits limits;
  limits.has = true;
  // 400 by 200, the same shape as the client, so showing the limits in full needs a width of 400;
  // the upper bound of 430 leaves room for a margin.
  limits.rect = Rect(-100, -100, 300, 100);
  view.SetScrollLimits(limits);
  view.ZoomExtents(Rect(0, 0, 100, 100));
  // 4.0 and 0.25 cancel out, so the zoom by 0.5 starts from about the view that ZoomExtents gave.
  view.ZoomBy(4.0, false);
  view.ZoomBy(0.25, false);
  view.ZoomBy(0.5, false);  // beyond the fixed extents: the extents are shown
  EXPECT_TRUE(view.AtExtents());
  EXPECT_GE(view.GetCurrentViewRect().Width(), 400.0);
  EXPECT_LE(view.GetCurrentViewRect().Width(), 430.0);
  EXPECT_DOUBLE_EQ(view.pendingZoomFactor, 1.0);
  const CRectD before = view.GetCurrentViewRect();
  // The right edge at 350 lies past the limit of 300, and the view stays where it was. The next
  // window ends exactly on 300 and is accepted.
  view.ZoomToRect(Rect(250, 0, 350, 50), true);  // partly outside
  EXPECT_DOUBLE_EQ(view.GetCurrentViewRect().left, before.left);
  view.ZoomToRect(Rect(200, 0, 300, 50), true);
  EXPECT_NEAR(view.GetCurrentViewRect().Center().x, 250.0, 1.0);
  EXPECT_NEAR(view.GetCurrentViewRect().Width(), 100.0, 2.0);
}

TEST_F(ViewFixture, AZeroSizeZoomWindowIsIgnored) {
  view.ZoomExtents(Rect(0, 0, 100, 100));
  const CRectD before = view.WorldWindow();
  const int repaints = host.repaints;
  // No width here and no height in the next one; either alone is enough for a refusal that changes
  // and repaints nothing.
  EXPECT_FALSE(view.ZoomWindow(Rect(10, 10, 10, 50)));
  EXPECT_FALSE(view.ZoomWindow(Rect(10, 10, 60, 10)));
  EXPECT_DOUBLE_EQ(view.WorldWindow().left, before.left);
  EXPECT_DOUBLE_EQ(view.WorldWindow().right, before.right);
  EXPECT_EQ(host.repaints, repaints);
  // Corners in any order make the same window.
  EXPECT_TRUE(view.ZoomWindow(Rect(60, 60, 10, 10)));
  // The 50 by 50 window is narrower in shape than the client, so the height decides the scale and
  // the visible width is larger than 50.
  EXPECT_NEAR(view.GetCurrentViewRect().Height(), 50.0, 2.0);
}

TEST_F(ViewFixture, ZoomPreviousReturnsToTheAreaTheTimerRecorded) {
  view.ZoomExtents(Rect(0, 0, 100, 100));
  host.now = 200.0;
  view.FeedZoomHistory();
  const CRectD first = view.GetCurrentViewRect();
  view.ZoomWindow(Rect(10, 10, 20, 20));
  // Sets the clock one second after the first record; the feed at 203 is then late enough to
  // record the zoomed view.
  host.now = 201.0;  // within 2 seconds: nothing recorded
  view.FeedZoomHistory();
  EXPECT_EQ(view.History().Size(), 1u);
  host.now = 203.0;
  view.FeedZoomHistory();
  EXPECT_EQ(view.History().Size(), 2u);
  // The history holds the first view and the current one, so there is one step back to take and a
  // second call finds nothing earlier.
  ASSERT_TRUE(view.ZoomPrevious());
  EXPECT_TRUE(ViewRecord(view.GetCurrentViewRect()).IsSameView(ViewRecord(first)));
  EXPECT_FALSE(view.ZoomPrevious());
}

TEST(ViewCanvas, TheBufferIsSizedByTheClientAndFollowsIt) {
  int w = 0, h = 0;
  drawing_view::CanvasSizeFor(3840, 2160, w, h);
  // Four bytes a pixel. The client alone takes about 32 MB, so the bound leaves room for a canvas
  // of roughly three times its pixels.
  const double megabytes = 4.0 * w * h / (1024.0 * 1024.0);
  EXPECT_LT(megabytes, 100.0);  // a full 4K client
  EXPECT_GE(w, 3840);
  EXPECT_GE(h, 2160);
  geometry::DeviceRect canvas{};
  drawing_view::CanvasSizeFor(400, 200, w, h);
  const geometry::DeviceRect client{1000, 500, 1400, 700};
  // The empty canvas does not cover the client, so it is placed around it; true means that a new
  // picture has to be drawn.
  EXPECT_TRUE(drawing_view::PlaceCanvas(canvas, w, h, client));
  EXPECT_LE(canvas.left, client.left);
  EXPECT_GE(canvas.right, client.right);
  EXPECT_EQ(canvas.right - canvas.left, w);
  // A short scroll stays inside: no new picture.
  EXPECT_FALSE(drawing_view::PlaceCanvas(canvas, w, h, {1090, 540, 1490, 740}));
  // 200 pixels to the right of the first place the client leaves the canvas, which is placed
  // again; the move by 90 and 40 before it still fitted in the margin.
  EXPECT_TRUE(drawing_view::PlaceCanvas(canvas, w, h, {1200, 500, 1600, 700}));
}

}  // namespace

namespace {

TEST(PaintChoice, SlowRendersShowBandsWhilePanningAndStretchesWhileZooming) {
  using drawing_view::PaintKind;
  drawing_view::PaintChoiceInputs pan;
  pan.lastRenderSeconds = 0.5;
  pan.panning = true;
  pan.clientWidth = pan.clientHeight = 100;
  // 59 of a client width of 100 is just under the share at which shifting the old picture stops
  // paying off.
  pan.dx = 59;
  EXPECT_EQ(drawing_view::ChoosePaint(pan), PaintKind::BandFill);
  pan.dx = 60;  // 60 % of the client or more: in full
  EXPECT_EQ(drawing_view::ChoosePaint(pan), PaintKind::Full);
  pan.dx = 10;
  pan.lastRenderSeconds = 0.05;  // quick renders: in full
  EXPECT_EQ(drawing_view::ChoosePaint(pan), PaintKind::Full);

  drawing_view::PaintChoiceInputs zoom;
  zoom.canvasValid = true;
  zoom.lastRenderSeconds = 0.5;
  zoom.previewNow = true;
  struct Case {
    double factor;
    PaintKind kind;
  };
  // Stretching is kept to moderate factors: 0.25 still stretches while 0.2 and 5.0 do not. 1.0
  // means that no zoom is pending, so there is nothing to stretch.
  for (const Case& c : {Case{1.5, PaintKind::Stretch}, Case{0.25, PaintKind::Stretch}, Case{5.0, PaintKind::Full},
                        Case{0.2, PaintKind::Full}, Case{1.0, PaintKind::Full}}) {
    zoom.pendingZoomFactor = c.factor;
    EXPECT_EQ(drawing_view::ChoosePaint(zoom), c.kind) << c.factor;
  }
  zoom.pendingZoomFactor = 2.0;
  // Overrides a zoom that would otherwise be stretched; the timer test below sets the same flag to
  // replace a preview by a real render.
  zoom.forceFullRender = true;
  EXPECT_EQ(drawing_view::ChoosePaint(zoom), PaintKind::Full);
  zoom.forceFullRender = false;
  zoom.previewNow = false;  // neither Shift nor a zoom just now
  EXPECT_EQ(drawing_view::ChoosePaint(zoom), PaintKind::Full);
  zoom.shift = true;
  EXPECT_EQ(drawing_view::ChoosePaint(zoom), PaintKind::Stretch);
}

TEST_F(ViewFixture, TheTimerRendersAPreviewWhenShiftIsUpOrHeldLongAndAPanOnceItStops) {
  struct Host : FakeHost {
    int restores = 0;
    void RestoreIdleToolbars() override { ++restores; }
  } h;
  // A view of its own on the counting host; the fixture's host and view are not used here.
  CDrawingScrollView v(h);
  v.previewShown = true;
  h.shift = true;
  v.lastPaintSeconds = h.now - 0.2;
  const int invalidations = h.invalidations;
  v.OnViewTimerTick();
  EXPECT_EQ(h.invalidations, invalidations) << "Shift held for less than half a second";
  // Past half a second since the last paint, the tick gives up waiting for Shift and asks for a
  // full render.
  v.lastPaintSeconds = h.now - 0.6;
  v.OnViewTimerTick();
  EXPECT_TRUE(v.forceFullRender);
  EXPECT_EQ(h.invalidations, invalidations + 1);
  v.forceFullRender = false;
  h.shift = false;
  v.OnViewTimerTick();
  EXPECT_EQ(h.invalidations, invalidations + 2);
  // With the preview out of the way, a further invalidation can only come from the pan.
  v.previewShown = false;
  v.panning = true;
  v.panTime = h.now - 0.5;
  v.OnViewTimerTick();
  EXPECT_TRUE(v.panning);
  // Half a second after the last pan movement the view still counts as panning; at 1.5 seconds the
  // tick ends it and invalidates once.
  v.panTime = h.now - 1.5;
  v.OnViewTimerTick();
  EXPECT_FALSE(v.panning);
  EXPECT_EQ(h.invalidations, invalidations + 3);
  // Five ticks were made, and the count includes those that invalidated nothing.
  EXPECT_EQ(h.restores, 5) << "every tick asks for the idle toolbars";
}

}  // namespace
