#include "geometry/kernel/geo_offset_contour.h"

#include <cmath>
#include <vector>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_contour_join.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_contour_repair.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_offset_pieces.h"
#include "geometry/kernel/geo_region_crossing.h"
#include "geometry/kernel/geo_offset_raw.h"
#include "geometry/kernel/geo_region_nest.h"
#include "geometry/kernel/geo_tolerance.h"

namespace {

// Reverses the source for the duration of a call, and back on every return.
class ScopedReverse {
 public:
  ScopedReverse(GeoContour* c, bool active) : c_(active ? c : nullptr) {
    if (c_) ReverseContour(c_);
  }
  ~ScopedReverse() {
    if (c_) ReverseContour(c_);
  }
  ScopedReverse(const ScopedReverse&) = delete;
  ScopedReverse& operator=(const ScopedReverse&) = delete;

 private:
  GeoContour* c_;
};

// A trimmed line as the whole of a line between its two ends, so that its
// ends are its own coordinates and setting one is exact.
GeoLine* WholeLine(GeoCurve* c) {
  if (!c || c->kind != GeoKindLine || !c->geom) return nullptr;
  auto* l = static_cast<GeoLine*>(c->geom);
  const double a = c->start.t, b = c->end.t;
  if (a == 0 && b == 1) return l;
  const GeoPoint s{(1 - a) * l->x0 + a * l->x1, (1 - a) * l->y0 + a * l->y1};
  const GeoPoint e{(1 - b) * l->x0 + b * l->x1, (1 - b) * l->y0 + b * l->y1};
  *l = GeoLine{s.x, s.y, e.x, e.y};
  c->start.t = 0;
  c->end.t = 1;
  return l;
}

// A trimmed arc (within its own sweep) as the whole of an arc between its
// two ends, so that its ends are its own coordinates; null for anything else.
GeoArc* WholeArc(GeoCurve* c) {
  if (!c || c->kind != GeoKindArc || !c->geom) return nullptr;
  auto* arc = static_cast<GeoArc*>(c->geom);
  const double a = c->start.t, b = c->end.t;
  if (arc->isPoint || !(a >= 0 && b <= 1 && a < b)) return nullptr;
  if (a == 0 && b == 1) return arc;
  GeoPoint centre{};
  SegCentre(*arc, &centre);
  const GeoPoint s = ArcPointAt(*arc, a), e = ArcPointAt(*arc, b);
  const GeoPoint u{s.x - centre.x, s.y - centre.y}, v{e.x - centre.x, e.y - centre.y};
  double sweep = std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y);
  // The part turns the same way as the arc it was cut from.
  if (arc->bulge > 0 && sweep < 0) sweep += 2 * M_PI;
  if (arc->bulge < 0 && sweep > 0) sweep -= 2 * M_PI;
  if (!std::isfinite(sweep)) return nullptr;
  *arc = GeoArc{s.x, s.y, std::tan(sweep / 4), e.x, e.y, 0};
  c->start.t = 0;
  c->end.t = 1;
  return arc;
}

// Sets an edge's start (atEnd false) or end to p exactly: a line or an arc
// cut to its own ends; false for other curves.
bool SetEdgePoint(GeoEdge* e, bool atEnd, const GeoPoint& p) {
  double* x = nullptr;
  double* y = nullptr;
  const bool first = (e->sense >= 0) != atEnd;
  if (GeoLine* l = WholeLine(e->curve)) {
    x = first ? &l->x0 : &l->x1;
    y = first ? &l->y0 : &l->y1;
  } else if (GeoArc* arc = WholeArc(e->curve)) {
    x = first ? &arc->x0 : &arc->x1;
    y = first ? &arc->y0 : &arc->y1;
  } else {
    return false;
  }
  *x = p.x;
  *y = p.y;
  UpdateCurveBounds(e->curve);
  return true;
}

