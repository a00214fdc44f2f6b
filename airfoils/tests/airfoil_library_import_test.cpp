#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "airfoils/airfoil.h"
#include "airfoils/airfoil_database.h"
#include "airfoils/airfoil_library_import.h"
#include "airfoils/tests/naca_contour.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

// A ".dat" text: the title line (without one, a first line of plain
// numbers, which is no title and no point), then the points from the
// trailing edge over the upper surface and back.
std::string DatText(const std::string& title, double camber, double thickness, double shift = 0.0, int perSide = 31) {
  std::string text = (title.empty() ? "1.0 0.0" : title) + "\n";
  for (const ContourPoint& p : NacaFourDigit(camber, 0.4, thickness, perSide)) {
    char line[64];
    std::snprintf(line, sizeof line, "%.6f %.6f\n", p.x + shift, p.y);
    text += line;
  }
  return text;
}

class LibraryImportTest : public ::testing::Test {
 protected:
  ~LibraryImportTest() override { CloseLibraryDatabase(); }

  void OpenFresh(const std::string& name) {
    const std::string path = dir.File(name);
    ASSERT_TRUE(CAirfoilDatabase::CreateLibraryFile(path));
    ASSERT_TRUE(OpenLibraryDatabase(path));
  }

  // Every row of both tables, in key and insertion order.
  std::vector<CAirfoilDatabase::Row> Rows() {
    std::vector<CAirfoilDatabase::Row> rows;
    EXPECT_TRUE(LibraryDatabase()->Execute("SELECT * FROM [Amperla] ORDER BY [Id]", {}, &rows));
    EXPECT_TRUE(LibraryDatabase()->Execute("SELECT * FROM [Coordinate] ORDER BY rowid", {}, &rows));
    return rows;
  }

  TempDir dir;
  RecordingUserInteraction ui;
};

// Files whose airfoils are named alike but for letter case, and a name with an apostrophe.
std::vector<std::string> GoodFiles(const TempDir& dir) {
  return {dir.Write("a.dat", DatText("Wing 12", 0.02, 0.12)), dir.Write("b.dat", DatText("WING 12", 0.0, 0.09)),
          dir.Write("d.dat", DatText("Clark's", 0.03, 0.11))};
}

TEST_F(LibraryImportTest, SeveralFilesStoreWhatSingleImportsStoreWithOneSummary) {
  const std::vector<std::string> files = GoodFiles(dir);

  OpenFresh("single.db");
  for (const std::string& f : files) ImportIntoLibrary(AirfoilFileKind::Dat, {f}, true);
  const auto single = Rows();
  const size_t singleMessages = ui.messages.size();
  ui.messages.clear();
  CloseLibraryDatabase();

  OpenFresh("batch.db");
  const LibraryImportReport r = ImportIntoLibrary(AirfoilFileKind::Dat, files, true);
  EXPECT_EQ(Rows(), single) << "the same records, names, figures and points";
  ASSERT_EQ(ui.messages.size(), 1u) << "one summary instead of " << singleMessages << " messages";
  EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Information);
  EXPECT_EQ(r.added, (std::vector<std::string>{"Wing 12", "WING 12~1", "Clark's"}));
  EXPECT_TRUE(r.leftOut.empty());
  EXPECT_EQ(ui.messages[0].text, ImportSummaryText(r));
  EXPECT_NE(ui.messages[0].text.find("3 of 3 files"), std::string::npos) << ui.messages[0].text;
  EXPECT_NE(ui.messages[0].text.find("Wing 12, WING 12~1, Clark's"), std::string::npos);

  // Again, with a file without a title line, which keeps the name of the
  // file before it: the names number on from the ones now stored.
  ui.messages.clear();
  const std::string untitled = dir.Write("c.dat", DatText("", 0.04, 0.15));
  const LibraryImportReport again = ImportIntoLibrary(AirfoilFileKind::Dat, {files[0], untitled, files[2]}, true);
  EXPECT_EQ(again.added, (std::vector<std::string>{"Wing 12~2", "Wing 12~3", "Clark's~1"}));
  EXPECT_EQ(ui.messages.size(), 1u);
  // Every file whose name the library held is named in the summary with the new name.
  ASSERT_EQ(again.renamed.size(), 3u);
  EXPECT_EQ(again.renamed[0].file, files[0]);
  EXPECT_EQ(again.renamed[0].asRead, "Wing 12");
  EXPECT_EQ(again.renamed[2].storedAs, "Clark's~1");
  EXPECT_NE(ui.messages[0].text.find(files[2] + ": Clark's stored as Clark's~1"), std::string::npos) << ui.messages[0].text;
  EXPECT_EQ(r.renamed.size(), 1u) << "WING 12 met Wing 12 in the same import";
}

