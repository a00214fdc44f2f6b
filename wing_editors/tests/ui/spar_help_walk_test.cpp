// The spar dialog's and the spar wizards' Help open their shipped pages with
// their captions, and every control they show has a popup text.

#include <QComboBox>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/testing/help_walk.h"
#include "controls/testing/shipped_help.h"
#include "controls/testing/standard_buttons.h"
#include "drawing/tests/plan_picture.h"
#include "wing_editors/tests/spar_editor_wing.h"
#include "wing_editors/ui/spar_dialog.h"
#include "wing_editors/ui/spar_wizard_dialogs.h"

namespace {

using SparHelpWalk = SparEditorWing;

TEST_F(SparHelpWalk, TheSparDialogAndWizardsOpenTheirPagesAndEveryControlHasAPopup) {
  // A traced plan brings the transparency slider too.
  drawing::testing::PutAPictureBehind(*project->GetMainDrawing());
  std::vector<std::unique_ptr<QDialog>> dialogs;
  dialogs.push_back(std::make_unique<CDialSingleSpar>(*project, -1));
  dialogs.push_back(std::make_unique<CDialSparWizard1>(*project, -1));
  dialogs.push_back(std::make_unique<CDialSparWizard3>(*project, -1));
  dialogs.push_back(std::make_unique<CDialSparWizard4>(*project, -1));
  dialogs.push_back(std::make_unique<CDialSparWizard5>(*project, -1));
  for (auto& d : dialogs) {
    const std::string caption = d->windowTitle().toStdString();
    controls::testing::ExpectHelpWalk(*d, caption);
    // Each shape shows its own size fields.
    if (auto* shape = d->findChild<QComboBox*>(QStringLiteral("id1434")))
      for (int i = 0; i < shape->count(); ++i) {
        shape->setCurrentIndex(i);
        EXPECT_EQ(controls::testing::ControlsWithoutPopup(*d), std::vector<int>{}) << caption << " shape " << i;
      }
  }
}

}  // namespace
