/*
 * Evaluates rational splines whose poles are homogeneous triples (x*w, y*w, w), at one parameter
 * or over a parameter range. The point queries first locate the knot span, which also updates the
 * caller's parameter, then work on the k poles and knots that govern that span. The range queries
 * share one driver that hands each span to a visitor as a clipped Bezier piece; a state struct
 * behind the context pointer carries the inputs in and the result out. The rest caches curvature
 * extrema on the spline and keeps a curve's range, spans and bounds in step.
 */
#include "geometry/kernel/geo_spline_eval.h"

#include <cmath>
#include <cstdlib>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_work_buffer.h"

namespace {
constexpr int kStackRows = 16;  // derivative orders and span orders that stay on the stack
}

// An offset point needs the normal, hence the first derivative, so m derivatives of the offset
// curve take m + 1 of the base curve. The buffer holds m + 2 homogeneous rows of 3 followed by m +
// 2 cartesian pairs: for m = 2 that is 12 + 8 = 20 doubles, with the pairs starting at index 12.
bool GetSplineDerivatives(const double* poles, int n, int k, const double* knots, double offset, GeoParam* param,
                          int m, double* out) {
  if (!LocateKnotSpan(n, k, knots, param)) return false;
  const int first = param->span - k + 1;
  const double t = param->t;
  GeoWorkBuffer<5 * kStackRows> buffer(static_cast<std::size_t>(5) * (m + 2));
  double* homogeneous = buffer.data();
  if (std::fabs(offset) > GeoEps) {
    double* cartesian = homogeneous + 3 * (m + 2);
    SplineDerivativesAt(poles + 3 * first, k, knots + first, 3, t, m + 1, homogeneous);
    if (!RationalDerivatives(homogeneous, m + 1, cartesian)) return false;
    return OffsetDerivatives(cartesian, offset, m, out);
  }
  SplineDerivativesAt(poles + 3 * first, k, knots + first, 3, t, m, homogeneous);
  return RationalDerivatives(homogeneous, m, out);
}

bool GetSplinePointAndTangent(const double* poles, int n, int k, const double* knots, double offset, GeoParam* param,
                              GeoPoint* point, GeoPoint* tangent) {
  if (!LocateKnotSpan(n, k, knots, param)) return false;
  const int first = param->span - k + 1;
  const bool offsetting = std::fabs(offset) > GeoAbsTol;
  double rows[6];
  // Order 0 fills only rows[0..2]; rows[3..5] are read below under the same condition that asks
  // for order 1 here.
  SplineDerivativesAt(poles + 3 * first, k, knots + first, 3, param->t, tangent || offsetting ? 1 : 0, rows);
  const double w = rows[2];
  if (w <= GeoEps) return false;
  GeoPoint tan{0, 0};
  // Quotient rule without the division by w^2. Direction is all the offset step needs, since it
  // divides by the length itself.
  if (tangent || offsetting) tan = {w * rows[3] - rows[5] * rows[0], w * rows[4] - rows[5] * rows[1]};
  GeoPoint p{rows[0] / w, rows[1] / w};
  if (offsetting) {
    double len = VectorLength(tan);
    if (len <= GeoAbsTol) return false;
    // Moves along the tangent turned clockwise, so a positive offset lies to the right of travel:
    // tangent (1, 0) and offset 2 shift the point by (0, -2). A vanishing tangent has no normal,
    // hence the length test before it.
    p.x += offset / len * tan.y;
    p.y -= offset / len * tan.x;
  }
  if (point) *point = p;
  if (tangent) *tangent = tan;
  return true;
}

bool GetSplineCurvature(const double* poles, int n, int k, const double* knots, double offset, GeoParam* param,
                        double* curvature) {
  if (!LocateKnotSpan(n, k, knots, param)) return false;
  const int first = param->span - k + 1;
  double rows[9];
  SplineDerivativesAt(poles + 3 * first, k, knots + first, 3, param->t, 2, rows);
  double kappa;
  if (!CurvatureFromDerivatives(rows, &kappa)) return false;
  if (std::fabs(offset) > GeoAbsTol) {
    // Curvature of a parallel curve is kappa / (1 + offset * kappa). Kappa 0.5 with offset 2 gives
    // 0.5 / 2 = 0.25, a radius of 2 grown to 4; with offset -2 the divisor is 0 and the call
    // fails.
    double q = 1 + offset * kappa;
    if (std::fabs(q) <= GeoAbsTol) return false;
    kappa /= q;
  }
  *curvature = kappa;
  return true;
}

