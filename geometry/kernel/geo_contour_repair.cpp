#include "geometry/kernel/geo_contour_repair.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "geometry/kernel/geo_contour_curve_measure.h"
#include "geometry/kernel/geo_contour_join.h"
#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_intersect.h"
#include "geometry/kernel/geo_curve_length.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

double JoinEdgePair(GeoEdge* a, GeoEdge* b) {
  auto point = [](const GeoEdge* x, bool atEnd, GeoPoint* p) {
    return LineEdgePoint(x, atEnd, p) || (atEnd ? EdgeEndPoint(x, p) : EdgeStartPoint(x, p));
  };
  GeoPoint e{}, s{};
  if (!point(a, true, &e) || !point(b, false, &s)) return 0;
  double gap = PointDistance(e, s);
  JoinCurveEnds(a->curve, a->sense, b->curve, b->sense);
  return gap;
}

double NormalizeContour(GeoContour* c, double tol) {
  if (!c || (c->flags & kContourJointsExact)) return 0;
  double gap = JoinContourEdges(c->edges, tol);
  c->flags |= kContourJointsExact;
  return gap;
}

namespace {
// JoinEdgePair leaving the bounds: the gap, and in *due the curves whose
// bounds are due (as JoinCurveEndsLeavingBounds gives them).
double JoinEdgePairLeavingBounds(GeoEdge* a, GeoEdge* b, int* due) {
  *due = 0;
  auto point = [](const GeoEdge* x, bool atEnd, GeoPoint* p) {
    return LineEdgePoint(x, atEnd, p) || (atEnd ? EdgeEndPoint(x, p) : EdgeStartPoint(x, p));
  };
  GeoPoint e{}, s{};
  if (!point(a, true, &e) || !point(b, false, &s)) return 0;
  const double gap = PointDistance(e, s);
  *due = JoinCurveEndsLeavingBounds(a->curve, a->sense, b->curve, b->sense);
  return gap;
}

void UpdateEdgeBoundsIf(GeoEdge* e, bool due) {
  if (due) UpdateCurveBounds(e->curve);
}
}  // namespace

double JoinContourEdges(GeoList* edges, double tol) {
  if (!edges || edges->count == 0) return 0;
  MergeContourEdges(edges, tol);
  double largest = 0;
  // Nothing in the joins reads a curve's bounds: each edge gets its own once
  // both its joints are made, the first after the closing joint.
  GeoNode* const head = edges->head;
  bool headDue = false, due = false;  // due: the current edge's, from the joint at its start
  GeoNode* n = head;
  for (; n->next; n = n->next) {
    int bits = 0;
    largest = GeoMax(largest, JoinEdgePairLeavingBounds(EdgeOf(n), EdgeOf(n->next), &bits));
    due = due || (bits & 1);
    if (n == head)
      headDue = due;
    else
      UpdateEdgeBoundsIf(EdgeOf(n), due);
    due = (bits & 2) != 0;
  }
  if (edges->count > 1) {
    GeoPoint e{}, s{};
    if (EdgeEndPoint(EdgeOf(edges->tail), &e) && EdgeStartPoint(EdgeOf(edges->head), &s) &&
        PointDistance(e, s) <= tol) {
      int bits = 0;
      largest = GeoMax(largest, JoinEdgePairLeavingBounds(EdgeOf(edges->tail), EdgeOf(head), &bits));
      due = due || (bits & 1);
      headDue = headDue || (bits & 2);
    }
    UpdateEdgeBoundsIf(EdgeOf(n), due);
  }
  UpdateEdgeBoundsIf(EdgeOf(head), headDue);
  return largest;
}

bool IsEdgeDegenerate(GeoEdge* edge, double tol) { return edge && IsCurveShorterThan(edge->curve, tol); }

