#include "geometry/rect_d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/byte_stream.h"

void CRectD::Set(double x0, double y0, double x1, double y1) {
  left = std::min(x0, x1);
  right = std::max(x0, x1);
  top = std::max(y0, y1);
  bottom = std::min(y0, y1);
}

bool CRectD::SetIntersection(double left1, double top1, double right1, double bottom1, double left2, double top2,
                             double right2, double bottom2) {
  left = std::max(left1, left2);
  right = std::min(right1, right2);
  top = std::min(top1, top2);
  bottom = std::max(bottom1, bottom2);
  if (right - left > -0.0001 && top - bottom > -0.0001) return true;
  SetNull();
  return false;
}

bool CRectD::Intersects(double l, double t, double r, double b) const {
  const double il = std::max(left, l), ir = std::min(right, r);
  const double it = std::min(top, t), ib = std::max(bottom, b);
  return ir - il > -0.0001 && it - ib > -0.0001;
}

bool CRectD::ContainsPoint(double x, double y) const {
  return left - 0.001 < x && x < right + 0.001 && bottom - 0.001 < y && y < top + 0.001;
}

bool CRectD::ContainsRect(double l, double t, double r, double b) const {
  return ContainsPoint(l, b) && ContainsPoint(r, t);
}

bool CRectD::IsEmpty() const { return std::fabs(Width()) < 1e-5 && std::fabs(Height()) < 1e-5; }

void CRectD::InflatePercent(double p) {
  const double w = Width() * p * 0.01;
  const double h = Height() * p * 0.01;
  Inflate(w, h);
}

void CRectD::Inflate(double dx, double dy) {
  left -= dx;
  right += dx;
  top += dy;
  bottom -= dy;
}

void CRectD::Offset(double dx, double dy) {
  left += dx;
  right += dx;
  top += dy;
  bottom += dy;
}

CPoint2D CRectD::Center() const { return CPoint2D((left + right) / 2, (top + bottom) / 2); }

bool CRectD::Save(platform::ByteWriter& file) const {
  file.WriteF64(left);
  file.WriteF64(right);
  file.WriteF64(bottom);
  file.WriteF64(top);
  return true;
}

bool CRectD::Load(platform::ByteReader& file) {
  double l = 0, r = 0, b = 0, t = 0;
  if (!file.ReadF64(l) || !file.ReadF64(r) || !file.ReadF64(b) || !file.ReadF64(t)) return false;
  left = l;
  right = r;
  bottom = b;
  top = t;
  return true;
}

namespace {
// Truncation toward zero, as the device conversions have always rounded;
// values beyond the int range (extreme zoom) stop at its ends.
int Truncate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

int LengthToDevice(double length, double scale) {
  const double v = length * scale;
  return Truncate(scale >= 0 ? v + 0.4999 : v - 0.4999);
}
}  // namespace

int CViewMapping::ToDeviceX(double x) const { return Truncate((x - originX) * scaleX + 0.49999); }
int CViewMapping::ToDeviceY(double y) const { return Truncate((y - originY) * scaleY + 0.49999); }
int CViewMapping::LengthToDeviceX(double length) const { return LengthToDevice(length, scaleX); }
int CViewMapping::LengthToDeviceY(double length) const { return LengthToDevice(length, scaleY); }
double CViewMapping::PixelsX(double length) const { return std::fabs(static_cast<double>(LengthToDeviceX(length))); }
double CViewMapping::PixelsY(double length) const { return std::fabs(static_cast<double>(LengthToDeviceY(length))); }

void CViewMapping::ToDeviceRect(geometry::DeviceRect& out, double l, double t, double r, double b) const {
  out.left = ToDeviceX(l);
  out.right = ToDeviceX(r);
  const int y1 = ToDeviceY(t), y2 = ToDeviceY(b);
  out.top = std::min(y1, y2);
  out.bottom = std::max(y1, y2);
}

void CViewMapping::ToWorldRect(CRectD& out, int l, int t, int r, int b) const {
  out.Set(ToWorldX(l), ToWorldY(b), ToWorldX(r), ToWorldY(t));
}

void CViewMapping::FitRect(const geometry::DeviceRect& device, CRectD world, bool keepAspect, int deviceYOffset) {
  double w = world.right - world.left;
  double h = world.top - world.bottom;
  if (w == 0.0 && h == 0.0) return;
  if (w == 0.0) {
    world.left -= h / 2;
    world.right += h / 2;
  } else if (h == 0.0) {
    world.bottom -= w / 2;
    world.top += w / 2;
  }
  w = world.right - world.left;
  h = world.top - world.bottom;
  double sx = device.Width() / w;
  double sy = -device.Height() / h;
  if (!keepAspect) {
    if (std::fabs(sx) < 1e-8) sx = std::fabs(sy);
    if (std::fabs(sy) < 1e-8) sy = -std::fabs(sx);
    scaleX = sx;
    scaleY = sy;
    originX = world.left - device.left / sx;
    originY = world.bottom - device.bottom / sy;
    return;
  }
  if (std::fabs(sx) > std::fabs(sy)) {
    sx = std::copysign(std::fabs(sy), sx);
    const double slack = (std::fabs(device.Width() / sx) - std::fabs(w)) / 2;
    scaleX = sx;
    scaleY = sy;
    originX = world.left - device.left / sx - slack;
    originY = world.bottom - device.bottom / sy - deviceYOffset / sy;
  } else {
    sy = std::copysign(std::fabs(sx), sy);
    const double slack = (std::fabs(device.Height() / sy) - std::fabs(h)) / 2;
    scaleX = sx;
    scaleY = sy;
    originX = world.left - device.left / sx;
    originY = world.bottom - device.bottom / sy - slack;
  }
}
