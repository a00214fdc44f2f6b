// The 3D preview's Help opens its shipped page with its caption, and every
// control it shows has a popup text.

#include <gtest/gtest.h>

#include "controls/testing/shipped_help.h"
#include "platform/testing/recording_user_interaction.h"
#include "preview3d/ui/preview_dialog.h"

namespace {

TEST(PreviewHelpWalk, ThePreviewOpensItsPageAndEveryControlHasAPopup) {
  platform::testing::RecordingUserInteraction ui;
  CDati3DView model{nullptr};
  model.parts.FindOrAdd("Spars", true);
  model.UpdateExtents();
  CDialog3DPreview dialog(model, nullptr, true);
  const std::string caption = dialog.windowTitle().toStdString();
  EXPECT_NE(controls::testing::PageOfHelpButton(dialog).find(caption), std::string::npos) << caption;
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(dialog), std::vector<int>{}) << caption;
}

}  // namespace
