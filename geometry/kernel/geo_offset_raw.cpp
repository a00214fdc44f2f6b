#include "geometry/kernel/geo_offset_raw.h"

#include <cmath>
#include <cstdint>

#include "geometry/kernel/geo_arc_build.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_contour_repair.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_intersect.h"
#include "geometry/kernel/geo_curve_length.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_line_arc_intersect.h"
#include "geometry/kernel/geo_line_overlap.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_offset_convexity.h"
#include "geometry/kernel/geo_offset_curve.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {

// PointDistance and MidPoint, inlined for the joints CloseOffsetGap looks at.
inline double Distance(const GeoPoint& a, const GeoPoint& b) { return GeoHypot(a.x - b.x, a.y - b.y); }
inline void Middle(const GeoPoint& a, const GeoPoint& b, GeoPoint* out) { *out = {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// GetCurveLength, a line's by the same formula in place.
inline double CurveLength(const GeoCurve* c) {
  if (const GeoLine* line = c->geom ? CurveLine(c) : nullptr)
    return GeoHypot(line->x1 - line->x0, line->y1 - line->y0) * std::fabs(c->end.t - c->start.t);
  return GetCurveLength(c);
}

// UpdateClosedFlag by way of EdgePoint.
void UpdateRunClosed(GeoContour* run) {
  run->closed = 0;
  const GeoList* edges = run->edges;
  if (!edges || edges->count <= 0) return;
  GeoPoint s{}, e{};
  if (StoredEdgePoint(EdgeOf(edges->head), false, &s) && StoredEdgePoint(EdgeOf(edges->tail), true, &e))
    run->closed = (std::fabs(s.x - e.x) <= GeoAbsTol && std::fabs(s.y - e.y) <= GeoAbsTol) ? 1 : 0;
}

GeoPoint Unit(const GeoPoint& v) {
  GeoPoint u{0, 0};
  NormalizeVector(v, &u);
  return u;
}

GeoEdge* EdgeForCurve(GeoCurvePtr curve, int sense) {
  if (!curve) return nullptr;
  GeoEdge* e = NewEdge(nullptr, curve.get(), sense);
  if (e) curve.release();
  return e;
}

GeoEdge* CapEdge(const GeoPoint& p, const GeoPoint& in, const GeoPoint& out) {
  GeoEdge* e = EdgeForCurve(NewCornerPoint(p, in, out), 1);
  if (e) {
    e->flags = kEdgeEndCap;
    e->joint = kJointTangent;
  }
  return e;
}

void AdoptEdges(GeoContour* run, GeoList* edges) {
  FreeGeoList(run->edges, FreeEdgeData);
  run->edges = edges;
  for (void* d : GeoListRange(edges)) static_cast<GeoEdge*>(d)->owner = run;
  UpdateContourBounds(run);
  UpdateClosedFlag(run);
}

// ContourInsertEdge at the end without the closed test and the box: runs
// get both once they are offset (OffsetRuns). False when memory runs out.
bool AppendRunEdge(GeoContour* run, GeoEdge* e) {
  e->owner = run;
  return ListAppend(run->edges, e);
}

// AppendRunEdge for the edge of a node of `from`: the node itself moves over.
void MoveRunEdge(GeoContour* run, GeoList* from, GeoNode* node) {
  GeoEdge* e = EdgeOf(node);
  GeoList* to = run->edges;
  e->owner = run;
  ListUnlinkNode(from, node);
  ListLinkNodeAfter(to, to->tail, node);
}

// NewContour(nullptr, an empty list), both records call-local (the runs
// are freed before the offset returns).
GeoContour* NewRun(const GeoContour* source) {
  auto* edges = static_cast<GeoList*>(AllocScratchBlock(sizeof(GeoList)));
  if (!edges) return nullptr;
  *edges = GeoList{};
  auto* run = static_cast<GeoContour*>(AllocScratchBlock(sizeof(GeoContour)));
  if (!run) {
    FreeScratchBlock(edges, sizeof(GeoList));
    return nullptr;
  }
  *run = GeoContour{};
  run->edges = edges;
  run->bounds = GeoBox{0, 0, 0, 0};
  run->origin = source->origin ? source->origin : const_cast<GeoContour*>(source);
  return run;
}

// ListAppend of a run to the list of runs, its node call-local.
bool AppendRun(GeoList* runs, GeoContour* run) {
  auto* node = static_cast<GeoNode*>(AllocScratchBlock(sizeof(GeoNode)));
  if (!node) return false;
  node->data = run;
  ListLinkNodeAfter(runs, runs->tail, node);
  return true;
}

// Replaces the edge's curve by a line (or an arc through the old middle)
// from p to q in its direction of travel.
void RebuildEdge(GeoEdge* e, const GeoPoint& p, const GeoPoint& q) {
  // A line becomes the new line in its own record: what NewLine would make.
  if (GeoLine* line = CurveLine(e->curve)) {
    *line = GeoLine{p.x, p.y, q.x, q.y};
    e->curve->start = {0, 1, 0};
    e->curve->end = {1, 2, 0};
    // UpdateCurveBounds of a line over 0 .. 1, its points at 0 and 1 by
    // the same products (which keep the sign of a zero as there).
    GeoBox& b = e->curve->bounds;
    b = GeoBox{1.0 * p.x + 0.0 * q.x, 1.0 * p.y + 0.0 * q.y, 1.0 * p.x + 0.0 * q.x, 1.0 * p.y + 0.0 * q.y};
    BoxAddPoint(&b, {0.0 * p.x + 1.0 * q.x, 0.0 * p.y + 1.0 * q.y});
    e->sense = 1;
    return;
  }
  GeoCurvePtr c;
  if (e->curve->kind == GeoKindArc) {
    GeoPoint mid{};
    GetCurveMidPoint(e->curve, &mid);
    c = NewArcThroughPoints(p, mid, q);
  }
  if (!c) c = NewLine(p, q);
  if (!c) return;
  CopyUserWord(e->curve, c.get());
  ReplaceEdgeCurve(e, c.release());
  e->sense = 1;
}

void AddCornerEdges(GeoContour* r1, const GeoCurve* arc, const OffsetOptions* o) {
  GeoPoint pts[4];
  int n = o && o->cornerStyle != kOffsetCornerRound ? ArcCornerPoints(arc, o->cornerStyle == 1 ? 3 : 4, pts) : 0;
  if (n == 0) {
    GeoCurvePtr copy = CopyCurve(arc);
    if (GeoEdge* e = EdgeForCurve(std::move(copy), 1)) ContourInsertEdge(r1, e, false);
    return;
  }
  for (int i = 0; i + 1 < n; ++i)
    if (GeoEdge* e = EdgeForCurve(NewLine(pts[i], pts[i + 1]), 1)) ContourInsertEdge(r1, e, false);
}

}  // namespace

bool AddOffsetEndCaps(double d, GeoList* edgeList, GeoList* copies) {
  if (!copies || copies->count == 0) return false;
  GeoEdge* first = EdgeOf(copies->head);
  GeoEdge* last = EdgeOf(copies->tail);
  GeoPoint p{}, t{}, q{}, u{};
  if (!EdgeStartPointAndTangent(first, &p, &t) || !EdgeEndPointAndTangent(last, &q, &u)) return false;
  t = Unit(t);
  u = Unit(u);
  GeoEdge* a = CapEdge(p, {-t.x, -t.y}, t);
  GeoEdge* b = CapEdge(q, u, {-u.x, -u.y});
  if (!a || !b || !ListAdd(copies, a, true)) {
    FreeEdge(a);
    FreeEdge(b);
    return false;
  }
  last->joint = kJointTangent;
  if (!ListAppend(copies, b)) {
    FreeEdge(b);
    return false;
  }
  OffsetDistance* item = nullptr;
  LookupOffsetDistance(edgeList, first, d, &item);
  if (item) AddOffsetDistance(a, nullptr, item->distance, edgeList);
  LookupOffsetDistance(edgeList, last, d, &item);
  if (item) AddOffsetDistance(b, nullptr, item->distance, edgeList);
  return true;
}

GeoList* CopyEdgesForOffset(const GeoContour* source, double d, const GeoList* distances, GeoList* edgeList) {
  GeoList* copies = NewGeoList().release();
  if (!copies) return nullptr;
  for (void* v : GeoListRange(source->edges)) {
    auto* e = static_cast<GeoEdge*>(v);
    GeoEdge* c = CopyEdge(e);
    if (!c || !ListAppend(copies, c)) {
      FreeEdge(c);
      FreeGeoList(copies, FreeEdgeData);
      return nullptr;
    }
    c->owner = nullptr;
    OffsetDistance* item = nullptr;
    double r = LookupOffsetDistance(distances, e, d, &item);
    if (item) AddOffsetDistance(c, nullptr, r, edgeList);
  }
  if (!source->closed && copies->count > 0 && !AddOffsetEndCaps(d, edgeList, copies)) {
    FreeGeoList(copies, FreeEdgeData);
    return nullptr;
  }
  return copies;
}

namespace {

// StoredEdgePoint of a joint's edge, a line over 0 .. 1 (nearly every one)
// read first.
[[gnu::always_inline]] inline void JointEdgePoint(const GeoEdge* e, bool atEnd, GeoPoint* p) {
  const GeoCurve* c = e->curve;
  if (c && c->kind == GeoKindLine && c->geom && c->start.t == 0 && c->end.t == 1) {
    const auto* l = static_cast<const GeoLine*>(c->geom);
    *p = (e->sense >= 0) == atEnd ? GeoPoint{l->x1, l->y1} : GeoPoint{l->x0, l->y0};
    return;
  }
  StoredEdgePoint(e, atEnd, p);
}

// Where the zero arc between prev and next stands; inline, as the copies
// make one at every convex joint.
[[gnu::always_inline]] inline GeoPoint ZeroArcCentre(const GeoEdge* prev, const GeoEdge* next) {
  GeoPoint a{}, b{}, m{};
  JointEdgePoint(prev, true, &a);
  JointEdgePoint(next, false, &b);
  MidPoint(a, b, &m);
  return m;
}

// An arc whose unit tangents at both ends lie clearly inside one quadrant
// turns less than a right angle the short way: it runs monotonic in both
// axes, its box is its ends' (SegBoundsWhole finds no extreme inside).
inline bool TurnsWithinQuadrant(const GeoPoint& u1, const GeoPoint& u2) {
  constexpr double kClear = 1e-6;
  return u1.x * u2.x > 0 && u1.y * u2.y > 0 && std::fabs(u1.x) > kClear && std::fabs(u1.y) > kClear &&
         std::fabs(u2.x) > kClear && std::fabs(u2.y) > kClear;
}

// The box of an arc's stored ends, as SegBoundsWhole begins it.
inline GeoBox EndsBox(const GeoArc& arc) {
  GeoBox b{arc.x0, arc.y0, arc.x0, arc.y0};
  BoxAddPoint(&b, {arc.x1, arc.y1});
  return b;
}

// The edge of a zero arc's curve (a corner, or its offset) between prev and next.
GeoEdge* ZeroArcEdge(GeoCurvePtr curve, const GeoEdge* prev, const GeoEdge* next) {
  GeoEdge* z = EdgeForCurve(std::move(curve), 1);
  if (!z) return nullptr;
  z->joint = kJointTangent;
  if ((prev->flags & 1) && (next->flags & 1))
    z->flags = 1;
  else if ((prev->flags & 2) || (next->flags & 2))
    z->flags = 2;
  return z;
}

}  // namespace

GeoEdge* NewZeroArcEdge(const GeoEdge* prev, const GeoEdge* next, const GeoPoint& tangentIn,
                        const GeoPoint& tangentOut) {
  return ZeroArcEdge(NewCornerPoint(ZeroArcCentre(prev, next), tangentIn, tangentOut), prev, next);
}

namespace {

// Bit of GeoContour::flags of the runs SplitCopiesIntoOffsetRuns finished
// as OffsetRuns would: OffsetRuns only clears it.
constexpr std::int32_t kRunOffsetDone = 0x40000000;

// The usual one-to-one case without a new edge and curve: a line, arc or
// zero arc offset in its own records, the edge keeping its node in the run.
bool OffsetEdgeInPlace(GeoEdge* e, double D, const OffsetOptions* o) {
  const GeoCurve* c = e->curve;
  if (!c) return false;
  const bool corner = c->kind == GeoKindCorner;
  if (corner ? o && o->cornerStyle != kOffsetCornerRound : !e->origin) return false;
  if (!OffsetSimpleCurveInPlace(e->curve, e->sense < 0 ? -D : D)) return false;
  if (corner) e->origin = nullptr;
  e->reserved = 0;
  for (int& j : e->jointData) j = 0;
  return true;
}

// The copies of SplitIntoOffsetRuns from a list made beforehand; their
// joints are classified on the copies themselves.
class ListedCopies {
 public:
  explicit ListedCopies(GeoList* copies) : copies_(copies) {}
  // The next edge's shape (null after the last) and its key in the list of
  // edge distances: the copy itself.
  const GeoEdge* Shape() const { return copies_->head ? EdgeOf(copies_->head) : nullptr; }
  const GeoEdge* Key() const { return Shape(); }
  // Moves the next copy to the end of the run.
  GeoEdge* Take(GeoContour* run, const GeoPoint*) {
    GeoEdge* e = EdgeOf(copies_->head);
    MoveRunEdge(run, copies_, copies_->head);
    return e;
  }
  GeoEdge* ZeroArc(const GeoEdge* prev, const GeoEdge* next, const GeoPoint& t1, const GeoPoint& t2) const {
    return NewZeroArcEdge(prev, next, t1, t2);
  }
  // OffsetRuns offsets the runs afterwards.
  void Joined(GeoContour*, GeoEdge*) {}
  void Finish(GeoList*) {}
  bool Abandoned() const { return false; }
  void Discard() { FreeGeoList(copies_, FreeEdgeData); }
  void Done() { DeleteGeoList(copies_); }

 private:
  GeoList* copies_;
};

// A line over 0 .. 1: every offset line the copies make, and every line a
// closed gap leaves.
inline const GeoLine* PlainLine(const GeoCurve* c) {
  return c->kind == GeoKindLine && c->geom && c->start.t == 0 && c->end.t == 1 ? static_cast<const GeoLine*>(c->geom)
                                                                                : nullptr;
}

// StoredEdgePoint of both ends of an edge.
struct EdgeEnds {
  GeoPoint start{};
  GeoPoint end{};
  bool haveStart = false;
  bool haveEnd = false;
  // The edge's line when the edge is known to be a plain line (PlainLine).
  const GeoLine* line = nullptr;
};
inline EdgeEnds EndsOf(const GeoEdge* e) {
  EdgeEnds r;
  const GeoCurve* c = e->curve;
  // Lines and arcs (zero arcs among them) over 0 .. 1: their stored ends.
  if (c && c->geom && c->start.t == 0 && c->end.t == 1) {
    GeoPoint p0{}, p1{};
    bool stored = true;
    if (c->kind == GeoKindLine) {
      const auto* l = static_cast<const GeoLine*>(c->geom);
      p0 = {l->x0, l->y0};
      p1 = {l->x1, l->y1};
    } else if (const auto* a = static_cast<const GeoArc*>(c->geom); c->kind == GeoKindArc && !a->isPoint) {
      p0 = {a->x0, a->y0};
      p1 = {a->x1, a->y1};
    } else {
      stored = false;
    }
    if (stored) {
      const bool forward = e->sense >= 0;
      r.start = forward ? p0 : p1;
      r.end = forward ? p1 : p0;
      r.haveStart = r.haveEnd = true;
      return r;
    }
  }
  r.haveStart = StoredEdgePoint(e, false, &r.start);
  r.haveEnd = StoredEdgePoint(e, true, &r.end);
  return r;
}

// OverlapLineGeoms(l1, 0, 1, l2, 0, 1) finds nothing: both lines have some
// length and no end of either falls on the other's range, by its own tests
// and formulas. The ends are read from the records instead of as points at 0
// and 1, which only changes the sign of a zero: no test here tells that.
bool EndsOffEachOther(const GeoLine& l1, const GeoLine& l2) {
  const double tol = GeoAbsTol;
  const double dx1 = l1.x1 - l1.x0, dy1 = l1.y1 - l1.y0, dx2 = l2.x1 - l2.x0, dy2 = l2.y1 - l2.y0;
  if (!(std::fabs(dx1) > tol || std::fabs(dy1) > tol) || !(std::fabs(dx2) > tol || std::fabs(dy2) > tol)) return false;
  const double n1 = dx1 * dx1 + dy1 * dy1, n2 = dx2 * dx2 + dy2 * dy2;
  // The parameter p / n off 0 .. 1 by more than GeoEps, told without the
  // division where n is a plain number (n > 0 here).
  auto off = [](double p, double n) {
    if (n < 1e300 && n > 1e-280) return !(p >= -GeoEps * n && p <= (1 + GeoEps) * n);
    const double t = p / n;
    return !(t >= 0 - GeoEps && t <= 1 + GeoEps);
  };
  return off((l1.x0 - l2.x0) * dx2 + (l1.y0 - l2.y0) * dy2, n2) &&
         off((l1.x1 - l2.x0) * dx2 + (l1.y1 - l2.y0) * dy2, n2) &&
         off((l2.x0 - l1.x0) * dx1 + (l2.y0 - l1.y0) * dy1, n1) &&
         off((l2.x1 - l1.x0) * dx1 + (l2.y1 - l1.y0) * dy1, n1);
}

// The hits IntersectSimpleCurvesInto gives two plain lines when they come
// straight from the solvers: none, a crossing inside both, or the ends of a
// common part; -1 where clipping would have to decide. The boxes it tests
// are the lines' ends up to the sign of a zero, which no test here tells
// apart, so they are taken from the ends (the copies' lines have none yet).
int PlainLineHits(const GeoCurve* a, const GeoCurve* b, const GeoLine& l1, const GeoLine& l2, GeoPoint* hits) {
  if (a == b) return -1;
  // Ends give the curves' boxes only when finite.
  const double sum = l1.x0 + l1.y0 + l1.x1 + l1.y1 + l2.x0 + l2.y0 + l2.x1 + l2.y1;
  if (!(sum - sum == 0)) return -1;
  const double tol = GeoAbsTol;
  // GeoMin and GeoMax of numbers, none a NaN here: the plain comparisons.
  auto lo = [](double u, double v) { return v < u ? v : u; };
  auto hi = [](double u, double v) { return v > u ? v : u; };
  if (lo(l2.x0, l2.x1) - tol > hi(l1.x0, l1.x1) || lo(l1.x0, l1.x1) - tol > hi(l2.x0, l2.x1) ||
      lo(l2.y0, l2.y1) - tol > hi(l1.y0, l1.y1) || lo(l1.y0, l1.y1) - tol > hi(l2.y0, l2.y1))
    return 0;
  double t1[2], t2[2];
  GeoPoint pts[2];
  int orders[2];
  std::uint8_t flag = 0;
  const int n = IntersectLineLine(l1, l2, t1, t2, pts, orders, &flag);
  if (n == 1) {
    // Kept as it is only strictly inside both ranges.
    if (!(t1[0] > a->start.t && t1[0] < a->end.t && t2[0] > b->start.t && t2[0] < b->end.t)) return -1;
    hits[0] = pts[0];
    return 1;
  }
  if (n != -1) return 0;
  if (EndsOffEachOther(l1, l2)) return 0;
  const int m = OverlapLineGeoms(l1, a->start.t, a->end.t, l2, b->start.t, b->end.t, t1, t2, pts, orders);
  // AddHitTo's merging: the second end within GeoEps of the first on both
  // lines is dropped (neither ever replaces the other).
  int count = 0;
  for (int i = 0; i < m; ++i) {
    if (count == 1 && std::fabs(t1[0] - t1[i]) <= GeoEps && std::fabs(t2[0] - t2[i]) <= GeoEps) continue;
    hits[count++] = pts[i];
  }
  return count;
}

// RebuildEdge of a plain line, but for its box: the copies' lines get
// theirs once no gap can move them (SettleBox).
void RebuildPlainLine(GeoEdge* e, const GeoPoint& p, const GeoPoint& q) {
  *static_cast<GeoLine*>(e->curve->geom) = GeoLine{p.x, p.y, q.x, q.y};
  e->curve->start = {0, 1, 0};
  e->curve->end = {1, 2, 0};
  e->sense = 1;
}

// The box of a line the copies made or rebuilt, which they leave unset while
// gaps may still move its ends; UpdateCurveBounds gives the bits RebuildEdge
// would. Other kinds have theirs.
// A plain line (nearly all here) inline, without the dispatch, by the same
// points; other lines out of the way.
[[gnu::noinline]] void SettleOtherLineBox(GeoCurve* c) { UpdateCurveBounds(c); }
// The box of a plain line, its points at 0 and 1.
[[gnu::always_inline]] inline void SettlePlainLineBox(GeoCurve* c, const GeoLine& l) {
  BoxFromPoint(&c->bounds, LinePointAt(l, 0.0));
  BoxAddPoint(&c->bounds, LinePointAt(l, 1.0));
}
[[gnu::always_inline]] inline void SettleBox(GeoEdge* e) {
  GeoCurve* c = e->curve;
  if (!c || c->kind != GeoKindLine) return;
  if (const GeoLine* l = PlainLine(c)) {
    SettlePlainLineBox(c, *l);
    return;
  }
  SettleOtherLineBox(c);
}
// SettleBox of e, its line when given known to be a plain line.
[[gnu::always_inline]] inline void SettleBox(GeoEdge* e, const GeoLine* line) {
  if (line)
    SettlePlainLineBox(e->curve, *line);
  else
    SettleBox(e);
}

// The point where a gap's two offsets are cut, from their n hits h0 .. h1
// (mid when none): false when the hits lie t or more apart or from mid, and
// the gap is left as it is.
inline bool GapCutPoint(int n, const GeoPoint& h0, const GeoPoint& h1, const GeoPoint& mid, double t, GeoPoint* Q) {
  *Q = mid;
  if (n == 1) {
    *Q = h0;
    return Distance(*Q, mid) < t;
  }
  if (n == 2) {
    if (Distance(h0, h1) >= t) return false;
    Middle(h0, h1, Q);
    return Distance(*Q, mid) < t;
  }
  return true;
}

// The two offsets meet at Q, unless one is over ten times the other's
// length: that one alone is then rebuilt to the other's end at the joint.
// La and Lb may be the squared lengths, with a factor of 100.
template <class Rebuild>
void MeetAtCut(GeoEdge* A, GeoEdge* B, double La, double Lb, const GeoPoint& as, const GeoPoint& ae, const GeoPoint& bs,
               const GeoPoint& be, const GeoPoint& Q, Rebuild rebuild, double factor = 10) {
  if (Lb * factor < La) {
    rebuild(A, as, bs);
  } else if (Lb > factor * La) {
    rebuild(B, ae, be);
  } else {
    rebuild(A, as, Q);
    rebuild(B, Q, be);
  }
}

// CloseOffsetGap(A, B, g) of two plain lines, from the ends ae and bs at the
// joint, past its test of their distance: false, nothing changed, when the
// general way has to decide. aLine and bLine, when given, are A's and B's
// lines, known to be plain.
[[gnu::noinline]] bool ClosePlainLineGap(GeoEdge* A, const GeoLine* aLine, GeoEdge* B, const GeoLine* bLine,
                                         const GeoPoint& ae, const GeoPoint& bs, double g) {
  const GeoLine* l1 = aLine ? aLine : PlainLine(A->curve);
  const GeoLine* l2 = !l1 ? nullptr : bLine ? bLine : PlainLine(B->curve);
  if (!l2) return false;
  const double t = 1.1 * g;
  GeoPoint h[2];
  const int n = PlainLineHits(A->curve, B->curve, *l1, *l2, h);
  if (n < 0) return false;
  GeoPoint mid{};
  Middle(ae, bs, &mid);
  GeoPoint Q{};
  if (!GapCutPoint(n, h[0], h[n == 2 ? 1 : 0], mid, t, &Q)) return true;
  const GeoPoint as = A->sense >= 0 ? GeoPoint{l1->x0, l1->y0} : GeoPoint{l1->x1, l1->y1};
  const GeoPoint be = B->sense >= 0 ? GeoPoint{l2->x1, l2->y1} : GeoPoint{l2->x0, l2->y0};
  // The lengths compared by their squares, where those are plain numbers.
  const double ax = l1->x1 - l1->x0, ay = l1->y1 - l1->y0, bx = l2->x1 - l2->x0, by = l2->y1 - l2->y0;
  const double La2 = ax * ax + ay * ay, Lb2 = bx * bx + by * by;
  if (La2 < 1e300 && La2 > 1e-280 && Lb2 < 1e300 && Lb2 > 1e-280)
    MeetAtCut(A, B, La2, Lb2, as, ae, bs, be, Q, RebuildPlainLine, 100);
  else
    MeetAtCut(A, B, GeoHypot(ax, ay), GeoHypot(bx, by), as, ae, bs, be, Q, RebuildPlainLine);
  return true;
}

// CloseOffsetGap of A and B, A ending at ae and B starting at bs (either
// unknown when its flag is false). A joint that meets to rounding is left at
// once, a cut of plain lines is made here. True when the general way ran:
// then either edge may have been replaced.
// aLine and bLine as ClosePlainLineGap takes them.
bool CloseGapAt(GeoEdge* A, const GeoLine* aLine, const GeoPoint& ae, bool haveEnd, GeoEdge* B, const GeoLine* bLine,
                const GeoPoint& bs, bool haveStart, double g) {
  if (!haveEnd || !haveStart) return false;
  if (std::fabs(ae.x - bs.x) + std::fabs(ae.y - bs.y) <= 0.5e-6) return false;
  // Too wide or too narrow a gap is left, by any pair: told by the squares
  // (the gap is wider than 0.5e-6, its square no underflow).
  const double gx = ae.x - bs.x, gy = ae.y - bs.y, G2 = gx * gx + gy * gy;
  if (G2 >= (1.1 * g) * (1.1 * g) || G2 <= 1e-12) return false;
  if (ClosePlainLineGap(A, aLine, B, bLine, ae, bs, g)) return false;
  // The general way reads the boxes.
  SettleBox(A);
  SettleBox(B);
  CloseOffsetGap(A, B, g);
  return true;
}

// UpdateRunClosed from the ends a run had before its gaps were closed.
void SetRunClosed(GeoContour* run, const GeoPoint& s, bool haveStart, const GeoPoint& e, bool haveEnd) {
  run->closed =
      haveStart && haveEnd && std::fabs(s.x - e.x) <= GeoAbsTol && std::fabs(s.y - e.y) <= GeoAbsTol ? 1 : 0;
}

// The copies of a source's edges (and of an open one's end caps), each made
// as the runs reach it: the records of an edge and of the zero arc before it
// then lie together in the order every later walk takes them. Everything OffsetRuns would do is done
// on the way, while the records are at hand: each edge is offset as it is
// copied (zero arcs are made as their offsets), the gap before it closed as
// it joins its run, a finished run gets its box and closed flag, in the
// order OffsetRuns and CloseOffsetGaps take them. The joints are classified
// on the source edges, which have the shape the copies had. An edge
// OffsetRuns would not offset in place one to one abandons the whole
// (Abandoned()): the caller starts again the plain way.
class EdgeCopies {
 public:
  EdgeCopies(const GeoContour* source, double D, const OffsetOptions* o)
      : node_(source->edges ? source->edges->head : nullptr), D_(D), g_(D * kJointTangentAngle), o_(o) {
    if (source->closed || !node_) return;
    startTaken_ = endTaken_ = false;
    if (!MakeEndCaps(source)) abandoned_ = true;
  }
  ~EdgeCopies() {
    FreeEdge(startCap_);
    FreeEdge(endCap_);
  }
  EdgeCopies(const EdgeCopies&) = delete;
  EdgeCopies& operator=(const EdgeCopies&) = delete;
  const GeoEdge* Shape() const {
    if (!startTaken_) return startCap_;
    if (node_) return EdgeOf(node_);
    return endTaken_ ? nullptr : endCap_;
  }
  // No list of edge distances here.
  const GeoEdge* Key() const { return nullptr; }
  // The copy of the next source edge at the end of the run; unit, when
  // given, is the unit tangent of the source edge, a line, as the joint
  // before it was classified with: OffsetLineGeom would work out the same.
  // An open source's end caps are copied as its edges are.
  GeoEdge* Take(GeoContour* run, const GeoPoint* unit) {
    const GeoEdge* source = nullptr;
    if (!startTaken_) {
      source = startCap_;
      startTaken_ = true;
    } else if (node_) {
      source = EdgeOf(node_);
      node_ = node_->next;
    } else {
      source = endCap_;
      endTaken_ = true;
    }
    const GeoLine* sourceLine = source->curve && source->curve->geom ? CurveLine(source->curve) : nullptr;
    // The unit of a line of some length: none of zero or NaN. Then the
    // offset line is made at once, as CopyEdge and the offset in place
    // would leave it.
    if (unit && sourceLine && std::fabs(unit->x) + std::fabs(unit->y) > 0.5) {
      EdgeEnds ends;
      GeoEdge* e = OffsetLineEdge(source, *sourceLine, *unit, &ends);
      if (!e || !AppendRunEdge(run, e)) {
        FreeEdge(e);
        return nullptr;
      }
      // Handed on in place: a copy of the record through a choice makes the
      // compiler store its flags in two halves and read them back as one.
      if (!ends.haveStart) ends = EndsOf(e);
      JoinedAt(run, e, ends);
      return e;
    }
    GeoEdge* e = CopyEdge(source);
    if (!e) return nullptr;
    e->owner = nullptr;
    if (!OffsetEdgeInPlace(e, D_, o_)) {
      FreeEdge(e);
      abandoned_ = true;
      return nullptr;
    }
    if (!AppendRunEdge(run, e)) {
      FreeEdge(e);
      return nullptr;
    }
    Joined(run, e);
    return e;
  }
  // The zero arc made as its offset (the arc in the curve's own block):
  // OffsetCornerGeom of the corner at its centre.
  GeoEdge* ZeroArc(const GeoEdge* prev, const GeoEdge* next, const GeoPoint& t1, const GeoPoint& t2) {
    const GeoPoint m = ZeroArcCentre(prev, next);
    GeoPoint u1, u2;
    if ((o_ && o_->cornerStyle != kOffsetCornerRound) || std::fabs(D_) <= GeoAbsTol || !CornerTangentUnit(t1, &u1) ||
        !CornerTangentUnit(t2, &u2)) {
      abandoned_ = true;
      return nullptr;
    }
    GeoArc arc{};
    ArcFromCentreAndUnits(m, D_, u1, u2, &arc);
    GeoCurvePtr c = NewCurveWithOwnGeom(GeoKindArc);
    if (!c) return nullptr;
    *CurveArc(c.get()) = arc;
    c->start = {0, 0, 0};
    c->end = {1, 0, 0};
    // Its ends as EndsOf reads them, for Joined.
    zeroEnds_ = EdgeEnds{};
    if (!arc.isPoint) zeroEnds_ = EdgeEnds{{arc.x0, arc.y0}, {arc.x1, arc.y1}, true, true};
    // UpdateCurveBounds of an arc over 0 .. 1, without the dispatch; its
    // ends when it turns within one quadrant of directions.
    if (TurnsWithinQuadrant(u1, u2))
      c->bounds = EndsBox(arc);
    else
      SegBoundsWhole(arc, &c->bounds);
    GeoEdge* z = ZeroArcEdge(std::move(c), prev, next);
    zeroEdge_ = z;
    return z;
  }
  // An edge, offset, has joined the end of run: the gap before it is closed
  // (in a new run, the run before is finished first).
  void Joined(GeoContour* run, GeoEdge* e) {
    const bool zero = e == zeroEdge_ && zeroEnds_.haveStart;
    zeroEdge_ = nullptr;
    if (zero) return JoinedAt(run, e, zeroEnds_);
    JoinedAt(run, e, EndsOf(e));
  }
  // Joined of an edge whose ends are known.
  [[gnu::always_inline]] void JoinedAt(GeoContour* run, GeoEdge* e, const EdgeEnds& ends) {
    if (run == run_) {
      const GeoLine* lastLine = lastLine_;
      const bool general = CloseGapTo(e, ends);
      if (last_ != head_) {
        SettleBox(last_, general ? nullptr : lastLine);
        box_.Add(last_);
      }
      last_ = e;
      return;
    }
    if (run_) {
      SetRunClosed(run_, start_, haveStart_, lastEnd_, haveLastEnd_);
      CloseGapTo(e, ends);
      FinishBox(run_, last_);
    } else {
      lastEnd_ = ends.end;
      haveLastEnd_ = ends.haveEnd;
      lastLine_ = ends.line;
    }
    run_ = run;
    head_ = last_ = e;
    // Its start as it is before any gap is closed, for its closed flag.
    start_ = ends.start;
    haveStart_ = ends.haveStart;
    box_ = ContourBox{};
  }
  // After the last edge: the closing gap, and the last run finished. Every
  // run is marked for OffsetRuns.
  void Finish(GeoList* runs) {
    if (!run_) return;
    GeoContour* first = ContourOf(runs->head);
    SetRunClosed(run_, start_, haveStart_, lastEnd_, haveLastEnd_);
    if (first != run_ || run_->edges->count > 1) {
      GeoEdge* head = EdgeOf(first->edges->head);
      GeoPoint bs{};
      const bool haveStart = StoredEdgePoint(head, false, &bs);
      CloseGapAt(last_, lastLine_, lastEnd_, haveLastEnd_, head, nullptr, bs, haveStart, g_);
      // The first run has its box; its first edge may have moved since.
      if (first != run_) SettleBox(head);
    }
    FinishBox(run_, last_);
    for (void* v : GeoListRange(runs)) static_cast<GeoContour*>(v)->flags |= kRunOffsetDone;
  }
  void Discard() {}
  void Done() {}
  bool Abandoned() const { return abandoned_; }

 private:
  // The end caps AddOffsetEndCaps puts before the first and after the last
  // copy, made from the source edges, which have the copies' shape.
  bool MakeEndCaps(const GeoContour* source) {
    const GeoEdge* first = EdgeOf(source->edges->head);
    const GeoEdge* last = EdgeOf(source->edges->tail);
    GeoPoint p{}, t{}, q{}, u{};
    if (!EdgeStartPointAndTangent(first, &p, &t) || !EdgeEndPointAndTangent(last, &q, &u)) return false;
    t = Unit(t);
    u = Unit(u);
    startCap_ = CapEdge(p, {-t.x, -t.y}, t);
    endCap_ = CapEdge(q, u, {-u.x, -u.y});
    return startCap_ && endCap_;
  }

  // CopyEdge of a source line with the copy offset along unit; its box is
  // left to SettleBox.
  // Its ends go to *ends as EndsOf would read them, when it runs over 0 .. 1
  // (haveStart false otherwise).
  GeoEdge* OffsetLineEdge(const GeoEdge* source, const GeoLine& line, const GeoPoint& unit, EdgeEnds* ends) const {
    const GeoCurve* sc = source->curve;
    GeoCurvePtr c = NewCurveWithOwnGeom(GeoKindLine);
    if (!c) return nullptr;
    const bool back = source->sense < 0;
    GeoLine offset;
    OffsetLineGeomAlong(line, back ? GeoPoint{-unit.x, -unit.y} : unit, back ? -D_ : D_, &offset);
    *CurveLine(c.get()) = offset;
    if (sc->start.t == 0 && sc->end.t == 1) {
      const GeoPoint p0{offset.x0, offset.y0}, p1{offset.x1, offset.y1};
      *ends = EdgeEnds{back ? p1 : p0, back ? p0 : p1, true, true, CurveLine(c.get())};
    }
    c->start = GeoParam{sc->start.t, sc->start.span, 0};
    c->end = GeoParam{sc->end.t, sc->end.span, 0};
    c->user = sc->user;
    GeoEdge* e = NewEdge(nullptr, c.get(), source->sense);
    if (!e) return nullptr;
    c.release();
    e->origin = source->origin ? source->origin : const_cast<GeoEdge*>(source);
    e->flags = source->flags;
    e->joint = source->joint;
    return e;
  }

  // The gap from the last edge to e, which starts and ends at ends, closed;
  // e is the last edge's successor, its end the one it keeps.
  // Both stay plain lines where they were when the gap is closed here; the
  // general way (true) may replace either curve.
  bool CloseGapTo(GeoEdge* e, const EdgeEnds& ends) {
    if (CloseGapAt(last_, lastLine_, lastEnd_, haveLastEnd_, e, ends.line, ends.start, ends.haveStart, g_)) {
      haveLastEnd_ = StoredEdgePoint(e, true, &lastEnd_);
      lastLine_ = nullptr;
      return true;
    }
    lastEnd_ = ends.end;
    haveLastEnd_ = ends.haveEnd;
    lastLine_ = ends.line;
    return false;
  }

  // CloseOffsetGaps' box of a run once its last gap is closed.
  void FinishBox(GeoContour* run, GeoEdge* tail) {
    GeoEdge* head = EdgeOf(run->edges->head);
    if (tail != head) {
      SettleBox(tail);
      box_.Add(tail);
    }
    SettleBox(head);
    box_.SetOn(run, head);
  }

  const GeoNode* node_;
  // An open source's end caps, the shapes their copies are made from.
  GeoEdge* startCap_ = nullptr;
  GeoEdge* endCap_ = nullptr;
  bool startTaken_ = true;
  bool endTaken_ = true;
  double D_;
  double g_;
  const OffsetOptions* o_;
  bool abandoned_ = false;
  // The zero arc made last, and its ends.
  const GeoEdge* zeroEdge_ = nullptr;
  EdgeEnds zeroEnds_;
  // The run being filled: its first and last edge, the box of the edges
  // after its first whose gaps are closed, its start as it began, the last
  // edge's end.
  GeoContour* run_ = nullptr;
  GeoEdge* head_ = nullptr;
  GeoEdge* last_ = nullptr;
  ContourBox box_;
  GeoPoint start_{};
  bool haveStart_ = false;
  GeoPoint lastEnd_{};
  bool haveLastEnd_ = false;
  // The last edge's line, when known to be a plain line.
  const GeoLine* lastLine_ = nullptr;
};

// JointConvexityOf(a, b, &unitA, t1, t2) for a line b after an edge a of
// known unit end tangent, neither a corner, where the tangents' turn alone
// decides (nearly every joint): inline, by the same steps. False where the
// curvatures must decide; nothing is set then.
[[gnu::always_inline]] inline bool LineJointConvexity(const GeoEdge* b, const GeoPoint& unitA, GeoPoint* t1,
                                                      GeoPoint* t2, int* joint) {
  const GeoLine* line = CurveLine(b->curve);
  if (!line) return false;
  GeoPoint t{line->x1 - line->x0, line->y1 - line->y0};
  if (b->sense < 0) t = {-t.x, -t.y};
  GeoPoint u{0, 0};
  OffsetUnit(t.x, t.y, &u);
  const double s = CrossProduct(unitA, u), c = DotProduct(unitA, u);
  const double th = kJointTangentAngle;
  if (s > th)
    *joint = kJointConvex;
  else if (s < -th)
    *joint = kJointConcave;
  else if (std::fabs(s) == th || c >= 0)
    *joint = kJointTangent;
  else
    return false;
  *t1 = unitA;
  *t2 = u;
  return true;
}

// Runs without their closed flags and boxes, unless the copies finish them.
template <typename Copies>
GeoList* SplitRuns(const GeoContour* source, Copies& copies, double d, GeoList* edgeList, GeoList* runList) {
  OffsetRunsPtr runs(NewGeoList().release());
  if (!runs) {
    copies.Discard();
    return nullptr;
  }
  GeoContour* run = nullptr;
  GeoEdge* prev = nullptr;
  // The edges whose shape the joints are classified on, of prev and of the
  // first edge.
  const GeoEdge* prevShape = nullptr;
  GeoEdge* first = nullptr;
  const GeoEdge* firstShape = nullptr;
  double dPrev = d;
  // Without a list the distances compared are d and d: the same unless d is
  // no number.
  const bool sameWithoutList = std::fabs(d - d) <= GeoAbsTol;
  auto startRun = [&](double dist) {
    run = NewRun(source);
    if (!run || !AppendRun(runs.get(), run)) {
      FreeContour(run);
      run = nullptr;
      return false;
    }
    if (std::fabs(d - dist) > GeoAbsTol) AddOffsetDistance(run, nullptr, dist, runList);
    return true;
  };
  // A line's unit tangent at its start is the one at its end: the next joint
  // takes it over.
  GeoPoint prevUnit{};
  bool prevUnitKnown = false;
  while (const GeoEdge* shape = copies.Shape()) {
    // Without a list every edge takes d.
    double dE = edgeList ? LookupOffsetDistance(edgeList, copies.Key(), d, nullptr) : d;
    bool known = false;
    if (!prev) {
      if (!startRun(dE)) {
        copies.Discard();
        return nullptr;
      }
    } else {
      bool same = edgeList ? std::fabs(dPrev - dE) <= GeoAbsTol : sameWithoutList;
      GeoPoint t1{}, t2{};
      const bool corner = (shape->curve && shape->curve->kind == GeoKindCorner) ||
                          (prevShape->curve && prevShape->curve->kind == GeoKindCorner);
      if (GeoConvexityDumpStream) DumpJointConvexity(prevShape, shape);
      int joint = kJointTangent;
      if (corner || !prevUnitKnown || !LineJointConvexity(shape, prevUnit, &t1, &t2, &joint))
        joint = JointConvexityOf(prevShape, shape, prevUnitKnown ? &prevUnit : nullptr, &t1, &t2);
      prev->joint = joint;
      if (!corner && shape->curve && shape->curve->kind == GeoKindLine) {
        prevUnit = t2;
        known = true;
      }
      if (joint == kJointConvex && same) {
        GeoEdge* z = copies.ZeroArc(prevShape, shape, t1, t2);
        if (!z || !AppendRunEdge(run, z)) {
          FreeEdge(z);
          copies.Discard();
          return nullptr;
        }
        copies.Joined(run, z);
        prev->joint = kJointTangent;
      } else if (joint == kJointConcave || !same) {
        if (!startRun(dE)) {
          copies.Discard();
          return nullptr;
        }
      }
    }
    GeoEdge* e = copies.Take(run, known ? &prevUnit : nullptr);
    if (!e) {
      copies.Discard();
      return nullptr;
    }
    if (!prev) {
      first = e;
      firstShape = shape;
    }
    prev = e;
    prevShape = shape;
    dPrev = dE;
    prevUnitKnown = known;
  }
  copies.Done();
  if (source->closed && runs->count > 0) {
    GeoEdge* last = LastEdge(ContourOf(runs->tail));
    GeoEdge* head = FirstEdge(ContourOf(runs->head));
    if (last && head) {
      const GeoEdge* lastShape = last == prev ? prevShape : last;
      const GeoEdge* headShape = head == first ? firstShape : head;
      double dF = LookupOffsetDistance(edgeList, head, d, nullptr);
      double dL = LookupOffsetDistance(edgeList, last, d, nullptr);
      GeoPoint t1{}, t2{};
      if (GeoConvexityDumpStream) DumpJointConvexity(lastShape, headShape);
      int joint = JointConvexityOf(lastShape, headShape, prevUnitKnown && last == prev ? &prevUnit : nullptr, &t1, &t2);
      last->joint = joint;
      if (joint == kJointConvex && std::fabs(dF - dL) <= GeoAbsTol) {
        if (GeoEdge* z = copies.ZeroArc(lastShape, headShape, t1, t2)) {
          if (AppendRunEdge(ContourOf(runs->tail), z)) {
            copies.Joined(ContourOf(runs->tail), z);
            last->joint = kJointTangent;
          } else {
            FreeEdge(z);
          }
        }
      }
    }
  }
  if (copies.Abandoned()) return nullptr;
  copies.Finish(runs.get());
  return runs.release();
}

}  // namespace

GeoList* SplitIntoOffsetRuns(const GeoContour* source, GeoList* copies, double d, GeoList* edgeList,
                             GeoList* runList) {
  if (!copies) return nullptr;
  ListedCopies list(copies);
  return SplitRuns(source, list, d, edgeList, runList);
}

GeoList* SplitCopiesIntoOffsetRuns(const GeoContour* source, double d, const OffsetOptions* options,
                                   GeoList* runList) {
  if (!options || options->cornerStyle == kOffsetCornerRound) {
    EdgeCopies copies(source, d, options);
    if (!copies.Abandoned())
      if (GeoList* runs = SplitRuns(source, copies, d, nullptr, runList)) return runs;
    if (!copies.Abandoned()) return nullptr;
  }
  // Edges OffsetRuns settles its own way (other corners, arcs that vanish,
  // other kinds): the plain way.
  GeoList* copies = CopyEdgesForOffset(source, d, nullptr, nullptr);
  if (!copies) return nullptr;
  return SplitIntoOffsetRuns(source, copies, d, nullptr, runList);
}

void FreeOffsetRuns(GeoList* runs) {
  if (!runs) return;
  for (GeoNode* node = runs->head; node;) {
    GeoNode* next = node->next;
    auto* run = static_cast<GeoContour*>(node->data);
    if (GeoList* edges = run->edges) {
      for (GeoNode* n = edges->head; n;) {
        GeoNode* after = n->next;
        FreeEdge(EdgeOf(n));
        FreeSizedBlock(n, sizeof(GeoNode));
        n = after;
      }
      FreeScratchBlock(edges, sizeof(GeoList));
    }
    FreeGeoList(run->splitPoints, FreeBlock);
    FreeScratchBlock(run, sizeof(GeoContour));
    FreeScratchBlock(node, sizeof(GeoNode));
    node = next;
  }
  FreeSizedBlock(runs, sizeof(GeoList));
}

int ArcCornerPoints(const GeoCurve* curve, int n, GeoPoint* out) {
  const GeoArc* arc = CurveArc(curve);
  if (!arc) return 0;
  GeoPoint S{arc->x0, arc->y0}, E{arc->x1, arc->y1};
  double dx = E.x - S.x, dy = E.y - S.y, b = arc->bulge;
  if (n == 3 && std::fabs(b) >= 1 - GeoEps) n = 4;
  if (n == 3) {
    double f = b / (1 - b * b);
    out[0] = S;
    out[1] = {(S.x + E.x) / 2 + f * dy, (S.y + E.y) / 2 - f * dx};
    out[2] = E;
    return 3;
  }
  double k = (1 - b * b) / 4, h = b / 2;
  out[0] = S;
  out[1] = {S.x + h * dy + k * dx, S.y - h * dx + k * dy};
  out[2] = {E.x + h * dy - k * dx, E.y - h * dx - k * dy};
  out[3] = E;
  return 4;
}

int ApplyCornerStyle(const GeoCurve* source, const OffsetOptions* o, int count, GeoList* curves) {
  if (count == 0 || source->kind != GeoKindCorner || !o || o->cornerStyle == kOffsetCornerRound) return count;
  auto* arc = static_cast<GeoCurve*>(ListLastData(curves));
  GeoPoint pts[4];
  int n = ArcCornerPoints(arc, o->cornerStyle == 1 ? 3 : 4, pts);
  if (n == 0) return count;
  ListRemoveTail(curves);
  for (int i = 0; i + 1 < n; ++i) {
    GeoCurvePtr line = NewLine(pts[i], pts[i + 1]);
    if (!line) break;
    CopyUserWord(arc, line.get());
    if (ListAppend(curves, line.get())) line.release();
  }
  FreeCurve(arc);
  return 1;
}

namespace {

// OffsetEdge with the caller's empty curve list, left empty on every return.
bool OffsetEdgeWith(const GeoEdge* e, double D, const OffsetOptions* o, GeoList* out, GeoList* tmp) {
  double x = e->sense < 0 ? -D : D;
  int count = OffsetCurve(e->curve, x, tmp);
  count = ApplyCornerStyle(e->curve, o, count, tmp);
  GeoEdge* lastNew = nullptr;
  while (tmp->count > 0) {
    auto* c = static_cast<GeoCurve*>(ListFirstData(tmp));
    ListRemoveHead(tmp);
    GeoEdge* ne = NewEdge(nullptr, c, e->sense);
    if (!ne || !ListAppend(out, ne)) {
      if (ne) FreeEdge(ne);
      else FreeCurve(c);
      ListForEach(tmp, FreeCurveData);
      ClearGeoList(tmp);
      return false;
    }
    ne->flags = e->flags;
    ne->origin = e->origin ? e->origin : const_cast<GeoEdge*>(e);
    if (e->curve->kind == GeoKindCorner) ne->origin = nullptr;
    lastNew = ne;
  }
  if (count != 1) return false;
  if (lastNew) lastNew->joint = e->joint;
  return true;
}

}  // namespace

bool OffsetEdge(const GeoEdge* e, double D, const OffsetOptions* o, GeoList* out) {
  GeoOwningListPtr<FreeCurveData> tmp(NewGeoList().release());
  if (!tmp) return false;
  return OffsetEdgeWith(e, D, o, out, tmp.get());
}

bool OffsetRunEdges(const GeoList* edges, double D, const OffsetOptions* o, GeoList* out) {
  GeoOwningListPtr<FreeCurveData> tmp(NewGeoList().release());
  if (!tmp) return false;
  bool all = true;
  for (void* v : GeoListRange(edges)) {
    if (!OffsetEdgeWith(static_cast<GeoEdge*>(v), D, o, out, tmp.get())) {
      all = false;
      if (out->count > 0) EdgeOf(out->tail)->joint = kJointUnclassified;
    }
  }
  return all;
}

namespace {

// OffsetRunEdges on the run's own edge list: edges offset in place or
// replaced by the offsets OffsetEdgeWith makes.
bool OffsetRunInPlace(GeoContour* R, double D, const OffsetOptions* o, GeoList* tmp, GeoList* made) {
  GeoList* edges = R->edges;
  bool all = true;
  for (GeoNode* n = edges->head; n;) {
    GeoNode* next = n->next;
    GeoEdge* e = EdgeOf(n);
    if (OffsetEdgeInPlace(e, D, o)) {
      n = next;
      continue;
    }
    bool ok = OffsetEdgeWith(e, D, o, made, tmp);
    while (made->count > 0) {
      GeoEdge* ne = EdgeOf(made->head);
      ListRemoveHead(made);
      ne->owner = R;
      if (!ListInsertBefore(edges, n, ne)) {
        FreeEdge(ne);
        ok = false;
      }
    }
    ListRemoveNode(edges, n);
    FreeEdge(e);
    if (!ok) {
      all = false;
      GeoNode* last = next ? next->prev : edges->tail;
      if (last) EdgeOf(last)->joint = kJointUnclassified;
    }
    n = next;
  }
  return all;
}

}  // namespace

void OffsetRuns(GeoList* runs, double D, const OffsetOptions* o, GeoList* runList) {
  if (runs->head && (ContourOf(runs->head)->flags & kRunOffsetDone)) {
    for (void* v : GeoListRange(runs)) static_cast<GeoContour*>(v)->flags &= ~kRunOffsetDone;
    return;
  }
  bool pass = true;
  GeoOwningListPtr<FreeCurveData> tmp(NewGeoList().release());
  GeoOwningListPtr<FreeEdgeData> made(NewGeoList().release());
  if (!tmp || !made) return;
  // Runs stay in their nodes; pieces of a rebuilt run go in before it.
  for (GeoNode* rn = runs->head; rn;) {
    GeoNode* next = rn->next;
    GeoContour* R = ContourOf(rn);
    double r = std::fabs(LookupOffsetDistance(runList, R, D, nullptr));
    if (!R->edges && !(R->edges = NewGeoList().release())) {
      ListRemoveNode(runs, rn);
      FreeContour(R);
      rn = next;
      continue;
    }
    if (!OffsetRunInPlace(R, r, o, tmp.get(), made.get())) pass = false;
    if (pass) {
      // Bounds follow in CloseOffsetGaps, after the gaps are closed.
      UpdateRunClosed(R);
      rn = next;
      continue;
    }
    // Rebuild: the offset edges no longer map one to one, chain them again.
    GeoList* N = R->edges;
    R->edges = nullptr;
    for (int guard = 0; N->count > 0 && guard < 100000; ++guard) {
      GeoList* chain = NewGeoList().release();
      if (!chain) break;
      bool emptied = ChainEdgesGreedy(N, GeoAbsTol, chain);
      if (!emptied) {
        GeoContour* c = NewRun(R);
        if (!c) {
          FreeGeoList(chain, FreeEdgeData);
          break;
        }
        AdoptEdges(c, chain);
        CloseContourEnds(c, kOffsetPointTol * GeoAbsTol);
        ListInsertBefore(runs, rn, c);
      } else {
        AdoptEdges(R, chain);
        CloseContourEnds(R, kOffsetPointTol * GeoAbsTol);
        break;
      }
    }
    FreeGeoList(N, FreeEdgeData);
    if (!R->edges || R->edges->count == 0) {
      ListRemoveNode(runs, rn);
      FreeContour(R);
    }
    rn = next;
  }
  CloseOffsetGaps(runs, D * kJointTangentAngle);
}

bool CloseOffsetGap(GeoEdge* A, GeoEdge* B, double g) {
  const double t = 1.1 * g;
  GeoPoint ae{}, bs{}, as{}, be{};
  if (!StoredEdgePoint(A, true, &ae) || !StoredEdgePoint(B, false, &bs)) return false;
  // Most joints meet to rounding: no gap, and no distance to compute.
  if (std::fabs(ae.x - bs.x) + std::fabs(ae.y - bs.y) <= 0.5e-6) return false;
  double G = Distance(ae, bs);
  if (G >= t || G <= 1e-6) return false;
  if (!StoredEdgePoint(A, false, &as) || !StoredEdgePoint(B, true, &be)) return false;
  GeoPoint mid{};
  Middle(ae, bs, &mid);
  // The hit list on the stack: no list record per gap.
  struct StackHits {
    GeoList list{};
    ~StackHits() {
      if (list.head) {
        ListForEach(&list, FreeBlock);
        ClearGeoList(&list);
      }
    }
  } hits;
  // Lines and arcs mostly answer into the array, without list blocks.
  GeoHit simple[4];
  bool inList = false;
  int n = IntersectSimpleCurvesInto(A->curve, B->curve, simple, &hits.list, &inList);
  if (n == kHitsUnsettled) {
    n = IntersectCurves(A->curve, B->curve, &hits.list);
    inList = true;
  }
  auto hit = [&](bool first) -> const GeoPoint& {
    if (!inList) return simple[first ? 0 : n - 1].point;
    return HitOf(first ? hits.list.head : hits.list.tail)->point;
  };
  if (n > 2 || n < 0) return false;
  GeoPoint Q{};
  const GeoPoint h1 = n > 0 ? hit(true) : mid, h2 = n > 0 ? hit(false) : mid;
  if (!GapCutPoint(n, h1, h2, mid, t, &Q)) return false;
  MeetAtCut(A, B, CurveLength(A->curve), CurveLength(B->curve), as, ae, bs, be, Q, RebuildEdge);
  return true;
}

void CloseOffsetGaps(GeoList* runs, double g) {
  for (GeoNode* rn = runs->head; rn; rn = rn->next) {
    GeoContour* R = ContourOf(rn);
    GeoNode* head = R->edges ? R->edges->head : nullptr;
    ContourBox box;
    for (GeoNode* en = head; en && en->next; en = en->next) {
      CloseOffsetGap(EdgeOf(en), EdgeOf(en->next), g);
      if (en != head) box.Add(EdgeOf(en));
    }
    GeoContour* N = rn->next ? ContourOf(rn->next) : ContourOf(runs->head);
    if (LastEdge(R) && FirstEdge(N) && (N != R || R->edges->count > 1)) CloseOffsetGap(LastEdge(R), FirstEdge(N), g);
    if (!head || R->edges->count <= 0) continue;
    if (R->edges->tail != head) box.Add(EdgeOf(R->edges->tail));
    box.SetOn(R, EdgeOf(head));
  }
}

void FillOffsetCorner(GeoContour* r1, GeoContour* r2, double d1, double d2, const OffsetOptions* o) {
  if (std::fabs(d1 - d2) <= GeoAbsTol) return;
  GeoPoint P1{}, P2{}, T1{}, T2{};
  if (!ContourEndPointAndTangent(r1, &P1, &T1) || !ContourStartPointAndTangent(r2, &P2, &T2)) return;
  if (PointsNear(P1, P2, GeoAbsTol)) return;
  T1 = Unit(T1);
  T2 = Unit(T2);
  double m = std::fmin(d1, d2);
  double v = CrossProduct(T1, T2), w = DotProduct(T1, T2);
  // Collinear runs: a straight connector, the extension lengths are undefined.
  if (std::fabs(v) <= kJointTangentAngle) {
    if (GeoEdge* e = EdgeForCurve(NewLine(P1, P2), 1)) ContourInsertEdge(r1, e, false);
    return;
  }
  // The corner arc of radius m tangent to both offset lines; A and B are
  // where it touches them, measured from the run ends. Near a hairpin they
  // grow without bound: there the step below stays near the joint.
  double A = (d2 - m + w * (m - d1)) / v;
  double B = ((m - d2) * w - (m - d1)) / v;
  const double reach = std::fmax(std::fabs(d1), std::fabs(d2));
  if (A >= -GeoEps && B >= -GeoEps && A <= reach && B <= reach) {
    GeoPoint Q1{P1.x + A * T1.x, P1.y + A * T1.y}, Q2{P2.x - B * T2.x, P2.y - B * T2.y};
    if (A > GeoEps)
      if (GeoEdge* e = EdgeForCurve(NewLine(P1, Q1), 1)) ContourInsertEdge(r1, e, false);
    if (!PointsNear(Q1, Q2, GeoAbsTol)) {
      GeoCurvePtr arc = std::fabs(d2) > std::fabs(d1) ? NewArcStartTangent(Q1, T1, Q2) : NewArcEndTangent(Q1, Q2, T2);
      if (arc) AddCornerEdges(r1, arc.get(), o);
    }
    // On r1 too, the same path: r2 keeps starting on its own offset, where
    // the keep test of a closed result looks.
    if (B > GeoEps)
      if (GeoEdge* e = EdgeForCurve(NewLine(Q2, P2), 1)) ContourInsertEdge(r1, e, false);
    return;
  }
  // Left turns under a right angle, hairpins and right turns have no such
  // arc near the joint. Step between the two distances at the joint itself:
  // at a left turn round it at the larger distance, at a right turn straight
  // across (where the runs cross, the crossing trims the overlap).
  GeoPoint n1{T1.y, -T1.x}, n2{T2.y, -T2.x};
  GeoPoint V{(P1.x - d1 * n1.x + P2.x - d2 * n2.x) / 2, (P1.y - d1 * n1.y + P2.y - d2 * n2.y) / 2};
  if (v < 0) {
    // The wider edge keeps its distance from the joint too: round the joint
    // at the larger distance on to where that circle would meet the other
    // offset line. Where the runs are too short to cross each other, the
    // circle still crosses the narrower run, so the stub inside it is cut
    // off and tested apart instead of riding along with a valid piece.
    if (w > 0.05) {
      if (d1 > d2) {
        GeoPoint X{V.x + d1 * T2.x, V.y + d1 * T2.y};
        if (GeoCurvePtr arc = NewArcStartTangent(P1, T1, X)) {
          AddCornerEdges(r1, arc.get(), o);
          if (GeoEdge* e = EdgeForCurve(NewLine(X, P2), 1)) ContourInsertEdge(r1, e, false);
          return;
        }
      } else {
        GeoPoint Y{V.x - d2 * T1.x, V.y - d2 * T1.y};
        if (GeoCurvePtr arc = NewArcEndTangent(Y, P2, T2)) {
          if (GeoEdge* e = EdgeForCurve(NewLine(P1, Y), 1)) ContourInsertEdge(r1, e, false);
          AddCornerEdges(r1, arc.get(), o);
          return;
        }
      }
    }
    if (GeoEdge* e = EdgeForCurve(NewLine(P1, P2), 1)) ContourInsertEdge(r1, e, false);
    return;
  }
  if (d1 < d2) {
    GeoPoint S{V.x + d2 * n1.x, V.y + d2 * n1.y};
    if (GeoEdge* e = EdgeForCurve(NewLine(P1, S), 1)) ContourInsertEdge(r1, e, false);
    if (GeoCurvePtr arc = NewArcStartTangent(S, T1, P2))
      AddCornerEdges(r1, arc.get(), o);
    else if (GeoEdge* e = EdgeForCurve(NewLine(S, P2), 1))
      ContourInsertEdge(r1, e, false);
  } else {
    GeoPoint E{V.x + d1 * n2.x, V.y + d1 * n2.y};
    GeoCurvePtr arc = NewArcStartTangent(P1, T1, E);
    if (arc)
      AddCornerEdges(r1, arc.get(), o);
    else
      E = P1;
    if (GeoEdge* e = EdgeForCurve(NewLine(E, P2), 1)) ContourInsertEdge(r1, e, false);
  }
}

void JoinOffsetPieces(GeoList* runs, bool closed, double d, const OffsetOptions* o, GeoList* runList) {
  if (!runs || runs->count == 0) return;
  auto dist = [&](GeoContour* c) { return LookupOffsetDistance(runList, c, d, nullptr); };
  for (GeoNode* n = runs->head; n && n->next; n = n->next)
    FillOffsetCorner(ContourOf(n), ContourOf(n->next), dist(ContourOf(n)), dist(ContourOf(n->next)), o);
  if (closed && runs->count >= 2)
    FillOffsetCorner(ContourOf(runs->tail), ContourOf(runs->head), dist(ContourOf(runs->tail)),
                     dist(ContourOf(runs->head)), o);
  GeoNode* n = runs->head;
  while (n && n->next) {
    GeoContour* a = ContourOf(n);
    GeoContour* b = ContourOf(n->next);
    GeoPoint e{}, s{};
    if (ContourEndPoint(a, &e) && ContourStartPoint(b, &s) && PointsNear(e, s, GeoAbsTol)) {
      ListRemoveNode(runs, n->next);
      AppendContour(a, b);
      FreeContour(b);  // its edge list is empty now
      continue;
    }
    n = n->next;
  }
}
