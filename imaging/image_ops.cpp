/*
 * Cuts, mirrors, turns and shrinks 8-bit palette pictures, giving back a new picture and leaving
 * the source as it was. ToIndexed8 comes first, since the geometric edits return an empty picture
 * for other depths. They move palette indices without blending them, so a result can take over the
 * source's palette and resolution, which SameKind does. Rotate uses the two flips for a half turn
 * and WhiteIndex for the corners that a slanted turn uncovers.
 */
#include "imaging/image_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace imaging {

namespace {
// A size that cannot be made yields a picture that is not valid and has no rows to write to.
Image SameKind(const Image& like, int width, int height) {
  Image out(width, height, 8);
  if (out.IsValid()) out.Palette() = like.Palette();
  out.dpiX = like.dpiX;
  out.dpiY = like.dpiY;
  return out;
}
}  // namespace

int WhiteIndex(const Image& image) {
  int best = 0, bestDistance = 1 << 30;
  const auto& palette = image.Palette();
  for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
    const RgbQuad& q = palette[static_cast<size_t>(i)];
    const int d = (255 - q.red) * (255 - q.red) + (255 - q.green) * (255 - q.green) + (255 - q.blue) * (255 - q.blue);
    // Strictly less, so of two equally close entries the lower index wins. An empty palette gives
    // 0.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

Image ToIndexed8(const Image& image) {
  if (!image.IsValid() || image.BitCount() == 8) return image;
  const int w = image.Width(), h = image.Height();
  Image out(w, h, 8);
  if (!out.IsValid()) return out;
  if (image.BitCount() == 1) {
    out.Palette() = image.Palette();
    for (int y = 0; y < h; ++y) {
      const uint8_t* in = image.Row(y);
      uint8_t* o = out.Row(y);
      // The leftmost pixel is the top bit: x = 10 reads byte 1 shifted right by 5.
      for (int x = 0; x < w; ++x) o[x] = (in[x >> 3] >> (7 - (x & 7))) & 1;
    }
  } else {
    const int step = image.BitCount() / 8;
    for (int y = 0; y < h; ++y) {
      const uint8_t* in = image.Row(y);
      uint8_t* o = out.Row(y);
      // The weights add up to 1024, so the shift by 10 keeps white at 255; pure red gives 306 *
      // 255 >> 10 = 76. In 32-bit pictures the alpha byte is stepped over.
      for (int x = 0; x < w; ++x, in += step) o[x] = static_cast<uint8_t>((117 * in[0] + 601 * in[1] + 306 * in[2]) >> 10);
    }
  }
  out.dpiX = image.dpiX;
  out.dpiY = image.dpiY;
  return out;
}

Image Crop(const Image& image, int left, int top, int right, int bottom) {
  if (!image.IsValid() || image.BitCount() != 8) return {};
  // The corners may come in either order, but must be sorted before the clamping, which takes left
  // and top as the low ends.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image.Width() - 1);
  bottom = std::min(bottom, image.Height() - 1);
  // A rectangle wholly outside ends up crossed by the clamping: in a picture 100 wide, 120 to 150
  // becomes 120 to 99.
  if (left > right || top > bottom) return {};
  Image out = SameKind(image, right - left + 1, bottom - top + 1);
  if (!out.IsValid()) return out;
  for (int y = 0; y < out.Height(); ++y) std::memcpy(out.Row(y), image.Row(top + y) + left, static_cast<size_t>(out.Width()));
  return out;
}

Image FlipHorizontal(const Image& image) {
  if (!image.IsValid() || image.BitCount() != 8) return {};
  Image out = SameKind(image, image.Width(), image.Height());
  // Reverses Width bytes, not Stride, so the padding stays at the end of the row.
  for (int y = 0; y < image.Height(); ++y) std::reverse_copy(image.Row(y), image.Row(y) + image.Width(), out.Row(y));
  return out;
}

Image FlipVertical(const Image& image) {
  if (!image.IsValid() || image.BitCount() != 8) return {};
  Image out = SameKind(image, image.Width(), image.Height());
  for (int y = 0; y < image.Height(); ++y)
    std::memcpy(out.Row(y), image.Row(image.Height() - 1 - y), static_cast<size_t>(image.Width()));
  return out;
}

Image Rotate(const Image& image, double degrees) {
  if (!image.IsValid() || image.BitCount() != 8 || !std::isfinite(degrees)) return {};
  const int w = image.Width(), h = image.Height();
  double turn = std::fmod(degrees, 360.0);
  // fmod keeps the sign, so -90 is still -90 here and becomes 270.
  if (turn < 0) turn += 360.0;
  const double quarter = turn / 90.0;
  if (std::fabs(quarter - std::round(quarter)) < 1e-9) {
    // A turn just under 360 rounds to quarter 4, which the remainder brings back to 0.
    const int q = static_cast<int>(std::lround(quarter)) % 4;
    if (q == 0) return image;
    if (q == 2) return FlipVertical(FlipHorizontal(image));
    Image out = SameKind(image, h, w);
    if (!out.IsValid()) return out;
    for (int y = 0; y < h; ++y) {
      const uint8_t* in = image.Row(y);
      for (int x = 0; x < w; ++x) {
        // Clockwise: (x, y) goes to (h - 1 - y, x); counter-clockwise to (y, w - 1 - x).
        if (q == 1)
          out.Row(x)[h - 1 - y] = in[x];
        else
          out.Row(w - 1 - x)[y] = in[x];
      }
    }
    return out;
  }
  const double a = turn * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
  // The box around the turned picture, rounded up: 100 by 50 at 45 degrees needs 106.07 each way
  // and gets 107.
  const int ow = static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s)));
  const int oh = static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c)));
  Image out = SameKind(image, ow, oh);
  if (!out.IsValid()) return out;
  const uint8_t white = static_cast<uint8_t>(WhiteIndex(image));
  const double cx = w / 2.0, cy = h / 2.0, ocx = ow / 2.0, ocy = oh / 2.0;
  for (int y = 0; y < oh; ++y) {
    uint8_t* o = out.Row(y);
    // The added half makes pixel centres, not their corners, turn about the middle of the canvas.
    const double dy = y + 0.5 - ocy;
    for (int x = 0; x < ow; ++x) {
      const double dx = x + 0.5 - ocx;
      // The source of a clockwise turn in rows-down pixels: the inverse rotation.
      const double sx = c * dx + s * dy + cx, sy = -s * dx + c * dy + cy;
      // A plain cast would cut -0.3 to 0 and repeat the edge column outside the picture; floor
      // gives -1, which becomes white.
      const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
      o[x] = (ix >= 0 && iy >= 0 && ix < w && iy < h) ? image.Row(iy)[ix] : white;
    }
  }
  return out;
}

Image Halve(const Image& image) {
  if (!image.IsValid() || image.BitCount() != 8) return {};
  // Width 5 gives 2, taken from columns 0 and 2. Pixels are picked, not averaged, because the mean
  // of two palette indices need not be a colour between them.
  Image out = SameKind(image, std::max(1, image.Width() / 2), std::max(1, image.Height() / 2));
  if (!out.IsValid()) return out;
  for (int y = 0; y < out.Height(); ++y) {
    const uint8_t* in = image.Row(std::min(2 * y, image.Height() - 1));
    uint8_t* o = out.Row(y);
    for (int x = 0; x < out.Width(); ++x) o[x] = in[std::min(2 * x, image.Width() - 1)];
  }
  return out;
}

}  // namespace imaging
