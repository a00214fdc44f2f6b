// Every slot wizard's Help opens its shipped page with its caption, and every
// control it shows has a popup text.

#include <gtest/gtest.h>

#include "controls/testing/help_walk.h"
#include "controls/testing/shipped_help.h"
#include "controls/testing/standard_buttons.h"
#include "drawing/tests/plan_picture.h"
#include "wing_editors/tests/slot_editor_wing.h"
#include "wing_editors/ui/slot_wizard_dialogs.h"

namespace {

using SlotHelpWalk = SlotEditorWing;

TEST_F(SlotHelpWalk, EverySlotWizardOpensItsPageAndEveryControlHasAPopup) {
  // A traced plan brings the transparency slider too.
  drawing::testing::PutAPictureBehind(*project->GetMainDrawing());
  for (int type = 1; type <= 8; ++type) {
    CDialAileronSlotBase d(*project, type, -1);
    controls::testing::ExpectHelpWalk(d);
  }
}

}  // namespace
