#include "geometry/kernel/geo_contour_join.h"

#include <algorithm>
#include <cmath>

#include "geometry/kernel/geo_arc_build.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_line_arc_intersect.h"
#include "geometry/kernel/geo_roots.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {

// Parameters of a curve used with a sense: where its travel starts and ends.
double TravelStart(const GeoCurve* c, int sense) { return sense >= 0 ? c->start.t : c->end.t; }
double TravelEnd(const GeoCurve* c, int sense) { return sense >= 0 ? c->end.t : c->start.t; }

GeoPoint PointAt(const GeoCurve* c, double t) {
  GeoParam p{t, 0, 0};
  NormaliseCurveParam(c, &p);
  GeoPoint q{};
  GetCurvePoint(c, p, &q);
  return q;
}

// PointAt for lines without the calls: stored ends at 0 and 1, else the blend.
GeoPoint LineAt(const GeoLine* g, double t) {
  if (t == 0) return GeoPoint{g->x0, g->y0};
  if (t == 1) return GeoPoint{g->x1, g->y1};
  return GeoPoint{(1 - t) * g->x0 + t * g->x1, (1 - t) * g->y0 + t * g->y1};
}

// Unit tangent in the direction of travel; (0, 0) when it has no length.
GeoPoint UnitTangentAt(const GeoCurve* c, int sense, double t) {
  GeoParam p{t, 0, 0};
  NormaliseCurveParam(c, &p);
  GeoPoint d{}, u{0, 0};
  if (!GetCurvePointAndTangent(c, p, nullptr, &d)) return u;
  if (sense < 0) d = {-d.x, -d.y};
  if (!NormalizeVector(d, &u)) u = {0, 0};
  return u;
}

// Arcs are rebuilt only while their range lies within the stored half.
bool MovableArc(const GeoCurve* c) {
  const GeoArc* arc = CurveArc(c);
  return arc && !arc->isPoint && c->end.t <= 1 + GeoEps;
}

// Stores the arc that runs from `from` to `to` in the direction of travel
// (`travel` is built that way) and gives the curve the range 0 to 1.
void StoreTravelArc(GeoCurve* c, int sense, GeoArc travel) {
  GeoArc* arc = CurveArc(c);
  if (sense < 0) travel = GeoArc{travel.x1, travel.y1, -travel.bulge, travel.x0, travel.y0, 0};
  travel.isPoint = 0;
  *arc = travel;
  c->start = GeoParam{0, 0, c->start.flag};
  c->end = GeoParam{1, 0, c->end.flag};
}

double Sum2(const GeoPoint& x, const GeoPoint& p, const GeoPoint& q) { return PointDistance(x, p) + PointDistance(x, q); }

bool SameLineGeom(const GeoLine& l1, const GeoLine& l2) {
  return std::fabs(l1.x0 - l2.x0) <= GeoAbsTol && std::fabs(l1.y0 - l2.y0) <= GeoAbsTol &&
         std::fabs(l1.x1 - l2.x1) <= GeoAbsTol && std::fabs(l1.y1 - l2.y1) <= GeoAbsTol;
}

GeoPoint LinePointAt(const GeoLine& l, double t) { return {l.x0 + t * (l.x1 - l.x0), l.y0 + t * (l.y1 - l.y0)}; }

int IdenticalLineOverlap(const GeoLine& l1, double a1, double b1, double a2, double b2, double* t1, double* t2,
                         GeoPoint* points, int* orders) {
  const double lo = std::fmax(std::fmin(a1, b1), std::fmin(a2, b2));
  const double hi = std::fmin(std::fmax(a1, b1), std::fmax(a2, b2));
  if (hi - lo > GeoEps) {
    t1[0] = t2[0] = lo;
    t1[1] = t2[1] = hi;
    points[0] = LinePointAt(l1, lo);
    points[1] = LinePointAt(l1, hi);
    orders[0] = orders[1] = -2;
    return 2;
  }
  if (hi - lo < -GeoEps) return 0;
  t1[0] = t2[0] = (lo + hi) / 2;
  points[0] = LinePointAt(l1, t1[0]);
  orders[0] = -1;
  return 1;
}

