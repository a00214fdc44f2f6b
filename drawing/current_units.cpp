#include "drawing/current_units.h"

#include <cmath>
#include <mutex>

namespace drawing {
namespace {
// The backup worker may open drawings while the interface thread switches windows.
std::mutex g_unitsMutex;
CurrentUnits g_units;
}  // namespace

CurrentUnits GetCurrentUnits() {
  const std::lock_guard lock(g_unitsMutex);
  return g_units;
}

double CurrentUnitFactor() { return GetCurrentUnits().factor; }

void SetCurrentUnits(const CurrentUnits& units) {
  if (!std::isfinite(units.factor) || !(units.factor > 0)) return;
  const std::lock_guard lock(g_unitsMutex);
  g_units = units;
}

}  // namespace drawing
