/*
 * Opens the spar dialogs for the spars page. Each entry builds its dialog, gives up with false if
 * the dialog's session is not valid, and otherwise returns what RunElementEditor makes of the
 * dialog and the page's flags. For a panels joiner the number of body panels is checked before
 * that.
 */
#include "wing_editors/ui/spar_editors.h"

#include <memory>

#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing/wing_panel.h"
#include "wing_editors/ui/spar_dialog.h"
#include "wing_editors/ui/spar_wizard_dialogs.h"
#include "wing_geometry/spar_wizards.h"

namespace wing_editors {

DialogRunner& SparEditorRunner() { return ElementEditorRunner(); }

bool EditSpar(CProgetto& project, int sparIndex, PreviewOptionFlags& pageFlags, QWidget* parent) {
  CDialSingleSpar dialog(project, sparIndex, parent);
  if (!dialog.Session().Valid()) return false;
  return RunElementEditor(dialog, pageFlags);
}

bool RunSparWizard(CProgetto& project, int wizardType, int wizardIndex, PreviewOptionFlags& pageFlags,
                   QWidget* parent) {
  const auto type = static_cast<SparWizardType>(wizardType);
  // The index counts from zero, so a value below 1 means at most one body panel and no joint to
  // bridge.
  if (type == SparWizardType::PanelsJoiner && project.Pannelli.LastBodyPanelIndex() < 1) {
    platform::MessageRequest m;
    m.kind = platform::MessageKind::Information;
    m.text = platform::LoadText(platform::text_id::kSingleRibbedPanel);
    platform::UI().ShowMessage(m);
    return false;
  }
  std::unique_ptr<CDialSparWizardBase> dialog;
  switch (type) {
    case SparWizardType::DBox: dialog = std::make_unique<CDialSparWizard1>(project, wizardIndex, parent); break;
    case SparWizardType::Aligned: dialog = std::make_unique<CDialSparWizard3>(project, wizardIndex, parent); break;
    case SparWizardType::HalfWingsJoiner:
      dialog = std::make_unique<CDialSparWizard4>(project, wizardIndex, parent);
      break;
    case SparWizardType::PanelsJoiner:
      dialog = std::make_unique<CDialSparWizard5>(project, wizardIndex, parent);
      break;
    // The cast above accepts any integer, so a type outside the four cases ends here with no
    // dialog built.
    default: return false;
  }
  if (!dialog->Session().Valid()) return false;
  return RunElementEditor(*dialog, pageFlags);
}

}  // namespace wing_editors
