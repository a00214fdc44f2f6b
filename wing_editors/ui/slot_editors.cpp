/*
 * Builds the slot wizard first, asks it whether type and index were usable, and runs it with the
 * page's flags only then.
 */
#include "wing_editors/ui/slot_editors.h"

#include "wing_editors/ui/slot_wizard_dialogs.h"

namespace wing_editors {

bool RunSlotWizard(CProgetto& project, int slotType, int slotIndex, PreviewOptionFlags& pageFlags, QWidget* parent) {
  if (slotIndex < -1) return false;
  CDialAileronSlotBase dialog(project, slotType, slotIndex, parent);
  if (!dialog.HasVariant() || !dialog.Session().Valid()) return false;
  return RunElementEditor(dialog, pageFlags);
}

}  // namespace wing_editors
