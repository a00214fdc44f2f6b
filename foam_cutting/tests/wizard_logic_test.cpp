// What the foam cutting wizard's pages and dialogs decide, on a real wing
// where the rule needs blocks, on plain values where it does not.

#include "foam_cutting/wizard_logic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foam_cutting/job_paths.h"
#include "foam_cutting/tests/wizard_fixture.h"
#include "platform/settings_file.h"
#include "project/tests/wing_test_env.h"

namespace {

using namespace foam_wizard;

// Each test gets its own environment and an empty project, and calls Build when its rule needs a
// wing.
class WizardLogic : public ::testing::Test {
 protected:
  // With elements set the wing also gets spars and lightening holes, which the kerf test needs to
  // find spar cuts. Panels are added to those the project already holds, so another wing needs a
  // new project.
  void Build(const std::vector<double>& lengths, bool elements = false) {
    ASSERT_NO_FATAL_FAILURE(wizard_test::BuildWing(*project, lengths, elements));
  }
  // env stands first because project takes its archive on construction; members are destroyed in
  // reverse order, so project goes before the environment it was made with.
  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};

TEST_F(WizardLogic, BlocksToCutAreNumberedByPlaceAndEmptyTheCuttingOrder) {
  Build({300.0});
  // An order is planted first, so that the check below shows AddBlockToCut emptying it.
  project->FoamJob.IndiciBlocchiToCut = {0};
  ASSERT_TRUE(AddBlockToCut(*project, 0, false, false));
  EXPECT_TRUE(project->FoamJob.IndiciBlocchiToCut.empty());
  // The same wing block may be taken again. The two flags show up in its name as "Left" and
  // "[TD]".
  ASSERT_TRUE(AddBlockToCut(*project, 0, true, true));
  EXPECT_FALSE(AddBlockToCut(*project, 1, false, false)) << "no second wing block";
  const CBlocchi& cut = project->BlocchiToCut;
  ASSERT_EQ(cut.GetSize(), 2);
  EXPECT_EQ(cut.GetAt(0)->GetDisplayName(0), "#1: A-1 - Right");
  EXPECT_EQ(cut.GetAt(1)->GetDisplayName(1), "#2: A-1 - Left [TD]");
  // Both entries come from wing block 0; their numbers #1 and #2 are only their places in the
  // list.
  EXPECT_EQ(cut.GetAt(1)->IndiceOriginale, 0);
  EXPECT_EQ(BlockLengthText(*cut.GetAt(0)), BlockLengthText(*cut.GetAt(1)));

  PrepareCuttingOrder(*project);
  EXPECT_EQ(project->FoamJob.IndiciBlocchiToCut, (std::vector<int32_t>{0, 1}));
  project->FoamJob.IndiciBlocchiToCut = {1, 0};
  PrepareCuttingOrder(*project);
  EXPECT_EQ(project->FoamJob.IndiciBlocchiToCut, (std::vector<int32_t>{1, 0})) << "an order of n entries stays";
  // Three entries for two blocks do not match in count, so the order is rebuilt as 0, 1 instead of
  // being trimmed.
  project->FoamJob.IndiciBlocchiToCut = {1, 0, 0};
  PrepareCuttingOrder(*project);
  EXPECT_EQ(project->FoamJob.IndiciBlocchiToCut, (std::vector<int32_t>{0, 1}));
  // Order entries are places in the list, which a deletion shifts, so the order is emptied here as
  // well. Index 5 is past the end and is refused.
  ASSERT_TRUE(DeleteBlockToCut(*project, 0));
  EXPECT_FALSE(DeleteBlockToCut(*project, 5));
  EXPECT_TRUE(project->FoamJob.IndiciBlocchiToCut.empty());
}

TEST_F(WizardLogic, NextAsksOnlyForLengthsADifferingMillimetreApart) {
  struct Case {
    double second;
    Page1Check expected;
  };
  // Against the first panel's 300 mm, 300.9 differs by 0.9 and passes, while 301.0 differs by
  // exactly 1 and already counts as unequal.
  for (const Case c : {Case{300.9, Page1Check::Ok}, Case{301.0, Page1Check::UnequalLengths}}) {
    SCOPED_TRACE(c.second);
    project = std::make_unique<CProgetto>(env.Archive(), "", 1);
    Build({300.0, c.second});
    EXPECT_EQ(CheckBlocksToCut(*project, true), Page1Check::NoBlocks);
    AddBlockToCut(*project, 0, false, false);
    AddBlockToCut(*project, 1, false, false);
    EXPECT_EQ(CheckBlocksToCut(*project, true), c.expected);
    // With false the answer is GeometryInvalid for both pairs of lengths, so this check outranks
    // the comparison of lengths.
    EXPECT_EQ(CheckBlocksToCut(*project, false), Page1Check::GeometryInvalid);
  }
}

TEST(WizardLogicValues, MachineDistanceBelowTheMinimumIsRefused) {
  WingTestEnv env;
  MachineDimensions d;
  d.DistanzaCarrelliMM = 599.9;
  const auto refusal = MachineDistanceRefusal(d, false, 600.0);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(*refusal, "Please insert a 'Right - Left carriages distance (L) ' greater than 600.00 mm");
  EXPECT_TRUE(MachineDistanceRefusal(d, true, 600.0) == std::nullopt) << "only with the length fixed";
  // The minimum itself is allowed: 599.9 is refused, 600.0 is not.
  d.DistanzaCarrelliMM = 600.0;
  EXPECT_FALSE(MachineDistanceRefusal(d, false, 600.0));
  SaveMachineDimensions(true, d);
  // Saved under true, the distance is read back under either flag. The key in C3DPreviewSetting
  // stays unset, so the lookup below returns its own default of -1.
  EXPECT_EQ(LoadMachineDimensions(true).DistanzaCarrelliMM, 600.0);
  EXPECT_EQ(LoadMachineDimensions(false).DistanzaCarrelliMM, 600.0);
  EXPECT_EQ(CSettingsFile().GetDouble("C3DPreviewSetting", "DistanzaCarrelliMM", -1), -1) << "its own section only";
}

TEST(WizardLogicValues, TreeItemDataNamesBlockAndItem) {
  // The three values fit (block + 1) * 65535 plus a part for the kind of item: 0 for the block
  // itself, cut + 1 for a cut, 65534 for the external item. Cut 3 of block 2 gives 196605 + 4 =
  // 196609.
  EXPECT_EQ(ExternalItemData(0), 131069);
  EXPECT_EQ(CutItemData(2, 3), 196609);
  EXPECT_EQ(BlockItemData(1), 131070);
  // The block must come back from each kind of item, with the first cut and a later one tried
  // because the cut shares the number with the block.
  for (const int data : {BlockItemData(4), ExternalItemData(4), CutItemData(4, 0), CutItemData(4, 7)}) {
    const TreeItemRef r = DecodeTreeItem(data);
    EXPECT_EQ(r.block, 4) << data;
  }
  EXPECT_EQ(DecodeTreeItem(BlockItemData(4)).cut, -1);
  EXPECT_FALSE(DecodeTreeItem(BlockItemData(4)).external);
  EXPECT_TRUE(DecodeTreeItem(ExternalItemData(4)).external);
  EXPECT_EQ(DecodeTreeItem(CutItemData(2, 3)).cut, 3);
}

// The side of reference gets the mean kerf. The other gets wire + (mean - wire) * ratio ^
// exponent, where the ratio is its length over the reference length. With mean 1.0 and wire 0.5,
// the linear 200/100 case gives 0.5 + 0.5 * 2 = 1.5. The square root gives 1.2071, which comes out
// rounded to 1.21.
TEST(WizardLogicValues, SmartKerfFollowsTheLawBetweenWireAndCap) {
  SmartKerfSettings s;
  s.MeanKerf = 1.0;
  s.WireDiameter = 0.5;
  struct Case {
    int progression, reference;
    double a, b;
    bool left;
    double root, tip;
  };
  const Case cases[] = {
      {1, 2, 200, 100, false, 1.0, 1.21},   // square root, longer path
      {2, 2, 200, 100, false, 1.0, 1.5},    // linear
      {2, 6, 200, 100, false, 1.0, 1.5},    // G93 counts as the longer path
      {2, 2, 500, 10, false, 1.0, 3.0},     // a very short side is capped
      {2, 2, 4, 8, false, 1.0, 1.0},        // up to 10 mm counts as 10 mm
      {2, 0, 200, 100, true, 0.75, 1.0},    // left carriage on a left block: the tip is the reference
      {2, 0, 200, 100, false, 1.0, 1.5},    // on a right block the root
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.progression << " " << c.reference << " " << c.a << "/" << c.b);
    s.Progression = c.progression;
    s.SpeedReference = c.reference;
    // k[0] belongs to the root and k[1] to the tip. In the left block case the tip is the
    // reference, so the root gets 0.5 + 0.5 * 100 / 200 = 0.75.
    const auto k = SmartKerfPair(s, c.a, c.b, c.left);
    EXPECT_NEAR(k[0], c.root, 1e-9);
    EXPECT_NEAR(k[1], c.tip, 1e-9);
  }
  // The law never gives less than the wire: a long side with a mean kerf at
  // the wire diameter, and a mean below it.
  s.Progression = 2;
  s.SpeedReference = 2;
  s.MeanKerf = 0.5;
  EXPECT_NEAR(SmartKerfPair(s, 200, 100, false)[1], 0.5, 1e-9);
  // With the mean under the wire the formula would fall as the ratio grows, here to 0.5 - 0.2 * 4
  // = -0.3, so the result is held at the wire diameter.
  s.MeanKerf = 0.3;
  for (const double k : SmartKerfPair(s, 400, 100, false)) EXPECT_GE(k, 0.5 - 1e-9);
  EXPECT_EQ(SmartKerfExponent(0), 0.3333);
  // Index 9 gives the exponent of the linear law.
  EXPECT_EQ(SmartKerfExponent(9), 1.0);
  SmartKerfSettings typed;
  typed.MeanKerf = 0;
  typed.CuttingSpeed = typed.ReturningSpeed = 0;
  ClampSmartKerfInput(typed);
  EXPECT_EQ(typed.MeanKerf, 0.05);
  EXPECT_EQ(typed.CuttingSpeed, 0.01);
}

