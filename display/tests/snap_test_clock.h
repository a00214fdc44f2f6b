#pragma once
// A clock the snap tests move by hand.

#include "display/snap_markers.h"

namespace display::testing {

class ManualSnapClock final : public SnapClock {
 public:
  int64_t Seconds() const override { return seconds; }
  uint32_t TickMilliseconds() const override { return ticks; }
  void AdvanceMs(uint32_t ms) {
    ticks += ms;
    seconds = base + ticks / 1000;
  }
  int64_t base = 1'000'000;
  int64_t seconds = 1'000'000;
  uint32_t ticks = 1;  // 0 means "not timing" to the acquisition code
};

}  // namespace display::testing
