// The raster units dialog: Help opens the shipped page with the caption, and
// every control shown has a popup text.
#include <gtest/gtest.h>

#include <QPushButton>

#include "app/context_dialog.h"
#include "app/units_dialog.h"
#include "controls/testing/shipped_help.h"
#include "controls/testing/standard_buttons.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"
#include "platform/units_of_measure.h"

namespace {

void ExpectShellHelpWalk(QDialog& d) {
  std::vector<unsigned> topics;
  context_help::SetGeneralTopicOpener([&topics](unsigned data) { topics.push_back(data); });
  auto* help = d.findChild<QPushButton*>(QStringLiteral("id9"));
  ASSERT_NE(help, nullptr) << d.windowTitle().toStdString();
  help->click();
  context_help::SetGeneralTopicOpener({});
  const std::string caption = d.windowTitle().toStdString();
  ASSERT_EQ(topics.size(), 1u) << caption;
  EXPECT_NE(controls::testing::ShippedTopicPage(topics[0]).find(caption), std::string::npos) << caption;
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(d, controls::help::ControlId(&d)), std::vector<int>{}) << caption;
  EXPECT_EQ(controls::testing::StandardButtonsWithQtTexts(d), std::vector<std::string>{}) << caption;
}

TEST(ShellHelpWalk, TheRasterUnitsDialogOpensItsPageAndEveryControlHasAPopup) {
  platform::testing::TempDir dir;
  CSettingsFile::SetDefaultFileName(dir.File("VelkorFoam.INI"));
  auto units = CUnitsOfMeasure::WithCode(0);
  CUnitsOfMeasureDialog unitsDialog(*units);
  ExpectShellHelpWalk(unitsDialog);
  CSettingsFile::SetDefaultFileName({});
}

}  // namespace