double ProjectOnLine(const GeoLine& l, const GeoPoint& q) {
  const double dx = l.x1 - l.x0, dy = l.y1 - l.y0, len2 = dx * dx + dy * dy;
  return len2 > 0 ? ((q.x - l.x0) * dx + (q.y - l.y0) * dy) / len2 : 0;
}

bool InRange(double t, double a, double b) { return t >= std::fmin(a, b) - GeoEps && t <= std::fmax(a, b) + GeoEps; }

int CollinearLineOverlap(const GeoLine& l1, double a1, double b1, const GeoLine& l2, double a2, double b2, double* t1,
                         double* t2, GeoPoint* points, int* orders) {
  struct Hit {
    double t1, t2;
    GeoPoint p;
  } hits[4];
  int n = 0;
  for (double t : {a1, b1}) {
    const GeoPoint p = LinePointAt(l1, t);
    const double u = ProjectOnLine(l2, p);
    if (n < 4 && InRange(u, a2, b2)) hits[n++] = {t, u, p};
  }
  for (double u : {a2, b2}) {
    const GeoPoint p = LinePointAt(l2, u);
    const double t = ProjectOnLine(l1, p);
    if (n < 4 && InRange(t, a1, b1)) hits[n++] = {t, u, p};
  }
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && hits[j].t1 < hits[j - 1].t1; --j) std::swap(hits[j], hits[j - 1]);
  // Ends found from both lines are one hit.
  int m = 0;
  for (int i = 0; i < n; ++i)
    if (m == 0 || hits[i].t1 - hits[m - 1].t1 > GeoEps) hits[m++] = hits[i];
  if (m > 2) {
    hits[1] = hits[m - 1];
    m = 2;
  }
  for (int i = 0; i < m; ++i) {
    t1[i] = hits[i].t1;
    t2[i] = hits[i].t2;
    points[i] = hits[i].p;
    orders[i] = m == 1 ? -1 : -2;
  }
  return m;
}

// Up to two points where the circles of radii r1 about S1 + r1·N1 and r2
// about E2 + r2·N2 touch with their line of centres across the bisector M.
int SolveTangentJoin(const GeoPoint& S1, const GeoPoint& N1, const GeoPoint& E2, const GeoPoint& N2,
                     const GeoPoint& M, GeoPoint* out) {
  const GeoPoint V{E2.x - S1.x, E2.y - S1.y};
  const double a = 1 + DotProduct(N1, N2), b = DotProduct(V, N1), c = -DotProduct(V, N2),
               d = -DotProduct(V, V) / 2, e = -DotProduct(M, N1), f = DotProduct(M, N2), g = DotProduct(M, V);
  if (std::fabs(e) <= GeoEps && std::fabs(f) <= GeoEps) return 0;
  double roots[2];
  int mults[2];
  int n;
  const bool solveR2 = std::fabs(e) >= std::fabs(f);
  if (solveR2)
    n = SolveQuadratic(a * f, a * g + b * f - c * e, b * g - d * e, roots, mults);
  else
    n = SolveQuadratic(a * e, a * g - b * f + c * e, c * g - d * f, roots, mults);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const double r1 = solveR2 ? -(g + f * roots[i]) / e : roots[i];
    const double r2 = solveR2 ? roots[i] : -(g + e * roots[i]) / f;
    if (r1 < -GeoEps || r2 < -GeoEps || (r1 < GeoEps && r2 < GeoEps)) continue;
    const double w = r1 * r2;
    out[count++] = {(w * (N1.x + N2.x) + r2 * S1.x + r1 * E2.x) / (r1 + r2),
                    (w * (N1.y + N2.y) + r2 * S1.y + r1 * E2.y) / (r1 + r2)};
  }
  return count;
}

// The left normal of the travel tangent for an arc turning left, else the right one.
GeoPoint ArcInnerNormal(const GeoCurve* c, int sense, const GeoPoint& tangent) {
  const double travelBulge = sense >= 0 ? CurveArc(c)->bulge : -CurveArc(c)->bulge;
  return travelBulge >= 0 ? GeoPoint{-tangent.y, tangent.x} : GeoPoint{tangent.y, -tangent.x};
}

