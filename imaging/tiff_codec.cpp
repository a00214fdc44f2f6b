/*
 * Decodes TIFF bytes to an Image and encodes an Image to TIFF, entirely in memory. Both directions
 * open the library over a TiffMemory on their own stack, whose callbacks move one shared position
 * through the input span or the output vector. A TiffMessageScope, set up before the file is
 * opened, collects the library's error text for the caller's message. Decoding keeps palette
 * indexes where it can and otherwise expands to 32 bits; encoding reverses this and hands over its
 * bytes only when every step succeeded.
 */
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "imaging/codecs.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace imaging::detail {

namespace {

// The TIFF library's client I/O over a buffer: read-only over the caller's
// bytes, or growing while writing.
struct TiffMemory {
  std::span<const uint8_t> input;
  // Not owned. A non-null pointer makes this a writer, and Size and Data then ignore input.
  std::vector<uint8_t>* output = nullptr;
  toff_t pos = 0;

  toff_t Size() const { return output ? output->size() : input.size(); }
  const uint8_t* Data() const { return output ? output->data() : input.data(); }
};

// Copies what is left when fewer bytes remain than asked for: at position 8 of 10 bytes, a request
// for 4 returns 2. At the end it returns 0.
tmsize_t TiffRead(thandle_t h, void* buffer, tmsize_t size) {
  auto* m = static_cast<TiffMemory*>(h);
  // The position test has to come before the subtraction below, because toff_t is unsigned and
  // would wrap to a huge count.
  if (size <= 0 || m->pos >= m->Size()) return 0;
  const auto n = static_cast<tmsize_t>(std::min<toff_t>(static_cast<toff_t>(size), m->Size() - m->pos));
  std::memcpy(buffer, m->Data() + m->pos, static_cast<size_t>(n));
  m->pos += static_cast<toff_t>(n);
  return n;
}

// Overwrites in place and grows only past the end, since the library goes back to fill in offsets
// it could not know earlier. With 100 bytes held, writing 8 at position 96 leaves 104.
tmsize_t TiffWrite(thandle_t h, void* buffer, tmsize_t size) {
  auto* m = static_cast<TiffMemory*>(h);
  if (!m->output || size < 0) return 0;
  const toff_t end = m->pos + static_cast<toff_t>(size);
  if (end > m->output->size()) m->output->resize(end);
  std::memcpy(m->output->data() + m->pos, buffer, static_cast<size_t>(size));
  m->pos = end;
  return size;
}

// Offsets are unsigned, so a backward seek arrives as a wrapped value and the addition wraps it
// back: base 100 plus the wrapped form of -4 gives 96.
toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
  auto* m = static_cast<TiffMemory*>(h);
  toff_t base = 0;
  if (whence == SEEK_CUR) base = m->pos;
  if (whence == SEEK_END) base = m->Size();
  const toff_t target = base + offset;
  // A reader may not seek past the data; a writer may (the gap is zeroed).
  if (!m->output && target > m->Size()) return static_cast<toff_t>(-1);
  if (m->output && target > m->output->size()) m->output->resize(target);
  m->pos = target;
  return m->pos;
}

// Nothing to release: the buffer belongs to the caller and stays usable after TIFFClose.
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return static_cast<TiffMemory*>(h)->Size(); }
// Returning 0 reports that no mapping is available, so the library goes through TiffRead and
// TiffSeek.
int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}

// Null outside a TiffMessageScope, in which case TiffErrorHandler drops the text. One pointer per
// thread keeps parallel calls from mixing their messages.
thread_local std::string* tiffMessage = nullptr;

// Text beyond 511 characters is cut off. Each report replaces the one before, so the caller sees
// the last error.
void TiffErrorHandler(const char* module, const char* format, va_list args) {
  if (!tiffMessage) return;
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  *tiffMessage = module ? std::string(module) + ": " + text : std::string(text);
}

void TiffWarningHandler(const char*, const char*, va_list) {}

// The library reports through process-wide handlers; they write into the
// message of the call running on this thread.
struct TiffMessageScope {
  explicit TiffMessageScope(std::string* message) {
    // A function-local static is initialised once even when several threads arrive together, so
    // the process-wide handlers are installed a single time.
    static const bool installed = [] {
      TIFFSetErrorHandler(TiffErrorHandler);
      TIFFSetWarningHandler(TiffWarningHandler);
      return true;
    }();
    (void)installed;
    tiffMessage = message;
  }
  // Clears the pointer while the string it refers to is still alive, because the scope is declared
  // after that string. Scopes do not nest: ending an inner one would silence the outer.
  ~TiffMessageScope() { tiffMessage = nullptr; }
};

