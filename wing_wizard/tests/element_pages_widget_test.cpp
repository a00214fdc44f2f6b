// The element list pages as the project sheet shows them, driven by their
// controls on a built wing.

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/decimal_edits.h"
#include "wing_wizard/tests/page_widget_fixture.h"
#include "wing_wizard/tests/page_test_support.h"
#include "wing_wizard/ui/element_pages.h"
#include "wing_wizard/ui/project_sheet.h"
#include "foam_cutting/ui/wizard_dialogs.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/sheeting_parts_logic.h"
#include "wing_editors/ui/sheeting_parts_dialog.h"
#include "wing_geometry/sheeting.h"

namespace wing_wizard {
namespace {

// Every numeric field of the sheetings and edge pages, typed and left as a
// user does: beyond its range, at its limit and a good value.
TEST_F(PageWidgetTest, ElementPagesRefuseValuesBeyondTheirFieldsRanges) {
  // The ranges come from the pages' own functions, so a limit changed there is tested here without
  // editing this table.
  struct Case {
    int page;
    const std::vector<platform::FieldRange>& ranges;
  } cases[] = {
      {kPageCoperture, SheetingsPageRanges()},
      {kPageLE, EdgePageRanges(true)},
      {kPageTE, EdgePageRanges(false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    // A new sheet for each page keeps control states from carrying over; the project is shared by
    // all of them.
    CProjectSheet sheet(*project);
    ASSERT_TRUE(sheet.SetActivePage(c.page));
    ExpectPageRangesHold(sheet, element_ids::kList, c.ranges);
  }
  EXPECT_EQ(EdgePageRanges(true).size(), EdgePageRanges(false).size() + 2);  // the distances from the nose

  // The sheeting parts dialog the sheetings page opens.
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageCoperture));
  // Adding a sheeting first gives the parts dialog something to show.
  Click(sheet, element_ids::kAdd);
  auto* parts = Control<QAbstractButton>(sheet, sheeting_ids::kSheetingParts);
  ASSERT_NE(parts, nullptr);
  field_range_road::ExpectDialogRangesHold(*parts, wing_editors::SheetingPartsRanges(), env.ui);
}

// Each page words its preview options button as its own layout does.
TEST_F(PageWidgetTest, PreviewOptionsButtonCarriesThePagesCaption) {
  // The captions differ in their abbreviations, "pic.", "pict." and "picture", and are compared
  // exactly, so bringing them into line would fail here.
  struct Case {
    int page;
    const char* caption;
  } cases[] = {{kPageCoperture, "Preview pic. customization"},
               {kPageLE, "Preview pict. customization"},
               {kPageTE, "Preview pict. customization"},
               {kPageSpars, "Preview picture customization"},
               {kPageAlleggRibs, "Preview pict. customization"}};
  for (const Case& c : cases) {
    CProjectSheet sheet(*project);
    ASSERT_TRUE(sheet.SetActivePage(c.page));
    auto* button = Control<QPushButton>(sheet, element_ids::kPreviewOptions);
    // Stops the test before the pointer is used if the page has no such button.
    ASSERT_NE(button, nullptr) << c.page;
    EXPECT_EQ(button->text().toStdString(), c.caption) << c.page;
  }
}

TEST_F(PageWidgetTest, SheetingsPageAddsAndUndoes) {
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageCoperture));
  // The sheet hands out its active page by a base type; the cast gives access to the list and
  // confirms that the right page was opened.
  auto* page = dynamic_cast<CProgettoPageCoperture*>(sheet.GetActivePage());
  ASSERT_NE(page, nullptr);
  // With no sheeting yet, only removal is barred: the parts and 3D preview buttons are already
  // enabled.
  EXPECT_FALSE(Control<QPushButton>(sheet, element_ids::kRemove)->isEnabled());
  EXPECT_EQ(Control<QLineEdit>(sheet, element_ids::kName)->text(), "Sheeting 1");
  auto* parts = Control<QPushButton>(sheet, sheeting_ids::kSheetingParts);
  ASSERT_NE(parts, nullptr);
  EXPECT_TRUE(parts->isEnabled());
  EXPECT_TRUE(Control<QPushButton>(sheet, element_ids::k3DPreview)->isEnabled());

  Click(sheet, element_ids::kAdd);
  ASSERT_EQ(project->Coperture.GetSize(), 1);
  EXPECT_EQ(project->Coperture.GetAt(0)->IndPannelloTo, 1);
  EXPECT_EQ(project->Coperture.GetAt(0)->IndCentinaTo, Panel(1).Centine.GetSize() - 1);
  EXPECT_EQ(page->List()->count(), 1);
  EXPECT_EQ(page->List()->currentRow(), 0);
  EXPECT_TRUE(page->IsChanged());
  Click(sheet, element_ids::kUndo);
  EXPECT_EQ(project->Coperture.GetSize(), 0);
  // Undoing the only add returns to the state on entry, so the page no longer counts as changed.
  EXPECT_FALSE(page->IsChanged());

