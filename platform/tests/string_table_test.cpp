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
