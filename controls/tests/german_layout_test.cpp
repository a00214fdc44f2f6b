// The help window in German: its toolbar's texts show whole.
#include <gtest/gtest.h>

#include "controls/help_viewer.h"
#include "controls/testing/clipped_texts.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

// The catalogue is declared first and so outlives the viewer that uses its texts. The page is a
// stub, as the toolbar alone matters, and the comparison with an empty list makes a failure print
// the clipped texts.
TEST(HelpViewerInGerman, ItsToolbarShowsItsTextsWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  const std::string page = dir.Write("help/velkorfoam_help/index.htm", "<html><body><h1>Inhalt</h1></body></html>");
  controls::help::HelpViewer viewer;
  viewer.ShowPage(page, "");
  // The size is fixed so that the room for the toolbar does not depend on a default window size.
  viewer.resize(500, 400);
  EXPECT_EQ(controls::testing::ClippedTextsShown(viewer, "help"), std::vector<std::string>{});
}

}  // namespace
