/*
 * Finds where two bulge segments, or a segment and an infinite line, meet by solving one quadratic
 * rather than iterating. One operand is put as a rational quadratic Bezier into the other's
 * implicit equation, and the roots in range become points and parameters. When the quadratic has
 * no separate roots, the segment pair yields -1 if both share a carrier, while the line case
 * returns overlap entries at once. The common part of two such segments is found separately, by
 * projecting the ends of each onto the other.
 */
#include "geometry/kernel/geo_bulge_intersect.h"

#include <cmath>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_line_overlap.h"
#include "geometry/kernel/geo_roots.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {
double ChordL1(const GeoArc& arc) { return std::fabs(arc.x1 - arc.x0) + std::fabs(arc.y1 - arc.y0); }

// Both segments on one circle (arcs) or one line (either straight).
bool OnSameCarrier(const GeoArc& a, const GeoArc& b) {
  if (!BulgeIsStraight(a.bulge) && !BulgeIsStraight(b.bulge)) {
    GeoPoint ca, cb;
    SegCentre(a, &ca);
    SegCentre(b, &cb);
    // Direction plays no part: arcs running opposite ways round one circle still match.
    return std::fabs(ca.x - cb.x) <= GeoAbsTol && std::fabs(ca.y - cb.y) <= GeoAbsTol &&
           std::fabs(SegRadius(a) - SegRadius(b)) <= GeoAbsTol;
  }
  GeoPoint chordA{a.x1 - a.x0, a.y1 - a.y0}, chordB{b.x1 - b.x0, b.y1 - b.y0};
  GeoPoint offset{a.x0 - b.x0, a.y0 - b.y0};
  // A cross product is a chord's length times a distance across it, so the bounds below amount to
  // a distance of GeoAbsTol.
  double k = std::fabs(CrossProduct(chordA, chordB));
  double boundA = VectorLength(chordA) * GeoAbsTol, boundB = VectorLength(chordB) * GeoAbsTol;
  if (k > boundA && k > boundB) return false;
  // The chords are parallel only as measured against b, so the offset is measured against b's line
  // too.
  if (k > boundA) return std::fabs(CrossProduct(offset, chordB)) <= boundB;
  return std::fabs(CrossProduct(chordA, offset)) <= boundA;
}

int IntersectBulgeSegmentsCore(const GeoArc& a, const GeoArc& b, double* t1, double* t2, GeoPoint* points,
                               int* orders) {
  // The longer chord is parametrised, the other gives the implicit equation.
  bool aIsS = ChordL1(a) > ChordL1(b);
  const GeoArc& S = aIsS ? a : b;
  const GeoArc& R = aIsS ? b : a;
  double scale = GeoHypot(ChordL1(S), ChordL1(R));
  // Two point-like segments give no intersection, which also keeps the divisions by scale away
  // from zero.
  if (scale <= GeoAbsTol) return 0;
  double s1, c1, s2, c2;
  BulgeHalfAngle(S.bulge, &s1, &c1);
  BulgeHalfAngle(R.bulge, &s2, &c2);
  // R's start becomes the origin and lengths are divided by scale, so the coefficients do not
  // depend on the drawing's size or position.
  GeoPoint a0{(S.x0 - R.x0) / scale, (S.y0 - R.y0) / scale};
  GeoPoint a2{(S.x1 - R.x0) / scale, (S.y1 - R.y0) / scale};
  GeoPoint d2{(R.x1 - R.x0) / scale, (R.y1 - R.y0) / scale};
  double E = DotProduct(a0, d2), L = DotProduct(a2, d2);
  double G = -CrossProduct(d2, a0), V = -CrossProduct(d2, a2);
  // R's equation at S's start: s2 * (q.q - q.d2) plus c2 times a cross product, zero at both ends
  // of R. A straight R has s2 = 0, which leaves the line's equation; a half circle has c2 = 0,
  // which leaves the right angle over its diameter.
  double b0 = s2 * (DotProduct(a0, a0) - E) + c2 * G;
  double b2 = s2 * (DotProduct(a2, a2) - L) + c2 * V;
  // The middle coefficient already includes S's weight. On S the squared length is linear in the
  // point, so one weight factor cancels and the equation stays quadratic instead of quartic.
  double b1 = 0.5 * (s2 * (2 * (s1 * CrossProduct(a0, a2) + c1 * DotProduct(a0, a2)) - c1 * (E + L) + s1 * (V - G)) +
                     c2 * (c1 * (G + V) + s1 * (L - E)));
  double roots[2];
  int mults[2];
  int count = SolveBernsteinQuadratic(b0, b1, b2, roots, mults);
  if (count < 0) return OnSameCarrier(a, b) ? -1 : 0;
  int found = 0;
  for (int i = 0; i < count; ++i) {
    double t = roots[i];
    // S is held to exactly [0, 1], while R's range test below allows GeoEps.
    if (t < 0 || t > 1) continue;
    GeoPoint p;
    SegPointAndTangent(S, t, &p, nullptr);
    double u;
    if (!SegParamOfPoint(R, p, &u, nullptr)) continue;
    // Undoes the choice of S and R, so t1 always belongs to a.
    t1[found] = aIsS ? t : u;
    t2[found] = aIsS ? u : t;
    points[found] = p;
    orders[found] = mults[i];
    ++found;
  }
  return found;
}
}  // namespace

