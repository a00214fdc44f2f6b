#include "platform/string_table.h"

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"

TEST(StringTable, CatalogueOverridesAndUnknownIsEmpty) {
  EXPECT_EQ(platform::LoadText(987654321), "");
  platform::testing::TempDir dir;
  const auto path = dir.Write("it.tsv", "# Italiano\n900001\tCiao\\nmondo\nbad line\n900002\t%s non trovato\n");
  ASSERT_TRUE(platform::LoadCatalogue(path));
  EXPECT_EQ(platform::LoadText(900001), "Ciao\nmondo");
  EXPECT_EQ(platform::FormatText(900002, "a.dat"), "a.dat non trovato");
  platform::ClearCatalogue();
  EXPECT_EQ(platform::LoadText(900001), "");
  EXPECT_FALSE(platform::LoadCatalogue(dir.File("missing.tsv")));
}

TEST(StringTable, CatalogueTakesTheBuiltInLayoutWithOrWithoutNames) {
  platform::testing::TempDir dir;
  // A translation made from a strings_en.tsv keeps its name column; an older one has none.
  const auto path = dir.Write("it.tsv",
                              "900001\tGreeting\tCiao\\tmondo\n"
                              "900002\tSolo testo\n"
                              "900003\tdue\tcolonne\n"
                              "64406\tAlreadyRunning\tGià in esecuzione\n");
  ASSERT_TRUE(platform::LoadCatalogue(path));
  EXPECT_EQ(platform::LoadText(900001), "Ciao\tmondo");
  EXPECT_EQ(platform::LoadText(900002), "Solo testo");
  // Not a name (lower case): the whole rest is the text.
  EXPECT_EQ(platform::LoadText(900003), "due\tcolonne");
  EXPECT_EQ(platform::LoadText(platform::text_id::kAlreadyRunning), "Già in esecuzione");
  platform::ClearCatalogue();
  EXPECT_EQ(platform::LoadText(platform::text_id::kAlreadyRunning), platform::BuiltinText(64406));
  EXPECT_EQ(platform::BuiltinText(platform::text_id::kAlreadyRunning),
            "An instance of this application is already running!");
}
