// Spar wizards: the spars each type makes in the project's list, their
// names, positions and links, regeneration, editing and the stored form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/settings_file.h"
#include "project/tests/element_wing_fixture.h"
#include "wing_geometry/spar_wizards.h"

namespace {

// Builds spar wizards on a small wing of two panels and checks the spars that generating leaves in
// project->Spars. AddWizard puts a wizard with its type's defaults into project->SparWizards,
// Generate turns its templates into list entries, and Spars.ApplyAll then cuts those entries into
// the station sections. Wizard and spars refer to each other by id, through IdSpars on one side
// and IdWizard on the other, so the tests check both ends of the link after a generation. Editing
// works on a separate CSparWizard that reaches the list through ApplyEdit or is undone through
// CancelEdit.
class SparWizardTest : public ElementWingTest {
 protected:
  void SetUp() override {
    ElementWingTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no spar test goes on with
    // sections whose trailing edge step has failed.
    ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  }
  // Tipo goes in before the defaults are asked for, because they depend on it: type 1 gets the
  // name "D-Box", type 4 "Panels joiner". The range is set last so that the defaults cannot
  // overwrite it. The reference is good only while the wizard stays in the list.
  CSparWizard& AddWizard(int tipo) {
    CSparWizard& w = *project->SparWizards.AddNew();
    w.Tipo = tipo;
    w.SetDefaultsOfType(*project);
    SpanWholeWing(w.TemplateA);
    return w;
  }
  // Names come in list order, so one comparison covers the number of spars, their names and their
  // sequence.
  std::vector<std::string> SparNames() {
    std::vector<std::string> names;
    for (const auto& s : project->Spars.items) names.push_back(s->Nome);
    return names;
  }
};

TEST_F(SparWizardTest, DBoxPutsBothSparsOnACommonRearFace) {
  CSparWizard& w = AddWizard(1);
  ASSERT_EQ(w.Nome, "D-Box");
  // Different sizes, and below different cut distances, show which template and which cut mode
  // feeds which spar.
  w.TemplateA.xSizeMM0 = w.TemplateA.xSizeMM1 = 10.0;
  w.TemplateB.xSizeMM0 = w.TemplateB.xSizeMM1 = 6.0;
  w.CutMode1.DistanzaMM = 3.0;
  w.CutMode2.DistanzaMM = 7.0;
  ASSERT_TRUE(w.Generate(*project));
  ASSERT_EQ(project->Spars.GetSize(), 2);
  const CSpar& upper = *project->Spars.items[0];
  const CSpar& lower = *project->Spars.items[1];
  EXPECT_EQ(upper.Nome, "D-Box Upper");
  EXPECT_EQ(lower.Sigla, "DB Lower");
  // No sheetings in the project: both snap to the external shape.
  EXPECT_EQ(upper.TipoPosY, 4);
  EXPECT_EQ(lower.TipoPosY, 5);
  // The shifts bring the rear faces together: 10 mm centred at -1 ends at -1 + 5 = 4, and 6 mm
  // centred at +1 ends at 1 + 3 = 4. The half sizes differ by 2 mm, shared equally between the two
  // spars.
  for (double dx : {upper.dxMM0, upper.dxMM1}) EXPECT_DOUBLE_EQ(dx, -1.0);
  for (double dx : {lower.dxMM0, lower.dxMM1}) EXPECT_DOUBLE_EQ(dx, 1.0);
  EXPECT_EQ(upper.ModoInOut.DistanzaMM, 3.0);
  EXPECT_EQ(lower.ModoInOut.DistanzaMM, 7.0);
  for (const CSpar* s : {&upper, &lower}) {
    EXPECT_EQ(s->IdWizard, w.Id);
    // AddWizard spans template A alone, so the end station 2 on the lower spar must have come from
    // there too.
    EXPECT_EQ(s->IndCentinaTo, 2) << "template A's range";
  }
  ASSERT_EQ(w.IdSpars.GetSize(), 2);
  EXPECT_EQ(static_cast<int>(w.IdSpars.GetAt(0)), upper.Id);
  // The front faces stand 10 mm and 6 mm before the common rear face.
  ASSERT_TRUE(project->Spars.ApplyAll(false));
  const CPanelSection& s = Station(0, 1).Section;
  ASSERT_EQ(s.SparPieces[1].GetCount(), 2);
  EXPECT_NEAR(s.SparPieces[1].GetAt(0)->GetExtents().right, s.SparPieces[1].GetAt(1)->GetExtents().right, 0.05);

  // Generating again replaces the spars and the links follow; a hand-made
  // spar in the list stays.
  CSpar& own = *project->Spars.AddNew();
  own.Nome = "Own";
  ASSERT_TRUE(w.Generate(*project));
  // The new pair is appended after the old one is taken out, so "Own" moves to the front. The
  // references upper and lower belong to the first pair, hence the fresh look into the list here.
  EXPECT_EQ(SparNames(), (std::vector<std::string>{"Own", "D-Box Upper", "D-Box Lower"}));
  ASSERT_EQ(w.IdSpars.GetSize(), 2);
  EXPECT_EQ(static_cast<int>(w.IdSpars.GetAt(0)), project->Spars.items[1]->Id);
  EXPECT_EQ(static_cast<int>(w.IdSpars.GetAt(1)), project->Spars.items[2]->Id);
}

TEST_F(SparWizardTest, PassingTheElementPagesRebuildsTrailingEdgesAndWizardSpars) {
  SpanWholeWing(*project->TrailingEdges.AddNew());
  AddWizard(1);
  // Generate is not called in this test. Marking the pages as due for a refresh is what makes the
  // pass below build the trailing edge and the wizard's spars.
  for (int page : {kPageTE, kPageSpars}) project->Page(page).needsRefresh = 1;
  int stop = -1;
  ASSERT_EQ(project->ValidateAndApplyPages(kPageTE, kPageSpars, stop), 1);
  EXPECT_EQ(stop, kPageSpars);
  EXPECT_EQ(SparNames(), (std::vector<std::string>{"D-Box Upper", "D-Box Lower"}));
  const CPanelSection& s = Station(0, 1).Section;
  EXPECT_EQ(s.TEPieces[1].GetCount(), 1);
  EXPECT_EQ(s.SparPieces[1].GetCount(), 2);
  EXPECT_EQ(project->Page(kPageSpars).needsRefresh, 0);
}

TEST_F(SparWizardTest, AlignedSparsAreNamedBySideAndNumber) {
  CSparWizard& w = AddWizard(2);
  w.Nome = "Cap";
  // This setting yields a row on each side, so three spars per row give six in all, the upper row
  // first.
  w.ModoSopraSotto = 2;
  w.NumSpars = 3;
  // The same wizard generates twice. The count stays at six because the second run replaces the
  // spars of the first.
  for (int spacing : {0, 1}) {
    SCOPED_TRACE(spacing);
    w.ModoSpacing = spacing;
    ASSERT_TRUE(w.Generate(*project));
    EXPECT_EQ(SparNames(), (std::vector<std::string>{"Cap-U1", "Cap-U2", "Cap-U3", "Cap-L1", "Cap-L2", "Cap-L3"}));
    ASSERT_EQ(w.IdSpars.GetSize(), 6);
    const auto& spars = project->Spars.items;
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(spars[static_cast<size_t>(k)]->TipoPosY, k < 3 ? 4 : 5);
      EXPECT_EQ(spars[static_cast<size_t>(k)]->TipoPosX, 0);
      EXPECT_EQ(spars[static_cast<size_t>(k)]->DX_PERC, 0);
    }
    // From 10 % of the root chord to 5 % before the thickest point, in order.
    EXPECT_NEAR(spars[0]->dxMM0, 25.0, spacing == 1 ? 1e-9 : 1.0);
    EXPECT_LT(spars[0]->dxMM0, spars[1]->dxMM0);
    EXPECT_LT(spars[1]->dxMM0, spars[2]->dxMM0);
    // Equal steps and matching rows are exact with spacing 1 only; for spacing 0 the test asks for
    // the increasing order and a start within 1 mm.
    if (spacing == 1) {
      EXPECT_NEAR(spars[1]->dxMM0 - spars[0]->dxMM0, spars[2]->dxMM0 - spars[1]->dxMM0, 1e-9);
      EXPECT_DOUBLE_EQ(spars[3]->dxMM0, spars[0]->dxMM0);
    }
  }
  ASSERT_TRUE(project->Spars.ApplyAll(false)) << "every generated spar fits its ribs";

