// Linetypes, symbols and hatch styles: their records, library files, tables
// and library folders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>

#include "drawing/drawing_tables.h"
#include "drawing/tests/drawing_test_support.h"
#include "platform/atomic_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using namespace drawing;
using namespace drawing::testing;
namespace fs = std::filesystem;

const std::string kGoldenDir = std::string(VELKOR_TEST_DATA_DIR) + "/golden";

// Works for the record types that share Write(out, withName). Without the name the bytes have the
// layout of a library file, where the file's title supplies the name.
template <class Record>
std::vector<uint8_t> RecordBytes(const Record& r, bool withName) {
  platform::ByteWriter out;
  EXPECT_TRUE(r.Write(out, withName));
  return out.TakeBuffer();
}

// An unreadable file fails the test here, so two files that both cannot be read do not pass as
// equal.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << "cannot read " << path;
  return bytes;
}

// Sorted because a directory is listed in no set order. Subfolders are listed too, which lets
// tests notice leftovers of either sort.
std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The same stored record with another version text in front.
std::vector<uint8_t> WithVersion(std::vector<uint8_t> bytes, std::string_view version) {
  // The version text follows a four-byte prefix. Replacing it with one of the same length keeps
  // the prefix right and all later bytes in place.
  EXPECT_EQ(version.size(), 5u);
  std::copy(version.begin(), version.end(), bytes.begin() + 4);
  return bytes;
}

// ui_ collects the messages that loading and saving raise, so tests can check both that a refusal
// was reported and that a success was quiet. Files are written below dir_.
class StyleRecordsTest : public ::testing::Test {
 protected:
  platform::testing::RecordingUserInteraction ui_;
  platform::testing::TempDir dir_;
};

// --- Linetypes ---

TEST(LinetypeTest, PatternLengthAndTwoDimensionalFlag) {
  struct Case {
    const char* what;
    int32_t solid;
    std::vector<CPoint2D> elements;
    double symbolSpacing;  // 0: no symbol
    double length;
    int32_t twoDimensional;
  };
  // Each element is an advance along the line, a sideways offset and whether the pen is down. Only
  // the first number adds to the pattern length.
  const CPoint2D up0(0, 0, false), down5(5, 0, true), up5(5, 0, false), lateral(2, 1.5, true);
  // The advances 0 + 5 + 5 make 10, and a lateral element of 2 makes 12 and sets the flag through
  // its offset of 1.5. Symbol spacing decides the length when there are no elements, or when the
  // line is solid and its elements are ignored.
  const Case cases[] = {
      {"dash and gap", 0, {up0, down5, up5}, 0, 10, 0},
      {"with a lateral element", 0, {up0, down5, up5, lateral}, 0, 12, 1},
      {"symbols only", 0, {}, 7, 7, 0},
      {"elements win over symbols", 0, {up0, down5}, 7, 5, 0},
      {"solid with elements", 1, {up0, down5, up5}, 0, 0, 0},
      {"solid with a symbol", 1, {up0, down5}, 3, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Linetype lt;
    lt.solid = c.solid;
    lt.elements = c.elements;
    if (c.symbolSpacing > 0) {
      lt.symbols.emplace_back();
      lt.symbols.back().spacing = c.symbolSpacing;
    }
    // Impossible values first, so that a field the update leaves alone shows up.
    lt.patternLength = -1;
    lt.twoDimensional = -1;
    lt.UpdatePatternLength();
    EXPECT_DOUBLE_EQ(lt.patternLength, c.length);
    EXPECT_EQ(lt.twoDimensional, c.twoDimensional);
  }
}

TEST(LinetypeTest, CopiesOwnTheirSymbols) {
  Linetype a = MakeDashedWithStar();
  Linetype b = a;
  ASSERT_EQ(b.symbols.size(), 1u);
  // Sharing the symbol would let an edit of one linetype change the other, as the renaming below
  // would show.
  EXPECT_NE(b.symbols[0].symbol.get(), a.symbols[0].symbol.get());
  b.symbols[0].symbol->name = "Other";
  EXPECT_EQ(a.symbols[0].symbol->name, "Star");
  // The two differ just in the symbol's name, so comparison has to look inside the symbols and not
  // at their pointers.
  EXPECT_FALSE(a == b);
}

TEST_F(StyleRecordsTest, LinetypeRecordRoundTripsWithItsSymbols) {
  const Linetype source = MakeDashedWithStar();
  const auto bytes = RecordBytes(source, true);
  platform::ByteReader in(bytes);
  Linetype read;
  ASSERT_TRUE(read.Read(in, true));
  // Tables store records back to back, so a record that leaves bytes unread would shift all that
  // follow it.
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_TRUE(read == source);
  EXPECT_DOUBLE_EQ(read.patternLength, 3.0);
  ASSERT_EQ(read.symbols.size(), 1u);
  EXPECT_EQ(read.symbols[0].symbol->GetEntities().GetCount(), 2);
  EXPECT_TRUE(ui_.messages.empty());
}

// Every cut of the stream fails, and the record keeps what it had: no
// partly read element or symbol list is left behind.
TEST_F(StyleRecordsTest, ACutLinetypeRecordFailsAndLeavesTheRecordUnchanged) {
  const auto bytes = RecordBytes(MakeDashedWithStar(), true);
  // The record starts with a name, a description and elements of its own, so that overwriting any
  // of them halfway would be seen.
  Linetype before("Kept");
  before.description = "as it was";
  before.elements = {CPoint2D(0, 0, false), CPoint2D(1, 0, true)};
  // Runs over each proper prefix, from no bytes at all to all but the last one. The full length is
  // left out because it reads successfully.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    platform::ByteReader in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    Linetype lt = before;
    ASSERT_FALSE(lt.Read(in, true)) << "cut at " << cut;
    ASSERT_TRUE(lt == before) << "cut at " << cut;
  }
}

