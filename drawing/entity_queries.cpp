// Geometric questions on one entity: meeting points, nearest points and
// tangents, centres, containment and smoothness.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/polyline_pieces.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "drawing/qvx_curve.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_intersect.h"
#include "geometry/kernel/geo_curve_length.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_memory.h"
#include "platform/string_table.h"

using namespace drawing;

namespace {

// Drawing length below which two crossings count as one, and below which Divide finds its step too
// short.
constexpr double kTiny = 1e-7;

// Returns 0 for a kind without a name, which GetEntityKindName turns into an empty string. Kinds
// 17 to 23 share the one dimension text.
int KindTextId(int kind) {
  switch (kind) {
    case 1: return platform::text_id::kEntityLine;
    case 2: return platform::text_id::kEntityConstructionLine;
    case 3: return platform::text_id::kEntityRay;
    case 4: return platform::text_id::kEntityArc;
    case 5: return platform::text_id::kEntityCircle;
    case 6: return platform::text_id::kEntityPolyline;
    case 7: return platform::text_id::kEntitySpline;
    case 8: return platform::text_id::kEntityEllipse;
    case 9: return platform::text_id::kEntityEllipticalArc;
    case 10: return platform::text_id::kEntityPoint;
    case 11: return platform::text_id::kEntitySmartShape;
    case 12: return platform::text_id::kEntityRegion;
    case 13: case 14: case 15: return platform::text_id::kEntityText;
    case 16: return platform::text_id::kEntityRasterImage;
    case 25: return platform::text_id::kEntityBlock;
    case 26: return platform::text_id::kEntityAttribute;
    case 27: return platform::text_id::kEntityXref;
    case 28: return platform::text_id::kEntityPrintArea;
    default: return kind >= 17 && kind <= 23 ? platform::text_id::kEntityDimension : 0;
  }
}

}  // namespace

std::string drawing::GetEntityKindName(int kind) {
  const int id = KindTextId(kind);
  return id ? platform::LoadText(id) : std::string();
}

// Appends to points without emptying it, so that Intersect can gather the hits of an outline and
// its loops in one array. Null curves and kinds outside 0 to 7 add nothing; analytic chooses which
// kernel routine does the work.
void drawing::CollectCurveIntersections(const GeoCurve* a, const GeoCurve* b, CPointArray& points, bool analytic) {
  if (!a || !b || a->kind < 0 || a->kind > 7 || b->kind < 0 || b->kind > 7) return;
  GeoHitListPtr hits(NewGeoList().release());
  if (!hits) return;
  const int n = analytic ? IntersectCurvePair(a, b, hits.get()) : IntersectCurves(a, b, hits.get());
  if (n <= 0) return;
  for (void* data : GeoListRange(hits.get())) {
    const GeoHit* hit = static_cast<const GeoHit*>(data);
    points.AddPoint(hit->point.x, hit->point.y, true);
  }
}

bool drawing::TangentPointsFromPoint(double px, double py, double cx, double cy, double radius, CPoint2D& t1,
                                     CPoint2D& t2) {
  const double d = std::hypot(cx - px, cy - py);
  // Refuses a point inside or on the circle, and also a NaN distance, which a plain d <= radius
  // would let through. t1 and t2 are then left untouched.
  if (!(d > radius)) return false;
  // The point, the centre and a tangent point form a right triangle with d as its longest side.
  // From (0, 0) to a circle of radius 3 about (5, 0), length is 4 and the results are (3.2, 2.4)
  // and (3.2, -2.4).
  const double length = std::sqrt(d * d - radius * radius);
  const double half = std::asin(radius / d);
  const double toCentre = std::atan2(cy - py, cx - px);
  t1 = CPoint2D(px + length * std::cos(toCentre + half), py + length * std::sin(toCentre + half));
  t2 = CPoint2D(px + length * std::cos(toCentre - half), py + length * std::sin(toCentre - half));
  return true;
}

// Anything but a polyline with vertices answers false, even a plain kernel line.
bool CQvxCurve::HasOnlyStraightSegments(const GeoCurve* curve) {
  if (!curve || curve->kind != GeoKindPolyline || !PolylineVertices(curve)) return false;
  for (const PolylinePiece& p : PolylinePieces(curve))
    if (!BulgeIsStraight(p.bulge)) return false;
  return true;
}

