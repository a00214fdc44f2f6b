#pragma once
// What a numeric field may take, given by the page logic that owns the field
// and checked by the field when typing ends.

#include <limits>
#include <vector>

namespace platform {

// In the value's own unit (millimetres for lengths): a typed value outside
// [min, max] is refused; one above unusualAbove is possible but asked about.
struct ValueRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  double unusualAbove = std::numeric_limits<double>::infinity();
};

// The range of the control with that id.
struct FieldRange {
  int id;
  ValueRange range;
};

enum class RangeVerdict { Fits, Refused, Unusual };
RangeVerdict CheckRange(double value, const ValueRange& range);

}  // namespace platform
