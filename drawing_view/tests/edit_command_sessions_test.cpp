// Scripted sessions of the shared edit commands on the core's interpreter:
// the words and points typed or clicked, the prompts each step asks with, and
// the objects the drawing holds afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/edit_commands.h"
#include "drawing_view/tests/command_session_fixture.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace drawing_view {
namespace {

// A window's interpreter with the shared edit commands on it.
class EditingCommands : public CDrawingCommands {
 public:
  // The base interpreter is fully built before the member initialiser runs, so the edit commands
  // can be registered on *this; the returned operations are kept because Window sets their scratch
  // path.
  EditingCommands(CommandHost& host, CadCamSettings& settings)
      : CDrawingCommands(host, settings), edits(RegisterEditCommands(*this)) {}
  std::shared_ptr<EditOperations> edits;
};

// The ends of a line in stored order: Same compares first with first, so a reversed line counts as
// a different one.
struct Segment {
  double x1, y1, x2, y2;
};

// One window on a scripted host: its drawing, its interpreter and the
// scratch file it copies to.
struct Window {
  explicit Window(const std::string& scratch) { view.edits->scratchFilePath = scratch; }

  // A selected line from (x1, y1) to (x2, y2).
  void SelectedLine(double x1, double y1, double x2, double y2) {
    CQvxCurves& c = *host.drawing.GetCollection();
    CQvxCurve& e = *c.GetAt(c.AddNew());
    e.MakeSegment(CPoint2D(x1, y1), CPoint2D(x2, y2), drawing::kKindLine);
    host.drawing.CommitEdit();
    CQvxCurve::SelectEntity(e, true, 0);
  }
  void SelectFirst() { CQvxCurve::SelectEntity(*host.drawing.GetCollection()->GetAt(0), true, 0); }
  // "click:x,y" clicks the point; anything else is typed.
  void Run(const std::vector<std::string>& inputs) {
    // Inputs run strictly in order, and the loop does not look at whether a command accepted them.
    // An empty string is Enter and "ESC" is typed like any other word.
    for (const std::string& input : inputs) {
      // Searching backwards from position 0 can only match at the start, so this is a prefix test.
      if (input.rfind("click:", 0) == 0) {
        // The prefix is 6 characters long. In "click:1,-2" the comma is at 7, so x is the one
        // character from 6, "1", and y is the rest from 8, "-2".
        const size_t comma = input.find(',');
        // Armed only around this one call, so that a typed point or word later in the same list
        // does not run with the click state still on.
        view.points.clickArmed = true;
        view.ProcessPoint(std::stod(input.substr(6, comma - 6)), std::stod(input.substr(comma + 1)), -1, -1, 0, false);
        view.points.clickArmed = false;
      } else {
        view.RunCommandText(input);
      }
    }
  }
  // The live lines of the drawing.
  std::vector<Segment> Lines() {
    std::vector<Segment> out;
    const CQvxCurves& c = *host.drawing.GetCollection();
    for (int i = 0; i < c.GetCount(); ++i) {
      const CQvxCurve& e = *c.GetAt(i);
      CPoint2D a, b;
      // Erased curves stay in the collection, and a curve may lack an end point; both are skipped.
      // An index into the result is therefore not always an index into the collection.
      if (e.IsErased() || !e.GetEndPoint(0, a) || !e.GetEndPoint(1, b)) continue;
      out.push_back({a.x, a.y, b.x, b.y});
    }
    return out;
  }
  // The first of the texts that the command line does not show in this
  // order; empty when it shows them all.
  std::string MissingText(const std::vector<std::string>& texts) const {
    const std::string& pane = view.Pane().GetText();
    size_t at = 0;
    for (const std::string& t : texts) {
      // The search resumes behind the previous match, so a text listed twice must be shown twice.
      // The COPY multiple case relies on this for its two "Copied 1 objects". Other output in
      // between is allowed.
      const size_t found = pane.find(t, at);
      if (found == std::string::npos) return t;
      at = found + t.size();
    }
    return {};
  }

