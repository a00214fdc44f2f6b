#pragma once
// The entry the aileron slots page calls to add or modify a slot. The page's
// preview flags go into the wizard and come back on OK; the page applies all
// slots afterwards either way (a cancelled wizard leaves the slot list as it
// was, but the stations still show its last preview until then).

#include "wing/preview_options.h"

class CProgetto;
class QWidget;

namespace wing_editors {

// slotType: the wizard's type 1..8 (the page's wizard row + 1) for a new
// slot (slotIndex -1); an existing slot opens in the wizard of its own
// type. False (no dialog) for a type or index off the list; else true when
// the wizard ended with OK. Runs through ElementEditorRunner().
bool RunSlotWizard(CProgetto& project, int slotType, int slotIndex, PreviewOptionFlags& pageFlags, QWidget* parent);

}  // namespace wing_editors
