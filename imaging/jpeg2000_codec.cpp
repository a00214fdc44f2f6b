/*
 * Decodes a JPEG 2000 picture from memory with openjpeg, into 8-bit grey or 32-bit colour. The
 * library pulls its bytes through the read, skip and seek callbacks, which share one position in
 * J2kSource. DecodeJpeg2000 reads the header, checks the declared size, and only then decodes and
 * scales the samples to bytes. Once codec and stream exist, a failure sets a reason and falls
 * through to the cleanup at the end, where the library's first message is added to it.
 */
#include <openjpeg.h>

#include <algorithm>
#include <cstring>

#include "imaging/codecs.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace imaging::detail {

namespace {

// pos stays between 0 and bytes.size(): the callbacks shorten or refuse a move that would leave
// that range.
struct J2kSource {
  std::span<const uint8_t> bytes;
  OPJ_UINT64 pos = 0;
};

OPJ_SIZE_T J2kRead(void* buffer, OPJ_SIZE_T size, void* user) {
  auto* s = static_cast<J2kSource*>(user);
  // This value, -1 cast to an unsigned size, is how openjpeg is told that the stream has ended.
  if (s->pos >= s->bytes.size()) return static_cast<OPJ_SIZE_T>(-1);
  const OPJ_SIZE_T n = std::min<OPJ_SIZE_T>(size, s->bytes.size() - s->pos);
  std::memcpy(buffer, s->bytes.data() + s->pos, n);
  s->pos += n;
  return n;
}

OPJ_OFF_T J2kSkip(OPJ_OFF_T n, void* user) {
  auto* s = static_cast<J2kSource*>(user);
  // n may be negative, so the sum is signed and checked at both ends. Landing exactly on the end
  // is allowed.
  const auto target = static_cast<int64_t>(s->pos) + n;
  if (target < 0 || static_cast<uint64_t>(target) > s->bytes.size()) return -1;
  s->pos = static_cast<OPJ_UINT64>(target);
  return n;
}

OPJ_BOOL J2kSeek(OPJ_OFF_T n, void* user) {
  auto* s = static_cast<J2kSource*>(user);
  if (n < 0 || static_cast<uint64_t>(n) > s->bytes.size()) return OPJ_FALSE;
  s->pos = static_cast<OPJ_UINT64>(n);
  return OPJ_TRUE;
}

// Only the first error is kept; later ones are dropped.
void J2kMessage(const char* text, void* user) {
  if (auto* message = static_cast<std::string*>(user); message && message->empty()) *message = text;
}

// Brings a sample to 0..255. Signed samples are first raised by half their range, so at 8 bits
// -128 becomes 0. At 12 bits 4095 >> 4 gives 255; at 4 bits 7 * 255 / 15 gives 119.
uint8_t Sample(const opj_image_comp_t& c, size_t i) {
  int v = c.data[i] + (c.sgnd ? 1 << (c.prec - 1) : 0);
  if (c.prec > 8) v >>= (c.prec - 8);
  if (c.prec < 8 && c.prec > 0) v = v * 255 / ((1 << c.prec) - 1);
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

std::optional<Image> DecodeJpeg2000(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options) {
  // ff 4f opens a bare codestream; other input goes to the reader for the JP2 container.
  const bool codestream = bytes.size() >= 4 && bytes[0] == 0xff && bytes[1] == 0x4f;
  opj_codec_t* codec = opj_create_decompress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
  opj_stream_t* stream = opj_stream_default_create(OPJ_TRUE);
  if (!codec || !stream) {
    if (codec) opj_destroy_codec(codec);
    if (stream) opj_stream_destroy(stream);
    SetError(error, platform::LoadText(platform::text_id::kJpeg2000ReaderNotStarted));
    return std::nullopt;
  }
  std::string message;
  opj_set_error_handler(codec, J2kMessage, &message);
  J2kSource source{bytes, 0};
  // No free function is passed, because source is a local that outlives the stream.
  opj_stream_set_user_data(stream, &source, nullptr);
  opj_stream_set_user_data_length(stream, bytes.size());
  opj_stream_set_read_function(stream, J2kRead);
  opj_stream_set_skip_function(stream, J2kSkip);
  opj_stream_set_seek_function(stream, J2kSeek);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  opj_image_t* raw = nullptr;
  std::optional<Image> result;
  std::string reason;
  if (!opj_setup_decoder(codec, &parameters) || !opj_read_header(stream, codec, &raw) || !raw) {
    reason = platform::LoadText(platform::text_id::kJpeg2000DamagedHeader);
  } else if (CheckDeclaredSize(static_cast<int64_t>(raw->x1) - raw->x0, static_cast<int64_t>(raw->y1) - raw->y0,
                               options, &reason)) {
    // Reached only when the declared size passed the cap, so a refused header costs no decoding.
    // On refusal the check was given reason to fill in.
    if (!opj_decode(codec, stream, raw) || !opj_end_decompress(codec, stream)) {
      reason = platform::LoadText(platform::text_id::kJpeg2000DamagedData);
    } else if (raw->numcomps == 0) {
      reason = platform::LoadText(platform::text_id::kJpeg2000NoComponents);
    } else {
      const opj_image_comp_t& c0 = raw->comps[0];
      bool sameSize = true;
      // One index addresses the components alike below, so they must all have data and the size of
      // the first.
      for (OPJ_UINT32 i = 0; i < raw->numcomps; ++i)
        if (raw->comps[i].w != c0.w || raw->comps[i].h != c0.h || !raw->comps[i].data) sameSize = false;
      // With one or two components the picture is grey, taken from the first; a second is ignored.
      const bool colour = raw->numcomps >= 3;
      Image image(static_cast<int>(c0.w), static_cast<int>(c0.h), colour ? 32 : 8);
      if (!sameSize || !image.IsValid()) {
        reason = sameSize ? platform::LoadText(platform::text_id::kPictureNoMemory) : platform::LoadText(platform::text_id::kJpeg2000Subsampled);
      } else {
        if (!colour) image.Palette() = GreyPalette(256);
        for (int y = 0; y < image.Height(); ++y) {
          uint8_t* d = image.Row(y);
          for (int x = 0; x < image.Width(); ++x) {
            const size_t i = static_cast<size_t>(y) * c0.w + static_cast<size_t>(x);
            if (!colour) {
              d[x] = Sample(c0, i);
              continue;
            }
            // Components are taken as red, green, blue, while Image stores blue first. Without a
            // fourth one the pixel is opaque.
            d[4 * x] = Sample(raw->comps[2], i);
            d[4 * x + 1] = Sample(raw->comps[1], i);
            d[4 * x + 2] = Sample(raw->comps[0], i);
            d[4 * x + 3] = raw->numcomps >= 4 ? Sample(raw->comps[3], i) : 255;
          }
        }
        result = std::move(image);
      }
    }
  }
  // raw is still null when the header gave no picture; codec and stream were tested at the top.
  if (raw) opj_image_destroy(raw);
  opj_stream_destroy(stream);
  opj_destroy_codec(codec);
  if (!result) SetError(error, reason + (message.empty() ? std::string() : ": " + message));
  return result;
}

}  // namespace imaging::detail
