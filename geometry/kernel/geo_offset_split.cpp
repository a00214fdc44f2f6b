#include "geometry/kernel/geo_offset_split.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_intersect.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_offset_convexity.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {

void TypeFlags(int type, std::int32_t* self, std::int32_t* twin) {
  switch (type) {
    case 2:
    case 16:
      *self = 2 | 16;
      *twin = 4 | 8;
      break;
    case 4:
    case 8:
      *self = 4 | 8;
      *twin = 2 | 16;
      break;
    case 32:
    case 64:
      *self = *twin = type;
      break;
    case 128:
      *self = 128;
      *twin = 256;
      break;
    case 256:
      *self = 256;
      *twin = 128;
      break;
    default:
      *self = *twin = kSplitUnresolved;
      break;
  }
}

SplitPoint* MakePoint(GeoEdge* edge, const GeoParam& param, std::int32_t flags, const GeoPoint* point) {
  auto* sp = static_cast<SplitPoint*>(AllocScratchBlock(sizeof(SplitPoint)));
  if (!sp) return nullptr;
  // Each field stored once: the block is cold.
  sp->twin = nullptr;
  sp->edge = edge;
  sp->param = param;
  sp->flags = flags;
  if (point) {
    sp->point = *point;
  } else {
    sp->point = GeoPoint{};
    EdgePointAt(edge, param, &sp->point);
  }
  return sp;
}

// A line crossing for nearly parallel lines at a concave junction, where the
// ordinary solver reports them parallel.
int ForcedLineCrossing(const GeoCurve* c1, const GeoCurve* c2, GeoList* hits) {
  const GeoLine* l1 = CurveLine(c1);
  const GeoLine* l2 = CurveLine(c2);
  GeoPoint d1{l1->x1 - l1->x0, l1->y1 - l1->y0}, d2{l2->x1 - l2->x0, l2->y1 - l2->y0};
  double D = CrossProduct(d1, d2);
  if (D == 0) return 0;
  GeoPoint w{l2->x0 - l1->x0, l2->y0 - l1->y0};
  double t1 = CrossProduct(w, d2) / D, t2 = CrossProduct(w, d1) / D;
  if (!(c1->start.t - GeoEps < t1 && t1 < c1->end.t + GeoEps && c2->start.t - GeoEps < t2 && t2 < c2->end.t + GeoEps))
    return 0;
  GeoPoint p{l1->x0 + t1 * d1.x, l1->y0 + t1 * d1.y};
  return AddHit(hits, {t1, 1, 0}, {t2, 1, 0}, p, 0, 1, 0) ? 1 : 0;
}

}  // namespace

void NumberContourEdges(GeoContour* contour) {
  int i = 0;
  for (void* d : GeoListRange(contour->edges)) static_cast<GeoEdge*>(d)->reserved = i++;
}

namespace {
bool IsFirstEdge(const GeoEdge* e) { return e->reserved == 0; }
bool IsLastEdge(const GeoEdge* e) { return e->owner && e->owner->edges && e->reserved == e->owner->edges->count - 1; }
}  // namespace

int CompareSplitPointsAcross(const SplitPoint* a, const SplitPoint* b) {
  // The ends are read only for neighbouring edges: most pairs are not.
  if (IsEdgeAfter(a->edge, b->edge) && std::fabs(a->param.t - EdgeEndParam(a->edge).t) <= GeoAbsTol &&
      std::fabs(b->param.t - EdgeStartParam(b->edge).t) <= GeoAbsTol)
    return 0;
  if (IsEdgeAfter(b->edge, a->edge) && std::fabs(a->param.t - EdgeStartParam(a->edge).t) <= GeoAbsTol &&
      std::fabs(b->param.t - EdgeEndParam(b->edge).t) <= GeoAbsTol)
    return 0;
  return a->edge->reserved < b->edge->reserved ? 1 : -1;
}

namespace {

// Whether ne lies two or more edges after pe in their one contour (not just
// before it round a closed one): its points come after pe's without a compare.
inline bool LiesWellAfter(const GeoEdge* ne, const GeoEdge* pe) {
  const GeoContour* owner = pe->owner;
  return ne != pe && ne->owner == owner && owner && owner->edges && ne->reserved > pe->reserved + 1 &&
         !(owner->closed && pe->reserved == 0 && ne->reserved == owner->edges->count - 1);
}

}  // namespace

void InsertSplitPoint(GeoContour* contour, SplitPoint* point) {
  if (!contour->splitPoints) {
    auto* list = static_cast<GeoList*>(AllocScratchBlock(sizeof(GeoList)));
    if (!list) return;
    *list = GeoList{};
    contour->splitPoints = list;
  }
  // Most points arrive in order: search from the back. A point on an edge
  // two or more places further on (and not across the wrap of a closed
  // contour) comes after this one whatever the parameters: no full compare.
  const GeoEdge* pe = point->edge;
  GeoNode* node = contour->splitPoints->tail;
  while (node) {
    if (LiesWellAfter(SplitPointOf(node)->edge, pe)) {
      node = node->prev;
      continue;
    }
    if (CompareSplitPoints(point, SplitPointOf(node)) != 1) break;
    node = node->prev;
  }
  if (auto* fresh = static_cast<GeoNode*>(AllocScratchBlock(sizeof(GeoNode)))) {
    fresh->data = point;
    ListLinkNodeAfter(contour->splitPoints, node, fresh);
  }
}

SplitPoint* NewSplitPoint(GeoEdge* edge, const GeoParam& param, GeoEdge* twinEdge, const GeoParam& twinParam,
                          int type, const GeoPoint* point) {
  if (!edge || !edge->owner) return nullptr;
  std::int32_t fs, ft;
  TypeFlags(type, &fs, &ft);
  SplitPoint* a = MakePoint(edge, param, fs, point);
  if (!a) return nullptr;
  InsertSplitPoint(edge->owner, a);
  if (twinEdge && twinEdge->owner) {
    SplitPoint* b = MakePoint(twinEdge, twinParam, ft, point);
    if (b) {
      a->twin = b;
      b->twin = a;
      InsertSplitPoint(twinEdge->owner, b);
    }
  }
  return a;
}

int IntersectForSplit(const GeoCurve* c1, const GeoCurve* c2, bool forceLines, GeoList* hits) {
  if (c1 == c2) return SelfIntersectCurve(c1, hits);
  if (!BoxesOverlapTol(c1->bounds, c2->bounds, GeoAbsTol)) return 0;
  int n = IntersectCurves(c1, c2, hits);
  if (n == 0 && forceLines && c1->kind == GeoKindLine && c2->kind == GeoKindLine)
    n = ForcedLineCrossing(c1, c2, hits);
  return n;
}

