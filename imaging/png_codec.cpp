/*
 * Turns PNG bytes in memory into an Image and back through libpng. DecodePng and EncodePng each
 * create the library's struct, run the real work inside Guarded, destroy the struct whether or not
 * that worked, and then report any error. The input position, output vector, error text and work
 * structs live in the frames of these two functions, because libpng holds pointers to some of them
 * and a jump out of it skips the destructors of the frames it leaves.
 */
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "imaging/codecs.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace imaging::detail {

namespace {

struct PngReadSource {
  std::span<const uint8_t> bytes;
  size_t pos = 0;
};

// Keeps a copy of libpng's message, so that it can still go into the error text after the
// library's struct is destroyed.
struct PngErrorState {
  std::string message;
};

// libpng does not allow its error handler to return, so this one stores the message and jumps to
// the setjmp in Guarded, which then returns false.
void PngError(png_structp png, png_const_charp message) {
  if (auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png))) state->message = message;
  png_longjmp(png, 1);
}

// Warnings are dropped: a file that causes nothing worse still decodes.
void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, png_size_t size) {
  auto* source = static_cast<PngReadSource*>(png_get_io_ptr(png));
  // pos never passes the end, so the subtraction cannot wrap: with 100 bytes and pos 96, a request
  // for 8 exceeds the 4 left and fails before the copy.
  if (size > source->bytes.size() - source->pos) {
    // png_error jumps away: the text must outlive this frame.
    static thread_local std::string endsEarly;
    endsEarly = platform::LoadText(platform::text_id::kPngDataEndsEarly);
    png_error(png, endsEarly.c_str());
  }
  std::memcpy(out, source->bytes.data() + source->pos, size);
  source->pos += size;
}

void PngWrite(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void PngFlush(png_structp) {}

// Runs work under the library's error jump; false when it jumped. Nothing
// of the caller's lives between the setjmp and the jump.
template <class Work>
bool Guarded(png_structp png, Work&& work) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  return work();
}

// Everything that must survive a longjmp lives outside the function that
// calls setjmp.
struct PngDecodeWork {
  Image image;
  std::vector<png_bytep> rows;
};

bool DecodeInto(png_structp png, png_infop info, PngDecodeWork& work, std::string* error,
                const DecodeOptions& options) {
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
  if (!CheckDeclaredSize(width, height, options, error)) return false;

  // Transparency needs an alpha channel, so palette and grey pictures with a tRNS chunk take the
  // 32-bit path below.
  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  bool indexed = false;
  if (depth == 16) png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE && !hasTrns) {
    indexed = true;
    if (depth < 8) png_set_packing(png);
  } else if (colourType == PNG_COLOR_TYPE_GRAY && !hasTrns) {
    indexed = true;
    // Unlike packing, this also scales the values: 2-bit grey 1 becomes 85 and 3 becomes 255,
    // which fits the 256-step grey palette set below.
    if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  } else {
    // Together these give blue, green, red, alpha for the remaining types; the filler adds 0xff
    // only where a pixel has no alpha of its own.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  // The transforms must be requested before this call, which fixes the row layout. The image's 8
  // or 32 bits per pixel must match it, since libpng writes whole rows straight into the image.
  png_read_update_info(png, info);

  work.image = Image(static_cast<int>(width), static_cast<int>(height), indexed ? 8 : 32);
  if (!work.image.IsValid()) {
    SetError(error, platform::LoadText(platform::text_id::kPictureNoMemory));
    return false;
  }
  if (colourType == PNG_COLOR_TYPE_PALETTE && indexed) {
    png_colorp palette = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &palette, &count);
    work.image.Palette().resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
      work.image.Palette()[static_cast<size_t>(i)] = {palette[i].blue, palette[i].green, palette[i].red, 0};
  } else if (indexed) {
    // Grey below 8 bits is expanded to 8-bit values.
    work.image.Palette() = GreyPalette(256);
  }
  png_uint_32 resX = 0, resY = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER) {
    // pHYs counts pixels per metre and an inch is 0.0254 m: 11811 gives 299.9994 dpi.
    work.image.dpiX = KeptDpi(resX * 0.0254);
    work.image.dpiY = KeptDpi(resY * 0.0254);
  }
  work.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) work.rows[y] = work.image.Row(static_cast<int>(y));
  png_read_image(png, work.rows.data());
  // Reads on to the end chunk, so a file cut off after its pixels is refused too.
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<Image> DecodePng(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options) {
  PngErrorState state;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, PngError, PngWarning);
  if (!png) {
    SetError(error, platform::LoadText(platform::text_id::kPngReaderNotStarted));
    return std::nullopt;
  }
  png_infop info = png_create_info_struct(png);
  PngReadSource source{bytes, 0};
  PngDecodeWork work;
  bool ok = false;
  std::string reason;
  if (info) {
    png_set_read_fn(png, &source, PngRead);
    ok = Guarded(png, [&] { return DecodeInto(png, info, work, &reason, options); });
    // reason is already set when DecodeInto refused the picture itself; libpng's message is used
    // only when it is empty.
    if (!ok && reason.empty()) reason = platform::FormatText(platform::text_id::kPngDamagedDataBecause, state.message);
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!ok) {
    SetError(error, reason.empty() ? platform::LoadText(platform::text_id::kPngDamagedData) : reason);
    return std::nullopt;
  }
  return std::move(work.image);
}

