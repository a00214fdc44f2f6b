#include "simulators/shell/data/playback.h"

#include <algorithm>
#include <cstdlib>

#include "platform/settings_file.h"

namespace sim {

bool CPlaybackState::IsEnabled(PlaybackCommand command, int count) const {
  switch (command) {
    case PlaybackCommand::Start: return !running || step < 0;
    case PlaybackCommand::Stop: return running;
    case PlaybackCommand::RunBack: return !running || step > 0;
    case PlaybackCommand::Slow:
    case PlaybackCommand::Fast: return true;
    case PlaybackCommand::ToBegin:
    case PlaybackCommand::StepBack: return position > 0;
    case PlaybackCommand::ToEnd:
    case PlaybackCommand::StepForward: return position < count - 1;
  }
  return false;
}

PlaybackEffect CPlaybackState::Apply(PlaybackCommand command, int count) {
  PlaybackEffect effect;
  const int last = std::max(count - 1, 0);
  auto restart = [&] {
    running = true;
    effect.timer = TimerAction::Restart;
  };
  auto stop = [&] {
    running = false;
    effect.timer = TimerAction::Stop;
  };
  switch (command) {
    case PlaybackCommand::Start:
      step = std::abs(step);
      effect.pathsOn = true;
      restart();
      break;
    case PlaybackCommand::Stop: stop(); break;
    case PlaybackCommand::RunBack:
      if (!running) restart();
      step = -std::abs(step);
      effect.pathsOn = true;
      break;
    case PlaybackCommand::Slow:
      if (step < 2) {
        interval = std::min(interval * 2, kMaxInterval);
        restart();
      } else {
        step /= 2;
      }
      break;
    case PlaybackCommand::Fast:
      if (interval > 10) {
        interval /= 2;
        restart();
      } else {
        step = std::clamp(step * 2, -kMaxStep, kMaxStep);
      }
      break;
    case PlaybackCommand::ToBegin:
      position = 0;
      effect.pathsOn = true;
      break;
    case PlaybackCommand::ToEnd:
      position = last;
      effect.pathsOn = true;
      break;
    case PlaybackCommand::StepBack:
      stop();
      position = std::max(position - 1, 0);
      effect.pathsOn = true;
      break;
    case PlaybackCommand::StepForward:
      stop();
      position = std::min(position + 1, last);
      effect.pathsOn = true;
      break;
  }
  return effect;
}

void CPlaybackState::Tick(int count) {
  const int64_t next = int64_t{position} + step;
  position = static_cast<int>(std::max<int64_t>(std::min<int64_t>(next, count - 1), 0));
}

void CPlaybackState::Clamp(int count) { position = std::clamp(position, 0, std::max(count - 1, 0)); }

void SimColours::Load(const std::string& iniPath) {
  CSettingsFile file(iniPath);
  background = file.GetInt("Options", "RGBSfondo", background) & 0xFFFFFF;
  block = file.GetInt("Options", "RGBBlock", block) & 0xFFFFFF;
}

bool SimColours::Save(const std::string& iniPath) const {
  CSettingsFile file(iniPath);
  return file.WriteInt("Options", "RGBSfondo", background) && file.WriteInt("Options", "RGBBlock", block);
}

}  // namespace sim
