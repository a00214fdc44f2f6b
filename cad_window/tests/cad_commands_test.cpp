// Scripted command sessions of the CAD view, without a window: typed points
// and values, the interpreter, the command line's text, the command states
// and the snaps relative to a base point.

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <stdexcept>

#include "drawing_view/cad_cam_settings.h"
#include "cad_window/cad_commands.h"
#include "cad_window/cad_document.h"
#include "cad_window/cad_frame.h"
#include "drawing_view/ui/command_line_pane.h"
#include "drawing_view/cursor_snap.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/testing/recording_user_interaction.h"

namespace cad_window {
using namespace drawing_view;
namespace {

class ScriptHost : public CommandHost {
 public:
  ScriptHost() { drawing.Initialize({}, nullptr); }
  CCadDrawing& Drawing() override { return drawing; }
  void ZoomByFactor(double f) override { zooms.push_back(f); }
  void ReportException(const std::string& label, const std::exception&) override { reports.push_back(label); }
  CCadDrawing drawing;
  std::vector<double> zooms;
  std::vector<std::string> reports;
};

class CommandSession : public ::testing::Test {
 protected:
  CommandSession() : view_(host_, settings_) {}

  // A selected line from (x1, y1) to (x2, y2).
  int32_t SelectedLine(double x1, double y1, double x2, double y2) {
    CQvxCurves& c = *host_.drawing.GetCollection();
    CQvxCurve& e = *c.GetAt(c.AddNew());
    e.MakeSegment(CPoint2D(x1, y1), CPoint2D(x2, y2), drawing::kKindLine);
    host_.drawing.CommitEdit();
    CQvxCurve::SelectEntity(e, true, 0);
    return e.GetId();
  }
  // Start and end of an entity.
  std::vector<CPoint2D> Vertices(int32_t id) {
    const CQvxCurve* e = host_.drawing.GetCollection()->FindById(id);
    std::vector<CPoint2D> out(2);
    if (!e || !e->GetEndPoint(0, out[0]) || !e->GetEndPoint(1, out[1])) ADD_FAILURE() << "no ends for " << id;
    return out;
  }
  // Types each line after the prompt and presses Enter.
  void Type(std::initializer_list<const char*> lines) {
    for (const char* line : lines) view_.RunCommandText(line);
  }
  void Click(double x, double y) {
    view_.clickArmed = true;
    view_.ProcessPoint(x, y, -1, -1, 0, false);
    view_.clickArmed = false;
  }
  bool PaneHas(const std::string& text) const {
    return view_.Pane().GetText().find(text) != std::string::npos;
  }

