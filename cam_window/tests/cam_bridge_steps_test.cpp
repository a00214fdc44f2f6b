// The clicked CAM steps through the real CAM view: start point and sense of
// rotation, bridges added, moved, deleted and selected by hand, the origin
// moved, and the hover text over an entity and its bridge.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "cam/cam_geometry.h"
#include "cam/toolpath.h"
#include "cam/tests/cam_test_support.h"
#include "cam_window/cam_commands.h"
#include "cam_window/cam_dialogs.h"
#include "cam_window/cam_document.h"
#include "cam_window/cam_view.h"
#include "drawing/cam_data.h"
#include "drawing/cam_drawing.h"
#include "drawing/qvx_curves.h"
#include "drawing/tests/drawing_test_support.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/tests/view_test_support.h"
#include "drawing_view/view_command_host.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/command_ids.h"

namespace {

using cam::testing::Box;
using cam::testing::MakeRegion;
using drawing_view::MouseButton;
using drawing_view::MouseEvent;
namespace tid = platform::text_id;

// A host that answers the context menu as a user would and keeps what it showed.
class MenuHost : public drawing_view::testing::FakeHost {
 public:
  // The items are kept before the answer is given, so a test can read the last menu whatever was
  // picked. The answer is the command of the picked item; the default 0 matches none of the option
  // items.
  int TrackMenu(const std::vector<drawing_view::MenuItemSpec>& items, int, int) override {
    menus.push_back(items);
    return answer;
  }
  std::vector<std::vector<drawing_view::MenuItemSpec>> menus;
  int answer = 0;
};

// The members are built in the order they stand in, and several depend on it: the host exists
// before the view that refers to it, and the toolpath section is installed before the document is
// made. Moving a member can break the setup without any test line changing.
struct CamStepSession : ::testing::Test {
  platform::testing::TempDir dir;
  drawing_view::testing::ScopedProgramIni ini;
  platform::testing::RecordingUserInteraction ui;
  // The settings are shared by the whole program, so a copy is kept here and put back in TearDown.
  // Tests may therefore change them freely.
  CadCamSettings saved = TheCadCamSettings();
  MenuHost host;
  // Before the document: its drawing takes the toolpath list when it is made.
  bool toolpathSection = (InstallToolpathSection(), true);
  CDocCam document;
  std::unique_ptr<CViewCam> view;
  std::unique_ptr<drawing_view::ViewCommandHost> commandHost;
  std::unique_ptr<CViewCamCommands> commands;
  cam_window::CamDialogs savedDialogs = cam_window::TheCamDialogs();

