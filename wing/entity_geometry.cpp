#include "wing/entity_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "geometry/point_array.h"

namespace {

constexpr double kPi = std::numbers::pi;

// All crossings of the entity with a temporary line from a to b.
CPointArray Crossings(const CQvxCurve& entity, const CPoint2D& a, const CPoint2D& b) {
  CPointArray points;
  CQvxCurve line(-1);
  if (!line.MakeSegment(a, b, drawing::kKindLine)) return points;
  entity.Intersect(line, points, false);
  return points;
}

CPointArray VerticalCrossings(const CQvxCurve& entity, double x) {
  const CRectD box = entity.GetExtents();
  return Crossings(entity, CPoint2D(x, box.bottom - CElementGeometry::kVerticalReachMM),
                   CPoint2D(x, box.top + CElementGeometry::kVerticalReachMM));
}

// Long enough to leave the extents from any start inside them.
double ReachOf(const CQvxCurve& entity) {
  const CRectD box = entity.GetExtents();
  return box.Width() + box.Height();
}

bool ParameterNear(const CQvxCurve& entity, const CPoint2D& point, GeoParam& parameter) {
  int segment = 0;
  CPoint2D foot;
  GeoParam found{};
  if (!entity.NearestPoint(point, segment, foot, found)) return false;
  parameter = found;
  return true;
}

}  // namespace

bool CElementGeometry::PointAtX(const CQvxCurve& entity, double x, CPoint2D& point) {
  const CPointArray hits = VerticalCrossings(entity, x);
  if (hits.IsEmpty()) return false;
  point = hits[0];
  return true;
}

bool CElementGeometry::ParamAtX(const CQvxCurve& entity, double x, GeoParam& parameter) {
  CPoint2D p;
  return PointAtX(entity, x, p) && ParameterNear(entity, p, parameter);
}

bool CElementGeometry::IntersectVerticalAtX(const CQvxCurve& entity, double x, CPoint2D& upper, CPoint2D& lower) {
  CPointArray hits = VerticalCrossings(entity, x);
  if (hits.GetSize() < 2) return false;
  hits.SortByY(true);
  lower = hits[0];
  upper = hits[hits.GetSize() - 1];
  return true;
}

bool CElementGeometry::RayHit(const CQvxCurve& entity, const CPoint2D& start, double angle, CPoint2D& point) {
  const double l = ReachOf(entity);
  const CPointArray hits =
      Crossings(entity, start, CPoint2D(start.x + l * std::cos(angle), start.y + l * std::sin(angle)));
  if (hits.IsEmpty()) return false;
  point = hits[0];
  return true;
}

bool CElementGeometry::LineHit(const CQvxCurve& entity, const CPoint2D& point, double angle, CPoint2D& hit) {
  const double l = ReachOf(entity);
  const CPointArray hits =
      Crossings(entity, CPoint2D(point.x + l * std::cos(angle + kPi), point.y + l * std::sin(angle + kPi)),
                CPoint2D(point.x + l * std::cos(angle), point.y + l * std::sin(angle)));
  if (hits.IsEmpty()) return false;
  hit = hits[0];
  return true;
}

bool CElementGeometry::RayHitParam(const CQvxCurve& entity, const CPoint2D& start, double angle,
                                   GeoParam& parameter) {
  CPoint2D p;
  return RayHit(entity, start, angle, p) && ParameterNear(entity, p, parameter);
}

bool CElementGeometry::TangentAngleAt(const CQvxCurve& entity, const CPoint2D& point, double& angle,
                                      bool keepDirection) {
  double fx = 0, fy = 0, a = 0;
  if (!entity.NearestPointAndTangent(point.x, point.y, fx, fy, a)) return false;
  if (std::hypot(fx - point.x, fy - point.y) >= drawing::CurrentLinearTolerance()) return false;
  if (!keepDirection) a -= kPi;
  drawing::NormalizeIntoRange(a, -kPi, kPi);
  if (a >= kPi) a -= 2 * kPi;  // the range is half-open
  angle = a;
  return true;
}

bool CElementGeometry::TangentAnglesInCollection(const CQvxCurves& collection, const CPoint2D& upper,
                                                 const CPoint2D& lower, double& upperAngle, double& lowerAngle) {
  bool haveUpper = false, haveLower = false;
  double u = 0, l = 0;
  for (int i = 0; i < collection.GetCount() && !(haveUpper && haveLower); ++i) {
    const CQvxCurve& e = *collection.GetAt(i);
    if (!haveUpper) haveUpper = TangentAngleAt(e, upper, u, false);
    if (!haveLower) haveLower = TangentAngleAt(e, lower, l, true);
  }
  if (!haveUpper || !haveLower) return false;
  upperAngle = u;
  lowerAngle = l;
  return true;
}

bool CElementGeometry::TangentAnglesAt(const CQvxCurve& entity, const CPoint2D& upper, const CPoint2D& lower,
                                       double& upperAngle, double& lowerAngle) {
  double u = 0, l = 0;
  if (!TangentAngleAt(entity, upper, u, false) || !TangentAngleAt(entity, lower, l, true)) return false;
  upperAngle = u;
  lowerAngle = l;
  return true;
}

bool CElementGeometry::OrientPolyline(CQvxCurve& entity, bool towardsPlusX) {
  CPoint2D start, end;
  if (entity.GetKind() != drawing::kKindPolyline || !entity.GetEndPoint(0, start) || !entity.GetEndPoint(1, end))
    return false;
  if (towardsPlusX && end.x > start.x) return true;
  return entity.ReverseEntity();
}

bool CElementGeometry::OrientPolylines(CQvxCurves& collection, bool towardsPlusX) {
  bool all = true;
  for (int i = 0; i < collection.GetCount(); ++i) all = OrientPolyline(*collection.GetAt(i), towardsPlusX) && all;
  return all;
}
