#include "platform/settings_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/testing/temp_dir.h"

using platform::testing::TempDir;

class SettingsFileModes : public ::testing::TestWithParam<bool> {};

TEST_P(SettingsFileModes, TypedValuesAndDefaults) {
  TempDir dir;
  const auto path = dir.Write("a.ini", "[Sec]\r\nnum=12abc\r\ntext=abc\r\nd=2.5\r\n");
  CSettingsFile f(path, GetParam());
  ASSERT_TRUE(f.LoadCache());
  EXPECT_EQ(f.GetInt("Sec", "num", -1), 12);
  EXPECT_EQ(f.GetInt("Sec", "text", -1), 0);
  EXPECT_EQ(f.GetInt("Sec", "missing", 7), 7);
  EXPECT_EQ(f.GetInt("Nope", "num", 7), 7);
  EXPECT_EQ(f.GetDouble("Sec", "d", 0), 2.5);
  EXPECT_EQ(f.GetDouble("Sec", "text", 9), 0.0);
  EXPECT_EQ(f.GetDouble("Sec", "missing", 0.1), 0.1);
  EXPECT_EQ(f.GetString("sec", "TEXT", "x"), "abc");
  // Names are found without regard to case and blanks.
  EXPECT_EQ(f.GetInt(" SEC ", " NUM ", -1), 12);

  ASSERT_TRUE(f.WriteInt("Sec", "num", 5));
  ASSERT_TRUE(f.WriteDouble("New", "d", 1.0 / 3.0));
  ASSERT_TRUE(f.WriteString("New", "s", "hello world "));
  ASSERT_TRUE(f.SaveCache());

  CSettingsFile g(path, GetParam());
  ASSERT_TRUE(g.LoadCache());
  EXPECT_EQ(g.GetInt("Sec", "num", -1), 5);
  EXPECT_EQ(g.GetString("New", "d"), "0.33333333");
}

TEST_P(SettingsFileModes, LongValuesAreKeptWhole) {
  TempDir dir;
  const std::string longValue = std::string(3000, 'x') + "end";
  {
    CSettingsFile f(dir.File("long.ini"), GetParam());
    f.LoadCache();
    f.WriteString("S", "k", longValue);
    ASSERT_TRUE(f.SaveCache());
  }
  CSettingsFile f(dir.File("long.ini"), GetParam());
  ASSERT_TRUE(f.LoadCache());
  EXPECT_EQ(f.GetString("S", "k"), longValue);
}

TEST_P(SettingsFileModes, AValueStaysOneLine) {
  TempDir dir;
  {
    CSettingsFile f(dir.File("n.ini"), GetParam());
    f.LoadCache();
    ASSERT_TRUE(f.WriteString("Wing", "Note", "root\n[Evil]\nTollMM=9"));
    EXPECT_FALSE(f.WriteInt("Wing", "a=b", 1));
    EXPECT_FALSE(f.WriteInt("Wing\nX", "k", 1));
    ASSERT_TRUE(f.SaveCache());
  }
  CSettingsFile f(dir.File("n.ini"), GetParam());
  ASSERT_TRUE(f.LoadCache());
  EXPECT_EQ(f.GetString("Wing", "Note"), "root<CR>[Evil]<CR>TollMM=9");
  EXPECT_EQ(f.GetInt("Evil", "TollMM", -1), -1);
  EXPECT_EQ(f.GetInt("Wing", "a", -1), -1);
}

INSTANTIATE_TEST_SUITE_P(FileAndMemory, SettingsFileModes, ::testing::Values(false, true));

TEST(SettingsFile, FileModeRoundsTheDefaultThroughItsText) {
  TempDir dir;
  CSettingsFile f(dir.File("none.ini"));
  EXPECT_EQ(f.GetDouble("S", "k", 0.1), 0.1);
  EXPECT_EQ(f.GetDouble("S", "k", 1e-12), 0.0);
  CSettingsFile m(dir.File("none.ini"), true);
  EXPECT_FALSE(m.LoadCache());
  EXPECT_EQ(m.GetDouble("S", "k", 1e-12), 1e-12);
}

TEST(SettingsFile, FileModeKeepsComments) {
  TempDir dir;
  const auto path = dir.Write("c.ini", "; user note\r\n[Settings]\r\nDISABILITA_3D=0\r\n");
  CSettingsFile f(path);
  f.WriteInt("Settings", "LIMIT_DIALOG_SIZE", 1);
  EXPECT_EQ(dir.Read("c.ini"), "; user note\r\n[Settings]\r\nDISABILITA_3D=0\r\nLIMIT_DIALOG_SIZE=1\r\n");
}

