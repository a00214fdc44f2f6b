/*
 * Holds pictures as padded pixel rows and moves them between files and the codecs. LoadFile reads
 * the bytes and Decode picks the codec from the first of them; the file name only decides whether
 * camera raw decoding may be tried. On the way out, SaveFile passes the picture through Encode,
 * which goes by the type asked for. The helpers in detail limit what a header may declare, and the
 * Image constructor adds a byte limit of its own. A refusal there shows through IsValid, which has
 * to be tested before the rows are used.
 */
#include "imaging/image.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "imaging/codecs.h"
#include "imaging/raw_apart.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/string_table.h"

namespace imaging {

namespace detail {

// NaN fails both comparisons and so gives 0 as well.
double KeptDpi(double dpi) { return dpi >= 1.0 && dpi <= 100'000.0 ? dpi : 0.0; }

// The cap itself is still allowed: with maxPixels at 1,000,000, a picture of 1000 x 1000 passes
// and one of 1000 x 1001 is refused.
bool CheckDeclaredSize(int64_t width, int64_t height, const DecodeOptions& options, std::string* error) {
  if (width <= 0 || height <= 0) {
    SetError(error, platform::text::StrFormat(platform::LoadText(platform::text_id::kPictureNoSize).c_str(), static_cast<long long>(width),
                                              static_cast<long long>(height)));
    return false;
  }
  // Both factors fit in 32 bits here, so the product cannot overflow.
  if (width > INT32_MAX || height > INT32_MAX ||
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > options.maxPixels) {
    SetError(error, platform::text::StrFormat(platform::LoadText(platform::text_id::kPictureTooLarge).c_str(), static_cast<long long>(width),
                                              static_cast<long long>(height),
                                              static_cast<unsigned long long>(options.maxPixels)));
    return false;
  }
  return true;
}

bool IsSizeRefusal(const std::string& error) {
  // The refusal's words before its first number, in whatever language is loaded.
  const std::string text = platform::LoadText(platform::text_id::kPictureTooLarge);
  // Without a '%' the whole text is the lead. An empty lead would match every error, so it counts
  // as no match below.
  const std::string lead = text.substr(0, text.find('%'));
  return !lead.empty() && error.compare(0, lead.size(), lead) == 0;
}

void SetError(std::string* error, std::string text) {
  // A null pointer means the caller does not want the reason.
  if (error) *error = std::move(text);
}

std::vector<RgbQuad> GreyPalette(int n) {
  std::vector<RgbQuad> p(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Four steps give 0, 85, 170 and 255. A single step would divide by zero and is black instead.
    const auto v = static_cast<uint8_t>(n > 1 ? i * 255 / (n - 1) : 0);
    p[static_cast<size_t>(i)] = {v, v, v, 0};
  }
  return p;
}

}  // namespace detail

namespace {

// Pixel bytes past this are refused whatever the pixel cap says.
constexpr uint64_t kMaxPixelBytes = 1024ull * 1024 * 1024;

}  // namespace

// The fields are set only after every check has passed, so a refused size, depth or byte total
// leaves the picture invalid. Pixels start at 0, and depths up to 8 bits get a grey palette that
// the caller may replace.
Image::Image(int width, int height, int bitCount) {
  if (width <= 0 || height <= 0) return;
  if (bitCount != 1 && bitCount != 8 && bitCount != 24 && bitCount != 32) return;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits and take 16 bytes. In 64 bits the
  // byte total cannot overflow, even for the largest int width and height at 32 bits, and the
  // limit below also keeps the stride within an int.
  const uint64_t stride = ((static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount) + 31) / 32) * 4;
  if (stride * static_cast<uint64_t>(height) > kMaxPixelBytes) return;
  width_ = width;
  height_ = height;
  bitCount_ = bitCount;
  stride_ = static_cast<int>(stride);
  pixels_.assign(static_cast<size_t>(stride * static_cast<uint64_t>(height)), 0);
  if (bitCount <= 8) palette_ = detail::GreyPalette(1 << bitCount);
}

// Returns red in the lowest byte, then green, then blue. A position outside the picture gives 0,
// which a caller cannot tell from black.
uint32_t Image::PixelColour(int x, int y) const {
  if (!IsValid() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* row = Row(y);
  auto fromQuad = [](const RgbQuad& q) {
    return static_cast<uint32_t>(q.red) | (static_cast<uint32_t>(q.green) << 8) | (static_cast<uint32_t>(q.blue) << 16);
  };
  switch (bitCount_) {
    case 1: {
      // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it by 5.
      const size_t index = (row[x >> 3] >> (7 - (x & 7))) & 1u;
      return index < palette_.size() ? fromQuad(palette_[index]) : 0;
    }
    // The palette may be shorter than the pixel values reach, as with a bitmap that declares few
    // colours; such pixels read as black.
    case 8: return row[x] < palette_.size() ? fromQuad(palette_[row[x]]) : 0;
    case 24: {
      const uint8_t* p = row + 3 * static_cast<size_t>(x);
      // Pixels are stored blue first, so red is the third byte.
      return p[2] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[0]) << 16);
    }
    default: {
      const uint8_t* p = row + 4 * static_cast<size_t>(x);
      return p[2] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[0]) << 16);
    }
  }
}

