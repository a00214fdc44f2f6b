#pragma once
// The entries the spars page calls: the spar settings dialog and the spar
// wizards. The page's preview flags go into the dialog and come back on OK;
// the page applies all spars and checks the wizards afterwards either way.

#include <functional>

#include "wing/preview_options.h"
#include "wing_editors/ui/element_preview_dialog.h"

class CProgetto;
class QDialog;
class QWidget;

namespace wing_editors {

// sparIndex -1: "Add new generic Element". True when the dialog ended with OK.
bool EditSpar(CProgetto& project, int sparIndex, PreviewOptionFlags& pageFlags, QWidget* parent);
// wizardType: the wizard's Tipo 1..4 (the page's wizard row + 1 for a new
// one); wizardIndex -1 for a new wizard. A panels joiner needs two body
// panels: with fewer the user is told so and no dialog opens.
bool RunSparWizard(CProgetto& project, int wizardType, int wizardIndex, PreviewOptionFlags& pageFlags,
                   QWidget* parent);

// How the entries run their dialogs: the element editors' one runner.
DialogRunner& SparEditorRunner();

}  // namespace wing_editors
