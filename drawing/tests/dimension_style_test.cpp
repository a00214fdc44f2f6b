// Dimension styles: the record, ".qst" library files, the table of a drawing
// and the library folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "drawing/dimension_style.h"
#include "drawing/tests/drawing_test_support.h"
#include "platform/atomic_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using namespace drawing;
using namespace drawing::testing;
namespace fs = std::filesystem;

// VELKOR_TEST_DATA_DIR has to be defined by the build as a string.
const std::string kGoldenDir = std::string(VELKOR_TEST_DATA_DIR) + "/golden";

std::vector<uint8_t> StyleBytes(const CDimensionStyle& s, bool withName) {
  platform::ByteWriter out;
  EXPECT_TRUE(s.Write(out, withName));
  return out.TakeBuffer();
}

std::vector<uint8_t> TableBytes(const CDimensionStyleTable& t) {
  platform::ByteWriter out;
  EXPECT_TRUE(t.Write(out));
  return out.TakeBuffer();
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << "cannot read " << path;
  return bytes;
}

// Table bytes holding default styles of these names, in that order
// (duplicates too, which no table would write).
std::vector<uint8_t> TableOf(std::initializer_list<const char*> names) {
  platform::ByteWriter out;
  // The layout matches what the tests patch by offset: four bytes before the version text, the
  // text at 4 to 8, the count at 9 to 12, then the named records.
  out.WriteString("v1.00");
  out.WriteI32(static_cast<int32_t>(names.size()));
  for (const char* n : names) {
    CDimensionStyle s;
    s.name = n;
    s.Write(out, true);
  }
  return out.TakeBuffer();
}

class DimensionStyleTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the recorded messages and the folder start
  // out empty.
  platform::testing::RecordingUserInteraction ui_;
  platform::testing::TempDir dir_;
};

TEST_F(DimensionStyleTest, SizeDefaultsFollowTheUnitFactor) {
  const CDimensionStyle mm;
  // The factor is the number of millimetres in a unit. Sizes are divided by it, so an arrow of 2
  // mm becomes 2 / 25.4 = 0.0787 inch.
  const CDimensionStyle inch(25.4);
  EXPECT_FLOAT_EQ(mm.arrowSize, 2.0f);
  EXPECT_FLOAT_EQ(inch.arrowSize, static_cast<float>(2.0 / 25.4));
  EXPECT_FLOAT_EQ(inch.textHeight, static_cast<float>(5.0 / 25.4));
  EXPECT_FLOAT_EQ(inch.baselineSpacing, static_cast<float>(5.0 / 25.4));
  EXPECT_FLOAT_EQ(inch.extLineLength, 2.0f);  // not a size in millimetres
  EXPECT_EQ(inch.textStyle.name, "Standard");
  EXPECT_DOUBLE_EQ(inch.alternateFactor, 25.4);
}

TEST_F(DimensionStyleTest, RecordRoundTripsEveryField) {
  const CDimensionStyle iso = MakeIsoDimensionStyle();
  for (bool withName : {true, false}) {
    const std::vector<uint8_t> bytes = StyleBytes(iso, withName);
    platform::ByteReader in(bytes);
    CDimensionStyle back;
    ASSERT_TRUE(back.Read(in, withName));
    // Read must use up exactly what Write produced, because in a table one record follows directly
    // on another.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_TRUE(back.IsEqual(iso));
    EXPECT_EQ(back.description, "ISO 129");
    // Without the name in the record, Read leaves the style's own name alone, here empty.
    EXPECT_EQ(back.name, withName ? "Iso" : "");
    EXPECT_EQ(back.dimLineLinetype, iso.dimLineLinetype);  // symbols and all
    // IsEqual skips several fields, so the name is filled in and the bytes are compared as well,
    // which covers all that is written.
    back.name = iso.name;
    EXPECT_EQ(StyleBytes(back, true), StyleBytes(iso, true));
  }
}

