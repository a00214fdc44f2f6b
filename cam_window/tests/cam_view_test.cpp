// The CAM view through the view-host interface: its first tick, the wheel,
// the backups, the grid and the layer locks of its commands.

#include "cam_window/cam_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "cam_window/cam_commands.h"
#include "cam/toolpath.h"
#include "cam_window/cam_document.h"
#include "drawing/cam_drawing.h"
#include "drawing/qvx_curves.h"
#include "drawing/tests/drawing_test_support.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/cursor_snap.h"
#include "drawing_view/tests/view_test_support.h"
#include "drawing_view/view_command_host.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "styles/layer_table.h"

namespace {

// Commands hold the command host, which is built on the view, which is built on the document and
// the fake host, so SetUp makes them in that order. The settings are one global object; a copy is
// taken when the fixture is built and put back in TearDown, which lets a test change them freely.
struct CamSession : ::testing::Test {
  platform::testing::TempDir dir;
  drawing_view::testing::ScopedProgramIni ini;
  platform::testing::RecordingUserInteraction ui;
  CadCamSettings saved = TheCadCamSettings();
  drawing_view::testing::FakeHost host;
  CDocCam document;
  std::unique_ptr<CViewCam> view;
  std::unique_ptr<drawing_view::ViewCommandHost> commandHost;
  std::unique_ptr<CViewCamCommands> commands;

