#pragma once
// A viewer host for the editors' logic tests: no window, the beeps recorded.

#include <vector>

#include "wing_editors/child_cad_viewer.h"

struct QuietHost : wing_editors::ViewerHost {
  void RepaintNow() override {}
  double NowSeconds() const override { return 0.0; }
  void Beep(int frequency, int) override { beeps.push_back(frequency); }
  std::vector<int> beeps;
};
