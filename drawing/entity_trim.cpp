/*
 * Trims entities at a position on their curve and adds or removes vertices and control points.
 * Trim calls go through a step that backs the entity up, lets a switch on the kind rebuild the
 * kept part, and copies the backup back on failure. Vertex edits take the curve apart into a list
 * of points with bulges, change the list and build a new curve; splines are rebuilt from their
 * control points instead. Region edits are tried on a copy first, since the result must still be a
 * valid region. The trims, vertex deletion and vertex insertion end a success by dropping the
 * caches and setting the changed flag.
 */
#include "drawing/entity_trim.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "drawing/cam_data.h"
#include "drawing/curve_pieces.h"
#include "drawing/entity_payloads.h"
#include "drawing/entity_transforms.h"
#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_query.h"

namespace drawing {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Names the side of the cut that survives.
enum class Keep { FromPoint, ToPoint };

GeoParam Position(int segment, double parameter) {
  GeoParam p{};
  MakeGeoParam(parameter, segment, 0, &p);
  return p;
}

// Positions are evaluated on the display curve, so the point can be had for any kind that has one.
// False when there is no such curve or the position cannot be evaluated; the point is then left as
// it was.
bool PointAt(const CQvxCurve& e, int segment, double parameter, CPoint2D& point) {
  const GeoCurve* curve = e.GetDisplayCurve();
  GeoPoint g{};
  if (!curve || !GetCurvePoint(curve, Position(segment, parameter), &g)) return false;
  point = CPoint2D(g.x, g.y);
  return true;
}

double AngleOf(const CPoint2D& p, const GeoPoint& c) { return std::atan2(p.y - c.y, p.x - c.x); }

// The signed sweep from angle a to angle b in the direction.
double SweepBetween(double a, double b, int direction) {
  // From 350 to 10 degrees with direction 1 the difference is -340, which normalizes to a sweep of
  // 20. With direction -1 it is 340 and the sweep becomes -340, the long way round.
  double w = direction > 0 ? b - a : a - b;
  NormalizeIntoRange(w, 0, kTwoPi);
  return direction > 0 ? w : -w;
}

// The part of an arc or circle from `from` to `to` (angles) about its centre.
bool RebuildArc(CQvxCurve& e, const GeoPoint& c, double r, double from, double to, int direction) {
  const double sweep = SweepBetween(from, to, direction);
  // Nothing of the arc would be left: refused before the entity is touched.
  if (r < kCoincident || std::fabs(sweep * r) < kCoincident) return false;
  // Success is read from the entity afterwards: it must have become an arc and hold a curve.
  e.MakeArcEntity(CPoint2D(c.x, c.y), r, from, sweep, direction);
  return e.GetKind() == kKindArc && e.GetCurve();
}

// P's parameter on an ellipse of semi-axes a (along its own x) and b.
double EllipseParameter(const CPoint2D& p, const GeoPoint& c, double a, double b, double rotation) {
  // A point at parameter t lies at (a cos t, b sin t), so tan t = tan(theta) a / b. The arc
  // tangent only yields values within a quarter turn of 0, and the loop adds half turns until t is
  // on the same side as theta. With a = 2, b = 1 and theta = 135 degrees, the first value is -63.4
  // and one half turn gives 116.6. The caller must rule out b = 0.
  const double theta = AngleOf(p, c) - rotation;
  double t = std::atan2(std::tan(theta) * a / b, 1.0);
  while (std::fabs(t - theta) > std::numbers::pi / 2) t += t < theta ? std::numbers::pi : -std::numbers::pi;
  return t;
}

// Works directly on the entity and can fail after it has changed it, so it is to be called through
// KeepOrRestore. The cut point p is computed first, while the curve the position refers to still
// exists.
bool KeepPart(CQvxCurve& e, int segment, double parameter, Keep keep) {
  if (!IsTrimmable(e)) return false;
  CPoint2D p;
  if (!PointAt(e, segment, parameter, p)) return false;
  const bool from = keep == Keep::FromPoint;
  switch (e.GetKind()) {
    case kKindLine: {
      CPoint2D s, t;
      if (!e.GetEndPoint(0, s) || !e.GetEndPoint(1, t)) return false;
      return from ? e.MakeSegment(p, t, kKindLine) : e.MakeSegment(s, p, kKindLine);
    }
    case kKindArc:
    case kKindCircle: {
      // Arcs keep a one-segment polyline, circles an arc curve.
      GeoPoint c{};
      double r = 0, start = 0, sweep = 0;
      int direction = 1;
      if (e.GetKind() == kKindArc) {
        CPathSegment seg;
        if (!e.GetSegment(seg, 0, true) || !seg.arc) return false;
        c = GeoPoint{seg.cx, seg.cy};
        r = seg.radius;
        start = seg.startAngle;
        sweep = seg.sweep;
        direction = seg.sweep < 0 ? -1 : 1;
      } else if (!QueryArcCurve(e.GetCurve(), &c, &r, &start, &sweep, &direction)) {
        return false;
      }
      // SweepBetween takes anything not above 0 as the negative direction, so an unset direction
      // has to become 1 before it is used.
      if (direction == 0) direction = 1;
      double first = start, last = start + sweep;
      // Both ends of a circle are angle 0. Cut at 90 degrees in direction 1, the part from the
      // point sweeps 270 degrees and the part to the point sweeps 90.
      if (e.GetKind() == kKindCircle) first = last = 0;  // cut at the angle-0 point
      const double a = AngleOf(p, c);
      return from ? RebuildArc(e, c, r, a, last, direction) : RebuildArc(e, c, r, first, a, direction);
    }
    case kKindSpline:
    case kKindSmartShape:
      // If the cut below fails, the entity is already a polyline; only the backup of KeepOrRestore
      // brings the former kind back.
      if (!e.ConvertToPolyline()) return false;
      [[fallthrough]];
    case kKindPolyline: {
      GeoCurvePtr piece = from ? CurveFromPoint(e.GetCurve(), Position(segment, parameter))
                               : CurveToPoint(e.GetCurve(), Position(segment, parameter));
      if (!piece) return false;
      e.SetCurve(std::move(piece));
      return true;
    }
    case kKindEllipse:
    case kKindEllipticalArc: {
      GeoPoint c{};
      double a = 0, b = 0, rotation = 0;
      // A flat ellipse is refused because EllipseParameter divides by b.
      if (!QuerySplineCurve(e.GetCurve(), &c, &a, &b, &rotation) || std::fabs(b) < kCoincident) return false;
      double t = EllipseParameter(p, c, a, b, rotation);
      double first = 0, last = kTwoPi;
      // An elliptical arc keeps its stored start or end angle as the uncut end. A whole ellipse
      // runs from 0 to a full turn, so there t is first brought into that range to lie between the
      // two ends.
      if (const CEllipticalArcData* arc = e.GetEllipticalArcData(); arc && e.GetKind() == kKindEllipticalArc) {
        first = arc->start;
        last = arc->end;
      } else {
        NormalizeIntoRange(t, 0, kTwoPi);
      }
      const CPoint2D centre(c.x, c.y);
      return from ? e.MakeEllipticalArc(centre, std::fabs(a), std::fabs(b), rotation, t, last, true, true)
                  : e.MakeEllipticalArc(centre, std::fabs(a), std::fabs(b), rotation, first, t, true, true);
    }
    default:
      return false;
  }
}

// A failed rebuild leaves the entity as it was.
bool KeepOrRestore(CQvxCurve& e, int segment, double parameter, Keep keep) {
  // The full copy is needed because some kinds are converted before the cut itself is tried. The
  // id is set again after copying back, so the entity keeps it whatever id the backup carries.
  auto backup = CQvxCurve::ConstructTemp();
  backup->CopyFrom(e);
  const int32_t id = e.GetId();
  if (KeepPart(e, segment, parameter, keep)) {
    e.InvalidateCaches();
    e.SetChanged(true);
    return true;
  }
  e.CopyFrom(*backup);
  e.SetId(id);
  return false;
}

bool KeepNearest(CQvxCurve& e, double x, double y, Keep keep) {
  int segment = 0;
  CPoint2D foot;
  GeoParam p{};
  if (!e.NearestPoint(CPoint2D(x, y), segment, foot, p)) return false;
  // The cut uses the span and parameter of the curve position found, not the segment number
  // returned beside it.
  return KeepOrRestore(e, p.span, p.t, keep);
}

// The vertices of a plain polyline with the bulge each starts.
std::vector<GeoVertex> Vertices(const GeoCurve* curve) {
  // A curve of n pieces gives n + 1 vertices, and an empty one gives none. Each vertex is added
  // with bulge 0 and gets its real bulge when the piece starting there is reached, so the last one
  // keeps 0. On a closed curve the first point appears again at the end.
  std::vector<GeoVertex> out;
  for (const PolylinePiece& p : PolylinePieces(curve)) {
    if (out.empty()) out.push_back(GeoVertex{p.s.x, p.s.y, 0});
    out.back().bulge = p.bulge;
    out.push_back(GeoVertex{p.e.x, p.e.y, 0});
  }
  return out;
}

// The reverse of Vertices: the segment ending at vertex i takes the bulge of vertex i - 1, and the
// bulge of the last vertex is ignored. Null for fewer than two vertices or when a segment cannot
// be appended.
GeoCurvePtr PolylineOf(const std::vector<GeoVertex>& v) {
  if (v.size() < 2) return nullptr;
  GeoCurvePtr c = NewPolylineAt(GeoPoint{v[0].x, v[0].y});
  for (size_t i = 1; c && i < v.size(); ++i)
    if (!PolylineAppend(c.get(), GeoPoint{v[i].x, v[i].y}, v[i - 1].bulge)) return nullptr;
  return c;
}

}  // namespace

