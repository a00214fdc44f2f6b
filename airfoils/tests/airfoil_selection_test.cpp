// The selection dialog's logic, its filter values, previews, imports and
// the start-up seeding of the library, without widgets.

#include "airfoils/airfoil_selection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "airfoils/airfoil_database.h"
#include "airfoils/airfoil_library_setup.h"
#include "airfoils/tests/airfoil_test_support.h"
#include "airfoils/tests/four_digit_files.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"

namespace {

using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

// Keeps the list's own order, so a comparison with the result checks the sorting as well as the
// contents.
std::vector<std::string> NamesOf(const std::vector<AirfoilListItem>& list) {
  std::vector<std::string> names;
  for (const auto& item : list) names.push_back(item.name);
  return names;
}

// A library file with the given version text and airfoils.
std::string MakeLibrary(const std::string& path, const std::string& version, const std::vector<CAirfoil>& airfoils) {
  // EXPECT rather than ASSERT throughout: a fatal assertion needs a function returning void, and
  // this one returns the path.
  EXPECT_TRUE(CAirfoilDatabase::CreateLibraryFile(path));
  CAirfoilDatabase db;
  EXPECT_TRUE(db.Open(path));
  // This text is what CheckLibraryFile tells files apart by in these tests: the same file with
  // "2.1 " is accepted and with "2.1" refused, so the trailing space counts.
  EXPECT_TRUE(db.Execute("UPDATE [Variabili] SET [Valore] = ? WHERE [Nome] = 'VersioneDB'", {version}));
  for (CAirfoil a : airfoils) EXPECT_TRUE(a.SaveToLibrary(&db));
  return path;
}

// A section that is not normalised. Both surfaces are raised by 2 + 0.05 x, so the nose lies at y
// = 2 and the end at x = 100 is lifted by 7. Equal shifts at equal x leave upper minus lower
// unchanged, so it still measures close to 12% thick once normalised.
CAirfoil Tilted(const std::string& name) {
  CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 21, name);
  for (int i = 0; i < a.XYSup.GetSize(); ++i) a.XYSup[i].y += 2.0 + 0.05 * a.XYSup[i].x;
  for (int i = 0; i < a.XYInf.GetSize(); ++i) a.XYInf[i].y += 2.0 + 0.05 * a.XYInf[i].x;
  return a;
}

// Gives each test its own folder, settings file and message recorder, and a default library
// holding four airfoils. The library folder and the open library are shared by the whole process,
// so they are set and cleared here.
class AirfoilSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder comes first because DefaultLibraryPath() follows it; the library would otherwise
    // be created somewhere else.
    SetAirfoilLibraryFolder(dir.File("AirfoilLibrary"));
    ASSERT_TRUE(platform::paths::EnsureFolder(dir.File("AirfoilLibrary")));
    // Saved out of alphabetical order so that sorting shows, with "alpha" in two names for the
    // name filter and thicknesses of 9, 12, 15 and 12% for the width filter.
    library = MakeLibrary(DefaultLibraryPath(), "velkor 1.0",
                          {FourDigitAirfoil(0.0, 0.4, 0.09, 21, "Beta"), FourDigitAirfoil(0.02, 0.4, 0.12, 21, "Alpha"),
                           FourDigitAirfoil(0.04, 0.4, 0.15, 21, "Gamma alpha"), Tilted("Tilted")});
  }
  // Runs before the members are destroyed, so the library is closed while the temporary folder
  // still exists, even if a test stopped halfway.
  void TearDown() override {
    CloseLibraryDatabase();
    SetAirfoilLibraryFolder("");
  }

  // Must stay above ini: members are initialised in declaration order and ini takes its path from
  // this folder. Destruction runs in reverse, so the folder also outlives ini.
  TempDir dir;
  std::string library;
  CSettingsFile ini{dir.File("program.ini")};
  RecordingUserInteraction ui;
};

