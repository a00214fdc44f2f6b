// The spar settings dialog and the spar wizards driven through their
// controls, offscreen: typed and picked values, Cancel, the wizards' spars,
// the panels joiner's pairs and Escape while a handle is carried.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "wing_editors/ui/cutting_strategy_entry.h"
#include "controls/testing/clipped_texts.h"

#include <numbers>

#include "controls/decimal_edits.h"
#include "wing_editors/child_cad_viewer.h"
#include "wing_editors/tests/ui/editor_controls.h"
#include "wing_editors/tests/spar_editor_wing.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/ui/spar_dialog.h"
#include "wing_editors/ui/spar_editors.h"
#include "wing_editors/ui/spar_wizard_dialogs.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

class SparDialogsTest : public SparEditorWing {
 protected:
  void TearDown() override {
    wing_editors::SparEditorRunner() = [](QDialog& d) { return d.exec(); };
    wing_editors::InstallCuttingStrategyEditor(nullptr);
  }
};

TEST_F(SparDialogsTest, SetCuttingStrategyOpensTheInstalledDialogOnTheWorkingSpar) {
  AddSpar();
  {
    CDialSingleSpar d(*project, 0);
    EXPECT_FALSE(Control<QAbstractButton>(d, 1760)->isEnabled());  // nothing installed
  }
  int opened = 0;
  wing_editors::InstallCuttingStrategyEditor([&](CModoInOutTaglio& mode, QWidget*) {
    ++opened;
    mode.ApplyResynch = 1;
    return true;
  });
  CDialSingleSpar d(*project, 0);
  ASSERT_TRUE(Control<QAbstractButton>(d, 1760)->isEnabled());
  Click(d, 1760);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(d.Session().Working().ModoInOut.ApplyResynch, 1);
}

TEST_F(SparDialogsTest, TypedValuesAreStoredWithTheirLimitsAndAPickedSweepIsNegated) {
  AddSpar();
  CDialSingleSpar d(*project, 0);
  d.show();
  Control<CEditDoubleUM>(d, 1436)->SetValue(0.2);
  Control<QCheckBox>(d, 1749)->setChecked(true);
  Control<CEditDouble>(d, 1750)->SetValue(75.0);
  Control<QComboBox>(d, 1434)->setCurrentIndex(4);
  Control<CEditDouble>(d, 1442)->SetValue(95.0);
  Click(d, 1094);
  const CSpar& w = d.Session().Working();
  EXPECT_DOUBLE_EQ(w.xSizeMM0, 0.5);
  EXPECT_NEAR(w.SweepAngle, -1.0472, 1e-4);
  EXPECT_DOUBLE_EQ(w.ySizePerc0, 0.9);
  EXPECT_EQ(Control<CEditDouble>(d, 1442)->text(), "90.00");
  EXPECT_EQ(Control<CEditDouble>(d, 1750)->text(), "60.00");

  // A sweep picked in the planform: 30 degrees writes -30.
  ASSERT_EQ(Control<QComboBox>(d, 1373)->currentIndex(), 0);
  d.ctrlHeld = [] { return true; };
  d.OnFieldFocus(Control(d, 1750));
  CChildCadViewer& viewer = d.ViewerWidget().Viewer();
  EXPECT_EQ(viewer.Input().Kind(), wing_editors::HelpMarkKind::Angle);
  viewer.PickedAngle = 30.0 * kDeg;
  d.OnViewerPicked(wing_editors::kValuePicked);
  EXPECT_EQ(Control<CEditDouble>(d, 1750)->text(), "-30.00");

  // "Tapered spar" off: the tip width follows the typed root width, OK stores both equal.
  Control<QComboBox>(d, 1434)->setCurrentIndex(1);
  ASSERT_FALSE(Control<QCheckBox>(d, 1400)->isChecked());
  auto* root = Control<CEditDoubleUM>(d, 1436);
  root->setFocus();
  root->selectAll();
  QTest::keyClicks(root, "12");
  EXPECT_DOUBLE_EQ(Control<CEditDoubleUM>(d, 1437)->GetValue(), 12.0);
  Control<CEditDoubleUM>(d, 1440)->SetValue(3.0);
  d.accept();
  const CSpar& stored = *project->Spars.items[0];
  EXPECT_DOUBLE_EQ(stored.xSizeMM0, 12.0);
  EXPECT_DOUBLE_EQ(stored.xSizeMM1, 12.0);
  EXPECT_DOUBLE_EQ(stored.ySizeMM1, stored.ySizeMM0);
  EXPECT_NEAR(stored.SweepAngle, 30.0 * kDeg, 1e-9);
}

