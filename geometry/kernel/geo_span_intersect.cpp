/*
 * Finds where two Bezier spans cross, touch or run together, and where one span crosses itself.
 * IntersectSpans first tries to answer from the end points, for equal or reversed spans and for
 * common stretches. IntersectSpansRec then halves the pair until the tangent directions allow one
 * crossing at most or both spans are nearly straight, and leaves those to Newton iterations.
 * SelfIntersectSpan halves a span that turns too far and sends the halves through the same
 * recursion. Hits reach the caller's list through AddSpanHit, which merges duplicates from
 * neighbouring pieces.
 */
#include "geometry/kernel/geo_span_intersect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_line_overlap.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_span_hit.h"
#include "geometry/kernel/geo_span_query.h"
#include "geometry/kernel/geo_spline_intersect.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {
// Subdivision is bounded; spans this deep are far below any tolerance.
constexpr int kMaxDepth = 64;

// A piece of an input span with its own copy of the poles. t0 and t1 are its global interval and
// index is the input span's number, so a hit on a piece is stored in the caller's terms. The
// fields from turn on are derived by FinishSpan; flat is -1 for a turn of 2 or -2.
struct Span {
  std::vector<double> poles;
  int count = 0;
  double offset = 0;
  double t0 = 0, t1 = 1;
  int index = 0;
  int turn = 0;
  double flat = 0;
  SpanCone cone{};
  GeoPoint start{}, end{};
  bool ok = true;
};

void FinishSpan(Span* s, int turnHint) {
  // The hint must be in turn before the call, which reads and overwrites it. The flatness comes
  // last because it needs both end points, the code and the cone.
  s->turn = turnHint;
  s->cone = SpanTangentCone(s->poles.data(), s->count, &s->turn);
  s->ok = SpanStartPoint(s->poles.data(), s->count, s->offset, &s->start) &&
          SpanEndPoint(s->poles.data(), s->count, s->offset, &s->end);
  s->flat = SpanFlatness(s->start, s->end, s->turn, s->cone);
}

Span MakeSpan(const double* poles, int count, double offset, double t0, double t1, int index) {
  Span s;
  s.poles.assign(poles, poles + 3 * count);
  s.count = count;
  s.offset = offset;
  s.t0 = t0;
  s.t1 = t1;
  s.index = index;
  FinishSpan(&s, 0);
  return s;
}

void SplitHalves(const Span& s, Span* left, Span* right) {
  std::vector<double> both(3 * (2 * s.count - 1));
  SplitBezierHalf(s.poles.data(), s.count, 3, both.data());
  const double tm = (s.t0 + s.t1) / 2;
  const int hint = (s.turn == 1 || s.turn == -1) ? s.turn : 0;
  for (Span* h : {left, right}) {
    h->count = s.count;
    h->offset = s.offset;
    h->index = s.index;
  }
  left->poles.assign(both.begin(), both.begin() + 3 * s.count);
  // The halves share the middle pole: with count 4 there are 7 poles, left takes 0 to 3 and right
  // takes 3 to 6.
  right->poles.assign(both.begin() + 3 * (s.count - 1), both.end());
  left->t0 = s.t0, left->t1 = tm;
  right->t0 = tm, right->t1 = s.t1;
  FinishSpan(left, hint);
  FinishSpan(right, hint);
}

bool PointAndDerivs(const Span& s, double u, int m, double* out) {
  return GetSpanDerivatives(s.poles.data(), s.count, s.offset, u, m, out);
}

double L1(const GeoPoint& v) { return std::fabs(v.x) + std::fabs(v.y); }

int AddHitFor(const Span& a, double ua, const Span& b, double ub, const GeoPoint& point, double dist, int order,
              GeoList* list) {
  // Merges, cancellations and lack of memory count as 0, so sums of this result hold additions
  // only.
  return AddSpanHit(list, ua, a.t0, a.t1, a.index, ub, b.t0, b.t1, b.index, point, dist, order) == 1 ? 1 : 0;
}

