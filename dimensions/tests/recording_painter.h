/*
 * Stands in for a real drawing surface and keeps what it is given in public vectors that a test
 * can inspect afterwards. Moves and lines build up runs, fills take the brush current at that
 * moment, and pixels are kept with their colour; calls for pens, backgrounds, clipping, bitmaps
 * and rectangle fills leave no trace. Coordinates are stored as passed, since the world transform
 * is accepted but not applied.
 */
#pragma once
// A painter that records what is drawn: runs of lines (a move starts a
// run), filled polygons and ellipses with the brush they were filled with.

#include <vector>

#include "display/painter.h"

namespace dimensions::testing {

class RecordingPainter : public display::Painter {
 public:
  struct Fill {
    std::vector<display::DevicePoint> points;  // polygon corners, or the ellipse's box corners
    ColorRef brush = 0;
    bool ellipse = false;
  };

  bool SetWorldTransform(const WorldTransform&) override { return true; }
  void SetPen(display::PenStyle, int, ColorRef) override {}
  void SetBrush(ColorRef colour) override {
    brush_ = colour;
    hasBrush_ = true;
  }
  void SetNoBrush() override { hasBrush_ = false; }
  void SetBackground(ColorRef) override {}
  void MoveTo(int x, int y) override {
    // A move followed by two lines gives one run of three points; a move with no line after it
    // leaves a run of one point.
    runs.push_back({{x, y}});
    at_ = {x, y};
  }
  void LineTo(int x, int y) override {
    // A line drawn before any move still needs a start, so the run opens at the current position.
    if (runs.empty()) runs.push_back({at_});
    runs.back().push_back({x, y});
    at_ = {x, y};
  }
  display::DevicePoint CurrentPosition() const override { return at_; }
  void Polyline(std::span<const display::DevicePoint> points) override {
    // Adds a complete run of its own and leaves the current position where it was.
    runs.emplace_back(points.begin(), points.end());
  }
  void PolyPolygon(std::span<const display::DevicePoint> points, std::span<const int>) override {
    // The polygon sizes are dropped: the corners of several polygons end up in one fill, one after
    // another.
    fills.push_back({{points.begin(), points.end()}, hasBrush_ ? brush_ : kNoBrush, false});
  }
  void Ellipse(int left, int top, int right, int bottom) override {
    fills.push_back({{{left, top}, {right, bottom}}, hasBrush_ ? brush_ : kNoBrush, true});
  }
  void FillRect(int, int, int, int, ColorRef) override {}
  void SetPixel(int x, int y, ColorRef colour) override { pixels.push_back({{x, y}, colour}); }
  ColorRef GetPixel(int, int) const override { return 0xFFFFFFFF; }
  void FloodFill(int, int, ColorRef, ColorRef) override {}
  void DrawBitmap(const display::Bitmap&, int, int, ColorRef) override {}
  // Saves the brush state alone; the current position and the recordings are not rolled back by
  // Restore.
  void Save() override { saved_.push_back({brush_, hasBrush_}); }
  void Restore() override {
    // A Restore without a matching Save is ignored.
    if (saved_.empty()) return;
    brush_ = saved_.back().first;
    hasBrush_ = saved_.back().second;
    saved_.pop_back();
  }
  void ClipToRect(int, int, int, int) override {}
  void ClipToPolyPolygon(std::span<const display::DevicePoint>, std::span<const int>) override {}
  int Width() const override { return 1000; }
  int Height() const override { return 1000; }

  ColorRef CurrentBrush() const { return hasBrush_ ? brush_ : kNoBrush; }
  // Differs from every 24-bit colour, so a white brush, 0x00FFFFFF, is not mistaken for no brush.
  static constexpr ColorRef kNoBrush = 0xFFFFFFFF;

  std::vector<std::vector<display::DevicePoint>> runs;
  std::vector<Fill> fills;
  std::vector<std::pair<display::DevicePoint, ColorRef>> pixels;

 private:
  display::DevicePoint at_;
  ColorRef brush_ = 0;
  bool hasBrush_ = false;
  std::vector<std::pair<ColorRef, bool>> saved_;
};

}  // namespace dimensions::testing