  void SetUp() override { Open(false); }
  // Builds a whole session on a new project, and can be called again within a test. What stands is
  // taken down in the reverse order of its making: the commands work on the command host, and the
  // command host on the view.
  void Open(bool inch) {
    if (view) view->AttachCommands(nullptr);
    commands.reset();
    commandHost.reset();
    view.reset();
    CCadDrawing::SetFolders(dir.Path(), dir.Path());
    NewCamProjectValues centred;
    centred.originX = centred.originY = 1;
    if (inch) {
      centred.unitName = "inch";
      centred.unitAbbreviation = "in";
      centred.unitFactor = 25.4;
    }
    document.NewProject(centred);
    view = std::make_unique<CViewCam>(document, host);
    // The size has to be set before the first timer tick below, because that tick fits the drawing
    // to the window. Without it the clicks would be mapped through a view fitted to some other
    // size.
    view->SetViewportSize(400, 400);
    view->SetScrollSizesFromFrame(400, 400, 800, 600);
    commandHost = std::make_unique<drawing_view::ViewCommandHost>(*view);
    commands = std::make_unique<CViewCamCommands>(*commandHost, TheCadCamSettings());
    view->AttachCommands(commands.get());
    view->OnTimer(CDrawingView::kTimerFast);
    // With every snap off a click lands on the point under its pixel, so the tests can reckon
    // where it goes.
    view->Snap().gridSnapOn = view->Snap().objectSnapOn = view->Snap().polarOn = view->Snap().orthoOn = 0;
    view->Snap().smartPolarOn = 0;
  }
  // The commands are detached while the view still exists; the dialogs, settings and folders then
  // go back so that the next test does not inherit them.
  void TearDown() override {
    view->AttachCommands(nullptr);
    view.reset();
    cam_window::TheCamDialogs() = savedDialogs;
    TheCadCamSettings() = saved;
    CCadDrawing::SetFolders({}, {});
  }
  CQvxCurves& Entities() { return *document.Drawing().GetCollection(); }
  CCamDrawing& Drawing() { return document.Drawing(); }
  // Each string is one line as entered at the command line. An empty string is a bare Enter, so
  // {"", "U"} first ends the running step and then undoes.
  void Type(std::initializer_list<const char*> lines) {
    for (const char* line : lines) commands->RunCommandText(line);
  }
  std::string Pane() const { return commands->Pane().GetText(); }
  bool PaneHas(const std::string& text) const { return Pane().find(text) != std::string::npos; }
  // The pane keeps earlier messages, so a test that expects one more failure compares this count
  // before and after. PaneHas alone would also find an old message.
  size_t Count(const std::string& text) const {
    size_t n = 0;
    for (size_t at = Pane().find(text); at != std::string::npos; at = Pane().find(text, at + 1)) ++n;
    return n;
  }
  // As the last paint leaves them: every entity can be picked.
  void OnScreen() {
    for (int i = 0; i < Entities().GetCount(); ++i) Entities().GetAt(i)->SetOnScreen(true);
  }
  void Pixel(const CPoint2D& p, int& x, int& y) { view->WorldToClient(p.x, p.y, x, y); }
  // A press and release of the left button; the release moved by (dx, dy) pixels.
  void Click(const CPoint2D& at, int dx = 0, int dy = 0, int keys = 0) {
    OnScreen();
    // Apart in time: no two clicks make a double click.
    host.now += 1.0;
    int x = 0, y = 0;
    Pixel(at, x, y);
    // The move comes first so that the view's cursor point is already at the target when the
    // button goes down.
    view->OnMouse(MouseEvent::Move(keys, x, y));
    view->OnMouse(MouseEvent::Press(MouseButton::Left, keys | drawing_view::kKeyLeftButton, x, y));
    view->OnMouse(MouseEvent::Move(keys | drawing_view::kKeyLeftButton, x + dx, y + dy));
    view->OnMouse(MouseEvent::Release(MouseButton::Left, keys, x + dx, y + dy));
    // The pointer moves on with no button held: the capture ends.
    view->OnMouse(MouseEvent::Move(keys, x + dx, y + dy));
  }
  // End 0 of a curve is its start. A failed query is reported as a test failure and leaves p as it
  // was constructed.
  CPoint2D Start(const CQvxCurve& e) {
    CPoint2D p;
    EXPECT_TRUE(e.GetEndPoint(0, p));
    return p;
  }
  // The entity must exist and already have CAM data, since neither pointer is checked. The result
  // refers to the live list, so the tests ask for it again after each command and do not hold on
  // to it.
  const CBridgeList& BridgesOf(int32_t id) { return Entities().FindById(id)->GetCamData()->bridges; }
  int UndoSteps() { return Drawing().GetUndo().GetUndoCount(); }
};

// Moves the start of a closed square by a click, undoes that, and then types the very point that
// was clicked. Both ways must give the same start, and the step must keep running after each until
// Enter.
TEST_F(CamStepSession, TheStartPointMovesWhereTypedExactlyAsWhereClicked) {
  CQvxCurve& square = drawing::testing::AddPolyline(Entities(), {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}});
  const int32_t id = square.GetId();
  Type({"MOVE_START_POINT"});
  EXPECT_EQ(commands->RunningStepNumber(), 429);
  EXPECT_TRUE(commands->display.startPoints);
  EXPECT_TRUE(PaneHas(platform::LoadText(tid::kCamStartPointPrompt))) << Pane();

  // A release 35 pixels from the press is a drag: the step is not advanced.
  const int before = UndoSteps();
  Click(CPoint2D(40, 20), 35, 0);
  EXPECT_EQ(UndoSteps(), before);
  EXPECT_NEAR(Start(*Entities().FindById(id)).x, 0, 1e-9);

  Click(CPoint2D(40, 20));
  const CPoint2D clicked = Start(*Entities().FindById(id));
  // The click is rounded to a whole pixel, so the start is near (40, 20) within a drawing unit and
  // not exactly there.
  EXPECT_NEAR(clicked.x, 40, 1.0);
  EXPECT_NEAR(clicked.y, 20, 1.0);
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), platform::LoadText(tid::kCamMovingStartPoint));
  EXPECT_TRUE(PaneHas(platform::LoadText(tid::kCamStartPointMoved))) << Pane();
  EXPECT_EQ(commands->RunningStepNumber(), 429) << "the step runs on";
  EXPECT_FALSE(Entities().FindById(id)->IsSelected());

  // The same point typed: the same start point.
  const CPoint2D at = view->cursorPoint;
  Type({"U", "MOVE_START_POINT"});
  EXPECT_NEAR(Start(*Entities().FindById(id)).x, 0, 1e-9);
  char typed[96];
  // Ten decimals keep the rounding of the text far below the 1e-6 allowed below.
  std::snprintf(typed, sizeof typed, "%.10f,%.10f", at.x, at.y);
  // A typed point has to pick the curve just as a click does, and Click, which otherwise marks the
  // entities as on screen, is not used here.
  OnScreen();
  Type({typed});
  const CPoint2D typedStart = Start(*Entities().FindById(id));
  EXPECT_NEAR(typedStart.x, clicked.x, 1e-6);
  EXPECT_NEAR(typedStart.y, clicked.y, 1e-6);
  EXPECT_EQ(commands->RunningStepNumber(), 429);
  Type({""});
  EXPECT_EQ(commands->RunningCode(), 0) << "Enter ends the step";
}

