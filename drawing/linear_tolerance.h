#pragma once
// The program's current linear tolerance: decides user-scale questions
// (tessellation, arc fitting, region outlines). The active drawing's own
// tolerance replaces it whenever its window becomes active.

namespace drawing {

inline constexpr double kDefaultLinearTolerance = 0.02;

double CurrentLinearTolerance();
void SetCurrentLinearTolerance(double tolerance);

// Restores the previous value at the end of a scope (tests, temporary changes).
class ScopedLinearTolerance {
 public:
  explicit ScopedLinearTolerance(double tolerance) : previous_(CurrentLinearTolerance()) {
    SetCurrentLinearTolerance(tolerance);
  }
  ~ScopedLinearTolerance() { SetCurrentLinearTolerance(previous_); }
  ScopedLinearTolerance(const ScopedLinearTolerance&) = delete;
  ScopedLinearTolerance& operator=(const ScopedLinearTolerance&) = delete;

 private:
  double previous_;
};

}  // namespace drawing
