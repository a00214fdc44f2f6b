// The spars, slots, lightening holes, rib customisation and wing tip pages
// as the project sheet shows them, driven by their controls.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "controls/decimal_edits.h"
#include "wing/station.h"
#include "wing_wizard/tests/page_widget_fixture.h"
#include "wing_wizard/ui/block_pages.h"
#include "wing_wizard/ui/gallery_pages.h"
#include "wing_wizard/ui/project_sheet.h"

namespace wing_wizard {
namespace {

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

TEST_F(PageWidgetTest, SparsPageRunsItsDialogsOnlyWhenInstalled) {
  ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageSpars));
  EXPECT_FALSE(Control<QPushButton>(sheet, element_ids::kAdd)->isEnabled());
  auto* gallery = Control<QListWidget>(sheet, spar_ids::kGallery);
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(gallery->count(), 4);

  CancellingSparDialogs dialogs;
  CProgettoPageSpars::SetDialogs(&dialogs);
  ASSERT_TRUE(sheet.SetActivePage(kPageTE));
  ASSERT_TRUE(sheet.SetActivePage(kPageSpars));
  Click(sheet, element_ids::kAdd);
  gallery->setCurrentRow(2);
  Click(sheet, spar_ids::kAddWithWizard);
  CProgettoPageSpars::SetDialogs(nullptr);
  EXPECT_EQ(dialogs.calls, (std::vector<int>{-1, 103}));
  EXPECT_EQ(Control<QListWidget>(sheet, element_ids::kList)->count(), 0);
  EXPECT_FALSE(Control<QPushButton>(sheet, element_ids::kUndo)->isEnabled());
}

TEST_F(PageWidgetTest, SlotsPageWaitsForItsWizardsAndRemovesAll) {
  CAileronSlot* slot = project->AileronSlots.AddNew();
  slot->ApplyTypeDefaults(*project);
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageAileronSlots));
  EXPECT_FALSE(Control<QPushButton>(sheet, spar_ids::kAddWithWizard)->isEnabled());
  EXPECT_EQ(Control<QListWidget>(sheet, spar_ids::kGallery)->count(), 8);
  ASSERT_EQ(Control<QListWidget>(sheet, element_ids::kList)->count(), 1);
  env.ui.answers = {platform::Answer::Yes};
  Click(sheet, element_ids::kRemoveAll);
  EXPECT_EQ(project->AileronSlots.GetSize(), 0);
  EXPECT_EQ(Control<QListWidget>(sheet, element_ids::kList)->count(), 0);
  Click(sheet, element_ids::kUndo);
  EXPECT_EQ(project->AileronSlots.GetSize(), 1);
}

TEST_F(PageWidgetTest, HolesPageAppliesTheRuleToAllBlocksAndUndoes) {
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageAlleggRibs));
  EXPECT_EQ(Control<QListWidget>(sheet, element_ids::kList)->count(), project->Blocchi.GetSize());
  EXPECT_FALSE(Control<QPushButton>(sheet, 1627)->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(sheet, 1790)->isEnabled());
  auto* percent = Control<CEditDouble>(sheet, 1624);
  ASSERT_NE(percent, nullptr);
  percent->SetValue(50.0, 2);
  Click(sheet, 1628);
  EXPECT_DOUBLE_EQ(percent->GetValue(), 30.0);
  EXPECT_EQ(BlockFaceHoles(*project->Blocchi.GetAt(0), 0)->AUTO, 1);
  Click(sheet, element_ids::kUndo);
  EXPECT_EQ(BlockFaceHoles(*project->Blocchi.GetAt(0), 0)->AUTO, 0);
}

TEST_F(PageWidgetTest, RibPageAppliesToAllRibs) {
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageRibCustomization));
  auto* rows = Control<QListWidget>(sheet, element_ids::kList);
  ASSERT_EQ(rows->count(), 2 * project->Blocchi.GetSize());
  Control<QCheckBox>(sheet, 1283)->setChecked(false);
  auto* thickness = Control<CEditDoubleUM>(sheet, 1394);
  thickness->SetValue(0.0);
  Click(sheet, 1869);
  EXPECT_EQ(Station(0, 0).Customization[1].APPLY_LE, 0);
  EXPECT_DOUBLE_EQ(Station(0, 0).SpessoreMM[1], kMinRibThicknessMM);
  EXPECT_EQ(Control<QTreeWidget>(sheet, 2077)->topLevelItemCount(), 0);
}

TEST_F(PageWidgetTest, WingTipPageStoresTheLeastsAndShowsThemAgain) {
  CProjectSheet sheet(*project);
  ASSERT_TRUE(sheet.SetActivePage(kPageWingTip));
  EXPECT_FALSE(Control<QPushButton>(sheet, element_ids::kRedo)->isEnabled());  // "<- Apply": no wing tip
  Control<CEditDouble>(sheet, 1740)->SetValue(1.0, 2);
  Control<QCheckBox>(sheet, 1730)->click();
  Control<CEditDoubleUM>(sheet, 1747)->SetValue(5.0);
  Click(sheet, 1744);
  EXPECT_DOUBLE_EQ(project->NTUpperHeightPerc, 0.05);
  EXPECT_EQ(Control<QLineEdit>(sheet, 1740)->text(), "5.00");
  EXPECT_DOUBLE_EQ(project->SpaceInterpoledMM, 10.0);

  // The upper height's spin: at its least nothing moves, up applies at once.
  QWidget* spin = Control<QWidget>(sheet, 1652);
  ASSERT_NE(spin, nullptr);
  spin->findChild<QToolButton*>(QStringLiteral("down"))->click();
  EXPECT_DOUBLE_EQ(project->NTUpperHeightPerc, 0.05);
  spin->findChild<QToolButton*>(QStringLiteral("up"))->click();
  EXPECT_DOUBLE_EQ(project->NTUpperHeightPerc, 0.06);
}

}  // namespace
}  // namespace wing_wizard
