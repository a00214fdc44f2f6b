// The start-up tables of the CAD window read from the fixture folder
// tests/data/startup_tables (a data folder with "UserCommands" inside).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/program_globals.h"
#include "app/velkor_app.h"
#include "cad_window/cad_window_install.h"
#include "drawing_view/ui/command_aliases.h"
#include "drawing_view/command_table.h"
#include "drawing_view/keyboard_shortcuts.h"
#include "drawing_view/user_scripts.h"
#include "controls/alias_list_rules.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace fs = std::filesystem;
using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

namespace {

// The existence check does not stop the test, so the path is returned even when the fixture is
// absent and the log then names the folder. The closing slash is part of the result because
// callers append file names straight to it.
std::string DataFolder() {
  const std::string folder = VELKOR_CAD_TEST_DATA_DIR "/startup_tables/";
  EXPECT_TRUE(fs::exists(folder + "CadComm.cmd")) << "missing fixture folder " << folder;
  return folder;
}
std::string UserCommands() { return DataFolder() + "UserCommands/"; }

struct ScanCase {
  int language;
  const char* script;
  const char* name;
  int expected;  // index of the procedure, -1 when not found
};

TEST(ScriptSourceScanner, FindsDeclaredProceduresOnlyOutsideComments) {
  const ScanCase cases[] = {
      {0, "Sub DrawStar(n)\nEnd Sub\n", "drawstar", 0},
      {0, "' Sub Fake()\nFunction Real(a, b)\nEnd Function", "FAKE", -1},
      {0, "' Sub Fake()\nFunction Real(a, b)\nEnd Function", "real", 0},
      {0, "Dim x ' function Tail()\n", "tail", -1},
      {1, "function drawStar() {\n}\n", "DrawStar", -1},
      {1, "function drawStar() {\n}\n", "drawStar", 0},
      {1, "var a; // function Late()\n", "Late", -1},
      {1, "/* function Hidden() {\n  body\n}\n*/ function Shown() {}\n", "Hidden", -1},
      {1, "/* function Hidden() {\n  body\n}\n*/ function Shown() {}\n", "Shown", 0},
      {2, "Sub DrawStar(n)\n", "drawstar", -1},
  };
  for (const ScanCase& c : cases) {
    // A fresh scanner for each row keeps the procedures of one script from answering for the next.
    ScriptSourceScanner scanner;
    scanner.Scan(c.script, c.language);
    EXPECT_EQ(scanner.FindProcedure(c.name), c.expected) << c.language << ": " << c.script << " / " << c.name;
  }
}

TEST(ScriptSourceScanner, CodeLinesAreCleanedAndABlockCommentBlanksTheLinesItSpans) {
  ScriptSourceScanner js;
  // In the first line the leading tab goes and each run of blanks shrinks to one space, while the
  // space before the comment stays. The fourth line keeps the space that follows the closing mark,
  // and the carriage return before the line feed is dropped. Hidden sits inside the comment, so no
  // procedure is listed.
  js.Scan("\tvar  a\t=\t1; /* open\nfunction Hidden()\n}\nclose */ b = 2;\r\nlast", 1);
  ASSERT_EQ(js.CodeLines().size(), 5u);
  EXPECT_EQ(js.CodeLines()[0], "var a = 1; ");
  EXPECT_EQ(js.CodeLines()[1], "");
  EXPECT_EQ(js.CodeLines()[2], "");
  EXPECT_EQ(js.CodeLines()[3], " b = 2;");
  EXPECT_EQ(js.CodeLines()[4], "last");
  EXPECT_TRUE(js.ProcedureNames().empty());

  // Without parentheses the rest of the line is the name, lower-cased.
  ScriptSourceScanner vb;
  vb.Scan("Option Explicit\n\nSub  DrawStar\n", 0);
  ASSERT_EQ(vb.ProcedureNames().size(), 1u);
  EXPECT_EQ(vb.ProcedureNames()[0], "drawstar");
  EXPECT_EQ(vb.ProcedureLines()[0], 2);
}

TEST(ScriptSourceScanner, AScriptAboveTheCapIsNotReadAndSaysSo) {
  TempDir dir;
  std::string big = "Sub Big()\n";
  // Padding with spaces takes the text 10 bytes over the cap and leaves the declaration at its
  // start intact, so size alone makes Load fail.
  big.resize(static_cast<size_t>(ScriptSourceScanner::kMaxScriptBytes) + 10, ' ');
  const std::string path = dir.Write("big.vbs", big);
  // The recorder is not handed to the scanner, so it has to exist before Load runs for the message
  // to land in it.
  RecordingUserInteraction ui;
  ScriptSourceScanner scanner;
  EXPECT_FALSE(scanner.Load(path, 0));
  EXPECT_EQ(scanner.FindProcedure("big"), -1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.Saw("big.vbs"));
}

TEST(UserScriptCommands, RegistersOnlyDefinitionsWhoseScriptInTheFolderDeclaresTheProcedure) {
  RecordingUserInteraction ui;
  UserScriptCommands commands;
  commands.Load(UserCommands());
  // Missing script, procedure only in a comment, wrong letter case in
  // JScript and a script outside the folder are all left out, silently.
  ASSERT_EQ(commands.Count(), 2);
  std::string name, script, procedure, menu;
  int language = -1;
  ASSERT_EQ(commands.GetAt(0, &name, &script, &procedure, &language, &menu), 1);
  EXPECT_EQ(name, "M_JSOK");
  EXPECT_EQ(language, 1);
  // Find accepts M_Star for M_STAR, so letter case does not matter here. A miss gives -1, whereas
  // GetAt answers 0 for a position past the end.
  EXPECT_EQ(commands.Find("m_Star", &script, &procedure, &language, &menu), 1);
  EXPECT_EQ(script, "star.vbs");
  EXPECT_EQ(procedure, "drawstar");
  EXPECT_EQ(language, 0);
  EXPECT_EQ(menu, "Draw a star");
  EXPECT_EQ(commands.Find("M_ESCAPE"), -1);
  EXPECT_EQ(commands.Find("M_JSSTAR"), -1);
  EXPECT_EQ(commands.Find("M_JSHIDDEN"), -1);
  EXPECT_EQ(commands.GetAt(2, &name), 0);
  EXPECT_TRUE(ui.messages.empty());

  UserScriptCommands none;
  none.Load(DataFolder() + "NoSuchFolder/");
  EXPECT_EQ(none.Count(), 0);
}

TEST(UserScriptCommands, ScriptPathsResolveInsideTheFolderOnly) {
  const std::string folder = UserCommands();
  // The expected path is put in canonical form, because the fixture folder may be reached through
  // links or dots and a plain joined string would then differ from the resolved one.
  const std::string inside = fs::weakly_canonical(folder + "star.vbs").string();
  // An empty result means refused. An absolute path passes if it lands inside the folder.
  // UserCommandsX begins with the folder's own name, so comparing the paths as bare text prefixes
  // would let it through, and a single dot names the folder itself, not a script.
  struct Case {
    std::string written, expected;
  } cases[] = {
      {"star.vbs", inside},
      {"sub/../star.vbs", inside},
      {inside, inside},
      {"../outside.vbs", ""},
      {"../UserCommandsX/star.vbs", ""},
      {"/etc/passwd", ""},
      {"", ""},
      {".", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UserScriptCommands::ResolveScriptPath(folder, c.written), c.expected) << c.written;
}

TEST(KeyShortcutTable, TakesLinesAsWrittenChecksScriptCommandsAndReportsBadLinesOnce) {
  UserScriptCommands scripts;
  // The scripts come first because the key table checks its script commands against them while it
  // loads.
  scripts.Load(UserCommands());
  RecordingUserInteraction ui;
  KeyShortcutTable keys;
  keys.SetPath(DataFolder() + "CadKeys.acc");
  // Load answers 1 although two lines are bad: the good lines are kept and the bad ones are
  // gathered into a single message. A file that does not exist gives 0 and adds no message, as the
  // last check shows.
  EXPECT_EQ(keys.Load(scripts), 1);
  // Commands stay as written, so F3 keeps its lower-case m_star, and a key with an empty command,
  // F8, still has an entry.
  const std::map<std::string, std::string> expected = {{"F2", "PAN"}, {"F3", "m_star"}, {"F5", "M"}, {"F8", ""}};
  EXPECT_EQ(keys.Map(), expected);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.Saw("CadKeys.acc"));
  EXPECT_TRUE(ui.Saw("line 5:"));
  EXPECT_TRUE(ui.Saw("line 6:"));

  KeyShortcutTable missing;
  missing.SetPath(DataFolder() + "NoSuchKeys.acc");
  EXPECT_EQ(missing.Load(scripts), 0);
  EXPECT_TRUE(missing.Map().empty());
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(CommandTable, ReadsRowsWithFallbackDescriptionsAndCategoryNames) {
  RecordingUserInteraction ui;
  CommandTable table;
  table.Load(DataFolder());
  ASSERT_EQ(table.Count(), 4);
  EXPECT_EQ(table.Name(0), "ZOOM");
  EXPECT_EQ(table.Category(0), 5u);
  EXPECT_EQ(table.Description(0), "The application reported an execution problem.");
  EXPECT_EQ(table.Description(1), "Draws lines");
  EXPECT_EQ(table.Find("PAN"), 2);
  // This lookup is exact about letter case, unlike the one for user script commands, and a name
  // may contain a space.
  EXPECT_EQ(table.Find("zoom"), -1);
  EXPECT_EQ(table.Find("ZOOM WINDOW"), 3);
  // The line without its last two fields and the broken quote: one message.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.Saw("line 3:"));
  EXPECT_TRUE(ui.Saw("line 6:"));

  ASSERT_EQ(table.CategoryCount(), 15);
  const char* names[] = {"Macro", "Draw", "Modify", "Selection", "Edit", "Tools", "Window", "Format",
                         "Snap", "Insert", "Dimensions", "File", "Print", "Cam", "More..."};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(table.CategoryName(i), names[i]);
  // Position 15 is one past the last name and gives an empty string.
  EXPECT_EQ(table.CategoryName(15), "");
}

TEST(CommandTable, AnEmptyFileIsSilentAndAMissingOneSaysSoOnce) {
  TempDir dir;
  dir.Write("CadComm.cmd", "");
  RecordingUserInteraction ui;
  CommandTable table;
  table.Load(dir.Path() + "/");
  EXPECT_EQ(table.Count(), 0);
  EXPECT_TRUE(ui.messages.empty());
  // The recorder is still empty at this point, so the one message counted below belongs to the
  // missing folder.
  table.Load(dir.Path() + "/missing/");
  EXPECT_EQ(table.Count(), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.Saw("CadComm.cmd"));
}

TEST(CommandAliases, TheFileIsReadAndItsAliasesAreInForce) {
  UserScriptCommands scripts;
  scripts.Load(UserCommands());
  RecordingUserInteraction ui;
  CommandAliases aliases;
  EXPECT_EQ(aliases.Load(DataFolder(), scripts), 1);
  // A script the user does not have and an empty alias are passed over.
  EXPECT_EQ(aliases.Maps().aliasToCommand.size(), 2u);
  EXPECT_EQ(aliases.Lookup("L", false), "LINE");
  EXPECT_EQ(aliases.Lookup("ST", false), "M_STAR");
  // A short word typed while a command runs is an answer to it, not an alias.
  EXPECT_EQ(aliases.Lookup("L", true), "L");
  // A failed load also clears the map, so aliases from the earlier folder do not stay in force.
  // Unlike the command table, a missing alias file raises no message.
  EXPECT_EQ(aliases.Load(DataFolder() + "missing/", scripts), 0);
  EXPECT_TRUE(aliases.Maps().aliasToCommand.empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST(CommandAliases, TheManagerListsAndChecksAgainstTheLoadedTables) {
  UserScriptCommands scripts;
  scripts.Load(UserCommands());
  RecordingUserInteraction ui;
  CommandTable table;
  table.Load(DataFolder());
  // Loading the table has already reported its bad lines, and clearing them lets the later count
  // cover the refused alias alone.
  ui.messages.clear();
  CommandAliases aliases;
  const CadAliasCommandSource source(table, scripts);

  // The typed text is trimmed and put in capitals before it is stored: "  ln " becomes LN.
  auto stored = controls::FinishAliasEdit("  ln ", true, "", "LINE", source, aliases.Maps());
  EXPECT_TRUE(stored.stored);
  EXPECT_EQ(aliases.Lookup("LN", false), "LINE");
  // Two letters while a command runs are an answer to it, not an alias.
  EXPECT_EQ(aliases.Lookup("LN", true), "LN");
  EXPECT_TRUE(controls::FinishAliasEdit("st", true, "", "M_STAR", source, aliases.Maps()).stored);

  // A table command is refused by its exact name only.
  EXPECT_TRUE(controls::FinishAliasEdit("zoom", true, "", "PAN", source, aliases.Maps()).refused);
  // The lower-case zoom was refused as the table's ZOOM, and that refusal accounts for the one
  // message.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, platform::LoadText(platform::text_id::kAliasIsCommand));

  auto names = [&](int filter) {
    std::string out;
    for (const auto& row : controls::BuildAliasRows(source, aliases.Maps(), filter))
      out += row.command + "=" + row.alias + ";";
    return out;
  };
  // Filter -1 lists the script commands and then the table commands, each group in the reverse of
  // its table order: LINE is table row 1 and PAN row 2, yet PAN comes first. ZOOM WINDOW, table
  // row 3, is not listed.
  EXPECT_EQ(names(-1), "M_STAR=ST;M_JSOK=;PAN=;LINE=LN;ZOOM=;");
  // Filter 0 selects the script commands; 1 and 5 select table rows by their category number.
  EXPECT_EQ(names(0), "M_STAR=ST;M_JSOK=;");
  EXPECT_EQ(names(1), "LINE=LN;");
  EXPECT_EQ(names(5), "PAN=;ZOOM=;");
  // A script command has its menu text as the description.
  EXPECT_EQ(controls::BuildAliasRows(source, aliases.Maps(), 0)[0].description, "Draw a star");
}

TEST(CadWindowStartup, TheCommandStepLoadsEveryTableAndReportsEachBadFileOnce) {
  AppEnvironment environment;
  // The hook starts out empty, and InstallCadWindow is what fills it.
  EXPECT_FALSE(environment.loadCommands);
  InstallCadWindow(environment);
  EXPECT_TRUE(environment.loadCommands);

  // The hook start-up runs reads the program's folders.
  const std::string keptData = AppDataFolder, keptUser = UserCommandsFolder;
  AppDataFolder = DataFolder();
  UserCommandsFolder = UserCommands();
  // The folders must be set and the recorder must exist before the hook runs. The folders are
  // program-wide, so they are put back straight afterwards.
  RecordingUserInteraction ui;
  environment.loadCommands();
  AppDataFolder = keptData;
  UserCommandsFolder = keptUser;
  std::string procedure;
  // Find takes null for outputs the caller does not need.
  EXPECT_EQ(TheUserScriptCommands().Find("M_STAR", nullptr, &procedure), 1);
  EXPECT_EQ(procedure, "drawstar");
  EXPECT_EQ(TheKeyShortcutTable().Map().size(), 4u);
  EXPECT_EQ(TheCommandTable().Count(), 4);
  EXPECT_EQ(TheCommandAliases().Lookup("L", false), "LINE");
  // CadKeys.acc and CadComm.cmd each have bad lines: two messages in all.
  EXPECT_EQ(ui.messages.size(), 2u);
}

}  // namespace
