/*
 * Evaluates points, derivatives, curvature, nearest points, point tests and samples for a curve by
 * picking its kind and handing the work to the matching line, arc, vertex array or spline routine.
 * Lines and arcs run over t 0 to 1, with an arc's complement covering 1 to 2; a polyline spends
 * one unit of t on each segment, counted across its chunks, and a spline uses its knots. The end
 * and middle getters take the curve's stored range or halve it, then go through the general
 * evaluators. Curves are read only, so routines that adjust a parameter work on a local copy. Only
 * sampling carries state between calls, in the caller's position.
 */
#include "geometry/kernel/geo_curve_eval.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_flatten.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/kernel/geo_line_overlap.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_vertex_array.h"

namespace {
// Calls fn(array, offset) for each chunk until it returns true; returns whether one did.
template <class Fn>
bool ForChunks(const GeoPolyline& polyline, Fn fn) {
  // The offset is the polyline t of a chunk's first vertex. A chunk of c vertices spans c - 1
  // units, so chunks of 4 and 3 vertices get offsets 0 and 3 and cover t 0 to 3 and 3 to 5; the
  // last vertex of one and the first of the next share a t.
  double offset = 0;
  if (fn(polyline.first, offset)) return true;
  offset += polyline.first.count - 1;
  for (void* more : GeoListRange(polyline.more)) {
    const auto* array = static_cast<const GeoVertexArray*>(more);
    if (fn(*array, offset)) return true;
    offset += array->count - 1;
  }
  return false;
}

// The chunk holding t (the last one when t lies beyond all) and its offset.
const GeoVertexArray* ChunkOf(const GeoPolyline& polyline, double t, double* offsetOut) {
  // A t on a joint goes to the earlier chunk because the test includes the chunk's end: with 4 and
  // 3 vertices, t 3 is the last vertex of the first chunk. The result is null, and the offset
  // unset, when no chunk has a vertex.
  const GeoVertexArray* found = nullptr;
  const GeoVertexArray* last = nullptr;
  double lastOffset = 0;
  ForChunks(polyline, [&](const GeoVertexArray& a, double offset) {
    if (a.count < 1) return false;
    last = &a;
    lastOffset = offset;
    if (t <= offset + a.count - 1) {
      found = &a;
      *offsetOut = offset;
      return true;
    }
    return false;
  });
  if (!found && last) *offsetOut = lastOffset;
  return found ? found : last;
}

// Writes pair j, the j-th derivative, to out[2j] and out[2j + 1]. Above 1 the complement is
// evaluated at t - 1, so 1.25 reads it at 0.25; shifting t by a constant leaves the derivatives
// unscaled. If no complement can be made, the arc's end at t 1 stands in.
bool ArcDerivatives(const GeoArc& arc, double t, int n, double* out) {
  // A point arc stays at its centre for every t, so all its derivatives are zero.
  if (arc.isPoint) {
    GeoPoint c;
    ArcCentre(arc, &c);
    out[0] = c.x;
    out[1] = c.y;
    for (int j = 1; j <= n; ++j) out[2 * j] = out[2 * j + 1] = 0.0;
    return true;
  }
  t = std::clamp(t, 0.0, 2.0);
  if (t > 1) {
    GeoArc complement = arc;
    if (ComplementArc(arc, &complement)) return SegDerivatives(complement, t - 1, n, out);
    t = 1;
  }
  return SegDerivatives(arc, t, n, out);
}


// Outputs are written only on success, and the parameter may lie slightly outside a..b, because
// the distance is measured to the endless line and not to the nearer end.
bool IsPointOnLine(const GeoLine& line, double a, double b, const GeoPoint& q, double tol, double* tOut,
                   double* distOut) {
  const double t = LineParamOfPoint(line, q);
  // Turns the distance tolerance into one on t. For a line from (0, 0) to (10, 0) and tol 0.1 this
  // gives 0.01, so with a range of 0 to 1 the accepted t run from -0.01 to 1.01. A line of no size
  // gets an infinite tolerance, which leaves the decision to the distance test.
  const double size = std::max(std::fabs(line.x1 - line.x0), std::fabs(line.y1 - line.y0));
  const double ptol = size > 0 ? tol / size : std::numeric_limits<double>::infinity();
  if (t < a - ptol || t > b + ptol) return false;
  const double d = PointDistance(q, LinePointAt(line, t));
  if (d > tol) return false;
  *tOut = t;
  *distOut = d;
  return true;
}

// Tries the arc itself first, so a point accepted by both halves gets the lower t. A point arc
// ignores the range and reports t 0.5.
bool IsPointOnArc(const GeoArc& arc, double a, double b, const GeoPoint& q, double tol, double* tOut, double* distOut) {
  if (arc.isPoint) {
    GeoPoint c;
    ArcCentre(arc, &c);
    if (PointDistanceL1(c, q) > tol) return false;
    *tOut = 0.5;
    *distOut = PointDistance(c, q);
    return true;
  }
  double t, d;
  if (SegContainsPoint(arc, q, tol, &t, &d) && t >= a - GeoEps && t <= b + GeoEps) {
    *tOut = t;
    *distOut = d;
    return true;
  }
  // The complement matters only when the range goes past 1. Its own t is moved up by 1 before the
  // range test: a hit at 0.3 becomes 1.3 and passes for a range of 0.5 to 1.5.
  GeoArc complement = arc;
  if (b > 1 + GeoEps && ComplementArc(arc, &complement) && SegContainsPoint(complement, q, tol, &t, &d) &&
      t + 1 >= a - GeoEps && t + 1 <= b + GeoEps) {
    *tOut = t + 1;
    *distOut = d;
    return true;
  }
  return false;
}

// Locates the spans on copies of the range ends, as the curve is const and SplineLocateSpan takes
// a pointer to the parameter. The outputs are usable only when both calls succeed.
bool LocatedRange(const GeoCurve* curve, const GeoSpline* spline, GeoParam* a, GeoParam* b) {
  *a = curve->start;
  *b = curve->end;
  return SplineLocateSpan(spline, a) && SplineLocateSpan(spline, b);
}
}  // namespace

