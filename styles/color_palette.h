#pragma once
// The drawing's palette of 256 colours and the state of the colour chooser
// that edits it. Colour values are 32-bit with red in the low byte, then
// green, then blue.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"

using ColorRef = uint32_t;
constexpr ColorRef MakeRgb(int r, int g, int b) {
  return static_cast<ColorRef>(r & 0xFF) | (static_cast<ColorRef>(g & 0xFF) << 8) |
         (static_cast<ColorRef>(b & 0xFF) << 16);
}
constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }
// Markers and grips switch to white below this sum of the components.
constexpr bool IsDarkBackground(ColorRef c) { return RedOf(c) + GreenOf(c) + BlueOf(c) < 383; }

struct PixelRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool Contains(int x, int y) const { return x >= left && y >= top && x < left + width && y < top + height; }
  bool operator==(const PixelRect&) const = default;
};

// Where the chooser shows its cells: the row of colours 1 to 9, the grid of
// 10 to 249, the row of greys 250 to 255 and the background swatch.
struct ColorGridGeometry {
  PixelRect basicRow;
  PixelRect grid;
  PixelRect greyRow;
  PixelRect background;

  // Cell of an index 1..255 (-1: the background swatch); empty for others.
  PixelRect CellRect(int index) const;
  // Index under a point, -1 for the background swatch and for no cell.
  int HitTest(int x, int y) const;
};

class CDialColor {
 public:
  CDialColor();

  ColorRef GetPaletteColor(int index) const;
  void SetPaletteColor(int index, ColorRef color);
  void SetDarkBackground(bool dark);
  bool IsPaletteColor(ColorRef color) const;
  void ResetPalette();
  const std::array<ColorRef, 256>& Palette() const { return palette_; }
  void SetPalette(const std::array<ColorRef, 256>& p) { palette_ = p; }

  // 1024 raw bytes. A short stream sets the entries it holds and reports failure.
  bool ReadPalette(platform::ByteReader& in);
  void WritePalette(platform::ByteWriter& out) const;
  // A shorter file leaves the entries beyond its end unchanged.
  bool LoadPaletteFile(const std::string& path);
  bool SavePaletteFile(const std::string& path) const;

  // Colours used by entities and as region fills, each 0..255 (others ignored).
  void MarkUsedColors(std::span<const int> entityColors, std::span<const int> fillColors);
  void MarkUsed(int index, bool fill);
  bool IsUsed(int index, bool fill) const;

  static std::string GetColorName(int index, bool blackForm = false);
  // Text of the index box: "ByBlock" -2, "ByLayer" and "ByBoundary" -1, else a number in 0..255.
  static int ParseIndexText(std::string_view text);
  // What the index box shows for an index.
  static std::string IndexText(int index);

  struct ComboItem {
    std::string text;
    int value = 0;
    int image = -1;
  };
  struct ComboContents {
    std::vector<int> imageColors;  // palette index drawn for each image
    std::vector<ComboItem> items;
  };
  ComboContents FillColorCombo(int layerColor, bool allColors) const;
  ComboContents FillFillColorCombo(bool allColors) const;
  // First item whose text begins with the remembered one (0 when none was remembered).
  static int SelectComboItem(const std::vector<ComboItem>& items, std::string_view remembered);

  // Dialog parameters, set before the chooser runs.
  bool camFlag = false;
  int shownIndex = 7;
  int resultIndex = 7;
  bool showByLayer = true;
  bool showByBlock = true;
  bool fillMode = false;

 private:
  bool Shown(int index, bool allColors, bool fillOnly) const;

  std::array<ColorRef, 256> palette_{};
  std::array<uint8_t, 256> used_{};
  std::array<uint8_t, 256> usedFill_{};
};

// The fixed default palette.
const std::array<ColorRef, 256>& DefaultPalette();