TEST_F(CamStepSession, AClickOnNothingOrACurveThatCannotChangeFailsWithoutAnUndoStep) {
  drawing::testing::AddPolyline(Entities(), {{0, 0}, {40, 0}});
  struct Case {
    const char* word;
    int state;
  } cases[] = {{"MOVE_START_POINT", 429}, {"INVERT_ROT", 430}};
  for (const Case& k : cases) {
    Type({k.word});
    const int before = UndoSteps();
    // The line runs from (0, 0) to (40, 0), so (60, 60) is far beyond the reach of a pick.
    Click(CPoint2D(60, 60));
    EXPECT_EQ(UndoSteps(), before) << k.word;
    EXPECT_TRUE(PaneHas(platform::LoadText(tid::kCommandImpossible))) << k.word;
    // A failed pick does not end the command: the same step waits for another click, which is why
    // each case ends it with an Enter.
    EXPECT_EQ(commands->RunningStepNumber(), k.state) << k.word;
    Type({""});
  }
}

TEST_F(CamStepSession, InvertRotationReversesTheCurveClickedAsOneUndoStep) {
  CQvxCurve& curve = drawing::testing::AddPolyline(Entities(), {{0, 0}, {40, 0}, {40, 30}});
  const int32_t id = curve.GetId();
  // Gives the curve a made path that no longer fits once its sense is reversed, so there is
  // something for the command to drop.
  cam::AddGenerated(curve, cam::kPaths, 5)->AddVertex(CPoint2D(0, 0));
  Type({"INVERT_ROT"});
  EXPECT_EQ(commands->RunningStepNumber(), 430);
  Click(CPoint2D(20, 0));
  EXPECT_FALSE(cam::HasCamGeometry(*Entities().FindById(id), cam::kPaths, -1))
      << "the paths of the curve as it was stay until they are made again";
  // The curve ran from (0, 0) to (40, 30). Reversed, it starts at its former end, so the start is
  // (40, 30).
  EXPECT_NEAR(Start(*Entities().FindById(id)).x, 40, 1e-9);
  EXPECT_NEAR(Start(*Entities().FindById(id)).y, 30, 1e-9);
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), platform::LoadText(tid::kCamInvertingRotation));
  EXPECT_TRUE(PaneHas(platform::LoadText(tid::kCamRotationInverted)));
  // The step is still waiting for clicks, so Enter ends it before the undo.
  Type({"", "U"});
  EXPECT_NEAR(Start(*Entities().FindById(id)).x, 0, 1e-9);
}

// Follows one add-bridge command through its three steps: 431 takes clicks, 432 a typed length,
// and H a typed height. Sizes typed on the way hold for the bridges added afterwards, not for
// those already there.
TEST_F(CamStepSession, AddBridgeTakesTheHandSizesAndTypedOnesAndDropsStaleGeometry) {
  CQvxCurve& part = MakeRegion(Entities(), Box(0, 0, 100, 60));
  const int32_t id = part.GetId();
  cam::AddGenerated(part, cam::kBridgedPieces, 5)->AddVertex(CPoint2D(0, 0));
  // Shows that asking with -1 finds geometry stored under 5. Without this check the later test for
  // its absence could pass just because the question was wrong.
  ASSERT_TRUE(cam::HasCamGeometry(part, cam::kBridgedPieces, -1));
  const CQvxCurve& curve = drawing::testing::AddPolyline(Entities(), {{-100, -50}, {-60, -50}});

  Type({"ADD_BRIDGE"});
  EXPECT_EQ(commands->RunningStepNumber(), 431);
  EXPECT_TRUE(commands->display.bridges);
  EXPECT_TRUE(PaneHas("[Len<5.0>/Height<2.0>]")) << Pane();
  Click(CPoint2D(100, 30));
  ASSERT_EQ(BridgesOf(id).GetCount(), 1);
  // The click is only as exact as a pixel, yet x is exact because the bridge is put on the
  // region's edge at x = 100. Its y depends on the pixel and is not checked.
  EXPECT_NEAR(BridgesOf(id).items[0].position.x, 100, 1e-6);
  EXPECT_DOUBLE_EQ(BridgesOf(id).items[0].width, 5.0);
  // The height is one value for the region's whole bridge list, while each bridge has a width of
  // its own.
  EXPECT_DOUBLE_EQ(BridgesOf(id).value, 2.0);
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), platform::LoadText(tid::kCamAddingBridge));
  EXPECT_TRUE(PaneHas(platform::LoadText(tid::kCamBridgeAdded)));
  EXPECT_FALSE(cam::HasCamGeometry(*Entities().FindById(id), cam::kBridgedPieces, -1))
      << "the toolpath geometry stays until it is made again";
  EXPECT_FALSE(Entities().FindById(id)->IsSelected());

  // While a length is awaited a click adds nothing; a length below the minimum is raised to it.
  Type({"L"});
  EXPECT_EQ(commands->RunningStepNumber(), 432);
  EXPECT_TRUE(PaneHas("Insert bridge length <5.0>: ")) << Pane();
  // (50, 0) lies on the lower edge and would take a bridge in step 431, so an unchanged count
  // shows that step 432 ignores clicks. The same point does add one further down.
  Click(CPoint2D(50, 0));
  EXPECT_EQ(BridgesOf(id).GetCount(), 1);
  Type({"0.1"});
  EXPECT_EQ(commands->RunningStepNumber(), 431);
  // 0.1 is below the minimum and becomes 0.5. The value is accepted and not refused, so the
  // command is back in step 431.
  EXPECT_DOUBLE_EQ(commands->handBridge.length, 0.5);
  Type({"H", "3"});
  EXPECT_TRUE(PaneHas("[Len<0.5>/Height<3.0>]")) << Pane();
  Click(CPoint2D(50, 0));
  ASSERT_EQ(BridgesOf(id).GetCount(), 2);
  EXPECT_DOUBLE_EQ(BridgesOf(id).items[1].width, 0.5);

  // A curve that is no region stays selected, fails and leaves no undo step.
  const int before = UndoSteps();
  const size_t failures = Count(platform::LoadText(tid::kCommandImpossible));
  // The middle of the line from (-100, -50) to (-60, -50): the pick succeeds, and it is the adding
  // that fails.
  Click(CPoint2D(-80, -50));
  EXPECT_TRUE(Entities().FindById(curve.GetId())->IsSelected());
  EXPECT_EQ(Count(platform::LoadText(tid::kCommandImpossible)), failures + 1);
  EXPECT_EQ(UndoSteps(), before);

  // Undo takes the last bridge back.
  Type({"", "U"});
  // Two bridges were added as two undo steps, so one undo leaves the first.
  EXPECT_EQ(BridgesOf(id).GetCount(), 1);
}

