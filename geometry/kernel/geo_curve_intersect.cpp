#include "geometry/kernel/geo_curve_intersect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_line_arc_intersect.h"
#include "geometry/kernel/geo_line_overlap.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_polyline_intersect.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_spline_intersect.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {
double OrderTolerance(int order) {
  if (order <= 1) return GeoEps;
  if (order == 2) return std::sqrt(GeoEps);
  return std::pow(GeoEps, 1.0 / order);
}

int SideSpan(const GeoCurve* c, double t) { return c->kind == GeoKindLine ? 1 : static_cast<int>(t); }

// An arc whose range runs to the end of its circle meets a hit at 0 at 2.
void FixArcSeam(const GeoCurve* c, double* t, int n) {
  if (c->kind != GeoKindArc || !(c->start.t > GeoEps && c->end.t >= 2 - GeoEps)) return;
  for (int i = 0; i < n; ++i)
    if (std::fabs(t[i]) <= GeoAbsTol) t[i] = 2;
}

// Removes the hits of the last n that sit at the closing point of a closed
// curve, on the given side; returns how many remain.
int DropEndHits(const GeoCurve* c, int side, GeoList* list, int n) {
  if (!IsCurveClosed(c)) return n;
  return n - RemoveHitsAtParam(c->end, side, list, n);
}

GeoNode* NthFromEnd(GeoList* list, int n) {
  GeoNode* node = list->tail;
  for (int i = 1; i < n && node; ++i) node = node->prev;
  return node;
}

void FreeHitNode(GeoList* list, GeoNode* node) {
  GeoHit* hit = HitOf(node);
  ListRemoveNode(list, node);
  FreeSizedBlock(hit, sizeof(GeoHit));
}

bool InsideOpen(double t, const GeoCurve* c, double tol) { return t > c->start.t - tol && t < c->end.t + tol; }

bool SplineKind4(const GeoCurve* c) { return c->kind == GeoKindSpline || c->kind == GeoKindSplineAlias; }

// Hits of spline solvers against the spline range of each spline side.
int SplinePair(const GeoCurve* s1, const GeoCurve* s2, GeoList* list) {
  return IntersectSplines(*CurveSpline(s1), s1->start, s1->end, *CurveSpline(s2), s2->start, s2->end, list);
}
}  // namespace

bool IsStrictlyBetween(double a, double b, double c) { return (a > b && a < c) || (a > c && a < b); }

void SnapParam(const GeoCurve* curve, double tol, double* t, int span) {
  auto snapTo = [&](double v) {
    if (std::fabs(*t - v) <= tol) {
      *t = v;
      return true;
    }
    return false;
  };
  switch (curve->kind) {
    case GeoKindLine:
      snapTo(0) || snapTo(1);
      break;
    case GeoKindArc:
      snapTo(0) || snapTo(0.5) || snapTo(1) || snapTo(1.5);
      break;
    case GeoKindPolyline:
      snapTo(std::trunc(*t + tol));
      break;
    default:
      if (const GeoSpline* spline = CurveSpline(curve)) {
        if (span >= spline->order - 1 && span <= spline->n - 1) SnapParamToKnot(spline, tol, t, span);
      }
      break;
  }
}

void SnapHitParams(const GeoCurve* c1, const GeoCurve* c2, GeoList* list, int n) {
  GeoNode* node = list ? list->tail : nullptr;
  for (int i = 0; i < n && node; ++i, node = node->prev) {
    GeoHit* hit = HitOf(node);
    const double tol = OrderTolerance(hit->order);
    SnapParam(c1, tol, &hit->first.t, hit->first.span);
    SnapParam(c2, tol, &hit->second.t, hit->second.span);
  }
}

int IntersectSimpleCurves(const GeoCurve* c1, const GeoCurve* c2, double* t1, double* t2, GeoPoint* points,
                          int* orders, std::uint8_t* flags) {
  if (c1 == c2) return -25;
  const GeoLine* l1 = CurveLine(c1);
  const GeoLine* l2 = CurveLine(c2);
  const GeoArc* a1 = CurveArc(c1);
  const GeoArc* a2 = CurveArc(c2);
  if (l1 && l2) return IntersectLineLine(*l1, *l2, t1, t2, points, orders, flags);
  if (l1 && a2) return IntersectLineArc(*l1, *a2, t1, t2, points, orders, flags);
  if (a1 && l2) return IntersectLineArc(*l2, *a1, t2, t1, points, orders, flags);
  if (a1 && a2) return IntersectArcArc(*a1, *a2, t1, t2, points, orders, flags);
  return -4;
}

