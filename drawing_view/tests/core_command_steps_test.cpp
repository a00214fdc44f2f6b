// The steps of the core's commands as scripted sessions: typed words and
// clicked points in, the running command, its step, its prompt, the
// messages and what the view was asked to do out.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "display/tracking_lines.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/core_commands.h"
#include "drawing_view/drawing_commands.h"
#include "platform/testing/recording_user_interaction.h"

namespace drawing_view {
namespace core_command_steps {

// Replays a table of scripted command sessions against a real command processor and compares the
// state each one ends in. A table row holds the user's acts and the expected outcome; the single
// test builds a new host, settings and command object for the row, feeds in the acts in order,
// then checks running code, step, prompt, pane text and cursor shape. The host stands in for the
// view: it owns a real drawing but only records zoom, window, polygon and stretch requests, so a
// row's last check can read what was asked. Since nothing carries over between rows, each script
// must start its own command and can be read alone.
CRectD Rect(double l, double b, double r, double t) {
  CRectD x;
  x.Set(l, b, r, t);
  return x;
}

// Records what the commands ask of the view; a pick selects the drawing's
// first object when pickAnswer is 1.
class StepsHost : public CommandHost {
 public:
  // The drawing is initialised here because picks and the circle setup go straight to its object
  // collection.
  StepsHost() { drawing.Initialize({}, nullptr); }
  CCadDrawing& Drawing() override { return drawing; }
  void ZoomExtents() override { ++extents; }
  void ZoomPrevious() override { ++previous; }
  void ZoomByFactor(double f) override { factors.push_back(f); }
  CRectD VisibleRect() override { return visible; }
  void ZoomToRect(const CRectD& r) override { shown.push_back(r); }
  void ZoomToWindow(const CRectD& area) override { windows.push_back(area); }
  void SetZoomCursor(int shape) override { cursors.push_back(shape); }
  // The point and the flag are ignored: the script decides the outcome through pickAnswer, not
  // through where the click lands. With pickAnswer 0 the click counts as hitting nothing, which is
  // how the selection window rows get started.
  int PickSelect(const CPoint2D&, bool) override {
    CQvxCurves& c = *drawing.GetCollection();
    // The count check keeps a row that sets pickAnswer to 1 without a circle from reading an
    // object that is not there; such a pick still returns 1.
    if (pickAnswer == 1 && c.GetCount() > 0) CQvxCurve::SelectEntity(*c.GetAt(0), true, 0);
    return pickAnswer;
  }
  // Both corners go in as one two-point entry, so windowSelects[n][0] is the first corner and
  // [n][1] the opposite one. Nothing gets selected, hence the "Selected 0 objects" a row expects.
  void WindowSelect(const CPoint2D& a, const CPoint2D& b, bool) override { windowSelects.push_back({a, b}); }
  // Keeps just the latest polygon. An empty polygon after the run therefore means that no
  // selection was requested, which the two-vertex row relies on.
  void PolygonSelect(const std::vector<CPoint2D>& p, bool crossing) override {
    polygon = p;
    polygonCrossing = crossing;
  }
  void FinishPan(int, int) override { ++pansFinished; }
  // No vertex moves; the offset is stored and the fixed answer 2 is what ends up in the expected
  // message "Moved 2 vertices".
  int StretchSelectedVertices(double dx, double dy) override {
    stretches.push_back(CPoint2D(dx, dy));
    return 2;
  }