TEST_F(AirfoilSelectionTest, OpensWithStoredSettingsAndFiltersTheList) {
  {
    AirfoilSelection first(AirfoilSelection::kSelect, &ini);
    EXPECT_EQ(first.settings.LibreriaAttuale, DefaultLibraryPath());
    EXPECT_EQ(first.settings.TipoUltimoFiltraggioApplicato, 1);
    EXPECT_TRUE(first.settings.Normalizza);
    ASSERT_TRUE(first.Open());
    EXPECT_EQ(NamesOf(first.List()), (std::vector<std::string>{"Alpha", "Beta", "Gamma alpha", "Tilted"}));
    // The match ignores case and finds the text anywhere in the name: "Alpha" and "Gamma alpha".
    EXPECT_EQ(first.FilterByName("ALPHA"), 2);
    EXPECT_EQ(first.CountText(), "2 airfoils in list");
    first.settings.Ordine = 1;
    // Refill runs the last filter again with the new order, so the count stays at 2.
    EXPECT_EQ(first.Refill(), 2);
    EXPECT_EQ(NamesOf(first.List()), (std::vector<std::string>{"Alpha", "Gamma alpha"}));
    // 15 plus or minus 0.5 accepts 14.5 to 15.5, which keeps the 15% section and drops those of 9
    // and 12%.
    first.filter.MaxWidth = 15.0;
    first.filter.MaxWidthPM = 0.5;
    EXPECT_EQ(first.FilterAdvanced(), 1);
    EXPECT_EQ(first.List()[0].name, "Gamma alpha");
    first.settings.Normalizza = false;
    // Saving the settings also closes the library: it is gone on the next line, although the
    // object itself lives on to the end of the block.
    first.SaveSettings();
    EXPECT_EQ(LibraryDatabase(), nullptr) << "leaving closes the library";
  }
  // The next opening shows the same list.
  AirfoilSelection again(AirfoilSelection::kSelect, &ini);
  // The kind of filter is stored as a number: 1 on a first start, 2 after FilterAdvanced().
  EXPECT_EQ(again.settings.TipoUltimoFiltraggioApplicato, 2);
  EXPECT_EQ(again.settings.Ordine, 1);
  EXPECT_FALSE(again.settings.Normalizza);
  EXPECT_EQ(again.settings.Filtro, "ALPHA");
  again.filter.MaxWidth = 15.0;  // filter values are the filter dialog's to save
  again.filter.MaxWidthPM = 0.5;
  // Open() applies the stored kind of filter by itself. The width values therefore have to be in
  // place before it, and no filter method is called here.
  ASSERT_TRUE(again.Open());
  EXPECT_EQ(NamesOf(again.List()), (std::vector<std::string>{"Gamma alpha"}));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AirfoilSelectionTest, AnUnusableCurrentLibraryLeavesAnEmptyListSilently) {
  const std::string rg15 = TestdataAirfoil("RG-15.dat");
  // Without the file the import below would fail for the wrong reason.
  ASSERT_TRUE(FixtureExists(rg15));
  AirfoilSelection s(AirfoilSelection::kBrowse, &ini);
  s.settings.LibreriaAttuale = dir.Write("bad.db", "no database here");
  EXPECT_FALSE(s.Open());
  EXPECT_FALSE(s.LibraryOpen());
  EXPECT_TRUE(s.List().empty());
  // With no library open, Import stores nothing and, like Open, shows no message.
  EXPECT_EQ(s.Import(AirfoilFileKind::Dat, {rg15}).imported, 0);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AirfoilSelectionTest, OkHandsBackTheAirfoilNormalisedOrReportsAFailedLoad) {
  const std::string rg15 = TestdataAirfoil("RG-15.dat");
  ASSERT_TRUE(FixtureExists(rg15));
  AirfoilSelection s(AirfoilSelection::kSelect, &ini);
  s.settings.Normalizza = false;
  ASSERT_TRUE(s.Open());
  // Selecting ignores case, while the airfoil handed back carries the name as stored, "Tilted".
  s.Select("tilted");
  CAirfoil target;
  target.Nome = "before";
  ASSERT_TRUE(s.Accept(&target));
  EXPECT_EQ(target.Nome, "Tilted");
  EXPECT_TRUE(target.IsNormalised()) << "OK normalises whatever the import flag says";
  EXPECT_NEAR(target.MaxSpessore, 12.0, 0.3);
  // A successful Accept closes the library, which is why the next step has to open it again.
  EXPECT_EQ(LibraryDatabase(), nullptr);

  // The selected airfoil vanished from the library meanwhile: say so, stay open.
  ASSERT_TRUE(s.Open());
  s.Select("Beta");
  // A second connection to the same file removes the row behind the dialog's back; the list of s
  // still holds "Beta".
  CAirfoilDatabase other;
  ASSERT_TRUE(other.Open(library));
  ASSERT_TRUE(CAirfoil::DeleteFromLibrary("Beta", &other));
  // A marker: a failed Accept must leave the caller's airfoil untouched.
  target.Nome = "kept";
  EXPECT_FALSE(s.Accept(&target));
  EXPECT_TRUE(ui.Saw("The airfoil 'Beta' could not be read from the library."));
  EXPECT_EQ(target.Nome, "kept");
  EXPECT_TRUE(s.LibraryOpen()) << "the dialog goes on with its library";

  // A ".dat" file read for the caller is not stored.
  ASSERT_TRUE(s.AcceptDatFile(rg15, &target));
  EXPECT_EQ(target.Nome, "RG-15");
  // Checked first because a load through a closed database would fail too, and the next line would
  // then prove nothing.
  ASSERT_TRUE(other.IsOpen());
  EXPECT_FALSE(CAirfoil().LoadFromLibrary("RG-15", true, &other));
}