bool JoinArcArcTangent(GeoCurve* r1, int s1, GeoCurve* r2, int s2) {
  const GeoPoint S1 = PointAt(r1, TravelStart(r1, s1)), E2 = PointAt(r2, TravelEnd(r2, s2));
  const GeoPoint P1 = PointAt(r1, TravelEnd(r1, s1)), P2 = PointAt(r2, TravelStart(r2, s2));
  const GeoPoint TS1 = UnitTangentAt(r1, s1, TravelStart(r1, s1)), TE2 = UnitTangentAt(r2, s2, TravelEnd(r2, s2));
  const GeoPoint T1 = UnitTangentAt(r1, s1, TravelEnd(r1, s1)), T2 = UnitTangentAt(r2, s2, TravelStart(r2, s2));
  const GeoPoint N1 = ArcInnerNormal(r1, s1, TS1), N2 = ArcInnerNormal(r2, s2, TE2);
  GeoPoint M{};
  if (!NormalizeVector({T1.x + T2.x, T1.y + T2.y}, &M)) return false;
  GeoPoint cand[2];
  int n = SolveTangentJoin(S1, N1, E2, N2, M, cand);
  GeoPoint mid{};
  MidPoint(P1, P2, &mid);
  GeoPoint chosen = mid;
  if (n == 0) {
    // The midpoint moved onto the circle of the larger arc.
    const GeoArc& big = SegRadius(*CurveArc(r1)) >= SegRadius(*CurveArc(r2)) ? *CurveArc(r1) : *CurveArc(r2);
    GeoPoint c{}, u{};
    SegCentre(big, &c);
    // Two straight records have no circle: the midpoint stays.
    if (SegRadius(big) > 0 && NormalizeVector({mid.x - c.x, mid.y - c.y}, &u)) {
      const double r = SegRadius(big);
      chosen = {c.x + r * u.x, c.y + r * u.y};
    }
  } else {
    if (n == 1) cand[1] = mid;
    chosen = Sum2(cand[1], P1, P2) < Sum2(cand[0], P1, P2) ? cand[1] : cand[0];
  }
  MoveArcEnd(r1, s1, chosen);
  MoveArcStart(r2, s2, chosen);
  return true;
}

// How two sides meet, by the sine s of the angle between their unit
// directions: 0 parallel and pointing apart (s <= GeoEps), 1 nearly parallel
// (s <= 0.001), 2 crossing. The unit vectors are formed only when s lies too
// near a threshold to be told from the raw vectors, whose cross product
// gives s to within rounding far below the margin.
int SideTurn(const GeoPoint& v1, const GeoPoint& v2) {
  constexpr double kCrossing = 0.001, kMargin = 1e-12;
  const double l1 = std::fabs(v1.x) + std::fabs(v1.y), l2 = std::fabs(v2.x) + std::fabs(v2.y);
  if (l1 > GeoEps && l2 > GeoEps && GeoEps < kCrossing / 2) {
    const double cross = CrossProduct(v1, v2), c2 = cross * cross;
    const double q = DotProduct(v1, v1) * DotProduct(v2, v2);
    auto above = [&](double t) { return c2 > (t + kMargin) * (t + kMargin) * q; };
    auto below = [&](double t) { return t > kMargin && c2 < (t - kMargin) * (t - kMargin) * q; };
    if (above(kCrossing)) return 2;
    if (below(kCrossing) && above(GeoEps)) return 1;
    // Nearly parallel: the dot product is near +-1, its sign plain.
    if (below(GeoEps)) return DotProduct(v1, v2) < 0 ? 0 : 1;
  }
  GeoPoint u1{}, u2{};
  NormalizeVector(v1, &u1);
  NormalizeVector(v2, &u2);
  const double s = std::fabs(CrossProduct(u1, u2));
  if (s <= GeoEps && DotProduct(u1, u2) < 0) return 0;
  return s <= kCrossing ? 1 : 2;
}

}  // namespace