// A pattern element that is no number would never end when drawn: the
// record is refused and the linetype keeps what it had.
TEST_F(StyleRecordsTest, ALinetypeElementThatIsNoNumberIsRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const CPoint2D& bad : {CPoint2D(nan, 0, true), CPoint2D(inf, 0, true), CPoint2D(1, nan, true)}) {
    Linetype lt = MakeDashedWithStar();
    // The bad element goes last, after valid ones, and the writer stores it without complaint. It
    // is reading that refuses it.
    lt.elements.push_back(bad);
    const auto bytes = RecordBytes(lt, true);
    platform::ByteReader in(bytes);
    Linetype read("Kept");
    EXPECT_FALSE(read.Read(in, true));
    EXPECT_EQ(read.name, "Kept");
    // The valid elements ahead of the bad one are not taken over either.
    EXPECT_TRUE(read.elements.empty());
  }
}

// Unlike a bad pattern element, a symbol that cannot advance costs just itself: the rest of the
// linetype is still read. NaN needs care here, because each ordered comparison with it is false.
TEST_F(StyleRecordsTest, LinetypeSymbolsWhoseSpacingNeverAdvancesAreDropped) {
  Linetype lt = MakeDashedWithStar();
  const LinetypeSymbol good = lt.symbols[0];
  for (double spacing : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
    lt.symbols.push_back(good);
    lt.symbols.back().spacing = spacing;
  }
  // A valid symbol after the bad ones shows that reading carries on past them. Of five symbols
  // written, the first and this one remain, with spacings 4 and 9.
  lt.symbols.push_back(good);
  lt.symbols.back().spacing = 9.0;
  const auto bytes = RecordBytes(lt, true);
  platform::ByteReader in(bytes);
  Linetype read;
  ASSERT_TRUE(read.Read(in, true));
  EXPECT_EQ(in.Remaining(), 0u);
  ASSERT_EQ(read.symbols.size(), 2u);
  EXPECT_EQ(read.symbols[0].spacing, 4.0);
  EXPECT_EQ(read.symbols[1].spacing, 9.0);
}

TEST(LinetypeTest, AMissingSymbolIsReported) {
  Linetype lt = MakeDashedWithStar();
  EXPECT_TRUE(lt.HasAllSymbols());
  lt.symbols.emplace_back();
  // A new entry comes with an empty symbol of its own, so the pointer has to be cleared to make it
  // missing.
  lt.symbols.back().symbol.reset();
  EXPECT_FALSE(lt.HasAllSymbols());
}

// --- Library files of all three kinds ---

