/*
 * Checks the lookup of program texts by id, where a translation catalogue read from a
 * tab-separated file goes before the built-in English texts. LoadCatalogue judges line by line, so
 * a bad line costs only its own text and is named in the trace log. The catalogue is shared by the
 * whole process, so tests that load one call ClearCatalogue when they are done, or later lookups
 * would answer in another language.
 */
#include "platform/string_table.h"

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"
#include "platform/trace_log.h"

TEST(StringTable, CatalogueOverridesAndUnknownIsEmpty) {
  EXPECT_EQ(platform::LoadText(987654321), "");
  platform::testing::TempDir dir;
  // The file holds \n as two characters, which loading turns into a line break. The %s stays in
  // the text for FormatText to fill.
  const auto path = dir.Write("it.tsv", "# Italiano\n61458\tFile\\nnon trovato\n61456\tErrore su %s\\n\n");
  ASSERT_TRUE(platform::LoadCatalogue(path));
  EXPECT_EQ(platform::LoadText(platform::text_id::kFileNotFound), "File\nnon trovato");
  EXPECT_EQ(platform::FormatText(platform::text_id::kFailureOn, "a.dat"), "Errore su a.dat\n");
  platform::ClearCatalogue();
  EXPECT_EQ(platform::LoadText(platform::text_id::kFileNotFound), "File not found");
  EXPECT_FALSE(platform::LoadCatalogue(dir.File("missing.tsv")));
}

TEST(StringTable, ADamagedCatalogueIsRefusedLineByLine) {
  platform::testing::TempDir dir;
  // Lines 2, 3, 4, 5 and 6 are damaged; 1 and 7 are good.
  const auto path = dir.Write("de.tsv",
                              "61458\tDatei nicht gefunden\n"
                              "61461 Zugriff verweigert\n"
                              "999999001\tUnbekannt\n"
                              "61456\tFehler bei %d\\n\n"
                              "x61459\tUngültiger Pfad\n"
                              "61456\tFehler %s bei %s\\n\n"
                              "64406\tAlreadyRunning\tLäuft schon!\n");
  // Lines logged earlier could satisfy or spoil the searches below.
  ClearTraceLog();
  // Loading succeeds although five of the seven lines are refused.
  ASSERT_TRUE(platform::LoadCatalogue(path));
  EXPECT_EQ(platform::LoadText(platform::text_id::kFileNotFound), "Datei nicht gefunden");
  EXPECT_EQ(platform::LoadText(platform::text_id::kAlreadyRunning), "Läuft schon!");
  // The refused ids keep their English texts; the unknown one stays unknown.
  EXPECT_EQ(platform::LoadText(platform::text_id::kAccessDenied), "Access denied");
  // This id is refused twice: once for %d where the built-in text has %s, once for two %s where it
  // has one. Either text would not match the single string that callers such as FormatText pass
  // for it.
  EXPECT_EQ(platform::LoadText(platform::text_id::kFailureOn), "Failure on %s\n");
  EXPECT_EQ(platform::LoadText(platform::text_id::kInvalidPath), platform::BuiltinText(61459));
  EXPECT_EQ(platform::LoadText(999999001), "");
  std::string log;
  for (const auto& line : TraceLines()) log += line + "\n";
  for (const char* named : {"line 2:", "line 3:", "line 4:", "line 5:", "line 6:"})
    EXPECT_NE(log.find(named), std::string::npos) << named << " in\n" << log;
  EXPECT_EQ(log.find("line 1:"), std::string::npos) << log;
  EXPECT_EQ(log.find("line 7:"), std::string::npos) << log;
  EXPECT_NE(log.find("de.tsv"), std::string::npos) << log;
  platform::ClearCatalogue();
}

TEST(StringTable, PlaceholdersAreReadInTheirOrder) {
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  // A doubled percent sign is no placeholder, and neither is "% d" in "100% done", although printf
  // would read that as a conversion with a blank flag. Numbered ones are taken whole, so %10 is
  // not %1 followed by a 0.
  const Case cases[] = {
      {"no placeholder, 100%% sure", {}},
      {"%s of %d at %.1f", {"%s", "%d", "%.1f"}},
      {"%lld bytes, %-8s|%5.2f", {"%lld", "%-8s", "%5.2f"}},
      {"%1 is %2 (%10)", {"%1", "%2", "%10"}},
      {"100% done", {}},
      {"ends with %", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::TextPlaceholders(c.text), c.expected) << c.text;
}

TEST(StringTable, CatalogueTakesTheBuiltInLayoutWithOrWithoutNames) {
  platform::testing::TempDir dir;
  // A translation made from a strings_en.tsv keeps its name column; an older one has none.
  const auto path = dir.Write("it.tsv",
                              "61458\tFileNotFound\tFile\\tnon trovato\n"
                              "61461\tAccesso negato\n"
                              "61459\tpercorso\tnon valido\n"
                              "64406\tAlreadyRunning\tGià in esecuzione\n");
  ASSERT_TRUE(platform::LoadCatalogue(path));
  // The name column is dropped first, then \t in the remaining text becomes a real tab.
  EXPECT_EQ(platform::LoadText(platform::text_id::kFileNotFound), "File\tnon trovato");
  EXPECT_EQ(platform::LoadText(platform::text_id::kAccessDenied), "Accesso negato");
  // Not a name (lower case): the whole rest is the text.
  EXPECT_EQ(platform::LoadText(platform::text_id::kInvalidPath), "percorso\tnon valido");
  EXPECT_EQ(platform::LoadText(platform::text_id::kAlreadyRunning), "Già in esecuzione");
  platform::ClearCatalogue();
  EXPECT_EQ(platform::LoadText(platform::text_id::kAlreadyRunning), platform::BuiltinText(64406));
  EXPECT_EQ(platform::BuiltinText(platform::text_id::kAlreadyRunning),
            "An instance of this application is already running!");
}