namespace {

// Parameters of the solver's hits moved across the arcs' seams, and two hits
// on a first arc put in its order.
void SeamAndOrderHits(const GeoCurve* c1, const GeoCurve* c2, int n, double* t1, double* t2, GeoPoint* pts, int* orders,
                      std::uint8_t* flags) {
  FixArcSeam(c1, t1, n);
  FixArcSeam(c2, t2, n);
  if (c1->kind == GeoKindArc && n == 2 && t1[1] < t1[0]) {
    std::swap(t1[0], t1[1]);
    std::swap(t2[0], t2[1]);
    std::swap(pts[0], pts[1]);
    std::swap(orders[0], orders[1]);
    std::swap(flags[0], flags[1]);
  }
}

}  // namespace

int IntersectCurvePair(const GeoCurve* c1, const GeoCurve* c2, GeoList* list) {
  if (!c1 || !c2 || !c1->geom || !c2->geom || !list) return 0;
  const int k1 = c1->kind, k2 = c2->kind;
  const bool simple1 = k1 == GeoKindLine || k1 == GeoKindArc, simple2 = k2 == GeoKindLine || k2 == GeoKindArc;
  if (simple1 && simple2) {
    double t1[4], t2[4];
    GeoPoint pts[4];
    int orders[4];
    std::uint8_t flags[4] = {0, 0, 0, 0};
    const int n = IntersectSimpleCurves(c1, c2, t1, t2, pts, orders, flags);
    if (n < 0) return n;
    SeamAndOrderHits(c1, c2, n, t1, t2, pts, orders, flags);
    // Duplicates are merged within this pair only, not with earlier hits of
    // the list. The pair's list lives on the stack: this runs for every pair.
    GeoList fresh{};
    fresh.head = nullptr;
    fresh.tail = nullptr;
    fresh.count = 0;
    for (int i = 0; i < n; ++i)
      AddHit(&fresh, {t1[i], SideSpan(c1, t1[i]), 0}, {t2[i], SideSpan(c2, t2[i]), 0}, pts[i], 0, orders[i],
             flags[i]);
    const int added = fresh.count;
    ListConcat(list, &fresh);
    return added;
  }

  GeoListPtr fresh = NewGeoList();
  if (!fresh) return 0;
  GeoList* hits = fresh.get();
  int n = 0;
  int result = 0;
  const GeoPolyline* p1 = CurvePolyline(c1);
  const GeoPolyline* p2 = CurvePolyline(c2);
  const bool spline1 = IsSplineKind(k1), spline2 = IsSplineKind(k2);
  if (p1 && p2) {
    n = IntersectPolylines(*p1, *p2, hits);
    n = DropEndHits(c1, 1, hits, n);
    n = DropEndHits(c2, 2, hits, n);
  } else if (p1 && simple2) {
    n = k2 == GeoKindLine ? IntersectPolylineLine(*p1, *CurveLine(c2), hits)
                          : IntersectPolylineArc(*p1, *CurveArc(c2), true, hits);
  } else if (simple1 && p2) {
    n = k1 == GeoKindLine ? IntersectPolylineLine(*p2, *CurveLine(c1), hits)
                          : IntersectPolylineArc(*p2, *CurveArc(c1), true, hits);
    SwapHitSides(hits, n);
    n = DropEndHits(c2, 2, hits, n);
  } else if (spline1 && simple2) {
    const GeoSpline& s = *CurveSpline(c1);
    n = k2 == GeoKindLine ? IntersectSplineLine(s, c1->start, c1->end, *CurveLine(c2), hits)
                          : IntersectSplineArc(s, c1->start, c1->end, *CurveArc(c2), hits);
    if (n < 0) {
      result = n;
    } else {
      n = DropEndHits(c1, 1, hits, n);
      SnapHitParams(c1, c2, hits, n);
    }
  } else if (simple1 && spline2) {
    const GeoSpline& s = *CurveSpline(c2);
    n = k1 == GeoKindLine ? IntersectSplineLine(s, c2->start, c2->end, *CurveLine(c1), hits)
                          : IntersectSplineArc(s, c2->start, c2->end, *CurveArc(c1), hits);
    if (n < 0) {
      result = n;
    } else {
      SwapHitSides(hits, n);
      n = DropEndHits(c2, 2, hits, n);
      SnapHitParams(c1, c2, hits, n);
    }
  } else if ((spline1 || p1) && (spline2 || p2)) {
    // A polyline side is solved in spline form with the same parameters.
    GeoCurvePtr converted1, converted2;
    const GeoCurve* s1 = c1;
    const GeoCurve* s2 = c2;
    if (p1) {
      converted1 = ToSplineCurve(c1);
      s1 = converted1.get();
    }
    if (p2) {
      converted2 = ToSplineCurve(c2);
      s2 = converted2.get();
    }
    if (!s1 || !s2 || !CurveSpline(s1) || !CurveSpline(s2)) {
      result = -4;
    } else {
      n = SplinePair(s1, s2, hits);
      if (n < 0) {
        result = n;
      } else {
        n = DropEndHits(c1, 1, hits, n);
        n = DropEndHits(c2, 2, hits, n);
        SnapHitParams(s1, s2, hits, n);
      }
    }
  } else {
    result = -4;
  }
  if (result < 0) {
    FreeGeoList(fresh.release(), FreeBlock);
    return result;
  }
  const int count = hits->count;
  ListConcat(list, hits);
  FreeGeoList(fresh.release(), FreeBlock);  // now empty
  return count;
}

