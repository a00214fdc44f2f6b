#pragma once
// The painter over a QPainter: into a QImage, onto a widget or a printer.
// Antialiasing stays off so that a pixel drawn is a pixel set.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <memory>
#include <vector>

#include "display/painter.h"

namespace display::qt {

// A QImage over the picture's own pixels (no copy: it lives as long as the
// picture does and must not be written to).
QImage WrapPicture(const imaging::Image& picture);

class QtPainter : public Painter {
 public:
  // The painter must stay active while this object is used. image, when
  // given, is the surface being painted (pixel reads and flood fills need it).
  QtPainter(QPainter& painter, QImage* image, bool printer = false);

  void SetPen(PenStyle style, int width, ColorRef colour) override;
  void SetBrush(ColorRef colour) override;
  void SetNoBrush() override;
  void SetBackground(ColorRef colour) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  DevicePoint CurrentPosition() const override { return position_; }
  void Polyline(std::span<const DevicePoint> points) override;
  void LineChain(std::span<const DevicePoint> points) override;
  void Segments(std::span<const DevicePoint> ends) override;
  void PolyPolygon(std::span<const DevicePoint> points, std::span<const int> ringSizes) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom, ColorRef colour) override;
  void BlendRect(int left, int top, int right, int bottom, ColorRef colour, int alpha) override;
  void SetPixel(int x, int y, ColorRef colour) override;
  ColorRef GetPixel(int x, int y) const override;
  void FloodFill(int x, int y, ColorRef border, ColorRef fill) override;
  void DrawBitmap(const Bitmap& bitmap, int x, int y, ColorRef keyColour) override;
  void StretchPicture(const imaging::Image& picture, const PictureBlit& blit, bool smooth,
                      std::optional<ColorRef> key) override;
  void PatternInvertRect(int left, int top, int right, int bottom, ColorRef colour) override;
  void Save() override { painter_.save(); }
  void Restore() override { painter_.restore(); }
  void ClipToRect(int left, int top, int right, int bottom) override;
  void ClipToPolyPolygon(std::span<const DevicePoint> points, std::span<const int> ringSizes) override;
  bool SetWorldTransform(const WorldTransform& t) override;
  bool SetFont(const FontSpec& font) override;
  const FontSpec& CurrentFont() const override { return fontSpec_; }
  void SetTextColour(ColorRef colour) override { textColour_ = colour; }
  void SetTextAlign(TextHAlign h, TextVAlign v, bool updatePosition) override;
  void SetCharacterSpacing(int pixels) override;
  void TextOut(int x, int y, std::string_view text) override;
  TextExtent MeasureText(std::string_view text) const override;
  void BeginTextPath() override;
  void EndTextPath() override { pathOpen_ = false; }
  void StrokeTextPath(int width, ColorRef colour) override;
  void StrokeTextPathOpen(bool mirrored, ColorRef colour) override;
  void FillTextPathChecker(int left, int top, int right, int bottom, ColorRef colour) override;
  void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) override;
  int Width() const override;
  int Height() const override;
  bool PlainCopyMode() const override { return image_ != nullptr && !printer_; }
  bool FillsSolidAreas() const override { return true; }
  std::unique_ptr<MarkLayer> CreateMarkLayer() override;
  bool DrawMarkLayer(const MarkLayer& layer) override;

  QPainter& Raw() { return painter_; }

 private:
  QPainter& painter_;
  QImage* image_;
  bool printer_;
  DevicePoint position_;
  QPen pen_;
  QFont font_;
  FontSpec fontSpec_;
  ColorRef textColour_ = 0;
  TextHAlign textH_ = TextHAlign::Left;
  TextVAlign textV_ = TextVAlign::Baseline;
  bool textUpdatesPosition_ = false;
  bool pathOpen_ = false;
  QPainterPath path_;  // device pixels
  std::vector<QLine> lines_;  // reused by LineChain and Segments
  ColorRef background_ = 0xFFFFFF;
};

// A layer drawn in ARGB and kept, once finished, as the runs of equal
// opaque pixels of each row.
class QtMarkLayer : public MarkLayer {
 public:
  QtMarkLayer(int width, int height);
  ~QtMarkLayer() override;
  Painter& GetPainter() override { return *painter_; }
  bool Finish() override;

  struct Run {
    int y, x, length;
    QRgb colour;
  };
  // Lone pixels (most of a dotted line's) by colour, as offsets y * width + x.
  struct Dots {
    QRgb colour;
    std::vector<uint32_t> offsets;
  };
  int width, height;
  bool opaque = false;
  std::vector<Run> runs;
  std::vector<Dots> dots;

 private:
  QImage image_;
  std::unique_ptr<QPainter> qpainter_;
  std::unique_ptr<QtPainter> painter_;
};

// The Qt font of a font description: pixel-sized, not antialiased so that
// a pixel drawn is a pixel set (ink tests read them).
QFont ToQFont(const FontSpec& spec);

// A 24-bit image with its own painter.
class QtBitmap : public Bitmap {
 public:
  QtBitmap(int width, int height);
  ~QtBitmap() override;
  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  Painter& GetPainter() override;
  std::vector<uint8_t> PixelBytes() override;
  // Ends painting and gives the picture.
  const QImage& Image();
  // The picture with the key colour transparent; kept for the stamps that follow.
  const QImage& Keyed(ColorRef keyColour);

 private:
  QImage image_;
  QImage keyed_;
  ColorRef keyedColour_ = 0;
  std::unique_ptr<QPainter> qpainter_;
  std::unique_ptr<QtPainter> painter_;
};

class QtBitmapFactory : public BitmapFactory {
 public:
  std::unique_ptr<Bitmap> Create(int width, int height) override;
};

// The Qt bitmap factory, for the display services (start-up and test mains).
BitmapFactory* QtBitmaps();

}  // namespace display::qt
