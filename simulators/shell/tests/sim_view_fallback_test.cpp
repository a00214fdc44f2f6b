/*
 * Runs the playback view where no OpenGL scene view can be had. A counting scene stands behind two
 * views made one after the other, so the test can tell what happens once per view (the rebuild)
 * from what happens once per session (the warning).
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/command_ids.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "preview3d/ui/gl_view.h"
#include "simulators/shell/sim_view.h"

namespace cid = platform::command_id;

namespace {

// A scene with nothing in it that counts what the view asks of it.
class CountingScene : public sim::SimScene {
 public:
  int rebuilds = 0;
  int PlaybackCount() const override { return 3; }
  void Rebuild(const sim::SimColours&) override { ++rebuilds; }
  void BlockColourChanged(int32_t) override {}
  bool Resized() override { return false; }
  sim::SceneFrame Frame(int, const std::map<int, bool>&, const sim::SimColours&) override { return {}; }
  const sim::SceneBuffer* Buffer(sim::SceneBufferId) const override { return nullptr; }
  uint64_t BufferVersion(sim::SceneBufferId) const override { return 0; }
  sim::SceneCamera Camera() const override { return {}; }
  sim::SceneLight Light() const override { return {}; }
};

TEST(SimViewWithoutOpenGL, WarnsOnceAndShowsItsBackgroundWhilePlaybackWorks) {
  // The warning is session state: a session that had already warned would leave ui.Texts() empty
  // below.
  preview3d::gl::ResetSessionForTests();
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  CountingScene scene;
  for (int round = 0; round < 2; ++round) {
    sim::CSimView view(scene, {}, cid::kSimCuttingPaths, dir.File("Sim.INI"));
    EXPECT_EQ(view.SceneView(), nullptr);
    view.Colours().background = 0x204060;
    view.resize(40, 30);
    const QImage shot = view.Capture();
    ASSERT_FALSE(shot.isNull());
    // Colours are 0xRRGGBB, so 0x204060 is red 0x20, green 0x40, blue 0x60.
    EXPECT_EQ(shot.pixelColor(20, 15), QColor(0x20, 0x40, 0x60));
    view.SceneChanged();
    view.SetPosition(7);
    // Three playback positions run from 0 to 2, so 7 is held at 2.
    EXPECT_EQ(view.Playback().position, 2);
  }
  // One rebuild for each of the two views.
  EXPECT_EQ(scene.rebuilds, 2);
  ASSERT_EQ(ui.Texts().size(), 1u);
  EXPECT_NE(ui.Texts()[0].find("3D views are switched off"), std::string::npos);
  preview3d::gl::ResetSessionForTests();
}

}  // namespace