TEST_F(AirfoilSelectionTest, ImportsSeveralFilesAndSkipsADamagedOne) {
  const std::string rg15 = TestdataAirfoil("RG-15.dat"), hn354 = TestdataAirfoil("HN-354.dat"),
                    clarky = TestdataAirfoil("clarky_norm.dat");
  for (const std::string& f : {rg15, hn354, clarky}) ASSERT_TRUE(FixtureExists(f));
  CAirfoil pro = FourDigitAirfoil(0.02, 0.3, 0.1, 31, "x");
  // The airfoil is called "x", yet the library later holds it as "Good": importing a ".pro" file
  // names the airfoil after the file.
  ASSERT_EQ(pro.WritePro(dir.File("Good.pro")), 1);
  ASSERT_EQ(pro.WritePro(dir.File("Cut.pro")), 1);
  const std::string whole = dir.Read("Cut.pro");
  dir.Write("Cut.pro", whole.substr(0, whole.size() / 2));

  AirfoilSelection s(AirfoilSelection::kBrowse, &ini);
  ASSERT_TRUE(s.Open());
  // Narrows the list first, so that an import that refilled or refiltered it would be noticed
  // below.
  s.FilterByName("Beta");
  // The damaged file goes first, which shows that the import carries on after a failure.
  const ImportResult r = s.Import(AirfoilFileKind::Pro, {dir.File("Cut.pro"), dir.File("Good.pro")});
  EXPECT_EQ(r.chosen, 2);
  EXPECT_EQ(r.imported, 1);
  EXPECT_TRUE(ui.Saw("Cut.pro is damaged or incomplete")) << "the reader says which file";
  EXPECT_EQ(NamesOf(s.List()), (std::vector<std::string>{"Beta"})) << "several files leave the list";

  ui.messages.clear();
  const ImportResult dats =
      s.Import(AirfoilFileKind::Dat, {rg15, hn354, dir.File("none.dat")});
  EXPECT_EQ(dats.imported, 2);
  // Several files: one summary, naming what was stored and what was left out.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text.rfind("2 of 3 files added to the database:", 0), 0u) << ui.messages[0].text;
  for (const char* part : {"RG-15", "HN-354", "none.dat"}) EXPECT_TRUE(ui.Saw(part)) << part;
  // The 4 airfoils of the fixture plus "Good", "RG-15" and "HN-354"; the damaged and the absent
  // file added nothing.
  EXPECT_EQ(s.FilterByName(""), 7);
  for (const char* name : {"Good", "RG-15", "HN-354"}) {
    CAirfoil back;
    EXPECT_TRUE(back.LoadFromLibrary(name, false, LibraryDatabase())) << name;
    EXPECT_GT(back.XYSup.GetSize(), 10) << name;
  }

  // One file: the list shows it, selected.
  const ImportResult one = s.Import(AirfoilFileKind::Dat, {clarky});
  ASSERT_EQ(one.imported, 1);
  // A single import makes the new name both the selection and the name filter, so the list shrinks
  // to that airfoil.
  EXPECT_EQ(s.SelectedName(), one.lastName);
  EXPECT_EQ(s.settings.Filtro, one.lastName);
  EXPECT_EQ(NamesOf(s.List()), std::vector<std::string>{one.lastName});
}

