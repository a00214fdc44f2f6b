/*
 * Checks how a project name turns into a folder path and what is read back from that folder, using
 * real files in temporary directories. Names are cleaned on their way to a path, taken folders are
 * avoided by numbering, and line breaks in descriptions are stored as markup.
 */
#include "project/project_folder.h"

#include <gtest/gtest.h>

#include "wing_test_env.h"

namespace {

// Cleaning works on bytes, so the two-byte letter \xC3\xA8 gives two dashes. Blanks at both ends
// are dropped, which leaves a name made of blanks empty.
TEST(ProjectFolder, SanitizeProjectName) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Wing:Tail.Big?", "Wing-Tail-Big-"},
      {"*:\\|\"<>/?.", "----------"},
      {"  Ala \xC3\xA8 ", "Ala --"},
      {"Plain name", "Plain name"},
      {"   ", ""},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    SanitizeProjectName(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
  // The slash in the name must not open a subfolder, and the archive path may come with or without
  // its closing slash.
  EXPECT_EQ(ProjectFolderPath("a/b", "/arch/"), "/arch/a-b/");
  EXPECT_EQ(SettingsIniPath("x", "/arch"), "/arch/x/Settings.ini");
}

TEST(ProjectFolder, MakeUniqueProjectFolderSkipsTakenFolders) {
  platform::testing::TempDir dir;
  const std::string archive = dir.Path() + "/";
  std::string name = "Glider", folder;
  EXPECT_EQ(MakeUniqueProjectFolder(name, folder, archive), 1);
  EXPECT_EQ(name, "Glider");
  EXPECT_EQ(folder, archive + "Glider/");

  dir.Write("Glider/Settings.ini", "");
  dir.Write("Glider_1/Settings.ini", "");
  // The name is both input and output and still holds "Glider" here; with the plain folder and _1
  // taken, 2 is the first free suffix.
  EXPECT_EQ(MakeUniqueProjectFolder(name, folder, archive), 1);
  EXPECT_EQ(name, "Glider_2");
  EXPECT_EQ(folder, archive + "Glider_2/");

  // The test follows the save's cleaning: "v1.2" would be stored as "v1-2".
  dir.Write("v1-2/Settings.ini", "");
  name = "v1.2";
  MakeUniqueProjectFolder(name, folder, archive);
  EXPECT_EQ(name, "v1.2_1");
  EXPECT_EQ(folder, archive + "v1-2_1/");
}

TEST(ProjectFolder, DescriptionAndExchangeQueries) {
  platform::testing::TempDir dir;
  const std::string archive = dir.Path() + "/";
  dir.Write("P/Settings.ini", "[Gen]\nDescrizione=first<BR>second\n[BrundelExchange]\nDatiBrundelOK=1\n");
  EXPECT_EQ(ReadProjectDescription(archive, "P"), "first second");
  EXPECT_EQ(ReadProjectDescription(archive, "Missing"), "");
  EXPECT_EQ(HasBrundelExchangeData(archive, "P"), 0);  // the three files are missing
  dir.Write("P/3Dv3.d3v", "x");
  dir.Write("P/Root.pol", "x");
  dir.Write("P/Pan0.stl", "x");
  EXPECT_EQ(HasBrundelExchangeData(archive, "P"), 1);
}

// CRLF, LF and a lone CR each count as one break, while decoding writes CRLF, so a round trip can
// change the text.
TEST(ProjectFolder, DescriptionLineBreaks) {
  struct Case {
    std::string text, stored, back;
  } cases[] = {
      {"one\r\ntwo", "one<BR>two", "one\r\ntwo"},
      {"one\ntwo\n", "one<BR>two<BR>", "one\r\ntwo\r\n"},
      {"a\rb", "a<BR>b", "a\r\nb"},
      {"plain", "plain", "plain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDescription(c.text), c.stored);
    EXPECT_EQ(DecodeDescription(c.stored), c.back);
  }
}

}  // namespace