namespace {
// GetEdgeLength(edge) > tol. A line is at least as long as its larger side
// (the rounded length too: the square root of a rounded square gives the
// number back), which most often decides without the square root.
// The walks ask this of most edges: the side test inline, the length out of
// their way.
[[gnu::noinline]] bool EdgeLengthAbove(GeoEdge* edge, double tol) { return GetEdgeLength(edge, nullptr, nullptr) > tol; }
[[gnu::always_inline]] inline bool EdgeLongerThan(GeoEdge* edge, double tol) {
  const GeoCurve* c = edge->curve;
  if (c->kind == GeoKindLine && c->geom) {
    const GeoLine* l = static_cast<const GeoLine*>(c->geom);
    const double dx = std::fabs(l->x1 - l->x0), dy = std::fabs(l->y1 - l->y0);
    const double range = c->start.t <= c->end.t ? c->end.t - c->start.t : c->start.t - c->end.t;
    if ((dx > dy ? dx : dy) * range > tol && std::isfinite(dx) && std::isfinite(dy)) return true;
  }
  return EdgeLengthAbove(edge, tol);
}

// Whether an edge is longer than tol, found when first asked and kept for
// the next ask.
struct CachedLength {
  GeoEdge* edge;
  int longer = -1;  // unknown
  [[gnu::always_inline]] bool Longer(double tol) {
    if (longer < 0) longer = EdgeLongerThan(edge, tol) ? 1 : 0;
    return longer == 1;
  }
};

// The rest of CanMergeWithLengths, for edges of one kind, not both long:
// out of the walks' way, which seldom come here.
[[gnu::noinline]] bool CanMergeSameKind(GeoEdge* a, GeoEdge* b, double tol) {
  if (a->curve->kind == GeoKindArc) {
    GeoPoint ca{}, cb{};
    double ra = 0, rb = 0;
    if (!CurveArcCentre(a->curve, &ca) || !CurveArcCentre(b->curve, &cb) || !CurveArcRadius(a->curve, &ra) ||
        !CurveArcRadius(b->curve, &rb))
      return false;
    if (PointDistance(ca, cb) > tol || std::fabs(ra - rb) > tol) return false;
  } else if (a->curve->kind != GeoKindLine) {
    return false;
  }
  GeoPoint e{}, s{}, t1{}, t2{}, u1{}, u2{};
  if (!EdgeEndPointAndTangent(a, &e, &t1) || !EdgeStartPointAndTangent(b, &s, &t2)) return false;
  if (!(PointDistance(e, s) < tol)) return false;
  if (!NormalizeVector(t1, &u1) || !NormalizeVector(t2, &u2)) return false;
  return 1 - DotProduct(u1, u2) < 1e-6 && std::fabs(CrossProduct(u1, u2)) < 0.000174532925199433;
}

[[gnu::always_inline]] inline bool CanMergeWithLengths(GeoEdge* a, GeoEdge* b, double tol, CachedLength* lengthA,
                                                       CachedLength* lengthB) {
  if (!a || !b || !a->curve || !b->curve || a->flags != b->flags) return false;
  // The kinds first: they are free to compare, the lengths are not.
  if (a->curve->kind != b->curve->kind) return false;
  if (lengthA->Longer(tol) && lengthB->Longer(tol)) return false;
  return CanMergeSameKind(a, b, tol);
}
}  // namespace

bool CanMergeEdges(GeoEdge* a, GeoEdge* b, double tol) {
  CachedLength lengthA{a}, lengthB{b};
  return CanMergeWithLengths(a, b, tol, &lengthA, &lengthB);
}