namespace {

struct PngEncodeWork {
  Image converted;
  std::vector<png_color> palette;
};

void EncodeInto(png_structp png, png_infop info, const Image& source, PngEncodeWork& work,
                std::vector<uint8_t>& out) {
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  const Image* image = &source;
  int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  int depth = 8;
  if (source.BitCount() == 1 || source.BitCount() == 8) {
    colourType = PNG_COLOR_TYPE_PALETTE;
    depth = source.BitCount();
    for (const RgbQuad& q : source.Palette()) work.palette.push_back({q.red, q.green, q.blue});
    // A palette PNG needs at least one entry, so an empty palette becomes a single black.
    if (work.palette.empty()) work.palette.push_back({0, 0, 0});
  } else if (source.BitCount() == 24) {
    colourType = PNG_COLOR_TYPE_RGB;
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(image->Width()), static_cast<png_uint_32>(image->Height()), depth,
               colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colourType == PNG_COLOR_TYPE_PALETTE)
    png_set_PLTE(png, info, work.palette.data(), static_cast<int>(std::min<size_t>(work.palette.size(), 256)));
  // Written only when both values are kept. 300 dpi gives 11811.02 per metre, and adding 0.5
  // before the cast rounds it to 11811.
  if (KeptDpi(source.dpiX) > 0 && KeptDpi(source.dpiY) > 0)
    png_set_pHYs(png, info, static_cast<png_uint_32>(source.dpiX / 0.0254 + 0.5),
                 static_cast<png_uint_32>(source.dpiY / 0.0254 + 0.5), PNG_RESOLUTION_METER);
  png_write_info(png, info);
  if (colourType != PNG_COLOR_TYPE_PALETTE) png_set_bgr(png);
  for (int y = 0; y < image->Height(); ++y) png_write_row(png, const_cast<png_bytep>(image->Row(y)));
  png_write_end(png, info);
}

}  // namespace

bool EncodePng(const Image& image, std::vector<uint8_t>& out, std::string* error) {
  PngErrorState state;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, PngError, PngWarning);
  if (!png) {
    SetError(error, platform::LoadText(platform::text_id::kPngWriterNotStarted));
    return false;
  }
  png_infop info = png_create_info_struct(png);
  PngEncodeWork work;
  std::vector<uint8_t> bytes;
  bool ok = false;
  if (info) {
    ok = Guarded(png, [&] {
      EncodeInto(png, info, image, work, bytes);
      return true;
    });
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!ok) {
    SetError(error, platform::FormatText(platform::text_id::kPngNotWritten, state.message));
    return false;
  }
  // out is replaced only on success; after a failure the caller's vector is as it was.
  out = std::move(bytes);
  return true;
}

}  // namespace imaging::detail