void Hull(const Span& s, GeoPoint* out, int* n) { *n = SpanHullPolygon(s.start, s.end, s.turn, s.cone, out); }

bool HullsOverlap(const Span& a, const Span& b) {
  if (std::abs(a.turn) == 2 || std::abs(b.turn) == 2) return true;
  GeoPoint pa[4], pb[4];
  int na, nb;
  Hull(a, pa, &na);
  Hull(b, pb, &nb);
  GeoBox ba, bb;
  BoxOfPoints(pa, na, &ba);
  BoxOfPoints(pb, nb, &bb);
  if (!BoxesOverlapTol(ba, bb, GeoAbsTol)) return false;
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j)
      if (SegmentsCross(pa[i], pa[(i + 1) % na], pb[j], pb[(j + 1) % nb])) return true;
  // With no edges crossing, the polygons are apart or one holds the other, so testing one corner
  // of each is enough; start is a corner of each hull polygon.
  return PointInPolygonFan(pa, na, b.start) || PointInPolygonFan(pb, nb, a.start);
}

bool HullsSeparated(const Span& a, const Span& b, const GeoPoint& v) {
  if (std::abs(a.turn) == 2 || std::abs(b.turn) == 2) return false;
  GeoPoint pa[4], pb[4];
  int na, nb;
  Hull(a, pa, &na);
  Hull(b, pb, &nb);
  auto extent = [&](const GeoPoint* p, int n, double* lo, double* hi) {
    *lo = *hi = CrossProduct(p[0], v);
    for (int i = 1; i < n; ++i) {
      const double c = CrossProduct(p[i], v);
      *lo = std::min(*lo, c);
      *hi = std::max(*hi, c);
    }
  };
  double loA, hiA, loB, hiB;
  extent(pa, na, &loA, &hiA);
  extent(pb, nb, &loB, &hiB);
  // Intervals that only touch count as separated, such as [0, 2] and [2, 5]. Halves of one span
  // meet at their joint, so they could never be told apart otherwise.
  return !(hiA > loB + GeoAbsTol && hiB > loA + GeoAbsTol);
}

// One crossing expected: chords, then Newton in both parameters.
bool FlatSpanCrossing(const Span& a, const Span& b, double tolA, double tolB, double* uaOut, double* ubOut,
                      GeoPoint* point) {
  const GeoPoint dA{a.end.x - a.start.x, a.end.y - a.start.y}, dB{b.end.x - b.start.x, b.end.y - b.start.y};
  const double m = CrossProduct(dA, dB);
  if (m == 0) return false;
  const GeoPoint w{b.start.x - a.start.x, b.start.y - a.start.y};
  double ua = CrossProduct(w, dB) / m, ub = CrossProduct(w, dA) / m;
  // The curves bend away from their chords, so a chord crossing up to a tenth beyond an end is
  // accepted and clamped: 1.05 starts at 1, while 1.2 is refused.
  if (ua < -0.1 || ua > 1.1 || ub < -0.1 || ub > 1.1) return false;
  ua = std::clamp(ua, 0.0, 1.0);
  ub = std::clamp(ub, 0.0, 1.0);
  bool converged = false;
  for (int step = 0; step < 10 && !converged; ++step) {
    double ra[4], rb[4];
    if (!PointAndDerivs(a, ua, 1, ra) || !PointAndDerivs(b, ub, 1, rb)) return false;
    const GeoPoint pa{ra[2], ra[3]}, pb{rb[2], rb[3]};
    const double la = L1(pa), lb = L1(pb);
    if (la <= GeoAbsTol || lb <= GeoAbsTol) return false;
    const double c = CrossProduct(pa, pb);
    if (std::fabs(c) <= GeoEps * la * lb) return false;
    const GeoPoint delta{rb[0] - ra[0], rb[1] - ra[1]};
    double na = ua + CrossProduct(delta, pb) / c, nb = ub + CrossProduct(delta, pa) / c;
    auto correct = [&](double nv, double old, double* out) {
      if (nv >= 0 && nv <= 1) {
        *out = nv;
        return true;
      }
      // In the first two steps a parameter leaving [0, 1] goes half way to that end, so 0.6 with a
      // step to 1.3 becomes 0.8. From the third step on, leaving means no crossing.
      if (step >= 2) return false;
      *out = nv < 0 ? old / 2 : (old + 1) / 2;
      return true;
    };
    double ca, cb;
    if (!correct(na, ua, &ca) || !correct(nb, ub, &cb)) return false;
    converged = std::fabs(ca - ua) < tolA && std::fabs(cb - ub) < tolB;
    ua = ca;
    ub = cb;
  }
  GeoPoint qa, qb;
  if (!GetSpanPoint(a.poles.data(), a.count, a.offset, ua, &qa) ||
      !GetSpanPoint(b.poles.data(), b.count, b.offset, ub, &qb))
    return false;
  // Ten steps without convergence are no failure in themselves; whether the two points meet
  // decides.
  if (PointDistanceL1(qa, qb) > GeoAbsTol) return false;
  *uaOut = ua;
  *ubOut = ub;
  MidPoint(qa, qb, point);
  return true;
}

