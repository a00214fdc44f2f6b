/*
 * Moves, turns, scales, mirrors and maps curves in place. Each operation picks the branch for the
 * curve's kind, rewrites the geometry there and finishes through Done, which refreshes the bounds
 * and returns the same pointer. A null curve gives null, and so does a mirror line or affine map
 * that cannot be applied. The copying functions at the end change a fresh copy and leave their
 * input alone.
 */
#include "geometry/kernel/geo_curve_transform.h"

#include <cmath>

#include "geometry/kernel/geo_arc_build.h"
#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vertex_array.h"

namespace {
// Applies fn to every vertex array of the polyline in place.
template <typename Fn>
void ForEachArray(GeoPolyline* polyline, Fn fn) {
  // The first array is part of the polyline itself and the others hang in a list. Both have to be
  // visited, or the vertices shared between arrays would no longer coincide.
  fn(&polyline->first);
  for (void* chunk : GeoListRange(polyline->more)) fn(static_cast<GeoVertexArray*>(chunk));
}

// Needed after changes that affect curvature or the offset. Translation and rotation affect
// neither and keep the breaks.
void DropCurvatureCache(GeoSpline* spline) {
  FreeBlock(spline->breaks);
  spline->breaks = nullptr;
  spline->breakCount = -1;
}

// Has to run after the new geometry is stored. IntersectCurves returns 0 at once for disjoint
// bounds, so an old box could hide real hits.
GeoCurve* Done(GeoCurve* curve) {
  UpdateCurveBounds(curve);
  return curve;
}

// Both results are computed before either is stored, because the new y still needs the old x.
void RotateVectorInPlace(double* x, double* y, double c, double s) {
  double rx = c * *x - s * *y, ry = s * *x + c * *y;
  *x = rx;
  *y = ry;
}
}  // namespace

GeoCurve* TranslateCurve(GeoCurve* curve, const GeoPoint& v) {
  if (!curve) return nullptr;
  if (GeoLine* line = CurveLine(curve)) {
    *line = GeoLine{line->x0 + v.x, line->y0 + v.y, line->x1 + v.x, line->y1 + v.y};
  } else if (GeoArc* arc = CurveArc(curve)) {
    TranslateArc(*arc, v, arc);
  } else if (GeoPolyline* polyline = CurvePolyline(curve)) {
    ForEachArray(polyline, [&](GeoVertexArray* a) { TranslateVertexArray(a, v, a); });
  } else if (GeoSpline* spline = CurveSpline(curve)) {
    // This helper is given the shift with opposite sign, unlike the arc and vertex array helpers
    // above.
    TranslateControlPoints(spline->poles, spline->n, {-v.x, -v.y});
  } else if (GeoCorner* corner = CurveCorner(curve)) {
    // Only the point moves; the two directions do not depend on position.
    corner->x += v.x;
    corner->y += v.y;
  }
  return Done(curve);
}

GeoCurve* RotateCurve(GeoCurve* curve, const GeoPoint& centre, double angle) {
  return RotateCurveCS(curve, centre, std::cos(angle), std::sin(angle));
}

// c and s must be the cosine and sine of one angle, so that c*c + s*s = 1; otherwise the curve
// would be scaled too. A spline's offset needs no change under a rotation.
GeoCurve* RotateCurveCS(GeoCurve* curve, const GeoPoint& centre, double c, double s) {
  if (!curve) return nullptr;
  if (GeoLine* line = CurveLine(curve)) {
    GeoPoint p0, p1;
    RotatePointCS({line->x0, line->y0}, centre, c, s, &p0);
    RotatePointCS({line->x1, line->y1}, centre, c, s, &p1);
    *line = GeoLine{p0.x, p0.y, p1.x, p1.y};
  } else if (GeoArc* arc = CurveArc(curve)) {
    RotateArc(*arc, centre, c, s, arc);
  } else if (GeoPolyline* polyline = CurvePolyline(curve)) {
    ForEachArray(polyline, [&](GeoVertexArray* a) { RotateVertexArray(a, centre, c, s, a); });
  } else if (GeoSpline* spline = CurveSpline(curve)) {
    RotateControlPoints(spline->poles, spline->n, centre, c, s);
  } else if (GeoCorner* corner = CurveCorner(curve)) {
    GeoPoint p;
    RotatePointCS({corner->x, corner->y}, centre, c, s, &p);
    corner->x = p.x;
    corner->y = p.y;
    // Directions turn without the centre, which matters only for points.
    RotateVectorInPlace(&corner->dx0, &corner->dy0, c, s);
    RotateVectorInPlace(&corner->dx1, &corner->dy1, c, s);
  }
  return Done(curve);
}

