/*
 * Checks the undo history of a CCadDrawing through the drawing itself: a test edits the entity
 * collection, closes the edit with CommitEdit, then walks Undo and Redo and compares counts,
 * fields or serialized bytes. An edit that needs a particular kind of step calls BeginUndoStep
 * first and fills the current step with old states, ids or values; without that, CommitEdit closes
 * a generic step. The fixture holds one drawing that its helpers share. The later tests install
 * hooks for grips and dimension styles, or attach a CUndoExtra to a step, to reach state and
 * operations outside the collection.
 */
#include "drawing/undo_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <numbers>
#include <optional>

#include "drawing/cad_drawing.h"
#include "drawing/drawing_services.h"
#include "drawing/tests/drawing_test_support.h"
#include "platform/testing/recording_user_interaction.h"

namespace {

using namespace drawing;
using namespace drawing::testing;

// Serializes an entity so that two states can be compared with one equality check. The comparison
// covers whatever Write emits, so tests need not list the fields an undo has to bring back.
std::vector<uint8_t> Record(const CQvxCurve& e) {
  platform::ByteWriter out;
  e.Write(out, true);
  return out.TakeBuffer();
}

// The reference stays in use after later additions: ModifyAndAppendUndoesBoth adds a second line
// and then reads the first through its old reference, so growing the collection must not move
// entities.
CQvxCurve& AddLine(CQvxCurves& c, double x0, double y0, double x1, double y1) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.SetKind(kKindLine);
  e.SetAsLine(CPoint2D(x0, y0), CPoint2D(x1, y1));
  return e;
}

CPoint2D Start(const CQvxCurve& e) {
  CPoint2D p;
  e.GetEndPoint(0, p);
  return p;
}

class UndoTest : public ::testing::Test {
 protected:
  // No collection is handed over, yet C() dereferences the result of GetCollection(), so
  // Initialize has to leave the drawing with a collection of its own.
  UndoTest() { d_.Initialize({}, nullptr); }
  CQvxCurves& C() { return *d_.GetCollection(); }
  // Adds n lines as one committed edit.
  void AddLines(int n) {
    // Line i runs from (i, 0) to (i, 10), and numbering starts again at 0 on each call, so lines
    // from separate calls can coincide. Tests tell them apart by index or id.
    for (int i = 0; i < n; ++i) AddLine(C(), i, 0, i, 10);
    d_.CommitEdit();
  }
  // Counts entities not flagged as erased. Erasing leaves the entity in the collection, so
  // GetCount() would not show it.
  int Live() const { return d_.GetCollection()->CountLive(); }

  // Declared before d_, so it is constructed first and destroyed last, and is there for the whole
  // life of the drawing.
  platform::testing::RecordingUserInteraction ui_;
  CCadDrawing d_;
};

TEST_F(UndoTest, LimitBoundsTheHistoryAndLoweringItDiscardsIt) {
  for (int i = 0; i < 11; ++i) AddLines(1);
  EXPECT_EQ(Live(), 11);
  int undone = 0;
  while (d_.Undo()) ++undone;
  // Eleven commits against a default limit of 10: the oldest step has dropped out, so its line can
  // no longer be undone and one entity stays.
  EXPECT_EQ(undone, 10);
  EXPECT_FALSE(d_.GetUndo().CanUndo());
  EXPECT_EQ(Live(), 1);

  d_.Redo();
  EXPECT_EQ(Live(), 2);
  AddLines(1);  // a commit after an undo drops what could be redone
  EXPECT_FALSE(d_.GetUndo().CanRedo());

  d_.GetUndo().SetLimit(20);
  EXPECT_TRUE(d_.GetUndo().CanUndo());
  // Only two steps are held here, the redone one and the new commit, which is fewer than 5. They
  // go all the same: lowering the limit clears the history instead of trimming it to fit.
  d_.GetUndo().SetLimit(5);
  EXPECT_FALSE(d_.GetUndo().CanUndo());
  EXPECT_FALSE(d_.GetUndo().CanRedo());
}