namespace {
// The overlap ends of two lines, each handed to add(param1, param2, point,
// order), which tells whether it was kept.
template <typename Add>
int OverlapLinesBy(const GeoCurve* c1, const GeoCurve* c2, Add add) {
  const GeoLine* l1 = CurveLine(c1);
  const GeoLine* l2 = CurveLine(c2);
  if (!l1 || !l2) return 0;
  double t1[2], t2[2];
  GeoPoint pts[2];
  int orders[2];
  const int n = OverlapLineGeoms(*l1, c1->start.t, c1->end.t, *l2, c2->start.t, c2->end.t, t1, t2, pts, orders);
  int added = 0;
  for (int i = 0; i < n; ++i)
    if (add(GeoParam{t1[i], 1, 0}, GeoParam{t2[i], 1, 0}, pts[i], orders[i])) ++added;
  return added;
}

// OverlapLines into an array of two.
int OverlapLinesInto(const GeoCurve* c1, const GeoCurve* c2, GeoHit* hits) {
  int count = 0;
  return OverlapLinesBy(c1, c2, [&](const GeoParam& p1, const GeoParam& p2, const GeoPoint& p, int order) {
    const int before = count;
    count = AddHitTo(hits, count, p1, p2, p, 0, order, 0);
    return count > before;
  });
}
}  // namespace

int OverlapLines(const GeoCurve* c1, const GeoCurve* c2, GeoList* list) {
  return OverlapLinesBy(c1, c2, [&](const GeoParam& p1, const GeoParam& p2, const GeoPoint& p, int order) {
    return AddHit(list, p1, p2, p, 0, order, 0);
  });
}

int OverlapArcs(const GeoCurve* c1, const GeoCurve* c2, GeoList* list) {
  const GeoArc* a1 = CurveArc(c1);
  const GeoArc* a2 = CurveArc(c2);
  if (!a1 || !a2) return 0;
  double t1[4], t2[4];
  GeoPoint pts[4];
  int orders[4];
  const int n = OverlapArcGeoms(*a1, c1->start.t, c1->end.t, *a2, c2->start.t, c2->end.t, t1, t2, pts, orders);
  int added = 0;
  for (int i = 0; i < n; ++i)
    if (AddHit(list, {t1[i], 1, 0}, {t2[i], 1, 0}, pts[i], 0, orders[i], 0)) ++added;
  return added;
}