TEST(WizardLogicValues, BlockDialogValuesKeepTheirRanges) {
  // Degrees are limited to 89 either way before they become radians, so 95 gives 89 and -120 gives
  // -89.
  EXPECT_NEAR(XCutAngleFromDegrees(95.0), 89.0 * M_PI / 180.0, 1e-12);
  EXPECT_NEAR(XCutAngleFromDegrees(-120.0), -89.0 * M_PI / 180.0, 1e-12);
  EXPECT_NEAR(XCutAngleFromDegrees(30.0), M_PI / 6.0, 1e-12);
  EXPECT_EQ(LengtheningFromEdit(0.5), 1.0);
  EXPECT_EQ(LengtheningFromEdit(12.0), 12.0);
  CCuttingStrategy s;
  s.UpperSpaceMM = s.LowerSpaceMM = 10.0;
  // The proposed height is the block plus its upper and lower space: 40 + 10 + 10.
  EXPECT_EQ(ProposedBlockHeight(40.0, s), 60.0);
  // The spare height is shared equally, (42.01 - 40) / 2 = 1.005. At 42.0 each space would be
  // exactly 1, which is refused, so the optional comes back empty.
  ASSERT_TRUE(SpacesForHeight(40.0, 42.01));
  EXPECT_NEAR(*SpacesForHeight(40.0, 42.01), 1.005, 1e-9);
  EXPECT_FALSE(SpacesForHeight(40.0, 42.0));
}

