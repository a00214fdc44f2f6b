#pragma once
// Edits of a picture for plan calibration, on 8-bit indexed pictures: any
// picture brought to 8 bits, cropped, flipped, rotated with white where the
// turn uncovers the canvas, and halved.

#include "imaging/image.h"

namespace imaging {

// 8 bits per pixel: 1-bit pictures keep their two colours, deeper ones
// become grey, (117 blue + 601 green + 306 red) / 1024. An 8-bit picture is
// returned as it is.
Image ToIndexed8(const Image& image);
// The rectangle from (left, top) to (right, bottom), both corners included,
// cut to the picture; empty when nothing is left.
Image Crop(const Image& image, int left, int top, int right, int bottom);
Image FlipHorizontal(const Image& image);
Image FlipVertical(const Image& image);
// Clockwise by degrees; quarter turns are exact, other angles sample the
// nearest pixel and grow the canvas to hold the turned picture. 8-bit only.
Image Rotate(const Image& image, double degrees);
// Half the width and height (at least 1), every second pixel. 8-bit only.
Image Halve(const Image& image);
// The palette index closest to white.
int WhiteIndex(const Image& image);

}  // namespace imaging
