// Windows bitmaps have no library of their own on this system; the format
// is small enough to read and write here (uncompressed 1, 4, 8, 24 and 32
// bits, and 8-bit run-length data).

#include <algorithm>
#include <cstring>

#include "imaging/codecs.h"
#include "platform/byte_stream.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace imaging::detail {

namespace {

constexpr uint32_t kRle8 = 1;

// Fills the image from pairs of bytes. A first byte above zero repeats the second that many times;
// after a zero, the second is a code: 0 ends the line, 1 ends the picture, 2 moves the position,
// and a larger value announces that many literal bytes. So 3, 7, 0, 0 writes three pixels of 7 and
// goes to the next line. Returns false when the data ends early. Pixels that nothing reaches keep
// the 0 they were created with.
bool ReadRle8(platform::ByteReader& in, Image& image, bool bottomUp) {
  int x = 0, y = 0;
  const int w = image.Width(), h = image.Height();
  auto rowAt = [&](int line) { return image.Row(bottomUp ? h - 1 - line : line); };
  while (y < h) {
    uint8_t count = 0, value = 0;
    if (!in.ReadU8(count) || !in.ReadU8(value)) return false;
    if (count > 0) {
      // A run past the right edge is cut there and does not wrap; only a code changes the line.
      for (int i = 0; i < count && x < w; ++i) rowAt(y)[x++] = value;
      continue;
    }
    if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      uint8_t dx = 0, dy = 0;
      if (!in.ReadU8(dx) || !in.ReadU8(dy)) return false;
      // A move may leave the picture: past the last line the loop ends, and past the right edge
      // nothing is written until the line changes.
      x += dx;
      y += dy;
    } else {
      for (int i = 0; i < value; ++i) {
        uint8_t v = 0;
        // The byte is read before the position is tested, so clipped pixels are still consumed and
        // the codes stay in step.
        if (!in.ReadU8(v)) return false;
        if (x < w && y < h) rowAt(y)[x++] = v;
      }
      // Literal runs are padded to an even length: three bytes are followed by one filler.
      if (value & 1) in.Skip(1);
    }
  }
  return true;
}

}  // namespace