// Where the splitting and grouping of the crossings left a joint a few
// units in the last place apart, one edge moves its end onto the other's
// (a line rather than an arc): GEOS reads such a joint as a crossing.
// The joint of n's edge with the next one (the first, closing a closed
// contour) made to meet exactly when its ends lie only rounding apart; true
// when an edge moved. Null next: nothing to do (an open end, a lone edge).
GeoNode* JointNext(const GeoContour* c, const GeoNode* n) {
  GeoNode* next = n->next ? n->next : (c->closed ? c->edges->head : nullptr);
  return next == n ? nullptr : next;
}
bool MeetJointExactly(GeoNode* n, GeoNode* next) {
  GeoEdge* a = EdgeOf(n);
  GeoEdge* b = EdgeOf(next);
  GeoPoint end{}, start{};
  if (!EdgeJointPoint(a, true, &end) || !EdgeJointPoint(b, false, &start)) return false;
  // Only rounding apart: a wider gap is no joint for this to make.
  if ((end.x == start.x && end.y == start.y) || PointDistance(end, start) > GeoAbsTol) return false;
  // A line takes the other edge's end as it is; two arcs, the first's.
  const bool bLine = b->curve && b->curve->kind == GeoKindLine;
  const bool aLine = a->curve && a->curve->kind == GeoKindLine;
  if (bLine || !aLine) return SetEdgePoint(b, false, end);
  return SetEdgePoint(a, true, start);
}

void MeetLineJointsExactly(GeoContour* c) {
  if (!c || !c->edges || c->edges->count < 2) return;
  bool moved = false;
  for (GeoNode* n = c->edges->head; n; n = n->next) {
    GeoNode* next = JointNext(c, n);
    if (!next) break;
    moved = MeetJointExactly(n, next) || moved;
  }
  if (moved) UpdateContourBounds(c);
}

// Joints of traced pieces meet already except where pieces were joined:
// only those are moved. The walk that makes the rest meet exactly visits,
// in list order as MeetLineJointsExactly does, only the joints that can be
// apart: those the joins touched, the joint after each one that moved an
// edge, and the three the closing joint reaches. Every other joint meets
// bit for bit, where MeetLineJointsExactly leaves it as it is.
// The chords' side of c (ChordContourOrientation) worked out on the same
// walk, about the reference point o.
int MakeJointsExact(GeoContour* c, const GeoPoint& o) {
  if (c->flags & kContourJointsExact) return ChordContourOrientation(c);
  static thread_local std::vector<GeoNode*> touched;
  touched.clear();
  ChordSides sides(o);
  // The assembly gave c the box of its edges: only moved curves add to it.
  MergeAndJoinExactly(c, GeoAbsTol, &touched, &sides, true);
  c->flags |= kContourJointsExact;
  const int side = c->closed ? sides.Side() : -1;
  GeoList* edges = c->edges;
  if (!edges || edges->count < 2) return side;
  GeoNode* head = edges->head;
  GeoNode* tail = edges->tail;
  // The closing joint can move the first edge's far end, or the last's, by
  // a rounding. The touched nodes come in list order: the head's joint goes
  // first, the last two last.
  std::vector<GeoNode*>& visit = touched;
  if (visit.empty() || visit.front() != head) visit.insert(visit.begin(), head);
  while (visit.size() > 1 && (visit.back() == tail || visit.back() == tail->prev)) visit.pop_back();
  if (tail->prev && tail->prev != visit.back()) visit.push_back(tail->prev);
  visit.push_back(tail);
  bool moved = false;
  GeoNode* done = nullptr;  // the joint visited last
  std::size_t k = 0;
  while (k < visit.size()) {
    GeoNode* n = visit[k++];
    if (n == done) continue;
    // On from n while joints move: a moved edge can shift the far end it
    // shares with the next joint. Touched joints on the way are visited so.
    for (;;) {
      GeoNode* next = JointNext(c, n);
      done = n;
      if (!next) break;
      const bool here = MeetJointExactly(n, next);
      moved = here || moved;
      if (!here || !n->next) break;
      n = n->next;
      while (k < visit.size() && visit[k] == n) ++k;
    }
  }
  if (moved) UpdateContourBounds(c);
  return side;
}

