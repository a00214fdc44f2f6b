// The spar editors' logic over the working records: what reading the fields
// stores, the enabling rules, the edit sessions' Cancel, the wizards' spars,
// the panels joiner's pairs and the graphic input of the sweep.

#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>

#include "drawing/cad_drawing.h"
#include "wing_editors/child_cad_viewer.h"
#include "wing_editors/tests/quiet_viewer_host.h"
#include "wing_editors/spar_dialog_logic.h"
#include "wing_editors/spar_wizard_logic.h"
#include "wing_editors/tests/spar_editor_wing.h"

using namespace wing_editors;

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Holds one spar outside the project's list, so reading fields can be checked without an edit
// session.
class SparLogicTest : public SparEditorWing {
 protected:
  // The fields of a new spar read over the whole wing.
  CSpar& Read(const SparFields& f) {
    // The combos are empty, so no station is chosen; the percent case below shows that the ends
    // are then the first station of the first panel and the last of the last.
    FieldsToSpar(f, *project, SectionCombo{}, SectionCombo{}, spar);
    return spar;
  }
  // Reused by all the cases of a test, so a check should look only at values its own fields
  // determine.
  CSpar spar;
};

TEST_F(SparLogicTest, ReadingTheFieldsAppliesTheLimitsAndConversions) {
  // One row of the table: type changes a default set of fields, check looks at the spar they were
  // read into.
  struct Case {
    const char* name;
    std::function<void(SparFields&)> type;
    std::function<void(const CSpar&)> check;
  };
  // Limits apply in the units of the field, before conversion. For the sweep, 75 is cut to 60,
  // negated and turned into radians, which gives -1.0472; that literal is rounded, hence the wider
  // tolerance of 1e-4.
  const Case cases[] = {
      {"a width of 0.2 mm stores 0.5", [](SparFields& f) { f.xSize[0] = 0.2, f.ySize[0] = 0.1; },
       [](const CSpar& s) {
         EXPECT_DOUBLE_EQ(s.xSizeMM0, 0.5);
         EXPECT_DOUBLE_EQ(s.ySizeMM0, 0.5);
       }},
      {"a sweep of 75 degrees stores -60 degrees in radians", [](SparFields& f) { f.sweepDeg = 75.0; },
       [](const CSpar& s) { EXPECT_NEAR(s.SweepAngle, -1.0472, 1e-4); }},
      {"a sweep of -75 stores +60", [](SparFields& f) { f.sweepDeg = -75.0; },
       [](const CSpar& s) { EXPECT_NEAR(s.SweepAngle, 60.0 * kDeg, 1e-12); }},
      {"shape 4 with 95 % stores 0.9", [](SparFields& f) { f.shape = 4, f.heightPerc[0] = 95.0; },
       [](const CSpar& s) { EXPECT_DOUBLE_EQ(s.ySizePerc0, 0.9); }},
      {"another shape keeps up to 100 %, at least 5 %",
       [](SparFields& f) { f.shape = 1, f.tapered = 1, f.heightPerc[0] = 120.0, f.heightPerc[1] = 1.0; },
       [](const CSpar& s) {
         // 120 % is cut to 100 and 1 % raised to 5 before the division by 100. Shape 4 has the
         // lower ceiling of 90 %, so its 95 is stored as 0.9.
         EXPECT_DOUBLE_EQ(s.ySizePerc0, 1.0);
         EXPECT_DOUBLE_EQ(s.ySizePerc1, 0.05);
       }},
      {"not tapered: the tip sizes are the root's",
       [](SparFields& f) {
         // Root and tip get different numbers on purpose, otherwise a tip value kept by mistake
         // would look like a copied one.
         f.tapered = 0, f.xSize[0] = 7.0, f.xSize[1] = 3.0, f.ySize[0] = 9.0, f.ySize[1] = 2.0;
         f.heightPerc[0] = 40.0, f.heightPerc[1] = 80.0;
       },
       [](const CSpar& s) {
         EXPECT_DOUBLE_EQ(s.xSizeMM1, 7.0);
         EXPECT_DOUBLE_EQ(s.ySizeMM1, 9.0);
         EXPECT_DOUBLE_EQ(s.ySizePerc1, 0.4);
       }},
      {"angles are limited to 60 degrees", [](SparFields& f) { f.angleDeg[0] = 80.0, f.angleDeg[1] = -10.0; },
       [](const CSpar& s) {
         // Each end is limited by itself: 80 is cut to 60 while -10 passes. Unlike the sweep,
         // these angles keep their sign.
         EXPECT_NEAR(s.Angle0, 60.0 * kDeg, 1e-12);
         EXPECT_NEAR(s.Angle1, -10.0 * kDeg, 1e-12);
       }},
      {"a percent position gives millimetres of each end's chord",
       [](SparFields& f) { f.dxPercMode = 1, f.dxPerc[0] = 25.0, f.dxPerc[1] = 50.0; },
       [this](const CSpar& s) {
         // Each percentage is taken of the chord at its own end, so the tip's 50 % must be
         // multiplied by the last station's chord and not by the root's.
         const double rootChord = project->Pannelli.items[0]->Centine.items[0]->Section.ChordMM;
         const double tipChord = project->Pannelli.items[2]->Centine.items[2]->Section.ChordMM;
         EXPECT_DOUBLE_EQ(s.dxPerc0, 0.25);
         EXPECT_DOUBLE_EQ(s.dxMM0, 0.25 * rootChord);
         EXPECT_DOUBLE_EQ(s.dxMM1, 0.5 * tipChord);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh fields for each case, so nothing typed in one row reaches the next.
    SparFields f;
    c.type(f);
    c.check(Read(f));
  }
  // What the controls show back: fractions as percent, the sweep negated.
  const SparFields shown = SparToFields(Read([] {
    SparFields f;
    f.shape = 4, f.heightPerc[0] = 95.0, f.sweepDeg = 75.0;
    return f;
  }()));
  // The controls show what was stored, not what was typed: 95 became 0.9 and returns as 90, 75
  // became -60 degrees and returns as 60.
  EXPECT_DOUBLE_EQ(shown.heightPerc[0], 90.0);
  EXPECT_NEAR(shown.sweepDeg, 60.0, 1e-9);
}

TEST_F(SparLogicTest, WithoutSheetingsTheInnerSnapsAreOffAndOpenAsTheExternalShape) {
  // The whole test rests on this: with no sheeting in the project there is no inner surface to
  // snap to.
  ASSERT_EQ(project->Coperture.GetSize(), 0);
  // The update corrects the fields it is given besides returning the control states: 2 becomes 4
  // and 3 becomes 5, while 1 needs no change.
  for (auto [stored, opens] : {std::pair{2, 4}, std::pair{3, 5}, std::pair{1, 1}}) {
    SparFields f;
    f.tipoPosY = stored;
    const SparControlStates st = UpdateSparControlStates(f, *project, true);
    EXPECT_FALSE(st.innerSnapEnabled);
    EXPECT_EQ(f.tipoPosY, opens);
  }
  // Snapped with a shallow protrusion: the large clip is forced.
  SparFields f;
  f.tipoPosY = 4, f.dyMM[0] = 0.0, f.largeClip = 0, f.tipoAngle = 2;
  const SparControlStates st = UpdateSparControlStates(f, *project, true);
  EXPECT_EQ(f.largeClip, 1);
  EXPECT_FALSE(st.largeClipEnabled);
  EXPECT_EQ(f.tipoAngle, 0) << "given angles need a spar placed from a line";
  EXPECT_EQ(st.dyLabel, "Protude:");
  // Shape changes and the taper switch.
  SparFields g;
  g.heightPerc[0] = 95.0, g.heightPerc[1] = 80.0, g.shape = 4;
  OnSparShapeChanged(g);
  // Changing the shape does not cut to the limit as reading does: 95, too high for shape 4, falls
  // to 50, while 80 is within the limit and stays.
  EXPECT_DOUBLE_EQ(g.heightPerc[0], 50.0);
  EXPECT_DOUBLE_EQ(g.heightPerc[1], 80.0);
}

TEST_F(SparLogicTest, CancelRestoresTheStoredSparExactlyAndANewSparGoesByItsId) {
  CSpar& stored = AddSpar();
  const std::string before = SparText(stored);
  const std::string listBefore = SparsText();
  {
    // The inner block ends this session before the texts are compared and before another one is
    // opened.
    SparEditSession session(*project, 0);
    ASSERT_TRUE(session.Valid());
    session.Working().xSizeMM0 = 11.0;
    session.Working().Nome = "Changed";
    // Puts the working values into the project's list, so Cancel has something real to undo.
    session.UpdatePreview();
    EXPECT_EQ(project->Spars.items[0]->Nome, "Changed");
    session.Cancel();
  }
  // Looked up in the list again instead of through the earlier reference, so the check holds
  // whichever object Cancel leaves there.
  EXPECT_EQ(SparText(*project->Spars.items[0]), before);
  EXPECT_EQ(SparsText(), listBefore);

  // A new spar, then wizard spars appended after it: Cancel removes only the new one.
  CSparWizard& w = *project->SparWizards.AddNew();
  // The type comes first because the defaults set next depend on it.
  w.Tipo = 1;
  w.SetDefaultsOfType(*project);
  SetWholeWingRange(*project, w.TemplateA);
  // Index -1 opens the session on a new spar, which is in the project's list until Ok or Cancel
  // decides about it.
  SparEditSession session(*project, -1);
  ASSERT_TRUE(session.IsNew());
  // Taken now because the id is still needed after Cancel has removed the spar.
  const int newId = session.SparId();
  EXPECT_EQ(session.Working().Nome, "Spar " + std::to_string(newId));
  EXPECT_EQ(session.Working().Sigla, "#" + std::to_string(newId));
  ASSERT_TRUE(project->SparWizards.GenerateAll());
  // One stored spar, one new and two from the wizard make 4; Cancel must bring that to 3.
  ASSERT_EQ(project->Spars.GetSize(), 4);
  session.Cancel();
  // The new spar is no longer the last one, so removing by position from the end would take a
  // wizard's spar instead.
  EXPECT_EQ(project->Spars.FindById(newId), nullptr);
  ASSERT_EQ(project->Spars.GetSize(), 3);
  for (int i = 0; i < w.IdSpars.GetSize(); ++i)
    EXPECT_NE(project->Spars.FindById(static_cast<int>(w.IdSpars.GetAt(i))), nullptr);
}

TEST_F(SparLogicTest, APickedSweepIsWrittenNegatedAndAFailedPickChangesNothing) {
  AddSpar();
  SparEditSession session(*project, 0);
  SparFields fields = SparToFields(session.Working());
  SectionCombo from, to, selector;
  FillSectionCombo(project->Pannelli, from, false, false);
  FillSectionCombo(project->Pannelli, to, false, false);
  FillSectionCombo(project->Pannelli, selector, true, false);
  // The range ends at the last station of the third panel; both indexes count from zero.
  SelectComboPanelSplit(to, 2, 2);
  // The first entry of the selector is the planform, where a sweep can be measured but a spar
  // width cannot.
  selector.selected = 0;
  QuietHost host;
  CChildCadViewer viewer(host);
  // The context works on these very objects: Apply writes into fields, and moving the selector
  // further down changes the answer of the next probe.
  SparPickContext c{{*project, from, to, selector, viewer, spar_ids::kSweep, &host}, session.Working(), fields};
  // Probe reports whether the control can be measured here and prepares the viewer's input, in
  // this case an angle mark, without writing to the fields.
  EXPECT_EQ(SparPickMeasure(c, PickMode::Probe, spar_ids::kSweep), PickResult::Pickable);
  EXPECT_EQ(viewer.Input().Kind(), HelpMarkKind::Angle);
  // Stands in for the user's drag; the viewer holds the angle in radians, while the field below is
  // in degrees and has the opposite sign.
  viewer.PickedAngle = 30.0 * kDeg;
  EXPECT_EQ(SparPickMeasure(c, PickMode::Apply, spar_ids::kSweep), PickResult::Applied);
  EXPECT_NEAR(fields.sweepDeg, -30.0, 1e-9);
  EXPECT_EQ(host.beeps, (std::vector<int>{1000, 2000}));
  // Not pickable in the planform; a station picture of the range's end is.
  EXPECT_EQ(SparPickMeasure(c, PickMode::Probe, spar_ids::kXSize1), PickResult::NotPickable);
  SelectComboPanelSplit(selector, 2, 2);
  EXPECT_EQ(SparPickMeasure(c, PickMode::Probe, spar_ids::kXSize1), PickResult::Pickable);
  // The picture now shows the station at the end of the range, so only the size of that end can be
  // measured on it.
  EXPECT_EQ(SparPickMeasure(c, PickMode::Probe, spar_ids::kXSize0), PickResult::NotPickable);

  // A pick that throws halfway leaves fields and spar as they were.
  const SparFields kept = fields;
  // Fields and spar are both recorded, since a pick may write to either of them.
  const std::string spar = SparText(session.Working());
  // The callback changes both the fields and the spar before it throws, so the test fails if the
  // guard restores only one. The guard also turns the exception into NotPickable instead of
  // letting it through.
  const PickResult r = GuardedSparPick(fields, session.Working(), [&]() -> PickResult {
    fields.xSize[0] = 99.0;
    session.Working().Nome = "half written";
    throw std::runtime_error("failed");
  });
  EXPECT_EQ(r, PickResult::NotPickable);
  EXPECT_EQ(fields, kept);
  EXPECT_EQ(SparText(session.Working()), spar);
}

TEST(PickedProtrusion, TheSignFollowsTheSnappedSideAndTheMeasuredDirection) {
  struct Case {
    double angleDeg;
    bool upper;
    double expected;
  };
  // On the upper side a measure pointing up is positive, and the lower side reverses the sign.
  // Horizontal measures on the upper side, 0 and 180, count as negative; the sine of 180 degrees
  // need not come out as exactly zero in floating point, so a rule based on its sign alone could
  // fail here.
  const Case cases[] = {{90.0, true, 3.0}, {-90.0, true, -3.0}, {180.0, true, -3.0}, {0.0, true, -3.0},
                        {90.0, false, -3.0}, {-90.0, false, 3.0}, {45.0, false, -3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angleDeg);
    EXPECT_DOUBLE_EQ(PickedProtrusion(3.0, c.angleDeg * kDeg, c.upper), c.expected);
  }
}

class WizardLogicTest : public SparEditorWing {};

TEST_F(WizardLogicTest, DBoxSizesFollowTheUpperSparUntilTheyDifferAndTheFlagIsNotStored) {
  // Index -1 asks for a new wizard, and the last argument is its type: 1 for the D-box, 2 for the
  // aligned row and 4 for the joiner.
  SparWizardSession session(*project, -1, 1);
  DBoxFields f = DBoxToFields(session.Working());
  EXPECT_EQ(f.differentSizes, 0);
  f.upW[0] = 12.0;
  // Takes the id of the control that was edited. One upper width then reaches three other fields:
  // the lower width and, without taper, both widths at the tip.
  MirrorDBoxSize(f, wizard_ids::kDbUpW0);
  EXPECT_DOUBLE_EQ(f.loW[0], 12.0);
  EXPECT_DOUBLE_EQ(f.upW[1], 12.0) << "not tapered";
  EXPECT_DOUBLE_EQ(f.loW[1], 12.0);
  f.differentSizes = 1, f.loW[0] = 5.0;
  // With the flag set the upper width goes to 14 and the lower one must keep its 5.
  f.upW[0] = 14.0;
  MirrorDBoxSize(f, wizard_ids::kDbUpW0);
  EXPECT_DOUBLE_EQ(f.loW[0], 5.0);
  SectionCombo none;
  // The fields have to be read into the working wizard before Ok, which keeps what the working
  // copy holds.
  FieldsToDBox(f, *project, none, none, session.Working());
  session.Ok();
  // Kept with the wizard in memory, absent from its stored form.
  EXPECT_EQ(project->SparWizards.items[0]->DifferentSizes, 1);
  // The first letter is left out so that a key is found whether it is written with a capital or
  // not.
  EXPECT_EQ(WizardsText().find("ifferent"), std::string::npos);
  SparWizardSession reopened(*project, 0, 1);
  EXPECT_EQ(DBoxToFields(reopened.Working()).differentSizes, 1);
  // The lower spar's sizes are kept in TemplateB, so the 5 typed as lower width comes back from
  // there.
  EXPECT_DOUBLE_EQ(reopened.Working().TemplateB.xSizeMM0, 5.0);
  reopened.Cancel();
}

TEST_F(WizardLogicTest, CancelAfterSeveralPreviewsLeavesBothListsAsTheyWere) {
  AddSpar();
  // An existing D-box, then a new aligned row.
  {
    SparWizardSession first(*project, -1, 1);
    first.Ok();
  }
  // Taken after the first wizard was accepted, so the state to return to already contains it.
  const std::string spars = SparsText(), wizards = WizardsText();
  // Index 0 reopens the stored D-box and -1 starts a new aligned row; the type passed with it has
  // to match.
  for (int index : {0, -1}) {
    SCOPED_TRACE(index);
    SparWizardSession session(*project, index, index == 0 ? 1 : 2);
    ASSERT_TRUE(session.Valid());
    // Several previews in a row, since Cancel must return to the state before the session and not
    // to that of the preview before the last.
    for (double width : {6.0, 7.0, 9.0}) {
      session.Working().TemplateA.xSizeMM0 = width;
      if (index == 0) session.UpdatePreviewDBox();
      else session.UpdatePreview();
    }
    // Without this check a preview that changed nothing would make the comparisons after Cancel
    // pass.
    EXPECT_NE(SparsText(), spars);
    session.Cancel();
    EXPECT_EQ(SparsText(), spars);
    EXPECT_EQ(WizardsText(), wizards);
  }
}

TEST_F(WizardLogicTest, TheWizardsMakeTheirSpars) {
  SparWizardSession dbox(*project, -1, 1);
  dbox.UpdatePreviewDBox();
  ASSERT_EQ(project->Spars.GetSize(), 2);
  const int id = project->SparWizards.items[0]->Id;
  // The link runs both ways: each spar carries its wizard's id, and the wizard lists the ids of
  // its spars.
  for (const auto& s : project->Spars.items) EXPECT_EQ(s->IdWizard, id);
  dbox.Ok();
  ASSERT_EQ(project->SparWizards.items[0]->IdSpars.GetSize(), 2);

  SparWizardSession aligned(*project, -1, 2);
  AlignedFields f = AlignedToFields(aligned.Working());
  EXPECT_EQ(f.numSpars, 3);
  EXPECT_EQ(f.sides, 2);
  SectionCombo none;
  FieldsToAligned(f, *project, none, none, aligned.Working());
  aligned.UpdatePreview();
  // Three spars on each of two sides make 6; with the two of the D-box the project holds 8.
  EXPECT_EQ(aligned.Working().IdSpars.GetSize(), 6);
  EXPECT_EQ(project->Spars.GetSize(), 8);
}

TEST_F(WizardLogicTest, JoinerHeightsAndThePanelsPairs) {
  SparWizardSession joiner(*project, -1, 4);
  JoinerFields f = JoinerToFields(joiner.Working());
  f.shape = 4, f.heightPerc[0] = 99.0;
  SectionCombo none;
  FieldsToJoiner(f, *project, none, none, joiner.Working());
  // For the joiner, shape 4 stops at 95 %, not at the 90 % of a single spar, so 99 is stored as
  // 0.95.
  EXPECT_DOUBLE_EQ(joiner.Working().TemplateA.ySizePerc0, 0.95);
  EXPECT_DOUBLE_EQ(JoinerToFields(joiner.Working()).heightPerc[0], 95.0);
  EXPECT_EQ(UpdateJoinerStates(f, true).heightShown, true);

  SectionCombo pairs, from, to;
  FillPanelPairCombo(project->Pannelli, pairs);
  // Each pair is a joint between neighbouring panels, so three panels give two.
  ASSERT_EQ(pairs.items.size(), 2u);
  EXPECT_EQ(pairs.items[0].text, "Panel 'A' - Panel 'B'");
  EXPECT_EQ(pairs.items[1].text, "Panel 'B' - Panel 'C'");
  // Fills both combos for the chosen joint and selects a station in each.
  ApplyJoinerPair(*project, pairs.items[1].data, from, to);
  // An item's data is panel times kStationsPerPanelSlot plus station, so the integer division
  // gives back the panel. For the second joint, from offers panels 0 and 1 and to offers only
  // panel 2.
  for (const auto& item : from.items) EXPECT_LE(item.data / kStationsPerPanelSlot, 1);
  for (const auto& item : to.items) EXPECT_EQ(item.data / kStationsPerPanelSlot, 2);
  // The last station before the joint, the first after it.
  EXPECT_EQ(from.items[static_cast<size_t>(from.selected)].data, 1 * kStationsPerPanelSlot + 1);
  // The second panel has stations 0, 1 and 2 with the joint at 2, so 1 is the last one before it.
  // In the third panel the joint is station 0, and 1 is again the nearest beyond it.
  EXPECT_EQ(to.items[static_cast<size_t>(to.selected)].data, 2 * kStationsPerPanelSlot + 1);
  // An existing joiner's stored range picks its pair back.
  CRangeElement range;
  ReadRangeCombos(*project, from, to, range);
  EXPECT_EQ(PairHoldingRange(pairs, range), 1);
  // Only the panel indexes change while the rest of the range still belongs to the other joint, so
  // the pair is found by its panels.
  range.IndPannelloFrom = 0, range.IndPannelloTo = 1;
  EXPECT_EQ(PairHoldingRange(pairs, range), 0);
  joiner.Cancel();
  EXPECT_EQ(project->SparWizards.GetSize(), 0);
}

}  // namespace