TEST_F(SparDialogsTest, CancelRestoresTheSparAndANewSparLeavesTheListAsItWas) {
  CSpar& spar = AddSpar();
  spar.TipoPosY = 2;
  const std::string before = SparText(spar), list = SparsText();
  {
    CDialSingleSpar d(*project, 0);
    // No sheetings: the inner-sheeting snaps are off and the spar opens on the external shape.
    EXPECT_FALSE(Control(d, 1455)->isEnabled());
    EXPECT_FALSE(Control(d, 1456)->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>(d, 1457)->isChecked());
    Control<QLineEdit>(d, 1106)->setText("Changed");
    Control<CEditDoubleUM>(d, 1436)->SetValue(14.0);
    Click(d, 1094);
    EXPECT_EQ(project->Spars.items[0]->Nome, "Changed");
    Click(d, 2);
  }
  EXPECT_EQ(SparText(*project->Spars.items[0]), before);
  {
    CDialSingleSpar d(*project, -1);
    EXPECT_EQ(project->Spars.GetSize(), 2);
    Click(d, 1094);
    Click(d, 1094);
    Click(d, 2);
  }
  EXPECT_EQ(SparsText(), list);
}

TEST_F(SparDialogsTest, WizardsPreviewTheirSparsAndCancelLeavesBothLists) {
  AddSpar();
  const std::string spars = SparsText(), wizards = WizardsText();
  {
    CDialSparWizard3 d(*project, -1);
    for (int i = 0; i < 3; ++i) {
      Control<CEditDoubleUM>(d, 1436)->SetValue(4.0 + i);
      Click(d, 1094);
    }
    // An aligned row of 3 on both sides.
    EXPECT_EQ(d.Session().Working().IdSpars.GetSize(), 6);
    EXPECT_EQ(project->Spars.GetSize(), 7);
    Click(d, 2);
  }
  EXPECT_EQ(SparsText(), spars);
  EXPECT_EQ(WizardsText(), wizards);
  {
    CDialSparWizard1 d(*project, -1);
    Click(d, 1094);
    ASSERT_EQ(project->Spars.GetSize(), 3);
    const int id = project->SparWizards.items[0]->Id;
    EXPECT_EQ(project->Spars.items[1]->IdWizard, id);
    EXPECT_EQ(project->Spars.items[2]->IdWizard, id);
    // "3D Preview" builds the spars page's scene (no window is installed here).
    Click(d, 1374);
    EXPECT_FALSE(project->Get3DScene().parts.items.empty());
    d.accept();
  }
  ASSERT_EQ(project->SparWizards.GetSize(), 1);
  EXPECT_EQ(project->SparWizards.items[0]->IdSpars.GetSize(), 2);
  {
    CDialSparWizard5 d(*project, -1);
    Control<QComboBox>(d, 1434)->setCurrentIndex(4);
    Control<CEditDouble>(d, 1442)->SetValue(99.0);
    Click(d, 1094);
    EXPECT_DOUBLE_EQ(d.Session().Working().TemplateA.ySizePerc0, 0.95);
    EXPECT_EQ(Control<CEditDouble>(d, 1442)->text(), "95.00");
    Click(d, 2);
  }
  EXPECT_EQ(project->SparWizards.GetSize(), 1);
}

