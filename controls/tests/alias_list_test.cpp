/*
 * Checks the alias rules first as plain functions on a small command source and a pair of maps,
 * then through the AliasList widget with real key strokes. Commands and Aliases build fresh data
 * for each test, so an edit in one test cannot reach another. The maps mirror each other, alias to
 * command and command to alias, and the tests look at both after an edit. Messages land in a
 * recorder, whose count shows whether an edit was refused aloud or accepted silently.
 */
#include "controls/alias_list.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/testing/recording_user_interaction.h"

namespace {

using controls::AliasRow;
using controls::CommandAliasMaps;
using controls::SimpleCommandSource;

SimpleCommandSource Commands() {
  SimpleCommandSource s;
  // The name with a blank is there to be left out: no expected row list below contains it, though
  // its group 2 is asked for.
  s.commands = {{"LINE", "Draws lines", 1},
                {"CIRCLE", "Draws circles", 1},
                {"MOVE", "Moves entities", 2},
                {"ZOOM ALL", "Has a blank", 2}};
  s.scripts = {{"WINGCUT", "Cut a wing"}};
  return s;
}

CommandAliasMaps Aliases() {
  CommandAliasMaps m;
  m.aliasToCommand = {{"L", "LINE"}, {"M", "MOVE"}};
  m.commandToAlias = {{"LINE", "L"}, {"MOVE", "M"}};
  return m;
}

std::vector<std::string> Names(const std::vector<AliasRow>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.command);
  return out;
}

TEST(AliasRules, RowsOfAGroup) {
  const SimpleCommandSource source = Commands();
  const CommandAliasMaps maps = Aliases();
  // Group 0 holds the scripts alone, and -1 gives the scripts and the commands of all groups.
  EXPECT_EQ(Names(controls::BuildAliasRows(source, maps, 0)), std::vector<std::string>{"WINGCUT"});
  // The rows come unsorted here: the script first, then the commands in reverse order of the
  // source. The widget test below sees them sorted instead.
  EXPECT_EQ(Names(controls::BuildAliasRows(source, maps, -1)),
            (std::vector<std::string>{"WINGCUT", "MOVE", "CIRCLE", "LINE"}));
  EXPECT_EQ(Names(controls::BuildAliasRows(source, maps, 2)), std::vector<std::string>{"MOVE"});
  const std::vector<AliasRow> group1 = controls::BuildAliasRows(source, maps, 1);
  ASSERT_EQ(group1.size(), 2u);
  EXPECT_EQ(group1[1], (AliasRow{"LINE", "L", "Draws lines"}));
  // Row 0 is CIRCLE, which has no alias, so its alias cell is empty rather than the row being
  // dropped.
  EXPECT_EQ(group1[0].alias, "");
}

TEST(AliasRules, ClashesAreRefusedWithTheirMessage) {
  platform::testing::RecordingUserInteraction ui;
  const SimpleCommandSource source = Commands();
  CommandAliasMaps maps = Aliases();

  // The typed text is trimmed and put in capitals before the check, so " line " meets the command
  // LINE and is refused.
  auto r = controls::FinishAliasEdit(" line ", true, "", "CIRCLE", source, maps);
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(r.text, "LINE");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "You cannot use this Alias, this name is already included in commands list");
  EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Error);

  // L is no command name but already belongs to LINE, which is a different clash with its own
  // message. Both maps must stay as they were.
  r = controls::FinishAliasEdit("l", true, "", "CIRCLE", source, maps);
  EXPECT_TRUE(r.refused);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "You cannot use this Alias, it's already use by LINE command");
  EXPECT_EQ(maps.aliasToCommand.at("L"), "LINE");
  EXPECT_EQ(maps.commandToAlias.count("CIRCLE"), 0u);

  // Not committed: checked all the same, nothing stored.
  r = controls::FinishAliasEdit("move", false, "", "CIRCLE", source, maps);
  EXPECT_TRUE(r.refused);
  EXPECT_FALSE(r.stored);
  EXPECT_EQ(ui.messages.size(), 3u);

  // A command's own alias again: accepted silently, no change.
  r = controls::FinishAliasEdit("L", true, "L", "LINE", source, maps);
  EXPECT_FALSE(r.refused);
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(ui.messages.size(), 3u);
}

