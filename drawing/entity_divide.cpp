/*
 * Spaces points evenly along an entity's curve and, built on that, around a closed outline. For an
 * outline, a private polyline copy is made, turned to run counter-clockwise and cut open at its
 * topmost crossing with the vertical centre line. Its crossings with the centre lines and
 * diagonals then serve as stops: at each one the copy is split, the part before it is divided into
 * points, and the rest becomes the copy for the next stop. The stops must therefore come in the
 * order in which the curve runs. The last remainder is divided with both ends included, which
 * closes the list.
 */
#include "drawing/entity_divide.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "drawing/curve_pieces.h"
#include "drawing/entity_transforms.h"
#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve_build.h"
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

// The edges may come in either order, and the margin lets points on the border pass despite
// rounding.
bool Inside(const CRectD& r, const CPoint2D& p) {
  const double low = std::min(r.bottom, r.top), high = std::max(r.bottom, r.top);
  return p.x >= std::min(r.left, r.right) - kCoincident && p.x <= std::max(r.left, r.right) + kCoincident &&
         p.y >= low - kCoincident && p.y <= high + kCoincident;
}

// The start, then points every step along the segments, then the end.
void WalkSegments(const CQvxCurve& e, CPointArray& points, int n) {
  // Needs n of at least 3: DividePoints deals with 1 and 2 itself, so the division by n - 1 is
  // sound.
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
    // What remains of the current step carries over from the segment before. With segments of 4
    // and 6 and n = 5 the step is 2.5: the first segment gets a point at 2.5 and leaves 1.5
    // travelled, so the second gets its points at 1 and 3.5, which are 5 and 7.5 from the start.
    double at = step - travelled;
    // The count limit keeps the slack from adding the end point a second time as an interior one.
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
    // The loop left at one step beyond the last point placed. When no point fell on this segment,
    // the formula simply adds its length to the distance carried over.
    travelled = len - (at - step);
  }
  // The end is taken from the segment itself, so no summed rounding reaches it.
  points.AddPoint(segments.back().ex, segments.back().ey);
}

}  // namespace

int DividePoints(const CQvxCurve& e, CPointArray& points, int n) {
  const int kind = e.GetKind();
  if (n <= 0 || !e.GetCurve()) return 0;
  // The range test relies on the numeric order of the kinds, from line to raster.
  if (kind == kKindConstructionLine || kind == kKindRay || kind == kKindText || kind == kKindCurveText ||
      kind > kKindRaster || kind < kKindLine)
    return 0;
  const int before = points.GetSize();
  CPoint2D start, end;
  const bool ends = e.GetEndPoint(0, start) && e.GetEndPoint(1, end);
  // Handled first because the spacing further down divides by n - 1.
  if (n == 1) {
    // One point: where the entity starts.
    if (!ends) return 0;
    points.AddPoint(start.x, start.y);
    return 1;
  }
  const double length = e.GetLength();
  // A point entity is also shorter than the limit but has its own case below.
  if (length < kShortEntity && kind != kKindPoint) {
    const CRectD box = e.GetExtents();
    // Ends that do not lie within the extents are not used; all n points then go to the middle of
    // the box.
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
      // Start and end of a circle coincide, so the turn is split into n steps, not n - 1. For n =
      // 4 the angles are pi/2, pi, 3 pi/2 and 0.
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
      // Two points are just the ends, with no need to collect segments.
      if (n == 2) {
        if (!ends) return 0;
        points.AddPoint(start.x, start.y);
        points.AddPoint(end.x, end.y);
      } else {
        WalkSegments(e, points, n);
      }
      break;
  }
  // The list may already hold the caller's points, so only growth shows that the walk found
  // something to divide.
  return points.GetSize() > before ? n : 0;
}