TEST_F(CamStepSession, TheAddBridgePromptShowsTheSizesInTheDrawingsUnit) {
  struct Case {
    bool inch;
    // The inch sizes are round values of their own and not the metric ones converted: 5 / 25.4
    // would show as 0.197 and 2 / 25.4 as 0.079.
    const char* shown;
  } cases[] = {{false, "[Len<5.0>/Height<2.0>]"}, {true, "[Len<0.200>/Height<0.100>]"}};
  for (const Case& k : cases) {
    // SetUp has opened a metric project, so each case builds its session again with the unit it
    // needs.
    Open(k.inch);
    Type({"ADD_BRIDGE"});
    EXPECT_TRUE(PaneHas(k.shown)) << Pane();
  }
}

// Moving takes two clicks: step 434 chooses a bridge, step 435 its new place. The test gives each
// step one click it must refuse before the one it accepts, and a refusal must leave the step where
// it was.
TEST_F(CamStepSession, MoveBridgeStaysOnTheRegionOfTheBridgeChosen) {
  CQvxCurve& a = MakeRegion(Entities(), Box(0, 0, 100, 60));
  CQvxCurve& b = MakeRegion(Entities(), Box(-120, -80, -20, -20));
  const int32_t ida = a.GetId();
  a.GetCamData(true)->bridges.AddBridge(CPoint2D(100, 30), 5, 2, -1);
  b.GetCamData(true)->bridges.AddBridge(CPoint2D(-20, -50), 5, 2, -1);

  Type({"MOVE_BRIDGE"});
  EXPECT_EQ(commands->RunningStepNumber(), 434);
  // On the edge of the first region, but far from its bridge at (100, 30), so no bridge is chosen.
  Click(CPoint2D(50, 0));
  EXPECT_TRUE(PaneHas(platform::LoadText(tid::kCamNoBridgeSelected)));
  EXPECT_EQ(commands->RunningStepNumber(), 434);

  Click(CPoint2D(100, 30));
  EXPECT_EQ(commands->RunningStepNumber(), 435);
  const int before = UndoSteps();
  // On the upper edge of the second region. It is a valid place for a bridge, but not for one that
  // belongs to the first region.
  Click(CPoint2D(-70, -20));
  EXPECT_TRUE(PaneHas(platform::LoadText(tid::kCamBridgeOtherRegion))) << Pane();
  EXPECT_EQ(commands->RunningStepNumber(), 435);
  EXPECT_EQ(UndoSteps(), before);

  Click(CPoint2D(50, 60));
  EXPECT_EQ(commands->RunningStepNumber(), 434);
  // y is exact because the bridge sits on the upper edge; x follows the clicked pixel and may be
  // off by part of a unit. After the move the command waits for the next bridge.
  EXPECT_NEAR(BridgesOf(ida).items[0].position.y, 60, 1e-6);
  EXPECT_NEAR(BridgesOf(ida).items[0].position.x, 50, 1.0);
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), platform::LoadText(tid::kCamMovingBridge));
  EXPECT_TRUE(PaneHas(platform::LoadText(tid::kCamBridgeMoved)));
}

