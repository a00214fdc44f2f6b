#include "drawing/entity_divide.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "drawing/entity_transforms.h"
#include "geometry/kernel/geo_curve_query.h"

namespace drawing {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Below this length an entity is divided along the chord of its ends.
constexpr double kShortEntity = 1.0;
// Rounding in the walked distances must not lose the last interior point.
constexpr double kWalkSlack = 1e-9;

void Repeat(CPointArray& points, const CPoint2D& p, int n) {
  for (int i = 0; i < n; ++i) points.AddPoint(p.x, p.y);
}

bool Inside(const CRectD& r, const CPoint2D& p) {
  const double low = std::min(r.bottom, r.top), high = std::max(r.bottom, r.top);
  return p.x >= std::min(r.left, r.right) - kCoincident && p.x <= std::max(r.left, r.right) + kCoincident &&
         p.y >= low - kCoincident && p.y <= high + kCoincident;
}

// The start, then points every step along the segments, then the end.
void WalkSegments(const CQvxCurve& e, CPointArray& points, int n) {
  std::vector<CPathSegment> segments;
  e.GetSegments(segments, true);
  CPoint2D start;
  if (segments.empty()) {
    if (e.GetEndPoint(0, start)) Repeat(points, start, n);
    return;
  }
  double length = 0;
  for (const CPathSegment& s : segments) length += s.Length();
  const double step = length / (n - 1);
  points.AddPoint(segments.front().sx, segments.front().sy);
  int interior = 0;
  double travelled = 0;  // since the last point
  for (const CPathSegment& s : segments) {
    const double len = s.Length();
    double at = step - travelled;
    while (interior < n - 2 && at <= len + kWalkSlack) {
      double x = 0, y = 0;
      if (!s.PointAtDistance(std::min(at, len), x, y)) {
        x = s.ex;
        y = s.ey;
      }
      points.AddPoint(x, y);
      ++interior;
      at += step;
    }
    travelled = len - (at - step);
  }
  points.AddPoint(segments.back().ex, segments.back().ey);
}

}  // namespace

int DividePoints(const CQvxCurve& e, CPointArray& points, int n) {
  const int kind = e.GetKind();
  if (n <= 0 || !e.GetCurve()) return 0;
  if (kind == kKindConstructionLine || kind == kKindRay || kind == kKindText || kind == kKindCurveText ||
      kind > kKindRaster || kind < kKindLine)
    return 0;
  const int before = points.GetSize();
  CPoint2D start, end;
  const bool ends = e.GetEndPoint(0, start) && e.GetEndPoint(1, end);
  if (n == 1) {
    // One point: where the entity starts.
    if (!ends) return 0;
    points.AddPoint(start.x, start.y);
    return 1;
  }
  const double length = e.GetLength();
  if (length < kShortEntity && kind != kKindPoint) {
    const CRectD box = e.GetExtents();
    if (ends && Inside(box, start) && Inside(box, end)) {
      for (int i = 0; i < n; ++i) {
        const double f = static_cast<double>(i) / (n - 1);
        points.AddPoint(start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f);
      }
    } else {
      Repeat(points, CPoint2D((box.left + box.right) / 2, (box.bottom + box.top) / 2), n);
    }
    return n;
  }
  switch (kind) {
    case kKindLine: {
      if (!ends) return 0;
      for (int i = 0; i < n; ++i) {
        const double f = static_cast<double>(i) / (n - 1);
        points.AddPoint(start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f);
      }
      break;
    }
    case kKindCircle: {
      GeoPoint c{};
      double r = 0;
      if (!QueryArcCurve(e.GetCurve(), &c, &r, nullptr, nullptr, nullptr)) return 0;
      for (int i = 1; i <= n; ++i) {
        // The last one is the circle's start at angle 0, exactly.
        const double a = i == n ? 0.0 : i * kTwoPi / n;
        points.AddPoint(c.x + r * std::cos(a), c.y + r * std::sin(a));
      }
      break;
    }
    case kKindPoint: {
      GeoPoint c{};
      if (!QueryArcCurve(e.GetCurve(), &c, nullptr, nullptr, nullptr, nullptr)) return 0;
      Repeat(points, CPoint2D(c.x, c.y), n);
      break;
    }
    default:
      if (n == 2) {
        if (!ends) return 0;
        points.AddPoint(start.x, start.y);
        points.AddPoint(end.x, end.y);
      } else {
        WalkSegments(e, points, n);
      }
      break;
  }
  return points.GetSize() > before ? n : 0;
}

}  // namespace drawing