TEST_F(UndoTest, EraseIsUndoneAndRedoneAndAReErasedEntityComesBack) {
  AddLines(3);
  C().GetAt(0)->SetMark(false);
  CQvxCurve::SelectEntity(*C().GetAt(0), true, 1);
  CQvxCurve::SelectEntity(*C().GetAt(1), true, 1);
  EXPECT_EQ(d_.EraseSelected(false), 2);
  d_.CommitEdit();
  EXPECT_EQ(Live(), 1);
  ASSERT_TRUE(d_.Undo());
  EXPECT_EQ(Live(), 3);
  ASSERT_TRUE(d_.Redo());
  EXPECT_EQ(Live(), 1);
  ASSERT_TRUE(d_.Undo());

  // Erased, restored, erased again by a later step.
  EXPECT_EQ(d_.EraseById(C().GetAt(0)->GetId()), 1);
  d_.CommitEdit();
  EXPECT_EQ(Live(), 2);
  ASSERT_TRUE(d_.Undo());
  EXPECT_EQ(Live(), 3);
  EXPECT_FALSE(C().GetAt(0)->IsErased());

  // An entity drawn and erased again within one erase step stays erased on redo.
  d_.BeginUndoStep(CUndoStep::kErase);
  AddLine(C(), 4, 4, 6, 6);
  const int32_t temporary = C().GetAt(C().GetCount() - 1)->GetId();
  EXPECT_EQ(d_.EraseById(temporary), 1);
  EXPECT_EQ(d_.EraseById(C().GetAt(1)->GetId()), 1);
  d_.CommitEdit();
  // Four entities are in the collection at this point, the three lines and the temporary one. Two
  // of them are flagged, which leaves two live.
  EXPECT_EQ(Live(), 2);
  ASSERT_TRUE(d_.Undo());
  EXPECT_EQ(Live(), 3);
  // Undo takes the temporary entity out altogether instead of clearing its erased flag; otherwise
  // a line the user had already deleted would appear, and four would be live.
  EXPECT_EQ(C().FindById(temporary), nullptr);
  ASSERT_TRUE(d_.Redo());
  EXPECT_EQ(Live(), 2);
  ASSERT_NE(C().FindById(temporary), nullptr);
  EXPECT_TRUE(C().FindById(temporary)->IsErased());
}

TEST_F(UndoTest, ModifyRestoresBeforeStateAndRedoesAfterState) {
  AddLines(2);
  CQvxCurve& e = *C().GetAt(1);
  const auto before = Record(e);
  d_.BeginUndoStep(CUndoStep::kModify);
  // Has to come before the edit, since it stores the state undo goes back to. The second argument
  // is the entity's index in the collection.
  d_.GetCurrentStep()->SaveEntity(e, 1);
  e.SetAsLine(CPoint2D(5, 5), CPoint2D(8, 9));
  e.SetColor(4);
  // Taken before the commit, so the redo below is measured against the edit itself and not against
  // anything the history did to the entity.
  const auto after = Record(e);
  d_.CommitEdit();
  ASSERT_TRUE(d_.Undo());
  EXPECT_EQ(Record(*C().GetAt(1)), before);
  ASSERT_TRUE(d_.Redo());
  EXPECT_EQ(Record(*C().GetAt(1)), after);
}

TEST_F(UndoTest, ModifyOfAnEntityRemovedMeanwhileChangesNothing) {
  AddLines(2);
  d_.BeginUndoStep(CUndoStep::kModify);
  d_.GetCurrentStep()->SaveEntity(*C().GetAt(0), 0);
  d_.GetCurrentStep()->SaveEntity(*C().GetAt(1), 1);
  C().GetAt(1)->SetColor(5);
  d_.CommitEdit();
  const auto kept = Record(*C().GetAt(1));
  // Removed outside any step, so the saved state of entity 0 has no target, and the entity saved
  // at index 1 now sits at index 0.
  C().RemoveAt(0);
  // Undo is all or nothing here: entity 1 still exists and could be restored, but it keeps colour
  // 5 because its partner in the step is gone.
  EXPECT_FALSE(d_.Undo());
  EXPECT_EQ(Record(*C().GetAt(0)), kept);
  EXPECT_TRUE(d_.GetUndo().CanUndo());  // still listed: the drawing was not undone
}