// Out of line: the walks seldom merge.
[[gnu::noinline]] bool MergeEdgePair(GeoEdge* a, GeoEdge* b) {
  GeoPoint s{}, e{};
  if (!EdgeStartPoint(a, &s) || !EdgeEndPoint(b, &e)) return false;
  GeoCurvePtr merged;
  if (a->curve->kind == GeoKindLine && b->curve->kind == GeoKindLine) {
    merged = NewLine(s, e);
  } else if (a->curve->kind == GeoKindArc && b->curve->kind == GeoKindArc) {
    GeoCurve* longer = GetCurveLength(a->curve) >= GetCurveLength(b->curve) ? a->curve : b->curve;
    GeoPoint m{};
    if (!GetCurveMidPoint(longer, &m)) return false;
    merged = NewArcThroughPoints(s, m, e);
  }
  if (!merged) return false;
  ReplaceEdgeCurve(a, merged.release());
  a->sense = 1;
  return true;
}

namespace {
// The ends of a line, or of a whole arc over 0 .. 1, in the edge's
// direction as EdgeJointPoint reads them (plain), and whether the edge is
// longer than tol by the side test of its chord (a line's range running
// forward): such an edge is never dropped as degenerate, nor merged with one
// as long or of another kind. Most edges of the walks are so.
struct PlainView {
  GeoPoint start{}, end{};
  bool plain = false;
  bool longer = false;
  bool merged = false;  // the curve of a merge, new to the walk
};
// ViewOf a line over another range than 0 .. 1 (the pieces' cut ends), out
// of the way of the whole edges.
[[gnu::noinline]] PlainView TrimmedLineView(const GeoEdge* e, double tol) {
  PlainView v;
  const GeoCurve* c = e->curve;
  const auto* l = static_cast<const GeoLine*>(c->geom);
  const double a = c->start.t, b = c->end.t;
  // LineEdgePoint's points.
  auto at = [l](double t) {
    return t == 0   ? GeoPoint{l->x0, l->y0}
           : t == 1 ? GeoPoint{l->x1, l->y1}
                    : GeoPoint{(1 - t) * l->x0 + t * l->x1, (1 - t) * l->y0 + t * l->y1};
  };
  const GeoPoint p0 = at(a), p1 = at(b);
  const bool forward = e->sense >= 0;
  v.start = forward ? p0 : p1;
  v.end = forward ? p1 : p0;
  v.plain = true;
  const double dx = std::fabs(l->x1 - l->x0), dy = std::fabs(l->y1 - l->y0);
  v.longer = a <= b && (dx > dy ? dx : dy) * (b - a) > tol && std::isfinite(dx) && std::isfinite(dy);
  return v;
}

[[gnu::always_inline]] inline PlainView ViewOf(const GeoEdge* e, double tol) {
  PlainView v;
  const GeoCurve* c = e->curve;
  if (!c || !c->geom) return v;
  GeoPoint p0, p1;
  const bool forward = e->sense >= 0;
  // The side test of EdgeLongerThan (ArcClearlyKept's for a whole arc).
  auto longer = [tol](double dx, double dy, double range) {
    return (dx > dy ? dx : dy) * range > tol && std::isfinite(dx) && std::isfinite(dy);
  };
  const double a = c->start.t, b = c->end.t;
  // a == 0 and b == 1 told by their bits, without the branches of two
  // comparisons of doubles (a zero of either sign, the one 1).
  const bool whole =
      (std::bit_cast<std::uint64_t>(a) << 1) == 0 && std::bit_cast<std::uint64_t>(b) == 0x3ff0000000000000u;
  if (whole && (c->kind == GeoKindLine || c->kind == GeoKindArc)) {
    // A whole line and a whole arc keep their ends at the same places.
    const auto* arc = static_cast<const GeoArc*>(c->geom);
    if (c->kind == GeoKindLine) {
      const auto* l = static_cast<const GeoLine*>(c->geom);
      p0 = {l->x0, l->y0};
      p1 = {l->x1, l->y1};
    } else if (!arc->isPoint) {
      p0 = {arc->x0, arc->y0};
      p1 = {arc->x1, arc->y1};
    } else {
      return v;
    }
    v.longer = longer(std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y), 1);
  } else if (c->kind == GeoKindLine) {
    return TrimmedLineView(e, tol);
  } else {
    return v;
  }
  v.start = forward ? p0 : p1;
  v.end = forward ? p1 : p0;
  v.plain = true;
  return v;
}

