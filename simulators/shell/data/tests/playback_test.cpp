#include "simulators/shell/data/playback.h"

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"

namespace {

using sim::CPlaybackState;
using sim::PlaybackCommand;
using sim::TimerAction;

TEST(Playback, FastHalvesTheIntervalDownToTenThenDoublesTheStep) {
  CPlaybackState p;
  const int intervals[] = {50, 25, 12, 6, 6, 6, 6};
  const int steps[] = {1, 1, 1, 1, 2, 4, 8};
  for (int i = 0; i < 7; ++i) {
    const auto effect = p.Apply(PlaybackCommand::Fast, 100);
    EXPECT_EQ(p.interval, intervals[i]) << i;
    EXPECT_EQ(p.step, steps[i]) << i;
    // Only a change of the interval starts the timer again.
    EXPECT_EQ(effect.timer, i < 4 ? TimerAction::Restart : TimerAction::None) << i;
  }
  EXPECT_TRUE(p.running);
  // Slow halves the step back to 1, then doubles the interval.
  const int slowSteps[] = {4, 2, 1, 1};
  const int slowIntervals[] = {6, 6, 6, 12};
  for (int i = 0; i < 4; ++i) {
    p.Apply(PlaybackCommand::Slow, 100);
    EXPECT_EQ(p.step, slowSteps[i]) << i;
    EXPECT_EQ(p.interval, slowIntervals[i]) << i;
  }
  // Both ends are bounded however often they are pressed.
  for (int i = 0; i < 100; ++i) p.Apply(PlaybackCommand::Slow, 100);
  EXPECT_EQ(p.interval, CPlaybackState::kMaxInterval);
  CPlaybackState fast;
  for (int i = 0; i < 100; ++i) fast.Apply(PlaybackCommand::Fast, 100);
  EXPECT_EQ(fast.step, CPlaybackState::kMaxStep);
  fast.Tick(100);
  EXPECT_EQ(fast.position, 99);
}

TEST(Playback, CommandsMoveStartAndStopAsTheirMenuSays) {
  CPlaybackState p;
  const int count = 10;
  EXPECT_TRUE(p.IsEnabled(PlaybackCommand::Start, count));
  EXPECT_FALSE(p.IsEnabled(PlaybackCommand::Stop, count));
  EXPECT_FALSE(p.IsEnabled(PlaybackCommand::StepBack, count));
  auto e = p.Apply(PlaybackCommand::Start, count);
  EXPECT_EQ(e.timer, TimerAction::Restart);
  EXPECT_TRUE(e.pathsOn);
  EXPECT_FALSE(p.IsEnabled(PlaybackCommand::Start, count));
  // Run back while running keeps the timer and reverses the step.
  e = p.Apply(PlaybackCommand::RunBack, count);
  EXPECT_EQ(e.timer, TimerAction::None);
  EXPECT_EQ(p.step, -1);
  EXPECT_TRUE(p.IsEnabled(PlaybackCommand::Start, count));
  EXPECT_FALSE(p.IsEnabled(PlaybackCommand::RunBack, count));
  // Ticks stop at either end with the timer still running.
  p.step = 4;
  for (int i = 0; i < 5; ++i) p.Tick(count);
  EXPECT_EQ(p.position, 9);
  EXPECT_TRUE(p.running);
  EXPECT_FALSE(p.IsEnabled(PlaybackCommand::StepForward, count));
  EXPECT_FALSE(p.IsEnabled(PlaybackCommand::ToEnd, count));
  // Stepping stops a running playback.
  e = p.Apply(PlaybackCommand::StepBack, count);
  EXPECT_EQ(e.timer, TimerAction::Stop);
  EXPECT_FALSE(p.running);
  EXPECT_EQ(p.position, 8);
  p.Apply(PlaybackCommand::ToBegin, count);
  EXPECT_EQ(p.position, 0);
  p.Apply(PlaybackCommand::ToEnd, count);
  EXPECT_EQ(p.position, 9);
  // A shorter document brings the position back; an empty one ends at 0.
  p.Clamp(4);
  EXPECT_EQ(p.position, 3);
  for (auto c : {PlaybackCommand::ToEnd, PlaybackCommand::StepForward}) {
    p.Apply(c, 0);
    EXPECT_EQ(p.position, 0);
  }
  p.Tick(0);
  EXPECT_EQ(p.position, 0);
}

TEST(SimColours, SurviveARestartThroughTheSettingsFile) {
  platform::testing::TempDir dir;
  const std::string ini = dir.File("Pralto4.INI");
  sim::SimColours defaults;
  defaults.Load(ini);
  EXPECT_EQ(defaults.background, 0);
  EXPECT_EQ(defaults.block, 16776960);
  sim::SimColours chosen;
  chosen.background = 0xFF0000;
  ASSERT_TRUE(chosen.Save(ini));
  EXPECT_NE(dir.Read("Pralto4.INI").find("RGBSfondo=16711680"), std::string::npos) << dir.Read("Pralto4.INI");
  sim::SimColours back;
  back.Load(ini);
  EXPECT_EQ(back.background, 0xFF0000);
}

}  // namespace