TEST_F(DimensionStyleTest, ShortOrNewerRecordsLeaveTheStyleUnchanged) {
  std::vector<uint8_t> bytes = StyleBytes(MakeIsoDimensionStyle(), true);
  // The cuts leave nothing, just the version text (4 + 5 = 9 bytes), half the record, and all but
  // the last byte.
  for (size_t cut : {size_t{0}, size_t{9}, bytes.size() / 2, bytes.size() - 1}) {
    platform::ByteReader in(std::span(bytes.data(), cut));
    CDimensionStyle s;
    EXPECT_FALSE(s.Read(in, true)) << cut;
    // A failed Read must not leave some fields changed, so the style still equals a default one.
    EXPECT_TRUE(s.IsEqual(CDimensionStyle())) << cut;
  }
  bytes[8] = '9';  // "v1.09"
  platform::ByteReader in(bytes);
  CDimensionStyle s;
  EXPECT_FALSE(s.Read(in, true, "styles/Iso.qst"));
  // The count covers the whole test: the short records above must fail silently, and only the
  // newer version is reported, with the path passed to Read.
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_TRUE(ui_.Saw("styles/Iso.qst"));
}

TEST_F(DimensionStyleTest, EqualityIgnoresNamesDescriptionsAndKindTexts) {
  const CDimensionStyle iso = MakeIsoDimensionStyle();
  CDimensionStyle other = iso;
  other.name = "Other";
  other.description = "another text";
  other.kindPrefix = "R";
  // Numbers are compared with a tolerance: 1e-8 more is still equal, while 1e-6 on the reserved
  // angle below is a difference.
  other.rounding += 1e-8;
  EXPECT_TRUE(other.IsEqual(iso));
  struct Case {
    const char* what;
    std::function<void(CDimensionStyle&)> change;
  };
  const Case cases[] = {
      {"dimension line linetype name", [](CDimensionStyle& s) { s.dimLineLinetype.name = "Other"; }},
      {"extension line 2 linetype name", [](CDimensionStyle& s) { s.extLine2Linetype.name = "Other"; }},
      {"text style font", [](CDimensionStyle& s) { s.textStyle.font = "Other"; }},
      {"reserved angle", [](CDimensionStyle& s) { s.reservedAngle += 1e-6; }},
      {"alternate tolerance zeros", [](CDimensionStyle& s) { s.alternateToleranceZeros.leading = 1; }},
      {"tolerance position", [](CDimensionStyle& s) { s.toleranceVerticalPosition = ToleranceVerticalPosition::Bottom; }},
  };
  // Each case alters one field of a fresh copy, so a failure names the field that IsEqual missed.
  for (const Case& c : cases) {
    CDimensionStyle changed = iso;
    c.change(changed);
    EXPECT_FALSE(changed.IsEqual(iso)) << c.what;
  }
  // The linetypes are compared by name only.
  other = iso;
  other.dimLineLinetype.scale = 7.0;
  EXPECT_TRUE(other.IsEqual(iso));
}

TEST_F(DimensionStyleTest, QstFileMatchesItsGoldenBytesAndTakesItsNameFromTheFile) {
  const std::string path = dir_.File("Iso.qst");
  ASSERT_TRUE(MakeIsoDimensionStyle().SaveFile(path));
  const std::string golden = kGoldenDir + "/Iso.qst";
  const char* flag = std::getenv("VELKOR_WRITE_GOLDEN");
  // With the variable set to 1 the golden file is replaced by the new output, so the comparison
  // below passes in that run whatever the format. Other values leave the file alone.
  if (flag && std::string_view(flag) == "1") {
    ASSERT_TRUE(platform::WriteFileAtomically(golden, FileBytes(path)));
  }
  ASSERT_TRUE(fs::exists(golden)) << "missing golden file " << golden;
  // Comparing inside EXPECT_TRUE prints the two paths on failure instead of both byte vectors.
  EXPECT_TRUE(FileBytes(path) == FileBytes(golden)) << path << " differs from " << golden;

  const std::string renamed = dir_.File("Renamed.qst");
  fs::copy_file(golden, renamed);
  CDimensionStyle s;
  ASSERT_TRUE(s.LoadFile(renamed));
  EXPECT_EQ(s.name, "Renamed");
  EXPECT_TRUE(s.IsEqual(MakeIsoDimensionStyle()));
  EXPECT_FALSE(s.LoadFile(dir_.File("missing.qst")));
  EXPECT_TRUE(ui_.Saw("missing.qst"));
}

