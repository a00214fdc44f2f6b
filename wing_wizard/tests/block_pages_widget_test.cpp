// The spars, slots, lightening holes, rib customisation and wing tip pages
// as the project sheet shows them, driven by their controls.

#include <QAbstractButton>
#include <QTest>
#include <QWindow>
#include <QTimer>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "controls/decimal_edits.h"
#include "foam_cutting/wizard_logic.h"
#include "foam_cutting/ui/wizard_dialogs.h"
#include "wing/wing_panel.h"
#include "wing_editors/slot_wizard_logic.h"
#include "wing_editors/spar_dialog_logic.h"
#include "wing_editors/spar_wizard_logic.h"
#include "wing_editors/ui/element_preview_dialog.h"
#include "wing_editors/ui/holes_dialogs.h"
#include "wing/station.h"
#include "wing_wizard/tests/page_widget_fixture.h"
#include "wing_wizard/ui/block_pages.h"
#include "wing_wizard/ui/gallery_pages.h"
#include "wing_wizard/ui/project_sheet.h"

namespace wing_wizard {
namespace {

// Records every request and cancels it. Single spars are logged by index and wizards as 100 +
// type, so one list shows both the kind and the order of calls: -1 is a new spar, 103 a wizard of
// type 3.
class CancellingSparDialogs : public SparPageDialogs {
 public:
  bool RunSingleSpar(CProgetto&, int index, PreviewOptionFlags&) override {
    calls.push_back(index);
    return false;
  }
  bool RunSparWizard(CProgetto&, int type, PreviewOptionFlags&, int) override {
    calls.push_back(100 + type);
    return false;
  }
  std::vector<int> calls;
};

// Runs the element editors' dialogs: OK or Cancel without showing them.
class ScopedEditorAnswer {
 public:
  // The flag is held by reference, so a test can switch from OK to Cancel by changing its own
  // variable. That variable must outlive this object.
  explicit ScopedEditorAnswer(const bool& ok) {
    // The runner is shared by all element editors and captures this object, so it must be replaced
    // before the object is gone; the destructor does that.
    wing_editors::ElementEditorRunner() = [&ok, this](QDialog& d) {
      opened.push_back(d.objectName());
      if (ok) d.accept();
      else d.reject();
      // The dialog never enters its own event loop, so the result code is returned here. Calling
      // accept or reject above still runs the dialog's own handling of OK and Cancel.
      return ok ? QDialog::Accepted : QDialog::Rejected;
    };
  }
  ~ScopedEditorAnswer() {
    // Installs a runner that executes dialogs normally, not the one found at construction, so two
    // of these objects should not be nested.
    wing_editors::ElementEditorRunner() = [](QDialog& d) { return d.exec(); };
  }
  QStringList opened;
};

// Sets substitute dialogs, asks for a spar and a wizard, and expects the calls to reach them while
// the list and the undo button stay as they were.
TEST_F(PageWidgetTest, SparsPageRunsInstalledDialogsInsteadOfTheEditors) {
  ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageSpars));
  auto* gallery = Control<QListWidget>(sheet, spar_ids::kGallery);
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(gallery->count(), 4);

  CancellingSparDialogs dialogs;
  CProgettoPageSpars::SetDialogs(&dialogs);
  // Going to another page and back activates the spars page again with the dialogs already set.
  ASSERT_TRUE(sheet.SetActivePage(kPageTE));
  ASSERT_TRUE(sheet.SetActivePage(kPageSpars));
  Click(sheet, element_ids::kAdd);
  gallery->setCurrentRow(2);
  Click(sheet, spar_ids::kAddWithWizard);
  // Cleared while the local dialogs object still exists, so that neither the sheet nor a later
  // test is left with a pointer to it.
  CProgettoPageSpars::SetDialogs(nullptr);
  EXPECT_EQ(dialogs.calls, (std::vector<int>{-1, 103}));
  EXPECT_EQ(Control<QListWidget>(sheet, element_ids::kList)->count(), 0);
  // Both requests were cancelled, so no snapshot was pushed and there is nothing to undo.
  EXPECT_FALSE(Control<QPushButton>(sheet, element_ids::kUndo)->isEnabled());
}

