/*
 * Exercises LineweightTable by building a fresh default table in each test and asserting on its
 * positions, texts and stored bytes. Weights are whole hundredths of a millimetre. Positions 0 to
 * 4 hold the special entries and the ordinary weights follow in ascending order, so most checks
 * turn a weight into a position with FindValue before asking about it. Edits shift positions,
 * which is why a position is looked up again after a change. Stored serves as the whole-table
 * comparison for the file tests.
 */
#include <gtest/gtest.h>

#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "styles/lineweight_table.h"

namespace {

using platform::ByteReader;
using platform::ByteWriter;

// Serialises through Write, so comparing two results covers everything the table persists without
// needing an equality operator.
std::vector<uint8_t> Stored(const LineweightTable& t) {
  ByteWriter w;
  t.Write(w);
  return w.Buffer();
}

// The 30 entries are 5 special ones plus 25 weights from 0 to 300. Positions and colour numbers
// outside the table yield 0 or an empty text instead of failing.
TEST(Lineweights, InitialTable) {
  LineweightTable t;
  ASSERT_EQ(t.GetCount(), 30);
  EXPECT_EQ(t.GetValue(0), -1);
  EXPECT_EQ(t.GetValue(5), 0);
  EXPECT_EQ(t.GetValue(29), 300);
  EXPECT_EQ(t.GetValue(30), 0);
  EXPECT_EQ(t.GetText(30), "");
  EXPECT_EQ(t.GetByColor(12), 25);
  EXPECT_EQ(t.GetByColor(256), 0);
  EXPECT_EQ(t.GetByColor(-1), 0);
  // version 9 + count 4 + values 60 + colours 512 + unit 4 + default 2 + switches 8
  EXPECT_EQ(Stored(t).size(), 9u + 4u + 60u + 512u + 4u + 2u + 8u);
}

TEST(Lineweights, InputConversion) {
  struct Case {
    double typed;
    int unit;
    int hundredths;
  };
  // Unit 0 is millimetres and unit 1 is inches: 0.01 inch is 0.254 mm, or 25.4 hundredths, stored
  // as 25. The result for -0.5 is -49 because a half is added and the fraction dropped: -50 + 0.5
  // = -49.5. Huge input stops at 32767, the largest signed 16-bit value.
  const Case cases[] = {
      {0.333, 0, 33}, {0.336, 0, 34}, {0.01, 1, 25}, {0.25, 0, 25}, {2.11, 0, 211},
      {0.0, 0, 0},    {0.1, 1, 254},  {-0.5, 0, -49}, {1e9, 0, 32767},
  };
  LineweightTable t;
  for (const auto& c : cases) EXPECT_EQ(t.ToHundredths(c.typed, c.unit), c.hundredths) << c.typed;
  t.SetUnit(1);
  EXPECT_EQ(t.ToHundredths(0.01), 25);

  // The manager ignores the sign of a typed value.
  struct Entry {
    double typed;
    bool inserted;
    int stored;
  };
  // -0.5 becomes 50, which is already listed, so nothing is inserted. The other three are new,
  // taking the count from 30 to 33.
  const Entry entries[] = {{-0.5, false, 50}, {0.333, true, 33}, {0.336, true, 34}, {0.45, true, 45}};
  LineweightTable m;
  for (const auto& e : entries) {
    EXPECT_EQ(m.NewLineweight(e.typed), e.inserted) << e.typed;
    EXPECT_GE(m.FindValue(e.stored), 0) << e.typed;
  }
  EXPECT_EQ(m.GetCount(), 33);
  // Starts at 6 so that the first pair compared is positions 5 and 6; the special entries below
  // are not part of the ascending order.
  for (int i = 6; i < m.GetCount(); ++i) EXPECT_LT(m.GetValue(i - 1), m.GetValue(i));
}

TEST(Lineweights, DisplayTexts) {
  LineweightTable t;
  const int p25 = t.FindValue(25);
  EXPECT_EQ(t.GetText(p25), "0.25 mm (Default)");
  EXPECT_EQ(t.GetText(t.FindValue(30)), "0.30 mm");
  EXPECT_EQ(t.GetText(0), "ByLayer");
  EXPECT_EQ(t.GetText(1), "ByBlock");
  EXPECT_EQ(t.GetText(2), "Default");
  EXPECT_EQ(t.GetText(3), "ByLinetype");
  EXPECT_EQ(t.GetText(4), "ByColor");
  t.SetUnit(1);
  EXPECT_EQ(t.GetText(p25), "0.010'' (Default)");
  EXPECT_EQ(t.GetText(t.FindValue(300)), "0.119''");
}

TEST(Lineweights, ManagerEdits) {
  LineweightTable t;
  const int p50 = t.FindValue(50);
  EXPECT_TRUE(t.CanModify(p50));
  EXPECT_FALSE(t.CanModify(t.FindValue(25)));  // the default
  EXPECT_FALSE(t.CanModify(t.FindValue(0)));
  EXPECT_FALSE(t.CanModify(1));  // special value
  EXPECT_TRUE(t.CanSetDefault(t.FindValue(0)));
  EXPECT_FALSE(t.CanSetDefault(0));

  EXPECT_FALSE(t.NewLineweight(0.4));  // already listed
  EXPECT_EQ(t.GetCount(), 30);
  // 0.4 mm is 40, which the list already holds, so the modified entry is dropped instead of
  // leaving a duplicate, and p50 no longer refers to 50.
  EXPECT_TRUE(t.ModifyLineweight(p50, 0.4));  // into an existing value: 50 goes away only
  EXPECT_EQ(t.GetCount(), 29);
  EXPECT_EQ(t.FindValue(50), -1);
  EXPECT_TRUE(t.ModifyLineweight(t.FindValue(60), 0.55));
  EXPECT_GE(t.FindValue(55), 0);
  EXPECT_TRUE(t.RemoveLineweight(t.FindValue(55)));
  EXPECT_TRUE(t.SetDefaultAt(t.FindValue(35)));
  EXPECT_EQ(t.defaultWeight, 35);
  EXPECT_EQ(t.GetText(t.FindValue(35)), "0.35 mm (Default)");
  EXPECT_EQ(t.GetText(t.FindValue(25)), "0.25 mm");
  // 999 is no colour number and is skipped without spoiling the others. Colour 3 still reads 25
  // below although the default has moved to 35.
  t.ApplyToColors({1, 2, 999}, 70);
  EXPECT_EQ(t.GetByColor(1), 70);
  EXPECT_EQ(t.GetByColor(3), 25);

  t.showSpecialValues = false;
  EXPECT_EQ(t.ManagerRows().front(), 5);
}

TEST(Lineweights, ComboContents) {
  LineweightTable t;
  const auto all = t.FillLineweightCombo(false, 25, 30, 40);
  // All 30 entries plus the closing manager item. The first five image values come from the table
  // or from the three arguments: 25 for ByLayer, 30 for ByLinetype and 40 for ByColor.
  EXPECT_EQ(all.items.size(), 31u);
  EXPECT_EQ(all.items.back().value, LineweightTable::kManagerItem);
  EXPECT_EQ(all.items.back().text, "  Lineweight manager.....");
  EXPECT_EQ(all.imageValues[0], 25);
  EXPECT_EQ(all.imageValues[3], 30);
  EXPECT_EQ(all.imageValues[4], 40);
  EXPECT_EQ(all.imageValues[5], 0);
  const auto plain = t.FillLineweightCombo(true, 25, 30, 40);
  // Passing true drops the five special entries and the manager item, leaving 25. The image number
  // remains the table position, so the first item points at 5, not 0.
  EXPECT_EQ(plain.items.size(), 25u);
  EXPECT_EQ(plain.items[0].text, "  0.00 mm");
  EXPECT_EQ(plain.items[0].image, 5);
}

TEST(Lineweights, FileRoundTripAndBadData) {
  platform::testing::TempDir dir;
  LineweightTable t;
  // Entered while the unit is still millimetres, so it is stored as 33, the weight looked up after
  // loading.
  t.NewLineweight(0.33);
  t.SetUnit(1);
  t.colorWeights[200] = 140;
  t.applyToScreen = 0;
  t.colorWeightsWhenPrinting = 1;
  const std::string path = dir.File("pens.lwe");
  ASSERT_TRUE(t.SaveFile(path));
  LineweightTable back;
  ASSERT_TRUE(back.LoadFile(path));
  EXPECT_EQ(Stored(back), Stored(t));
  EXPECT_EQ(back.GetText(back.FindValue(33)), t.GetText(t.FindValue(33)));

  // Cut short: the table stays as it was.
  auto bytes = Stored(t);
  bytes.resize(bytes.size() - 1);
  LineweightTable keep;
  ByteReader r{std::span<const uint8_t>(bytes)};
  EXPECT_FALSE(keep.Read(r));
  EXPECT_EQ(Stored(keep), Stored(LineweightTable()));
}

}  // namespace