TEST_F(AirfoilSelectionTest, ImportsCamberedSectionsWithAnOpenTrailingEdgeWithoutComplaint) {
  const FourDigitSection sections[] = {{"NACA 4415", 0.04, 0.4, 0.15, false}, {"NACA 6409", 0.06, 0.4, 0.09, false}};
  std::vector<std::string> files;
  for (const FourDigitSection& section : sections) {
    // Dropping the first 5 characters of "NACA 4415" leaves "4415", which gives the files
    // 4415s.dat and 4415l.dat.
    const std::string stem = dir.File(std::string(section.name).substr(5));
    ASSERT_TRUE(WriteSelig(stem + "s.dat", section) && WriteLednicer(stem + "l.dat", section));
    files.push_back(stem + "s.dat");
    files.push_back(stem + "l.dat");
  }
  AirfoilSelection s(AirfoilSelection::kBrowse, &ini);
  ASSERT_TRUE(s.Open());
  for (bool normalise : {true, false}) {
    s.settings.Normalizza = normalise;
    ui.messages.clear();
    // Both layouts of a section carry the same name, and the second round imports the same files
    // again. All 4 still count as imported, so a name already taken does not stop an import.
    EXPECT_EQ(s.Import(AirfoilFileKind::Dat, files).imported, 4);
    // Only the summary: no file is listed as left out or to be checked.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.rfind("4 of 4 files added to the database:", 0), 0u) << ui.messages[0].text;
    EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Information) << ui.messages[0].text;
  }
}

TEST_F(AirfoilSelectionTest, DeletesAllNamedAfterOneQuestion) {
  AirfoilSelection s(AirfoilSelection::kBrowse, &ini);
  ASSERT_TRUE(s.Open());
  // Answers the next question. Refusing must return 0 and leave all four airfoils in the list.
  ui.answers = {platform::Answer::No};
  EXPECT_EQ(s.DeleteNames({"Alpha", "Beta"}), 0);
  EXPECT_EQ(s.List().size(), 4u);
  ui.answers = {platform::Answer::Yes};
  EXPECT_EQ(s.DeleteNames({"Alpha", "Beta", "Tilted"}), 3);
  // One question for each call, whether it names two airfoils or three.
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "Are you sure you want to delete the selected airfoil?");
  EXPECT_EQ(NamesOf(s.List()), (std::vector<std::string>{"Gamma alpha"}));
}