namespace {

// Consecutive edges of one contour that meet tangentially, a line with a
// line or with an arc, share only their joint: a line meets a circle it
// touches nowhere else.
bool OnlyShareTheirJoint(const GeoEdge* e, const GeoEdge* f) {
  const GeoEdge* a = IsEdgeAfter(e, f) ? e : IsEdgeAfter(f, e) ? f : nullptr;
  if (!a || a->joint != kJointTangent) return false;
  const GeoEdge* b = a == e ? f : e;
  const int ka = a->curve->kind, kb = b->curve->kind;
  return (ka == GeoKindLine && (kb == GeoKindLine || kb == GeoKindArc)) || (ka == GeoKindArc && kb == GeoKindLine);
}

}  // namespace

namespace {
void PairInto(GeoEdge* e, GeoEdge* f, int junction, GeoList* hits, RunSplitPoints* store, int eRun, int fRun,
              bool jointTested = false);
}  // namespace

void IntersectEdgePair(GeoEdge* e, GeoEdge* f, int junction) {
  GeoList hits{};
  hits.head = nullptr;
  hits.tail = nullptr;
  hits.count = 0;
  IntersectEdgePairInto(e, f, junction, &hits);
}

namespace {

// EdgeTangentAt, with the constant direction of a line read directly.
[[gnu::always_inline]] inline bool TangentAt(const GeoEdge* edge, const GeoParam& param, GeoPoint* tangent) {
  const GeoCurve* c = edge->curve;
  if (c->kind != GeoKindLine || !c->geom) return EdgeTangentAt(edge, param, tangent);
  const auto* l = static_cast<const GeoLine*>(c->geom);
  *tangent = edge->sense < 0 ? GeoPoint{-(l->x1 - l->x0), -(l->y1 - l->y0)} : GeoPoint{l->x1 - l->x0, l->y1 - l->y0};
  return true;
}

// The crossing type from the turn between the two tangents: 16 or 8, or 1
// when the crossing is too flat to tell (or a tangent vanishes).
int CrossingSide(const GeoPoint& te, const GeoPoint& tf, int junction) {
  const double le = std::fabs(te.x) + std::fabs(te.y), lf = std::fabs(tf.x) + std::fabs(tf.y);
  if (le <= GeoEps || lf <= GeoEps) return 1;
  // Far from the threshold the sign of the plain cross product decides, with
  // no normalising; near it the unit vectors are worked out as always.
  if (le < 1e60 && lf < 1e60 && le > 1e-60 && lf > 1e-60) {
    const double c = te.x * tf.y - te.y * tf.x;
    const double n2 = (te.x * te.x + te.y * te.y) * (tf.x * tf.x + tf.y * tf.y);
    constexpr double k = 4 * kSplitCrossingAngle;
    if (c * c > k * k * n2) return (c > 0) == (junction >= 0) ? 16 : 8;
  }
  GeoPoint ue{}, uf{};
  if (!NormalizeVector(te, &ue) || !NormalizeVector(tf, &uf)) return 1;
  const double cr = CrossProduct(ue, uf);
  if (std::fabs(cr) > kSplitCrossingAngle) return (cr > 0) == (junction >= 0) ? 16 : 8;
  return 1;
}

// Sine of the turn below which a concave junction counts as flat (1 degree).
constexpr double kFlatJunctionTurn = 0.0174524064372835;

// True when the two edges cross at the hit at less than kFlatJunctionTurn.
bool IsFlatCrossing(const GeoEdge* e, const GeoEdge* f, const GeoHit& h) {
  GeoPoint te{}, tf{}, ue{}, uf{};
  if (!TangentAt(e, GeoParam{h.first.t, h.first.span, 0}, &te) || !TangentAt(f, GeoParam{h.second.t, h.second.span, 0}, &tf))
    return false;
  // Far from the threshold the raw cross product decides (as in
  // CrossingSide); only near it are the unit vectors worked out.
  const double le = std::fabs(te.x) + std::fabs(te.y), lf = std::fabs(tf.x) + std::fabs(tf.y);
  if (le > GeoEps && lf > GeoEps && le < 1e60 && lf < 1e60 && le > 1e-60 && lf > 1e-60) {
    const double c = te.x * tf.y - te.y * tf.x;
    const double n2 = (te.x * te.x + te.y * te.y) * (tf.x * tf.x + tf.y * tf.y);
    constexpr double above = kFlatJunctionTurn * (1 + 1e-9), below = kFlatJunctionTurn * (1 - 1e-9);
    if (c * c > above * above * n2) return false;
    if (c * c < below * below * n2) return true;
  }
  if (!NormalizeVector(te, &ue) || !NormalizeVector(tf, &uf)) return false;
  return std::fabs(CrossProduct(ue, uf)) < kFlatJunctionTurn;
}

}  // namespace

void IntersectEdgePairInto(GeoEdge* e, GeoEdge* f, int junction, GeoList* hits) {
  PairInto(e, f, junction, hits, nullptr, 0, 0);
}