TEST(WizardLogicValues, EntryExitFollowsTheFilterByModeValue) {
  CModoInOutTaglio m;
  // Modo and FilterOff hold bit values while the dialog counts radios: radio n stands for 1 << n,
  // so 32 is radio 5. A set bit in FilterOff takes that mode away.
  m.Modo = 32;
  m.FilterOff = 32;
  EXPECT_EQ(EntryExitInitialRadio(m), 0) << "a filtered mode shows a)";
  m.FilterOff = 0;
  EXPECT_EQ(EntryExitInitialRadio(m), 5);
  // Bits 4 and 32 switch off radios 2 and 5 and leave the other eight enabled.
  m.FilterOff = 4 | 32;
  for (int radio = 0; radio < 10; ++radio)
    EXPECT_EQ(EntryExitRadioEnabled(m.FilterOff, radio), radio != 2 && radio != 5) << radio;
  EXPECT_TRUE(EntryExitRadioEnabled(1, 0)) << "the automatic mode is always offered";
  const auto a = EntryExitEnabled(0, 0);
  EXPECT_TRUE(a.distance);
  EXPECT_FALSE(a.resynch);
  // For mode 5 the distance depends on the second argument. Mode 3 offers neither field even when
  // that argument is 1.
  EXPECT_FALSE(EntryExitEnabled(5, 0).distance);
  EXPECT_TRUE(EntryExitEnabled(5, 1).distance);
  EXPECT_TRUE(EntryExitEnabled(6, 0).resynch);
  EXPECT_FALSE(EntryExitEnabled(3, 1).resynch);
  EXPECT_FALSE(EntryExitEnabled(3, 1).distance);
}

