/*
 * Covers the helpers shared by the style library files: length-prefixed text, the version check,
 * file names and dialog filters, and how the tables react when a file is refused. Byte arrays are
 * written out by hand where the layout itself matters. The message recorder is never handed to the
 * code under test; creating it is enough to catch the messages, so it must exist before the load.
 */
#include <gtest/gtest.h>

#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "styles/layer_table.h"
#include "styles/lineweight_table.h"
#include "styles/style_file.h"
#include "styles/text_style.h"

namespace {

std::vector<uint8_t> Bytes(const platform::ByteWriter& w) { return w.Buffer(); }

// The length is a 32-bit little-endian number with no terminator after the text; an empty text
// still writes its four length bytes.
TEST(StyleFile, TextIsLengthThenBytes) {
  platform::ByteWriter w;
  styles::WriteStringToFile(w, "abc");
  EXPECT_EQ(Bytes(w), (std::vector<uint8_t>{0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63}));

  platform::ByteWriter empty;
  styles::WriteStringToFile(empty, "");
  EXPECT_EQ(Bytes(empty), (std::vector<uint8_t>{0, 0, 0, 0}));
}

// The length says 5, so all five bytes are consumed, but the text stops at the embedded zero.
// Consuming the rest matters because the next field starts after it.
TEST(StyleFile, StoredTextEndsAtZeroByte) {
  const std::vector<uint8_t> data = {5, 0, 0, 0, 'a', 'b', 0, 'c', 'd'};
  platform::ByteReader r{std::span<const uint8_t>(data)};
  std::string s;
  ASSERT_TRUE(styles::ReadStringFromFile(r, s));
  EXPECT_EQ(s, "ab");
  EXPECT_TRUE(r.AtEnd());
}

TEST(StyleFile, TextLengthIsBoundedByTheBytesLeft) {
  // The length bytes read as 0x7FFFFFFF while a single byte follows. The read must fail on that
  // mismatch and leave the caller's string alone.
  const std::vector<uint8_t> data = {0xFF, 0xFF, 0xFF, 0x7F, 'a'};
  platform::ByteReader r{std::span<const uint8_t>(data)};
  std::string s = "kept";
  EXPECT_FALSE(styles::ReadStringFromFile(r, s));
  EXPECT_EQ(s, "kept");
}

TEST(StyleFile, VersionComparison) {
  struct Case {
    const char* stored;
    styles::VersionCheck expected;
  };
  // An equal or lower version is accepted, and so is an empty one.
  const Case cases[] = {
      {"v1.00", styles::VersionCheck::Accepted},
      {"v0.99", styles::VersionCheck::Accepted},
      {"", styles::VersionCheck::Accepted},
      {"v1.01", styles::VersionCheck::Newer},
      {"v1.10", styles::VersionCheck::Newer},
      {"v2", styles::VersionCheck::Newer},
  };
  for (const auto& c : cases) {
    // Created per case so that the message count starts at zero: one message for a newer version,
    // none otherwise.
    platform::testing::RecordingUserInteraction ui;
    platform::ByteWriter w;
    w.WriteString(c.stored);
    platform::ByteReader r{std::span<const uint8_t>(w.Buffer())};
    EXPECT_EQ(styles::ReadVersion(r, "v1.00", "/x/file.lay"), c.expected) << c.stored;
    EXPECT_EQ(ui.messages.size(), c.expected == styles::VersionCheck::Newer ? 1u : 0u) << c.stored;
  }
  EXPECT_GT(styles::CompareVersionText("v1.10", "v1.09"), 0);
}

// Every library file refuses a newer version and names the file in the message.
TEST(StyleFile, NewerFileIsRefusedNamingTheFile) {
  platform::testing::TempDir dir;
  // One content serves all three formats because the version text comes first and is refused
  // before the fields that differ are reached.
  platform::ByteWriter w;
  w.WriteString("v1.01");
  w.WriteI32(0);
  w.WriteI32(0);
  std::string content(w.Buffer().begin(), w.Buffer().end());

  const std::string lay = dir.Write("walls.lay", content);
  const std::string lwe = dir.Write("pens.lwe", content);
  const std::string tst = dir.Write("Title.tst", content);

  {
    platform::testing::RecordingUserInteraction ui;
    LayerTable t;
    EXPECT_FALSE(t.LoadFile(lay));
    // A refused file leaves the layer table empty, whereas a file that cannot be opened leaves its
    // one initial layer in place. LineweightTable below keeps its values on refusal.
    EXPECT_EQ(t.GetSize(), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(ui.messages[0].text, "The file '" + lay +
                                       "' has an invalid format version, you need to get a newer version of "
                                       "Ormalt to open it.");
  }
  {
    platform::testing::RecordingUserInteraction ui;
    LineweightTable t;
    // A value other than the initial 25, so that a load which reset the table would be noticed.
    t.defaultWeight = 40;
    EXPECT_FALSE(t.LoadFile(lwe));
    EXPECT_EQ(t.defaultWeight, 40);
    EXPECT_TRUE(ui.Saw(lwe));
  }
  {
    platform::testing::RecordingUserInteraction ui;
    TextStyle s;
    EXPECT_FALSE(s.LoadFile(tst));
    EXPECT_TRUE(ui.Saw(tst));
  }
}

TEST(StyleFile, MissingFileIsReportedOnce) {
  platform::testing::RecordingUserInteraction ui;
  LayerTable t;
  EXPECT_FALSE(t.LoadFile("/nonexistent/folder/x.lay"));
  EXPECT_EQ(t.GetSize(), 1);  // unchanged
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.Saw("/nonexistent/folder/x.lay"));
}

TEST(StyleFile, LibraryFileNamesAreChecked) {
  struct Case {
    const char* name;
    bool valid;
  };
  // Separators, a colon, control characters, ".." and blank names are rejected, which keeps the
  // path inside the library folder. Dots and spaces within a name are allowed.
  const Case cases[] = {
      {"Standard", true}, {"Dash dot 2", true}, {"a.b", true},  {"", false},       {"   ", false},
      {"../x", false},    {"..", false},        {"a/b", false}, {"a\\b", false},   {"C:x", false},
      {"tab\there", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(styles::IsValidStyleFileName(c.name), c.valid) << c.name;
    // An invalid name gives an empty path, so callers can test the result instead of checking the
    // name first.
    EXPECT_EQ(styles::StyleLibraryFilePath("/lib", c.name, ".tst").empty(), !c.valid) << c.name;
  }
  // A folder that already ends in a slash does not get a second one.
  EXPECT_EQ(styles::StyleLibraryFilePath("/lib/", "Standard", ".tst"), "/lib/Standard.tst");
}

}  // namespace

namespace {
TEST(StyleFile, FilterTexts) {
  // The text alternates description and pattern between bars, and a double bar ends the list, so
  // this yields one filter and no empty trailing one.
  const auto f = styles::ParseFileFilterText("Cad Colors file (*.cco)|*.cco||");
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].description, "Cad Colors file (*.cco)");
  EXPECT_EQ(f[0].patterns, (std::vector<std::string>{"*.cco"}));
  EXPECT_TRUE(styles::ParseFileFilterText("").empty());
}
}  // namespace
