/*
 * Pins down the colour palette: default colours and names, index texts, the raw palette file, the
 * colour grid and the combo box lists. Most expectations are tables of cases run through one loop,
 * with the failing case printed. The file test goes from saving over the raw bytes to loading, so
 * it fixes the layout as well as the round trip. Tests share no objects and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"
#include "styles/color_palette.h"

namespace {

TEST(Palette, DefaultValues) {
  const CDialColor p;
  struct Case {
    int index;
    ColorRef rgb;
  };
  // Besides samples from the table, 256 and -1 lie just outside the 256 entries and have to give 0
  // instead of a read beyond them.
  const Case cases[] = {
      {1, MakeRgb(255, 0, 0)},      {7, MakeRgb(0, 0, 0)},       {101, MakeRgb(127, 255, 129)},
      {255, MakeRgb(255, 255, 255)}, {256, 0},                   {-1, 0},
      {9, MakeRgb(192, 192, 192)},   {10, MakeRgb(255, 0, 0)},   {11, MakeRgb(255, 127, 127)},
      {18, MakeRgb(76, 0, 0)},       {50, MakeRgb(255, 255, 0)}, {90, MakeRgb(0, 255, 0)}, {91, MakeRgb(127, 255, 127)},
      {111, MakeRgb(127, 255, 191)}, {181, MakeRgb(159, 127, 255)}, {250, MakeRgb(51, 51, 51)},
  };
  for (const auto& c : cases) EXPECT_EQ(p.GetPaletteColor(c.index), c.rgb) << c.index;
  EXPECT_EQ(p.GetColorName(6), "Purple");
  // Colour 7 carries a double name unless the second argument asks for the single one; 42 has no
  // name of its own and falls back to its number.
  EXPECT_EQ(p.GetColorName(7), "White/Black");
  EXPECT_EQ(p.GetColorName(7, true), "Black");
  EXPECT_EQ(p.GetColorName(42), "Color 42");
}

TEST(Palette, DarkBackgroundSwitchesZeroAndSeven) {
  CDialColor p;
  p.SetDarkBackground(true);
  EXPECT_EQ(p.GetPaletteColor(0), MakeRgb(255, 255, 255));
  EXPECT_EQ(p.GetPaletteColor(7), MakeRgb(255, 255, 255));
  EXPECT_EQ(p.GetPaletteColor(1), MakeRgb(255, 0, 0));
  // The switch has to be reversible: 0 and 7 both return to black.
  p.SetDarkBackground(false);
  EXPECT_EQ(p.GetPaletteColor(0), 0u);
  EXPECT_EQ(p.GetPaletteColor(7), 0u);
  EXPECT_TRUE(p.IsPaletteColor(MakeRgb(127, 255, 129)));
  // Only the blue part differs from entry 101 (159 against 129), so a near match does not count.
  EXPECT_FALSE(p.IsPaletteColor(MakeRgb(127, 255, 159)));
}

TEST(Palette, ParseIndexText) {
  struct Case {
    const char* text;
    int index;
  };
  // Numbers are clamped to 0..255, so "300" gives 255 and "-5" gives 0. Text without digits gives
  // 0 as well, while " 17x" shows that a leading blank is skipped and reading stops at the first
  // other character.
  const Case cases[] = {{"ByLayer", -1}, {"ByBoundary", -1}, {"ByBlock", -2}, {"300", 255}, {"-5", 0},
                        {"abc", 0},      {"", 0},            {"42", 42},      {" 17x", 17}, {"255", 255}};
  for (const auto& c : cases) EXPECT_EQ(CDialColor::ParseIndexText(c.text), c.index) << c.text;
}

TEST(Palette, FileIsTheRawPalette) {
  platform::testing::TempDir dir;
  CDialColor p;
  p.SetPaletteColor(42, MakeRgb(1, 2, 3));
  const std::string path = dir.File("mine.cco");
  ASSERT_TRUE(p.SavePaletteFile(path));
  EXPECT_EQ(dir.Read("mine.cco").size(), 1024u);
  // Entry 42 starts at byte 168, which shows that the file has no header. The length 4 is passed
  // because the literal holds a zero byte that would otherwise end the string early.
  EXPECT_EQ(dir.Read("mine.cco").substr(42 * 4, 4), std::string("\x01\x02\x03\x00", 4));

  CDialColor q;
  ASSERT_TRUE(q.LoadPaletteFile(path));
  EXPECT_EQ(q.Palette(), p.Palette());

  // A short file only replaces the entries it holds.
  const std::string shortPath = dir.Write("short.cco", std::string("\x10\x20\x30\x00\x01\x02", 6));
  CDialColor r;
  ASSERT_TRUE(r.LoadPaletteFile(shortPath));
  // Six bytes make one whole entry and half of another: entry 0 is replaced, the two bytes left
  // over are ignored and entry 1 stays red.
  EXPECT_EQ(r.GetPaletteColor(0), MakeRgb(0x10, 0x20, 0x30));
  EXPECT_EQ(r.GetPaletteColor(1), MakeRgb(255, 0, 0));
}

TEST(Palette, GridGeometry) {
  ColorGridGeometry g;
  g.basicRow = {0, 0, 90, 10};
  g.grid = {0, 20, 240, 105};  // columns 10 wide, rows 10 high, 5-pixel gap
  g.greyRow = {0, 130, 60, 10};
  g.background = {100, 0, 20, 10};
  // Index 40 is in column 40 / 10 - 1 = 3, so left is 30; its row 4 gives top 20 + 4 * 10 = 60.
  // Index 41 opens the lower half, beyond the gap: 20 + 5 * 10 + 5 = 75.
  EXPECT_EQ(g.CellRect(40), (PixelRect{30, 60, 10, 10}));
  EXPECT_EQ(g.CellRect(41), (PixelRect{30, 75, 10, 10}));
  struct Case {
    int x, y, index;
  };
  const Case cases[] = {
      {35, 65, 40},   {35, 80, 41},  {35, 72, -1},  // column 3 rows 4 and 5; the gap is no cell
      {5, 25, 18},    {5, 120, 19},  {239, 25, 248}, {5, 5, 1},  {85, 5, 9}, {5, 135, 250},
      {55, 135, 255}, {105, 5, -1},  {300, 300, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(g.HitTest(c.x, c.y), c.index) << c.x << "," << c.y;
  // CellRect and HitTest have to be inverse to each other: the centre of every cell from 1 to 255
  // must lead back to its index.
  for (int i = 1; i < 256; ++i) {
    const PixelRect r = g.CellRect(i);
    EXPECT_EQ(g.HitTest(r.left + r.width / 2, r.top + r.height / 2), i) << i;
  }
}

TEST(Palette, ColorComboListsBasicAndUsedColours) {
  CDialColor p;
  // 300 and -1 are no palette entries and must not show up in the list; 7 is already among the
  // basic colours and must appear once.
  const int entities[] = {42, 7, 300, -1};
  const int fills[] = {77};
  p.MarkUsedColors(entities, fills);
  const auto c = p.FillColorCombo(3, false);
  std::vector<int> values;
  for (const auto& item : c.items) values.push_back(item.value);
  EXPECT_EQ(values, (std::vector<int>{-1, -2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 42, 77, -4}));
  EXPECT_EQ(c.items[0].text, "  ByLayer");
  EXPECT_EQ(c.items[0].image, 2);  // the swatch of colour 3
  EXPECT_EQ(c.items[1].image, 6);  // the swatch of colour 7
  EXPECT_EQ(c.items[11].text, "  Color 42");
  EXPECT_EQ(c.items.back().text, "  more Colors....");
  EXPECT_EQ(p.FillColorCombo(3, true).items.size(), 2u + 255u);

  const auto f = p.FillFillColorCombo(false);
  values.clear();
  for (const auto& item : f.items) values.push_back(item.value);
  // The fill list takes 77 but not 42, so colours used by entities and by fills are kept apart; it
  // also has no -2 entry.
  EXPECT_EQ(values, (std::vector<int>{-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 77, -4}));
  EXPECT_EQ(f.items[0].text, "  ByBoundary");
  // The beginning of an item is enough: "  Color 4" selects "  Color 42" at position 11. An empty
  // text selects the first item.
  EXPECT_EQ(CDialColor::SelectComboItem(c.items, "  Color 4"), 11);
  EXPECT_EQ(CDialColor::SelectComboItem(c.items, ""), 0);
}

}  // namespace