bool ArcParamOfPoint(const GeoArc& arc, double a, double b, const GeoPoint& q, double* tOut, GeoPoint* footOut) {
  bool found = false;
  double bestT = 0, bestD = 0;
  GeoPoint bestFoot{};
  // Keeps the closer foot. The strict comparison lets the first one stand on a tie, and the arc is
  // offered before its complement.
  auto consider = [&](double t, const GeoPoint& foot) {
    double d = PointDistance(q, foot);
    if (!found || d < bestD) {
      found = true;
      bestT = t;
      bestD = d;
      bestFoot = foot;
    }
  };
  double t;
  GeoPoint foot;
  if (b <= 1) {
    if (SegParamOfPoint(arc, q, &t, &foot) && t >= a - GeoEps && t <= b + GeoEps) consider(t, foot);
  } else {
    // With a range of 0.5 to 1.5 the arc accepts feet from 0.5 to 1 and the complement those from
    // 0 to 0.5, reported as 1 to 1.5. A complement foot within GeoEps of its end, which would read
    // as t 2, is left out; when the range begins at 0 that point is the arc's start and is found
    // there as t 0.
    if (a < 1 && SegParamOfPoint(arc, q, &t, &foot) && t >= a - GeoEps && t <= b + GeoEps) consider(t, foot);
    GeoArc complement = arc;
    if (ComplementArc(arc, &complement) && SegParamOfPoint(complement, q, &t, &foot) && t + 1 >= a - GeoEps &&
        t + 1 <= b + GeoEps && t <= 1 - GeoEps)
      consider(t + 1, foot);
  }
  // From the centre, all points of the circle are equally near, so no foot stands out and the
  // middle of the range is chosen: 0 to 2 gives t 1. A straight arc has no centre and is excluded
  // by its bulge.
  if (!found) {
    GeoPoint centre;
    SegCentre(arc, &centre);
    if (!BulgeIsStraight(arc.bulge) && std::fabs(q.x - centre.x) <= GeoAbsTol && std::fabs(q.y - centre.y) <= GeoAbsTol) {
      bestT = (a + b) / 2;
      double rows[2];
      ArcDerivatives(arc, bestT, 0, rows);
      bestFoot = {rows[0], rows[1]};
      found = true;
    }
  }
  if (found) {
    *tOut = bestT;
    *footOut = bestFoot;
  }
  return found;
}

