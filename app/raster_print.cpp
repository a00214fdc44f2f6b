#include "app/raster_print.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "drawing/entity_payloads.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace {

struct RasterType {
  const char* extension;
  int comboText;
  int colours;
};
constexpr RasterType kTypes[] = {
    {"tif", platform::text_id::kRasterTypeTif, 15}, {"gif", platform::text_id::kRasterTypeGif, 7},
    {"bmp", platform::text_id::kRasterTypeBmp, 15}, {"pcx", platform::text_id::kRasterTypePcx, 15},
    {"png", platform::text_id::kRasterTypePng, 15}, {"tga", platform::text_id::kRasterTypeTga, 15},
    {"jpg", platform::text_id::kRasterTypeJpg, 11},
};
constexpr int kTypeCount = static_cast<int>(std::size(kTypes));
constexpr int kModeCount = 4;
constexpr int kLeastResolution = 72;
// The estimate switches units at these byte counts.
constexpr double kKbytesFrom = 9999.0, kMbytesFrom = 9999999.0;

std::string SizeText(double bytes) {
  char buffer[64];
  if (bytes < kKbytesFrom) {
    std::snprintf(buffer, sizeof buffer, platform::LoadText(platform::text_id::kRasterSizeBytes).c_str(), bytes);
  } else if (bytes < kMbytesFrom) {
    std::snprintf(buffer, sizeof buffer, platform::LoadText(platform::text_id::kRasterSizeKbytes).c_str(), bytes / 1024);
  } else {
    std::snprintf(buffer, sizeof buffer, platform::LoadText(platform::text_id::kRasterSizeMbytes).c_str(), bytes / 1048576);
  }
  return buffer;
}

}  // namespace

int CRasterFileTypes::GetCount() const { return kTypeCount; }

std::string_view CRasterFileTypes::Extension(int i) const {
  return i >= 0 && i < kTypeCount ? kTypes[i].extension : kTypes[0].extension;
}

std::string CRasterFileTypes::ComboText(int i) const {
  return platform::LoadText(i >= 0 && i < kTypeCount ? kTypes[i].comboText : kTypes[0].comboText);
}

std::string CRasterFileTypes::Filter(int i) const {
  return std::string(ComboText(i)) + "|*." + std::string(Extension(i)) + "||";
}

void CRasterFileTypes::FillTypeCombo(ComboEntries& combo) const {
  combo.items.clear();
  combo.selected = -1;
  for (int i = 0; i < kTypeCount; ++i) combo.items.push_back({platform::LoadText(kTypes[i].comboText), i});
}

void CRasterFileTypes::FillColorCombo(ComboEntries& combo, int typeIndex) const {
  combo.items.clear();
  combo.selected = -1;
  for (int mode = 0; mode < kModeCount; ++mode) {
    if (AllowsColor(typeIndex, 1 << mode)) combo.items.push_back({RasterColourText(mode), mode});
  }
}

void CRasterFileTypes::FillColorComboFor(ComboEntries& combo, std::string_view extension) const {
  FillColorCombo(combo, FindExtension(extension));
}

bool CRasterFileTypes::AllowsColor(int typeIndex, int bit) const {
  return typeIndex >= 0 && typeIndex < kTypeCount && (kTypes[typeIndex].colours & bit) != 0;
}

int CRasterFileTypes::FindExtension(std::string_view extension) const {
  for (int i = 0; i < kTypeCount; ++i) {
    if (platform::text::EqualsNoCase(kTypes[i].extension, extension)) return i;
  }
  return 0;
}

void CRasterFileTypes::SelectType(ComboEntries& combo, std::string_view extension) const {
  SelectByData(combo, FindExtension(extension));
}

void CRasterFileTypes::SelectByData(ComboEntries& combo, int value) {
  combo.selected = combo.items.empty() ? -1 : 0;
  for (size_t i = 0; i < combo.items.size(); ++i) {
    if (static_cast<int16_t>(combo.items[i].data) == static_cast<int16_t>(value)) {
      combo.selected = static_cast<int>(i);
      return;
    }
  }
}

int CRasterFileTypes::GetSelectedData(const ComboEntries& combo) { return combo.SelectedData(); }

std::string_view CRasterFileTypes::GetSelectedExtension(const ComboEntries& combo) const {
  return Extension(static_cast<int16_t>(GetSelectedData(combo)));
}

bool CRasterFileTypes::Browse(bool existingFile, std::string& path, int typeIndex) const {
  if (typeIndex < 0 || typeIndex >= kTypeCount) return false;
  platform::FileRequest request;
  request.fileName = path;
  request.defaultExtension = std::string(".") + kTypes[typeIndex].extension;
  request.filters.push_back({platform::LoadText(kTypes[typeIndex].comboText), {std::string("*.") + kTypes[typeIndex].extension}});
  (void)existingFile;  // the save dialog asks before replacing a file either way
  const std::optional<std::string> chosen = platform::UI().ChooseFileToSave(request);
  if (!chosen) return false;
  path = *chosen;
  return true;
}

bool CRasterFileTypes::BrowseFor(bool existingFile, std::string& path, std::string_view extension) const {
  return Browse(existingFile, path, FindExtension(extension));
}

