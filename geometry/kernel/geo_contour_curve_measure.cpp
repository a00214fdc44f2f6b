/*
 * Measures a parameter range of a curve: its largest x, its signed area term about an origin, and
 * whether a line or arc is tiny. CurveMaxX and CurveAreaTerm branch on the kind of curve, and
 * polylines are broken into segments that go through the arc functions. An arc runs from 0 to 1 on
 * its stored part and above 1 on the rest of the circle, so a range across 1 is measured in two
 * halves. The max functions raise a shared best value and return true only when they do, so one
 * value can run through many curves.
 */
#include "geometry/kernel/geo_contour_curve_measure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_rational_extrema.h"
#include "geometry/kernel/geo_span_query.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {

GeoPoint SegPointAt(const GeoArc& arc, double t) {
  GeoPoint p{};
  SegPointAndTangent(arc, t, &p, nullptr);
  return p;
}

GeoPoint LinePointAt(const GeoLine& line, double t) {
  if (std::fabs(t) <= GeoEps) return {line.x0, line.y0};
  if (std::fabs(t - 1) <= GeoEps) return {line.x1, line.y1};
  return {(1 - t) * line.x0 + t * line.x1, (1 - t) * line.y0 + t * line.y1};
}

// The half of a circle that holds parameters above 1, as its own 0..1 record.
bool HalfFor(const GeoArc& arc, bool second, GeoArc* out) {
  if (!second) {
    *out = arc;
    return true;
  }
  if (!ComplementArc(arc, out)) return false;
  out->isPoint = 0;
  return true;
}

// On a circle x peaks at the point right of the centre, so the candidate is that point when it
// lies in a .. b, else the end with the larger x. The start wins a near tie.
bool ArcHalfMaxX(const GeoArc& half, double a, double b, double* bestX, double* tOut) {
  GeoPoint ps = SegPointAt(half, a);
  GeoPoint pe = SegPointAt(half, b);
  double x;
  double t;
  GeoPoint centre;
  SegCentre(half, &centre);
  double r = SegRadius(half);
  double tr = 0;
  GeoPoint right{centre.x + r, centre.y};
  if (r > 0 && SegParamOfPoint(half, right, &tr, nullptr) && tr >= a - GeoEps && tr <= b + GeoEps) {
    x = right.x;
    t = tr;
  } else if (ps.x + GeoAbsTol > pe.x) {
    x = ps.x;
    t = a;
  } else {
    x = pe.x;
    t = b;
  }
  if (x < *bestX + GeoAbsTol) return false;
  *bestX = x;
  *tOut = t;
  return true;
}

double SegmentArea(const GeoArc& half, double a, double b, const GeoPoint& o) {
  GeoArc sub{};
  SubSeg(half, a, b, &sub);
  GeoPoint A = SegStart(sub), B = SegEnd(sub);
  GeoPoint oa, ob;
  SubtractPoints(A, o, &oa);
  SubtractPoints(B, o, &ob);
  double tri = CrossProduct(oa, ob) / 2;
  if (std::fabs(sub.bulge) <= GeoEps) return tri;
  // Triangle to the chord plus the circular segment between chord and arc.
  double theta = BulgeToSweep(sub.bulge);
  double c = PointDistance(A, B);
  double s = std::sin(theta / 2);
  if (std::fabs(s) <= 0) return tri;
  // A chord is 2 r sin(theta / 2), solved here for r. A counter-clockwise half circle of radius 1
  // about o has theta pi and c 2, so r is 1, the triangle 0 and the area pi / 2.
  double r = c / (2 * std::fabs(s));
  return tri + r * r / 2 * (theta - std::sin(theta));
}

// Carries the best point from span to span. best means nothing until found is set, so a spline
// lying wholly at negative x does not lose to the starting 0.
struct SplineMaxContext {
  double offset;
  double best;
  bool found;
  GeoParam param;
};

