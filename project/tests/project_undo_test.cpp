/*
 * Edits a project's lists directly, records the edits in an undo history and checks which state
 * each step brings back. The usual path is Reset for the starting state, an edit, then Push for
 * the state after that edit; Undo and Redo write a recorded state into the list handed to them.
 * The history therefore holds one state more than it can undo. The kind given to Reset and Push
 * decides what is recorded: panels with some project values, one element list, or the data of the
 * stations alone.
 */
#include "wing_geometry/project_undo.h"

#include <gtest/gtest.h>

#include "project/progetto.h"
#include "project/tests/wing_test_env.h"

namespace {

class ProjectUndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project = std::make_unique<CProgetto>(env.Archive(), "", 1);
    ASSERT_EQ(project->BuildDefaultPanels(), 1);
    // The tests index the first panel without a check of their own, so an empty list has to stop
    // them here.
    ASSERT_GT(project->Pannelli.GetSize(), 0);
  }
  // Looks the panel up through the list on each call, so no pointer to a panel is held across an
  // undo.
  double FirstLength() const { return project->Pannelli.items[0]->LunghezzaMM; }

  // Declared before the project and so destroyed after it, which keeps the archive given to the
  // project alive for the project's whole life.
  WingTestEnv env;
  std::unique_ptr<CProgetto> project;
};

TEST_F(ProjectUndoTest, ResetAloneOffersNeitherUndoNorRedo) {
  CProgettoUndo undo(50);
  undo.Reset(UndoKind::Panels, &project->Pannelli);
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_FALSE(undo.CanRedo());
  EXPECT_FALSE(undo.HasChanges());
}

TEST_F(ProjectUndoTest, SixtyPushesKeepFiftyUndosAndTheDroppedMark) {
  CProgettoUndo undo(50);
  undo.Reset(UndoKind::Panels, &project->Pannelli);
  // Together with the state from Reset this makes 61 states for 51 places. The original length and
  // 101 to 109 drop out, leaving 110 to 160.
  for (int i = 1; i <= 60; ++i) {
    project->Pannelli.items[0]->LunghezzaMM = 100.0 + i;
    undo.Push(UndoKind::Panels, &project->Pannelli);
  }
  EXPECT_EQ(undo.GetUndoCount(), 51);
  int undos = 0;
  while (undo.CanUndo()) {
    undo.Undo(&project->Pannelli);
    ++undos;
  }
  EXPECT_EQ(undos, 50);
  EXPECT_DOUBLE_EQ(FirstLength(), 110.0);  // the oldest state kept
  // The starting state was among those dropped, so even the oldest state left counts as changed.
  EXPECT_TRUE(undo.HasChanges());

  // A redo into a full list discards the oldest step again.
  while (undo.CanRedo()) undo.Redo(&project->Pannelli);
  EXPECT_DOUBLE_EQ(FirstLength(), 160.0);
  project->Pannelli.items[0]->LunghezzaMM = 170.0;
  // The list is full again with 110 to 160, so recording 170 pushes out 110 and makes 111 the
  // oldest. The undo and redo that follow leave the count at 51.
  undo.Push(UndoKind::Panels, &project->Pannelli);
  undo.Undo(&project->Pannelli);
  undo.Redo(&project->Pannelli);
  EXPECT_EQ(undo.GetUndoCount(), 51);
  while (undo.CanUndo()) undo.Undo(&project->Pannelli);
  EXPECT_DOUBLE_EQ(FirstLength(), 111.0);
}

TEST_F(ProjectUndoTest, UndoRedoRoundTripAndNewChangeDropsRedo) {
  CProgettoUndo undo(50);
  undo.Reset(UndoKind::Panels, &project->Pannelli);
  const double original = FirstLength();
  project->Pannelli.items[0]->LunghezzaMM = original + 10;
  undo.Push(UndoKind::Panels, &project->Pannelli);
  project->Pannelli.items[0]->LunghezzaMM = original + 20;
  undo.Push(UndoKind::Panels, &project->Pannelli);

  undo.Undo(&project->Pannelli);
  EXPECT_DOUBLE_EQ(FirstLength(), original + 10);
  undo.Redo(&project->Pannelli);
  EXPECT_DOUBLE_EQ(FirstLength(), original + 20);
  undo.Undo(&project->Pannelli);
  undo.Undo(&project->Pannelli);
  EXPECT_DOUBLE_EQ(FirstLength(), original);
  EXPECT_EQ(undo.GetRedoCount(), 2);
  // Nothing was edited since the last undo: the push alone drops both redo steps, whether or not
  // the state differs.
  undo.Push(UndoKind::Panels, &project->Pannelli);
  EXPECT_FALSE(undo.CanRedo());
  EXPECT_EQ(undo.GetRedoCount(), 0);
}

