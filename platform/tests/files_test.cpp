/*
 * Checks the file layer from the bottom up: whole-file replacement, the INI document, the profile
 * stored in an INI file, and the path helpers. Tests that touch the disk work in a TempDir of
 * their own and compare either the bytes on disk or what a second parse or a second store reads
 * back, so a value must outlive the object that wrote it. ScopedEnv points the XDG variables and
 * HOME into that folder before the code that consults them runs. The profile given to SetProfile
 * is shared by the whole process, so the test that installs one sets it back to null at its end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <tuple>

#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/testing/temp_dir.h"

using platform::testing::TempDir;
namespace paths = platform::paths;

TEST(AtomicFile, CommitReplacesAndAbortKeepsTheOldFile) {
  TempDir dir;
  const auto target = dir.Write("wing.kv1", "old contents");
  {
    // The inner scope is the point of the test: leaving it destroys the writer while its data is
    // still uncommitted.
    platform::AtomicFileWriter w;
    ASSERT_TRUE(w.Open(target));
    ASSERT_TRUE(w.Write("new half"));
    // Interrupted: the writer goes away without Commit.
  }
  EXPECT_EQ(dir.Read("wing.kv1"), "old contents");
  // Counting entries finds a temporary under whatever name it has; the 1 expected is wing.kv1
  // itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "temporary left behind";

  platform::AtomicFileWriter w;
  ASSERT_TRUE(w.Open(target));
  ASSERT_TRUE(w.Write("new contents"));
  ASSERT_TRUE(w.Commit());
  EXPECT_EQ(dir.Read("wing.kv1"), "new contents");
}

TEST(AtomicFile, FailureIsReportedWithTheFileName) {
  TempDir dir;
  std::string error;
  // The writer does not create missing parent folders. The message is searched for the file name
  // alone, so its wording may change freely.
  EXPECT_FALSE(platform::WriteTextFileAtomically(dir.File("missing/sub/x.ini"), "a", &error));
  EXPECT_NE(error.find("x.ini"), std::string::npos);
  // Mode 0500 lets the owner list and enter the folder but not create entries in it. Root is not
  // held by that, so the write would succeed and the check would fail.
  if (::geteuid() != 0) {  // root writes anywhere
    const auto ro = dir.File("ro");
    std::filesystem::create_directory(ro);
    ::chmod(ro.c_str(), 0500);
    EXPECT_FALSE(platform::WriteTextFileAtomically(ro + "/x", "a"));
  }
  // A folder in the way of the rename keeps the folder and leaves no temporary.
  std::filesystem::create_directories(dir.File("target/inner"));
  EXPECT_FALSE(platform::WriteTextFileAtomically(dir.File("target"), "a", &error));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("target/inner")));
}

TEST(IniDocument, KeepsCommentsAndFindsNamesWithoutCase) {
  const std::string text =
      "; settings\r\n[Impostazioni]\r\n  CodLingua = 2 \r\n; keep me\r\n\r\n[Other]\r\nK=\"quoted\"\r\n";
  auto doc = platform::IniDocument::Parse(text);
  EXPECT_EQ(doc.Get("impostazioni", "codlingua"), "2");
  EXPECT_EQ(doc.Get(" IMPOSTAZIONI ", "CODLINGUA"), "2");
  EXPECT_EQ(doc.Get("Other", "k"), "quoted");
  // A missing key tests false, which keeps it apart from a key whose value is empty.
  EXPECT_FALSE(doc.Get("Other", "missing"));
  doc.Set("impostazioni", "New", "x");
  // An existing key is rewritten in its place with its stored spelling: "  CodLingua = 2 " becomes
  // "CodLingua=3". The new key goes right after the last key of its section, ahead of the comment
  // and the blank line, and a new section goes to the end. Lines not set, such as K="quoted", keep
  // their quotes.
  doc.Set("IMPOSTAZIONI", "codlingua", "3");
  doc.Set("Third", "a", "b");
  EXPECT_EQ(doc.Serialize(),
            "; settings\r\n[Impostazioni]\r\nCodLingua=3\r\nNew=x\r\n; keep me\r\n\r\n[Other]\r\nK=\"quoted\"\r\n"
            "[Third]\r\na=b\r\n");
  EXPECT_TRUE(doc.RemoveSection("other"));
  EXPECT_FALSE(doc.HasSection("Other"));
}

TEST(IniDocument, AValueCannotAddLinesAndUnreadableNamesAreRefused) {
  auto doc = platform::IniDocument::Parse("[S]\r\n");
  // A \r\n pair and a lone \n each become one <CR> mark, so the four lines are stored as one.
  // Reading leaves the marks as they are.
  ASSERT_TRUE(doc.Set("S", "Note", "first\r\nsecond\n[Evil]\nk=v"));
  const auto back = platform::IniDocument::Parse(doc.Serialize());
  EXPECT_EQ(back.Get("S", "Note"), "first<CR>second<CR>[Evil]<CR>k=v");
  EXPECT_FALSE(back.HasSection("Evil"));
  // Each of these names would be read back as something else: "=" ends the key early, ";" and "#"
  // start a comment, "[" starts a section and a line break splits the line. The KeyNames check
  // below shows that a refused name leaves nothing behind.
  for (const char* key : {"", "  ", "a=b", ";x", "#x", "[x", "a\nb"}) EXPECT_FALSE(doc.Set("S", key, "1")) << key;
  EXPECT_FALSE(doc.Set("A\nB", "k", "1"));
  EXPECT_EQ(doc.KeyNames("S"), std::vector<std::string>{"Note"});
  // Sections named by a file path may hold "]".
  ASSERT_TRUE(doc.Set("/pics/plan]1.png", "PixelDimension", "0.5"));
  // The header is written as [/pics/plan]1.png], so the parser must not stop at the first bracket.
  // Text after the closing bracket, as in "[Sec] ; note", is still no part of the name.
  EXPECT_EQ(platform::IniDocument::Parse(doc.Serialize()).Get("/pics/plan]1.png", "PixelDimension"), "0.5");
  EXPECT_EQ(platform::IniDocument::Parse("[Sec] ; note\r\nk=1\r\n").Get("Sec", "k"), "1");
}

TEST(IniDocument, LongValuesAndWindows1252) {
  TempDir dir;
  // 5000 characters show that neither writing nor reading cuts a value to a fixed buffer.
  const std::string longValue(5000, 'v');
  const auto path = dir.File("p.ini");
  ASSERT_TRUE(platform::WriteProfileString(path, "S", "Long", longValue));
  EXPECT_EQ(platform::ReadProfileString(path, "s", "long", ""), longValue);
  // \xE0 followed by a blank is not valid UTF-8, so the file is taken as Windows-1252 and the
  // letter comes back as the two bytes C3 A0.
  dir.Write("w.ini", "[S]\r\nName=Ala \xE0 freccia\r\n");
  EXPECT_EQ(platform::ReadProfileString(dir.File("w.ini"), "S", "Name", ""), "Ala \xC3\xA0 freccia");
  EXPECT_EQ(platform::ReadProfileString(dir.File("none.ini"), "S", "Name", "def"), "def");
}

TEST(IniDocument, EntriesListEveryKeyLineAsWritten) {
  auto doc = platform::IniDocument::Parse(
      "orphan=1\n"
      "[ A ]\n"
      "  k = \" v \"  \r\n"
      "; c=1\n"
      "[b]\n"
      "x=1\n"
      "[A]\n"
      "K=2\n");
  using E = std::tuple<std::string, std::string, std::string>;
  std::vector<E> got;
  for (const auto& e : doc.Entries()) got.emplace_back(e.section, e.key, e.value);
  // The orphan line has no section and the "; c=1" line is a comment, so neither is listed. Values
  // keep their blanks and quotes but lose the line ending, and the second [A] gives entries of its
  // own instead of being merged into the first.
  EXPECT_EQ(got, (std::vector<E>{{"A", "k", " \" v \"  "}, {"b", "x", "1"}, {"A", "K", "2"}}));
  // Get still trims the value and drops its quotes; the first section of a name answers.
  EXPECT_EQ(doc.Get("a", "k"), " v ");

  // Adding a section that is there already succeeds without a second header: " b " is trimmed and
  // matches [b]. A shows up twice below because it was parsed twice.
  EXPECT_TRUE(doc.AddSection(" b "));
  EXPECT_TRUE(doc.AddSection("Empty"));
  EXPECT_FALSE(doc.AddSection("Bad\nName"));
  EXPECT_EQ(doc.SectionNames(), (std::vector<std::string>{"A", "b", "A", "Empty"}));
  EXPECT_TRUE(doc.Serialize().ends_with("K=2\r\n[Empty]\r\n")) << doc.Serialize();
}

TEST(ProfileStore, ValuesPersistAcrossInstances) {
  TempDir dir;
  platform::testing::ScopedEnv env("XDG_CONFIG_HOME", dir.Path());
  {
    // The first store is gone before the second is made, so the values can reach the second only
    // through the file.
    platform::ProfileStore p("OrmaltTeam software", "velkorFoam");
    EXPECT_EQ(p.GetInt("Impostazioni", "CodLingua", -1), -1);
    ASSERT_TRUE(p.WriteInt("Impostazioni", "CodLingua", 1));
    ASSERT_TRUE(p.WriteBinary("VelkorToolBarV1", "State", {0x00, 0xAB, 0xFF}));
  }
  platform::ProfileStore p("OrmaltTeam software", "velkorFoam");
  EXPECT_EQ(p.FilePath(), dir.Path() + "/OrmaltTeam software/velkorFoam.ini");
  EXPECT_EQ(p.GetInt("impostazioni", "codlingua", -1), 1);
  std::vector<uint8_t> bin;
  ASSERT_TRUE(p.GetBinary("VelkorToolBarV1", "State", bin));
  EXPECT_EQ(bin, (std::vector<uint8_t>{0x00, 0xAB, 0xFF}));
  // "zz" is not in the form WriteBinary stores, so GetBinary reports failure although the key
  // exists.
  p.WriteString("VelkorToolBarV1", "State", "zz");
  EXPECT_FALSE(p.GetBinary("VelkorToolBarV1", "State", bin));
}

TEST(ProfileStore, LastFoldersPerKindOfFileOutliveTheStoreAndLeaveGoneFoldersOut) {
  TempDir dir;
  const std::string out = dir.File("out"), gone = dir.File("gone");
  std::filesystem::create_directories(out);
  std::filesystem::create_directories(gone);
  // Without a profile nothing is kept.
  platform::SetProfile(nullptr);
  platform::RememberFolderOf("nc", out + "/wing.nc");
  EXPECT_EQ(platform::InLastFolder("nc", "Untitled.nc"), "Untitled.nc");
  platform::SetProfile(std::make_unique<platform::ProfileStore>(dir.File("profile.ini")));
  // Just the folder part is kept, per kind: out/wing.nc later yields out/Untitled.nc. The named
  // file need not exist, and none is created here.
  platform::RememberFolderOf("nc", out + "/wing.nc");
  platform::RememberFolderOf("dat0", gone + "/left.dat");
  platform::RememberFolderOf("pdf", "relative.pdf");  // names no folder
  // The next run reads them back.
  platform::SetProfile(std::make_unique<platform::ProfileStore>(dir.File("profile.ini")));
  // The folder still existed when it was remembered, so this shows that InLastFolder checks for it
  // at the time of asking.
  std::filesystem::remove(gone);
  struct Case {
    const char* kind;
    const char* name;
    std::string proposed;
  } cases[] = {
      {"nc", "Untitled.nc", out + "/Untitled.nc"},
      {"dat0", "Untitled_Left.dat", "Untitled_Left.dat"},  // its folder is gone
      {"dat1", "Untitled_Right.dat", "Untitled_Right.dat"},  // a kind of its own
      {"pdf", "print.pdf", "print.pdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::InLastFolder(c.kind, c.name), c.proposed) << c.kind;
  // Without this reset, later tests in the process would find a profile whose folder is deleted
  // along with dir.
  platform::SetProfile(nullptr);
}

TEST(Paths, JoiningAndNames) {
  // Slashes on both sides of the joint become one, and an empty first part adds none, so "b" stays
  // relative.
  EXPECT_EQ(paths::Join("/a/", "/b"), "/a/b");
  EXPECT_EQ(paths::Join("", "b"), "b");
  EXPECT_EQ(paths::Normalize("C:\\x\\y.dat"), "C:/x/y.dat");
  // Only the last dot separates the extension. A dot in a folder name or at the start of a file
  // name does not count, as the next lines check.
  EXPECT_EQ(paths::Stem("/f/wing.tail.kv1"), "wing.tail");
  EXPECT_EQ(paths::Extension("/f.d/wing"), "");
  EXPECT_EQ(paths::Extension("/f/.hidden"), "");
  EXPECT_TRUE(paths::HasExtension("A.DAT", ".dat"));
  EXPECT_EQ(paths::ReplaceExtension("/a/b.bck1", ".kv1"), "/a/b.kv1");
  TempDir dir;
  platform::testing::ScopedEnv env("XDG_DATA_HOME", dir.Path());
  EXPECT_EQ(paths::ProgramDataFolder("VelkorFoam"), dir.Path() + "/VelkorFoam");
  // The temporary folder starts empty, so it was ProgramDataFolder that created this one.
  EXPECT_TRUE(paths::FolderExists(dir.Path() + "/VelkorFoam"));

  // The documents folder: the variable, else the desktop's (localised) folder, else ~/Documents.
  platform::testing::ScopedEnv home("HOME", dir.Path());
  platform::testing::ScopedEnv config("XDG_CONFIG_HOME", dir.File("cfg"));
  // An empty variable counts as not given. The user-dirs.dirs file is not written yet either, so
  // the first answer is the fallback under HOME.
  platform::testing::ScopedEnv documents("XDG_DOCUMENTS_DIR", "");
  EXPECT_EQ(paths::DocumentsFolder(), dir.Path() + "/Documents");
  dir.Write("cfg/user-dirs.dirs", "# desktop folders\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                  "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(paths::DocumentsFolder(), dir.Path() + "/Dokumente");
  // An entry that is just $HOME/ counts as no documents folder, so the fallback answers again. The
  // change is seen at once, as the file is read anew for the call.
  dir.Write("cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n");
  EXPECT_EQ(paths::DocumentsFolder(), dir.Path() + "/Documents");
  platform::testing::ScopedEnv given("XDG_DOCUMENTS_DIR", dir.File("mine"));
  EXPECT_EQ(paths::DocumentsFolder(), dir.File("mine"));
}

// The writer of a whole document appends each new section and key without a
// search: the lines come out as AddSection and Set write them, and a name
// they refuse is refused too.
TEST(IniDocument, AppendNewKeyWritesWhatSetWrites) {
  platform::IniDocument bySet, byAppend;
  EXPECT_FALSE(byAppend.AppendNewKey("k", "v"));  // no section yet
  struct Entry {
    const char* section;
    const char* key;
    const char* value;
  };
  const Entry entries[] = {{"One", "a", "1"},        {"One", " b ", "two\r\nlines"}, {" Two ", "c", ""},
                           {" Two ", "bad=key", "x"},  {" Two ", "", "x"},              {" Two ", "line\nend", "x"},
                           {"Three", ";note", "x"}, {"Three", "d", " spaced "}};
  // AppendNewKey takes no section and writes into the one appended last, so the entries must stay
  // grouped by section, and a section is opened in both documents when the name changes.
  std::string lastSection;
  for (const Entry& e : entries) {
    if (e.section != lastSection) {
      ASSERT_TRUE(bySet.AddSection(e.section));
      ASSERT_TRUE(byAppend.AppendNewSection(e.section));
      lastSection = e.section;
    }
    // The two results are compared with each other, so a name refused by one must be refused by
    // the other. The Serialize check at the end then shows that the refused entries left no line
    // in either document.
    EXPECT_EQ(byAppend.AppendNewKey(e.key, e.value), bySet.Set(e.section, e.key, e.value)) << e.key;
  }
  for (const char* refused : {"line\nend", "cr\rin"}) {
    EXPECT_FALSE(bySet.AddSection(refused));
    EXPECT_FALSE(byAppend.AppendNewSection(refused));
  }
  EXPECT_EQ(byAppend.Serialize(), bySet.Serialize());
  EXPECT_EQ(byAppend.Get("One", "b"), "two<CR>lines");
  EXPECT_EQ(byAppend.Get("Two", "c"), "");
}
