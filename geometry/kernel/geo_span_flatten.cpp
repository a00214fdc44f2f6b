/*
 * Turns one Bezier span into polyline points by halving it until a piece passes a flatness test,
 * then storing the end point of that piece. FlattenSpan hands polynomial spans without a clip box
 * to FlattenPolySpan, which works on Cartesian points and has its own recursion for cubics; other
 * spans keep their homogeneous poles and bound the deviation by the tangent cone. Both paths write
 * through FlattenOutput, whose counter and stop value belong to the caller. A false from any
 * recursion step unwinds the whole recursion, with stop already set.
 */
#include "geometry/kernel/geo_span_flatten.h"

#include <cmath>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_span_cone.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_work_buffer.h"

namespace {
// Each level halves the parameter interval: 2^-48 of a span is far below any
// useful tolerance, so a piece that reaches it is taken as flat.
constexpr int kMaxDepth = 48;

struct FlattenOutput {
  GeoPoint* points;
  GeoParam* params;
  int capacity;
  int* fill;
  double* stop;
  int span;

  bool Full() const { return *fill >= capacity; }
  // Stores one point; false (stop = t) when the output is full afterwards.
  bool Store(const GeoPoint& p, double t) {
    // Writes before it checks, so a free slot is needed on entry. The point taking the last slot
    // is kept and still gives false: with capacity 10, the tenth point sets stop to its own
    // parameter.
    points[*fill] = p;
    params[*fill] = GeoParam{t, span, 0};
    ++*fill;
    if (Full()) {
      *stop = t;
      return false;
    }
    return true;
  }
};

// L1 extent of the Cartesian control points; -1 when a weight vanishes.
double HullExtent(const double* poles, int count) {
  GeoBox box;
  if (!BoxOfWeightedPoints(poles, count, &box)) return -1;
  return (box.xmax - box.xmin) + (box.ymax - box.ymin);
}

double PointsExtent(const GeoPoint* points, int count) {
  GeoBox box;
  BoxOfPoints(points, count, &box);
  return (box.xmax - box.xmin) + (box.ymax - box.ymin);
}

// ---- rational path ----

struct RationalFlattener {
  FlattenOutput out;
  double offset;
  double tol;
  const GeoBox* clip;
  double clipSize;
  bool forward;

  bool Half(const double* poles, int k, const GeoPoint& from, const GeoPoint& to, bool chordForward, int parentCode,
            double ta, double tb, int depth) {
    // Half of a convex piece keeps turning the same way, so a known code of 1 or -1 goes down as a
    // hint; any other code becomes 0 and is determined anew.
    int code = std::abs(parentCode) == 1 ? parentCode : 0;
    // The poles keep the span's own direction even when the output runs backwards, so the chord
    // ends are swapped to match them.
    double u = chordForward ? SpanConeFlatness(poles, k, from, to, &code) : SpanConeFlatness(poles, k, to, from, &code);
    return FlattenSpanRec(poles, k, from, to, u, code, ta, tb, depth);
  }

  bool FlattenSpanRec(const double* poles, int k, const GeoPoint& p, const GeoPoint& q, double u, int code, double ta,
                      double tb, int depth) {
    // u bounds how far the piece strays from its chord. For xmin = 0 and u = 0.5, ends at x = -0.6
    // and -2 cannot reach the box, while an end at -0.4 might. An outside piece ends the whole
    // flattening, not just its own branch.
    if (clip && u >= 0) {
      bool outside = (p.x < clip->xmin - u && q.x < clip->xmin - u) || (p.x > clip->xmax + u && q.x > clip->xmax + u) ||
                     (p.y < clip->ymin - u && q.y < clip->ymin - u) || (p.y > clip->ymax + u && q.y > clip->ymax + u);
      if (outside) {
        *out.stop = tb;
        return false;
      }
    }
    // With a clip box the chord length is limited too, so a straight piece running far beyond the
    // box is split and its far part can fail the test above.
    bool flat = u >= 0 && u <= tol && (clipSize <= GeoAbsTol || std::fabs(q.x - p.x) + std::fabs(q.y - p.y) <= clipSize);
    // A piece whose cone is undefined (a closed or collapsed piece) but whose
    // hull is within the tolerance is flat as well.
    if (!flat && !(u >= 0)) {
      double extent = HullExtent(poles, k);
      flat = extent >= 0 && extent <= tol;
    }
    if (flat || depth >= kMaxDepth) return out.Store(q, tb);

    GeoWorkBuffer<3 * 31> split(static_cast<std::size_t>(3) * (2 * k - 1));
    SplitBezierHalf(poles, k, 3, split.data());
    const double* left = split.data();
    const double* right = split.data() + 3 * (k - 1);
    GeoPoint m;
    if (!SpanEndPoint(left, k, offset, &m)) return out.Store(q, tb);
    double tm = 0.5 * (ta + tb);
    if (forward) {
      if (!Half(left, k, p, m, true, code, ta, tm, depth + 1)) return false;
      return Half(right, k, m, q, true, code, tm, tb, depth + 1);
    }
    // Backwards, p lies at the piece's end, so the right half comes first. ta to tm still names
    // the part visited first: from t0 = 1 to t1 = 0 the right half gets 1 to 0.5.
    if (!Half(right, k, p, m, false, code, ta, tm, depth + 1)) return false;
    return Half(left, k, m, q, false, code, tm, tb, depth + 1);
  }

