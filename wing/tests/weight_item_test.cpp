/*
 * Tests how a weight item gets its weight and label from its measures and materials, and how its
 * materials are matched with the library. ComputeWeight uses the item's own material, or the
 * default one when the own id is negative, and multiplies by volume, area or length according to
 * the kind. Measures therefore have to be set before it runs. Syncing may ask the user, so those
 * tests queue the answers first.
 */
#include "wing/weight_item.h"

#include <gtest/gtest.h>

#include "platform/settings_file.h"
#include "platform/units_of_measure.h"
#include "wing_records_env.h"

namespace {

using platform::Answer;

CMaterial Material(int id, const std::string& name, int kind, double weight) {
  CMaterial m;
  m.Id = id;
  m.Nome = name;
  m.TipoPeso = kind;
  m.Peso = weight;
  return m;
}

class WeightItemTest : public ::testing::Test {
 protected:
  WingRecordsTestEnv env;
};

TEST_F(WeightItemTest, WithoutOwnMaterialTheLabelIsEmptyAndTheWeightZero) {
  CWeightItem item;
  item.name = "Rib";
  item.area = 3.0;
  item.ComputeWeight();
  EXPECT_EQ(item.weight, 0.0);
  EXPECT_EQ(item.GetText(), "");
  EXPECT_TRUE(item.FillMaterialCombo(CMaterialList()).rows.empty());
}

TEST_F(WeightItemTest, CoveringWeightInGramsAndOunces) {
  // Kind 2 weighs by area: 25 * 0.8 = 20 g. The fallback would give another result, so this also
  // shows that an own material with a valid id wins.
  CMaterial covering = Material(17, "Film", 2, 0.8);
  CMaterial fallback = Material(3, "Balsa", 1, 100.0);
  CWeightItem item;
  item.name = "Upper covering";
  item.area = 25.0;
  item.defaultMaterial = &fallback;
  item.ownMaterial = &covering;
  item.ComputeWeight();
  EXPECT_DOUBLE_EQ(item.weight, 20.0);
  EXPECT_EQ(item.GetText(), "Upper covering - #17 Film - 20.000 gr");
  // The stored weight stays in grams and GetText converts it: 20 / 28.3495 = 0.7055 oz.
  ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  EXPECT_EQ(item.GetText(), "Upper covering - #17 Film - 0.7055 oz");
}

TEST_F(WeightItemTest, NegativeIdUsesTheDefaultMaterial) {
  CMaterial fallback = Material(3, "Balsa", 1, 150.0);
  CMaterial own = Material(-1, "Default", 4, 9999.0);
  CWeightItem item;
  item.name = "Rib";
  item.GetOutlines().AddNew();
  CQvxCurve& plate = *item.GetOutlines().GetAt(0);
  plate.StartPolyline({0, 0});
  plate.AddVertex({1000, 0});
  plate.AddVertex({1000, 100});
  plate.AddVertex({0, 100});
  plate.ClosePolyline();
  // The outline is in millimetres and the area in dm²: 1000 * 100 mm² is 10 dm². SetThickness
  // derives the volume from that area, 10 * 0.02 dm = 0.2 dm³, so the area has to come first. At
  // 150 per dm³ the weight is 30 g.
  item.ComputeArea();
  EXPECT_DOUBLE_EQ(item.area, 10.0);
  item.SetThickness(2.0);
  EXPECT_DOUBLE_EQ(item.volume, 0.2);
  item.defaultMaterial = &fallback;
  item.ownMaterial = &own;
  item.ComputeWeight();
  EXPECT_DOUBLE_EQ(item.weight, 30.0);
  EXPECT_EQ(item.effectiveMaterial.TipoPeso, 1);
  // The weight comes from the default material, but the label keeps the own material's name and
  // leaves out the "#" number.
  EXPECT_EQ(item.GetText(), "Rib - Default - 30.000 gr");
}

TEST_F(WeightItemTest, WeightFollowsTheKind) {
  struct Case {
    int kind;
    // Volume, area and length are different primes, so a product with the wrong measure cannot
    // pass by chance. Kinds 3 and 8 select no measure and weigh nothing.
    double expected;
  } cases[] = {{1, 2.0 * 5}, {2, 2.0 * 7}, {4, 2.0 * 11}, {3, 0.0}, {8, 0.0}};
  for (const Case& c : cases) {
    CMaterial m = Material(5, "M", c.kind, 2.0);
    CWeightItem item;
    item.volume = 5;
    item.area = 7;
    item.length = 11;
    item.defaultMaterial = &m;
    item.ownMaterial = &m;
    item.ComputeWeight();
    EXPECT_DOUBLE_EQ(item.weight, c.expected) << c.kind;
  }
}

TEST_F(WeightItemTest, SyncRefreshesKnownMaterialsAndAsksForMissingOnes) {
  platform::ScopedUserInteraction scoped(env.ui);
  CMaterialList library;
  library.AddBuiltIn();
  // This reference points into the library and is read only before materials are added to it.
  const CMaterial& known = library[0];
  CMaterial stale = Material(known.Id, "old name", 4, 1.0);
  CMaterial missingA = Material(900, "Carbon A", 4, 3.0);
  CMaterial missingB = Material(901, "Carbon B", 4, 3.0);
  CMaterial missingC = Material(902, "Carbon C", 4, 3.0);

  // The two flags are passed by reference and carry an answer "for all" from one sync call to the
  // next.
  bool skipAll = false, addAll = false;
  CWeightItem::SyncMaterial(library, skipAll, addAll, &stale);
  EXPECT_EQ(stale.Nome, known.Nome);
  EXPECT_EQ(env.ui.messages.size(), 0u);

  // Yes to adding, Yes to the same for all: the next ones are added silently.
  env.ui.answers = {Answer::Yes, Answer::Yes};
  CWeightItem item;
  item.defaultMaterial = &missingA;
  item.ownMaterial = &missingB;
  item.SyncWithLibrary(library, skipAll, addAll);
  EXPECT_TRUE(addAll);
  EXPECT_EQ(env.ui.messages.size(), 2u);
  EXPECT_NE(library.FindById(900), nullptr);
  EXPECT_NE(library.FindById(901), nullptr);
  CSettingsFile saved;
  EXPECT_NE(saved.GetInt("MAT", "Num", 0), 0);  // saved to the program settings at once

  // No to adding, Yes to all: nothing further is added or asked.
  bool skip2 = false, add2 = false;
  CMaterial missingD = Material(903, "Carbon D", 4, 3.0);
  env.ui.answers = {Answer::No, Answer::Yes};
  CWeightItem::SyncMaterial(library, skip2, add2, &missingC);
  EXPECT_TRUE(skip2);
  CWeightItem::SyncMaterial(library, skip2, add2, &missingD);
  EXPECT_EQ(library.FindById(902), nullptr);
  EXPECT_EQ(library.FindById(903), nullptr);
  // The count runs on from the two messages above: two more for material 902 and none for 903.
  EXPECT_EQ(env.ui.messages.size(), 4u);
}

}  // namespace