  void SetUp() override {
    InstallToolpathSection();
    CCadDrawing::SetFolders(dir.Path(), dir.Path());
    // The remaining project values keep their defaults, a 300 x 200 stock. With both origins at 1
    // the stock reaches from -150 to 150 in x and from -100 to 100 in y, and the coordinates in
    // the tests below count on that.
    NewCamProjectValues centred;
    centred.originX = centred.originY = 1;
    document.NewProject(centred);
    view = std::make_unique<CViewCam>(document, host);
    view->SetViewportSize(400, 400);
    view->SetScrollSizesFromFrame(400, 400, 800, 600);
    commandHost = std::make_unique<drawing_view::ViewCommandHost>(*view);
    commands = std::make_unique<CViewCamCommands>(*commandHost, TheCadCamSettings());
    view->AttachCommands(commands.get());
  }
  void TearDown() override {
    // The view holds a plain pointer to the commands, so it is detached before it is destroyed.
    view->AttachCommands(nullptr);
    view.reset();
    TheCadCamSettings() = saved;
    CCadDrawing::SetFolders({}, {});
  }
  double ViewWidth() const { return view->GetCurrentViewRect().Width(); }
  void Type(std::initializer_list<const char*> lines) {
    for (const char* line : lines) commands->RunCommandText(line);
  }
  bool PaneHas(const std::string& text) const { return commands->Pane().GetText().find(text) != std::string::npos; }
  CQvxCurves& Entities() { return *document.Drawing().GetCollection(); }
  // Dereferenced without a check, so a test may call this only while the project still has its
  // stock entity.
  const CQvxCurve& Stock() { return *Entities().FindById(CViewCamCommands::kStockId); }
  // A part along the stock's lower edge, from its left corner.
  CQvxCurve& PartOnTheStockEdge() {
    return drawing::testing::AddPolyline(Entities(), {{-150, -100}, {0, -100}, {0, -50}});
  }
  // A failed lookup is recorded as a test failure and the default point is returned, so the caller
  // goes on.
  CPoint2D FirstVertex(const CQvxCurve& e) {
    CPoint2D p;
    EXPECT_TRUE(e.GetEndPoint(0, p));
    return p;
  }
};

// The view is first moved far from the stock, so that finding the stock in view can only come from
// the tick. After the second move the next tick must leave the view where it is, near x = 1000.
TEST_F(CamSession, TheFirstTickZoomsToTheStockOnce) {
  EXPECT_EQ(document.ViewCount(), 1u);
  CRectD away;
  away.Set(1000, 1000, 1010, 1010);
  view->ZoomToRect(away, false);
  view->OnTimer(CDrawingView::kTimerFast);
  const CRectD shown = view->GetCurrentViewRect();
  // The 300 x 200 stock centred on the origin is in view.
  EXPECT_LE(shown.left, -150 + 1e-6);
  EXPECT_GE(shown.right, 150 - 1e-6);
  view->ZoomToRect(away, false);
  view->OnTimer(CDrawingView::kTimerFast);
  EXPECT_GT(view->GetCurrentViewRect().left, 900);
}

TEST_F(CamSession, WheelDownZoomsOutBy0_7AboutTheCursor) {
  // Uses up the first tick's zoom to the stock, which would otherwise be free to change the view
  // later in the test.
  view->OnTimer(CDrawingView::kTimerFast);
  // Zoomed in first: a zoom out past the extents grows the window about its centre.
  view->ZoomBy(4.0, false);
  const double before = ViewWidth();
  const CPoint2D under = view->ClientToWorld(100, 120);
  // One notch towards the user at pixel (100, 120), away from the middle of the 400 x 400
  // viewport; a zoom about the centre would shift the world point under the cursor and fail the
  // checks below.
  view->OnMouse(drawing_view::MouseEvent::Wheel(-120, 0, 100, 120));
  // The visible width grows when zooming out, so old width over new is the factor: a width of 70
  // becomes about 100.
  EXPECT_NEAR(before / ViewWidth(), 0.7, 0.02);
  const CPoint2D after = view->ClientToWorld(100, 120);
  const double pixel = std::fabs(view->Mapping().LengthToWorldX(1));
  EXPECT_NEAR(after.x, under.x, 1.5 * pixel);
  EXPECT_NEAR(after.y, under.y, 1.5 * pixel);
}

// Three conditions are tried in turn: 100 seconds since the last backup is too early, 130 is late
// enough but a script runs, and 130 without a script starts one worker.
TEST_F(CamSession, BackupsRunAtMostEvery120SecondsAndNeverDuringAScript) {
  TheCadCamSettings().camBackup = 1;
  TheCadCamSettings().secondsBetweenBackupsCam = 120;
  // The CAD interval is not the CAM view's.
  TheCadCamSettings().cadBackup = 0;
  CCamDrawing& drawing = document.Drawing();
  // The time is set back instead of waiting. The 20 seconds left to the limit keep a slow test run
  // from crossing it.
  drawing.lastBackupTime = std::time(nullptr) - 100;
  view->OnTimer(CDrawingView::kTimerFast);
  EXPECT_EQ(host.workers, 0);
  drawing.lastBackupTime = std::time(nullptr) - 130;
  document.runningScripts = 1;
  view->OnTimer(CDrawingView::kTimerFast);
  EXPECT_EQ(host.workers, 0);
  document.runningScripts = 0;
  view->OnTimer(CDrawingView::kTimerFast);
  EXPECT_EQ(host.workers, 1);
  // Stamped when it started: the next tick starts none.
  view->OnTimer(CDrawingView::kTimerFast);
  EXPECT_EQ(host.workers, 1);
}

// The value -5 tells the rounding rules apart: rounding halves up or to even would both give 0,
// while away from zero gives -10. Just below a half, 14.9 and 4.99 go down to 10 and 0.
TEST_F(CamSession, GridSnapRoundsHalvesAwayFromZero) {
  struct Case {
    CPoint2D in, out;
  } cases[] = {{{14.9, -5.0}, {10, -10}}, {{15.0, 4.99}, {20, 0}}, {{-15.0, 5.0}, {-20, 10}}};
  for (const Case& k : cases) {
    CPoint2D p = k.in;
    drawing_view::GridSnapPoint(p, 10, 10, 0, 0, 0);
    EXPECT_NEAR(p.x, k.out.x, 1e-9) << k.in.x << "," << k.in.y;
    EXPECT_NEAR(p.y, k.out.y, 1e-9) << k.in.x << "," << k.in.y;
  }
}

// The press is at pixel 20, so 54 is 34 pixels away and 55 is exactly 35. Each axis is tried
// alone, with the other coordinate unchanged.
TEST_F(CamSession, AReleaseAtLeast35PixelsFromThePressIsADrag) {
  view->OnTimer(CDrawingView::kTimerFast);
  // Both snaps are off so that neither can pull the computed point to a grid node or an object.
  view->Snap().gridSnapOn = view->Snap().objectSnapOn = 0;
  // Pressed where there is nothing to pick.
  view->OnMouse(drawing_view::MouseEvent::Move(0, 20, 20));
  view->OnMouse(drawing_view::MouseEvent::Press(drawing_view::MouseButton::Left, drawing_view::kKeyLeftButton, 20, 20));
  // Without a registered press there is no distance to measure, so the test stops here if the
  // press was not taken.
  ASSERT_TRUE(view->gesture.leftDown);
  CPoint2D p;
  EXPECT_FALSE(view->ComputeCursorPoint(54, 20, p, false));
  EXPECT_TRUE(view->ComputeCursorPoint(55, 20, p, false));
  EXPECT_FALSE(view->ComputeCursorPoint(20, 54, p, false));
  EXPECT_TRUE(view->ComputeCursorPoint(20, 55, p, false));
  // Released at the press point, which ends the gesture without a drag.
  view->OnMouse(drawing_view::MouseEvent::Release(drawing_view::MouseButton::Left, 0, 20, 20));
}

TEST_F(CamSession, MoveWithAnEntityOnALockedLayerIsRefused) {
  CQvxCurves& c = *document.Drawing().GetCollection();
  Layer locked("Locked");
  locked.lock = 1;
  const int layer = c.GetLayers()->Add(locked);
  CQvxCurve& part = drawing::testing::AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}});
  part.SetLayer(static_cast<int16_t>(layer));
  // Selected directly on the entity, past the picking code, so the lock has to be noticed by MOVE
  // itself.
  CQvxCurve::SelectEntity(part, true, 0);
  commands->RunCommandText("MOVE");
  EXPECT_EQ(commands->RunningCode(), 0);
  // Stops the test when there is no message, since the next line indexes the first one.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, platform::LoadText(platform::text_id::kLayerLockRefused));
}