void SetLineByParams(GeoLine* line, const GeoPoint& A, const GeoPoint& B, double a, double b) {
  double d = b - a;
  if (std::fabs(d) <= GeoEps) return;
  // The whole range either way round (the usual case): dividing by +-1 is exact.
  if (d == 1 || d == -1) {
    const double k = d;
    line->x0 = k * (b * A.x - a * B.x);
    line->y0 = k * (b * A.y - a * B.y);
    line->x1 = k * ((1 - a) * B.x - (1 - b) * A.x);
    line->y1 = k * ((1 - a) * B.y - (1 - b) * A.y);
    return;
  }
  line->x0 = (b * A.x - a * B.x) / d;
  line->y0 = (b * A.y - a * B.y) / d;
  line->x1 = ((1 - a) * B.x - (1 - b) * A.x) / d;
  line->y1 = ((1 - a) * B.y - (1 - b) * A.y) / d;
}

namespace {
// MoveArcStart with the kept end E and its unit tangent TE already known.
void MoveArcStartFrom(GeoCurve* curve, int sense, const GeoPoint& P, const GeoPoint& E, const GeoPoint& TE) {
  // Built backwards from the kept end, then turned round.
  GeoArc back{};
  ArcTangentAtStart(E, {-TE.x, -TE.y}, P, &back);
  StoreTravelArc(curve, sense, GeoArc{back.x1, back.y1, -back.bulge, back.x0, back.y0, 0});
}
}  // namespace

void MoveArcStart(GeoCurve* curve, int sense, const GeoPoint& P) {
  if (!MovableArc(curve)) return;
  const GeoPoint E = PointAt(curve, TravelEnd(curve, sense));
  const GeoPoint TE = UnitTangentAt(curve, sense, TravelEnd(curve, sense));
  MoveArcStartFrom(curve, sense, P, E, TE);
}

void MoveArcEnd(GeoCurve* curve, int sense, const GeoPoint& P) {
  if (!MovableArc(curve)) return;
  const GeoPoint S = PointAt(curve, TravelStart(curve, sense));
  const GeoPoint TS = UnitTangentAt(curve, sense, TravelStart(curve, sense));
  GeoArc travel{};
  ArcTangentAtStart(S, TS, P, &travel);
  StoreTravelArc(curve, sense, travel);
}

