// The weight dialog on a built two-panel wing: which parts it weighs, how
// often the full wing counts each, and its report lines in both units.

#include "wing_editors/ui/weight_dialog.h"
#include "controls/testing/clipped_texts.h"

#include <QPushButton>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include "drawing/tests/plan_picture.h"

#include "controls/testing/shipped_help.h"
#include "controls/check_trees.h"
#include "platform/string_ids.h"
#include "platform/units_of_measure.h"
#include "wing_editors/weight_logic.h"
#include "wing_geometry/sheeting.h"
#include "wing_geometry/spar.h"
#include "project/tests/element_wing_fixture.h"

namespace {

using wing_editors::WeightGroupCode;

// Checks the weight dialog and the logic below it against each other on a small wing whose only
// weight is in its spars. The fixture adds two equal spars, one spanning both halves and one
// repeated per half, and a skin on the upper side. BuildWeightParts lists the parts,
// ComputeWeights fills in their weights and returns the total, and the dialog's lines must show
// the same numbers. Materials made here weigh by volume, so a weight is the given density times
// the part's volume.
CMaterial PerVolume(int id, double gramsPerDm3) {
  CMaterial m;
  m.Id = id;
  m.Nome = "Test " + std::to_string(id);
  m.TipoPeso = 1;
  m.Peso = gramsPerDm3;
  return m;
}

class WeightTest : public ElementWingTest {
 protected:
  void SetUp() override {
    ElementWingTest::SetUp();
    ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
    // The order matters: the tests expect the spar for both halves at index 0 and the one for each
    // half at index 1. Their materials get the ids 901 and 900 with the same density.
    for (int lr : {1, 0}) {
      CSpar& spar = *project->Spars.AddNew();
      SpanWholeWing(spar);
      spar.Nome = lr ? "Both halves" : "Each half";
      spar.LEFT_AND_RIGHT = lr;
      spar.Material = PerVolume(900 + lr, 1000.0);
    }
    ASSERT_TRUE(project->Spars.ApplyAll(false));
    CCopertura& sheeting = *project->Coperture.AddNew();
    SpanWholeWing(sheeting);
    sheeting.Nome = "Skin";
    // Leaves out the lower side, so the sheeting yields a single part, "Skin Upper".
    sheeting.APPLICA_SOTTO = 0;
    // Panels and sheetings weigh nothing here, so the totals are the spars'.
    for (CMaterial& m : project->DefaultMaterials) m = PerVolume(-1, 0.0);
    // A panel can carry a material of its own, so clearing the group defaults alone would not be
    // enough.
    for (auto& panel : project->Pannelli.items) panel->Materiale = CMaterial();
  }
};

TEST_F(WeightTest, ALeftAndRightSparCountsOnceAndEveryOtherPartTwice) {
  auto parts = wing_editors::BuildWeightParts(*project);
  const auto spars = wing_editors::PartsOfGroup(parts, WeightGroupCode::Spars);
  ASSERT_EQ(spars.size(), 2u);
  // Also writes the weight into each part's item, so it has to run before the weights are read.
  const double total = wing_editors::ComputeWeights(parts);
  const double both = spars[0]->item->weight, each = spars[1]->item->weight;
  ASSERT_GT(both, 0.0);
  EXPECT_NEAR(both, each, 1e-9);  // the same spar, once per wing or once per half
  EXPECT_EQ(spars[0]->copies, 1);
  EXPECT_EQ(spars[1]->copies, 2);
  // With equal weights the total is 1 + 2 = 3 times one spar; other parts add nothing.
  EXPECT_NEAR(total, both + 2 * each, 1e-9);
  for (const auto& p : parts) {
    if (p.group != WeightGroupCode::Spars) {
      EXPECT_EQ(p.copies, 2) << p.item->name;
    }
  }

  const auto sheetings = wing_editors::PartsOfGroup(parts, WeightGroupCode::Sheetings);
  ASSERT_EQ(sheetings.size(), 1u);
  EXPECT_EQ(sheetings[0]->item->name, "Skin Upper");
  // One part for each panel of the half wing; the other half comes in through the copies.
  EXPECT_EQ(wing_editors::PartsOfGroup(parts, WeightGroupCode::Panels).size(), 2u);
}

TEST_F(WeightTest, DialogReportsTotalsInGramsAndOunces) {
  for (int unit : {0, 1}) {
    SCOPED_TRACE(unit);
    // Set before the dialog is built and put back at the end of each round, so the second unit
    // starts clean.
    ScopedProgramUnits units(CUnitsOfMeasure::WithCode(unit));
    int prepared = 0;
    // Counts how often the dialog asks for the layers to be prepared, which must stay at 1 through
    // the whole round.
    CDialWeight dialog(*project, [&](CProgetto&, const PreviewOptionFlags&) { ++prepared; });
    EXPECT_EQ(prepared, 1);  // the main drawing's layers, before its first preview
    EXPECT_EQ(dialog.Tree()->topLevelItemCount(), 6);
    auto parts = wing_editors::BuildWeightParts(*project);
    // Worked out apart from the dialog, in grams in both rounds. For the second unit the text is
    // converted: 100 gr would read 3.527400 oz.
    const double grams = wing_editors::ComputeWeights(parts);
    const QString total = dialog.LineText(CDialWeight::kTotalLineId);
    if (unit == 0)
      EXPECT_EQ(total, QString::asprintf("Full Wing Weight = %.6f gr", grams));
    else
      EXPECT_EQ(total, QString::asprintf("Full Wing Weight = %.6f oz", grams * 0.035274));
    // Nothing is checked at opening, so the checked weight is zero in either unit.
    EXPECT_TRUE(dialog.LineText(CDialWeight::kCheckedLineId).contains("= 0.000000 "));

    dialog.findChild<QPushButton*>("id1693")->click();  // check all
    // With every part checked the line must equal the total in number and unit; only its caption
    // differs.
    EXPECT_EQ(dialog.LineText(CDialWeight::kFullCheckedLineId),
              QString(total).replace("Full Wing Weight", "Full Wing Checked parts Weight"));
    // Selecting a part and back to a group prepares the layers no second time.
    dialog.Tree()->setCurrentItem(dialog.PartItem(0));
    dialog.Tree()->setCurrentItem(dialog.GroupItem(WeightGroupCode::Spars));
    EXPECT_EQ(prepared, 1);
  }
}

TEST_F(WeightTest, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  CDialWeight dialog(*project, [](CProgetto&, const PreviewOptionFlags&) {});
  EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "weight"), std::vector<std::string>{});
}