// The spar editor the spars page opens, typed and left as a user does.
TEST_F(PageWidgetTest, SparEditorRefusesValuesBeyondItsFieldsRanges) {
  ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageSpars));
  // The check types into fields and leaves them, which depends on keyboard focus and so on a
  // visible window.
  sheet.show();
  auto* add = Control<QAbstractButton>(sheet, element_ids::kAdd);
  ASSERT_NE(add, nullptr);
  // The helper is given the button and not the dialog, since the dialog exists only after the
  // button has been pressed.
  field_range_road::ExpectDialogRangesHold(*add, wing_editors::SparDialogRanges(), env.ui);
}

// The four spar wizards the spars page opens, typed and left as a user does.
TEST_F(PageWidgetTest, SparWizardsRefuseValuesBeyondTheirFieldsRanges) {
  ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageSpars));
  sheet.show();
  auto* gallery = Control<QListWidget>(sheet, spar_ids::kGallery);
  ASSERT_NE(gallery, nullptr);
  ASSERT_EQ(gallery->count(), 4);
  auto* add = Control<QAbstractButton>(sheet, spar_ids::kAddWithWizard);
  ASSERT_NE(add, nullptr);
  // Gallery row 0 opens wizard type 1, so the ranges are looked up with row + 1.
  for (int row = 0; row < gallery->count(); ++row) {
    SCOPED_TRACE("wizard " + std::to_string(row + 1));
    gallery->setCurrentRow(row);
    const auto ranges = wing_editors::SparWizardRanges(static_cast<SparWizardType>(row + 1));
    // An empty list of ranges would let the check pass without testing a single field.
    ASSERT_FALSE(ranges.empty());
    field_range_road::ExpectDialogRangesHold(*add, ranges, env.ui);
  }

  // The D-box's root width is mirrored to the lower spar while typed; a
  // refused width takes its mirror back with it.
  gallery->setCurrentRow(0);
  // Set inside the callback and checked after the click, so the test fails if the callback never
  // found the dialog.
  bool typed = false;
  // The click further down blocks in the modal dialog's event loop. The callback therefore has to
  // be queued first, and it runs from inside that loop, when the dialog is the active modal
  // widget.
  QTimer::singleShot(0, add, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    typed = true;
    // Typing and leaving a field rely on focus changes, so the callback waits until the dialog
    // really is the active window.
    dialog->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }));
    auto* upper = Child<QLineEdit>(*dialog, wing_editors::wizard_ids::kDbUpW0);
    auto* lower = Child<QLineEdit>(*dialog, wing_editors::wizard_ids::kDbLoW0);
    auto* name = Child<QLineEdit>(*dialog, wing_editors::wizard_ids::kName);
    ASSERT_TRUE(upper && lower && name);
    const QString before = lower->text();
    // The width of 1001 is refused and the upper field returns to its earlier text. Comparing it
    // with the lower field's text relies on both starting out equal.
    EXPECT_EQ(field_range_road::TypeAndLeave(*upper, *name, QStringLiteral("1001")), before);
    EXPECT_EQ(lower->text(), before);
    // An accepted width must reach the mirror too; without this step a mirror that never changed
    // would pass the refusal check.
    EXPECT_EQ(field_range_road::TypeAndLeave(*upper, *name, QStringLiteral("12")).toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(lower->text().toDouble(), 12.0);
    // Ends the dialog's event loop, which lets the blocked click return.
    dialog->reject();
  });
  add->click();
  EXPECT_TRUE(typed);
}