TEST_F(CamStepSession, DeleteBridgeRemovesTheBridgeClickedAndUndoBringsItBack) {
  CQvxCurve& a = MakeRegion(Entities(), Box(0, 0, 100, 60));
  const int32_t id = a.GetId();
  a.GetCamData(true)->bridges.AddBridge(CPoint2D(100, 30), 5, 2, -1);
  a.GetCamData(true)->bridges.AddBridge(CPoint2D(50, 0), 5, 2, -1);
  Type({"DEL_BRIDGE"});
  EXPECT_EQ(commands->RunningStepNumber(), 436);
  // The left edge has no bridge, so a click that hits the region alone must delete nothing.
  Click(CPoint2D(0, 30));
  EXPECT_TRUE(PaneHas(platform::LoadText(tid::kCamNoBridgeSelected)));
  EXPECT_EQ(BridgesOf(id).GetCount(), 2);
  Click(CPoint2D(100, 30));
  ASSERT_EQ(BridgesOf(id).GetCount(), 1);
  // The bridge at (100, 30) was first in the list. After its removal the one at (50, 0) moves up
  // to index 0, which shows that the right one went.
  EXPECT_NEAR(BridgesOf(id).items[0].position.x, 50, 1e-9);
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), platform::LoadText(tid::kCamDeletingBridge));
  EXPECT_EQ(commands->RunningStepNumber(), 436);
  EXPECT_FALSE(Entities().FindById(id)->IsSelected());
  Type({"", "U"});
  EXPECT_EQ(BridgesOf(id).GetCount(), 2);
}

// The selection is built up over several steps and counted across both regions, then applied as
// one change. The bridges of the two regions differ in length and height, so the values shown in
// the dialog tell which region they came from.
TEST_F(CamStepSession, BridgeParametersSelectByClickRectangleAllAndNoneThenApply) {
  CQvxCurve& a = MakeRegion(Entities(), Box(0, 0, 100, 60));
  CQvxCurve& b = MakeRegion(Entities(), Box(-120, -80, -20, -20));
  const int32_t ida = a.GetId(), idb = b.GetId();
  a.GetCamData(true)->bridges.AddBridge(CPoint2D(100, 30), 5, 2, -1);
  a.GetCamData(true)->bridges.AddBridge(CPoint2D(50, 0), 5, 2, -1);
  b.GetCamData(true)->bridges.AddBridge(CPoint2D(-20, -50), 4, 1, -1);
  const auto selected = [](const char* n) { return std::string(n) + " bridges selected"; };

  Type({"BRIDGES_PAR"});
  EXPECT_EQ(commands->RunningStepNumber(), 437);
  Click(CPoint2D(100, 30));
  EXPECT_TRUE(PaneHas(selected("1"))) << Pane();
  EXPECT_EQ(commands->RunningStepNumber(), 437);
  // A click on empty space starts a rectangle; the count is over every region.
  Click(CPoint2D(-40, -70));
  EXPECT_EQ(commands->RunningStepNumber(), 438);
  EXPECT_TRUE(BridgesOf(ida).items[0].selected) << "the rectangle's first click clears nothing";
  int mx = 0, my = 0;
  Pixel(CPoint2D(-10, -40), mx, my);
  // A move with no button held: the rectangle is made by two separate clicks, not by a drag.
  view->OnMouse(MouseEvent::Move(0, mx, my));
  EXPECT_NE(view->WindowRectangle().GetCurve(), nullptr) << "the rectangle follows the cursor";
  Click(CPoint2D(0, -30));
  EXPECT_EQ(view->WindowRectangle().GetCurve(), nullptr) << "the second corner closes the rectangle";
  EXPECT_EQ(commands->RunningStepNumber(), 437);
  EXPECT_TRUE(PaneHas(selected("2"))) << Pane();
  EXPECT_TRUE(BridgesOf(idb).items[0].selected);
  // With Shift a click takes a selected bridge out again.
  host.shift = true;
  Click(CPoint2D(100, 30), 0, 0, drawing_view::kKeyShift);
  host.shift = false;
  EXPECT_FALSE(BridgesOf(ida).items[0].selected);
  EXPECT_TRUE(PaneHas(selected("1"))) << Pane();

  Type({"N"});
  EXPECT_TRUE(PaneHas(selected("0")));
  // Enter with nothing selected ends the command with a message and does not get as far as the
  // dialog.
  Type({""});
  EXPECT_TRUE(PaneHas(platform::LoadText(tid::kCamNoBridgesSelected)));
  EXPECT_EQ(commands->RunningCode(), 0);

  // All, then Enter: the dialog shows the last region's first selected bridge.
  cam::BridgeParameterValues shown;
  // Stands in for the dialog: it keeps the values it was opened with, changes the length, and
  // returns true as if the user had confirmed. The lambda refers to a local, so TearDown puts the
  // saved dialogs back.
  cam_window::TheCamDialogs().bridgeParameters = [&](cam::BridgeParameterValues& v, bool, const std::string&) {
    shown = v;
    v.length = 7.0;
    v.applyHeight = false;
    return true;
  };
  Type({"BRIDGES_PAR", "A"});
  EXPECT_TRUE(PaneHas(selected("3")));
  Type({""});
  EXPECT_DOUBLE_EQ(shown.length, 4.0);
  EXPECT_DOUBLE_EQ(shown.height, 1.0);
  for (int32_t id : {ida, idb}) {
    // The new length reaches the bridges of both regions, and applying clears the selection, so a
    // later command does not start from this one.
    for (const CBridge& bridge : BridgesOf(id).items) {
      EXPECT_DOUBLE_EQ(bridge.width, 7.0);
      EXPECT_FALSE(bridge.selected);
    }
  }
  EXPECT_DOUBLE_EQ(BridgesOf(ida).value, 2.0) << "the height was not to be applied";
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), "Updating parameters of 3 bridge(s)");
  EXPECT_TRUE(PaneHas("Updated parameters of 3 bridge(s)"));
  Type({"U"});
  // One undo brings back the 4.0 that this bridge had before all three were set to 7.0.
  EXPECT_DOUBLE_EQ(BridgesOf(idb).items[0].width, 4.0);
}