bool CQvxCurve::MakeExtendedPolyline(const CQvxCurve& source, double extension) {
  // This entity is emptied before the source is read, so the source must be another object. On
  // failure this entity stays without a curve.
  Reset(false, false);
  const GeoCurve* c = source.GetDisplayCurve();
  if (!c || c->kind != GeoKindPolyline) return false;
  // A negative extension asks for ten times the source's length at each end. A straight source
  // from (0, 0) to (10, 0) then runs from (-100, 0) to (110, 0).
  if (extension < 0) extension = 10 * source.GetLength();
  GeoPoint s{}, ts{}, e{}, te{};
  if (!GetCurveStartPointAndTangent(c, &s, &ts) || !GetCurveEndPointAndTangent(c, &e, &te)) return false;
  const double a = std::atan2(ts.y, ts.x), b = std::atan2(te.y, te.x);
  const std::vector<PolylinePiece> pieces = PolylinePieces(c);
  GeoCurvePtr out = NewPolylineWithCapacity(GeoPoint{s.x - extension * std::cos(a), s.y - extension * std::sin(a)},
                                            static_cast<int>(pieces.size()) + 4);
  if (!out || !PolylineAppend(out.get(), s, 0.0)) return false;
  // The bulges are carried over, so arcs stay arcs. The straight lead-in comes first, which moves
  // each source segment up by one index in the result.
  for (const PolylinePiece& p : pieces) PolylineAppend(out.get(), p.e, p.bulge);
  PolylineAppend(out.get(), GeoPoint{e.x + extension * std::cos(b), e.y + extension * std::sin(b)}, 0.0);
  SetCurve(std::move(out));
  kind_ = kKindPolyline;
  return true;
}

void CQvxCurve::Intersect(const CQvxCurve& other, CPointArray& points, bool extend) const {
  auto substitute = [extend](const CQvxCurve& e, GeoCurvePtr& holder) -> const GeoCurve* {
    // An infinite line that has not been drawn yet still meets what lies beyond its two points.
    const GeoCurve* c = e.GetDisplayCurveOrTemporary(holder);
    if (!extend || !c) return c;
    if (e.GetKind() == kKindArc) {
      CPathSegment seg;
      if (e.GetSegment(seg, 0, true) && seg.arc) {
        // The sign of the sweep moves into the direction argument: a sweep of -1.2 is passed as
        // 1.2 with direction -1.
        holder = ::NewArc(GeoPoint{seg.cx, seg.cy}, seg.radius, seg.startAngle, std::fabs(seg.sweep), seg.sweep < 0 ? -1 : 1);
        return holder ? holder.get() : c;
      }
    } else if (e.GetKind() == kKindPolyline) {
      CQvxCurve extended(-1);
      if (extended.MakeExtendedPolyline(e, -1)) {
        // The extended entity dies at the end of this block, so its curve is copied into the
        // caller's holder. Should the copy fail, the null result simply yields no intersections.
        holder = CopyCurve(extended.GetCurve());
        return holder.get();
      }
    }
    return c;
  };
  // The holders own any temporary or substitute curves that mine and theirs point to, so they must
  // live until the last intersection below is done.
  GeoCurvePtr mineHolder, otherHolder;
  const GeoCurve* mine = substitute(*this, mineHolder);
  const GeoCurve* theirs = substitute(other, otherHolder);
  CollectCurveIntersections(mine, theirs, points, extend);
  // The inner loops of a region are boundaries as well. ContainsPoint relies on their hits: a ray
  // starting in a hole crosses the loop and the outline, an even number, and so counts as outside.
  if (const CRegionData* region = GetRegionData())
    for (const auto& loop : region->loops)
      if (loop) CollectCurveIntersections(loop->GetDisplayCurve(), theirs, points, extend);
  if (const CRegionData* region = other.GetRegionData())
    for (const auto& loop : region->loops)
      if (loop) CollectCurveIntersections(mine, loop->GetDisplayCurve(), points, extend);
}

