/*
 * Runs the archive functions on real folders and zip files in a temporary directory and checks
 * what they return and what is left on disk. ArchiveTree builds the same small archive for each of
 * its tests; a row is mostly fetched by listing a folder and then handed to the function that
 * clones, exports, deletes or renames it. The question import asks before replacing a project is
 * answered from ui.answers, which must be filled first. Many cases check a refusal, where a path
 * or link leads out of the root or a file is damaged, and the disk must stay as it was. The last
 * test needs no folders and checks a table of commands.
 */
#include "wing_wizard/projects_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "project/progetto.h"
#include "project/project_folder.h"
#include "project/tests/wing_test_env.h"
#include "wing/wing_settings.h"

namespace fs = std::filesystem;
using platform::Answer;
using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;
using namespace wing_wizard;

namespace {

// An archive root "archive/" with a few projects and folders, a private
// program INI file and working folder.
class ArchiveTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root ends in a slash, so paths are formed by appending "Name/" to it.
    root = env.Archive();
    // <BR> is how a line break is stored in the description; the list shows it as a space, "first
    // wing".
    Project("Wing", "[Gen]\nDescrizione=first<BR>wing\n");
    dir.Write("archive/Wing/View.gif", "gif");
    // These four are caches, which an export leaves out; View.gif beside them is kept.
    dir.Write("archive/Wing/3Dv3.d3v", "cache");
    dir.Write("archive/Wing/CacheGeom.ch1", "cache");
    dir.Write("archive/Wing/3D.d3v", "cache");
    dir.Write("archive/Wing/CacheGeom.ch2", "cache");
    dir.Write("archive/Wing/Sub/inner.txt", "not archived");
    // With 1 and 2 taken, the next clone of Wing must be Wing~3. Wing~0 and A~LongSuffix have
    // endings that do not count as clone numbers.
    Project("Wing~1");
    Project("Wing~2");
    Project("Wing~0");
    Project("A~LongSuffix");
    // Gliders has no Settings.ini of its own, so it is listed as a folder, with the project Tail
    // inside.
    dir.Write("archive/Gliders/Tail/Settings.ini", "[Gen]\n");
    dir.Write("archive/Loose/readme.txt", "a folder without Settings.ini");
  }
  void Project(const std::string& name, const std::string& settings = "[Gen]\n") {
    dir.Write("archive/" + name + "/Settings.ini", settings);
  }
  // Lists the folder anew on each call, so the row shows the disk as it is now. A missing name
  // fails the test and gives a default row.
  ArchiveEntry Entry(const std::string& name, const std::string& folder = {}) const {
    const std::string current = folder.empty() ? root : folder;
    const auto rows = ListArchiveFolder(current, root);
    const int i = FindRowByName(rows, name);
    EXPECT_GE(i, 0) << name << " is not listed in " << current;
    return i >= 0 ? rows[static_cast<size_t>(i)] : ArchiveEntry{};
  }
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : ListArchiveFolder(folder, root)) names.push_back(e.name);
    return names;
  }
  bool Exists(const std::string& relative) const { return fs::exists(dir.File(relative)); }
  static std::vector<std::string> EntryNames(const std::string& file) {
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
    // An unreadable file or archive gives an empty list, which then fails the caller's comparison.
    if (!platform::ReadWholeFile(file, bytes)) return names;
    const auto entries = drawing::zip::ReadAllEntries(bytes, {});
    if (entries)
      for (const auto& e : *entries) names.push_back(e.name);
    return names;
  }
  // Packs the entries directly rather than through an export, so that tests can use names such as
  // "../escape.txt" that no project folder would yield.
  std::string WriteArchive(const std::string& name, const std::vector<drawing::zip::Entry>& entries) const {
    const auto bytes = drawing::zip::CreateArchive(entries);
    EXPECT_TRUE(bytes.has_value());
    const std::string path = dir.File(name);
    EXPECT_TRUE(platform::WriteFileAtomically(path, *bytes));
    return path;
  }
  static drawing::zip::Entry E(std::string name, std::string text) {
    return {std::move(name), std::vector<uint8_t>(text.begin(), text.end())};
  }

  // Must stay above `dir` and `ui`: members are initialised in the order declared, and both are
  // references into it.
  WingTestEnv env;
  TempDir& dir = env.dir;
  RecordingUserInteraction& ui = env.ui;
  std::string root;
};

