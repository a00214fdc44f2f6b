#pragma once
// Printing a print area to a raster file: the file types and the colour
// modes each allows, the size estimate, the check that the image fits the
// memory a raster print may take, and the TIFF writer.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/paper_formats.h"

class CPrintAreaData;

// Colour-mode bits of the file types.
inline constexpr int kRasterBlackWhiteBit = 1, kRasterGreyBit = 2, kRaster256Bit = 4, kRaster16MBit = 8;

class CRasterFileTypes {
 public:
  int GetCount() const;
  std::string_view Extension(int index) const;
  std::string ComboText(int index) const;
  // "File TIF (*.tif)|*.tif||"
  std::string Filter(int index) const;

  void FillTypeCombo(ComboEntries& combo) const;
  // The modes the type allows, in mode order, with the mode as item data.
  void FillColorCombo(ComboEntries& combo, int typeIndex) const;
  void FillColorComboFor(ComboEntries& combo, std::string_view extension) const;
  bool AllowsColor(int typeIndex, int bit) const;
  // The first type of that extension (case-insensitive); 0 when none.
  int FindExtension(std::string_view extension) const;
  void SelectType(ComboEntries& combo, std::string_view extension) const;
  // The first item whose data equals the value (16 bits), else the first item.
  static void SelectByData(ComboEntries& combo, int value);
  // The selection's data; 0 without a selection.
  static int GetSelectedData(const ComboEntries& combo);
  // The type of the selected item data taken as a 16-bit index (the first
  // type's when nothing is selected).
  std::string_view GetSelectedExtension(const ComboEntries& combo) const;
  // A save dialog of that type from the path; false for a bad index or on cancel.
  bool Browse(bool existingFile, std::string& path, int typeIndex) const;
  bool BrowseFor(bool existingFile, std::string& path, std::string_view extension) const;
};

// The colour mode's text (0 black/white to 3 16M colours) and bits per pixel.
std::string RasterColourText(int mode);
int RasterBitsPerPixel(int mode);

struct RasterEstimate {
  int width = 0, height = 0;  // pixels, margins included
  int bits = 24;
  double bytes = 0.0;
};
RasterEstimate EstimateRaster(const CPrintAreaData& area);
// "709 x 709 pixels\n1473 Kbytes"
std::string FormatRasterEstimate(const RasterEstimate& estimate);

// A raster print never takes more memory than this for its image.
inline constexpr double kMostRasterBytes = 1024.0 * 1024.0 * 1024.0;
// The image is drawn on a surface of 4 bytes a pixel before it is reduced
// to its colour mode.
double RasterDrawingBytes(const RasterEstimate& estimate);
// Empty when the image fits; otherwise the message naming its size.
std::string RasterSizeRefusal(const RasterEstimate& estimate);

// The resolution the sheet stores from a typed or chosen text: 72 at least.
int16_t RasterResolutionFromText(std::string_view text);
// The path with its extension replaced (folder and base name kept).
std::string ReplaceExtension(const std::string& path, std::string_view extension);

// Writes rows of pixels as a TIFF file: bits 1 (packed, 1 white), 8 (grey,
// or indices into the palette of 0xRRGGBB colours when one is given) or 24
// (RGB); rowBytes apart. False with the reason on failure.
bool WriteTiffFile(const std::string& path, int width, int height, int bits, std::span<const uint8_t> pixels,
                   size_t rowBytes, int dotsPerInch, std::string* error,
                   std::span<const uint32_t> palette = {});
