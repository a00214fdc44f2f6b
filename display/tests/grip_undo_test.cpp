// The undo history replays grip drags, vertex stretches and text formats
// through the display operations installed at start-up.
#include <gtest/gtest.h>

#include "display/display_services.h"
#include "display/entity_grips.h"
#include "display/grip_dragging.h"
#include "display/text_entity.h"
#include "display/vertex_stretch.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "drawing/undo_manager.h"
#include "platform/testing/recording_user_interaction.h"

namespace display {
namespace {

using namespace drawing;

// Returns a copy, so a value read before an edit stays valid for comparison afterwards. An index
// past the end gives a default point.
CPoint2D Vertex(const CQvxCurve& e, int i) {
  CPointArray points;
  GetCharacteristicPoints(e, points, true);
  return i < points.GetSize() ? points[i] : CPoint2D();
}

class GripUndoTest : public ::testing::Test {
 protected:
  // before_ is initialised ahead of this body, so it holds the services as they were without grip
  // editing. The operations are installed before the drawing is set up and used.
  GripUndoTest() {
    Services services = before_;
    AddGripEditing(services.drawing);
    InstallServices(services);
    d_.Initialize({}, nullptr);
  }
  ~GripUndoTest() override { InstallServices(before_); }
  const Services before_ = CurrentServices();
  CQvxCurves& C() { return *d_.GetCollection(); }
  // An open polyline with two segments, whose midpoints are (5, 0) and (10, 5). Committing here
  // keeps its creation apart from the step that a test opens next.
  CQvxCurve& AddPolyline() {
    CQvxCurve& e = *C().GetAt(C().AddNew());
    e.StartPolyline(CPoint2D(0, 0));
    e.AddVertex(CPoint2D(10, 0));
    e.AddVertex(CPoint2D(10, 10));
    d_.CommitEdit();
    return e;
  }

