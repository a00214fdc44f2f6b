/*
 * Tests a single text style record and the table that holds such records. A record can be stored
 * with its name, as inside a drawing, or without it, as in a library file where the file name
 * supplies it; the flag given to Write and Read must agree. The table tests then load both forms
 * and check that names stay unique regardless of case and that a Standard style is present.
 */
#include <gtest/gtest.h>

#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "styles/text_style.h"

namespace {

using platform::ByteReader;
using platform::ByteWriter;

// Passes false to leave the name out, producing the content of a .tst library file.
std::string TstFile(const TextStyle& s) {
  ByteWriter w;
  s.Write(&w, false);
  return std::string(w.Buffer().begin(), w.Buffer().end());
}

TEST(TextStyle, RecordLayout) {
  TextStyle s;
  s.name = "Title";
  s.font = "Serif";
  s.fontStyle = 3;
  s.height = 2.5f;
  s.backwards = 1;
  ByteWriter w;
  // Each text costs 4 length bytes plus its characters, so "v1.00", "Serif" and "Title" take 9
  // each and the record is 42 bytes.
  ASSERT_TRUE(s.Write(&w, true));
  // version 9, font 9, style 1, height 4, two flags 2, two floats 8, name 9
  EXPECT_EQ(w.Size(), 9u + 9u + 1u + 4u + 2u + 8u + 9u);
  TextStyle back;
  ByteReader r{std::span<const uint8_t>(w.Buffer())};
  ASSERT_TRUE(back.Read(r, true));
  EXPECT_TRUE(back.IsEqual(s));
  EXPECT_EQ(back.height, 2.5f);
  EXPECT_FALSE(s.Write(nullptr, true));
}

TEST(TextStyle, EqualityAndMirror) {
  TextStyle a, b;
  a.height = 0.0f;
  b.height = 2.5f;
  // A height of 0 matches the 2.5 of the other style, while two different nonzero heights do not
  // match.
  EXPECT_TRUE(a.IsEqual(b));
  a.height = 2.6f;
  EXPECT_FALSE(a.IsEqual(b));
  // Copying b evens out the heights, so the oblique angle is the sole difference in the next
  // check.
  a = b;
  a.obliqueAngle = 0.1f;
  EXPECT_FALSE(a.IsEqual(b));

  TextStyle m;
  m.backwards = 1;
  EXPECT_TRUE(m.IsMirrored());
  // Flipping along both axes amounts to a rotation, so the two flags together do not count as
  // mirrored.
  m.upsideDown = 1;
  EXPECT_FALSE(m.IsMirrored());
}

TEST(TextStyle, EngravingKinds) {
  struct Case {
    const char* font;
    int kind;
  };
  // The kind depends on a case-sensitive prefix: "Engr#" gives 2 and "Ormalt_Engrave#" gives 1.
  // The same text further into the name does not count.
  const Case cases[] = {{"Engr#Script", 2}, {"Ormalt_Engrave#3", 1}, {"MyEngr#Script", 0},
                        {"engr#Script", 0}, {"Arial", 0},            {"ormalt_engrave#3", 0}};
  for (const auto& c : cases) EXPECT_EQ(GetEngravingFontKind(c.font), c.kind) << c.font;
  TextStyle s;
  s.font = "Engr#Txt";
  EXPECT_EQ(s.IsEngravingFont(), 2);
}

TEST(TextStyleTable, NamesAndStandard) {
  TextStyleTable t;
  ASSERT_EQ(t.GetCount(), 1);
  EXPECT_EQ(t.GetAt(0)->name, "Standard");
  EXPECT_EQ(t.GetAt(0)->font, "Arial");
  TextStyle s;
  s.name = "Notes";
  EXPECT_EQ(t.Add(s), 1);
  s.name = "NOTES";
  // Names differing only in case clash, and -1 reports it; otherwise Add returns the new position.
  EXPECT_EQ(t.Add(s), -1);
  auto owned = std::make_unique<TextStyle>(s);
  // The pointer is passed by reference and is emptied only when the table accepts the style, so
  // after a refusal the caller still owns it.
  EXPECT_EQ(t.AddOwned(owned), -1);
  EXPECT_NE(owned, nullptr);  // not taken
  s.name.clear();
  // An empty name can be added but is not valid, so the combo lists 2 of the 3 styles.
  EXPECT_EQ(t.Add(s), 2);
  EXPECT_FALSE(t.IsValid(2));
  EXPECT_EQ(t.TextStyleComboItems().size(), 2u);
  s.name = "Notes";
  t.MakeUniqueName(s);
  EXPECT_EQ(s.name, "Notes_1");
}

TEST(TextStyleTable, LibraryFolder) {
  platform::testing::TempDir dir;
  TextStyle big;
  big.height = 10.0f;
  dir.Write("lib/Standard.tst", TstFile(big));
  TextStyleTable t;
  ASSERT_TRUE(t.LoadFolder(dir.File("lib")));
  // The loaded Standard replaces the built-in one instead of joining it, as the height of 10
  // shows.
  ASSERT_EQ(t.GetCount(), 1);
  EXPECT_EQ(t.GetAt(0)->name, "Standard");
  EXPECT_EQ(t.GetAt(0)->height, 10.0f);

  dir.Write("lib/Notes.tst", TstFile(big));
  dir.Write("lib/readme.txt", "x");
  // A single byte is too short even for the 4-byte length of the version text, so this file is
  // skipped while the rest of the folder still loads.
  dir.Write("lib/Broken.tst", "\x05");
  {
    platform::testing::RecordingUserInteraction ui;
    ASSERT_TRUE(t.LoadFolder(dir.File("lib")));
  }
  EXPECT_EQ(t.GetCount(), 2);
  EXPECT_NE(t.GetByName("notes"), nullptr);
  EXPECT_EQ(t.GetByName("Broken"), nullptr);

  EXPECT_FALSE(t.LoadFolder(dir.File("missing")));
  EXPECT_EQ(t.GetCount(), 2);
}

TEST(TextStyleTable, DrawingTableGainsStandardAndUniqueNames) {
  ByteWriter w;
  w.WriteString("v1.00");
  w.WriteI32(2);
  TextStyle a;
  a.name = "Dim";
  a.Write(&w, true);
  a.name = "DIM";
  a.Write(&w, true);
  TextStyleTable t;
  ByteReader r{std::span<const uint8_t>(w.Buffer())};
  ASSERT_TRUE(t.Read(r));
  ASSERT_EQ(t.GetCount(), 3);
  // The later of two clashing names gets the suffix, keeping its own spelling. Standard was not
  // stored, so it is appended last and the positions of stored styles do not move.
  EXPECT_EQ(t.GetAt(1)->name, "DIM_1");
  EXPECT_EQ(t.GetAt(2)->name, "Standard");
}

TEST(TextStyleTable, RefusedEntryEndsTheRead) {
  ByteWriter w;
  w.WriteString("v1.00");
  w.WriteI32(2);
  TextStyle a;
  a.name = "One";
  a.Write(&w, true);
  // The second record claims a newer version, which ends the read. The style before it stays, and
  // Standard is still added.
  w.WriteString("v1.01");
  w.WriteString("Arial");
  platform::testing::RecordingUserInteraction ui;
  TextStyleTable t;
  ByteReader r{std::span<const uint8_t>(w.Buffer())};
  EXPECT_FALSE(t.Read(r, "/d/x.kv2"));
  EXPECT_TRUE(ui.Saw("/d/x.kv2"));
  EXPECT_NE(t.GetByName("One"), nullptr);
  EXPECT_NE(t.GetByName("Standard"), nullptr);

  ByteWriter huge;
  huge.WriteString("v1.00");
  // Announces 50 million entries with no bytes behind them; the read must fail rather than trust
  // the count.
  huge.WriteI32(50000000);
  ByteReader h{std::span<const uint8_t>(huge.Buffer())};
  EXPECT_FALSE(t.Read(h));
}

}  // namespace