// ---- span driver ----

bool ForEachSplineSpan(const double* poles, int k, const double* knots, const GeoParam& start, const GeoParam& end,
                       SplineSpanVisitor fn, void* context) {
  // The callers here ignore the return value and read the outcome from their own state, so a
  // visitor must record there why it stopped.
  const double s = start.t, e = end.t;
  const int i0 = start.span, i1 = end.span;
  // A reversed range covers nothing; a span before the first window has no poles.
  if (i1 < i0 || e < s || i0 < k - 1) return true;
  GeoWorkBuffer<3 * kStackRows> buffer(static_cast<std::size_t>(3) * k);
  double* bez = buffer.data();
  // Span i is governed by poles i - k + 1 .. i. The copy in bez is overwritten by each extraction
  // and by clipping, so a visitor must not keep the pointer.
  auto extract = [&](int i) { ClampBothEnds(poles + 3 * (i - k + 1), k, knots + (i - k + 1), 3, bez); };
  auto local = [&](int i, double t) { return (t - knots[i]) / (knots[i + 1] - knots[i]); };

  // First span, clipped at the start when the start lies inside it.
  extract(i0);
  double a = knots[i0];
  // A start within GeoEps of the knot counts as the knot, which avoids a needless cut.
  if (s > knots[i0] + GeoEps) {
    BezierRightPart(bez, k, 3, local(i0, s), bez);
    a = s;
  }
  if (i0 == i1) {
    double b = knots[i0 + 1];
    if (e < b) {
      // bez may already begin at a, so the cut is a fraction of what remains, not of the whole
      // knot span. For knots 0 and 4 with a range of 1 to 3, the first cut is at 0.25 and this one
      // at (3 - 1) / (4 - 1) = 2/3.
      BezierLeftPart(bez, k, 3, (e - a) / (b - a), bez);
      b = e;
    }
    return fn(bez, k, a, b, i0, context);
  }
  // A start sitting on the span's upper knot leaves nothing of the first span, so it is passed
  // over.
  if (s + GeoEps < knots[i0 + 1] && !fn(bez, k, a, knots[i0 + 1], i0, context)) return true;
  for (int i = i0 + 1; i < i1; ++i) {
    if (knots[i + 1] - knots[i] <= GeoEps) continue;
    extract(i);
    if (!fn(bez, k, knots[i], knots[i + 1], i, context)) return true;
  }
  // An end on the lower knot of its span adds nothing; the spans before it have already reached
  // that knot.
  if (e - knots[i1] > GeoEps) {
    extract(i1);
    double b = knots[i1 + 1];
    if (e < b - GeoEps) {
      BezierLeftPart(bez, k, 3, local(i1, e), bez);
      b = e;
    }
    fn(bez, k, knots[i1], b, i1, context);
  }
  return true;
}