TEST_F(AirfoilSelectionTest, ChangesLibraryOnlyToAValidFile) {
  // The two files differ in the trailing space of the version text and in the airfoil's name, by
  // which the list shows which library is open.
  const std::string older =
      MakeLibrary(dir.File("older.db"), "2.1 ", {FourDigitAirfoil(0.0, 0.4, 0.1, 21, "From older")});
  const std::string wrong =
      MakeLibrary(dir.File("wrong.db"), "2.1", {FourDigitAirfoil(0.0, 0.4, 0.1, 21, "From wrong")});
  EXPECT_TRUE(CheckLibraryFile(older));
  EXPECT_FALSE(CheckLibraryFile(wrong));

  AirfoilSelection s(AirfoilSelection::kBrowse, &ini);
  ASSERT_TRUE(s.Open());
  // Matches three of the four names, "Tilted" having no "a". A refused change that reset the
  // filter would show four.
  s.FilterByName("a");
  const auto before = NamesOf(s.List());
  EXPECT_FALSE(s.ChangeLibrary(wrong));
  EXPECT_TRUE(ui.Saw("The selected file is NOT a valid Airfoils Library"));
  EXPECT_EQ(s.settings.LibreriaAttuale, library);
  EXPECT_EQ(LibraryDatabase()->Path(), library);
  EXPECT_EQ(NamesOf(s.List()), before);

  ASSERT_TRUE(s.ChangeLibrary(older));
  EXPECT_EQ(s.settings.LibreriaAttuale, older);
  // The old filter has to go: "From older" has no "a" in it, so keeping the filter would show an
  // empty list.
  EXPECT_EQ(s.settings.Filtro, "");
  EXPECT_EQ(NamesOf(s.List()), (std::vector<std::string>{"From older"}));
  ASSERT_TRUE(s.BackToDefaultLibrary());
  EXPECT_EQ(s.List().size(), 4u);
}

TEST_F(AirfoilSelectionTest, AdjustingIsOfferedForTiltedAirfoilsOfTheDefaultLibrary) {
  AirfoilSelection s(AirfoilSelection::kBrowse, &ini);
  ASSERT_TRUE(s.Open());
  EXPECT_FALSE(s.CanAdjustSelected()) << "nothing selected";
  s.Select("Alpha");
  // "Alpha" is already normalised, so there is nothing to adjust.
  EXPECT_FALSE(s.CanAdjustSelected());
  s.Select("Tilted");
  EXPECT_TRUE(s.CanAdjustSelected());
  ASSERT_TRUE(s.AdjustSelected());
  EXPECT_EQ(s.SelectedName(), "Tilted");
  EXPECT_FALSE(s.CanAdjustSelected()) << "it is normalised now";
  CAirfoil stored;
  ASSERT_TRUE(stored.LoadFromLibrary("Tilted", false, LibraryDatabase()));
  EXPECT_TRUE(stored.IsNormalised());
  EXPECT_EQ(s.FilterByName(""), 4) << "updated in place, not added";

  // The same airfoil in another library file is not offered.
  ASSERT_TRUE(s.ChangeLibrary(MakeLibrary(dir.File("other.db"), "2.1 Pro", {Tilted("Tilted")})));
  s.Select("Tilted");
  // The airfoil is as tilted as before; what rules it out is that the open library is not the
  // default one.
  EXPECT_FALSE(s.CanAdjustSelected());
}

