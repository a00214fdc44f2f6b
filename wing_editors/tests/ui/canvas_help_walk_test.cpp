// The canvas dialogs' Help opens their shipped pages with their captions, and
// every control they show has a popup text.

#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "controls/testing/shipped_help.h"
#include "controls/testing/standard_buttons.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "project/progetto.h"
#include "wing_editors/tests/four_panel_wing.h"
#include "wing_editors/tests/hole_outlines.h"
#include "wing_editors/ui/holes_dialogs.h"
#include "wing_editors/ui/labels_dialog.h"
#include "wing_editors/ui/split_lines_dialog.h"
#include "wing_editors/ui/wingplan_outlines_dialog.h"

namespace {

using wing_editors::testing::Box;

// Opens all five dialogs on small sample data and asks each for its help page, its controls
// without a popup and its untranslated standard buttons.
TEST(CanvasHelpWalk, EveryCanvasDialogOpensItsPageAndEveryControlHasAPopup) {
  platform::testing::TempDir dir;
  // Collects the messages the dialogs would put to the user; the last check expects none.
  platform::testing::RecordingUserInteraction ui;
  CProgetto project(dir.Path(), "", 0);
  wing_editors::testing::BuildFourPanelWing(project);
  const std::unique_ptr<CQvxCurve> outline = Box(0, 0, 100, 40);
  CShapes holes, root, tip;
  holes.AddNew()->SetRectangle({30, 20}, 10, 10, 0);
  CQvxCurves rootOutline, tipOutline, splitOutlines;
  // The box is a temporary that is gone after this statement, so the list has to hold a copy of
  // its own.
  rootOutline.AddCopy(*Box(0, 0, 200, 40), nullptr, -998);
  tipOutline.AddCopy(*Box(0, 0, 100, 20), nullptr, -998);
  splitOutlines.AddCopy(*Box(0, 0, 300, 50), nullptr, -998);
  CVertices splits;
  CCadDrawing sheet;
  sheet.Initialize({}, nullptr);

  // Declared after the shapes, outlines and drawing because the dialogs receive pointers and
  // references to them: locals are destroyed in reverse order, so the dialogs go first.
  std::vector<std::unique_ptr<QDialog>> dialogs;
  dialogs.push_back(std::make_unique<CDialHoles>(&project, &holes, nullptr, outline.get(), 1));
  dialogs.push_back(std::make_unique<CDialBlockHoles>(&project, &root, &tip, &rootOutline, &tipOutline, 1));
  dialogs.push_back(std::make_unique<CDialLabels>(sheet));
  dialogs.push_back(std::make_unique<CDialSplitLines>(&splits, &splitOutlines));
  // The callback does nothing, as no outline is accepted here.
  dialogs.push_back(std::make_unique<CDialWingplanOutlines>(project, [](CProgetto&, const std::set<int>&) {}));
  for (auto& d : dialogs) {
    const std::string caption = d->windowTitle().toStdString();
    EXPECT_NE(controls::testing::PageOfHelpButton(*d).find(caption), std::string::npos) << caption;
    // Compared with an empty list instead of a count, so a failure prints the ids of the controls
    // concerned.
    EXPECT_EQ(controls::testing::ControlsWithoutPopup(*d), std::vector<int>{}) << caption;
    EXPECT_EQ(controls::testing::StandardButtonsWithQtTexts(*d), std::vector<std::string>{}) << caption;
  }
  // Each kind of hole shows fields of its own: add one of each by its button.
  for (QDialog* holesDialog : {dialogs[0].get(), dialogs[1].get()})
    for (int add : {1104, 1108, 1105, 1107}) {
      // Buttons are found by object name, "id" followed by the control number, for example id1104.
      auto* button = holesDialog->findChild<QPushButton*>(QStringLiteral("id%1").arg(add));
      ASSERT_NE(button, nullptr) << add;
      button->click();
      // Repeated after each click because the first pass saw only the fields visible when the
      // dialog opened. Earlier holes stay in the dialog, so by the fourth click all four have been
      // added.
      EXPECT_EQ(controls::testing::ControlsWithoutPopup(*holesDialog), std::vector<int>{})
          << holesDialog->objectName().toStdString() << " after " << add;
    }
  // Also covers the clicks above: adding a hole must not raise a message.
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
