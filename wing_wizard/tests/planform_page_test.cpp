/*
 * Tests the wing planform page on two levels: the logic functions, called with a project, a panel
 * index and a typed value, and the page itself, shown on a sheet and driven through widgets found
 * by their numeric ids. Both start from the same three panels, two inner ones and a wing tip.
 * Edits made on the page, in the sweep wizard or in the outlines editor end up in the project's
 * panel list and in one undo history. The tests therefore read panels by index again after such a
 * step. Modal dialogs are driven from a timer that is queued before the click that opens them.
 */
#include "wing_wizard/planform_page_logic.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>

#include "controls/decimal_edits.h"
#include "drawing/entity_payloads.h"
#include "controls/tests/field_range_road.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing_editors/sweep_wizard_logic.h"
#include "wing_editors/ui/sweep_wizard_dialog.h"
#include "wing_editors/ui/wingplan_outlines_dialog.h"
#include "wing_editors/wingplan_outlines_logic.h"
#include "wing_wizard/ui/project_page_wing_plan.h"
#include "wing_wizard/ui/project_sheet.h"

namespace {

using wing_wizard::PlanformField;

// Two panels of 475 mm and a 50 mm wing tip, root chord 250 mm.
struct Planform {
  // Must stay ahead of project, whose initializer calls env.Archive(); it is also destroyed after
  // it.
  WingTestEnv env;
  CProgetto project{env.Archive(), "", 1};
  Planform() {
    // The count is read when the panels are built, so it has to be set first. With the default
    // half wing of 1000 mm each inner panel gets (1000 - 50) / 2 = 475 mm.
    project.PlannedPanelCount = 2;
    project.BuildDefaultPanels();
  }
};

// The planform shown on the sheet's wing planform page.
struct PlanformOnSheet : Planform {
  // The base class is destroyed after this member, so the project outlives the sheet that refers
  // to it.
  std::unique_ptr<CProjectSheet> sheet;
  // Borrowed from the sheet, and null when the active page is of another class.
  CProgettoPageWingPlan* page = nullptr;
  PlanformOnSheet() {
    project.SetName("Plan");
    project.SetActivePage(kPageWingPlan);
    sheet = std::make_unique<CProjectSheet>(project);
    sheet->SetActivePage(kPageWingPlan);
    sheet->show();
    page = dynamic_cast<CProgettoPageWingPlan*>(sheet->GetActivePage());
  }
};

// Every numeric field of the page, typed and left as a user does.
TEST(PlanformPage, FieldsRefuseWhatThePlanformCannotUse) {
  PlanformOnSheet f;
  f.sheet->activateWindow();
  // Typing into a field and leaving it needs keyboard focus, which Qt gives only in the active
  // window, so the test stops if activation times out.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.sheet.get()));
  const auto& ranges = wing_wizard::PlanformPageRanges();
  field_range_road::RevealFields(*f.page, ranges);
  auto* list = f.page->findChild<QWidget*>(QStringLiteral("id%1").arg(CProgettoPageWingPlan::kListId));
  ASSERT_NE(list, nullptr);
  field_range_road::ExpectRangesHold(*f.page, *list, ranges, f.env.ui);

  // The sweep angle wizard the page opens.
  f.page->SelectPanel(0);
  auto* sweep = f.page->findChild<QPushButton*>(QStringLiteral("id%1").arg(CProgettoPageWingPlan::kSweepWizardId));
  ASSERT_NE(sweep, nullptr);
  field_range_road::ExpectDialogRangesHold(*sweep, wing_editors::SweepWizardRanges(), f.env.ui);
}

TEST(PlanformPage, ControlsFollowTheSelectedPanel) {
  Planform f;
  wing_wizard::ApplyPanelSettingsChoice how;  // the length keeps the total
  // Index -1 stands for no selection and enables nothing. The wing-tip flag belongs to the last
  // panel, 2. Join is open for 0 alone: 1 is followed by the wing tip and 2 has no next panel.
  struct Case {
    int panel;
    bool wingTip, edges, length, join;
  } cases[] = {{-1, false, false, false, false}, {0, false, true, true, true}, {1, false, true, true, false},
               {2, true, true, true, false}};
  for (const auto& c : cases) {
    const auto s = wing_wizard::PlanformControlsFor(f.project, c.panel, how);
    EXPECT_EQ(s.wingTip, c.wingTip) << c.panel;
    EXPECT_EQ(s.applyEdges, c.edges) << c.panel;
    EXPECT_EQ(s.applyLength, c.length) << c.panel;
    EXPECT_EQ(s.join, c.join) << c.panel;
  }
  // A wing of one panel without a tip: it is first and last at once, yet it may not become a wing
  // tip, neither through the control nor through ApplyWingTipFlag.
  CProgetto single(f.env.Archive(), "", 1);
  single.PlannedWingTip = 0;
  single.BuildDefaultPanels();
  ASSERT_EQ(single.Pannelli.GetSize(), 1);
  const auto s = wing_wizard::PlanformControlsFor(single, 0, how);
  EXPECT_FALSE(s.wingTip);
  EXPECT_FALSE(s.applyLength);
  // While the total is kept, a change of length has to be taken up by other panels, and here there
  // are none. Value 0 lets the total change, so the length can be applied.
  how.TipoModLength = 0;
  EXPECT_TRUE(wing_wizard::PlanformControlsFor(single, 0, how).applyLength);
  EXPECT_FALSE(wing_wizard::ApplyWingTipFlag(single, 0, true));
}

TEST(PlanformPage, FieldsShowAndApplyThePanelsEdges) {
  Planform f;
  const CPannello& inner = *f.project.Pannelli.items[0];
  wing_wizard::PlanformValues v = wing_wizard::PlanformValuesOf(f.project, 0);
  EXPECT_DOUBLE_EQ(v.lengthMM, 475.0);
  // y grows from the trailing edge towards the leading edge, so sweeping the leading edge back
  // lowers y and root minus tip is positive. The trailing edge of panel 0 starts at y = 0, which
  // is why its end alone equals the sweep.
  EXPECT_DOUBLE_EQ(v.leSweptBackMM, inner.yLEInizioMM - inner.yLEFineMM);
  EXPECT_DOUBLE_EQ(v.teSweptForthMM, inner.yTEFineMM);
  EXPECT_DOUBLE_EQ(v.tipChordMM, inner.GetTipChord());
  EXPECT_DOUBLE_EQ(v.rootChordMM, 250.0);
  EXPECT_NE(wing_wizard::PlanformInfoText(f.project, 0).find("Half Wing root Chord = 250"), std::string::npos);
  EXPECT_TRUE(wing_wizard::PlanformInfoText(f.project, -1).empty());

  wing_wizard::ApplyPanelSettingsChoice how;
  // The inner tip chord has a least value; the last panel's has none.
  const double minimal = CurrentWingSettings().PannelloMinimalChordMM;
  EXPECT_FALSE(wing_wizard::ApplyPlanformField(f.project, 0, PlanformField::TipChord, minimal - 1, how));
  // The refusal gives exactly one message, with the limit formatted in the current units.
  EXPECT_EQ(f.env.ui.messages.size(), 1u);
  EXPECT_EQ(f.env.ui.messages[0].text,
            platform::FormatText(platform::text_id::kInnerTipChordTooSmall,
                                 g_pUnits()->FormatLengthWithUnit(minimal, 2, 3)));
  EXPECT_TRUE(wing_wizard::ApplyPlanformField(f.project, 2, PlanformField::TipChord, minimal - 1, how));
  EXPECT_NEAR(f.project.Pannelli.items[2]->GetTipChord(), minimal - 1, 1e-9);

  // Less than 0.1 mm is no change, and a success.
  EXPECT_TRUE(wing_wizard::ApplyPlanformField(f.project, 0, PlanformField::Length, 475.05, how));
  EXPECT_DOUBLE_EQ(f.project.Pannelli.items[0]->LunghezzaMM, 475.0);

  // The LE moved back by 20 mm at the first panel's tip.
  const double rootLE = inner.yLEInizioMM;
  EXPECT_TRUE(wing_wizard::ApplyPlanformField(f.project, 0, PlanformField::LESweep, 20.0, how));
  EXPECT_NEAR(f.project.Pannelli.items[0]->yLEFineMM, rootLE - 20.0, 1e-9);
  EXPECT_TRUE(wing_wizard::ApplyPlanformField(f.project, 0, PlanformField::RootChord, 300.0, how));
  EXPECT_DOUBLE_EQ(f.project.CordaRootMM, 300.0);
  EXPECT_FALSE(wing_wizard::ApplyPlanformField(f.project, 0, PlanformField::RootChord, minimal / 2, how));
}

TEST(PlanformPage, SpinsStayAtOrAboveZeroAndPicksFillTheFocusedField) {
  // A step is 1, or 10 with shift, and the result is held at zero or above: 0.5 - 1 gives 0, 10 +
  // 10 gives 20, and -3 + 1 = -2 gives 0. Stepping down from 0 moves nothing, so the function
  // returns false.
  struct Case {
    double value;
    int delta;
    bool shift;
    bool changed;
    double result;
  } cases[] = {{0.5, -1, false, true, 0.0}, {0.0, -1, false, false, 0.0}, {10.0, 1, true, true, 20.0},
               {-3.0, 1, false, true, 0.0}};
  for (const auto& c : cases) {
    double v = c.value;
    EXPECT_EQ(wing_wizard::SpinPlanformValue(v, c.delta, c.shift), c.changed) << c.value;
    EXPECT_DOUBLE_EQ(v, c.result) << c.value;
  }

  Planform f;
  const CPannello& p = *f.project.Pannelli.items[0];
  // The flag tells what was picked. With false the point counts, and a sweep is its y against the
  // panel's root edge. With true the two distances count: length uses the x part, where -120 gives
  // 120, and tip chord uses the y part.
  const CPoint2D at(300.0, 200.0);
  double v = 0.0;
  EXPECT_TRUE(wing_wizard::PickedPlanformValue(f.project, 0, PlanformField::LESweep, false, at, 0, 0, v));
  EXPECT_DOUBLE_EQ(v, p.yLEInizioMM - 200.0);
  EXPECT_TRUE(wing_wizard::PickedPlanformValue(f.project, 0, PlanformField::TESweep, false, at, 0, 0, v));
  EXPECT_DOUBLE_EQ(v, 200.0 - p.yTEInizioMM);
  EXPECT_TRUE(wing_wizard::PickedPlanformValue(f.project, 0, PlanformField::Length, true, at, -120.0, 40.0, v));
  EXPECT_DOUBLE_EQ(v, 120.0);
  EXPECT_TRUE(wing_wizard::PickedPlanformValue(f.project, 0, PlanformField::TipChord, true, at, -120.0, 40.0, v));
  EXPECT_DOUBLE_EQ(v, 40.0);
  // A length cannot come from a single point, nor an edge position from a distance, so these
  // pairings return false.
  EXPECT_FALSE(wing_wizard::PickedPlanformValue(f.project, 0, PlanformField::Length, false, at, 0, 0, v));
  EXPECT_FALSE(wing_wizard::PickedPlanformValue(f.project, 0, PlanformField::LEPosition, true, at, 1, 1, v));
}

TEST(PlanformPage, ApplyUndoAndRedoOnThePage) {
  PlanformOnSheet f;
  auto* page = f.page;
  ASSERT_NE(page, nullptr);
  // Widgets carry their control id in the object name. The lambda returns a plain QWidget, so each
  // use casts to the class that id has on this page.
  auto find = [&](int id) { return page->findChild<QWidget*>(QStringLiteral("id%1").arg(id)); };
  auto* list = qobject_cast<QTreeWidget*>(find(CProgettoPageWingPlan::kListId));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(2)->text(0), QString::fromStdString(f.project.Pannelli.PanelName(2)));
  // The page opens with the first panel selected, and that is why the wing-tip box below is
  // disabled.
  EXPECT_EQ(page->SelectedPanel(), 0);
  EXPECT_FALSE(find(CProgettoPageWingPlan::kWingTipBoxId)->isEnabled());
  EXPECT_FALSE(find(CProgettoPageBase::kUndoId)->isEnabled());