TEST_F(AirfoilSelectionTest, PreviewsLoadOnceAndDrawTheOutline) {
  ASSERT_TRUE(OpenLibraryDatabase(library));
  PreviewCache cache;
  const CAirfoil* a = cache.Get("Alpha", LibraryDatabase());
  ASSERT_NE(a, nullptr);
  // The same pointer each time, with no further load, is what lets a repaint ask again freely.
  for (int paint = 0; paint < 5; ++paint) EXPECT_EQ(cache.Get("Alpha", LibraryDatabase()), a);
  EXPECT_EQ(cache.Loads(), 1);
  EXPECT_EQ(cache.Get("missing", LibraryDatabase()), nullptr);
  // A failed load is remembered as well: two requests for "missing" raise the count by one.
  EXPECT_EQ(cache.Get("missing", LibraryDatabase()), nullptr);
  EXPECT_EQ(cache.Loads(), 2);

  CAirfoil square;
  square.XYSup.AddPoint(0, 0);
  square.XYSup.AddPoint(50, 10.3);
  square.XYSup.AddPoint(100, 0);
  square.XYInf.AddPoint(0, 0);
  square.XYInf.AddPoint(50, -10.3);
  square.XYInf.AddPoint(100, 0);
  // 220 wide with margin 10: 2 pixels per percent; chord at y 10 + 50.
  const std::vector<PixelPoint> line = PreviewPolyline(square, {5, 10, 220, 101}, 10);
  // In x: 5 + 10 = 15 at the nose, 15 + 50 * 2 = 115 in the middle and 215 at the end. The rounded
  // offset is cut towards zero and subtracted from 60, as pixel rows grow downwards: 60 - 21 = 39
  // and 60 + 20 = 80.
  const std::vector<PixelPoint> expected = {{15, 60}, {115, 39}, {215, 60}, {215, 60}, {115, 80}, {15, 60}};
  EXPECT_EQ(line, expected) << "upper forwards, lower backwards; 20.6 + 0.499 gives 21, -20.6 + 0.499 gives -20";

  CAirfoil counted = FourDigitAirfoil(0.02, 0.4, 0.12, 60);
  // The higher index goes first; after removing 58 there would be no point 59 left to remove.
  counted.XYInf.RemoveAt(59);
  counted.XYInf.RemoveAt(58);
  counted.ComputeMaxima();
  const auto lines = PreviewLines(counted);
  EXPECT_EQ(lines[4], "60 coordinates on the upper surface");
  EXPECT_EQ(lines[5], "58 coordinates on the lower surface");
  EXPECT_EQ(lines[0].rfind("Max thickness ", 0), 0u);
  for (int n : {21, 41, 61}) {
    EXPECT_EQ(PreviewLines(FourDigitAirfoil(0.02, 0.4, 0.12, n))[3], "Trailing edge thickness 0.0000%")
        << n << ": closed, and never -0";
  }
  // Checks the wording where the two lines join, not the figures around it.
  EXPECT_NE(SmallPreviewFigures(counted).find("% of the chord\nMax camber  "), std::string::npos);
}

TEST(AdvancedFilterValuesTest, FieldsEraseAndLibraryEntries) {
  struct TextCase {
    double value;
    const char* text;
  } texts[] = {{-1.0, ""}, {-0.5, ""}, {0.0, "0.00"}, {12.5, "12.50"}, {3.14159, "3.14"}};
  // A negative value means that the field is not set and shows as empty text, while 0 is a value
  // and is shown.
  for (const TextCase& c : texts) EXPECT_EQ(FilterValueText(c.value), c.text) << c.value;
  struct ParseCase {
    const char* text;
    double value;
  } parses[] = {{"", -1.0}, {"  ", -1.0}, {"0", 0.0}, {"2.5", 2.5}, {"2,5", 2.5}};
  // Blank text, spaces included, gives the unset value -1, and a comma is taken as a decimal
  // point.
  for (const ParseCase& c : parses) EXPECT_EQ(FilterValueFromText(c.text), c.value) << c.text;

  TempDir dir;
  CSettingsFile ini(dir.File("program.ini"));
  AdvancedFilterValues first;
  // Nothing has been written to this settings file yet, so these are the defaults.
  first.Load(ini);
  EXPECT_EQ(first.MaxWidth, -1.0);
  EXPECT_EQ(first.MaxCamberCordaPM, 0.1);
  first.MaxWidth = 0.0;
  first.Testo = "Ep'ler";
  first.Erase();
  EXPECT_EQ(first.MaxWidth, -1.0);
  // Erase sets the tolerance to 1, not back to the default that Load gives, as the camber
  // position's 0.1 above and 1.0 below show.
  EXPECT_EQ(first.MaxWidthPM, 1.0);
  EXPECT_EQ(first.Testo, "");
  first.MaxCamber = 0.0;
  first.Libreria = 3;
  first.Save(ini);
  EXPECT_EQ(ini.GetString("FiltraggioAvanzato", "MaxWidthPM"), "1.00000000");
  AdvancedFilterValues back;
  back.Load(ini);
  EXPECT_EQ(back.MaxWidth, -1.0);
  EXPECT_EQ(back.MaxCamber, 0.0) << "0 is a real condition";
  // 1.0 can only come from the saved file here, since the default is 0.1.
  EXPECT_EQ(back.MaxCamberCordaPM, 1.0);

  const std::vector<LibraryComboEntry> entries = {
      {"all", 0}, {"mine", -1}, {"base", 0}, {"the airfoils of the library N.7", 7}};
  struct EntryCase {
    int index;
    bool chosen;
    int code;
  } cases[] = {{0, false, 0}, {1, true, -1}, {2, true, 0}, {3, true, 7}, {9, false, 0}, {-2, false, 0}};
  // The filter keeps a position in the list and the record needs the entry's code. Positions 0 and
  // 2 both have code 0, so libraryChosen alone separates "all" from "base". Positions outside the
  // list, 9 and -2, count as no choice.
  for (const EntryCase& c : cases) {
    AdvancedFilterValues v;
    v.Libreria = c.index;
    const AirfoilFilterRecord r = MakeFilterRecord(v, entries);
    EXPECT_EQ(r.libraryChosen, c.chosen) << c.index;
    EXPECT_EQ(r.libraryCode, c.code) << c.index;
  }
  // Without a database the fixed entries remain.
  EXPECT_EQ(AdvancedFilterLibraryEntries(nullptr).size(), 3u);
}