bool CQvxCurve::NearestPointAndTangent(double x, double y, double& footX, double& footY, double& angle,
                                       const GeoCurve* curve) const {
  int segment = 0;
  GeoParam parameter{};
  return NearestPointTangentAndParameter(x, y, footX, footY, angle, segment, parameter, curve);
}

bool CQvxCurve::NearestPointTangentAndParameter(double x, double y, double& footX, double& footY, double& angle,
                                                int& segment, GeoParam& parameter, const GeoCurve* curve) const {
  // A null curve means the entity's own display curve.
  const GeoCurve* c = curve ? curve : GetDisplayCurve();
  if (!c) return false;
  GeoParam param{};
  GeoPoint foot{}, tangent{};
  if (!NearestPointOnCurve(c, GeoPoint{x, y}, &param, &foot)) return false;
  if (!GetCurvePointAndTangent(c, param, nullptr, &tangent)) return false;
  // The outputs are written only after both kernel calls have succeeded, so a false result leaves
  // the caller's values as they were. The angle is the tangent's direction in radians.
  footX = foot.x;
  footY = foot.y;
  angle = std::atan2(tangent.y, tangent.x);
  segment = param.span;
  parameter = param;
  return true;
}


bool CQvxCurve::PerpendicularPoints(double px, double py, double refX, double refY, double& footX,
                                    double& footY) const {
  // Of all candidate feet the one nearest to the reference point wins, not the one nearest to (px,
  // py). Candidates 1e9 or more away from the reference are never taken, and the foot is left
  // unset when nothing is found.
  double best = 1e9;
  bool found = false;
  auto offer = [&](double x, double y) {
    const double d = std::hypot(x - refX, y - refY);
    if (d < best) {
      best = d;
      footX = x;
      footY = y;
      found = true;
    }
  };
  const CPoint2D p(px, py);
  // Where the line through p and the arc's centre meets the arc.
  auto offerArc = [&](const CQvxCurve& arc, const CPoint2D& centre, double radius) {
    CQvxCurve line(-1);
    line.SetKind(kKindLine);
    if (!line.MakeLineThrough(p, centre, radius)) return;
    CPointArray hits;
    arc.Intersect(line, hits, false);
    for (int i = 0; i < hits.GetSize(); ++i) offer(hits[i].x, hits[i].y);
  };
  switch (kind_) {
    case kKindPoint:
      return false;
    case kKindLine: {
      const GeoCurve* c = GetDisplayCurve();
      GeoParam param{};
      GeoPoint foot{};
      if (c && NearestPointOnCurve(c, GeoPoint{px, py}, &param, &foot)) offer(foot.x, foot.y);
      break;
    }
    case kKindCircle: {
      GeoPoint c{};
      double r = 0, a = 0, sweep = 0;
      int d = 1;
      if (curve_ && curve_->kind == GeoKindArc && QueryArcCurve(curve_.get(), &c, &r, &a, &sweep, &d))
        offerArc(*this, CPoint2D(c.x, c.y), r);
      break;
    }
    case kKindSpline:
    case kKindEllipse:
    case kKindEllipticalArc:
    case kKindSmartShape: {
      GeoCurvePtr holder;
      const std::vector<PolylinePiece> pieces = PolylinePieces(GetDisplayCurveOrTemporary(holder));
      if (pieces.empty()) break;
      std::vector<CPoint2D> points{CPoint2D(pieces.front().s.x, pieces.front().s.y)};
      for (const PolylinePiece& piece : pieces) points.emplace_back(piece.e.x, piece.e.y);
      if (IsClosed()) points.push_back(points.front());
      // Every three neighbouring points stand for one arc of the curve, and the arcs overlap: five
      // points give the triples 0-2, 1-3 and 2-4. Adding 2 to i, instead of subtracting it from
      // the unsigned size, keeps the loop from running with fewer than three points.
      for (size_t i = 0; i + 2 < points.size(); ++i) {
        CPoint2D centre;
        CQvxCurve arc(-1);
        // Three points with no arc through them are passed over, so such a stretch offers no foot.
        if (!CentreOfArcThrough3Points(points[i], points[i + 1], points[i + 2], centre) ||
            !arc.MakeArcThrough3Points(points[i], points[i + 1], points[i + 2]))
          continue;
        offerArc(arc, centre, std::hypot(points[i].x - centre.x, points[i].y - centre.y));
      }
      break;
    }
    default: {
      std::vector<CPathSegment> segments;
      GetSegments(segments, true);
      for (const CPathSegment& seg : segments) {
        if (seg.arc) {
          CQvxCurve arc(-1);
          const CPoint2D centre(seg.cx, seg.cy);
          if (arc.MakeArcFromStartCentreSweep(CPoint2D(seg.sx, seg.sy), centre, seg.sweep))
            offerArc(arc, centre, seg.radius);
          continue;
        }
        const double dx = seg.ex - seg.sx, dy = seg.ey - seg.sy, l2 = dx * dx + dy * dy;
        // Clamping keeps the foot on the segment: for (0, 0) to (10, 0) and the point (12, 5), u
        // is 1.2, cut to 1, and the end (10, 0) is offered. A segment of no length offers its
        // start.
        const double u = l2 > 0 ? std::clamp(((px - seg.sx) * dx + (py - seg.sy) * dy) / l2, 0.0, 1.0) : 0.0;
        offer(seg.sx + u * dx, seg.sy + u * dy);
      }
      break;
    }
  }
  return found;
}

