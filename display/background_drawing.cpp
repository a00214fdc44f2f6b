/*
 * Lays a drawing's background picture under its entities. DrawBackground maps the placement to
 * device coordinates in double, BackgroundBlits splits that rectangle into copies the painter can
 * take, and each copy is stretched from the same faded picture. DrawWithBackground fixes the
 * order, picture first and entities over it.
 */
#include "display/background_drawing.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "display/collection_drawing.h"
#include "drawing/cad_drawing.h"

namespace display {

namespace {
// Blit sides past this many device pixels from the origin are not handed to the painter.
constexpr double kLargestBlitDevice = 1 << 28;

// The negated comparison also rejects NaN, so values that pass can be cast to int.
bool FitsDevice(std::initializer_list<double> values) {
  for (double v : values)
    if (!(std::fabs(v) < kLargestBlitDevice)) return false;
  return true;
}
}  // namespace

std::vector<PictureBlit> BackgroundBlits(int pixelWidth, int pixelHeight, const DeviceBox& d,
                                         const geometry::DeviceRect& view) {
  std::vector<PictureBlit> blits;
  if (pixelWidth <= 0 || pixelHeight <= 0) return blits;
  // Sorting the sides accepts a box whose left and right or top and bottom are swapped, as a
  // negative scale produces; the picture is not mirrored.
  const double left = std::min(d.left, d.right), top = std::min(d.top, d.bottom);
  const double width = std::fabs(d.right - d.left), height = std::fabs(d.bottom - d.top);
  if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(left) || !std::isfinite(top)) return blits;
  if (left > view.right || top > view.bottom || left + width < view.left || top + height < view.top) return blits;
  // All four sides must lie within kLargestSingleBlit of the origin, so a small rectangle far out
  // still goes through the bands.
  if (FitsDevice({left, top}) && left + width < kLargestSingleBlit && top + height < kLargestSingleBlit &&
      left > -kLargestSingleBlit && top > -kLargestSingleBlit) {
    blits.push_back({0, 0, pixelWidth, pixelHeight, static_cast<int>(left), static_cast<int>(top),
                     static_cast<int>(width), static_cast<int>(height)});
    return blits;
  }
  // No band narrower than a source pixel: past that zoom more bands only repeat one pixel.
  const double columns = std::clamp(std::floor(width / kBandSize), 1.0, static_cast<double>(pixelWidth));
  const double rows = std::clamp(std::floor(height / kBandSize), 1.0, static_cast<double>(pixelHeight));
  // Example: 300 source pixels over 40000 device pixels give 40 columns, with sw = 7.5, tw = 1000
  // and rx = 133.33.
  const double sw = pixelWidth / columns, sh = pixelHeight / rows;
  const double tw = width / columns, th = height / rows;
  const double rx = width / pixelWidth, ry = height / pixelHeight;
  auto frac = [](double v) { return v - std::trunc(v); };
  // Only the bands that can meet the view; a band starts up to a source
  // pixel before its share and reaches one past it.
  auto range = [](double from, double to, double origin, double step, double reach, double count) {
    // One spare band on each side absorbs rounding, and the test inside the loop drops those that
    // miss. For the 40 columns above starting at 0 and a view from 0 to 1920, this gives bands 0
    // to 4.
    const double lo = std::max(0.0, std::floor((from - origin - reach) / step) - 1);
    const double hi = std::min(count - 1, std::ceil((to - origin + reach) / step) + 1);
    return std::pair{lo, hi};
  };
  const auto [jLo, jHi] = range(view.left, view.right, left, tw, rx, columns);
  const auto [iLo, iHi] = range(view.top, view.bottom, top, th, ry, rows);
  for (double i = iLo; i <= iHi; ++i) {
    for (double j = jLo; j <= jHi; ++j) {
      // A band whose share starts inside a source pixel is moved back to that pixel's edge. In the
      // example band 1 starts at source 7.5, so it copies from pixel 7 and is placed at 1000 - 0.5
      // * 133.33, rounded to 933.
      const double x = left + std::trunc(j * tw - frac(j * sw) * rx + 0.5);
      const double y = top + std::trunc(i * th - frac(i * sh) * ry + 0.5);
      const double w = std::trunc(tw + rx), h = std::trunc(th + ry);
      if (x > view.right || y > view.bottom || x + w < view.left || y + h < view.top) continue;
      // Skipping a band that is out of range keeps the casts below from overflowing.
      if (!FitsDevice({x, y, w, h, x + w, y + h})) continue;
      PictureBlit b;
      b.sourceX = static_cast<int>(std::trunc(j * sw));
      b.sourceY = static_cast<int>(std::trunc(i * sh));
      b.left = static_cast<int>(x);
      b.top = static_cast<int>(y);
      b.sourceWidth = static_cast<int>(std::trunc(sw + 1));
      b.sourceHeight = static_cast<int>(std::trunc(sh + 1));
      b.width = static_cast<int>(w);
      b.height = static_cast<int>(h);
      blits.push_back(b);
    }
  }
  return blits;
}

void DrawBackground(CCadDrawing& drawing, CDrawingContext& dc, int greyLevel) {
  CBackgroundImage& bg = drawing.background;
  if (!bg.HasPicture() || !dc.painter || !dc.mapping) return;
  const auto picture = bg.FadedPicture(greyLevel);
  const CViewMapping& m = *dc.mapping;
  // As ToDeviceRect rounds, without its clamping.
  auto x = [&](double v) { return std::trunc((v - m.originX) * m.scaleX + 0.49999); };
  auto y = [&](double v) { return std::trunc((v - m.originY) * m.scaleY + 0.49999); };
  const DeviceBox device{x(bg.placement.left), y(bg.placement.top), x(bg.placement.right), y(bg.placement.bottom)};
  // Without a clip rectangle the painter's whole surface is the view.
  const geometry::DeviceRect view =
      dc.clipRect ? *dc.clipRect : geometry::DeviceRect{0, 0, dc.GetPainter().Width(), dc.GetPainter().Height()};
  for (const PictureBlit& blit : BackgroundBlits(picture->Width(), picture->Height(), device, view))
    dc.GetPainter().StretchPicture(*picture, blit, true);
}

void DrawWithBackground(CCadDrawing& drawing, CDrawingContext& dc, int greyLevel) {
  DrawBackground(drawing, dc, greyLevel);
  // A drawing without a collection still shows its background.
  if (CQvxCurves* collection = drawing.GetCollection()) DrawDrawing(*collection, dc);
}

}  // namespace display