// MergeContourEdges, handing each edge that stays to kept(node, view) once
// the walk is done with it: in list order, and before anything after it is
// looked at, so kept may change the edges handed to it so far. view holds the
// edge's ends when plain, read before kept changes anything.
template <class Kept>
void WalkMergedEdges(GeoList* edges, double tol, Kept&& kept) {
  if (!edges || !edges->head) return;
  if (edges->count < 2) {
    const PlainView v = ViewOf(EdgeOf(edges->head), tol);
    kept(edges->head, v);
    return;
  }
  GeoNode* n = edges->head;
  // b's view is a's in the next step: nothing before then changes b.
  PlainView va = ViewOf(EdgeOf(n), tol);
  while (n && n->next) {
    GeoEdge* a = EdgeOf(n);
    GeoNode* bn = n->next;
    GeoEdge* b = EdgeOf(bn);
    const PlainView vb = ViewOf(b, tol);
    // A long edge stays as it is beside a long one or one of another kind.
    if (va.longer &&
        (vb.longer || !b->curve || a->flags != b->flags || a->curve->kind != b->curve->kind)) {
      kept(n, va);
      n = bn;
      va = vb;
      continue;
    }
    CachedLength lengthA{a, va.longer ? 1 : -1}, lengthB{b, vb.longer ? 1 : -1};
    if (CanMergeWithLengths(a, b, tol, &lengthA, &lengthB) && MergeEdgePair(a, b)) {
      ListRemoveNode(edges, bn);
      FreeEdge(b);
      va = ViewOf(a, tol);  // a again, with its new curve and next edge
      va.merged = true;
      continue;
    }
    // A line longer than tol is not degenerate: the test there compares the
    // same length (ranges run forward). Asked here, the side test mostly
    // answers without the test's call.
    const GeoCurve* ac = a->curve;
    const bool longLine = ac && ac->kind == GeoKindLine && ac->geom && ac->start.t <= ac->end.t && lengthA.Longer(tol);
    // Whole arcs mostly answer inline too.
    const bool keptArc = !longLine && ac && ac->kind == GeoKindArc && ac->geom &&
                         ArcClearlyKept(static_cast<const GeoArc*>(ac->geom), ac->start.t, ac->end.t, tol);
    if (!longLine && !keptArc && IsEdgeDegenerate(a, tol)) {
      ListRemoveNode(edges, n);
      FreeEdge(a);
    } else {
      kept(n, va);
    }
    n = bn;
    va = vb;
  }
  kept(n, va);
}

// LineEdgePoint, else the stored end of an arc, else EdgeEndPoint or
// EdgeStartPoint.
// JoinEdgePair where the ends do not meet exactly, leaving the bounds: the
// curves whose bounds are due, as JoinCurveEndsLeavingBounds gives them.
[[gnu::always_inline]] inline int JoinApartEnds(GeoNode* n, GeoNode* next) {
  GeoEdge* a = EdgeOf(n);
  GeoEdge* b = EdgeOf(next);
  GeoPoint e, s;
  if (EdgeJointPoint(a, true, &e) && EdgeJointPoint(b, false, &s) && (e.x != s.x || e.y != s.y))
    return JoinCurveEndsLeavingBounds(a->curve, a->sense, b->curve, b->sense, &e, &s);
  return 0;
}
}  // namespace

void MergeContourEdges(GeoList* edges, double tol) {
  if (!edges || edges->count < 2) return;
  WalkMergedEdges(edges, tol, [](GeoNode*, const PlainView&) {});
}