// Must agree with the switch in KeepPart: a kind added here without a case there is still refused.
bool IsTrimmable(const CQvxCurve& e) {
  switch (e.GetKind()) {
    case kKindLine:
    case kKindArc:
    case kKindCircle:
    case kKindPolyline:
    case kKindSpline:
    case kKindEllipse:
    case kKindEllipticalArc:
    case kKindSmartShape:
      return true;
    default:
      return false;
  }
}

bool KeepFromPoint(CQvxCurve& e, int segment, double parameter) {
  return KeepOrRestore(e, segment, parameter, Keep::FromPoint);
}
bool KeepToPoint(CQvxCurve& e, int segment, double parameter) {
  return KeepOrRestore(e, segment, parameter, Keep::ToPoint);
}
bool KeepFromNearestPoint(CQvxCurve& e, double x, double y) { return KeepNearest(e, x, y, Keep::FromPoint); }
bool KeepToNearestPoint(CQvxCurve& e, double x, double y) { return KeepNearest(e, x, y, Keep::ToPoint); }

bool TrimBetweenPoints(CQvxCurve& e, int firstSegment, double firstParameter, int secondSegment,
                       double secondParameter) {
  // Cutting at the second position shortens the segment both positions share, so the first
  // parameter would name another point: where it is a fraction of a segment 10 long, 0.2 means 2
  // before a cut at 8 and 1.6 after it. The first point is therefore kept as coordinates and
  // looked up again on the shortened entity.
  if (firstSegment == secondSegment) {
    CPoint2D p1;
    if (!PointAt(e, firstSegment, firstParameter, p1)) return false;
    if (!KeepToPoint(e, secondSegment, secondParameter)) return false;
    return KeepFromNearestPoint(e, p1.x, p1.y);
  }
  // Cutting after the second position leaves the first one's segment where it was.
  if (!KeepToPoint(e, secondSegment, secondParameter)) return false;
  return KeepFromPoint(e, firstSegment, firstParameter);
}