TEST_F(ArchiveTree, ListsFoldersThenProjectsWithTheirRealPaths) {
  // Cleaning a name turns a dot into a dash, as Free.d becomes Free-d in the rename test. Going by
  // its name, Odd.Name would therefore end up in Odd-Name.
  dir.Write("archive/Odd.Name/Settings.ini", "[Gen]\nDescrizione=not Odd-Name's\n");
  dir.Write("archive/Odd-Name/Settings.ini", "[Gen]\nDescrizione=the other one\n");
  // The link is absent from the expected list: linked folders are not shown.
  fs::create_directory_symlink(dir.File("work"), dir.File("archive/Link"));
  EXPECT_EQ(Names(root), (std::vector<std::string>{"Gliders", "Loose", "A~LongSuffix", "Odd-Name", "Odd.Name", "Wing",
                                                   "Wing~0", "Wing~1", "Wing~2"}));
  const ArchiveEntry wing = Entry("wing");  // found without regard to case
  EXPECT_EQ(wing.kind, ArchiveEntryKind::Project);
  EXPECT_EQ(wing.description, "first wing");
  EXPECT_EQ(wing.path, root + "Wing/");
  const ArchiveEntry odd = Entry("Odd.Name");
  EXPECT_EQ(odd.path, root + "Odd.Name/");
  // The description is left empty rather than taken from the wrong project, and the row cannot be
  // opened as a project either.
  EXPECT_TRUE(odd.description.empty()) << "read from the other folder";
  EXPECT_FALSE(OpensAsProject(odd, root));
  EXPECT_TRUE(OpensAsProject(wing, root));
  EXPECT_EQ(Entry("Loose").kind, ArchiveEntryKind::Folder);

  const std::string gliders = root + "Gliders/";
  // Below the root, two navigation rows come before the contents; the root's own list has neither.
  EXPECT_EQ(Names(gliders), (std::vector<std::string>{"[\\]", "[..]", "Tail"}));
  EXPECT_EQ(ArchiveListCaption("Projects list:", gliders, root), "Projects list: (/Gliders)");
  EXPECT_EQ(ArchiveListCaption("Projects list:", root, root), "Projects list:");
  EXPECT_EQ(ArchiveParentFolder(gliders, root), root);
  // The root is its own parent, so going up can never leave the archive.
  EXPECT_EQ(ArchiveParentFolder(root, root), root);
}

TEST_F(ArchiveTree, StartFolderStaysInsideTheArchive) {
  // A missing final slash is added, and a folder that is gone or lies outside falls back to the
  // root. "Gliders/../../work/" begins with the root's text yet leads out of it, so comparing
  // beginnings would not be enough.
  struct Case {
    std::string stored, expected;
  } cases[] = {
      {root + "Gliders/", root + "Gliders/"},
      {root + "Gliders", root + "Gliders/"},
      {root + "Deleted/", root},
      {dir.File("work"), root},
      {root + "Gliders/../../work/", root},
      {"", root},
  };
  for (const auto& c : cases) EXPECT_EQ(ArchiveStartFolder(c.stored, root), c.expected) << c.stored;
}

TEST_F(ArchiveTree, ClonesTakeTheNextFreeTildeNumber) {
  // Only the part after the last tilde counts: A~B~3 becomes A~B~4. An ending that is 0, empty or
  // not a number gets a new ~1 behind it, so X~ becomes X~~1.
  struct Case {
    const char* from;
    const char* to;
  } names[] = {{"Wing", "Wing~1"},       {"Wing~2", "Wing~3"},   {"Wing~0", "Wing~0~1"}, {"A~B~3", "A~B~4"},
               {"A~LongSuffix", "A~LongSuffix~1"}, {"A~123456", "A~123457"}, {"X~", "X~~1"}};
  for (const auto& c : names) EXPECT_EQ(NextCloneName(c.from), c.to) << c.from;

  // NextCloneName sees the name alone, while cloning also looks at the disk: from Wing it passes
  // the taken Wing~1 and Wing~2 and makes Wing~3.
  struct Clone {
    const char* from;
    const char* made;
  } clones[] = {{"Wing", "Wing~3"}, {"Wing~0", "Wing~0~1"}, {"A~LongSuffix", "A~LongSuffix~1"}};
  for (const auto& c : clones) {
    std::string made, error;
    ASSERT_TRUE(CloneArchiveProject(Entry(c.from), root, root, made, error)) << error;
    EXPECT_EQ(made, c.made);
    EXPECT_TRUE(Exists(std::string("archive/") + c.made + "/Settings.ini"));
  }
  EXPECT_EQ(dir.Read("archive/Wing~3/View.gif"), "gif");
  // Subfolders are not copied; a clone holds the project's own files only.
  EXPECT_FALSE(Exists("archive/Wing~3/Sub"));
}