  // Declaration order matters here: view is built with references to host and settings, so both
  // must come before it, and they are destroyed after it.
  testing::ScriptHost host;
  CadCamSettings settings;
  EditingCommands view{host, settings};
};

// Googletest builds a new fixture for each test, so every test has its own scratch directory and
// its own interaction recorder.
class EditSession : public ::testing::Test {
 protected:
  platform::testing::RecordingUserInteraction ui_;
  platform::testing::TempDir dir_;
};

constexpr double kTolerance = 1e-9;

// Direction counts. Turning (10,0)-(20,0) by 180 degrees must give (-10,0)-(-20,0), and the same
// line with its ends swapped would not pass.
bool Same(const Segment& a, const Segment& b) {
  const auto near = [](double u, double v) { return std::fabs(u - v) < 1e-9; };
  return near(a.x1, b.x1) && near(a.y1, b.y1) && near(a.x2, b.x2) && near(a.y2, b.y2);
}

// Each session starts on the selected line (10,0)-(20,0) and ends its command.
TEST_F(EditSession, EachCommandsStepsTakeTheirWordsAndPoints) {
  // prompts may leave out steps but must keep their order. lines is the complete set of live lines
  // after the session, in any order, so a copy must list the original too.
  struct Case {
    const char* name;
    std::vector<std::string> inputs;
    std::vector<std::string> prompts;
    std::vector<Segment> lines;
  };
  // Sine and cosine of 45 degrees. The points 0,0 and 1,1 set that angle, which carries (10,0) to
  // (10h,10h).
  const double h = std::sqrt(0.5);
  // How the less direct results come about: a reference angle of 45 and a new angle of 135 turn
  // the line by 90. A reference length of 10 and a new length of 25 scale by 2.5, so x goes from
  // 10 and 20 to 25 and 50. With clicked lengths of 10 and 30 the factor is 3. Mirroring on y = 5
  // sends y = 0 to 10. Pasting at 100,100 with the base at 0,0 shifts by 100 both ways.
  const Case cases[] = {
      {"MOVE by two points",
       {"MOVE", "0,0", "5,5"},
       {"Specify base point or [Displacement] <Displacement>: ",
        "Specify second point or <use first point as displacement>: ", "Moved 1 objects"},
       {{15, 5, 25, 5}}},
      {"MOVE by a displacement",
       {"MOVE", "D", "3,4"},
       {"Specify displacement <0.000,0.000>: ", "Moved 1 objects"},
       {{13, 4, 23, 4}}},
      {"MOVE: Enter takes the base point as the displacement",
       {"MOVE", "2,1", ""},
       {"Specify second point or <use first point as displacement>: "},
       {{12, 1, 22, 1}}},
      {"MOVE by clicks",
       {"MOVE", "click:1,1", "click:1,-2"},
       {"Moved 1 objects"},
       {{10, -3, 20, -3}}},
      {"COPY once",
       {"COPY", "0,0", "0,10"},
       {"Specify base point or displacement or [Multiple]: ",
        "Specify displacement point or <Enter> to use first point as displacement: ", "Copied 1 objects"},
       {{10, 0, 20, 0}, {10, 10, 20, 10}}},
      {"COPY multiple until Esc",
       {"COPY", "M", "0,0", "0,10", "0,20", "ESC"},
       {"Specify base point : ", "Copied 1 objects", "Copied 1 objects"},
       {{10, 0, 20, 0}, {10, 10, 20, 10}, {10, 20, 20, 20}}},
      {"ROTATE by an angle",
       {"ROTATE", "0,0", "90"},
       {"Specify rotation center point: ", "Specify rotation angle or [Copy/Reference/Points] <0.00°>: ",
        "Rotated 1 objects"},
       {{0, 10, 0, 20}}},
      {"ROTATE a copy",
       {"ROTATE", "0,0", "C", "180"},
       {"Rotate a copy of selected objects", "Specify rotation angle or [Reference/Points] <", "Copied and rotated 1 objects"},
       {{10, 0, 20, 0}, {-10, 0, -20, 0}}},
      {"ROTATE against a typed reference angle",
       {"ROTATE", "0,0", "R", "45", "135"},
       {"Specify reference angle <0.00°>: ", "Specify new angle or [Points]: ", "Rotated 1 objects"},
       {{0, 10, 0, 20}}},
      {"ROTATE against a reference of two points",
       {"ROTATE", "0,0", "R", "click:0,0", "click:1,1", "135"},
       {"Specify reference angle", "Specify second point: ", "Specify new angle or [Points]: "},
       {{0, 10, 0, 20}}},
      {"ROTATE by two points",
       {"ROTATE", "0,0", "P", "0,0", "1,1"},
       {"Specify first point: ", "Specify second point: ", "Rotated 1 objects"},
       {{10 * h, 10 * h, 20 * h, 20 * h}}},
      {"SCALE by a factor",
       {"SCALE", "0,0", "2"},
       {"Specify base point: ", "Specify scale factor or [Copy/Reference] <1.00>: ", "Scaled 1 objects"},
       {{20, 0, 40, 0}}},
      {"SCALE a copy",
       {"SCALE", "0,0", "C", "0.5"},
       {"Scaling a copy of selected objects", "Specify scale factor or [Reference] <", "Copied and scaled 1 objects"},
       {{10, 0, 20, 0}, {5, 0, 10, 0}}},
      {"SCALE by typed reference and new lengths",
       {"SCALE", "0,0", "R", "10", "25"},
       {"Specify reference length <1.000>: ", "Specify new length or [Points] <1.000>: ", "Scaled 1 objects"},
       {{25, 0, 50, 0}}},
      {"SCALE by a reference of two points and a new length of two points",
       {"SCALE", "0,0", "R", "click:0,0", "click:10,0", "P", "click:0,0", "click:0,30"},
       {"Specify reference length", "Specify second point: ", "Specify new length or [Points] <",
        "Specify first point: ", "Specify second point: ", "Scaled 1 objects"},
       {{30, 0, 60, 0}}},
      {"MIRROR in place",
       {"MIRROR", "0,0", "0,1", "N"},
       {"Specify first point of mirror line: ", "Specify second point of mirror line: ",
        "Copy to new objects? [Yes/No] <N>: ", "Mirrored 1 objects"},
       {{-10, 0, -20, 0}}},
      {"MIRROR to a copy",
       {"MIRROR", "0,5", "1,5", "Y"},
       {"Copy to new objects? [Yes/No] <N>: ", "Mirrored 1 objects"},
       {{10, 0, 20, 0}, {10, 10, 20, 10}}},
      {"COPYBASE and PASTECLIP at a point",
       {"COPYBASE", "0,0", "PASTECLIP", "100,100"},
       {"Copied 1 objects", "Specify insertion point", "Pasted 1 objects"},
       {{10, 0, 20, 0}, {110, 100, 120, 100}}},
      {"COPYCLIP and PASTEORIG where the objects were",
       {"COPYCLIP", "PASTEORIG"},
       {"Copied 1 objects", "Pasted 1 objects"},
       {{10, 0, 20, 0}, {10, 0, 20, 0}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new window for every case, because commands keep their last values. The defaults expected
    // in the prompts, such as <0.00°> and <1.00>, hold only on a first run.
    Window w(dir_.File("scratch"));
    w.SelectedLine(10, 0, 20, 0);
    w.Run(k.inputs);
    EXPECT_EQ(w.MissingText(k.prompts), "") << w.view.Pane().GetText();
    EXPECT_EQ(w.view.RunningCommand(), nullptr) << "the command ended";
    std::vector<Segment> lines = w.Lines();
    // An assertion, not an expectation: a wrong count leaves the whole test, so the cases after
    // this one do not run.
    ASSERT_EQ(lines.size(), k.lines.size());
    for (const Segment& expected : k.lines) {
      const auto found = std::find_if(lines.begin(), lines.end(), [&](const Segment& s) { return Same(s, expected); });
      EXPECT_NE(found, lines.end()) << "no line " << expected.x1 << "," << expected.y1 << " " << expected.x2 << ","
                                    << expected.y2;
      // Each match is used up. PASTEORIG puts a second line exactly on the first, and without the
      // erase one line would satisfy both expected entries.
      if (found != lines.end()) lines.erase(found);
    }
  }
}

// What each command keeps for the next run, and the steps that ask again.
TEST_F(EditSession, CommandsKeepTheirValuesAndAskAgainForWhatTheyCannotTake) {
  // One window for the whole test, since what is checked is what a command remembers from its
  // previous run.
  Window w(dir_.File("scratch"));
  w.SelectedLine(10, 0, 20, 0);
  w.Run({"MOVE", "D", "3,4"});
  // Stops at the question, so that the offered default can be read while the command is still
  // waiting.
  w.Run({"MOVE", "D"});
  EXPECT_EQ(w.view.currentPrompt, "Specify displacement <3.000,4.000>: ") << "the displacement is kept";
  w.Run({""});
  // Enter took the kept displacement, so the line moved by 3,4 twice: x from 10 to 16 and y from 0
  // to 8.
  EXPECT_NEAR(w.Lines()[0].x1, 16, kTolerance);
  EXPECT_NEAR(w.Lines()[0].y1, 8, kTolerance);

  // The line is still selected after the finished MOVE. Only after an ESC must it be selected
  // again, as below.
  w.Run({"SCALE", "0,0", "2"});
  ScaleCommand& scale = *FindCommand<ScaleCommand>(w.view, "SCALE");
  EXPECT_NEAR(scale.Factor(), 2, kTolerance);
  w.Run({"SCALE", "0,0"});
  EXPECT_EQ(w.view.currentPrompt, "Specify scale factor or [Copy/Reference] <2.00>: ");
  EXPECT_EQ(scale.CurrentStep(w.view), ScaleStep::Factor);
  w.Run({"-1"});
  EXPECT_EQ(scale.CurrentStep(w.view), ScaleStep::Factor) << "a factor below 0 is refused, the step asks again";
  w.Run({"ESC"});

  // Esc leaves nothing selected.
  w.SelectFirst();
  // The first run completes and leaves 90 as the kept angle; the second is left waiting so that
  // its prompt shows it.
  w.Run({"ROTATE", "0,0", "90"});
  w.Run({"ROTATE", "0,0"});
  EXPECT_EQ(w.view.currentPrompt, "Specify rotation angle or [Copy/Reference/Points] <90.00°>: ");
  w.Run({"ESC"});

  w.SelectFirst();
  // A second point on the first asks for it again; the answer of the copy question is kept.
  MirrorCommand& mirror = *FindCommand<MirrorCommand>(w.view, "MIRROR");
  // Two equal points give no mirror line, so the command stays at its second step and keeps the
  // first point. The 1,5 typed next completes the vertical line x = 1.
  w.Run({"MIRROR", "1,1", "1,1"});
  EXPECT_EQ(w.view.RunningCommand(), &mirror);
  EXPECT_EQ(mirror.CurrentStep(w.view), MirrorStep::SecondPoint);
  w.Run({"1,5", "Y"});
  EXPECT_TRUE(mirror.Copy());
  w.SelectFirst();
  w.Run({"MIRROR", "0,0", "0,1"});
  // A first run offers <N> here; the Y answered above has become the default.
  EXPECT_EQ(w.view.currentPrompt, "Copy to new objects? [Yes/No] <Y>: ");
  EXPECT_EQ(mirror.CurrentStep(w.view), MirrorStep::KeepObjects);
  w.Run({"ESC"});

  // COPY starts single each time.
  CopyCommand& copy = *FindCommand<CopyCommand>(w.view, "COPY");
  w.SelectFirst();
  // Esc leaves the command with the multiple choice made, so the next COPY has to reset it itself
  // when it starts.
  w.Run({"COPY", "M"});
  EXPECT_TRUE(copy.Multiple());
  w.Run({"ESC"});
  w.SelectFirst();
  w.Run({"COPY"});
  EXPECT_FALSE(copy.Multiple());
  EXPECT_EQ(copy.CurrentStep(w.view), CopyStep::BasePoint);
  w.Run({"ESC"});
}

// Without a selection an edit command asks for objects first and runs on
// Enter with what was picked.
TEST_F(EditSession, WithoutASelectionTheCommandAsksForObjectsFirst) {
  Window w(dir_.File("scratch"));
  w.SelectedLine(10, 0, 20, 0);
  // SelectedLine leaves its line selected, which would let MOVE go straight to its base point.
  w.host.drawing.GetCollection()->SelectAll(false, 0);
  w.Run({"MOVE"});
  // While objects are being asked for, no command is reported as running; MOVE becomes the running
  // one only after Enter.
  EXPECT_EQ(w.view.RunningCommand(), nullptr);
  EXPECT_EQ(w.MissingText({"Select objects for moving"}), "") << w.view.Pane().GetText();
  w.SelectFirst();
  w.Run({""});
  MoveCommand& move = *FindCommand<MoveCommand>(w.view, "MOVE");
  EXPECT_EQ(w.view.RunningCommand(), &move);
  EXPECT_EQ(move.CurrentStep(w.view), MoveStep::BasePoint);
  w.Run({"0,0", "0,5"});
  EXPECT_NEAR(w.Lines()[0].y1, 5, kTolerance);
}

}  // namespace
}  // namespace drawing_view
