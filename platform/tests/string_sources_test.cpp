/*
 * Checks the merging of tab-separated text sources into one C++ table and one header of named ids.
 * StringSources takes the files one Add at a time and holds each new line against those already
 * taken, whichever file they came from; TableCpp and IdsHeader then render the total.
 * WriteIfChanged is tested apart from it, on real files.
 */
#include "platform/tools/string_sources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/temp_dir.h"

using platform::tools::StringSources;

namespace {

// The content comes from memory, and the file name serves only to name places in messages.
struct Source {
  const char* file;
  const char* content;
};

// Adds the sources in order; returns the first error, or "" when all were taken.
std::string AddAll(StringSources& sources, const std::vector<Source>& files) {
  for (const auto& f : files) {
    std::string error;
    // Stops at the first refusal, so the sources after it are not added.
    if (!sources.Add(f.content, f.file, &error)) return error;
  }
  return "";
}

}  // namespace

TEST(StringSources, NamedAndPlainLinesGiveTableAndHeader) {
  StringSources sources;
  // Id 700 comes in both files with the same text and is named in one of them, which is no
  // conflict. The \n in the sources is a backslash and a letter: it stays an escape in the table,
  // while the quotes gain one.
  ASSERT_EQ(AddAll(sources, {{"a.tsv", "# comment\r\n700\tFirst\tSay \"hi\"\\n\r\n701\tplain text\n"},
                             {"b.tsv", "700\tSay \"hi\"\\n\n702\tLast\tx\\ty\n"}}),
            "");
  const std::string table = sources.TableCpp();
  EXPECT_NE(table.find("{700, \"Say \\\"hi\\\"\\n\"},"), std::string::npos) << table;
  EXPECT_NE(table.find("{701, \"plain text\"},"), std::string::npos) << table;
  EXPECT_NE(table.find("{702, \"x\\ty\"},"), std::string::npos) << table;
  EXPECT_EQ(table.find("First"), std::string::npos) << "a name leaked into the text";
  const std::string header = sources.IdsHeader();
  EXPECT_NE(header.find("inline constexpr int kFirst = 700;\n"), std::string::npos) << header;
  EXPECT_NE(header.find("inline constexpr int kLast = 702;\n"), std::string::npos) << header;
  EXPECT_EQ(header.find("701"), std::string::npos) << "an unnamed text got an id";
}

TEST(StringSources, RefusesConflictsWithBothPlaces) {
  struct Case {
    const char* name;
    std::vector<Source> files;
    std::vector<std::string> wanted;  // every piece must be in the message
  } cases[] = {
      {"two names for one id",
       {{"a.tsv", "700\tFirst\tText\n"}, {"b.tsv", "# x\n700\tOther\tText\n"}},
       {"b.tsv:2", "a.tsv:1", "First", "Other"}},
      {"one name for two ids",
       {{"a.tsv", "700\tFirst\tText\n"}, {"b.tsv", "\n\n701\tFirst\tMore\n"}},
       {"b.tsv:3", "a.tsv:1", "700", "701"}},
      {"two texts for one id", {{"a.tsv", "700\tText\n"}, {"b.tsv", "700\tOther text\n"}}, {"b.tsv:1", "a.tsv:1"}},
      {"name not an identifier", {{"a.tsv", "700\tfirst\tText\n"}}, {"a.tsv:1", "first"}},
      {"raw tab in a named text", {{"a.tsv", "700\tFirst\tOne\tTwo\n"}}, {"a.tsv:1", "tab"}},
      {"no number", {{"a.tsv", "#\nabc\tText\n"}}, {"a.tsv:2"}},
      {"no tab", {{"a.tsv", "700 Text\n"}}, {"a.tsv:1"}},
  };
  // Places are given as file:line, and comments and blank lines count: two empty lines before the
  // entry make it b.tsv:3. A conflict must name the earlier place as well.
  for (const auto& c : cases) {
    StringSources sources;
    const std::string error = AddAll(sources, c.files);
    ASSERT_FALSE(error.empty()) << c.name;
    for (const auto& piece : c.wanted) EXPECT_NE(error.find(piece), std::string::npos) << c.name << ": " << error;
  }
  // The same name for the same id in two folders is one definition.
  StringSources shared;
  // The last line repeats id 700 without a name, which agrees with the named definition too.
  EXPECT_EQ(AddAll(shared, {{"a.tsv", "700\tFirst\tText\n"}, {"b.tsv", "700\tFirst\tText\n700\tText\n"}}), "");
}

TEST(StringSources, WritesOnlyWhenChanged) {
  platform::testing::TempDir dir;
  const std::string path = dir.File("string_ids.h");
  std::string error;
  ASSERT_TRUE(platform::tools::WriteIfChanged(path, "one\n", &error)) << error;
  // Setting the time back an hour makes a second write show, however coarse the clock of the file
  // system is.
  const auto stamp = std::filesystem::last_write_time(path) - std::chrono::hours(1);
  std::filesystem::last_write_time(path, stamp);
  ASSERT_TRUE(platform::tools::WriteIfChanged(path, "one\n", &error)) << error;
  EXPECT_EQ(std::filesystem::last_write_time(path), stamp) << "an unchanged output was written again";
  ASSERT_TRUE(platform::tools::WriteIfChanged(path, "two\n", &error)) << error;
  EXPECT_EQ(dir.Read("string_ids.h"), "two\n");
  EXPECT_FALSE(platform::tools::WriteIfChanged(dir.File("no/such/dir/x.h"), "x", &error));
  EXPECT_NE(error.find("no/such/dir/x.h"), std::string::npos) << error;
}
