// The lightening-hole dialogs driven by their controls: adding, Cancel's
// question and backup, Escape, the wheel outside the canvas, the block's
// two faces.

#include "wing_editors/ui/holes_dialogs.h"
#include "controls/testing/clipped_texts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "project/progetto.h"
#include "wing/wing_panel.h"
#include "wing_editors/tests/hole_outlines.h"
#include "drawing/entity_payloads.h"
#include "wing_editors/ui/canvas_widget.h"

namespace {

using wing_editors::testing::Box;

// Drives the hole dialogs with mouse, key and wheel events and checks the CShapes lists they edit.
// Controls are found by object name, "id" plus a number, and the tests press buttons and read the
// list and canvas through that lookup. The dialogs work on the caller's lists directly, so a test
// can read the outcome from its own list while the dialog is open and after it closes. An answer
// to a question is queued in the recorder before the click that raises it, because the question is
// asked during that click.
template <class W>
W* Find(QWidget& dialog, int id) {
  return dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
}

// Dialogs are locals of the tests and get raw pointers to these members, so they are gone before
// the members are. The project is declared after the directory and is therefore destroyed before
// it.
struct HolesDialogFixture : ::testing::Test {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  std::unique_ptr<CProgetto> project;
  std::unique_ptr<CQvxCurve> outline = Box(0, 0, 100, 40);
  CShapes holes;
  void SetUp() override {
    project = std::make_unique<CProgetto>(dir.Path(), "", 0);
    // The starting hole. The Cancel test recognises it afterwards by kind 1 and PcMM.x = 30.
    holes.AddNew()->SetRectangle({30, 20}, 10, 10, 0);
  }
};

// Adds a second hole and deletes the first, so the list has one entry again, but a different one.
// The size alone could not show a restore, so the end of the test also reads the kind and
// position.
TEST_F(HolesDialogFixture, AddThenCancelAsksAndYesRestoresTheList) {
  CDialHoles dialog(project.get(), &holes, nullptr, outline.get(), 1);
  dialog.show();
  auto* list = Find<QTreeWidget>(dialog, 1188);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->topLevelItemCount(), 1);
  QTest::mouseClick(Find<QPushButton>(dialog, 1104), Qt::LeftButton);
  EXPECT_EQ(list->topLevelItemCount(), 2);
  // The new hole is appended after the existing row 0 and becomes the current row.
  EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 1);
  EXPECT_EQ(Find<QLabel>(dialog, 1007)->text(), QStringLiteral("Move the Hole to the right position and size/shape it...."));
  // Moves the selection off the added hole, so that button 1106 removes the original one and
  // Cancel has something to bring back.
  list->setCurrentItem(list->topLevelItem(0));
  QTest::mouseClick(Find<QPushButton>(dialog, 1106), Qt::LeftButton);
  EXPECT_EQ(holes.GetSize(), 1);

  // Escape does not close it; No keeps it open with the changes.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  // With No, the list must keep the edited state: still one hole, not a restored copy.
  ui.answers.push_back(platform::Answer::No);
  QTest::mouseClick(Find<QPushButton>(dialog, 2), Qt::LeftButton);
  EXPECT_TRUE(ui.Saw(platform::LoadText(platform::text_id::kExitWithoutSavingQuestion)));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(holes.GetSize(), 1);
  ui.answers.push_back(platform::Answer::Yes);
  QTest::mouseClick(Find<QPushButton>(dialog, 2), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // An assertion that stops the test, since items[0] is read next.
  ASSERT_EQ(holes.GetSize(), 1);
  EXPECT_EQ(holes.items[0]->kind, 1);
  EXPECT_DOUBLE_EQ(holes.items[0]->PcMM.x, 30);
}