// A closed form wins over stored end tangents. The form should be a copy and not the entity's own
// data, which the rebuild replaces. Callers keep a backup for a failed rebuild and handle the
// caches and changed flag themselves.
bool RebuildSplineOver(CQvxCurve& e, const CSplineData& form, const CPointArray& points) {
  if (form.closed) return e.MakeClosedSpline(points);
  if (form.endTangents) return e.MakeSpline(points, CPoint2D(form.startTx, form.startTy), CPoint2D(form.endTx, form.endTy));
  return e.MakeSplineFromPoints(points);
}

namespace {

// The smallest closed curve a region keeps: a triangle.
constexpr int kLeastLoopSegments = 3;

// The outline (null loop) or loop of a region that holds global vertex `index`.
CQvxCurve* RegionCurveOf(CQvxCurve& region, int index, int& local) {
  // Global numbers run on from curve to curve, and base is the number of the first vertex on the
  // curve found: index 7 with base 5 is local vertex 2. The curve returned still belongs to the
  // region.
  int loop = -1, base = 0;
  const GeoCurve* curve = nullptr;
  if (!region.LocateRegionVertex(index, loop, curve, base) || !curve) return nullptr;
  local = index - base;
  return loop >= 0 ? region.GetRegionLoop(loop) : &region;
}

// Removes vertex k of a closed curve; its first and last vertex are one.
bool DeleteClosedVertex(CQvxCurve& holder, int k) {
  std::vector<GeoVertex> v = Vertices(holder.GetCurve());
  // The repeated first vertex is not counted, so n is the number of distinct vertices. The repeat
  // is dropped, the vertex erased and the curve closed again on the new first vertex. From A B C D
  // A, removing k = 0 or k = 4 both take out A and leave B C D B, with the bulge of D now on the
  // segment to B.
  const int n = static_cast<int>(v.size()) - 1;
  if (n <= kLeastLoopSegments || k < 0 || k > n) return false;
  v.pop_back();
  v.erase(v.begin() + (k == n ? 0 : k));
  v.push_back({v.front().x, v.front().y, 0.0});
  GeoCurvePtr c = PolylineOf(v);
  if (!c) return false;
  holder.SetCurve(std::move(c));
  return true;
}

// Tries a region edit on a copy; only a valid result is taken.
template <class Edit>
bool EditRegion(CQvxCurve& e, Edit edit) {
  // The edit runs twice, first on the copy and then on the entity, so it must reach everything
  // through the region passed to it and give the same result both times.
  const std::unique_ptr<CQvxCurve> copy = CQvxCurve::ConstructTemp();
  copy->CopyFrom(e);
  if (!edit(*copy) || !copy->IsValidRegion()) return false;
  if (!edit(e)) return false;
  return true;
}

// Whole parameters are vertices: 2.0 counts as one, 2.5 does not. The first test also catches a
// value slightly below 0, whose distance to its floor would be nearly 1.
bool AtVertex(const GeoParam& p) { return p.t < kCoincident || p.t - std::floor(p.t) < kCoincident; }

// A closed polyline has its first vertex again at its end.
int ClosedSegments(const CQvxCurve& c) { return static_cast<int>(Vertices(c.GetCurve()).size()) - 1; }

// Finds where in the control point order q belongs, then rebuilds the spline in its form. It
// refuses when either the foot on the curve or q itself falls on an existing control point,
// measured as |dx| + |dy| against the linear tolerance.
bool InsertSplinePoint(CQvxCurve& e, const CPoint2D& q) {
  const CSplineData* sp = e.GetSplineData();
  if (!sp || sp->points.GetSize() < 2) return false;
  CPointArray points = sp->points;
  const int n = points.GetSize();
  int segment = 0;
  CPoint2D foot;
  GeoParam p{};
  const bool found = e.NearestPoint(q, segment, foot, p);
  const double tol = CurrentLinearTolerance();
  if (found)
    for (int i = 0; i < n; ++i)
      if (std::fabs(points[i].x - foot.x) + std::fabs(points[i].y - foot.y) < tol) return false;
  const double dSegment = found ? std::hypot(q.x - foot.x, q.y - foot.y) : 0;
  int at = -1;  // insertion index
  // Only an open spline can grow past an end. It does so when there is no foot or when an end is
  // strictly nearer than the foot; equally near ends choose the last.
  if (!sp->closed) {
    const double dStart = std::hypot(q.x - points[0].x, q.y - points[0].y);
    const double dEnd = std::hypot(q.x - points[n - 1].x, q.y - points[n - 1].y);
    if (!found || std::min(dStart, dEnd) < dSegment) at = dEnd <= dStart ? n : 0;
  }
  if (at < 0) {
    if (!found) return false;
    // Inside: after the control-polygon leg nearest to the foot.
    double best = 0;
    // A closed spline has one more leg, from the last point back to the first; inserting after it
    // means appending at n.
    const int legs = sp->closed ? n : n - 1;
    for (int j = 0; j < legs; ++j) {
      const CPoint2D& a = points[j];
      const CPoint2D& b = points[(j + 1) % n];
      const double lx = b.x - a.x, ly = b.y - a.y, l2 = lx * lx + ly * ly;
      // The foot is projected onto the leg and held between its ends; a leg of no length counts as
      // its start point, which avoids dividing by 0. For points (0,0), (10,0), (10,10) and foot
      // (10,4) the legs are 4 and 0 away, so q goes in at index 2.
      const double t = l2 > 0 ? std::clamp(((foot.x - a.x) * lx + (foot.y - a.y) * ly) / l2, 0.0, 1.0) : 0.0;
      const double d = std::hypot(a.x + t * lx - foot.x, a.y + t * ly - foot.y);
      if (at < 0 || d < best) best = d, at = j + 1;
    }
  }
  for (int i = 0; i < n; ++i)
    if (std::fabs(points[i].x - q.x) + std::fabs(points[i].y - q.y) < tol) return false;
  points.InsertAt(at, q);
  // Copied because sp points into the entity that is about to be rebuilt.
  const CSplineData form = *sp;
  const std::unique_ptr<CQvxCurve> old = CQvxCurve::ConstructTemp();
  old->CopyFrom(e);
  if (RebuildSplineOver(e, form, points)) return true;
  e.CopyFrom(*old);
  return false;
}

bool InsertRegionVertex(CQvxCurve& e, const CPoint2D& q) {
  // The nearest foot over the outline and the loops; ties keep the earlier curve.
  int bestCurve = -2, bestSegment = 0;
  double best = 0;
  // Curve -1 is the outline and 0 upwards are the loops; -2 in bestCurve means that no foot has
  // been found yet.
  for (int l = -1; l < e.GetRegionLoopCount(); ++l) {
    const CQvxCurve* c = l < 0 ? &e : e.GetRegionLoop(l);
    int segment = 0;
    CPoint2D foot;
    GeoParam p{};
    if (!c || !c->GetCurve() || !c->NearestPoint(q, segment, foot, p)) continue;
    const double d = std::hypot(q.x - foot.x, q.y - foot.y);
    if (bestCurve != -2 && d >= best) continue;
    if (AtVertex(p)) return false;
    best = d, bestCurve = l, bestSegment = segment;
  }
  if (bestCurve == -2) return false;
  return EditRegion(e, [&](CQvxCurve& r) {
    // The curve is looked up by number in the region passed in, since a pointer from the search
    // would belong to the entity even while the copy is being edited.
    CQvxCurve* c = bestCurve < 0 ? &r : r.GetRegionLoop(bestCurve);
    return c && c->InsertVertex(q, bestSegment, 0);
  });
}

}  // namespace