// Palettised files of 1, 4 or 8 bits all become 8-bit images with the file's palette; 24 and 32
// bits keep their depth. Sizes and counts taken from the header are tested before memory is
// reserved for them.
std::optional<Image> DecodeBmp(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options) {
  platform::ByteReader in(bytes);
  uint16_t magic = 0, planes = 0, bitCount = 0;
  uint32_t fileSize = 0, reserved = 0, offset = 0, headerSize = 0, compression = 0, imageSize = 0, used = 0,
           important = 0;
  int32_t width = 0, height = 0, xPels = 0, yPels = 0;
  // The reads run in file order and stop at the first field that is missing. The fields from
  // headerSize on take 40 bytes, so a smaller header cannot hold them.
  if (!in.ReadU16(magic) || !in.ReadU32(fileSize) || !in.ReadU32(reserved) || !in.ReadU32(offset) ||
      !in.ReadU32(headerSize) || headerSize < 40 || !in.ReadI32(width) || !in.ReadI32(height) || !in.ReadU16(planes) ||
      !in.ReadU16(bitCount) || !in.ReadU32(compression) || !in.ReadU32(imageSize) || !in.ReadI32(xPels) ||
      !in.ReadI32(yPels) || !in.ReadU32(used) || !in.ReadU32(important)) {
    SetError(error, platform::LoadText(platform::text_id::kBmpDamagedHeader));
    return std::nullopt;
  }
  const bool bottomUp = height > 0;
  // A negative height marks rows stored top down. It is widened before the sign changes, because
  // the negative of INT32_MIN does not fit in 32 bits.
  const int64_t h = bottomUp ? height : -static_cast<int64_t>(height);
  if (!CheckDeclaredSize(width, h, options, error)) return std::nullopt;
  const bool known = (compression == 0 && (bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 ||
                                           bitCount == 32)) ||
                     (compression == kRle8 && bitCount == 8) || (compression == 3 && bitCount == 32);
  if (!known) {
    SetError(error, platform::text::StrFormat(platform::LoadText(platform::text_id::kBmpUnsupported).c_str(), static_cast<int>(bitCount),
                                              static_cast<int>(compression)));
    return std::nullopt;
  }
  // The info header may be longer than the 40 bytes read, so the colour table is found from its
  // declared size.
  if (!in.Seek(14 + headerSize)) {
    SetError(error, platform::LoadText(platform::text_id::kBmpDamagedHeader));
    return std::nullopt;
  }
  std::vector<RgbQuad> palette;
  if (bitCount <= 8) {
    // Zero stands for the full table, 16 entries at 4 bits.
    const uint32_t colours = used ? used : (1u << bitCount);
    if (colours > 256 || !in.CheckCount(colours, 4)) {
      SetError(error, platform::LoadText(platform::text_id::kBmpDamagedColourTable));
      return std::nullopt;
    }
    palette.resize(colours);
    for (auto& q : palette)
      if (!in.ReadU8(q.blue) || !in.ReadU8(q.green) || !in.ReadU8(q.red) || !in.ReadU8(q.reserved)) return std::nullopt;
    for (auto& q : palette) q.reserved = 0;
  }
  const int bits = bitCount <= 8 ? 8 : static_cast<int>(bitCount);
  Image image(width, static_cast<int>(h), bits);
  if (!image.IsValid() || !in.Seek(offset)) {
    SetError(error, image.IsValid() ? platform::LoadText(platform::text_id::kBmpPixelsMissing) : platform::LoadText(platform::text_id::kPictureNoMemory));
    return std::nullopt;
  }
  if (bitCount <= 8) image.Palette() = palette;
  if (compression == kRle8) {
    if (!ReadRle8(in, image, bottomUp)) {
      SetError(error, platform::LoadText(platform::text_id::kBmpDamagedPixels));
      return std::nullopt;
    }
  } else {
    // Rows are padded to 32-bit words: 10 pixels of 24 bits are 240 bits, which round up to 8
    // words or 32 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    // One test covers all rows, so the ReadBytes calls in the loop have their data.
    if (!in.CheckCount(h, stride)) {
      SetError(error, platform::LoadText(platform::text_id::kBmpPixelsEndEarly));
      return std::nullopt;
    }
    std::vector<uint8_t> line(stride);
    for (int64_t row = 0; row < h; ++row) {
      in.ReadBytes(line.data(), stride);
      uint8_t* d = image.Row(static_cast<int>(bottomUp ? h - 1 - row : row));
      if (bitCount >= 24 || bitCount == 8) {
        std::memcpy(d, line.data(), std::min(stride, static_cast<size_t>(image.Stride())));
      } else {
        for (int x = 0; x < width; ++x) {
          const size_t bit = static_cast<size_t>(x) * bitCount;
          // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte
          // 1, shifted by 8 - 4 - 4 = 0 and masked with 15.
          d[x] = static_cast<uint8_t>((line[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1));
        }
      }
      // The fourth byte of a plain 32-bit pixel is not taken as opacity, so the pixel is made
      // opaque; with compression 3 the byte is kept.
      if (bitCount == 32 && compression == 0)
        for (int x = 0; x < width; ++x) d[4 * x + 3] = 255;
    }
  }
  // The file counts pixels per metre, and an inch is 0.0254 m: 3780 becomes 96.012 dpi.
  image.dpiX = KeptDpi(xPels * 0.0254);
  image.dpiY = KeptDpi(yPels * 0.0254);
  return image;
}

// Writes an uncompressed file. Image rows are already padded to 4 bytes as the format wants, so
// they go out unchanged.
bool EncodeBmp(const Image& image, std::vector<uint8_t>& out, std::string*) {
  const int bits = image.BitCount() == 32 ? 32 : image.BitCount() == 24 ? 24 : image.BitCount();
  const uint32_t colours = bits <= 8 ? static_cast<uint32_t>(image.Palette().size()) : 0;
  const uint32_t stride = static_cast<uint32_t>(image.Stride());
  // The pixels follow both headers and the palette: 14 + 40 + 4 * 256 = 1078 with 256 colours.
  const uint32_t offset = 14 + 40 + 4 * colours;
  platform::ByteWriter w;
  w.WriteU16(0x4d42);
  w.WriteU32(offset + stride * static_cast<uint32_t>(image.Height()));
  w.WriteU32(0);
  w.WriteU32(offset);
  w.WriteU32(40);
  w.WriteI32(image.Width());
  w.WriteI32(image.Height());
  w.WriteU16(1);
  w.WriteU16(static_cast<uint16_t>(bits));
  w.WriteU32(0);
  w.WriteU32(stride * static_cast<uint32_t>(image.Height()));
  // The half rounds to the nearest whole number: 96 dpi gives 3780.03 and so 3780, and no
  // resolution gives 0.5 and so 0.
  w.WriteI32(static_cast<int32_t>(KeptDpi(image.dpiX) / 0.0254 + 0.5));
  w.WriteI32(static_cast<int32_t>(KeptDpi(image.dpiY) / 0.0254 + 0.5));
  w.WriteU32(colours);
  w.WriteU32(0);
  for (const RgbQuad& q : image.Palette()) {
    if (bits > 8) break;
    w.WriteU8(q.blue);
    w.WriteU8(q.green);
    w.WriteU8(q.red);
    w.WriteU8(0);
  }
  // The height was written as positive, which means the bottom row comes first.
  for (int y = image.Height() - 1; y >= 0; --y) w.WriteBytes(image.Row(y), stride);
  out = w.Buffer();
  return true;
}

}  // namespace imaging::detail
