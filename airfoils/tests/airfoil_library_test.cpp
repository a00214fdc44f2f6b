/*
 * Runs the airfoil library against real SQLite files: naming, stored points, transactions, list
 * filters, file checks, imports and damaged rows. Every fixture test begins with a new library
 * file in its own temporary folder, open on `db`. Airfoils mostly go in through SaveToLibrary and
 * come back through LoadFromLibrary or the list functions, while raw SQL on the same connection
 * prepares unusual states or looks at what was really stored. The messages shown on the way land
 * in `ui`, so its list is cleared just before a step whose messages are counted. Where a result
 * must hold beyond one connection, the file is reopened, opened a second time or handed to an
 * outside tool.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "airfoils/airfoil.h"
#include "airfoils/airfoil_database.h"
#include "airfoils/tests/airfoil_test_support.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/paths.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"

// POSIX leaves it to the program to declare this variable. It is passed to posix_spawnp so that
// the child gets this process's environment.
extern char** environ;

namespace {

using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

// Members are destroyed in reverse order, so `db` goes before `dir`: the folder object outlives
// the connection to the file in it. Keep that order when adding members.
class AirfoilLibraryTest : public ::testing::Test {
 protected:
  // A failed ASSERT in here keeps the test body from running, so the bodies can rely on `db` being
  // open on an empty library.
  void SetUp() override {
    path = dir.File("Airfoils.db");
    ASSERT_TRUE(CAirfoilDatabase::CreateLibraryFile(path));
    ASSERT_TRUE(db.Open(path));
  }

  // Gives the first column of the first row as an integer, whatever the query selects, or -1 when
  // no row comes back. A failing query is recorded as a test failure but does not end the test.
  int64_t Count(const std::string& sql, const std::vector<CAirfoilDatabase::Value>& params = {}) {
    std::vector<CAirfoilDatabase::Row> rows;
    EXPECT_TRUE(db.Execute(sql, params, &rows));
    return rows.empty() ? -1 : AsInt(rows[0][0]);
  }

  // The empty search text matches every name, so this is the whole library: in the order stored
  // when chronological, otherwise alphabetically without regard to case.
  std::vector<std::string> Names(bool chronological = true) {
    std::vector<AirfoilListItem> list;
    CAirfoil::FillListByName(list, "", &db, chronological);
    std::vector<std::string> names;
    for (const auto& item : list) names.push_back(item.name);
    return names;
  }

  TempDir dir;
  std::string path;
  CAirfoilDatabase db;
  // Never handed to the code under test; while it exists, the messages that code shows are
  // collected in it.
  RecordingUserInteraction ui;
};

TEST_F(AirfoilLibraryTest, SameNameSavedThriceGetsNumberedSuffixes) {
  for (int i = 0; i < 3; ++i) {
    // Each round makes a new object whose Id is still -1, so each save inserts a record instead of
    // updating the one before. The names become Wing, Wing~1 and Wing~2.
    CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 21, "Wing");
    ASSERT_TRUE(a.SaveToLibrary(&db));
  }
  // Wing, Wing~1 and Wing~2 are all taken for "WING" too, so the next free number is 3, while the
  // new airfoil's own capitals are kept.
  CAirfoil upper = FourDigitAirfoil(0.02, 0.4, 0.12, 21, "WING");
  ASSERT_TRUE(upper.SaveToLibrary(&db));
  EXPECT_EQ(upper.Nome, "WING~3") << "names match without regard to case";
  EXPECT_EQ(Names(), (std::vector<std::string>{"Wing", "Wing~1", "Wing~2", "WING~3"}));

  // Saving again under its own name keeps it, and updates the same record.
  CAirfoil again;
  // Loading brings the record's Id along with its name as stored. By that Id the save below knows
  // the record as its own and does not count its name as taken.
  ASSERT_TRUE(again.LoadFromLibrary("wing~1", false, &db));
  again.Note = "changed";
  ASSERT_TRUE(again.SaveToLibrary(&db));
  EXPECT_EQ(again.Nome, "Wing~1");
  EXPECT_EQ(Count("SELECT count(*) FROM [Amperla]"), 4);

  // A name that already ends in a counter is counted up, from ~99 to ~100. Three digits, a zero, a
  // letter or nothing after the tilde do not count as a counter, so those names get a new "~1"
  // appended: B~100 becomes B~100~1, not B~101.
  struct Case {
    const char* taken;
    const char* next;
  } cases[] = {{"A~99", "A~100"}, {"B~100", "B~100~1"}, {"C~0", "C~0~1"}, {"D~x", "D~x~1"}, {"~", "~~1"}};
  for (const Case& c : cases) {
    // Both start with the same name and no record. The first save takes the name, and the second
    // is the one that has to give way.
    CAirfoil first = FourDigitAirfoil(0.02, 0.4, 0.12, 11, c.taken);
    CAirfoil second = FourDigitAirfoil(0.02, 0.4, 0.12, 11, c.taken);
    ASSERT_TRUE(first.SaveToLibrary(&db));
    ASSERT_TRUE(second.SaveToLibrary(&db));
    EXPECT_EQ(second.Nome, c.next) << c.taken;
  }
}

// The limit is 50 characters with the suffix included. The 60 letters are cut to 50 for the first
// airfoil; the later ones give up two more letters for the suffix, 48 + 2 = 50, so that cutting
// never removes the number that makes the name unique.
TEST_F(AirfoilLibraryTest, LongNamesAreCutFirstThenMadeUniqueWithinTheLimit) {
  const std::string name(60, 'L');
  std::vector<std::string> saved;
  for (int i = 0; i < 3; ++i) {
    CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 11, name);
    ASSERT_TRUE(a.SaveToLibrary(&db));
    saved.push_back(a.Nome);
  }
  EXPECT_EQ(saved[0], std::string(50, 'L'));
  EXPECT_EQ(saved[1], std::string(48, 'L') + "~1");
  EXPECT_EQ(saved[2], std::string(48, 'L') + "~2");
  EXPECT_EQ(Names(), saved);
  // Characters, not bytes: accented letters count once.
  CAirfoil accented = FourDigitAirfoil(0.02, 0.4, 0.12, 11, std::string(30, 'a') + std::string(30, 'a') + "é");
  // Copied before either is saved, so both are new records. A copy made after the save would carry
  // the Id and update the same record without meeting a name clash.
  CAirfoil accented2 = accented;
  ASSERT_TRUE(accented.SaveToLibrary(&db));
  ASSERT_TRUE(accented2.SaveToLibrary(&db));
  EXPECT_EQ(accented2.Nome, std::string(48, 'a') + "~1");
}

TEST_F(AirfoilLibraryTest, QuotesAndSqlInNamesAreJustText) {
  // One name with an apostrophe, one that would end a quoted string and start a statement of its
  // own, and one with both wildcards of LIKE.
  const std::string names[] = {"Eppler's 387", "x'; DROP TABLE [Amperla]; --", "100% _flat_"};
  for (const std::string& n : names) {
    CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 11, n);
    ASSERT_TRUE(a.SaveToLibrary(&db)) << n;
    EXPECT_EQ(a.Nome, n);
    CAirfoil b;
    ASSERT_TRUE(b.LoadFromLibrary(n, false, &db)) << n;
    // Comparing the Ids shows that the name led to the very record just stored, not merely to one
    // that could be loaded.
    EXPECT_EQ(b.Id, a.Id);
  }
  std::vector<AirfoilListItem> list;
  EXPECT_EQ(CAirfoil::FillListByName(list, "r's", &db, true), 1);
  EXPECT_EQ(CAirfoil::FillListByName(list, "0% _", &db, true), 1) << "wildcards are letters here";
  // As a wildcard this would match all three names; as a letter it is found only in "100% _flat_".
  EXPECT_EQ(CAirfoil::FillListByName(list, "%", &db, true), 1);
  // The apostrophe occurs in "Eppler's 387" and in the name with the DROP statement.
  EXPECT_EQ(CAirfoil::FillListByName(list, "'", &db, true), 2);
  // Deleting finds the name without regard to case as well, which leaves two of the three records.
  EXPECT_TRUE(CAirfoil::DeleteFromLibrary("EPPLER'S 387", &db));
  EXPECT_EQ(Count("SELECT count(*) FROM [Amperla]"), 2);
}

// A cambered nose that runs ahead of its leading-edge point comes back as
// stored; a surface stored from its trailing edge comes back ordered by x.
TEST_F(AirfoilLibraryTest, PointsComeBackFromTheLeadingEdgeWithTheNoseAsStored) {
  CAirfoil nose = FourDigitAirfoil(0.06, 0.4, 0.09, 160, "Nose");
  // Checks the fixture itself: only if a point lies ahead of the first one does the comparison
  // below tell the stored order from a plain sort by x, which would move that point to the front.
  ASSERT_LT(nose.XYSup[2].x, nose.XYSup[0].x) << "the fixture's upper surface runs ahead of its leading edge";
  CAirfoil reversed = FourDigitAirfoil(0.02, 0.4, 0.12, 21, "Reversed");
  CPointArray backwards;
  for (int i = reversed.XYSup.GetSize() - 1; i >= 0; --i) backwards.Add(reversed.XYSup[i]);
  // Taken before XYSup is replaced, as the order the load is expected to restore.
  const CPointArray forwards = reversed.XYSup;
  reversed.XYSup = backwards;
  ASSERT_TRUE(nose.SaveToLibrary(&db));
  ASSERT_TRUE(reversed.SaveToLibrary(&db));
  CAirfoil a, b;
  ASSERT_TRUE(a.LoadFromLibrary("Nose", false, &db));
  ASSERT_TRUE(b.LoadFromLibrary("Reversed", false, &db));
  ASSERT_EQ(a.XYSup.GetSize(), nose.XYSup.GetSize());
  for (int i = 0; i < a.XYSup.GetSize(); ++i) {
    // Coordinates are stored in single precision, so the expected value has to go through float as
    // well. Most decimal fractions change on the way: 0.1 comes back as about 0.100000001, which
    // is not equal to the double 0.1.
    EXPECT_EQ(a.XYSup[i].x, static_cast<double>(static_cast<float>(nose.XYSup[i].x))) << i;
    EXPECT_EQ(a.XYSup[i].y, static_cast<double>(static_cast<float>(nose.XYSup[i].y))) << i;
  }
  ASSERT_EQ(b.XYSup.GetSize(), forwards.GetSize());
  for (int i = 0; i < b.XYSup.GetSize(); ++i)
    EXPECT_EQ(b.XYSup[i].x, static_cast<double>(static_cast<float>(forwards[i].x))) << i;
}

TEST_F(AirfoilLibraryTest, InsertStoresPointsAtSinglePrecisionSortedByX) {
  CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 21, "Points");
  a.Note = std::string(300, 'n');
  // Puts a copy of point 5 at index 3, ahead of two points with a smaller x. The upper side now
  // has 22 points, one of them a repeat.
  a.XYSup.InsertPoint(3, a.XYSup[5].x, a.XYSup[5].y);  // out of order on purpose
  // An Id of -1 marks an airfoil without a record; the successful save replaces it with the new
  // key.
  ASSERT_EQ(a.Id, -1);
  ASSERT_TRUE(a.SaveToLibrary(&db));
  EXPECT_GT(a.Id, 0);
  // 22 upper points, with the repeated one, and 21 lower ones make 43.
  EXPECT_EQ(Count("SELECT count(*) FROM [Coordinate] WHERE [Fk_Id_Profilo] = ?", {int64_t{a.Id}}), 43);
  // Airfoils added by the user carry the library code -1, the value that the advanced filter also
  // looks for.
  EXPECT_EQ(Count("SELECT [CodiceLibreria] FROM [Amperla] WHERE [Id] = ?", {int64_t{a.Id}}), -1);

  CAirfoil b;
  ASSERT_TRUE(b.LoadFromLibrary("points", false, &db));
  EXPECT_EQ(b.Nome, "Points");
  // The note of 300 characters is cut to 255 when stored.
  EXPECT_EQ(b.Note.size(), 255u);
  // Thickness is kept in percent of chord, so 0.12 becomes 12. The tolerance is needed because 21
  // points a side only come near the thickest place of the contour.
  EXPECT_NEAR(b.MaxSpessore, 12.0, 0.2);
  ASSERT_EQ(b.XYSup.GetSize(), 22);
  ASSERT_EQ(b.XYInf.GetSize(), 21);
  // Not strictly increasing: the repeated point has the same x as its original, and both are kept.
  for (int i = 1; i < b.XYSup.GetSize(); ++i) EXPECT_LE(b.XYSup[i - 1].x, b.XYSup[i].x);
  for (int i = 0; i < b.XYInf.GetSize(); ++i) {
    EXPECT_EQ(b.XYInf[i].x, static_cast<double>(static_cast<float>(a.XYInf[i].x)));
    EXPECT_EQ(b.XYInf[i].y, static_cast<double>(static_cast<float>(a.XYInf[i].y)));
  }
  // With the second argument true only the record is read and the point arrays stay empty.
  CAirfoil header;
  ASSERT_TRUE(header.LoadFromLibrary("Points", true, &db));
  EXPECT_EQ(header.XYSup.GetSize(), 0);
  EXPECT_FALSE(header.LoadFromLibrary("nothing like it", false, &db));
}

// Points are stored several rows to a statement: every count, and a side
// that ends inside one statement, keeps each point's side, value and order.
TEST_F(AirfoilLibraryTest, EveryPointIsStoredOnceInOrderWithItsSide) {
  // The totals run from 1 to 151, and 63 + 1 and 64 + 0 both make 64. The change of side falls in
  // different places, with {63, 1} just before the last row, and either side may be empty.
  const std::pair<int, int> counts[] = {{1, 0}, {0, 3}, {2, 3}, {63, 1}, {64, 0}, {64, 64}, {100, 45}, {150, 1}};
  for (const auto& [onUpper, onLower] : counts) {
    SCOPED_TRACE(std::to_string(onUpper) + " upper, " + std::to_string(onLower) + " lower");
    CPointArray upper, lower;
    // Values that single precision keeps apart, none equal to another.
    for (int i = 0; i < onUpper; ++i) upper.AddPoint(0.5 * i + 0.1, 0.25 * i);
    // The other offsets and the negative y keep lower points apart from upper ones: for i = 1 the
    // upper point is (0.6, 0.25) and the lower one (0.8, -1.25). A swapped, lost or repeated row
    // therefore shows in its values.
    for (int i = 0; i < onLower; ++i) lower.AddPoint(0.5 * i + 0.3, -0.25 * i - 1.0);
    // Gives each pair of counts its own key, such as 1017 for {2, 3} and 1442 for {63, 1}, because
    // the rows of all cases stay in the same table. A new pair must not lead to a key already
    // used.
    const int32_t id = 1000 + onUpper * 7 + onLower;
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(CTableCoordinate(&db).InsertPoints(id, upper, lower));
    ASSERT_TRUE(db.Commit());
    std::vector<CAirfoilDatabase::Row> rows;
    // New rows get rising rowids here, so ordering by them gives the order of insertion,
    // independent of x.
    ASSERT_TRUE(db.Execute("SELECT [FlagSopraSotto], [X], [Y] FROM [Coordinate] WHERE [Fk_Id_Profilo] = ? ORDER BY rowid",
                           {int64_t{id}}, &rows));
    ASSERT_EQ(rows.size(), static_cast<size_t>(onUpper + onLower));
    for (int i = 0; i < onUpper + onLower; ++i) {
      const bool isUpper = i < onUpper;
      // All upper points come first, then the lower ones: with {2, 3}, row 4 is lower[2].
      const CPoint2D& p = isUpper ? upper[i] : lower[i - onUpper];
      EXPECT_EQ(AsInt(rows[i][0]), isUpper ? 0 : 1) << "row " << i;
      EXPECT_EQ(AsDouble(rows[i][1]), static_cast<double>(static_cast<float>(p.x))) << "row " << i;
      EXPECT_EQ(AsDouble(rows[i][2]), static_cast<double>(static_cast<float>(p.y))) << "row " << i;
    }
  }
  CPointArray none;
  ASSERT_TRUE(db.Begin());
  EXPECT_FALSE(CTableCoordinate(&db).InsertPoints(1, none, none)) << "no points is no airfoil";
  db.Rollback();
}

// The outermost Begin starts the transaction, the ones inside it end on
// their own: each case stores a row at both levels, then ends them.
TEST_F(AirfoilLibraryTest, NestedTransactionsEndEachOnItsOwn) {
  struct Case {
    bool commitInner, commitOuter;
    int64_t rowsLeft;
  };
  // Undoing the outer level takes the inner row with it even if the inner level was committed,
  // hence 0 in the last two cases. Undoing only the inner level leaves "level 1", hence 1.
  const Case cases[] = {{true, true, 2}, {false, true, 1}, {true, false, 0}, {false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.commitInner ? "inner kept, " : "inner undone, ") +
                 (c.commitOuter ? "outer kept" : "outer undone"));
    // The cases share one file, so the rows of the case before are removed first. This runs
    // outside any transaction and is therefore stored at once.
    ASSERT_TRUE(db.Execute("DELETE FROM [Variabili] WHERE [Nome] LIKE 'level%'"));
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Execute("INSERT INTO [Variabili] ([Nome]) VALUES ('level 1')"));
    ASSERT_TRUE(db.Begin());
    ASSERT_TRUE(db.Execute("INSERT INTO [Variabili] ([Nome]) VALUES ('level 2')"));
    if (c.commitInner) {
      ASSERT_TRUE(db.Commit());
    } else {
      db.Rollback();
    }
    if (c.commitOuter) {
      ASSERT_TRUE(db.Commit());
    } else {
      db.Rollback();
    }
    // Two Begins have been matched by two ends, so one more Commit has nothing to end and must
    // report failure.
    EXPECT_FALSE(db.Commit()) << "nothing left open";
    // Seen from a connection of its own: what is there was committed.
    CAirfoilDatabase other;
    ASSERT_TRUE(other.Open(path));
    std::vector<CAirfoilDatabase::Row> rows;
    ASSERT_TRUE(other.Execute("SELECT count(*) FROM [Variabili] WHERE [Nome] LIKE 'level%'", {}, &rows));
    EXPECT_EQ(AsInt(rows[0][0]), c.rowsLeft);
  }

  // A transaction that the database ended itself (as after an I/O error)
  // takes no more levels: they would be stored on their own.
  ASSERT_TRUE(db.Begin());
  // Sent as plain SQL, this ends SQLite's transaction while the level opened through Begin still
  // waits for its own end.
  ASSERT_TRUE(db.Execute("ROLLBACK"));
  ui.messages.clear();
  EXPECT_FALSE(db.Begin());
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_FALSE(db.Commit());
  // The level opened by Begin still needs its closing call although its transaction is gone. Only
  // after that is a new Begin expected to work.
  db.Rollback();
  ASSERT_TRUE(db.Begin()) << "usable again once the caller has ended its level";
  ASSERT_TRUE(db.Commit());
}

TEST_F(AirfoilLibraryTest, DeletingRemovesCoordinatesAndIdsAreNotReused) {
  // With 21 points a side each airfoil owns 42 rows in [Coordinate], the number counted below.
  CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 21, "Gone");
  CAirfoil keep = FourDigitAirfoil(0.02, 0.4, 0.12, 21, "Kept");
  ASSERT_TRUE(a.SaveToLibrary(&db));
  ASSERT_TRUE(keep.SaveToLibrary(&db));
  ASSERT_TRUE(CAirfoil::DeleteFromLibrary("Gone", &db));
  EXPECT_EQ(Count("SELECT count(*) FROM [Coordinate] WHERE [Fk_Id_Profilo] = ?", {int64_t{a.Id}}), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM [Coordinate]"), 42) << "the other airfoil's points stay";
  EXPECT_FALSE(CAirfoil::DeleteFromLibrary("Gone", &db));

  CAirfoil next = FourDigitAirfoil(0.02, 0.4, 0.12, 21, "Next");
  // Removes the record with the highest key before the next one is stored. A key formed as highest
  // plus one would now hand out keep.Id again, so the comparison below would fail.
  ASSERT_TRUE(CAirfoil::DeleteFromLibrary("Kept", &db));
  ASSERT_TRUE(next.SaveToLibrary(&db));
  EXPECT_GT(next.Id, keep.Id);

  // A delete whose commit fails (a reader holds the file) is undone whole
  // and leaves no transaction open behind it.
  CAirfoil held = FourDigitAirfoil(0.02, 0.4, 0.12, 21, "Held");
  ASSERT_TRUE(held.SaveToLibrary(&db));
  {
    CAirfoilDatabase reader;
    ASSERT_TRUE(reader.Open(path));
    // A read inside an open transaction keeps SQLite's shared lock on the file until the
    // transaction ends. The delete on `db` can then prepare its changes but cannot commit them.
    ASSERT_TRUE(reader.Begin());
    std::vector<CAirfoilDatabase::Row> rows;
    ASSERT_TRUE(reader.Execute("SELECT count(*) FROM [Amperla]", {}, &rows));
    ui.messages.clear();
    EXPECT_FALSE(CAirfoil::DeleteFromLibrary("Held", &db));
    EXPECT_FALSE(ui.messages.empty()) << "the database error is shown";
    reader.Rollback();
  }
  // If the failed delete had left its transaction open, this Commit would find it and succeed.
  EXPECT_FALSE(db.Commit()) << "nothing left open";
  CAirfoil stored;
  EXPECT_TRUE(stored.LoadFromLibrary("Held", false, &db));
  EXPECT_EQ(Count("SELECT count(*) FROM [Coordinate] WHERE [Fk_Id_Profilo] = ?", {int64_t{held.Id}}), 42);
}

TEST_F(AirfoilLibraryTest, ReplacingPointsIsAllOrNothing) {
  CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 21, "Whole");
  ASSERT_TRUE(a.SaveToLibrary(&db));
  // A stored point past 99.5 % of chord is refused from now on.
  ASSERT_TRUE(db.Execute("CREATE TRIGGER [refuse] BEFORE INSERT ON [Coordinate] WHEN NEW.[X] > 99.5 "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  // A copy of an airfoil already saved carries its Id, so saving it updates the record and
  // replaces its points. The trigger refuses the trailing-edge point at x = 100, so the failure
  // comes while the points are being written.
  CAirfoil changed = a;
  changed.Note = "new notes";
  // Every upper y differs from the stored one, so a set of points replaced only in part could not
  // pass for the old one.
  for (int i = 0; i < changed.XYSup.GetSize(); ++i) changed.XYSup[i].y += 1.0;
  ui.messages.clear();
  EXPECT_FALSE(changed.SaveToLibrary(&db));
  EXPECT_FALSE(ui.messages.empty()) << "the database error is shown";
  EXPECT_EQ(changed.Nome, "Whole");
  CAirfoil stored;
  ASSERT_TRUE(stored.LoadFromLibrary("Whole", false, &db));
  EXPECT_TRUE(stored.Note.empty()) << "the record change went back with the points";
  ASSERT_EQ(stored.XYSup.GetSize(), 21);
  EXPECT_EQ(stored.XYSup[10].y, static_cast<double>(static_cast<float>(a.XYSup[10].y)));

  // A new airfoil whose points cannot be stored leaves no record behind.
  CAirfoil fresh = FourDigitAirfoil(0.02, 0.4, 0.12, 21, "Whole");
  EXPECT_FALSE(fresh.SaveToLibrary(&db));
  // A failed save leaves the object as it was: no key, and not the name "Whole~1" that the clash
  // with the stored "Whole" would have given it. It can be saved again later as a new airfoil.
  EXPECT_EQ(fresh.Id, -1);
  EXPECT_EQ(fresh.Nome, "Whole");
  EXPECT_EQ(Count("SELECT count(*) FROM [Amperla]"), 1);

  // No points: nothing stored.
  CAirfoil empty;
  empty.Nome = "Empty";
  EXPECT_FALSE(empty.SaveToLibrary(&db));
  EXPECT_EQ(Count("SELECT count(*) FROM [Amperla]"), 1);
}

TEST_F(AirfoilLibraryTest, ListsByNameAndByAdvancedFilter) {
  struct Row {
    const char* name;
    double thickness;
  } rows[] = {{"Beta", 0.12}, {"alpha", 0.09}, {"Gamma alpha", 0.15}};
  for (const Row& r : rows) {
    // Without camber, all three airfoils meet the camber condition below, and they differ only in
    // name, thickness and library code.
    CAirfoil a = FourDigitAirfoil(0.0, 0.4, r.thickness, 21, r.name);
    ASSERT_TRUE(a.SaveToLibrary(&db));
  }
  // The other two keep the code -1, which gives the library conditions below something to tell
  // apart.
  ASSERT_TRUE(db.Execute("UPDATE [Amperla] SET [CodiceLibreria] = 2 WHERE [Nome] = 'Beta'"));
  EXPECT_EQ(Names(true), (std::vector<std::string>{"Beta", "alpha", "Gamma alpha"}));
  EXPECT_EQ(Names(false), (std::vector<std::string>{"alpha", "Beta", "Gamma alpha"}));
  std::vector<AirfoilListItem> list;
  // The name search finds its text anywhere in a name and ignores case: "alpha" and "Gamma alpha".
  EXPECT_EQ(CAirfoil::FillListByName(list, "ALPHA", &db, true), 2);
  EXPECT_EQ(list.size(), 2u);

  struct Case {
    const char* what;
    AirfoilFilterRecord filter;
    int rows;
  };
  std::vector<Case> cases(7);
  cases[0] = {"nothing set", {}, 3};
  cases[1] = {"begins with", {}, 1};
  // TipoNome is left at its default here, which means "begins with": only "alpha" does. Set to 1
  // in the next case it means "includes", which adds "Gamma alpha".
  cases[1].filter.Testo = "alp";
  cases[2] = {"includes", {}, 2};
  cases[2].filter.Testo = "alp";
  cases[2].filter.TipoNome = 1;
  cases[3] = {"thickness", {}, 1};
  // The range is 11.5 to 12.5 percent. Beta at 12 lies within it, the airfoils at 9 and 15 do not.
  cases[3].filter.MaxWidth = 12.0;
  cases[3].filter.MaxWidthPM = 0.5;
  cases[4] = {"camber 0 +- 1", {}, 3};
  // Zero is a real condition and not the sign for "not set"; all three airfoils are symmetrical
  // and meet it.
  cases[4].filter.MaxCamber = 0.0;
  cases[4].filter.MaxCamberPM = 1.0;
  cases[5] = {"library 2", {}, 1};
  cases[5].filter.libraryChosen = true;
  cases[5].filter.libraryCode = 2;
  cases[6] = {"added by the user and thick", {}, 1};
  // Code -1 leaves alpha and Gamma alpha, and of these only Gamma alpha is 15 percent thick: the
  // conditions are joined with "and".
  cases[6].filter.libraryChosen = true;
  cases[6].filter.libraryCode = -1;
  cases[6].filter.MaxWidth = 15.0;
  for (const Case& c : cases) EXPECT_EQ(CAirfoil::FillListAdvanced(list, c.filter, &db, false), c.rows) << c.what;

  // Inserted out of order and with a code 0. The list for the combo box is expected in ascending
  // order of code and without the 0, so it holds 1 and 2.
  ASSERT_TRUE(db.Execute("INSERT INTO [Librerie] VALUES (2, 'two', ''), (0, 'base', ''), (1, 'one', '')"));
  std::vector<LibraryComboEntry> combo;
  CTableLibrerie(&db).FillLibraryCombo(combo);
  ASSERT_EQ(combo.size(), 2u);
  EXPECT_EQ(combo[0].text, "the airfoils of the library N.1");
  EXPECT_EQ(combo[1].code, 2);
}

TEST_F(AirfoilLibraryTest, FilterRangesIncludeBothBoundsAndQuotedNames) {
  CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 21, "O'Brien 12");
  ASSERT_TRUE(a.SaveToLibrary(&db));
  // Figures set exactly, so that the bounds are known to the last bit.
  ASSERT_TRUE(db.Execute("UPDATE [Amperla] SET [MaxWidth] = 12.5, [MaxWidthSuCorda] = 30, [MaxCamber] = 0, "
                         "[MaxCamberSuCorda] = 40"));
  // Each case sets one figure and its tolerance through member pointers and leaves the rest of the
  // filter at its defaults. With 12.5 stored, 12.0 + 0.5 and 13.0 - 0.5 both meet it exactly,
  // while 13.0 - 0.25 = 12.75 misses it. Halves and quarters are exact in binary, so rounding
  // plays no part at these bounds. Values of -1 and below switch a condition off.
  struct Case {
    const char* what;
    double AirfoilFilterRecord::*value;
    double AirfoilFilterRecord::*tolerance;
    double v, tol;
    int rows;
  } cases[] = {
      {"upper bound", &AirfoilFilterRecord::MaxWidth, &AirfoilFilterRecord::MaxWidthPM, 12.0, 0.5, 1},
      {"lower bound", &AirfoilFilterRecord::MaxWidth, &AirfoilFilterRecord::MaxWidthPM, 13.0, 0.5, 1},
      {"just out", &AirfoilFilterRecord::MaxWidth, &AirfoilFilterRecord::MaxWidthPM, 13.0, 0.25, 0},
      {"position", &AirfoilFilterRecord::MaxWidthCorda, &AirfoilFilterRecord::MaxWidthCordaPM, 31.0, 0.5, 0},
      {"camber 0 is a condition", &AirfoilFilterRecord::MaxCamber, &AirfoilFilterRecord::MaxCamberPM, 0.5, 0.1, 0},
      {"camber -1 is none", &AirfoilFilterRecord::MaxCamber, &AirfoilFilterRecord::MaxCamberPM, -1.0, 0.1, 1},
      {"below -1 is none", &AirfoilFilterRecord::MaxCamberCorda, &AirfoilFilterRecord::MaxCamberCordaPM, -5.0, 0.1, 1},
      {"camber position", &AirfoilFilterRecord::MaxCamberCorda, &AirfoilFilterRecord::MaxCamberCordaPM, 40.0, 0.0, 1},
  };
  std::vector<AirfoilListItem> list;
  for (const Case& c : cases) {
    AirfoilFilterRecord f;
    f.*c.value = c.v;
    f.*c.tolerance = c.tol;
    EXPECT_EQ(CAirfoil::FillListAdvanced(list, f, &db, false), c.rows) << c.what;
  }
  AirfoilFilterRecord quoted;
  quoted.Testo = "o'b";
  EXPECT_EQ(CAirfoil::FillListAdvanced(list, quoted, &db, false), 1);
  // The apostrophe stands second in "O'Brien 12", so the text is in the name but does not begin
  // it.
  quoted.Testo = "'B";
  EXPECT_EQ(CAirfoil::FillListAdvanced(list, quoted, &db, false), 0) << "begins with";
  quoted.TipoNome = 1;
  EXPECT_EQ(CAirfoil::FillListAdvanced(list, quoted, &db, false), 1) << "includes";
}

TEST_F(AirfoilLibraryTest, ReusedStatementsRecoverFromFailuresAndKeepTheirOwnParameters) {
  // [A] is unique, so the same INSERT text can be made to fail and then be run again with other
  // values.
  ASSERT_TRUE(db.Execute("CREATE TABLE [T] ([A] INTEGER UNIQUE, [B] TEXT)"));
  const std::string insert = "INSERT INTO [T] ([A], [B]) VALUES (?, ?)";
  ASSERT_TRUE(db.Execute(insert, {int64_t{1}, std::string("one")}));
  EXPECT_FALSE(db.Execute(insert, {int64_t{1}, std::string("again")}, nullptr, true)) << "unique";
  // The empty alternative is bound as NULL. The refused row left nothing, so [T] now holds two
  // rows and the counts below start at 2.
  EXPECT_TRUE(db.Execute(insert, {int64_t{2}, std::monostate{}})) << "usable after a failure";
  // More distinct statements than are kept prepared.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Count(platform::text::StrFormat("SELECT count(*) + %d FROM [T]", i)), 2 + i);
  std::vector<CAirfoilDatabase::Row> rows;
  ASSERT_TRUE(db.Execute("SELECT [B] FROM [T] WHERE [A] = ?", {int64_t{1}}, &rows));
  // Execute adds to `rows` and does not clear it, so the results of both runs are compared side by
  // side.
  ASSERT_TRUE(db.Execute("SELECT [B] FROM [T] WHERE [A] = ?", {int64_t{2}}, &rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(AsText(rows[0][0]), "one");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(rows[1][0])) << "no binding left over from before";
  // Schema changes and reopening leave nothing stale behind.
  ASSERT_TRUE(db.Execute("DROP TABLE [T]"));
  // The same text worked before the table was dropped; a statement kept prepared from then must
  // not make it appear to work now.
  EXPECT_FALSE(db.Execute(insert, {int64_t{3}, std::string("x")}, nullptr, true));
  db.Close();
  ASSERT_TRUE(db.Open(path));
  EXPECT_EQ(Count("SELECT count(*) FROM [Amperla]"), 0);
}

TEST_F(AirfoilLibraryTest, LibraryFilesAreChecked) {
  EXPECT_TRUE(CheckLibraryFile(path));
  struct Case {
    // The version text is compared letter for letter: "2.1" needs the space after it, and the
    // other accepted form must be in lower case.
    const char* version;
    bool accepted;
  } cases[] = {{"2.1 Pro", true}, {"2.1 ", true}, {"2.1", false}, {"velkor 1.0", true}, {"VELKOR 1.0", false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(db.Execute("UPDATE [Variabili] SET [Valore] = ? WHERE [Nome] = 'VersioneDB'", {std::string(c.version)}));
    EXPECT_EQ(CheckLibraryFile(path), c.accepted) << c.version;
  }
  EXPECT_FALSE(CheckLibraryFile(dir.Write("text.db", "not a database at all, just some text\n")));
  EXPECT_FALSE(CheckLibraryFile(dir.File("missing.db")));
  EXPECT_FALSE(platform::paths::FileExists(dir.File("missing.db"))) << "checking creates nothing";
  EXPECT_FALSE(CAirfoilDatabase::CreateLibraryFile(path)) << "never over an existing file";
  EXPECT_TRUE(ui.messages.empty());

  // The folder is set through a free function and not on `db`, so it does not go away with the
  // fixture. The second call takes this test's temporary folder out again.
  SetAirfoilLibraryFolder(dir.Path());
  EXPECT_EQ(DefaultLibraryPath(), dir.Path() + "/Airfoils.db");
  SetAirfoilLibraryFolder("");
  EXPECT_NE(DefaultLibraryPath().find("AirfoilLibrary/Airfoils.db"), std::string::npos);
}

// Runs the sqlite3 shell (or, without it, python's sqlite3 module) on a
// file with one statement; its output, or "failed to start".
std::string RunOutsideSqlite(const std::string& file, const std::string& sql, const std::string& scratch) {
  // With "-c" the file and the statement arrive as sys.argv[1] and sys.argv[2]. Columns are joined
  // with "|" as the sqlite3 shell does, so both tools give the same text. The commit is needed
  // because Python's module opens a transaction for INSERT and UPDATE, which would otherwise be
  // lost at exit.
  const std::string script =
      "import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\nfor r in c.execute(sys.argv[2]): print('|'.join(map(str,r)))\n"
      "c.commit()\n";
  const std::vector<std::vector<std::string>> tries = {{"sqlite3", file, sql}, {"python3", "-c", script, file, sql}};
  for (std::vector<std::string> args : tries) {
    // The spawn call takes writable, null-terminated strings and a null pointer at the end. The
    // pointers lead into `args`, this round's own copy, which must not change until the child has
    // started.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Errors go to the same file as the results. A statement that fails thus yields text instead
    // of an empty string, and a caller expecting "" notices it; the exit status is not looked at.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number instead of setting errno. If the shell is not
    // installed, the next round tries Python.
    if (started != 0) continue;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) continue;
    std::ifstream in(scratch);
    // The extra parentheses keep the compiler from reading this line as the declaration of a
    // function.
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // Without its line end, a count comes back as "1" and a statement without rows as "".
    return out;
  }
  return "failed to start";
}

// Three points in percent of chord, used for both surfaces: just enough for a save to be accepted
// in tests that are about names.
CAirfoil SmallNamedAirfoil(const std::string& name) {
  CAirfoil a;
  a.Nome = name;
  a.XYSup.AddPoint(0, 0);
  a.XYSup.AddPoint(50, 6);
  a.XYSup.AddPoint(100, 0);
  a.XYInf = a.XYSup;
  return a;
}

// Standard tools read and change a library the program made: its schema
// holds no comparison of the program's own. Names changed outside are found
// by the program, without regard to case, through the name index.
TEST_F(AirfoilLibraryTest, OutsideToolsReadAndChangeTheLibrary) {
  ASSERT_TRUE(SmallNamedAirfoil("\xC3\x89mile 3").SaveToLibrary(&db));  // "Émile 3"
  ASSERT_TRUE(SmallNamedAirfoil("NACA 4415").SaveToLibrary(&db));
  const std::string scratch = dir.File("shell.txt");
  EXPECT_EQ(RunOutsideSqlite(path, "select count(*) from Amperla where Nome like 'naca%'", scratch), "1");
  EXPECT_EQ(RunOutsideSqlite(path, "select count(*) from [Amperla] where [Nome] = 'NACA 4415'", scratch), "1");
  // SQLite refuses statements that need a collation the connection does not know, so a schema
  // naming the program's own one would shut outside tools out.
  EXPECT_EQ(RunOutsideSqlite(path, "select count(*) from sqlite_master where sql like '%VNOCASE%'", scratch), "0");
  // Added and renamed by the tool while the program has the file open.
  EXPECT_EQ(RunOutsideSqlite(path, "insert into Amperla (Nome) values ('Clark Y')", scratch), "");
  CAirfoil found;
  // The tool filled in [Nome] only. The record must be found all the same, without regard to case
  // and without reopening the file.
  EXPECT_TRUE(found.LoadFromLibrary("CLARK y", true, &db));
  EXPECT_EQ(found.Nome, "Clark Y");
  EXPECT_EQ(RunOutsideSqlite(path, "update Amperla set Nome = 'E 387' where Nome = 'NACA 4415'", scratch), "");
  db.Close();
  ASSERT_TRUE(db.Open(path));
  EXPECT_TRUE(found.LoadFromLibrary("e 387", true, &db));
  // The old name must be gone too; a key left over from before the renaming would still find the
  // record.
  EXPECT_FALSE(found.LoadFromLibrary("NACA 4415", true, &db));
  std::vector<CAirfoilDatabase::Row> plan;
  ASSERT_TRUE(db.Execute("EXPLAIN QUERY PLAN SELECT * FROM [Amperla] WHERE [NomeChiave] = ?", {std::string("x")},
                         &plan));
  std::string details;
  // The last column of each plan row holds SQLite's description of the step, which names the index
  // used.
  for (const auto& row : plan) details += std::get<std::string>(row.back()) + "; ";
  EXPECT_NE(details.find("IdxAmperlaNome"), std::string::npos) << details;
  EXPECT_TRUE(ui.messages.empty());
}

// A file made before the name key (without it, or with the name index on
// the program's own comparison) still opens, gains the key and its index,
// and the load by name keeps its comparison of names.
TEST_F(AirfoilLibraryTest, OpeningAnOlderFileAddsTheNameKeyThatTheLoadUses) {
  CAirfoil a = SmallNamedAirfoil("\xC3\x89mile 3");  // "Émile 3"
  ASSERT_TRUE(a.SaveToLibrary(&db));
  for (bool oldIndex : {false, true}) {
    SCOPED_TRACE(oldIndex ? "with the old index" : "without an index");
    // The index has to go first, because SQLite does not drop a column that an index uses.
    ASSERT_TRUE(db.Execute("DROP INDEX IF EXISTS [IdxAmperlaNome]"));
    ASSERT_TRUE(db.Execute("ALTER TABLE [Amperla] DROP COLUMN [NomeChiave]"));
    if (oldIndex) {
      ASSERT_TRUE(db.Execute("CREATE INDEX [IdxAmperlaNome] ON [Amperla] ([Nome] COLLATE VNOCASE)"));
    }
    // Adding the key is the work of Open, so the altered file has to be opened anew.
    db.Close();
    ASSERT_TRUE(db.Open(path));
    EXPECT_EQ(Count("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'IdxAmperlaNome'"
                    " AND sql LIKE '%NomeChiave%'"),
              1);
    EXPECT_EQ(Count("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%VNOCASE%'"), 0);
    // The stored name and the same one in the opposite case, accented letter included. Both must
    // match, which a comparison of ASCII letters alone would not achieve.
    for (const char* name : {"\xC3\x89mile 3", "\xC3\xA9MILE 3"}) {
      CAirfoil b;
      ASSERT_TRUE(b.LoadFromLibrary(name, false, &db)) << name;
      EXPECT_EQ(b.Nome, a.Nome);
      EXPECT_EQ(b.XYSup.GetSize(), 3);
    }
    CAirfoil missing;
    // Case is ignored but the accent is not: a plain E is a different letter.
    EXPECT_FALSE(missing.LoadFromLibrary("Emile 3", false, &db));
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AirfoilLibraryTest, ImportsStoreInTheOpenLibrary) {
  const std::string rg15 = TestdataAirfoil("RG-15.dat");
  ASSERT_TRUE(FixtureExists(rg15));
  // The readers store in the program-wide library, not in `db`. Both are open on the same file, so
  // Names() sees what the imports add.
  ASSERT_TRUE(OpenLibraryDatabase(path));
  CAirfoil dat;
  ASSERT_EQ(dat.ReadDat(rg15, true, true, true), 1);
  EXPECT_TRUE(ui.Saw("Airfoil added to database as 'RG-15'"));
  EXPECT_GT(dat.Id, 0);

  // The name is expected to end before the comma, so "HQ 2.5/9, 9%" is stored as "HQ 2.5/9".
  std::string koo = "HQ 2.5/9, 9%\n";
  for (const ContourPoint& p : NacaFourDigit(0.02, 0.4, 0.09, 25)) {
    koo += platform::text::StrFormat("%.6f %.6f\n", p.x, p.y);
  }
  ui.messages.clear();
  CAirfoil k;
  ASSERT_EQ(k.ReadKoo(dir.Write("hq.koo", koo), true, true, true), 1);
  ASSERT_EQ(ui.messages.size(), 1u) << "only the message with the final name";
  EXPECT_EQ(ui.messages[0].text, "Airfoil added to database as 'HQ 2.5/9'");
  EXPECT_EQ(Names(), (std::vector<std::string>{"RG-15", "HQ 2.5/9"}));

  CAirfoil cor;
  // The same points without the first line, and with the name after them, where this format has
  // it.
  std::string corText = koo.substr(koo.find('\n') + 1) + "Cor name\n";
  ASSERT_EQ(cor.ReadCor(dir.Write("c.cor", corText), true), 1);
  EXPECT_EQ(Names().back(), "Cor name");
  CloseLibraryDatabase();
  EXPECT_EQ(LibraryDatabase(), nullptr);

  // With no library open the save fails and says so.
  ui.messages.clear();
  CAirfoil none;
  EXPECT_EQ(none.ReadDat(rg15, true, true, true), 0);
  EXPECT_TRUE(ui.Saw("Airfoil not added to the database."));
}

TEST_F(AirfoilLibraryTest, ARealTooLargeForItsIntegerColumnSkipsTheRowWithOneReport) {
  const std::string fixture = std::string(VELKOR_TEST_DATA_DIR) + "/bad-input/real-in-integer-column.db";
  ASSERT_TRUE(FixtureExists(fixture));
  // Opening adds a missing index: the checked-in file is never opened in place.
  const std::string copy = dir.File("damaged.db");
  std::filesystem::copy_file(fixture, copy);
  CAirfoilDatabase damaged;
  ASSERT_TRUE(damaged.Open(copy));
  std::vector<AirfoilListItem> list;
  EXPECT_EQ(CAirfoil::FillListByName(list, "", &damaged, true), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Warning);
  EXPECT_TRUE(ui.Saw("[CodiceLibreria] = 1.0000000000000001e+300")) << ui.messages[0].text;
  EXPECT_TRUE(ui.Saw(copy));
  // The other sort order reads the same damaged row again, and it is still left out.
  EXPECT_EQ(CAirfoil::FillListByName(list, "", &damaged, false), 0);
  EXPECT_EQ(ui.messages.size(), 1u) << "reported once";
  CAirfoil sample;
  EXPECT_FALSE(sample.LoadFromLibrary("Sample", true, &damaged));
}

TEST_F(AirfoilLibraryTest, IntegerColumnsOutOfTheirRangeMakeTheRowDamaged) {
  // Two sound records show that a damaged one is left out alone and does not end the list.
  for (const char* name : {"Good A", "Good B"}) {
    CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 11, name);
    ASSERT_TRUE(a.SaveToLibrary(&db));
  }
  using Value = CAirfoilDatabase::Value;
  // The values lie at the edges of the columns: 32768 is one more than a signed 16-bit number
  // holds, 2147483648 one more than a 32-bit one, and -2147483648 is the lowest that still fits. A
  // fraction or a text that is no number also makes the row damaged.
  struct Case {
    const char* column;
    Value value;
    bool damaged;
  } cases[] = {
      {"CodiceLibreria", 1e300, true},
      {"CodiceLibreria", -1e300, true},
      {"CodiceLibreria", std::numeric_limits<double>::infinity(), true},
      {"CodiceLibreria", std::nan(""), false},  // stored as NULL, read as 0
      {"CodiceLibreria", 2.5, true},
      {"CodiceLibreria", 7.0, false},  // stored as the integer 7
      {"CodiceLibreria", int64_t{32768}, true},
      {"CodiceLibreria", std::string("not a number"), true},
      {"IdInLibreria", int64_t{2147483648}, true},
      {"IdInLibreria", int64_t{-2147483648LL}, false},
      {"IdInLibreria", std::string(" 12 "), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " = " + AsText(c.value));
    ASSERT_TRUE(db.Execute("DELETE FROM [Amperla] WHERE [Nome] = 'Odd'"));
    // A column name cannot be bound as a parameter, so it is put into the text, while the value
    // keeps its type through the binding.
    ASSERT_TRUE(db.Execute("INSERT INTO [Amperla] ([Nome], [" + std::string(c.column) + "]) VALUES ('Odd', ?)",
                           {c.value}));
    // Every case's row is new to the library, so each is reported afresh.
    db.Close();
    ASSERT_TRUE(db.Open(path));
    ui.messages.clear();
    std::vector<std::string> expected{"Good A", "Good B"};
    // "Odd" is both stored last and last in the alphabet, so one expected list serves both orders.
    if (!c.damaged) expected.push_back("Odd");
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Names(false), expected);
    if (c.damaged) {
      // The two listings above both met the row, yet it is reported once.
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_TRUE(ui.Saw(std::string("[") + c.column + "]")) << ui.messages[0].text;
      EXPECT_TRUE(ui.Saw("[Amperla]"));
    } else {
      EXPECT_TRUE(ui.messages.empty());
    }
  }
}

// Point rows the plain read cannot take as they are go the recordset's way:
// converted as it converts them, or skipped as damaged with its one report.
TEST_F(AirfoilLibraryTest, OddPointRowsLoadAsTheRecordsetReadsThem) {
  using Value = CAirfoilDatabase::Value;
  // The two columns are treated differently: a text in [X] reads as 0, while a text or a number
  // out of range in the side flag makes the row damaged. For damaged rows `readX` is not looked
  // at.
  struct Case {
    Value flag, x;
    bool damaged;
    bool lower;
    double readX;
  } cases[] = {
      {int64_t{1}, 0.5, false, true, 0.5},
      {Value{}, 0.5, false, false, 0.5},                    // no side reads as the upper one
      {int64_t{1}, Value{}, false, true, 0.0},              // no x reads 0
      {int64_t{1}, std::string("abc"), false, true, 0.0},   // a text that is no number reads 0
      {int64_t{1}, int64_t{2}, false, true, 2.0},
      {int64_t{300}, 0.5, true, false, 0.0},
      {std::string("up"), 0.5, true, false, 0.0},
  };
  CAirfoil saved = FourDigitAirfoil(0.02, 0.4, 0.12, 11, "Odd points");
  ASSERT_TRUE(saved.SaveToLibrary(&db));
  for (const Case& c : cases) {
    SCOPED_TRACE(AsText(c.flag) + ", " + AsText(c.x));
    // Y = 7 marks the added row. By it the row of the case before is removed here and the new one
    // is found after loading.
    ASSERT_TRUE(db.Execute("DELETE FROM [Coordinate] WHERE [Fk_Id_Profilo] = ? AND [Y] = 7", {int64_t{saved.Id}}));
    ASSERT_TRUE(db.Execute("INSERT INTO [Coordinate] ([Fk_Id_Profilo], [FlagSopraSotto], [X], [Y]) VALUES (?, ?, ?, 7)",
                           {int64_t{saved.Id}, c.flag, c.x}));
    // A damaged row is reported once a file: each case opens it afresh.
    db.Close();
    ASSERT_TRUE(db.Open(path));
    ui.messages.clear();
    CAirfoil a;
    ASSERT_TRUE(a.LoadFromLibrary("Odd points", false, &db));
    // `odd` is the surface the row should land on and `other` the opposite one, which must keep
    // its number of points; a row put on the wrong side fails both counts.
    const CPointArray& odd = c.lower ? a.XYInf : a.XYSup;
    const CPointArray& other = c.lower ? a.XYSup : a.XYInf;
    const CPointArray& savedOdd = c.lower ? saved.XYInf : saved.XYSup;
    const CPointArray& savedOther = c.lower ? saved.XYSup : saved.XYInf;
    EXPECT_EQ(other.GetSize(), savedOther.GetSize());
    EXPECT_EQ(odd.GetSize(), savedOdd.GetSize() + (c.damaged ? 0 : 1));
    int found = -1;
    for (int i = 0; i < odd.GetSize(); ++i)
      if (odd[i].y == 7) found = i;
    // A damaged row costs only itself: the load succeeds, the saved points are all there and the
    // mark is on neither surface.
    if (c.damaged) {
      EXPECT_EQ(found, -1);
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_TRUE(ui.Saw("[FlagSopraSotto]")) << ui.messages[0].text;
      EXPECT_TRUE(ui.Saw("[Coordinate]"));
    } else {
      ASSERT_GE(found, 0);
      EXPECT_EQ(odd[found].x, c.readX);
      EXPECT_TRUE(ui.messages.empty());
    }
  }
}

}  // namespace