  platform::testing::RecordingUserInteraction ui_;
  ScriptHost host_;
  CadCamSettings settings_;
  CViewCadCommands view_;
};

constexpr double kPi = 3.14159265358979323846;

TEST_F(CommandSession, TypedPointsLengthsAndAngles) {
  view_.lastPoint = CPoint2D(5, 5);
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
  EXPECT_TRUE(CViewCadCommands::ParseChoice("N", "YN", choice));
  EXPECT_EQ(choice, 1);
  EXPECT_FALSE(CViewCadCommands::ParseChoice("X", "YN", choice));
  EXPECT_TRUE(CViewCadCommands::ParseChoice("", "YN", choice));
  EXPECT_EQ(choice, 1);
}

TEST_F(CommandSession, MoveByTypedDisplacementAndEnterRepeats) {
  const int32_t id = SelectedLine(0, 0, 10, 0);
  Type({"MOVE", "D", "25,0"});
  EXPECT_NEAR(Vertices(id)[0].x, 25, 1e-9);
  EXPECT_NEAR(Vertices(id)[1].x, 35, 1e-9);
  EXPECT_EQ(view_.commandCode, kCodeNone);
  EXPECT_TRUE(PaneHas("Moved 1 objects"));

  // Enter at idle starts MOVE again and echoes the word; D, Enter reuses 25,0.
  Type({"", "D", ""});
  EXPECT_TRUE(PaneHas("Command: MOVE"));
  EXPECT_NEAR(Vertices(id)[0].x, 50, 1e-9);

  // The single-number form at the displacement prompt measures from the origin.
  Type({"MOVE", "D", "@3,4"});
  EXPECT_NEAR(Vertices(id)[0].x, 53, 1e-9);
  EXPECT_NEAR(Vertices(id)[0].y, 4, 1e-9);

  // Base point and second point by clicks; Enter at the second point uses
  // the base point as the displacement.
  Type({"MOVE"});
  Click(1, 1);
  Click(2, 3);
  EXPECT_NEAR(Vertices(id)[0].x, 54, 1e-9);
  EXPECT_NEAR(Vertices(id)[0].y, 6, 1e-9);

  // Undo takes the moves back one by one.
  Type({"U"});
  EXPECT_NEAR(Vertices(id)[0].x, 53, 1e-9);
  EXPECT_TRUE(PaneHas("Cancelled: Moving 1 objects")) << view_.Pane().GetText();
}

TEST_F(CommandSession, RotateAndScaleByReference) {
  const int32_t id = SelectedLine(10, 0, 20, 0);
  Type({"ROTATE", "0,0", "R", "30", "90"});
  EXPECT_NEAR(Vertices(id)[0].x, 10 * std::cos(kPi / 3), 1e-9);
  EXPECT_NEAR(Vertices(id)[0].y, 10 * std::sin(kPi / 3), 1e-9);
  EXPECT_TRUE(PaneHas("Rotated 1 objects"));

  const int32_t other = SelectedLine(2, 0, 4, 0);
  host_.drawing.GetCollection()->SelectAll(false, 0);
  CQvxCurve::SelectEntity(*host_.drawing.GetCollection()->FindById(other), true, 0);
  Type({"SCALE", "0,0", "R", "10", "25"});
  EXPECT_NEAR(Vertices(other)[0].x, 5, 1e-9);
  EXPECT_NEAR(Vertices(other)[1].x, 10, 1e-9);
  EXPECT_NEAR(view_.scaleFactor, 2.5, 1e-12);

  // Points mode of ROTATE: two points along 45 degrees.
  Type({"ROTATE", "0,0", "P", "0,0", "1,1"});
  EXPECT_NEAR(Vertices(other)[0].x, 5 * std::cos(kPi / 4), 1e-9);

  // A copy scaled by 2 is added; the original stays.
  const int before = host_.drawing.GetCollection()->CountLive();
  Type({"SCALE", "0,0", "C", "2"});
  EXPECT_EQ(host_.drawing.GetCollection()->CountLive(), before + 1);
  EXPECT_NEAR(Vertices(other)[0].x, 5 * std::cos(kPi / 4), 1e-9);
}

TEST_F(CommandSession, CopyOnceAndMultiple) {
  const int32_t id = SelectedLine(0, 0, 1, 0);
  CQvxCurves& c = *host_.drawing.GetCollection();
  // Enter at the second point uses the base point as the displacement.
  Type({"COPY", "10,5", ""});
  ASSERT_EQ(c.CountLive(), 2);
  EXPECT_NEAR(Vertices(c.GetAt(1)->GetId())[0].x, 10, 1e-9);
  EXPECT_NEAR(Vertices(c.GetAt(1)->GetId())[0].y, 5, 1e-9);
  EXPECT_NEAR(Vertices(id)[0].x, 0, 1e-9);
  EXPECT_TRUE(PaneHas("Copied 1 objects"));
  EXPECT_EQ(view_.commandCode, kCodeNone);

  // Multiple: every point adds a copy until Esc.
  Type({"COPY", "M", "0,0", "0,3", "0,6"});
  EXPECT_EQ(c.CountLive(), 4);
  EXPECT_EQ(view_.state, 164);
  Type({"ESC"});
  EXPECT_EQ(view_.commandCode, kCodeNone);
  ASSERT_TRUE(host_.drawing.Undo());
  EXPECT_EQ(c.CountLive(), 3);
}

TEST_F(CommandSession, RefusedValuesKeepTheDrawingAndSettings) {
  const int32_t id = SelectedLine(2, 0, 4, 0);
  // A typed factor at or below 1e-6 is refused; the command keeps asking.
  Type({"SCALE", "0,0", "0.0000001"});
  EXPECT_EQ(view_.state, 256);
  EXPECT_NEAR(Vertices(id)[0].x, 2, 1e-12);
  Type({"ESC"});
  EXPECT_EQ(view_.commandCode, kCodeNone);
  EXPECT_TRUE(PaneHas("Action cancelled"));

  // Grid spacing of 0 or less keeps the previous value.
  settings_.gridSizeX = settings_.gridSizeY = 7;
  Type({"SNAP", "0"});
  EXPECT_EQ(settings_.gridSizeX, 7);
  Type({"SNAP", "-3"});
  EXPECT_EQ(settings_.gridSizeX, 7);
  Type({"SNAP", "A", "0", "-1"});
  EXPECT_EQ(settings_.gridSizeX, 7);
  EXPECT_EQ(settings_.gridSizeY, 7);
  Type({"SNAP", "A", "10", "5"});
  EXPECT_EQ(settings_.gridSizeX, 10);
  EXPECT_EQ(settings_.gridSizeY, 5);
  Type({"SNAP", ""});
  EXPECT_EQ(settings_.gridSizeY, 10);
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

TEST_F(CommandSession, InquiriesWriteTheirResults) {
  Type({"DIST", "0,0", "10,-10"});
  EXPECT_TRUE(PaneHas("Distance = 14.142    Angle = -45.00°    Delta X = 10.000    Delta Y = -10.000"));
  Type({"ID", "3,4"});
  EXPECT_TRUE(PaneHas("X = 3.000    Y = 4.000"));

  Type({"AREA", "A"});
  EXPECT_EQ(view_.areaMode, 1);
  Click(0, 0);
  Click(10, 0);
  Click(10, 10);
  Type({""});
  EXPECT_TRUE(PaneHas("Area = 50.000    Perimeter = 34.142"));
  EXPECT_TRUE(PaneHas("Total Area = 50.000"));
  EXPECT_EQ(view_.state, 321);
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
  EXPECT_EQ(view_.commandCode, kCodeNone);
}

TEST_F(CommandSession, AreaTakesTypedVerticesAsItTakesClicks) {
  // A quadrilateral with one slanted side: 4 typed points, then the same clicked.
  Type({"AREA", "0,0", "20,0", "20,10", "5,10"});
  ASSERT_EQ(view_.state, 323) << view_.Pane().GetText();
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
  EXPECT_NE(view_.state, 323);
}

TEST_F(CommandSession, InterpreterWordsAndTheCommandLine) {
  // Undo with an empty history.
  Type({"U"});
  EXPECT_TRUE(PaneHas("Impossible to apply the command"));
  EXPECT_EQ(view_.commandCode, kCodeNone);

  // A selection is asked first; Enter after selecting re-runs the word.
  Type({"MOVE"});
  EXPECT_TRUE(PaneHas("Select objects for moving"));
  SelectedLine(0, 0, 1, 0);
  Type({""});
  EXPECT_EQ(view_.state, 247);

  // Switch words leave the command's state alone.
  Type({"ENDP"});
  EXPECT_EQ(view_.state, 247);
  EXPECT_EQ(view_.switches.objectSnapModes, 1);
  // ZOOM inside MOVE, then A: the zoom ends and MOVE asks again.
  Type({"ZOOM", "A"});
  EXPECT_EQ(view_.state, 247) << view_.Pane().GetText();
  EXPECT_EQ(view_.commandCode, kCodeMove);
  Type({"ESC D"});
  EXPECT_EQ(view_.commandCode, kCodeNone);
  EXPECT_EQ(view_.state, 0);

  // One line with two blanks: ZOOM, Enter (factor 1), then A at idle is unknown.
  view_.InterpretaComandoUtente("ZOOM  A");
  EXPECT_EQ(host_.zooms, std::vector<double>{1.0});
  EXPECT_EQ(view_.commandCode, kCodeNone);

  // ENTER in a line at idle stops it.
  view_.InterpretaComandoUtente("ENTER ID");
  EXPECT_EQ(view_.commandCode, kCodeNone);

  // One- and two-letter words inside a command are never translated.
  view_.aliases = [](const std::string& w) { return w == "M" || w == "MOVEIT" ? std::string("DIST") : std::string(); };
  Type({"ID", "M"});
  EXPECT_EQ(view_.commandCode, kCodeId);
  Type({"ESC", "MOVEIT"});
  EXPECT_EQ(view_.commandCode, kCodeDist);
}

TEST_F(CommandSession, MiddleClickKeepsTheRunningCommand) {
  SelectedLine(0, 0, 1, 0);
  Type({"ROTATE"});
  for (bool panned : {false, true}) {
    view_.BeginMiddlePan();
    EXPECT_EQ(view_.commandCode, CViewCadCommands::kCodePan);
    view_.EndMiddlePan(panned);
    EXPECT_EQ(view_.commandCode, kCodeRotate) << panned;
    EXPECT_EQ(view_.state, 250) << panned;
  }
  // A release without a press changes nothing.
  view_.EndMiddlePan(false);
  EXPECT_EQ(view_.commandCode, kCodeRotate);
}

TEST_F(CommandSession, OnOffQuestionsAndTransparentSwitches) {
  // GRID inside DIST asks ON/OFF and gives DIST back.
  Type({"DIST", "0,0", "GRID"});
  EXPECT_EQ(view_.state, CViewCadCommands::kOnOffState);
  EXPECT_EQ(view_.currentPrompt, "Specify on/off grid mode [ON/OFF] <OFF>: ");
  Type({"ON"});
  EXPECT_EQ(view_.switches.gridShown, 1);
  EXPECT_EQ(view_.commandCode, kCodeDist);
  EXPECT_EQ(view_.state, 320);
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

TEST_F(CommandSession, PolylineEnterAndEsc) {
  // Three points clicked (and the vertex at the cursor): Enter keeps two segments.
  view_.commandCode = kCodePolyline;
  view_.state = 100;
  view_.polylinePicked = {{0, 0}, {10, 0}, {10, 10}};
  view_.polylineDrawn = {{0, 0}, {10, 0}, {10, 10}, {3, 3}};
  Type({""});
  ASSERT_EQ(host_.drawing.GetCollection()->CountLive(), 1);
  EXPECT_EQ(host_.drawing.GetCollection()->GetAt(0)->GetSegmentCount(), 2);
  EXPECT_TRUE(PaneHas("New polyline inserted"));
  EXPECT_EQ(view_.commandCode, kCodeNone);

  // One point clicked: nothing is inserted and the command ends, on Esc as on Enter.
  for (const char* key : {"", "ESC"}) {
    view_.commandCode = kCodePolyline;
    view_.state = 100;
    view_.polylinePicked = {{0, 0}};
    view_.polylineDrawn = {{0, 0}, {3, 3}};
    Type({key});
    EXPECT_EQ(host_.drawing.GetCollection()->CountLive(), 1) << key;
    EXPECT_EQ(view_.commandCode, kCodeNone) << key;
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

  // At most 1000 characters; the last line always stays.
  for (int i = 0; i < 200; ++i) pane.WritePrompt("Line " + std::to_string(i), false);
  EXPECT_LE(pane.GetText().size(), 1000u);
  EXPECT_EQ(pane.GetLastLine(), "Line 199");
  const std::string longLine(1500, 'X');
  pane.WritePrompt(longLine, false);
  EXPECT_EQ(pane.GetLastLine(), longLine);

  // An echo after a line break starts a "Command: " line, never two.
  pane.NewLine();
  pane.AppendText("MOVE");
  EXPECT_EQ(pane.GetLastLine(), "Command: MOVE");
  EXPECT_EQ(pane.GetText().find("Command: Command: "), std::string::npos);
}

TEST(CommandLinePane, ShowsTheTextWithTheCaretAfterThePrompt) {
  CommandLineText text;
  text.WritePrompt("Specify first point: ", true);
  CViewCad_EditPanel pane;
  pane.ShowCommandText(text);
  EXPECT_EQ(pane.toPlainText().toStdString(), "Command: \nSpecify first point: ");
  EXPECT_EQ(pane.textCursor().position(), pane.toPlainText().size());
  EXPECT_EQ(pane.GetCurrentText(), "Specify first point: ");
}

TEST(CommandLinePane, EnterInTheWindowRunsTheTypedLine) {
  auto document = std::make_unique<CDocCad>();
  document->OnNewDocument();
  CChildFrameCad frame(std::move(document));
  CViewCad_EditPanel& pane = *frame.CommandLine();
  QTest::keyClicks(&pane, "dist");
  QTest::keyClick(&pane, Qt::Key_Return);
  EXPECT_EQ(frame.Commands().commandCode, kCodeDist);
  EXPECT_EQ(pane.GetCurrentText(), "Specify first point: ");
  QTest::keyClicks(&pane, "0,0");
  // Backspace never reaches into the prompt; with the caret elsewhere it only returns it.
  QTest::keyClick(&pane, Qt::Key_Backspace);
  EXPECT_EQ(pane.GetCurrentText(), "Specify first point: 0,");
  pane.moveCursor(QTextCursor::Start);
  QTest::keyClick(&pane, Qt::Key_Backspace);
  EXPECT_EQ(pane.GetCurrentText(), "Specify first point: 0,");
  for (int i = 0; i < 5; ++i) QTest::keyClick(&pane, Qt::Key_Backspace);
  EXPECT_EQ(pane.GetCurrentText(), "Specify first point: ");
  QTest::keyClicks(&pane, "0,0");
  QTest::keyClick(&pane, Qt::Key_Return);
  QTest::keyClicks(&pane, "3,4");
  QTest::keyClick(&pane, Qt::Key_Return);
  EXPECT_NE(pane.toPlainText().toStdString().find("Distance = 5.000"), std::string::npos);
  QTest::keyClicks(&pane, "id");
  QTest::keyClick(&pane, Qt::Key_Return);
  QTest::keyClick(&pane, Qt::Key_Escape);
  EXPECT_EQ(frame.Commands().commandCode, kCodeNone);
  EXPECT_EQ(pane.GetCurrentText(), "Command: ");
}

TEST(CursorSnap, OrthoDistanceAndParallelTables) {
  struct Case {
    double x, y, ex, ey;
  };
  const double r = std::hypot(10.0, 3.0);
  for (const Case& c : {Case{10, 3, r, 0}, Case{3, 10, 0, r}, Case{-10, 2, -std::hypot(10.0, 2.0), 0}}) {
    CPoint2D p(c.x, c.y);
    EXPECT_TRUE(OrthoSnap(p, CPoint2D(0, 0), 0.0, kPi / 4));
    EXPECT_NEAR(p.x, c.ex, 1e-9);
    EXPECT_NEAR(p.y, c.ey, 1e-9);
  }
  CPoint2D same(0, 0);
  EXPECT_FALSE(OrthoSnap(same, CPoint2D(0, 0), 0.0, kPi / 4));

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
  EXPECT_TRUE(ParallelSnap(near, CPoint2D(0, 0), kPi / 4, 1.0));
  EXPECT_NEAR(near.x, near.y, 1e-9);
  CPoint2D far(10, 14);
  EXPECT_FALSE(ParallelSnap(far, CPoint2D(0, 0), kPi / 4, 1.0));
  CPoint2D opposite(-10, -10.5);
  EXPECT_TRUE(ParallelSnap(opposite, CPoint2D(0, 0), kPi / 4, 1.0));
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
  GridSnapPoint(turned, 10, 5, kPi / 2, 0, 0);
  EXPECT_NEAR(turned.x, 5, 1e-9);
  EXPECT_NEAR(turned.y, 20, 1e-9);
  CPoint2D flat(3.3, 7.7);
  GridSnapPoint(flat, 0, 5, 0, 0, 0);
  EXPECT_EQ(flat.x, 3.3) << "a zero spacing leaves the point";
  // 45-degree steps with a 12-degree magnet: 40 degrees snaps, 25 does not.
  const double magnet = 12 * kPi / 180;
  CPoint2D near(10 * std::cos(40 * kPi / 180), 10 * std::sin(40 * kPi / 180));
  EXPECT_TRUE(PolarSnapPoint(near, CPoint2D(0, 0), 0, kPi / 4, magnet));
  EXPECT_NEAR(near.x, near.y, 1e-9);
  EXPECT_NEAR(std::hypot(near.x, near.y), 10, 1e-9);
  CPoint2D far(10 * std::cos(25 * kPi / 180), 10 * std::sin(25 * kPi / 180));
  EXPECT_FALSE(PolarSnapPoint(far, CPoint2D(0, 0), 0, kPi / 4, magnet));
  CPoint2D onBase(0, 0);
  EXPECT_FALSE(PolarSnapPoint(onBase, CPoint2D(0, 0), 0, kPi / 4, magnet));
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
}  // namespace cad_window