  w.NumSpars = 1;
  ASSERT_TRUE(w.Generate(*project));
  EXPECT_EQ(SparNames(), (std::vector<std::string>{"Cap-U1", "Cap-L1"}));
  w.NumSpars = 0;
  // Generate clears the previous spars before it finds that there is nothing to make, so a false
  // result does not mean that the list is unchanged.
  EXPECT_FALSE(w.Generate(*project));
  EXPECT_EQ(project->Spars.GetSize(), 0) << "the old spars are already gone";
}

TEST_F(SparWizardTest, JoinersMakeOneStraightSpar) {
  for (int tipo : {3, 4}) {
    SCOPED_TRACE(tipo);
    project->Spars.RemoveAll();
    // With false the wizards go without touching the spars, which is why the spar list is emptied
    // separately. Leftovers of type 3 would spoil the count of one for type 4.
    project->SparWizards.RemoveAll(false);
    CSparWizard& w = AddWizard(tipo);
    // Across the wing root, and across the joint of the two panels.
    CSpar& a = w.TemplateA;
    // Type 3 runs over stations 0 to 1 of the first panel; type 4 runs from station 2 of the first
    // panel to station 1 of the second.
    a.IndPannelloFrom = 0, a.IndCentinaFrom = tipo == 3 ? 0 : 2;
    a.IndPannelloTo = tipo == 3 ? 0 : 1, a.IndCentinaTo = 1;
    ASSERT_TRUE(w.Generate(*project));
    ASSERT_EQ(project->Spars.GetSize(), 1);
    const CSpar& joiner = *project->Spars.items[0];
    EXPECT_EQ(joiner.Nome, tipo == 3 ? "Half wings joiner" : "Panels joiner");
    EXPECT_EQ(joiner.TipoPosX, 0);
    EXPECT_EQ(joiner.STRAIGHT_X, 1);
    EXPECT_EQ(joiner.USE_SWEEP_ANGLE, 1) << "the tip keeps the root's plan position";
    EXPECT_EQ(w.TemplateA.ASSUMES_WASHOUT_ANGLE, 1);
    EXPECT_TRUE(project->Spars.ApplyAll(false));
    EXPECT_TRUE(env.ui.messages.empty());
  }
}