namespace {
// The fields at, point and distance mean something only once found is set.
struct NearestState {
  double offset;
  GeoPoint q;
  bool found;
  GeoParam at;
  GeoPoint point;
  double distance;
};

bool NearestVisit(const double* bez, int k, double t0, double t1, int span, void* context) {
  auto* st = static_cast<NearestState*>(context);
  if (st->found) {
    // With positive weights the span lies in the box of its poles: a box
    // farther than the best foot cannot give a strictly nearer one.
    GeoBox box;
    if (BoxOfWeightedPoints(bez, k, &box)) {
      // An offset point lies at most |offset| from its base point, so the grown box holds the
      // offset span too.
      InflateBox(&box, std::fabs(st->offset));
      // The gap is 0 when q is within the box's x range. For a box from 2 to 5 and q.x = 1 it is
      // max(1, -4) = 1.
      double dx = std::fmax(0.0, std::fmax(box.xmin - st->q.x, st->q.x - box.xmax));
      double dy = std::fmax(0.0, std::fmax(box.ymin - st->q.y, st->q.y - box.ymax));
      if (dx * dx + dy * dy >= st->distance * st->distance) return true;
    }
  }
  double u, dist;
  GeoPoint p;
  if (SpanNearestPoint(bez, k, st->offset, st->q, &u, &p, &dist) && (!st->found || dist < st->distance)) {
    st->found = true;
    // u is local to the clipped piece, 0 at t0 and 1 at t1; t0 = 2, t1 = 4 and u = 0.25 give 2.5.
    st->at = GeoParam{t0 + u * (t1 - t0), span, 0};
    st->point = p;
    st->distance = dist;
  }
  return true;
}

struct IntegrateState {
  double offset;
  const SpanIntegration* how;
  double* out;
  bool ok;
};

// Each span is integrated into a temporary and added only on success. A failure ends the walk,
// leaving the sum of the earlier spans in out.
bool IntegrateVisit(const double* bez, int k, double t0, double t1, int, void* context) {
  auto* st = static_cast<IntegrateState*>(context);
  GeoWorkBuffer<32> part(static_cast<std::size_t>(st->how->size));
  if (!SpanIntegrate(bez, k, st->offset, t0, t1, *st->how, part.data())) {
    st->ok = false;
    return false;
  }
  VectorAdd(st->out, part.data(), st->how->size, st->out);
  return true;
}

struct ContainState {
  double offset;
  double tol;
  GeoPoint q;
  bool all;
  bool found;
  GeoParam hit;
  double distance;
};

// Returning all after a hit stops the walk when any hit will do and continues it when the nearest
// is wanted. Here t is stored unmapped, because the search is given t0 and t1.
bool ContainVisit(const double* bez, int k, double t0, double t1, int span, void* context) {
  auto* st = static_cast<ContainState*>(context);
  double t, dist;
  if (SpanPointSearch(bez, k, st->offset, st->q, st->tol, t0, t1, &t, &dist) && (!st->found || dist < st->distance)) {
    st->found = true;
    st->hit = GeoParam{t, span, 0};
    st->distance = dist;
    return st->all;
  }
  return true;
}
}  // namespace

bool NearestPointOnSpline(const double* poles, int k, const double* knots, double offset, const GeoParam& start,
                          const GeoParam& end, const GeoPoint& q, GeoParam* at, GeoPoint* point, double* distance) {
  NearestState st{offset, q, false, {0, 0, 0}, {0, 0}, 0};
  ForEachSplineSpan(poles, k, knots, start, end, NearestVisit, &st);
  if (!st.found) return false;
  if (at) *at = st.at;
  if (point) *point = st.point;
  if (distance) *distance = st.distance;
  return true;
}

// Zeroing first makes an empty range a valid result: all zeros and true.
bool IntegrateSpline(const double* poles, int k, const double* knots, double offset, const GeoParam& start,
                     const GeoParam& end, const SpanIntegration& how, double* out) {
  ZeroDoubles(out, how.size);
  IntegrateState st{offset, &how, out, true};
  ForEachSplineSpan(poles, k, knots, start, end, IntegrateVisit, &st);
  return st.ok;
}

bool SplineContainsPoint(const double* poles, int k, const double* knots, double offset, double tol,
                         const GeoParam& start, const GeoParam& end, const GeoPoint& q, GeoParam* hit,
                         double* bestDistance) {
  ContainState st{offset, tol, q, bestDistance != nullptr, false, {0, 0, 0}, 0};
  ForEachSplineSpan(poles, k, knots, start, end, ContainVisit, &st);
  if (!st.found) return false;
  if (hit) *hit = st.hit;
  if (bestDistance) *bestDistance = st.distance;
  return true;
}

// ---- curvature extrema ----

int CollectSplineBreakPoints(const double* poles, int n, int k, const double* knots, GeoList* records) {
  GeoWorkBuffer<3 * kStackRows> buffer(static_cast<std::size_t>(3) * k);
  const bool polynomial = AllWeightsOne(poles, n);
  // sign is shared by all the span calls, so they must run in knot order for it to carry across
  // the joints.
  int sign = 0, total = 0;
  for (int i = k - 1; i <= n - 1; ++i) {
    if (knots[i + 1] - knots[i] <= GeoEps) continue;
    ClampBothEnds(poles + 3 * (i - k + 1), k, knots + (i - k + 1), 3, buffer.data());
    total += polynomial ? PolySpanCurvatureExtrema(buffer.data(), k, knots[i], knots[i + 1], i, &sign, records)
                        : RationalSpanCurvatureExtrema(buffer.data(), k, knots[i], knots[i + 1], i, &sign, records);
  }
  return total;
}