TEST_F(ArchiveTree, ExportPacksPlainFilesWithoutCachesOrFolders) {
  std::string error;
  const std::string file = dir.File("Wing.vrfp");
  ASSERT_TRUE(ExportProjectFolder(Entry("Wing").path, file, error)) << error;
  EXPECT_EQ(EntryNames(file), (std::vector<std::string>{"Settings.ini", "View.gif"}));
}

TEST_F(ArchiveTree, ImportOverAProjectAsksAndReplacesOnlyOnYes) {
  const std::string file = WriteArchive("Wing.vrfp", {E("Settings.ini", "[Gen]\nDescrizione=imported\n"), E("Extra.txt", "x")});
  {
    ui.answers = {Answer::No};
    std::string name = "Wing", error;
    ASSERT_TRUE(ImportProjectFile(file, name, root, root, error)) << error;
    // `name` goes in as the wish and comes back as the name used. After No the project is put
    // beside the old one with "_1" added.
    EXPECT_EQ(name, "Wing_1");
    EXPECT_EQ(dir.Read("archive/Wing_1/Extra.txt"), "x");
    EXPECT_EQ(dir.Read("archive/Wing/View.gif"), "gif") << "No keeps the old project";
  }
  {
    ui.answers = {Answer::Yes};
    std::string name = "Wing", error;
    ASSERT_TRUE(ImportProjectFile(file, name, root, root, error)) << error;
    EXPECT_EQ(name, "Wing");
    EXPECT_EQ(Entry("Wing").description, "imported");
    // View.gif is not in the imported file, so finding it here would mean that the old and new
    // projects had been merged.
    EXPECT_FALSE(Exists("archive/Wing/View.gif")) << "Yes replaces the project whole";
    EXPECT_FALSE(Exists("archive/Wing/Sub"));
    // Neither the set-aside old project nor the half-made new one may remain, or they would show
    // up in the archive.
    EXPECT_FALSE(Exists("archive/Wing.previous"));
    EXPECT_FALSE(Exists("archive/Wing.importing"));
  }
  // One question for each of the two imports. The count must stay at 2 below, where names are
  // changed without asking.
  ASSERT_EQ(ui.messages.size(), 2u);
  // A folder that is no project is never offered for replacing.
  std::string name = " Loose ", error;
  ASSERT_TRUE(ImportProjectFile(file, name, root, root, error)) << error;
  EXPECT_EQ(name, "Loose_1");
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(dir.Read("archive/Loose/readme.txt"), "a folder without Settings.ini");
  name = "  ";
  ASSERT_TRUE(ImportProjectFile(file, name, root, root, error)) << error;
  EXPECT_EQ(name, "NoName");
  // Nor is a link to a project elsewhere: replacing it would reach outside.
  dir.Write("outside/Settings.ini", "[Gen]\n");
  dir.Write("outside/keep.txt", "kept");
  fs::create_directory_symlink(dir.File("outside"), dir.File("archive/Linked"));
  name = "Linked";
  ASSERT_TRUE(ImportProjectFile(file, name, root, root, error)) << error;
  EXPECT_EQ(name, "Linked_1");
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(dir.Read("outside/keep.txt"), "kept");
}