TEST_F(CamStepSession, MoveUcsOriginMovesEverythingByTheTypedPoint) {
  const int32_t id = drawing::testing::AddPolyline(Entities(), {{10, 5}, {40, 5}}).GetId();
  // Taken before the command, since the view rectangle itself is expected to change.
  const CRectD shownBefore = view->GetCurrentViewRect();
  CRectD named;
  named.Set(0, 0, 20, 20);
  Drawing().namedViews["Corner"] = named;
  Type({"MOVE_UCS_ORIGIN"});
  EXPECT_EQ(commands->RunningStepNumber(), 351);
  EXPECT_TRUE(PaneHas(platform::LoadText(tid::kCamNewOriginPrompt)));
  // The typed point becomes the new origin, so everything shifts by (-10, -5): the line's start
  // goes from (10, 5) to (0, 0) and the named view's left edge from 0 to -10.
  Type({"10,5"});
  EXPECT_EQ(commands->RunningCode(), 0);
  EXPECT_NEAR(Start(*Entities().FindById(id)).x, 0, 1e-9);
  EXPECT_NEAR(Start(*Entities().FindById(id)).y, 0, 1e-9);
  EXPECT_EQ(Drawing().GetUndo().GetUndoText(), platform::LoadText(tid::kCamNewOriginPoint));
  // The view moves with the drawing: the same part of it stays in sight.
  EXPECT_NEAR(view->GetCurrentViewRect().left, shownBefore.left - 10, 1e-6);
  EXPECT_NEAR(view->GetCurrentViewRect().bottom, shownBefore.bottom - 5, 1e-6);
  EXPECT_NEAR(Drawing().namedViews["Corner"].left, -10, 1e-9) << "a named view shows the same part after the move";
  EXPECT_NEAR(Drawing().namedViews["Corner"].bottom, -5, 1e-9);
  Type({"U"});
  EXPECT_NEAR(Start(*Entities().FindById(id)).x, 10, 1e-9);
}