// Both spans rotated so that v is the x axis.
Span Rotated(const Span& s, const GeoPoint& v) {
  // v must be a unit vector. Poles and end points are turned but the cone keeps its old
  // directions, so the result serves for evaluation and x ranges, not for hull tests.
  Span r = s;
  RotateControlPoints(r.poles.data(), r.count, {0, 0}, v.x, -v.y);
  RotateVectorCS({s.start.x, s.start.y}, v.x, -v.y, &r.start);
  RotateVectorCS({s.end.x, s.end.y}, v.x, -v.y, &r.end);
  return r;
}

// Newton in the rotated frame: the multiplicity found (>= 1), -1 for no
// crossing, 0 for no answer.
int FlatSpanCrossingNewton(const Span& p, const Span& q, bool sameWay, double* u1io, double* u2io, double tol1,
                           double tol2) {
  // The caller passes the span with the wider x range as p. u2 is the driven parameter, and the
  // inner loop lets u1 follow it so that both points share one x. That leaves y, the gap between
  // the curves, as a function of u2 alone.
  double u1 = *u1io, u2 = *u2io;
  int multiplicity = 1;
  double y = 0;
  const int maxCount = std::max(p.count, q.count) + 1;
  for (int outer = 0; outer < 10; ++outer) {
    double rp[6], rq[6];
    if (!PointAndDerivs(q, u2, 2, rq)) return 0;
    // u1 so that P(u1).x = Q(u2).x.
    int clamps = 0;
    for (int inner = 0; inner < 10; ++inner) {
      if (!PointAndDerivs(p, u1, 2, rp)) return 0;
      if (std::fabs(rp[2]) <= GeoAbsTol) break;
      double nu = u1 - (rp[0] - rq[0]) / rp[2];
      bool stop = false;
      if (nu < 0 || nu > 1) {
        if (clamps++ >= 2) stop = true;
        nu = std::clamp(nu, 0.0, 1.0);
      }
      const bool done = std::fabs(nu - u1) < tol1;
      u1 = nu;
      if (done || stop) break;
    }
    if (!PointAndDerivs(p, u1, 2, rp)) return 0;
    y = rp[1] - rq[1];
    if (std::fabs(rp[2]) <= GeoAbsTol) return std::fabs(y) <= GeoAbsTol ? multiplicity : -1;
    // D is du1/du2 while x stays common; H and K are the first and second derivatives of the gap
    // by u2.
    const double D = rq[2] / rp[2];
    const double H = D * rp[3] - rq[3];
    const double K = rp[3] * (rq[4] - D * D * rp[4]) / rp[2] + D * D * rp[5] - rq[5];
    if (std::fabs(H) <= GeoAbsTol || std::fabs(K) <= GeoAbsTol) {
      if (std::fabs(y) > GeoAbsTol) return -1;
      // No slope and no bend in the gap: the spans run together here, which
      // is for the overlap test to answer, not a touch.
      if (std::fabs(H) <= GeoAbsTol && std::fabs(K) <= GeoAbsTol) return 0;
      auto at = [](double u, double v) { return std::fabs(u - v) <= 1e-9; };
      // Spans that merely continue each other, end on start when they run the same way or like
      // ends when they run opposite ways, are answered as no crossing.
      const bool endTouch = sameWay ? ((at(u1, 0) && at(u2, 1)) || (at(u1, 1) && at(u2, 0)))
                                    : ((at(u1, 0) && at(u2, 0)) || (at(u1, 1) && at(u2, 1)));
      *u1io = u1;
      *u2io = u2;
      return endTouch ? -1 : multiplicity;
    }
    const double U = y / H;
    if (std::fabs(U) <= GeoAbsTol || std::fabs(H / K) <= GeoAbsTol) {
      *u1io = u1;
      *u2io = u2;
      return std::fabs(y) > GeoAbsTol ? -1 : multiplicity;
    }
    // Near a root of multiplicity m the ratio tends to 1 / m, and dividing by it stretches the
    // step m times. For a gap of u * u at u = 0.1: y = 0.01, H = 0.2, K = 2, U = 0.05 and ratio =
    // 0.5, so the multiplicity is 2 and the step of 0.1 lands on the root.
    const double ratio = 1 - U * K / H;
    const int estimate = static_cast<int>(std::lround(1 / ratio));
    if (outer == 0) {
      multiplicity = estimate < 1 ? 1 : estimate;
      if (multiplicity > maxCount) return -1;
    } else if (estimate != multiplicity) {
      *u1io = u1;
      *u2io = u2;
      return std::fabs(y) > GeoAbsTol ? -1 : multiplicity;
    }
    double nu = u2 - U / ratio;
    if (nu < 0 || nu > 1) {
      if (outer >= 2) return 0;
      nu = std::clamp(nu, 0.0, 1.0);
    }
    const bool done = std::fabs(nu - u2) < tol2;
    u2 = nu;
    if (done) {
      *u1io = u1;
      *u2io = u2;
      return multiplicity;
    }
  }
  return 0;
}