Image Image::ToBgra() const {
  // A 32-bit picture is returned as a copy with its fourth byte untouched; other depths get 255
  // there.
  if (!IsValid() || bitCount_ == 32) return *this;
  Image out(width_, height_, 32);
  if (!out.IsValid()) return out;
  out.dpiX = dpiX;
  out.dpiY = dpiY;
  out.transparentColour = transparentColour;
  for (int y = 0; y < height_; ++y) {
    uint8_t* d = out.Row(y);
    for (int x = 0; x < width_; ++x, d += 4) {
      const uint32_t c = PixelColour(x, y);
      // PixelColour has red lowest and the row wants blue first, so the bytes go out in reverse
      // order.
      d[0] = static_cast<uint8_t>(c >> 16);
      d[1] = static_cast<uint8_t>(c >> 8);
      d[2] = static_cast<uint8_t>(c);
      d[3] = 255;
    }
  }
  return out;
}

// Dithers to one bit by Floyd-Steinberg error diffusion: each pixel becomes black or white, and
// the difference is spread over neighbours not yet visited. The result is built in a second image
// and moved in at the end, so a failure leaves this picture as it was.
bool Image::ConvertToBlackAndWhite() {
  if (!IsValid()) return false;
  Image out(width_, height_, 1);
  if (!out.IsValid()) return false;
  // Index 1 is white, and the new image starts with all bits 0, so only white pixels need a bit
  // set.
  out.palette_ = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  // Two rows of carried error, one pixel of margin on each side.
  std::vector<int> current(static_cast<size_t>(width_) + 2, 0), next(static_cast<size_t>(width_) + 2, 0);
  for (int y = 0; y < height_; ++y) {
    std::fill(next.begin(), next.end(), 0);
    uint8_t* d = out.Row(y);
    for (int x = 0; x < width_; ++x) {
      const uint32_t c = PixelColour(x, y);
      // The weights add up to 1000, so white stays exactly 255.
      const int grey = (299 * static_cast<int>(c & 0xff) + 587 * static_cast<int>((c >> 8) & 0xff) +
                        114 * static_cast<int>((c >> 16) & 0xff)) / 1000;
      // Errors are carried in sixteenths and divided only here, which loses less to rounding. A
      // grey of 100 with nothing carried turns black and leaves 100; its right neighbour receives
      // 700, which adds 43.
      const int value = grey + current[static_cast<size_t>(x) + 1] / 16;
      const int chosen = value >= 128 ? 255 : 0;
      if (chosen) d[x >> 3] = static_cast<uint8_t>(d[x >> 3] | (0x80 >> (x & 7)));
      const int e = value - chosen;
      // Cell x + 1 belongs to pixel x, so x + 2 is the right neighbour and next[x] the lower left
      // one. The margin cells take what falls off the edges and are not read.
      current[static_cast<size_t>(x) + 2] += 7 * e;
      next[static_cast<size_t>(x)] += 3 * e;
      next[static_cast<size_t>(x) + 1] += 5 * e;
      next[static_cast<size_t>(x) + 2] += e;
    }
    // The errors for the row below become the current ones; the old buffer is cleared at the top
    // of the loop.
    std::swap(current, next);
  }
  out.dpiX = dpiX;
  out.dpiY = dpiY;
  *this = std::move(out);
  return true;
}

// Goes by the extension alone, in either case of letters, and does not look at the file. The
// table's entries include the dot.
ImageType TypeFromPath(const std::string& path) {
  struct Entry {
    const char* extension;
    ImageType type;
  };
  static constexpr Entry kTypes[] = {
      {".bmp", ImageType::Bmp},      {".gif", ImageType::Gif},      {".jpg", ImageType::Jpeg},
      {".jpeg", ImageType::Jpeg},    {".png", ImageType::Png},      {".tif", ImageType::Tiff},
      {".tiff", ImageType::Tiff},    {".tga", ImageType::Tga},      {".pcx", ImageType::Pcx},
      {".jp2", ImageType::Jpeg2000}, {".j2k", ImageType::Jpeg2000}, {".jpc", ImageType::Jpeg2000},
      {".mng", ImageType::Mng},      {".jng", ImageType::Mng},      {".cr2", ImageType::Raw},
      {".nef", ImageType::Raw},      {".dng", ImageType::Raw},      {".arw", ImageType::Raw},
      {".orf", ImageType::Raw},      {".raf", ImageType::Raw},      {".rw2", ImageType::Raw},
      {".pef", ImageType::Raw},      {".crw", ImageType::Raw},      {".raw", ImageType::Raw}};
  const std::string extension = platform::paths::Extension(path);
  for (const auto& t : kTypes)
    if (platform::text::EqualsNoCase(extension, t.extension)) return t.type;
  return ImageType::Unknown;
}

