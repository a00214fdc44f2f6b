/*
 * Implements the Painter interface in memory, so that drawing code can run without a device and be
 * checked through public fields. Setters for font, alignment and transform keep the latest value,
 * and TextOut stores the relevant part of that state with each text. MoveTo, LineTo and TextOut
 * share one pen position, which lets text that follows the pen be placed as on a real device.
 * Calls with no field to record them do nothing.
 */
#pragma once
// A painter that draws nothing and records the texts it is asked to write
// (with fixed text extents), the rectangles it fills and the pictures it
// copies, for tests of layout and output.

#include <string>
#include <vector>

#include "display/painter.h"

namespace display::testing {

class RecordingPainter : public Painter {
 public:
  struct Output {
    std::string text;
    DevicePoint at;  // the pen position when the text follows it
    bool underline = false;
    bool followsPen = false;
    WorldTransform transform{1, 0, 0, 1, 0, 0};
  };

  void SetPen(PenStyle, int, ColorRef) override {}
  void SetBrush(ColorRef) override {}
  void SetNoBrush() override {}
  void SetBackground(ColorRef) override {}
  void MoveTo(int x, int y) override { position_ = {x, y}; }
  void LineTo(int x, int y) override {
    ++lines;
    position_ = {x, y};
  }
  DevicePoint CurrentPosition() const override { return position_; }
  // Counts one per call, however many points it has, and leaves the pen position alone, unlike
  // LineTo.
  void Polyline(std::span<const DevicePoint>) override { ++lines; }
  void PolyPolygon(std::span<const DevicePoint>, std::span<const int>) override {}
  void Ellipse(int, int, int, int) override {}
  void FillRect(int left, int top, int right, int bottom, ColorRef) override {
    fills.push_back({left, top, right, bottom});
  }
  void StretchPicture(const imaging::Image&, const PictureBlit& blit, bool, std::optional<ColorRef>) override {
    blits.push_back(blit);
  }
  void PatternInvertRect(int left, int top, int right, int bottom, ColorRef) override {
    inverts.push_back({left, top, right, bottom});
  }
  void SetPixel(int, int, ColorRef) override {}
  ColorRef GetPixel(int, int) const override { return 0xFFFFFFFF; }
  void FloodFill(int, int, ColorRef, ColorRef) override {}
  void DrawBitmap(const Bitmap&, int, int, ColorRef) override {}
  void Save() override {}
  void Restore() override {}
  void ClipToRect(int, int, int, int) override {}
  void ClipToPolyPolygon(std::span<const DevicePoint>, std::span<const int>) override {}
  bool SetWorldTransform(const WorldTransform& t) override {
    // The transform is noted with later texts but not applied to their positions.
    transform = t;
    return true;
  }
  int Width() const override { return width; }
  int Height() const override { return height; }

  bool SetFont(const FontSpec& f) override {
    font = f;
    // Counts calls, not differences: setting the same font twice adds two.
    ++fontChanges;
    return true;
  }
  const FontSpec& CurrentFont() const override { return font; }
  void SetTextAlign(TextHAlign h, TextVAlign v, bool updatePosition) override {
    hAlign = h;
    vAlign = v;
    followPen = updatePosition;
  }
  // Every character is charWidth wide.
  void TextOut(int x, int y, std::string_view text) override {
    // When text follows the pen, x and y are ignored. The start is taken before the pen moves:
    // from x = 10, "ABC" is recorded at 10 and leaves the pen at 10 + 3 * 7 = 31.
    const DevicePoint at = followPen ? position_ : DevicePoint{x, y};
    outputs.push_back({std::string(text), at, font.underline, followPen, transform});
    if (followPen) position_.x += charWidth * static_cast<int>(text.size());
  }
  TextExtent MeasureText(std::string_view text) const override {
    // Uses the same width rule as TextOut, so measured layout and pen movement agree. "ABC"
    // measures 21 by 14, with the height split into 11.2 and 2.8. size() counts bytes, so a
    // character of several bytes is several widths wide.
    return {static_cast<double>(charWidth) * static_cast<double>(text.size()), lineHeight, 0.8 * lineHeight,
            0.2 * lineHeight};
  }
  void RoundRect(int left, int top, int right, int bottom, int, int) override {
    roundRects.push_back({left, top, right, bottom});
  }

  FontSpec font;
  int fontChanges = 0;
  TextHAlign hAlign = TextHAlign::Left;
  TextVAlign vAlign = TextVAlign::Baseline;
  bool followPen = false;
  std::vector<Output> outputs;
  std::vector<std::vector<int>> roundRects;
  std::vector<std::vector<int>> fills, inverts;
  std::vector<PictureBlit> blits;
  int width = 1000, height = 1000;
  WorldTransform transform{1, 0, 0, 1, 0, 0};
  int lines = 0;
  int charWidth = 7;
  double lineHeight = 14.0;

 private:
  DevicePoint position_;
};

}  // namespace display::testing