int OverlapFlatSpans(const Span& a, const Span& b, GeoList* list) {
  GeoPoint dA{a.end.x - a.start.x, a.end.y - a.start.y}, dB{b.end.x - b.start.x, b.end.y - b.start.y};
  if (!NormalizeVector(dA, &dA) || !NormalizeVector(dB, &dB)) return 0;
  const GeoPoint c{b.start.x - a.start.x, b.start.y - a.start.y};
  const double x = CrossProduct(dA, dB), y = CrossProduct(c, dA);
  // x is the sine of the angle between the chords and y the distance of B's start from A's chord
  // line; both must be tiny for the chords to count as one line.
  if (x * x > GeoEps || y * y > GeoAbsTol) return 0;
  double t1[2], t2[2];
  GeoPoint pts[2];
  int orders[2];
  const GeoLine la{a.start.x, a.start.y, a.end.x, a.end.y}, lb{b.start.x, b.start.y, b.end.x, b.end.y};
  const int n = OverlapLineGeoms(la, 0, 1, lb, 0, 1, t1, t2, pts, orders);
  int added = 0;
  for (int i = 0; i < n; ++i) {
    double ua = t1[i], ub = t2[i], d;
    GeoPoint qa, qb;
    // A curve may run unevenly along its chord, so the chord parameter is only approximate. Each
    // common point is projected onto both spans and kept only if the points found there meet.
    if (!SpanNearestPoint(a.poles.data(), a.count, a.offset, pts[i], &ua, &qa, &d)) ua = t1[i];
    if (!SpanNearestPoint(b.poles.data(), b.count, b.offset, pts[i], &ub, &qb, &d)) ub = t2[i];
    if (!GetSpanPoint(a.poles.data(), a.count, a.offset, ua, &qa) ||
        !GetSpanPoint(b.poles.data(), b.count, b.offset, ub, &qb))
      continue;
    if (PointDistanceL1(qa, qb) > GeoAbsTol) continue;
    GeoPoint mid;
    MidPoint(qa, qb, &mid);
    added += AddHitFor(a, ua, b, ub, mid, PointDistanceL1(qa, qb), -2, list);
  }
  return added;
}