TEST_F(LibraryImportTest, OneFileKeepsTheReadersOwnMessage) {
  OpenFresh("one.db");
  const LibraryImportReport r = ImportIntoLibrary(AirfoilFileKind::Dat, {GoodFiles(dir)[0]}, true);
  EXPECT_EQ(r.added, std::vector<std::string>{"Wing 12"});
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Airfoil added to database as 'Wing 12'"});
}

TEST_F(LibraryImportTest, DamagedFilesAmongGoodOnesAreSkippedAndNamedWithTheirReason) {
  struct Case {
    const char* file;
    std::string content;  // empty: the file is not there
    const char* reason;   // part of the reader's own text
  };
  std::string tooFew = "Short\n1.0 0.0\n0.5 0.05\n0.0 0.0\n";
  const std::vector<Case> cases = {
      {"missing.dat", "", "missing.dat"},
      {"title-only.dat", "Only a title\n", "coordinates"},
      {"few.dat", tooFew, "coordinates"},
  };
  OpenFresh("damaged.db");
  std::vector<std::string> files = {dir.Write("good1.dat", DatText("Good one", 0.02, 0.12))};
  for (const Case& c : cases) files.push_back(c.content.empty() ? dir.File(c.file) : dir.Write(c.file, c.content));
  // Read without normalising, its leading edge stays off x = 0.
  files.push_back(dir.Write("ends.dat", DatText("Ends off", 0.02, 0.12, 0.05)));
  files.push_back(dir.Write("good2.dat", DatText("Good two", 0.0, 0.10)));

  const LibraryImportReport r = ImportIntoLibrary(AirfoilFileKind::Dat, files, false);
  EXPECT_EQ(r.added, (std::vector<std::string>{"Good one", "Ends off", "Good two"}));
  ASSERT_EQ(r.toCheck.size(), 1u);
  EXPECT_NE(r.toCheck[0].find("Ends off"), std::string::npos);
  EXPECT_NE(r.toCheck[0].find("First upper X not equal to zero"), std::string::npos) << r.toCheck[0];
  ASSERT_EQ(r.leftOut.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].file);
    EXPECT_EQ(r.leftOut[i].file, files[i + 1]);
    EXPECT_NE(r.leftOut[i].reason.find(cases[i].reason), std::string::npos) << r.leftOut[i].reason;
  }
  ASSERT_EQ(ui.messages.size(), 1u) << "the readers' messages go into the summary";
  EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Warning);
  const std::string& summary = ui.messages[0].text;
  EXPECT_NE(summary.find("3 of 6 files"), std::string::npos) << summary;
  for (const Case& c : cases) EXPECT_NE(summary.find(c.file), std::string::npos) << c.file;

  std::vector<CAirfoilDatabase::Row> rows;
  ASSERT_TRUE(LibraryDatabase()->Execute("SELECT count(*) FROM [Amperla]", {}, &rows));
  EXPECT_EQ(AsInt(rows[0][0]), 3);
}

