// The 3D preview's and its grid settings' Help open their shipped pages with
// their captions, and every control they show has a popup text.

#include <gtest/gtest.h>

#include "controls/testing/shipped_help.h"
#include "controls/testing/standard_buttons.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/settings_file.h"
#include "preview3d/ui/grid_settings_dialog.h"
#include "preview3d/ui/preview_dialog.h"

namespace {

TEST(PreviewHelpWalk, ThePreviewOpensItsPageAndEveryControlHasAPopup) {
  platform::testing::RecordingUserInteraction ui;
  CDati3DView model{nullptr};
  model.parts.FindOrAdd("Spars", true);
  model.UpdateExtents();
  // The third argument switches 3D off, so the test needs no OpenGL.
  CDialog3DPreview dialog(model, nullptr, true);
  const std::string caption = dialog.windowTitle().toStdString();
  // The page must contain the window's caption as the dialog shows it, so a changed title needs
  // the help page changed with it.
  EXPECT_NE(controls::testing::PageOfHelpButton(dialog).find(caption), std::string::npos) << caption;
  // The comparison with an empty list makes a failure print the numbers of the controls concerned.
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(dialog), std::vector<int>{}) << caption;
  EXPECT_EQ(controls::testing::StandardButtonsWithQtTexts(dialog), std::vector<std::string>{}) << caption;
}

TEST(PreviewHelpWalk, TheGridSettingsOpenTheirPageAndEveryControlHasAPopup) {
  platform::testing::RecordingUserInteraction ui;
  // Settings and model are declared before the dialog that works on them, so they outlive it.
  CSettingsFile settings("preview.ini", true);
  CDati3DView model{nullptr};
  model.parts.FindOrAdd("Wing", true);
  model.UpdateExtents();
  CDialGridSettings dialog(model, 0x000000FF, &settings);
  const std::string caption = dialog.windowTitle().toStdString();
  EXPECT_NE(controls::testing::PageOfHelpButton(dialog).find(caption), std::string::npos) << caption;
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(dialog), std::vector<int>{}) << caption;
  EXPECT_EQ(controls::testing::StandardButtonsWithQtTexts(dialog), std::vector<std::string>{}) << caption;
}

}  // namespace