// Adds a spar and a wizard with OK, then cancels another spar, and uses a single undo to tell
// whether the cancel left a snapshot.
TEST_F(PageWidgetTest, SparsPageAddsThroughTheSparEditorsAndSnapshotsOnlyAnOk) {
  ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageSpars));
  bool ok = true;
  ScopedEditorAnswer answer(ok);
  Click(sheet, element_ids::kAdd);
  EXPECT_EQ(project->Spars.GetSize(), 1);
  // Row 1 of the gallery stands for type 2, which the new wizard must carry.
  Control<QListWidget>(sheet, spar_ids::kGallery)->setCurrentRow(1);
  Click(sheet, spar_ids::kAddWithWizard);
  ASSERT_EQ(project->SparWizards.GetSize(), 1);
  EXPECT_EQ(project->SparWizards.items[0]->Tipo, 2);
  EXPECT_EQ(answer.opened.size(), 2);
  EXPECT_EQ(Control<QListWidget>(sheet, element_ids::kList)->count(), 2);  // the spar and the wizard

  // The answer object refers to this variable, so from here on the editors are cancelled.
  ok = false;
  Click(sheet, element_ids::kAdd);
  EXPECT_EQ(answer.opened.size(), 3);
  // One step back must remove the wizard. Had the cancelled dialog pushed a snapshot, this undo
  // would only have returned to the state that still holds the wizard.
  Click(sheet, element_ids::kUndo);
  EXPECT_EQ(project->SparWizards.GetSize(), 0) << "the cancelled dialog took no snapshot";
}

// The slot wizard of each of the eight types the slots page opens, typed and
// left as a user does.
TEST_F(PageWidgetTest, SlotWizardsRefuseValuesBeyondTheirFieldsRanges) {
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageAileronSlots));
  sheet.show();
  // The slots page uses the same gallery and add button ids as the spars page.
  auto* gallery = Control<QListWidget>(sheet, spar_ids::kGallery);
  ASSERT_NE(gallery, nullptr);
  auto* add = Control<QAbstractButton>(sheet, spar_ids::kAddWithWizard);
  ASSERT_NE(add, nullptr);
  for (int row = 0; row < gallery->count(); ++row) {
    SCOPED_TRACE("slot type " + std::to_string(row + 1));
    // Slot types start at 1, and the variant found for the type decides which fields and ranges
    // apply.
    const wing_editors::SlotVariant* variant = wing_editors::SlotVariantOf(row + 1);
    ASSERT_NE(variant, nullptr);
    gallery->setCurrentRow(row);
    field_range_road::ExpectDialogRangesHold(*add, wing_editors::SlotWizardRanges(*variant), env.ui);
  }
}

// Covers removing all slots and undoing it, adding with no gallery row selected, and a cancelled
// modify, on a project that starts with one slot.
TEST_F(PageWidgetTest, SlotsPageRunsTheSlotWizardsAndRemovesAll) {
  CAileronSlot* slot = project->AileronSlots.AddNew();
  slot->ApplyTypeDefaults(*project);
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageAileronSlots));
  EXPECT_EQ(Control<QListWidget>(sheet, spar_ids::kGallery)->count(), 8);
  ASSERT_EQ(Control<QListWidget>(sheet, element_ids::kList)->count(), 1);
  // Queued before the click because Remove all asks for confirmation first.
  env.ui.answers = {platform::Answer::Yes};
  Click(sheet, element_ids::kRemoveAll);
  EXPECT_EQ(project->AileronSlots.GetSize(), 0);
  EXPECT_EQ(Control<QListWidget>(sheet, element_ids::kList)->count(), 0);
  Click(sheet, element_ids::kUndo);
  EXPECT_EQ(project->AileronSlots.GetSize(), 1);

  // No wizard row: the stock slot's wizard; OK adds a row and a snapshot.
  bool ok = true;
  // The editors run through this answer from here on; the confirmation question above went through
  // env.ui instead.
  ScopedEditorAnswer answer(ok);
  Control<QListWidget>(sheet, spar_ids::kGallery)->setCurrentRow(-1);
  Click(sheet, spar_ids::kAddWithWizard);
  // One slot came back with the undo and the wizard added the other, so the new slot is at index
  // 1.
  ASSERT_EQ(project->AileronSlots.GetSize(), 2);
  EXPECT_EQ(project->AileronSlots.GetAt(1)->Tipo, 1);
  EXPECT_EQ(Control<QListWidget>(sheet, element_ids::kList)->count(), 2);
  // A cancelled modify takes no snapshot: one undo removes the added slot.
  ok = false;
  Control<QListWidget>(sheet, element_ids::kList)->setCurrentRow(1);
  Click(sheet, element_ids::kApply);
  EXPECT_EQ(answer.opened.size(), 2);
  // If the cancelled modify had pushed a snapshot, this undo would leave two slots.
  Click(sheet, element_ids::kUndo);
  EXPECT_EQ(project->AileronSlots.GetSize(), 1);
}

