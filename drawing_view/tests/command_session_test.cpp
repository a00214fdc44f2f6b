// Scripted command sessions of the view core, without a window: typed
// points and values, the interpreter, the command line's text, the command
// states, and the snaps relative to a base point.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/undo_manager.h"
#include "drawing_view/core_commands.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/command_text.h"
#include "drawing_view/cursor_snap.h"
#include "drawing_view/drawing_commands.h"
#include "drawing_view/registered_command.h"
#include "drawing_view/tests/command_session_fixture.h"
#include "platform/testing/recording_user_interaction.h"

namespace drawing_view {
namespace {

using CommandSession = testing::CommandSessionFixture<CDrawingCommands>;

TEST_F(CommandSession, TypedPointsLengthsAndAngles) {
  view_.points.lastPoint = CPoint2D(5, 5);
  struct Case {
    const char* text;
    int isPoint;
    double x, y;
  };
  // The incoming point (the cursor) is (40, 5): right of the last point.
  const Case cases[] = {
      {"@10<90", 1, 5, 15},  {"10,20", 1, 10, 20}, {"@10,0", 1, 15, 5},   {"@,5", 1, 5, 10},
      {"10<90", 1, 0, 10},   {"10>90", 1, 0, 10},  {"1+1,2*3", 1, 2, 6},  {"25", 1, 30, 5},
      {"7,", 1, 7, 5},       {",7", 1, 40, 7},     {".5,3", 0, 40, 5},    {"0.5,3", 1, 0.5, 3},
      {"MOVE", 0, 40, 5},    {"@", 0, 40, 5},      {"1/0,3", 1, 40, 3},   {"1'6\",0", 1, 457.2, 0},
  };
  for (const Case& c : cases) {
    double x = 40, y = 5;
    EXPECT_EQ(view_.ParseCoordinate(c.text, x, y), c.isPoint) << c.text;
    EXPECT_NEAR(x, c.x, 1e-9) << c.text;
    EXPECT_NEAR(y, c.y, 1e-9) << c.text;
  }

  double v = -1;
  EXPECT_EQ(view_.ParseLength("1'6\"", v), 1);
  EXPECT_NEAR(v, 457.2, 1e-9);
  EXPECT_EQ(view_.ParseLength("2\"", v), 1);
  EXPECT_NEAR(v, 50.8, 1e-9);
  host_.drawing.GetCollection()->unitFactor = 25.4;
  EXPECT_EQ(view_.ParseLength("1'6\"", v), 1);
  EXPECT_NEAR(v, 18, 1e-9);
  host_.drawing.GetCollection()->unitFactor = 1.0;

  double deg = 0;
  EXPECT_EQ(view_.ParseAngle("30D15'", deg), 1);
  EXPECT_NEAR(deg, 30.25, 1e-12);
  EXPECT_EQ(view_.ParseAngle("30D15'36\"", deg), 1);
  EXPECT_NEAR(deg, 30.26, 1e-12);
  EXPECT_EQ(view_.ParseAngle("30DX'", deg), 0);
  double rad = 0;
  EXPECT_TRUE(view_.ParseAngleValue("90", rad));
  EXPECT_DOUBLE_EQ(rad, 1.5707963267948966);

  // Values that are not finite are refused and the old value is kept.
  v = 3;
  EXPECT_FALSE(view_.ParseNumber("1/0", v));
  EXPECT_FALSE(view_.ParseNumber("1e308*10", v));
  EXPECT_EQ(v, 3);

  int choice = 7;
  EXPECT_TRUE(CDrawingCommands::ParseChoice("N", "YN", choice));
  EXPECT_EQ(choice, 1);
  EXPECT_FALSE(CDrawingCommands::ParseChoice("X", "YN", choice));
  EXPECT_TRUE(CDrawingCommands::ParseChoice("", "YN", choice));
  EXPECT_EQ(choice, 1);
}

TEST_F(CommandSession, FailedEditRollsBackItsOpenStep) {
  const int32_t id = SelectedLine(0, 0, 10, 0);
  const int steps = host_.drawing.GetUndo().GetUndoCount();
  const auto moveThenThrow = [&](const std::vector<int32_t>& ids) -> bool {
    host_.drawing.MoveEntities(ids, 5, 5);
    throw std::runtime_error("edit broke half-way");
  };
  EXPECT_THROW(view_.RunSelectionEdit(moveThenThrow, false, 62943, 62942), std::runtime_error);
  EXPECT_NEAR(Vertices(id)[0].x, 0, 1e-12);
  EXPECT_TRUE(host_.drawing.GetCurrentStep()->ids.empty());
  EXPECT_EQ(host_.drawing.GetUndo().GetUndoCount(), steps);

  // The next edit records only itself.
  ASSERT_TRUE(view_.MoveSelection(1, 0));
  ASSERT_TRUE(host_.drawing.Undo());
  EXPECT_NEAR(Vertices(id)[0].x, 0, 1e-12);

  // Through the interpreter the failure is reported and the command ends.
  const auto refuse = [](const std::vector<int32_t>&) { return false; };
  EXPECT_FALSE(view_.RunSelectionEdit(refuse, true, 62943, 62942));
  EXPECT_EQ(host_.drawing.GetCollection()->CountLive(), 1);
}

// A command that opens an undo step on a click and then fails.
class FailingEditCommand : public RegisteredCommand {
 public:
  explicit FailingEditCommand(CCadDrawing& drawing) : RegisteredCommand("FAILEDIT"), drawing_(drawing) {}
  void Start(CDrawingCommands& c) override { c.BeginRegisteredStep(*this, 9001, "Point: "); }
  bool OnPoint(CDrawingCommands&, const CPoint2D&) override {
    drawing_.BeginUndoStep(CUndoStep::kMove);
    CQvxCurves& c = *drawing_.GetCollection();
    drawing_.GetCurrentStep()->AddEntityId(c.GetAt(0)->GetId());
    c.GetAt(c.AddNew())->MakeSegment(CPoint2D(1, 1), CPoint2D(2, 2), drawing::kKindLine);
    throw std::runtime_error("broke half-way");
  }
  bool OnWord(CDrawingCommands&, const std::string&) override { return false; }