int IntersectFlatSpans(const Span& a, const Span& b, GeoList* list, int depth) {
  GeoPoint ba, bb, v;
  const bool okA = ConeBisector(a.cone, &ba), okB = ConeBisector(b.cone, &bb);
  if (!okA && !okB) return 0;
  if (!okA) ba = bb;
  if (!okB) bb = ba;
  // Opposite directions are subtracted, since their sum would vanish: (1,0) and (-1,0) give (2,0).
  if (DotProduct(ba, bb) > 0)
    v = {ba.x + bb.x, ba.y + bb.y};
  else
    v = {ba.x - bb.x, ba.y - bb.y};
  if (!NormalizeVector(v, &v)) v = ba;
  const Span ra = Rotated(a, v), rb = Rotated(b, v);

  // Crossing start in the middle of the common x range.
  const double a0 = std::min(ra.start.x, ra.end.x), a1 = std::max(ra.start.x, ra.end.x);
  const double b0 = std::min(rb.start.x, rb.end.x), b1 = std::max(rb.start.x, rb.end.x);
  const double lo = std::max(a0, b0), hi = std::min(a1, b1);
  int result = -1;
  double ua = 0.5, ub = 0.5;
  if (lo <= hi + GeoAbsTol) {
    const double xm = (lo + hi) / 2;
    auto linear = [&](const Span& s) {
      const double dx = s.end.x - s.start.x;
      // The parameter at which the chord reaches the middle of the common range: from x = 2 to 6
      // with xm = 5 it is 0.75. Clamping keeps the start off the span's ends.
      const double u = std::fabs(dx) > 0 ? (xm - s.start.x) / dx : 0.5;
      return std::clamp(u, 0.01, 0.99);
    };
    ua = linear(ra);
    ub = linear(rb);
    const bool sameWay = (ra.end.x - ra.start.x) * (rb.end.x - rb.start.x) > 0;
    // GeoEps applies to global parameters, so a piece covering 0.25 of the range gets a local
    // tolerance of 4 * GeoEps. This needs t1 greater than t0.
    const double tolA = GeoEps / (a.t1 - a.t0), tolB = GeoEps / (b.t1 - b.t0);
    if (a1 - a0 >= b1 - b0)
      result = FlatSpanCrossingNewton(ra, rb, sameWay, &ua, &ub, tolA, tolB);
    else
      result = FlatSpanCrossingNewton(rb, ra, sameWay, &ub, &ua, tolB, tolA);
  }
  if (result >= 1) {
    GeoPoint qa, qb;
    if (GetSpanPoint(a.poles.data(), a.count, a.offset, ua, &qa) &&
        GetSpanPoint(b.poles.data(), b.count, b.offset, ub, &qb) && PointDistanceL1(qa, qb) <= GeoAbsTol) {
      GeoPoint mid;
      MidPoint(qa, qb, &mid);
      return AddHitFor(a, ua, b, ub, mid, PointDistanceL1(qa, qb), result, list);
    }
    return 0;
  }
  if (result == -1) return 0;
  // Result 0 leaves the case open. A common stretch is looked for before splitting, because
  // halving would meet it again in piece after piece.
  if (const int ends = OverlapFlatSpans(a, b, list); ends > 0) return ends;
  if ((a.flat <= GeoAbsTol && b.flat <= GeoAbsTol) || depth > kMaxDepth) return 0;
  int added = 0;
  Span h1, h2;
  if (a.flat > b.flat) {
    SplitHalves(a, &h1, &h2);
    for (const Span* h : {&h1, &h2})
      if (HullsOverlap(*h, b)) added += IntersectFlatSpans(*h, b, list, depth + 1);
  } else {
    SplitHalves(b, &h1, &h2);
    for (const Span* h : {&h1, &h2})
      if (HullsOverlap(a, *h)) added += IntersectFlatSpans(a, *h, list, depth + 1);
  }
  return added;
}