// A file that fails once its record is written (here: the library has no
// key left for it) is undone alone; the files before it are still saved.
TEST_F(LibraryImportTest, AFileThatFailsWhileStoredIsUndoneAndTheOthersAreSaved) {
  OpenFresh("full.db");
  const std::string path = LibraryDatabase()->Path();
  // The next key is the last a 32-bit key can hold.
  ASSERT_TRUE(LibraryDatabase()->Execute("INSERT INTO [Amperla] ([Id], [Nome]) VALUES (2147483646, 'Last but one')"));
  const LibraryImportReport r = ImportIntoLibrary(AirfoilFileKind::Dat, GoodFiles(dir), true);
  EXPECT_EQ(r.added, std::vector<std::string>{"Wing 12"});
  ASSERT_EQ(r.leftOut.size(), 2u);
  for (const LibraryImportReport::LeftOut& f : r.leftOut) EXPECT_NE(f.reason.find("no key left"), std::string::npos);

  CloseLibraryDatabase();
  ASSERT_TRUE(OpenLibraryDatabase(path));
  std::vector<CAirfoilDatabase::Row> rows;
  ASSERT_TRUE(LibraryDatabase()->Execute("SELECT [Id], [Nome] FROM [Amperla] ORDER BY [Id]", {}, &rows));
  ASSERT_EQ(rows.size(), 2u) << "the stored airfoil outlives the connection, the refused ones leave nothing";
  EXPECT_EQ(AsInt(rows[1][0]), 2147483647);
  EXPECT_EQ(AsText(rows[1][1]), "Wing 12");
  rows.clear();
  ASSERT_TRUE(LibraryDatabase()->Execute("SELECT DISTINCT [Fk_Id_Profilo] FROM [Coordinate]", {}, &rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(AsInt(rows[0][0]), 2147483647);
}

// A file whose store makes the database end the whole transaction (here a
// trigger; an I/O error does the same): nothing of the import stays, and
// the report says so for every file, the ones after it included.
TEST_F(LibraryImportTest, AnImportWhoseTransactionTheDatabaseEndsStoresNothingAndSaysSo) {
  OpenFresh("ended.db");
  ASSERT_TRUE(LibraryDatabase()->Execute("CREATE TRIGGER [end] BEFORE INSERT ON [Amperla] WHEN NEW.[Nome] = 'WING 12~1' "
                                         "BEGIN SELECT RAISE(ROLLBACK, 'ended'); END"));
  const std::vector<std::string> files = GoodFiles(dir);
  const LibraryImportReport r = ImportIntoLibrary(AirfoilFileKind::Dat, files, true);
  EXPECT_TRUE(r.added.empty());
  std::vector<std::string> leftOut;
  for (const LibraryImportReport::LeftOut& f : r.leftOut) leftOut.push_back(f.file);
  std::sort(leftOut.begin(), leftOut.end());
  EXPECT_EQ(leftOut, files);
  std::vector<CAirfoilDatabase::Row> rows;
  ASSERT_TRUE(LibraryDatabase()->Execute("SELECT count(*) FROM [Amperla]", {}, &rows));
  EXPECT_EQ(AsInt(rows[0][0]), 0) << "no file stored apart from the report";
}

// More files than are read ahead at a time, most of them renamed, some
// without a title (keeping the name stored before them) and one damaged
// file whose title the next one keeps: the names and figures are those of
// reading and storing the files one after the other.
TEST_F(LibraryImportTest, ALongImportNamesAndMeasuresEveryFileInItsTurn) {
  OpenFresh("long.db");
  std::vector<std::string> files;
  std::vector<CAirfoil> direct;  // each file read on its own, with its figures
  for (int i = 0; i < 40; ++i) {
    const std::string name = "rib" + std::to_string(i) + ".dat";
    if (i == 20) {
      files.push_back(dir.Write(name, "Broken\n1.0 0.0\n"));
      continue;
    }
    const bool untitled = i % 5 == 4 || i == 21;
    files.push_back(dir.Write(name, DatText(untitled ? "" : "Rib", 0.001 * i, 0.08 + 0.002 * i)));
    CAirfoil a;
    a.Nome = "any";  // an untitled file keeps it
    ASSERT_EQ(a.ReadDat(files.back(), false, true, false), 1);
    a.ComputeMaxima();
    direct.push_back(a);
  }
  const LibraryImportReport r = ImportIntoLibrary(AirfoilFileKind::Dat, files, true);

  std::vector<std::string> expected = {"Rib"};
  for (int k = 1; k < 20; ++k) expected.push_back("Rib~" + std::to_string(k));
  expected.push_back("Broken");
  for (int k = 20; k < 38; ++k) expected.push_back("Rib~" + std::to_string(k));
  EXPECT_EQ(r.added, expected);
  ASSERT_EQ(r.leftOut.size(), 1u);
  EXPECT_EQ(r.leftOut[0].file, files[20]);

  std::vector<CAirfoilDatabase::Row> rows;
  ASSERT_TRUE(LibraryDatabase()->Execute(
      "SELECT [MaxWidth], [MaxWidthSuCorda], [MaxCamber], [MaxCamberSuCorda] FROM [Amperla] ORDER BY [Id]", {}, &rows));
  ASSERT_EQ(rows.size(), direct.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i]);
    EXPECT_EQ(std::get<double>(rows[i][0]), direct[i].MaxSpessore);
    EXPECT_EQ(std::get<double>(rows[i][1]), direct[i].MaxSpessoreSuCorda);
    EXPECT_EQ(std::get<double>(rows[i][2]), direct[i].MaxCamber);
    EXPECT_EQ(std::get<double>(rows[i][3]), direct[i].MaxCamberSuCorda);
  }
}

TEST_F(LibraryImportTest, WithoutAnOpenLibraryNothingIsImportedOrShown) {
  CloseLibraryDatabase();
  const LibraryImportReport r = ImportIntoLibrary(AirfoilFileKind::Dat, GoodFiles(dir), true);
  EXPECT_EQ(r.chosen, 3);
  EXPECT_TRUE(r.added.empty());
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