// Goes through the ways of selecting in turn: select all, a single pick, windows and polygons. The
// selection is cleared between them, so a leftover from one cannot satisfy the next.
TEST_F(CamSession, TheStockIsNeverSelected) {
  // A stock-only drawing: select all takes nothing and says so.
  Type({"AI_SELALL"});
  EXPECT_FALSE(Stock().IsSelected());
  EXPECT_EQ(commands->CountSelected(), 0);
  EXPECT_TRUE(PaneHas(drawing_view::CDrawingCommands::FormatTextValues(platform::text_id::kSelectedCount, {0.0})))
      << commands->Pane().GetText();

  // Select all then ERASE takes the part alone.
  const int32_t part = PartOnTheStockEdge().GetId();
  Type({"AI_SELALL"});
  EXPECT_EQ(commands->CountSelected(), 1);
  Type({"ERASE"});
  EXPECT_FALSE(Stock().IsErased());
  // An erased entity may be gone from the collection or still be there with its erased mark; both
  // count.
  EXPECT_TRUE(Entities().FindById(part) == nullptr || Entities().FindById(part)->IsErased());
  Type({"U"});
  ASSERT_NE(Entities().FindById(part), nullptr);
  ASSERT_FALSE(Entities().FindById(part)->IsErased());

  // A pick where stock and part overlap takes the part, without a choice.
  int chooserCalls = 0;
  // The chooser would be asked which of several overlapping entities is meant. It counts its calls
  // and answers 0, so a count of 0 proves that the stock was not offered as a rival.
  drawing_view::testing::ChoosingShell chooser(
      [&](const std::vector<int32_t>&, const std::vector<int>&) { return ++chooserCalls, 0; });
  // As the last paint leaves them.
  for (int i = 0; i < Entities().GetCount(); ++i) Entities().GetAt(i)->SetOnScreen(true);
  Entities().SelectAll(false, 0);
  // The point (-50, -100) lies on the part's first segment and on the stock's lower edge at y =
  // -100 alike.
  EXPECT_EQ(commandHost->PickSelect(CPoint2D(-50, -100), false), 1);
  EXPECT_EQ(chooserCalls, 0);
  EXPECT_TRUE(Entities().FindById(part)->IsSelected());
  EXPECT_FALSE(Stock().IsSelected());
  // The stock's edge alone picks nothing.
  Entities().SelectAll(false, 0);
  // On the stock's upper edge at y = 100, where the part, which ends at y = -50, does not reach.
  EXPECT_EQ(commandHost->PickSelect(CPoint2D(100, 100), false), 0);

  // Windows, crossing windows and polygons around everything leave it out.
  const std::vector<CPoint2D> around{{-200, -200}, {200, -200}, {200, 200}, {-200, 200}, {-200, -200}};
  for (bool crossing : {false, true}) {
    Entities().SelectAll(false, 0);
    // The direction of the drag sets the kind of window: left to right is a plain window, right to
    // left a crossing one.
    commandHost->WindowSelect(crossing ? CPoint2D(200, 200) : CPoint2D(-200, -200),
                              crossing ? CPoint2D(-200, -200) : CPoint2D(200, 200), false);
    EXPECT_FALSE(Stock().IsSelected()) << crossing;
    EXPECT_TRUE(Entities().FindById(part)->IsSelected()) << crossing;
    Entities().SelectAll(false, 0);
    commandHost->PolygonSelect(around, crossing);
    EXPECT_FALSE(Stock().IsSelected()) << crossing;
    EXPECT_TRUE(Entities().FindById(part)->IsSelected()) << crossing;
  }
}