// A breakCount of 0 is a valid cached answer; only a negative one triggers the computation. Code
// that changes poles or knots must therefore make it negative again. The old table is replaced
// only after the new one is complete, so a failure leaves the spline as it was.
int GetSplineBreakPoints(GeoSpline* spline) {
  if (spline->breakCount >= 0) return spline->breakCount;
  GeoOwningListPtr<FreeBlock> list(NewGeoList().release());
  if (!list) return -1;
  int count = CollectSplineBreakPoints(spline->poles, spline->n, spline->order, spline->knots, list.get());
  if (count < 0) return -1;
  count = list->count;
  GeoExtremum* table = nullptr;
  if (count > 0) {
    table = static_cast<GeoExtremum*>(AllocBlock(sizeof(GeoExtremum) * count));
    if (!table) return -1;
    int i = 0;
    // Records are copied by value because the list frees its own when it goes out of scope.
    for (void* data : GeoListRange(list.get())) table[i++] = *static_cast<GeoExtremum*>(data);
  }
  FreeBlock(spline->breaks);
  spline->breaks = table;
  spline->breakCount = count;
  return count;
}

void SnapParamToKnot(const GeoSpline* spline, double tol, double* t, int i) {
  // The lower knot wins when both are in reach: with knots 1 and 1.001 and tol 0.01, t = 1.0009
  // becomes 1.
  if (std::fabs(*t - spline->knots[i]) <= tol)
    *t = spline->knots[i];
  else if (std::fabs(*t - spline->knots[i + 1]) <= tol)
    *t = spline->knots[i + 1];
}

GeoCurvePtr NewPolygonSplineCurve(const GeoPoint* points, int n, const double* knots) {
  if (!points || n < 2) return nullptr;
  GeoCurvePtr curve = NewCurveRecord();
  if (!curve) return nullptr;
  GeoSplinePtr spline = NewSplineGeom(n, 2);
  if (!spline) return nullptr;
  SetSplinePoles(points, spline.get());
  SetSplineKnots(knots, spline.get());
  curve->kind = GeoKindSpline;
  // Must come before release(), which empties the smart pointer. From then on the curve owns the
  // spline.
  SplineParamRange(spline.get(), &curve->start, &curve->end);
  curve->geom = spline.release();
  UpdateCurveBounds(curve.get());
  return curve;
}

// ---- parameter range of a curve ----

void NormaliseCurveParam(const GeoCurve* curve, GeoParam* param) {
  switch (curve->kind) {
    case GeoKindLine:
      param->span = 1;
      break;
    case GeoKindArc:
    case GeoKindPolyline:
      param->span = static_cast<std::int32_t>(param->t);
      break;
    default:
      if (const GeoSpline* spline = CurveSpline(curve)) SplineLocateSpan(spline, param);
      break;
  }
}

// The span is copied as given, not located, so it must already match t.
void SetCurveStartParam(GeoCurve* curve, const GeoParam& param) {
  curve->start.t = param.t;
  curve->start.span = param.span;
  UpdateCurveBounds(curve);
}

void SetCurveEndParam(GeoCurve* curve, const GeoParam& param) {
  curve->end.t = param.t;
  curve->end.span = param.span;
  UpdateCurveBounds(curve);
}

bool SetCurveParamRange(GeoCurve* curve, const GeoParam* start, const GeoParam* end) {
  // The order is checked only between two given ends; a single end is not compared with the stored
  // other one.
  if (start && end && start->t > end->t) return false;
  if (start) {
    curve->start.t = start->t;
    curve->start.span = start->span;
  }
  if (end) {
    curve->end.t = end->t;
    curve->end.span = end->span;
  }
  UpdateCurveBounds(curve);
  return true;
}

void SetCurveEndValue(GeoCurve* curve, double t) {
  // t goes in first because the span is derived from it.
  curve->end.t = t;
  NormaliseCurveParam(curve, &curve->end);
  UpdateCurveBounds(curve);
}