// The caller provides 2 * (n + 1) doubles, so n = 2 needs 6. The contents of out mean nothing when
// the result is false.
bool GetCurveDerivatives(const GeoCurve* curve, const GeoParam& param, int n, double* out) {
  if (!curve || !curve->geom || n < 0) return false;
  const double t = param.t;
  if (const GeoLine* line = CurveLine(curve)) {
    out[0] = (1 - t) * line->x0 + t * line->x1;
    out[1] = (1 - t) * line->y0 + t * line->y1;
    if (n >= 1) {
      out[2] = line->x1 - line->x0;
      out[3] = line->y1 - line->y0;
    }
    for (int j = 2; j <= n; ++j) out[2 * j] = out[2 * j + 1] = 0.0;
    return true;
  }
  if (const GeoArc* arc = CurveArc(curve)) return ArcDerivatives(*arc, t, n, out);
  if (const GeoPolyline* polyline = CurvePolyline(curve)) {
    // The vertex array routine expects t counted from its own first vertex, hence the subtraction
    // of the chunk's offset: t 4.5 in a chunk with offset 3 is passed as 1.5.
    const double tc = t < 0 ? 0.0 : t;
    double offset = 0;
    const GeoVertexArray* array = ChunkOf(*polyline, tc, &offset);
    return array && GetVertexArrayDerivatives(array, tc - offset, n, out);
  }
  if (const GeoSpline* spline = CurveSpline(curve)) {
    GeoParam p = param;
    return GetSplineDerivatives(spline->poles, spline->n, spline->order, spline->knots, spline->offset, &p, n, out);
  }
  if (const GeoCorner* corner = CurveCorner(curve)) {
    out[0] = corner->x;
    out[1] = corner->y;
    // A corner has one position but two stored directions, in at t 0 and out at t 1. Elsewhere the
    // first derivative is zero and the call still succeeds, unlike GetCurvePointAndTangent, which
    // fails there when a tangent is wanted.
    if (n >= 1) {
      out[2] = out[3] = 0.0;
      if (std::fabs(t) <= GeoEps) {
        out[2] = corner->dx0;
        out[3] = corner->dy0;
      } else if (std::fabs(t - 1) <= GeoEps) {
        out[2] = corner->dx1;
        out[3] = corner->dy1;
      }
    }
    for (int j = 2; j <= n; ++j) out[2 * j] = out[2 * j + 1] = 0.0;
    return true;
  }
  return false;
}

namespace {
// The general cases of the two functions below, kept out of line: inlined,
// they gave the common line and end point cases their stack frame.
[[gnu::noinline]] bool PointFromDerivatives(const GeoCurve* curve, const GeoParam& param, GeoPoint* out) {
  // One pair is enough because derivative count 0 asks for the position alone.
  double rows[2];
  if (!GetCurveDerivatives(curve, param, 0, rows)) return false;
  *out = {rows[0], rows[1]};
  return true;
}

[[gnu::noinline]] bool OtherPointAndTangent(const GeoCurve* curve, const GeoParam& param, GeoPoint* point,
                                            GeoPoint* tangent) {
  // The general derivatives of a point arc are zero and give no direction. Clearing isPoint on a
  // copy yields the tangent of the stored arc, while the point returned is still the centre.
  if (const GeoArc* arc = CurveArc(curve); arc && arc->isPoint) {
    GeoArc plain = *arc;
    plain.isPoint = 0;
    double rows[4];
    if (!ArcDerivatives(plain, param.t, 1, rows)) return false;
    if (point) ArcCentre(*arc, point);
    if (tangent) *tangent = {rows[2], rows[3]};
    return true;
  }
  if (const GeoSpline* spline = CurveSpline(curve)) {
    GeoParam p = param;
    return GetSplinePointAndTangent(spline->poles, spline->n, spline->order, spline->knots, spline->offset, &p, point,
                                    tangent);
  }
  if (const GeoCorner* corner = CurveCorner(curve)) {
    // The t test applies only when a tangent is wanted; the point alone is available at any t.
    const bool atStart = std::fabs(param.t) <= GeoEps, atEnd = std::fabs(param.t - 1) <= GeoEps;
    if (tangent && !atStart && !atEnd) return false;
    if (point) *point = {corner->x, corner->y};
    if (tangent) *tangent = atStart ? GeoPoint{corner->dx0, corner->dy0} : GeoPoint{corner->dx1, corner->dy1};
    return true;
  }
  double rows[4];
  if (!GetCurveDerivatives(curve, param, 1, rows)) return false;
  if (point) *point = {rows[0], rows[1]};
  if (tangent) *tangent = {rows[2], rows[3]};
  return true;
}
}  // namespace

