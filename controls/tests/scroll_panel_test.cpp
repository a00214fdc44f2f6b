/*
 * Covers the arithmetic of a scrolling panel first as plain functions, then the same rules through
 * a live widget. Content size and visible area decide which bars appear and how far the offset may
 * go; scroll codes turn into a wanted position that is clamped to that range. The widget tests use
 * a small canvas that records its paint origin, which ties the stored offset to what is drawn. The
 * last test checks when the panel may take keyboard focus.
 */
#include "controls/scroll_panel.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace controls {
namespace {

TEST(ScrollPanelRules, DefaultSteps) {
  // A zero axis gets a default: a page is a tenth of the content and a line a tenth of the page,
  // so 1000 gives 100 and 10.
  const ScrollSteps s = DefaultScrollSteps({1000, 500}, {}, {});
  EXPECT_EQ(s.page, (PanelSize{100, 50}));
  EXPECT_EQ(s.line, (PanelSize{10, 5}));
  // Each axis is filled in separately, and the line follows the page in use: 200 gives 20, while
  // the given 7 stays.
  const ScrollSteps given = DefaultScrollSteps({1000, 500}, {200, 0}, {0, 7});
  EXPECT_EQ(given.page, (PanelSize{200, 50}));
  EXPECT_EQ(given.line, (PanelSize{20, 7}));
}

TEST(ScrollPanelRules, BarNeeds) {
  struct Case {
    PanelSize total, offset;
    bool h, v;
    // The offset to apply once the bars are settled, already limited to the new range.
    PanelSize moveTo;
  };
  // Client 200 x 100, bars 15 thick.
  const Case cases[] = {
      {{150, 80}, {30, 40}, false, false, {0, 0}},   // fits: back to the origin
      {{400, 90}, {0, 0}, true, true, {0, 0}},       // the horizontal bar makes it too tall
      {{400, 80}, {500, 0}, true, false, {200, 0}},  // offset clamped to the range
      {{190, 300}, {0, 0}, true, true, {0, 0}},      // the vertical bar makes it too wide
      {{180, 300}, {0, 999}, false, true, {0, 200}},
  };
  // One bar can force the other. Content 400 wide needs a horizontal bar, which leaves 100 - 15 =
  // 85 of height: 90 no longer fits, but 80 does. Likewise a vertical bar leaves 185 of width, too
  // little for 190 but enough for 180. The range is content minus visible area, so 400 - 200 caps
  // the offset 500 at 200.
  for (const Case& c : cases) {
    const BarNeeds n = ComputeBarNeeds(c.total, {200, 100}, true, c.offset, 15, 15);
    EXPECT_EQ(n.horizontal, c.h) << c.total.cx << "x" << c.total.cy;
    EXPECT_EQ(n.vertical, c.v) << c.total.cx << "x" << c.total.cy;
    EXPECT_EQ(n.moveTo, c.moveTo) << c.total.cx << "x" << c.total.cy;
  }
}

TEST(ScrollPanelRules, ScrollCodesAndFocus) {
  EXPECT_EQ(ScrollCodePosition(kLineDown, 50, 10, 100, false, 0), 60);
  // The result is not yet clamped: 50 - 100 gives -50, and the limits are applied separately by
  // ClampScroll.
  EXPECT_EQ(ScrollCodePosition(kPageUp, 50, 10, 100, false, 0), -50);
  // The thumb position counts only when the flag before it is true; otherwise the current position
  // 50 stays.
  EXPECT_EQ(ScrollCodePosition(kThumbTrack, 50, 10, 100, true, 70000), 70000);
  EXPECT_EQ(ScrollCodePosition(kThumbTrack, 50, 10, 100, false, 70000), 50);
  EXPECT_EQ(ScrollCodePosition(kBottom, 50, 10, 100, false, 0), INT_MAX);
  EXPECT_EQ(ScrollCodePosition(kEndScroll, 50, 10, 100, false, 0), 50);
  EXPECT_EQ(ClampScroll(-5, 100), 0);
  EXPECT_EQ(ClampScroll(1LL << 40, 100), 100);
  EXPECT_TRUE(PanelTakesFocus(FocusHolder::ListLike));
  EXPECT_TRUE(PanelTakesFocus(FocusHolder::None));
  EXPECT_TRUE(PanelTakesFocus(FocusHolder::Other));
  EXPECT_FALSE(PanelTakesFocus(FocusHolder::Sibling));
  EXPECT_FALSE(PanelTakesFocus(FocusHolder::Panel));
}

// Maps the content's (0, 0) through the painter's transform, so a test can see where the panel
// placed the origin. The counter proves that a paint took place and the recorded point is not left
// over.
class Canvas : public ScrollPanel {
 public:
  using ScrollPanel::ScrollPanel;
  QPoint origin;
  int draws = 0;