int ResolveTangentHitPairs(const GeoCurve* c1, const GeoCurve* c2, double tol1, double tol2, int n, GeoList* list) {
  int removed = 0;
  GeoNode* node = NthFromEnd(list, n);
  auto inside = [&](const GeoHit* h) { return InsideOpen(h->first.t, c1, tol1) && InsideOpen(h->second.t, c2, tol2); };
  while (node) {
    GeoHit* a = HitOf(node);
    GeoNode* next = node->next;
    if (!a->tag || !next || !HitOf(next)->tag) {
      node = next;
      continue;
    }
    GeoHit* b = HitOf(next);
    GeoNode* after = next->next;
    const bool inA = inside(a), inB = inside(b);
    if (inA != inB) {
      GeoNode* keep = inA ? node : next;
      GeoNode* drop = inA ? next : node;
      HitOf(keep)->order = 1;
      HitOf(keep)->tag = 0;
      FreeHitNode(list, drop);
      ++removed;
    } else {
      const GeoParam* ends1[2] = {&c1->start, &c1->end};
      const GeoParam* ends2[2] = {&c2->start, &c2->end};
      const int tries[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
      for (const auto& tr : tries) {
        const double e1 = ends1[tr[0]]->t, e2 = ends2[tr[1]]->t;
        if (!IsStrictlyBetween(e1, a->first.t, b->first.t) || !IsStrictlyBetween(e2, a->second.t, b->second.t))
          continue;
        GeoPoint p1, p2;
        if (!GetCurvePoint(c1, *ends1[tr[0]], &p1) || !GetCurvePoint(c2, *ends2[tr[1]], &p2)) continue;
        if (PointDistance(p1, p2) >= GeoEps) continue;
        a->first.t = e1;
        a->second.t = e2;
        a->point = p1;
        a->order = 1;
        a->tag = 0;
        FreeHitNode(list, next);
        ++removed;
        break;
      }
    }
    node = after;
  }
  return removed;
}

namespace {

// Clips single hits to the ranges of two curves. The tolerances cost four
// curve points and two hypots, so they are worked out only when a hit is
// not strictly inside both ranges: being never negative, they cannot change
// the answer for such a hit.
class HitClipper {
 public:
  HitClipper(const GeoCurve* c1, const GeoCurve* c2) : c1_(c1), c2_(c2) {}

  double TolOf(int side) {
    if (tols_[side] < 0) tols_[side] = ParamTol(side ? c2_ : c1_);
    return tols_[side];
  }

  // Keeps a hit that lies on both ranges, pulling a near miss onto an end
  // point; false when it is to be dropped.
  bool Clip(GeoHit* hit) {
    const double t1 = hit->first.t, t2 = hit->second.t;
    if (Inside(t1, 0, 1) && Inside(t2, 1, 1)) return true;
    if (!(Inside(t1, 0, 2) && Inside(t2, 1, 2))) return false;
    GeoPoint p;
    double own, other;
    if (EndOn(c1_, false, c2_, &p, &own, &other) || EndOn(c1_, true, c2_, &p, &own, &other)) {
      hit->point = p;
      hit->first.t = own;
      hit->second.t = other;
      return true;
    }
    if (EndOn(c2_, false, c1_, &p, &own, &other) || EndOn(c2_, true, c1_, &p, &own, &other)) {
      hit->point = p;
      hit->first.t = other;
      hit->second.t = own;
      return true;
    }
    return false;
  }

  // A parameter that clipping never keeps on that side, whatever the other.
  bool OffRange(double t, int side) { return !Inside(t, side, 2); }
  // 0 for a parameter clipping may keep; -1 below the range, 1 above.
  int OffSide(double t, int side) {
    if (!OffRange(t, side)) return 0;
    const GeoCurve* c = side ? c2_ : c1_;
    return t > c->start.t - 2 * TolOf(side) ? 1 : -1;
  }

 private:
  static double ParamTol(const GeoCurve* c) {
    GeoPoint a, b;
    GeoParam next = c->start;
    next.t += GeoEps;
    if (!GetCurvePoint(c, c->start, &a) || !GetCurvePoint(c, next, &b)) return GeoEps;
    const double d = PointDistance(a, b);
    return d > 0 ? GeoEps * GeoEps / d : GeoEps;
  }

  bool Inside(double t, int side, double scale) {
    const GeoCurve* c = side ? c2_ : c1_;
    if (t > c->start.t && t < c->end.t) return true;
    return InsideOpen(t, c, scale * TolOf(side));
  }

  // An end point of one curve that lies on the other: its parameter there.
  static bool EndOn(const GeoCurve* end, bool atEnd, const GeoCurve* other, GeoPoint* point, double* ownT,
                    double* otherT) {
    const GeoParam& e = atEnd ? end->end : end->start;
    GeoPoint p;
    if (!GetCurvePoint(end, e, &p)) return false;
    GeoParam at{};
    GeoPoint foot;
    NearestPointOnCurve(other, p, &at, &foot);
    if (at.t < other->start.t) {
      at = other->start;
      GetCurvePoint(other, at, &foot);
    } else if (at.t > other->end.t) {
      at = other->end;
      GetCurvePoint(other, at, &foot);
    }
    if (PointDistanceSquared(p, foot) >= GeoEps * GeoEps) return false;
    *point = p;
    *ownT = e.t;
    *otherT = at.t;
    return true;
  }

  const GeoCurve* c1_;
  const GeoCurve* c2_;
  double tols_[2] = {-1, -1};
};

}  // namespace

int ClipHitsToCurves(const GeoCurve* c1, const GeoCurve* c2, int n, GeoList* list) {
  if (n <= 0 || !list) return 0;
  HitClipper clipper(c1, c2);
  bool tagged = false;
  {
    GeoNode* node = list->tail;
    for (int i = 0; i < n && node; ++i, node = node->prev) tagged = tagged || HitOf(node)->tag != 0;
  }
  // Only tagged pairs are resolved.
  if (tagged) n -= ResolveTangentHitPairs(c1, c2, clipper.TolOf(0), clipper.TolOf(1), n, list);

  int remaining = 0;
  GeoNode* node = list->tail;
  for (int i = 0; i < n && node; ++i) {
    GeoNode* prev = node->prev;
    if (clipper.Clip(HitOf(node)))
      ++remaining;
    else
      FreeHitNode(list, node);
    node = prev;
  }
  return remaining;
}

namespace {

// Two arcs before any parameter is worked out. For circles that cross
// clearly, each candidate lies on both circles, so its parameter is in an
// arc's range only when it lies in that arc's box: a candidate well clear
// of either box gives no hit, and two such give no merged one (a merged
// pair lies within GeoAbsTol, on a short stretch of each circle). Radii and
// coordinates are bounded so that rounding stays far below the margin.
bool ClearOfArcBoxes(const GeoCurve* c1, const GeoCurve* c2, const ArcCircleMeet& meet) {
  const double m = 100 * std::max(GeoAbsTol, GeoEps);
  auto fits = [m](double r) { return r >= m && r <= 1e7 * m; };
  if (!meet.crossing || meet.near || !(m > 0) || !fits(meet.r1) || !fits(meet.r2)) return false;
  auto clear = [m](const GeoPoint& p, const GeoBox& b) {
    return p.x < b.xmin - m || p.x > b.xmax + m || p.y < b.ymin - m || p.y > b.ymax + m;
  };
  for (const GeoPoint& p : meet.cand)
    if (!(std::fabs(p.x) + std::fabs(p.y) < 1e9 * m) || (!clear(p, c1->bounds) && !clear(p, c2->bounds)))
      return false;
  return true;
}

}  // namespace

namespace {

// IntersectSimpleCurvesInto of two lines or arcs whose boxes overlap. Kept
// out of line: most pairs asked are turned away before, and need not pay for
// the frame of the solvers.
[[gnu::noinline]] int SolveSimplePair(const GeoCurve* c1, const GeoCurve* c2, GeoHit* hits, GeoList* list,
                                      bool* inList) {
  const int k1 = c1->kind, k2 = c2->kind;
  double t1[4], t2[4];
  GeoPoint pts[4];
  int orders[4];
  std::uint8_t flags[4] = {0, 0, 0, 0};
  HitClipper clipper(c1, c2);
  int n = 0;
  if (k1 != k2) {
    // A line and an arc. The circle parameters of the meeting points cost
    // the most; when the line parameters already put every point off the
    // line's range (clipping drops such hits, unless near-tangent), the pair
    // has no hits.
    const int lineSide = k1 == GeoKindLine ? 0 : 1;
    const GeoArc& arc = *CurveArc(lineSide ? c1 : c2);
    LineCircleMeet meet;
    MeetLineCircle(*CurveLine(lineSide ? c2 : c1), arc, &meet);
    bool off = meet.n > 0;
    for (int i = 0; i < meet.n && off; ++i)
      off = !meet.nearTangent[i] && clipper.OffRange(meet.tLine[i], lineSide);
    if (off) return 0;
    n = lineSide ? FinishLineArc(arc, meet, t2, t1, pts, orders, flags)
                 : FinishLineArc(arc, meet, t1, t2, pts, orders, flags);
  } else if (k1 == GeoKindArc) {
    // Two arcs, in the same way on the first arc's parameters: when every
    // candidate falls off its range on one side, no hit, nor the mean of a
    // merged pair, is kept. Not when the pair may be tagged, nor across the
    // seam, where the parameter is moved afterwards.
    const GeoArc& arc1 = *CurveArc(c1);
    const GeoArc& arc2 = *CurveArc(c2);
    ArcCircleMeet meet;
    if (!MeetCircles(arc1, arc2, &meet)) {
      n = IntersectArcArc(arc1, arc2, t1, t2, pts, orders, flags);
    } else {
      if (ClearOfArcBoxes(c1, c2, meet)) return 0;
      MeetArcParams(arc1, &meet);
      if (!meet.near && !(c1->start.t > GeoEps && c1->end.t >= 2 - GeoEps)) {
        int side = 0;
        bool off = true;
        for (int i = 0; i < 2 && off; ++i) {
          if (!meet.on1[i]) continue;
          const int s = clipper.OffSide(meet.u1[i], 0);
          off = s != 0 && (side == 0 || s == side);
          side = s;
        }
        if (off) return 0;
      }
      n = FinishArcArc(arc2, meet, t1, t2, pts, orders, flags);
    }
  } else {
    // Two lines, straight to their solver. Its one crossing has no seam to
    // move, no duplicate and no tag: it is only clipped, as below.
    n = IntersectLineLine(*static_cast<const GeoLine*>(c1->geom), *static_cast<const GeoLine*>(c2->geom), t1, t2, pts,
                          orders, flags);
    if (n == 1) {
      hits[0] = GeoHit{pts[0], 0, {t1[0], 1, 0}, {t2[0], 1, 0}, orders[0], flags[0]};
      return clipper.Clip(&hits[0]) ? 1 : 0;
    }
  }
  if (n < 0) {
    // A common line or circle, as IntersectCurves; the two ends of a common
    // line fit the array (the nearly parallel neighbours of fine outlines).
    if (n == -1 && k1 == GeoKindLine && k2 == GeoKindLine) return OverlapLinesInto(c1, c2, hits);
    *inList = true;
    if (n == -1 && k1 == GeoKindArc && k2 == GeoKindArc) return OverlapArcs(c1, c2, list);
    return n;
  }
  // As IntersectCurvePair and ClipHitsToCurves, on the array.
  SeamAndOrderHits(c1, c2, n, t1, t2, pts, orders, flags);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const int order = orders[i];
    bool duplicate = false;
    for (int j = count - 1; j >= 0; --j) {
      GeoHit& h = hits[j];
      const double tol = OrderTolerance(std::max(h.order, order));
      if (std::fabs(h.first.t - t1[i]) > tol || std::fabs(h.second.t - t2[i]) > tol) continue;
      if (order < 0 && h.order > 0) {
        h.first = {t1[i], SideSpan(c1, t1[i]), 0};
        h.second = {t2[i], SideSpan(c2, t2[i]), 0};
        h.point = pts[i];
        h.order = order;
      }
      duplicate = true;
      break;
    }
    if (!duplicate)
      hits[count++] =
          GeoHit{pts[i], 0, {t1[i], SideSpan(c1, t1[i]), 0}, {t2[i], SideSpan(c2, t2[i]), 0}, order, flags[i]};
  }
  bool tagged = false;
  for (int i = 0; i < count; ++i) tagged = tagged || hits[i].tag != 0;
  if (!tagged) {
    // Each hit is clipped on its own: kept, pulled onto an end or dropped.
    int kept = 0;
    for (int i = 0; i < count; ++i)
      if (clipper.Clip(&hits[i])) hits[kept++] = hits[i];
    return kept;
  }
  // Near-tangent pairs are resolved on the list.
  *inList = true;
  int added = 0;
  for (int i = 0; i < count; ++i) {
    auto* hit = static_cast<GeoHit*>(AllocBlock(sizeof(GeoHit)));
    if (!hit) continue;
    *hit = hits[i];
    if (!ListAppend(list, hit)) {
      FreeSizedBlock(hit, sizeof(GeoHit));
      continue;
    }
    ++added;
  }
  return ClipHitsToCurves(c1, c2, added, list);
}

}  // namespace