TEST(EnsureDefaultLibraryTest, SeedsOnFirstStartAndKeepsWhatIsThere) {
  TempDir dir;
  RecordingUserInteraction ui;
  const std::string folder = dir.File("Documents/VelkorFoam/AirfoilLibrary");
  // No installation copy: an empty library is made.
  ASSERT_TRUE(EnsureDefaultLibrary(folder));
  // EnsureDefaultLibrary also makes this folder the current one, so the default path now points
  // into it.
  EXPECT_EQ(DefaultLibraryPath(), folder + "/Airfoils.db");
  ASSERT_TRUE(CheckLibraryFile(DefaultLibraryPath()));
  {
    CAirfoilDatabase db;
    ASSERT_TRUE(db.Open(DefaultLibraryPath()));
    CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 21, "Mine");
    ASSERT_TRUE(a.SaveToLibrary(&db));
  }
  // Later starts keep the user's library and add only missing seed files.
  const std::string seed = dir.File("install/InstAirfoilLibrary");
  ASSERT_TRUE(platform::paths::EnsureFolder(seed));
  // The seed has its own, empty Airfoils.db. If it replaced the user's file, "Mine" would be lost
  // and the load below would fail.
  MakeLibrary(seed + "/Airfoils.db", "velkor 1.0", {});
  dir.Write("install/InstAirfoilLibrary/readme.txt", "seed");
  ASSERT_TRUE(EnsureDefaultLibrary(folder, seed));
  EXPECT_TRUE(platform::paths::FileExists(folder + "/readme.txt"));
  CAirfoilDatabase db;
  ASSERT_TRUE(db.Open(DefaultLibraryPath()));
  EXPECT_TRUE(CAirfoil().LoadFromLibrary("Mine", true, &db));
  db.Close();

  // A first start with the installation's library copies it.
  const std::string fresh = dir.File("fresh/AirfoilLibrary");
  {
    CAirfoilDatabase seedDb;
    ASSERT_TRUE(seedDb.Open(seed + "/Airfoils.db"));
    // Marks the seed library, so that a copy of it can be told from a newly made empty one.
    CAirfoil base = FourDigitAirfoil(0.0, 0.4, 0.12, 21, "Base");
    ASSERT_TRUE(base.SaveToLibrary(&seedDb));
  }
  ASSERT_TRUE(EnsureDefaultLibrary(fresh, seed));
  // The default path has moved on to the fresh folder, so this opens the copy and not the library
  // used before.
  ASSERT_TRUE(db.Open(DefaultLibraryPath()));
  EXPECT_TRUE(CAirfoil().LoadFromLibrary("Base", true, &db));
  db.Close();

  // A folder that cannot be made.
  dir.Write("blocked", "a file");
  // "blocked" is a plain file, so no folder can be made beneath it. The call returns false and, as
  // the last check shows, without a message.
  EXPECT_FALSE(EnsureDefaultLibrary(dir.File("blocked/AirfoilLibrary")));
  // This test has no fixture to clean up after it, and the folder setting would otherwise carry
  // over into later tests.
  SetAirfoilLibraryFolder("");
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