int IntersectSpansRec(const Span& a, const Span& b, GeoList* list, int depth) {
  if (!a.ok || !b.ok || !HullsOverlap(a, b)) return 0;
  // Both spans turn by less than a half turn and their cones share no direction, so they cross at
  // most once and a single solve is enough. If it finds nothing, the splitting below still goes
  // on.
  if (std::abs(a.turn) <= 1 && std::abs(b.turn) <= 1 && !ConesOverlap(a.cone, b.cone)) {
    double ua, ub;
    GeoPoint p;
    if (FlatSpanCrossing(a, b, GeoEps / (a.t1 - a.t0), GeoEps / (b.t1 - b.t0), &ua, &ub, &p))
      return AddHitFor(a, ua, b, ub, p, 0, 1, list);
  }
  if (depth > kMaxDepth) return 0;
  const double limit = std::sqrt(GeoAbsTol);
  int which;  // 0 split A, 1 split B, 2 flat pair
  // A negative flatness means a half turn or more, and such a piece is split first. Otherwise the
  // less flat span is split: with a limit of 0.001, values of 0.3 and 0.1 split A, while 0.0005
  // and 0.0002 make a flat pair.
  if (a.flat < 0)
    which = 0;
  else if (b.flat < 0)
    which = 1;
  else if (a.flat > b.flat)
    which = a.flat >= limit ? 0 : 2;
  else
    which = b.flat >= limit ? 1 : 2;
  if (which == 2) return IntersectFlatSpans(a, b, list, depth);
  Span h1, h2;
  if (which == 0) {
    // A crossing at the joint can be found in both halves; its global parameters agree, so
    // AddSpanHit merges the two.
    SplitHalves(a, &h1, &h2);
    return IntersectSpansRec(h1, b, list, depth + 1) + IntersectSpansRec(h2, b, list, depth + 1);
  }
  SplitHalves(b, &h1, &h2);
  return IntersectSpansRec(a, h1, list, depth + 1) + IntersectSpansRec(a, h2, list, depth + 1);
}

// Local parameter of q on the span when q lies on it within GeoAbsTol.
bool LocateOnSpan(const Span& s, const GeoPoint& q, double* u) {
  if (PointDistanceL1(q, s.start) <= GeoAbsTol) {
    *u = 0;
    return true;
  }
  if (PointDistanceL1(q, s.end) <= GeoAbsTol) {
    *u = 1;
    return true;
  }
  GeoPoint foot;
  double d;
  return SpanNearestPoint(s.poles.data(), s.count, s.offset, q, u, &foot, &d) && d <= GeoAbsTol;
}

