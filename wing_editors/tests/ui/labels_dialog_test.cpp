// The labels dialog over a sheet drawing built here: two labels on the
// layer "Labels" whose insertion points overlap, one apart, and a text on
// another layer.

#include "wing_editors/ui/labels_dialog.h"
#include "controls/testing/clipped_texts.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "display/text_entity.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "styles/layer_table.h"
#include "styles/text_style.h"
#include "wing_editors/canvas_view.h"
#include "wing_editors/ui/canvas_widget.h"

namespace {

namespace tid = platform::text_id;

// Drives the labels dialog over a sheet held in memory, pressing its buttons and passing mouse
// calls straight to its canvas. The fixture puts three texts on the labels layer and one on layer
// 0, and keeps their ids, so every check looks the entity up afresh. Deleting, undoing, cancelling
// and accepting are then judged by whether an id is still live in the sheet. Each test gets its
// dialog from Open, which settles the layout before world points are converted to pixels.
template <class W>
W* Find(QWidget& dialog, int id) {
  return dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
}

struct LabelsFixture : ::testing::Test {
  platform::testing::RecordingUserInteraction ui;
  CCadDrawing sheet;
  int32_t a1 = -1, a2 = -1, apart = -1, other = -1;
  void SetUp() override {
    sheet.Initialize({}, nullptr);
    CQvxCurves& c = *sheet.GetCollection();
    // The layer carries the name from the string table, not a literal, and its index is what the
    // texts below are given.
    const int labels = c.GetLayers()->Add(Layer(platform::LoadText(tid::kLabelsLayerName)));
    const auto text = [&](const char* s, CPoint2D at, int layer) {
      CQvxCurve* e = c.AddNew(nullptr);
      // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
      // return an id.
      EXPECT_TRUE(display::MakeText(*e, s, at, 0.0, 1.0, 5.0, 0, TextStyle()));
      e->SetLayer(static_cast<int16_t>(layer));
      return e->GetId();
    };
    // Gives the sheet a 300 by 200 extent that holds all the insertion points used below.
    CQvxCurve* part = c.AddNew(nullptr);
    part->MakeRectangle(CPoint2D(0, 0), 300, 200, 0, 0);
    a1 = text("A1", {50, 50}, labels);
    // Only 0.05 from A1, so a click at (50, 50) hits both labels and cannot tell which is meant.
    a2 = text("A2", {50.05, 50}, labels);
    apart = text("B1", {200, 120}, labels);
    other = text("note", {120, 160}, 0);
  }
  // An erased entity and one no longer in the collection both count as not live.
  bool Live(int32_t id) {
    const CQvxCurve* e = sheet.GetCollection()->FindById(id);
    return e && !e->IsErased();
  }
  // Takes world coordinates and moves to the point before pressing, as a real mouse would.
  void Click(CChildViewCanvas& canvas, double x, double y) {
    int px = 0, py = 0;
    canvas.WorldToClient(x, y, px, py);
    canvas.OnMouseMove(px, py);
    canvas.OnLButtonDown(px, py);
    canvas.OnLButtonUp(px, py);
  }
  std::unique_ptr<CDialLabels> Open() {
    auto d = std::make_unique<CDialLabels>(sheet);
    d->resize(900, 600);
    d->show();
    QApplication::processEvents();
    return d;
  }
};

// An ambiguous click deletes nothing and leaves the canvas waiting in deleting mode; a click on
// the lone label deletes it and ends the mode.
TEST_F(LabelsFixture, OverlappingLabelsAreNotDeletedAndCancelBringsADeletedOneBack) {
  auto dialog = Open();
  CChildViewLabels& canvas = dialog->Canvas();
  EXPECT_EQ(canvas.Prompt(), platform::LoadText(tid::kLabelsIdlePrompt));
  QTest::mouseClick(Find<QPushButton>(*dialog, 1027), Qt::LeftButton);
  Click(canvas, 50, 50);
  EXPECT_EQ(canvas.Prompt(), platform::LoadText(tid::kLabelsDeletePrompt));
  EXPECT_EQ(canvas.Mode(), wing_editors::CanvasMode::Deleting);
  EXPECT_TRUE(Live(a1));
  EXPECT_TRUE(Live(a2));
  Click(canvas, 200, 120);
  EXPECT_FALSE(Live(apart));
  EXPECT_EQ(canvas.Mode(), wing_editors::CanvasMode::Idle);
  // Button 1025 undoes the deletion, so it becomes enabled once there is one.
  EXPECT_TRUE(Find<QPushButton>(*dialog, 1025)->isEnabled());

  ui.answers.push_back(platform::Answer::Yes);
  QTest::mouseClick(Find<QPushButton>(*dialog, 2), Qt::LeftButton);
  EXPECT_TRUE(ui.Saw(platform::LoadText(tid::kExitWithoutSavingQuestion)));
  EXPECT_TRUE(Live(apart));
}

TEST_F(LabelsFixture, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  auto dialog = Open();
  EXPECT_EQ(controls::testing::ClippedTextsShown(*dialog, "labels"), std::vector<std::string>{});
}

// Two dialogs run in turn on the same sheet. The first deletes and undoes, which leaves nothing to
// ask about; the second deletes and accepts.
TEST_F(LabelsFixture, UndoneDeleteCancelsWithoutAQuestionAndOkRemovesForGood) {
  {
    auto dialog = Open();
    QTest::mouseClick(Find<QPushButton>(*dialog, 1027), Qt::LeftButton);
    Click(dialog->Canvas(), 200, 120);
    ASSERT_FALSE(Live(apart));
    QTest::mouseClick(Find<QPushButton>(*dialog, 1025), Qt::LeftButton);
    EXPECT_TRUE(Live(apart));
    QTest::mouseClick(Find<QPushButton>(*dialog, 2), Qt::LeftButton);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(dialog->isVisible());
  }
  auto dialog = Open();
  // Counted before the deletion, so that OK must leave exactly one entity fewer.
  const int before = sheet.GetCollection()->GetCount();
  QTest::mouseClick(Find<QPushButton>(*dialog, 1027), Qt::LeftButton);
  Click(dialog->Canvas(), 200, 120);
  QTest::mouseClick(Find<QPushButton>(*dialog, 1), Qt::LeftButton);
  EXPECT_EQ(sheet.GetCollection()->GetCount(), before - 1);
  EXPECT_EQ(sheet.GetCollection()->FindById(apart), nullptr);
}

TEST_F(LabelsFixture, TextsOnOtherLayersCannotBeMovedOrDeleted) {
  auto dialog = Open();
  CChildViewLabels& canvas = dialog->Canvas();
  // Copied by value, so it still holds the old position if the text moves.
  const CRectD before = sheet.GetCollection()->FindById(other)->GetExtents();
  Click(canvas, 120, 160);
  EXPECT_FALSE(canvas.GripsPicked());
  int px = 0, py = 0;
  // A second click elsewhere would set the text down there if the first had picked it up, so the
  // unchanged left edge shows it was never carried.
  canvas.WorldToClient(150, 100, px, py);
  canvas.OnMouseMove(px, py);
  Click(canvas, 150, 100);
  EXPECT_DOUBLE_EQ(sheet.GetCollection()->FindById(other)->GetExtents().left, before.left);
  QTest::mouseClick(Find<QPushButton>(*dialog, 1027), Qt::LeftButton);
  Click(canvas, 120, 160);
  EXPECT_TRUE(Live(other));

  // A label is carried by its insertion point; Escape puts it back.
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  // Read after Escape has ended deleting mode; otherwise the next click would delete the label and
  // not pick it up.
  const CRectD label = sheet.GetCollection()->FindById(apart)->GetExtents();
  Click(canvas, 200, 120);
  ASSERT_EQ(canvas.Mode(), wing_editors::CanvasMode::Carrying);
  canvas.WorldToClient(230, 140, px, py);
  canvas.OnMouseMove(px, py);
  // The label is carried 30 to the right; asking for more than 10 leaves room for pixel rounding.
  EXPECT_GT(sheet.GetCollection()->FindById(apart)->GetExtents().left, label.left + 10);
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  // Escape during a carry ends only the carry, not the dialog.
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_DOUBLE_EQ(sheet.GetCollection()->FindById(apart)->GetExtents().left, label.left);
}

}  // namespace