namespace {

// store: the points go there (e of run eRun, f of run fRun), else to the lists.
// jointTested: the caller knows the two do not only share their joint.
void PairInto(GeoEdge* e, GeoEdge* f, int junction, GeoList* hits, RunSplitPoints* store, int eRun, int fRun,
              bool jointTested) {
  if (!jointTested && e != f && OnlyShareTheirJoint(e, f)) return;
  // Where the two lie in their contours, asked again and again below.
  const bool eFirst = IsFirstEdge(e), eLast = IsLastEdge(e), fFirst = IsFirstEdge(f), fLast = IsLastEdge(f);
  bool concaveNext = junction > 0 && (junction & 1) && eLast && fFirst && e->joint == kJointConcave;
  bool concaveBack = junction > 0 && (junction & 2) && eFirst && fLast && f->joint == kJointConcave;
  bool concave = concaveNext || concaveBack;
  // Lines and arcs are mostly answered on the stack; the rest go through the
  // caller's scratch list.
  GeoHit simple[4];
  int n = 0;
  bool inList = true;
  // The caller's scratch list: emptied (and its hits freed) on every return.
  struct Emptied {
    GeoList* list;
    ~Emptied() {
      if (!list->head) return;
      // Every solver makes its hits as blocks of this size.
      for (GeoNode* node = list->head; node; node = node->next) FreeSizedBlock(node->data, sizeof(GeoHit));
      ClearGeoList(list);
    }
  } emptied{hits};
  const GeoCurve* c1 = e->curve;
  const GeoCurve* c2 = f->curve;
  if (c1 == c2) {
    n = IntersectForSplit(c1, c2, concave, hits);
  } else if (BoxesOverlapTol(c1->bounds, c2->bounds, GeoAbsTol)) {
    n = IntersectSimpleCurvesInto(c1, c2, simple, hits, &inList);
    if (n == kHitsUnsettled) {
      n = IntersectCurves(c1, c2, hits);
      inList = true;
    }
    if (n == 0 && concave && c1->kind == GeoKindLine && c2->kind == GeoKindLine) {
      n = ForcedLineCrossing(c1, c2, hits);
      inList = true;
    }
  }
  if (n <= 0) return;
  const double u = GeoMax(50 * GeoEps, 10 * GeoAbsTol);
  // The edge ends, each worked out at its first use.
  GeoPoint ends[4]{};
  bool known[4] = {false, false, false, false};
  auto end = [&](int i) -> const GeoPoint& {
    if (!known[i]) {
      const GeoEdge* g = i < 2 ? e : f;
      const bool atEnd = i % 2 == 1;
      // The stored ends of a whole line, as GetCurvePoint gives them.
      const GeoCurve* c = g->curve;
      const double t = (atEnd == (g->sense >= 0) ? c->end : c->start).t;
      if (c->kind == GeoKindLine && c->geom && (t == 0 || t == 1)) {
        const auto* l = static_cast<const GeoLine*>(c->geom);
        ends[i] = t == 0 ? GeoPoint{l->x0, l->y0} : GeoPoint{l->x1, l->y1};
      } else if (atEnd) {
        EdgeEndPoint(g, &ends[i]);
      } else {
        EdgeStartPoint(g, &ends[i]);
      }
      known[i] = true;
    }
    return ends[i];
  };
  // One loop over either store of hits.
  GeoNode* node = inList ? hits->head : nullptr;
  for (int i = 0;; ++i) {
    const GeoHit* h;
    if (inList) {
      if (!node) break;
      h = HitOf(node);
      node = node->next;
    } else {
      if (i >= n) break;
      h = &simple[i];
    }
    const GeoPoint& p = h->point;
    if (e != f) {
      // The shared joint of consecutive edges and the touching ends of two
      // runs are piece boundaries already.
      // A touching contact is only known to about the square root of the
      // precision: near a joint of tangent edges it is that joint.
      // At a concave junction turning by a small angle the two offsets cross
      // only d times half the turn from their ends, within the end tolerance:
      // that crossing trims both stubs, which no distance test tells from the
      // offset, so only a hit at the ends themselves is the junction there.
      // Whether the junction is flat costs the tangents: it is asked only
      // of a hit within the larger of the two end tolerances of an end.
      int flatJunction = -1;
      auto flat = [&] {
        if (flatJunction < 0) flatJunction = concave && IsFlatCrossing(e, f, *h) ? 1 : 0;
        return flatJunction == 1;
      };
      auto endTol = [&] { return flat() ? kOffsetExactMeet * GeoAbsTol : u; };
      const double endTolMax = std::fmax(u, kOffsetExactMeet * GeoAbsTol);
      auto nearEnd = [&](int k) { return PointsNear(p, end(k), endTolMax) && PointsNear(p, end(k), endTol()); };
      auto jointTol = [&] {
        return flat() ? kOffsetExactMeet * GeoAbsTol
               : h->order == 1 && h->tag == 0
                   ? u
                   : std::fmax(u, std::sqrt(GeoEps) * (1 + std::fabs(p.x) + std::fabs(p.y)));
      };
      bool joint = (IsEdgeAfter(e, f) && PointsNear(p, end(1), jointTol()) && PointsNear(p, end(2), jointTol())) ||
                   (IsEdgeAfter(f, e) && PointsNear(p, end(3), jointTol()) && PointsNear(p, end(0), jointTol()));
      if (joint) continue;
      // f's ends are read only when the hit is at an end of e. Only runs
      // that follow one another (or one run) touch at their ends: runs from
      // apart on the source whose ends lie near a crossing cross there, as
      // the offsets of the two surfaces of a thin trailing edge do where
      // both cross close to their own joints.
      const bool mayTouch = junction != 0 || e->owner == f->owner;
      bool eEnd = mayTouch && ((eFirst && nearEnd(0)) || (eLast && nearEnd(1)));
      if (eEnd && ((fFirst && nearEnd(2)) || (fLast && nearEnd(3)))) continue;
    }
    GeoParam pe{h->first.t, h->first.span, 0}, pf{h->second.t, h->second.span, 0};
    int local = 1;
    // At a concave junction the type is known without the tangents.
    if (e != f && junction >= 0 && h->order == 1 && h->tag == 0 && !concave) {
      // Which side of a simple crossing is valid follows from the turn
      // between the two curves: a piece leaving to the left of the other
      // offset lies nearer to that one's source.
      GeoPoint te{}, tf{};
      if (TangentAt(e, pe, &te) && TangentAt(f, pf, &tf)) local = CrossingSide(te, tf, junction);
    }
    // At a concave junction of two runs the stubs beyond the crossing are
    // known to be invalid: after it on the earlier run, before it on the later.
    int type = e == f ? 1 : concaveNext ? 4 : concaveBack ? 16 : local;
    if (store)
      store->AddCrossing(e, eRun, pe, f, fRun, pf, type, p);
    else
      NewSplitPoint(e, pe, f, pf, type, &p);
  }
}

}  // namespace