 protected:
  void DrawContent(QPainter& p) override {
    origin = p.transform().map(QPoint(0, 0));
    ++draws;
  }
};

TEST(ScrollPanelWidget, PlacesOverPlaceholderAndScrolls) {
  QWidget dialog;
  dialog.resize(400, 300);
  auto* placeholder = new QWidget(&dialog);
  // The panel finds its placeholder by object name, "id" followed by the control number.
  placeholder->setObjectName("id1500");
  placeholder->setGeometry(10, 20, 200, 100);
  auto* panel = new Canvas(&dialog, 1501);
  panel->setGeometry(0, 0, 50, 50);
  // An unknown number returns false and leaves the geometry alone.
  EXPECT_FALSE(panel->PlaceOverControl(1234));
  EXPECT_EQ(panel->geometry(), QRect(0, 0, 50, 50));
  ASSERT_TRUE(panel->PlaceOverControl(1500));
  EXPECT_EQ(panel->geometry(), QRect(10, 20, 200, 100));
  const int bar = GetVScrollBarWidth();
  // Until a content size is set, it defaults to the panel's size less both bar thicknesses, so no
  // bar is needed.
  EXPECT_EQ(panel->GetContentSize(), (PanelSize{200 - bar, 100 - GetHScrollBarHeight()}));
  EXPECT_FALSE(panel->HorizontalBarShown());
  EXPECT_FALSE(panel->VerticalBarShown());

  panel->SetContentSize({1000, 500});
  EXPECT_TRUE(panel->HorizontalBarShown());
  EXPECT_TRUE(panel->VerticalBarShown());
  EXPECT_EQ(panel->GetScrollSteps().line, (PanelSize{10, 5}));
  // Line down twice on the vertical axis, page right once.
  EXPECT_TRUE(panel->HandleScrollCode(0xFF | (kLineDown << 8), true));
  // The low byte carries the horizontal code and the high byte the vertical one. The 0xFF in the
  // call before leaves the horizontal axis still, so x moves one page (100) and y two lines (10).
  EXPECT_TRUE(panel->HandleScrollCode(kPageDown | (kLineDown << 8), true));
  EXPECT_EQ(panel->GetScrollOffset(), QPoint(100, 10));
  // Both bars are showing, so each takes its thickness off the visible area and lengthens the
  // range.
  const int limitX = 1000 - (200 - bar), limitY = 500 - (100 - GetHScrollBarHeight());
  EXPECT_TRUE(panel->HandleScrollCode(kBottom | (kBottom << 8), true));
  EXPECT_EQ(panel->GetScrollOffset(), QPoint(limitX, limitY));
  EXPECT_FALSE(panel->HandleScrollCode(kLineDown | (kLineDown << 8), true));  // at the limit: no change

  panel->draws = 0;
  // grab renders at once, so no event loop is needed; the count was reset to ignore earlier
  // paints.
  panel->viewport()->grab();
  EXPECT_GT(panel->draws, 0);
  EXPECT_EQ(panel->origin, QPoint(-limitX, -limitY));

  panel->SetContentSize({100, 50});
  EXPECT_FALSE(panel->HorizontalBarShown());
  EXPECT_EQ(panel->GetScrollOffset(), QPoint(0, 0));
  // Number 0 is a special case: it succeeds and parks the panel at (-1, -1) with no size.
  EXPECT_TRUE(panel->PlaceOverControl(0));
  EXPECT_EQ(panel->geometry(), QRect(-1, -1, 0, 0));
}

TEST(ScrollPanelWidget, LargeContentAndOneBar) {
  QWidget dialog;
  auto* panel = new Canvas(&dialog);
  panel->setGeometry(0, 0, 200, 100);
  panel->SetContentSize({100000, 50});
  EXPECT_TRUE(panel->HorizontalBarShown());
  EXPECT_FALSE(panel->VerticalBarShown());
  // 70000 does not fit in 16 bits, so positions must be kept wider. The 30 is dropped because
  // there is no vertical range.
  panel->ScrollTo(70000, 30);
  EXPECT_EQ(panel->GetScrollOffset(), QPoint(70000, 0));
  EXPECT_FALSE(panel->ScrollByOffset(0, 10, true));  // no vertical bar
  // The wheel is left to derived canvases.
  QWheelEvent wheel(QPointF(50, 20), QPointF(50, 20), QPoint(), QPoint(-120, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(panel->viewport(), &wheel);
  EXPECT_EQ(panel->GetScrollOffset(), QPoint(70000, 0));
}

TEST(ScrollPanelWidget, ClaimFocusSparesNeighbouringEdits) {
  QWidget dialog;
  auto* edit = new QLineEdit(&dialog);
  auto* list = new QListWidget(&dialog);
  auto* panel = new Canvas(&dialog);
  panel->setGeometry(0, 100, 100, 100);
  list->setGeometry(0, 30, 100, 60);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  edit->setFocus();
  // A neighbouring line edit keeps the focus, so typing is not interrupted; a list widget gives it
  // up below.
  panel->ClaimFocus();
  EXPECT_TRUE(edit->hasFocus());
  list->setFocus();
  panel->ClaimFocus();
  EXPECT_TRUE(panel->hasFocus());
}

}  // namespace
}  // namespace controls