bool DivideUpToPoint(CQvxCurve& e, const CPoint2D& x, int n, CPointArray& points) {
  int segment = 0;
  CPoint2D foot;
  GeoParam position{};
  if (n < 1 || !e.NearestPoint(x, segment, foot, position)) return false;
  // The pieces are this call's own: the list owns and frees them.
  CQvxCurves scratch(CQvxCurves::ChildTag{});
  // Exactly two pieces are needed: one to divide and one to keep.
  if (!SplitAtPositions(e, &scratch, {position}, false, true) || scratch.GetCount() != 2) return false;
  CPoint2D start;
  const CQvxCurve& rest = *scratch.GetAt(1);
  // NearestPoint gives a foot for a point off the curve too, so the second piece must be seen to
  // start at x, within the tolerance.
  if (!rest.GetEndPoint(0, start) ||
      std::fabs(start.x - x.x) + std::fabs(start.y - x.y) > CurrentLinearTolerance())
    return false;
  // Divided into a list of its own, so that a failure leaves the caller's points as they were.
  CPointArray stretch;
  if (DividePoints(*scratch.GetAt(0), stretch, n + 1) != n + 1) return false;
  // The last of the n + 1 points is x. It is dropped because the next stretch begins with it and
  // would repeat it.
  for (int i = 0; i < n; ++i) points.AddPoint(stretch[i].x, stretch[i].y);
  const int32_t id = e.GetId();
  // The rest still belongs to the scratch list and goes with it, so it is copied; the entity's own
  // id is put back afterwards.
  e.CopyFrom(rest);
  e.SetId(id);
  return true;
}

namespace {

// Where the line from a to b meets the outline.
std::vector<CPoint2D> Crossings(const CQvxCurve& outline, const CPoint2D& a, const CPoint2D& b) {
  // The line is a temporary entity. Callers sort the hits themselves and do not rely on the order
  // in which they come.
  CQvxCurve line(-1);
  line.SetKind(kKindLine);
  line.SetAsLine(a, b);
  CPointArray hits;
  outline.Intersect(line, hits, false);
  std::vector<CPoint2D> out;
  for (int i = 0; i < hits.GetSize(); ++i) out.emplace_back(hits[i].x, hits[i].y);
  return out;
}

// A diagonal is lengthened at both ends so that it surely leaves the outline.
constexpr double kDiagonalReach = 10.0;

std::vector<CPoint2D> DiagonalCrossings(const CQvxCurve& outline, CPoint2D a, CPoint2D b) {
  const double l = std::hypot(b.x - a.x, b.y - a.y);
  // With no length there is no direction to extend in. Otherwise (0, 0) to (3, 4) becomes (-6, -8)
  // to (9, 12).
  if (l > 0) {
    const double ux = (b.x - a.x) / l * kDiagonalReach, uy = (b.y - a.y) / l * kDiagonalReach;
    a = CPoint2D(a.x - ux, a.y - uy);
    b = CPoint2D(b.x + ux, b.y + uy);
  }
  std::vector<CPoint2D> hits = Crossings(outline, a, b);
  // Sorted from left to right, so the front and back are the outermost crossings on either side.
  std::sort(hits.begin(), hits.end(), [](const CPoint2D& p, const CPoint2D& q) { return p.x < q.x; });
  return hits;
}

// The outline's curve made to start and end at p.
bool StartAt(CQvxCurve& w, const CPoint2D& p) {
  int segment = 0;
  CPoint2D foot;
  GeoParam position{};
  if (!w.NearestPoint(p, segment, foot, position)) return false;
  // Both pieces are taken from the old curve before SetCurve replaces it. For a closed outline A B
  // C D A and p between B and C, the tail is p C D A and the head A B p; joined, they run p C D A
  // B p.
  GeoCurvePtr tail = CurveFromPoint(w.GetCurve(), position);
  GeoCurvePtr head = CurveToPoint(w.GetCurve(), position);
  if (!tail) return false;
  if (head && !AppendCurve(head.get(), tail.get())) return false;
  w.SetCurve(std::move(tail));
  w.SetKind(kKindPolyline);
  return true;
}

}  // namespace