TEST_F(ArchiveTree, BadProjectFilesAreRefusedWholeAndLeaveNothing) {
  const std::string good = WriteArchive("good.vrfp", {E("Settings.ini", "[Gen]\n"), E("View.gif", "gif")});
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(good, bytes));
  // A zip file ends with a record of at least 22 bytes that locates its directory; cutting off 10
  // bytes damages it.
  bytes.resize(bytes.size() - 10);
  const std::string truncated = dir.File("truncated.vrfp");
  ASSERT_TRUE(platform::WriteFileAtomically(truncated, bytes));
  std::vector<drawing::zip::Entry> many;
  many.push_back(E("Settings.ini", ""));
  // Together with Settings.ini this makes maxEntries + 1 entries, one more than is allowed.
  for (size_t i = 0; i < kProjectFileLimits.maxEntries; ++i) many.push_back(E("f" + std::to_string(i), ""));
  // `cause` is text the error must contain, so that a file is refused for the intended reason. In
  // twice.vrfp both entries come down to View.gif once their folders are dropped, and one would
  // overwrite the other.
  struct Case {
    std::string file;
    std::string cause;
  } cases[] = {
      {WriteArchive("up.vrfp", {E("Settings.ini", ""), E("../escape.txt", "x")}), "../escape.txt"},
      {WriteArchive("abs.vrfp", {E("Settings.ini", ""), E("/tmp/abs.txt", "x")}), "/tmp/abs.txt"},
      {WriteArchive("drive.vrfp", {E("Settings.ini", ""), E("C:/x.txt", "x")}), "C:/x.txt"},
      {WriteArchive("twice.vrfp", {E("Settings.ini", ""), E("a/View.gif", "1"), E("b/View.gif", "2")}), "View.gif"},
      {WriteArchive("noproject.vrfp", {E("View.gif", "gif")}), "Settings.ini"},
      {WriteArchive("many.vrfp", many), "more entries"},
      {truncated, ""},
      {dir.File("missing.vrfp"), ""},
  };
  for (const auto& c : cases) {
    std::string name = "Bad", error;
    EXPECT_FALSE(ImportProjectFile(c.file, name, root, root, error)) << c.file;
    EXPECT_FALSE(error.empty()) << c.file;
    EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    // Checked after each file: neither the project nor its import folder may remain, which also
    // gives the next case a fresh start under the same name.
    EXPECT_FALSE(Exists("archive/Bad")) << c.file;
    EXPECT_FALSE(Exists("archive/Bad.importing")) << c.file;
  }
  EXPECT_FALSE(Exists("escape.txt"));
  // Entries in folders keep their file names only.
  std::string name = "Nested", error;
  // The entry "Wing/" is a folder and carries no file, so it is passed over and creates nothing.
  const std::string nested = WriteArchive("nested.vrfp", {E("Wing/Settings.ini", "[Gen]\n"), E("Wing/", "")});
  ASSERT_TRUE(ImportProjectFile(nested, name, root, root, error)) << error;
  EXPECT_TRUE(Exists("archive/Nested/Settings.ini"));
  EXPECT_FALSE(Exists("archive/Nested/Wing"));
}

TEST_F(ArchiveTree, DeleteRenameAndNewFolderActOnTheListedFolderOnly) {
  dir.Write("archive/Odd.Name/Settings.ini", "[Gen]\n");
  dir.Write("archive/Odd-Name/Settings.ini", "[Gen]\n");
  fs::create_directory_symlink(dir.File("work"), dir.File("archive/Gliders/Out"));
  dir.Write("work/keep.txt", "outside the archive");
  // Deletion goes by the row's path and not by its cleaned name, which would have hit Odd-Name.
  EXPECT_TRUE(DeleteArchiveEntry(Entry("Odd.Name"), root));
  EXPECT_FALSE(Exists("archive/Odd.Name"));
  EXPECT_TRUE(Exists("archive/Odd-Name/Settings.ini"));
  // Rows made up elsewhere: the root itself, a link, a folder outside.
  for (const ArchiveEntry& e : {ArchiveEntry{ArchiveEntryKind::Folder, "archive", root, {}, false},
                                ArchiveEntry{ArchiveEntryKind::Folder, "Out", root + "Gliders/Out/", {}, false},
                                ArchiveEntry{ArchiveEntryKind::Folder, "work", dir.File("work") + "/", {}, false},
                                ArchiveEntry{ArchiveEntryKind::Folder, "up", root + "Gliders/../../work/", {}, false}})
    EXPECT_FALSE(DeleteArchiveEntry(e, root)) << e.path;
  // Deleting through the link or through ".." would have removed this file.
  EXPECT_EQ(dir.Read("work/keep.txt"), "outside the archive");
  EXPECT_TRUE(Exists("archive"));

  std::string name = "Wing";
  EXPECT_EQ(RenameArchiveFolder(Entry("Loose"), name, root, root), FolderNameResult::Taken);
  name = "Loose";
  EXPECT_EQ(RenameArchiveFolder(Entry("Loose"), name, root, root), FolderNameResult::Unchanged);
  // Trimmed to "/" and then cleaned to "-". The caller's string is updated, so it tells the name
  // the folder really got.
  name = " / ";
  EXPECT_EQ(RenameArchiveFolder(Entry("Loose"), name, root, root), FolderNameResult::Done);
  EXPECT_EQ(name, "-");
  name = "Free.d";
  EXPECT_EQ(RenameArchiveFolder(Entry("-"), name, root, root), FolderNameResult::Done);
  EXPECT_EQ(dir.Read("archive/Free-d/readme.txt"), "a folder without Settings.ini");

  name = "New";
  EXPECT_EQ(CreateArchiveFolder(name, root, root), FolderNameResult::Done);
  EXPECT_EQ(CreateArchiveFolder(name, root, root), FolderNameResult::Taken);
  name = "   ";
  EXPECT_EQ(CreateArchiveFolder(name, root, root), FolderNameResult::Empty);
  name = "x";
  // The parent folder lies outside the root, so nothing is created, even though the name itself is
  // fine.
  EXPECT_EQ(CreateArchiveFolder(name, dir.File("work") + "/", root), FolderNameResult::Failed);
  EXPECT_FALSE(Exists("work/x"));
}

