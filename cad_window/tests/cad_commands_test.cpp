// Scripted command sessions of the CAD view's own commands (MOVE, COPY,
// ROTATE, SCALE) without a window, with the core's interpreter around them,
// and the command-line pane of a CAD frame.

#include <numbers>
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <stdexcept>

#include "drawing_view/cad_cam_settings.h"
#include "cad_window/cad_edit_commands.h"
#include "cad_window/cad_document.h"
#include "cad_window/cad_frame.h"
#include "drawing_view/ui/command_line_pane.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/tests/command_session_fixture.h"
#include "platform/testing/recording_user_interaction.h"

namespace cad_window {
using namespace drawing_window;
using namespace drawing_view;
namespace {

using CommandSession = drawing_view::testing::CommandSessionFixture<CViewCadCommands>;

TEST_F(CommandSession, MoveByTypedDisplacementAndEnterRepeats) {
  const int32_t id = SelectedLine(0, 0, 10, 0);
  Type({"MOVE", "D", "25,0"});
  EXPECT_NEAR(Vertices(id)[0].x, 25, 1e-9);
  EXPECT_NEAR(Vertices(id)[1].x, 35, 1e-9);
  EXPECT_EQ(view_.RunningCode(), kCodeNone);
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
  EXPECT_NEAR(Vertices(id)[0].x, 10 * std::cos(std::numbers::pi / 3), 1e-9);
  EXPECT_NEAR(Vertices(id)[0].y, 10 * std::sin(std::numbers::pi / 3), 1e-9);
  EXPECT_TRUE(PaneHas("Rotated 1 objects"));

  const int32_t other = SelectedLine(2, 0, 4, 0);
  host_.drawing.GetCollection()->SelectAll(false, 0);
  CQvxCurve::SelectEntity(*host_.drawing.GetCollection()->FindById(other), true, 0);
  Type({"SCALE", "0,0", "R", "10", "25"});
  EXPECT_NEAR(Vertices(other)[0].x, 5, 1e-9);
  EXPECT_NEAR(Vertices(other)[1].x, 10, 1e-9);
  EXPECT_NEAR(drawing_view::FindCommand<drawing_view::ScaleCommand>(view_, "SCALE")->Factor(), 2.5, 1e-12);

  // Points mode of ROTATE: two points along 45 degrees.
  Type({"ROTATE", "0,0", "P", "0,0", "1,1"});
  EXPECT_NEAR(Vertices(other)[0].x, 5 * std::cos(std::numbers::pi / 4), 1e-9);

  // A copy scaled by 2 is added; the original stays.
  const int before = host_.drawing.GetCollection()->CountLive();
  Type({"SCALE", "0,0", "C", "2"});
  EXPECT_EQ(host_.drawing.GetCollection()->CountLive(), before + 1);
  EXPECT_NEAR(Vertices(other)[0].x, 5 * std::cos(std::numbers::pi / 4), 1e-9);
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
  EXPECT_EQ(view_.RunningCode(), kCodeNone);

  // Multiple: every point adds a copy until Esc.
  Type({"COPY", "M", "0,0", "0,3", "0,6"});
  EXPECT_EQ(c.CountLive(), 4);
  EXPECT_EQ(view_.RunningStepNumber(), 164);
  Type({"ESC"});
  EXPECT_EQ(view_.RunningCode(), kCodeNone);
  ASSERT_TRUE(host_.drawing.Undo());
  EXPECT_EQ(c.CountLive(), 3);
}

TEST_F(CommandSession, RefusedValuesKeepTheDrawingAndSettings) {
  const int32_t id = SelectedLine(2, 0, 4, 0);
  // A typed factor at or below 1e-6 is refused; the command keeps asking.
  Type({"SCALE", "0,0", "0.0000001"});
  EXPECT_EQ(view_.RunningStepNumber(), 256);
  EXPECT_NEAR(Vertices(id)[0].x, 2, 1e-12);
  Type({"ESC"});
  EXPECT_EQ(view_.RunningCode(), kCodeNone);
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

TEST_F(CommandSession, InterpreterWordsAndTheCommandLine) {
  // Undo with an empty history.
  Type({"U"});
  EXPECT_TRUE(PaneHas("Impossible to apply the command"));
  EXPECT_EQ(view_.RunningCode(), kCodeNone);

  // A selection is asked first; Enter after selecting re-runs the word.
  Type({"MOVE"});
  EXPECT_TRUE(PaneHas("Select objects for moving"));
  SelectedLine(0, 0, 1, 0);
  Type({""});
  EXPECT_EQ(view_.RunningStepNumber(), 247);

  // Switch words leave the command's state alone.
  Type({"ENDP"});
  EXPECT_EQ(view_.RunningStepNumber(), 247);
  EXPECT_EQ(view_.switches.objectSnapModes, 1);
  // ZOOM inside MOVE, then A: the zoom ends and MOVE asks again.
  Type({"ZOOM", "A"});
  EXPECT_EQ(view_.RunningStepNumber(), 247) << view_.Pane().GetText();
  EXPECT_EQ(view_.RunningCode(), kCodeMove);
  Type({"ESC D"});
  EXPECT_EQ(view_.RunningCode(), kCodeNone);
  EXPECT_EQ(view_.RunningStepNumber(), 0);

  // One line with two blanks: ZOOM, Enter (factor 1), then A at idle is unknown.
  view_.InterpretaComandoUtente("ZOOM  A");
  EXPECT_EQ(host_.zooms, std::vector<double>{1.0});
  EXPECT_EQ(view_.RunningCode(), kCodeNone);

  // ENTER in a line at idle stops it.
  view_.InterpretaComandoUtente("ENTER ID");
  EXPECT_EQ(view_.RunningCode(), kCodeNone);

  // One- and two-letter words inside a command are never translated.
  view_.aliases = [](const std::string& w) { return w == "M" || w == "MOVEIT" ? std::string("DIST") : std::string(); };
  Type({"ID", "M"});
  EXPECT_EQ(view_.RunningCode(), kCodeId);
  Type({"ESC", "MOVEIT"});
  EXPECT_EQ(view_.RunningCode(), kCodeDist);
}

TEST_F(CommandSession, MiddleClickKeepsTheRunningCommand) {
  SelectedLine(0, 0, 1, 0);
  Type({"ROTATE"});
  for (bool panned : {false, true}) {
    view_.BeginMiddlePan();
    EXPECT_EQ(view_.RunningCode(), CViewCadCommands::kCodePan);
    view_.EndMiddlePan(panned);
    EXPECT_EQ(view_.RunningCode(), kCodeRotate) << panned;
    EXPECT_EQ(view_.RunningStepNumber(), 250) << panned;
  }
  // A release without a press changes nothing.
  view_.EndMiddlePan(false);
  EXPECT_EQ(view_.RunningCode(), kCodeRotate);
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
  EXPECT_EQ(frame.Commands().RunningCode(), kCodeDist);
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
  EXPECT_EQ(frame.Commands().RunningCode(), kCodeNone);
  EXPECT_EQ(pane.GetCurrentText(), "Command: ");
}

}  // namespace
}  // namespace cad_window