bool GetCurvePoint(const GeoCurve* curve, const GeoParam& param, GeoPoint* out) {
  // Ends of lines and arcs, asked for all the time: the general formulas give
  // exactly the stored end points there. Lines elsewhere by the formula of
  // GetCurveDerivatives.
  if (curve && curve->geom && curve->kind == GeoKindLine) {
    const GeoLine* line = static_cast<const GeoLine*>(curve->geom);
    const double t = param.t;
    if (t == 0)
      *out = GeoPoint{line->x0, line->y0};
    else if (t == 1)
      *out = GeoPoint{line->x1, line->y1};
    else
      *out = {(1 - t) * line->x0 + t * line->x1, (1 - t) * line->y0 + t * line->y1};
    return true;
  }
  // Arcs alone take this short cut: on polylines and splines t 1 need not be the end. A point arc
  // is left out since its position is the centre and not its stored ends.
  if (curve && curve->geom && (param.t == 0 || param.t == 1)) {
    if (curve->kind == GeoKindArc && !static_cast<const GeoArc*>(curve->geom)->isPoint) {
      const GeoArc* arc = static_cast<const GeoArc*>(curve->geom);
      *out = param.t == 0 ? GeoPoint{arc->x0, arc->y0} : GeoPoint{arc->x1, arc->y1};
      return true;
    }
  }
  return PointFromDerivatives(curve, param, out);
}

bool GetCurvePointAndTangent(const GeoCurve* curve, const GeoParam& param, GeoPoint* point, GeoPoint* tangent) {
  if (!curve || !curve->geom) return false;
  if (curve->kind == GeoKindLine) {  // the most common kind, by the shortest way
    const GeoLine* line = static_cast<const GeoLine*>(curve->geom);
    const double t = param.t;
    if (point) *point = {(1 - t) * line->x0 + t * line->x1, (1 - t) * line->y0 + t * line->y1};
    if (tangent) *tangent = {line->x1 - line->x0, line->y1 - line->y0};
    return true;
  }
  return OtherPointAndTangent(curve, param, point, tangent);
}

bool GetCurveTangentAt(const GeoCurve* curve, const GeoParam& param, GeoPoint* tangent) {
  return GetCurvePointAndTangent(curve, param, nullptr, tangent);
}
namespace {
// A polyline's end at a whole parameter of its first vertex array: there the
// general formula adds exact zeros to the vertex and divides by one, so the
// vertex is the same point to the bit (zero coordinates, whose sign the sum
// may change, and non-finite bulges take the general way).
bool PolylineEndVertex(const GeoCurve* curve, double t, GeoPoint* out) {
  if (curve->kind != GeoKindPolyline || !curve->geom) return false;
  const GeoVertexArray& a = static_cast<const GeoPolyline*>(curve->geom)->first;
  // Writing the first test as a negation also turns away NaN. An empty array fails because t 0 is
  // above -1, and a t inside a segment or in a later chunk goes to the general way.
  if (!(t >= 0) || t > a.count - 1 || t != std::floor(t)) return false;
  const int k = static_cast<int>(t);
  // The formula's other terms are finite on the segments either side.
  auto finiteSegment = [&](int i) {
    // A missing neighbour, before the first vertex or after the last, has no terms to check and
    // counts as finite. The sums and differences are tested as well as the bulge because they can
    // overflow even when each coordinate is finite.
    if (i < 0 || i + 1 >= a.count) return true;
    const GeoVertex &p = a.verts[i], &q = a.verts[i + 1];
    return std::isfinite(p.bulge) && std::isfinite(p.x + q.x) && std::isfinite(p.y + q.y) &&
           std::isfinite(q.x - p.x) && std::isfinite(q.y - p.y);
  };
  const GeoVertex& v = a.verts[k];
  if (v.x == 0 || v.y == 0 || !finiteSegment(k - 1) || !finiteSegment(k)) return false;
  *out = {v.x, v.y};
  return true;
}
}  // namespace

