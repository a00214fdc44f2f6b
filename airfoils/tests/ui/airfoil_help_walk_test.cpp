// The airfoil library dialogs' Help opens their shipped pages with their
// captions, and every control they show has a popup text.
#include <gtest/gtest.h>

#include "airfoils/airfoil_database.h"
#include "airfoils/tests/airfoil_test_support.h"
#include "airfoils/ui/airfoil_filter_dialog.h"
#include "airfoils/ui/airfoil_selection_dialog.h"
#include "controls/testing/help_walk.h"
#include "controls/testing/shipped_help.h"
#include "controls/testing/standard_buttons.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

// Uses an empty library: the walk needs the dialogs to open, not airfoils to list.
TEST(AirfoilHelpWalk, TheLibraryDialogsOpenTheirPagesAndEveryControlHasAPopup) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  SetAirfoilLibraryFolder(dir.File("AirfoilLibrary"));
  ASSERT_TRUE(platform::paths::EnsureFolder(dir.File("AirfoilLibrary")));
  ASSERT_TRUE(CAirfoilDatabase::CreateLibraryFile(DefaultLibraryPath()));
  CSettingsFile ini{dir.File("program.ini")};
  // Both modes are walked because they do not show the same buttons.
  for (int mode : {0, 1}) {
    CDialSelectAirfoil selection(mode, nullptr, &ini);
    controls::testing::ExpectHelpWalk(selection);
  }
  // The filter dialog reads its library choices from the shared connection, so it is opened
  // explicitly here instead of relying on the selection dialogs.
  ASSERT_TRUE(OpenLibraryDatabase(DefaultLibraryPath()));
  AdvancedFilterValues values;
  CDialAdvancedFilter filter(values, &ini);
  controls::testing::ExpectHelpWalk(filter);
  // Connection and folder are global, and there is no fixture here to reset them for the tests
  // that follow.
  CloseLibraryDatabase();
  SetAirfoilLibraryFolder("");
}

}  // namespace