// Enters a percentage above the limit, applies the rule to all blocks, and checks both the
// corrected field and that undo clears the AUTO mark.
TEST_F(PageWidgetTest, HolesPageAppliesTheRuleToAllBlocksAndUndoes) {
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageAlleggRibs));
  EXPECT_EQ(Control<QListWidget>(sheet, element_ids::kList)->count(), project->Blocchi.GetSize());
  auto* percent = Control<CEditDouble>(sheet, 1624);
  ASSERT_NE(percent, nullptr);
  percent->SetValue(50.0, 2);
  Click(sheet, 1628);
  // The typed 50 is limited to 30, and the field must show the value in use and not the one typed.
  EXPECT_DOUBLE_EQ(percent->GetValue(), 30.0);
  EXPECT_EQ(BlockFaceHoles(*project->Blocchi.GetAt(0), 0)->AUTO, 1);
  Click(sheet, element_ids::kUndo);
  EXPECT_EQ(BlockFaceHoles(*project->Blocchi.GetAt(0), 0)->AUTO, 0);
}

// Follows two choices from their dialogs into the project: the block strategy into the blocks, and
// the entry and exit mode into both the holes and the cuts made from them.
TEST_F(PageWidgetTest, HolesPageStrategiesReachTheBlocksAndHolesOnOk) {
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageAlleggRibs));
  ASSERT_GE(project->Blocchi.GetSize(), 2);
  // The rule is applied first because the mode checks below need existing holes.
  Click(sheet, 1628);
  ASSERT_GT(BlockFaceHoles(*project->Blocchi.GetAt(1), 1)->holes.GetSize(), 0);

  // Held by value, so it keeps the old strategy for the comparison after the undos.
  const CCuttingStrategy before = project->Blocchi.GetAt(0)->GetRootStationStrategy();
  CCuttingStrategy chosen;
  ClickAndAnswer<CDialBlockCuttingStrategy>(sheet, 1790, [&chosen](CDialBlockCuttingStrategy& d) {
    Child<QCheckBox>(d, CDialBlockCuttingStrategy::kOptimise)->click();
    d.accept();
    // Read after accept, so that it is the strategy the dialog closed with.
    chosen = d.Strategy;
  });
  // If the checkbox had changed nothing, the loop below would prove nothing.
  ASSERT_NE(chosen, before);
  for (const auto& block : project->Blocchi.items) EXPECT_EQ(block->GetRootStationStrategy(), chosen);

  const auto pick = [](int radio) {
    // The radio index is captured by value because the returned function runs after pick has
    // ended.
    return [radio](CDialModoInOutTaglio& d) {
      Child<QRadioButton>(d, CDialModoInOutTaglio::kModeRadios[radio])->click();
      d.accept();
    };
  };
  ClickAndAnswer<CDialModoInOutTaglio>(sheet, 1792, pick(1));
  // Counts the cuts checked in the loop; if there were none, the comparison inside it would never
  // run and the test would still pass.
  int holeCuts = 0;
  for (const auto& block : project->Blocchi.items) {
    // The mode is stored as a bit: radio 1 gives 1 << 1, which is 2. The root and tip faces of
    // each block are checked.
    for (int side = 0; side < 2; ++side)
      for (const auto& hole : BlockFaceHoles(*block, side)->holes.items) EXPECT_EQ(hole->InOut.Modo, 1 << 1);
    // The cuts already made from the holes are what the foam cutting takes.
    for (const auto& cut : block->Tagli.items)
      if (cut->Kind == CutKind::LighteningHole) {
        ++holeCuts;
        EXPECT_EQ(cut->Modo.Modo, 1 << 1);
      }
  }
  EXPECT_GT(holeCuts, 0);
  // The record for new holes keeps its own result and changes no hole.
  ClickAndAnswer<CDialModoInOutTaglio>(sheet, 1795, pick(4));
  // Radio 4 was chosen for new holes, yet the existing hole must keep the value 2 it got from
  // radio 1.
  EXPECT_EQ(BlockFaceHoles(*project->Blocchi.GetAt(0), 0)->holes.items[0]->InOut.Modo, 1 << 1);
  // Opened again, the dialog for existing holes starts from the choice last made for new holes,
  // radio 4, although the holes still carry radio 1. It is rejected so that the holes keep their
  // mode.
  ClickAndAnswer<CDialModoInOutTaglio>(sheet, 1792, [](CDialModoInOutTaglio& d) {
    EXPECT_TRUE(Child<QRadioButton>(d, CDialModoInOutTaglio::kModeRadios[4])->isChecked());
    d.reject();
  });
  // Three steps reach back past the strategy change, so the first block must have its earlier
  // strategy again.
  Click(sheet, element_ids::kUndo);
  Click(sheet, element_ids::kUndo);
  Click(sheet, element_ids::kUndo);
  EXPECT_EQ(project->Blocchi.GetAt(0)->GetRootStationStrategy(), before) << "one snapshot each";
}

