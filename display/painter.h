#pragma once
// The surface the display subsystem paints on: a small device-context
// stand-in with a current pen, a current brush and a pen position. Device
// coordinates are pixels with y growing downwards. The Qt backend paints into
// an image, a widget or a printer; model code only sees this interface.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "geometry/matrix2d.h"
#include "styles/color_palette.h"

namespace display {

enum class PenStyle : int32_t { Solid = 0, Dotted = 2, Null = 5 };

struct DevicePoint {
  int x = 0;
  int y = 0;
  bool operator==(const DevicePoint&) const = default;
};

class Bitmap;

class Painter : public WorldTransformTarget {
 public:
  ~Painter() override = default;

  // A width of 0 is the thinnest line the device draws (one pixel).
  virtual void SetPen(PenStyle style, int width, ColorRef colour) = 0;
  virtual void SetBrush(ColorRef colour) = 0;
  virtual void SetNoBrush() = 0;
  virtual void SetBackground(ColorRef colour) = 0;

  // Lines include both end points, so that a zero-length line is one pixel.
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual DevicePoint CurrentPosition() const = 0;
  virtual void Polyline(std::span<const DevicePoint> points) = 0;
  // Filled with the brush by the odd-even rule (holes are further rings),
  // outlined with the pen.
  virtual void PolyPolygon(std::span<const DevicePoint> points, std::span<const int> ringSizes) = 0;
  // The ellipse inside the box; filled with the brush, outlined with the pen.
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  virtual void FillRect(int left, int top, int right, int bottom, ColorRef colour) = 0;
  // The colour laid over the rectangle with alpha 0 (nothing) to 255
  // (opaque); a device that cannot blend fills opaquely.
  virtual void BlendRect(int left, int top, int right, int bottom, ColorRef colour, int alpha) {
    if (alpha > 0) FillRect(left, top, right, bottom, colour);
  }
  virtual void SetPixel(int x, int y, ColorRef colour) = 0;
  // 0xFFFFFFFF outside the surface or where pixels cannot be read (printers).
  virtual ColorRef GetPixel(int x, int y) const = 0;
  // Fills the area around the seed up to pixels of the border colour.
  virtual void FloodFill(int x, int y, ColorRef border, ColorRef fill) = 0;
  // Copies a bitmap with its top-left corner at (x, y); pixels of the key
  // colour are left out.
  virtual void DrawBitmap(const Bitmap& bitmap, int x, int y, ColorRef keyColour) = 0;

  // Nested save and restore of the pen, brush, clip and transform.
  virtual void Save() = 0;
  virtual void Restore() = 0;
  virtual void ClipToRect(int left, int top, int right, int bottom) = 0;
  // Clips to rings by the odd-even rule, within the current clip.
  virtual void ClipToPolyPolygon(std::span<const DevicePoint> points, std::span<const int> ringSizes) = 0;
  void ResetWorldTransform() { SetWorldTransform(WorldTransform{1, 0, 0, 1, 0, 0}); }

  // Pixels of the whole surface (the "resolution" of a screen).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // True when pixels are copied plainly (not a printer, nor a raster mode
  // that mixes colours): flood fills need it.
  virtual bool PlainCopyMode() const { return true; }
};

// An off-screen picture with a painter of its own. The pixel bytes are in
// one fixed format: rows top-down, 3 bytes a pixel (blue, green, red), each
// row padded to a multiple of 4 bytes.
class Bitmap {
 public:
  virtual ~Bitmap() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual Painter& GetPainter() = 0;
  // Ends painting and returns the pixel bytes in the format above.
  virtual std::vector<uint8_t> PixelBytes() = 0;
};

// Model-side code that needs a picture (thumbnails, previews, stamps) asks
// the installed factory; the program installs the Qt one at start-up.
class BitmapFactory {
 public:
  virtual ~BitmapFactory() = default;
  // Null when a bitmap of that size cannot be made.
  virtual std::unique_ptr<Bitmap> Create(int width, int height) = 0;
};

// The installed factory, or null; installing returns the one before.
BitmapFactory* GetBitmapFactory();
BitmapFactory* SetBitmapFactory(BitmapFactory* factory);
// Null without a factory or when it refuses.
std::unique_ptr<Bitmap> CreateBitmap(int width, int height);

}  // namespace display