// ContourOrientation(c) == 1, from the chords when they decide.
bool ContourIsClockwise(const GeoContour* c) {
  if (c->flags & kContourChordSides) return (c->flags & kContourChordClockwise) != 0;
  const int side = ChordContourOrientation(c);
  return side >= 0 ? side == 1 : ContourOrientation(c) == 1;
}

// KeepOffsetPiece(source, d, options, result) for the result reversed when
// reversed is set, without reversing it. An edge without a sense stays
// forward when reversed: only then is the contour reversed for the test.
// stretches: of the source's edges, for the test in its own direction.
bool KeepInSourceDirection(const GeoContour* source, double d, const OffsetOptions* options, GeoContour* result,
                           bool reversed, std::span<const GeoEdgeStretch> stretches) {
  if (!reversed) return KeepOffsetPiece(source, d, options, result, stretches);
  const GeoEdge* last = LastEdge(result);
  if (last && last->sense == 0) {
    ReverseContour(result);
    const bool keep = KeepOffsetPiece(source, d, options, result);
    ReverseContour(result);
    return keep;
  }
  if (source->closed && !result->closed) return false;
  GeoPoint s{};
  if (!ContourEndPoint(result, &s)) return false;
  return IsAtOffsetDistance(source, d, options, s);
}

}  // namespace

bool KeepOffsetPiece(const GeoContour* source, double d, const OffsetOptions* options, const GeoContour* result,
                     std::span<const GeoEdgeStretch> stretches) {
  if (source->closed && !result->closed) return false;
  GeoPoint s{};
  if (!ContourStartPoint(result, &s)) return false;
  return IsAtOffsetDistance(source, d, options, s, stretches);
}

namespace {

// OffsetContour, its closed results keeping the side the chords decided as
// their joints were made exact (kContourChordSides).
GeoList* OffsetContourWithSides(GeoContour* C, double d, const OffsetOptions* O, GeoList* L) {
  GeoListPtr made;
  if (!L) {
    made = NewGeoList();
    if (!made) return nullptr;
    L = made.get();
  }
  if (!C || !C->edges || C->edges->count == 0) return made ? made.release() : L;
  NormalizeContour(C, 100 * GeoAbsTol);
  UpdateClosedFlag(C);
  const double b = EffectiveOffsetDistance(d, O);
  if (std::fabs(b) <= GeoAbsTol) {
    GeoContour* copy = CopyContour(C, nullptr, nullptr);
    if (!copy || !ListAppend(L, copy)) {
      FreeContour(copy);
      return nullptr;
    }
    return made ? made.release() : L;
  }
  const double D = std::fabs(d);
  const bool hasList = O && O->distances;
  GeoOwningListPtr<FreeBlock> edgeList(hasList ? NewGeoList().release() : nullptr);
  GeoOwningListPtr<FreeBlock> runList(hasList ? NewGeoList().release() : nullptr);
  const int firstNew = L->count;
  // The nearest source edges of the pieces' tests, its blocks kept for the
  // keep tests below while the source is in its own direction.
  OffsetSourceIndex sourceIndex(C);
  {
    ScopedReverse reverse(C, b < 0);
    // Per-edge distances are looked up on the source edges with a positive default.
    OffsetRunsPtr runs;
    if (!hasList) {
      runs.reset(SplitCopiesIntoOffsetRuns(C, D, O, runList.get()));
    } else {
      GeoList* copies = CopyEdgesForOffset(C, D, O->distances, edgeList.get());
      if (!copies) return nullptr;
      runs.reset(SplitIntoOffsetRuns(C, copies, D, edgeList.get(), runList.get()));
    }
    if (!runs) return nullptr;
    OffsetRuns(runs.get(), D, O, runList.get());
    // Either side: the source is reversed for b < 0, every distance here is positive.
    if (hasList) JoinOffsetPieces(runs.get(), C->closed != 0, D, O, runList.get());
    ClassifyOffsetPieces(C, D, O, runs.get(), &sourceIndex);
    AssembleOffsetResult(runs.get(), L, C->closed != 0);
  }
  GeoPoint o{};
  BoxCentre(C->bounds, &o);
  // Keep test on what this call added.
  GeoNode* n = L->head;
  for (int i = 0; n && i < firstNew; ++i) n = n->next;
  while (n) {
    GeoNode* next = n->next;
    GeoContour* c = ContourOf(n);
    // Compared with the source in its own direction; a dropped contour is
    // not reversed for it: its end is the start it would have.
    bool keep = KeepInSourceDirection(C, d, O, c, b < 0,
                                      b < 0 ? std::span<const GeoEdgeStretch>() : sourceIndex.BuiltBlocks());
    if (keep) {
      if (b < 0) ReverseContour(c);
      // Only exact joints: a wider tolerance would merge the small corner
      // arcs of nearly straight joints and bend the sides beside them.
      const int side = MakeJointsExact(c, o);
      // A closed result the chords leave undecided and of no area goes, as
      // its assembly drops one of an open source.
      keep = !c->closed || side >= 0 || std::fabs(ContourSignedArea(c)) > GeoAbsTol;
      c->flags &= ~kContourChordSides;
      if (side >= 0) c->flags |= side == 1 ? kContourChordClockwise : kContourChordCounter;
    }
    if (!keep) {
      ListRemoveNode(L, n);
      FreeContour(c);
    } else {
      c->origin = C->origin ? C->origin : C;
      c->flags |= C->flags & ~kContourChordSides;
    }
    n = next;
  }
  return made ? made.release() : L;
}

// The sides are only for the offset's own grouping: others may change the contours.
void ClearChordSides(GeoList* contours, int from) {
  GeoNode* n = contours ? contours->head : nullptr;
  for (int i = 0; n && i < from; ++i) n = n->next;
  for (; n; n = n->next) ContourOf(n)->flags &= ~kContourChordSides;
}

}  // namespace