  // Thin sheeting hides the depth at once.
  Control<QCheckBox>(sheet, sheeting_ids::kThin)->click();
  // isHidden reports that the control itself was hidden, whether or not its window is on screen.
  // isVisible would also be false for a control whose window is simply not shown.
  EXPECT_TRUE(Control<QWidget>(sheet, sheeting_ids::kDepth)->isHidden());
}

TEST_F(PageWidgetTest, SheetingsPageOpensThe3DPreviewAndTakesARangePick) {
  int opened = 0;
  // The opener is static and captures a local counter by reference, so it is removed after the
  // click, before the counter goes out of scope.
  CProgetto::SetPreview3DOpener([&opened](CDati3DView&) { ++opened; });
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageCoperture));
  auto* page = dynamic_cast<CProgettoPageCoperture*>(sheet.GetActivePage());
  ASSERT_NE(page, nullptr);
  Click(sheet, element_ids::kAdd);
  Click(sheet, element_ids::k3DPreview);
  CProgetto::SetPreview3DOpener(nullptr);
  EXPECT_EQ(opened, 1);

  // In the planform, a point picked near the second station with the focus
  // on "Apply from" moves the sheeting's start there and applies it.
  auto* from = Control<QWidget>(sheet, element_ids::kFrom);
  ASSERT_NE(from, nullptr);
  // The focused field decides what a pick changes, so the focus has to be set before the pick is
  // reported.
  page->OnEditFocus(from);
  CChildCadViewer& viewer = page->findChild<CChildCadViewerWidget*>()->Viewer();
  // Set before OnPicked, which only receives the kind of pick. The point lies 3 beyond station 1
  // and must snap to it, giving rib index 1.
  viewer.PickedPoint = {Station(0, 1).GetSpanPosition(false) + 3.0, 0.0};
  page->OnPicked(wing_editors::kPointPicked);
  EXPECT_EQ(project->Coperture.GetAt(0)->IndCentinaFrom, 1);
  EXPECT_TRUE(page->IsChanged());

  // Escape stays with the page: nothing is asked and the sheet stays.
  QTest::keyClick(page, Qt::Key_Escape);
  EXPECT_TRUE(env.ui.messages.empty());
}

TEST_F(PageWidgetTest, LeadingEdgesPageCopiesTheRootWidthAndKeepsExtendOff) {
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageLE));
  auto* root = Control<CEditDoubleUM>(sheet, edge_ids::kSize0);
  auto* tip = Control<CEditDoubleUM>(sheet, edge_ids::kSize1);
  ASSERT_TRUE(root && tip);
  EXPECT_FALSE(tip->isEnabled());
  // Selecting the old text makes the typed 12 replace it rather than add to it.
  root->selectAll();
  QTest::keyClicks(root, "12");
  EXPECT_EQ(tip->text(), root->text());
  // Extending to the wing centre needs half wings that stand apart, which this wing does not
  // offer, so the box is disabled.
  EXPECT_FALSE(Control<QCheckBox>(sheet, edge_ids::kExtended)->isEnabled());
  Click(sheet, element_ids::kAdd);
  ASSERT_EQ(project->LeadingEdges.GetSize(), 1);
  // Only the root width was typed; the tip width in the list shows that the copy reached the
  // project and not just the field.
  EXPECT_DOUBLE_EQ(project->LeadingEdges.items[0]->SizeMM1, 12.0);

  // The Round picture: the front insertion shows, the angles go.
  EXPECT_TRUE(Control<QWidget>(sheet, edge_ids::kLargeClip)->isHidden());
  // The picture buttons have consecutive ids, and the one at offset 2 selects the round type.
  Click(sheet, edge_ids::kLEPicture + 2);
  EXPECT_FALSE(Control<QWidget>(sheet, edge_ids::kLargeClip)->isHidden());
  EXPECT_TRUE(Control<QWidget>(sheet, edge_ids::kAngle0)->isHidden());
  // Apply carries the chosen type into the edge that was added before the picture was clicked.
  Click(sheet, element_ids::kApply);
  EXPECT_EQ(project->LeadingEdges.items[0]->TipoLE, static_cast<int>(LeadingEdgeType::Round));
}