// PolylineEndVertex refuses other kinds and doubtful vertices without writing to out, so falling
// through to the general evaluation is always possible. GetCurveEndPoint works the same way.
bool GetCurveStartPoint(const GeoCurve* curve, GeoPoint* out) {
  if (curve && PolylineEndVertex(curve, curve->start.t, out)) return true;
  return curve && GetCurvePointAndTangent(curve, curve->start, out, nullptr);
}
bool GetCurveStartTangent(const GeoCurve* curve, GeoPoint* out) {
  return curve && GetCurvePointAndTangent(curve, curve->start, nullptr, out);
}
bool GetCurveStartPointAndTangent(const GeoCurve* curve, GeoPoint* point, GeoPoint* tangent) {
  return curve && GetCurvePointAndTangent(curve, curve->start, point, tangent);
}
bool GetCurveEndPoint(const GeoCurve* curve, GeoPoint* out) {
  if (curve && PolylineEndVertex(curve, curve->end.t, out)) return true;
  return curve && GetCurvePointAndTangent(curve, curve->end, out, nullptr);
}
bool GetCurveEndTangent(const GeoCurve* curve, GeoPoint* out) {
  return curve && GetCurvePointAndTangent(curve, curve->end, nullptr, out);
}
bool GetCurveEndPointAndTangent(const GeoCurve* curve, GeoPoint* point, GeoPoint* tangent) {
  return curve && GetCurvePointAndTangent(curve, curve->end, point, tangent);
}

bool GetCurveCurvature(const GeoCurve* curve, const GeoParam& param, double* out) {
  if (!curve || !curve->geom) return false;
  if (CurveLine(curve)) {
    *out = 0.0;
    return true;
  }
  if (const GeoArc* arc = CurveArc(curve)) return ArcCurvature(*arc, out);
  // The first chunk with a segment that covers t, within GeoEps at both ends, supplies the value;
  // on a joint that is the earlier chunk. A t beyond the last chunk keeps the preset 0 and still
  // returns true.
  if (const GeoPolyline* polyline = CurvePolyline(curve)) {
    const double t = param.t < 0 ? 0.0 : param.t;
    *out = 0.0;
    ForChunks(*polyline, [&](const GeoVertexArray& a, double offset) {
      if (a.count < 2 || t < offset - GeoEps || t > offset + a.count - 1 + GeoEps) return false;
      *out = GetVertexArrayCurvature(&a, t - offset);
      return true;
    });
    return true;
  }
  if (const GeoSpline* spline = CurveSpline(curve)) {
    GeoParam p = param;
    return GetSplineCurvature(spline->poles, spline->n, spline->order, spline->knots, spline->offset, &p, out);
  }
  return false;
}

// The middle is halfway in t, not in length: a polyline range of 0 to 5 gives 2.5, the middle of
// the third segment, however long the segments are. The averaged span is only provisional until
// NormaliseCurveParam has run.
bool GetCurveMidParam(const GeoCurve* curve, GeoParam* out) {
  if (!curve || !curve->geom) return false;
  out->t = (curve->start.t + curve->end.t) / 2;
  out->span = (curve->start.span + curve->end.span) / 2;
  out->flag = 0;
  NormaliseCurveParam(curve, out);
  return true;
}

bool GetCurveMidPoint(const GeoCurve* curve, GeoPoint* out) {
  GeoParam mid;
  return GetCurveMidParam(curve, &mid) && GetCurvePoint(curve, mid, out);
}

// Both outputs may be null. A sense other than -1 leaves the tangent along increasing t.
bool GetCurveMidPointAndTangent(const GeoCurve* curve, int sense, GeoPoint* point, GeoPoint* tangent) {
  GeoParam mid;
  if (!GetCurveMidParam(curve, &mid) || !GetCurvePointAndTangent(curve, mid, point, tangent)) return false;
  if (tangent && sense == -1) *tangent = {-tangent->x, -tangent->y};
  return true;
}

