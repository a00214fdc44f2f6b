#pragma once
// REGION ("Create Region"): the selected closed outlines of a drawing window
// become regions, an outline inside another the hole of it, as one undo step.
// Both drawing windows register it.

#include <memory>

#include "drawing_view/registered_command.h"

namespace drawing_window {

std::unique_ptr<drawing_view::RegisteredCommand> MakeCreateRegionCommand();

// The regions made; what was said goes to the command line.
int CreateRegionsOfSelection(drawing_view::CDrawingCommands& commands);

}  // namespace drawing_window