namespace {
// MergeAndJoinExactly with its choices fixed, so the walk over every edge
// carries no test for them.
template <bool boxKnown, bool withSides, bool withTouched>
void MergeAndJoinWith(GeoContour* c, double tol, std::vector<GeoNode*>* touched, ChordSides* sides) {
  GeoList* const edges = c->edges;
  // The box (and the chords' sides) gathered in the same walk: an edge is
  // final once the joint at its end is made, the head only after the
  // closing joint.
  ContourBox box;
  // The sums in a local of their own, which nothing else can reach.
  ChordSides chords = withSides ? *sides : ChordSides(GeoPoint{0, 0});
  auto add = [&](const GeoNode* n) __attribute__((always_inline)) {
    if (!boxKnown) box.Add(EdgeOf(n));
    if (withSides) chords.Add(EdgeOf(n));
  };
  // The bounds of joined curves are left to `done`: most joined edges are
  // joined at both ends, and nothing in the joins reads them.
  auto done = [&](GeoNode* n, bool due) {
    if (!due) return;
    GeoCurve* k = EdgeOf(n)->curve;
    UpdateCurveBounds(k);
    if (boxKnown && k) BoxUnionInPlace(&c->bounds, k->bounds);
  };
  // An edge is joined to the one before as soon as the merging is past it:
  // the merging reads only edges after it.
  // The end of the last edge is read with its start, and again only when
  // the join at its start moved it.
  GeoNode* head = nullptr;
  GeoNode* last = nullptr;
  GeoNode* beforeLast = nullptr;
  auto touch = [&](GeoNode* n) {
    if (withTouched && n && (touched->empty() || touched->back() != n)) touched->push_back(n);
  };
  bool headDue = false, lastDue = false;
  bool hasLastEnd = false;
  GeoPoint lastEnd{};
  WalkMergedEdges(edges, tol, [&](GeoNode* n, const PlainView& v) __attribute__((always_inline)) {
    GeoEdge* b = EdgeOf(n);
    b->owner = c;
    if (boxKnown && v.merged && b->curve) BoxUnionInPlace(&c->bounds, b->curve->bounds);
    GeoPoint start = v.start, end = v.end;
    const bool hasStart = v.plain || EdgeJointPoint(b, false, &start);
    bool hasEnd = v.plain || EdgeJointPoint(b, true, &end);
    if (last) {
      GeoEdge* a = EdgeOf(last);
      int due = 0;
      if (hasLastEnd && hasStart && (lastEnd.x != start.x || lastEnd.y != start.y)) {
        due = JoinCurveEndsLeavingBounds(a->curve, a->sense, b->curve, b->sense, &lastEnd, &start);
        touch(beforeLast);
        touch(last);
      }
      if (due & 2) hasEnd = EdgeJointPoint(b, true, &end);
      lastDue = lastDue || (due & 1);
      if (last != head) {
        done(last, lastDue);
        add(last);
      } else {
        headDue = lastDue;
      }
      lastDue = (due & 2) != 0;
    } else {
      head = n;
    }
    beforeLast = last;
    last = n;
    hasLastEnd = hasEnd;
    lastEnd = end;
  });
  if (!head) return;
  if (c->closed && edges->count > 1) {
    const int due = JoinApartEnds(last, head);
    lastDue = lastDue || (due & 1);
    headDue = headDue || (due & 2);
  }
  if (last != head) {
    done(last, lastDue);
    add(last);
  }
  done(head, headDue);
  if (withSides) {
    chords.Add(EdgeOf(head));
    *sides = chords;
  }
  if (!boxKnown) box.SetOn(c, EdgeOf(head));
}
}  // namespace

