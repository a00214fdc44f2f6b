#pragma once
// Off-screen bitmaps for double-buffered painting, at the depth of the
// device they will be drawn on.

#include <QImage>

class QPaintDevice;

// A bitmap of width by height at bitsPerPixel (1, 4, 8, 16, 24 or 32; 4 bits
// use the 16 standard VGA colours, 8 bits a halftone palette); a null image
// when it cannot be made. In a namespace: the drawing model's own
// CreateDibSection (styles/dib_section.h) has the same parameters.
namespace controls {
QImage CreateDibSection(int width, int height, int bitsPerPixel);
}  // namespace controls

// Replaces bitmap by a new one of width by height at the device's depth;
// on failure bitmap is left empty.
bool CreateBitmapForDC(QImage& bitmap, const QPaintDevice& device, int width, int height);