TEST_F(SparDialogsTest, TheSparDialogAndWizardsShowTheirGermanTextsWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  std::vector<std::unique_ptr<QDialog>> dialogs;
  dialogs.push_back(std::make_unique<CDialSingleSpar>(*project, -1));
  dialogs.push_back(std::make_unique<CDialSparWizard1>(*project, -1));
  dialogs.push_back(std::make_unique<CDialSparWizard3>(*project, -1));
  dialogs.push_back(std::make_unique<CDialSparWizard4>(*project, -1));
  dialogs.push_back(std::make_unique<CDialSparWizard5>(*project, -1));
  for (auto& d : dialogs)
    EXPECT_EQ(controls::testing::ClippedTextsShown(*d, d->windowTitle().toStdString()), std::vector<std::string>{});
}

TEST_F(SparDialogsTest, PanelsJoinerNeedsTwoPanelsAndItsPairLeadsTheRange) {
  int runs = 0;
  wing_editors::SparEditorRunner() = [&](QDialog& d) {
    ++runs;
    d.accept();
    return 1;
  };
  PreviewOptionFlags flags;
  {
    // A single body panel: the box and no dialog.
    Build(1);
    EXPECT_FALSE(wing_editors::RunSparWizard(*project, 4, -1, flags, nullptr));
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(env.ui.messages.size(), 1u);
    EXPECT_EQ(env.ui.messages[0].text, "You have only 1 ribbed panel, you cannot apply this Wizard!");
    EXPECT_EQ(project->SparWizards.GetSize(), 0);
  }
  Build(3);
  {
    CDialSparWizard5 d(*project, -1);
    auto* pairs = Control<QComboBox>(d, 1534);
    ASSERT_EQ(pairs->count(), 2);
    EXPECT_EQ(pairs->itemText(0), "Panel 'A' - Panel 'B'");
    EXPECT_EQ(pairs->itemText(1), "Panel 'B' - Panel 'C'");
    pairs->setCurrentIndex(1);
    auto* from = Control<QComboBox>(d, 1381);
    auto* to = Control<QComboBox>(d, 1382);
    for (int i = 0; i < from->count(); ++i) EXPECT_LE(from->itemData(i).toInt() / kStationsPerPanelSlot, 1);
    for (int i = 0; i < to->count(); ++i) EXPECT_EQ(to->itemData(i).toInt() / kStationsPerPanelSlot, 2);
    d.accept();
  }
  ASSERT_EQ(project->SparWizards.GetSize(), 1);
  const CRangeElement stored = project->SparWizards.items[0]->TemplateA;
  EXPECT_EQ(stored.IndPannelloFrom, 1);
  EXPECT_EQ(stored.IndPannelloTo, 2);
  // Reopened and closed with OK: the pair that holds the range, the range kept.
  EXPECT_TRUE(wing_editors::RunSparWizard(*project, 4, 0, flags, nullptr));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(static_cast<const CRangeElement&>(project->SparWizards.items[0]->TemplateA), stored);
}

TEST_F(SparDialogsTest, EscapeWhileAHandleIsCarriedKeepsTheDialogAndPutsTheMarkBack) {
  AddSpar();
  CDialSingleSpar d(*project, 0);
  d.resize(1200, 800);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  Control<QComboBox>(d, 1373)->setCurrentIndex(1);
  d.OnFieldFocus(Control(d, 1412));
  CChildCadViewer& viewer = d.ViewerWidget().Viewer();
  ASSERT_EQ(viewer.Input().Kind(), wing_editors::HelpMarkKind::Point);
  const CPoint2D mark = viewer.Input().P1();
  int x = 0, y = 0;
  viewer.WorldToClient(mark.x, mark.y, x, y);
  viewer.OnMouseMove(x, y, false);
  viewer.OnLButtonDown(x, y);
  viewer.OnLButtonUp(x, y);
  ASSERT_NE(viewer.Input().Carried(), 0);
  viewer.OnMouseMove(x + 40, y + 30, false);
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(viewer.Input().Carried(), 0);
  EXPECT_DOUBLE_EQ(viewer.Input().P1().x, mark.x);
  EXPECT_DOUBLE_EQ(viewer.Input().P1().y, mark.y);
  d.reject();
}

}  // namespace
