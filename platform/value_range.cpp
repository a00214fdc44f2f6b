/*
 * Sorts a number into refused, unusual or fitting; both limits themselves still pass, and NaN or
 * infinity is refused.
 */
#include "platform/value_range.h"

#include <cmath>

namespace platform {

RangeVerdict CheckRange(double value, const ValueRange& range) {
  if (!std::isfinite(value) || value < range.min || value > range.max) return RangeVerdict::Refused;
  return value > range.unusualAbove ? RangeVerdict::Unusual : RangeVerdict::Fits;
}

}  // namespace platform