// The planform view of the holes and rib customisation pages marks the
// block that the list selects, and only that one, in the layer "BLOCKS".
TEST_F(PageWidgetTest, BlockPagesMarkTheSelectedBlockInThePlanform) {
  ASSERT_GE(project->Blocchi.GetSize(), 3);
  // Collects the curves afresh at each call, as selecting a row may redraw the view. The pointers
  // should not be kept beyond one check.
  const auto blocksLayer = [&] {
    CQvxCurves& main = *project->GetMainDrawing()->GetCollection();
    const int layer = main.GetLayers()->FindByName("BLOCKS");
    std::vector<const CQvxCurve*> found;
    for (int i = 0; i < main.GetCount(); ++i)
      if (main.GetAt(i)->GetLayer() == layer) found.push_back(main.GetAt(i));
    return found;
  };
  const auto expectMarked = [&](int block) {
    const auto drawn = blocksLayer();
    // Exactly one region shows both that the selected block is marked and that no earlier mark was
    // left behind.
    ASSERT_EQ(drawn.size(), 1u) << block;
    EXPECT_EQ(drawn[0]->GetKind(), drawing::kKindRegion);
    EXPECT_EQ(drawn[0]->GetRegionFillColor(), 1);
    EXPECT_EQ(drawn[0]->GetRegionTransparency(), 75);
    // The region's left edge must lie at the span position of the block's root section, moved by
    // the offset of the image in the drawing. This ties the mark to the right block.
    const double x0 = project->Blocchi.GetAt(block)->GetSection(0)->GetSpanPosition(false);
    EXPECT_NEAR(drawn[0]->GetExtents().left, x0 + project->Punto1ImmagineMM.x, 1e-9) << block;
  };
  const auto clickRow = [&](CProjectSheet& sheet, int row) {
    auto* list = Control<QListWidget>(sheet, element_ids::kList);
    ASSERT_NE(list, nullptr);
    // The item rectangle is in viewport coordinates, and a list view takes its mouse events there,
    // so the click is sent to the viewport and not to the list.
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  };
  {
    // This sheet lives in its own scope and is destroyed before the second one is made on the same
    // project.
    CProjectSheet sheet(*project);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(kPageAlleggRibs));
    clickRow(sheet, 2);
    expectMarked(2);
  }
  {
    CProjectSheet sheet(*project);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(kPageRibCustomization));
    clickRow(sheet, 3);  // the tip face of the second block
    // The list has two rows per block, so row 3 belongs to block 3 / 2 = 1.
    expectMarked(1);
  }
}

// Opens the manual hole editor twice on holes made by the rule. Cancel must leave them automatic;
// OK must end that for both faces even though nothing was edited.
TEST_F(PageWidgetTest, HolesPageManualEditingEndsTheRulesHolesOnOk) {
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageAlleggRibs));
  Click(sheet, 1628);
  const CBlocco& first = *project->Blocchi.GetAt(0);
  ASSERT_EQ(BlockFaceHoles(first, 0)->AUTO, 1);
  ClickAndAnswer(sheet, 1627, [](QDialog& d) { d.reject(); });
  EXPECT_EQ(BlockFaceHoles(first, 0)->AUTO, 1);
  ClickAndAnswer(sheet, 1627, [](QDialog& d) { d.accept(); });
  EXPECT_EQ(BlockFaceHoles(first, 0)->AUTO, 0);
  EXPECT_EQ(BlockFaceHoles(first, 1)->AUTO, 0);
  // The accepted dialog took a snapshot, so a single undo makes the holes automatic again.
  Click(sheet, element_ids::kUndo);
  EXPECT_EQ(BlockFaceHoles(first, 0)->AUTO, 1);
}