void MergeAndJoinExactly(GeoContour* c, double tol, std::vector<GeoNode*>* touched, ChordSides* sides,
                         bool boxKnown) {
  // The offset's way first: every choice on.
  if (boxKnown && sides && touched) return MergeAndJoinWith<true, true, true>(c, tol, touched, sides);
  if (boxKnown) {
    if (sides) return MergeAndJoinWith<true, true, false>(c, tol, nullptr, sides);
    if (touched) return MergeAndJoinWith<true, false, true>(c, tol, touched, nullptr);
    return MergeAndJoinWith<true, false, false>(c, tol, nullptr, nullptr);
  }
  if (sides) {
    if (touched) return MergeAndJoinWith<false, true, true>(c, tol, touched, sides);
    return MergeAndJoinWith<false, true, false>(c, tol, nullptr, sides);
  }
  if (touched) return MergeAndJoinWith<false, false, true>(c, tol, touched, nullptr);
  MergeAndJoinWith<false, false, false>(c, tol, nullptr, nullptr);
}

bool ChainEdgesGreedy(GeoList* loose, double tol, GeoList* out) {
  if (!loose || !out) return false;
  if (loose->count == 0) return true;
  tol = std::fmax(tol, GeoAbsTol);
  GeoEdge* first = EdgeOf(loose->head);
  ListRemoveHead(loose);
  ListAppend(out, first);
  GeoPoint S{}, E{};
  EdgeStartPoint(first, &S);
  EdgeEndPoint(first, &E);
  while (loose->count > 0) {
    GeoNode* best = nullptr;
    int code = -1;
    double bestD = 0;
    for (GeoNode* n = loose->head; n; n = n->next) {
      GeoPoint s{}, e{};
      if (!EdgeStartPoint(EdgeOf(n), &s) || !EdgeEndPoint(EdgeOf(n), &e)) continue;
      const double d[4] = {PointDistance(E, s), PointDistance(E, e), PointDistance(S, s), PointDistance(S, e)};
      const int codes[4] = {10, 11, 0, 1};
      for (int i = 0; i < 4; ++i)
        if (!best || d[i] < bestD) {
          best = n;
          bestD = d[i];
          code = codes[i];
        }
    }
    if (!best || bestD > tol) break;
    GeoEdge* edge = EdgeOf(best);
    ListRemoveNode(loose, best);
    GeoPoint s{}, e{};
    EdgeStartPoint(edge, &s);
    EdgeEndPoint(edge, &e);
    if (code == 0 || code == 11) edge->sense = -edge->sense;
    if (code == 0 || code == 1) {
      ListAdd(out, edge, true);
      S = code == 0 ? e : s;
    } else {
      ListAppend(out, edge);
      E = code == 10 ? e : s;
    }
  }
  return loose->count == 0;
}

bool TrimEndsToIntersection(GeoEdge* a, GeoEdge* b, const GeoPoint& P, const GeoPoint& Q, double tol) {
  if (!a || !b || !a->curve || !b->curve) return false;
  GeoHitListPtr hits(NewGeoList().release());
  if (!hits) return false;
  IntersectCurvePair(a->curve, b->curve, hits.get());
  if (hits->count == 0) return false;
  GeoHit* best = nullptr;
  double bestSum = 0;
  double aEnd = EdgeEndParam(a).t, bStart = EdgeStartParam(b).t;
  for (void* d : GeoListRange(hits.get())) {
    auto* h = static_cast<GeoHit*>(d);
    double sum = std::fabs(aEnd - h->first.t) + std::fabs(bStart - h->second.t);
    if (!best || sum < bestSum) {
      best = h;
      bestSum = sum;
    }
  }
  if (PointDistance(best->point, P) <= tol && PointDistance(best->point, Q) <= tol) {
    SetEdgeRange(a, nullptr, &best->first);
    SetEdgeRange(b, &best->second, nullptr);
  }
  return true;
}

bool CloseContourEnds(GeoContour* c, double tol) {
  if (!c || !c->edges || c->edges->count == 0 || c->closed) return true;
  GeoPoint P{}, Q{};
  if (ContourStartPoint(c, &P) && ContourEndPoint(c, &Q) && PointDistance(P, Q) <= tol &&
      TrimEndsToIntersection(LastEdge(c), FirstEdge(c), P, Q, tol)) {
    c->closed = 1;
    return true;
  }
  c->closed = 0;
  return false;
}
