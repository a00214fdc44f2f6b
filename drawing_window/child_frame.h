#pragma once
// What the CAD and CAM child frames share.

class CCadDrawing;

namespace cad_window {
// The drawing window in front passes its drawing's unit on as the program's
// current one, named as the units table names that unit.
void TakeUnitsOfDrawing(const CCadDrawing& drawing);
}  // namespace cad_window

// Heights of the two rows of a child frame's client area of height cy.
struct FrameRows {
  int drawingIdeal = 0, drawingMinimum = 10;
  int commandIdeal = 60, commandMinimum = 0;
};
FrameRows ComputeFrameRows(int cy, int frameBorderHeight);