// Only the panel list is handed over, yet these values belong to the project, so a Panels step has
// to carry them along with the panels.
TEST_F(ProjectUndoTest, PanelUndoRestoresTheFiveProjectValues) {
  CProgettoUndo undo(50);
  undo.Reset(UndoKind::Panels, &project->Pannelli);
  const double chord = project->CordaRootMM;
  const int ribs = project->RibsInterpolationType, te = project->TEThicknessType, joining = project->JoiningType;
  const double washout = project->WashoutApplicationPerc;
  project->CordaRootMM = chord + 33;
  project->RibsInterpolationType = ribs + 1;
  project->TEThicknessType = te + 1;
  project->WashoutApplicationPerc = 0.5;
  // Switches between 0 and 1, so the value differs from the recorded one whatever it was.
  project->JoiningType = joining == 0 ? 1 : 0;
  undo.Push(UndoKind::Panels, &project->Pannelli);
  undo.Undo(&project->Pannelli);
  EXPECT_DOUBLE_EQ(project->CordaRootMM, chord);
  EXPECT_EQ(project->RibsInterpolationType, ribs);
  EXPECT_EQ(project->TEThicknessType, te);
  EXPECT_DOUBLE_EQ(project->WashoutApplicationPerc, washout);
  EXPECT_EQ(project->JoiningType, joining);
}

TEST_F(ProjectUndoTest, ElementListsAreSnapshotByTheirKind) {
  CProgettoUndo undo(50);
  project->LeadingEdges.AddNew()->Nome = "one";
  undo.Reset(UndoKind::LeadingEdges, &project->LeadingEdges);
  project->LeadingEdges.AddNew()->Nome = "two";
  undo.Push(UndoKind::LeadingEdges, &project->LeadingEdges);
  undo.Undo(&project->LeadingEdges);
  ASSERT_EQ(project->LeadingEdges.GetSize(), 1);
  EXPECT_EQ(project->LeadingEdges.items[0]->Nome, "one");
  undo.Redo(&project->LeadingEdges);
  ASSERT_EQ(project->LeadingEdges.GetSize(), 2);
  EXPECT_EQ(project->LeadingEdges.items[1]->Nome, "two");

  // A sheeting comes back with its own fields, not only the common ones.
  CCopertura& skin = *project->Coperture.AddNew();
  skin.SpessoreMM = 1.5;
  skin.ArrayForcedSplit[1] = "A-2";
  // Reset starts the same history over with another kind; the steps for the leading edges play no
  // further part.
  undo.Reset(UndoKind::Sheetings, &project->Coperture);
  skin.SpessoreMM = 3.0;
  undo.Push(UndoKind::Sheetings, &project->Coperture);
  undo.Undo(&project->Coperture);
  ASSERT_EQ(project->Coperture.GetSize(), 1);
  // Read through the list and not through the earlier reference, which need not refer to a live
  // sheeting after the undo.
  EXPECT_DOUBLE_EQ(project->Coperture.GetAt(0)->SpessoreMM, 1.5);
  EXPECT_EQ(project->Coperture.GetAt(0)->ArrayForcedSplit[1], "A-2");

  // A step whose kind does not fit the list holds nothing and restores nothing.
  CProgettoUndoStep wrong(UndoKind::Spars);
  wrong.TakeSnapshot(&project->LeadingEdges);
  EXPECT_FALSE(wrong.HasSnapshot());
  CProgettoUndoStep reserved(UndoKind::Reserved);
  // The panel list is a valid list, but the Reserved kind records nothing from it.
  reserved.TakeSnapshot(&project->Pannelli);
  EXPECT_FALSE(reserved.HasSnapshot());
}

TEST_F(ProjectUndoTest, StationDataRestoresHolesOnlyWhileThePanelsMatch) {
  // This reference is used after the undo and the redo, so the test relies on station data being
  // written into the existing stations, not on the panels being rebuilt.
  CCentine& stations = project->Pannelli.items[0]->Centine;
  if (stations.GetSize() == 0) {
    stations.AddCentina();
    stations.AddCentina()->PosizioneApplicataMM = 80.0;
  }
  stations.items[0]->Alleggs[1].ThicknessPerc = 0.2;
  const double position = stations.items[0]->PosizioneApplicataMM;
  CProgettoUndo undo(50);
  undo.Reset(UndoKind::StationData, &project->Pannelli);
  stations.items[0]->Alleggs[1].ThicknessPerc = 0.4;
  undo.Push(UndoKind::StationData, &project->Pannelli);

  undo.Undo(&project->Pannelli);
  EXPECT_DOUBLE_EQ(stations.items[0]->Alleggs[1].ThicknessPerc, 0.2);
  EXPECT_DOUBLE_EQ(stations.items[0]->PosizioneApplicataMM, position);

  // After a panel was added the redo leaves the station data alone.
  project->Pannelli.AddNew();
  // The redo would bring back 0.4, but the recorded panels no longer match the list, so 0.2 stays.
  undo.Redo(&project->Pannelli);
  EXPECT_DOUBLE_EQ(stations.items[0]->Alleggs[1].ThicknessPerc, 0.2);
}

TEST_F(ProjectUndoTest, SmallerMaximumClearsTheHistory) {
  CProgettoUndo undo(50);
  undo.Reset(UndoKind::Panels, &project->Pannelli);
  undo.Push(UndoKind::Panels, &project->Pannelli);
  undo.SetMaxSteps(60);
  EXPECT_TRUE(undo.CanUndo());
  // The two recorded states would fit into ten steps. The smaller maximum alone clears them, the
  // starting state included, while the rise to 60 above kept them.
  undo.SetMaxSteps(10);
  EXPECT_EQ(undo.GetUndoCount(), 0);
  EXPECT_FALSE(undo.HasChanges());
}

}  // namespace