int IntersectSimpleCurvesInto(const GeoCurve* c1, const GeoCurve* c2, GeoHit* hits, GeoList* list, bool* inList) {
  *inList = false;
  if (!c1 || !c2 || !list || c1 == c2 || !c1->geom || !c2->geom) return kHitsUnsettled;
  const int k1 = c1->kind, k2 = c2->kind;
  if ((k1 != GeoKindLine && k1 != GeoKindArc) || (k2 != GeoKindLine && k2 != GeoKindArc)) return kHitsUnsettled;
  if (!BoxesOverlap(c1->bounds, c2->bounds)) return 0;
  return SolveSimplePair(c1, c2, hits, list, inList);
}

namespace {

// The ends of a line over its whole geometry (parameters 0 to 1); false for
// any other curve.
bool WholeLineEnds(const GeoCurve* c, GeoPoint* a, GeoPoint* b) {
  if (c->kind != GeoKindLine || !c->geom || c->start.t != 0 || c->end.t != 1) return false;
  const auto* line = static_cast<const GeoLine*>(c->geom);
  *a = {line->x0, line->y0};
  *b = {line->x1, line->y1};
  return true;
}

// Both ends of segment p q farther than `reach` from the line through a and
// b, on the same side of it.
bool SegmentClearOfLine(const GeoPoint& p, const GeoPoint& q, const GeoPoint& a, const GeoPoint& b, double reach) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double lengthSq = dx * dx + dy * dy;
  if (!(lengthSq > 0)) return false;
  const double cp = dx * (p.y - a.y) - dy * (p.x - a.x), cq = dx * (q.y - a.y) - dy * (q.x - a.x);
  const double bound = reach * reach * lengthSq;
  return ((cp > 0 && cq > 0) || (cp < 0 && cq < 0)) && cp * cp > bound && cq * cq > bound;
}