GeoList* OffsetContour(GeoContour* C, double d, const OffsetOptions* O, GeoList* L) {
  const int from = L ? L->count : 0;
  GeoList* out = OffsetContourWithSides(C, d, O, L);
  ClearChordSides(out, from);
  return out;
}

namespace {

double RegionSignedArea(const GeoRegion* r) {
  double sum = 0;
  for (void* d : GeoListRange(r->contours)) sum += ContourSignedArea(static_cast<GeoContour*>(d));
  return sum;
}

// A sliver is what the cutting at crossings leaves of a region: a few
// edges. Outlines of more are never measured, which would cost the area of
// every result.
constexpr int kMostSliverEdges = 16;

// The regions appended after the first `from`: a region of no area above
// the tolerance dropped, never handed back as a sliver.
void DropSlivers(GeoList* L, int from) {
  GeoNode* n = L->head;
  for (int i = 0; n && i < from; ++i) n = n->next;
  while (n) {
    GeoNode* next = n->next;
    auto* r = static_cast<GeoRegion*>(n->data);
    const GeoContour* outer = r->contours && r->contours->head ? ContourOf(r->contours->head) : nullptr;
    const bool few = outer && outer->edges && outer->edges->count <= kMostSliverEdges;
    if (few && std::fabs(RegionSignedArea(r)) <= GeoAbsTol) {
      ListRemoveNode(L, n);
      FreeRegion(r);
    }
    n = next;
  }
}

}  // namespace

