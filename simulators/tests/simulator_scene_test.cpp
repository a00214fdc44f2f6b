// Both simulators' scenes under Mesa, probed in the captured frame; and the
// foam job of the job tests played in the cutting simulator.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <functional>

#include "project/tests/job_fixture.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "simulators/pralto/pralto_app.h"
#include "simulators/pralto4/pralto4_app.h"

namespace {

using preview3d::Mat4;
using preview3d::Vec3f;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    preview3d::gl::ResetSessionForTests();
    if (!preview3d::gl::Ensure3D()) GTEST_SKIP() << "no OpenGL here: " << preview3d::gl::CheckOpenGL().reason;
  }
  void TearDown() override { preview3d::gl::ResetSessionForTests(); }

  static void Show(sim::CSimWindow& w) {
    w.resize(480, 400);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_NE(w.View().SceneView(), nullptr);
  }
};

// The window pixel of a scene point in the frame last drawn.
QPoint Pixel(sim::CSimView& view, sim::SceneVec p) {
  sim::CSimSceneView& gl = *view.SceneView();
  const Vec3f s = preview3d::Project({p.x, p.y, p.z}, gl.ViewportPixels(), gl.World() * gl.View() * gl.Projection());
  return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
}
// Whether some pixel within 2 of at satisfies the test.
bool Near(const QImage& frame, QPoint at, const std::function<bool(QColor)>& test) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QPoint p = at + QPoint(dx, dy);
      if (frame.rect().contains(p) && test(frame.pixelColor(p))) return true;
    }
  return false;
}

bool Red(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
bool Yellow(QColor c) { return c.red() > 200 && c.green() > 130 && c.blue() < 60; }
bool Black(QColor c) { return c.red() < 16 && c.green() < 16 && c.blue() < 16; }
bool Drawn(QColor c) { return !Black(c); }

sim::SceneVec Middle(sim::SceneVec a, sim::SceneVec b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }

// Points of kinds 0, 0, 1, 0 along the cutting direction, both carriages alike.
CSimData4 KindsJob() {
  CSimData4 d;
  d.blockWidth = 200;
  d.blockLength = 120;
  d.blockHeight = 40;
  d.leftDistance = 10;
  d.rightDistance = 10;
  const uint8_t kinds[] = {0, 0, 1, 0};
  for (int i = 0; i < 4; ++i) {
    d.left.points.push_back({i * 40.0, 10, kinds[i]});
    d.right.points.push_back({i * 40.0, 10, kinds[i]});
  }
  return d;
}

TEST_F(SceneTest, CutScenePathsGrowWithThePositionInTheirKindsColours) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  const std::string file = dir.File("kinds.vrs4");
  ASSERT_TRUE(KindsJob().Save(file));
  CPralto4App app(dir.File("Pralto4.INI"));
  sim::CSimWindow& w = app.Window();
  ASSERT_NO_FATAL_FAILURE(Show(w));
  app.Start({file});
  ASSERT_TRUE(app.Document().data.IsLoaded());
  for (int id : {CPralto4App::kMaterialBlock, CPralto4App::kCuttingSurface, CPralto4App::kAxis, CPralto4App::kCncAreas})
    w.View().Toggle(id);

  const CSimData4& d = app.Document().data;
  const CCutScene& scene = app.Scene().Scene();
  auto left = [&](int k) { return scene.PathPoint(-d.halfSpan, d.left.points[k].x, d.left.points[k].y); };
  auto right = [&](int k) { return scene.PathPoint(d.halfSpan, d.right.points[k].x, d.right.points[k].y); };

  w.View().SetPosition(3);
  QImage frame = w.View().Capture();
  ASSERT_FALSE(frame.isNull());
  using Test = bool (*)(QColor);
  const Test expected[] = {Red, Yellow, Red};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_TRUE(Near(frame, Pixel(w.View(), Middle(left(k - 1), left(k))), expected[k - 1])) << "left segment " << k;
    EXPECT_TRUE(Near(frame, Pixel(w.View(), Middle(right(k - 1), right(k))), expected[k - 1])) << "right " << k;
  }

  // Position 0: no segment anywhere, only the wire between the first points.
  w.View().SetPosition(0);
  frame = w.View().Capture();
  for (int k = 1; k <= 3; ++k)
    EXPECT_FALSE(Near(frame, Pixel(w.View(), Middle(left(k - 1), left(k))), Drawn)) << "segment " << k;
  EXPECT_TRUE(Near(frame, Pixel(w.View(), Middle(left(0), right(0))), Drawn)) << "the wire";
}