// Two whole lines, one of which lies wholly on one side of the other's line,
// far beyond every tolerance: no crossing, no common part, no end of one
// within GeoEps of the other, so nothing the solver and clipping would keep.
bool WholeLinesApart(const GeoCurve* c1, const GeoCurve* c2) {
  GeoPoint a1{}, b1{}, a2{}, b2{};
  if (!WholeLineEnds(c1, &a1, &b1) || !WholeLineEnds(c2, &a2, &b2)) return false;
  const double reach = 100 * (GeoAbsTol + GeoEps);
  return SegmentClearOfLine(a2, b2, a1, b1, reach) || SegmentClearOfLine(a1, b1, a2, b2, reach);
}

}  // namespace

int IntersectCurves(const GeoCurve* c1, const GeoCurve* c2, GeoList* list) {
  if (!c1 || !c2 || !list) return 0;
  if (c1 == c2) return SelfIntersectCurve(c1, list);
  if (!BoxesOverlap(c1->bounds, c2->bounds)) return 0;
  if (WholeLinesApart(c1, c2)) return 0;
  const int n = IntersectCurvePair(c1, c2, list);
  if (n == -1) {
    if (c1->kind == GeoKindLine && c2->kind == GeoKindLine) return OverlapLines(c1, c2, list);
    if (c1->kind == GeoKindArc && c2->kind == GeoKindArc) return OverlapArcs(c1, c2, list);
    return n;
  }
  if (n < 0) return n;
  return ClipHitsToCurves(c1, c2, n, list);
}

int SelfIntersectCurve(const GeoCurve* curve, GeoList* list) {
  if (!curve || !curve->geom || !list) return 0;
  int n = 0;
  if (const GeoPolyline* polyline = CurvePolyline(curve)) {
    n = SelfIntersectPolyline(*polyline, list);
    // A trimmed copy shares the whole vertex array; only its range counts.
    GeoNode* node = NthFromEnd(list, n);
    int kept = n;
    while (node && n > 0) {
      GeoNode* next = node->next;
      const GeoHit* h = HitOf(node);
      if (!InsideOpen(h->first.t, curve, GeoEps) || !InsideOpen(h->second.t, curve, GeoEps)) {
        FreeHitNode(list, node);
        --kept;
      }
      node = next;
    }
    n = kept;
  } else if (SplineKind4(curve)) {
    n = SelfIntersectSpline(*CurveSpline(curve), curve->start, curve->end, list);
    if (n < 0) return n;
  } else {
    return 0;
  }
  // The closing point of a closed curve meets its start on either side.
  n = DropEndHits(curve, 1, list, n);
  n = DropEndHits(curve, 2, list, n);
  if (SplineKind4(curve)) SnapHitParams(curve, curve, list, n);
  return n;
}
