// The slot wizards driven through their controls, offscreen: a stock slot's
// typed angles and Cancel, a V slot's picked angle with Ctrl held, the
// rounded slots' radius, the sliced flaps' clearances, the 3D preview and
// the entry the aileron slots page calls.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <numbers>

#include "controls/decimal_edits.h"
#include "controls/testing/clipped_texts.h"
#include "wing_editors/child_cad_viewer.h"
#include "wing_editors/tests/ui/editor_controls.h"
#include "wing_editors/tests/slot_editor_wing.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/ui/slot_editors.h"
#include "wing_editors/ui/slot_wizard_dialogs.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

class SlotDialogsTest : public SlotEditorWing {
 protected:
  void TearDown() override { wing_editors::ElementEditorRunner() = [](QDialog& d) { return d.exec(); }; }
  // The slot pieces every station holds.
  int SlotPieces() const {
    int n = 0;
    for (const auto& panel : project->Pannelli.items)
      for (const auto& station : panel->Centine.items)
        for (int side = 0; side < 2; ++side) n += station->Section.SlotPieces[side].GetCount();
    return n;
  }
};

TEST_F(SlotDialogsTest, StockSlotLimitsTypedAnglesAndANewSlotCancelledLeavesTheList) {
  AddSlot(SlotType::Angled);
  const std::string before = SlotsText();
  CDialAileronSlotBase d(*project, static_cast<int>(SlotType::Stock), -1);
  EXPECT_EQ(d.objectName(), "id577");
  EXPECT_EQ(d.windowTitle(), "Wizard to create a Stock aileron slot");
  ASSERT_EQ(project->AileronSlots.GetSize(), 2);
  EXPECT_EQ(Control<QLineEdit>(d, 1106)->text(), "Stock slot");
  // The whole wing: the first station to the last of the last body panel.
  auto* to = Control<QComboBox>(d, 1382);
  EXPECT_EQ(Control<QComboBox>(d, 1381)->currentIndex(), 0);
  EXPECT_EQ(to->currentIndex(), to->count() - 1);
  EXPECT_EQ(Control<QComboBox>(d, 1593)->currentIndex(), 1) << "from the Mean line";
  auto* angle = Control<CEditDouble>(d, 1755);
  for (auto [typed, shown] : {std::pair{75.0, "60.00"}, std::pair{-75.0, "-60.00"}}) {
    angle->SetValue(typed);
    Click(d, 1094);
    EXPECT_EQ(angle->text(), shown);
  }
  EXPECT_GT(SlotPieces(), 0);
  // In the planform the X positions and the combos are red, the Y offsets never.
  ASSERT_EQ(Control<QComboBox>(d, 1373)->currentIndex(), 0);
  d.MarkPickableFields();
  EXPECT_TRUE(Control<CEditDoubleUM>(d, 1594)->GetRedText());
  EXPECT_FALSE(Control<CEditDoubleUM>(d, 1596)->GetRedText());
  Click(d, 2);
  EXPECT_EQ(SlotsText(), before);
}

TEST_F(SlotDialogsTest, EverySlotWizardShowsItsGermanTextsWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  for (SlotType type : {SlotType::Stock, SlotType::VUpperHinged, SlotType::FrontRounded, SlotType::LowerSlicedFlap}) {
    CDialAileronSlotBase d(*project, static_cast<int>(type), -1);
    EXPECT_EQ(controls::testing::ClippedTextsShown(d, d.windowTitle().toStdString()), std::vector<std::string>{});
  }
}

TEST_F(SlotDialogsTest, VSlotAngleDroppedWithCtrlIsWrittenWithoutReapplying) {
  CAileronSlot& slot = AddSlot(SlotType::VUpperHinged);
  slot.TipoRefAngoli = 0;
  const std::string before = SlotsText();
  CDialAileronSlotBase d(*project, static_cast<int>(SlotType::VUpperHinged), 0);
  EXPECT_EQ(Control<QComboBox>(d, 1593, false), nullptr) << "the upper surface is its fixed reference";
  // The root rib is the range's start.
  Control<QComboBox>(d, 1373)->setCurrentIndex(1);
  d.OnFieldFocus(Control(d, 1756));
  CChildCadViewer& viewer = d.ViewerWidget().Viewer();
  EXPECT_EQ(viewer.Input().Kind(), wing_editors::HelpMarkKind::Angle);
  EXPECT_TRUE(Control<CEditDouble>(d, 1756)->GetRedText());
  const int pieces = SlotPieces();
  const double rearBefore = project->AileronSlots.GetAt(0)->RearLowerAngle;
  d.ctrlHeld = [] { return true; };
  viewer.PickedAngle = -60.0 * kDeg;
  d.OnViewerPicked(wing_editors::kValuePicked);
  EXPECT_EQ(Control<CEditDouble>(d, 1756)->text(), "30.00");
  EXPECT_DOUBLE_EQ(project->AileronSlots.GetAt(0)->RearLowerAngle, rearBefore) << "not applied";
  EXPECT_EQ(SlotPieces(), pieces);
  // Without Ctrl the drop applies the slots at once.
  d.ctrlHeld = [] { return false; };
  viewer.PickedAngle = -70.0 * kDeg;
  d.OnViewerPicked(wing_editors::kValuePicked);
  EXPECT_NEAR(project->AileronSlots.GetAt(0)->RearLowerAngle, 20.0 * kDeg, 1e-9);
  Click(d, 2);
  EXPECT_EQ(SlotsText(), before);
}

