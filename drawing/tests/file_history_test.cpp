/*
 * Sends the history record through a memory file and back, and feeds the reader hand-built records
 * that are older, newer or damaged. A new CFileHistory takes its settings from the program INI
 * file, so the fixture redirects that name into a temporary folder before a test body runs.
 * WriteHead and WriteItem lay the record out field by field without the class's own writer, so a
 * format change made to Read and Write together still shows. The recorded messages tell a refusal
 * the user hears about from a quiet failure. The last test works on real files and checks what
 * removing an entry does to them.
 */
#include "drawing/file_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drawing/memory_file.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

// Points the program INI file at a file of the test's own.
class FileHistoryTest : public ::testing::Test {
 protected:
  // The default name is shared by the whole process, so the old one is kept for TearDown. No INI
  // file exists in the folder until a test writes one, which means a history made before that has
  // the default settings.
  void SetUp() override {
    previousIni_ = CSettingsFile::DefaultFileName();
    CSettingsFile::SetDefaultFileName(dir_.File("program.ini"));
  }
  void TearDown() override { CSettingsFile::SetDefaultFileName(previousIni_); }

  platform::testing::TempDir dir_;
  platform::testing::RecordingUserInteraction ui_;

 private:
  std::string previousIni_;
};

// Reads a record from what was written into file.
bool ReadFrom(CFileHistory& history, const CRuvMemFile& file, std::string_view path = {}) {
  platform::ByteReader in = file.Reader();
  return history.Read(in, path);
}

// The count is written as given, whatever number of items follows, which lets the damage cases
// claim more than there is. The 30 and "/backups" come back as NumMaxItems and CartellaCustom.
void WriteHead(CRuvMemFile& file, std::string_view version, int32_t count) {
  file.WriteString(version);
  file.WriteU32(1700000000);
  file.WriteI32(30);
  file.WriteI32(2);
  file.WriteI32(1);
  file.WriteI32(0);
  file.WriteString("/backups");
  file.WriteI32(count);
}

// An item carries a version of its own, apart from the record's. Its time depends on its number,
// so item 7 has 1700000107 and mixed-up items are noticed.
void WriteItem(CRuvMemFile& file, std::string_view version, int32_t number, std::string_view path) {
  file.WriteString(version);
  file.WriteI32(number);
  file.WriteU32(1700000100u + number);
  file.WriteString(path);
}

TEST_F(FileHistoryTest, NewRecordTakesTheIniSettingsAndRoundTrips) {
  dir_.Write("program.ini",
             "[FileHistory]\nNumMaxItems=7\nTipoCartella=2\nCartellaCustom=/data/old versions\nTipoSave=1\n");
  CFileHistory history;
  EXPECT_EQ(history.NumMaxItems, 7);
  EXPECT_EQ(history.TipoCartella, 2);
  EXPECT_EQ(history.CartellaCustom, "/data/old versions");
  EXPECT_EQ(history.TipoSave, 1);
  EXPECT_EQ(history.TipoSaveAs, 1);  // missing key: default

  CRuvMemFile file;
  history.Write(file);
  // Without the INI file the second history starts from defaults, so the 7 it holds after reading
  // can only come from the record.
  std::filesystem::remove(dir_.File("program.ini"));
  CFileHistory back;
  EXPECT_EQ(back.NumMaxItems, 20);  // defaults without an INI file
    // The reader is made here and not in ReadFrom because the test needs it afterwards, to see
    // that the read used up exactly what was written.
    platform::ByteReader in = file.Reader();
  ASSERT_TRUE(back.Read(in));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(back.GetSize(), 0u);
  EXPECT_EQ(back.creationTime, history.creationTime);
  EXPECT_EQ(back.NumMaxItems, 7);
  EXPECT_EQ(back.TipoCartella, 2);
  EXPECT_EQ(back.CartellaCustom, "/data/old versions");
  EXPECT_EQ(back.TipoSave, 1);
  EXPECT_EQ(back.TipoSaveAs, 1);
}

TEST_F(FileHistoryTest, ItemsKeepTheirNumbersAndTheNextOneFollowsTheLast) {
  CRuvMemFile file;
  WriteHead(file, "v1.00", 3);
  WriteItem(file, "v1.00", 4, "/h/a_4.kv1");
  WriteItem(file, "v1.00", 7, "/h/a_7.kv1");
  WriteItem(file, "v1.00", 9, "/h/a_9.kv1");
    CFileHistory history;
  ASSERT_TRUE(ReadFrom(history, file));
  ASSERT_EQ(history.GetSize(), 3u);
  EXPECT_EQ(history.GetAt(1)->number, 7);
  EXPECT_EQ(history.GetAt(1)->time, 1700000107);
  EXPECT_EQ(history.GetAt(2)->path, "/h/a_9.kv1");
  EXPECT_EQ(history.GetLastNumber(), 9);
  // The next number is the last one plus one, 10, and not the count plus one, which would be 4.
  // Numbers may have gaps and are not positions.
  EXPECT_EQ(history.AddItem()->number, 10);
  EXPECT_EQ(history.NumMaxItems, 30);
  EXPECT_EQ(history.CartellaCustom, "/backups");

  // Written back, the record reads the same.
  CRuvMemFile again;
  history.Write(again);
  CFileHistory back;
  ASSERT_TRUE(ReadFrom(back, again));
  ASSERT_EQ(back.GetSize(), 4u);
  EXPECT_EQ(back.GetAt(3)->number, 10);
  EXPECT_EQ(back.GetLastNumber(), 10);
}