// Appended entities go when undone and come back when redone, also when the
// first id after the mark was removed before the step closed.
TEST_F(UndoTest, AppendedEntitiesComeBackOnRedo) {
  AddLines(1);
  for (bool removeFirst : {false, true}) {
    SCOPED_TRACE(removeFirst);
    // The first pass ends redone, so the passes start from different counts: 1 growing to 3, then
    // 3 growing to 4, where one of the two new lines is removed before the commit.
    const int before = C().GetCount();
    AddLine(C(), 0, 0, 1, 1);
    AddLine(C(), 0, 0, 2, 2).SetColor(3);
    if (removeFirst) C().RemoveAt(before);
    const int after = C().GetCount();
    const auto last = Record(*C().GetAt(after - 1));
    d_.CommitEdit();
    ASSERT_TRUE(d_.Undo());
    EXPECT_EQ(C().GetCount(), before);
    ASSERT_TRUE(d_.Redo());
    ASSERT_EQ(C().GetCount(), after);
    EXPECT_EQ(Record(*C().GetAt(after - 1)), last);
  }
}

TEST_F(UndoTest, ModifyAndAppendUndoesBoth) {
  AddLines(1);
  CQvxCurve& e = *C().GetAt(0);
  const auto before = Record(e);
  d_.BeginUndoStep(CUndoStep::kModifyAppend);
  // Only the changed entity is saved. The line added below needs no entry of its own, as undo
  // removes what was appended during the step.
  d_.GetCurrentStep()->SaveEntity(e, 0);
  e.SetAsLine(CPoint2D(0, 0), CPoint2D(3, 0));
  AddLine(C(), 3, 0, 3, 3);
  const auto after = Record(e);
  d_.CommitEdit();
  ASSERT_TRUE(d_.Undo());
  ASSERT_EQ(C().GetCount(), 1);
  EXPECT_EQ(Record(*C().GetAt(0)), before);
  ASSERT_TRUE(d_.Redo());
  ASSERT_EQ(C().GetCount(), 2);
  EXPECT_EQ(Record(*C().GetAt(0)), after);
}

TEST_F(UndoTest, TransformsAreUndoneByTheirInverse) {
  AddLines(1);
  CQvxCurve& e = *C().GetAt(0);  // (0,0)-(0,10)
  const int32_t id = e.GetId();
  const double a = std::numbers::pi / 2;
  // RotateEntities fills the undo step itself, so the test only has to commit. A quarter turn
  // about the origin takes the end (0, 10) to (-10, 0).
  ASSERT_TRUE(d_.RotateEntities({id}, CPoint2D(0, 0), a));
  d_.CommitEdit();
  EXPECT_NEAR(Start(e).x, 0, 1e-9);
  CPoint2D end;
  e.GetEndPoint(1, end);
  EXPECT_NEAR(end.x, -10, 1e-9);
  ASSERT_TRUE(d_.Undo());
  e.GetEndPoint(1, end);
  EXPECT_NEAR(end.x, 0, 1e-9);
  EXPECT_NEAR(end.y, 10, 1e-9);

  ASSERT_TRUE(d_.MoveEntities({id}, 2, 3));
  d_.CommitEdit();
  ASSERT_TRUE(d_.ScaleEntities({id}, CPoint2D(0, 0), 2));
  d_.CommitEdit();
  ASSERT_TRUE(d_.MirrorEntities({id}, CPoint2D(0, 0), CPoint2D(0, 1)));
  d_.CommitEdit();
  // The start goes from (0, 0) to (2, 3) by the move, to (4, 6) by the scale and to (-4, 6) by the
  // mirror about the y axis. Two undos take back mirror and scale, which leaves (2, 3). Results
  // are compared with a tolerance because inverses are computed in floating point.
  EXPECT_NEAR(Start(e).x, -4, 1e-9);
  ASSERT_TRUE(d_.Undo());
  ASSERT_TRUE(d_.Undo());
  EXPECT_NEAR(Start(e).x, 2, 1e-9);
  EXPECT_NEAR(Start(e).y, 3, 1e-9);
  ASSERT_TRUE(d_.Undo());
  EXPECT_NEAR(Start(e).x, 0, 1e-9);

  // A factor of 0 has no inverse: refused, nothing recorded.
  EXPECT_FALSE(d_.ScaleEntities({id}, CPoint2D(0, 0), 0.0));
  // The kind is still generic, which shows that the refused call did not begin a scale step that a
  // later commit would have put in the history.
  EXPECT_EQ(d_.GetCurrentStep()->kind, CUndoStep::kGeneric);
  // A step holding 0 (filled by hand) leaves the entity alone.
  d_.BeginUndoStep(CUndoStep::kScale);
  d_.GetCurrentStep()->AddEntityId(id);
  d_.CommitEdit();
  const auto kept = Record(e);
  // The result is not looked at; what counts is that no division by the zero factor reaches the
  // coordinates.
  d_.Undo();
  EXPECT_EQ(Record(e), kept);
}