GeoCurve* ScaleCurve(GeoCurve* curve, const GeoPoint& centre, double f) {
  if (!curve) return nullptr;
  // centre + f * (p - centre) is written as f * p + shift. With centre x = 10 and f = 3 the shift
  // is -20, so x = 12 goes to 36 - 20 = 16, which is 10 + 3 * 2.
  const GeoPoint shift{(1 - f) * centre.x, (1 - f) * centre.y};
  if (GeoLine* line = CurveLine(curve)) {
    *line = GeoLine{f * line->x0 + shift.x, f * line->y0 + shift.y, f * line->x1 + shift.x, f * line->y1 + shift.y};
  } else if (GeoArc* arc = CurveArc(curve)) {
    // Takes the ready shift, while the vertex array helper below takes the centre itself.
    ScaleArc(arc, shift, f);
  } else if (GeoPolyline* polyline = CurvePolyline(curve)) {
    ForEachArray(polyline, [&](GeoVertexArray* a) { ScaleVertexArray(a, f, centre, a); });
  } else if (GeoSpline* spline = CurveSpline(curve)) {
    for (int i = 0; i < spline->n; ++i) {
      double* p = spline->poles + 3 * i;
      // Poles hold x and y already multiplied by the weight p[2], so the shift has to be
      // multiplied by it as well. With the numbers above and weight 2, a stored 24 becomes 72 - 40
      // = 32, and 32 / 2 = 16. The weight stays the same.
      p[0] = f * p[0] + shift.x * p[2];
      p[1] = f * p[1] + shift.y * p[2];
    }
    // The offset curve scales with its base: the distance grows by |f| and
    // stays on the same side (f < 0 is a half turn).
    spline->offset *= std::fabs(f);
    DropCurvatureCache(spline);
  } else if (GeoCorner* corner = CurveCorner(curve)) {
    corner->x = f * corner->x + shift.x;
    corner->y = f * corner->y + shift.y;
    // A negative factor turns directions round; their length is not scaled by f.
    if (f < 0) {
      corner->dx0 = -corner->dx0, corner->dy0 = -corner->dy0;
      corner->dx1 = -corner->dx1, corner->dy1 = -corner->dy1;
    }
  }
  return Done(curve);
}

GeoCurve* MirrorCurve(GeoCurve* curve, const GeoPoint& linePoint, const GeoPoint& n) {
  if (!curve) return nullptr;
  if (GeoLine* line = CurveLine(curve)) {
    GeoPoint p0, p1;
    ReflectPoint({line->x0, line->y0}, linePoint, n, &p0);
    ReflectPoint({line->x1, line->y1}, linePoint, n, &p1);
    *line = GeoLine{p0.x, p0.y, p1.x, p1.y};
  } else if (GeoArc* arc = CurveArc(curve)) {
    MirrorArc(*arc, linePoint, n, arc);
  } else if (GeoPolyline* polyline = CurvePolyline(curve)) {
    ForEachArray(polyline, [&](GeoVertexArray* a) { MirrorVertexArray(a, linePoint, n, a); });
  } else if (GeoSpline* spline = CurveSpline(curve)) {
    MirrorControlPoints(spline->poles, spline->n, linePoint, n);
    // A reflection swaps left and right, so the offset needs the other sign to stay with the
    // mirrored side.
    spline->offset = -spline->offset;
    DropCurvatureCache(spline);
  } else if (GeoCorner* corner = CurveCorner(curve)) {
    GeoPoint p, t0, t1;
    ReflectPoint({corner->x, corner->y}, linePoint, n, &p);
    // Directions are reflected by the normal alone, since the position of the mirror line has no
    // effect on them.
    ReflectVector({corner->dx0, corner->dy0}, n, &t0);
    ReflectVector({corner->dx1, corner->dy1}, n, &t1);
    *corner = GeoCorner{p.x, p.y, t0.x, t0.y, t1.x, t1.y};
  }
  return Done(curve);
}

