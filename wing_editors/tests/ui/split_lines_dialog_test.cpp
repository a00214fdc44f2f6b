// The part splitting dialog over one 300 x 50 part: opening defaults, the
// slot count minimum, a dragged line taken back, and Cancel's backup.

#include "wing_editors/ui/split_lines_dialog.h"
#include "controls/testing/clipped_texts.h"

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "display/entity_grips.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "wing_editors/tests/hole_outlines.h"
#include "wing_editors/ui/canvas_widget.h"

namespace {

// Drives the part splitting dialog through its own widgets and canvas, then checks the caller's
// list of splits. The dialog gets pointers to the fixture's splits and outlines, so a click or a
// dropped grip shows in splits while the dialog is still open. Widgets are found by number through
// object names such as id1188. Canvas steps use client pixels from WorldToClient, so the drag test
// sizes and shows the dialog before it converts a point.
template <class W>
W* Find(QWidget& dialog, int id) {
  return dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
}

struct SplitsFixture : ::testing::Test {
  // Not handed to the dialog: a test queues its answers here before the click that asks, and reads
  // the shown texts back afterwards.
  platform::testing::RecordingUserInteraction ui;
  CVertices splits;
  CQvxCurves outlines;
  // With a corner at the origin the part's centre is (300 / 2, 50 / 2) = (150, 25), the point the
  // opening test expects.
  void SetUp() override { outlines.AddCopy(*wing_editors::testing::Box(0, 0, 300, 50), nullptr, -998); }
};

TEST_F(SplitsFixture, AnEmptyListOpensOnThePartsCentre) {
  CDialSplitLines dialog(&splits, &outlines);
  dialog.show();
  const wing_editors::SplitFields& f = dialog.Editor().fields;
  EXPECT_DOUBLE_EQ(f.x, 150);
  EXPECT_DOUBLE_EQ(f.y, 25);
  EXPECT_DOUBLE_EQ(f.angleDeg, 90.0);
  EXPECT_TRUE(f.dovetail);
  EXPECT_EQ(f.slotCount, 3);
  EXPECT_EQ(Find<QTreeWidget>(dialog, 1188)->topLevelItemCount(), 0);
  EXPECT_FALSE(Find<QPushButton>(dialog, 1065)->isEnabled());
  // The one entity is the part's outline; an empty list draws no split line.
  EXPECT_EQ(dialog.Editor().CanvasDrawing().GetCollection()->GetCount(), 1);

  // Zero is below the minimum, so the split added by the next click has one tab.
  Find<QSpinBox>(dialog, 1255)->setValue(0);
  QTest::mouseClick(Find<QPushButton>(dialog, 1104), Qt::LeftButton);
  ASSERT_EQ(splits.GetSize(), 1);
  EXPECT_EQ(splits.items[0]->tabCount, 1);
  EXPECT_EQ(Find<QTreeWidget>(dialog, 1188)->topLevelItem(0)->text(1), QString::fromUtf8("90.00\xC2\xB0"));
}

TEST_F(SplitsFixture, GermanTextsShowWhole) {
  // Must come before the dialog is built, so that its texts are loaded in German.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  CDialSplitLines dialog(&splits, &outlines);
  EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "split lines"), std::vector<std::string>{});
}

TEST_F(SplitsFixture, ADroppedGripMovesTheSplitAndCancelGivesTheListBack) {
  CDialSplitLines dialog(&splits, &outlines);
  dialog.resize(900, 600);
  dialog.show();
  QApplication::processEvents();
  QTest::mouseClick(Find<QPushButton>(dialog, 1104), Qt::LeftButton);
  ASSERT_EQ(splits.GetSize(), 1);
  // A copy, since the drag below changes the split's own point.
  const CPoint2D before = splits.items[0]->point;
  CChildViewCanvas& canvas = dialog.CanvasWindow().Canvas();
  const CQvxCurve* line = dialog.Editor().CanvasDrawing().GetCollection()->FindById(dialog.Editor().LineId());
  ASSERT_NE(line, nullptr);
  double sx = 0, sy = 0;
  ASSERT_TRUE(line->GetEndPointRaw(0, sx, sy));
  // Carry the line's start grip 40 mm to the left.
  int x = 0, y = 0, tx = 0, ty = 0;
  canvas.WorldToClient(sx, sy, x, y);
  canvas.WorldToClient(sx - 40, sy, tx, ty);
  // A grip is carried by two clicks, not by a held button: press and release picks it up, moves
  // carry it, and a second press and release drops it.
  canvas.OnMouseMove(x, y);
  canvas.OnLButtonDown(x, y);
  ASSERT_TRUE(canvas.GripsPicked());
  canvas.OnLButtonUp(x, y);
  canvas.OnMouseMove(tx, ty);
  double mx = 0, my = 0;
  // The line is looked up again by its id, as the pointer taken before the drag may no longer be
  // the drawn line.
  dialog.Editor().CanvasDrawing().GetCollection()->FindById(dialog.Editor().LineId())->GetEndPointRaw(0, mx, my);
  EXPECT_NEAR(mx, sx - 40, 1.0);
  canvas.OnLButtonDown(tx, ty);
  canvas.OnLButtonUp(tx, ty);
  const CVertex& v = *splits.items[0];
  EXPECT_LT(v.point.x, before.x - 20);
  EXPECT_EQ(v.cutLine.GetKind() != 0, true);
  // The cut follows the new point.
  EXPECT_LT(v.splitPath.GetExtents().left, before.x - 20);

  // Its far grip turns it.
  line = dialog.Editor().CanvasDrawing().GetCollection()->FindById(dialog.Editor().LineId());
  ASSERT_NE(line, nullptr);
  double ex = 0, ey = 0;
  ASSERT_TRUE(line->GetEndPointRaw(1, ex, ey));
  canvas.WorldToClient(ex, ey, x, y);
  const double reach = std::hypot(ex - v.point.x, ey - v.point.y);
  // The target lies on the circle through the far grip around the split point, at 60 degrees, so
  // the drag turns the line and keeps its reach.
  canvas.WorldToClient(v.point.x + reach * std::cos(M_PI / 3), v.point.y + reach * std::sin(M_PI / 3), tx, ty);
  canvas.OnMouseMove(x, y);
  canvas.OnLButtonDown(x, y);
  canvas.OnLButtonUp(x, y);
  canvas.OnMouseMove(tx, ty);
  canvas.OnLButtonDown(tx, ty);
  canvas.OnLButtonUp(tx, ty);
  EXPECT_NEAR(splits.items[0]->angle, M_PI / 3, 0.01);
  // Tighter than the 0.01 radian above, which is about 0.57 degrees: the text must read from 60.00
  // to 60.99.
  EXPECT_EQ(Find<QTreeWidget>(dialog, 1188)->topLevelItem(0)->text(1).left(3), QStringLiteral("60."));

  ui.answers.push_back(platform::Answer::Yes);
  QTest::mouseClick(Find<QPushButton>(dialog, 2), Qt::LeftButton);
  EXPECT_TRUE(ui.Saw(platform::LoadText(platform::text_id::kExitWithoutSavingQuestion)));
  // The list was empty when the dialog opened, so giving it back also removes the split that was
  // added, moved and turned.
  EXPECT_EQ(splits.GetSize(), 0);
}

}  // namespace