bool IsCurveClosed(const GeoCurve* curve) {
  if (!curve || !curve->geom) return false;
  // A range of no length counts as closed for every kind, so this must come before the line test.
  if (std::fabs(curve->end.t - curve->start.t) <= GeoEps) return true;
  if (CurveLine(curve)) return false;
  // An arc is closed only when its range takes in both the arc and its complement, 0 to 2. The
  // remaining kinds compare their end points on each axis; a corner has the same point at both
  // ends and so passes.
  if (CurveArc(curve)) return curve->start.t <= GeoEps && curve->end.t >= 2 - GeoEps;
  GeoPoint a, b;
  if (!GetCurveStartPoint(curve, &a) || !GetCurveEndPoint(curve, &b)) return false;
  return std::fabs(a.x - b.x) <= GeoAbsTol && std::fabs(a.y - b.y) <= GeoAbsTol;
}

// A false result can still carry data for a line. With the line (0, 0) to (10, 0), range 0 to 1
// and the point (15, 3), param gets t 1.5 and foot gets (15, 0), but the result is false. For
// polylines and splines a failed search leaves both outputs untouched.
bool NearestPointOnCurve(const GeoCurve* curve, const GeoPoint& point, GeoParam* param, GeoPoint* foot) {
  if (!curve || !curve->geom) return false;
  GeoParam p{0, 0, 0};
  GeoPoint f{};
  bool inRange = false;
  if (const GeoLine* line = CurveLine(curve)) {
    p = {LineParamOfPoint(*line, point), 1, 0};
    f = LinePointAt(*line, p.t);
    inRange = p.t >= curve->start.t - GeoEps && p.t <= curve->end.t + GeoEps;
  } else if (const GeoArc* arc = CurveArc(curve)) {
    if (arc->isPoint) {
      // Any t fits a point arc equally well, so the middle of the range is reported and the result
      // counts as in range.
      p.t = (curve->start.t + curve->end.t) / 2;
      ArcCentre(*arc, &f);
      inRange = true;
    } else {
      if (!ArcParamOfPoint(*arc, curve->start.t, curve->end.t, point, &p.t, &f)) return false;
      inRange = p.t >= curve->start.t - GeoEps && p.t <= curve->end.t + GeoEps;
    }
    p.span = static_cast<std::int32_t>(p.t);
  } else if (const GeoPolyline* polyline = CurvePolyline(curve)) {
    inRange = ForChunks(*polyline, [&](const GeoVertexArray& a, double offset) {
      return a.count > 1 &&
             NearestPointOnVertexArray(&a, curve->start.t, curve->end.t, offset, point, &p.t, &f);
    });
    if (!inRange) return false;
    p.span = static_cast<std::int32_t>(p.t);
  } else if (const GeoSpline* spline = CurveSpline(curve)) {
    GeoParam a, b;
    double d;
    // The spline search takes the range ends with their spans, so these are located before it is
    // called.
    if (!LocatedRange(curve, spline, &a, &b)) return false;
    inRange = NearestPointOnSpline(spline->poles, spline->order, spline->knots, spline->offset, a, b, point, &p, &f,
                                   &d);
    if (!inRange) return false;
  } else if (const GeoCorner* corner = CurveCorner(curve)) {
    f = {corner->x, corner->y};
    p.t = curve->start.t;
    inRange = true;
  } else {
    return false;
  }
  if (param) *param = p;
  if (foot) *foot = f;
  return inRange;
}

