#pragma once
// The sweep angle wizard's logic: a panel's four sweep angles, the field
// form of an angle, and applying one line's angle through the page that
// opened the wizard.

#include <array>
#include <vector>

#include "platform/value_range.h"

#include "wing/wing_panel.h"

namespace wing_editors {

enum class SweepLine { LeadingEdge = 0, QuarterChord = 1, HalfChord = 2, TrailingEdge = 3 };

// What the wing plan page gives the wizard: its panels, how it applies panel
// settings, its undo history and its redraw.
class SweepWizardHost {
 public:
  virtual ~SweepWizardHost() = default;
  virtual CPannelli& Panels() = 0;
  virtual TipEditMode ApplyMode() const = 0;
  virtual bool ShiftFollowing() const = 0;
  // An undo step of the panels and the page marked changed.
  virtual void RecordPanelsChange() = 0;
  // The wing plan layer with the panel, the preview and the panel list.
  virtual void Refresh(int panel) = 0;
  virtual bool CanUndo() const = 0;
  virtual bool CanRedo() const = 0;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
};

// Radians, in the order of SweepLine.
std::array<double, 4> SweepAngles(const CPannello& panel);
// Shown in degrees with the opposite sign: a positive value sweeps back.
double SweepFieldValue(double angle);
// The typed value as an angle, at most 85 degrees either way.
double SweepAngleFromField(double value);
// What the four angle fields (degrees) may be typed as; within that an angle
// is still kept to 85 degrees.
const std::vector<platform::FieldRange>& SweepWizardRanges();
// Moves the panel's tip so the line gets the angle; on success the host
// records the change. The host refreshes in every case. False when refused.
bool ApplySweepLine(SweepWizardHost& host, int panel, SweepLine line, double angle);

}  // namespace wing_editors