  // Edit 1284 holds the tip chord and button 1285 applies it to the selected panel, which makes
  // the first undo step.
  auto* chord = static_cast<CEditDoubleUM*>(find(1284));
  chord->SetValue(150.0);
  static_cast<QPushButton*>(find(1285))->click();
  EXPECT_NEAR(f.project.Pannelli.items[0]->GetTipChord(), 150.0, 1e-9);
  EXPECT_EQ(page->IsChanged(), 1);
  EXPECT_TRUE(find(CProgettoPageBase::kUndoId)->isEnabled());

  // A spin step on the tip chord applies it at once.
  find(1328)->findChild<QToolButton*>("up")->click();
  EXPECT_NEAR(f.project.Pannelli.items[0]->GetTipChord(), 151.0, 1e-9);

  // Two steps are on the stack, 150 typed and 151 by the spin button, so two undos lead back to
  // the default chord and leave nothing more to undo.
  static_cast<QPushButton*>(find(CProgettoPageBase::kUndoId))->click();
  static_cast<QPushButton*>(find(CProgettoPageBase::kUndoId))->click();
  // The default edges follow parabolas. Halfway along the inner panels the share is 0.5 squared =
  // 0.25, so the trailing edge rises by 0.25 * 250 / 3 = 20.83 and the leading edge drops by half
  // of that, 10.42. This leaves 250 - 10.42 - 20.83 = 218.75 mm.
  EXPECT_NEAR(f.project.Pannelli.items[0]->GetTipChord(), 250.0 - 0.25 * 250.0 / 3.0 / 2.0 - 0.25 * 250.0 / 3.0, 1e-9);
  EXPECT_FALSE(find(CProgettoPageBase::kUndoId)->isEnabled());
  // One redo brings back only the first step, and the edit has to show the restored value as well.
  static_cast<QPushButton*>(find(CProgettoPageBase::kRedoId))->click();
  EXPECT_NEAR(f.project.Pannelli.items[0]->GetTipChord(), 150.0, 1e-9);
  EXPECT_DOUBLE_EQ(chord->GetValue(), 150.0);

