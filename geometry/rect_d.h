#pragma once
// Axis-aligned rectangle of model coordinates (y up) and the world-to-device
// mapping of a 2D canvas (device y down).

#include "geometry/point2d.h"

namespace platform {
class ByteWriter;
class ByteReader;
}  // namespace platform

struct CRectD {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;

  void Set(double x0, double y0, double x1, double y1);
  void Set(const CPoint2D& a, const CPoint2D& b) { Set(a.x, a.y, b.x, b.y); }
  bool SetIntersection(double left1, double top1, double right1, double bottom1, double left2, double top2,
                       double right2, double bottom2);
  bool Intersects(double l, double t, double r, double b) const;
  // In line, as a drawing's extents join every entity's: std::min and
  // std::max of each side, written out.
  void SetUnion(double left1, double top1, double right1, double bottom1, double left2, double top2, double right2,
                double bottom2) {
    left = left2 < left1 ? left2 : left1;
    right = right1 < right2 ? right2 : right1;
    top = top1 < top2 ? top2 : top1;
    bottom = bottom2 < bottom1 ? bottom2 : bottom1;
  }
  bool ContainsPoint(double x, double y) const;
  bool ContainsRect(double l, double t, double r, double b) const;
  double Width() const { return right - left; }
  double Height() const { return top - bottom; }
  // Every side within 1e-5 of zero (|v| < 1e-5, which NaN fails).
  bool IsNull() const {
    return left < 1e-5 && left > -1e-5 && top < 1e-5 && top > -1e-5 && right < 1e-5 && right > -1e-5 &&
           bottom < 1e-5 && bottom > -1e-5;
  }
  bool IsEmpty() const;
  void SetNull() { left = top = right = bottom = 0.0; }
  void InflatePercent(double p);
  void Inflate(double dx, double dy);
  void Offset(double dx, double dy);
  CPoint2D Center() const;

  // Stored as left, right, bottom, top (32 bytes).
  bool Save(platform::ByteWriter& file) const;
  // Leaves the rectangle unchanged when the data is short.
  bool Load(platform::ByteReader& file);
};

namespace geometry {
// A window rectangle in device units (y grows downwards).
struct DeviceRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  // Width and height taken in double: the sides may sit at the ends of the int range.
  double Width() const { return static_cast<double>(right) - left; }
  double Height() const { return static_cast<double>(bottom) - top; }
};
}  // namespace geometry

struct CViewMapping {
  double scaleX = 1.0;
  double scaleY = 1.0;
  double originX = 0.0;
  double originY = 0.0;

  int ToDeviceX(double x) const;
  int ToDeviceY(double y) const;
  double ToWorldX(int i) const { return i / scaleX + originX; }
  double ToWorldY(int i) const { return i / scaleY + originY; }
  int LengthToDeviceX(double length) const;
  int LengthToDeviceY(double length) const;
  // The size in pixels of LengthToDevice, never negative; in double, as a
  // length clamped to the int range has no int magnitude.
  double PixelsX(double length) const;
  double PixelsY(double length) const;
  double LengthToWorldX(int i) const { return i / scaleX; }
  double LengthToWorldY(int i) const { return i / scaleY; }
  void ToDeviceRect(geometry::DeviceRect& out, double l, double t, double r, double b) const;
  void ToWorldRect(CRectD& out, int l, int t, int r, int b) const;
  // Maps the world rectangle into the device rectangle; keepAspect centres it
  // along the slack direction. deviceYOffset lifts the bottom edge when the
  // slack is horizontal.
  void FitRect(const geometry::DeviceRect& device, CRectD world, bool keepAspect, int deviceYOffset);
};