TEST(AliasRules, NewAndClearedAliasesMoveInBothMaps) {
  platform::testing::RecordingUserInteraction ui;
  const SimpleCommandSource source = Commands();
  CommandAliasMaps maps = Aliases();
  // Replacing L by LN must also remove the old key L; otherwise two aliases would lead to LINE
  // while the reverse map knew only one.
  auto r = controls::FinishAliasEdit("ln", true, "L", "LINE", source, maps);
  EXPECT_TRUE(r.stored);
  EXPECT_EQ(maps.aliasToCommand.count("L"), 0u);
  EXPECT_EQ(maps.aliasToCommand.at("LN"), "LINE");
  EXPECT_EQ(maps.commandToAlias.at("LINE"), "LN");
  // Blank text clears the alias. It counts as stored, and the entry goes from both maps.
  r = controls::FinishAliasEdit("  ", true, "LN", "LINE", source, maps);
  EXPECT_TRUE(r.stored);
  EXPECT_EQ(maps.aliasToCommand.count("LN"), 0u);
  EXPECT_EQ(maps.commandToAlias.count("LINE"), 0u);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(AliasListWidget, FillEditAndRefuse) {
  platform::testing::RecordingUserInteraction ui;
  const SimpleCommandSource source = Commands();
  CommandAliasMaps maps = Aliases();
  QWidget dialog;
  dialog.resize(700, 300);
  auto* list = new AliasList(&dialog, 1110);
  list->setGeometry(0, 0, 700, 300);
  list->SetCommandData(&source, &maps);
  list->SetColumnHeader();
  EXPECT_EQ(list->headerItem()->text(0), "Command");
  EXPECT_EQ(list->headerItem()->text(1), "Alias");
  EXPECT_EQ(list->headerItem()->text(2), "Description");
  QSignalSpy sorted(list, &ReportList::sorted);
  list->Fill(-1);
  EXPECT_EQ(sorted.count(), 1);
  ASSERT_EQ(list->GetItemCount(), 4);
  // After the sort by command the rows are CIRCLE, LINE, MOVE, WINGCUT, so row 1 shows L and row 3
  // the script's description. The edits below rely on CIRCLE being row 0.
  EXPECT_EQ(list->GetItemText(0, 0), "CIRCLE");
  EXPECT_EQ(list->GetItemText(1, 1), "L");
  EXPECT_EQ(list->GetItemText(3, 2), "Cut a wing");

  dialog.show();
  QApplication::setActiveWindow(&dialog);
  // The edits below depend on keyboard focus, so the test stops here if the window does not become
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QSignalSpy changed(list, &ReportList::cellChanged);
  // Only column 1, the alias, can be edited; the command and the description refuse.
  EXPECT_FALSE(list->StartEdit(0, 0));
  EXPECT_FALSE(list->StartEdit(0, 2));
  ASSERT_TRUE(list->StartEdit(0, 1));
  QTest::keyClicks(list->GetEditControl(), "m");
  EXPECT_EQ(list->GetEditControl()->text(), "M");  // shown as a capital
  QTest::keyClick(list->GetEditControl(), Qt::Key_Return);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "You cannot use this Alias, it's already use by MOVE command");
  // The refused M belongs to MOVE, so the cell returns to its empty text and no cellChanged is
  // sent.
  EXPECT_EQ(list->GetItemText(0, 1), "");
  EXPECT_FALSE(list->IsEditing());
  EXPECT_EQ(changed.count(), 0);

  ASSERT_TRUE(list->StartEdit(0, 1));
  QTest::keyClicks(list->GetEditControl(), "ci");
  QTest::keyClick(list->GetEditControl(), Qt::Key_Tab);  // the description cannot be edited: the edit ends
  EXPECT_FALSE(list->IsEditing());
  EXPECT_EQ(list->GetItemText(0, 1), "CI");
  EXPECT_EQ(maps.aliasToCommand.at("CI"), "CIRCLE");
  ASSERT_EQ(changed.count(), 1);
  // The signal carries the row, then the column.
  EXPECT_EQ(changed[0][0].toInt(), 0);
  EXPECT_EQ(changed[0][1].toInt(), 1);

  // Selects a row that the shorter list will no longer have, so the refill runs with a selection
  // beyond its end.
  list->SelectRow(2, true);
  list->Fill(2);
  EXPECT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(list->GetItemText(0, 0), "MOVE");
}

}  // namespace