TEST_F(DimensionStyleTest, TableNamesAndStandard) {
  CDimensionStyleTable t;
  ASSERT_EQ(t.GetCount(), 1);
  // A new table already holds "Standard" at index 0, and names are found without regard to case.
  EXPECT_EQ(t.IndexByName("standard"), 0);
  auto a = std::make_unique<CDimensionStyle>();
  a->name = "A";
  // Add takes the pointer by reference and empties it only when the style is accepted.
  EXPECT_EQ(t.Add(a), 1);
  EXPECT_EQ(a, nullptr);
  auto dup = std::make_unique<CDimensionStyle>();
  dup->name = "a";
  // "a" clashes with "A" because case is ignored, so nothing is added and the next accepted style
  // gets index 2.
  EXPECT_EQ(t.Add(dup), -1);
  ASSERT_NE(dup, nullptr);  // the caller keeps a refused style
  EXPECT_EQ(t.AddCopy(*dup), -1);
  t.MakeNameUnique(*dup);
  EXPECT_EQ(dup->name, "a_1");
  auto unnamed = std::make_unique<CDimensionStyle>();
  EXPECT_EQ(t.Add(unnamed), 2);
  // A style without a name is accepted and takes up an index, but it does not count as valid,
  // cannot be found by name and is left out of the combo list below.
  EXPECT_FALSE(t.IsValidIndex(2));
  EXPECT_EQ(t.FindByName(""), nullptr);
  EXPECT_EQ(t.FindByName("A"), t.GetAt(1));

  const auto combo = t.FillCombo("A", -1);
  ASSERT_EQ(combo.items.size(), 2u);
  EXPECT_EQ(combo.items[1].text, "A");
  // The value carries the table index, which need not equal the position in the list once unnamed
  // styles are skipped.
  EXPECT_EQ(combo.items[1].value, 1);
  EXPECT_EQ(combo.selected, 1);
  EXPECT_EQ(t.FillCombo("A", 4).selected, 0);  // only special entries are remembered
}

TEST_F(DimensionStyleTest, ReadingATableRenamesDuplicatesAndKeepsStandard) {
  // The first "A" keeps its name and "a" becomes "a_1". For the last "A" the name "A_1" is taken,
  // as case is ignored, so it becomes "A_2".
  const std::vector<uint8_t> bytes = TableOf({"A", "a", "A"});
  platform::ByteReader in(bytes);
  CDimensionStyleTable t;
  ASSERT_TRUE(t.Read(in));
  ASSERT_EQ(t.GetCount(), 4);
  EXPECT_EQ(t.GetAt(0)->name, "A");
  EXPECT_EQ(t.GetAt(1)->name, "a_1");
  EXPECT_EQ(t.GetAt(2)->name, "A_2");
  // The bytes held no "Standard", so it is added at the end. Code must not expect it at index 0
  // after a read.
  EXPECT_EQ(t.GetAt(3)->name, "Standard");

  // Written and read again, the table keeps every style in its place.
  platform::ByteReader again(TableBytes(t));
  CDimensionStyleTable copy;
  ASSERT_TRUE(copy.Read(again));
  EXPECT_EQ(TableBytes(copy), TableBytes(t));
}

TEST_F(DimensionStyleTest, RefusedTablesAreReported) {
  std::vector<uint8_t> newer = TableOf({"A"});
  newer[8] = '9';
  platform::ByteReader in(newer);
  CDimensionStyleTable t;
  EXPECT_FALSE(t.Read(in, "drawing.kv1"));
  // Refusing the version also drops the "Standard" that the new table started with, so callers
  // must cope with an empty table.
  EXPECT_EQ(t.GetCount(), 0);  // without "Standard"
  EXPECT_TRUE(ui_.Saw("drawing.kv1"));

  std::vector<uint8_t> huge = TableOf({});
  // Bytes 9 to 12 hold the count with the low byte first, so these two lines make it 0x7F0000FF.
  // Read has to refuse it instead of trying to read that many records.
  huge[9] = 0xFF;  // a count beyond the bytes left
  huge[12] = 0x7F;
  platform::ByteReader hugeIn(huge);
  EXPECT_FALSE(t.Read(hugeIn));

  const std::vector<uint8_t> whole = TableOf({"A", "B"});
  // Three bytes are missing at the end, so "A" is whole and only "B" is damaged.
  platform::ByteReader shortIn(std::span(whole.data(), whole.size() - 3));
  EXPECT_FALSE(t.Read(shortIn));
  EXPECT_EQ(t.IndexByName("A"), 0);  // what was read before the damage stays
  // Unlike a refused version, a damaged table still ends up with "Standard".
  EXPECT_GE(t.IndexByName("Standard"), 0);
}