bool DistributeOutlinePoints(const CQvxCurve& entity, CPointArray& points, int n) {
  // Emptied before the checks, so a false result never leaves the caller's earlier points in
  // place.
  points.RemoveAll();
  // With n = 1 the last stretch would yield its start instead of the point that closes the
  // outline.
  if (n < 2) return false;
  // The caller's entity (and a region's holes) stay as they are.
  const GeoCurve* display = entity.GetDisplayCurve();
  if (!display) return false;
  CQvxCurve w(-1);
  GeoPoint centre{};
  double radius = 0;
  if (display->kind == GeoKindPolyline) {
    w.SetCurve(CopyCurve(display));
  } else if (entity.GetKind() == kKindCircle &&
             QueryArcCurve(entity.GetCurve(), &centre, &radius, nullptr, nullptr, nullptr)) {
    // Two half circles: exact, where a tessellation would cut the crossings short.
    GeoCurvePtr halves = NewPolylineAt(GeoPoint{centre.x + radius, centre.y});
    // A bulge is the tangent of a quarter of the arc's angle, so a half circle has tan(pi/4) = 1.
    // For centre (0, 0) and radius 5 the outline runs (5, 0), (-5, 0), (5, 0).
    if (!halves || !PolylineAppend(halves.get(), GeoPoint{centre.x - radius, centre.y}, 1.0) ||
        !PolylineAppend(halves.get(), GeoPoint{centre.x + radius, centre.y}, 1.0))
      return false;
    w.SetCurve(std::move(halves));
  } else {
    // Circles and ellipses as polylines, arcs kept as arcs where they are.
    CQvxCurve copy(-1);
    copy.CopyFrom(entity);
    if (copy.ConvertToPolyline() && copy.GetCurve() && copy.GetCurve()->kind == GeoKindPolyline)
      w.SetCurve(copy.DetachCurve());
    else
      w.SetCurve(entity.Tessellate(display));
  }
  if (!w.GetCurve()) return false;
  w.SetKind(kKindPolyline);
  // The stops below are listed counter-clockwise, so the curve has to run that way; a positive
  // area here marks the opposite direction.
  if (GetCurveArea(w.GetCurve(), false) > 0) CQvxCurve::Reverse(w.GetCurve());
  w.UpdateBounds();
  const CRectD box = w.GetExtents();
  const double left = std::min(box.left, box.right), right = std::max(box.left, box.right);
  const double bottom = std::min(box.bottom, box.top), top = std::max(box.bottom, box.top);
  const CPoint2D c((left + right) / 2, (bottom + top) / 2);
  const double width = right - left, height = top - bottom;

  // Reaches two heights either side of the centre while the outline extends only half a height, so
  // the line passes right through it.
  std::vector<CPoint2D> vertical = Crossings(w, CPoint2D(c.x, c.y + 2 * height), CPoint2D(c.x, c.y - 2 * height));
  if (vertical.size() < 2) return false;
  std::sort(vertical.begin(), vertical.end(), [](const CPoint2D& p, const CPoint2D& q) { return p.y < q.y; });
  // An outline that is not convex can be crossed more than twice; the highest and lowest crossings
  // count.
  const CPoint2D top1 = vertical.back(), bottom1 = vertical.front();
  if (!StartAt(w, top1)) return false;
  std::vector<CPoint2D> horizontal = Crossings(w, CPoint2D(c.x - 2 * width, c.y), CPoint2D(c.x + 2 * width, c.y));
  if (horizontal.size() < 2) return false;
  std::sort(horizontal.begin(), horizontal.end(), [](const CPoint2D& p, const CPoint2D& q) { return p.x < q.x; });
  const std::vector<CPoint2D> d1 = DiagonalCrossings(w, CPoint2D(right, top), CPoint2D(left, bottom));
  const std::vector<CPoint2D> d2 = DiagonalCrossings(w, CPoint2D(left, top), CPoint2D(right, bottom));
  // Without both diagonals, or with the centre outside, the eight stops cannot all be had, and
  // only the top and bottom crossings are used.
  if (d1.size() >= 2 && d2.size() >= 2 && w.ContainsPoint(c.x, c.y)) {
    // Counter-clockwise from the top: upper left, left, lower left, bottom, lower right, right,
    // upper right. The crossings were collected beforehand because each split shortens w.
    const CPoint2D stops[] = {d2.front(), horizontal.front(), d1.front(), bottom1,
                              d2.back(),  horizontal.back(),  d1.back()};
    for (const CPoint2D& stop : stops)
      if (!DivideUpToPoint(w, stop, n, points)) return false;
    // The seven stops gave 7 n points; the eighth stretch adds n more, with the closing top point
    // among them.
    if (DividePoints(w, points, n) != n) return false;
  } else {
    // Two stretches of 4 n keep the total at 8 n, so lists from either branch have the same size:
    // for n = 8, 32 and 32 make 64.
    if (!DivideUpToPoint(w, bottom1, 4 * n, points)) return false;
    if (DividePoints(w, points, 4 * n) != 4 * n) return false;
  }
  return points.GetSize() == 8 * n;
}

}  // namespace drawing
