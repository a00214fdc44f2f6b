/*
 * Checks the in-memory bitmaps made by CreateDibSection and CreateDibSectionWithColors: header,
 * colour table, channel masks and row size for each depth, and null for sizes or depths that
 * cannot be built. The last tests cover the order of the colour bytes and the built-in 256-colour
 * palette, which is also the table of an 8-bit section.
 */
#include <gtest/gtest.h>

#include "styles/dib_section.h"

namespace {

TEST(DibSection, HeaderAndTablePerDepth) {
  struct Case {
    int bits;
    size_t tableEntries;
    uint32_t colorsUsed;
    uint32_t compression;
    std::array<uint32_t, 3> masks;
  };
  // Only depths up to 8 bits have a colour table. The 1-bit header states 0 used colours although
  // its table holds 2. At 16 and 32 bits the masks say where red, green and blue lie; 24 bits
  // needs none.
  const Case cases[] = {
      {1, 2, 0, kBitmapRgb, {0, 0, 0}},
      {4, 16, 16, kBitmapRgb, {0, 0, 0}},
      {8, 256, 256, kBitmapRgb, {0, 0, 0}},
      {16, 0, 0, kBitmapBitFields, {0x7C00, 0x03E0, 0x001F}},
      {24, 0, 0, kBitmapRgb, {0, 0, 0}},
      {32, 0, 0, kBitmapBitFields, {0xFF0000, 0x00FF00, 0x0000FF}},
  };
  for (const auto& c : cases) {
    const auto dib = CreateDibSection(13, 7, c.bits);
    ASSERT_NE(dib, nullptr) << c.bits;
    EXPECT_EQ(dib->header.size, 40u);
    EXPECT_EQ(dib->header.width, 13);
    EXPECT_EQ(dib->header.height, 7);
    EXPECT_EQ(dib->header.planes, 1);
    EXPECT_EQ(dib->header.bitCount, c.bits);
    EXPECT_EQ(dib->colors.size(), c.tableEntries) << c.bits;
    EXPECT_EQ(dib->header.clrUsed, c.colorsUsed) << c.bits;
    EXPECT_EQ(dib->header.compression, c.compression) << c.bits;
    EXPECT_EQ(dib->masks, c.masks) << c.bits;
    // Rows are padded to four bytes: 13 pixels of 24 bits need 39 bytes, so the stride is at least
    // 40, and the pixel block is seven such rows.
    EXPECT_EQ(dib->stride % 4, 0);
    EXPECT_GE(dib->stride * 8, 13 * c.bits);
    EXPECT_EQ(dib->pixels.size(), static_cast<size_t>(dib->stride) * 7);
  }
  const auto mono = CreateDibSection(1, 1, 1);
  EXPECT_EQ(mono->colors[0], (RgbQuad{0, 0, 0, 0}));
  EXPECT_EQ(mono->colors[1], (RgbQuad{255, 255, 255, 0}));
  EXPECT_EQ(CreateDibSection(2, 2, 4)->colors[1], (RgbQuad{128, 0, 0, 0}));  // dark blue, stored blue first
}

TEST(DibSection, RefusesImpossibleSections) {
  EXPECT_EQ(CreateDibSection(0, 5, 8), nullptr);
  EXPECT_EQ(CreateDibSection(5, -1, 8), nullptr);
  EXPECT_EQ(CreateDibSection(5, 5, 7), nullptr);
  // This would take 2^20 * 2^20 * 4 = 2^42 bytes, so the answer has to be null and not an
  // overflowed, small size.
  EXPECT_EQ(CreateDibSection(1 << 20, 1 << 20, 32), nullptr);
}

TEST(DibSection, CallerColoursAreConvertedToBlueGreenRed) {
  std::array<PaletteEntry, 256> colors{};
  // Entries 0 and 255 are the two ends of the table, so a conversion that stops short is noticed.
  colors[0] = {10, 20, 30, 0};
  colors[255] = {1, 2, 3, 0};
  const auto dib = CreateDibSectionWithColors(4, 4, 8, colors);
  EXPECT_EQ(dib->colors[0], (RgbQuad{30, 20, 10, 0}));
  EXPECT_EQ(dib->colors[255], (RgbQuad{3, 2, 1, 0}));
  // A 1-bit section is given just the two colours its table holds.
  const auto mono = CreateDibSectionWithColors(4, 4, 1, std::span(colors).first(2));
  EXPECT_EQ(mono->colors[0], (RgbQuad{30, 20, 10, 0}));
}

TEST(DibSection, PaletteEntries) {
  const auto p = CreatePaletteColours();
  struct Case {
    int index;
    PaletteEntry rgb;
  };
  // The indices sit mostly at the ends of colour ramps, where a shift by one shows: 34 to 45 runs
  // from light to dark red with the full red 254 at 40, and 226 to 245 falls from grey 242 to 14.
  const Case cases[] = {
      {0, {0, 0, 0, 0}},         {9, {166, 202, 240, 0}},  {10, {255, 240, 212, 0}}, {16, {255, 170, 0, 0}},
      {21, {80, 50, 0, 0}},      {34, {255, 212, 212, 0}}, {40, {254, 0, 0, 0}},     {45, {80, 0, 0, 0}},
      {46, {255, 212, 227, 0}},  {112, {0, 0, 254, 0}},    {148, {0, 254, 254, 0}},  {220, {254, 254, 0, 0}},
      {225, {80, 80, 0, 0}},     {226, {242, 242, 242, 0}}, {245, {14, 14, 14, 0}},  {246, {255, 251, 240, 0}},
      {255, {255, 255, 255, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ((*p)[static_cast<size_t>(c.index)], c.rgb) << c.index;
  // The 8-bit section's table is this palette.
  const auto dib = CreateDibSection(2, 2, 8);
  // Entry 34 is {255, 212, 212} in the palette and appears here with blue first.
  EXPECT_EQ(dib->colors[34], (RgbQuad{212, 212, 255, 0}));
}

}  // namespace
