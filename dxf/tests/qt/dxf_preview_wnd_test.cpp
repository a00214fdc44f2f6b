/*
 * Sends mouse events to a shown preview window and checks the pan in two ways: by the view kept in
 * the store, and by the column where a red line appears in a grab of the window. The view starts
 * at two pixels per unit with its origin at zero, so a drag moves the origin by half its pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "dxf/dxf_painter.h"
#include "dxf/tests/dxf_paint_support.h"
#include "dxf/ui/dxf_preview_wnd.h"

namespace {

constexpr int kSide = 200;

class DxfPreviewWndTest : public dxf::testing::PaintFixture {
 protected:
  DxfPreviewWndTest() {
    DxfView v = dxf::testing::ViewAt(2, kSide);
    SetView(v);
    // A vertical red line at x = 50 pixels.
    AddLine(25, 10, 25, 90, 0, 1);
    window.resize(kSide, kSide);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // Button is the one that changed and held the ones still down, so a move passes NoButton with
  // the dragging button held.
  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), window.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&window, &e);
  }
  // Looks along the middle row, which the line crosses, and gives -1 when no pure red is found.
  int RedColumn() {
    const QImage picture = window.grab().toImage();
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixelColor(x, kSide / 2) == QColor(255, 0, 0)) return x;
    return -1;
  }
  DxfView View() {
    DxfView v;
    DxfGetView(store.get(), v);
    return v;
  }

  DxfPreviewWnd window;
};

TEST_F(DxfPreviewWndTest, DragWithLeftOrMiddleButtonPans) {
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
    // Undoes the pan of the previous button, so both start with the line at column 50.
    SetView(dxf::testing::ViewAt(2, kSide));
    window.SetDrawing(store.get());
    ASSERT_EQ(RedColumn(), 50);
    Send(QEvent::MouseButtonPress, {100, 100}, button, button);
    EXPECT_TRUE(window.Dragging());
    Send(QEvent::MouseMove, {120, 90}, Qt::NoButton, button);
    Send(QEvent::MouseButtonRelease, {120, 90}, button, Qt::NoButton);
    EXPECT_FALSE(window.Dragging());
    // The drag goes 20 pixels right and 10 up, which at scale 2 is -10 and -5 units. The line at x
    // = 25 then shows at (25 + 10) * 2 = 70.
    EXPECT_DOUBLE_EQ(View().originX, -10);
    EXPECT_DOUBLE_EQ(View().originY, -5);
    EXPECT_DOUBLE_EQ(View().rightX, kSide / 2.0 - 10);
    EXPECT_EQ(RedColumn(), 70) << "button " << button;
  }
}

TEST_F(DxfPreviewWndTest, MovesOutsideTheWindowOrWithoutADrawingDoNotPan) {
  window.SetDrawing(store.get());
  Send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, {kSide + 40, 100}, Qt::NoButton, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(View().originX, 0);
  // Back inside: the movement counts from the last position inside.
  Send(QEvent::MouseMove, {110, 100}, Qt::NoButton, Qt::LeftButton);
  // From 100 to 110 is 10 pixels, or 5 units; the excursion to column 240 must not count.
  EXPECT_DOUBLE_EQ(View().originX, -5);
  Send(QEvent::MouseButtonRelease, {110, 100}, Qt::LeftButton, Qt::NoButton);

  window.SetDrawing(nullptr);
  Send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, {150, 100}, Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, {150, 100}, Qt::LeftButton, Qt::NoButton);
  // With no drawing set, the store shown before keeps its view.
  EXPECT_DOUBLE_EQ(View().originX, -5);
}

}  // namespace
