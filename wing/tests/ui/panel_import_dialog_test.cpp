/*
 * Tests the dialog that lists another edition's panels for import, using an INI file and a panel
 * library written into the test folder. The dialog finds the INI file through XDG_DATA_HOME and
 * the chosen edition through the program settings, so both have to be in place before it is built.
 */
#include "wing/ui/panel_import_dialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/testing/clipped_texts.h"
#include "controls/testing/shipped_help.h"
#include "platform/settings_file.h"
#include "project/tests/wing_test_env.h"

namespace {

// Finds a child by the object name "id" plus number and by type, or gives null.
template <class T>
T* Control(QWidget* dialog, int id) {
  return dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
}

TEST(PanelImportDialog, ListsThePanelsAndEnablesImportOnSelection) {
  WingTestEnv env;
  platform::ScopedUserInteraction scoped(env.ui);
  const std::string data = env.dir.File("xdg-data");
  // The destructor unsets the variable even when an ASSERT leaves the test early, so the folder
  // does not leak into later tests in the same process.
  struct EnvGuard {
    ~EnvGuard() { unsetenv("XDG_DATA_HOME"); }
  } guard;
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  env.dir.Write("xdg-data/AmperlaXT/AmperlaXT.INI", "[Panels]\nPathPannelli=" + env.dir.File("lib") + "\n");
  // This one file makes the one row expected below: its name without the extension gives "Wing"
  // and TipoPannello=1 gives "Ribbed".
  env.dir.Write("lib/Wing.pan", "[Header]\nTipoPannello=1\n");
  CSettingsFile program;
  // The stored index decides which edition the combo starts on, here 1. A later change to 2 is
  // stored even though the dialog is rejected.
  program.WriteInt("DialImportPan", "IndAmperlaApp", 1);

  CDialImportPanWindow dialog(env.Archive());
  auto* list = Control<QTreeWidget>(&dialog, 1000);
  auto* import = Control<QPushButton>(&dialog, 1842);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(import, nullptr);
  EXPECT_EQ(Control<QComboBox>(&dialog, 1841)->currentIndex(), 1);
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Wing");
  EXPECT_EQ(list->topLevelItem(0)->text(1), "Ribbed");
  EXPECT_FALSE(import->isEnabled());
  list->topLevelItem(0)->setSelected(true);
  EXPECT_TRUE(import->isEnabled());

  // Another edition without its INI file lists nothing; Exit keeps the choice.
  Control<QComboBox>(&dialog, 1841)->setCurrentIndex(2);
  EXPECT_EQ(list->topLevelItemCount(), 0);
  dialog.reject();
  // A new settings object is read, so the 2 must have been written out and not just held by the
  // dialog.
  CSettingsFile reread;
  EXPECT_EQ(reread.GetInt("DialImportPan", "IndAmperlaApp", 0), 2);
}

TEST(PanelImportDialog, HelpOpensAShippedPageAndEveryControlHasAPopup) {
  WingTestEnv env;
  CDialImportPanWindow dialog(env.Archive());
  dialog.show();
  EXPECT_NE(controls::testing::PageOfHelpButton(dialog).find(dialog.windowTitle().toStdString()), std::string::npos);
  EXPECT_EQ(controls::testing::ControlsWithoutPopup(dialog), std::vector<int>{});
}

TEST(PanelImportDialog, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  WingTestEnv env;
  platform::ScopedUserInteraction scoped(env.ui);
  CDialImportPanWindow dialog(env.Archive());
  EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "panel import"), std::vector<std::string>{});
}

}  // namespace
