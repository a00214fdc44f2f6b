/*
 * Samples lines, bulge arcs, polylines and splines into the caller's point and parameter arrays.
 * Arc curves and polylines are broken down into bulge segments that all end in FlattenArcSegment,
 * while splines are cut into Bezier spans for FlattenSpan. The samplers share *count as the append
 * position, so a joint written by two neighbouring pieces is removed by stepping it back by one.
 * An arc, polyline or spline sampler that fills the arrays part way returns false at once, and the
 * false travels up unchanged with *resume already in the curve's own parameter.
 */
#include "geometry/kernel/geo_curve_flatten.h"

#include <cmath>
#include <vector>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_span_flatten.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_work_buffer.h"

namespace {
// Appends one point; true when the arrays are full afterwards.
bool Put(GeoPoint* points, GeoParam* params, int capacity, int* count, const GeoPoint& p, double t, int span) {
  // Writes without a bounds test, so the caller must know that *count is below capacity.
  points[*count] = p;
  if (params) params[*count] = GeoParam{t, span, 0};
  ++*count;
  return *count >= capacity;
}

// Poles are stored as triples with the weight third. One weight off by more than GeoEps makes the
// spline rational.
bool AllWeightsOne(const GeoSpline& spline) {
  for (int i = 0; i < spline.n; ++i)
    if (std::fabs(spline.poles[3 * i + 2] - 1) > GeoEps) return false;
  return true;
}
}  // namespace

bool FlattenLine(const GeoLine& line, double t0, double t1, GeoPoint* points, GeoParam* params, int capacity,
                 int* count, double* resume) {
  auto at = [&](double t, double exactT, const GeoPoint& exact) {
    // A parameter within GeoEps of an end returns the stored point itself, so neighbouring curves
    // meet without interpolation rounding.
    if (std::fabs(t - exactT) <= GeoEps) return exact;
    return GeoPoint{(1 - t) * line.x0 + t * line.x1, (1 - t) * line.y0 + t * line.y1};
  };
  if (*count >= capacity) {
    *resume = t0;
    return false;
  }
  const GeoPoint p0{line.x0, line.y0}, p1{line.x1, line.y1};
  GeoPoint first = std::fabs(t0) <= GeoEps ? p0 : at(t0, 1, p1);
  // Once the first end has filled the arrays only the second is left, so resume is already t1.
  if (Put(points, params, capacity, count, first, t0, 1)) {
    *resume = t1;
    return false;
  }
  GeoPoint last = std::fabs(t1 - 1) <= GeoEps ? p1 : at(t1, 0, p0);
  // The result is ignored because the test above left one free slot. Filling exactly that slot
  // still completes the range.
  Put(points, params, capacity, count, last, t1, 1);
  *resume = t1;
  return true;
}

namespace {
// A piece count as an int: NaN from a degenerate arc is one piece, and no
// arc is cut into more pieces than this (a huge bulge or a tiny tolerance
// once overflowed the cast).
int CappedArcPieceCount(double pieces) {
  constexpr int kMostArcPieces = 1 << 20;
  // Written as a negated comparison so that NaN, which fails every comparison, lands here together
  // with values below 1.
  if (!(pieces >= 1)) return 1;
  // The limit is tested before the cast, so an infinite count, as a zero tolerance gives, is never
  // converted to int.
  return pieces >= kMostArcPieces ? kMostArcPieces : static_cast<int>(pieces);
}
}  // namespace

// Derives the count from chord length u, bulge and sweep. With u = 2, bulge 1, a sweep of pi and
// tol 0.01, omega is sqrt(0.005) = 0.0707, delta about 0.0708, and pi / 0.1415 + 1 truncates to 23
// pieces.
int ArcSegmentPieceCount(const GeoArc& segment, double tol) {
  const double b = segment.bulge, B = std::fabs(b);
  const double theta = BulgeToSweep(b);
  const double u = PointDistance(SegStart(segment), SegEnd(segment));
  if (u <= GeoAbsTol) return 1;
  // Very flat arcs, a straight segment included, are handled here without dividing by delta, which
  // goes to zero together with the bulge.
  if (tol / 2 >= u * B) return CappedArcPieceCount(std::trunc(std::sqrt(u * std::fabs(theta) * (b * b + 1) / (2 * tol)) + 1));
  const double omega = std::sqrt(2 * tol * B / (u * (b * b + 1)));
  // omega above 1 has no arcsine, so delta is held at a quarter turn.
  const double delta = omega > 1 ? 1.570796326794897 : std::asin(omega);
  return CappedArcPieceCount(std::trunc(std::fabs(theta) / (2 * delta) + 1));
}

