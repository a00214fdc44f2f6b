/*
 * Checks how wing panels are divided by splits, first through the page's logic functions and then
 * through the real project sheet. The tests work on a two-panel project whose stations are read
 * back as distances from each panel's own root, so the panel ends always count as stations too.
 * The logic tests cover generating, spacing, adding, moving and removing splits, and converting
 * typed positions. The sheet tests operate the widgets and look at the project behind them, which
 * the page edits directly.
 */
#include "wing_wizard/splits_page_logic.h"

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "controls/decimal_edits.h"
#include "controls/tests/field_range_road.h"
#include "wing_wizard/option_dialogs.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing_wizard/ui/project_page_ribs.h"
#include "wing_wizard/ui/project_sheet.h"

namespace {

using wing_wizard::SplitReference;

// A 400 mm and a 300 mm panel, no wing tip.
struct Splits {
  // Must come before project, whose initialiser asks env for the archive folder.
  WingTestEnv env;
  CProgetto project{env.Archive(), "", 1};
  // The order matters: the default panels are built first, then given unequal lengths that still
  // add up to 700. Positions are then recomputed from the first panel, which puts the second at
  // 400, and the plan lines and stations follow from the new lengths.
  Splits() {
    project.PlannedPanelCount = 2;
    project.PlannedWingTip = 0;
    project.LunghezzaMM = 700.0;
    project.BuildDefaultPanels();
    project.Pannelli.items[0]->LunghezzaMM = 400.0;
    project.Pannelli.items[1]->LunghezzaMM = 300.0;
    project.Pannelli.UpdatePanelPositions(0);
    project.Pannelli.BuildPlanLines();
    for (auto& p : project.Pannelli.items) p->ResetStations();
  }
  // Includes both panel ends, so a panel without splits gives two values, such as {0, 400}.
  std::vector<double> Stations(int panel) const {
    std::vector<double> out;
    for (const auto& c : project.Pannelli.items[panel]->Centine.items) out.push_back(c->PosizioneNominaleMM);
    return out;
  }
};

void ExpectStations(const std::vector<double>& got, const std::vector<double>& want) {
  // The size check returns early, which keeps the loop from indexing past the shorter list.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

TEST(SplitsPage, WizardSpacingAndRemoval) {
  Splits s;
  wing_wizard::NewSplitsChoice choice;
  choice.OnlySelectedPanel = 1;
  choice.RibsSpaceMM = 70.0;
  // Four whole steps of 70 fill 280 of the 300 mm; the remaining 20 is shared between both ends,
  // so the first split is at 10 and the last at 290.
  choice.TipoSpaced = wing_wizard::SplitsPlacement::Centred;
  ASSERT_TRUE(wing_wizard::GenerateSplitsFromChoice(s.project, 1, choice));
  ExpectStations(s.Stations(1), {0, 10, 80, 150, 220, 290, 300});
  ExpectStations(s.Stations(0), {0, 400});
  // Counting from the root puts the whole remainder at the tip: the last split is at 280. The
  // earlier centred splits are replaced, not added to.
  choice.TipoSpaced = wing_wizard::SplitsPlacement::FromRoot;
  ASSERT_TRUE(wing_wizard::GenerateSplitsFromChoice(s.project, 1, choice));
  ExpectStations(s.Stations(1), {0, 70, 140, 210, 280, 300});
  EXPECT_EQ(wing_wizard::TotalSplits(s.project), 4);
  // Each panel is one block before splitting and each split adds one: 4 splits + 2 panels = 6.
  EXPECT_EQ(wing_wizard::SplitsInfoText(s.project), "Total Splittings = 4\nTotal Blocks = 6");

  // Straight edges give no split by tolerance.
  choice.TipoAdd = wing_wizard::SplitsAddMode::Tolerance;
  choice.OnlySelectedPanel = 0;
  ASSERT_TRUE(wing_wizard::GenerateSplitsFromChoice(s.project, 1, choice));
  EXPECT_EQ(wing_wizard::TotalSplits(s.project), 0);
  // A kinked trailing edge gets a split at its corner.
  CQvxCurve& te = s.project.Pannelli.items[0]->CurvaTE;
  // The three points lie on one line, 5 across for every 200 along, so it is the vertex at 200
  // that is expected to give the split.
  te.Reset(false, false);
  te.StartPolyline(CPoint2D(0, 0));
  te.AddVertex(CPoint2D(200, 5));
  te.AddVertex(CPoint2D(400, 10));
  choice.OnlySelectedPanel = 1;
  ASSERT_TRUE(wing_wizard::GenerateSplitsFromChoice(s.project, 0, choice));
  ExpectStations(s.Stations(0), {0, 200, 400});
  choice.OnlySelectedPanel = 0;

  choice.TipoAdd = wing_wizard::SplitsAddMode::Number;
  // Four splits make five equal parts: 400 / 5 = 80. Panel 0 is filled although index 1 is passed,
  // because the choice is no longer limited to the selected panel.
  choice.NumRibs = 4;
  ASSERT_TRUE(wing_wizard::GenerateSplitsFromChoice(s.project, 1, choice));
  ExpectStations(s.Stations(0), {0, 80, 160, 240, 320, 400});

  // Even spacing between splits 1 and 4; ranges under two steps change nothing.
  CCentina& second = *s.project.Pannelli.items[0]->Centine.items[2];
  // Moves the split at 160 to 100, so the spacing is uneven before it is evened out again.
  second.SetPosition(100.0);
  EXPECT_FALSE(wing_wizard::SpaceSplits(s.project, 0, 0, 0));
  EXPECT_FALSE(wing_wizard::SpaceSplits(s.project, 0, 3, 2));
  // The ends may come in either order. Stations 1 and 4 stay at 80 and 320, and the two between
  // them are spread by (320 - 80) / 3 = 80.
  ASSERT_TRUE(wing_wizard::SpaceSplits(s.project, 0, 4, 1));
  ExpectStations(s.Stations(0), {0, 80, 160, 240, 320, 400});
  ASSERT_TRUE(wing_wizard::SpaceSplits(s.project, 0, 0, 99));  // limited to the tip
  ExpectStations(s.Stations(0), {0, 80, 160, 240, 320, 400});

  // A split where one is already stays single.
  const int id = wing_wizard::AddSplit(s.project, 0, 160.0);
  EXPECT_EQ(s.Stations(0).size(), 6u);
  (void)id;
  EXPECT_TRUE(wing_wizard::RemovePanelSplits(s.project, 1));
  ExpectStations(s.Stations(1), {0, 300});
  const int lone = wing_wizard::AddSplit(s.project, 1, 120.0);
  ASSERT_GE(lone, 0);
  EXPECT_TRUE(wing_wizard::MoveSplit(s.project, 1, lone, 130.0));
  ExpectStations(s.Stations(1), {0, 130, 300});
  // The first station is the panel's root end, which cannot be moved.
  EXPECT_FALSE(wing_wizard::MoveSplit(s.project, 1, s.project.Pannelli.items[1]->Centine.items[0]->GetId(), 20.0));
  EXPECT_TRUE(wing_wizard::RemoveSplit(s.project, 1, lone));
  ExpectStations(s.Stations(1), {0, 300});
  EXPECT_TRUE(wing_wizard::RemoveAllSplits(s.project));
  EXPECT_EQ(wing_wizard::TotalSplits(s.project), 0);
  // With no splits left, each of the two panels is still one block.
  EXPECT_EQ(wing_wizard::SplitsInfoText(s.project), "Total Splittings = 0\nTotal Blocks = 2");
}

TEST(SplitsPage, TypedPositionsFollowTheReference) {
  Splits s;
  const CPannello& p = *s.project.Pannelli.items[1];
  ASSERT_DOUBLE_EQ(p.xInizioMM, 400.0);
  // Wing root values have the panel's start of 400 taken off before limiting to 0..300: 600 gives
  // 200, 900 gives 500 and is cut to 300, and 100 gives -300 and is raised to 0. A value exactly
  // at the tip does not count as limited.
  struct Case {
    double typed;
    SplitReference reference;
    double position;
    bool limited;
  } cases[] = {{600, SplitReference::WingRoot, 200, false}, {900, SplitReference::WingRoot, 300, true},
               {100, SplitReference::WingRoot, 0, true},    {120, SplitReference::PanelRoot, 120, false},
               {-5, SplitReference::PanelRoot, 0, true},     {300, SplitReference::PanelRoot, 300, false}};
  for (const auto& c : cases) {
    bool limited = false;
    EXPECT_DOUBLE_EQ(wing_wizard::TypedSplitPosition(p, c.typed, c.reference, limited), c.position) << c.typed;
    EXPECT_EQ(limited, c.limited) << c.typed;
  }
  const int id = wing_wizard::AddSplit(s.project, 1, 120.0);
  EXPECT_DOUBLE_EQ(wing_wizard::ShownSplitPosition(p, id, SplitReference::PanelRoot), 120.0);
  // The reverse conversion adds the panel's start: 400 + 120 = 520.
  EXPECT_DOUBLE_EQ(wing_wizard::ShownSplitPosition(p, id, SplitReference::WingRoot), 520.0);
}

// The split position and the new splits dialog the page opens, typed and
// left as a user does.
TEST(SplitsPage, FieldsRefuseWhatThePanelsCannotUse) {
  Splits s;
  s.project.SetActivePage(kPageRibs);
  CProjectSheet sheet(s.project);
  sheet.SetActivePage(kPageRibs);
  sheet.show();
  sheet.activateWindow();
  // The fields are checked by typing and leaving them, which needs keyboard focus and therefore an
  // active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
  QWidget* page = sheet.GetActivePage();
  auto* list = page->findChild<QWidget*>(QStringLiteral("id%1").arg(CProgettoPageRibs::kSplitListId));
  ASSERT_NE(list, nullptr);
  field_range_road::ExpectRangesHold(*page, *list, wing_wizard::SplitsPageRanges(), s.env.ui);

  bool answered = false;
  // Queued before the click, because the click does not return while the modal dialog is open; the
  // timer fires inside the dialog's own event loop.
  QTimer::singleShot(0, page, [&] {
    auto* dialog = qobject_cast<CDialNewSplits*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answered = true;
    // The page's sheet stays the active window until the dialog asks.
    dialog->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }));
    field_range_road::RevealFields(*dialog, wing_wizard::NewSplitsRanges());
    auto* placement = dialog->findChild<QWidget*>(QStringLiteral("id%1").arg(CDialNewSplits::kPlacementId));
    ASSERT_NE(placement, nullptr);
    // A disabled widget cannot take the focus, and the dialog's current options may have disabled
    // this one.
    placement->setEnabled(true);
    field_range_road::ExpectRangesHold(*dialog, *placement, wing_wizard::NewSplitsRanges(), s.env.ui);
    dialog->reject();
  });
  page->findChild<QPushButton*>(QStringLiteral("id%1").arg(CProgettoPageRibs::kWizardId))->click();
  // Fails if the dialog never opened, in which case none of the checks inside the timer would have
  // run.
  EXPECT_TRUE(answered);
}

