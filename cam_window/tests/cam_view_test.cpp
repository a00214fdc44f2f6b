// The CAM view through the view-host interface: its first tick, the wheel,
// the backups, the grid and the layer locks of its commands.

#include "cam_window/cam_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "cad_window/cad_edit_commands.h"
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

struct CamSession : ::testing::Test {
  platform::testing::TempDir dir;
  drawing_view::testing::ScopedProgramIni ini;
  platform::testing::RecordingUserInteraction ui;
  CadCamSettings saved = TheCadCamSettings();
  drawing_view::testing::FakeHost host;
  CDocCam document;
  std::unique_ptr<CViewCam> view;
  std::unique_ptr<drawing_view::ViewCommandHost> commandHost;
  std::unique_ptr<cad_window::CViewCadCommands> commands;

  void SetUp() override {
    InstallToolpathSection();
    CCadDrawing::SetFolders(dir.Path(), dir.Path());
    document.NewProject({});
    view = std::make_unique<CViewCam>(document, host);
    view->SetViewportSize(400, 400);
    view->SetScrollSizesFromFrame(400, 400, 800, 600);
    commandHost = std::make_unique<drawing_view::ViewCommandHost>(*view);
    commands = std::make_unique<cad_window::CViewCadCommands>(*commandHost, TheCadCamSettings());
    view->AttachCommands(commands.get());
  }
  void TearDown() override {
    view->AttachCommands(nullptr);
    view.reset();
    TheCadCamSettings() = saved;
    CCadDrawing::SetFolders({}, {});
  }
  double ViewWidth() const { return view->GetCurrentViewRect().Width(); }
};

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
  view->OnTimer(CDrawingView::kTimerFast);
  // Zoomed in first: a zoom out past the extents grows the window about its centre.
  view->ZoomBy(4.0, false);
  const double before = ViewWidth();
  const CPoint2D under = view->ClientToWorld(100, 120);
  view->OnMouse(drawing_view::MouseEvent::Wheel(-120, 0, 100, 120));
  EXPECT_NEAR(before / ViewWidth(), 0.7, 0.02);
  const CPoint2D after = view->ClientToWorld(100, 120);
  const double pixel = std::fabs(view->Mapping().LengthToWorldX(1));
  EXPECT_NEAR(after.x, under.x, 1.5 * pixel);
  EXPECT_NEAR(after.y, under.y, 1.5 * pixel);
}

TEST_F(CamSession, BackupsRunAtMostEvery120SecondsAndNeverDuringAScript) {
  TheCadCamSettings().camBackup = 1;
  TheCadCamSettings().secondsBetweenBackupsCam = 120;
  // The CAD interval is not the CAM view's.
  TheCadCamSettings().cadBackup = 0;
  CCamDrawing& drawing = document.Drawing();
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

TEST_F(CamSession, AReleaseAtLeast35PixelsFromThePressIsADrag) {
  view->OnTimer(CDrawingView::kTimerFast);
  view->Snap().gridSnapOn = view->Snap().objectSnapOn = 0;
  // Pressed where there is nothing to pick.
  view->OnMouse(drawing_view::MouseEvent::Move(0, 20, 20));
  view->OnMouse(drawing_view::MouseEvent::Press(drawing_view::MouseButton::Left, drawing_view::kKeyLeftButton, 20, 20));
  ASSERT_TRUE(view->gesture.leftDown);
  CPoint2D p;
  EXPECT_FALSE(view->ComputeCursorPoint(54, 20, p, false));
  EXPECT_TRUE(view->ComputeCursorPoint(55, 20, p, false));
  EXPECT_FALSE(view->ComputeCursorPoint(20, 54, p, false));
  EXPECT_TRUE(view->ComputeCursorPoint(20, 55, p, false));
  view->OnMouse(drawing_view::MouseEvent::Release(drawing_view::MouseButton::Left, 0, 20, 20));
}

TEST_F(CamSession, MoveWithAnEntityOnALockedLayerIsRefused) {
  CQvxCurves& c = *document.Drawing().GetCollection();
  Layer locked("Locked");
  locked.lock = 1;
  const int layer = c.GetLayers()->Add(locked);
  CQvxCurve& part = drawing::testing::AddPolyline(c, {{0, 0}, {10, 0}, {10, 10}});
  part.SetLayer(static_cast<int16_t>(layer));
  CQvxCurve::SelectEntity(part, true, 0);
  commands->RunCommandText("MOVE");
  EXPECT_EQ(commands->commandCode, 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, platform::LoadText(platform::text_id::kLayerLockRefused));
}

}  // namespace
