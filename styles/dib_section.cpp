/*
 * Builds in-memory bitmaps, each with a header, a colour table or channel masks where its depth
 * needs them, and zeroed pixel rows. It also supplies the fixed 256-colour and 16-colour tables.
 * Both public creators go through MakeSection, which checks depth and size before allocating and
 * returns null when either is refused. The two tables are built on first use and then shared
 * read-only, while bitmaps and palette handles receive copies.
 */
#include "styles/dib_section.h"

namespace {

// Bitmaps past this many pixel bytes are refused rather than allocated.
constexpr uint64_t kMaxPixelBytes = 512ull * 1024 * 1024;

PaletteEntry Pe(int r, int g, int b) {
  return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 0};
}

RgbQuad ToQuad(const PaletteEntry& e) { return {e.blue, e.green, e.red, 0}; }

// Fills the slots in order: 10 fixed colours, 18 hues with 6 tints and 6 shades each (216), 20
// greys and 10 more fixed colours, exactly 256 in all. Changing one of these counts without
// balancing another leaves zeroed slots or writes past the array.
std::array<PaletteEntry, 256> BuildPalette() {
  std::array<PaletteEntry, 256> p{};
  const PaletteEntry first[10] = {Pe(0, 0, 0),     Pe(128, 0, 0),   Pe(0, 128, 0),     Pe(128, 128, 0),
                                  Pe(0, 0, 128),   Pe(128, 0, 128), Pe(0, 128, 128),   Pe(192, 192, 192),
                                  Pe(192, 220, 192), Pe(166, 202, 240)};
  for (int i = 0; i < 10; ++i) p[static_cast<size_t>(i)] = first[i];

  static constexpr int kBases[18][3] = {{255, 170, 0}, {255, 85, 0},  {255, 0, 0},   {255, 0, 85},   {255, 0, 170},
                                        {255, 0, 255}, {170, 0, 255}, {85, 0, 255},  {0, 0, 255},    {0, 85, 255},
                                        {0, 170, 255}, {0, 255, 255}, {0, 255, 170}, {0, 255, 85},   {0, 255, 0},
                                        {85, 255, 0},  {170, 255, 0}, {255, 255, 0}};
  // Lifts the channels below 255 towards white, most at t = 0. Base {255, 170, 0} starts as (255,
  // 240, 212) and ends at t = 5 as (255, 170, 37).
  auto tint = [](int base, int t) {
    switch (base) {
      case 255: return 255;
      case 170: { static constexpr int v[6] = {240, 226, 212, 198, 184, 170}; return v[t]; }
      case 85: { static constexpr int v[6] = {227, 199, 171, 143, 115, 87}; return v[t]; }
      default: { static constexpr int v[6] = {212, 177, 142, 107, 72, 37}; return v[t]; }
    }
  };
  // Darkens a channel; s = 0 gives the base itself and 0 stays 0, so {255, 170, 0} ends at s = 5
  // as (80, 50, 0).
  auto shade = [](int base, int s) {
    switch (base) {
      case 255: { static constexpr int v[6] = {255, 220, 185, 150, 115, 80}; return v[s]; }
      case 170: { static constexpr int v[6] = {170, 146, 122, 98, 74, 50}; return v[s]; }
      case 85: { static constexpr int v[6] = {85, 73, 61, 49, 37, 25}; return v[s]; }
      default: return 0;
    }
  };
  int at = 10;
  for (const auto& base : kBases) {
    bool pure = true;
    for (int c : base)
      if (c != 0 && c != 255) pure = false;
    for (int t = 0; t < 6; ++t) p[static_cast<size_t>(at++)] = Pe(tint(base[0], t), tint(base[1], t), tint(base[2], t));
    for (int s = 0; s < 6; ++s) {
      int c[3] = {shade(base[0], s), shade(base[1], s), shade(base[2], s)};
      // The six hues made only of 0 and 255 return among the last ten entries, so 254 keeps the
      // two apart: (254, 0, 0) here, (255, 0, 0) there.
      if (s == 0 && pure)
        for (int& v : c)
          if (v == 255) v = 254;
      p[static_cast<size_t>(at++)] = Pe(c[0], c[1], c[2]);
    }
  }
  for (int g = 0; g < 20; ++g) {
    const int v = 242 - 12 * g;
    p[static_cast<size_t>(at++)] = Pe(v, v, v);
  }
  const PaletteEntry last[10] = {Pe(255, 251, 240), Pe(160, 160, 164), Pe(128, 128, 128), Pe(255, 0, 0),
                                 Pe(0, 255, 0),     Pe(255, 255, 0),   Pe(0, 0, 255),     Pe(255, 0, 255),
                                 Pe(0, 255, 255),   Pe(255, 255, 255)};
  for (int i = 0; i < 10; ++i) p[static_cast<size_t>(at++)] = last[i];
  return p;
}