TEST_F(SceneTest, CutSceneWireIsATubeOnlyWhenTheDataAsksForOne) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  for (int display : {0, 1}) {
    CSimData4 job = KindsJob();
    job.wireDisplay = display;
    job.tubeSides = 16;
    job.tubeRadius = 8;  // 0.16 scene units, some ten pixels here
    const std::string file = dir.File("tube" + std::to_string(display) + ".vrs4");
    ASSERT_TRUE(job.Save(file));
    CPralto4App app(dir.File("Pralto4.INI"));
    sim::CSimWindow& w = app.Window();
    ASSERT_NO_FATAL_FAILURE(Show(w));
    app.Start({file});
    for (int id :
         {CPralto4App::kMaterialBlock, CPralto4App::kCuttingSurface, CPralto4App::kAxis, CPralto4App::kCncAreas})
      w.View().Toggle(id);
    w.View().SetPosition(2);
    const QImage frame = w.View().Capture();
    const CSimData4& d = app.Document().data;
    const CCutScene& scene = app.Scene().Scene();
    const sim::SceneVec middle = Middle(scene.PathPoint(-d.halfSpan, d.left.points[2].x, d.left.points[2].y),
                                        scene.PathPoint(d.halfSpan, d.right.points[2].x, d.right.points[2].y));
    const QPoint centre = Pixel(w.View(), middle);
    EXPECT_TRUE(Near(frame, centre, Drawn)) << display;
    // Five pixels off the axis only the tube shows.
    const QColor off = frame.pixelColor(centre + QPoint(0, 5));
    EXPECT_EQ(Black(off), display == 0) << display << ": " << off.name().toStdString();
  }
}

TEST_F(SceneTest, CutSceneMovesUnderTheMouseAndGoesToTheEndOnASizeChange) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  const std::string file = dir.File("kinds.vrs4");
  ASSERT_TRUE(KindsJob().Save(file));
  CPralto4App app(dir.File("Pralto4.INI"));
  sim::CSimWindow& w = app.Window();
  ASSERT_NO_FATAL_FAILURE(Show(w));
  app.Start({file});
  w.View().Capture();
  EXPECT_TRUE(w.DeviceStatistics().startsWith(" OpenGL ")) << w.DeviceStatistics().toStdString();

  // A right drag to the right and down moves the scene the same way on the screen.
  const CSimData4& d = app.Document().data;
  const sim::SceneVec corner = app.Scene().Scene().PathPoint(-d.halfSpan, d.left.points[1].x, d.left.points[1].y);
  const QPoint before = Pixel(w.View(), corner);
  sim::CSimSceneView& gl = *w.View().SceneView();
  auto send = [&gl](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, at, gl.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&gl, &e);
  };
  send(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
  send(QEvent::MouseMove, {160, 130}, Qt::NoButton, Qt::RightButton);
  send(QEvent::MouseButtonRelease, {160, 130}, Qt::RightButton, Qt::NoButton);
  const QImage frame = w.View().Capture();
  const QPoint after = Pixel(w.View(), corner);
  EXPECT_GT(after.x(), before.x() + 5);
  EXPECT_GT(after.y(), before.y() + 2);
  EXPECT_TRUE(Near(frame, after, Drawn));

  // A new size shows the whole cut; the move stays.
  w.View().SetPosition(1);
  w.resize(520, 420);
  QCoreApplication::processEvents();
  w.View().Capture();
  EXPECT_EQ(w.View().Playback().position, 3);
  EXPECT_EQ(Pixel(w.View(), corner).x() > before.x(), true);
}

