/*
 * Converts a panel's sweep angles between radians and the sign-reversed degrees of the fields, and
 * sends a chosen line's angle to the matching panel setter. The host supplies the panels and
 * editing modes, then records and redraws the result.
 */
#include "wing_editors/sweep_wizard_logic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace wing_editors {

namespace {
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// Steeper lines would put the tip edge nearly at infinity.
constexpr double kMaxSweep = 85.0 / kDegreesPerRadian;
}  // namespace

std::array<double, 4> SweepAngles(const CPannello& p) {
  return {p.GetLESweepAngle(), p.GetQuarterChordSweepAngle(), p.GetHalfChordSweepAngle(), p.GetTESweepAngle()};
}

// An angle of -0.5236 radians is shown as 30.
double SweepFieldValue(double angle) { return -angle * kDegreesPerRadian; }

double SweepAngleFromField(double value) {
  // Checked first because clamp would let NaN through.
  if (!std::isfinite(value)) return 0.0;
  // A typed 89 becomes -85 degrees, in radians.
  return std::clamp(-value / kDegreesPerRadian, -kMaxSweep, kMaxSweep);
}

const std::vector<platform::FieldRange>& SweepWizardRanges() {
  // A sweep means something within a quarter turn either way.
  constexpr platform::ValueRange kSweepFieldRange{-90.0, 90.0, std::numeric_limits<double>::infinity()};
  static const std::vector<platform::FieldRange> ranges = {
      {1748, kSweepFieldRange}, {1749, kSweepFieldRange}, {1750, kSweepFieldRange}, {1751, kSweepFieldRange}};
  return ranges;
}

bool ApplySweepLine(SweepWizardHost& host, int panel, SweepLine line, double angle) {
  CPannelli& panels = host.Panels();
  const TipEditMode mode = host.ApplyMode();
  const bool shift = host.ShiftFollowing();
  // Stays 0 when the setter refuses, so no undo step is recorded.
  int done = 0;
  switch (line) {
    // The edge setters also take the tip edit mode; the chord line setters do not.
    case SweepLine::LeadingEdge: done = panels.SetLESweep(panel, angle, mode, shift); break;
    case SweepLine::QuarterChord: done = panels.SetQuarterChordSweep(panel, angle, shift); break;
    case SweepLine::HalfChord: done = panels.SetHalfChordSweep(panel, angle, shift); break;
    case SweepLine::TrailingEdge: done = panels.SetTESweep(panel, angle, mode, shift); break;
  }
  if (done) host.RecordPanelsChange();
  host.Refresh(panel);
  return done != 0;
}

}  // namespace wing_editors
