// The wing plan outlines editor on a fixture wing of four body panels (A to
// D), driven through its controls and its canvas.

#include "wing_editors/ui/wingplan_outlines_dialog.h"
#include "controls/testing/clipped_texts.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "project/progetto.h"
#include "wing_editors/tests/four_panel_wing.h"
#include "wing_editors/ui/canvas_widget.h"
#include "wing_editors/wingplan_canvas.h"
#include "wing_editors/wingplan_outlines_logic.h"

namespace {

namespace tid = platform::text_id;
using wing_editors::OutlineCurveType;

// Edits the outlines of a four-panel wing through the dialog's buttons and canvas and reads the
// result from the project's panels. Open shows the dialog at a fixed size, so that canvas
// positions can be converted to pixels. Applied types and dropped points reach the panels at once,
// and undo, redo and Cancel must bring earlier curves back. A drag works on the canvas's own copy
// of the curve until a second click drops it. Questions and warnings go to the recorder, whose
// answers are queued before the click that asks.
template <class W>
W* Find(QWidget& dialog, int id) {
  return dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
}

struct OutlinesDialogFixture : ::testing::Test {
  // Declared before project, so the folder outlives the project that was given its path.
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  std::unique_ptr<CProgetto> project;
  // Raised by the callback that Open hands to the dialog; a count above zero shows that the plan
  // was redrawn.
  int planRedraws = 0;
  CPannelli& Panels() { return project->Pannelli; }
  CPannello& Panel(int i) { return *Panels().items[static_cast<size_t>(i)]; }
  void SetUp() override {
    project = std::make_unique<CProgetto>(dir.Path(), "", 0);
    wing_editors::testing::BuildFourPanelWing(*project);
  }
  // Curves a test wants in place at opening must be applied before this call. The events are
  // processed so that the layout is settled before a test uses the canvas.
  std::unique_ptr<CDialWingplanOutlines> Open() {
    auto d = std::make_unique<CDialWingplanOutlines>(*project, [this](CProgetto&, const std::set<int>&) { ++planRedraws; });
    d->resize(1000, 700);
    d->show();
    QApplication::processEvents();
    return d;
  }
  // Counts exact matches with the loaded text, so a test can tell one question from several, which
  // Saw cannot.
  int Asked(int id) {
    int n = 0;
    for (const std::string& t : ui.Texts()) n += t == platform::LoadText(id) ? 1 : 0;
    return n;
  }
};

TEST_F(OutlinesDialogFixture, ApplyingTypesShowsTheHandlesAndCancelGivesTheWingBack) {
  auto dialog = Open();
  EXPECT_EQ(Find<QTreeWidget>(*dialog, 1000)->topLevelItemCount(), 4);
  EXPECT_EQ(dialog->SelectedPanels(), std::vector<int>{0});
  CChildViewWingplanOutlines& canvas = dialog->Canvas();
  // Straight edges have no points to drag, so both edges start without handles.
  EXPECT_TRUE(canvas.Handles(true).empty());
  EXPECT_TRUE(canvas.Handles(false).empty());
  EXPECT_GT(planRedraws, 0);
  EXPECT_FALSE(Find<QPushButton>(*dialog, 1315)->isEnabled());

  Find<QComboBox>(*dialog, 1309)->setCurrentIndex(2);
  // With no inner points, the two handles that appear below belong to the end tangents.
  Find<QSpinBox>(*dialog, 1310)->setValue(0);
  QTest::mouseClick(Find<QPushButton>(*dialog, 1283), Qt::LeftButton);
  EXPECT_EQ(wing_editors::CurveTypeOf(Panel(0).CurvaLE), OutlineCurveType::SplineWithTangents);
  ASSERT_EQ(canvas.Handles(true).size(), 2u);
  EXPECT_EQ(canvas.Handles(true)[0].tag, -1);
  EXPECT_TRUE(Find<QPushButton>(*dialog, 1025)->isEnabled());

  // Undo, then Cancel after the change asks; Yes gives back the straight edge.
  QTest::mouseClick(Find<QPushButton>(*dialog, 1025), Qt::LeftButton);
  EXPECT_EQ(wing_editors::CurveTypeOf(Panel(0).CurvaLE), OutlineCurveType::Straight);
  // Redo brings the spline back, so Cancel has a change to ask about; after the undo alone the
  // wing was as at opening.
  QTest::mouseClick(Find<QPushButton>(*dialog, 1026), Qt::LeftButton);
  EXPECT_EQ(wing_editors::CurveTypeOf(Panel(0).CurvaLE), OutlineCurveType::SplineWithTangents);
  ui.answers.push_back(platform::Answer::Yes);
  QTest::mouseClick(Find<QPushButton>(*dialog, 2), Qt::LeftButton);
  EXPECT_EQ(Asked(tid::kExitWithoutSavingQuestion), 1);
  EXPECT_FALSE(dialog->isVisible());
  // Cancel returns to the wing as it was when the dialog opened, not just one step back.
  EXPECT_EQ(wing_editors::CurveTypeOf(Panel(0).CurvaLE), OutlineCurveType::Straight);
}

TEST_F(OutlinesDialogFixture, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  auto dialog = Open();
  EXPECT_EQ(controls::testing::ClippedTextsShown(*dialog, "wingplan outlines"), std::vector<std::string>{});
}

TEST_F(OutlinesDialogFixture, CancelWithoutChangeAsksNothing) {
  auto dialog = Open();
  QTest::mouseClick(Find<QPushButton>(*dialog, 2), Qt::LeftButton);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(OutlinesDialogFixture, StraightLeadingEdgesOverABAndDAskOnce) {
  // The splines are there before the dialog opens. Panel C, index 2, is left out, so the selection
  // has a gap.
  for (int i : {0, 1, 3}) wing_editors::ApplyCurveType(Panel(i).CurvaLE, OutlineCurveType::Spline, 2);
  auto dialog = Open();
  dialog->SelectPanels({0, 1, 3});
  // The question is about the chord: answering No does not stop the edges from becoming straight.
  ui.answers.push_back(platform::Answer::No);
  QTest::mouseClick(Find<QPushButton>(*dialog, 1313), Qt::LeftButton);
  // One question covers all three panels, even though D does not touch the other two.
  EXPECT_EQ(Asked(tid::kOutlinesKeepChord), 1);
  for (int i : {0, 1, 3}) EXPECT_EQ(wing_editors::CurveTypeOf(Panel(i).CurvaLE), OutlineCurveType::Straight);
  EXPECT_EQ(dialog->SelectedPanels(), (std::vector<int>{0, 1, 3}));
}

TEST_F(OutlinesDialogFixture, OkWithCrossingEdgesNamesThePanelAndStays) {
  auto dialog = Open();
  CPannello& c = Panel(2);
  CPointArray points;
  points.Add(CPoint2D(c.xInizioMM, c.yLEInizioMM));
  // Mid-span the leading edge is pulled 30 mm past the trailing edge's end position, so the two
  // edges cross inside the panel.
  points.Add(CPoint2D((c.xInizioMM + c.xFineMM) / 2, c.yTEFineMM - 30));
  points.Add(CPoint2D(c.xFineMM, c.yLEFineMM));
  // Written straight into the project behind the open dialog, so OK has to check the panels as
  // they are at that moment.
  ASSERT_TRUE(c.CurvaLE.MakeSplineFromPoints(points));
  QTest::mouseClick(Find<QPushButton>(*dialog, 1), Qt::LeftButton);
  EXPECT_TRUE(ui.Saw(platform::FormatText(tid::kOutlinesInvalidPanel, Panels().PanelName(2))));
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(OutlinesDialogFixture, ADraggedControlPointStopsShortOfTheSpanEndAndEscapeDropsADrag) {
  // One inner point gives a spline of three points: index 0 is the start, 1 the point to drag and
  // 2 the end.
  wing_editors::ApplyCurveType(Panel(1).CurvaLE, OutlineCurveType::Spline, 1);
  auto dialog = Open();
  dialog->SelectPanels({1});
  CChildViewWingplanOutlines& canvas = dialog->Canvas();
  ASSERT_EQ(canvas.Handles(true).size(), 1u);
  const CPoint2D h = canvas.Handles(true)[0].at;
  int x = 0, y = 0;
  canvas.WorldToClient(h.x, h.y, x, y);
  canvas.OnMouseMove(x, y);
  // Press and release in one place picks the point up. It then follows the mouse with no button
  // held, until the next click drops it.
  canvas.OnLButtonDown(x, y);
  canvas.OnLButtonUp(x, y);
  ASSERT_EQ(canvas.Editing(), CChildViewWingplanOutlines::Edit::Dragging);
  // Escape drops the drag: the panel is untouched.
  const CPoint2D before = Panel(1).CurvaLE.GetSplineData()->points[1];
  canvas.OnMouseMove(x + 30, y + 30);
  canvas.CancelOperation();
  EXPECT_EQ(canvas.Editing(), CChildViewWingplanOutlines::Edit::None);
  EXPECT_DOUBLE_EQ(Panel(1).CurvaLE.GetSplineData()->points[1].x, before.x);

  // The same pixel picks the point up again, as the dropped drag left it where it was.
  canvas.OnMouseMove(x, y);
  canvas.OnLButtonDown(x, y);
  canvas.OnLButtonUp(x, y);
  EXPECT_EQ(canvas.Editing(), CChildViewWingplanOutlines::Edit::Dragging);
  int fx = 0, fy = 0;
  // The pointer goes 100 mm beyond the panel's end; the point must stay 2 mm before it, 102 mm
  // short of the pointer.
  canvas.WorldToClient(Panel(1).xFineMM + 100, h.y, fx, fy);
  canvas.OnMouseMove(fx, fy);
  // This is the curve being dragged; the panel takes it over with the click that follows.
  EXPECT_NEAR(canvas.Copy(true).GetSplineData()->points[1].x, Panel(1).xFineMM - 2.0, 1e-6);
  canvas.OnLButtonDown(fx, fy);
  canvas.OnLButtonUp(fx, fy);
  // Read anew, since dropping the point may replace the panel's spline data.
  const CSplineData* s = Panel(1).CurvaLE.GetSplineData();
  ASSERT_NE(s, nullptr);
  EXPECT_NEAR(s->points[1].x, Panel(1).xFineMM - 2.0, 1e-6);
}

TEST_F(OutlinesDialogFixture, APointFarFromTheCurveIsRefused) {
  auto dialog = Open();
  CChildViewWingplanOutlines& canvas = dialog->Canvas();
  canvas.StartAddControlPoint();
  int x = 0, y = 0;
  // Mid-span the leading edge lies at (200 + 190) / 2 = 195, so a click at 110 is 85 mm away from
  // it.
  canvas.WorldToClient((Panel(0).xInizioMM + Panel(0).xFineMM) / 2, 110, x, y);
  canvas.OnMouseMove(x, y);
  canvas.OnLButtonDown(x, y);
  canvas.OnLButtonUp(x, y);
  EXPECT_TRUE(ui.Saw(platform::LoadText(tid::kOutlinesCannotAddPoint)));
  // A refused click leaves the adding mode on, so the next click can try again without another
  // start.
  EXPECT_EQ(canvas.Editing(), CChildViewWingplanOutlines::Edit::Adding);
  // On the LE, well inside: a third point.
  canvas.WorldToClient((Panel(0).xInizioMM + Panel(0).xFineMM) / 2, (200 + 190) / 2.0, x, y);
  canvas.OnMouseMove(x, y);
  canvas.OnLButtonDown(x, y);
  canvas.OnLButtonUp(x, y);
  // The two end points are not counted, so the new third point gives 1.
  EXPECT_EQ(wing_editors::InternalPointCount(Panel(0).CurvaLE), 1);
}

}  // namespace
