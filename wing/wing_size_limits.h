#pragma once
// The largest model wing the program plans for: typed sizes are held
// against it.

namespace wing_limits {

// A half-wing beyond 10 m or a chord beyond 5 m is cut by no foam machine;
// beyond 4 m and 1 m they are unusual.
inline constexpr double kMaxWingLengthMM = 10000.0, kUsualWingLengthMM = 4000.0;
inline constexpr double kMaxWingChordMM = 5000.0, kUsualWingChordMM = 1000.0;

}  // namespace wing_limits