  // The wing tip is the last panel's; join merges the first two panels.
  page->SelectPanel(2);
  EXPECT_TRUE(find(CProgettoPageWingPlan::kWingTipBoxId)->isEnabled());
  // Join works on the selected panel and its outer neighbour, so the first panel is selected
  // again. With the wing tip, two panels remain, and the list must follow.
  page->SelectPanel(0);
  static_cast<QPushButton*>(find(CProgettoPageWingPlan::kJoinId))->click();
  EXPECT_EQ(f.project.Pannelli.GetSize(), 2);
  EXPECT_EQ(list->topLevelItemCount(), 2);

  // Escape on the page does not close the sheet.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The key goes straight to the edit. A key event that a widget ignores travels on to its
  // parents, and a QDialog answers Escape by closing.
  QApplication::sendEvent(chord, &escape);
  EXPECT_TRUE(f.sheet->isVisible());
}

}  // namespace

namespace {

TEST(PlanformPage, HelpMarksFollowTheTypedValue) {
  Planform f;
  // The second panel starts at x = 475 rather than 0, so a mark that left out the panel's start
  // would be found wrong.
  const CPannello& p = *f.project.Pannelli.items[1];
  using Kind = wing_wizard::PlanformHelpMark::Kind;
  // Sweeps and edge positions are marked by a point on the tip section. Length runs outward at
  // mid-chord, from x = 475 to 575 for 100, and the tip chord runs down from the leading edge. The
  // root chord lies at the wing root, x = 0, even though another panel is selected.
  struct Case {
    PlanformField field;
    double value;
    Kind kind;
    CPoint2D first, second;
  } cases[] = {
      {PlanformField::LESweep, 10, Kind::Point, {p.xFineMM, p.yLEInizioMM - 10}, {}},
      {PlanformField::TEPosition, 30, Kind::Point, {p.xFineMM, 30}, {}},
      {PlanformField::TESweep, 5, Kind::Point, {p.xFineMM, p.yTEInizioMM + 5}, {}},
      {PlanformField::Length, 100, Kind::Segment,
       {p.xInizioMM, (p.yLEInizioMM + p.yTEInizioMM) / 2}, {p.xInizioMM + 100, (p.yLEInizioMM + p.yTEInizioMM) / 2}},
      {PlanformField::TipChord, 80, Kind::Segment, {p.xFineMM, p.yLEFineMM}, {p.xFineMM, p.yLEFineMM - 80}},
      {PlanformField::RootChord, 240, Kind::Segment, {0, 0}, {0, 240}},
  };
  for (const auto& c : cases) {
    const auto m = wing_wizard::PlanformHelpMarkFor(f.project, 1, c.field, c.value);
    EXPECT_EQ(m.kind, c.kind) << static_cast<int>(c.field);
    EXPECT_NEAR(m.first.x, c.first.x, 1e-9);
    EXPECT_NEAR(m.first.y, c.first.y, 1e-9);
    // A point mark uses only its first position, so the second is compared for segments alone.
    if (c.kind == Kind::Segment) {
      EXPECT_NEAR(m.second.x, c.second.x, 1e-9);
      EXPECT_NEAR(m.second.y, c.second.y, 1e-9);
    }
  }
  EXPECT_EQ(wing_wizard::PlanformHelpMarkFor(f.project, -1, PlanformField::Length, 1).kind, Kind::None);
}

}  // namespace