TEST_F(SparWizardTest, PanelsJoinerOutOfTheRibsIsReportedAndKept) {
  CSparWizard& w = AddWizard(4);
  w.TemplateA.dyMM0 = 40.0;  // far above every rib
  // Being out of the ribs is a warning, not a failure: Generate still succeeds and the spar stays
  // in the list.
  ASSERT_TRUE(w.Generate(*project));
  EXPECT_EQ(project->Spars.GetSize(), 1);
  ASSERT_EQ(env.ui.messages.size(), 1u);
  EXPECT_TRUE(env.ui.Saw("the spar wizard named 'Panels joiner' look like to be out of some ribs"));
}

TEST_F(SparWizardTest, ConvertingKeepsTheSparsAsPlainOnes) {
  CSparWizards& list = project->SparWizards;
  AddWizard(1);
  ASSERT_TRUE(list.GenerateAll());
  EXPECT_TRUE(list.CheckAll());
  // The list holds one wizard, so index 5 is refused and nothing is converted.
  EXPECT_FALSE(list.ConvertToGeneric(5));
  ASSERT_TRUE(list.ConvertToGeneric(0));
  EXPECT_EQ(list.GetSize(), 0);
  ASSERT_EQ(project->Spars.GetSize(), 2);
  for (const auto& s : project->Spars.items) EXPECT_EQ(s->IdWizard, -1);

  AddWizard(1);
  ASSERT_TRUE(list.GenerateAll());
  // Two plain spars of the converted wizard plus two of the new one. The plain ones carry IdWizard
  // -1, so removing the wizard below leaves them: 4 - 2 = 2.
  EXPECT_EQ(project->Spars.GetSize(), 4);
  list.RemoveAll(true);
  EXPECT_EQ(project->Spars.GetSize(), 2) << "a removed wizard takes its spars along";
}