std::string RasterColourText(int mode) {
  using namespace platform::text_id;
  switch (mode) {
    case 0: return platform::LoadText(kColoursBlackWhite);
    case 1: return platform::LoadText(kColoursGrey);
    case 2: return platform::LoadText(kColours256);
    default: return platform::LoadText(kColours16M);
  }
}

int RasterBitsPerPixel(int mode) {
  switch (mode) {
    case 0: return 1;
    case 1:
    case 2: return 8;
    default: return 24;
  }
}

RasterEstimate EstimateRaster(const CPrintAreaData& area) {
  int a = 0, b = 0, mx = 0, my = 0;
  area.GetMarginsDots(a, b, mx, my);
  RasterEstimate e;
  e.width = a + 2 * mx;
  e.height = b + 2 * my;
  e.bits = RasterBitsPerPixel(area.rasterColourMode);
  const double pixels = static_cast<double>(e.width) * e.height;
  e.bytes = e.bits == 1 ? pixels * 0.125 : e.bits == 8 ? pixels : pixels * 3;
  return e;
}

std::string FormatRasterEstimate(const RasterEstimate& e) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%i x %i pixels\n", e.width, e.height);
  std::string text(buffer);
  text.append(SizeText(e.bytes));
  return text;
}

double RasterDrawingBytes(const RasterEstimate& e) { return static_cast<double>(e.width) * e.height * 4; }

std::string RasterSizeRefusal(const RasterEstimate& e) {
  const double needed = std::max(e.bytes, RasterDrawingBytes(e));
  const bool empty = e.width <= 0 || e.height <= 0;
  if (!empty && needed <= kMostRasterBytes) return {};
  char pixels[64];
  std::snprintf(pixels, sizeof pixels, "%i x %i pixels", e.width, e.height);
  std::string text = platform::LoadText(platform::text_id::kRasterTooLarge);
  const std::string parts[] = {pixels, SizeText(needed), SizeText(kMostRasterBytes)};
  for (const std::string& part : parts) {
    const size_t at = text.find("%s");
    if (at == std::string::npos) break;
    text.replace(at, 2, part);
  }
  return text;
}

int16_t RasterResolutionFromText(std::string_view text) {
  const double value = platform::text::ParseDoublePrefix(platform::text::Trim(text));
  // Beyond any printer's; keeps the 16-bit field meaningful.
  constexpr double kMostResolution = 32767;
  if (!(value > kLeastResolution)) return kLeastResolution;
  return static_cast<int16_t>(std::min(std::trunc(value), kMostResolution));
}

std::string ReplaceExtension(const std::string& path, std::string_view extension) {
  std::filesystem::path p(path);
  std::string dotted = ".";
  dotted.append(extension);
  p.replace_extension(dotted);
  return p.generic_string();
}

bool WriteTiffFile(const std::string& path, int width, int height, int bits, std::span<const uint8_t> pixels,
                   size_t rowBytes, int dotsPerInch, std::string* error, std::span<const uint32_t> palette) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (width <= 0 || height <= 0 || (bits != 1 && bits != 8 && bits != 24)) return fail(platform::LoadText(platform::text_id::kRasterInvalidSize));
  const size_t needed = (static_cast<size_t>(width) * static_cast<size_t>(bits) + 7) / 8;
  if (rowBytes < needed || pixels.size() < rowBytes * static_cast<size_t>(height)) return fail(platform::LoadText(platform::text_id::kRasterShortPixels));
  // The image goes to a temporary file renamed over the target.
  const std::string temporary = path + ".temp";
  TIFF* tiff = TIFFOpen(temporary.c_str(), "w");
  if (!tiff) return fail(platform::LoadText(platform::text_id::kRasterCannotCreate));
  const uint16_t samples = bits == 24 ? 3 : 1;
  const bool indexed = bits == 8 && !palette.empty();
  constexpr size_t kPaletteSize = 256;
  bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width)) &&
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height)) &&
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples) &&
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(bits == 1 ? 1 : 8)) &&
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                         bits == 24 ? PHOTOMETRIC_RGB : indexed ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_MINISBLACK) &&
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, bits == 1 ? COMPRESSION_CCITTFAX4 : COMPRESSION_LZW) &&
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
            TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(dotsPerInch)) &&
            TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(dotsPerInch)) &&
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
  if (ok && indexed) {
    // 16-bit channels, as the format stores colour maps.
    std::vector<uint16_t> red(kPaletteSize), green(kPaletteSize), blue(kPaletteSize);
    for (size_t i = 0; i < kPaletteSize && i < palette.size(); ++i) {
      red[i] = static_cast<uint16_t>(((palette[i] >> 16) & 0xff) * 257);
      green[i] = static_cast<uint16_t>(((palette[i] >> 8) & 0xff) * 257);
      blue[i] = static_cast<uint16_t>((palette[i] & 0xff) * 257);
    }
    ok = TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
  }
  std::vector<uint8_t> row(needed);
  for (int y = 0; ok && y < height; ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y)), needed, row.begin());
    ok = TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) == 1;
  }
  if (ok) ok = TIFFWriteDirectory(tiff) == 1;
  TIFFClose(tiff);
  std::error_code ec;
  if (!ok) {
    std::filesystem::remove(temporary, ec);
    return fail(platform::LoadText(platform::text_id::kRasterWriteFailed));
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return fail(platform::FormatText(platform::text_id::kRasterCannotReplace, ec.message()));
  }
  return true;
}
