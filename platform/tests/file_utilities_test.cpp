/*
 * Checks the free functions for string records, file names, folders, dates and toolbar settings,
 * with real files where the disk matters. Tests that touch the disk work in a TempDir of their
 * own. The folder tests build a small tree, run an operation and look both at what must have
 * changed and at what must have stayed; symbolic links in some trees show that operations do not
 * pass through them. Steps in a test build on the files that earlier steps left, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/byte_stream.h"
#include "platform/file_utilities.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"

using platform::testing::TempDir;
namespace fs = std::filesystem;

TEST(StringRecord, ZeroByteIsWrittenButCutOnReading) {
  platform::ByteWriter writer;
  WriteStringToFile(writer, std::string("ab\0cd", 5));
  WriteStringToFile(writer, "");
  WriteStringToFile(writer, "tail");
  // Each record is a four-byte length and its text: five bytes with the zero in the first, none in
  // the second, four in the third.
  ASSERT_EQ(writer.Size(), 4u + 5u + 4u + 4u + 4u);
  EXPECT_EQ(writer.Buffer()[0], 5);

  platform::ByteReader reader(std::span<const uint8_t>(writer.Buffer()));
  // Gives back two characters but must pass all five stored bytes, or the next two records would
  // be misread.
  EXPECT_EQ(ReadStringFromFile(reader), "ab");
  EXPECT_EQ(ReadStringFromFile(reader), "");
  EXPECT_EQ(ReadStringFromFile(reader), "tail");
  EXPECT_TRUE(reader.Ok());
}

TEST(StringRecord, DamagedLengthFailsTheReader) {
  // -1 cannot be a length, and 1000 is more than the three bytes that follow. Either way the old
  // content of `out` must go, so that a caller does not take it for the text read.
  for (int32_t length : {-1, 1000}) {
    SCOPED_TRACE(length);
    platform::ByteWriter writer;
    writer.WriteI32(length);
    writer.WriteBytes("abc", 3);
    platform::ByteReader reader(std::span<const uint8_t>(writer.Buffer()));
    std::string out = "stale";
    EXPECT_FALSE(ReadStringFromFile(reader, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(reader.Failed());
  }
}

TEST(FileNames, MakeUniqueFileNameCountsUp) {
  TempDir dir;
  // A name that is free comes back unchanged; the function creates no file, so the test writes one
  // before each further count.
  EXPECT_EQ(MakeUniqueFileName(dir.File("a.kv1")), dir.File("a.kv1"));
  dir.Write("a.kv1", "x");
  EXPECT_EQ(MakeUniqueFileName(dir.File("a.kv1")), dir.File("a_1.kv1"));
  dir.Write("a_1.kv1", "x");
  EXPECT_EQ(MakeUniqueFileName(dir.File("a.kv1")), dir.File("a_2.kv1"));
  dir.Write("a_123.kv1", "x");
  // Three digits after the underscore are not taken for a counter, so a new one is added. With two
  // digits, as in c_99 below, the counter itself goes up, even to 100.
  EXPECT_EQ(MakeUniqueFileName(dir.File("a_123.kv1")), dir.File("a_123_1.kv1"));
  dir.Write("b_0", "x");  // a zero suffix is no counter; no extension
  EXPECT_EQ(MakeUniqueFileName(dir.File("b_0")), dir.File("b_0_1"));
  dir.Write("c_99.dxf", "x");
  EXPECT_EQ(MakeUniqueFileName(dir.File("c_99.dxf")), dir.File("c_100.dxf"));
  fs::create_directory(dir.File("d.kv1"));  // a folder of that name is taken too
  EXPECT_EQ(MakeUniqueFileName(dir.File("d.kv1")), dir.File("d_1.kv1"));
}

TEST(FileNames, SanitizeFileName) {
  // Replacement is one for one, so "../../" turns into six dashes. The dot of an extension is
  // replaced as well, so the extension has to be added after this call. An empty name gets a fixed
  // one.
  const std::pair<std::string, std::string> cases[] = {
      {"a.b c", "a-b-c"},
      {"", "Unnamed"},
      {"*:\\|\"<>/?", "---------"},
      {"../../etc/passwd", "------etc-passwd"},
      {"Ala_ok-1", "Ala_ok-1"},
  };
  for (const auto& [in, want] : cases) {
    std::string name = in;
    SanitizeFileName(name);
    EXPECT_EQ(name, want) << in;
  }
}

TEST(FileNames, ImageTypeAndRelativePath) {
  // The last extension decides, without regard to case, and a dot in a folder name does not count.
  // 0 means that the extension is not known; the spellings jpeg and tiff are among those.
  const std::pair<const char*, int> types[] = {
      {"a.bmp", 1}, {"a.GIF", 2}, {"a.jpg", 3}, {"dir.x/a.Png", 4}, {"a.tif", 6}, {"a.tga", 7},
      {"a.pcx", 8}, {"a.jpeg", 0}, {"a.tiff", 0}, {"a", 0},         {"a.png.txt", 0}};
  for (const auto& [path, code] : types) EXPECT_EQ(ImageTypeFromExtension(path), code) << path;

  std::string out;
  // The base is a file, so its name is dropped first: from /home/u/projects/wing the ".." leads to
  // /home/u/projects. Backslashes work as slashes do.
  ResolveRelativePath("../pics/p.jpg", out, "/home/u/projects/wing/Settings.ini");
  EXPECT_EQ(out, "/home/u/projects/pics/p.jpg");
  ResolveRelativePath("..\\pics\\p.jpg", out, "/home/u/projects/wing/Settings.ini");
  EXPECT_EQ(out, "/home/u/projects/pics/p.jpg");
  // An absolute path ignores the base, and with an empty base a relative path stays as it is.
  ResolveRelativePath("/abs/p.jpg", out, "/home/u/x.kv1");
  EXPECT_EQ(out, "/abs/p.jpg");
  ResolveRelativePath("p.jpg", out, "");
  EXPECT_EQ(out, "p.jpg");
}

TEST(FileNames, WildcardMatch) {
  struct Case {
    const char* text;
    const char* pattern;
    bool ignoreCase;
    int want;
  };
  // The pattern has to cover the whole text, so "ab" does not match "abc"; an empty pattern is the
  // exception and matches. A star stands for any run, even an empty one, while ? is a plain
  // character. "a*b*b" needs two b's, so "ab" fails and "abb" fits.
  const Case cases[] = {
      {"Layer12", "lay*2", true, 1},  {"Layer12", "lay*2", false, 0}, {"", "*", false, 1},
      {"", "", false, 1},             {"abc", "", false, 1},          {"", "a", false, 0},
      {"abab", "*ab", false, 1},      {"ab", "a*b*b", false, 0},      {"abb", "a*b*b", false, 1},
      {"abc", "a**c", false, 1},      {"abc", "abc", false, 1},       {"abc", "ABC", false, 0},
      {"abc", "ABC", true, 1},        {"abc", "ab", false, 0},        {"abc", "*b*", false, 1},
      {"abc", "b*", false, 0},        {"abc", "*c*", false, 1},       {"aXbXc", "a*X*c", false, 1},
      {"ac", "a*c*", false, 1},       {"a?c", "a?c", false, 1},       {"abc", "a?c", false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WildcardMatch(c.text, c.pattern, c.ignoreCase), c.want)
        << "'" << c.text << "' against '" << c.pattern << "'";
}

TEST(Folders, CopyFolderFilesWithoutOverwriteOnlyFillsGaps) {
  TempDir dir;
  dir.Write("src/a.lin", "new a");
  dir.Write("src/b.lin", "new b");
  dir.Write("src/c.txt", "new c");
  dir.Write("src/sub/d.lin", "nested");
  dir.Write("dst/a.lin", "user's a");
  // The link fits the mask by name but leads to a folder, so it must be left out just as sub is.
  fs::create_directory_symlink(dir.File("src/sub"), dir.File("src/z.lin"));
  // Leaving an existing file alone is no failure: the result is true although a.lin was not
  // copied.
  ASSERT_TRUE(CopyFolderFiles("*.lin", dir.File("src"), dir.File("dst"), false));
  EXPECT_EQ(dir.Read("dst/a.lin"), "user's a");
  EXPECT_EQ(dir.Read("dst/b.lin"), "new b");
  EXPECT_FALSE(fs::exists(dir.File("dst/c.txt")));
  EXPECT_FALSE(fs::exists(dir.File("dst/sub")));
  EXPECT_FALSE(fs::exists(dir.File("dst/z.lin")));

  fs::remove(dir.File("dst/b.lin"));
  ASSERT_TRUE(CopyFolderFiles("*.*", dir.File("src"), dir.File("dst"), false));
  EXPECT_EQ(dir.Read("dst/b.lin"), "new b");
  EXPECT_EQ(dir.Read("dst/a.lin"), "user's a");
  EXPECT_EQ(dir.Read("dst/c.txt"), "new c");

  ASSERT_TRUE(CopyFolderFiles("*.*", dir.File("src"), dir.File("dst"), true));
  EXPECT_EQ(dir.Read("dst/a.lin"), "new a");

  // A missing target folder is an error, while a missing source counts as nothing to copy and
  // succeeds.
  EXPECT_FALSE(CopyFolderFiles("*.*", dir.File("src"), dir.File("missing"), false));
  EXPECT_TRUE(CopyFolderFiles("*.*", dir.File("no-source"), dir.File("dst"), false));
}

TEST(Folders, ClearingDeletesOnlyWhatItShould) {
  TempDir dir;
  dir.Write("keep/outside.txt", "x");
  dir.Write("t/a.bck1", "x");
  dir.Write("t/b.kv1", "x");
  dir.Write("t/noext", "x");
  dir.Write("t/sub/c.bck1", "x");
  // Leads out of the folder that is cleared and removed below; outside.txt shows at the end
  // whether a deletion went through it.
  fs::create_directory_symlink(dir.File("keep"), dir.File("t/link"));

  // Returns the number of files deleted and does not enter subfolders, so sub/c.bck1 stays.
  EXPECT_EQ(DeleteFilesByMask(dir.File("t"), "*.bck1"), 1);
  EXPECT_FALSE(fs::exists(dir.File("t/a.bck1")));
  EXPECT_TRUE(fs::exists(dir.File("t/b.kv1")));
  EXPECT_TRUE(fs::exists(dir.File("t/sub/c.bck1")));
  // An empty folder name deletes nothing, so a path left unset does not turn into a deletion
  // somewhere else. ClearFolder refuses it too, at the end of the test.
  EXPECT_EQ(DeleteFilesByMask("", "*.*"), 0);

  // The mask ignores case here, and the folder may end in a slash.
  DeleteFilesInFolder(dir.File("t/"), "*.KV1");
  EXPECT_FALSE(fs::exists(dir.File("t/b.kv1")));

  // Takes files without an extension as well, but leaves subfolders and their files in place.
  EXPECT_TRUE(ClearFolder(dir.File("t"), true));
  EXPECT_FALSE(fs::exists(dir.File("t/noext")));
  EXPECT_TRUE(fs::exists(dir.File("t/sub/c.bck1")));

  EXPECT_TRUE(RemoveFolderTree(dir.File("t")));
  EXPECT_FALSE(fs::exists(dir.File("t")));
  EXPECT_TRUE(fs::exists(dir.File("keep/outside.txt"))) << "a link was followed out of the folder";
  EXPECT_FALSE(ClearFolder("", false));
}

TEST(Folders, RemoveFolderContentsRecursesWithTheMask) {
  TempDir dir;
  dir.Write("p/a.tmp", "x");
  dir.Write("p/b.keep", "x");
  dir.Write("p/s.tmp/c.tmp", "x");
  dir.Write("p/other/d.tmp", "x");
  // Here subfolders go too, with what they hold, whether or not their name has a dot. The folder
  // itself stays, empty.
  EXPECT_TRUE(RemoveFolderContents(dir.File("p/"), "*.*"));
  EXPECT_TRUE(fs::exists(dir.File("p")));
  EXPECT_TRUE(fs::is_empty(dir.File("p")));
}

TEST(Misc, DatesToolbarsModifiedTimeAndFrustum) {
  struct DateCase {
    const char* text;
    std::optional<CalendarDate> want;
  };
  // With slashes the month comes first, with dashes the year. 2/29/2023 is refused because 2023 is
  // no leap year, and the 13 in 13/1/2026 is not tried as a day instead.
  const DateCase dates[] = {
      {"12/16/2026", CalendarDate{2026, 12, 16}}, {"December 16, 2026", CalendarDate{2026, 12, 16}},
      {"Feb 29 2024", CalendarDate{2024, 2, 29}}, {"2026-01-05", CalendarDate{2026, 1, 5}},
      {"16 March 2026", CalendarDate{2026, 3, 16}}, {"2/29/2023", std::nullopt},
      {"13/1/2026", std::nullopt},                {"yesterday", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& d : dates) EXPECT_EQ(ParseDateString(d.text), d.want) << d.text;
  EXPECT_EQ(FormatDateString({2026, 3, 7}), "3/7/2026");
  EXPECT_EQ(ParseDateString(FormatDateString({1999, 11, 30})), (CalendarDate{1999, 11, 30}));

  TempDir dir;
  // The default settings file is shared by the process. It points into the temporary folder during
  // the toolbar checks and is put back afterwards, so that later tests do not use a path that is
  // gone.
  const std::string previous = CSettingsFile::DefaultFileName();
  CSettingsFile::SetDefaultFileName(dir.File("VelkorFoam.INI"));
  // A toolbar without an entry counts as visible, and hiding number 3 leaves number 4 alone.
  EXPECT_EQ(GetToolbarVisible(3), 1);
  SetToolbarVisible(3, false);
  EXPECT_EQ(GetToolbarVisible(3), 0);
  EXPECT_EQ(GetToolbarVisible(4), 1);
  EXPECT_EQ(CSettingsFile().GetInt("Toolbars", "ShowToolbar#3", -1), 0);
  CSettingsFile::SetDefaultFileName(previous);

  std::time_t when = 0;
  // Relies on SetToolbarVisible above having just written this file; the minute of tolerance
  // allows for a slow run and coarse file times.
  EXPECT_EQ(GetFileModifiedTime(dir.File("VelkorFoam.INI"), when), 1);
  EXPECT_LE(std::abs(std::difftime(when, std::time(nullptr))), 60.0);
  EXPECT_EQ(GetFileModifiedTime(dir.File("absent"), when), 0);

  // Takes the two end areas and the height. The values fit (a + b + sqrt(a * b)) * h / 3: (4 + 4 +
  // 4) * 3 / 3 = 12, and (9 + 0 + 0) * 2 / 3 = 6.
  EXPECT_DOUBLE_EQ(FrustumVolume(4.0, 4.0, 3.0), 12.0);    // prism
  EXPECT_DOUBLE_EQ(FrustumVolume(9.0, 0.0, 2.0), 6.0);     // cone
}

TEST(FolderOperations, ReplaceFolderSwapsInAndKeepsTheOldOneOnFailure) {
  TempDir dir;
  dir.Write("target/old.txt", "old");
  dir.Write("staged/new.txt", "new");
  std::string error;
  // Both paths end in a slash, which must not disturb the swap. Afterwards the staged folder is
  // gone from its old place, and no target.previous is left beside the target.
  ASSERT_TRUE(ReplaceFolder(dir.File("staged") + "/", dir.File("target") + "/", &error)) << error;
  EXPECT_EQ(dir.Read("target/new.txt"), "new");
  EXPECT_FALSE(fs::exists(dir.File("target/old.txt")));
  EXPECT_FALSE(fs::exists(dir.File("staged")));
  EXPECT_FALSE(fs::exists(dir.File("target.previous")));
  // Nothing staged: the target stays as it was.
  EXPECT_FALSE(ReplaceFolder(dir.File("missing"), dir.File("target"), &error));
  EXPECT_NE(error.find("could not be replaced"), std::string::npos);
  EXPECT_EQ(dir.Read("target/new.txt"), "new");
  // A link as the target goes as a link; what it points to stays.
  dir.Write("elsewhere/keep.txt", "kept");
  fs::create_directory_symlink(dir.File("elsewhere"), dir.File("link"));
  dir.Write("staged2/new.txt", "new");
  ASSERT_TRUE(ReplaceFolder(dir.File("staged2"), dir.File("link"), &error)) << error;
  EXPECT_FALSE(fs::is_symlink(dir.File("link")));
  EXPECT_EQ(dir.Read("elsewhere/keep.txt"), "kept");
}