TEST_F(SceneTest, CutSceneBlockTakesANewColourAndStaysSeeThrough) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  const std::string file = dir.File("kinds.vrs4");
  ASSERT_TRUE(KindsJob().Save(file));
  CPralto4App app(dir.File("Pralto4.INI"));
  sim::CSimWindow& w = app.Window();
  ASSERT_NO_FATAL_FAILURE(Show(w));
  app.Start({file});
  for (int id : {CPralto4App::kCuttingPaths, CPralto4App::kCuttingSurface, CPralto4App::kAxis, CPralto4App::kCncAreas})
    w.View().Toggle(id);
  const CSimData4& d = app.Document().data;
  const CCutScene& scene = app.Scene().Scene();
  // The middle of the block's top, seen from above.
  const sim::SceneVec top{static_cast<float>(scene.SceneScale() * d.sceneOffsetX),
                          static_cast<float>(scene.SceneScale() * (d.offsetX + d.blockLength / 2.0 + d.sceneOffsetY)),
                          static_cast<float>(-scene.SceneScale() * (d.offsetY + d.baseHeight + d.blockHeight))};
  w.View().Capture();
  const QPoint at = Pixel(w.View(), top);
  const QColor yellow = w.View().Capture().pixelColor(at);
  EXPECT_GT(yellow.red(), 40);
  EXPECT_GT(yellow.green(), 40);
  EXPECT_LT(yellow.blue(), 16);
  w.View().Colours().block = 0x0000FF;
  w.View().BlockColourChanged();
  const QColor blue = w.View().Capture().pixelColor(at);
  EXPECT_GT(blue.blue(), 40);
  EXPECT_LT(blue.red(), 16);
  // Still blended over the black background: far from full blue.
  EXPECT_LT(blue.blue(), 250);
}

// A 20 x 20 grid over the stock, 10 high, with a through hole over the middle 8
// x 8 cells.
CSimData3 HoleJob() {
  CSimData3 d;
  d.blockWidth = 100;
  d.blockLength = 100;
  d.blockThickness = 10;
  d.offsetX = -50;
  d.offsetY = -50;
  for (int i = 0; i < 3; ++i) {
    d.points.AddXYZ(20.0 * i, 10, 11);
    d.stops.push_back(i);
  }
  d.grid.columns = d.grid.rows = 20;
  d.grid.left = d.grid.bottom = 2.5;
  d.grid.right = d.grid.top = 97.5;
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 20; ++c) d.grid.heights.push_back(c >= 6 && c < 14 && r >= 6 && r < 14 ? 0.0f : 10.0f);
  return d;
}

TEST_F(SceneTest, MillSceneShowsTheMachinedStockAtTheLastStopAndCoarsensWhenRefused) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  const std::string file = dir.File("hole.prl");
  ASSERT_TRUE(HoleJob().Save(file));
  CPraltoApp app(dir.File("Pralto.INI"), "PraltoSceneTestNoBlock");
  sim::CSimWindow& w = app.Window();
  ASSERT_NO_FATAL_FAILURE(Show(w));
  // The graphics side takes no surface at full resolution, only with columns
  // two at a time.
  const size_t full = (20 + 2) * (20 + 2) * 2 * 3 * CMillScene::kSurfaceVertexBytes;
  app.Scene().Scene().SetSurfaceBudget([full](size_t bytes) { return bytes < full; });
  ASSERT_TRUE(w.OpenDocument(file));
  ASSERT_EQ(ui.Texts().size(), 1u);
  EXPECT_NE(ui.Texts()[0].find("decreased by a 1.41 factor"), std::string::npos) << ui.Texts()[0];
  w.View().Toggle(CPraltoApp::kPaths);
  w.View().Toggle(CPraltoApp::kAxis);

  CMillScene& scene = app.Scene().Scene();
  const QPoint hole = Pixel(w.View(), scene.ScenePoint(50, 50, 10));
  const QPoint rim = Pixel(w.View(), scene.ScenePoint(12, 50, 10));
  w.View().SetPosition(2);
  QImage frame = w.View().Capture();
  EXPECT_TRUE(Black(frame.pixelColor(hole))) << frame.pixelColor(hole).name().toStdString();
  EXPECT_FALSE(Black(frame.pixelColor(rim)));
  EXPECT_GT(frame.pixelColor(rim).red(), 40);  // the yellow block colour, shaded
  EXPECT_LT(frame.pixelColor(rim).blue(), 16);

  // One stop earlier the stock is still whole.
  w.View().SetPosition(1);
  frame = w.View().Capture();
  EXPECT_FALSE(Black(frame.pixelColor(hole))) << frame.pixelColor(hole).name().toStdString();

  // A new size keeps the stop and reports the coarsening no second time.
  w.resize(520, 420);
  QCoreApplication::processEvents();
  w.View().Capture();
  EXPECT_EQ(w.View().Playback().position, 1);
  EXPECT_EQ(ui.Texts().size(), 1u);
}

}  // namespace

// The foam job of the job tests, written as ".vrs4" by a sender of the test's
// own (the system hands the cutting simulator G-code), played in Pralto4.
namespace {

class FoamJobInPralto4 : public foam_test::TwoBlockJob {
 protected:
  void SetUp() override {
    preview3d::gl::ResetSessionForTests();
    if (!preview3d::gl::Ensure3D()) GTEST_SKIP() << "no OpenGL here: " << preview3d::gl::CheckOpenGL().reason;
    TwoBlockJob::SetUp();
  }
  void TearDown() override { preview3d::gl::ResetSessionForTests(); }