bool CQvxCurve::PointOnEntityOrEnd(int end, double x, double y, double& outX, double& outY) const {
  auto answer = [&](double ax, double ay) {
    outX = ax;
    outY = ay;
    return true;
  };
  // Construction lines and rays take the given point unchecked, however far from them it lies.
  if (kind_ == kKindConstructionLine || kind_ == kKindRay) return answer(x, y);
  GeoCurvePtr holder;
  const GeoCurve* c = GetDisplayCurveOrTemporary(holder);
  GeoParam param{};
  GeoPoint foot{};
  // A point within tolerance is returned as given, not moved to its foot on the curve. Only a
  // point farther off is replaced by the requested end, and the answer is false when the entity
  // has no such end.
  if (c && NearestPointOnCurve(c, GeoPoint{x, y}, &param, &foot) &&
      std::hypot(foot.x - x, foot.y - y) <= CurrentLinearTolerance())
    return answer(x, y);
  CPoint2D q;
  return GetEndPoint(end, q) && answer(q.x, q.y);
}

bool CQvxCurve::IsSimpleClosedOutline() const {
  if (kind_ == kKindRegion || kind_ == kKindPoint || !curve_ || !IsClosed()) return false;
  // The kernel leaves out the closing point of a closed curve, so any hit
  // at all is a crossing or a touch.
  GeoHitListPtr hits(NewGeoList().release());
  // Only a result of exactly 0 passes, so a negative one also counts as not simple.
  return hits && SelfIntersectCurve(curve_.get(), hits.get()) == 0;
}