// The limits leave the least that can be rebuilt: two vertices for a polyline, two control points
// for a spline. For a region one curve with a vertex to spare is enough here; DeleteClosedVertex
// checks the curve actually meant.
bool CanDeleteVertex(const CQvxCurve& e) {
  switch (e.GetKind()) {
    case kKindPolyline:
      return PolylinePieces(e.GetCurve()).size() > 1;
    case kKindSpline:
      return e.GetSplineData() && e.GetSplineData()->points.GetSize() > 2;
    case kKindRegion: {
      if (e.GetCurve() && ClosedSegments(e) >= kLeastLoopSegments + 1) return true;
      for (int l = 0; l < e.GetRegionLoopCount(); ++l)
        if (const CQvxCurve* loop = e.GetRegionLoop(l); loop && ClosedSegments(*loop) > kLeastLoopSegments) return true;
      return false;
    }
    default:
      return false;
  }
}

bool DeleteVertex(CQvxCurve& e, int index) {
  if (!CanDeleteVertex(e)) return false;
  if (e.GetKind() == kKindSpline) {
    const CSplineData form = *e.GetSplineData();
    if (index < 0 || index >= form.points.GetSize()) return false;
    CPointArray points = form.points;
    points.RemoveAt(index);
    const std::unique_ptr<CQvxCurve> old = CQvxCurve::ConstructTemp();
    old->CopyFrom(e);
    if (!RebuildSplineOver(e, form, points)) {
      e.CopyFrom(*old);
      return false;
    }
  } else if (e.GetKind() == kKindRegion) {
    const bool removed = EditRegion(e, [index](CQvxCurve& r) {
      int local = 0;
      CQvxCurve* holder = RegionCurveOf(r, index, local);
      return holder && DeleteClosedVertex(*holder, local);
    });
    if (!removed) return false;
  } else {
    // With vertices A, B, C, erasing B joins A to C with the bulge stored at A. Erasing the last
    // vertex drops its segment, and the bulge left on the new last vertex has no effect.
    std::vector<GeoVertex> v = Vertices(e.GetCurve());
    if (index < 0 || index >= static_cast<int>(v.size())) return false;
    v.erase(v.begin() + index);
    GeoCurvePtr c = PolylineOf(v);
    if (!c) return false;
    e.SetCurve(std::move(c));
  }
  e.InvalidateCaches();
  e.SetChanged(true);
  return true;
}

