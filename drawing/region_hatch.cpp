#include "drawing/region_hatch.h"

#include <algorithm>
#include <cmath>

#include "drawing/linear_tolerance.h"

namespace drawing {
namespace {

// Half of each line reaches this many times the region's larger side.
constexpr double kLineReach = 10.0;
// A line through a vertex crosses an odd number of times; it is nudged off
// it along this slant (not a multiple of the line directions people use)
// at most this many times.
constexpr double kNudgeSlant = 0.5678;
constexpr int kMostNudges = 20;
// Below these, a pattern length, spacing or shift counts as none.
constexpr double kNoLength = 1e-6;
constexpr double kNoShift = 1e-7;
// A region whose lattice would need more lines than this is not hatched:
// the lines would lie far below what any device shows.
constexpr int kMostLines = 200000;

double RoundTowardsZero(double value, double step) {
  return std::fabs(step) > kNoLength ? step * std::trunc(value / step) : value;
}

}  // namespace

HatchFamilyLayout MakeHatchFamilyLayout(double k, double baseAngle, double a, double ox, double oy, double dx,
                                        double dy, double patternLength) {
  HatchFamilyLayout l;
  l.angle = baseAngle + a;
  l.shift = k * dx;
  const double spacing = k * dy;
  l.spacing = std::fabs(spacing) < kLeastHatchSpacing ? (dy < 0 ? -kLeastHatchSpacing : kLeastHatchSpacing) : spacing;
  l.originX = k * ox;
  l.originY = k * oy;
  if (std::fabs(baseAngle) > kNoShift) {
    const double c = std::cos(baseAngle), s = std::sin(baseAngle);
    const double x = l.originX;
    l.originX = x * c - l.originY * s;
    l.originY = x * s + l.originY * c;
  }
  l.patternLength = k * patternLength;
  return l;
}

CPoint2D HatchFamilyOrigin(const CPoint2D& centre, const HatchFamilyLayout& l) {
  const double c = std::cos(l.angle), s = std::sin(l.angle);
  const double vx = centre.x - l.originX, vy = centre.y - l.originY;
  double t = vx * c + vy * s;
  double v = -vx * s + vy * c;
  const double p = l.patternLength;
  t = RoundTowardsZero(t, p);
  v = RoundTowardsZero(v, l.spacing);
  if (std::fabs(l.shift) > kNoShift && std::fabs(l.spacing) > kNoLength) {
    const double w = v * l.shift / l.spacing;
    t += std::fabs(p) > kNoLength ? w - p * std::trunc(w / p) : w;
  }
  return CPoint2D(l.originX + t * c - v * s, l.originY + t * s + v * c);
}

std::vector<HatchPiece> BuildHatchFamilyPieces(const CQvxCurve& region, const HatchFamilyLayout& l) {
  std::vector<HatchPiece> pieces;
  const CRectD box = region.GetExtents();
  const double reach = kLineReach * std::max(std::fabs(box.Width()), std::fabs(box.Height()));
  if (!(reach > 0) || std::fabs(l.spacing) < kNoLength) return pieces;
  if ((std::fabs(box.Width()) + std::fabs(box.Height())) / std::fabs(l.spacing) > kMostLines) return pieces;
  const double c = std::cos(l.angle), s = std::sin(l.angle);
  const CPoint2D r0 = HatchFamilyOrigin(box.Center(), l);
  const double tol = CurrentLinearTolerance();

  // The pieces of line n; false when the line misses the region.
  auto sweepLine = [&](int n) {
    const double along = n * l.shift;
    const double j = std::fabs(l.patternLength) > kNoLength
                         ? along - l.patternLength * std::trunc(along / l.patternLength)
                         : along;
    CPoint2D rn(r0.x + j * c - n * l.spacing * s, r0.y + j * s + n * l.spacing * c);
    std::vector<CPoint2D> hits;
    for (int attempt = 0; attempt <= kMostNudges; ++attempt) {
      CQvxCurve line(-1);
      line.SetKind(kKindLine);
      line.SetAsLine(CPoint2D(rn.x - reach * c, rn.y - reach * s), CPoint2D(rn.x + reach * c, rn.y + reach * s));
      CPointArray raw;
      region.Intersect(line, raw, false);
      hits.clear();
      for (int i = 0; i < raw.GetSize(); ++i) {
        const CPoint2D p(raw[i].x, raw[i].y);
        const bool repeated = std::any_of(hits.begin(), hits.end(), [&](const CPoint2D& q) {
          return std::hypot(q.x - p.x, q.y - p.y) < kNoShift;
        });
        if (!repeated) hits.push_back(p);
      }
      if (hits.size() % 2 == 0) break;
      rn.x += tol;
      rn.y += kNudgeSlant * tol;
    }
    if (hits.empty()) return false;
    if (hits.size() % 2 != 0) return true;  // still through a vertex: no pieces on this line
    const CPoint2D end(rn.x + reach * c, rn.y + reach * s), start(rn.x - reach * c, rn.y - reach * s);
    std::sort(hits.begin(), hits.end(), [&](const CPoint2D& a, const CPoint2D& b) {
      return std::hypot(a.x - end.x, a.y - end.y) < std::hypot(b.x - end.x, b.y - end.y);
    });
    for (size_t i = 0; i + 1 < hits.size(); i += 2) {
      HatchPiece piece{hits[i], hits[i + 1], 0.0};
      double u = std::hypot(piece.second.x - rn.x, piece.second.y - rn.y);
      if (std::hypot(piece.second.x - start.x, piece.second.y - start.y) > reach) u = -u;
      piece.phase = u;
      pieces.push_back(piece);
    }
    return true;
  };

  for (int n = 0; n < kMostLines && sweepLine(n); ++n) {
  }
  for (int n = -1; n > -kMostLines && sweepLine(n); --n) {
  }
  return pieces;
}

}  // namespace drawing