namespace {

// The joins by kinds without the boxes: bit 1 set when the first curve's box
// is due, bit 2 the second's; 0 when no join was made.
constexpr int kFirstBox = 1, kSecondBox = 2;

void UpdateDueBounds(GeoCurve* first, GeoCurve* second, int due) {
  if (due & kFirstBox) UpdateCurveBounds(first);
  if (due & kSecondBox) UpdateCurveBounds(second);
}

// B, C: the first's end and the second's start when known (LineAt there).
int LineLineGeometry(GeoCurve* l1, int s1, GeoCurve* l2, int s2, const GeoPoint* knownB = nullptr,
                     const GeoPoint* knownC = nullptr) {
  GeoLine* g1 = CurveLine(l1);
  GeoLine* g2 = CurveLine(l2);
  if (!g1 || !g2) return 0;
  const double a = TravelStart(l1, s1), b = TravelEnd(l1, s1), c = TravelStart(l2, s2), d = TravelEnd(l2, s2);
  const GeoPoint A = LineAt(g1, a), D = LineAt(g2, d);
  const GeoPoint B = knownB ? *knownB : LineAt(g1, b), C = knownC ? *knownC : LineAt(g2, c);
  const int turn = SideTurn({B.x - A.x, B.y - A.y}, {D.x - C.x, D.y - C.y});
  GeoPoint M{};
  double t1[1], t2[1];
  GeoPoint pts[1];
  int orders[1];
  if (turn == 0) {
    MidPoint(B, C, &M);
  } else if (turn == 1 || IntersectLineLine(*g1, *g2, t1, t2, pts, orders, nullptr) != 1) {
    if (std::fabs(B.x - C.x) <= GeoAbsTol && std::fabs(B.y - C.y) <= GeoAbsTol) {
      // The ends already meet: placing the joint on the line from A to D
      // would move a corner of nearly straight sides far more than the gap.
      MidPoint(B, C, &M);
    } else {
      const double la = PointDistance(A, B), lc = PointDistance(C, D);
      const double w = la + lc > 0 ? la / (la + lc) : 0.5;
      M = {(1 - w) * A.x + w * D.x, (1 - w) * A.y + w * D.y};
    }
  } else {
    M = pts[0];
  }
  SetLineByParams(g1, A, M, a, b);
  SetLineByParams(g2, M, D, c, d);
  return kFirstBox | kSecondBox;
}

// The line's box is the first.
int LineArcGeometry(GeoCurve* line, int sl, GeoCurve* arc, int sa) {
  GeoLine* g = CurveLine(line);
  if (!g || !MovableArc(arc)) return 0;
  const double a = TravelStart(line, sl), b = TravelEnd(line, sl);
  const GeoPoint A = LineAt(g, a), B = LineAt(g, b);
  GeoPoint D{};
  if (!NormalizeVector({B.x - A.x, B.y - A.y}, &D)) return 0;
  const double p = TravelStart(arc, sa), q = TravelEnd(arc, sa);
  const GeoPoint S = PointAt(arc, p), E = PointAt(arc, q);
  const GeoPoint TS = UnitTangentAt(arc, sa, p), TE = UnitTangentAt(arc, sa, q);
  GeoPoint cand[2];
  int n = 0;
  if (std::fabs(CrossProduct(D, TS)) > GeoEps) {
    double tl[2], ta[2];
    int orders[2];
    if (IntersectLineArc(*g, *CurveArc(arc), tl, ta, cand, orders, nullptr) == 2) n = 2;
  }
  if (n == 0) {
    const double k = DotProduct(TE, D);
    if (std::fabs(k) >= 1 - GeoEps) {
      MoveArcStartFrom(arc, sa, B, E, TE);
      return kSecondBox;
    }
    const GeoPoint EA{E.x - A.x, E.y - A.y};
    const double l1 = (DotProduct(D, EA) + DotProduct(TE, EA)) / (k + 1);
    const double l2 = (DotProduct(D, EA) - DotProduct(TE, EA)) / (1 - k);
    cand[0] = {A.x + l1 * D.x, A.y + l1 * D.y};
    cand[1] = {A.x + l2 * D.x, A.y + l2 * D.y};
  }
  const GeoPoint chosen = Sum2(cand[1], B, S) <= Sum2(cand[0], B, S) ? cand[1] : cand[0];
  SetLineByParams(g, A, chosen, a, b);
  // The arc is unchanged since E and TE were taken.
  MoveArcStartFrom(arc, sa, chosen, E, TE);
  return kFirstBox | kSecondBox;
}

// The arc's box is the first.
int ArcLineGeometry(GeoCurve* arc, int sa, GeoCurve* line, int sl) {
  // The line-then-arc construction walked backwards.
  const int due = LineArcGeometry(line, -sl, arc, -sa);
  return (due & kFirstBox ? kSecondBox : 0) | (due & kSecondBox ? kFirstBox : 0);
}

int ArcArcGeometry(GeoCurve* r1, int s1, GeoCurve* r2, int s2) {
  if (!MovableArc(r1) || !MovableArc(r2)) return 0;
  const GeoPoint P1 = PointAt(r1, TravelEnd(r1, s1)), P2 = PointAt(r2, TravelStart(r2, s2));
  const GeoPoint T1 = UnitTangentAt(r1, s1, TravelEnd(r1, s1)), T2 = UnitTangentAt(r2, s2, TravelStart(r2, s2));
  bool done = false;
  if (std::fabs(CrossProduct(T1, T2)) > GeoEps) {
    double u1[4], u2[4];
    GeoPoint pts[4];
    int orders[4];
    if (IntersectArcArc(*CurveArc(r1), *CurveArc(r2), u1, u2, pts, orders, nullptr) == 2) {
      const GeoPoint x = Sum2(pts[1], P2, P1) <= Sum2(pts[0], P2, P1) ? pts[1] : pts[0];
      MoveArcEnd(r1, s1, x);
      MoveArcStart(r2, s2, x);
      done = true;
    }
  }
  if (!done && DotProduct(T1, T2) >= 0) done = JoinArcArcTangent(r1, s1, r2, s2);
  if (!done) {
    GeoPoint mid{};
    MidPoint(P1, P2, &mid);
    MoveArcEnd(r1, s1, mid);
    MoveArcStart(r2, s2, mid);
  }
  return kFirstBox | kSecondBox;
}

// A join's answer once the bounds its geometry moved are brought up to date.
bool BoundJoin(GeoCurve* a, GeoCurve* b, int due) {
  UpdateDueBounds(a, b, due);
  return due != 0;
}
}  // namespace