// Two spans that run together over a stretch: that stretch begins and ends
// at end points of the spans. When two such points are found and the curve
// between them lies on both, their ends are the answer (order -2); the
// subdivision would otherwise cut the common stretch into countless pieces.
// Returns the hits added, or -1 when the spans do not overlap.
int OverlapByEnds(const Span& a, const Span& b, GeoList* list) {
  struct End {
    double ua, ub;
    GeoPoint p;
  } ends[4];
  int n = 0;
  auto push = [&](double ua, double ub, const GeoPoint& p) {
    // An end point common to both spans is found from each of them and must count once, or a mere
    // touch would pass for two ends.
    for (int i = 0; i < n; ++i)
      if (PointDistanceL1(ends[i].p, p) <= GeoAbsTol) return;
    ends[n++] = {ua, ub, p};
  };
  double u;
  if (LocateOnSpan(b, a.start, &u)) push(0, u, a.start);
  if (LocateOnSpan(b, a.end, &u)) push(1, u, a.end);
  if (LocateOnSpan(a, b.start, &u)) push(u, 0, b.start);
  if (LocateOnSpan(a, b.end, &u)) push(u, 1, b.end);
  if (n < 2) return -1;
  int lo = 0, hi = 0;
  for (int i = 1; i < n; ++i) {
    if (ends[i].ua < ends[lo].ua) lo = i;
    if (ends[i].ua > ends[hi].ua) hi = i;
  }
  if (ends[hi].ua - ends[lo].ua <= GeoEps) return -1;
  // Two spans can share both end points and still differ in between, like an arc and its chord, so
  // three inner points of A must lie on B as well.
  for (double f : {0.25, 0.5, 0.75}) {
    GeoPoint q;
    double ub;
    if (!GetSpanPoint(a.poles.data(), a.count, a.offset, ends[lo].ua + f * (ends[hi].ua - ends[lo].ua), &q) ||
        !LocateOnSpan(b, q, &ub))
      return -1;
  }
  // For evenly parametrised lines, A over x from 0 to 10 and B from 4 to 14, this stores the pairs
  // (0.4, 0) and (1, 0.6). The sum can be 0 when both merge, which still means an overlap to the
  // caller.
  return AddHitFor(a, ends[lo].ua, b, ends[lo].ub, ends[lo].p, 0, -2, list) +
         AddHitFor(a, ends[hi].ua, b, ends[hi].ub, ends[hi].p, 0, -2, list);
}

int SelfIntersectRec(const Span& s, GeoList* list, int depth) {
  if (!s.ok || std::abs(s.turn) <= 1 || depth > kMaxDepth) return 0;
  Span h1, h2;
  SplitHalves(s, &h1, &h2);
  int added = SelfIntersectRec(h1, list, depth + 1);
  // The curve's direction at the joint, from the right half's first two poles in Cartesian form.
  // When the hulls lie on different sides of the line along it, the halves meet at the joint only.
  GeoPoint v{h2.poles[3] / h2.poles[5] - h2.poles[0] / h2.poles[2], h2.poles[4] / h2.poles[5] - h2.poles[1] / h2.poles[2]};
  if (s.count >= 2 && NormalizeVector(v, &v) && !HullsSeparated(h1, h2, v)) {
    // The halves share their joint, which is not a self-intersection. The tail is kept so that
    // hits added from here on can be told from older ones, and removed joint hits leave the count
    // too.
    GeoNode* mark = list->tail;
    added += IntersectSpansRec(h1, h2, list, depth + 1);
    added -= RemoveSelfJointHits(list, mark);
  }
  added += SelfIntersectRec(h2, list, depth + 1);
  return added;
}
}  // namespace

int SameSpan(const double* polesA, int countA, double offsetA, const double* polesB, int countB, double offsetB) {
  if (countA != countB || std::fabs(offsetA - offsetB) > GeoAbsTol) return 0;
  bool same = true, reversed = true;
  for (int i = 0; i < countA && (same || reversed); ++i) {
    same = same && ControlPointsEqual(polesA + 3 * i, polesB + 3 * i);
    reversed = reversed && ControlPointsEqual(polesA + 3 * i, polesB + 3 * (countB - 1 - i));
  }
  return same ? 1 : (reversed ? -1 : 0);
}

int SpanHullPolygon(const GeoPoint& start, const GeoPoint& end, int turnCode, const SpanCone& cone, GeoPoint* out) {
  const double s = CrossProduct(cone.first, cone.second);
  if (std::fabs(s) <= GeoAbsTol) {
    out[0] = start;
    out[1] = end;
    return 2;
  }
  const GeoPoint chord{end.x - start.x, end.y - start.y};
  // The way along first until the line through end along second is met. Start (0,0), end (4,2),
  // first (1,0) and second (0,1) give u = 4, apex (4,0) and back (0,2). A left turn stays on the
  // apex side of the chord, a right turn on the back side, and without a consistent turn the whole
  // parallelogram is needed.
  const double u = CrossProduct(chord, cone.second) / s;
  const GeoPoint apex{start.x + u * cone.first.x, start.y + u * cone.first.y};
  const GeoPoint back{end.x - u * cone.first.x, end.y - u * cone.first.y};
  if (turnCode > 0) {
    out[0] = start, out[1] = apex, out[2] = end;
    return 3;
  }
  if (turnCode == 0) {
    out[0] = start, out[1] = apex, out[2] = end, out[3] = back;
    return 4;
  }
  out[0] = start, out[1] = end, out[2] = back;
  return 3;
}