// Adds point entities to the collection and returns how many were made. The entity itself is not
// split. Open shapes get points between their ends only, so a line with count 4 receives three.
int CQvxCurve::Divide(CQvxCurves& collection, int count, const DividePointSettings& settings) const {
  if (count < 1) return 0;
  auto add = [&](double x, double y, double direction) {
    CQvxCurve& point = *collection.GetAt(collection.AddNew());
    point.MakePoint(CPoint2D(x, y), settings.style, settings.style2, settings.size, settings.label,
                    settings.angle + (settings.align ? direction : 0.0));
  };
  switch (kind_) {
    case kKindLine: {
      CPoint2D a, b;
      if (!GetEndPoint(0, a) || !GetEndPoint(1, b)) return 0;
      const double direction = std::atan2(b.y - a.y, b.x - a.x);
      for (int i = 1; i < count; ++i)
        add(a.x + (b.x - a.x) * i / count, a.y + (b.y - a.y) * i / count, direction);
      return count - 1;
    }
    case kKindCircle: {
      GeoPoint c{};
      double r = 0, a = 0, sweep = 0;
      int d = 1;
      if (!curve_ || curve_->kind != GeoKindArc || !QueryArcCurve(curve_.get(), &c, &r, &a, &sweep, &d)) return 0;
      for (int i = 1; i <= count; ++i) {
        // With count 4 the points lie at 90, 180, 270 and 0 degrees; the last angle is set to 0
        // outright instead of a rounded full turn. The direction passed on is that of the radius,
        // not of the tangent.
        const double t = i == count ? 0.0 : 2 * std::numbers::pi * i / count;
        add(c.x + r * std::cos(t), c.y + r * std::sin(t), t);
      }
      return count;
    }
    case kKindArc:
    case kKindPolyline:
    case kKindSpline:
    case kKindEllipse:
    case kKindEllipticalArc:
    case kKindSmartShape:
    case kKindRegion:
    case kKindRichText:
    case kKindRaster: {
      GeoCurvePtr holder;
      const GeoCurve* c = GetDisplayCurveOrTemporary(holder);
      if (!c || c->kind != GeoKindPolyline) return 0;
      const double step = GetCurveLength(c) / count;
      // Stops a curve of almost no length from getting a pile of points in one place.
      if (step < kTiny) return 0;
      // A closed outline gets its first point at its start, which is also its end.
      const bool closed = IsClosed();
      // A length of 12 with count 4 gives a step of 3: a closed outline gets points at 0, 3, 6 and
      // 9, an open one at 3, 6 and 9.
      const int wanted = closed ? count : count - 1;
      int made = 0;
      for (int i = closed ? 0 : 1; made < wanted; ++i) {
        double x = 0, y = 0, angle = 0;
        // If a position cannot be found the points already added stay, and the count returned is
        // lower than wanted.
        if (!PointAtLength(i * step, x, y, angle, c)) break;
        add(x, y, angle);
        ++made;
      }
      return made;
    }
    default:
      return 0;
  }
}

bool CQvxCurve::GetCurvePointAt(const GeoParam& parameter, CPoint2D& point, const GeoCurve* curve) const {
  const GeoCurve* c = curve ? curve : GetDisplayCurve();
  GeoPoint p{};
  if (!c || !GetCurvePoint(c, parameter, &p)) return false;
  point = CPoint2D(p.x, p.y);
  return true;
}

// The segment index matters for arcs and polylines only; the other kinds have a single centre.
bool CQvxCurve::GetCentre(int segment, CPoint2D& centre) const {
  switch (kind_) {
    case kKindArc:
    case kKindPolyline: {
      CPathSegment seg;
      if (GetSegment(seg, segment, true)) {
        // A straight segment has no centre and ends the search here. Only a failed segment look-up
        // goes on to the kernel arc below.
        if (!seg.arc) return false;
        centre = CPoint2D(seg.cx, seg.cy);
        return true;
      }
      [[fallthrough]];  // an arc entity held as a kernel arc
    }
    case kKindCircle:
    case kKindPoint: {
      GeoPoint c{};
      double r = 0, a = 0, s = 0;
      int d = 1;
      if (!curve_ || curve_->kind != GeoKindArc || !QueryArcCurve(curve_.get(), &c, &r, &a, &s, &d)) return false;
      centre = CPoint2D(c.x, c.y);
      return true;
    }
    case kKindEllipse:
    case kKindEllipticalArc: {
      GeoPoint c{};
      double ra = 0, rb = 0, rot = 0;
      if (!::QuerySplineCurve(curve_.get(), &c, &ra, &rb, &rot)) return false;
      centre = CPoint2D(c.x, c.y);
      return true;
    }
    case kKindSmartShape: {
      const CSmartShapeData* s = GetSmartShapeData();
      if (!s) return false;
      // Takes x from corners 0 and 1 and y from corners 0 and 3: corners (0, 0), (10, 0), (10, 4)
      // and (0, 4) give (5, 2).
      centre = CPoint2D((s->corners[0].x + s->corners[1].x) / 2, (s->corners[0].y + s->corners[3].y) / 2);
      return true;
    }
    default:
      return false;
  }
}

