/*
 * Develops camera raw bytes with LibRaw into a 32-bit Image: open, check the declared size,
 * unpack, process, then copy the result row by row. A failing step sets the error and returns
 * nothing.
 */
#include <libraw/libraw.h>

#include <memory>

#include "imaging/codecs.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace imaging::detail {

std::optional<Image> DecodeRaw(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options) {
  auto processor = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
  if (processor->open_buffer(const_cast<uint8_t*>(bytes.data()), bytes.size()) != LIBRAW_SUCCESS) {
    SetError(error, platform::LoadText(platform::text_id::kPictureFormatUnknown));
    return std::nullopt;
  }
  // The size is known from the header; nothing is unpacked before the check.
  if (!CheckDeclaredSize(processor->imgdata.sizes.width, processor->imgdata.sizes.height, options, error))
    return std::nullopt;
  int status = processor->unpack();
  // Runs only after a successful unpack, so status holds the first failure for the message.
  if (status == LIBRAW_SUCCESS) status = processor->dcraw_process();
  if (status != LIBRAW_SUCCESS) {
    SetError(error, platform::FormatText(platform::text_id::kRawDamagedData, std::string(libraw_strerror(status))));
    return std::nullopt;
  }
  int code = 0;
  // This block is LibRaw's own allocation and must go back through dcraw_clear_mem on each way
  // out.
  libraw_processed_image_t* processed = processor->dcraw_make_mem_image(&code);
  if (!processed || processed->type != LIBRAW_IMAGE_BITMAP || processed->bits != 8 ||
      (processed->colors != 3 && processed->colors != 1)) {
    if (processed) LibRaw::dcraw_clear_mem(processed);
    SetError(error, platform::LoadText(platform::text_id::kRawNotDeveloped));
    return std::nullopt;
  }
  Image image(processed->width, processed->height, 32);
  if (image.IsValid()) {
    const size_t step = processed->colors;
    for (int y = 0; y < image.Height(); ++y) {
      const uint8_t* s = processed->data + static_cast<size_t>(y) * processed->width * step;
      uint8_t* d = image.Row(y);
      for (int x = 0; x < image.Width(); ++x, s += step, d += 4) {
        // Three colours arrive as red, green, blue and are stored in reverse: step 3 reads s[2],
        // s[1], s[0]. With one colour step is 1, and all three reads take s[0].
        d[0] = s[step - 1];
        d[1] = s[step == 3 ? 1 : 0];
        d[2] = s[0];
        d[3] = 255;
      }
    }
  }
  // Freed before the validity check, so that both exits below release it.
  LibRaw::dcraw_clear_mem(processed);
  if (!image.IsValid()) {
    SetError(error, platform::LoadText(platform::text_id::kPictureNoMemory));
    return std::nullopt;
  }
  return image;
}

}  // namespace imaging::detail
