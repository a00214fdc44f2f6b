#include "drawing_window/child_frame.h"

#include <algorithm>

#include "app/units_table.h"
#include "drawing/cad_drawing.h"
#include "drawing/current_units.h"
#include "platform/paths.h"

FrameRows ComputeFrameRows(int cy, int frameBorderHeight) {
  FrameRows rows;
  rows.drawingIdeal = std::max(0, cy - 3 * frameBorderHeight - rows.commandIdeal);
  return rows;
}

void cad_window::TakeUnitsOfDrawing(const CCadDrawing& drawing) {
  const CQvxCurves* c = drawing.GetCollection();
  if (!c) return;
  drawing::CurrentUnits units{c->unitFactor, c->unitName, c->unitAbbreviation};
  // Named as the units table names the factor; a table that is not there
  // leaves the drawing's own names, without a word at every activation.
  if (platform::paths::FileExists(UnitsTable::DefaultFileName()))
    UnitsTable().FindByFactor(units.factor, units.name, units.abbreviation);
  drawing::SetCurrentUnits(units);
}