bool PointInTriangle(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& q) {
  auto sameSide = [](const GeoPoint& p0, const GeoPoint& p1, const GeoPoint& corner, const GeoPoint& x) {
    const GeoPoint d{p1.x - p0.x, p1.y - p0.y};
    const int sc = SideOfLine(corner, p0, d), sx = SideOfLine(x, p0, d);
    // A zero side agrees with either side, so points on an edge belong to the triangle, and the
    // order of its corners does not matter.
    return !(sc != 0 && sx != 0 && sc != sx);
  };
  return sameSide(a, b, c, q) && sameSide(b, c, a, q) && sameSide(c, a, b, q);
}

bool PointInPolygonFan(const GeoPoint* polygon, int count, const GeoPoint& q) {
  // The fan from the first corner relies on a convex polygon; two corners form no triangle and
  // give false.
  for (int i = 1; i + 1 < count; ++i)
    if (PointInTriangle(polygon[0], polygon[i], polygon[i + 1], q)) return true;
  return false;
}

int IntersectSpans(const double* polesA, int countA, double offsetA, double t0A, double t1A, int spanA,
                   const double* polesB, int countB, double offsetB, double t0B, double t1B, int spanB,
                   GeoList* list) {
  if (!list || countA < 2 || countB < 2) return 0;
  const int same = SameSpan(polesA, countA, offsetA, polesB, countB, offsetB);
  if (same != 0) {
    GeoPoint a0, a1, b0, b1;
    if (!SpanStartPoint(polesA, countA, offsetA, &a0) || !SpanEndPoint(polesA, countA, offsetA, &a1) ||
        !SpanStartPoint(polesB, countB, offsetB, &b0) || !SpanEndPoint(polesB, countB, offsetB, &b1))
      return 0;
    int added = 0;
    auto add = [&](double ua, const GeoPoint& pa, double ub, const GeoPoint& pb) {
      // Equal poles do not settle it alone: a pair of end points farther apart than the tolerance,
      // as an offset may cause, adds nothing.
      if (PointDistanceL1(pa, pb) > GeoAbsTol) return;
      GeoPoint mid;
      MidPoint(pa, pb, &mid);
      if (AddSpanHit(list, ua, t0A, t1A, spanA, ub, t0B, t1B, spanB, mid, PointDistanceL1(pa, pb), -2) == 1) ++added;
    };
    if (same == 1) {
      add(0, a0, 0, b0);
      add(1, a1, 1, b1);
    } else {
      add(0, a0, 1, b1);
      add(1, a1, 0, b0);
    }
    return added;
  }
  const Span a = MakeSpan(polesA, countA, offsetA, t0A, t1A, spanA);
  const Span b = MakeSpan(polesB, countB, offsetB, t0B, t1B, spanB);
  if (!a.ok || !b.ok || !HullsOverlap(a, b)) return 0;
  // 0 is an answer here as well; only -1 leads into the subdivision.
  if (const int ends = OverlapByEnds(a, b, list); ends >= 0) return ends;
  return IntersectSpansRec(a, b, list, 0);
}

int SelfIntersectSpan(const double* poles, int count, double offset, double t0, double t1, int span, GeoList* list) {
  if (!list || count < 3) return 0;
  return SelfIntersectRec(MakeSpan(poles, count, offset, t0, t1, span), list, 0);
}
