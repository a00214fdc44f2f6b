#pragma once
// The playback of a simulator's view: where it stands, how fast it moves and
// which commands it allows; and the two colours the view keeps in its
// settings file. The view owns the timer; this says what the timer must do.

#include <cstdint>
#include <string>

#include "platform/command_ids.h"

namespace sim {

// The numbers are the commands' menu and toolbar ids.
enum class PlaybackCommand : int {
  Start = platform::command_id::kPlaybackStart,
  Stop = platform::command_id::kPlaybackStop,
  Slow = platform::command_id::kPlaybackSlow,
  Fast = platform::command_id::kPlaybackFast,
  ToBegin = platform::command_id::kPlaybackToBegin,
  ToEnd = platform::command_id::kPlaybackToEnd,
  StepForward = platform::command_id::kPlaybackStepForward,
  StepBack = platform::command_id::kPlaybackStepBack,
  RunBack = platform::command_id::kPlaybackRunBack,
};

enum class TimerAction { None, Stop, Restart };

struct PlaybackEffect {
  TimerAction timer = TimerAction::None;
  // The path display comes on with the commands that move along the path.
  bool pathsOn = false;
};

class CPlaybackState {
 public:
  // Bounds that keep repeated Slow and Fast within a usable range (a timer
  // period of a minute at most, a step no longer than the int range allows).
  static constexpr int kMaxInterval = 60'000;
  static constexpr int kMaxStep = 1 << 24;
  static constexpr int kInitialInterval = 100;

  int interval = kInitialInterval;  // timer period, milliseconds
  int step = 1;                     // positions per tick; negative runs back
  int position = 0;
  bool running = false;

  // count: the playback count of the document (points or stops).
  bool IsEnabled(PlaybackCommand command, int count) const;
  PlaybackEffect Apply(PlaybackCommand command, int count);
  // One timer tick; the timer keeps running at either end.
  void Tick(int count);
  // Brings the position back into 0 .. count - 1 (a new document may be shorter).
  void Clamp(int count);
};

// Colours as 0x00RRGGBB.
struct SimColours {
  static constexpr int32_t kDefaultBackground = 0x000000;
  static constexpr int32_t kDefaultBlock = 0xFFFF00;
  static constexpr int32_t kPrintBackground = 0xFFFFFF;

  int32_t background = kDefaultBackground;
  int32_t block = kDefaultBlock;

  // Section "Options", keys "RGBSfondo" and "RGBBlock"; missing keys keep the defaults.
  void Load(const std::string& iniPath);
  bool Save(const std::string& iniPath) const;
};

}  // namespace sim