// Results gather in locals and are copied out only on a hit, so a miss leaves param and dist as
// they were. For a corner the reported t is 0 whatever the curve's range.
bool IsPointOnCurve(const GeoCurve* curve, const GeoPoint& point, double tol, GeoParam* param, double* dist) {
  if (!curve || !curve->geom) return false;
  GeoParam p{0, 0, 0};
  double d = 0;
  bool on = false;
  const double a = curve->start.t, b = curve->end.t;
  if (const GeoLine* line = CurveLine(curve)) {
    on = IsPointOnLine(*line, a, b, point, tol, &p.t, &d);
    p.span = 1;
  } else if (const GeoArc* arc = CurveArc(curve)) {
    on = IsPointOnArc(*arc, a, b, point, tol, &p.t, &d);
    // The whole part of t is the span: 0 on the arc, 1 on the complement. The cast drops the
    // fraction towards zero, so a t accepted just below 0 still gives 0.
    p.span = static_cast<std::int32_t>(p.t);
  } else if (const GeoPolyline* polyline = CurvePolyline(curve)) {
    on = ForChunks(*polyline, [&](const GeoVertexArray& arr, double offset) {
      return arr.count > 1 && VertexArrayContainsPoint(&arr, a, b, offset, point, tol, &p.t, &d);
    });
    p.span = static_cast<std::int32_t>(p.t);
  } else if (const GeoSpline* spline = CurveSpline(curve)) {
    GeoParam s, e;
    if (!LocatedRange(curve, spline, &s, &e)) return false;
    on = SplineContainsPoint(spline->poles, spline->order, spline->knots, spline->offset, tol, s, e, point, &p, &d);
  } else if (const GeoCorner* corner = CurveCorner(curve)) {
    d = PointDistance(point, {corner->x, corner->y});
    on = d <= tol;
  }
  if (!on) return false;
  if (param) *param = p;
  if (dist) *dist = d;
  return true;
}

// The flag of out is not written, so a caller that needs it must set it first, as SampleCurve does
// with its zeroed target.
void SelectParam(const GeoCurve* curve, const GeoParam* param, GeoParam* out, bool atEnd) {
  const GeoParam& from = param ? *param : (atEnd ? curve->end : curve->start);
  out->t = from.t;
  out->span = from.span;
}

// The caller passes the same position back unchanged on each further call, as it is the only
// record of progress. Set it to the starting parameter before the first call.
bool SampleCurve(const GeoCurve* curve, const GeoParam* toT, GeoParam* position, double tol, bool forward,
                 GeoPoint* points, GeoParam* params, int capacity, int* written) {
  *written = 0;
  // No curve and a corner have nothing to sample; returning true with a count of 0 ends a caller's
  // loop at once.
  if (!curve || !curve->geom || curve->kind == GeoKindCorner) return true;
  GeoParam target{0, 0, 0};
  // The direction picks the default target: forward selects the curve's end, backward its start.
  SelectParam(curve, toT, &target, forward);
  int count = 0;
  bool done = true;
  double resume = position->t;
  if (const GeoLine* line = CurveLine(curve)) {
    done = FlattenLine(*line, position->t, target.t, points, params, capacity, &count, &resume);
    position->t = resume;
  } else if (const GeoArc* arc = CurveArc(curve)) {
    done = FlattenArcCurve(*arc, position->t, target.t, tol, forward, points, params, capacity, &count, &resume);
    position->t = resume;
  } else if (const GeoPolyline* polyline = CurvePolyline(curve)) {
    done = FlattenPolyline(*polyline, position->t, target.t, tol, forward, points, params, capacity, &count, &resume);
    position->t = resume;
  } else if (CurveSpline(curve)) {
    // The spline routine reports where it stopped as a whole parameter, so t and span are both
    // taken from a separate copy while the original position is still being read.
    GeoParam r = *position;
    done = FlattenSpline(curve, *position, &target, tol, forward, points, params, capacity, &count, &r);
    position->t = r.t;
    position->span = r.span;
  }
  *written = count;
  // The other flatteners return only t, so the span is brought into line here; a spline has
  // already set its own.
  if (curve->kind == GeoKindLine)
    position->span = 1;
  else if (curve->kind == GeoKindArc || curve->kind == GeoKindPolyline)
    position->span = static_cast<std::int32_t>(position->t);
  // The buffer may fill just as the target is reached. Comparing the position with the target then
  // reports completion and spares the caller a further call.
  return done || std::fabs(position->t - target.t) <= GeoEps;
}

// There is no failure result: if the evaluation fails, the arc's start is returned, so the caller
// cannot tell the two apart.
GeoPoint ArcPointAt(const GeoArc& arc, double t) {
  double rows[2];
  if (!ArcDerivatives(arc, t, 0, rows)) return SegStart(arc);
  return {rows[0], rows[1]};
}