bool InsertVertexNear(CQvxCurve& e, const CPoint2D& q) {
  if (e.GetKind() == kKindSpline || e.GetKind() == kKindRegion) {
    if (!(e.GetKind() == kKindSpline ? InsertSplinePoint(e, q) : InsertRegionVertex(e, q))) return false;
    e.InvalidateCaches();
    e.SetChanged(true);
    return true;
  }
  if (e.GetKind() != kKindPolyline || !e.GetCurve()) return false;
  int segment = 0;
  CPoint2D foot;
  GeoParam p{};
  const bool open = !e.IsClosed();
  const int segments = e.GetSegmentCount();
  // Mode 0 puts the vertex inside the nearest segment, 1 after the end and -1 before the start.
  int mode = 0;
  const bool found = e.NearestPoint(q, segment, foot, p);
  CPoint2D s, t;
  const bool ends = open && e.GetEndPoint(0, s) && e.GetEndPoint(1, t);
  if (!found && !ends) return false;
  if (ends) {
    // An open polyline grows at its nearer end when that end is nearer than the foot.
    const double dStart = std::hypot(q.x - s.x, q.y - s.y), dEnd = std::hypot(q.x - t.x, q.y - t.y);
    const double dSegment = found ? std::hypot(q.x - foot.x, q.y - foot.y) : 0;
    const double dNearer = std::min(dStart, dEnd);
    // A tie counts as growing only when the foot is the end itself. For a polyline from (0,0) to
    // (10,0) and q at (12,0), foot and end are both 2 away and the parameter 1 equals the segment
    // count, so q is appended.
    if (!found || dNearer < dSegment || (dNearer <= dSegment && (p.t < kCoincident || std::fabs(p.t - segments) < kCoincident)))
      mode = dEnd <= dStart ? 1 : -1;
  }
  // Without a foot one of the ends has been chosen above, so p is valid whenever the mode is 0.
  if (mode == 0 && (p.t < kCoincident || p.t - std::floor(p.t) < kCoincident)) return false;
  // A vertex on the end it extends would add a segment of no length.
  if (mode != 0 && std::hypot(q.x - (mode > 0 ? t.x : s.x), q.y - (mode > 0 ? t.y : s.y)) < kCoincident) return false;
  if (!e.InsertVertex(q, segment, mode)) return false;
  e.InvalidateCaches();
  e.SetChanged(true);
  return true;
}

bool SetPolylineFromPoints(CQvxCurve& e, const CPointArray& points) {
  // Checked before Reset, so a refusal leaves the entity as it was.
  if (points.GetSize() < 2) return false;
  e.Reset(false, false);
  e.StartPolyline(points[0]);
  for (int i = 1; i < points.GetSize(); ++i) e.AddVertex(points[i]);
  e.SetKind(kKindPolyline);
  return true;
}

}  // namespace drawing