TEST_F(PageWidgetTest, WingTipPageEditsTheWingTipsHoles) {
  // Turns the second panel into the wing tip before the sheet is made, so the page finds one when
  // it opens.
  Panel(1).IS_WINGTIP = 1;
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageWingTip));
  // The concrete page type is needed for IsChanged at the end; the cast also shows that the right
  // page is active.
  auto* page = dynamic_cast<CProgettoPageWingTip*>(sheet.GetActivePage());
  ASSERT_NE(page, nullptr);
  // Works through the dialog's own buttons instead of calling accept, so adding the hole and
  // storing it on closing are both exercised.
  ClickAndAnswer(sheet, 1627, [](QDialog& d) {
    Child<QPushButton>(d, 1105)->click();
    Child<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(Panel(1).WingTipAlleggs.GetSize(), 1);
  EXPECT_TRUE(page->IsChanged());
}

// Every numeric field of the lightening holes, rib customisation and wing tip
// pages, typed and left as a user does.
TEST_F(PageWidgetTest, BlockPagesRefuseValuesBeyondTheirFieldsRanges) {
  // The member elsewhere names a control on the same page that the helper can use to leave a
  // field, since a range is checked when the field is left.
  struct Case {
    int page;
    const std::vector<platform::FieldRange>& ranges;
    int elsewhere;
  } cases[] = {
      {kPageAlleggRibs, HolesPageRanges(), element_ids::kList},
      {kPageRibCustomization, RibCustomizationRanges(), element_ids::kList},
      {kPageWingTip, WingTipPageRanges(), 1744},  // "Apply settings"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    // Each page gets a new sheet, so values typed on one page cannot affect the next.
    CProjectSheet sheet(*project);
    ASSERT_TRUE(sheet.SetActivePage(c.page));
    ExpectPageRangesHold(sheet, c.elsewhere, c.ranges);
  }
}

// The block strategy dialogs the lightening holes page opens, typed and left
// as a user does: the block's strategy and its four customisations, and a
// hole's entry and exit.
TEST_F(PageWidgetTest, HolesPageStrategyDialogsRefuseValuesBeyondTheirFieldsRanges) {
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageAlleggRibs));
  sheet.show();
  // Gives the blocks holes before the hole strategy dialog is opened at the end.
  Click(sheet, 1628);
  struct Case {
    int button;
    const std::vector<platform::FieldRange>& ranges;
  } subDialogs[] = {
      {CDialBlockCuttingStrategy::kLengthenButton, foam_wizard::LengtheningRanges()},
      {CDialBlockCuttingStrategy::kXCutButton, foam_wizard::XCutRanges()},
      {CDialBlockCuttingStrategy::kShapingButton, foam_wizard::ShapingCutRanges()},
      {CDialBlockCuttingStrategy::kPlacementButton, foam_wizard::BlockPlacementRanges()},
  };
  // The four customisation dialogs are opened from within the strategy dialog, so their checks run
  // while it is still open.
  ClickAndAnswer<CDialBlockCuttingStrategy>(sheet, 1790, [&](CDialBlockCuttingStrategy& d) {
    for (const Case& c : subDialogs) {
      SCOPED_TRACE("button " + std::to_string(c.button));
      auto* opener = Child<QAbstractButton>(d, c.button);
      ASSERT_NE(opener, nullptr);
      opener->setEnabled(true);  // the strategy enables each by its choice
      field_range_road::ExpectDialogRangesHold(*opener, c.ranges, env.ui);
    }
    // Cancelled, so the values tried in the dialogs do not end up as the blocks' strategy.
    d.reject();
  });
  auto* holeStrategy = Control<QAbstractButton>(sheet, 1792);
  ASSERT_NE(holeStrategy, nullptr);
  // The entry and exit dialog opens straight from the page, so it is checked outside the strategy
  // dialog.
  field_range_road::ExpectDialogRangesHold(*holeStrategy, foam_wizard::EntryExitRanges(), env.ui);
}

