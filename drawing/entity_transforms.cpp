#include "drawing/entity_transforms.h"

#include <cmath>
#include <functional>

#include "geometry/kernel/geo_curve_transform.h"

namespace drawing {
namespace {

using PointMap = std::function<void(CPoint2D&)>;

// Maps the points a payload keeps besides the curve.
void MapPayloadPoints(CQvxCurve& e, const PointMap& map) {
  if (CSplineData* s = e.GetSplineData())
    for (int i = 0; i < s->points.GetSize(); ++i) map(s->points[i]);
  if (CSmartShapeData* s = e.GetSmartShapeData())
    for (CPoint2D& p : s->corners) map(p);
  if (CTextData* t = e.GetTextData()) {
    map(t->insertion);
    map(t->alignment);
  }
  if (CAttributeData* a = e.GetAttributeData()) {
    map(a->insertion);
    map(a->alignment);
  }
  if (CPrintAreaData* p = e.GetPrintAreaData()) map(p->centre);
}

// Tangent vectors of a spline turn with the map but do not move.
void MapSplineTangents(CQvxCurve& e, const std::function<void(double&, double&)>& map) {
  if (CSplineData* s = e.GetSplineData()) {
    map(s->startTx, s->startTy);
    map(s->endTx, s->endTy);
  }
}

template <class CurveMap>
bool MapCurve(CQvxCurve& e, CurveMap&& apply) {
  const GeoCurve* curve = e.GetCurve();
  if (!curve) return false;
  GeoCurvePtr copy = CopyCurve(curve);
  if (!copy || !apply(copy.get())) return false;
  e.SetCurve(std::move(copy));
  return true;
}

void DropSmartShape(CQvxCurve& e) {
  if (e.GetKind() == kKindSmartShape) {
    e.SetPayload(nullptr);
    e.SetKind(kKindPolyline);
  }
}

}  // namespace

bool RotationChangesKind(const CQvxCurve& entity) { return entity.GetKind() == kKindSmartShape; }

bool TranslateEntity(CQvxCurve& e, double dx, double dy) {
  if (!MapCurve(e, [&](GeoCurve* c) { return TranslateCurve(c, GeoPoint{dx, dy}) != nullptr; })) return false;
  MapPayloadPoints(e, [&](CPoint2D& p) {
    p.x += dx;
    p.y += dy;
  });
  return true;
}

bool RotateEntity(CQvxCurve& e, const CPoint2D& base, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  if (!MapCurve(e, [&](GeoCurve* k) { return RotateCurveCS(k, GeoPoint{base.x, base.y}, c, s) != nullptr; }))
    return false;
  DropSmartShape(e);
  MapPayloadPoints(e, [&](CPoint2D& p) {
    const double x = p.x - base.x, y = p.y - base.y;
    p.x = base.x + c * x - s * y;
    p.y = base.y + s * x + c * y;
  });
  MapSplineTangents(e, [&](double& x, double& y) {
    const double nx = c * x - s * y;
    y = s * x + c * y;
    x = nx;
  });
  if (CTextData* t = e.GetTextData()) t->rotation += angle;
  if (CPrintAreaData* p = e.GetPrintAreaData()) p->angle += angle;
  return true;
}

bool ScaleEntity(CQvxCurve& e, const CPoint2D& base, double factor) {
  if (!std::isfinite(factor) || std::fabs(factor) <= kCoincident) return false;
  if (!MapCurve(e, [&](GeoCurve* k) { return ScaleCurve(k, GeoPoint{base.x, base.y}, factor) != nullptr; }))
    return false;
  MapPayloadPoints(e, [&](CPoint2D& p) {
    p.x = base.x + (p.x - base.x) * factor;
    p.y = base.y + (p.y - base.y) * factor;
  });
  MapSplineTangents(e, [&](double& x, double& y) {
    x *= factor;
    y *= factor;
  });
  return true;
}

bool MirrorEntity(CQvxCurve& e, const CPoint2D& p1, const CPoint2D& p2) {
  const double lx = p2.x - p1.x, ly = p2.y - p1.y;
  const double length = std::hypot(lx, ly);
  if (length <= kCoincident) return false;
  const GeoPoint normal{-ly / length, lx / length};
  if (!MapCurve(e, [&](GeoCurve* k) { return MirrorCurve(k, GeoPoint{p1.x, p1.y}, normal) != nullptr; }))
    return false;
  DropSmartShape(e);
  auto reflect = [&](double& x, double& y) {
    const double d = x * normal.x + y * normal.y;
    x -= 2 * d * normal.x;
    y -= 2 * d * normal.y;
  };
  MapPayloadPoints(e, [&](CPoint2D& p) {
    double x = p.x - p1.x, y = p.y - p1.y;
    reflect(x, y);
    p.x = p1.x + x;
    p.y = p1.y + y;
  });
  MapSplineTangents(e, reflect);
  return true;
}

}  // namespace drawing
