#include "drawing/entity_trim.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "drawing/cam_data.h"
#include "drawing/curve_pieces.h"
#include "drawing/entity_transforms.h"
#include "drawing/polyline_pieces.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_query.h"

namespace drawing {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * kPi;

enum class Keep { FromPoint, ToPoint };

GeoParam Position(int segment, double parameter) {
  GeoParam p{};
  MakeGeoParam(parameter, segment, 0, &p);
  return p;
}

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
  double w = direction > 0 ? b - a : a - b;
  NormalizeIntoRange(w, 0, kTwoPi);
  return direction > 0 ? w : -w;
}

// The part of an arc or circle from `from` to `to` (angles) about its centre.
bool RebuildArc(CQvxCurve& e, const GeoPoint& c, double r, double from, double to, int direction) {
  const double sweep = SweepBetween(from, to, direction);
  // Nothing of the arc would be left: refused before the entity is touched.
  if (r < kCoincident || std::fabs(sweep * r) < kCoincident) return false;
  e.MakeArcEntity(CPoint2D(c.x, c.y), r, from, sweep, direction);
  return e.GetKind() == kKindArc && e.GetCurve();
}

// P's parameter on an ellipse of semi-axes a (along its own x) and b.
double EllipseParameter(const CPoint2D& p, const GeoPoint& c, double a, double b, double rotation) {
  const double theta = AngleOf(p, c) - rotation;
  double t = std::atan2(std::tan(theta) * a / b, 1.0);
  while (std::fabs(t - theta) > kPi / 2) t += t < theta ? kPi : -kPi;
  return t;
}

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
      if (direction == 0) direction = 1;
      double first = start, last = start + sweep;
      if (e.GetKind() == kKindCircle) first = last = 0;  // cut at the angle-0 point
      const double a = AngleOf(p, c);
      return from ? RebuildArc(e, c, r, a, last, direction) : RebuildArc(e, c, r, first, a, direction);
    }
    case kKindSpline:
    case kKindSmartShape:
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
      if (!QuerySplineCurve(e.GetCurve(), &c, &a, &b, &rotation) || std::fabs(b) < kCoincident) return false;
      double t = EllipseParameter(p, c, a, b, rotation);
      double first = 0, last = kTwoPi;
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
  return KeepOrRestore(e, p.span, p.t, keep);
}

// The vertices of a plain polyline with the bulge each starts.
std::vector<GeoVertex> Vertices(const GeoCurve* curve) {
  std::vector<GeoVertex> out;
  for (const PolylinePiece& p : PolylinePieces(curve)) {
    if (out.empty()) out.push_back(GeoVertex{p.s.x, p.s.y, 0});
    out.back().bulge = p.bulge;
    out.push_back(GeoVertex{p.e.x, p.e.y, 0});
  }
  return out;
}

GeoCurvePtr PolylineOf(const std::vector<GeoVertex>& v) {
  if (v.size() < 2) return nullptr;
  GeoCurvePtr c = NewPolylineAt(GeoPoint{v[0].x, v[0].y});
  for (size_t i = 1; c && i < v.size(); ++i)
    if (!PolylineAppend(c.get(), GeoPoint{v[i].x, v[i].y}, v[i - 1].bulge)) return nullptr;
  return c;
}

}  // namespace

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

bool CanDeleteVertex(const CQvxCurve& e) {
  return e.GetKind() == kKindPolyline && PolylinePieces(e.GetCurve()).size() > 1;
}

bool DeleteVertex(CQvxCurve& e, int index) {
  if (!CanDeleteVertex(e)) return false;
  std::vector<GeoVertex> v = Vertices(e.GetCurve());
  if (index < 0 || index >= static_cast<int>(v.size())) return false;
  v.erase(v.begin() + index);
  GeoCurvePtr c = PolylineOf(v);
  if (!c) return false;
  e.SetCurve(std::move(c));
  e.InvalidateCaches();
  e.SetChanged(true);
  return true;
}

bool InsertVertexNear(CQvxCurve& e, const CPoint2D& q) {
  if (e.GetKind() != kKindPolyline || !e.GetCurve()) return false;
  int segment = 0;
  CPoint2D foot;
  GeoParam p{};
  const bool open = !e.IsClosed();
  const int segments = e.GetSegmentCount();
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
    if (!found || dNearer < dSegment || (dNearer <= dSegment && (p.t < kCoincident || std::fabs(p.t - segments) < kCoincident)))
      mode = dEnd <= dStart ? 1 : -1;
  }
  if (mode == 0 && (p.t < kCoincident || p.t - std::floor(p.t) < kCoincident)) return false;
  if (mode != 0 && std::hypot(q.x - (mode > 0 ? t.x : s.x), q.y - (mode > 0 ? t.y : s.y)) < kCoincident) return false;
  if (!e.InsertVertex(q, segment, mode)) return false;
  e.InvalidateCaches();
  e.SetChanged(true);
  return true;
}

bool SetPolylineFromPoints(CQvxCurve& e, const CPointArray& points) {
  if (points.GetSize() < 2) return false;
  e.Reset(false, false);
  e.StartPolyline(points[0]);
  for (int i = 1; i < points.GetSize(); ++i) e.AddVertex(points[i]);
  e.SetKind(kKindPolyline);
  return true;
}

}  // namespace drawing