bool JoinLineLine(GeoCurve* l1, int s1, GeoCurve* l2, int s2) {
  return BoundJoin(l1, l2, LineLineGeometry(l1, s1, l2, s2));
}

bool JoinLineArc(GeoCurve* line, int sl, GeoCurve* arc, int sa) {
  return BoundJoin(line, arc, LineArcGeometry(line, sl, arc, sa));
}

bool JoinArcLine(GeoCurve* arc, int sa, GeoCurve* line, int sl) {
  return BoundJoin(arc, line, ArcLineGeometry(arc, sa, line, sl));
}

bool JoinArcArc(GeoCurve* r1, int s1, GeoCurve* r2, int s2) { return BoundJoin(r1, r2, ArcArcGeometry(r1, s1, r2, s2)); }

int JoinCurveEndsLeavingBounds(GeoCurve* c1, int s1, GeoCurve* c2, int s2, const GeoPoint* end1,
                               const GeoPoint* start2) {
  if (!c1 || !c2 || !c1->geom || !c2->geom) return 0;
  const bool l1 = c1->kind == GeoKindLine, l2 = c2->kind == GeoKindLine;
  const bool a1 = c1->kind == GeoKindArc, a2 = c2->kind == GeoKindArc;
  if (l1 && l2) return LineLineGeometry(c1, s1, c2, s2, end1, start2);
  if (l1 && a2) return LineArcGeometry(c1, s1, c2, s2);
  if (a1 && l2) return ArcLineGeometry(c1, s1, c2, s2);
  if (a1 && a2) return ArcArcGeometry(c1, s1, c2, s2);
  return 0;
}

// Out of line: the walks that call it join seldom, and stay compact so.
[[gnu::noinline]] void JoinCurveEnds(GeoCurve* c1, int s1, GeoCurve* c2, int s2) {
  UpdateDueBounds(c1, c2, JoinCurveEndsLeavingBounds(c1, s1, c2, s2));
}

int IntersectLinesForSplit(const GeoLine& l1, double a1, double b1, const GeoLine& l2, double a2, double b2,
                           bool force, double* t1, double* t2, GeoPoint* points, int* orders) {
  if (SameLineGeom(l1, l2)) return IdenticalLineOverlap(l1, a1, b1, a2, b2, t1, t2, points, orders);
  const GeoPoint d1{l1.x1 - l1.x0, l1.y1 - l1.y0}, d2{l2.x1 - l2.x0, l2.y1 - l2.y0};
  const GeoPoint w{l2.x0 - l1.x0, l2.y0 - l1.y0};
  const double D = CrossProduct(d1, d2);
  const double n1 = CrossProduct(w, d2), n2 = CrossProduct(w, d1);
  const double len1 = VectorLength(d1), len2 = VectorLength(d2);
  if (force || (std::fabs(D) > len1 * GeoAbsTol && std::fabs(D) > len2 * GeoAbsTol)) {
    if (D == 0) return 0;
    const double u1 = n1 / D, u2 = n2 / D;
    if (!(std::fmin(a1, b1) - GeoEps < u1 && u1 < std::fmax(a1, b1) + GeoEps)) return 0;
    if (!(std::fmin(a2, b2) - GeoEps < u2 && u2 < std::fmax(a2, b2) + GeoEps)) return 0;
    t1[0] = u1;
    t2[0] = u2;
    points[0] = LinePointAt(l1, u1);
    orders[0] = 1;
    return 1;
  }
  if (std::fabs(n2) > len1 * GeoAbsTol) return 0;  // parallel, apart
  return CollinearLineOverlap(l1, a1, b1, l2, a2, b2, t1, t2, points, orders);
}