TEST(SettingsFile, MemoryModeParsingAndSortedOutput) {
  TempDir dir;
  const auto path = dir.Write("m.ini",
                              "orphan=1\n"
                              "  [ Zeta ]  \r\n"
                              "key = value \r\n"
                              "# comment=no\n"
                              "garbage line\n"
                              "=novalue\n"
                              "[alpha]\n"
                              "b=2\n"
                              "A=1\n"
                              "a=3\n"
                              "[ZETA]\n"
                              "more=x\n");
  CSettingsFile f(path, true);
  ASSERT_TRUE(f.LoadCache());
  EXPECT_EQ(f.GetString("zeta", "key"), " value ");
  EXPECT_EQ(f.GetString("Zeta", "# comment"), "");
  EXPECT_EQ(f.GetString("alpha", "a"), "3");  // the last occurrence wins
  EXPECT_EQ(f.GetString("Zeta", "more"), "x");
  EXPECT_EQ(f.FindSection("orphan", false), nullptr);
  f.WriteInt("Middle", "k", 5);
  ASSERT_TRUE(f.SaveCache());
  EXPECT_EQ(dir.Read("m.ini"),
            "[alpha]\r\nA=3\r\nb=2\r\n[Middle]\r\nk=5\r\n[Zeta]\r\nkey= value \r\nmore=x\r\n");
}

TEST(SettingsFile, Windows1252FileReadsAsUtf8) {
  TempDir dir;
  const auto path = dir.Write("w.ini", "[Pannello_#1]\r\nNome=Centin\xE0\r\n");
  CSettingsFile f(path, true);
  ASSERT_TRUE(f.LoadCache());
  EXPECT_EQ(f.GetString("Pannello_#1", "Nome"), "Centin\xC3\xA0");
}

TEST(SettingsFile, MemoryModeKeepsEmptySectionsAndReadsPastAByteOrderMark) {
  TempDir dir;
  const auto path = dir.Write("b.ini", "\xEF\xBB\xBF[First]\r\nk=1\r\n[Empty]\r\n");
  CSettingsFile f(path, true);
  ASSERT_TRUE(f.LoadCache());
  EXPECT_EQ(f.GetInt("First", "k", -1), 1);
  ASSERT_NE(f.FindSection("empty", false), nullptr);
  ASSERT_TRUE(f.SaveCache());
  EXPECT_EQ(dir.Read("b.ini"), "[Empty]\r\n[First]\r\nk=1\r\n");
}

// Lookups that go from section to section, in other letter cases, with
// accented names and a missing section between them: each finds its own
// section, whatever was asked just before.
TEST(SettingsFile, MemoryModeLookupsFromSectionToSection) {
  TempDir dir;
  const auto path = dir.Write("s.ini",
                              "[Pannello_1]\nk=p1\n[Pannello_10]\nk=p10\n"
                              "[Sezione_\xC3\x89]\nk=accent\n[sezione_e]\nk=plain\n");
  CSettingsFile f(path, true);
  ASSERT_TRUE(f.LoadCache());
  struct Ask {
    const char *section, *value;
  };
  const Ask asks[] = {
      {"Pannello_1", "p1"},      {"Pannello_1", "p1"},         {"PANNELLO_1", "p1"},    {"Pannello_10", "p10"},
      {"pannello_10 ", "p10"},   {"Pannello_1", "p1"},         {"Missing", ""},         {"Pannello_1", "p1"},
      {"SEZIONE_\xC3\xA9", "accent"}, {"Sezione_\xC3\x89", "accent"}, {"Sezione_E", "plain"}, {"sezione_\xC3\xA9", "accent"},
  };
  for (const Ask& a : asks) {
    SCOPED_TRACE(a.section);
    EXPECT_EQ(f.GetString(a.section, "k"), a.value);
  }
  EXPECT_EQ(f.FindSection("Missing", false), nullptr);
  EXPECT_EQ(f.CurrentSection(), nullptr);
}

// File mode looks at the disk less often than once a lookup and shares one
// parsed copy between readers; neither may hide a change.
TEST(SettingsFile, FileModeReadersSeeEveryChange) {
  TempDir dir;
  const auto path = dir.Write("p.ini", "[S]\nk=1\n");
  CSettingsFile first(path);
  EXPECT_EQ(first.GetInt("S", "k", -1), 1);

  // Another program rewrites it at once, same length, same instant: a new reader sees it.
  dir.Write("p.ini", "[S]\nk=2\n");
  EXPECT_EQ(CSettingsFile(path).GetInt("S", "k", -1), 2);

  // An old file whose content is swapped and its time set back, as a copy
  // keeping times does: the change of inode time tells it.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  dir.Write("p.ini", "[S]\nk=3\n");
  std::filesystem::last_write_time(path, old);
  EXPECT_EQ(CSettingsFile(path).GetInt("S", "k", -1), 3);
  dir.Write("p.ini", "[S]\nk=4\n");
  std::filesystem::last_write_time(path, old);
  EXPECT_EQ(CSettingsFile(path).GetInt("S", "k", -1), 4);

  // A reader that already holds the file sees another reader's write at once,
  // and another program's change after a short while.
  CSettingsFile writer(path);
  ASSERT_TRUE(writer.WriteInt("S", "k", 5));
  EXPECT_EQ(first.GetInt("S", "k", -1), 5);
  dir.Write("p.ini", "[S]\nk=66\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(first.GetInt("S", "k", -1), 66);
  // A write starts from the disk as it is, never from the reader's copy.
  dir.Write("p.ini", "[S]\nk=66\nother=7\n");
  ASSERT_TRUE(first.WriteInt("S", "k", 8));
  EXPECT_EQ(CSettingsFile(path).GetInt("S", "other", -1), 7);
  EXPECT_EQ(CSettingsFile(path).GetInt("S", "k", -1), 8);
}