TEST_F(CamStepSession, HoverOverABridgeNamesTheRegionAndTheBridgeOnlyWhenIdle) {
  CQvxCurve& a = MakeRegion(Entities(), Box(0, 0, 100, 60));
  a.GetCamData(true)->bridges.AddBridge(CPoint2D(100, 30), 5, 2, -1);
  commands->display.bridges = true;
  OnScreen();
  int x = 0, y = 0;
  // The view may hold other tips as well, so the hover text is found by the "Id=" in it. No such
  // tip gives an empty text.
  const auto tip = [&] {
    for (const drawing_view::CursorTipSpec& t : view->CursorTips())
      if (t.text.find("Id=") != std::string::npos) return t;
    return drawing_view::CursorTipSpec{};
  };
  // Moves to a point and ticks three times. From 11.0 the first tick notes the new place, the one
  // at 11.5 still counts 0 whole seconds, and the one at 12.5 counts 1 and shows the tip. The
  // empty text in between also shows that the tip of the previous rest is gone.
  const auto rest = [&](const CPoint2D& at) {
    // The times are whole seconds: the rest starts at one.
    host.now = std::floor(host.now) + 1.0;
    Pixel(at, x, y);
    view->OnMouse(MouseEvent::Move(0, x, y));
    view->OnTimer(CDrawingView::kTimerFast);
    host.now += 0.5;
    view->OnTimer(CDrawingView::kTimerFast);
    EXPECT_EQ(tip().text, "") << "before a whole second";
    host.now += 1.0;
    view->OnTimer(CDrawingView::kTimerFast);
    return tip();
  };
  const std::string region = "Region: Id=" + std::to_string(a.GetId());
  // A long text that would pass the right edge goes left of the cursor, 7 pixels a character.
  drawing_view::CursorTipSpec shown = rest(CPoint2D(100, 30));
  EXPECT_EQ(shown.text, region + " - Bridge: L=5.0, T=2.0");
  // Makes sure that the case is the one meant: with a one-digit id the text has 35 characters, or
  // 245 pixels, which from the cursor at the region's right side must pass the 400 pixel view.
  ASSERT_GT(7 * static_cast<int>(shown.text.size()) + x + 10, 400);
  EXPECT_EQ(shown.x, x - 7 * static_cast<int>(shown.text.size()));
  EXPECT_EQ(shown.y, y + 10);
  // Away from the bridge, or with bridges hidden, only the region is named; the tip sits right of the cursor.
  shown = rest(CPoint2D(0, 30));
  EXPECT_EQ(shown.text, region);
  EXPECT_EQ(shown.x, x + 10);
  commands->display.bridges = false;
  EXPECT_EQ(rest(CPoint2D(100, 31)).text, region);

  // Bridges are shown again, so the running command is the one thing left that can keep the text
  // away.
  commands->display.bridges = true;
  Type({"ZOOM"});
  EXPECT_EQ(rest(CPoint2D(100, 30)).text, "") << "nothing while a command runs";
}

// ---------------------------------------------------------------- mouse

TEST_F(CamStepSession, TheRightButtonConfirmsAShortPressAndOpensTheMenuOtherwise) {
  TheCadCamSettings().rightClickEnter = 1;
  TheCadCamSettings().popupMenuDelayMs = 200;
  struct Case {
    int heldMs;
    // A press of exactly 200 ms still counts as short, so the menu needs more than the delay.
    // Shift opens the menu even for a short press.
    bool shift, menu;
  } cases[] = {{150, false, false}, {200, false, false}, {250, false, true}, {150, true, true}};
  // Enter as the window runs it.
  int enters = 0;
  // Counts the Enter commands and reports them as handled; the count is above 0 after the
  // increment, so that part is true. Other commands are neither counted nor handled.
  view->onMenuCommand = [&](int id) { return id == platform::command_id::kEnterKey && ++enters > 0; };
  for (const Case& k : cases) {
    Type({"ZOOM"});
    ASSERT_EQ(commands->RunningStepNumber(), 208);
    const size_t menus = host.menus.size();
    const int entersBefore = enters;
    const int keys = k.shift ? drawing_view::kKeyShift : 0;
    // Ten seconds between the cases keep a press from being taken together with the one before it.
    host.now += 10.0;
    view->OnMouse(MouseEvent::Press(MouseButton::Right, keys | drawing_view::kKeyRightButton, 200, 200));
    host.now += k.heldMs / 1000.0;
    view->OnMouse(MouseEvent::Release(MouseButton::Right, keys, 200, 200));
    EXPECT_EQ(host.menus.size(), menus + (k.menu ? 1 : 0)) << k.heldMs << " ms, shift " << k.shift;
    // Each right click does one of the two: where the menu opens no Enter is run, and the other
    // way round.
    EXPECT_EQ(enters, entersBefore + (k.menu ? 0 : 1)) << k.heldMs << " ms, shift " << k.shift;
    commands->CancelCommand(false);
  }
  // By default every right click opens the menu.
  TheCadCamSettings().rightClickEnter = 0;
  const size_t menus = host.menus.size();
  host.now += 10.0;
  view->OnMouse(MouseEvent::Press(MouseButton::Right, drawing_view::kKeyRightButton, 200, 200));
  // 50 ms is well below the delay and would be an Enter with the setting on.
  host.now += 0.05;
  view->OnMouse(MouseEvent::Release(MouseButton::Right, 0, 200, 200));
  EXPECT_EQ(host.menus.size(), menus + 1);
}

