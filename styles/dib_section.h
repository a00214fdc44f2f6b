#pragma once
// Device-independent bitmaps whose pixels the program addresses directly, and
// the program's fixed 256-colour palette for 8-bit bitmaps.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The 40-byte bitmap information header.
struct BitmapInfoHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;  // positive: rows run bottom-up
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t compression = 0;  // 0 plain RGB, 3 bit fields
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t clrUsed = 0;
  uint32_t clrImportant = 0;
};

constexpr uint32_t kBitmapRgb = 0;
constexpr uint32_t kBitmapBitFields = 3;

// Colour table entry in the bitmap's blue, green, red order.
struct RgbQuad {
  uint8_t blue = 0, green = 0, red = 0, reserved = 0;
  bool operator==(const RgbQuad&) const = default;
};

// Palette entry in red, green, blue order.
struct PaletteEntry {
  uint8_t red = 0, green = 0, blue = 0, flags = 0;
  bool operator==(const PaletteEntry&) const = default;
};

struct DibSection {
  BitmapInfoHeader header;
  std::vector<RgbQuad> colors;  // colour table (1, 4 and 8 bits)
  std::array<uint32_t, 3> masks{};  // red, green, blue (bit fields only)
  int stride = 0;  // bytes per row, a multiple of 4
  std::vector<uint8_t> pixels;  // rows bottom-up

  // Row y counted from the top of the picture.
  uint8_t* TopDownRow(int y) { return pixels.data() + static_cast<size_t>(header.height - 1 - y) * stride; }
};

using DibHandle = std::unique_ptr<DibSection>;

// Null for a size or depth that cannot be made.
DibHandle CreateDibSection(int width, int height, int bitCount);
// For 1 and 8 bits the table comes from the caller's colours (red, green, blue order).
DibHandle CreateDibSectionWithColors(int width, int height, int bitCount, std::span<const PaletteEntry> colors);

// The 256 colours of the program's palette.
using PaletteHandle = std::unique_ptr<std::array<PaletteEntry, 256>>;
PaletteHandle CreatePaletteColours();
// The 16-colour table of 4-bit bitmaps.
const std::array<RgbQuad, 16>& SixteenColorTable();
