// Sheeting parts: a skin developed into flat parts, their labels, colours
// and cutting regions, and the forced splits.

#include "wing_geometry/sheeting_parts.h"

#include <gtest/gtest.h>

#include "airfoils/tests/airfoil_test_support.h"
#include "project/progetto.h"
#include "project/tests/wing_fixture.h"
#include "project/tests/wing_test_env.h"
#include "wing_geometry/sheeting.h"

namespace {

constexpr double kChord = 150.0;

class SheetingPartsTest : public ::testing::Test {
 protected:
  // One straight panel of 300 mm with stations at 0, 150 and 300.
  void SetUp() override {
    project->CordaRootMM = kChord;
    BuildWing(*project, {{300.0, 0.0, kChord, 0.0, {0.0, 150.0, 300.0}}},
              FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"), FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"));
    // The sheeting is laid over the station sections, so these must exist before a test applies
    // it.
    ASSERT_EQ(CreateSections(project->Pannelli), 1);
  }
  // Only fills in the settings. The caller has to apply the sheetings before any part or drawing
  // can be read. The range runs from the first station to the third, which is the whole panel.
  CCopertura& NewSheeting(bool upper, bool lower) {
    CCopertura& c = *project->Coperture.AddNew();
    c.SpessoreMM = 1.5;
    c.APPLICA_SOPRA = upper;
    c.APPLICA_SOTTO = lower;
    c.IndCentinaFrom = 0;
    c.IndCentinaTo = 2;
    c.NumPuntiInterpolazione[0] = c.NumPuntiInterpolazione[1] = 100;
    return c;
  }
  static double Area(const CQvxCurves& c) {
    double a = 0;
    for (int i = 0; i < c.GetCount(); ++i) a += c.GetAt(i)->GetArea();
    return a;
  }

  // Must stay above the project, whose initialiser already uses the archive; members are
  // initialised in the order they are declared.
  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};

TEST_F(SheetingPartsTest, TwoSidedSheetingDevelopsIntoLabelledFlatParts) {
  CCopertura& skin = NewSheeting(true, true);
  project->Coperture.ApplyAll(false);
  ASSERT_EQ(project->SheetingParts.GetSize(), 2);
  // Part 0 is the upper side and part 1 the lower one, and the sheeting's cutting drawings use the
  // same index.
  for (int side = 0; side < 2; ++side) {
    const CSheetingPart& part = *project->SheetingParts.items[side];
    EXPECT_EQ(part.side, side);
    // Labels belong to stations and outlines to the bays between them, so three stations give
    // three labels but two bays.
    EXPECT_EQ(part.labelTexts, (std::vector<std::string>{"A-1", "A-2", "A-3"})) << side;
    EXPECT_EQ(part.labelPoints.GetSize(), 3);
    ASSERT_EQ(part.bayOutlines.GetCount(), 2) << side;
    EXPECT_EQ(part.bayOutlines.GetAt(0)->GetColor(), 5);
    EXPECT_EQ(part.bayOutlines.GetAt(1)->GetColor(), 0);

    // The flat skin is as large as the curved one: its width at each
    // station is the length of the outer curve there.
    const CQvxCurves& outer = side == 0 ? skin.UpperOuterCurves : skin.LowerOuterCurves;
    ASSERT_GT(outer.GetCount(), 0);
    // The chord and the airfoil are the same along the panel, so the first curve's length holds
    // for all 300 mm and the flat area is 300 times that width.
    const double width = outer.GetAt(0)->GetLength();
    EXPECT_NEAR(Area(part.bayOutlines), 300.0 * width, 0.01 * 300.0 * width) << side;

    const CQvxCurves& cut = skin.PartDrawings[side];
    ASSERT_GE(cut.GetCount(), 1) << side;
    EXPECT_EQ(cut.GetAt(0)->GetKind(), drawing::kKindRegion);
    EXPECT_EQ(cut.GetAt(0)->GetRegionFillColor(), 4);
    // The cutting region joins the bays into one shape, so its area may differ a little from their
    // sum but not by a whole bay.
    EXPECT_NEAR(Area(cut), Area(part.bayOutlines), 0.02 * Area(part.bayOutlines)) << side;
  }
}