// Returns dots per inch, with 0 meaning unknown: the tag is absent or has no absolute unit. A
// value of 100 per centimetre becomes 254.
double ResolutionDpi(TIFF* tif, ttag_t tag) {
  float value = 0;
  uint16_t unit = RESUNIT_INCH;
  if (!TIFFGetField(tif, tag, &value)) return 0.0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (unit == RESUNIT_CENTIMETER) return value * 2.54;
  if (unit == RESUNIT_NONE) return 0.0;
  return value;
}

// Palette and grey pictures of up to 8 bits in strips keep their indexes.
bool ReadIndexed(TIFF* tif, Image& image, uint16_t bits, uint16_t photometric) {
  const int width = image.Width();
  std::vector<uint8_t> line(static_cast<size_t>(TIFFScanlineSize(tif)));
  for (int y = 0; y < image.Height(); ++y) {
    // Rows are read strictly from top to bottom, as compressed strips can only be decoded in
    // sequence.
    if (TIFFReadScanline(tif, line.data(), static_cast<uint32_t>(y), 0) < 0) return false;
    uint8_t* row = image.Row(y);
    for (int x = 0; x < width; ++x) {
      const size_t bit = static_cast<size_t>(x) * bits;
      // Stops with a failure if the scanline the library reported is too short for the declared
      // width, instead of reading past the buffer.
      if (bit / 8 >= line.size()) return false;
      unsigned v = line[bit / 8];
      // Pixels are packed from the high bit down. With 4 bits and x = 3, bit is 12, so byte 1 is
      // shifted by 8 - 4 - 4 = 0 and masked with 15, giving its low half.
      if (bits < 8) v = (v >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      row[x] = static_cast<uint8_t>(v);
    }
  }
  const int colours = 1 << bits;
  if (photometric == PHOTOMETRIC_PALETTE) {
    // These will point into memory owned by the TIFF handle: they are not freed here and end with
    // TIFFClose. Entries have 16 bits, of which the high byte is kept.
    uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b)) return false;
    image.Palette().resize(static_cast<size_t>(colours));
    for (int i = 0; i < colours; ++i)
      image.Palette()[static_cast<size_t>(i)] = {static_cast<uint8_t>(b[i] >> 8), static_cast<uint8_t>(g[i] >> 8),
                                                 static_cast<uint8_t>(r[i] >> 8), 0};
  } else {
    image.Palette() = GreyPalette(colours);
    // Turning the palette round instead of the pixels leaves the stored indexes unchanged.
    if (photometric == PHOTOMETRIC_MINISWHITE) std::reverse(image.Palette().begin(), image.Palette().end());
  }
  return true;
}

}  // namespace

std::optional<Image> DecodeTiff(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options) {
  std::string message;
  TiffMessageScope scope(&message);
  TiffMemory memory{bytes, nullptr, 0};
  // The "m" switches off memory mapping. The handle keeps a pointer to memory, which must
  // therefore outlive it.
  TIFF* tif = TIFFClientOpen("picture", "rm", &memory, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
                             TiffUnmap);
  if (!tif) {
    SetError(error, platform::LoadText(platform::text_id::kTiffDamagedData) + (message.empty() ? std::string() : ": " + message));
    return std::nullopt;
  }
  uint32_t width = 0, height = 0;
  // TIFFGetField leaves its variable alone when a tag is absent, so these starting values are what
  // a sparse file gets.
  uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISWHITE, planar = PLANARCONFIG_CONTIG;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  std::optional<Image> result;
  // The size is only a claim by the file, so it is checked before anything is allocated from it.
  if (CheckDeclaredSize(width, height, options, error)) {
    // Tiled files cannot be read by scanline, and other depths or sample counts do not fit a
    // palette index; those take the RGBA path.
    const bool indexed = samples == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8) && !TIFFIsTiled(tif) &&
                         (photometric == PHOTOMETRIC_PALETTE || photometric == PHOTOMETRIC_MINISBLACK ||
                          photometric == PHOTOMETRIC_MINISWHITE);
    Image image(static_cast<int>(width), static_cast<int>(height), indexed ? 8 : 32);
    bool ok = image.IsValid();
    if (!ok) message = platform::LoadText(platform::text_id::kPictureNoMemory);
    if (ok && indexed) {
      ok = ReadIndexed(tif, image, bits, photometric);
      // Two colours stay a two-colour palette (what fading and black-and-white expect).
    } else if (ok) {
      // Holds a second full copy of the picture, 4 bytes per pixel. The cast makes the product a
      // size_t instead of a 32-bit value.
      std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
      ok = TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0) != 0;
      for (uint32_t y = 0; ok && y < height; ++y) {
        uint8_t* d = image.Row(static_cast<int>(y));
        for (uint32_t x = 0; x < width; ++x, d += 4) {
          const uint32_t p = raster[static_cast<size_t>(y) * width + x];
          d[0] = static_cast<uint8_t>(TIFFGetB(p));
          d[1] = static_cast<uint8_t>(TIFFGetG(p));
          d[2] = static_cast<uint8_t>(TIFFGetR(p));
          d[3] = static_cast<uint8_t>(TIFFGetA(p));
        }
      }
    }
    if (ok) {
      image.dpiX = KeptDpi(ResolutionDpi(tif, TIFFTAG_XRESOLUTION));
      image.dpiY = KeptDpi(ResolutionDpi(tif, TIFFTAG_YRESOLUTION));
      result = std::move(image);
    } else {
      SetError(error, platform::LoadText(platform::text_id::kTiffDamagedData) + (message.empty() ? std::string() : ": " + message));
    }
  }
  // The resolution tags and colour map are read through this handle, so it closes only after the
  // last use, on success and failure alike.
  TIFFClose(tif);
  return result;
}

