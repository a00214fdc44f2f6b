// The raster units dialog: Help opens the shipped page with the caption, and
// every control shown has a popup text.
#include <gtest/gtest.h>

#include <QPushButton>

#include "app/tests/context_help_walk.h"
#include "app/units_dialog.h"
#include "controls/testing/shipped_help.h"
#include "controls/testing/standard_buttons.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"
#include "platform/units_of_measure.h"

namespace {

TEST(ShellHelpWalk, TheRasterUnitsDialogOpensItsPageAndEveryControlHasAPopup) {
  platform::testing::TempDir dir;
  CSettingsFile::SetDefaultFileName(dir.File("VelkorFoam.INI"));
  auto units = CUnitsOfMeasure::WithCode(0);
  CUnitsOfMeasureDialog unitsDialog(*units);
  app_testing::ExpectContextHelpWalk(unitsDialog);
  CSettingsFile::SetDefaultFileName({});
}

}  // namespace