void IntersectContourPair(GeoContour* q, GeoContour* r, int junction) {
  if (!BoxesOverlapGrown(q->bounds, r->bounds, 100 * GeoAbsTol)) return;
  const bool same = q == r;
  const double tol = kOffsetPointTol * GeoAbsTol;
  // Sweep in x: only edges whose boxes overlap in x are compared.
  struct Item {
    GeoEdge* edge;
    int side;  // 0 of q, 1 of r
  };
  std::vector<Item> items;
  for (void* d : GeoListRange(q->edges))
    if (static_cast<GeoEdge*>(d)->curve) items.push_back({static_cast<GeoEdge*>(d), 0});
  if (!same)
    for (void* d : GeoListRange(r->edges))
      if (static_cast<GeoEdge*>(d)->curve) items.push_back({static_cast<GeoEdge*>(d), 1});
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.edge->curve->bounds.xmin < b.edge->curve->bounds.xmin;
  });
  std::vector<GeoEdge*> active[2];
  for (const Item& it : items) {
    const GeoBox& b = it.edge->curve->bounds;
    const int other = same ? 0 : 1 - it.side;
    std::vector<GeoEdge*>& act = active[other];
    size_t keep = 0;
    for (size_t i = 0; i < act.size(); ++i) {
      GeoEdge* o = act[i];
      if (o->curve->bounds.xmax < b.xmin - tol) continue;  // left behind for good
      act[keep++] = o;
      if (!BoxesOverlapTol(b, o->curve->bounds, tol)) continue;
      // Pairs go in contour order (e of q, f of r; e before f on one contour).
      GeoEdge* e = it.side == 0 && !same ? it.edge : o;
      GeoEdge* f = e == it.edge ? o : it.edge;
      if (same && e->reserved > f->reserved) std::swap(e, f);
      IntersectEdgePair(e, f, junction);
    }
    act.resize(keep);
    if (same) {
      IntersectEdgePair(it.edge, it.edge, junction);
      active[0].push_back(it.edge);
    } else {
      active[it.side].push_back(it.edge);
    }
  }
}

namespace {

// The left end of an item's box and the item's place.
struct SweepKey {
  double x;
  int index;
};

// The values in the order before gives (a strict order, no two equal), in
// place; buffer is scratch. The edges of an outline mostly come in long
// stretches rising or falling in x, and the pairs of the sweep are made
// mostly in order: those stretches are found and merged instead of sorted
// afresh.
template <class T, class Before>
void SortRuns(std::vector<T>& keys, std::vector<T>& buffer, Before before) {
  static thread_local std::vector<size_t> runs;
  const size_t n = keys.size();
  // Rising stretches as they are, falling ones turned round.
  runs.clear();
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    if (j < n && before(keys[j], keys[i])) {
      while (j < n && before(keys[j], keys[j - 1])) ++j;
      std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(i), keys.begin() + static_cast<std::ptrdiff_t>(j));
    } else {
      while (j < n && !before(keys[j], keys[j - 1])) ++j;
    }
    runs.push_back(i);
    i = j;
  }
  if (runs.size() > 1 + n / 16) {
    std::sort(keys.begin(), keys.end(), before);  // no long stretches: one order whatever the sort
  } else if (runs.size() > 1) {
    buffer.resize(n);
    runs.push_back(n);
    // Neighbouring stretches merged pairwise until one is left.
    while (runs.size() > 2) {
      size_t w = 0;
      for (size_t r = 0; r + 1 < runs.size(); r += 2) {
        const size_t lo = runs[r], mid = runs[r + 1], hi = r + 2 < runs.size() ? runs[r + 2] : runs[r + 1];
        std::merge(keys.begin() + static_cast<std::ptrdiff_t>(lo), keys.begin() + static_cast<std::ptrdiff_t>(mid),
                   keys.begin() + static_cast<std::ptrdiff_t>(mid), keys.begin() + static_cast<std::ptrdiff_t>(hi),
                   buffer.begin() + static_cast<std::ptrdiff_t>(lo), before);
        runs[w++] = lo;
      }
      runs[w++] = n;
      runs.resize(w);
      keys.swap(buffer);
    }
  }
}

// The keys in order of x, equal ones in their given order: what a stable
// sort gives.
void SortByLeft(std::vector<SweepKey>& keys, std::vector<SweepKey>& buffer) {
  SortRuns(keys, buffer,
           [](const SweepKey& a, const SweepKey& b) { return a.x < b.x || (a.x == b.x && a.index < b.index); });
}

}  // namespace