TEST_F(WizardLogic, GapsFollowEachOtherAndTheOffsetsClearTheZero) {
  CProjectFoamValues& f = project->FoamValues;
  f.FoamSizeXMM = 500.0;
  f.DistanzaCarrelliMM = 600.0;
  // The free 600 - 500 = 100 mm is split into two gaps of 50. The result is false because L did
  // not have to change.
  EXPECT_FALSE(InitialisePlacement(*project, 0));
  EXPECT_EQ(f.DLeftMM, 50.0);
  EXPECT_EQ(f.DRightMM, 50.0);
  const JobPlacement p = PlacementOf(*project, 0);
  // The gaps always add up to the free 100 mm here: typing 80 leaves 20 on the right, and 120 is
  // cut to 100, leaving 0.
  TypeGap(p, true, 80.0);
  EXPECT_EQ(f.DRightMM, 20.0);
  TypeGap(p, true, 120.0);
  EXPECT_EQ(f.DLeftMM, 100.0);
  EXPECT_EQ(f.DRightMM, 0.0);

  // 700 does not fit in 600, so L grows to 700 plus 10 on each side, 720.
  f.FoamSizeXMM = 700.0;
  EXPECT_TRUE(InitialisePlacement(*project, 0)) << "a foam longer than L is told";
  EXPECT_EQ(f.DistanzaCarrelliMM, 720.0);
  EXPECT_EQ(f.DLeftMM, 10.0);

  f.FoamSizeYMM = 300.0;
  f.SideShaping_DistanzaCarrelliMM = 800.0;
  // Job 1 has its own L and gaps and spans the foam's Y size: (800 - 300) / 2 = 250.
  InitialisePlacement(*project, 1);
  EXPECT_EQ(f.SideShaping_DLeftMM, 250.0) << "the sides job stands with the foam's width between the carriages";

  // The offset is a whole number: 17 lifts -12.3 to 4.7, while 4.5 and 8.0 are high enough to need
  // none.
  EXPECT_EQ(OptimisedOffset(-12.3), 17);
  EXPECT_EQ(OptimisedOffset(8.0), 0);
  EXPECT_EQ(OptimisedOffset(4.5), 0);

  MachineDimensions d;
  d.DistanzaCarrelliMM = 720.005;
  // 5.0 is set by hand so that a recentring would show, as it would give 10 again. The change to
  // 800 does recentre: (800 - 700) / 2 = 50.
  f.DLeftMM = 5.0;
  ApplyMachineDimensions(PlacementOf(*project, 0), d);
  EXPECT_EQ(f.DLeftMM, 5.0) << "a change under 0.01 keeps the gaps";
  d.DistanzaCarrelliMM = 800.0;
  ApplyMachineDimensions(PlacementOf(*project, 0), d);
  EXPECT_EQ(f.DLeftMM, 50.0);
}

