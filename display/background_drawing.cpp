#include "display/background_drawing.h"

#include <algorithm>
#include <cmath>

#include "display/collection_drawing.h"
#include "drawing/cad_drawing.h"

namespace display {

std::vector<PictureBlit> BackgroundBlits(int pixelWidth, int pixelHeight, const geometry::DeviceRect& d) {
  std::vector<PictureBlit> blits;
  if (pixelWidth <= 0 || pixelHeight <= 0) return blits;
  const int left = std::min(d.left, d.right), top = std::min(d.top, d.bottom);
  const int width = std::abs(d.right - d.left), height = std::abs(d.bottom - d.top);
  if (std::max(d.right, d.left) < kLargestSingleBlit && std::max(d.bottom, d.top) < kLargestSingleBlit) {
    blits.push_back({0, 0, pixelWidth, pixelHeight, left, top, width, height});
    return blits;
  }
  const int columns = std::max(1, width / kBandSize), rows = std::max(1, height / kBandSize);
  const double sw = static_cast<double>(pixelWidth) / columns, sh = static_cast<double>(pixelHeight) / rows;
  const double tw = static_cast<double>(width) / columns, th = static_cast<double>(height) / rows;
  const double rx = static_cast<double>(width) / pixelWidth, ry = static_cast<double>(height) / pixelHeight;
  auto frac = [](double v) { return v - std::trunc(v); };
  blits.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      PictureBlit b;
      b.sourceX = static_cast<int>(std::trunc(j * sw));
      b.sourceY = static_cast<int>(std::trunc(i * sh));
      b.left = left + static_cast<int>(std::trunc(j * tw - frac(j * sw) * rx + 0.5));
      b.top = top + static_cast<int>(std::trunc(i * th - frac(i * sh) * ry + 0.5));
      b.sourceWidth = static_cast<int>(std::trunc(sw + 1));
      b.sourceHeight = static_cast<int>(std::trunc(sh + 1));
      b.width = static_cast<int>(std::trunc(tw + rx));
      b.height = static_cast<int>(std::trunc(th + ry));
      blits.push_back(b);
    }
  }
  return blits;
}

void DrawBackground(CCadDrawing& drawing, CDrawingContext& dc, int greyLevel) {
  CBackgroundImage& bg = drawing.background;
  if (!bg.HasPicture() || !dc.painter || !dc.mapping) return;
  const auto picture = bg.FadedPicture(greyLevel);
  geometry::DeviceRect device;
  dc.mapping->ToDeviceRect(device, bg.placement.left, bg.placement.top, bg.placement.right, bg.placement.bottom);
  for (const PictureBlit& blit : BackgroundBlits(picture->Width(), picture->Height(), device))
    dc.GetPainter().StretchPicture(*picture, blit, true);
}

void DrawWithBackground(CCadDrawing& drawing, CDrawingContext& dc, int greyLevel) {
  DrawBackground(drawing, dc, greyLevel);
  if (CQvxCurves* collection = drawing.GetCollection()) DrawDrawing(*collection, dc);
}

}  // namespace display