namespace {

// An edge in the sweep. The box is copied in: it is read for every pair
// looked at. The number, kind and joint are read once: the pair tests ask
// for them of neighbours, mostly, and need not reach the edge.
struct SweepItem {
  GeoBox box;
  GeoEdge* edge;
  int contour;
  int number;
  int bits;  // kItemLine, kItemArc, kItemTangent, kItemJointBefore
};
// kItemJointBefore: the item before in the array is the edge before, and
// the two only share their joint.
constexpr int kItemLine = 1, kItemArc = 2, kItemTangent = 4, kItemJointBefore = 8;

// OnlyShareTheirJoint of the edges of a and b, a known to be the one before b.
[[gnu::always_inline]] inline bool ItemOnlyJointAfter(const SweepItem& a, const SweepItem& b) {
  if (!(a.bits & kItemTangent)) return false;
  return ((a.bits & kItemLine) && (b.bits & (kItemLine | kItemArc))) || ((a.bits & kItemArc) && (b.bits & kItemLine));
}

// BoxesOverlapTol, inline.
inline bool ItemBoxesOverlap(const GeoBox& a, const GeoBox& b, double tol) {
  return !(b.xmin - tol > a.xmax || a.xmin - tol > b.xmax || b.ymin - tol > a.ymax || a.ymin - tol > b.ymax);
}

// A pair the sweep asks, by the later of its two items in the sweep's order
// (left end of the box, then place); earlier is null for the item's own
// crossings, asked after its pairs.
struct SweepPair {
  const SweepItem* later;
  const SweepItem* earlier;
  // As PairInto is called.
  GeoEdge* e;
  GeoEdge* f;
  int qi, ri, junction;
};

// A stretch of consecutive items whose boxes move one way in x and one way
// in y (each end of the box), each box clear in x of the boxes three or more
// places on: within it only items one or two apart can overlap, and the
// items overlapping any box form one stretch of it.
struct SweepChain {
  int begin, end;
  int sx, sy;  // +1 rising, -1 falling
  GeoBox box;
};

// The end of the chain from s whose first two items are s and s + 1 (already
// found to move as SX and SY say); its pairs of items one and two apart are
// offered on the way, all but neighbours known to share only their joint.
template <int SX, int SY, class Offer>
size_t ChainEnd(const SweepItem* items, size_t s, size_t m, double tol, Offer& offer) {
  // Tested whole, without a branch a test.
  auto moves = [](const GeoBox& a, const GeoBox& b) __attribute__((always_inline)) {
    const bool x = SX > 0 ? (b.xmin >= a.xmin) & (b.xmax >= a.xmax) : (b.xmin <= a.xmin) & (b.xmax <= a.xmax);
    const bool y = SY > 0 ? (b.ymin >= a.ymin) & (b.ymax >= a.ymax) : (b.ymin <= a.ymin) & (b.ymax <= a.ymax);
    return x & y;
  };
  auto next = [&](size_t j) __attribute__((always_inline)) {
    if (!(items[j].bits & kItemJointBefore)) offer(items + j - 1, items + j);
  };
  next(s + 1);
  size_t j = s + 2;
  if (j >= m || !moves(items[j - 1].box, items[j].box)) return j;
  offer(items + j - 2, items + j);
  next(j);
  for (++j; j < m; ++j) {
    const GeoBox& b = items[j].box;
    const GeoBox& c = items[j - 3].box;
    const bool clear = SX > 0 ? b.xmin - tol > c.xmax : c.xmin - tol > b.xmax;
    if (!(moves(items[j - 1].box, b) & clear)) break;
    offer(items + j - 2, items + j);
    next(j);
  }
  return j;
}

// The first place in [lo, hi) where pred fails, pred holding on a prefix.
template <class Pred>
size_t PrefixEnd(size_t lo, size_t hi, Pred pred) {
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (pred(mid))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// The items of chain c whose boxes overlap r: [*lo, *hi).
void ChainStretch(const SweepItem* items, const SweepChain& c, const GeoBox& r, double tol, size_t* lo, size_t* hi) {
  size_t b = static_cast<size_t>(c.begin), e = static_cast<size_t>(c.end);
  // Each test holds on a prefix or a suffix of the chain, as its ends move.
  auto xAbove = [&](size_t i) { return !(r.xmin - tol > items[i].box.xmax); };
  auto xBelow = [&](size_t i) { return !(items[i].box.xmin - tol > r.xmax); };
  auto yAbove = [&](size_t i) { return !(r.ymin - tol > items[i].box.ymax); };
  auto yBelow = [&](size_t i) { return !(items[i].box.ymin - tol > r.ymax); };
  // keepsEnd holds on a prefix, keepsStart on a suffix.
  auto narrow = [&](auto keepsEnd, auto keepsStart) {
    e = PrefixEnd(b, e, keepsEnd);
    b = PrefixEnd(b, e, [&](size_t i) { return !keepsStart(i); });
  };
  if (c.sx > 0)
    narrow(xBelow, xAbove);
  else
    narrow(xAbove, xBelow);
  if (c.sy > 0)
    narrow(yBelow, yAbove);
  else
    narrow(yAbove, yBelow);
  *lo = b;
  *hi = e;
}

// Whether a comes before b in the sweep's order.
inline bool SweepsBefore(const SweepItem* a, const SweepItem* b) {
  return a->box.xmin < b->box.xmin || (a->box.xmin == b->box.xmin && a < b);
}

// Every pair of items whose boxes overlap within tol, found through the
// chains they lie in, offered to offer(a, b), a before b in the array, with
// more; neighbours that kItemJointBefore marks are left out. False when the
// items do not fall into few enough chains, or a box is not one: then what
// was offered is to be dropped.
template <class Offer>
bool ChainedPairs(const SweepItem* items, size_t m, double tol, Offer offer) {
  static thread_local std::vector<SweepChain> chains;
  chains.clear();
  // All pairs of chains are looked at: no more than that costs the sweep.
  const size_t most = 8 + static_cast<size_t>(std::sqrt(4.0 * static_cast<double>(m)));
  for (size_t s = 0; s < m;) {
    const GeoBox& a = items[s].box;
    // A NaN stops a chain: every box is tested here, or against the one before.
    if (!(a.xmin <= a.xmax && a.ymin <= a.ymax) || chains.size() == most) return false;
    size_t j = s + 1;
    int sx = 1, sy = 1;
    if (j < m) {
      const GeoBox& b = items[j].box;
      const bool right = b.xmin >= a.xmin && b.xmax >= a.xmax, left = b.xmin <= a.xmin && b.xmax <= a.xmax;
      const bool up = b.ymin >= a.ymin && b.ymax >= a.ymax, down = b.ymin <= a.ymin && b.ymax <= a.ymax;
      if ((right || left) && (up || down)) {
        sx = right ? 1 : -1;
        sy = up ? 1 : -1;
        j = sx > 0 ? (sy > 0 ? ChainEnd<1, 1>(items, s, m, tol, offer) : ChainEnd<1, -1>(items, s, m, tol, offer))
                   : (sy > 0 ? ChainEnd<-1, 1>(items, s, m, tol, offer) : ChainEnd<-1, -1>(items, s, m, tol, offer));
      }
    }
    // Each end of the box at one end of the chain.
    const GeoBox& z = items[j - 1].box;
    const GeoBox box{std::min(a.xmin, z.xmin), std::min(a.ymin, z.ymin), std::max(a.xmax, z.xmax),
                     std::max(a.ymax, z.ymax)};
    chains.push_back({static_cast<int>(s), static_cast<int>(j), sx, sy, box});
    s = j;
  }
  // Across two chains: the stretches of each that overlap the other's box,
  // walked together in x.
  for (size_t p = 0; p < chains.size(); ++p)
    for (size_t q = p + 1; q < chains.size(); ++q) {
      const SweepChain& a = chains[p];
      const SweepChain& b = chains[q];
      if (!ItemBoxesOverlap(a.box, b.box, tol)) continue;
      size_t a0 = 0, a1 = 0, b0 = 0, b1 = 0;
      ChainStretch(items, a, b.box, tol, &a0, &a1);
      if (a0 == a1) continue;
      ChainStretch(items, b, a.box, tol, &b0, &b1);
      if (b0 == b1) continue;
      // Each stretch in rising x.
      auto at = [&](const SweepChain& c, size_t lo, size_t hi, size_t k) {
        return c.sx > 0 ? items + lo + k : items + hi - 1 - k;
      };
      const size_t na = a1 - a0, nb = b1 - b0;
      size_t lo = 0, hi = 0;
      for (size_t k = 0; k < na; ++k) {
        const SweepItem* x = at(a, a0, a1, k);
        while (lo < nb && x->box.xmin - tol > at(b, b0, b1, lo)->box.xmax) ++lo;
        if (hi < lo) hi = lo;
        while (hi < nb && !(at(b, b0, b1, hi)->box.xmin - tol > x->box.xmax)) ++hi;
        for (size_t t = lo; t < hi; ++t) offer(x, at(b, b0, b1, t));
      }
    }
  return true;
}

// IntersectContourList; with a store (self only) the points go there, and
// false is returned before anything is done when an edge of a contour is
// owned by another.
bool SweepContours(GeoList* contours, bool self, bool closed, RunSplitPoints* store) {
  if (!contours || contours->count == 0) {
    if (store) store->Reset(0);
    return true;
  }
  // One sweep in x over the edges of all contours: only edges whose boxes
  // overlap are compared, whatever the number of contours.
  // Scratch kept with its capacity between calls (never re-entered): fresh
  // arrays of this size cost a heap consolidation or fresh pages each call.
  static thread_local std::vector<GeoContour*> list;
  list.clear();
  list.reserve(static_cast<size_t>(contours->count));
  size_t edgeCount = 0;
  for (void* d : GeoListRange(contours)) {
    auto* c = static_cast<GeoContour*>(d);
    list.push_back(c);
    if (c->edges) edgeCount += static_cast<size_t>(c->edges->count);
  }
  // One contour alone has no pairs in the region stage.
  if (!self && list.size() < 2) {
    NumberContourEdges(list[0]);
    return true;
  }
  const int last = static_cast<int>(list.size()) - 1;
  bool wrap = false;
  if (last > 0) {
    GeoPoint qs{}, re{};
    wrap = closed || (ContourStartPoint(list[0], &qs) && ContourEndPoint(list[last], &re) && PointsNear(qs, re, GeoAbsTol));
  }
  using Item = SweepItem;
  // Plain arrays that only grow: no per-item bookkeeping of a vector.
  static thread_local std::vector<Item> made;
  static thread_local std::vector<SweepKey> keys, buffer;
  static thread_local std::vector<const Item*> active;
  static thread_local std::vector<SweepPair> asked, askedBuffer;
  if (made.size() < edgeCount) {
    made.resize(edgeCount);
    active.resize(edgeCount);
  }
  Item* items = made.data();
  // The chains (below) are tried when the runs are few: they need the
  // marks of neighbours, the sweep needs its keys.
  const bool chained = store && list.size() * 4 <= edgeCount;
  if (!chained) keys.resize(edgeCount);
  // The arrays' own pointers read once: the stores below could alias them.
  SweepKey* keyAt = keys.data();
  size_t m = 0;
  // Numbered on the same walk.
  bool owned = true, others = false;
  auto gather = [&](auto marked) {
    for (size_t ci = 0; ci < list.size(); ++ci) {
      const GeoContour* contour = list[ci];
      int number = 0;
      const size_t first = m;
      for (void* d : GeoListRange(contour->edges)) {
        auto* g = static_cast<GeoEdge*>(d);
        g->reserved = number++;
        owned &= g->owner == contour;
        if (const GeoCurve* c = g->curve) {
          int bits = (c->kind == GeoKindLine ? kItemLine : c->kind == GeoKindArc ? kItemArc : 0) |
                     (g->joint == kJointTangent ? kItemTangent : 0);
          others |= !(bits & (kItemLine | kItemArc));
          if constexpr (decltype(marked)::value) {
            if (m > first) {
              const Item& p = items[m - 1];
              if (p.number == number - 2 && p.edge != g) {
                const Item here{c->bounds, g, static_cast<int>(ci), number - 1, bits};
                if (ItemOnlyJointAfter(p, here)) bits |= kItemJointBefore;
              }
            }
          } else {
            keyAt[m] = {c->bounds.xmin, static_cast<int>(m)};
          }
          items[m++] = {c->bounds, g, static_cast<int>(ci), number - 1, bits};
        }
      }
    }
  };
  if (chained)
    gather(std::true_type{});
  else
    gather(std::false_type{});
  if (store) {
    if (!owned) return false;
    store->Reset(static_cast<int>(list.size()));
  }
  // IsEdgeAfter and OnlyShareTheirJoint of the items' edges when every edge
  // is owned by the contour it is listed in: the same answers from the items.
  auto itemAfter = [&](const Item& a, const Item& b) __attribute__((always_inline)) {
    if (a.contour != b.contour) return false;
    if (b.number == a.number + 1) return true;
    const GeoContour* c = list[static_cast<size_t>(a.contour)];
    const int n = c->edges->count;
    return c->closed && n > 1 && a.number == n - 1 && b.number == 0;
  };
  auto itemsShareOnlyJoint = [&](const Item& e, const Item& f) __attribute__((always_inline)) {
    const Item* a = itemAfter(e, f) ? &e : itemAfter(f, e) ? &f : nullptr;
    return a && ItemOnlyJointAfter(*a, a == &e ? f : e);
  };
  // Of two items whose boxes overlap, o before x in the sweep: whether the
  // pair is asked, and e, f, their contours and the junction it is asked with.
  auto ask = [&](const Item* o, const Item& x, SweepPair* out) __attribute__((always_inline)) {
    int qi = o->contour, ri = x.contour;
    if (qi == ri) {
      if (!self) return false;
      // Neighbours in a row, nearly every pair found on one contour, that
      // only share their joint: told from the two items alone.
      const int step = x.number - o->number;
      if (owned && (step == 1 || step == -1) && o->edge != x.edge &&
          (step == 1 ? ItemOnlyJointAfter(*o, x) : ItemOnlyJointAfter(x, *o)))
        return false;
    }
    const Item* ie = o;
    const Item* jf = &x;
    // e on the earlier contour, or earlier on the same one.
    if (qi > ri || (qi == ri && (owned ? ie->number > jf->number : ie->edge->reserved > jf->edge->reserved))) {
      std::swap(ie, jf);
      std::swap(qi, ri);
    }
    GeoEdge* e = ie->edge;
    GeoEdge* f = jf->edge;
    // Neighbours that only share their joint are passed over without the call.
    if (e != f && (owned ? itemsShareOnlyJoint(*ie, *jf) : OnlyShareTheirJoint(e, f))) return false;
    int j = 0;
    if (self) {
      if (ri == qi + 1) j |= 1;
      if (qi == 0 && ri == last && qi != ri && wrap) j |= 2;
    } else {
      j = -1;  // the region stage
    }
    *out = {&x, o, e, f, qi, ri, j};
    return true;
  };
  const double tol = kOffsetPointTol * GeoAbsTol;
  GeoList scratch{};
  scratch.head = nullptr;
  scratch.tail = nullptr;
  scratch.count = 0;
  // The sweep's pairs without the sweep when the items fall into few chains,
  // as the edges of an outline do: put in its order and asked in it. Many
  // runs cross at many junctions, and those pairs the sweep puts in order
  // for less.
  if (chained) {
    asked.clear();
    auto offer = [&](const Item* a, const Item* b) __attribute__((always_inline)) {
      // Most are neighbours that only share their joint, and most others
      // are too far apart for the pair to find anything (two curves whose
      // boxes are apart by more than its own tolerance): both told first.
      if (a->contour == b->contour && b->number == a->number + 1 && a->edge != b->edge && ItemOnlyJointAfter(*a, *b))
        return;
      if (!ItemBoxesOverlap(a->box, b->box, GeoAbsTol) &&
          (a->edge->curve != b->edge->curve || !ItemBoxesOverlap(a->box, b->box, tol)))
        return;
      SweepPair p;
      const bool ab = SweepsBefore(a, b);
      if (ask(ab ? a : b, ab ? *b : *a, &p)) asked.push_back(p);
    };
    if (ChainedPairs(items, m, tol, offer)) {
      if (self && others)
        for (size_t i = 0; i < m; ++i)
          if (!(items[i].bits & (kItemLine | kItemArc)))
            asked.push_back({items + i, nullptr, items[i].edge, items[i].edge, items[i].contour, items[i].contour, 0});
      SortRuns(asked, askedBuffer, [](const SweepPair& a, const SweepPair& b) {
        if (a.later != b.later) return SweepsBefore(a.later, b.later);
        return a.earlier && (!b.earlier || SweepsBefore(a.earlier, b.earlier));
      });
      for (const SweepPair& p : asked) PairInto(p.e, p.f, p.junction, &scratch, store, p.qi, p.ri, p.earlier != nullptr);
      store->OrderCrossings();
      return true;
    }
  }
  // By the left ends of the boxes, ties in contour order.
  keys.resize(m);
  if (chained)
    for (size_t i = 0; i < m; ++i) keys[i] = {items[i].box.xmin, static_cast<int>(i)};
  SortByLeft(keys, buffer);
  const Item** act = active.data();
  const SweepKey* sorted = keys.data();
  size_t live = 0;
  for (size_t r = 0; r < m; ++r) {
    const Item& x = items[sorted[r].index];
    const GeoBox& bx = x.box;
    const double left = bx.xmin - tol;
    size_t keep = 0;
    for (size_t i = 0; i < live; ++i) {
      const Item* o = act[i];
      if (o->box.xmax < left) continue;  // left behind for good
      act[keep++] = o;
      // BoxesOverlapTol(bx, o->box, tol), y first: the sweep settles most of x
      // (o's box starts no later and, kept, does not end before bx less tol).
      if (o->box.ymin - tol > bx.ymax || bx.ymin - tol > o->box.ymax || o->box.xmin - tol > bx.xmax) continue;
      SweepPair a;
      if (ask(o, x, &a)) PairInto(a.e, a.f, a.junction, &scratch, store, a.qi, a.ri, true);
    }
    live = keep;
    // Lines and arcs never cross themselves.
    if (self && !(x.bits & (kItemLine | kItemArc))) PairInto(x.edge, x.edge, 0, &scratch, store, x.contour, x.contour);
    act[live++] = &x;
  }
  if (store) store->OrderCrossings();
  return true;
}

}  // namespace

void IntersectContourList(GeoList* contours, bool self, bool closed) { SweepContours(contours, self, closed, nullptr); }

bool IntersectRunList(GeoList* runs, bool closed, RunSplitPoints* store) {
  store->SetInUse(false);
  if (!SweepContours(runs, true, closed, store)) return false;
  store->SetInUse(true);
  return true;
}

void MarkDead(SplitPoint* point, bool withTwin) {
  point->flags = (point->flags | kSplitDead) & ~kSplitUnresolved;
  if (withTwin && point->twin) point->twin->flags = (point->twin->flags | kSplitDead) & ~kSplitUnresolved;
}

void PurgeDeadSplitPoints(GeoContour* contour, bool withTwins) {
  if (!contour->splitPoints) return;
  if (withTwins)
    for (void* d : GeoListRange(contour->splitPoints)) {
      auto* sp = static_cast<SplitPoint*>(d);
      if ((sp->flags & kSplitDead) && sp->twin) sp->twin->flags |= kSplitDead;
    }
  GeoNode* node = contour->splitPoints->head;
  while (node) {
    GeoNode* next = node->next;
    SplitPoint* sp = SplitPointOf(node);
    if (sp->flags & kSplitDead) {
      SplitPoint* twin = sp->twin;
      if (twin) {
        twin->twin = nullptr;
        if (withTwins && twin->edge && twin->edge->owner) {
          GeoList* other = twin->edge->owner->splitPoints;
          if (next && next->data == twin) next = next->next;
          if (other) ListRemoveData(other, twin);
          FreeScratchBlock(twin, sizeof(SplitPoint));
        }
      }
      ListUnlinkNode(contour->splitPoints, node);
      FreeScratchBlock(node, sizeof(GeoNode));
      FreeScratchBlock(sp, sizeof(SplitPoint));
    }
    node = next;
  }
}

bool SamePlace(const SplitPoint* a, const SplitPoint* b) {
  // The distance is never below either coordinate difference: most
  // neighbours are told apart without it.
  const double tol = kOffsetPointTol * GeoAbsTol;
  if (std::fabs(a->point.x - b->point.x) > tol || std::fabs(a->point.y - b->point.y) > tol) return false;
  if (PointDistance(a->point, b->point) > tol) return false;
  return a->edge == b->edge || IsEdgeAfter(a->edge, b->edge);
}

namespace {

// Of two neighbouring points in a contour's order, the one that goes as a
// duplicate of the other, or null.
SplitPoint* DuplicateToDrop(SplitPoint* r, SplitPoint* s) {
  if ((r->flags & kSplitDead) || !SamePlace(r, s)) return nullptr;
  if (s->flags & kSplitDead) return nullptr;
  const bool ur = (r->flags & kSplitUnresolved) != 0, us = (s->flags & kSplitUnresolved) != 0;
  if (!ur && !us) return nullptr;  // two resolved points both stay
  SplitPoint* drop = s;
  if (ur && !us) {
    drop = r;
  } else if (ur && us) {
    // Of two unresolved points the one at a run end goes first.
    const GeoEdge* te = r->twin ? r->twin->edge : nullptr;
    const bool rFirst = r->edge->reserved == 0;
    const bool rLast = r->edge->owner && r->edge->owner->edges && r->edge->reserved == r->edge->owner->edges->count - 1;
    const bool tFirst = te && te->reserved == 0;
    const bool tLast = te && te->owner && te->owner->edges && te->reserved == te->owner->edges->count - 1;
    if ((rFirst && tLast) || (rLast && tFirst) || (!te && (rFirst || rLast))) drop = r;
  }
  return drop;
}

}  // namespace

bool RemoveDuplicateSplitPoints(GeoContour* contour) {
  if (!contour->splitPoints) return true;
  bool dropped = false;
  for (GeoNode* n = contour->splitPoints->head; n && n->next; n = n->next) {
    SplitPoint* drop = DuplicateToDrop(SplitPointOf(n), SplitPointOf(n->next));
    if (!drop) continue;
    MarkDead(drop, false);
    dropped = true;
  }
  if (dropped) PurgeDeadSplitPoints(contour, false);
  return !dropped;
}

void FreeSplitPoints(GeoContour* contour) {
  if (!contour || !contour->splitPoints) return;
  // One walk: a twin later in this list has its link cut before its turn,
  // so it never reaches back to a freed point. Every point and node is of
  // a known size.
  GeoList* list = contour->splitPoints;
  for (GeoNode* node = list->head; node;) {
    GeoNode* next = node->next;
    auto* sp = SplitPointOf(node);
    if (sp->twin) sp->twin->twin = nullptr;
    FreeScratchBlock(sp, sizeof(SplitPoint));
    FreeScratchBlock(node, sizeof(GeoNode));
    node = next;
  }
  FreeScratchBlock(list, sizeof(GeoList));
  contour->splitPoints = nullptr;
}

void RunSplitPoints::NextChunk() {
  const std::size_t c = next_ ? chunk_ + 1 : 0;
  if (c == chunks_.size()) chunks_.push_back(std::make_unique<Chunk>());
  chunk_ = c;
  next_ = chunks_[c]->points;
  end_ = next_ + kChunk;
}

void RunSplitPoints::Reset(int runs) {
  next_ = end_ = nullptr;  // the first chunk again
  found_.clear();
  const auto n = static_cast<std::size_t>(runs > 0 ? runs : 0);
  begin_.assign(n + 1, 0);
  count_.assign(n, 0);
  inUse_ = false;
}

void RunSplitPoints::AddCrossing(GeoEdge* e, int eRun, const GeoParam& pe, GeoEdge* f, int fRun, const GeoParam& pf,
                                 int type, const GeoPoint& point) {
  if (!e || !e->owner) return;
  std::int32_t fs, ft;
  TypeFlags(type, &fs, &ft);
  SplitPoint* a = NewPoint();
  *a = SplitPoint{point, nullptr, e, pe, fs};
  found_.push_back({eRun, a});
  if (f && f->owner) {
    SplitPoint* b = NewPoint();
    *b = SplitPoint{point, a, f, pf, ft};
    a->twin = b;
    found_.push_back({fRun, b});
  }
}

[[gnu::always_inline]] inline void RunSplitPoints::Insert(int run, SplitPoint* point) {
  SplitPoint** a = Points(run);
  const int n = count_[static_cast<std::size_t>(run)];
  // InsertSplitPoint: from the back, past the points of edges two or more
  // further on without a compare; each point passed moves up one place.
  const GeoEdge* pe = point->edge;
  int i = n;
  while (i > 0) {
    SplitPoint* q = a[i - 1];
    // Points on the same edge, the most common, first.
    if (q->edge == pe ? CompareSplitPoints(point, q) != 1
                      : !LiesWellAfter(q->edge, pe) && CompareSplitPointsAcross(point, q) != 1)
      break;
    a[i] = q;
    --i;
  }
  a[i] = point;
  count_[static_cast<std::size_t>(run)] = n + 1;
}

void RunSplitPoints::OrderCrossings() {
  // Each run's stretch holds its crossings and its two markers.
  const std::size_t runs = count_.size();
  for (const Found& f : found_) ++begin_[static_cast<std::size_t>(f.run) + 1];
  for (std::size_t r = 0; r < runs; ++r) begin_[r + 1] += begin_[r] + 2;
  const auto total = static_cast<std::size_t>(begin_[runs]);
  if (slots_.size() < total) slots_.resize(total);
  // In the order they were made, as each was inserted in its list.
  for (const Found& f : found_) Insert(f.run, f.point);
}

SplitPoint* RunSplitPoints::AddMarker(int run, GeoEdge* edge, bool atStart) {
  const GeoParam p = atStart ? EdgeStartParam(edge) : EdgeEndParam(edge);
  if (!edge->owner) return nullptr;
  // Room was made for two markers a run (OrderCrossings).
  const auto r = static_cast<std::size_t>(run);
  if (count_[r] >= begin_[r + 1] - begin_[r]) return nullptr;
  std::int32_t fs, ft;
  TypeFlags(4, &fs, &ft);
  SplitPoint* m = NewPoint();
  *m = SplitPoint{GeoPoint{}, nullptr, edge, p, fs};
  EdgePointAt(edge, p, &m->point);
  Insert(run, m);
  return m;
}

bool RunSplitPoints::RemoveDuplicates(int run) {
  SplitPoint** a = Points(run);
  const int n = count_[static_cast<std::size_t>(run)];
  bool dropped = false;
  for (int i = 0; i + 1 < n; ++i) {
    SplitPoint* drop = DuplicateToDrop(a[i], a[i + 1]);
    if (!drop) continue;
    MarkDead(drop, false);
    dropped = true;
  }
  if (!dropped) return true;
  // PurgeDeadSplitPoints(run, false).
  int w = 0;
  for (int i = 0; i < n; ++i) {
    SplitPoint* sp = a[i];
    if (sp->flags & kSplitDead) {
      if (sp->twin) sp->twin->twin = nullptr;
      continue;
    }
    a[w++] = sp;
  }
  count_[static_cast<std::size_t>(run)] = w;
  return false;
}

void RunSplitPoints::Drop(int run) {
  SplitPoint** a = Points(run);
  const int n = count_[static_cast<std::size_t>(run)];
  for (int i = 0; i < n; ++i)
    if (a[i]->twin) a[i]->twin->twin = nullptr;
  count_[static_cast<std::size_t>(run)] = 0;
}