TEST_F(UndoTest, RotatedSmartShapeIsRestoredWhole) {
  CSmartShapeData shape;
  shape.style = 2;
  shape.corners = {CPoint2D(0, 0), CPoint2D(6, 0), CPoint2D(6, 3), CPoint2D(0, 3)};
  C().GetAt(C().AddNew())->MakeSmartShape(shape);
  d_.CommitEdit();
  CQvxCurve& e = *C().GetAt(0);
  ASSERT_EQ(e.GetKind(), kKindSmartShape);
  const auto before = Record(e);
  // Rotation turns the smart shape into a plain polyline, so the inverse rotation alone could not
  // bring back its kind, style and corners. Undo has to put the original entity data back, which
  // the byte comparison confirms.
  ASSERT_TRUE(d_.RotateEntities({e.GetId()}, CPoint2D(1, 1), 0.3));
  d_.CommitEdit();
  EXPECT_EQ(e.GetKind(), kKindPolyline);
  const auto after = Record(e);
  ASSERT_TRUE(d_.Undo());
  EXPECT_EQ(e.GetKind(), kKindSmartShape);
  EXPECT_EQ(Record(e), before);
  ASSERT_TRUE(d_.Redo());
  EXPECT_EQ(Record(e), after);
}

TEST_F(UndoTest, WholeSnapshotStepsRestoreOrSayTheyCannot) {
  AddLines(2);
  // A whole-collection edit keeps the state it began from.
  d_.BeginUndoStep(CUndoStep::kWhole);
  C().RemoveAll();
  AddLine(C(), 7, 7, 8, 8);
  d_.CommitEdit();
  ASSERT_TRUE(d_.Undo());
  EXPECT_EQ(C().GetCount(), 2);
  ASSERT_TRUE(d_.Redo());
  EXPECT_EQ(C().GetCount(), 1);
  // A second one right above it is undone from the snapshot below.
  d_.BeginUndoStep(CUndoStep::kWhole);
  AddLine(C(), 1, 1, 2, 2);
  d_.CommitEdit();
  // Undoing the upper step gives the one line left by the first whole edit, and undoing the lower
  // one gives the original two. Redo below passes through the same states upwards: 1, then 2.
  for (int expected : {1, 2}) {
    ASSERT_TRUE(d_.Undo());
    EXPECT_EQ(C().GetCount(), expected);
  }
  for (int expected : {1, 2}) {
    ASSERT_TRUE(d_.Redo());
    EXPECT_EQ(C().GetCount(), expected);
  }

  // A generic step without new ids holds only the state after it; with a
  // step below that holds none either, undo refuses.
  ASSERT_TRUE(d_.MoveEntities({C().GetAt(0)->GetId()}, 1, 1));
  d_.CommitEdit();
  // Changed without BeginUndoStep and without new entities, so the generic step cannot say which
  // entity changed. The move below it knows only ids and an offset, not a full state.
  C().GetAt(0)->SetColor(6);
  d_.CommitEdit();
  const int steps = d_.GetUndo().GetUndoCount();
  EXPECT_FALSE(d_.Undo());
  // A refused undo must not consume the step, or the history would no longer match the drawing.
  EXPECT_EQ(d_.GetUndo().GetUndoCount(), steps);
  EXPECT_EQ(C().GetAt(0)->GetColor(), 6);
  // Two such steps in a row: the lower one's snapshot restores the upper.
  C().GetAt(0)->SetColor(2);
  d_.CommitEdit();
  // The colour 6 step below holds the state after itself, which is exactly the state before this
  // change to 2.
  ASSERT_TRUE(d_.Undo());
  EXPECT_EQ(C().GetAt(0)->GetColor(), 6);
}