  // Both carriages' machine paths of the blocks in cutting order; the speed
  // of a point (0, 1, fast 2) gives its kind.
  CSimData4 Send() const {
    const CProjectFoamValues& f = project->FoamValues;
    CSimData4 d;
    d.blockWidth = static_cast<float>(f.DistanzaCarrelliMM - f.DLeftMM - f.DRightMM);
    d.blockLength = static_cast<float>(f.FoamSizeYMM);
    d.blockHeight = static_cast<float>(f.FoamSizeZMM);
    d.offsetX = static_cast<float>(f.OXMM);
    d.offsetY = static_cast<float>(f.OYMM);
    d.leftDistance = static_cast<float>(f.DLeftMM);
    d.rightDistance = static_cast<float>(f.DRightMM);
    d.cncTravelX = static_cast<float>(f.MaxXCarrelloMM);
    d.cncTravelY = static_cast<float>(f.MaxYCarrelloMM);
    // The wire as a line: a tube of half a millimetre is thinner than a pixel here.
    d.wireDisplay = 0;
    for (int index : project->FoamJob.IndiciBlocchiToCut) {
      const CBlocco& block = *project->BlocchiToCut.GetAt(index);
      for (int s = 0; s < 2; ++s) {
        const CPointArray& path = block.MachinePath[static_cast<size_t>(s)];
        for (int i = 0; i < path.GetSize(); ++i) {
          const CPoint2D& p = *path.GetAt(i);
          (s == 0 ? d.left : d.right).points.push_back({p.x, p.y, static_cast<uint8_t>(std::clamp(p.tag, 0, 2))});
        }
      }
    }
    return d;
  }
};

TEST_F(FoamJobInPralto4, PlaysToTheEndWithTheWireBetweenTheJobsCarriagePoints) {
  const std::string file = env.dir.File("job.vrs4");
  const CSimData4 sent = Send();
  ASSERT_EQ(sent.left.GetSize(), 22);
  ASSERT_TRUE(sent.Save(file));

  CPralto4App app(env.dir.File("Pralto4.INI"));
  sim::CSimWindow& w = app.Window();
  w.resize(480, 400);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_NE(w.View().SceneView(), nullptr);
  app.Start({file});
  ASSERT_TRUE(app.Document().data.IsLoaded());
  EXPECT_EQ(w.View().Playback().position, 21);
  EXPECT_TRUE(env.ui.messages.empty());
  for (int id : {CPralto4App::kMaterialBlock, CPralto4App::kCuttingSurface, CPralto4App::kAxis, CPralto4App::kCncAreas})
    w.View().Toggle(id);

  w.Action(static_cast<int>(sim::PlaybackCommand::ToBegin))->trigger();
  w.Action(static_cast<int>(sim::PlaybackCommand::Start))->trigger();
  ASSERT_TRUE(w.View().TimerRunning());
  const CSimData4& d = app.Document().data;
  const CCutScene& scene = app.Scene().Scene();
  for (int p = 1; p <= 21; ++p) {
    w.View().Tick();
    ASSERT_EQ(w.View().Playback().position, p);
    if (p % 5 != 0) continue;
    const QImage frame = w.View().Capture();
    // The wire stands between the job's two carriage points of this position.
    const CPoint2D& l = *project->BlocchiToCut.GetAt(p < 11 ? 1 : 0)->MachinePath[0].GetAt(p % 11);
    const CPoint2D& r = *project->BlocchiToCut.GetAt(p < 11 ? 1 : 0)->MachinePath[1].GetAt(p % 11);
    const sim::SceneVec a = scene.PathPoint(-d.halfSpan, l.x, l.y), b = scene.PathPoint(d.halfSpan, r.x, r.y);
    for (double t : {0.3, 0.5, 0.7}) {
      const sim::SceneVec on{static_cast<float>(a.x + t * (b.x - a.x)), static_cast<float>(a.y + t * (b.y - a.y)),
                             static_cast<float>(a.z + t * (b.z - a.z))};
      EXPECT_TRUE(Near(frame, Pixel(w.View(), on), Drawn)) << "position " << p << " at " << t;
    }
  }
  // At the end the timer keeps running and the position stays.
  w.View().Tick();
  EXPECT_EQ(w.View().Playback().position, 21);
}

}  // namespace