const std::array<PaletteEntry, 256>& Palette256() {
  static const auto p = BuildPalette();
  return p;
}

DibHandle MakeSection(int width, int height, int bitCount, std::span<const PaletteEntry> colors) {
  if (width <= 0 || height <= 0) return nullptr;
  switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return nullptr;
  }
  // Rounds a row up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
  // words, 12 bytes. In 64 bits even the largest int width and height cannot wrap the product
  // tested next.
  const uint64_t stride = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
  if (stride * static_cast<uint64_t>(height) > kMaxPixelBytes) return nullptr;

  auto dib = std::make_unique<DibSection>();
  auto& h = dib->header;
  h.width = width;
  h.height = height;
  h.bitCount = static_cast<uint16_t>(bitCount);
  h.compression = kBitmapRgb;
  switch (bitCount) {
    case 1:
      if (colors.size() >= 2) dib->colors = {ToQuad(colors[0]), ToQuad(colors[1])};
      else dib->colors = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
      break;
    case 4:
      dib->colors.assign(SixteenColorTable().begin(), SixteenColorTable().end());
      h.clrUsed = 16;
      break;
    case 8: {
      // All or nothing: with 255 caller colours the whole table comes from the program palette,
      // never a mix.
      const bool own = colors.size() >= 256;
      dib->colors.resize(256);
      for (size_t i = 0; i < 256; ++i) dib->colors[i] = ToQuad(own ? colors[i] : Palette256()[i]);
      h.clrUsed = 256;
      break;
    }
    case 16:
      h.compression = kBitmapBitFields;
      // Five bits per channel; the top bit of each pixel belongs to no mask.
      dib->masks = {0x7C00, 0x03E0, 0x001F};
      break;
    case 32:
      h.compression = kBitmapBitFields;
      dib->masks = {0xFF0000, 0x00FF00, 0x0000FF};
      break;
    default: break;
  }
  dib->stride = static_cast<int>(stride);
  dib->pixels.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
  return dib;
}

}  // namespace

const std::array<RgbQuad, 16>& SixteenColorTable() {
  static const std::array<RgbQuad, 16> t = [] {
    static constexpr int rgb[16][3] = {{0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                                       {128, 0, 0},   {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                                       {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
                                       {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    std::array<RgbQuad, 16> out{};
    // The literals above are red, green, blue, so the indices run backwards to fill blue first.
    for (size_t i = 0; i < 16; ++i)
      out[i] = {static_cast<uint8_t>(rgb[i][2]), static_cast<uint8_t>(rgb[i][1]), static_cast<uint8_t>(rgb[i][0]), 0};
    return out;
  }();
  return t;
}

DibHandle CreateDibSection(int width, int height, int bitCount) { return MakeSection(width, height, bitCount, {}); }

DibHandle CreateDibSectionWithColors(int width, int height, int bitCount, std::span<const PaletteEntry> colors) {
  return MakeSection(width, height, bitCount, colors);
}

// The caller owns this copy and can change it without touching the shared palette.
PaletteHandle CreatePaletteColours() { return std::make_unique<std::array<PaletteEntry, 256>>(Palette256()); }