TEST_F(PageWidgetTest, TrailingEdgesPageShowsItsNewWorkingCopy) {
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageTE));
  EXPECT_EQ(Control<QLineEdit>(sheet, element_ids::kName)->text(), "Trailing edge 1");
  // These values belong to the working copy of an edge not yet in the list, so they are checked
  // before Add.
  EXPECT_DOUBLE_EQ(Control<CEditDoubleUM>(sheet, edge_ids::kSize0)->GetValue(), 30.0);
  EXPECT_EQ(Control<QComboBox>(sheet, edge_ids::kSizeMode)->currentText(), "Real Width (Root-Tip sides):");
  EXPECT_TRUE(Control<QWidget>(sheet, edge_ids::kThickness)->isHidden());
  Click(sheet, element_ids::kAdd);
  EXPECT_EQ(project->TrailingEdges.GetSize(), 1);
}

TEST_F(PageWidgetTest, SheetingPartsChangedInTheDialogAreAppliedSnapshottedAndKeptByTheNextApply) {
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageCoperture));
  Click(sheet, element_ids::kAdd);
  // One sheeting over the whole wing gives two parts, which the dialog then works on.
  ASSERT_EQ(project->SheetingParts.GetSize(), 2);
  // Plays the user inside the open dialog: split all, apply, close. Closing with reject after
  // Apply keeps the applied change, as the check on the forced splits shows.
  const auto splitAll = [](CDialSheetingParts& d) {
    Child<QPushButton>(d, CDialSheetingParts::kSplitAllId)->click();
    Child<QPushButton>(d, CDialSheetingParts::kApplyId)->click();
    d.reject();
  };
  ClickAndAnswer<CDialSheetingParts>(sheet, sheeting_ids::kSheetingParts, splitAll);
  const CCopertura& skin = *project->Coperture.GetAt(0);
  EXPECT_EQ(skin.ArrayForcedSplit[0], "A-2, A-3, B-2");
  // The page's working copy was reloaded: applying it keeps the dialog's change.
  Click(sheet, element_ids::kApply);
  EXPECT_EQ(project->Coperture.GetAt(0)->ArrayForcedSplit[0], "A-2, A-3, B-2");
  Click(sheet, element_ids::kUndo);
  // The first undo takes back the page's Apply, the second the dialog's change. The sheeting
  // itself remains, with its split text empty again.
  Click(sheet, element_ids::kUndo);
  EXPECT_EQ(project->Coperture.GetAt(0)->ArrayForcedSplit[0], "") << "the dialog's change was one snapshot";

  // Closed without a change: no snapshot.
  ClickAndAnswer<CDialSheetingParts>(sheet, sheeting_ids::kSheetingParts, [](CDialSheetingParts& d) { d.reject(); });
  // This undo must reach the original Add and empty the list. Had the unchanged dialog left a
  // snapshot, the undo would have used that up and the sheeting would still be there.
  Click(sheet, element_ids::kUndo);
  EXPECT_EQ(project->Coperture.GetSize(), 0);
}

TEST_F(PageWidgetTest, EdgeStrategyGoesIntoTheWorkingCopyOnOkOnly) {
  for (int page : {kPageLE, kPageTE}) {
    SCOPED_TRACE(page);
    CProjectSheet sheet(*project);
    ASSERT_TRUE(sheet.SetActivePage(page));
    // Builds the action for one visit to the dialog. The inner lambda captures by value because it
    // runs after this call has returned, when references to the parameters would dangle.
    const auto pick = [](int radio, bool ok) {
      return [radio, ok](CDialModoInOutTaglio& d) {
        Child<QRadioButton>(d, radio)->click();
        if (ok)
          d.accept();
        else
          d.reject();
      };
    };
    // Mode 1 is confirmed first and mode 3 cancelled afterwards, so a cancelled choice that leaked
    // through would overwrite the confirmed one.
    ClickAndAnswer<CDialModoInOutTaglio>(sheet, edge_ids::kStrategy, pick(CDialModoInOutTaglio::kModeRadios[1], true));
    ClickAndAnswer<CDialModoInOutTaglio>(sheet, edge_ids::kStrategy, pick(CDialModoInOutTaglio::kModeRadios[3], false));
    Click(sheet, element_ids::kAdd);
    // Both branches are cast to the common base because a conditional expression needs one type
    // for its two results. The last item is the edge just added.
    const CEdgeElement& added =
        page == kPageLE ? static_cast<const CEdgeElement&>(*project->LeadingEdges.items.back())
                        : static_cast<const CEdgeElement&>(*project->TrailingEdges.items.back());
    // The mode is stored as a bit, not as the radio's index: radio 1 gives 1 << 1 = 2.
    EXPECT_EQ(added.ModoInOut.Modo, 1 << 1);
  }
}

}  // namespace
}  // namespace wing_wizard
