/*
 * Reads and writes JPEG pictures in memory through libjpeg. The library reports a fatal error by
 * calling error_exit, which here jumps back into Guarded, and Guarded then returns false.
 * DecodeJpeg and EncodeJpeg therefore keep the picture, the row buffer and the library's struct in
 * their own frames, outside the jump, and let DecodeInto and EncodeInto work on them. The struct
 * is destroyed after success and failure alike.
 */
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "imaging/codecs.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace imaging::detail {

namespace {

// manager must stay the first member: JpegErrorExit casts the library's pointer to it back to the
// whole JpegError.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
};

// libjpeg does not expect this callback to return, so it saves the message and jumps.
void JpegErrorExit(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->jump, 1);
}

// Drops warnings and trace messages, which libjpeg would otherwise write to stderr.
void JpegSilence(j_common_ptr, int) {}

// Runs work under the error jump; false when it jumped.
template <class Work>
bool Guarded(JpegError& e, Work&& work) {
  // setjmp gives 0 at first and 1 after the jump. work has to run inside this function, since the
  // jump is valid only while this frame is alive.
  if (setjmp(e.jump) != 0) return false;
  return work();
}

struct JpegDecodeWork {
  Image image;
};

bool DecodeInto(jpeg_decompress_struct& cinfo, JpegDecodeWork& work, std::string* error,
                const DecodeOptions& options) {
  jpeg_read_header(&cinfo, TRUE);
  // The size is known after the header, and checked before jpeg_start_decompress and the picture
  // allocate for it.
  if (!CheckDeclaredSize(cinfo.image_width, cinfo.image_height, options, error)) return false;
  const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
  // JCS_EXT_BGR makes the library deliver Image's own byte order, so rows need no swapping. It
  // must be chosen before decompression starts.
  cinfo.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  work.image = Image(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), grey ? 8 : 24);
  if (!work.image.IsValid()) {
    SetError(error, platform::LoadText(platform::text_id::kPictureNoMemory));
    return false;
  }
  if (grey) work.image.Palette() = GreyPalette(256);
  // Unit 1 is dots per inch and 2 dots per centimetre: 118 becomes 299.72. Other units carry no
  // resolution, and the dpi stays 0.
  if (cinfo.density_unit == 1) {
    work.image.dpiX = KeptDpi(cinfo.X_density);
    work.image.dpiY = KeptDpi(cinfo.Y_density);
  } else if (cinfo.density_unit == 2) {
    work.image.dpiX = KeptDpi(cinfo.X_density * 2.54);
    work.image.dpiY = KeptDpi(cinfo.Y_density * 2.54);
  }
  // jpeg_read_scanlines advances output_scanline itself, and that ends the loop.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = work.image.Row(static_cast<int>(cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

std::optional<Image> DecodeJpeg(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options) {
  jpeg_decompress_struct cinfo{};
  JpegError jerr;
  cinfo.err = jpeg_std_error(&jerr.manager);
  jerr.manager.error_exit = JpegErrorExit;
  jerr.manager.emit_message = JpegSilence;
  JpegDecodeWork work;
  std::string reason;
  bool ok = false;
  jpeg_create_decompress(&cinfo);
  ok = Guarded(jerr, [&] {
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    return DecodeInto(cinfo, work, &reason, options);
  });
  // A reason set by DecodeInto, such as a refused size, is kept; an empty one means the library
  // jumped.
  if (!ok && reason.empty()) reason = platform::FormatText(platform::text_id::kJpegDamagedData, std::string(jerr.message));
  jpeg_destroy_decompress(&cinfo);
  if (!ok) {
    SetError(error, reason);
    return std::nullopt;
  }
  return std::move(work.image);
}

namespace {

// row belongs to the caller's frame because a jump out of EncodeInto would skip its destructor
// there.
struct JpegEncodeWork {
  Image converted;
  std::vector<uint8_t> row;
};

void EncodeInto(jpeg_compress_struct& cinfo, const Image& image, JpegEncodeWork& work) {
  // Palette pictures are written in full colour (or grey when the palette is grey).
  bool grey = image.BitCount() <= 8;
  // One entry with unequal channels is enough to switch to full colour.
  if (grey)
    for (const RgbQuad& q : image.Palette())
      if (q.red != q.green || q.green != q.blue) grey = false;
  cinfo.image_width = static_cast<JDIMENSION>(image.Width());
  cinfo.image_height = static_cast<JDIMENSION>(image.Height());
  cinfo.input_components = grey ? 1 : 3;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
  // The defaults depend on in_color_space, so that is set first. They also reset the quality and
  // density, so those follow.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  if (KeptDpi(image.dpiX) > 0 && KeptDpi(image.dpiY) > 0) {
    // The field holds 16 bits: fine resolutions go in dots per centimetre.
    const bool perInch = std::max(image.dpiX, image.dpiY) < 65535.0;
    // At 70000 dpi the field gets 70000 / 2.54, rounded to 27559 per centimetre.
    const double factor = perInch ? 1.0 : 1.0 / 2.54;
    cinfo.density_unit = perInch ? 1 : 2;
    cinfo.X_density = static_cast<UINT16>(image.dpiX * factor + 0.5);
    cinfo.Y_density = static_cast<UINT16>(image.dpiY * factor + 0.5);
  }
  jpeg_start_compress(&cinfo, TRUE);
  work.row.resize(static_cast<size_t>(image.Width()) * 3);
  for (int y = 0; y < image.Height(); ++y) {
    if (image.BitCount() == 24) {
      // A 24-bit row is already in the right order; copying three bytes per pixel leaves its
      // padding out.
      std::memcpy(work.row.data(), image.Row(y), work.row.size());
    } else {
      for (int x = 0; x < image.Width(); ++x) {
        // PixelColour resolves the palette and puts red in the low byte: 0x112233 is written as
        // blue 11, green 22, red 33. For grey the three are equal, so the low byte will do.
        const uint32_t c = image.PixelColour(x, y);
        if (grey) {
          work.row[static_cast<size_t>(x)] = static_cast<uint8_t>(c);
        } else {
          work.row[3 * static_cast<size_t>(x)] = static_cast<uint8_t>(c >> 16);
          work.row[3 * static_cast<size_t>(x) + 1] = static_cast<uint8_t>(c >> 8);
          work.row[3 * static_cast<size_t>(x) + 2] = static_cast<uint8_t>(c);
        }
      }
    }
    JSAMPROW row = work.row.data();
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Flushes the last data and sets the caller's buffer and size to their final values.
  jpeg_finish_compress(&cinfo);
}

}  // namespace

bool EncodeJpeg(const Image& image, std::vector<uint8_t>& out, std::string* error) {
  jpeg_compress_struct cinfo{};
  JpegError jerr;
  cinfo.err = jpeg_std_error(&jerr.manager);
  jerr.manager.error_exit = JpegErrorExit;
  jerr.manager.emit_message = JpegSilence;
  // With a null buffer jpeg_mem_dest allocates one with malloc, which is why it is released with
  // free and not delete.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  JpegEncodeWork work;
  bool ok = false;
  jpeg_create_compress(&cinfo);
  ok = Guarded(jerr, [&] {
    jpeg_mem_dest(&cinfo, &buffer, &size);
    EncodeInto(cinfo, image, work);
    return true;
  });
  jpeg_destroy_compress(&cinfo);
  // out is replaced only on success; after a failure it keeps what it held.
  if (ok) out.assign(buffer, buffer + size);
  std::free(buffer);
  if (!ok) SetError(error, platform::FormatText(platform::text_id::kJpegNotWritten, std::string(jerr.message)));
  return ok;
}

}  // namespace imaging::detail