// No answer is queued: pressing 1016 must not count as a change, so Cancel closes at once without
// a question.
TEST_F(HolesDialogFixture, CancelWithoutChangeAsksNothing) {
  CDialHoles dialog(project.get(), &holes, nullptr, outline.get(), 1);
  dialog.show();
  QTest::mouseClick(Find<QPushButton>(dialog, 1016), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>(dialog, 2), Qt::LeftButton);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(HolesDialogFixture, TheWheelOutsideTheCanvasDoesNotZoom) {
  CDialHoles dialog(project.get(), &holes, nullptr, outline.get(), 1);
  dialog.resize(900, 600);
  dialog.show();
  auto* canvas = Find<CCanvasWidget>(dialog, 999);
  ASSERT_NE(canvas, nullptr);
  // The scroll width serves as the measure of zoom: it grows when the view zooms in.
  const int width = canvas->Canvas().ScrollWidth();
  const QPoint outside = dialog.mapToGlobal(QPoint(5, 5));
  // The pixel delta is empty and the angle delta is 120 eighths of a degree, one 15 degree notch
  // forward.
  QWheelEvent wheel(QPointF(5, 5), QPointF(outside), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&dialog, &wheel);
  EXPECT_EQ(canvas->Canvas().ScrollWidth(), width);
  const QPoint inside(canvas->viewport()->width() / 2, canvas->viewport()->height() / 2);
  // The same notch over the middle of the canvas must zoom. Without this half, the test would also
  // pass if the wheel did nothing anywhere.
  QWheelEvent over(QPointF(inside), QPointF(canvas->viewport()->mapToGlobal(inside)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas->viewport(), &over);
  EXPECT_GT(canvas->Canvas().ScrollWidth(), width);
}

// Each add button puts one hole on both faces, so root and tip keep equal counts and Cancel has to
// restore two lists.
TEST_F(HolesDialogFixture, BlockAddsToBothFacesAndCancelRestoresBoth) {
  CShapes root, tip;
  CQvxCurves rootOutline, tipOutline;
  rootOutline.AddCopy(*Box(0, 0, 200, 40), nullptr, -998);
  tipOutline.AddCopy(*Box(0, 0, 100, 20), nullptr, -998);
  CDialBlockHoles dialog(project.get(), &root, &tip, &rootOutline, &tipOutline, 1);
  dialog.show();
  ASSERT_NE(Find<CCanvasWidget>(dialog, 1000), nullptr);
  ASSERT_NE(Find<CCanvasWidget>(dialog, 1001), nullptr);
  QTest::mouseClick(Find<QPushButton>(dialog, 1105), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>(dialog, 1107), Qt::LeftButton);
  ASSERT_EQ(root.GetSize(), 2);
  ASSERT_EQ(tip.GetSize(), 2);
  // A new hole starts at the middle of its own face: 200 / 2 = 100 at the root and 100 / 2 = 50 at
  // the tip.
  EXPECT_DOUBLE_EQ(root.items[0]->PcMM.x, 100);
  EXPECT_DOUBLE_EQ(tip.items[0]->PcMM.x, 50);
  // Two rows for four shapes: a row stands for the pair on both faces.
  EXPECT_EQ(Find<QTreeWidget>(dialog, 1188)->topLevelItemCount(), 2);
  ui.answers.push_back(platform::Answer::Yes);
  QTest::mouseClick(Find<QPushButton>(dialog, 2), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(root.GetSize(), 0);
  EXPECT_EQ(tip.GetSize(), 0);
}

// The catalogue is declared first, so it is loaded before the dialogs are built and outlives them.
// An empty vector means no clipped text; a failure prints the clipped ones.
TEST_F(HolesDialogFixture, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  CShapes root, tip;
  CQvxCurves rootOutline, tipOutline;
  rootOutline.AddCopy(*Box(0, 0, 200, 40), nullptr, -998);
  tipOutline.AddCopy(*Box(0, 0, 100, 20), nullptr, -998);
  CDialHoles holesDialog(project.get(), &holes, nullptr, outline.get(), 1);
  CDialBlockHoles blockDialog(project.get(), &root, &tip, &rootOutline, &tipOutline, 1);
  EXPECT_EQ(controls::testing::ClippedTextsShown(holesDialog, "holes"), std::vector<std::string>{});
  EXPECT_EQ(controls::testing::ClippedTextsShown(blockDialog, "block holes"), std::vector<std::string>{});
}

}  // namespace

namespace {

TEST_F(HolesDialogFixture, ACarriedCornerReshapesTheSelectedHole) {
  CDialHoles dialog(project.get(), &holes, nullptr, outline.get(), 0);
  dialog.resize(900, 600);
  dialog.show();
  // Lets the layout settle, so the canvas has its size before world points are turned into pixels.
  QApplication::processEvents();
  QTest::mouseClick(Find<QPushButton>(dialog, 1108), Qt::LeftButton);
  ASSERT_EQ(holes.GetSize(), 2);
  wing_editors::HolesEditor& editor = dialog.Editor();
  // The canvas drawing holds a copy of the selected shape, found by the id the editor gives for
  // it.
  const CQvxCurve* copy = editor.CanvasDrawing(0).GetCollection()->FindById(editor.ShapeId(0));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->GetSmartShapeData(), nullptr);
  // Taken by value, because the content is rebuilt after the reshape and the pointer must not be
  // used past that point.
  const CPoint2D corner = copy->GetSmartShapeData()->corners[0];
  CChildViewCanvas& canvas = Find<CCanvasWidget>(dialog, 999)->Canvas();
  int x = 0, y = 0, tx = 0, ty = 0;
  canvas.WorldToClient(corner.x, corner.y, x, y);
  canvas.WorldToClient(corner.x + 10, corner.y + 4, tx, ty);
  canvas.OnMouseMove(x, y);
  canvas.OnLButtonDown(x, y);
  ASSERT_TRUE(canvas.GripsPicked());
  // Releasing the button does not drop the grip: the first click picks the corner up, the second
  // sets it down.
  canvas.OnLButtonUp(x, y);
  canvas.OnMouseMove(tx, ty);
  canvas.OnLButtonDown(tx, ty);
  canvas.OnLButtonUp(tx, ty);
  const CShape& hole = *holes.items[1];
  // The target passed through whole client pixels, so the corner lands near the offset of 10 and
  // 4, not exactly on it.
  EXPECT_NEAR(hole.vertices[0].x, corner.x + 10, 0.5);
  EXPECT_NEAR(hole.vertices[0].y, corner.y + 4, 0.5);
  EXPECT_TRUE(hole.valid);
  // The content is rebuilt with the new shape's copy selected again.
  EXPECT_NE(editor.CanvasDrawing(0).GetCollection()->FindById(editor.ShapeId(0)), nullptr);
}

}  // namespace


namespace {

TEST(WingTipHolesEntry, OpensOnTheWingTipsFlatPartAndOkKeepsTheAddedHole) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  CProgetto project(dir.Path(), "", 0);
  CPannello* body = project.Pannelli.AddNew();
  body->LunghezzaMM = 300.0;
  body->yTEFineMM = 40.0;
  body->yLEFineMM = 210.0;
  CPannello* tip = project.Pannelli.AddNew();
  tip->LunghezzaMM = 60.0;
  tip->IS_WINGTIP = 1;
  project.Pannelli.UpdatePanelPositions(0);
  project.Pannelli.BuildPlanLines();
  ASSERT_EQ(project.GetWingTipPanel(), tip);
  bool seen = false;
  // EditWingTipHoles blocks until its dialog closes, so the clicks are scheduled beforehand and
  // run inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // Stays false if the timer never ran or another dialog came up, which the check after the call
    // reports.
    seen = dialog->objectName() == QStringLiteral("id590");
    QTest::mouseClick(Find<QPushButton>(*dialog, 1105), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>(*dialog, 1), Qt::LeftButton);
  });
  EXPECT_TRUE(wing_editors::EditWingTipHoles(project, nullptr));
  EXPECT_TRUE(seen);
  EXPECT_EQ(tip->WingTipAlleggs.GetSize(), 1);
}

}  // namespace
