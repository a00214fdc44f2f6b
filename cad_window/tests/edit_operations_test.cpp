// The edit operations of the CAD view, driven by typed words: transforms
// with their texts and undo, erasing, and copy and paste between drawings
// through the scratch file, which is outside data to the reader.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing_view/cad_cam_settings.h"
#include "cad_window/cad_edit_commands.h"
#include "drawing_view/clipboard_scratch.h"
#include "drawing_view/command_table.h"
#include "display/grip_picking.h"
#include "display/vertex_stretch.h"
#include "drawing/cad_drawing.h"
#include "drawing/cam_data.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/atomic_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "styles/layer_table.h"

namespace cad_window {
using namespace drawing_window;
using namespace drawing_view;
namespace {

// The command side reaches its drawing through this host. Exceptions handed to ReportException are
// kept as "label: what" strings, so a test can check afterwards that none were reported.
class EditHost : public CommandHost {
 public:
  EditHost() { drawing.Initialize({}, nullptr); }
  CCadDrawing& Drawing() override { return drawing; }
  void ReportException(const std::string& label, const std::exception& e) override {
    reports.push_back(label + ": " + e.what());
  }
  CCadDrawing drawing;
  std::vector<std::string> reports;
};

// One CAD window: its drawing and its command side, sharing the scratch file
// with every other window of the test.
struct Window {
  explicit Window(const std::string& scratch) : view(host, settings) { view.Edits().scratchFilePath = scratch; }
  CQvxCurves& C() { return *host.drawing.GetCollection(); }
  void Type(std::initializer_list<const char*> lines) {
    for (const char* line : lines) view.RunCommandText(line);
  }
  void Click(double x, double y) {
    // The flag is raised for this one call and lowered again, so it does not carry over into the
    // words a test types next.
    view.points.clickArmed = true;
    view.ProcessPoint(x, y, -1, -1, 0, false);
    view.points.clickArmed = false;
  }
  bool PaneHas(const std::string& text) const { return view.Pane().GetText().find(text) != std::string::npos; }
  // Lines from (x, y) to (x + 10, y), selected, as one committed edit.
  std::vector<int32_t> SelectedLines(int n, double x = 0, double y = 0) {
    std::vector<int32_t> ids;
    for (int i = 0; i < n; ++i) {
      // AddNew gives the index of the new entity and GetAt turns it into the entity. The id is
      // what goes back to the caller, so a test can find the object again through FindById after
      // further edits.
      CQvxCurve& e = *C().GetAt(C().AddNew());
      e.MakeSegment(CPoint2D(x, y + i), CPoint2D(x + 10, y + i), drawing::kKindLine);
      CQvxCurve::SelectEntity(e, true, 0);
      ids.push_back(e.GetId());
    }
    // Committing here closes the creation as a history step of its own. Undo counts are therefore
    // read after this call, and a following U takes back the operation under test and not the
    // lines.
    host.drawing.CommitEdit();
    return ids;
  }
  CPoint2D End(int32_t id, int which) {
    // ADD_FAILURE records the failure but does not leave the method, so a value must still be
    // returned. NaN fails every EXPECT_NEAR, so a missing entity or end cannot pass for a real
    // coordinate.
    CPoint2D p(NAN, NAN);
    const CQvxCurve* e = C().FindById(id);
    if (!e || !e->GetEndPoint(which, p)) ADD_FAILURE() << "no end " << which << " of " << id;
    return p;
  }