namespace {

// GroupIntoRegions of a list of one closed contour whose orientation is
// side (0 counter-clockwise, 1 clockwise): a region of it, or nothing. False
// when the list is other than that.
bool GroupLoneContour(GeoList* contours, int side, GeoList* output) {
  if (side < 0 || contours->count != 1) return false;
  GeoContour* c = ContourOf(contours->head);
  const GeoEdge* first = FirstEdge(c);
  if (!first || first->owner != c || !UpdateClosedFlag(c)) return false;
  ListRemoveHead(contours);
  if (side == 1) {
    FreeContour(c);
    return true;
  }
  GeoListPtr group = NewGeoList();
  if (group && ListAppend(group.get(), c)) {
    GeoRegion* r = NewRegion(group.get());
    if (r && ListAppend(output, r)) {
      group.release();
      return true;
    }
    if (r) {
      r->contours = nullptr;
      FreeRegion(r);
    }
    FreeGeoList(group.release(), FreeContourData);
    return true;
  }
  FreeContour(c);
  return true;
}

}  // namespace

GeoList* FinishOffsetRegions(GeoList* A, bool outerClosed, GeoList* L, GeoList* B) {
  if (!L) L = NewGeoList().release();
  if (!L) {
    FreeGeoList(A, FreeContourData);
    FreeGeoList(B, FreeContourData);
    return nullptr;
  }
  const int firstNew = L->count;
  // A lone whole-run contour keeps the side its chords decided when it was
  // assembled: grouping it would only work that out again.
  int side = -1;
  if (A && A->count == 1) {
    const std::int32_t f = ContourOf(A->head)->flags;
    if (f & kContourChordSides) side = f & kContourChordClockwise ? 1 : 0;
  }
  ClearChordSides(A, 0);
  ClearChordSides(B, 0);
  GeoList* resolved = nullptr;
  if (A && A->count > 1) {
    resolved = ResolveRegionCrossings(A, nullptr);
    FreeGeoList(A, FreeContourData);
    // The contours cut at crossings; the others came exact from OffsetContour.
    if (resolved) {
      for (void* d : GeoListRange(resolved)) MeetLineJointsExactly(static_cast<GeoContour*>(d));
    }
  } else {
    resolved = A;  // a single contour crosses nothing
  }
  if (resolved) {
    for (GeoNode* n = resolved->head; n;) {
      GeoNode* next = n->next;
      GeoContour* c = ContourOf(n);
      if (!c->closed) {
        ListRemoveNode(resolved, n);
        if (outerClosed) {
          FreeContour(c);
        } else if (GeoRegion* r = NewRegionFromContour(c)) {
          if (!ListAppend(L, r)) FreeRegion(r);
        } else {
          FreeContour(c);
        }
      }
      n = next;
    }
    if (!GroupLoneContour(resolved, side, L)) GroupIntoRegions(resolved, L);
    FreeGeoList(resolved, FreeContourData);
  }
  if (B) {
    if (B->count > 0) GroupIntoRegions(B, L);  // most offsets make no separate holes
    FreeGeoList(B, FreeContourData);
  }
  DropSlivers(L, firstNew);
  return L;
}

GeoList* OffsetRegion(const GeoRegion* region, double d, const OffsetOptions* O, GeoList* L) {
  GeoList* A = NewGeoList().release();
  GeoList* B = NewGeoList().release();
  if (!L) L = NewGeoList().release();
  if (!A || !B || !L || !region) {
    DeleteGeoList(A);
    DeleteGeoList(B);
    return L;
  }
  bool outerClosed = false;
  bool first = true;
  for (void* v : GeoListRange(region->contours)) {
    auto* K = static_cast<GeoContour*>(v);
    if (first) outerClosed = UpdateClosedFlag(K) != 0;
    double dK = OffsetDistanceFor(O, K, d);
    GeoList* tmp = OffsetContourWithSides(K, dK, O, nullptr);
    if (tmp) {
      while (tmp->count > 0) {
        GeoContour* c = ContourOf(tmp->head);
        ListRemoveHead(tmp);
        GeoList* to = first || ContourIsClockwise(c) ? A : B;
        if (!ListAppend(to, c)) FreeContour(c);
      }
      DeleteGeoList(tmp);
    }
    first = false;
  }
  return FinishOffsetRegions(A, outerClosed, L, B);
}