bool FlattenArcSegment(const GeoArc& segment, double lo, double hi, int index, double tol, bool forward,
                       GeoPoint* points, GeoParam* params, int capacity, int* count, double* resume) {
  const double c = index;
  if (*count >= capacity) {
    // Going backward the next call has to begin at the upper end again.
    *resume = c + (forward ? lo : hi);
    return false;
  }
  // A partial range is cut out as a segment of its own and sampled whole. The inner call gets 0
  // and 1, so the recursion is one level deep.
  if (std::fabs(lo) > GeoAbsTol || std::fabs(hi - 1) > GeoAbsTol) {
    GeoArc part = segment;
    SubSeg(segment, lo, hi, &part);
    const int before = *count;
    double local = 0;
    bool done = FlattenArcSegment(part, 0, 1, 0, tol, forward, points, params, capacity, count, &local);
    // Parameters of the cut piece run over its own 0 to 1, and must be mapped back to the full
    // segment before index is added.
    auto back = [&](double s) { return c + ArcParamBlend(segment.bulge, s, lo, hi); };
    // Starts at the old count, so entries written by earlier calls keep their values.
    if (params)
      for (int i = before; i < *count; ++i) params[i] = GeoParam{back(params[i].t), index, 0};
    *resume = back(local);
    return done;
  }

  const double b = segment.bulge;
  const double theta = BulgeToSweep(b);
  const int n = ArcSegmentPieceCount(segment, tol);
  const GeoPoint p0 = SegStart(segment), p2 = SegEnd(segment);
  if (Put(points, params, capacity, count, forward ? p0 : p2, forward ? c : c + 1, index)) {
    *resume = forward ? c : c + 1;
    return false;
  }
  if (n > 1) {
    GeoPoint centre;
    SegCentre(segment, &centre);
    const GeoPoint from = forward ? p0 : p2;
    GeoPoint v{from.x - centre.x, from.y - centre.y};
    const double step = (forward ? theta : -theta) / n;
    const double cs = std::cos(step), sn = std::sin(step);
    for (int j = 1; j < n; ++j) {
      // Each point is the previous radius vector turned by one step, so sine and cosine are
      // computed once. Rounding builds up along the way, which is why the final point is taken
      // from the segment's stored end.
      v = {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
      const double sigma = ArcParamAtAngle(j * theta / n, b);
      const double t = forward ? c + sigma : c + 1 - sigma;
      if (Put(points, params, capacity, count, {centre.x + v.x, centre.y + v.y}, t, index)) {
        *resume = forward ? t : c + ArcParamAtAngle(theta - j * theta / n, b);
        return false;
      }
    }
  }
  Put(points, params, capacity, count, forward ? p2 : p0, forward ? c + 1 : c, index);
  *resume = forward ? c + 1 : c;
  return true;
}

bool FlattenArcCurve(const GeoArc& arc, double t0, double t1, double tol, bool forward, GeoPoint* points,
                     GeoParam* params, int capacity, int* count, double* resume) {
  // An arc collapsed to a point still yields two entries, one for each end of the parameter range.
  if (arc.isPoint) {
    GeoPoint centre;
    ArcCentre(arc, &centre);
    if (*count >= capacity) {
      *resume = t0;
      return false;
    }
    if (Put(points, params, capacity, count, centre, t0, 0)) {
      *resume = t1;
      return false;
    }
    Put(points, params, capacity, count, centre, t1, t1 > 1 ? 1 : 0);
    *resume = t1;
    return true;
  }
  GeoArc complement = arc;
  const bool hasComplement = ComplementArc(arc, &complement);
  auto first = [&](double lo, double hi) {
    return FlattenArcSegment(arc, lo, hi, 0, tol, forward, points, params, capacity, count, resume);
  };
  auto second = [&](double lo, double hi) {
    // Without a complement the part above 1 adds nothing and counts as finished.
    if (!hasComplement) return true;
    return FlattenArcSegment(complement, lo, hi, 1, tol, forward, points, params, capacity, count, resume);
  };
  // The point where the arc meets its complement is written once.
  auto joint = [&] {
    // This also frees a slot, so the following half can start even when the previous one filled
    // the arrays exactly.
    if (*count > 0) --*count;
  };
  if (forward) {
    if (t1 <= 1 + GeoEps) return first(t0, t1 > 1 ? 1 : t1);
    // The range crosses the joint: 0.25 to 1.5 becomes 0.25 to 1 on the arc, then 0 to 0.5 on the
    // complement, written with 1 added.
    if (t0 < 1 - GeoEps) {
      if (!first(t0, 1)) return false;
      if (!hasComplement) return true;
      joint();
      return second(0, t1 - 1);
    }
    return second(t0 - 1, t1 - 1);
  }
  if (t0 <= 1 + GeoEps) return first(t1, t0 > 1 ? 1 : t0);
  if (t1 < 1 - GeoEps) {
    if (!second(0, t0 - 1)) return false;
    // Only a complement that was sampled has left a joint point. Stepping back without one would
    // delete a point belonging to the caller.
    if (hasComplement) joint();
    return first(t1, 1);
  }
  return second(t1 - 1, t0 - 1);
}

bool FlattenVertexArray(const GeoVertexArray& array, double offset, double t0, double t1, double tol, bool forward,
                        GeoPoint* points, GeoParam* params, int capacity, int* count, double* resume) {
  const int n = array.count;
  const double lower = forward ? t0 : t1, upper = forward ? t1 : t0;
  // A range that is no number (a damaged curve) has no points; the vertex
  // index below must never be taken from it.
  if (std::isnan(lower) || std::isnan(upper)) return true;
  // A chunk outside the range succeeds without writing or touching resume, so FlattenPolyline can
  // offer the range to every chunk.
  if (n < 1 || lower >= offset + n - 1 || upper <= offset) return true;
  // s and e are the range clipped to this chunk and counted from its first vertex. With offset 3,
  // four vertices and a range of 4.25 to 5.5, they are 1.25 and 2.5, giving segment 1 from 0.25 to
  // 1 and segment 2 from 0 to 0.5.
  const double s = lower <= offset ? 0.0 : lower - offset;
  const double e = upper >= offset + n - 1 ? n - 1.0 : upper - offset;
  if (n == 1) {
    if (*count >= capacity) {
      *resume = t0;
      return false;
    }
    Put(points, params, capacity, count, {array.verts[0].x, array.verts[0].y}, t0,
        static_cast<int>(offset + std::trunc(s)));
    *resume = t1;
    return true;
  }
  const int i = static_cast<int>(std::trunc(s)), j = static_cast<int>(std::trunc(e));
  auto seg = [&](int k) {
    const GeoVertex& a = array.verts[k];
    const GeoVertex& b = array.verts[k + 1];
    // The bulge of a segment is stored on its starting vertex.
    return GeoArc{a.x, a.y, a.bulge, b.x, b.y, 0};
  };
  struct Piece {
    int k;
    double lo, hi;
  };
  // The pieces of the range in increasing order: at most the first, the last
  // and the whole segments between them.
  const int total = (i == j) ? 1 : (j - i) + ((e - j > GeoEps) ? 1 : 0);
  auto piece = [&](int m) -> Piece {
    if (i == j) return {i, s - i, e - j};
    if (m == 0) return {i, s - i, 1.0};
    if (i + m < j) return {i + m, 0.0, 1.0};
    return {j, 0.0, e - j};
  };
  for (int m = 0; m < total; ++m) {
    const Piece p = piece(forward ? m : total - 1 - m);
    // Each later piece begins with the point the previous one ended on, so that point is taken
    // back first.
    if (m > 0 && *count > 0) --*count;
    if (!FlattenArcSegment(seg(p.k), p.lo, p.hi, static_cast<int>(offset) + p.k, tol, forward, points, params,
                           capacity, count, resume))
      return false;
  }
  return true;
}

bool FlattenPolyline(const GeoPolyline& polyline, double t0, double t1, double tol, bool forward, GeoPoint* points,
                     GeoParam* params, int capacity, int* count, double* resume) {
  struct Chunk {
    const GeoVertexArray* array;
    double offset;
  };
  // Offsets are known only by walking the chunks from the front, so they are collected before a
  // backward pass can use them.
  std::vector<Chunk> chunks;
  double offset = 0;
  auto add = [&](const GeoVertexArray* array) {
    chunks.push_back({array, offset});
    // Neighbouring chunks share a vertex: after a chunk of 4 vertices at offset 0 the next one
    // starts at 3.
    offset += array->count - 1;
  };
  add(&polyline.first);
  for (void* more : GeoListRange(polyline.more)) add(static_cast<const GeoVertexArray*>(more));
  *resume = t0;
  if (forward) {
    for (const Chunk& c : chunks)
      if (!FlattenVertexArray(*c.array, c.offset, t0, t1, tol, true, points, params, capacity, count, resume))
        return false;
    *resume = t1;
    return true;
  }
  const int start = *count;
  for (auto it = chunks.rbegin(); it != chunks.rend(); ++it) {
    const GeoVertexArray& a = *it->array;
    // Must agree with the early return in FlattenVertexArray. If a chunk that writes nothing were
    // counted here, the shared vertex would be removed and not replaced.
    const bool writes = a.count > 0 && t1 < it->offset + a.count - 1 && t0 > it->offset;
    // Backward, the vertex shared with the chunk after is written once.
    if (writes && *count > start) --*count;
    if (!FlattenVertexArray(a, it->offset, t0, t1, tol, false, points, params, capacity, count, resume))
      return false;
  }
  *resume = t1;
  return true;
}

// Walks the knot spans from from.span to to.span, turns each into Bezier form, trims it to the
// range and hands it to FlattenSpan. Both spans must be at least order - 1, since span i uses the
// poles from i - k + 1 to i.
bool FlattenSplineSpans(const GeoSpline& spline, const GeoParam& from, const GeoParam& to, double tol, bool forward,
                        GeoPoint* points, GeoParam* params, int capacity, int* count, GeoParam* resume) {
  const int k = spline.order;
  const double* knots = spline.knots;
  const bool polynomial = std::fabs(spline.offset) <= GeoEps && AllWeightsOne(spline);
  GeoWorkBuffer<3 * 16> buffer(static_cast<std::size_t>(3) * k);
  double* bez = buffer.data();
  // The span flattener always writes parameters.
  std::vector<GeoParam> scratch;
  GeoParam* out = params;
  if (!out) {
    // Sized to the full capacity because entries are placed at *count, as in the caller's own
    // array.
    scratch.resize(capacity > 0 ? capacity : 1);
    out = scratch.data();
  }
  *resume = from;
  if (*count >= capacity) return false;
  bool first = true;
  auto run = [&](int i, double a, double b) {
    double stop = a;
    bool ok = FlattenSpan(bez, k, spline.offset, a, b, i, tol, nullptr, forward, polynomial, first, points, out,
                          capacity, count, &stop);
    // Cleared by the first span really flattened, not the first one visited, since skipped spans
    // never get here.
    first = false;
    if (!ok) *resume = GeoParam{stop, i, 0};
    return ok;
  };
  if (forward) {
    for (int i = from.span; i <= to.span; ++i) {
      double a = knots[i], b = knots[i + 1];
      // Repeated knots give spans of no length, which would divide by zero below. Spans ending at
      // or before the start are passed over too.
      if (b - a <= GeoEps || b <= from.t + GeoEps) continue;
      ClampBothEnds(spline.poles + 3 * (i - k + 1), k, knots + (i - k + 1), 3, bez);
      if (from.t > a + GeoEps) {
        BezierRightPart(bez, k, 3, (from.t - a) / (b - a), bez);
        // a has to move with the trimmed curve, because the next cut is a fraction of what
        // remains. On a span 0 to 4 with a range of 1 to 3, the first cut is at 0.25 and the
        // second at (3 - 1) / (4 - 1) = 2/3.
        a = from.t;
      }
      if (i == to.span) {
        // The target lies at the start of what remains, so nothing is left to write and the range
        // counts as complete.
        if (to.t <= a + GeoEps) break;
        if (to.t < b - GeoEps) {
          BezierLeftPart(bez, k, 3, (to.t - a) / (b - a), bez);
          b = to.t;
        }
      }
      if (!run(i, a, b)) return false;
    }
  } else {
    for (int i = from.span; i >= to.span; --i) {
      double a = knots[i], b = knots[i + 1];
      if (b - a <= GeoEps || a >= from.t - GeoEps) continue;
      ClampBothEnds(spline.poles + 3 * (i - k + 1), k, knots + (i - k + 1), 3, bez);
      // Mirror of the forward trimming: the upper end is cut first and b lowered, then the lower
      // cut is taken as a fraction of the shortened span.
      if (from.t < b - GeoEps) {
        BezierLeftPart(bez, k, 3, (from.t - a) / (b - a), bez);
        b = from.t;
      }
      if (i == to.span) {
        if (to.t >= b - GeoEps) break;
        if (to.t > a + GeoEps) {
          BezierRightPart(bez, k, 3, (to.t - a) / (b - a), bez);
          a = to.t;
        }
      }
      // The ends are passed in the direction of travel, so resume starts from the upper one.
      if (!run(i, b, a)) return false;
    }
  }
  *resume = to;
  return true;
}

bool FlattenSplineRange(const GeoSpline& spline, const GeoParam& from, const GeoParam& to, double tol, bool forward,
                        GeoPoint* points, GeoParam* params, int capacity, int* count, GeoParam* resume) {
  // Works on copies, so locating the spans leaves the caller's parameters as they were.
  GeoParam a = from, b = to;
  SplineLocateSpan(&spline, &a);
  SplineLocateSpan(&spline, &b);
  return FlattenSplineSpans(spline, a, b, tol, forward, points, params, capacity, count, resume);
}

bool FlattenSpline(const GeoCurve* curve, const GeoParam& from, const GeoParam* to, double tol, bool forward,
                   GeoPoint* points, GeoParam* params, int capacity, int* count, GeoParam* resume) {
  const GeoSpline* spline = CurveSpline(curve);
  // A curve that holds no spline reports success with nothing written, leaving count and resume
  // untouched.
  if (!spline) return true;
  const GeoParam target = to ? *to : (forward ? curve->end : curve->start);
  return FlattenSplineRange(*spline, from, target, tol, forward, points, params, capacity, count, resume);
}