int IntersectBulgeSegments(const GeoArc& a, const GeoArc& b, double* t1, double* t2, GeoPoint* points, int* orders) {
  return IntersectBulgeSegmentsCore(a, b, t1, t2, points, orders);
}

int IntersectBulgeSegmentLine(const GeoArc& seg, const GeoLine& line, double* t1, double* t2, GeoPoint* points,
                              int* orders) {
  GeoPoint d;
  if (!NormalizeVectorL1({line.x1 - line.x0, line.y1 - line.y0}, &d)) return 0;
  GeoPoint l0{line.x0, line.y0};
  // Zero on the line and linear in x; the length of d only scales it, so the L1 norm serves.
  auto f = [&](const GeoPoint& x) { return -CrossProduct(d, {x.x - l0.x, x.y - l0.y}); };
  double s1, c1;
  BulgeHalfAngle(seg.bulge, &s1, &c1);
  GeoPoint p0 = SegStart(seg), p2 = SegEnd(seg);
  double f0 = f(p0), f2 = f(p2);
  // Value at the weighted apex, finite even for a half circle, where c1 = 0. For (0,0) to (2,0)
  // with bulge 1 and the line x = 1, f0 and f2 are opposite and fm = 0, giving t = 0.5.
  double fm = c1 * (f0 + f2) / 2 + (s1 / 2) * DotProduct(d, {p2.x - p0.x, p2.y - p0.y});
  double roots[2];
  int mults[2];
  int count = SolveBernsteinQuadratic(f0, fm, f2, roots, mults);
  if (count < 0) {
    GeoLine chord{seg.x0, seg.y0, seg.x1, seg.y1};
    return OverlapLineGeoms(chord, 0, 1, line, 0, 1, t1, t2, points, orders);
  }
  int found = 0;
  for (int i = 0; i < count; ++i) {
    double t = roots[i];
    if (t < -GeoEps || t > 1 + GeoEps) continue;
    GeoPoint p;
    SegPointAndTangent(seg, t, &p, nullptr);
    t1[found] = t;
    t2[found] = LineParamOfPoint(line, p);
    points[found] = p;
    orders[found] = mults[i];
    ++found;
  }
  return found;
}

int OverlapBulgeSegments(const GeoArc& a, const GeoArc& b, double* t1, double* t2, GeoPoint* points, int* orders) {
  int n = 0;
  // -1 marks a point at an end of the other segment too, -2 one inside it: u = 1 gives -1, u = 0.4
  // gives -2.
  auto code = [](double t) { return std::fabs(t) <= GeoEps || std::fabs(t - 1) <= GeoEps ? -1 : -2; };
  auto add = [&](double ta, double tb, const GeoPoint& p, int order) {
    if (!OverlapEndCheck(t1, t2, n, ta, tb, order)) return;
    t1[n] = ta;
    t2[n] = tb;
    points[n] = p;
    orders[n] = order;
    ++n;
  };
  double u;
  for (int end = 0; end < 2; ++end) {
    GeoPoint p = end == 0 ? SegStart(a) : SegEnd(a);
    // No distance is tested here, so the result has meaning only for segments already known to
    // share a circle or line.
    if (SegParamOfPoint(b, p, &u, nullptr)) add(end, u, p, code(u));
  }
  bool fromAEnds = true;
  // For a from x = 0 to 10 and b from 4 to 20 on one line, a's end gives (1, 0.375) and b's start
  // adds (0.4, 0).
  if (n < 2) {
    fromAEnds = false;
    for (int end = 0; end < 2 && n < 2; ++end) {
      GeoPoint p = end == 0 ? SegStart(b) : SegEnd(b);
      if (SegParamOfPoint(a, p, &u, nullptr)) add(u, end, p, code(u));
    }
  }
  if (n == 2 && orders[0] == -1 && orders[1] == -1) {
    auto at = [&](int i, double ta, double tb) {
      return std::fabs(t1[i] - ta) <= GeoEps && std::fabs(t2[i] - tb) <= GeoEps;
    };
    if (fromAEnds && at(0, 0, 0) && at(1, 1, 0)) {
      // a covers all of b.
      t2[1] = 1;
      orders[0] = orders[1] = -2;
    } else if (!fromAEnds && at(0, 0, 0) && at(1, 1, 1)) {
      orders[0] = orders[1] = -2;
    } else if (fromAEnds) {
      // Both ends of a at ends of b: either the two only meet at their ends
      // or they are one segment (possibly reversed); the middle of a tells.
      GeoPoint mid;
      SegPointAndTangent(a, 0.5, &mid, nullptr);
      double tm;
      GeoPoint foot;
      // Two halves of one circle share both ends, yet the middle of a is not on b, so their codes
      // stay -1.
      if (SegParamOfPoint(b, mid, &tm, &foot) && PointDistanceL1(mid, foot) <= GeoAbsTol)
        orders[0] = orders[1] = -2;
    }
  }
  return SortHitArrays(t1, t2, points, orders, n);
}