TEST_F(ArchiveTree, SeparateFilesProjectIsExportedFromACopyWithoutTouchingIt) {
  {
    CProgetto p(root, "", 1);
    p.SetName("Sep");
    p.BuildDefaultPanels();
    ASSERT_EQ(p.TipoFormatoFile, 1);
    ASSERT_EQ(p.SaveWithName(0, 0), 1) << p.GetLastSaveError();
  }
  dir.Write("archive/Sep/WingPlan1.kv1", "plan");
  // Stands for the files of a project that is open at the same time; an export that used the
  // shared working folder would disturb it.
  dir.Write("work/marker.txt", "the open project's working files");
  const ArchiveEntry sep = Entry("Sep");
  ASSERT_EQ(ProjectStorageFormat(sep), 1);
  const std::string before = dir.Read("archive/Sep/Settings.ini");
  // The time is compared as well as the text, because writing the same text back would pass the
  // text check alone.
  const auto time = fs::last_write_time(dir.File("archive/Sep/Settings.ini"));
  std::string error;
  const std::string file = dir.File("Sep.vrfp");
  ASSERT_TRUE(ExportProjectSingleFile(sep, dir.File("scratch"), file, error)) << error;
  EXPECT_EQ(dir.Read("archive/Sep/Settings.ini"), before);
  EXPECT_EQ(fs::last_write_time(dir.File("archive/Sep/Settings.ini")), time);
  EXPECT_EQ(dir.Read("work/marker.txt"), "the open project's working files");
  EXPECT_EQ(GetWorkingFolder(), dir.File("work") + "/");
  // The copy is made in the scratch folder, which has to be empty again afterwards.
  EXPECT_TRUE(fs::is_empty(dir.File("scratch")));

  std::string name = "SepBack";
  ASSERT_TRUE(ImportProjectFile(file, name, root, root, error)) << error;
  CSettingsFile ini(dir.File("archive/SepBack/Settings.ini"), true);
  ASSERT_TRUE(ini.LoadCache());
  // The exported copy was turned into format 0 while the original stays at 1. The default of -1
  // keeps a missing key from passing as 0.
  EXPECT_EQ(ini.GetInt("Gen", "TipoFormatoFile", -1), 0);
  EXPECT_EQ(dir.Read("archive/SepBack/WingPlan1.kv1"), "plan");
}

TEST(ArchiveCommands, FollowTheSelectedKind) {
  using K = ArchiveEntryKind;
  // `enabled` is the expected result for the other three. Command 1443 follows `copy`: off for a
  // project without it, on with nothing selected once it is set. Others go by kind: 1107 takes a
  // project but no folder, and 1108 the root but no project.
  struct Case {
    int command;
    K kind;
    bool copy;
    bool enabled;
  } cases[] = {{1001, K::None, false, true},   {1002, K::None, false, false},  {1002, K::Parent, false, true},
               {1106, K::Root, false, false},  {1106, K::Folder, false, true}, {1107, K::Folder, false, false},
               {1107, K::Project, false, true}, {1443, K::Project, false, false}, {1443, K::None, true, true},
               {1108, K::Project, false, false}, {1108, K::Root, false, true}, {1079, K::Project, false, true},
               {1155, K::None, false, true},   {1084, K::Folder, false, false}};
  for (const auto& c : cases)
    EXPECT_EQ(ArchiveCommandEnabled(c.command, c.kind, c.copy), c.enabled) << c.command << " " << static_cast<int>(c.kind);
}

}  // namespace