TEST_F(UndoTest, AttributeChangesKeepOneSlotEachAndUndoSkipsEntitiesGone) {
  AddLines(3);
  d_.BeginUndoStep(CUndoStep::kProperties);
  CUndoStep& step = *d_.GetCurrentStep();
  for (int i = 0; i < 3; ++i) {
    CQvxCurve& e = *C().GetAt(i);
    e.SetColor(i + 1);
    // The old colour must be recorded before the entity is set to 7. Entity i gets the old colour
    // i + 1, so a mix-up between records would show after the undo.
    step.oldProperties.AddColorChange(e.GetId(), static_cast<int16_t>(e.GetColor()));
    step.AddEntityId(e.GetId());
    e.SetColor(7);
  }
  step.oldProperties.AddColorChange(987654, 4);  // no such entity: skipped
  step.newProperties.colour = 7;
  // The record for the unknown id takes a slot as well; it is skipped when undo applies the
  // records, not when they are added.
  ASSERT_EQ(step.oldProperties.GetCount(), 4);
  for (int i = 0; i < 3; ++i) {
    const AttributeChange& r = step.oldProperties.GetAt(i);
    EXPECT_EQ(r.colour, i + 1);
    for (int16_t other : {r.layer, r.linetype, r.lineweight, r.fillColour, r.fillTransparency, r.hatchStyle})
      EXPECT_EQ(other, AttributeChange::kUnchanged);
    EXPECT_EQ(r.textFormat, nullptr);
  }
  d_.CommitEdit();
  ASSERT_TRUE(d_.Undo());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(C().GetAt(i)->GetColor(), i + 1);
  ASSERT_TRUE(d_.Redo());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(C().GetAt(i)->GetColor(), 7);
}

TEST_F(UndoTest, LayerAndRegionFillChangesAreUndone) {
  CQvxCurve& region = *C().GetAt(C().AddNew());
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 0.0}}) region.AddVertex(CPoint2D(x, y));
  region.SetKind(drawing::kKindRegion);
  auto data = std::make_unique<CRegionData>();
  data->fillColour = 5;
  data->transparency = 20;
  region.SetPayload(std::move(data));
  region.SetLayer(0);
  // Commits the finished region on its own, so the step below contains just the property changes
  // and its undo does not remove the entity.
  d_.CommitEdit();
  d_.BeginUndoStep(CUndoStep::kProperties);
  CUndoStep& step = *d_.GetCurrentStep();
  // Three separate changes for one entity; undo must apply them together, the later ones not
  // displacing the earlier. No new values are filled in, so this test stops at the undo.
  step.oldProperties.AddLayerChange(region.GetId(), 0);
  step.oldProperties.AddFillColorChange(region.GetId(), 5);
  step.oldProperties.AddFillTransparencyChange(region.GetId(), 20);
  step.AddEntityId(region.GetId());
  region.SetLayer(3);
  region.GetRegionData()->fillColour = 9;
  region.GetRegionData()->transparency = 60;
  d_.CommitEdit();
  ASSERT_TRUE(d_.Undo());
  EXPECT_EQ(region.GetLayer(), 0);
  EXPECT_EQ(region.GetRegionData()->fillColour, 5);
  EXPECT_EQ(region.GetRegionData()->transparency, 20);
}