bool EncodeTiff(const Image& image, std::vector<uint8_t>& out, std::string* error) {
  std::string message;
  TiffMessageScope scope(&message);
  std::vector<uint8_t> bytes;
  // Encoding goes to a local vector, so out keeps its old content if anything fails.
  TiffMemory memory{{}, &bytes, 0};
  TIFF* tif = TIFFClientOpen("picture", "w", &memory, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
                             TiffUnmap);
  if (!tif) {
    SetError(error, platform::FormatText(platform::text_id::kTiffWriterNotStarted, message));
    return false;
  }
  const int bits = image.BitCount();
  const bool indexed = bits <= 8;
  // Small palettes are written at the depth they need, so that a two-colour
  // picture reads back with two colours.
  const int paletteSize = image.PaletteSize();
  // Picks the smallest of three depths: 2 colours take 1 bit, 3 to 16 take 4, and 17 or more take
  // 8.
  const int outBits = !indexed ? bits : (bits == 1 || paletteSize <= 2) ? 1 : paletteSize <= 16 ? 4 : 8;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.Width()));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.Height()));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(indexed ? outBits : 8));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(indexed ? 1 : bits / 8));
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // The default strip size is computed from the width, depth and sample tags, so those must be set
  // first.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  std::vector<uint16_t> r, g, b;
  if (indexed) {
    // The library takes 2^depth entries from each array, whatever the palette holds. A 5-colour
    // palette at 4 bits fills 5 of 16 and leaves the rest black.
    const size_t colours = size_t{1} << outBits;
    r.assign(colours, 0);
    g.assign(colours, 0);
    b.assign(colours, 0);
    for (size_t i = 0; i < colours && i < image.Palette().size(); ++i) {
      // Multiplying by 257 spreads 0..255 over 0..65535 exactly, and the decoder's shift by 8
      // restores it: 18 becomes 4626, then 18 again.
      r[i] = static_cast<uint16_t>(image.Palette()[i].red * 257);
      g[i] = static_cast<uint16_t>(image.Palette()[i].green * 257);
      b[i] = static_cast<uint16_t>(image.Palette()[i].blue * 257);
    }
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
  } else {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    if (bits == 32) {
      const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
      TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
  }
  if (image.dpiX > 0 && image.dpiY > 0) {
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(image.dpiX));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(image.dpiY));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  }
  // Rows go out in red, green, blue order.
  std::vector<uint8_t> row(static_cast<size_t>(image.Stride()));
  bool ok = true;
  for (int y = 0; ok && y < image.Height(); ++y) {
    if (indexed && bits == 8 && outBits < 8) {
      // The packing below only sets bits, so the previous row must be cleared first.
      std::fill(row.begin(), row.end(), 0);
      const uint8_t* source = image.Row(y);
      const unsigned mask = (1u << outBits) - 1;
      for (int x = 0; x < image.Width(); ++x) {
        const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(outBits);
        // Mirrors the unpacking in ReadIndexed: at 1 bit, x = 10 lands in byte 1, shifted left by
        // 8 - 1 - 2 = 5.
        row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | ((source[x] & mask) << (8 - outBits - bit % 8)));
      }
    } else {
      std::memcpy(row.data(), image.Row(y), row.size());
    }
    if (!indexed) {
      const int step = bits / 8;
      // The swap works on the copied row, so the image itself is not changed. A fourth byte, the
      // alpha, stays in place.
      for (int x = 0; x < image.Width(); ++x) std::swap(row[static_cast<size_t>(x * step)], row[static_cast<size_t>(x * step + 2)]);
    }
    ok = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) >= 0;
  }
  // Written explicitly because TIFFClose returns no status, so a failure there would go unnoticed.
  ok = ok && TIFFWriteDirectory(tif) != 0;
  // Closing may still write through memory, so it has to happen before bytes is moved out.
  TIFFClose(tif);
  if (!ok) {
    SetError(error, platform::LoadText(platform::text_id::kTiffNotWritten) + (message.empty() ? std::string() : ": " + message));
    return false;
  }
  out = std::move(bytes);
  return true;
}

}  // namespace imaging::detail