 private:
  CCadDrawing& drawing_;
};

TEST_F(CommandSession, AReportedExceptionDiscardsTheOpenUndoStep) {
  const int32_t id = SelectedLine(0, 0, 10, 0);
  const int steps = host_.drawing.GetUndo().GetUndoCount();
  view_.Register(std::make_unique<FailingEditCommand>(host_.drawing));
  Type({"FAILEDIT", "3,3"});
  ASSERT_EQ(host_.reports.size(), 1u);
  EXPECT_EQ(view_.RunningCode(), kCodeNone) << "the command ended";
  const CUndoStep& open = *host_.drawing.GetCurrentStep();
  EXPECT_EQ(open.kind, CUndoStep::kGeneric);
  EXPECT_TRUE(open.ids.empty());
  EXPECT_EQ(open.idMark, host_.drawing.GetCollection()->GetIdCounter())
      << "the half-made line is no part of the next step";
  EXPECT_EQ(host_.drawing.GetUndo().GetUndoCount(), steps);

  // The next edit's undo takes back only that edit.
  ASSERT_TRUE(view_.MoveSelection(1, 0));
  const int live = host_.drawing.GetCollection()->CountLive();
  ASSERT_TRUE(host_.drawing.Undo());
  EXPECT_NEAR(Vertices(id)[0].x, 0, 1e-12);
  EXPECT_EQ(host_.drawing.GetCollection()->CountLive(), live);
}

TEST_F(CommandSession, InquiriesWriteTheirResults) {
  Type({"DIST", "0,0", "10,-10"});
  EXPECT_TRUE(PaneHas("Distance = 14.142    Angle = -45.00°    Delta X = 10.000    Delta Y = -10.000"));
  Type({"ID", "3,4"});
  EXPECT_TRUE(PaneHas("X = 3.000    Y = 4.000"));

  Type({"AREA", "A"});
  EXPECT_EQ(dynamic_cast<AreaCommand&>(*view_.FindRegistered("AREA")).Mode(), 1);
  Click(0, 0);
  Click(10, 0);
  Click(10, 10);
  Type({""});
  EXPECT_TRUE(PaneHas("Area = 50.000    Perimeter = 34.142"));
  EXPECT_TRUE(PaneHas("Total Area = 50.000"));
  EXPECT_EQ(view_.RunningStepNumber(), 321);
  EXPECT_EQ(view_.currentPrompt, "Specify first vertex or [Object/Subtract]: ");
  Type({"S"});
  Click(0, 0);
  Click(5, 0);
  Click(5, 5);
  Type({""});
  EXPECT_TRUE(PaneHas("Total Area = 37.500"));
  Click(0, 0);
  Click(1, 1);
  Type({""});
  EXPECT_TRUE(PaneHas("Invalid area"));
  Type({"ESC"});
  EXPECT_EQ(view_.RunningCode(), kCodeNone);
}

TEST_F(CommandSession, AreaTakesTypedVerticesAsItTakesClicks) {
  // A quadrilateral with one slanted side: 4 typed points, then the same clicked.
  Type({"AREA", "0,0", "20,0", "20,10", "5,10"});
  ASSERT_EQ(view_.RunningStepNumber(), 323) << view_.Pane().GetText();
  Type({""});
  EXPECT_FALSE(PaneHas("Invalid area"));
  const std::string typed = view_.Pane().GetText();
  EXPECT_NE(typed.find("Area = 175.000"), std::string::npos) << typed;
  Type({"AREA"});
  Click(0, 0);
  Click(20, 0);
  Click(20, 10);
  Click(5, 10);
  Type({""});
  const std::string all = view_.Pane().GetText();
  EXPECT_NE(all.find("Area = 175.000", all.find("Area = 175.000") + 1), std::string::npos) << all;
  // A word that is no point still ends the vertices.
  Type({"AREA", "0,0", "10,0", "10,10", "X"});
  EXPECT_NE(view_.RunningStepNumber(), 323);
}

TEST_F(CommandSession, OnOffQuestionsAndTransparentSwitches) {
  // GRID inside DIST asks ON/OFF and gives DIST back.
  Type({"DIST", "0,0", "GRID"});
  EXPECT_EQ(view_.RunningStepNumber(), CDrawingCommands::kOnOffState);
  EXPECT_EQ(view_.currentPrompt, "Specify on/off grid mode [ON/OFF] <OFF>: ");
  Type({"ON"});
  EXPECT_EQ(view_.switches.gridShown, 1);
  EXPECT_EQ(view_.RunningCode(), kCodeDist);
  EXPECT_EQ(view_.RunningStepNumber(), 320);
  Type({"3,4"});
  EXPECT_TRUE(PaneHas("Distance = 5.000"));

  // ORTHO at idle switches polar and grid snap off; SMART_POLAR is never repeated.
  view_.switches.polarOn = view_.switches.gridSnapOn = 1;
  Type({"ORTHO", "ON"});
  EXPECT_EQ(view_.switches.orthoOn, 1);
  EXPECT_EQ(view_.switches.polarOn, 0);
  EXPECT_EQ(view_.switches.gridSnapOn, 0);
  EXPECT_EQ(view_.lastCommandWord, "ORTHO");
  Type({"SMART_POLAR", "OFF"});
  EXPECT_EQ(view_.lastCommandWord, "ORTHO");
  Type({"SNAP", "ON"});
  EXPECT_EQ(view_.switches.gridSnapOn, 1);
  EXPECT_EQ(view_.switches.orthoOn, 0);
}

TEST_F(CommandSession, HelpCountsAsUnknownAndSmartPolarLeavesEnterToTheCommandBefore) {
  Type({"ORTHO", "ON"});
  Type({"HELP"});
  EXPECT_EQ(host_.helpOpened, 1);
  EXPECT_TRUE(PaneHas("Unknown command: HELP")) << view_.Pane().GetText();
  EXPECT_EQ(view_.lastCommandWord, "ORTHO");
  EXPECT_EQ(view_.RunningCode(), kCodeNone);
  EXPECT_EQ(view_.RunningStepNumber(), 0);

  Type({"SMART_POLAR", "ON"});
  EXPECT_EQ(view_.switches.smartPolarOn, 1);
  EXPECT_EQ(view_.switches.orthoOn, 0);
  Type({""});  // Enter asks ORTHO again
  EXPECT_EQ(view_.RunningStepNumber(), CDrawingCommands::kOnOffState);
  Type({"ON"});
  EXPECT_EQ(view_.switches.orthoOn, 1);
  EXPECT_EQ(view_.switches.smartPolarOn, 1) << "the ON/OFF answer went to ORTHO";
}

// A window whose first object may never be selected, as the CAM stock.
class StockKeepingCommands : public CDrawingCommands {
 public:
  StockKeepingCommands(CommandHost& host, CadCamSettings& settings) : CDrawingCommands(host, settings) {
    SetWindowRules({.neverSelected = [this](const CQvxCurve& e) { return e.GetId() == kept; }, .lacksWord = {}});
  }
  int32_t kept = -1;
};
using StockKeepingSession = testing::CommandSessionFixture<StockKeepingCommands>;

TEST_F(StockKeepingSession, SelectionInvertsAndTakesTheLastModifiedButNeverTheKeptObject) {
  const int32_t stock = SelectedLine(-50, -50, 50, -50);
  const int32_t a = SelectedLine(0, 0, 10, 0);
  const int32_t b = SelectedLine(0, 5, 10, 5);
  view_.kept = stock;
  CQvxCurves& c = *host_.drawing.GetCollection();
  const auto selected = [&c](int32_t id) { return c.FindById(id)->IsSelected(); };
  CQvxCurve::SelectEntity(*c.FindById(stock), false, 0);
  CQvxCurve::SelectEntity(*c.FindById(b), false, 0);

  Type({"AI_SELINV"});
  EXPECT_FALSE(selected(a));
  EXPECT_TRUE(selected(b));
  EXPECT_FALSE(selected(stock));
  EXPECT_TRUE(PaneHas("Selected 1 objects")) << view_.Pane().GetText();
  Type({""});  // Enter inverts again
  EXPECT_TRUE(selected(a));
  EXPECT_FALSE(selected(b));
  EXPECT_FALSE(selected(stock));

  // Only what the last edit changed comes back.
  ASSERT_TRUE(view_.MoveSelection(3, 4));
  Type({"AI_SELALL"});
  EXPECT_FALSE(selected(stock));
  Type({"AI_SELNONE", "AI_SELLAST"});
  EXPECT_TRUE(selected(a));
  EXPECT_FALSE(selected(b));
  EXPECT_FALSE(selected(stock));
  EXPECT_EQ(view_.RunningCode(), kCodeNone);
  EXPECT_EQ(view_.lastCommandWord, "AI_SELLAST");
}

TEST_F(CommandSession, DragsAndPansWaitOnTheCommandStackOverTheRunningCommand) {
  Type({"DIST", "0,0"});
  ASSERT_EQ(view_.RunningStepNumber(), 320);
  RegisteredCommand* dist = view_.RunningCommand();
  ASSERT_NE(dist, nullptr);
  view_.BeginMiddlePan();
  EXPECT_EQ(view_.RunningCode(), CDrawingCommands::kCodePan);
  EXPECT_EQ(view_.RunningCommand(), nullptr);
  EXPECT_FALSE(view_.transparent) << "a pan is no transparent command";
  view_.EndMiddlePan(false);
  EXPECT_EQ(view_.RunningCode(), kCodeDist);
  EXPECT_EQ(view_.RunningStepNumber(), 320);
  EXPECT_EQ(view_.RunningCommand(), dist);
  Type({"3,4"});
  EXPECT_TRUE(PaneHas("Distance = 5.000"));

  // A grip press that turns into a drag is one gesture; its end gives idle back.
  view_.BeginGesture(kCodeGripArmed);
  view_.BeginGesture(kCodeGripDrag);
  view_.EndGesture();
  EXPECT_EQ(view_.RunningCode(), kCodeNone);
  EXPECT_FALSE(view_.GestureRunning());

  // A command that ends under a gesture takes the gesture with it.
  Type({"DIST"});
  view_.BeginGesture(kCodeDragSelection);
  view_.EndCommand(false, false, false, true);
  EXPECT_FALSE(view_.GestureRunning());
  view_.EndGesture();
  EXPECT_EQ(view_.RunningCode(), kCodeNone);

  // A transparent ZOOM over a held gesture ends back in the gesture, which gives DIST back.
  Type({"DIST", "0,0"});
  view_.BeginGesture(kCodeGripArmed);
  Type({"ZOOM"});
  EXPECT_TRUE(view_.transparent);
  Type({"2"});
  EXPECT_FALSE(view_.transparent);
  EXPECT_EQ(view_.RunningCode(), kCodeGripArmed);
  view_.EndGesture();
  EXPECT_EQ(view_.RunningCode(), kCodeDist);
  EXPECT_EQ(view_.RunningStepNumber(), 320);
}

// A polyline being drawn, as the window's drawing command runs it.
class PolylineStep : public RegisteredCommand {
 public:
  PolylineStep() : RegisteredCommand("POLYLINE_STEP", {}, kCodePolyline) {}
  void Start(CDrawingCommands&) override {}
  bool OnPoint(CDrawingCommands&, const CPoint2D&) override { return false; }
  bool OnWord(CDrawingCommands& c, const std::string& word) override { return c.ConfirmOnEnter(word); }
};

TEST_F(CommandSession, PolylineEnterAndEsc) {
  PolylineStep polyline;
  // Three points clicked (and the vertex at the cursor): Enter keeps two segments.
  view_.EnterStep(polyline, 100);
  view_.polylinePicked = {{0, 0}, {10, 0}, {10, 10}};
  view_.polylineDrawn = {{0, 0}, {10, 0}, {10, 10}, {3, 3}};
  Type({""});
  ASSERT_EQ(host_.drawing.GetCollection()->CountLive(), 1);
  EXPECT_EQ(host_.drawing.GetCollection()->GetAt(0)->GetSegmentCount(), 2);
  EXPECT_TRUE(PaneHas("New polyline inserted"));
  EXPECT_EQ(view_.RunningCode(), kCodeNone);

  // One point clicked: nothing is inserted and the command ends, on Esc as on Enter.
  for (const char* key : {"", "ESC"}) {
    view_.EnterStep(polyline, 100);
    view_.polylinePicked = {{0, 0}};
    view_.polylineDrawn = {{0, 0}, {3, 3}};
    Type({key});
    EXPECT_EQ(host_.drawing.GetCollection()->CountLive(), 1) << key;
    EXPECT_EQ(view_.RunningCode(), kCodeNone) << key;
  }
}

TEST(CommandLineText, PromptsEchoesAndHistory) {
  CommandLineText pane;
  EXPECT_EQ(pane.GetText(), "Command: ");
  pane.WritePrompt("", false);
  pane.WritePrompt("", false);
  EXPECT_EQ(pane.GetText(), "Command: ");
  pane.WritePrompt("Specify first point: ", true);
  EXPECT_EQ(pane.GetLastLine(), "Specify first point: ");
  pane.WritePrompt("Select objects", true);
  EXPECT_EQ(pane.GetLastLine(), "Select objects: ");
  EXPECT_EQ(pane.CurrentPrompt(), "Select objects: ");
  pane.SetText(pane.GetText() + " 5 ");
  EXPECT_EQ(pane.GetTypedText(), "5");
  pane.WritePrompt("", false);
  EXPECT_EQ(pane.GetTypedText(), "");

  // Typing is upper-cased; Backspace stops at the prompt.
  for (char c : std::string("mo")) pane.Type(c);
  EXPECT_EQ(pane.GetLastLine(), "Command: MO");
  size_t caret = pane.Backspace(pane.GetText().size());
  caret = pane.Backspace(caret);
  caret = pane.Backspace(caret);
  EXPECT_EQ(pane.GetLastLine(), "Command: ");
  EXPECT_EQ(pane.Backspace(3), pane.GetText().size());

  // At most 1000 characters: whole old lines first, then the oldest part
  // of a line that is longer on its own.
  for (int i = 0; i < 200; ++i) pane.WritePrompt("Line " + std::to_string(i), false);
  EXPECT_LE(pane.GetText().size(), 1000u);
  EXPECT_EQ(pane.GetLastLine(), "Line 199");
  std::string longLine(1500, 'X');
  longLine.back() = 'Y';
  pane.WritePrompt(longLine, false);
  EXPECT_EQ(pane.GetText().size(), 1000u);
  EXPECT_EQ(pane.GetLastLine(), longLine.substr(500));

  // An echo after a line break starts a "Command: " line, never two.
  pane.NewLine();
  pane.AppendText("MOVE");
  EXPECT_EQ(pane.GetLastLine(), "Command: MOVE");
  EXPECT_EQ(pane.GetText().find("Command: Command: "), std::string::npos);
}

TEST(CursorSnap, OrthoDistanceAndParallelTables) {
  struct Case {
    double x, y, ex, ey;
  };
  const double r = std::hypot(10.0, 3.0);
  for (const Case& c : {Case{10, 3, r, 0}, Case{3, 10, 0, r}, Case{-10, 2, -std::hypot(10.0, 2.0), 0}}) {
    CPoint2D p(c.x, c.y);
    EXPECT_TRUE(OrthoSnap(p, CPoint2D(0, 0), 0.0, std::numbers::pi / 4));
    EXPECT_NEAR(p.x, c.ex, 1e-9);
    EXPECT_NEAR(p.y, c.ey, 1e-9);
  }
  CPoint2D same(0, 0);
  EXPECT_FALSE(OrthoSnap(same, CPoint2D(0, 0), 0.0, std::numbers::pi / 4));

  // Spacing 10, pick aperture 0.5 (so twice it is 1).
  struct Distance {
    double from, to;
    bool hit;
  };
  for (const Distance& d : {Distance{19.2, 20, true}, Distance{14, 14, false}, Distance{2, 2, false},
                            Distance{9.5, 10, true}}) {
    CPoint2D p(d.from * std::cos(0.3), d.from * std::sin(0.3));
    EXPECT_EQ(DistanceSnap(p, CPoint2D(0, 0), 10.0, 1.0), d.hit) << d.from;
    EXPECT_NEAR(std::hypot(p.x, p.y), d.to, 1e-9) << d.from;
  }

  // Parallel to a 45-degree marker: near it snaps, far from it stays.
  CPoint2D near(10, 10.5);
  EXPECT_TRUE(ParallelSnap(near, CPoint2D(0, 0), std::numbers::pi / 4, 1.0));
  EXPECT_NEAR(near.x, near.y, 1e-9);
  CPoint2D far(10, 14);
  EXPECT_FALSE(ParallelSnap(far, CPoint2D(0, 0), std::numbers::pi / 4, 1.0));
  CPoint2D opposite(-10, -10.5);
  EXPECT_TRUE(ParallelSnap(opposite, CPoint2D(0, 0), std::numbers::pi / 4, 1.0));
  EXPECT_NEAR(opposite.x, opposite.y, 1e-9);
}

TEST(CursorSnap, GridNodesAndPolarAngles) {
  // A 10 x 5 grid about (1, 1), straight and turned by 90 degrees.
  CPoint2D p(15.9, 3.4);
  GridSnapPoint(p, 10, 5, 0, 1, 1);
  EXPECT_NEAR(p.x, 11, 1e-9);
  EXPECT_NEAR(p.y, 1, 1e-9);
  CPoint2D half(-4, 1);
  GridSnapPoint(half, 10, 5, 0, 1, 1);
  EXPECT_NEAR(half.x, -9, 1e-9) << "halves round away from zero";
  CPoint2D turned(3.4, 15.9);
  GridSnapPoint(turned, 10, 5, std::numbers::pi / 2, 0, 0);
  EXPECT_NEAR(turned.x, 5, 1e-9);
  EXPECT_NEAR(turned.y, 20, 1e-9);
  CPoint2D flat(3.3, 7.7);
  GridSnapPoint(flat, 0, 5, 0, 0, 0);
  EXPECT_EQ(flat.x, 3.3) << "a zero spacing leaves the point";
  // 45-degree steps with a 12-degree magnet: 40 degrees snaps, 25 does not.
  const double magnet = 12 * std::numbers::pi / 180;
  CPoint2D near(10 * std::cos(40 * std::numbers::pi / 180), 10 * std::sin(40 * std::numbers::pi / 180));
  EXPECT_TRUE(PolarSnapPoint(near, CPoint2D(0, 0), 0, std::numbers::pi / 4, magnet));
  EXPECT_NEAR(near.x, near.y, 1e-9);
  EXPECT_NEAR(std::hypot(near.x, near.y), 10, 1e-9);
  CPoint2D far(10 * std::cos(25 * std::numbers::pi / 180), 10 * std::sin(25 * std::numbers::pi / 180));
  EXPECT_FALSE(PolarSnapPoint(far, CPoint2D(0, 0), 0, std::numbers::pi / 4, magnet));
  CPoint2D onBase(0, 0);
  EXPECT_FALSE(PolarSnapPoint(onBase, CPoint2D(0, 0), 0, std::numbers::pi / 4, magnet));
}

TEST(CursorSnap, RasterLinesPreferTheCursorsRow) {
  // A black vertical line two pixels right of the cursor.
  RasterSnapSource picture{30, 30, [](int column, int) { return column == 12 ? 0 : 765; }};
  int col = -1, row = -1;
  ASSERT_TRUE(RasterLineSnap(picture, 10, 15, 3, col, row));
  EXPECT_EQ(col, 12);
  EXPECT_EQ(row, 15);
  RasterSnapSource white{30, 30, [](int, int) { return 765; }};
  EXPECT_FALSE(RasterLineSnap(white, 10, 15, 3, col, row));
  // Two equally dark dots, one on the cursor's row and one off it.
  RasterSnapSource dots{30, 30, [](int c, int r) { return (c == 12 && r == 15) || (c == 12 && r == 17) ? 0 : 765; }};
  ASSERT_TRUE(RasterLineSnap(dots, 10, 15, 3, col, row));
  EXPECT_EQ(row, 15);
  EXPECT_FALSE(RasterLineSnap(picture, 10, 15, 0, col, row));
}

}  // namespace
}  // namespace drawing_view