TEST(WizardLogicValues, JobStrategyKeepsItsMinimumsAndBecomesTheDefaults) {
  WingTestEnv env;
  CProgetto project(env.Archive(), "", 1);
  JobStrategyValues v = JobStrategyOf(project);
  // Safe distance and speed are raised to their minimums of 1.0 and 0.01, but a kerf of zero is
  // valid and must stay zero.
  v.SafeXMM = 0.2;
  v.Speed1ShapingMM_Sec = 0.0;
  v.KerfShapingMM = 0.0;
  AcceptJobStrategy(project, v);
  EXPECT_EQ(project.FoamValues.SafeXMM, 1.0);
  EXPECT_EQ(project.FoamValues.Speed1ShapingMM_Sec, 0.01);
  EXPECT_EQ(project.FoamValues.KerfShapingMM, 0.0);
  CProjectFoamValues fresh;
  // A project value record without any project reads the defaults back, so AcceptJobStrategy must
  // have stored the corrected values, not the typed ones.
  fresh.LoadFromProgramSettings();
  EXPECT_EQ(fresh.SafeXMM, 1.0);
  EXPECT_EQ(fresh.KerfShapingMM, 0.0);
}

TEST_F(WizardLogic, MovingARowSwapsTheOrderAndTheFoamHoldsTheBlocks) {
  Build({300.0, 240.0});
  AddBlockToCut(*project, 0, false, false);
  AddBlockToCut(*project, 1, false, false);
  PrepareCuttingOrder(*project);
  // The steps build on each other: the order first, then kerf and paths, then the job whose needed
  // sizes are read below.
  ASSERT_TRUE(RecomputeKerfAndPaths(*project));
  ASSERT_TRUE(ComputeMainJobOnEntry(*project));
  // The first row cannot move up nor the last one down; the calls return false.
  EXPECT_FALSE(MoveInCuttingOrder(*project, 0, -1));
  EXPECT_FALSE(MoveInCuttingOrder(*project, 1, +1));
  ASSERT_TRUE(MoveInCuttingOrder(*project, 1, -1));
  EXPECT_EQ(project->FoamJob.IndiciBlocchiToCut, (std::vector<int32_t>{1, 0}));

  // Values below the minimum give the minimum (the job may then need a little more).
  const CFoamJob& j = project->FoamJob;
  // The needed sizes are copied out because j refers to the live job, which ApplyFoamSize may
  // compute anew.
  const double needed[3] = {j.NeededLengthMM, j.NeededWidthMM, j.NeededHeightMM};
  ASSERT_TRUE(ApplyFoamSize(*project, 1.0, 1.0, 1.0, false));
  EXPECT_GE(project->FoamValues.FoamSizeXMM, needed[0]);
  EXPECT_GE(project->FoamValues.FoamSizeYMM, needed[1]);
  EXPECT_GE(project->FoamValues.FoamSizeZMM, needed[2]);
  EXPECT_LT(project->FoamValues.FoamSizeZMM, needed[2] + 1.0);
  ASSERT_TRUE(ApplyFoamSize(*project, 900.0, 1.0, 1.0, true));
  EXPECT_EQ(project->FoamValues.FoamSizeXMM, 900.0);
  EXPECT_EQ(project->FoamValues.FoamSizeZMM, 1.0) << "an ignored minimum height keeps the typed one";
  EXPECT_EQ(CSettingsFile().GetDouble("FoamSettings", "FoamSizeXMM", 0), 900.0);

  // The last block in the order keeps its own bottom; the one before loses the last one's height.
  ASSERT_TRUE(ApplyFoamSize(*project, 1.0, 1.0, 1.0, false));
  // The index is a place in the cutting order, not in BlocchiToCut: after the move above, place 1
  // holds block 0.
  const auto last = LowerSpaceBelow(*project, 1);
  const CBlocco& lastBlock = *BlockInCuttingOrder(*project, 1);
  EXPECT_NEAR(last[0], lastBlock.PlacedCarriagePath[0].GetBoundsMasked(1).bottom, 1e-9);
  const auto first = LowerSpaceBelow(*project, 0);
  // This block lies above the last one, so the last one's height and both its spaces are taken off
  // its bottom.
  const CBlocco& firstBlock = *BlockInCuttingOrder(*project, 0);
  EXPECT_NEAR(first[0],
              firstBlock.PlacedCarriagePath[0].GetBoundsMasked(1).bottom -
                  (PlacedBlockHeight(lastBlock) + lastBlock.Strategy.LowerSpaceMM + lastBlock.Strategy.UpperSpaceMM),
              1e-9);
}