ImageType SniffType(std::span<const uint8_t> b) {
  auto starts = [&](std::initializer_list<uint8_t> sig) {
    // The length is compared first, so input shorter than a signature does not match and empty
    // input ends as Unknown.
    return b.size() >= sig.size() && std::equal(sig.begin(), sig.end(), b.begin());
  };
  if (starts({0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a})) return ImageType::Png;
  if (starts({0xff, 0xd8, 0xff})) return ImageType::Jpeg;
  if (starts({'B', 'M'})) return ImageType::Bmp;
  if (starts({0x8a, 'M', 'N', 'G'}) || starts({0x8b, 'J', 'N', 'G'})) return ImageType::Mng;
  if (starts({0x00, 0x00, 0x00, 0x0c, 'j', 'P', ' ', ' '}) || starts({0xff, 0x4f, 0xff, 0x51}))
    return ImageType::Jpeg2000;
  if (starts({'G', 'I', 'F', '8'})) return ImageType::Gif;
  // Camera raw files are mostly TIFF containers; a plain TIFF reader handles
  // the ordinary ones and the raw decoder is asked for camera-raw files only.
  if (starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42})) return ImageType::Tiff;
  return ImageType::Unknown;
}

// The content wins over the name: a PNG called picture.bmp still goes to DecodePng.
std::optional<Image> Decode(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options) {
  using namespace detail;
  switch (SniffType(bytes)) {
    case ImageType::Png: return DecodePng(bytes, error, options);
    case ImageType::Jpeg: return DecodeJpeg(bytes, error, options);
    case ImageType::Bmp: return DecodeBmp(bytes, error, options);
    case ImageType::Mng: return DecodeMng(bytes, error, options);
    case ImageType::Jpeg2000: return DecodeJpeg2000(bytes, error, options);
    case ImageType::Tiff: {
      // The reason is kept apart because a raw attempt may still succeed. If that fails too, the
      // TIFF reason is the one reported.
      std::string tiffError;
      if (auto image = DecodeTiff(bytes, &tiffError, options)) return image;
      // A size refusal stands; a file named as camera raw may be one in a TIFF frame.
      if (!options.cameraRaw || IsSizeRefusal(tiffError)) {
        SetError(error, tiffError);
        return std::nullopt;
      }
      std::string rawError;
      if (auto image = DecodeRawApart(bytes, &rawError, options)) return image;
      SetError(error, tiffError);
      return std::nullopt;
    }
    case ImageType::Gif: SetError(error, platform::LoadText(platform::text_id::kGifNotSupported)); return std::nullopt;
    default:
      // Raw formats with no signature known here arrive at this point, and are tried only when the
      // caller has marked the bytes as camera raw.
      if (options.cameraRaw) return DecodeRawApart(bytes, error, options);
      SetError(error, platform::LoadText(platform::text_id::kPictureFormatUnknown));
      return std::nullopt;
  }
}

std::optional<Image> LoadFile(const std::string& path, std::string* error, const DecodeOptions& options) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!platform::ReadWholeFile(path, bytes, &reason)) {
    detail::SetError(error, "'" + path + "': " + reason);
    return std::nullopt;
  }
  DecodeOptions fromFile = options;
  // Whatever the caller put in cameraRaw is replaced by what the extension says.
  fromFile.cameraRaw = TypeFromPath(path) == ImageType::Raw;
  auto image = Decode(bytes, &reason, fromFile);
  // The caller's error is written only on failure, with the path in front of the codec's reason.
  if (!image) detail::SetError(error, "'" + path + "': " + reason);
  return image;
}

// Has to name the same types as the switch in Encode; a type listed here but not there would be
// promised and then refused.
bool CanEncode(ImageType type) {
  return type == ImageType::Png || type == ImageType::Jpeg || type == ImageType::Tiff || type == ImageType::Bmp;
}

bool Encode(const Image& image, ImageType type, std::vector<uint8_t>& out, std::string* error) {
  // EncodeBmp relies on this test, as it uses the size and rows without one of its own.
  if (!image.IsValid()) {
    detail::SetError(error, platform::LoadText(platform::text_id::kNoPictureToWrite));
    return false;
  }
  switch (type) {
    case ImageType::Png: return detail::EncodePng(image, out, error);
    case ImageType::Jpeg: return detail::EncodeJpeg(image, out, error);
    case ImageType::Tiff: return detail::EncodeTiff(image, out, error);
    case ImageType::Bmp: return detail::EncodeBmp(image, out, error);
    default:
      detail::SetError(error, platform::text::StrFormat(platform::LoadText(platform::text_id::kPictureTypeNotWritable).c_str(), static_cast<int>(type)));
      return false;
  }
}

bool SaveFile(const Image& image, const std::string& path, ImageType type, std::string* error) {
  std::vector<uint8_t> bytes;
  // Encoding finishes in memory before the write starts, so a picture that cannot be encoded
  // leaves an existing file at the path untouched.
  if (!Encode(image, type, bytes, error)) return false;
  return platform::WriteFileAtomically(path, bytes, error);
}

}  // namespace imaging