namespace {

// The sweep angle wizard and the outlines editor change the panels through
// the page: each change is one step of the page's undo and marks it changed.
// The wing-tip flag, off and on again, leaves the curved edges of every
// panel splines through the same control points.
TEST(PlanformPage, WingTipFlagKeepsThePanelsSplineEdges) {
  PlanformOnSheet f;
  auto* page = f.page;
  ASSERT_NE(page, nullptr);
  CPannelli& panels = f.project.Pannelli;
  const int last = panels.GetSize() - 1;
  ASSERT_TRUE(panels.items[static_cast<size_t>(last)]->IS_WINGTIP);
  using wing_editors::OutlineCurveType;
  // Default edges are straight, so they are made splines first; without control points there would
  // be nothing to compare.
  for (const auto& p : panels.items)
    for (CQvxCurve* c : {&p->CurvaLE, &p->CurvaTE}) ASSERT_TRUE(wing_editors::ApplyCurveType(*c, OutlineCurveType::Spline, 2));
  // The curves were changed directly and not through the page, so positions and ribs are brought
  // up to date by hand.
  panels.UpdatePanelPositions(0);
  panels.BuildCustomizedRibs();
  // Copies the control points by value, leading edge then trailing edge, panel by panel. With
  // three panels entry 5 is the wing tip's trailing edge. An edge without spline data still adds
  // an empty entry, so an index means the same edge before and after.
  const auto controls = [&] {
    std::vector<std::vector<CPoint2D>> all;
    for (const auto& p : panels.items)
      for (const CQvxCurve* c : {&p->CurvaLE, &p->CurvaTE}) {
        EXPECT_EQ(wing_editors::CurveTypeOf(*c), OutlineCurveType::Spline);
        CPointArray points;
        if (const CSplineData* spline = c->GetSplineData()) points = spline->points;
        std::vector<CPoint2D> v;
        for (int i = 0; i < points.GetSize(); ++i) v.push_back(points[i]);
        all.push_back(v);
      }
    return all;
  };
  const auto before = controls();
  auto* box = page->findChild<QCheckBox*>(QStringLiteral("id%1").arg(CProgettoPageWingPlan::kWingTipBoxId));
  auto* apply = page->findChild<QPushButton*>(QStringLiteral("id%1").arg(CProgettoPageWingPlan::kWingTipApplyId));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(apply, nullptr);
  // The wing-tip controls are enabled only for the last panel.
  page->SelectPanel(last);
  // Both passes compare with the points taken before the first click, so small shifts that add up
  // over off and on are caught too.
  for (bool on : {false, true}) {
    ASSERT_TRUE(apply->isEnabled());
    box->setChecked(on);
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(panels.items[static_cast<size_t>(last)]->IS_WINGTIP, on ? 1 : 0);
    const auto after = controls();
    // The sizes must match before the loops index both lists with the same numbers.
    ASSERT_EQ(after.size(), before.size());
    for (size_t e = 0; e < after.size(); ++e) {
      ASSERT_EQ(after[e].size(), before[e].size()) << e;
      for (size_t k = 0; k < after[e].size(); ++k) {
        EXPECT_NEAR(after[e][k].x, before[e][k].x, 1e-9) << e << " " << k;
        EXPECT_NEAR(after[e][k].y, before[e][k].y, 1e-9) << e << " " << k;
      }
    }
  }
}

TEST(PlanformPage, SweepWizardAndOutlinesEditorWorkThroughThePage) {
  PlanformOnSheet f;
  auto* page = f.page;
  ASSERT_NE(page, nullptr);
  auto button = [&](int id) { return page->findChild<QPushButton*>(QStringLiteral("id%1").arg(id)); };
  // Undo copies new panels into the list: always the current first one.
  const auto first = [&]() -> CPannello& { return *f.project.Pannelli.items[0]; };
  const double leTip = first().yLEFineMM;
  page->SelectPanel(0);
  ASSERT_EQ(page->IsChanged(), 0);

  // The place where the wizard has to open: 20 pixels to the left of the button's top left corner,
  // in screen coordinates.
  const QPoint at = button(CProgettoPageWingPlan::kSweepWizardId)->mapToGlobal(QPoint(-20, 0));
  // The click that opens the dialog returns only once the dialog is closed. The timer fires inside
  // the dialog's own event loop, so the local variables captured by reference are still alive.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<CDialSweepWizard*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->pos(), at);
    dialog->findChild<CEditDouble*>("id1748")->SetValue(10.0, 2);
    dialog->findChild<QPushButton*>("id1283")->click();
    // The wizard takes swept back as a positive number of degrees, while the panel's angle is
    // negative and in radians: 10 becomes -0.1745.
    EXPECT_NEAR(wing_editors::SweepAngles(first())[0], -10.0 * std::numbers::pi / 180.0, 1e-9);
    EXPECT_EQ(page->IsChanged(), 1);
    auto* undo = dialog->findChild<QPushButton*>("id1025");
    ASSERT_TRUE(undo->isEnabled());
    undo->click();  // the page's own undo
    EXPECT_NEAR(first().yLEFineMM, leTip, 1e-9);
    EXPECT_TRUE(dialog->findChild<QPushButton*>("id1026")->isEnabled());
    dialog->reject();
  });
  button(CProgettoPageWingPlan::kSweepWizardId)->click();
  // The step undone inside the dialog can be redone from the page, because both use the same
  // history and rejecting the dialog does not clear it.
  EXPECT_TRUE(button(CProgettoPageBase::kRedoId)->isEnabled());

  // OK keeps the editor's curve as one undo step of the page.
  page->SetChanged(0);
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<CDialWingplanOutlines*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QComboBox*>("id1309")->setCurrentIndex(2);
    dialog->findChild<QSpinBox*>("id1310")->setValue(0);
    dialog->findChild<QPushButton*>("id1283")->click();
    dialog->accept();
  });
  button(CProgettoPageWingPlan::kAdvancedId)->click();
  using wing_editors::OutlineCurveType;
  EXPECT_EQ(wing_editors::CurveTypeOf(first().CurvaLE), OutlineCurveType::SplineWithTangents);
  EXPECT_EQ(page->IsChanged(), 1);
  // The editor's button and OK were both pressed, yet a single undo must bring back the straight
  // edge.
  button(CProgettoPageBase::kUndoId)->click();
  EXPECT_EQ(wing_editors::CurveTypeOf(first().CurvaLE), OutlineCurveType::Straight);

  // Cancel gives nothing back to undo, but still marks the page changed.
  page->SetChanged(0);
  // Closing a QDialog counts as rejecting it, which is how Cancel is reached here.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  button(CProgettoPageWingPlan::kAdvancedId)->click();
  EXPECT_EQ(page->IsChanged(), 1);
  EXPECT_EQ(wing_editors::CurveTypeOf(first().CurvaLE), OutlineCurveType::Straight);
}

}  // namespace