TEST_F(StyleRecordsTest, LibraryFilesRoundTripAndMatchTheirGoldenBytes) {
  // Set to exactly 1, the variable makes this test rewrite the golden files from the present
  // output. The comparison in such a run then checks the output against itself, so a change of
  // format shows in a run without it.
  const char* flag = std::getenv("VELKOR_WRITE_GOLDEN");
  const bool writeGolden = flag && std::string_view(flag) == "1";
  // One save and one load function per kind let the same loop handle three unrelated record types.
  // The lambdas refer to the local records, so these have to live as long as the cases.
  struct Case {
    std::string file;
    std::function<bool(const std::string&)> save;
    std::function<bool(const std::string&)> loadAndCompare;
  };
  const Linetype dashed = MakeDashedWithStar();
  const HatchStyle ribs = MakeRibsHatch();
  const ShapeSymbol star = MakeStarSymbol();
  const Case cases[] = {
      {"Dashed.lnp", [&](const std::string& p) { return dashed.SaveFile(p); },
       [&](const std::string& p) {
         Linetype lt;
         return lt.LoadFile(p) && lt == dashed;
       }},
      {"Ribs.hst", [&](const std::string& p) { return ribs.SaveFile(p); },
       [&](const std::string& p) {
         HatchStyle hs;
         return hs.LoadFile(p) && hs == ribs;
       }},
      {"Star.dcs", [&](const std::string& p) { return star.SaveFile(p); },
       [&](const std::string& p) {
         ShapeSymbol s;
         return s.LoadFile(p) && s == star;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir_.File(c.file);
    ASSERT_TRUE(c.save(path));
    // The name is the file's title, so a record loaded back equals the source.
    EXPECT_TRUE(c.loadAndCompare(path));
    const std::string golden = kGoldenDir + "/" + c.file;
    if (writeGolden) {
      ASSERT_TRUE(platform::WriteFileAtomically(golden, FileBytes(path)));
    }
    ASSERT_TRUE(fs::exists(golden)) << "missing golden file " << golden;
    // Compared as a plain condition, so that a difference reports the two paths instead of long
    // lists of bytes.
    EXPECT_TRUE(FileBytes(path) == FileBytes(golden)) << path << " differs from " << golden;
    // Equal bytes show that writing is unchanged; loading the golden file shows that reading it
    // still gives the same record.
    EXPECT_TRUE(c.loadAndCompare(golden));
  }
  EXPECT_TRUE(ui_.messages.empty());
}

// Reading accepts versions up to the present one: v0.99 loads, while v1.01 is refused even though
// the rest of the bytes are valid.
TEST_F(StyleRecordsTest, LibraryFilesOfANewerVersionAreRefusedNamingTheFile) {
  struct Case {
    std::string file;
    std::vector<uint8_t> bytes;
    std::function<bool(const std::string&)> load;
  };
  const Case cases[] = {
      {"Dashed.lnp", RecordBytes(MakeDashedWithStar(), false),
       [](const std::string& p) { return Linetype().LoadFile(p); }},
      {"Ribs.hst", RecordBytes(MakeRibsHatch(), false), [](const std::string& p) { return HatchStyle().LoadFile(p); }},
      {"Star.dcs", RecordBytes(MakeStarSymbol(), false),
       [](const std::string& p) { return ShapeSymbol().LoadFile(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The counts below are per kind, so messages of the previous case have to go.
    ui_.messages.clear();
    const std::string older = dir_.File("old_" + c.file);
    ASSERT_TRUE(platform::WriteFileAtomically(older, WithVersion(c.bytes, "v0.99")));
    EXPECT_TRUE(c.load(older));
    const std::string newer = dir_.File(c.file);
    ASSERT_TRUE(platform::WriteFileAtomically(newer, WithVersion(c.bytes, "v1.01")));
    EXPECT_FALSE(c.load(newer));
    // Exactly one message after both loads means that the older file was read quietly. The missing
    // file then adds the second.
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_TRUE(ui_.Saw(newer));
    EXPECT_FALSE(c.load(dir_.File("missing_" + c.file)));
    EXPECT_EQ(ui_.messages.size(), 2u);
  }
}

// --- Linetype tables and the library folder ---

TEST(LinetypeTableTest, NamesAreUniqueWithoutRegardToCaseAndErasedSlotsKeepTheirIndex) {
  LinetypeTable t;
  EXPECT_EQ(t.Add(Linetype("DASHED")), 0);
  // A clash of names adds nothing and returns -1; it does not replace the existing entry.
  EXPECT_EQ(t.Add(Linetype("dashed")), -1);
  EXPECT_EQ(t.Add(Linetype("Dotted")), 1);
  EXPECT_EQ(t.FindByName("Dashed"), 0);
  EXPECT_EQ(t.GetByName("dotted"), t.GetAt(1));
  t.Erase(0);
  // An erased entry still counts and keeps its slot, so indexes held elsewhere go on meaning the
  // same linetype.
  EXPECT_EQ(t.GetCount(), 2);
  EXPECT_FALSE(t.IsValid(0));
  EXPECT_EQ(t.FindByName("Dashed"), -1);
  EXPECT_EQ(t.FindByName(""), -1);
  // Erasing frees the name but not the slot: the new entry goes to the end at 2, not into the gap
  // at 0.
  EXPECT_EQ(t.Add(Linetype("dashed")), 2);
  EXPECT_EQ(t.GetDisplayName(0), "");
  EXPECT_EQ(t.GetDisplayName(1), "Dotted");
  // Negative indexes can stand for built-in linetypes; -3 is also the one that symbol outlines get
  // when they are added to a ShapeSymbol. An index past the end gives an empty name.
  EXPECT_EQ(t.GetDisplayName(-3), "Solid line");
  EXPECT_EQ(t.GetDisplayName(5), "");
  // The library closes gaps: the map follows.
  t.RemoveAt(0);
  // With slot 0 gone, the entries at 1 and 2 move down to 0 and 1, and lookup by name has to
  // return the new positions.
  EXPECT_EQ(t.FindByName("dotted"), 0);
  EXPECT_EQ(t.FindByName("DASHED"), 1);
}

TEST_F(StyleRecordsTest, ADrawingsLinetypeTableRenamesDuplicatesAndKeepsErasedSlots) {
  // Builds the table's stored form by hand, as version, count and named records, because Add would
  // turn the duplicate names away.
  platform::ByteWriter out;
  out.WriteString("v1.00");
  out.WriteI32(4);
  for (const char* name : {"A", "A", "", "a"}) Linetype(name).Write(out, true);
  platform::ByteReader in(out.TakeBuffer());
  LinetypeTable t;
  ASSERT_TRUE(t.Read(in));
  ASSERT_EQ(t.GetCount(), 4);
  // The second A becomes A_1. For the last one, a_1 is taken as well, since case does not count,
  // so it becomes a_2. The empty name marks an erased slot and is left alone.
  const char* expected[] = {"A", "A_1", "", "a_2"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.GetAt(i)->name, expected[i]);
  // Written and read again, the erased slot stays at its index.
  platform::ByteWriter again;
  t.Write(again);
  platform::ByteReader in2(again.TakeBuffer());
  LinetypeTable t2;
  ASSERT_TRUE(t2.Read(in2));
  ASSERT_EQ(t2.GetCount(), 4);
  EXPECT_FALSE(t2.IsValid(2));
  EXPECT_EQ(t2.GetAt(3)->name, "a_2");
}

TEST_F(StyleRecordsTest, LinetypeLibraryFolderLoadsItsLnpFilesInNameOrder) {
  LinetypeTable t;
  t.Add(Linetype("Kept"));
  // A folder that cannot be loaded leaves the table as it was; a successful load further down
  // replaces its contents, and Kept is gone.
  EXPECT_FALSE(t.LoadFolder(dir_.File("missing")));
  EXPECT_EQ(t.FindByName("Kept"), 0);

  const std::string folder = dir_.File("LinePatterns") + "/";
  // A folder whose name ends like a linetype file must not be taken for one.
  fs::create_directories(folder + "Sub.lnp");
  ASSERT_TRUE(MakeDashedWithStar().SaveFile(folder + "b.lnp"));
  ASSERT_TRUE(Linetype().SaveFile(folder + "a.lnp"));
  // Too short to hold a record. The damaged file is left out, but loading the folder as a whole
  // still succeeds.
  dir_.Write("LinePatterns/damaged.lnp", "v1");
  dir_.Write("LinePatterns/notes.txt", "not a linetype");
  ASSERT_TRUE(t.LoadFolder(folder));
  ASSERT_EQ(t.GetCount(), 2);
  // The linetype was saved without a name of its own and gets it from the file's title.
  EXPECT_EQ(t.GetAt(0)->name, "a");
  EXPECT_EQ(t.GetAt(1)->name, "b");
  EXPECT_EQ(t.GetAt(1)->symbols.size(), 1u);
}

// Saving makes the folder match the table for linetype files: Dashed is overwritten, Gone is
// removed and Dotted is added, while files of other types stay.
TEST_F(StyleRecordsTest, SavingTheLinetypeLibraryReplacesOnlyItsOwnFiles) {
  const std::string folder = dir_.File("LinePatterns") + "/";
  dir_.Write("LinePatterns/Dashed.lnp", "old dashed");
  dir_.Write("LinePatterns/Gone.lnp", "dropped from the library");
  dir_.Write("LinePatterns/readme.txt", "the user's own");
  LinetypeTable t;
  t.Add(MakeDashedWithStar());
  t.Add(Linetype("Dotted"));
  ASSERT_TRUE(t.SaveFolder(folder));
  EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"Dashed.lnp", "Dotted.lnp", "readme.txt"}));
  EXPECT_EQ(dir_.Read("LinePatterns/readme.txt"), "the user's own");
  EXPECT_EQ(FileNames(dir_.Path()), std::vector<std::string>{"LinePatterns"});  // no staging left
  LinetypeTable back;
  ASSERT_TRUE(back.LoadFolder(folder));
  ASSERT_EQ(back.GetCount(), 2);
  // Loading goes by file name, and the table was filled in that same order, so positions can be
  // compared directly.
  EXPECT_TRUE(*back.GetAt(0) == *t.GetAt(0));
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(StyleRecordsTest, SavingTheLinetypeLibraryRefusesNamesThatCannotBeFileTitles) {
  const std::string folder = dir_.File("LinePatterns") + "/";
  dir_.Write("LinePatterns/Dashed.lnp", "old dashed");
  // Separators and a colon could lead outside the folder or to another place, and titles made of
  // dots or blanks do not survive as file names everywhere.
  for (const char* bad : {"a/b", "a\\b", "..", "up..", "c:d", "  "}) {
    SCOPED_TRACE(bad);
    ui_.messages.clear();
    LinetypeTable t;
    t.Add(Linetype("Dotted"));
    // The table itself accepts such a name; the check comes when the folder is saved.
    ASSERT_EQ(t.Add(Linetype(bad)), 1);
    EXPECT_FALSE(t.SaveFolder(folder));
    EXPECT_EQ(ui_.messages.size(), 1u);
    // Dotted has a valid name and comes first, yet it is not written either: one bad name stops
    // the save before the folder changes.
    EXPECT_EQ(FileNames(folder), std::vector<std::string>{"Dashed.lnp"});
    EXPECT_EQ(dir_.Read("LinePatterns/Dashed.lnp"), "old dashed");
  }
}

TEST_F(StyleRecordsTest, AFailedWriteLeavesTheLinetypeLibraryFolderAsItWas) {
  const std::string folder = dir_.File("LinePatterns") + "/";
  dir_.Write("LinePatterns/Dashed.lnp", "old dashed");
  LinetypeTable t;
  t.Add(MakeDashedWithStar());
  // The record before this one can be written, so the failure comes partway through. The old file
  // must survive it, which means that the folder may change only once all new files have been
  // written.
  t.Add(Linetype(std::string(300, 'x')));  // a title the file system refuses
  EXPECT_FALSE(t.SaveFolder(folder));
  EXPECT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(FileNames(folder), std::vector<std::string>{"Dashed.lnp"});
  EXPECT_EQ(dir_.Read("LinePatterns/Dashed.lnp"), "old dashed");
  EXPECT_EQ(FileNames(dir_.Path()), std::vector<std::string>{"LinePatterns"});
}

// --- Symbols and symbol libraries ---

TEST(ShapeSymbolTest, AddEntityTakesOutlineKindsAsSolidCopiesOnTheCurrentLayer) {
  CQvxCurves drawing;
  FillTables(drawing);
  AddEveryKind(drawing, "Outer");
  ShapeSymbol s;
  s.GetEntities().GetLayers()->Add(Layer("Current"));
  // Makes the current layer differ from the default, so that layer 1 on the copies shows that they
  // take the symbol's layer and not that of their source.
  s.GetEntities().GetLayers()->SetCurrent(1);
  for (int i = 0; i < drawing.GetCount(); ++i) {
    CQvxCurve& e = *drawing.GetAt(i);
    // Gives each source a linetype other than the -3 expected on its copy, so the value must come
    // from AddEntity. The check after the call shows that the source keeps its own.
    e.SetLinetype(0);
    const int kind = e.GetKind();
    // The kinds a symbol accepts; for others AddEntity returns false and adds nothing.
    const bool outline = kind == kKindLine || (kind >= kKindArc && kind <= kKindEllipticalArc) ||
                         kind == kKindSmartShape || kind == kKindRegion;
    EXPECT_EQ(s.AddEntity(e), outline) << "kind " << kind;
    EXPECT_EQ(e.GetLinetype(), 0);
  }
  ASSERT_EQ(s.GetEntities().GetCount(), 9);
  for (int i = 0; i < s.GetEntities().GetCount(); ++i) {
    const CQvxCurve& copy = *s.GetEntities().GetAt(i);
    EXPECT_EQ(copy.GetLinetype(), -3);
    EXPECT_EQ(copy.GetLayer(), 1);
    // Regions also lose their fill settings: no transparency, and -1 for no hatch style.
    if (const CRegionData* region = copy.GetRegionData()) {
      EXPECT_EQ(region->transparency, 0);
      EXPECT_EQ(region->hatchStyle, -1);
    }
  }
  EXPECT_FALSE(s.GetExtents().IsNull());
}

// A symbol whose collection holds a linetype with a symbol whose collection
// holds ... depth levels of symbols in all.
ShapeSymbol Nested(int depth) {
  ShapeSymbol s = MakeStarSymbol();
  if (depth > 1) {
    Linetype lt("Level");
    // The new entry already owns an empty symbol, and the next level is assigned into it. Each
    // level thus sits in a linetype table of the symbol above it, and depth 1 is a plain star.
    lt.symbols.emplace_back();
    *lt.symbols.back().symbol = Nested(depth - 1);
    s.GetEntities().GetLinetypes()->Add(lt);
  }
  return s;
}

TEST_F(StyleRecordsTest, SymbolsNestedDeeperThanTheLimitAreRefused) {
  // Tests both sides of the limit: the deepest nesting allowed and one level more.
  for (int depth : {kMaxSymbolNesting, kMaxSymbolNesting + 1}) {
    SCOPED_TRACE(depth);
    const auto bytes = RecordBytes(Nested(depth), true);
    platform::ByteReader in(bytes);
    ShapeSymbol read;
    // Writing sets no limit, as RecordBytes succeeds for both depths; reading does. Without a
    // limit, the stored data would decide how deep the nested reads go.
    EXPECT_EQ(read.Read(in, true), depth <= kMaxSymbolNesting);
    if (depth <= kMaxSymbolNesting) EXPECT_TRUE(read == Nested(depth));
    else EXPECT_TRUE(read == ShapeSymbol());
  }
}

TEST(ShapeLibraryTest, SymbolsStaySortedAndNamesUniqueWithoutRegardToCase) {
  ShapeLibrary lib;
  for (const char* name : {"b", "A", "c"}) {
    ShapeSymbol s;
    s.name = name;
    // Returns the position the copy was given, or -1 if nothing was added.
    EXPECT_GE(lib.AddCopy(&s), 0);
  }
  ShapeSymbol upper;
  upper.name = "B";
  // B and b count as the same name, so the copy is refused. A null pointer is refused in the same
  // way.
  EXPECT_EQ(lib.AddCopy(&upper), -1);
  EXPECT_EQ(lib.AddCopy(nullptr), -1);
  ASSERT_EQ(lib.GetCount(), 3);
  EXPECT_EQ(lib.GetAt(0)->name, "A");
  EXPECT_EQ(lib.GetAt(1)->name, "b");
  EXPECT_EQ(lib.GetAt(2)->name, "c");
  EXPECT_EQ(lib.FindByName("C"), lib.GetAt(2));
  // Starts as true, so that false afterwards must have been set by the call.
  bool found = true;
  // For a name not in the library this is the place to insert it: bb belongs between b at 1 and c
  // at 2, and 0 comes before A.
  EXPECT_EQ(lib.FindPosition("bb", found), 2);
  EXPECT_FALSE(found);
  EXPECT_EQ(lib.FindPosition("0", found), 0);
}

TEST_F(StyleRecordsTest, SymbolLibraryKeepsWhatItHadForAMissingFolderOrANewerSection) {
  ShapeLibrary lib;
  const ShapeSymbol star = MakeStarSymbol();
  lib.AddCopy(&star);
  EXPECT_FALSE(lib.LoadFolder(dir_.File("missing")));
  platform::ByteWriter section;
  lib.Write(section);
  // The section begins with its own version text, so the helper made for single records can change
  // it too.
  platform::ByteReader newer(WithVersion(section.TakeBuffer(), "v1.01"));
  EXPECT_FALSE(lib.Read(newer));
  // One message for the two failed calls together.
  EXPECT_EQ(ui_.messages.size(), 1u);
  ASSERT_EQ(lib.GetCount(), 1);

  const std::string folder = dir_.File("Symbols") + "/";
  fs::create_directories(folder);
  // Both files hold the same star, and the names come from the file titles. A comparison by
  // character code would put Zig before arrow, so the order below shows that case is ignored.
  ASSERT_TRUE(star.SaveFile(folder + "Zig.dcs"));
  ASSERT_TRUE(star.SaveFile(folder + "arrow.dcs"));
  ASSERT_TRUE(lib.LoadFolder(folder));
  ASSERT_EQ(lib.GetCount(), 2);
  EXPECT_EQ(lib.GetAt(0)->name, "arrow");
  // Zig.dcs is already in the folder, so the path suggested for another copy of it gets a number.
  EXPECT_EQ(lib.GetAt(1)->name, "Zig");
  // A second copy gets a free name; a name that is not a file title none.
  EXPECT_EQ(lib.GetAt(1)->MakeLibraryPath(folder), folder + "Zig_1.dcs");
  ShapeSymbol bad;
  bad.name = "../Zig";
  // An empty path is the sign of refusal; with this name the path would lead out of the folder.
  EXPECT_EQ(bad.MakeLibraryPath(folder), "");
}

// --- Hatch styles ---

TEST_F(StyleRecordsTest, HatchDistancesThatNeverAdvanceAreDroppedOnReading) {
  HatchStyle style = MakeRibsHatch();
  const HatchPatternLine line = style.lines[0];
  const HatchSymbolPattern grid = style.symbolPatterns[0];
  style.lines.push_back(line);
  style.lines.back().rowDistance = 0.0;
  style.lines.push_back(line);
  // A negative distance still moves from row to row, just in the other direction, so it is kept.
  // Linetype symbols differ: their negative spacings are dropped.
  style.lines.back().rowDistance = -3.0;  // lines the other way round
  // The first pair has no spacing and the second no row distance, so both are dropped. The third
  // advances both ways and stays, leaving two of four patterns.
  for (auto [spacing, row] : {std::pair{0.0, 6.0}, {5.0, 0.0}, {-5.0, 6.0}}) {
    style.symbolPatterns.push_back(grid);
    style.symbolPatterns.back().spacing = spacing;
    style.symbolPatterns.back().rowDistance = row;
  }
  const auto bytes = RecordBytes(style, true);
  platform::ByteReader in(bytes);
  HatchStyle read;
  ASSERT_TRUE(read.Read(in, true));
  EXPECT_EQ(in.Remaining(), 0u);
  ASSERT_EQ(read.lines.size(), 2u);
  EXPECT_EQ(read.lines[1].rowDistance, -3.0);
  ASSERT_EQ(read.symbolPatterns.size(), 2u);
  EXPECT_EQ(read.symbolPatterns[1].spacing, -5.0);
  EXPECT_TRUE(read.symbolPatterns[0] == grid);
}

TEST_F(StyleRecordsTest, ACutHatchStyleFailsAndLeavesTheStyleUnchanged) {
  const auto bytes = RecordBytes(MakeRibsHatch(), true);
  HatchStyle before;
  before.name = "Kept";
  // As with linetypes, each proper prefix has to fail without touching the style, down to an empty
  // stream.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    platform::ByteReader in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    HatchStyle s = before;
    ASSERT_FALSE(s.Read(in, true)) << "cut at " << cut;
    ASSERT_TRUE(s == before) << "cut at " << cut;
  }
}

TEST_F(StyleRecordsTest, ADrawingsHatchTableIgnoresItsOwnVersionAndRenamesDuplicates) {
  platform::ByteWriter out;
  // A table version far above the present one is no reason to refuse here; the records inside
  // carry versions of their own.
  out.WriteString("v9.99");
  out.WriteI32(2);
  HatchStyle grid;
  grid.name = "Grid";
  grid.family = "Stone";
  grid.Write(out, true);
  // Same name but another family: the style is renamed to Grid_1 and not dropped, and the table
  // gains a second family.
  grid.family = "brick";
  grid.Write(out, true);
  platform::ByteReader in(out.TakeBuffer());
  HatchStyleTable t;
  ASSERT_TRUE(t.Read(in));
  ASSERT_EQ(t.GetCount(), 2);
  EXPECT_EQ(t.GetAt(0)->name, "Grid");
  EXPECT_EQ(t.GetAt(1)->name, "Grid_1");
  ASSERT_EQ(t.GetFamilies().GetSize(), 2);
  // Families are gathered from the styles and sorted without regard to case, so brick comes first
  // although it was read second.
  EXPECT_EQ(t.GetFamilies()[0], "brick");
  EXPECT_EQ(t.GetFamilies()[1], "Stone");
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(StyleRecordsTest, HatchLibraryFolderLoadsItsStylesAndFamilies) {
  HatchStyleTable t;
  EXPECT_FALSE(t.LoadFolder(dir_.File("missing")));
  const std::string folder = dir_.File("HatchStyles") + "/";
  fs::create_directories(folder);
  // Without a Families.txt the call fails and the list stays empty.
  EXPECT_FALSE(t.LoadFamilies(folder));
  EXPECT_EQ(t.GetFamilies().GetSize(), 0);
  // Mixes both line endings and repeats names. The repeat that differs in case is dropped too, and
  // the first spelling, Brick, is the one that stays.
  dir_.Write("HatchStyles/Families.txt", "Brick\nbrick\r\nStone\nStone\n");
  ASSERT_TRUE(MakeRibsHatch().SaveFile(folder + "Ribs.hst"));
  ASSERT_TRUE(HatchStyle().SaveFile(folder + "Plain.hst"));
  ASSERT_TRUE(t.LoadFolder(folder));
  ASSERT_EQ(t.GetCount(), 2);
  EXPECT_EQ(t.GetAt(0)->name, "Plain");
  EXPECT_TRUE(*t.GetAt(1) == MakeRibsHatch());
  ASSERT_EQ(t.GetFamilies().GetSize(), 2);
  EXPECT_EQ(t.GetFamilies()[0], "Brick");
  EXPECT_EQ(t.GetFamilies()[1], "Stone");
}

}  // namespace

namespace {

TEST(NewDrawingStylesTest, ANewDrawingCopiesTheFirstLibraryStyles) {
  LinetypeTable linetypes;
  // Five more than are copied, so that the limit takes effect.
  for (int i = 0; i < kNewDrawingLinetypes + 5; ++i) linetypes.Add(Linetype("L" + std::to_string(i)));
  // Gives the first linetype a symbol, so that the comparison below also covers what a linetype
  // owns.
  linetypes.GetAt(0)->symbols.emplace_back();
  HatchStyleTable hatches;
  for (int i = 0; i < kNewDrawingHatchStyles + 5; ++i) {
    HatchStyle h;
    h.name = "H" + std::to_string(i);
    hatches.Add(h);
  }
  // With Standard in front, Title is second and Third is third. Text styles are copied up to the
  // second, so Third stays behind.
  TextStyleTable texts;  // "Standard" first
  TextStyle title;
  title.name = "Title";
  texts.Add(title);
  TextStyle third;
  third.name = "Third";
  texts.Add(third);

  CQvxCurves drawing;
  CopyLibraryStyles(drawing, linetypes, hatches, texts);
  ASSERT_EQ(drawing.GetLinetypes()->GetCount(), kNewDrawingLinetypes);
  // Names count from 0, so L69 is the last of 70.
  EXPECT_EQ(drawing.GetLinetypes()->GetAt(kNewDrawingLinetypes - 1)->name, "L69");
  // Copies, not shared records.
  EXPECT_NE(drawing.GetLinetypes()->GetAt(0), linetypes.GetAt(0));
  EXPECT_TRUE(*drawing.GetLinetypes()->GetAt(0) == *linetypes.GetAt(0));
  ASSERT_EQ(drawing.GetHatchStyles()->GetCount(), kNewDrawingHatchStyles);
  EXPECT_EQ(drawing.GetHatchStyles()->GetAt(10)->name, "H10");
  EXPECT_GE(drawing.GetTextStyles()->FindByName("Title"), 0);
  EXPECT_EQ(drawing.GetTextStyles()->FindByName("Third"), -1);
}

}  // namespace

namespace {

// The whole drawing as bytes, so that two drawings can be compared in their stored form, section
// by section and including what was kept unread.
std::vector<uint8_t> DrawingBytes(const CCadDrawing& d) {
  platform::ByteWriter out;
  d.Write(out, false);
  return out.TakeBuffer();
}

// A symbol section the reader refuses is written back as it was read, with
// the sections after it.
TEST_F(StyleRecordsTest, ARefusedSymbolSectionOfADrawingIsKeptAsRead) {
  CCadDrawing d;
  FillDrawing(d);
  const auto withSymbol = DrawingBytes(d);
  // Writing the same drawing again without symbols finds the section without knowing the layout
  // before it: the first byte that differs belongs to the symbol count.
  d.symbols.RemoveAll();
  const auto without = DrawingBytes(d);
  const auto differs = std::mismatch(withSymbol.begin(), withSymbol.end(), without.begin()).first;
  ASSERT_NE(differs, withSymbol.end());
  // The count of the section, then the first symbol's version text.
  const size_t version = static_cast<size_t>(differs - withSymbol.begin()) + 4 + 4;
  ASSERT_EQ(std::string(withSymbol.begin() + version, withSymbol.begin() + version + 5), "v1.00");
  auto newer = withSymbol;
  // Turns v1.00 into v1.01, a version newer than the reader accepts, without changing the length.
  newer[version + 4] = '1';

  CCadDrawing read;
  platform::ByteReader in(newer);
  // The drawing as a whole still loads. Just the symbol library stays empty, and one message names
  // the file.
  EXPECT_EQ(read.Read(in, false, "newer.kv1"), 1);
  EXPECT_EQ(ui_.messages.size(), 1u);
  EXPECT_TRUE(ui_.Saw("newer.kv1"));
  EXPECT_EQ(read.symbols.GetCount(), 0);
  // Saving must not lose symbols that this reader cannot understand, so the refused bytes have to
  // come out again unchanged.
  EXPECT_TRUE(DrawingBytes(read) == newer);

  // Read as written, the section gives the symbol back.
  CCadDrawing plain;
  // The counterpart: the same bytes with the version left as written load the symbol, so the
  // changed digit alone caused the refusal.
  platform::ByteReader in2(withSymbol);
  ASSERT_EQ(plain.Read(in2, false, "plain.kv1"), 1);
  ASSERT_NE(plain.symbols.FindByName("Star"), nullptr);
  EXPECT_TRUE(*plain.symbols.FindByName("Star") == MakeStarSymbol());
}

}  // namespace