TEST_F(SlotDialogsTest, RoundedSlotRadiusIsHalfTheDiameterAndOffWhileComputed) {
  CDialAileronSlotBase d(*project, static_cast<int>(SlotType::FrontRounded), -1);
  auto* autoRadius = Control<QCheckBox>(d, 1606);
  ASSERT_TRUE(autoRadius->isChecked());
  EXPECT_FALSE(Control(d, 1923)->isEnabled());
  EXPECT_FALSE(Control(d, 1925)->isEnabled());
  autoRadius->setChecked(false);
  EXPECT_TRUE(Control(d, 1923)->isEnabled());
  Control<CEditDoubleUM>(d, 1923)->SetValue(3.0);
  d.accept();
  const int index = project->AileronSlots.GetSize() - 1;
  EXPECT_DOUBLE_EQ(project->AileronSlots.GetAt(index)->DiameterMM[0], 6.0);
  CDialAileronSlotBase reopened(*project, static_cast<int>(SlotType::FrontRounded), index);
  EXPECT_EQ(Control<CEditDoubleUM>(reopened, 1923)->text(), Control<CEditDoubleUM>(d, 1923)->text());
  EXPECT_DOUBLE_EQ(Control<CEditDoubleUM>(reopened, 1923)->GetValue(), 3.0);
  reopened.reject();
}

TEST_F(SlotDialogsTest, SlicedFlapStoresClearancesAsTypedAndBuildsThe3DPreview) {
  CDialAileronSlotBase d(*project, static_cast<int>(SlotType::LowerSlicedFlap), -1);
  Control<CEditDoubleUM>(d, 1604)->setText("-1.5");
  Control<CEditDoubleUM>(d, 1607)->setText("2");
  Click(d, 1094);
  const CAileronSlot& w = d.Session().Working();
  EXPECT_DOUBLE_EQ(w.yUpperClearanceMM[0], 1.5);
  EXPECT_DOUBLE_EQ(w.yLowerClearanceMM[1], 2.0);
  EXPECT_DOUBLE_EQ(w.RearLowerAngle, 45.0 * kDeg) << "the cutting side's default";
  Click(d, 1374);
  EXPECT_FALSE(project->Get3DScene().parts.items.empty());
  d.accept();
  EXPECT_DOUBLE_EQ(project->AileronSlots.GetAt(0)->yUpperClearanceMM[0], 1.5);
}

TEST_F(SlotDialogsTest, TheEntryOpensTheSlotsOwnTypeAndHandsTheFlagsBackOnOK) {
  AddSlot(SlotType::UpperSlicedFlap);
  int runs = 0;
  QString opened;
  bool acceptIt = true;
  wing_editors::ElementEditorRunner() = [&](QDialog& d) {
    ++runs;
    opened = d.objectName();
    d.findChild<QCheckBox*>(QStringLiteral("id1731"))->setChecked(true);
    static_cast<CElementPreviewDialog&>(d).Options.ShowSpars = 0;
    if (acceptIt) d.accept();
    else d.reject();
    return acceptIt ? QDialog::Accepted : QDialog::Rejected;
  };
  PreviewOptionFlags page;
  page.ShowSpars = 1;
  const std::string before = SlotsText();
  acceptIt = false;
  EXPECT_FALSE(wing_editors::RunSlotWizard(*project, 1, 0, page, nullptr));
  EXPECT_EQ(opened, "id584");
  EXPECT_EQ(page.ShowSpars, 1) << "a cancelled wizard keeps the page's flags";
  EXPECT_EQ(SlotsText(), before);
  acceptIt = true;
  EXPECT_TRUE(wing_editors::RunSlotWizard(*project, 8, 0, page, nullptr));
  EXPECT_EQ(page.ShowSpars, 0);
  EXPECT_EQ(project->AileronSlots.GetAt(0)->KeepHingeYAligned, 1);
  // No dialog for a type or index off the list.
  EXPECT_FALSE(wing_editors::RunSlotWizard(*project, 9, -1, page, nullptr));
  EXPECT_FALSE(wing_editors::RunSlotWizard(*project, 1, 5, page, nullptr));
  project->AileronSlots.GetAt(0)->Tipo = 12;
  EXPECT_FALSE(wing_editors::RunSlotWizard(*project, 1, 0, page, nullptr));
  EXPECT_EQ(runs, 2);
}

}  // namespace