namespace {

// Crossings sorted by x, those closer than 1e-7 to the previous one dropped.
bool OddCrossings(CPointArray& hits) {
  std::vector<CPoint2D> points;
  for (int i = 0; i < hits.GetSize(); ++i) points.push_back(hits[i]);
  std::sort(points.begin(), points.end(), [](const CPoint2D& a, const CPoint2D& b) { return a.x < b.x; });
  int kept = 0;
  const CPoint2D* last = nullptr;
  for (const CPoint2D& p : points) {
    // A ray through a shared vertex can hit both adjoining segments at one place, and counting
    // that twice would flip the answer. Hits at x = 3, 3.000000001 and 7 on a nearly level ray
    // count as two, hence even.
    if (last && std::hypot(p.x - last->x, p.y - last->y) < kTiny) continue;
    last = &p;
    ++kept;
  }
  return kept % 2 == 1;
}

}  // namespace

bool CQvxCurve::ContainsPoint(double x, double y) const {
  const CRectD box = GetExtents();
  const double size = std::fabs(box.Width()) + std::fabs(box.Height());
  CQvxCurve ray(-1);
  ray.SetKind(kKindLine);
  // The far end lies beyond the right edge of the extents, and thus outside the shape. For a box
  // from (0, 0) to (10, 5), size is 15 and a ray from (2, 2) ends near (25, 14.16). The slant
  // keeps it from running along horizontal edges. Parity has a meaning only for closed outlines.
  if (!ray.SetAsLine(CPoint2D(x, y), CPoint2D(box.right + size, y + 0.8103727714748784 * size))) return false;
  CPointArray hits;
  Intersect(ray, hits, false);
  return OddCrossings(hits);
}

bool CQvxCurve::CurveContainsPoint(const GeoCurve* curve, double x, double y) const {
  if (!curve) return false;
  const double size = (curve->bounds.xmax - curve->bounds.xmin) + (curve->bounds.ymax - curve->bounds.ymin);
  const CRectD box = GetExtents();
  // The far end combines this entity's right edge with the size of the curve itself, so the curve
  // should lie within the entity's extents. If no line can be made there are no hits and the
  // answer is false.
  GeoCurvePtr ray = NewLine(GeoPoint{x, y}, GeoPoint{box.right + size, y + 0.008103727714748784 * size});
  CPointArray hits;
  CollectCurveIntersections(curve, ray.get(), hits, false);
  return OddCrossings(hits);
}

bool CQvxCurve::ContainsEntity(const CQvxCurve& other) const {
  CPoint2D start;
  // One point inside and no meeting of the boundaries together mean that the whole of the other
  // entity is inside. A mere touch is a hit too and gives false, as does an entity without a start
  // point.
  if (!other.GetEndPoint(0, start) || !ContainsPoint(start.x, start.y)) return false;
  if (other.GetKind() == kKindPoint) return true;
  CPointArray hits;
  Intersect(other, hits, false);
  return hits.GetSize() == 0;
}

bool CQvxCurve::IsSmoothAtVertex(const GeoCurve* curve, int vertex, double maxAngle) const {
  const GeoCurve* c = curve ? curve : GetDisplayCurve();
  const GeoVertexArray* v = c ? PolylineVertices(c) : nullptr;
  if (!v) return false;
  const int n = v->count - 1;
  // The ends of an open curve have a segment on one side only. On a closed curve vertex 0 and
  // vertex n are the same seam, handled below.
  if ((vertex == 0 || vertex == n) && !IsCurveClosed(c)) return false;
  auto direction = [c](double t, double& angle) {
    GeoPoint tangent{};
    // The whole part of the parameter is the segment index, so a step of 1e-6 to either side of a
    // vertex picks the segment before or after it.
    GeoParam p{t, static_cast<int32_t>(std::floor(t)), 0};
    if (!GetCurveTangentAt(c, p, &tangent)) return false;
    angle = std::atan2(tangent.y, tangent.x);
    return true;
  };
  double before = 0, after = 0;
  // At the seam the two sides come from opposite ends: with n = 4 the tangents are taken at
  // 3.999999 and 0.000001.
  if (!direction((vertex == 0 ? n : vertex) - 1e-6, before) || !direction(vertex == n ? 1e-6 : vertex + 1e-6, after))
    return false;
  // Directions of 179 and -179 degrees differ by 358, which the loop folds to -2, so the turn
  // compared with maxAngle (in radians) is 2 degrees.
  double turn = std::fabs(after - before);
  while (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
  return std::fabs(turn) < maxAngle;
}