  // The order of these members matters: they are constructed from top to bottom, and the
  // constructor of view is handed host and settings. Both must stay above it, which also makes
  // them outlive it.
  EditHost host;
  CadCamSettings settings;
  CViewCadCommands view;
};

class EditOperations : public ::testing::Test {
 protected:
  // Windows built from this path within one test read and write the same file. The directory
  // belongs to the fixture, which gtest builds anew for each test.
  std::string Scratch() const { return dir_.File("CKVV3"); }
  // No window is handed this object, yet the questions the commands ask arrive in its messages and
  // take their reply from its answers, as the erase test shows.
  platform::testing::RecordingUserInteraction ui_;
  platform::testing::TempDir dir_;
};

// The tolerance is absolute and covers rounding in the transforms: a turn by 90 degrees gives a
// cosine near 6e-17 instead of 0. The text in what tells which of several checks failed.
void ExpectNear(const CPoint2D& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
}

// Each case gets a fresh window with three lines, the first starting at (5,0). The expected starts
// follow from that point: moved by 25 it is (30,0), turned by 90 degrees (0,5), scaled by 2
// (10,0), and mirrored on the vertical axis through the origin (-5,0).
TEST_F(EditOperations, TransformsWriteTheirTextsAndUndoInOneStep) {
  struct Case {
    std::vector<const char*> words;
    const char* done;
    const char* history;
    double x, y;  // where the start of the first line goes
    bool copy;
  } cases[] = {
      {{"MOVE", "D", "25,0"}, "Moved 3 objects", "Moving 3 objects", 30, 0, false},
      {{"ROTATE", "0,0", "90"}, "Rotated 3 objects", "Rotating 3 objects", 0, 5, false},
      {{"ROTATE", "0,0", "C", "90"}, "Copied and rotated 3 objects", "Copying and rotating 3 objects", 0, 5, true},
      {{"SCALE", "0,0", "2"}, "Scaled 3 objects", "Scaling 3 objects", 10, 0, false},
      {{"SCALE", "0,0", "C", "2"}, "Copied and scaled 3 objects", "Copying and scaling 3 objects", 10, 0, true},
      {{"MIRROR", "0,0", "0,10", "N"}, "Mirrored 3 objects", "Mirroring of 3 objects", -5, 0, false},
      {{"MIRROR", "0,0", "0,10", "Y"}, "Mirrored 3 objects", "Mirroring of 3 objects", -5, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0] + std::string(" ") + c.done);
    Window w(Scratch());
    const std::vector<int32_t> ids = w.SelectedLines(3, 5, 0);
    // Read after the lines were committed, so steps + 1 below means that the whole transform of
    // three objects became a single history step.
    const int steps = w.host.drawing.GetUndo().GetUndoCount();
    for (const char* word : c.words) w.Type({word});
    EXPECT_EQ(w.view.RunningCode(), kCodeNone);
    EXPECT_TRUE(w.PaneHas(c.done)) << w.view.Pane().GetText();
    EXPECT_EQ(w.host.drawing.GetUndo().GetUndoText(), c.history);
    EXPECT_EQ(w.host.drawing.GetUndo().GetUndoCount(), steps + 1);
    if (c.copy) {
      // The originals stay where they were and selected; the copies are not.
      ASSERT_EQ(w.C().CountLive(), 6);
      ExpectNear(w.End(ids[0], 0), 5, 0, "original");
      EXPECT_TRUE(w.C().FindById(ids[0])->IsSelected());
      // Copies are appended behind the originals at 0 to 2, so index 3 is the copy of the first
      // line. The assertion on six live entities above guards this access.
      const CQvxCurve* copy = w.C().GetAt(3);
      EXPECT_FALSE(copy->IsSelected());
      ExpectNear(w.End(copy->GetId(), 0), c.x, c.y, "copy");
    } else {
      ExpectNear(w.End(ids[0], 0), c.x, c.y, "moved");
      EXPECT_TRUE(w.C().FindById(ids[0])->IsChanged());
    }
    // One U has to take back both kinds of result: the three copies disappear again, or the moved
    // originals return. In either case three lines remain, the first at (5,0).
    w.Type({"U"});
    EXPECT_EQ(w.C().CountLive(), 3);
    ExpectNear(w.End(ids[0], 0), 5, 0, "undone");
  }
}

TEST_F(EditOperations, MirrorAsksAgainForACoincidentSecondPoint) {
  Window w(Scratch());
  w.SelectedLines(1);
  // Presets the answer that the last step offers as its default, shown as <Y> in the prompt. The
  // empty word typed at the end takes that default, which is why two lines are expected.
  drawing_view::FindCommand<drawing_view::MirrorCommand>(w.view, "MIRROR")->SetCopy(true);
  w.Type({"MIRROR", "1,1"});
  ASSERT_EQ(w.view.RunningStepNumber(), 166);
  w.Type({"1,1"});
  // Two equal points define no mirror axis, so the step number must not advance. The point 1,5
  // typed next gives the vertical axis x = 1.
  EXPECT_EQ(w.view.RunningStepNumber(), 166);
  w.Type({"1,5"});
  EXPECT_EQ(w.view.RunningStepNumber(), 167);
  EXPECT_EQ(w.view.currentPrompt, "Copy to new objects? [Yes/No] <Y>: ");
  // An unknown letter is no answer: it goes on as an unknown word.
  w.Type({"Q"});
  EXPECT_EQ(w.view.RunningStepNumber(), 167);
  w.Type({""});
  EXPECT_EQ(w.C().CountLive(), 2);
  // The copies kept for display while the command runs must be gone once it has finished.
  EXPECT_EQ(w.view.MovingCopies().GetCount(), 0);
}

// The cases sit on both sides of the limit: 1000 objects are erased without a question, 1001 bring
// one up. Answering No still erases them but keeps them for undo, while Yes erases them for good.
TEST_F(EditOperations, ErasingFrom1001ObjectsAsksWhetherToKeepThemForUndo) {
  struct Case {
    int n;
    bool asked;
    platform::Answer answer;
    bool undoable;
  } cases[] = {
      {1000, false, platform::Answer::Yes, true},
      {1001, true, platform::Answer::No, true},
      {1001, true, platform::Answer::Yes, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // The recorder is shared by all cases, so the messages of the case before must be dropped and
    // its answers replaced. In the case of 1000 the prepared answer goes unused.
    ui_.messages.clear();
    ui_.answers = {c.answer};
    Window w(Scratch());
    w.SelectedLines(c.n);
    const int steps = w.host.drawing.GetUndo().GetUndoCount();
    const int modified = w.host.drawing.GetModifiedCount();
    w.Type({"ERASE"});
    EXPECT_EQ(w.C().CountLive(), 0);
    ASSERT_EQ(ui_.messages.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_NE(ui_.messages[0].text.find("You are deleting 1001 objects."), std::string::npos);
      EXPECT_NE(ui_.messages[0].text.find("'Undo' cannot bring them back"), std::string::npos);
      // The default is the answer that keeps the objects restorable.
      EXPECT_EQ(ui_.messages[0].defaultAnswer, platform::Answer::No);
    }
    if (c.undoable) {
      EXPECT_TRUE(w.PaneHas("Deleted " + std::to_string(c.n) + " objects"));
      w.Type({"U"});
      EXPECT_EQ(w.C().CountLive(), c.n);
    } else {
      // Erased for good means gone from the collection itself, so GetCount is checked here and not
      // just CountLive. No history step is added, yet the modified count still rises by one, so
      // the drawing counts as changed.
      EXPECT_EQ(w.C().GetCount(), 0);
      EXPECT_EQ(w.host.drawing.GetUndo().GetUndoCount(), steps);
      EXPECT_EQ(w.host.drawing.GetModifiedCount(), modified + 1);
    }
  }

  // Without a selection the objects are asked for first.
  Window w(Scratch());
  w.Type({"ERASE"});
  EXPECT_TRUE(w.PaneHas("Select objects for remove"));
}

TEST_F(EditOperations, SelectAllOfTheCurrentLayerErasesOnlyThatLayer) {
  Window w(Scratch());
  LayerTable& layers = *w.C().GetLayers();
  const int parts = layers.Add(Layer("parts"));
  const int hidden = layers.Add(Layer("hidden"));
  layers.GetAt(hidden)->SetOn(0);
  const std::vector<int32_t> ids = w.SelectedLines(4);
  // SelectedLines leaves its lines selected. Without this the ERASE below would act on all four,
  // whatever the layer command had picked.
  w.C().SelectAll(false, 0);
  w.C().FindById(ids[1])->SetLayer(static_cast<int16_t>(parts));
  w.C().FindById(ids[2])->SetLayer(static_cast<int16_t>(parts));
  w.C().FindById(ids[3])->SetLayer(static_cast<int16_t>(hidden));
  layers.SetCurrent(parts);
  // Two of the four lines are on the current layer. The first stayed on its original layer and the
  // last is on the one switched off, so both must survive the erase.
  w.Type({"AI_SELALL_AL"});
  EXPECT_TRUE(w.PaneHas("Selected 2 objects"));
  w.Type({"ERASE"});
  EXPECT_EQ(w.C().CountLive(), 2);
  EXPECT_FALSE(w.C().FindById(ids[0])->IsErased());
  EXPECT_FALSE(w.C().FindById(ids[3])->IsErased());

  // A hidden current layer selects nothing.
  layers.SetCurrent(hidden);
  w.Type({"AI_SELALL_AL"});
  // The line of ids[3] is still live on this layer, so the zero comes from the layer being off and
  // not from its being empty.
  EXPECT_EQ(w.view.CountSelected(), 0);
}

TEST_F(EditOperations, EveryCommandOfTheInstalledTableIsTakenByTheCommandLine) {
  CommandTable table;
  table.Load(VELKOR_INSTALL_DATA_DIR "/");
  // With an empty table the loop below would run zero times and the test would pass without
  // checking a command.
  ASSERT_GT(table.Count(), 0) << "no rows in the installed CadComm.cmd";
  EXPECT_TRUE(ui_.messages.empty());
  for (int i = 0; i < table.Count(); ++i) {
    SCOPED_TRACE(table.Name(i));
    EXPECT_FALSE(table.Description(i).empty());
    // Each row gets its own window, so a command that stays running cannot swallow the next name
    // as its answer. The selected line gives commands that need a selection something to work on.
    Window w(Scratch());
    w.SelectedLines(1);
    // A result of 0 would mean that the name was not taken. What the command then does is not
    // checked here.
    EXPECT_NE(w.view.ParseCommand(table.Name(i), 0), 0);
  }
}

// The factor is the source unit divided by the target unit. From 25.4 to 1.0 the line from (2,3)
// to (12,3) arrives as (50.8,76.2) to (304.8,76.2). PASTEORIG asks for no point, so the factor
// alone decides the result.
TEST_F(EditOperations, PasteBetweenDrawingsScalesToTheTargetUnits) {
  struct Case {
    double sourceUnit, targetUnit, factor;
  } cases[] = {
      {25.4, 1.0, 25.4},
      {1.0, 25.4, 1 / 25.4},
      {1.0, 1.0 + 1e-9, 1.0},  // equal within 1e-7: not scaled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sourceUnit / c.targetUnit);
    Window source(Scratch()), target(Scratch());
    source.C().SetUnits("unit", "u", c.sourceUnit);
    target.C().SetUnits("unit", "u", c.targetUnit);
    source.SelectedLines(1, 2, 3);
    source.Type({"COPYCLIP"});
    EXPECT_TRUE(source.PaneHas("Copied 1 objects"));
    target.Type({"PASTEORIG"});
    ASSERT_EQ(target.C().CountLive(), 1) << target.view.Pane().GetText();
    const int32_t id = target.C().GetAt(0)->GetId();
    ExpectNear(target.End(id, 0), 2 * c.factor, 3 * c.factor, "start");
    // The far end also guards the case of nearly equal units: scaling by 1/(1 + 1e-9) would shift
    // the coordinate 12 by about 1.2e-8, which is more than the tolerance of 1e-9.
    ExpectNear(target.End(id, 1), 12 * c.factor, 3 * c.factor, "end");
    EXPECT_TRUE(target.PaneHas("Pasted 1 objects"));
    EXPECT_EQ(target.host.drawing.GetUndo().GetUndoText(), "Pasting of 1 objects");
    target.Type({"U"});
    EXPECT_EQ(target.C().CountLive(), 0);
  }
}

TEST_F(EditOperations, PasteFollowsTheBasePointAndCutKeepsItsUndo) {
  Window source(Scratch()), target(Scratch());
  source.C().SetUnits("inch", "in", 25.4);
  const std::vector<int32_t> ids = source.SelectedLines(2, 1, 1);
  // The base point one inch right of the lower-left corner.
  source.Type({"COPYBASE", "2,1"});
  EXPECT_EQ(source.view.RunningCode(), kCodeNone);
  // The cursor starts far from the points used below, so a correct position there cannot be left
  // over from the start of the paste.
  target.view.points.cursorPoint = CPoint2D(500, 500);
  target.Type({"PASTECLIP"});
  ASSERT_EQ(target.view.RunningStepNumber(), 161);
  ASSERT_GT(target.view.MovingCopies().GetCount(), 0);
  // The copies follow the cursor: the base point lies under it, in millimetres.
  target.view.Edits().PlaceMovingCopiesAt(CPoint2D(100, 100));
  const CRectD box = target.view.MovingCopies().GetCachedExtents();
  // The smaller of the two sides is taken, so the check does not depend on how the rectangle is
  // oriented. The lines begin one inch left of the base point, hence 100 - 25.4 = 74.6.
  EXPECT_NEAR(std::min(box.left, box.right), 100 - 25.4, 1e-9);
  // The click places the copies absolutely and does not add to the earlier position at (100,100).
  // With the base under (200,100) the first line runs from 174.6 to 428.6, ten inches being 254.
  target.Click(200, 100);
  ASSERT_EQ(target.C().CountLive(), 2);
  ExpectNear(target.End(target.C().GetAt(0)->GetId(), 0), 200 - 25.4, 100, "pasted");
  ExpectNear(target.End(target.C().GetAt(0)->GetId(), 1), 200 - 25.4 + 254, 100, "pasted end");
  EXPECT_FALSE(target.C().GetAt(0)->IsSelected());
  EXPECT_TRUE(target.C().GetAt(0)->IsChanged());
  EXPECT_EQ(target.view.MovingCopies().GetCount(), 0);

  // A cut writes the copy and erases the objects as one undo step.
  source.Type({"CUTCLIP"});
  EXPECT_EQ(source.C().CountLive(), 0);
  EXPECT_TRUE(source.PaneHas("Cut 2 objects"));
  EXPECT_EQ(source.host.drawing.GetUndo().GetUndoText(), "Cutting of 2 objects");
  // Undo restores the source drawing but leaves the scratch file as the cut wrote it. The target
  // can therefore still paste two more lines, giving four.
  source.Type({"U"});
  EXPECT_EQ(source.C().CountLive(), 2);
  ExpectNear(source.End(ids[0], 0), 1, 1, "restored");
  target.Type({"PASTEORIG"});
  EXPECT_EQ(target.C().CountLive(), 4);

  // A copy of nothing pastes nothing.
  source.C().SelectAll(false, 0);
  source.Type({"COPYCLIP", "PASTEORIG"});
  // The file held the two lines of the cut just before. The empty copy must not let them come
  // back, so the count stays at two.
  EXPECT_TRUE(source.PaneHas("Action cannot be completed"));
  EXPECT_EQ(source.C().CountLive(), 2);
}

TEST_F(EditOperations, PropertyChangesAreOneUndoStepAndACancelLeavesNone) {
  Window w(Scratch());
  const std::vector<int32_t> ids = w.SelectedLines(2);
  const int steps = w.host.drawing.GetUndo().GetUndoCount();
  // The callback returns whether its changes are accepted. On false the history must be exactly as
  // long as before.
  EXPECT_FALSE(w.view.EditSelectionProperties([] { return false; }));
  EXPECT_EQ(w.host.drawing.GetUndo().GetUndoCount(), steps);

  // The callback writes the colour straight to the entities and records nothing itself. The undo
  // step and the old values come from the call that wraps it.
  const auto recolour = [&] {
    for (int32_t id : ids) w.C().FindById(id)->SetColor(3);
    return true;
  };
  EXPECT_TRUE(w.view.EditSelectionProperties(recolour));
  EXPECT_TRUE(w.PaneHas("Modifying 2 objects"));
  EXPECT_EQ(w.host.drawing.GetUndo().GetUndoText(), "Modifed 2 objects");
  w.Type({"U"});
  for (int32_t id : ids) EXPECT_NE(w.C().FindById(id)->GetColor(), 3);
  EXPECT_EQ(w.host.drawing.GetUndo().GetUndoCount(), steps);
}

TEST_F(EditOperations, APropertyChangeThatThrowsPutsTheObjectsBack) {
  Window w(Scratch());
  const std::vector<int32_t> ids = w.SelectedLines(2);
  const int steps = w.host.drawing.GetUndo().GetUndoCount();
  // The return type is spelled out because the body has no return statement and would otherwise be
  // deduced as void, while the callback has to give a bool.
  const auto recolourThenThrow = [&]() -> bool {
    for (int32_t id : ids) w.C().FindById(id)->SetColor(3);
    throw std::runtime_error("dialog broke half-way");
  };
  // The free function is called directly with the drawing, and the exception must pass through it
  // to the caller after the colours are put back.
  EXPECT_THROW(EditSelectionProperties(w.host.drawing, recolourThenThrow), std::runtime_error);
  for (int32_t id : ids) EXPECT_NE(w.C().FindById(id)->GetColor(), 3);
  // Ids left in the open step would be carried into whatever edit is committed next.
  EXPECT_TRUE(w.host.drawing.GetCurrentStep()->ids.empty());
  EXPECT_EQ(w.host.drawing.GetUndo().GetUndoCount(), steps);
}

// The drop of a grip drag: the held end of a line goes to the point as one
// undo step; whatever refuses the move leaves the drawing and history alone.
TEST_F(EditOperations, HeldGripsMoveAsOneUndoStepAndRefusedMovesChangeNothing) {
  Window w(Scratch());
  const int32_t id = w.SelectedLines(1).front();
  const auto end = [&](int which) { return w.End(id, which); };
  CQvxCurves accepted;
  // An entity with the id of the line marks it as having taken part in the drag. The empty
  // collection next to it plays the opposite role: the same grip is held, but its owner is not
  // among the accepted ones.
  accepted.GetAt(accepted.AddNew())->SetId(id);
  CQvxCurves none;
  display::GripHits held;
  // The held grip is named by entity id and end number. End 1 is the far end at (10,0), end 0 the
  // one at the origin.
  held.characteristic.push_back(id, 1);
  const int steps = w.host.drawing.GetUndo().GetUndoCount();

  const double inf = std::numeric_limits<double>::infinity();
  struct Refused {
    const char* why;
    const CQvxCurves& accepted;
    CPoint2D point;
  } refused[] = {
      {"the entity took no part (locked layer)", none, CPoint2D(4, 7)},
      {"a point off the plane", accepted, CPoint2D(inf, 7)},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(MoveHeldGrips(w.host.drawing, held, r.accepted, r.point), 0) << r.why;
    EXPECT_NEAR(end(1).x, 10, 1e-12) << r.why;
    EXPECT_EQ(w.host.drawing.GetUndo().GetUndoCount(), steps) << r.why;
  }

  // The end dropped onto the other end: the line itself refuses the move.
  EXPECT_EQ(MoveHeldGrips(w.host.drawing, held, accepted, CPoint2D(0, 0)), 0);
  EXPECT_NEAR(end(1).x, 10, 1e-12);
  EXPECT_EQ(w.host.drawing.GetUndo().GetUndoCount(), steps);
  // Here the entity refuses, so the open step is checked too: an id left there would turn up in
  // the next commit.
  EXPECT_TRUE(w.host.drawing.GetCurrentStep()->ids.empty());

  // The same held grips and accepted collection as in the refused calls are used again, which
  // shows that a refusal does not use them up. End 0 has to stay at the origin.
  ASSERT_EQ(MoveHeldGrips(w.host.drawing, held, accepted, CPoint2D(4, 7)), 1);
  EXPECT_NEAR(end(1).x, 4, 1e-12);
  EXPECT_NEAR(end(1).y, 7, 1e-12);
  EXPECT_NEAR(end(0).x, 0, 1e-12);
  EXPECT_EQ(w.host.drawing.GetUndo().GetUndoText(), "Moving 1 vertices");
  w.Type({"U"});
  EXPECT_NEAR(end(1).x, 10, 1e-12);
  EXPECT_NEAR(end(1).y, 0, 1e-12);
  EXPECT_EQ(w.host.drawing.GetUndo().GetUndoCount(), steps);
}

TEST_F(EditOperations, AStretchThatMovesNothingLeavesNoUndoStep) {
  Window w(Scratch());
  const int32_t id = w.SelectedLines(1).front();
  display::SelectedVertexArray chosen;
  // The entry names vertex 1 of the line and its position at the time of choosing. With the offset
  // (3,4) applied below, x goes from 10 to 13.
  chosen.Add(id, 1, CPoint2D(10, 0));
  const int steps = w.host.drawing.GetUndo().GetUndoCount();
  // One offset changes nothing and the other is not a number in x alone. Both must return 0 and
  // add no history, since a step without a change would make a later undo appear to do nothing.
  for (const CPoint2D offset : {CPoint2D(0, 0), CPoint2D(NAN, 2)}) {
    EXPECT_EQ(StretchSelectedVertices(w.host.drawing, chosen, offset.x, offset.y), 0);
    EXPECT_NEAR(w.End(id, 1).x, 10, 1e-12);
    EXPECT_EQ(w.host.drawing.GetUndo().GetUndoCount(), steps);
  }
  ASSERT_EQ(StretchSelectedVertices(w.host.drawing, chosen, 3, 4), 1);
  EXPECT_NEAR(w.End(id, 1).x, 13, 1e-12);
  EXPECT_NEAR(w.End(id, 0).x, 0, 1e-12);
  EXPECT_EQ(w.host.drawing.GetUndo().GetUndoText(), "Moving 1 vertices");
}

// The scratch file is written by whichever program ran last: every field is
// checked before it is used, and a refused file leaves the paste empty.
TEST_F(EditOperations, ScratchFileIsCheckedBeforeItIsUsed) {
  Window source(Scratch());
  source.C().SetUnits("inch", "in", 25.4);
  source.SelectedLines(2);
  // Asking with true creates the CAM data if the entity has none, so that there is something to
  // strip when the copy is pasted.
  source.C().GetAt(0)->GetCamData(true);
  ASSERT_TRUE(WriteScratchFile(Scratch(), source.C(), CPoint2D(1, 2), true));
  std::vector<uint8_t> good;
  ASSERT_TRUE(platform::ReadWholeFile(Scratch(), good));

  {
    const auto content = ReadScratchFile(Scratch());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->entities->CountLive(), 2);
    EXPECT_TRUE(content->stripCam);
    // Reading only reports the strip flag and leaves the CAM data in place. The removal happens
    // later, in ClipboardMapFileToCurveDin.
    EXPECT_NE(content->entities->GetAt(0)->GetCamData(), nullptr);
    EXPECT_EQ(content->base.x, 1);
  }
  // Pasted with the CAM flag the CAM data is gone.
  Window target(Scratch());
  ASSERT_TRUE(target.view.Edits().ClipboardMapFileToCurveDin());
  EXPECT_EQ(target.view.MovingCopies().GetAt(0)->GetCamData(), nullptr);
  // The base point is converted along with the geometry: x = 1 inch in the source becomes 25.4 in
  // the target.
  EXPECT_NEAR(CopyBasePoint().x, 25.4, 1e-12);

  // Every cut-short copy is refused: cut inside each field of the copy's
  // own, and through the tables and entities in between.
  ASSERT_GT(good.size(), 200u);
  // Sizes are tried one by one over the first and last 64 bytes and in steps of 13 between them.
  // The size assertion above keeps good.size() - 64 from wrapping round, as it is unsigned.
  std::vector<size_t> cuts;
  for (size_t size = 0; size < 64; ++size) cuts.push_back(size);
  for (size_t size = 64; size < good.size() - 64; size += 13) cuts.push_back(size);
  for (size_t size = good.size() - 64; size < good.size(); ++size) cuts.push_back(size);
  for (size_t size : cuts) {
    // The stream is a temporary, so it is closed at the end of this statement and the shortened
    // file is complete before it is read back.
    std::ofstream(Scratch(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(size));
    ASSERT_FALSE(ReadScratchFile(Scratch())) << "cut at " << size;
  }

  // Patched fields: the check value, the unit factor, the CAM flag.
  const size_t unitAt = 4 + 9 + 8 + 4 + std::strlen("inch") + 4 + std::strlen("in");
  // Each patch starts from the unchanged bytes, so one field at a time is wrong and a refusal can
  // be put down to it. With the unit names "inch" and "in", unitAt comes to 35.
  const auto patched = [&](size_t at, const void* value, size_t size) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data() + at, value, size);
    EXPECT_TRUE(platform::WriteFileAtomically(Scratch(), bytes));
  };
  const uint32_t foreign = 0x12345678;
  const double zero = 0.0, nan = NAN;
  const int32_t flag = 2;
  // Offsets near the end are counted backwards: two coordinates of 8 bytes and a flag of 4 make
  // 20, so base x begins at size - 20 and the flag at size - 4.
  struct Case {
    const char* name;
    size_t at;
    const void* value;
    size_t size;
  } cases[] = {
      {"check value", 0, &foreign, 4},
      {"unit factor 0", unitAt, &zero, 8},
      {"unit factor NaN", unitAt, &nan, 8},
      {"base x NaN", good.size() - 20, &nan, 8},
      {"CAM flag 2", good.size() - 4, &flag, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    patched(c.at, c.value, c.size);
    std::string error;
    EXPECT_FALSE(ReadScratchFile(Scratch(), &error));
    // The message must name the file, so that the user can tell which one was refused.
    EXPECT_NE(error.find(Scratch()), std::string::npos) << error;
    EXPECT_FALSE(target.view.Edits().ClipboardMapFileToCurveDin());
  }

  // A drawing whose own unit factor is 0 takes no paste (nothing divides by it).
  ASSERT_TRUE(platform::WriteFileAtomically(Scratch(), good));
  target.C().unitFactor = 0.0;
  EXPECT_FALSE(target.view.Edits().ClipboardMapFileToCurveDin());
  // The paste method was called directly several times above. The command state is ended here so
  // that the typed PASTEORIG starts afresh.
  target.view.EndCommand(false, false, false, true);
  target.Type({"PASTEORIG"});
  EXPECT_EQ(target.C().CountLive(), 0);
  EXPECT_TRUE(target.PaneHas("Action cannot be completed")) << target.view.Pane().GetText();

  // A copy that cannot be written says where and why; a missing file pastes nothing quietly.
  std::string error;
  // The parent directory does not exist, so the file cannot be created there.
  EXPECT_FALSE(WriteScratchFile(dir_.File("missing/CKVV3"), source.C(), CPoint2D(), false, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  Window none(dir_.File("nothing/CKVV3"));
  EXPECT_FALSE(none.view.Edits().ClipboardMapFileToCurveDin());
  // All the refusals above must come back as return values and messages. An entry here would mean
  // that one of them surfaced as an exception.
  EXPECT_TRUE(target.host.reports.empty());
}

}  // namespace
}  // namespace cad_window