TEST_F(WizardLogic, KerfGoesToBrothersAndToTheSameElementEverywhere) {
  Build({300.0, 240.0}, true);
  AddBlockToCut(*project, 0, false, false);
  AddBlockToCut(*project, 0, true, false);
  AddBlockToCut(*project, 1, false, false);
  PrepareCuttingOrder(*project);
  // Blocks 0 and 1 were both taken from wing block 0, so a change to one reaches the other; block
  // 2 stands alone.
  EXPECT_EQ(TargetBlocks(project->BlocchiToCut, 0, true), (std::vector<int>{0, 1}));
  EXPECT_EQ(TargetBlocks(project->BlocchiToCut, 2, true), (std::vector<int>{2}));

  // The cutting speed of 0 is raised to 0.01, and accepting also stores the values as program
  // settings.
  SpeedKerfValues v = AcceptSpeedKerf({1.1, 1.3, 0.0, 5.0, 6.0});
  EXPECT_EQ(v.cutting, 0.01);
  EXPECT_EQ(CSettingsFile().GetDouble("Blocco", "KerfMM1", 0), 1.3);
  ApplySpeeds(project->BlocchiToCut, TargetBlocks(project->BlocchiToCut, 1, true), v);
  EXPECT_EQ(project->BlocchiToCut.GetAt(0)->Speed2MM_Sec, 5.0);
  EXPECT_NE(project->BlocchiToCut.GetAt(2)->Speed2MM_Sec, 5.0);

  // A spar is the same element in every block; the other spar is another.
  int spar = -1;
  const CBlocco& b0 = *project->BlocchiToCut.GetAt(0);
  // Without a break the loop ends on the last spar cut of block 0; either spar serves, since the
  // check goes by its ElementIndex.
  for (int c = 0; c < b0.Tagli.GetSize(); ++c)
    if (b0.Tagli.GetAt(c)->Kind == CutKind::Spar) spar = c;
  ASSERT_GE(spar, 0) << "the fixture's spar is cut";
  TreeItemRef item;
  item.block = 0;
  item.cut = spar;
  const int element = b0.Tagli.GetAt(spar)->ElementIndex;
  ApplyKerfToItem(*project, item, v, false, true);
  int set = 0;
  for (const auto& b : project->BlocchiToCut.items)
    for (const auto& t : b->Tagli.items) {
      const bool same = t->Kind == CutKind::Spar && t->ElementIndex == element;
      // Checked both ways: the chosen spar must have the new kerf, and each other cut, the second
      // spar's included, must not.
      EXPECT_EQ(t->KerfMM[1] == 1.3, same) << b->GetDisplayName(0) << " " << t->GetLabel();
      set += same;
    }
  EXPECT_EQ(set, 3) << "one spar cut in each of the three blocks";
}

}  // namespace

TEST(WizardLogicValues, SpeedLimitsAreInTheSpeedUnitTheFieldsShow) {
  // The units are shared by the whole program, so the code is kept and put back at the end for the
  // tests that follow.
  const int code = g_pUnits()->Code();
  for (const int unit : {0, 1}) {
    g_pUnits()->SetCode(unit);
    const double shownMax = g_pUnits()->SpeedToDisplay(100.0);
    for (const platform::FieldRange& r : foam_wizard::SpeedKerfPageRanges()) {
      SCOPED_TRACE(r.id);
      // These three fields hold speeds, whose limit of 100 is converted to the shown unit. The
      // other fields keep 25 in both units.
      const bool speed = r.id == 1809 || r.id == 1811 || r.id == 1813;
      EXPECT_DOUBLE_EQ(r.range.max, speed ? shownMax : 25.0);
    }
  }
  g_pUnits()->SetCode(code);
}