TEST_F(UndoTest, PropertyAndPointSettingsSteps) {
  AddLines(1);
  CQvxCurve& e = *C().GetAt(0);
  e.SetLayer(0);
  e.SetColor(1);
  d_.BeginUndoStep(CUndoStep::kProperties);
  CUndoStep& step = *d_.GetCurrentStep();
  // One record can carry several old values at once, here layer and colour. Fields left alone keep
  // their unchanged marker.
  AttributeChange old;
  old.entityId = e.GetId();
  old.layer = 0;
  old.colour = 1;
  step.oldProperties.Add(std::move(old));
  step.newProperties.colour = 5;
  step.AddEntityId(e.GetId());
  e.SetColor(5);
  d_.CommitEdit();
  ASSERT_TRUE(d_.Undo());
  EXPECT_EQ(e.GetColor(), 1);
  ASSERT_TRUE(d_.Redo());
  EXPECT_EQ(e.GetColor(), 5);

  CQvxCurve& p = *C().GetAt(C().AddNew());
  p.MakePoint(CPoint2D(1, 1), 1, 2, 1.5, "Star", 0);
  d_.CommitEdit();
  d_.BeginUndoStep(CUndoStep::kPointSettings);
  d_.GetCurrentStep()->oldPointSettings.Add({p.GetId(), 1, 2, 1.5, "Star"});
  // The new settings hold -1 where the old record has the point's id; the point to change is named
  // through AddEntityId instead.
  d_.GetCurrentStep()->newPointSettings = {-1, 3, 0, 4.0, "Dot"};
  d_.GetCurrentStep()->AddEntityId(p.GetId());
  p.SetPointData(3, 0, 4.0, "Dot");
  d_.CommitEdit();
  ASSERT_TRUE(d_.Undo());
  EXPECT_EQ(p.GetPointSymbol(), "Star");
  EXPECT_DOUBLE_EQ(p.GetPointSize(), 1.5);
  ASSERT_TRUE(d_.Redo());
  EXPECT_EQ(p.GetPointSymbol(), "Dot");
}

// Older steps are deflated on workers; undoing through them reads them back.
TEST_F(UndoTest, CompressedStepsUndoInOrder) {
  AddLines(40);
  // Six modify steps on top of the initial one make seven, within the default limit of 10, so none
  // is dropped and undo can reach the first.
  for (int round = 0; round < 6; ++round) {
    d_.BeginUndoStep(CUndoStep::kModify);
    for (int i = 0; i < C().GetCount(); ++i) {
      d_.GetCurrentStep()->SaveEntity(*C().GetAt(i), i);
      C().GetAt(i)->SetColor(round + 1);
    }
    d_.CommitEdit();
  }
  for (int round = 5; round >= 0; --round) {
    ASSERT_TRUE(d_.Undo());
    // Round r paints colour r + 1, so undoing round 5 brings back 5, and undoing round 1 brings
    // back 1. Before round 0 the lines had -1, the colour of a new line.
    EXPECT_EQ(C().GetAt(39)->GetColor(), round == 0 ? -1 : round);
  }
}

TEST_F(UndoTest, DescriptionsFollowTheSteps) {
  AddLines(1);
  // Names the newest committed step, so it comes after the commit. The text moves with the step to
  // the redo side.
  d_.GetUndo().SetLastDescription("Add line");
  EXPECT_EQ(d_.GetUndo().GetUndoText(), "Add line");
  d_.Undo();
  EXPECT_EQ(d_.GetUndo().GetUndoText(), "");
  EXPECT_EQ(d_.GetUndo().GetRedoText(), "Add line");
}