TEST_F(FileHistoryTest, NewerVersionsAreRefusedNamingTheFile) {
  const std::string expected =
      "The file '/drawings/wing.kv1' has an invalid format version, you need to get a newer version of Ormalt to "
      "open it.";
  EXPECT_EQ(platform::FormatText(platform::text_id::kNewerVersion, "/drawings/wing.kv1"), expected);

  struct Case {
    const char* recordVersion;
    const char* itemVersion;
    bool ok;
    size_t itemsKept;
  } cases[] = {
      {"v1.00", "v1.00", true, 3},  {"v0.90", "v0.99", true, 3},   // older versions read
      {"v1.01", "v1.00", false, 0}, {"v1.00a", "v1.00", false, 0},  // byte-wise: longer is newer
      {"v1.00", "v1.01", false, 1},                                 // second item refused
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.recordVersion) + " " + c.itemVersion);
    // The recorder lives through the whole loop, so messages of the previous case have to go
    // first.
    ui_.messages.clear();
    CRuvMemFile file;
    WriteHead(file, c.recordVersion, 3);
    WriteItem(file, "v1.00", 1, "a");
    WriteItem(file, c.itemVersion, 2, "b");
    WriteItem(file, "v1.00", 3, "c");
        CFileHistory history;
    history.AddItem();  // replaced by the read in every case
    EXPECT_EQ(ReadFrom(history, file, "/drawings/wing.kv1"), c.ok);
    // A newer record is refused before any item is taken, and the item added above is gone too. A
    // newer second item leaves the first in place and the third unread. The numbers run from 1, so
    // the last number equals the count kept.
    EXPECT_EQ(history.GetSize(), c.itemsKept);
    EXPECT_EQ(history.GetLastNumber(), c.itemsKept == 0 ? 0 : static_cast<int32_t>(c.itemsKept));
    if (c.ok) {
      EXPECT_TRUE(ui_.messages.empty());
    } else {
      ASSERT_EQ(ui_.messages.size(), 1u);
      EXPECT_EQ(ui_.messages[0].kind, platform::MessageKind::Error);
      EXPECT_EQ(ui_.messages[0].text, expected);
    }
  }
}

TEST_F(FileHistoryTest, DamagedRecordsFailQuietlyAndChangeNoSetting) {
  struct Case {
    const char* name;
    void (*build)(CRuvMemFile&);
  } cases[] = {
      {"cut in the head", [](CRuvMemFile& f) { f.WriteString("v1.00"); f.WriteU32(5); }},
      {"count beyond the data", [](CRuvMemFile& f) { WriteHead(f, "v1.00", 1000000); }},
      {"negative count", [](CRuvMemFile& f) { WriteHead(f, "v1.00", -1); }},
      {"damaged path length", [](CRuvMemFile& f) {
         WriteHead(f, "v1.00", 1);
         f.WriteString("v1.00");
         f.WriteI32(1);
         f.WriteU32(0);
         // Stands where the length of the path belongs, so the read must fail on a negative
         // length.
         f.WriteI32(-7);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRuvMemFile file;
    c.build(file);
        CFileHistory history;
    const int64_t created = history.creationTime;
    EXPECT_FALSE(ReadFrom(history, file));
    EXPECT_EQ(history.GetSize(), 0u);
    // Only this case breaks off inside the head, so the settings must still be those of a new
    // history. In the others the head is complete and nothing is asserted about its settings. The
    // name is compared as a std::string because comparing two char pointers would compare
    // addresses.
    if (std::string(c.name) == "cut in the head") {
      EXPECT_EQ(history.creationTime, created);
      EXPECT_EQ(history.NumMaxItems, 20);
    }
  }
  EXPECT_TRUE(ui_.messages.empty());
}

// Both times lie above 2147483647, the largest signed 32-bit value, and below 4294967296. They
// survive in an unsigned 32-bit field; read as signed, 3000000000 would come back as -1294967296.
TEST_F(FileHistoryTest, TimesAfter2038RoundTrip) {
  CFileHistory history;
  history.creationTime = 3000000000LL;
  history.AddItem()->time = 4000000000LL;
  CRuvMemFile file;
  history.Write(file);
    CFileHistory back;
  ASSERT_TRUE(ReadFrom(back, file));
  EXPECT_EQ(back.creationTime, 3000000000LL);
  EXPECT_EQ(back.GetAt(0)->time, 4000000000LL);
}

TEST_F(FileHistoryTest, RemovingDeletesOnlyTheNamedFileWhenAsked) {
  const std::string kept = dir_.Write("kept.kv1", "x");
  const std::string deleted = dir_.Write("deleted.kv1", "x");
  const std::string folder = dir_.File("folder");
  std::filesystem::create_directory(folder);

  CFileHistory history;
  for (const std::string& path : {kept, deleted, folder, std::string()}) history.AddItem()->path = path;
  // Later entries move up after a removal, so index 0 names kept, deleted and folder in turn. The
  // result speaks of the entry and not of the disk: it is true for the folder, which stays.
  EXPECT_TRUE(history.RemoveAt(0, false));
  EXPECT_TRUE(history.RemoveAt(0, true));
  EXPECT_TRUE(history.RemoveAt(0, true));  // a folder is never removed
  EXPECT_FALSE(history.RemoveAt(5, true));
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_FALSE(std::filesystem::exists(deleted));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(history.GetSize(), 1u);
  // The entry still left has no path, so this also covers deleting files when there is none to
  // delete.
  history.RemoveAll(true);
  EXPECT_EQ(history.GetSize(), 0u);
  // Numbering starts over once the history is empty.
  EXPECT_EQ(history.AddItem()->number, 1);
}

}  // namespace
