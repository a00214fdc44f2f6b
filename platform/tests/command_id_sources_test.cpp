/*
 * Checks how lines of number, tab and name become a header of constants and how bad lines are
 * refused. Add parses a text under the file name given with it, which returns in the errors with
 * the line number; IdsHeader then renders what was added.
 */
#include "platform/tools/command_id_sources.h"

#include <gtest/gtest.h>

#include <string>

using platform::tools::CommandIdSources;

TEST(CommandIdSources, HeaderNamesEveryIdInIdOrderAndAllowsSharedNumbers) {
  CommandIdSources sources;
  std::string error;
  // Mixes in a comment, both line endings and a blank line, with the higher id first. Two names
  // may share a number.
  ASSERT_TRUE(sources.Add("# menus\r\n33156\tShowGrid\n\n32771\tProjects\n32771\tPreviewPages1\n", "a.tsv", &error))
      << error;
  const std::string header = sources.IdsHeader();
  const auto grid = header.find("inline constexpr int kShowGrid = 33156;");
  const auto projects = header.find("inline constexpr int kProjects = 32771;");
  const auto pages = header.find("inline constexpr int kPreviewPages1 = 32771;");
  ASSERT_NE(grid, std::string::npos) << header;
  ASSERT_NE(projects, std::string::npos) << header;
  ASSERT_NE(pages, std::string::npos) << header;
  EXPECT_LT(pages, grid) << "ids in number order";
  EXPECT_NE(header.find("namespace platform::command_id {"), std::string::npos) << header;
}

TEST(CommandIdSources, BadLinesAreRefusedWithTheirPlace) {
  // Blank lines count for the line number, as the third case shows. All that follows the first tab
  // is taken as the name, so a second tab spoils it.
  struct Case {
    const char* content;
    const char* expected;  // part of the error
  } cases[] = {
      {"33156 ShowGrid\n", "t.tsv:1: expected number<TAB>Name"},
      {"x33156\tShowGrid\n", "t.tsv:1: expected number<TAB>Name"},
      {"\n33156\tshow_grid\n", "t.tsv:2: 'show_grid' is not a name"},
      {"33156\tShowGrid\tGrid\n", "t.tsv:1: 'ShowGrid\tGrid' is not a name"},
      {"33156\tShowGrid\n33157\tShowGrid\n", "t.tsv:2: name ShowGrid already given to 33156 at t.tsv:1"},
  };
  for (const auto& c : cases) {
    CommandIdSources sources;
    std::string error;
    EXPECT_FALSE(sources.Add(c.content, "t.tsv", &error)) << c.content;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.content << " gave: " << error;
  }
}