// One running session: the steps build on each other, and the expected positions add up from the
// part's first vertex at (-150, -100). Inserting a move early changes the numbers after it.
TEST_F(CamSession, ScriptedEditSession) {
  CQvxCurve& part = PartOnTheStockEdge();
  const int32_t id = part.GetId();
  // Looks the part up on each call, so it stays right if a command replaces the object.
  const auto at = [&] { return FirstVertex(*Entities().FindById(id)); };

  // Nothing selected: MOVE asks for objects first.
  Type({"MOVE"});
  EXPECT_EQ(commands->currentPrompt,
            platform::FormatText(platform::text_id::kSelectObjectsFor, platform::LoadText(platform::text_id::kActionMoving)));
  EXPECT_TRUE(PaneHas("moving")) << commands->Pane().GetText();
  Type({"ESC"});

  CQvxCurve::SelectEntity(*Entities().FindById(id), true, 0);
  Type({"MOVE"});
  EXPECT_TRUE(PaneHas("Specify base point or [Displacement] <Displacement>: ")) << commands->Pane().GetText();
  // The empty line accepts the default, Displacement, and the pair is then a shift: -150 + 12 =
  // -138 and -100 + 5 = -95.
  Type({"", "12,5"});
  EXPECT_NEAR(at().x, -138, 1e-9);
  EXPECT_NEAR(at().y, -95, 1e-9);
  // Enter repeats MOVE; Enter twice reuses the displacement.
  Type({"", "", ""});
  EXPECT_NEAR(at().x, -126, 1e-9);
  EXPECT_NEAR(at().y, -90, 1e-9);

  // A single number sets the spacing of both axes.
  Type({"SNAP", "10"});
  EXPECT_EQ(TheCadCamSettings().gridSizeX, 10);
  EXPECT_EQ(TheCadCamSettings().gridSizeY, 10);

  Type({"COPY", "M"});
  EXPECT_EQ(drawing_view::FindCommand<drawing_view::CopyCommand>(*commands, "COPY")->Multiple(), true);
  Type({"ESC"});

  // Factors at or below 1e-7 and non-finite ones are refused; the prompt stays.
  for (const char* factor : {"0.0000001", "0", "1e999", "-1e999"}) {
    // Selected anew in each round, so the loop does not depend on what ESC does to the selection.
    CQvxCurve::SelectEntity(*Entities().FindById(id), true, 0);
    Type({"SCALE", "0,0", factor});
    EXPECT_EQ(commands->RunningStepNumber(), 256) << factor;
    EXPECT_NEAR(at().x, -126, 1e-9) << factor;
    Type({"ESC"});
  }

  // CAD-only words are unknown here: nothing happens and the prompt comes back.
  for (const char* word : {"REGEN", "SELMODE1", "LWEIGHT_T"}) EXPECT_EQ(commands->ParseCommand(word, 0), 0) << word;
  EXPECT_EQ(commands->ParseCommand("SNAP", 0), 1);
  // Parsing SNAP above may leave it running, so it is ended before the next words are typed.
  Type({"ESC"});
  const bool lineweights = commands->switches.applyLineweights;
  Type({"REGEN", "LWEIGHT_T"});
  EXPECT_EQ(commands->switches.applyLineweights, lineweights);
  EXPECT_EQ(commands->RunningCode(), 0);

  Type({"ZOOM", "D"});
  EXPECT_NE(commands->RunningCode(), 0);
  Type({"ESC"});

  double length = 0;
  // Feet and inches come back in millimetres: 3 x 12 + 6 = 42 inches, times 25.4 is 1066.8.
  EXPECT_EQ(commands->ParseLength("3'6\"", length), 1);
  EXPECT_NEAR(length, 1066.8, 1e-9);
  commands->points.lastPoint = CPoint2D(5, 5);
  double x = 0, y = 0;
  // The @ makes it relative to the last point, given as distance and angle: 10 at 90 degrees from
  // (5, 5) is (5, 15).
  EXPECT_EQ(commands->ParseCoordinate("@10<90", x, y), 1);
  EXPECT_NEAR(x, 5, 1e-9);
  EXPECT_NEAR(y, 15, 1e-9);
}

// The cut is run twice on the same part, and only the scratch path differs. The second run, which
// does remove the part, shows that the first one kept it because of the file.
TEST_F(CamSession, ACutKeepsTheObjectsWhenTheScratchFileCannotBeWritten) {
  const int32_t id = PartOnTheStockEdge().GetId();
  CQvxCurve::SelectEntity(*Entities().FindById(id), true, 0);
  // The folder does not exist, so the file cannot be created there.
  commands->Edits().scratchFilePath = dir.Path() + "/missing/folder/scratch";
  Type({"CUTCLIP"});
  ASSERT_NE(Entities().FindById(id), nullptr);
  EXPECT_FALSE(Entities().FindById(id)->IsErased());
  commands->Edits().scratchFilePath = dir.Path() + "/scratch";
  Entities().SelectAll(false, 0);
  CQvxCurve::SelectEntity(*Entities().FindById(id), true, 0);
  Type({"CUTCLIP"});
  EXPECT_TRUE(Entities().FindById(id) == nullptr || Entities().FindById(id)->IsErased());
  EXPECT_FALSE(Stock().IsErased());
}

}  // namespace