TEST_F(CamStepSession, TheContextMenuOffersThePromptsKeywordsAtMostTen) {
  // A plain right click; without the right-click Enter setting the time held does not decide
  // whether the menu opens.
  const auto rightClick = [&] {
    host.now += 10.0;
    view->OnMouse(MouseEvent::Press(MouseButton::Right, drawing_view::kKeyRightButton, 200, 200));
    host.now += 0.3;
    view->OnMouse(MouseEvent::Release(MouseButton::Right, 0, 200, 200));
  };
  // Picks the prompt's options out of the last menu by their command range, since the menu may
  // hold other items too. At least one menu must have been shown.
  const auto optionItems = [&] {
    std::vector<std::string> texts;
    for (const drawing_view::MenuItemSpec& item : host.menus.back())
      if (item.command >= drawing_view::kFirstOptionCommand &&
          item.command < drawing_view::kFirstOptionCommand + drawing_view::kMostOptions)
        texts.push_back(item.text);
    return texts;
  };
  Type({"ZOOM"});
  // The user picks "Center" from the menu: its keyword is typed.
  host.answer = drawing_view::kFirstOptionCommand + 1;
  rightClick();
  EXPECT_EQ(optionItems(), (std::vector<std::string>{"All", "Center", "Dynamic", "Previous"}));
  // The letters stand in the same order as the items, so the index of the item picked finds the
  // keyword to type.
  EXPECT_EQ(view->optionLetters, (std::vector<std::string>{"A", "C", "D", "P"}));
  EXPECT_EQ(commands->RunningStepNumber(), 209) << "Center asks for the centre of the zoom";
  commands->CancelCommand(false);

  host.answer = 0;
  // Sets a prompt with eleven options directly, without a command that would ask it. The last one,
  // "Eleven", must be left out, and the order must be kept.
  commands->SetCommandState(431, "Pick [One/Two/Three/Four/Five/Six/Seven/Eight/Nine/Ten/Eleven]: ", false);
  rightClick();
  const std::vector<std::string> offered = optionItems();
  ASSERT_EQ(offered.size(), 10u);
  EXPECT_EQ(offered.front(), "One");
  EXPECT_EQ(offered.back(), "Ten");
}

TEST_F(CamStepSession, TwoPressesTwentyPixelsApartAreTwoClicks) {
  Type({"DIST"});
  ASSERT_EQ(commands->RunningStepNumber(), 319);
  // The presses are 50 ms apart, so time alone would allow a double click; it is the 20 pixels
  // between them that make two clicks.
  const auto press = [&](int x) {
    host.now += 0.05;
    view->OnMouse(MouseEvent::Move(0, x, 200));
    view->OnMouse(MouseEvent::Press(MouseButton::Left, drawing_view::kKeyLeftButton, x, 200));
    view->OnMouse(MouseEvent::Release(MouseButton::Left, 0, x, 200));
  };
  press(200);
  // The first press gives the first point and moves the command on from step 319 to 320, where it
  // waits for the second.
  EXPECT_EQ(commands->RunningStepNumber(), 320);
  press(220);
  EXPECT_EQ(commands->RunningStepNumber(), 0) << "the second press is the second point, no double click";
  EXPECT_TRUE(PaneHas("Distance = ")) << Pane();
}

// The pan runs as a command of its own on top of the waiting one. While the button is held the
// running code is the pan's; the release must bring back both the command and its step.
TEST_F(CamStepSession, AMiddleButtonPanGivesTheRunningStepBack) {
  Type({"MOVE_START_POINT"});
  view->OnMouse(MouseEvent::Move(0, 100, 100));
  view->OnMouse(MouseEvent::Press(MouseButton::Middle, drawing_view::kKeyMiddleButton, 100, 100));
  view->OnMouse(MouseEvent::Move(drawing_view::kKeyMiddleButton, 150, 120));
  EXPECT_EQ(commands->RunningCode(), drawing_view::CDrawingCommands::kCodePan) << "the drag pans";
  view->OnMouse(MouseEvent::Release(MouseButton::Middle, 0, 150, 120));
  EXPECT_EQ(commands->RunningCode(), CViewCamCommands::kCodeMoveStartPoint);
  EXPECT_EQ(commands->RunningStepNumber(), 429);
  // The step still takes a click.
  const int32_t id = drawing::testing::AddPolyline(Entities(), {{0, 0}, {40, 0}, {40, 30}}).GetId();
  Click(CPoint2D(20, 0));
  // The curve is open, so its start does not go to the clicked x of 20: it changes from x = 0 to x
  // = 40.
  EXPECT_NEAR(Start(*Entities().FindById(id)).x, 40, 1e-9);
}

TEST_F(CamStepSession, TheDistanceTipShowsInPointStepsButNotWhileTheStartPointMoves) {
  TheCadCamSettings().showCursorTooltip = 1;
  // Moves the cursor and looks for a tip with " < " in it, which marks the distance tip among any
  // others. The same move is used for both commands, so the running step makes the difference.
  const auto tipAfterMove = [&] {
    host.now += 1.0;
    view->OnMouse(MouseEvent::Move(0, 250, 150));
    for (const drawing_view::CursorTipSpec& t : view->CursorTips())
      if (t.text.find(" < ") != std::string::npos) return true;
    return false;
  };
  Type({"DIST", "0,0"});
  ASSERT_EQ(commands->RunningStepNumber(), 320);
  EXPECT_TRUE(tipAfterMove());
  // The second point ends the distance command, and the start-point command then begins with no
  // step left over from it.
  Type({"10,0", "MOVE_START_POINT"});
  ASSERT_EQ(commands->RunningStepNumber(), 429);
  EXPECT_FALSE(tipAfterMove()) << "the start-point step draws its own feedback";
}

}  // namespace