TEST_F(DimensionStyleTest, LibraryFolderLoadsQstFilesByTheirTitles) {
  const std::string folder = dir_.File("DimensionStyles") + "/";
  CDimensionStyleTable t;
  auto keep = std::make_unique<CDimensionStyle>();
  keep->name = "Kept";
  t.Add(keep);
  // The folder does not exist yet, so the load fails and must not empty the table first.
  EXPECT_FALSE(t.LoadFolder(folder));
  EXPECT_EQ(t.IndexByName("Kept"), 1);  // unchanged

  fs::create_directories(folder + "Sub.qst");  // a folder, skipped
  CDimensionStyle saved = MakeIsoDimensionStyle();
  // The stored name differs from the file title, so the check below shows which of the two is
  // used.
  saved.name = "Something else";
  ASSERT_TRUE(saved.SaveFile(folder + "Iso.qst"));
  // Three bytes cannot hold the version text. The file must be skipped without making the whole
  // load fail.
  ASSERT_TRUE(platform::WriteFileAtomically(folder + "Broken.qst", std::vector<uint8_t>{1, 2, 3}));
  ASSERT_TRUE(platform::WriteFileAtomically(folder + "Notes.txt", std::vector<uint8_t>{1}));
  ASSERT_TRUE(t.LoadFolder(folder));
  // A successful load replaces the table: "Iso" comes from the folder, "Standard" is added, and
  // "Kept" is gone.
  ASSERT_EQ(t.GetCount(), 2);
  EXPECT_EQ(t.GetAt(0)->name, "Iso");
  EXPECT_TRUE(t.GetAt(0)->IsEqual(saved));
  EXPECT_EQ(t.GetAt(1)->name, "Standard");
  EXPECT_EQ(t.IndexByName("Kept"), -1);
}

TEST_F(DimensionStyleTest, DrawingsStoreTheirDimensionStyles) {
  CQvxCurves c;
  FillTables(c);
  platform::ByteWriter out;
  ASSERT_TRUE(c.Write(out, false));
  const std::vector<uint8_t> bytes = out.TakeBuffer();
  CQvxCurves back;
  platform::ByteReader in(bytes);
  ASSERT_TRUE(back.Read(in, {}));
  const CDimensionStyleTable& styles = *back.GetDimStyles();
  ASSERT_EQ(styles.GetCount(), 2);
  ASSERT_NE(styles.FindByName("Iso"), nullptr);
  EXPECT_TRUE(styles.FindByName("Iso")->IsEqual(MakeIsoDimensionStyle()));
  EXPECT_NE(styles.FindByName("Standard"), nullptr);

  // An inch drawing whose table lacks "Standard" gets one sized in inches.
  CQvxCurves inch;
  inch.unitFactor = 25.4;
  // DeleteAll removes "Standard" too, so the bytes written below contain only the ISO style.
  inch.GetDimStyles()->DeleteAll();
  inch.GetDimStyles()->AddCopy(MakeIsoDimensionStyle());
  platform::ByteWriter inchOut;
  ASSERT_TRUE(inch.Write(inchOut, false));
  const std::vector<uint8_t> inchBytes = inchOut.TakeBuffer();
  platform::ByteReader inchIn(inchBytes);
  CQvxCurves inchBack;
  ASSERT_TRUE(inchBack.Read(inchIn, {}));
  const CDimensionStyle* standard = inchBack.GetDimStyles()->FindByName("Standard");
  ASSERT_NE(standard, nullptr);
  // The added style must use the unit factor stored in the drawing; a default made without it
  // would have an arrow size of 2.
  EXPECT_FLOAT_EQ(standard->arrowSize, static_cast<float>(2.0 / 25.4));
}

}  // namespace