  bool FlattenSpanStart(const double* poles, int k, const GeoPoint& first, double t0, double t1) {
    GeoPoint last;
    bool ok = forward ? SpanEndPoint(poles, k, offset, &last) : SpanStartPoint(poles, k, offset, &last);
    if (!ok) {
      *out.stop = t0;
      return false;
    }
    int code = 0;
    double u = forward ? SpanConeFlatness(poles, k, first, last, &code) : SpanConeFlatness(poles, k, last, first, &code);
    return FlattenSpanRec(poles, k, first, last, u, code, t0, t1, 0);
  }
};

// ---- polynomial path ----

struct PolyFlattener {
  FlattenOutput out;
  double tol;
  bool forward;

  bool FlattenPolySpanRec(const GeoPoint* pts, int k, double x, double ta, double tb, int depth) {
    bool flat = x >= 0 && x <= tol;
    if (!flat && x < 0) flat = PointsExtent(pts, k) <= tol;
    if (flat || depth >= kMaxDepth) return out.Store(forward ? pts[k - 1] : pts[0], tb);

    GeoWorkBuffer<2 * 31> split(static_cast<std::size_t>(2) * (2 * k - 1));
    // The points are read as plain doubles here and cast back below, which needs GeoPoint to be
    // just x and y side by side.
    SplitBezierHalf(&pts[0].x, k, 2, split.data());
    const GeoPoint* left = reinterpret_cast<const GeoPoint*>(split.data());
    const GeoPoint* right = left + (k - 1);
    // Halving divides the deviation bound by four; the real deviation is only
    // worth computing near acceptance.
    double xl = x / 4, xr = x / 4;
    // A negative x is measured here too. An estimate made from 8 tol or more is at least 2 tol, so
    // no piece is accepted on an estimate: 100 tol gives 25, then 6.25, whose halves are measured.
    if (x < 8 * tol) {
      xl = PolyChordDeviation(left, k);
      xr = PolyChordDeviation(right, k);
    }
    double tm = 0.5 * (ta + tb);
    if (forward) {
      if (!FlattenPolySpanRec(left, k, xl, ta, tm, depth + 1)) return false;
      return FlattenPolySpanRec(right, k, xr, tm, tb, depth + 1);
    }
    if (!FlattenPolySpanRec(right, k, xr, ta, tm, depth + 1)) return false;
    return FlattenPolySpanRec(left, k, xl, tm, tb, depth + 1);
  }

  static bool Small(const GeoPoint& d, double e) { return std::fabs(d.x) <= e && std::fabs(d.y) <= e; }

  // A, B: end points; d1, d2: the two second differences of the control points.
  bool FlattenCubicRec(const GeoPoint& a, const GeoPoint& b, const GeoPoint& d1, const GeoPoint& d2, double ta,
                       double tb, int depth) {
    // Second differences within tol keep each coordinate of the cubic within 0.75 tol of its
    // chord, even when a and b coincide, so no extent test is needed.
    if ((Small(d1, tol) && Small(d2, tol)) || depth >= kMaxDepth) return out.Store(forward ? b : a, tb);
    GeoPoint e1{d1.x / 4, d1.y / 4}, e2{d2.x / 4, d2.y / 4};
    GeoPoint dm{(e1.x + e2.x) / 2, (e1.y + e2.y) / 2};
    // The curve's midpoint written in second differences. Control points (0,0), (0,4), (4,4),
    // (4,0) give d1 = (4,-4), d2 = (-4,-4), dm = (0,-1) and m = (2,0) - 3 * (0,-1) = (2,3).
    GeoPoint m{(a.x + b.x) / 2 - 3 * dm.x, (a.y + b.y) / 2 - 3 * dm.y};
    double tm = 0.5 * (ta + tb);
    if (forward) {
      if (!FlattenCubicRec(a, m, e1, dm, ta, tm, depth + 1)) return false;
      return FlattenCubicRec(m, b, dm, e2, tm, tb, depth + 1);
    }
    if (!FlattenCubicRec(m, b, dm, e2, ta, tm, depth + 1)) return false;
    return FlattenCubicRec(a, m, e1, dm, tm, tb, depth + 1);
  }