GeoCurve* MirrorCurveByLine(GeoCurve* curve, const GeoLine& segment) {
  GeoPoint normal;
  // The normal is the segment's direction turned a quarter clockwise: from (0, 0) to (4, 0) it is
  // (0, -1). A segment that cannot be normalised gives null and the curve is not touched.
  if (!NormalizeVector({segment.y1 - segment.y0, segment.x0 - segment.x1}, &normal)) return nullptr;
  return MirrorCurve(curve, {segment.x0, segment.y0}, normal);
}

GeoCurve* TransformCurveAffine(GeoCurve* curve, const GeoAffine& m) {
  if (!curve) return nullptr;
  if (GeoLine* line = CurveLine(curve)) {
    GeoPoint p0, p1;
    AffineApplyPoint({line->x0, line->y0}, m, &p0);
    AffineApplyPoint({line->x1, line->y1}, m, &p1);
    *line = GeoLine{p0.x, p0.y, p1.x, p1.y};
  } else if (GeoArc* arc = CurveArc(curve)) {
    // A conformal map keeps the arc an arc. Otherwise it is rebuilt as a conic spline, and an end
    // parameter past 1 tells the conversion that the curve runs onto the complement.
    if (!TransformArc(*arc, m, arc)) {
      // Not conformal: the image is an ellipse arc.
      GeoSplinePtr spline = ArcToSplineGeom(*arc, curve->end.t >= 1 + GeoEps);
      if (!spline) return nullptr;
      TransformControlPoints(spline->poles, spline->n, m);
      // The old arc is freed only now that its replacement exists. Kind and geom have to change
      // together, because the kind decides how geom is read, and release hands the spline over to
      // the curve.
      DestroyCurveGeometry(curve);
      curve->kind = GeoKindConic;
      curve->geom = spline.release();
      // Both parameters were set for the arc, so they are normalised again, after the new kind and
      // geometry are in place.
      NormaliseCurveParam(curve, &curve->start);
      NormaliseCurveParam(curve, &curve->end);
    }
  } else if (GeoPolyline* polyline = CurvePolyline(curve)) {
    ForEachArray(polyline, [&](GeoVertexArray* a) { TransformVertexArray(a, m, a); });
  } else if (GeoSpline* spline = CurveSpline(curve)) {
    // An offset curve has one constant distance, which only a conformal map preserves; other maps
    // are refused before any pole is changed. The distance grows by sqrt(|det|) and a reflection
    // flips its side: with det = -4 an offset of 3 becomes -6.
    if (std::fabs(spline->offset) > GeoAbsTol) {
      if (!IsConformal(m)) return nullptr;
      double det = AffineDeterminant(m);
      spline->offset *= (det < 0 ? -1.0 : 1.0) * std::sqrt(std::fabs(det));
    }
    TransformControlPoints(spline->poles, spline->n, m);
    DropCurvatureCache(spline);
  } else if (GeoCorner* corner = CurveCorner(curve)) {
    GeoPoint p;
    AffineApplyPoint({corner->x, corner->y}, m, &p);
    // Directions use only the linear part of the map, not its translation, and are not brought
    // back to unit length. The image is built completely before it replaces the corner it is read
    // from.
    GeoCorner image{p.x, p.y, m.a * corner->dx0 + m.b * corner->dy0, m.d * corner->dx0 + m.e * corner->dy0,
                    m.a * corner->dx1 + m.b * corner->dy1, m.d * corner->dx1 + m.e * corner->dy1};
    *corner = image;
  }
  return Done(curve);
}

// If the copy fails, the result is null. Otherwise the caller owns it.
GeoCurvePtr TranslatedCopy(const GeoCurve* curve, const GeoPoint& v) {
  GeoCurvePtr copy = CopyCurve(curve);
  if (copy) TranslateCurve(copy.get(), v);
  return copy;
}

GeoCurvePtr RotatedCopy(const GeoCurve* curve, const GeoPoint& centre, double cosA, double sinA) {
  GeoCurvePtr copy = CopyCurve(curve);
  if (copy) RotateCurveCS(copy.get(), centre, cosA, sinA);
  return copy;
}