  CCadDrawing drawing;
  // The visible area is twice as wide as high, and expected values in the table depend on it: the
  // height prompt offers 50.0000, and a requested height of 20 yields a width of 40. Changing it
  // means recomputing those rows.
  CRectD visible = Rect(0, 0, 100, 50);
  int pickAnswer = 0, extents = 0, previous = 0, pansFinished = 0;
  bool polygonCrossing = false;
  std::vector<double> factors;
  std::vector<CRectD> shown, windows;
  std::vector<int> cursors;
  std::vector<std::vector<CPoint2D>> windowSelects;
  std::vector<CPoint2D> polygon, stretches;
};

// One thing the user does: a typed line, a click, the press that starts a
// vertex stretch, a gesture code, or the Zoom Window of the menu.
struct Act {
  // The kind decides which other fields count: word for Word, p for Click and Stretch, code for
  // Gesture, none for ZoomWindow. A new kind also needs its own case in the test's switch, or its
  // acts do nothing.
  enum Kind { Word, Click, Stretch, Gesture, ZoomWindow } kind;
  std::string word;
  CPoint2D p;
  int code = 0;
};
// Serves command names, options, numbers and typed coordinates alike; an empty word plays the
// Enter key.
Act W(const char* word) { return {Act::Word, word, {}}; }
Act P(double x, double y) { return {Act::Click, "", CPoint2D(x, y)}; }
Act StretchFrom(double x, double y) { return {Act::Stretch, "", CPoint2D(x, y)}; }
Act GestureOf(int code) { return {Act::Gesture, "", {}, code}; }
Act MenuZoomWindow() { return {Act::ZoomWindow, "", {}}; }

// Rows fill this aggregate by position, so a field may only be added at the end without touching
// the rows, and a row may stop early once the remaining defaults fit. To reach a later field the
// earlier ones must be spelled out, which is why many rows carry 0, false, nullptr or {}.
struct Session {
  const char* name;
  std::vector<Act> acts;
  // The pick's answer, and a circle of radius 10 about (50, 50) drawn first.
  int pickAnswer = 0;
  bool circle = false;
  // After the acts: the running code and step (0, 0 idle), the prompt asked
  // (null: not checked), texts the command line shows, the shape the step
  // shows at the cursor (10, 10), and what else the view or settings hold.
  int code = kCodeNone, step = 0;
  const char* prompt = nullptr;
  // Each text need only occur somewhere in the pane, so a fragment such as "Distance = 5.000" is
  // enough, and output from an earlier step of the session counts too.
  std::vector<const char*> shown = {};
  // Unlike a null prompt, the default here is still checked: a row that leaves it out asserts that
  // no shape is shown at the cursor.
  CursorLook::Shape look = CursorLook::Shape::None;
  // Runs last and only if set. It gets the host to see what was requested and the commands to see
  // settings, switches or a command's own state.
  std::function<void(const StepsHost&, CDrawingCommands&)> result = {};
};

// Compares with a small tolerance because the expected bounds come out of margin and aspect
// arithmetic; the name labels whichever side fails.
void ExpectRect(const CRectD& r, double l, double b, double rt, double t, const char* name) {
  EXPECT_NEAR(r.left, l, 1e-9) << name;
  EXPECT_NEAR(r.bottom, b, 1e-9) << name;
  EXPECT_NEAR(r.right, rt, 1e-9) << name;
  EXPECT_NEAR(r.top, t, 1e-9) << name;
}

// The table is built once, on the first call, and the reference stays valid until the program
// ends. The checks capture nothing, so they see only the host and commands passed to them.
const std::vector<Session>& Sessions() {
  using Shape = CursorLook::Shape;
  constexpr int kPan = CDrawingCommands::kCodePan;
  static const std::vector<Session> sessions = {
      {"ID by a click", {W("ID"), P(3, 4)}, 0, false, kCodeNone, 0, nullptr, {"X = 3.000    Y = 4.000"}},
      {"ID by a typed point", {W("ID"), W("3,4")}, 0, false, kCodeNone, 0, nullptr, {"X = 3.000    Y = 4.000"}},
      {"DIST asks the second point with a rubber line",
       {W("DIST"), P(1, 1)}, 0, false, kCodeDist, 320, "Specify second point: ", {}, Shape::None,
       [](const StepsHost&, CDrawingCommands& c) {
         // Casting to a reference throws std::bad_cast if another type is registered under the
         // name, so a wrong registration fails the test instead of reading a null pointer.
         EXPECT_DOUBLE_EQ(dynamic_cast<const DistCommand&>(*c.FindRegistered("DIST")).FirstPoint().x, 1.0);
       }},
      {"DIST reports distance and angle",
       {W("DIST"), W("0,0"), W("3,4")}, 0, false, kCodeNone, 0, nullptr,
       {"Distance = 5.000    Angle = 53.13°    Delta X = 3.000    Delta Y = 4.000"}},
      {"AREA of clicked vertices",
       {W("AREA"), P(0, 0), P(10, 0), P(10, 5), P(0, 5), W("")}, 0, false, kCodeNone, 0, nullptr,
       {"Area = 50.000    Perimeter = 30.000"}},
      {"AREA shows its region while vertices are given",
       {W("AREA"), P(0, 0), P(10, 0)}, 0, false, kCodeArea, 323,
       "Specify next vertex or 'Enter' for Total area: ", {}, Shape::Region},
      {"AREA adds and asks again",
       {W("AREA"), W("A"), P(0, 0), P(10, 0), P(10, 5), P(0, 5), W("")}, 0, false, kCodeArea, 321,
       "Specify first vertex or [Object/Subtract]: ", {"Total Area = 50.000"}},
      {"AREA subtracts a picked object",
       {W("AREA"), W("S"), W("O"), P(60, 50)}, 1, true, kCodeArea, 322,
       "(Mode SUBTRACT) Select objects: ", {"Total Area = -314.159"}, Shape::None,
       [](const StepsHost&, CDrawingCommands& c) {
         const auto& area = dynamic_cast<const AreaCommand&>(*c.FindRegistered("AREA"));
         EXPECT_EQ(area.Mode(), -1);
         // The circle of radius 10 has the area 100 * pi = 314.159. The total starts at zero and
         // Subtract takes the area off, so the result is negative.
         EXPECT_NEAR(area.Total(), -314.159, 1e-3);
       }},
      {"AREA of two vertices is no area",
       {W("AREA"), P(0, 0), P(10, 0), W("")}, 0, false, kCodeNone, 0, nullptr, {"Invalid area"}},
      {"ZOOM: a click is a window's first corner",
       {W("ZOOM"), P(10, 20)}, 0, false, kCodeZoomWindow, 2, nullptr, {"Pick the opposite corner"}, Shape::Window,
       [](const StepsHost&, CDrawingCommands& c) {
         // The first click, at (10, 20), has turned ZOOM into the window command, so the corner is
         // read from the active command and not from the one registered as ZOOM.
         EXPECT_DOUBLE_EQ(dynamic_cast<const WindowCommand&>(*c.ActiveCommand()).FirstCorner().y, 20.0);
       }},
      {"ZOOM window of two clicks",
       {W("ZOOM"), P(-20, -8), P(20, 12)}, 0, false, kCodeNone, 0, nullptr, {}, Shape::None,
       [](const StepsHost& h, CDrawingCommands&) {
         ASSERT_EQ(h.windows.size(), 1u);
         // The window is widened by 5 percent of its size on each side: the corners span 40 by 20,
         // so x grows by 2 to -22..22 and y by 1 to -9..13.
         ExpectRect(h.windows[0], -22, -9, 22, 13, "zoom window");
       }},
      {"ZOOM All and Previous",
       {W("ZOOM"), W("A"), W("ZOOM"), W("P")}, 0, false, kCodeNone, 0, nullptr, {}, Shape::None,
       [](const StepsHost& h, CDrawingCommands&) {
         EXPECT_EQ(h.extents, 1);
         EXPECT_EQ(h.previous, 1);
       }},
      {"ZOOM by a factor", {W("ZOOM"), W("-2")}, 0, false, kCodeNone, 0, nullptr, {}, Shape::None,
       [](const StepsHost& h, CDrawingCommands&) { EXPECT_EQ(h.factors, std::vector<double>{2.0}); }},
      {"ZOOM refuses a word that is no factor",
       {W("ZOOM"), W("E")}, 0, false, kCodeZoom, 208, nullptr,
       {"Not a zoom factor: E (type a number, or A, C, D or P)"}},
      {"ZOOM Center asks the height",
       {W("ZOOM"), W("C"), W("30,40")}, 0, false, kCodeZoom, 210, "Specify window height <50.0000>: "},
      {"ZOOM Center and height",
       {W("ZOOM"), W("C"), W("30,40"), W("20")}, 0, false, kCodeNone, 0, nullptr, {}, Shape::None,
       [](const StepsHost& h, CDrawingCommands&) {
         ASSERT_EQ(h.shown.size(), 1u);
         // Height 20 about y = 40 gives 30..50. The view's 100:50 shape makes the width 40, so x
         // runs from 10 to 50 about 30.
         ExpectRect(h.shown[0], 10, 30, 50, 50, "centre and height");
       }},
      {"ZOOM Dynamic: a click sizes the box, Enter shows it",
       {W("ZOOM"), W("D"), P(50, 25)}, 0, false, kCodeZoom, 212,
       "Press Left mouse button to modify size, 'Enter' to confirm: ", {}, Shape::Outline,
       [](const StepsHost& h, CDrawingCommands&) { EXPECT_EQ(h.cursors, (std::vector<int>{351, 350})); }},
      {"ZOOM Dynamic ends on Enter",
       {W("ZOOM"), W("D"), W("")}, 0, false, kCodeNone, 0, nullptr, {}, Shape::None,
       [](const StepsHost& h, CDrawingCommands&) {
         ASSERT_EQ(h.shown.size(), 1u);
         // Enter comes before any click, so the box still has the size and place of the visible
         // area it began with.
         ExpectRect(h.shown[0], 0, 0, 100, 50, "the box as the view");
         // The cursor shape must be put back to 0 when the command ends, whatever shapes were set
         // on the way.
         EXPECT_EQ(h.cursors.back(), 0);
       }},
      {"Zoom Window of the menu",
       {MenuZoomWindow(), P(0, 0), P(40, 20)}, 0, false, kCodeNone, 0, nullptr,
       {"Click a corner of the area you are going to select"}, Shape::None,
       [](const StepsHost& h, CDrawingCommands&) {
         ASSERT_EQ(h.windows.size(), 1u);
         // Same 5 percent margin as for the typed command: 40 by 20 grows by 2 and 1 on each side.
         ExpectRect(h.windows[0], -2, -1, 42, 21, "menu zoom window");
       }},
      {"A click on nothing opens the selection window",
       {P(0, 0)}, 0, false, kCodeSelectionWindow, 2, nullptr, {}, Shape::Window},
      {"The selection window selects between its corners",
       {P(0, 0), P(10, 10)}, 0, false, kCodeNone, 0, nullptr, {"Selected 0 objects"}, Shape::None,
       [](const StepsHost& h, CDrawingCommands&) {
         ASSERT_EQ(h.windowSelects.size(), 1u);
         EXPECT_DOUBLE_EQ(h.windowSelects[0][1].x, 10.0);
       }},
      {"WPOLYGON shows its polygon while vertices are given",
       {W("WPOLYGON"), P(0, 0), P(10, 0)}, 0, false, kCodePolygon, 194,
       "Specify vertices of selection polygon, then press 'Enter' to confirm or [Undo] : ", {}, Shape::Polygon},
      {"WPOLYGON selects in its closed polygon",
       {W("WPOLYGON"), P(0, 0), P(10, 0), P(5, 8), W("")}, 0, false, kCodeNone, 0, nullptr, {}, Shape::None,
       [](const StepsHost& h, CDrawingCommands&) {
         // Three vertices were given, but four points arrive: the first is repeated at the end to
         // close the polygon.
         ASSERT_EQ(h.polygon.size(), 4u);
         EXPECT_DOUBLE_EQ(h.polygon.back().x, 0.0);
         // False is also the host's starting value, so it is the size check above that proves the
         // request was made.
         EXPECT_FALSE(h.polygonCrossing);
       }},
      {"CPOLYGON: Undo takes the last vertex back",
       {W("CPOLYGON"), P(0, 0), P(10, 0), P(9, 9), W("U"), P(5, 8), W("")}, 0, false, kCodeNone, 0, nullptr, {},
       Shape::None,
       [](const StepsHost& h, CDrawingCommands&) {
         ASSERT_EQ(h.polygon.size(), 4u);
         // Index 2 would hold (9, 9) had Undo not removed it; the 8 shows that (5, 8) took its
         // place, and the fourth point is again the closing one.
         EXPECT_DOUBLE_EQ(h.polygon[2].y, 8.0);
         EXPECT_TRUE(h.polygonCrossing);
       }},
      {"A polygon of two vertices selects nothing",
       {W("WPOLYGON"), P(0, 0), P(10, 0), W("")}, 0, false, kCodeNone, 0, nullptr, {}, Shape::None,
       [](const StepsHost& h, CDrawingCommands&) { EXPECT_TRUE(h.polygon.empty()); }},
      {"SNAP asks the grid's base point",
       {W("SNAP"), W("O")}, 0, false, kCodeSnap, 203, "Specify grid base point <0.0000,0.0000>: "},
      {"SNAP moves the grid's base to the point",
       {W("SNAP"), W("O"), P(3, 4)}, 0, false, kCodeNone, 0, nullptr, {}, Shape::None,
       [](const StepsHost&, CDrawingCommands& c) {
         EXPECT_DOUBLE_EQ(c.Settings().gridOffsetX, 3.0);
         EXPECT_DOUBLE_EQ(c.Settings().gridOffsetY, 4.0);
       }},
      {"SNAP takes one spacing for both axes",
       {W("SNAP"), W("5")}, 0, false, kCodeNone, 0, nullptr, {}, Shape::None,
       [](const StepsHost&, CDrawingCommands& c) {
         // Only one number was typed, so finding it in the Y size shows that it was not applied to
         // X alone.
         EXPECT_DOUBLE_EQ(c.Settings().gridSizeY, 5.0);
       }},
      {"SNAP Aspect asks each axis",
       {W("SNAP"), W("A"), W("2")}, 0, false, kCodeSnap, 201, nullptr, {"Specify X spacing <"}},
      {"SNAP Aspect sets each axis",
       {W("SNAP"), W("A"), W("2"), W("3")}, 0, false, kCodeNone, 0, nullptr, {}, Shape::None,
       [](const StepsHost&, CDrawingCommands& c) {
         const CadCamSettings& s = c.Settings();
         EXPECT_DOUBLE_EQ(s.gridSizeX, 2.0);
         EXPECT_DOUBLE_EQ(s.gridSizeY, 3.0);
       }},
      {"SNAP Rotate sets the grid's angle",
       {W("SNAP"), W("R"), W("30")}, 0, false, kCodeNone, 0, nullptr, {}, Shape::None,
       [](const StepsHost&, CDrawingCommands& c) {
         // The angle is typed in degrees and stored in radians: 30 becomes pi / 6, about 0.5236.
         EXPECT_NEAR(c.Settings().gridAngle, std::numbers::pi / 6, 1e-12);
       }},
      {"SNAP ON turns the grid snap on",
       {W("SNAP"), W("ON")}, 0, false, kCodeNone, 0, nullptr, {}, Shape::None,
       [](const StepsHost&, CDrawingCommands& c) { EXPECT_EQ(c.switches.gridSnapOn, 1); }},
      {"GRID asks ON or OFF", {W("GRID")}, 0, false, kCodeNone, 204, "Specify on/off grid mode [ON/OFF] <OFF>: "},
      {"GRID ON shows the grid",
       {W("GRID"), W("ON")}, 0, false, kCodeNone, 0, nullptr, {}, Shape::None,
       [](const StepsHost&, CDrawingCommands& c) { EXPECT_EQ(c.switches.gridShown, 1); }},
      {"GRID asked over DIST gives DIST back",
       {W("DIST"), P(0, 0), W("GRID"), W("ON")}, 0, false, kCodeDist, 320, "Specify second point: ", {}, Shape::None,
       [](const StepsHost&, CDrawingCommands& c) {
         EXPECT_EQ(c.switches.gridShown, 1);
         // GRID ran on top of DIST, which is again waiting at step 320 for its second point. The
         // flag has to be cleared by then, or the state of the nested command would outlive it.
         EXPECT_FALSE(c.transparent);
       }},
      {"The stretch moves the vertices by the offset from the press",
       {StretchFrom(10, 0), P(15, 5)}, 0, false, kCodeNone, 0, nullptr, {"Moved 2 vertices"}, Shape::None,
       [](const StepsHost& h, CDrawingCommands&) {
         ASSERT_EQ(h.stretches.size(), 1u);
         // The offset runs from the press at (10, 0) to the click at (15, 5), so both parts are 5.
         EXPECT_DOUBLE_EQ(h.stretches[0].x, 5.0);
         EXPECT_DOUBLE_EQ(h.stretches[0].y, 5.0);
       }},
      {"The stretch shows its copies at the cursor",
       {StretchFrom(10, 0)}, 0, false, kCodeVertexStretch, CDrawingCommands::kStretchFinalPoint,
       "Specify final point or [Base point]: ", {}, Shape::Stretch},
      {"The stretch asks a base point",
       {StretchFrom(10, 0), W("B")}, 0, false, kCodeVertexStretch, CDrawingCommands::kStretchBasePoint,
       "Specify base point: ", {}, Shape::Stretch},
      {"The stretch measures from the base point given",
       {StretchFrom(10, 0), W("B"), P(0, 0), P(1, 2)}, 0, false, kCodeNone, 0, nullptr, {}, Shape::None,
       [](const StepsHost& h, CDrawingCommands&) {
         ASSERT_EQ(h.stretches.size(), 1u);
         // After B the press point no longer counts: from base (0, 0) to (1, 2) the offset is (1,
         // 2), where measuring from the press at (10, 0) would give (-9, 2).
         EXPECT_DOUBLE_EQ(h.stretches[0].x, 1.0);
         EXPECT_DOUBLE_EQ(h.stretches[0].y, 2.0);
       }},
      {"A pan runs over DIST", {W("DIST"), P(0, 0), GestureOf(kPan)}, 0, false, kPan, 0},
      {"The pan's release gives DIST back",
       {W("DIST"), P(0, 0), GestureOf(kPan), P(5, 5), W("3,4")}, 0, false, kCodeNone, 0, nullptr,
       {"Distance = 5.000"}, Shape::None,
       [](const StepsHost& h, CDrawingCommands&) { EXPECT_EQ(h.pansFinished, 1); }},
  };
  return sessions;
}

TEST(CoreCommandSteps, ScriptedSessions) {
  // The failing checks name their session, since all rows share one test. An ASSERT inside a row's
  // check leaves only that check, so the later sessions still run.
  for (const Session& s : Sessions()) {
    platform::testing::RecordingUserInteraction ui;
    // Host and settings are declared before the commands that are built on them, so they are
    // destroyed after them.
    StepsHost host;
    CadCamSettings settings;
    CDrawingCommands commands(host, settings);
    host.pickAnswer = s.pickAnswer;
    if (s.circle) {
      CQvxCurves& c = *host.drawing.GetCollection();
      // The circle has to exist before the first act, because a pick selects the first object in
      // the collection.
      c.GetAt(c.AddNew())->MakeCircle(CPoint2D(50, 50), 10);
    }
    for (const Act& a : s.acts) {
      switch (a.kind) {
        case Act::Word:
          commands.RunCommandText(a.word);
          break;
        case Act::Click:
          // The flag is raised for this one call and dropped right after, so a typed word that
          // follows in the script does not run with a click still armed.
          commands.points.clickArmed = true;
          commands.ProcessPoint(a.p.x, a.p.y, -1, -1, 0, false);
          commands.points.clickArmed = false;
          break;
        case Act::Stretch:
          commands.BeginVertexStretch(a.p);
          break;
        case Act::Gesture:
          // The gesture starts over whatever is running. In the last row the click at (5, 5) is
          // used up by ending the pan, so DIST still measures from (0, 0) to the typed (3, 4) and
          // reports 5.000.
          commands.BeginGesture(a.code);
          break;
        case Act::ZoomWindow:
          // Passes on whether a command is already running when the menu is used; in the table's
          // one such row nothing is, so the argument is false.
          commands.BeginZoomWindow(!commands.Idle());
          break;
      }
    }
    // Read once after all acts; it is added to the failure messages so that a broken session shows
    // its whole dialogue.
    const std::string pane = commands.Pane().GetText();
    EXPECT_EQ(commands.RunningCode(), s.code) << s.name << "\n" << pane;
    EXPECT_EQ(commands.RunningStepNumber(), s.step) << s.name << "\n" << pane;
    // Both parts are needed: GRID waiting for ON or OFF reports kCodeNone with step 204, and that
    // must not count as idle.
    EXPECT_EQ(commands.Idle(), s.code == kCodeNone && s.step == 0) << s.name;
    if (s.prompt) EXPECT_EQ(commands.currentPrompt, s.prompt) << s.name;
    for (const char* text : s.shown)
      EXPECT_NE(pane.find(text), std::string::npos) << s.name << ": " << text << "\n" << pane;
    display::SmartTrackList tracking;
    const std::optional<CursorLook> look = commands.OwnStateLook(CPoint2D(10, 10), tracking);
    // An empty result and an explicit None are treated alike, so a row need not tell them apart.
    EXPECT_EQ(look ? look->shape : CursorLook::Shape::None, s.look) << s.name;
    if (s.result) s.result(host, commands);
  }
}

}  // namespace core_command_steps
}  // namespace drawing_view