// The hole editors of a block (lightening holes page) and of the wing tip
// (wing tip page), typed and left as a user does.
TEST_F(PageWidgetTest, HoleEditorsRefuseValuesBeyondTheirFieldsRanges) {
  {
    CProjectSheet sheet(*project);
    ASSERT_TRUE(sheet.SetActivePage(kPageAlleggRibs));
    sheet.show();
    // Holes are made first, so the editor has something to open on.
    Click(sheet, 1628);
    auto* manual = Control<QAbstractButton>(sheet, 1627);
    ASSERT_NE(manual, nullptr);
    field_range_road::ExpectDialogRangesHold(*manual, CDialBlockHoles::FieldRanges(), env.ui);
  }
  // Changed after the first sheet has been destroyed and before the next is built, so no open page
  // sees the panel change its kind.
  Panel(1).IS_WINGTIP = 1;
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageWingTip));
  sheet.show();
  auto* manual = Control<QAbstractButton>(sheet, 1627);
  ASSERT_NE(manual, nullptr);
  // This button is disabled when there is no wing tip, and a click on it would then open nothing.
  ASSERT_TRUE(manual->isEnabled());
  field_range_road::ExpectDialogRangesHold(*manual, CDialHoles::FieldRanges(), env.ui);
}

// Clears one checkbox and types a thickness of 0, then checks that applying to all ribs stores the
// choice and raises the thickness to its least value.
TEST_F(PageWidgetTest, RibPageAppliesToAllRibs) {
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageRibCustomization));
  auto* rows = Control<QListWidget>(sheet, element_ids::kList);
  ASSERT_EQ(rows->count(), 2 * project->Blocchi.GetSize());
  Control<QCheckBox>(sheet, 1283)->setChecked(false);
  auto* thickness = Control<CEditDoubleUM>(sheet, 1394);
  thickness->SetValue(0.0);
  Click(sheet, 1869);
  // The root station of the first panel has its block on side 1, so that is the side to look at.
  EXPECT_EQ(Station(0, 0).Customization[1].APPLY_LE, 0);
  EXPECT_DOUBLE_EQ(Station(0, 0).SpessoreMM[1], kMinRibThicknessMM);
  EXPECT_EQ(Control<QTreeWidget>(sheet, 2077)->topLevelItemCount(), 0);
}

// Types values below their least on a wing without a wing tip. The project must get the corrected
// values, and the field must show them again.
TEST_F(PageWidgetTest, WingTipPageStoresTheLeastsAndShowsThemAgain) {
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageWingTip));
  EXPECT_FALSE(Control<QPushButton>(sheet, element_ids::kRedo)->isEnabled());  // "<- Apply": no wing tip
  EXPECT_FALSE(Control<QPushButton>(sheet, 1627)->isEnabled());
  Control<CEditDouble>(sheet, 1740)->SetValue(1.0, 2);
  Control<QCheckBox>(sheet, 1730)->click();
  Control<CEditDoubleUM>(sheet, 1747)->SetValue(5.0);
  Click(sheet, 1744);
  // The typed 1 percent is raised to 5 and stored as the fraction 0.05; the field then reads
  // "5.00".
  EXPECT_DOUBLE_EQ(project->NTUpperHeightPerc, 0.05);
  EXPECT_EQ(Control<QLineEdit>(sheet, 1740)->text(), "5.00");
  EXPECT_DOUBLE_EQ(project->SpaceInterpoledMM, 10.0);

  // The upper height's spin: at its least nothing moves, up applies at once.
  QWidget* spin = Control<QWidget>(sheet, 1652);
  ASSERT_NE(spin, nullptr);
  // The height is already at its least of 5 percent, so stepping down must leave the project's
  // value alone.
  spin->findChild<QToolButton*>(QStringLiteral("down"))->click();
  EXPECT_DOUBLE_EQ(project->NTUpperHeightPerc, 0.05);
  // One step up is one percent, from 0.05 to 0.06, and it reaches the project without a click on
  // the apply button.
  spin->findChild<QToolButton*>(QStringLiteral("up"))->click();
  EXPECT_DOUBLE_EQ(project->NTUpperHeightPerc, 0.06);
}

}  // namespace
}  // namespace wing_wizard
