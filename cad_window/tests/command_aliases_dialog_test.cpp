// The aliases manager over the fixture tables of tests/data/startup_tables.

#include "cad_window/command_aliases_dialog.h"
#include "controls/testing/clipped_texts.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "drawing_view/command_table.h"
#include "drawing_view/user_scripts.h"
#include "controls/alias_list.h"
#include "platform/testing/recording_user_interaction.h"

namespace {

// Everything the dialog is built from, loaded from the fixture folder. The loads run in the
// constructor body, when all four members already exist, so ui is in place before either load
// starts.
struct Tables {
  Tables() {
    const std::string folder = VELKOR_CAD_TEST_DATA_DIR "/startup_tables/";
    // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor. The folder name ends in a slash, so file names are appended to it directly.
    EXPECT_TRUE(std::filesystem::exists(folder + "CadComm.cmd")) << "missing fixture folder " << folder;
    scripts.Load(folder + "UserCommands/");
    table.Load(folder);
    // Drops whatever the loads reported, so the empty check at the end of the first test covers
    // the dialog alone.
    ui.messages.clear();
  }
  platform::testing::RecordingUserInteraction ui;
  UserScriptCommands scripts;
  CommandTable table;
  CommandAliases aliases;
};

TEST(CommandAliasesDialog, FiltersByCategoryEditsInPlaceAndRemovesAll) {
  Tables t;
  CommandAliasesDialog dialog(t.aliases, t.table, t.scripts);
  auto* filter = dialog.findChild<QComboBox*>("id1769");
  auto* list = dialog.findChild<AliasList*>("id1000");
  ASSERT_TRUE(filter && list);
  // "All" and "Macro" take the first two entries, which leaves 14 command categories from index 2
  // on.
  ASSERT_EQ(filter->count(), 16);
  EXPECT_EQ(filter->itemText(0).toStdString(), "All");
  EXPECT_EQ(filter->itemData(0).toInt(), -1);
  EXPECT_EQ(filter->itemText(1).toStdString(), "Macro");
  EXPECT_EQ(list->GetItemCount(), 5);  // "ZOOM WINDOW" has a blank

  filter->setCurrentIndex(2);  // "Draw"
  // Fatal on failure, since row 0 is read next and edited further down.
  ASSERT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(list->GetItemText(0, 0), "LINE");
  filter->setCurrentIndex(1);  // "Macro": the user script commands only
  EXPECT_EQ(list->GetItemCount(), 2);

  // An edit still open when OK is pressed is taken.
  filter->setCurrentIndex(2);
  ASSERT_TRUE(list->StartEdit(0, 1));
  // The blanks and the lower case are deliberate: " ln " has to arrive as "LN" both in the alias
  // table and in the cell.
  list->GetEditControl()->setText(" ln ");
  dialog.findChild<QPushButton*>("id1")->click();
  EXPECT_EQ(t.aliases.Lookup("LN", false), "LINE");
  EXPECT_EQ(list->GetItemText(0, 1), "LN");

  // Removing all aliases also puts the filter back to "All", so the list goes from the one "Draw"
  // row to all 5 again.
  dialog.findChild<QPushButton*>("id1770")->click();
  EXPECT_TRUE(t.aliases.Maps().aliasToCommand.empty());
  EXPECT_EQ(filter->currentIndex(), 0);
  EXPECT_EQ(list->GetItemCount(), 5);
  EXPECT_TRUE(t.ui.messages.empty());
}

TEST(CommandAliasesDialog, GermanTextsShowWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  Tables t;
  CommandAliasesDialog dialog(t.aliases, t.table, t.scripts);
  EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "command aliases"), std::vector<std::string>{});
}

}  // namespace