TEST_F(SparWizardTest, EditingAppliesOrRestoresEverything) {
  CSparWizards& list = project->SparWizards;
  CSparWizard working, saved;
  working.Tipo = 2;
  // Index -1 starts a new wizard: it enters the list at once, and working receives the defaults of
  // the type set just before.
  ASSERT_TRUE(working.BeginEdit(list, -1, saved));
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(working.Nome, "Aligned");
  EXPECT_EQ(working.TemplateB.dxMM0, -10.0);
  SpanWholeWing(working.TemplateA);
  ASSERT_TRUE(working.ApplyEdit(*project));
  EXPECT_EQ(project->Spars.GetSize(), 6);

  CSparWizard second, secondSaved;
  ASSERT_TRUE(second.BeginEdit(list, 0, secondSaved));
  second.NumSpars = 2;
  second.Nome = "Changed";
  const int id = list.items[0]->Id;
  ASSERT_TRUE(second.CancelEdit(*project, secondSaved));
  EXPECT_EQ(list.items[0]->Nome, "Aligned");
  EXPECT_EQ(project->Spars.GetSize(), 6);

  ASSERT_TRUE(second.BeginEdit(list, 0, secondSaved));
  second.NumSpars = 2;
  ASSERT_TRUE(second.ApplyEdit(*project));
  // Applying an edit keeps the wizard's id. The spar count drops from 6 to 4, two rows of two in
  // place of two rows of three.
  EXPECT_EQ(list.items[0]->Id, id);
  EXPECT_EQ(project->Spars.GetSize(), 4);

  CSparWizard fresh, freshSaved;
  fresh.Tipo = 1;
  ASSERT_TRUE(fresh.BeginEdit(list, -1, freshSaved));
  EXPECT_EQ(list.GetSize(), 2);
  ASSERT_TRUE(fresh.CancelEdit(*project, freshSaved));
  EXPECT_EQ(list.GetSize(), 1) << "a cancelled new wizard goes again";
}

TEST_F(SparWizardTest, StoredFormKeepsTemplatesIdsAndTheExtraKeysOfTypeSeven) {
  CSparWizards& list = project->SparWizards;
  CSparWizard& w = AddWizard(1);
  w.TemplateB.xSizeMM0 = 4.5;
  w.CutMode2.DistanzaMM = 9.0;
  ASSERT_TRUE(w.Generate(*project));
  // w stays usable after this, because the list holds pointers and growing it does not move the
  // wizards.
  CSparWizard& seven = *list.AddNew();
  seven.Tipo = 7;
  seven.dxMM_B1 = 77.0;
  seven.ModoClip = 3;
  CSettingsFile file("", true);
  list.Save(file);
  // The section names count differently: TemplateB is "Spar_#1", counted from zero, while CutMode2
  // is "_2_", counted from one.
  EXPECT_EQ(file.GetDouble("SparWizard_#0Spar_#1", "xSizeMM0", 0.0), 4.5);
  EXPECT_EQ(file.GetDouble("SparWizard_#0_2_ModoInOutTaglio", "DistanzaMM", 0.0), 9.0);
  EXPECT_EQ(file.GetInt("SparWizard_#0", "IdSpars_NumItems", 0), 2);
  EXPECT_EQ(file.GetString("SparWizard_#0", "dxMM_B1"), "") << "only type 7 stores its extra keys";
  EXPECT_EQ(file.GetDouble("SparWizard_#1", "dxMM_B1", 0.0), 77.0);

  CSparWizards loaded;
  LoadProblems problems;
  loaded.Load(file, problems);
  ASSERT_EQ(loaded.GetSize(), 2);
  EXPECT_EQ(loaded.items[0]->TemplateB.xSizeMM0, 4.5);
  EXPECT_EQ(loaded.items[0]->CutMode2.DistanzaMM, 9.0);
  EXPECT_EQ(loaded.items[0]->IdSpars, w.IdSpars);
  EXPECT_EQ(loaded.items[1]->dxMM_B1, 77.0);
  EXPECT_EQ(loaded.items[1]->ModoClip, 3);
  loaded.SetProject(project.get());
  EXPECT_FALSE(loaded.items[1]->Generate(*project)) << "type 7 generates nothing";
}

}  // namespace