bool SplineSpanMaxX(const double* bez, int k, double t0, double t1, int span, void* context) {
  auto* ctx = static_cast<SplineMaxContext*>(context);
  // Poles come as x*w, y*w, w, so the first and third columns alone give x as a rational function
  // of u.
  std::vector<double> pairs(2 * k);
  for (int i = 0; i < k; ++i) {
    pairs[2 * i] = bez[3 * i];
    pairs[2 * i + 1] = bez[3 * i + 2];
  }
  double u = 0, x = 0;
  bool got = false;
  if (std::fabs(ctx->offset) <= GeoEps) {
    got = RationalFunctionExtreme(pairs.data(), k, true, &u, &x);
  } else {
    GeoStationaryListPtr records(NewGeoList().release());
    if (records) {
      // An offset curve keeps the tangent direction of its base, so the stationary points of the
      // base serve as candidates, each compared by its x on the offset curve.
      RationalFunctionStationary(pairs.data(), k, 0, 1, span, records.get());
      for (void* d : GeoListRange(records.get())) {
        auto* s = static_cast<GeoStationary*>(d);
        GeoPoint p;
        if (!GetSpanPoint(bez, k, ctx->offset, s->t, &p)) continue;
        if (!got || p.x > x) {
          got = true;
          x = p.x;
          u = s->t;
        }
      }
    }
  }
  if (got && (!ctx->found || x > ctx->best)) {
    ctx->found = true;
    ctx->best = x;
    ctx->param = {t0 + u * (t1 - t0), span, 0};
  }
  return true;
}

struct AreaContext {
  double sum;
};

void AreaIntegrand(const double* rows, int, void*, double* values) {
  // Half of x*y' - y*x', the integrand of Green's area formula about (0, 0), which is why
  // CurveAreaTerm shifts the poles first.
  values[0] = (rows[0] * rows[3] - rows[1] * rows[2]) / 2;
}

// Calls fn(segment, index, a, b) for each polyline segment the range reaches,
// with [a, b] the part of the segment inside the range (b < a when none).
template <class Fn>
void ForPolylineSegmentsInRange(const GeoCurve* curve, const GeoParam& start, const GeoParam& end, Fn fn) {
  const GeoPolyline* poly = CurvePolyline(curve);
  // Segment i covers i .. i + 1. A range 1.25 .. 3 gives first 1 and last 2, called with 0.25 .. 1
  // and 0 .. 1; an end exactly on a vertex does not pull in the next segment.
  const int first = static_cast<int>(std::floor(start.t));
  const int last = static_cast<int>(std::ceil(end.t)) - 1;
  for (int i = std::max(first, 0); i <= last; ++i) {
    GeoArc seg{};
    if (!GetPolylineSegment(poly, i, &seg)) break;
    seg.isPoint = 0;
    fn(seg, i, std::fmax(start.t - i, 0.0), std::fmin(end.t - i, 1.0));
  }
}

}  // namespace

// x is linear along a line, so the two ends are enough. On a tie the parameter a is kept.
bool LineMaxX(const GeoLine& line, double a, double b, double* bestX, GeoParam* param) {
  GeoPoint pa = LinePointAt(line, a), pb = LinePointAt(line, b);
  double x = pa.x, t = a;
  if (pb.x > pa.x) {
    x = pb.x;
    t = b;
  }
  if (!(x > *bestX)) return false;
  *bestX = x;
  if (param) *param = {t, 1, 0};
  return true;
}

