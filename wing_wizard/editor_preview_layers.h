#pragma once
// Hands the element editors (the slot, spar and spar wizard dialogs) the
// project wizard's layer drawers for their planform previews.

namespace wing_wizard {

void InstallEditorPreviewLayers();

}  // namespace wing_wizard
