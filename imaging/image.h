#pragma once
// Raster pictures and their file formats: PNG, JPEG, TIFF, BMP, JPEG 2000,
// MNG and camera raw files are decoded through their libraries into one
// in-memory picture; PNG, JPEG, TIFF and BMP can be encoded again. A
// picture's declared size is checked against a pixel cap before anything is
// decoded, so a damaged or hostile header cannot make us allocate for it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "styles/dib_section.h"

namespace imaging {

// The type codes of the imaging kit; the first ones are those of
// ImageTypeFromExtension (platform/file_utilities.h).
enum class ImageType : int {
  Unknown = 0,
  Bmp = 1,
  Gif = 2,
  Jpeg = 3,
  Png = 4,
  Tiff = 6,
  Tga = 7,
  Pcx = 8,
  Jpeg2000 = 11,
  Mng = 12,
  Raw = 13,
};

// The type of a file name's extension (case ignored); Unknown for others.
ImageType TypeFromPath(const std::string& path);
// The type the bytes' signature shows; Unknown when none matches.
ImageType SniffType(std::span<const uint8_t> bytes);

// Pictures larger than this are refused before decoding (about 100 million
// pixels, 400 MB at 32 bits).
inline constexpr uint64_t kDefaultMaxPixels = 100'000'000ull;

// Pixels in rows from the top, each row padded to 4 bytes. Depths: 1 (most
// significant bit first) and 8 index the palette; 24 is blue, green, red; 32
// is blue, green, red, alpha.
class Image {
 public:
  Image() = default;
  // An empty picture when the size or depth cannot be made.
  Image(int width, int height, int bitCount);

  bool IsValid() const { return width_ > 0 && height_ > 0 && !pixels_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bitCount_; }
  int Stride() const { return stride_; }
  uint8_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(stride_); }
  const uint8_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(stride_); }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

  // Empty for full-colour pictures.
  std::vector<RgbQuad>& Palette() { return palette_; }
  const std::vector<RgbQuad>& Palette() const { return palette_; }
  int PaletteSize() const { return static_cast<int>(palette_.size()); }

  // Dots per inch; 0 when the file gives none.
  double dpiX = 0.0, dpiY = 0.0;
  // The transparent colour (red in the low byte), when the picture has one.
  std::optional<uint32_t> transparentColour;

  // The colour of a pixel, red in the low byte (alpha left out).
  uint32_t PixelColour(int x, int y) const;
  // Floyd-Steinberg error diffusion to a two-colour palette (black, white).
  bool ConvertToBlackAndWhite();
  // A 32-bit copy (palette resolved); the same picture when already 32 bits.
  Image ToBgra() const;

 private:
  int width_ = 0, height_ = 0, bitCount_ = 0, stride_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<RgbQuad> palette_;
};

struct DecodeOptions {
  uint64_t maxPixels = kDefaultMaxPixels;
  // The bytes come from a file with a camera-raw extension: only then is the
  // raw decoder asked, never for a TIFF the TIFF reader refuses.
  bool cameraRaw = false;
};

// The picture, or nullopt with the reason in error (a damaged file, a
// refused size, an unknown format). The format is taken from the bytes;
// LoadFile sets cameraRaw from the file's extension.
std::optional<Image> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr,
                            const DecodeOptions& options = {});
std::optional<Image> LoadFile(const std::string& path, std::string* error = nullptr, const DecodeOptions& options = {});

// True for the types Encode can write.
bool CanEncode(ImageType type);
// The file bytes; false with the reason when the type cannot be written.
bool Encode(const Image& image, ImageType type, std::vector<uint8_t>& out, std::string* error = nullptr);
// Written through a temporary file renamed over the target.
bool SaveFile(const Image& image, const std::string& path, ImageType type, std::string* error = nullptr);

}  // namespace imaging