bool ArcMaxX(const GeoArc& arc, double a, double b, double* bestX, GeoParam* param) {
  bool any = false;
  // The centre is only a first candidate: the range is still measured below, and any keeps this
  // success if nothing there is larger.
  if (arc.isPoint) {
    GeoPoint c;
    ArcCentre(arc, &c);
    if (c.x > *bestX) {
      *bestX = c.x;
      if (param) *param = {a, static_cast<std::int32_t>(a), 0};
      any = true;
    }
  }
  if (std::fabs(arc.bulge) <= GeoEps && !arc.isPoint) {
    GeoLine line{arc.x0, arc.y0, arc.x1, arc.y1};
    GeoParam p{};
    if (!LineMaxX(line, a, b, bestX, &p)) return any;
    if (param) *param = {p.t, 0, 0};
    return true;
  }
  GeoArc half{};
  double t = 0;
  // An end that passes 1 by no more than GeoEps is clipped, so rounding does not bring in a sliver
  // of the other half.
  if (b <= 1 + GeoEps) {
    if (ArcHalfMaxX(arc, a, std::fmin(b, 1.0), bestX, &t)) {
      if (param) *param = {t, 0, 0};
      return true;
    }
    return any;
  }
  if (a >= 1 - GeoEps) {
    if (!HalfFor(arc, true, &half)) return any;
    if (ArcHalfMaxX(half, std::fmax(a - 1, 0.0), b - 1, bestX, &t)) {
      if (param) *param = {t + 1, 1, 0};
      return true;
    }
    return any;
  }
  // For 0.5 .. 1.5 this measures 0.5 .. 1, then 0 .. 0.5 of the other half, whose t is moved up by
  // 1. The second half replaces param only if it beats the first through *bestX.
  bool first = ArcHalfMaxX(arc, a, 1, bestX, &t);
  if (first && param) *param = {t, 0, 0};
  if (HalfFor(arc, true, &half) && ArcHalfMaxX(half, 0, b - 1, bestX, &t)) {
    if (param) *param = {t + 1, 1, 0};
    return true;
  }
  return first || any;
}

bool CurveMaxX(const GeoCurve* curve, const GeoParam& start, const GeoParam& end, double* bestX, GeoParam* param) {
  if (!curve || !curve->geom || !bestX) return false;
  if (curve->bounds.xmax < *bestX) return false;
  switch (curve->kind) {
    case GeoKindLine:
      return LineMaxX(*CurveLine(curve), start.t, end.t, bestX, param);
    case GeoKindArc:
      return ArcMaxX(*CurveArc(curve), start.t, end.t, bestX, param);
    case GeoKindPolyline: {
      bool found = false;
      ForPolylineSegmentsInRange(curve, start, end, [&](const GeoArc& seg, int i, double a, double b) {
        if (b < a) return;
        GeoParam p{};
        if (ArcMaxX(seg, a, b, bestX, &p)) {
          found = true;
          if (param) *param = {p.t + i, i, 0};
        }
      });
      return found;
    }
    case GeoKindConic:
    case GeoKindSpline:
    case GeoKindSplineAlias: {
      const GeoSpline* s = CurveSpline(curve);
      SplineMaxContext ctx{s->offset, 0, false, {}};
      if (!ForEachSplineSpan(s->poles, s->order, s->knots, start, end, SplineSpanMaxX, &ctx)) return false;
      if (!ctx.found || !(ctx.best > *bestX)) return false;
      *bestX = ctx.best;
      if (param) *param = ctx.param;
      return true;
    }
    case GeoKindCorner: {
      const GeoCorner* c = CurveCorner(curve);
      if (!(c->x > *bestX)) return false;
      *bestX = c->x;
      if (param) *param = start;
      return true;
    }
    default:
      return false;
  }
}

double ArcAreaTerm(const GeoArc& arc, double a, double b, const GeoPoint& o) {
  if (arc.isPoint) return 0;
  if (std::fabs(arc.bulge) <= GeoEps) {
    GeoLine line{arc.x0, arc.y0, arc.x1, arc.y1};
    return LineAreaTerm(line, a, b, o);
  }
  if (b <= 1 + GeoEps) return SegmentArea(arc, a, std::fmin(b, 1.0), o);
  GeoArc half{};
  if (!HalfFor(arc, true, &half)) return 0;
  if (a >= 1 - GeoEps) return SegmentArea(half, std::fmax(a - 1, 0.0), b - 1, o);
  return SegmentArea(arc, a, 1, o) + SegmentArea(half, 0, b - 1, o);
}