TEST_F(SheetingPartsTest, ForcedSplitCutsTheSkinAtTheNamedStationOnly) {
  CCopertura& skin = NewSheeting(true, false);
  project->Coperture.ApplyAll(false);
  ASSERT_EQ(project->SheetingParts.GetSize(), 1);
  CSheetingPart& part = *project->SheetingParts.items[0];
  ASSERT_EQ(skin.PartDrawings[0].GetCount(), 1);  // one piece across the middle station

  part.SetForcedSplits("a2");
  // The typed text is brought into its normal form and stored in the sheeting, in the entry for
  // the part's side.
  EXPECT_EQ(skin.ArrayForcedSplit[0], "A-2");
  ASSERT_EQ(part.Build(), 1);
  EXPECT_EQ(skin.PartDrawings[0].GetCount(), 2);

  // "A-20" names another station: no split at A-2.
  part.SetForcedSplits("A-20, B-2");
  ASSERT_EQ(part.Build(), 1);
  // Back to one piece: a new build replaces the earlier drawings and does not add to them.
  EXPECT_EQ(skin.PartDrawings[0].GetCount(), 1);
}

TEST_F(SheetingPartsTest, OneSidedSheetingAndABadRange) {
  CCopertura& skin = NewSheeting(true, false);
  project->Coperture.ApplyAll(false);
  ASSERT_EQ(project->SheetingParts.GetSize(), 1);  // no lower part
  // The wing has a single panel, so index 5 points past the end.
  skin.IndPannelloTo = 5;
  EXPECT_EQ(project->SheetingParts.items[0]->Build(), 0);
  // A failed build also empties the results of the earlier good one, so no outdated outline stays
  // behind.
  EXPECT_EQ(project->SheetingParts.items[0]->bayOutlines.GetCount(), 0);
  EXPECT_EQ(skin.PartDrawings[0].GetCount(), 0);
}

TEST_F(SheetingPartsTest, RunAcrossAnInterpolatedStationIsOneBayWithTheSlotSetting) {
  // Set before the sheeting is applied, as the parts are divided into bays during that step.
  project->Pannelli.items[0]->Centine.items[1]->Interpolated = 1;
  CCopertura& skin = NewSheeting(true, false);
  project->Coperture.ApplyAll(false);
  ASSERT_EQ(project->SheetingParts.GetSize(), 1);
  CSheetingPart& part = *project->SheetingParts.items[0];
  EXPECT_EQ(part.bayOutlines.GetCount(), 1);
  // The skipped station keeps its number, so the last label stays A-3 and does not become A-2.
  EXPECT_EQ(part.labelTexts, (std::vector<std::string>{"A-1", "A-3"}));
  const double merged = Area(part.bayOutlines);

  // Without it the interpolated station is an ordinary one.
  skin.APPLICA_SBECCHI_SOLO_CENTINE[0] = 0;
  ASSERT_EQ(part.Build(), 1);
  EXPECT_EQ(part.bayOutlines.GetCount(), 2);
  // The same skin is only divided differently, so its total area has to stay about the same.
  EXPECT_NEAR(Area(part.bayOutlines), merged, 0.02 * merged);
}

TEST(SheetingForcedSplits, NormalisedAndMatchedByWholeNames) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"a3,b4", "A-3, B-4"},  {"A-3; B-4", "A-3, B-4"}, {"a3;b4", "A-3, B-4"},
               {"a3,b 4", "A-3, B-4"}, {"", ""},                   {" c12 , a1", "C-12, A-1"}};
  // Commas and semicolons both separate names, blanks are dropped, letters become capitals and a
  // hyphen goes before the number. The order is kept, so C-12 stays ahead of A-1.
  for (const Case& c : cases) EXPECT_EQ(CSheetingPart::NormalizeForcedSplits(c.in), c.out) << c.in;
  EXPECT_TRUE(CSheetingPart::IsForcedSplit("A-3, B-4", "B-4"));
  EXPECT_TRUE(CSheetingPart::IsForcedSplit("A-3, B-4", "A-3"));
  // A plain text search would find A-3 at the start of A-30 and cut the skin at the wrong station.
  EXPECT_FALSE(CSheetingPart::IsForcedSplit("A-30", "A-3"));
  EXPECT_FALSE(CSheetingPart::IsForcedSplit("A-3, B-4", ""));
}

}  // namespace
