/*
 * Finds the arc of a given radius that touches two entities, and cuts or extends an entity to a
 * point. In Fillet the crossing nearest the midpoint of the picks is the corner, the pick
 * positions decide which side of it stays, and a crossing of the two offsets at the radius is the
 * centre, from which the tangent points follow. Cutting and offsetting are done on copies, and the
 * results go into the request. FilletPolylineCorner runs the same search on two neighbouring line
 * segments and then edits the segment list itself.
 */
#include "drawing/entity_fillet.h"

#include <cmath>
#include <numbers>

#include "drawing/entity_offset.h"
#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve_build.h"

using namespace drawing;

namespace {

constexpr double kCoincident = 1e-7;

double Dist(const CPoint2D& a, const CPoint2D& b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool Nearest(const CPointArray& points, const CPoint2D& target, CPoint2D& out) {
  return points.GetSize() > 0 && points.FindNearest(target, out);
}

// Which side of the entity is kept when it is cut at the corner x; t is the
// parameter of the pick point.
bool KeepStart(const CQvxCurve& e, const CPoint2D& x, double t) {
  // A corner at an end point is decided first, leaving the whole entity on the kept side. On the
  // entity, the start is kept when the corner's parameter lies past the pick's. Off it, the
  // farther end is kept: for a line from (0,0) to (10,0) and a corner at (12,0) the distances are
  // 12 and 2, so the start stays and the line has to grow.
  CPoint2D s, end;
  e.GetEndPoint(0, s);
  e.GetEndPoint(1, end);
  if (Dist(x, s) < kCoincident) return false;
  if (Dist(x, end) < kCoincident) return true;
  int segment = 0;
  CPoint2D foot;
  GeoParam at{};
  if (!e.NearestPoint(x, segment, foot, at) || Dist(foot, x) >= kCoincident) return Dist(x, s) >= Dist(x, end);
  return at.t > t;
}

// The counter-clockwise angle from a to b in the arc's direction, in (0, 2 pi].
double SweepTo(double from, double to, double direction) {
  // The angles are in radians; put in degrees, 350 to 10 gives 20 counter-clockwise and -340
  // clockwise, the sign following direction. Equal angles give a full turn, not zero.
  double s = direction >= 0 ? to - from : from - to;
  while (s <= 0) s += 2 * std::numbers::pi;
  while (s > 2 * std::numbers::pi) s -= 2 * std::numbers::pi;
  return direction >= 0 ? s : -s;
}

bool TrimArc(CQvxCurve& e, const CPoint2D& p, bool keepStart) {
  CPathSegment seg;
  if (!e.GetSegment(seg, 0, true) || !seg.arc || seg.radius <= kCoincident) return false;
  const double direction = seg.sweep < 0 ? -1 : 1;
  // Only the angle of p about the centre is used, so p need not lie on the circle, and shortening
  // and growing are the same step: an arc from 0 to 90 degrees cut at 120 with its start kept
  // sweeps 120.
  const double footAngle = std::atan2(p.y - seg.cy, p.x - seg.cx);
  const double endAngle = seg.startAngle + seg.sweep;
  const CPoint2D centre(seg.cx, seg.cy);
  const int kind = e.GetKind();
  bool ok;
  if (keepStart)
    ok = e.SetAsArc(centre, seg.radius, seg.startAngle, SweepTo(seg.startAngle, footAngle, direction), 0);
  else
    ok = e.SetAsArc(centre, seg.radius, footAngle, SweepTo(footAngle, endAngle, direction), 0);
  e.SetKind(kind);
  return ok;
}

bool TrimPolyline(CQvxCurve& e, const CPoint2D& p, bool keepStart) {
  const GeoCurve* curve = e.GetCurve();
  int segment = 0;
  CPoint2D foot;
  GeoParam at{};
  if (e.NearestPoint(p, segment, foot, at) && Dist(foot, p) <= CurrentLinearTolerance()) {
    GeoCurvePtr part = keepStart ? CopyCurvePart(curve, nullptr, &at) : CopyCurvePart(curve, &at, nullptr);
    part = UntrimmedPolyline(std::move(part));
    if (!part) return false;
    e.SetCurve(std::move(part));
    return true;
  }
  std::vector<PolylinePiece> pieces = PolylinePieces(curve);
  if (pieces.empty()) return false;
  PolylinePiece& end = keepStart ? pieces.back() : pieces.front();
  if (std::fabs(end.bulge) > kCoincident) return false;  // an arc end does not grow here
  const double len = std::hypot(end.e.x - end.s.x, end.e.y - end.s.y);
  if (len < kCoincident) return false;
  if (keepStart) {
    const double d = Dist(p, CPoint2D(end.s.x, end.s.y)) / len;
    // For a last piece from (0,0) to (10,0) and p at (12,0), d is 1.2 and a piece from (10,0) to
    // (12,0) is added. push_back may move the storage, so end must not be used after it.
    pieces.push_back({end.e, GeoPoint{end.s.x + d * (end.e.x - end.s.x), end.s.y + d * (end.e.y - end.s.y)}, 0.0});
  } else {
    const double d = Dist(p, CPoint2D(end.e.x, end.e.y)) / len;
    end.s = GeoPoint{end.e.x + d * (end.s.x - end.e.x), end.e.y + d * (end.s.y - end.e.y)};
  }
  GeoCurvePtr rebuilt = PolylineFromPieces(pieces);
  if (!rebuilt) return false;
  e.SetCurve(std::move(rebuilt));
  return true;
}

}  // namespace

bool drawing::CanFillet(const CQvxCurve& e) {
  switch (e.GetKind()) {
    case kKindLine: case kKindArc: case kKindPolyline: case kKindSpline: case kKindEllipticalArc:
      return true;
    default:
      return false;
  }
}

bool drawing::TrimOrExtendTo(CQvxCurve& e, const CPoint2D& p, bool keepStart) {
  bool ok = false;
  switch (e.GetKind()) {
    case kKindLine: {
      CPoint2D s, end;
      if (!e.GetEndPoint(0, s) || !e.GetEndPoint(1, end)) return false;
      const double len = Dist(s, end);
      if (len < kCoincident) return false;
      if (keepStart) {
        // The point only sets the new length, measured from the kept end; the line keeps its
        // direction. For (0,0) to (10,0) and a distance of 15, d is 1.5 and the end moves to
        // (15,0).
        const double d = Dist(p, s) / len;
        ok = e.SetAsLine(s, CPoint2D(s.x + d * (end.x - s.x), s.y + d * (end.y - s.y)));
      } else {
        const double d = Dist(p, end) / len;
        ok = e.SetAsLine(CPoint2D(end.x + d * (s.x - end.x), end.y + d * (s.y - end.y)), end);
      }
      break;
    }
    case kKindArc:
      ok = TrimArc(e, p, keepStart);
      break;
    case kKindPolyline:
      ok = TrimPolyline(e, p, keepStart);
      break;
    default:
      return false;
  }
  if (ok) {
    e.UpdateBounds(e.GetCurve());
    e.SetChanged(true);
  }
  return ok;
}

bool drawing::Fillet(const CQvxCurve& entity, FilletRequest& r) {
  // Cleared first so that an early return cannot leave flags from an earlier use of the request.
  r.tangent1Found = r.tangent2Found = false;
  if (!r.other || !CanFillet(entity)) return false;
  const CQvxCurve& other = *r.other;
  CPoint2D ends[4];
  if (!entity.GetEndPoint(0, ends[0]) || !entity.GetEndPoint(1, ends[1]) || !other.GetEndPoint(0, ends[2]) ||
      !other.GetEndPoint(1, ends[3]))
    return false;
  int segment = 0;
  CPoint2D foot;
  GeoParam t1{}, t2{};
  if (!entity.NearestPoint(r.pick1, segment, foot, t1) || !other.NearestPoint(r.pick2, segment, foot, t2)) return false;
  const CPoint2D m((r.pick1.x + r.pick2.x) / 2, (r.pick1.y + r.pick2.y) / 2);

  CPointArray crossings;
  entity.Intersect(other, crossings, true);
  if (!Nearest(crossings, m, r.corner)) return false;
  r.keepStart1 = KeepStart(entity, r.corner, t1.t);
  r.keepStart2 = KeepStart(other, r.corner, t2.t);
  // The sharp corner reports success with both found flags still false.
  if (r.radius < CurrentLinearTolerance()) {
    r.centre = r.tangent1 = r.tangent2 = r.corner;
    return true;
  }

  CQvxCurve copies[2];
  const CQvxCurve* sources[2] = {&entity, &other};
  const bool keep[2] = {r.keepStart1, r.keepStart2};
  CQvxCurves offsets[2];
  for (int i = 0; i < 2; ++i) {
    copies[i].CopyFrom(*sources[i]);
    // Polylines are not cut at the corner; their offsets are extended further down instead. For a
    // spline or elliptical arc TrimOrExtendTo returns false and the copy is offset whole, so a
    // false there does not stop the fillet.
    if (copies[i].GetKind() == kKindPolyline)
      copies[i].FitArcs(CurrentLinearTolerance() / 2);
    else
      TrimOrExtendTo(copies[i], r.corner, keep[i]);
    // The centre may lie on either side, so both offsets are made and the crossing nearest m is
    // chosen. With lines along the axes, radius 2 and picks (5,0) and (0,5), m is (2.5,2.5) and
    // the centre (2,2).
    Offset(copies[i], offsets[i], r.radius, false);
    Offset(copies[i], offsets[i], -r.radius, false);
    if (copies[i].GetKind() == kKindPolyline)
      for (int k = 0; k < offsets[i].GetCount(); ++k) {
        CQvxCurve extended;
        if (extended.MakeExtendedPolyline(*offsets[i].GetAt(k), -1)) offsets[i].GetAt(k)->CopyFrom(extended);
      }
  }
  CPointArray centres;
  for (int a = 0; a < offsets[0].GetCount(); ++a)
    for (int b = 0; b < offsets[1].GetCount(); ++b) offsets[0].GetAt(a)->Intersect(*offsets[1].GetAt(b), centres, false);
  if (!Nearest(centres, m, r.centre)) return false;

  CQvxCurve circle;
  // A circle of the exact radius would only touch the copies, where rounding can lose the
  // crossing.
  if (!circle.MakeCircle(r.centre, r.radius + kCoincident)) return false;
  CPointArray hits1, hits2;
  copies[0].Intersect(circle, hits1, false);
  copies[1].Intersect(circle, hits2, false);
  if (!Nearest(hits1, m, r.tangent1) || !Nearest(hits2, m, r.tangent2)) return false;
  // The widened circle cuts a line about sqrt(2 r 1e-7) either side of the
  // touching point: the foot of the centre is the exact one.
  auto touch = [&](const CQvxCurve& copy, CPoint2D& tangent) {
    if (!copy.NearestPoint(tangent, segment, foot, t1)) return false;
    if (copy.NearestPoint(r.centre, segment, foot, t1) && Dist(foot, tangent) < CurrentLinearTolerance()) tangent = foot;
    return true;
  };
  if (!touch(copies[0], r.tangent1)) return false;
  r.tangent1Found = true;
  if (!touch(copies[1], r.tangent2)) return false;
  r.tangent2Found = true;
  return true;
}

bool drawing::FilletPolylineCorner(std::vector<CPathSegment>& segments, int i, double radius) {
  const int count = static_cast<int>(segments.size());
  if (i < 0 || i >= count) return false;
  const int j = i + 1 < count ? i + 1 : 0;
  CPathSegment& a = segments[static_cast<size_t>(i)];
  CPathSegment& b = segments[static_cast<size_t>(j)];
  if (a.arc || b.arc || i == j) return false;
  CQvxCurve la, lb;
  la.SetKind(kKindLine);
  lb.SetKind(kKindLine);
  if (!la.SetAsLine(CPoint2D(a.sx, a.sy), CPoint2D(a.ex, a.ey)) || !lb.SetAsLine(CPoint2D(b.sx, b.sy), CPoint2D(b.ex, b.ey)))
    return false;
  FilletRequest r;
  r.other = &lb;
  r.pick1 = CPoint2D((a.sx + a.ex) / 2, (a.sy + a.ey) / 2);
  r.pick2 = CPoint2D((b.sx + b.ex) / 2, (b.sy + b.ey) / 2);
  r.radius = radius;
  // Also catches a radius below the tolerance, where Fillet puts both tangents on the corner. The
  // list is written only after the last check, which keeps it unchanged on failure.
  if (!Fillet(la, r) || Dist(r.tangent1, r.tangent2) < CurrentLinearTolerance()) return false;
  CQvxCurve arc;
  CPathSegment arcSegment;
  if (!arc.MakeMinorArcFromStartCentreEnd(r.tangent1, r.centre, r.tangent2) || !arc.GetSegment(arcSegment, 0, true))
    return false;
  arcSegment.UpdateMidpoint();
  a.ex = r.tangent1.x;
  a.ey = r.tangent1.y;
  b.sx = r.tangent2.x;
  b.sy = r.tangent2.y;
  a.UpdateMidpoint();
  b.UpdateMidpoint();
  // With 4 segments, i = 1 puts the arc at index 2; i = 3 wraps to j = 0, so the arc goes to the
  // front and the old indexes rise by one. The insert invalidates a and b, which is why they are
  // updated before it.
  segments.insert(segments.begin() + j, arcSegment);
  return true;
}
