#pragma once
// Drawing a CAD drawing's background picture under the drawing.

#include <vector>

#include "display/drawing_context.h"

class CCadDrawing;

namespace display {

// Device rectangles past this (right or bottom) are drawn in bands.
inline constexpr int kLargestSingleBlit = 32000;
// About the largest band, in device pixels.
inline constexpr int kBandSize = 1000;

// A device rectangle in double: a zoomed picture's sides may lie past the int range.
struct DeviceBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The copies that lay a picture of the pixel size over the device
// rectangle: one when the rectangle is small enough, else a grid of bands
// of about kBandSize device pixels, each starting at a whole source pixel
// and overlapping its neighbour by one, so that no gap shows between them.
// Only copies that meet the view are made.
std::vector<PictureBlit> BackgroundBlits(int pixelWidth, int pixelHeight, const DeviceBox& device,
                                         const geometry::DeviceRect& view);

// The picture at grey level (0 its own colours, 255 white) over the
// placement; nothing without a picture.
void DrawBackground(CCadDrawing& drawing, CDrawingContext& dc, int greyLevel);
// The background, then the drawing's entities.
void DrawWithBackground(CCadDrawing& drawing, CDrawingContext& dc, int greyLevel);

}  // namespace display