// The dimension style of a property record reaches dimensions only, through
// the operation the dimension kinds install.
TEST_F(UndoTest, PropertyStepAppliesTheDimensionStyleToDimensionsOnly) {
  AddLines(2);
  CQvxCurve& dimension = *C().GetAt(0);
  CQvxCurve& line = *C().GetAt(1);
  // Changing the kind is enough to have the line treated as a dimension, since the installed
  // operation only records its call and needs no real dimension data.
  dimension.SetKind(kKindDimensionFirst);
  std::vector<std::pair<int, std::string>> applied;
  GripEditHooks hooks;
  hooks.applyDimensionStyle = [&applied](CQvxCurve& e, const CDimensionStyle& style) {
    applied.emplace_back(e.GetId(), style.prefix);
    return true;
  };
  // Starts from a copy of the current services, so only the grip hooks are replaced. The optional
  // lets the test end the replacement at a chosen point.
  Services services = GetServices();
  services.gripEdits = std::move(hooks);
  std::optional<ScopedServices> scoped(std::in_place, std::move(services));
  d_.BeginUndoStep(CUndoStep::kProperties);
  CUndoStep& step = *d_.GetCurrentStep();
  // Both entities get a record and an id, so the plain line is left out because of its kind and
  // not because the step fails to mention it.
  for (const CQvxCurve* e : {&dimension, &line}) {
    AttributeChange old;
    old.entityId = e->GetId();
    old.dimensionStyle = std::make_unique<CDimensionStyle>();
    old.dimensionStyle->prefix = "old";
    step.oldProperties.Add(std::move(old));
    step.AddEntityId(e->GetId());
  }
  step.newProperties.dimensionStyle = std::make_unique<CDimensionStyle>();
  step.newProperties.dimensionStyle->prefix = "new";
  d_.CommitEdit();
  ASSERT_TRUE(d_.Undo());
  ASSERT_TRUE(d_.Redo());
  scoped.reset();
  EXPECT_EQ(applied, (std::vector<std::pair<int, std::string>>{{dimension.GetId(), "old"}, {dimension.GetId(), "new"}}));
}

// An edit that throws half-way still gives the interlock back: the backup
// writer after it gets in at once instead of waiting for good.
TEST_F(UndoTest, EditThatThrowsReleasesTheInterlock) {
  AddLines(1);
  const int32_t id = C().GetAt(0)->GetId();
  GripEditHooks hooks;
  hooks.moveGrip = [](CQvxCurve&, const CPoint2D&, int, int) { throw std::runtime_error("grip broke"); };
  Services services = GetServices();
  services.gripEdits = std::move(hooks);
  const ScopedServices scoped(std::move(services));
  d_.BeginUndoStep(CUndoStep::kGrip);
  d_.GetCurrentStep()->firstIds = {id};
  d_.GetCurrentStep()->firstValues = {0};
  d_.CommitEdit();
  // BeginWrite would block for good if the interlock were still held. Throwing from the wait hook
  // turns that hang into a test failure.
  d_.SetInterlockWaitHook([] { throw std::logic_error("the interlock is still held"); });
  EXPECT_THROW(d_.Undo(), std::runtime_error);
  EXPECT_NO_THROW(d_.BeginWrite());
  d_.EndWrite();
}

}  // namespace

namespace {

// State kept beside the collection, as the CAM window keeps its toolpath list.
struct CountingExtra : CUndoExtra {
  int* value;
  int before, after;
  CountingExtra(int* v, int b, int a) : value(v), before(b), after(a) {}
  // The comma operator assigns first and then yields true, so the result reports success whatever
  // value was stored, 0 included.
  bool Undo(CQvxCurves&) override { return *value = before, true; }
  bool Redo(CQvxCurves&) override { return *value = after, true; }
};

TEST_F(UndoTest, MachiningStepsUndoOnlyThroughTheStateKeptWithThem) {
  int list = 1;
  for (int32_t kind : {CUndoStep::kBridges, CUndoStep::kToolpaths}) {
    // Without kept state the step stays where it is: the history never claims a state it cannot reach.
    d_.BeginUndoStep(kind);
    d_.CommitEdit();
    EXPECT_FALSE(d_.Undo()) << kind;
    // Clears the refused step, which would otherwise remain in the history beneath the next one.
    d_.ResetUndo();
    d_.BeginUndoStep(kind);
    d_.GetCurrentStep()->extra = std::make_unique<CountingExtra>(&list, 1, 2);
    list = 2;
    d_.CommitEdit();
    ASSERT_TRUE(d_.Undo()) << kind;
    EXPECT_EQ(list, 1);
    ASSERT_TRUE(d_.Redo()) << kind;
    EXPECT_EQ(list, 2);
    // Sets list back to 1, the value the next kind starts from.
    ASSERT_TRUE(d_.Undo());
  }
}

}  // namespace