  platform::testing::RecordingUserInteraction ui_;
  CCadDrawing d_;
};

TEST_F(GripUndoTest, GripEditUndoesAndRedoesBothHandleLists) {
  CQvxCurve& e = AddPolyline();
  const int id = e.GetId();
  // The cases build on each other: the first ends with a redo, so the second starts with vertex 1
  // at (14, -3), and its midpoint is (12, 3.5) instead of (10, 5).
  struct Case {
    const char* what;
    bool characteristic;
    int index;
    CPoint2D to;
    int probe;  // the vertex that shows the edit
  } cases[] = {
      {"a vertex", true, 1, {14, -3}, 1},
      {"a segment midpoint", false, 1, {13, 5}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Looked up by id here and after each undo and redo, so the test does not rely on the same
    // object surviving a replay.
    CQvxCurve& live = *C().FindById(id);
    const CPoint2D before = Vertex(live, c.probe);
    // Called for its side effect: it fills the cache that CachedGripPoints is dereferenced from on
    // the next line.
    GetGripPoints(live, nullptr);
    const CPoint2D from = c.characteristic ? Vertex(live, c.index) : (*CachedGripPoints(live))[c.index];
    d_.BeginUndoStep(CUndoStep::kGrip);
    // The step is filled by hand, as replay has only its contents to work from. The first lists
    // take characteristic points, the second lists grip points, and the two points give the start
    // and target of the drag.
    CUndoStep& step = *d_.GetCurrentStep();
    (c.characteristic ? step.firstIds : step.secondIds).push_back(id);
    (c.characteristic ? step.firstValues : step.secondValues).push_back(c.index);
    step.firstPoint = from;
    step.secondPoint = c.to;
    // Performs the edit itself; the step only describes it. An index of -1 means that no handle of
    // that kind is moved.
    MoveGrip(live, c.to.x, c.to.y, c.characteristic ? c.index : -1, c.characteristic ? -1 : c.index, nullptr);
    const CPoint2D after = Vertex(live, c.probe);
    // Without a real change in x, the undo check below would pass even if undo did nothing.
    ASSERT_NE(after.x, before.x);
    d_.CommitEdit();

    ASSERT_TRUE(d_.Undo());
    EXPECT_NEAR(Vertex(*C().FindById(id), c.probe).x, before.x, 1e-9);
    EXPECT_NEAR(Vertex(*C().FindById(id), c.probe).y, before.y, 1e-9);
    EXPECT_TRUE(C().FindById(id)->IsSelected());
    ASSERT_TRUE(d_.Redo());
    EXPECT_NEAR(Vertex(*C().FindById(id), c.probe).x, after.x, 1e-9);
    EXPECT_NEAR(Vertex(*C().FindById(id), c.probe).y, after.y, 1e-9);
  }
}

TEST_F(GripUndoTest, VertexRunsUndoAndRedoPerEntity) {
  CQvxCurve& a = AddPolyline();
  CQvxCurve& b = AddPolyline();
  const int ia = a.GetId(), ib = b.GetId();
  d_.BeginUndoStep(CUndoStep::kStretch);
  CUndoStep& step = *d_.GetCurrentStep();
  // Sorted by id: vertices 1 and 2 of a, vertex 0 of b.
  step.firstIds = {ia, ia, ib};
  step.firstValues = {1, 2, 0};
  // The same offsets as in the StretchVertices calls below; replay takes them from here, so the
  // two must agree.
  step.amount[0] = 2;
  step.amount[1] = 3;
  // Vertices 1 and 2 of a go to (12, 3) and (12, 13), and vertex 0 of b goes to (2, 3). Undo has
  // to split the flat id list into one run per entity to reverse this.
  StretchVertices(a, 2, 3, {1, 2});
  StretchVertices(b, 2, 3, {0});
  d_.CommitEdit();

  ASSERT_TRUE(d_.Undo());
  EXPECT_NEAR(Vertex(*C().FindById(ia), 2).y, 10, 1e-9);
  EXPECT_NEAR(Vertex(*C().FindById(ia), 1).x, 10, 1e-9);
  EXPECT_NEAR(Vertex(*C().FindById(ib), 0).x, 0, 1e-9);
  EXPECT_NEAR(Vertex(*C().FindById(ib), 1).x, 10, 1e-9) << "an unlisted vertex stays";
  ASSERT_TRUE(d_.Redo());
  // Redo adds the offsets again: 10 + 3 = 13 for a, and 0 + 2 = 2 for b. Vertex 2 of b was not
  // listed and keeps x 10.
  EXPECT_NEAR(Vertex(*C().FindById(ia), 2).y, 13, 1e-9);
  EXPECT_NEAR(Vertex(*C().FindById(ib), 0).x, 2, 1e-9);
  EXPECT_NEAR(Vertex(*C().FindById(ib), 2).x, 10, 1e-9);
}

TEST_F(GripUndoTest, PropertyStepRestoresTheTextFormat) {
  CQvxCurve& text = *C().GetAt(C().AddNew());
  TextStyle style;
  style.name = "Old";
  style.height = 2.5f;
  // Alignment 6 fits nothing, so the height stays as given.
  ASSERT_TRUE(MakeText(text, "Wing", CPoint2D(0, 0), 0, 0, 2.5, 6, style));
  d_.CommitEdit();

  TextStyle changed = style;
  changed.name = "New";
  changed.height = 7.0f;
  d_.BeginUndoStep(CUndoStep::kProperties);
  CUndoStep& step = *d_.GetCurrentStep();
  // The old format is stored under the entity's id, while the new one is stored once for the step
  // and reaches the entity through AddEntityId.
  AttributeChange old;
  old.entityId = text.GetId();
  old.textFormat = std::make_unique<TextStyle>(style);
  // Moved because the change owns its text format through a unique_ptr and cannot be copied; `old`
  // must not be used after this.
  step.oldProperties.Add(std::move(old));
  step.newProperties.textFormat = std::make_unique<TextStyle>(changed);
  step.AddEntityId(text.GetId());
  ApplyTextFormat(text, changed);
  d_.CommitEdit();

  ASSERT_TRUE(d_.Undo());
  ASSERT_NE(GetTextFormat(*C().FindById(text.GetId())), nullptr);
  // Name and height are both checked, since both differ between the two styles.
  EXPECT_EQ(GetTextStyleName(*C().FindById(text.GetId())), "Old");
  EXPECT_FLOAT_EQ(GetTextFormat(*C().FindById(text.GetId()))->height, 2.5f);
  ASSERT_TRUE(d_.Redo());
  EXPECT_EQ(GetTextStyleName(*C().FindById(text.GetId())), "New");
}

TEST_F(GripUndoTest, WithoutTheInstalledOperationsAGripStepIsNotUndone) {
  CQvxCurve& e = AddPolyline();
  d_.BeginUndoStep(CUndoStep::kGrip);
  d_.GetCurrentStep()->firstIds.push_back(e.GetId());
  d_.GetCurrentStep()->firstValues.push_back(1);
  d_.CommitEdit();
  Services services = CurrentServices();
  // Starts from the services installed by the fixture and empties only the grip operations, after
  // the step was committed. Undo then has nothing to replay the step with and must report failure.
  // The fixture's destructor restores the earlier services.
  services.drawing.gripEdits = {};
  InstallServices(services);
  EXPECT_FALSE(d_.Undo());
}

}  // namespace
}  // namespace display