// The sign follows the curve's own direction; the sense of an edge plays no part here. Kinds
// without a case add 0.
double CurveAreaTerm(const GeoCurve* curve, const GeoParam& start, const GeoParam& end, const GeoPoint* origin) {
  if (!curve || !curve->geom) return 0;
  GeoPoint o = origin ? *origin : GeoPoint{0, 0};
  switch (curve->kind) {
    case GeoKindLine:
      return LineAreaTerm(*CurveLine(curve), start.t, end.t, o);
    case GeoKindArc:
      return ArcAreaTerm(*CurveArc(curve), start.t, end.t, o);
    case GeoKindPolyline: {
      double sum = 0;
      ForPolylineSegmentsInRange(curve, start, end, [&](const GeoArc& seg, int, double a, double b) {
        if (b > a) sum += ArcAreaTerm(seg, a, b, o);
      });
      return sum;
    }
    case GeoKindConic:
    case GeoKindSpline:
    case GeoKindSplineAlias: {
      const GeoSpline* s = CurveSpline(curve);
      // Integrate about o by moving the poles, then move them back.
      int n = s->n;
      // The shift is scaled by the weight: a stored 14 with w 2 is x 7, and o.x 3 makes it 8, that
      // is x 4. These are the spline's own poles, so nothing else may read them until the second
      // loop is done.
      for (int i = 0; i < n; ++i) {
        s->poles[3 * i] -= o.x * s->poles[3 * i + 2];
        s->poles[3 * i + 1] -= o.y * s->poles[3 * i + 2];
      }
      SpanIntegration how{1, 1, 10 * GeoAbsTol, AreaIntegrand, nullptr};
      double value = 0;
      // A failure gives 0 but must not return here, since the poles still have to be moved back.
      if (!IntegrateSpline(s->poles, s->order, s->knots, s->offset, start, end, how, &value)) value = 0;
      for (int i = 0; i < n; ++i) {
        s->poles[3 * i] += o.x * s->poles[3 * i + 2];
        s->poles[3 * i + 1] += o.y * s->poles[3 * i + 2];
      }
      return value;
    }
    default:
      return 0;
  }
}

bool LineShorterThan(const GeoLine& line, double a, double b, double tol) {
  // The length is at least the larger side: a line clearly longer needs no root.
  // GeoMax is fmax here (a NaN side gives way) without the library call.
  const double side = GeoMax(std::fabs(line.x1 - line.x0), std::fabs(line.y1 - line.y0));
  if (side * (b - a) > tol) return false;
  // The larger side can pass where the length does not: from (0, 0) to (3, 4) over 0 .. 0.5 with
  // tol 2.2, the side gives 2 but the length 2.5.
  double len = GeoHypot(line.x1 - line.x0, line.y1 - line.y0);
  return len * (b - a) <= tol;
}

bool ArcTinyOrFlatten(GeoArc* arc, double a, double b, double tol) {
  // A whole arc's chord joins its stored ends and is at least its larger side.
  if (ArcClearlyKept(arc, a, b, tol)) return false;
  GeoPoint pa = ArcPointAt(*arc, a), pb = ArcPointAt(*arc, b);
  double c = PointDistance(pa, pb);
  if (c > tol) return false;
  double sweep = 0;
  if (std::fabs(arc->bulge) > GeoEps) sweep = SegSweep(*arc, a, b);
  // The test is on the size of the bulge: a clockwise arc (a hole) is as
  // tiny as the same arc counter-clockwise.
  double beta = std::fabs(std::tan(sweep / 4));
  // beta is the bulge of the part a .. b, so c * beta / 2 is its height over the chord. In units
  // of GeoAbsTol, c 1 and beta 0.5 give 0.5 against 0.75: tiny. c 1.5 and beta 0.8 give 1.2
  // against 0.36, not tiny, but not above 2 either, so the arc becomes straight and is kept.
  if (c * beta <= (1 - beta * beta) * GeoAbsTol) return true;
  if (c * beta > 2 * GeoAbsTol) return false;
  arc->bulge = 0;
  return false;
}

// The curve is not const because an arc may lose its bulge even when the answer is false. Kinds
// other than line and arc give false.
bool IsCurveShorterThan(GeoCurve* curve, double tol) {
  if (!curve || !curve->geom) return false;
  if (curve->kind == GeoKindLine) return LineShorterThan(*CurveLine(curve), curve->start.t, curve->end.t, tol);
  if (curve->kind == GeoKindArc) return ArcTinyOrFlatten(CurveArc(curve), curve->start.t, curve->end.t, tol);
  return false;
}
