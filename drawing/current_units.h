#pragma once
// The program's current unit: the unit of the drawing whose window was
// last in front (millimetres until one was). A drawing that brings no unit
// of its own, such as a DXF file opened afresh, takes it.

#include <string>

namespace drawing {

struct CurrentUnits {
  double factor = 1.0;  // millimetres per drawing unit; 25.4 for inches
  std::string name = "millimeter";
  std::string abbreviation = "mm";
};

CurrentUnits GetCurrentUnits();
double CurrentUnitFactor();
// A factor that is not positive and finite leaves the current unit as it was.
void SetCurrentUnits(const CurrentUnits& units);

// Restores the previous unit at the end of a scope (tests).
class ScopedCurrentUnits {
 public:
  explicit ScopedCurrentUnits(const CurrentUnits& units) : previous_(GetCurrentUnits()) { SetCurrentUnits(units); }
  ~ScopedCurrentUnits() { SetCurrentUnits(previous_); }
  ScopedCurrentUnits(const ScopedCurrentUnits&) = delete;
  ScopedCurrentUnits& operator=(const ScopedCurrentUnits&) = delete;

 private:
  CurrentUnits previous_;
};

}  // namespace drawing
