#include "geometry/kernel/geo_curve_bounds.h"

#include <cmath>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_line_overlap.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_vertex_array.h"

namespace {
void ArcBounds(const GeoArc& arc, double t0, double t1, GeoBox* box) {
  if (arc.isPoint) {
    GeoPoint c;
    SegCentre(arc, &c);
    BoxFromPoint(box, c);
  } else if (t1 <= 1 + GeoEps) {
    SegBoundsInit(arc, t0, t1 > 1 ? 1 : t1, box);
  } else if (BulgeIsStraight(arc.bulge)) {
    BoxFromPoint(box, SegStart(arc));
    BoxAddPoint(box, SegEnd(arc));
  } else {
    GeoPoint c;
    SegCentre(arc, &c);
    double r = SegRadius(arc);
    BoxAroundPoint(box, &c, 2 * r, 2 * r);
  }
}

// The bounds of a whole array of two vertices or more, as
// VertexArrayBoundsFirst / More give them over all its segments, point for
// point in the same order. A straight segment whose ends have no zero
// coordinate adds its stored end alone (its start is the end added before);
// every other segment goes the general way.
void WholeArrayBounds(const GeoVertexArray* array, bool first, GeoBox* box) {
  const GeoVertex* v = array->verts;
  const int segments = array->count - 1;
  auto plain = [](const GeoVertex& a, const GeoVertex& b, const GeoArc& seg) {
    return a.x != 0 && a.y != 0 && b.x != 0 && b.y != 0 && SegBoundsAreEnds(seg);
  };
  for (int j = 0; j < segments; ++j) {
    const GeoVertex& a = v[j];
    const GeoVertex& b = v[j + 1];
    const GeoArc seg{a.x, a.y, a.bulge, b.x, b.y, 0};
    if (plain(a, b, seg)) {
      if (j == 0) {
        if (first)
          BoxFromPoint(box, {a.x, a.y});
        else
          BoxAddPoint(box, {a.x, a.y});
      }
      BoxAddPoint(box, {b.x, b.y});
    } else if (j == 0 && first) {
      SegBoundsInit(seg, 0, 1, box);
    } else {
      SegBoundsAdd(seg, 0, 1, box);
    }
  }
}

void PolylineBounds(const GeoPolyline& polyline, double t0, double t1, GeoBox* box) {
  bool any = false;
  double offset = 0;
  auto chunk = [&](const GeoVertexArray* array) {
    double last = offset + (array->count > 1 ? array->count - 1 : 0);
    if (array->count > 0 && t1 >= offset && t0 <= last) {
      double a = t0 < offset ? offset : t0, b = t1 > last ? last : t1;
      if (array->count > 1 && a == offset && b == last) {
        WholeArrayBounds(array, !any, box);
        any = true;
      } else {
        bool ok =
            any ? VertexArrayBoundsMore(array, a, b, offset, box) : VertexArrayBoundsFirst(array, a, b, offset, box);
        any = any || ok;
      }
    }
    offset = last;
  };
  chunk(&polyline.first);
  for (void* more : GeoListRange(polyline.more)) chunk(static_cast<const GeoVertexArray*>(more));
}

void SplineBounds(const GeoSpline& spline, GeoBox* box) {
  GeoBox b;
  if (!BoxOfWeightedPoints(spline.poles, spline.n, &b)) return;
  InflateBox(&b, std::fabs(spline.offset));
  *box = b;
}

// The kinds other than lines, out of line: inlined, they gave the common
// line case their stack frame.
[[gnu::noinline]] void OtherCurveBounds(GeoCurve* curve) {
  if (GeoArc* arc = CurveArc(curve)) {
    ArcBounds(*arc, curve->start.t, curve->end.t, &curve->bounds);
  } else if (GeoPolyline* polyline = CurvePolyline(curve)) {
    PolylineBounds(*polyline, curve->start.t, curve->end.t, &curve->bounds);
  } else if (GeoSpline* spline = CurveSpline(curve)) {
    SplineBounds(*spline, &curve->bounds);
  } else if (GeoCorner* corner = CurveCorner(curve)) {
    BoxFromPoint(&curve->bounds, {corner->x, corner->y});
  }
}
}  // namespace

void UpdateCurveBounds(GeoCurve* curve) {
  if (!curve || !curve->geom) return;
  if (GeoLine* line = CurveLine(curve)) {
    BoxFromPoint(&curve->bounds, LinePointAt(*line, curve->start.t));
    BoxAddPoint(&curve->bounds, LinePointAt(*line, curve->end.t));
  } else {
    OtherCurveBounds(curve);
  }
}