  bool FlattenCubic(const GeoPoint* p, double t0, double t1) {
    GeoPoint d1{p[2].x - 2 * p[1].x + p[0].x, p[2].y - 2 * p[1].y + p[0].y};
    GeoPoint d2{p[3].x - 2 * p[2].x + p[1].x, p[3].y - 2 * p[2].y + p[1].y};
    return FlattenCubicRec(p[0], p[3], d1, d2, t0, t1, 0);
  }

  bool FlattenPolySpanDispatch(const GeoPoint* pts, int k, double t0, double t1) {
    if (k == 4) return FlattenCubic(pts, t0, t1);
    return FlattenPolySpanRec(pts, k, PolyChordDeviation(pts, k), t0, t1, 0);
  }
};

double EffectiveTolerance(double tol) { return tol > GeoAbsTol ? tol : GeoAbsTol; }
}  // namespace

double PolyChordDeviation(const GeoPoint* points, int count) {
  const GeoPoint& a = points[0];
  const GeoPoint& b = points[count - 1];
  GeoPoint chord{b.x - a.x, b.y - a.y};
  double len = VectorLength(chord);
  if (len <= GeoAbsTol) return -1;
  double worst = 0;
  for (int i = 1; i < count - 1; ++i) {
    // The distance is to the infinite line, so a point beyond a chord end counts by its height
    // alone. For the chord (3,4) and a point at (0,5) from a, it is 15 / 5 = 3.
    double d = std::fabs(CrossProduct(chord, {points[i].x - a.x, points[i].y - a.y})) / len;
    if (d > worst) worst = d;
  }
  return worst;
}

bool FlattenPolySpan(const double* poles, int count, double t0, double t1, int span, double tol, bool forward,
                     bool emitFirst, GeoPoint* points, GeoParam* params, int capacity, int* fill, double* stop) {
  PolyFlattener f{{points, params, capacity, fill, stop, span}, EffectiveTolerance(tol), forward};
  if (count < 1 || f.out.Full()) {
    *stop = t0;
    return false;
  }
  GeoWorkBuffer<2 * 16> buffer(static_cast<std::size_t>(2) * count);
  GeoPoint* pts = reinterpret_cast<GeoPoint*>(buffer.data());
  for (int i = 0; i < count; ++i) pts[i] = {poles[3 * i], poles[3 * i + 1]};
  if (emitFirst && !f.out.Store(forward ? pts[0] : pts[count - 1], t0)) return false;
  if (count == 1) return true;
  return f.FlattenPolySpanDispatch(pts, count, t0, t1);
}

bool FlattenSpan(const double* poles, int count, double offset, double t0, double t1, int span, double tol,
                 const GeoBox* clip, bool forward, bool polynomial, bool emitFirst, GeoPoint* points, GeoParam* params,
                 int capacity, int* fill, double* stop) {
  // The polynomial path takes no offset, so a span with one must come with polynomial false.
  if (!clip && polynomial)
    return FlattenPolySpan(poles, count, t0, t1, span, tol, forward, emitFirst, points, params, capacity, fill, stop);
  double clipSize = clip ? 10 * ((clip->xmax - clip->xmin) + (clip->ymax - clip->ymin)) : 0.0;
  RationalFlattener f{{points, params, capacity, fill, stop, span}, offset, EffectiveTolerance(tol), clip, clipSize,
                      forward};
  if (count < 2 || (emitFirst && f.out.Full())) {
    *stop = t0;
    return false;
  }
  GeoPoint first;
  bool ok = forward ? SpanStartPoint(poles, count, offset, &first) : SpanEndPoint(poles, count, offset, &first);
  if (!ok) {
    *stop = t0;
    return false;
  }
  if (emitFirst && !f.out.Store(first, t0)) return false;
  // Only possible when the first point was not stored above. Store needs a free slot, so the
  // recursion must not start without one.
  if (f.out.Full()) {
    *stop = t0;
    return false;
  }
  return f.FlattenSpanStart(poles, count, first, t0, t1);
}
