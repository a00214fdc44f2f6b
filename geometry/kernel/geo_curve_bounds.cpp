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
// coordinate adds its stored end alone (its start is the end added before,
// or the first point), as BoxAddPoint would: the box's minimum never lies
// above its maximum, so testing both sides gives the same. Every other
// segment goes the general way.
void WholeArrayBounds(const GeoVertexArray* array, bool first, GeoBox* box) {
  const GeoVertex* v = array->verts;
  const int segments = array->count - 1;
  auto nonZero = [](const GeoVertex& p) { return p.x != 0 && p.y != 0; };
  auto add = [](GeoBox& b, const GeoVertex& p) {
    b.xmin = p.x < b.xmin ? p.x : b.xmin;
    b.xmax = p.x > b.xmax ? p.x : b.xmax;
    b.ymin = p.y < b.ymin ? p.y : b.ymin;
    b.ymax = p.y > b.ymax ? p.y : b.ymax;
  };
  GeoBox b = first ? GeoBox{} : *box;
  bool started = !first;
  bool startNonZero = nonZero(v[0]);
  for (int j = 0; j < segments; ++j) {
    const GeoVertex& p = v[j];
    const GeoVertex& q = v[j + 1];
    const bool endNonZero = nonZero(q);
    const GeoArc seg{p.x, p.y, p.bulge, q.x, q.y, 0};
    if (startNonZero && endNonZero && p.bulge == 0 && SegBoundsAreEnds(seg)) {
      if (!started) {
        b = GeoBox{p.x, p.y, p.x, p.y};
        started = true;
      } else if (j == 0) {
        add(b, p);
      }
      add(b, q);
    } else if (!started) {
      SegBoundsInit(seg, 0, 1, &b);
      started = true;
    } else {
      SegBoundsAdd(seg, 0, 1, &b);
    }
    startNonZero = endNonZero;
  }
  *box = b;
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
