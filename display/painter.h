#pragma once
// The surface the display subsystem paints on: a small device-context
// stand-in with a current pen, a current brush and a pen position. Device
// coordinates are pixels with y growing downwards. The Qt backend paints into
// an image, a widget or a printer; model code only sees this interface.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/matrix2d.h"
#include "imaging/image.h"
#include "styles/color_palette.h"

namespace display {

enum class PenStyle : int32_t { Solid = 0, Dotted = 2, Null = 5 };

struct DevicePoint {
  int x = 0;
  int y = 0;
  bool operator==(const DevicePoint&) const = default;
};

// Device points past this from the origin lie far outside any view; a point
// clamped to the int range is past it, so markers there are culled before
// any offset is added.
inline constexpr int kLargestMarkerDevice = 1 << 28;
inline bool NearView(const DevicePoint& p) {
  return p.x > -kLargestMarkerDevice && p.x < kLargestMarkerDevice && p.y > -kLargestMarkerDevice &&
         p.y < kLargestMarkerDevice;
}

class Bitmap;

// Source pixels and target device rectangle of one picture copy.
struct PictureBlit {
  int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const PictureBlit&) const = default;
};

// A text font: height is the character height in pixels (the em without
// internal leading); weight 0 is the face's default, 900 heavy.
struct FontSpec {
  std::string face;
  int height = 0;
  int weight = 0;
  bool italic = false;
  bool underline = false;
  bool operator==(const FontSpec&) const = default;
};

// Extent of a text in the selected font, pixels; ascent and descent are the
// font's, whatever the text.
struct TextExtent {
  double width = 0.0;
  double height = 0.0;
  double ascent = 0.0;
  double descent = 0.0;
};

enum class TextHAlign : uint8_t { Left, Centre, Right };
enum class TextVAlign : uint8_t { Top, Baseline, Bottom };

class Painter;

// Opaque marks drawn once into a layer of a surface's size and laid over
// later paints of that surface: the same pixels as drawing them there, at
// the cost of copying the pixels set.
class MarkLayer {
 public:
  virtual ~MarkLayer() = default;
  // What draws into the layer until Finish.
  virtual Painter& GetPainter() = 0;
  // Ends drawing; false when a pixel is not opaque (the layer cannot stand
  // for the drawing, which must then be done as it is).
  virtual bool Finish() = 0;
};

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
  // MoveTo the first point, then LineTo each further one, in one call: the
  // same pixels as those calls (Polyline joins its pieces differently).
  virtual void LineChain(std::span<const DevicePoint> points) {
    if (points.empty()) return;
    MoveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) LineTo(points[i].x, points[i].y);
  }
  // Separate lines, ends[0] to ends[1], ends[2] to ends[3] and so on, in
  // one call: the same pixels as MoveTo and LineTo for each pair; the pen
  // position ends at the last end. An odd last point is left out.
  virtual void Segments(std::span<const DevicePoint> ends) {
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
      MoveTo(ends[i].x, ends[i].y);
      LineTo(ends[i + 1].x, ends[i + 1].y);
    }
  }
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
  // Copies the source rectangle of a picture stretched into the target
  // rectangle (through the world transform); smooth averages the pixels a
  // shrink drops. With a key, pixels of that colour leave the device as it
  // was. Surfaces without pictures draw none.
  virtual void StretchPicture(const imaging::Image& picture, const PictureBlit& blit, bool smooth,
                              std::optional<ColorRef> key = std::nullopt) {
    (void)picture, (void)blit, (void)smooth, (void)key;
  }
  // The selection mark of boxes: the rectangle's pixels exclusive-ored with
  // a checkerboard of the colour.
  virtual void PatternInvertRect(int left, int top, int right, int bottom, ColorRef colour) {
    BlendRect(left, top, right, bottom, colour, 128);
  }

  // Nested save and restore of the pen, brush, clip and transform.
  virtual void Save() = 0;
  virtual void Restore() = 0;
  virtual void ClipToRect(int left, int top, int right, int bottom) = 0;
  // Clips to rings by the odd-even rule, within the current clip.
  virtual void ClipToPolyPolygon(std::span<const DevicePoint> points, std::span<const int> ringSizes) = 0;
  void ResetWorldTransform() { SetWorldTransform(WorldTransform{1, 0, 0, 1, 0, 0}); }

  // Texts, in UTF-8. Surfaces without texts draw none.
  virtual bool SetFont(const FontSpec& font) {
    (void)font;
    return false;
  }
  virtual const FontSpec& CurrentFont() const {
    static const FontSpec none;
    return none;
  }
  virtual void SetTextColour(ColorRef colour) { (void)colour; }
  // With updatePosition the text starts at the pen position, which then
  // moves past it; the anchor given to TextOut is ignored.
  virtual void SetTextAlign(TextHAlign h, TextVAlign v, bool updatePosition) { (void)h, (void)v, (void)updatePosition; }
  virtual void SetCharacterSpacing(int pixels) { (void)pixels; }
  virtual void TextOut(int x, int y, std::string_view text) { (void)x, (void)y, (void)text; }
  virtual TextExtent MeasureText(std::string_view text) const {
    (void)text;
    return {};
  }
  // Text paths: from BeginTextPath to EndTextPath TextOut draws nothing and
  // gathers the outlines of its glyphs (in device pixels) instead.
  virtual void BeginTextPath() {}
  virtual void EndTextPath() {}
  // The gathered outlines drawn as lines of the width in the colour.
  virtual void StrokeTextPath(int width, ColorRef colour) { (void)width, (void)colour; }
  // Single-stroke glyphs: a figure of three points, or one whose turning
  // (positive area, y down) differs from mirrored, is drawn without its
  // closing line.
  virtual void StrokeTextPathOpen(bool mirrored, ColorRef colour) { (void)mirrored, (void)colour; }
  // The rectangle, inside the gathered outlines only, filled with an 8 x 8
  // checker (rows 0xAA and 0x55): set bits in the colour, the others in the
  // background colour.
  virtual void FillTextPathChecker(int left, int top, int right, int bottom, ColorRef colour) {
    (void)left, (void)top, (void)right, (void)bottom, (void)colour;
  }
  // A rectangle with corners rounded by ellipses of the given size; filled
  // with the brush, outlined with the pen.
  virtual void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    (void)left, (void)top, (void)right, (void)bottom, (void)ellipseWidth, (void)ellipseHeight;
  }

  // A layer of this surface's size in its device pixels, or null where
  // layers cannot stand for drawing (printers, world transforms).
  virtual std::unique_ptr<MarkLayer> CreateMarkLayer() { return nullptr; }
  // Lays a finished layer of this surface over it (within its clip); false,
  // drawing nothing, when the layer does not fit the surface as it is now.
  virtual bool DrawMarkLayer(const MarkLayer& layer) {
    (void)layer;
    return false;
  }

  // Pixels of the whole surface (the "resolution" of a screen).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // True when pixels are copied plainly (not a printer, nor a raster mode
  // that mixes colours): flood fills need it.
  virtual bool PlainCopyMode() const { return true; }
  // True when a clipped rectangle fill shows as a solid area, as on a
  // printer; false in raster modes that mix colours.
  virtual bool FillsSolidAreas() const { return PlainCopyMode(); }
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

// The factory of the installed services (display/display_services.h), or null.
BitmapFactory* GetBitmapFactory();
// Null without a factory or when it refuses.
std::unique_ptr<Bitmap> CreateBitmap(int width, int height);

}  // namespace display