TEST(SplitsPage, CreateMoveDeleteAndUndoOnThePage) {
  Splits s;
  s.project.SetActivePage(kPageRibs);
  CProjectSheet sheet(s.project);
  sheet.SetActivePage(kPageRibs);
  auto* page = dynamic_cast<CProgettoPageRibs*>(sheet.GetActivePage());
  ASSERT_NE(page, nullptr);
  // Widgets are found by their object name, "id" followed by the control number; the casts below
  // rely on each number belonging to the expected widget type.
  auto find = [&](int id) { return page->findChild<QWidget*>(QStringLiteral("id%1").arg(id)); };
  auto click = [&](int id) { static_cast<QPushButton*>(find(id))->click(); };
  auto* position = static_cast<CEditDoubleUMPos*>(find(CProgettoPageRibs::kPositionId));
  auto* splits = static_cast<QTreeWidget*>(find(CProgettoPageRibs::kSplitListId));
  EXPECT_EQ(page->SelectedPanel(), 0);
  EXPECT_DOUBLE_EQ(position->GetValue(), 200.0);  // half the first panel
  EXPECT_FALSE(find(CProgettoPageRibs::kDeleteAllId)->isEnabled());

  page->SelectPanelRow(1);
  // Index 1 measures from the wing root, so the 550 typed next lands at 550 - 400 = 150 in the
  // second panel.
  static_cast<QComboBox*>(find(CProgettoPageRibs::kReferenceId))->setCurrentIndex(1);
  position->SetValue(550.0);
  click(CProgettoPageRibs::kCreateId);
  ExpectStations(s.Stations(1), {0, 150, 300});
  // The list shows only the split, not the two panel ends.
  ASSERT_EQ(splits->topLevelItemCount(), 1);
  EXPECT_EQ(page->IsChanged(), 1);
  EXPECT_EQ(static_cast<QLabel*>(find(CProgettoPageRibs::kInfoId))->text(), "Total Splittings = 1\nTotal Blocks = 3");
  EXPECT_TRUE(find(CProgettoPageRibs::kDeleteAllId)->isEnabled());

  position->SetValue(650.0);
  // Moves the split just created, which is still selected: 650 - 400 = 250.
  click(CProgettoPageRibs::kMoveId);
  ExpectStations(s.Stations(1), {0, 250, 300});
  click(CProgettoPageBase::kUndoId);
  ExpectStations(s.Stations(1), {0, 150, 300});
  // The second undo takes back the creation and reaches the start of the history, so the button
  // goes grey. The redo then restores the creation but not the move.
  click(CProgettoPageBase::kUndoId);
  ExpectStations(s.Stations(1), {0, 300});
  EXPECT_FALSE(find(CProgettoPageBase::kUndoId)->isEnabled());
  click(CProgettoPageBase::kRedoId);
  ExpectStations(s.Stations(1), {0, 150, 300});
  ASSERT_EQ(splits->topLevelItemCount(), 1);
  EXPECT_DOUBLE_EQ(position->GetValue(), 550.0);  // the wing root reference

  // The spin moves the selected split by a millimetre.
  static_cast<QAbstractButton*>(find(CProgettoPageRibs::kPositionSpinId)->findChild<QWidget*>("up"))->click();
  ExpectStations(s.Stations(1), {0, 151, 300});

  click(CProgettoPageRibs::kDeleteId);
  ExpectStations(s.Stations(1), {0, 300});
  EXPECT_EQ(splits->topLevelItemCount(), 0);
  // Deleting the last split leaves nothing selected to delete.
  EXPECT_FALSE(find(CProgettoPageRibs::kDeleteId)->isEnabled());
}

}  // namespace