TEST_F(WeightTest, TheDefaultEntryHandsAPartBackToItsGroupMaterial) {
  // A reference to the project's own spar, to show that the material reaches the project and not
  // only the part list.
  CSpar& spar = *project->Spars.items[0];
  auto parts = wing_editors::BuildWeightParts(*project);
  // Refers to an entry inside parts, so parts must stay alive and must not be rebuilt while it is
  // used.
  auto& sparPart = *wing_editors::PartsOfGroup(parts, WeightGroupCode::Spars)[0];
  CMaterialList empty;
  // The id -1 stands for the group's default and needs no library entry, so it works with an empty
  // list.
  ASSERT_TRUE(wing_editors::ApplyPartMaterial(sparPart, -1, empty));
  EXPECT_EQ(spar.Material.GetId(), -1);
  // The default is changed after the part was handed back, and the next ComputeWeights must pick
  // it up: 500 times the volume.
  project->DefaultMaterials[static_cast<int>(WeightGroupCode::Spars)] = PerVolume(7, 500.0);
  wing_editors::ComputeWeights(parts);
  EXPECT_NEAR(sparPart.item->weight, 500.0 * sparPart.item->volume, 1e-9);
  EXPECT_FALSE(wing_editors::ApplyPartMaterial(sparPart, 12345, empty));  // not in the library: nothing
}

TEST_F(WeightTest, HelpOpensAShippedPageAndEveryControlHasAPopup) {
  // A traced plan brings the transparency slider too.
  drawing::testing::PutAPictureBehind(*project->GetMainDrawing());
  CDialWeight dialog(*project, [](CProgetto&, const PreviewOptionFlags&) {});
  EXPECT_NE(controls::testing::PageOfHelpButton(dialog).find(dialog.windowTitle().toStdString()), std::string::npos);
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(dialog), std::vector<int>{});
}

}  // namespace
