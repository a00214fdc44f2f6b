#include "geometry/kernel/geo_offset_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_offset_convexity.h"
#include "geometry/kernel/geo_offset_raw.h"
#include "geometry/kernel/geo_piece_walk.h"
#include "geometry/kernel/geo_region_nest.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

using namespace piece_walk;

namespace {

constexpr int kMaxCleanPasses = 64;

GeoPoint PointAtParam(const GeoEdge* e, double t) {
  GeoParam p{t, 0, 0};
  NormaliseCurveParam(e->curve, &p);
  GeoPoint q{};
  GetCurvePoint(e->curve, p, &q);
  return q;
}

// A raw offset point is never farther from the source than its distance;
// it is valid unless it comes nearer. The slack is what closing the gaps of
// tangent joints may move an edge (mitred corners and transitions lie
// farther out and pass).
// Squared distance from p to the box (0 inside).
double BoxDistanceSquared(const GeoBox& b, const GeoPoint& p) {
  double gx = b.xmin - p.x > p.x - b.xmax ? b.xmin - p.x : p.x - b.xmax;
  double gy = b.ymin - p.y > p.y - b.ymax ? b.ymin - p.y : p.y - b.ymax;
  double dx = gx > 0 ? gx : 0.0, dy = gy > 0 ? gy : 0.0;
  return dx * dx + dy * dy;
}

// Squared distance from p to the edge (its foot and its two ends).
double EdgeDistanceSquared(const GeoEdge* e, const GeoPoint& p) {
  GeoParam t{};
  GeoPoint foot{};
  double dist2 = 1e300;
  if (NearestPointOnCurve(e->curve, p, &t, &foot)) dist2 = PointDistanceSquared(p, foot);
  GeoPoint a{}, b{};
  if (EdgeStartPoint(e, &a)) dist2 = std::fmin(dist2, PointDistanceSquared(p, a));
  if (EdgeEndPoint(e, &b)) dist2 = std::fmin(dist2, PointDistanceSquared(p, b));
  return dist2;
}

}  // namespace

const GeoEdge* OffsetSourceIndex::Nearest(const GeoPoint& p, const GeoEdge* hint, double* dist2Out) {
  // The blocks of a long source cost less to make than one scan without
  // a hint (the first point) takes.
  if (!source_->edges || source_->edges->count < kBlockedEdges) return Scan(p, hint, dist2Out, false);
  if (!built_) Build();
  return Scan(p, hint, dist2Out, true);
}

// fn of every source edge in list order; with the blocks, of those of the
// blocks that have a curve and that skip does not pass over.
template <class Skip, class Fn>
void OffsetSourceIndex::EachEdge(bool blocked, Skip skip, Fn fn) const {
  if (!blocked) {
    for (GeoNode* n = source_->edges->head; n; n = n->next) fn(EdgeOf(n));
    return;
  }
  for (const Block& b : blocks_) {
    if (!b.any || skip(b)) continue;
    GeoNode* n = b.first;
    for (int k = 0; k < b.count; ++k, n = n->next) fn(EdgeOf(n));
  }
}

// The search over the list of source edges, in its order; with the
// blocks, a block is passed over where every edge in it would be (its box
// is at least as near as each of theirs), so the answer is the same.
const GeoEdge* OffsetSourceIndex::Scan(const GeoPoint& p, const GeoEdge* hint, double* dist2Out, bool blocked) const {
  // With no hint the edge of the nearest box stands in: otherwise every
  // edge nearer than all before it is measured, along much of the source.
  if (!hint || !hint->curve) {
    hint = nullptr;
    double least = 0;
    auto look = [&](const GeoEdge* e) {
      if (!e->curve) return;
      const double d2 = BoxDistanceSquared(e->curve->bounds, p);
      if (!hint || d2 < least) {
        hint = e;
        least = d2;
      }
    };
    // No edge of a block at least as far as the least box can come first.
    EachEdge(blocked, [&](const Block& b) { return hint && BoxDistanceSquared(b.box, p) >= least; }, look);
  }
  const double bound = hint && hint->curve ? EdgeDistanceSquared(hint, p) : 1e300;
  const GeoEdge* best = nullptr;
  double bestDist2 = 1e300;
  auto measure = [&](const GeoEdge* e) {
    if (!e->curve || BoxDistanceSquared(e->curve->bounds, p) > (bestDist2 < bound ? bestDist2 : bound)) return;
    double dist2 = e == hint ? bound : EdgeDistanceSquared(e, p);  // the hint's distance is known
    if (dist2 < bestDist2) {
      bestDist2 = dist2;
      best = e;
    }
  };
  EachEdge(blocked, [&](const Block& b) { return BoxDistanceSquared(b.box, p) > (bestDist2 < bound ? bestDist2 : bound); },
           measure);
  *dist2Out = bestDist2;
  return best;
}

void OffsetSourceIndex::Build() {
  auto least = [](double a, double b) { return b < a ? b : a; };
  auto most = [](double a, double b) { return b > a ? b : a; };
  built_ = true;
  blocks_.clear();
  const int n = source_->edges->count;
  const int size = std::max(16, static_cast<int>(std::sqrt(static_cast<double>(n))));
  GeoNode* node = source_->edges->head;
  while (node) {
    Block b{GeoBox{}, node, 0, false};
    double sum = 0;  // NaN when a bound is (or infinities cancel): the block is never passed over
    for (; node && b.count < size; node = node->next, ++b.count) {
      const GeoEdge* e = EdgeOf(node);
      if (!e->curve) continue;
      const GeoBox& x = e->curve->bounds;
      sum += (x.xmin + x.ymin) + (x.xmax + x.ymax);
      if (!b.any) {
        b.box = x;
        b.any = true;
      } else {
        b.box = {least(b.box.xmin, x.xmin), least(b.box.ymin, x.ymin), most(b.box.xmax, x.xmax),
                 most(b.box.ymax, x.ymax)};
      }
    }
    if (std::isnan(sum)) b.box = {-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};
    blocks_.push_back(b);
  }
}

std::vector<GeoEdgeStretch>& OffsetSourceIndex::Blocks() {
  static thread_local std::vector<Block> blocks;
  return blocks;
}

namespace {

// The nearest source edge decides, at its own distance. A point more than
// the tolerance nearer lies inside the offset band: beside a trailing edge
// the whole offset of a short edge may lie only a few tolerances inside its
// neighbour's, and kept it leaves the outline open. Nearly tangent joints
// may bring a valid piece nearer by up to r times their angle.
// hint: the nearest edge of the last test, updated.
bool IsClearOfSource(OffsetSourceIndex& index, double D, const OffsetOptions* options, const GeoPoint& p,
                     const GeoEdge** hint) {
  double bestDist2 = 0;
  const GeoEdge* best = index.Nearest(p, *hint, &bestDist2);
  if (!best) return true;
  *hint = best;
  const double bestDist = std::sqrt(bestDist2);
  double r = std::fabs(OffsetDistanceFor(options, best, D));
  double slack = std::fmax(GeoAbsTol, 1.1 * r * kJointTangentAngle);
  return bestDist >= r - slack;
}

// size: of the block, which starts with the piece.
OffsetPiece* NewPiece(const SplitPoint* s, const SplitPoint* e, std::size_t size) {
  auto* p = static_cast<OffsetPiece*>(AllocScratchBlock(size));
  if (!p) return nullptr;
  *p = OffsetPiece{s->edge, s->param, e->edge, e->param, s->point, e->point};
  return p;
}

void AppendPieceBlock(const SplitPoint* s, const SplitPoint* e, GeoList* pieces, std::size_t size) {
  OffsetPiece* p = NewPiece(s, e, size);
  if (!p) return;
  if (auto* node = static_cast<GeoNode*>(AllocScratchBlock(sizeof(GeoNode)))) {
    node->data = p;
    ListLinkNodeAfter(pieces, pieces->tail, node);
  } else {
    FreeScratchBlock(p, size);
  }
}

// The split points of the runs of the offset in progress, from
// ClassifyOffsetPieces to AssembleOffsetResult; kept with their capacity.
RunSplitPoints& OffsetRunPoints() {
  static thread_local RunSplitPoints store;
  return store;
}

// A piece of the offset stage with whether its first and last edges are
// used by no other piece (their curves are then moved, not copied).
struct KeptPiece {
  OffsetPiece piece;  // first: the piece lists hold these as pieces
  bool startOnce;
  bool endOnce;
  bool moveWhole;  // no piece wraps: whole edges between the ends move over with their nodes
};

// A kept piece with its node, in the array of one offset's pieces.
struct PieceSlot {
  GeoNode node;
  KeptPiece kept;
};

// The kept pieces of the offset in progress, found by ClassifyOffsetPieces
// as it answers each run's pieces, for AssembleOffsetResult. The slots are
// kept with their capacity and only grow (a run of n points keeps at most
// n - 1 pieces): they are written, never cleared.
struct KeptSlots {
  std::vector<PieceSlot> slots;
  std::size_t used = 0;

  // Room for the pieces of a run of n points, at the returned slot.
  PieceSlot* Reserve(std::size_t n) {
    if (slots.size() < used + n) slots.resize(used + n);
    return slots.data() + used;
  }
  void Done(const PieceSlot* out) { used = static_cast<std::size_t>(out - slots.data()); }
};

KeptSlots& OffsetKeptSlots() {
  static thread_local KeptSlots kept;
  return kept;
}

// The piece from s to e, when kept, into the slot at out (then moved on).
void KeepPiece(const SplitPoint* s, const SplitPoint* e, PieceSlot*& out) {
  if (!IsKeptOffsetPiece(s, e)) return;
  out->kept.piece = OffsetPiece{s->edge, s->param, e->edge, e->param, s->point, e->point};
  ++out;
}

// The kept pieces between consecutive live points of one run, appended:
// CollectPieceBlocks, which would pass over the same dead points.
void CollectKept(SplitPoint* const* pts, std::size_t n, KeptSlots* kept) {
  PieceSlot* out = kept->Reserve(n);
  const SplitPoint* s = nullptr;
  for (std::size_t i = 0; i < n; ++i) {
    const SplitPoint* e = pts[i];
    if (e->flags & kSplitDead) continue;
    if (s) KeepPiece(s, e, out);
    s = e;
  }
  kept->Done(out);
}

}  // namespace

namespace piece_walk {

// A point inside the piece from a to b of one contour, away from its ends.
// Offsets of source edges are preferred: the segments of a mitred or
// squared corner do not keep the distance even where they are valid.
bool PieceTestPoint(const SplitPoint* a, const SplitPoint* b, GeoPoint* out, EdgeNodeCursor* cursor) {
  if (a->edge == b->edge) {
    *out = PointAtParam(a->edge, (a->param.t + b->param.t) / 2);
    return true;
  }
  const GeoEdge* bestEdge = nullptr;
  double bestT0 = 0, bestT1 = 0, bestLen = -1;
  bool bestReal = false;
  auto consider = [&](const GeoEdge* e, double t0, double t1) {
    if (!e->curve || std::fabs(t1 - t0) <= GeoEps) return;
    bool real = e->origin != nullptr;
    double len = PointDistance(PointAtParam(e, t0), PointAtParam(e, t1));
    if ((real && !bestReal) || (real == bestReal && len > bestLen)) {
      bestEdge = e;
      bestT0 = t0;
      bestT1 = t1;
      bestLen = len;
      bestReal = real;
    }
  };
  consider(a->edge, a->param.t, EdgeEndParam(a->edge).t);
  // The edges between, in contour order (numbered edges, list nodes walked once).
  const GeoList* list = a->edge->owner ? a->edge->owner->edges : nullptr;
  if (list && b->edge->reserved > a->edge->reserved + 1) {
    GeoNode* n = cursor->At(list, a->edge->reserved + 1);
    for (; n && n->data != b->edge; n = n->next) {
      const GeoEdge* e = EdgeOf(n);
      consider(e, EdgeStartParam(e).t, EdgeEndParam(e).t);
      if (bestReal && e->curve && e->curve->kind != GeoKindCorner) break;  // one whole offset edge is enough
    }
  }
  consider(b->edge, EdgeStartParam(b->edge).t, b->param.t);
  if (!bestEdge) return false;
  *out = PointAtParam(bestEdge, (bestT0 + bestT1) / 2);
  return true;
}

bool SameSpot(const SplitPoint* a, const SplitPoint* b) {
  return a->edge == b->edge && std::fabs(a->param.t - b->param.t) <= GeoEps;
}

void SetPieceAnswer(SplitPoint* a, SplitPoint* b, bool valid) {
  a->flags = (a->flags & ~(kSplitUnresolved | kSplitAfterValid | kSplitAfterInvalid)) |
             (valid ? kSplitAfterValid : kSplitAfterInvalid);
  b->flags = (b->flags & ~(kSplitUnresolved | kSplitBeforeValid | kSplitBeforeInvalid)) |
             (valid ? kSplitBeforeValid : kSplitBeforeInvalid);
}

SplitPoint* AddMarker(GeoEdge* edge, bool atStart, int type) {
  GeoParam p = atStart ? EdgeStartParam(edge) : EdgeEndParam(edge);
  GeoList* list = edge->owner ? edge->owner->splitPoints : nullptr;
  if (!atStart || !list || list->count < 8) return NewSplitPoint(edge, p, nullptr, p, type, nullptr);
  // The insertion searches from the back past every point the marker comes
  // before, which at the start of a long run is most of them. Those are set
  // aside and put back behind the marker, where the search would have
  // passed them; the points of an edge two or more later (not just before it
  // round a closed run) are known to come after without comparing.
  SplitPoint probe{};
  probe.edge = edge;
  probe.param = p;
  GeoNode* cut = nullptr;
  int moved = 0;
  for (GeoNode* n = list->tail; n; n = n->prev) {
    const SplitPoint* sp = SplitPointOf(n);
    const GeoEdge* e = sp->edge;
    const bool later = e->reserved >= edge->reserved + 2 && !IsEdgeAfter(e, edge);
    if (!later && CompareSplitPoints(&probe, sp) != 1) break;
    cut = n;
    ++moved;
  }
  if (!cut) return NewSplitPoint(edge, p, nullptr, p, type, nullptr);
  GeoList rest{};
  rest.head = cut;
  rest.tail = list->tail;
  rest.count = moved;
  list->tail = cut->prev;
  if (cut->prev)
    cut->prev->next = nullptr;
  else
    list->head = nullptr;
  cut->prev = nullptr;
  list->count -= moved;
  SplitPoint* marker = NewSplitPoint(edge, p, nullptr, p, type, nullptr);
  ListConcat(list, &rest);
  return marker;
}

void CleanDuplicates(GeoContour* c) {
  for (int i = 0; i < kMaxCleanPasses && !RemoveDuplicateSplitPoints(c); ++i) {
  }
}

// purge: dead points are removed from the list first; else they are passed
// over where they lie (the same pairs), for a list freed whole afterwards.
void CollectPieceBlocks(GeoContour* contour, bool (*rule)(const SplitPoint*, const SplitPoint*), GeoList* pieces,
                        std::size_t size, bool purge) {
  if (!contour->splitPoints) return;
  if (purge) PurgeDeadSplitPoints(contour, false);
  SplitPoint* s = nullptr;
  for (GeoNode* n = contour->splitPoints->head; n; n = n->next) {
    SplitPoint* e = SplitPointOf(n);
    if (e->flags & kSplitDead) continue;
    if (s && rule(s, e)) AppendPieceBlock(s, e, pieces, size);
    s = e;
  }
}

// FreeSplitPoints for every run at once: twins are made only between the
// runs, so none is left pointing at a freed point and no link is cut.
void FreeRunSplitPoints(GeoList* runs) {
  for (void* d : GeoListRange(runs)) {
    auto* run = static_cast<GeoContour*>(d);
    GeoList* list = run->splitPoints;
    if (!list) continue;
    for (GeoNode* node = list->head; node;) {
      GeoNode* next = node->next;
      FreeScratchBlock(node->data, sizeof(SplitPoint));
      FreeScratchBlock(node, sizeof(GeoNode));
      node = next;
    }
    FreeScratchBlock(list, sizeof(GeoList));
    run->splitPoints = nullptr;
  }
}

}  // namespace piece_walk


bool IsKeptOffsetPiece(const SplitPoint* s, const SplitPoint* e) {
  bool kept = false;
  if (s->flags & kSplitAfterValid)
    kept = (e->flags & (kSplitBeforeValid | kSplitSameRunA | kSplitOppositeStart)) != 0;
  else if (s->flags & (kSplitSameRunB | kSplitOppositeEnd))
    kept = (e->flags & kSplitBeforeValid) != 0;
  else if (s->flags & kSplitSameRunA)
    kept = (e->flags & kSplitSameRunB) != 0;
  // The flags first: most pieces are dropped by them, at less cost than the spot.
  return kept && !SameSpot(s, e);
}

void ClassifyOffsetPieces(const GeoContour* source, double D, const OffsetOptions* options, GeoList* runs,
                          OffsetSourceIndex* sourceIndex) {
  // Numbers the edges of every run on its way.
  RunSplitPoints& store = OffsetRunPoints();
  const bool flat = IntersectRunList(runs, source->closed != 0, &store);
  if (!flat) IntersectContourList(runs, true, source->closed != 0);
  // Consecutive pieces lie near one another: the last nearest edge is a good start.
  const GeoEdge* hint = nullptr;
  std::optional<OffsetSourceIndex> own;  // built at the first test that needs it
  OffsetSourceIndex& index = sourceIndex ? *sourceIndex : own.emplace(source);
  // Of each run in turn; kept with its capacity for the next call.
  static thread_local std::vector<SplitPoint*> listed;
  KeptSlots& kept = OffsetKeptSlots();
  kept.used = 0;
  int r = -1;
  for (void* d : GeoListRange(runs)) {
    auto* run = static_cast<GeoContour*>(d);
    ++r;
    GeoEdge* F = FirstEdgeWithout(run, kEdgeEndCap);
    GeoEdge* L = LastEdgeWithout(run, kEdgeEndCap);
    if (!F || !L) {
      if (flat)
        store.Drop(r);
      else
        FreeSplitPoints(run);
      continue;
    }
    // The ends of the usable stretch of the run; what lies on the caps
    // outside them never becomes part of the result.
    SplitPoint* first = flat ? store.AddMarker(r, F, true) : AddMarker(F, true, 4);
    SplitPoint* last = flat ? store.AddMarker(r, L, false) : AddMarker(L, false, 4);
    if (!first || !last) {
      // Unanswered, but its points may still keep pieces.
      if (flat) {
        CollectKept(store.Points(r), static_cast<std::size_t>(store.Count(r)), &kept);
      } else if (run->splitPoints) {
        listed.clear();
        for (void* v : GeoListRange(run->splitPoints)) listed.push_back(static_cast<SplitPoint*>(v));
        CollectKept(listed.data(), listed.size(), &kept);
      }
      continue;
    }
    first->flags = 0;
    last->flags = 0;
    // Copies for the lists, where the clean-up below may free a marker that
    // merges with a crossing; the store frees no point (it may mark one dead,
    // which the compares below do not read).
    SplitPoint firstCopy, lastCopy;  // set only for the lists
    const SplitPoint* firstAt = first;
    const SplitPoint* lastAt = last;
    if (!flat) {
      firstCopy = *first;
      lastCopy = *last;
      firstAt = &firstCopy;
      lastAt = &lastCopy;
    }
    SplitPoint** pts;
    size_t count;
    if (flat) {
      for (int i = 0; i < kMaxCleanPasses && !store.RemoveDuplicates(r); ++i) {
      }
      pts = store.Points(r);
      count = static_cast<size_t>(store.Count(r));
    } else {
      CleanDuplicates(run);
      listed.clear();
      for (void* v : GeoListRange(run->splitPoints)) listed.push_back(static_cast<SplitPoint*>(v));
      pts = listed.data();
      count = listed.size();
    }
    EdgeNodeCursor cursor;
    // The markers may have been merged with crossings at the same place.
    // Their points are the ends of the stretch.
    // In the store a marker is mostly an end of the run's points: compared
    // with itself it gets CompareSplitPoints' answer without the call.
    auto compare = [](const SplitPoint* p, const SplitPoint* q) {
      if (p == q) return std::fabs(p->param.t - q->param.t) <= GeoEps ? 0 : -1;
      return CompareSplitPoints(p, q);
    };
    size_t lo = 0, hi = count;
    const GeoPoint fs = firstAt->point, le = lastAt->point;
    while (lo < count && compare(pts[lo], firstAt) == 1 && !PointsNear(pts[lo]->point, fs, kOffsetPointTol * GeoAbsTol))
      ++lo;
    while (hi > lo + 1 && compare(pts[hi - 1], lastAt) == -1 &&
           !PointsNear(pts[hi - 1]->point, le, kOffsetPointTol * GeoAbsTol))
      --hi;
    // The kept pieces are collected on the way: the flags the rule reads of
    // both ends of a piece are final once its last pair is answered.
    PieceSlot* out = kept.Reserve(count);
    const SplitPoint* s = count > 0 && !(pts[0]->flags & kSplitDead) ? pts[0] : nullptr;
    for (size_t i = 0; i + 1 < count; ++i) {
      SplitPoint* a = pts[i];
      SplitPoint* b = pts[i + 1];
      bool inside = i >= lo && i + 1 < hi;
      bool valid = inside && !SameSpot(a, b) && DecidePiece(a, b, &cursor, [&](const GeoPoint& t) {
        return IsClearOfSource(index, D, options, t, &hint);
      });
      SetPieceAnswer(a, b, valid);
      if (b->flags & kSplitDead) continue;
      if (s) KeepPiece(s, b, out);
      s = b;
    }
    kept.Done(out);
  }
}

void CollectKeptPieces(GeoContour* contour, bool (*rule)(const SplitPoint*, const SplitPoint*), GeoList* pieces) {
  CollectPieceBlocks(contour, rule, pieces, sizeof(OffsetPiece), true);
}

namespace {

// The first and last edges of the pieces, each counted as often as a piece
// uses it. The pieces of a run lie in its order, one after the other, so
// only these can be shared; a piece that wraps round its run (walked from a
// later edge to an earlier one) may overlap others, and then no edge counts
// as used once.
// runs: the contours the pieces were collected from, in that order.
void MarkSingleUses(std::span<PieceSlot> slots, const GeoList* runs) {
  // The uses are each piece's start edge, then its end edge when another.
  // They are neighbours in piece order when each run comes in one stretch
  // with its edges in increasing number (as collected); else they are
  // counted in a sorted copy.
  bool wraps = false;
  bool grouped = true;
  const GeoEdge* last = nullptr;  // the use before
  const GeoNode* run = runs->head;  // the owner of the last use; each comes after the one before
  auto follow = [&](const GeoEdge* u) {
    if (last && u == last) return;
    if (last && u->owner == last->owner) {
      grouped = u->reserved > last->reserved;
    } else {
      if (last) run = run->next;
      while (run && run->data != u->owner) run = run->next;
      grouped = run != nullptr;
    }
    last = u;
  };
  for (PieceSlot& slot : slots) {
    KeptPiece* k = &slot.kept;
    k->startOnce = k->endOnce = false;
    k->moveWhole = false;
    GeoEdge* s = k->piece.startEdge;
    GeoEdge* e = k->piece.endEdge;
    if (grouped) follow(s);
    if (s != e) {
      if (grouped) follow(e);
      if (s->owner != e->owner || e->reserved <= s->reserved) wraps = true;
      continue;
    }
    const double a = k->piece.startParam.t, b = k->piece.endParam.t;
    const bool forward = s->sense >= 0 ? a <= b : a >= b;
    if (!forward || std::fabs(a - b) <= GeoEps) wraps = true;  // across the seam of a closed edge
  }
  if (wraps) return;
  static thread_local std::vector<const GeoEdge*> sorted;  // kept with its capacity
  if (!grouped) {
    sorted.clear();
    for (const PieceSlot& slot : slots) {
      sorted.push_back(slot.kept.piece.startEdge);
      if (slot.kept.piece.endEdge != slot.kept.piece.startEdge) sorted.push_back(slot.kept.piece.endEdge);
    }
    std::sort(sorted.begin(), sorted.end());
  }
  auto counted = [&](const GeoEdge* u) {
    auto range = std::equal_range(sorted.begin(), sorted.end(), u);
    return range.second - range.first == 1;
  };
  // No piece wraps: whole edges move too (set on this walk).
  const size_t n = slots.size();
  for (size_t i = 0; i < n; ++i) {
    KeptPiece* k = &slots[i].kept;
    const GeoEdge* s = k->piece.startEdge;
    const GeoEdge* e = k->piece.endEdge;
    k->moveWhole = true;
    if (!grouped) {
      k->startOnce = counted(s);
      k->endOnce = s == e ? k->startOnce : counted(e);
      continue;
    }
    // Grouped: a use is the only one when its neighbours differ.
    const bool afterOther = i == 0 || slots[i - 1].kept.piece.endEdge != s;
    const bool beforeOther = i + 1 == n || slots[i + 1].kept.piece.startEdge != e;
    k->startOnce = s != e ? afterOther : afterOther && beforeOther;
    k->endOnce = s != e ? beforeOther : k->startOnce;
  }
}

// CopyEdgeTrimmed for an edge no other piece uses, whose run is thrown away:
// its curve is moved and trimmed instead of copied, with the range flags a
// copy starts with.
void TakeEdgeTrimmed(GeoEdge* edge, const GeoParam* from, const GeoParam* to, GeoList* edges) {
  GeoCurve* c = edge->curve;
  GeoParam s{c->start.t, c->start.span, 0}, e{c->end.t, c->end.span, 0};
  EdgeTrimRange(edge, from, to, &s, &e);
  if (e.t - s.t <= GeoEps) return;
  GeoEdge* t = NewEdge(nullptr, c, edge->sense);
  if (!t) return;
  t->origin = edge->origin ? edge->origin : edge;
  t->flags = edge->flags;
  t->joint = edge->joint;
  for (int i = 0; i < 4; ++i) t->jointData[i] = edge->jointData[i];
  if (!ListAppend(edges, t)) {
    t->curve = nullptr;
    FreeEdge(t);
    return;
  }
  edge->curve = nullptr;
  const bool whole = s.t == c->start.t && s.span == c->start.span && s.flag == 0 && e.t == c->end.t &&
                     e.span == c->end.span && e.flag == 0;
  c->start = s;
  c->end = e;
  if (!whole) UpdateCurveBounds(c);  // an untrimmed one keeps its bounds
}

// The edge of a node of a run's list, used whole by one piece only, moved
// to edges with its node: the record a copy would get (no owner, numbered
// 0, its origin kept or set to itself, as a copy points at what it copies).
void MoveWholeEdge(GeoList* from, GeoNode* node, GeoList* edges) {
  GeoEdge* x = EdgeOf(node);
  ListUnlinkNode(from, node);
  if (!x->origin) x->origin = x;
  x->owner = nullptr;
  x->reserved = 0;
  ListLinkNodeAfter(edges, edges->tail, node);
}

// TakeEdgeTrimmed with the edge itself moved to edges with its node (of the
// run's list from), trimmed: the same record as the edge TakeEdgeTrimmed
// makes (its origin is this edge when it has none), without a new edge and
// node, or the hollow one left to free with the run.
void MoveEdgeTrimmed(GeoList* from, GeoNode* node, const GeoParam* start, const GeoParam* end, GeoList* edges) {
  GeoEdge* edge = EdgeOf(node);
  GeoCurve* c = edge->curve;
  GeoParam s{c->start.t, c->start.span, 0}, e{c->end.t, c->end.span, 0};
  EdgeTrimRange(edge, start, end, &s, &e);
  if (e.t - s.t <= GeoEps) return;
  MoveWholeEdge(from, node, edges);
  const bool whole = s.t == c->start.t && s.span == c->start.span && s.flag == 0 && e.t == c->end.t &&
                     e.span == c->end.span && e.flag == 0;
  c->start = s;
  c->end = e;
  if (!whole) UpdateCurveBounds(c);  // an untrimmed one keeps its bounds
}

// The node of a run's edge, looked for among the first few of its list only
// (null when not found there): a short run is walked, a long one not.
GeoNode* NearNodeOf(const GeoList* list, const GeoEdge* edge) {
  int i = 0;
  for (GeoNode* n = list ? list->head : nullptr; n && i < 16; n = n->next, ++i)
    if (n->data == edge) return n;
  return nullptr;
}

// The common kept piece: forward within one edge that it alone uses, whose
// node is near the head of its run's list. Moved over trimmed, as TraceInto
// would (its first answer for it); false, with nothing done, for any other.
bool TakeWithinOneEdge(const KeptPiece* kept, GeoList* edges) {
  const OffsetPiece* piece = &kept->piece;
  GeoEdge* s = piece->startEdge;
  if (s != piece->endEdge || !kept->startOnce || !kept->moveWhole || !s->curve || !s->owner) return false;
  const bool forward = s->sense >= 0 ? piece->startParam.t <= piece->endParam.t : piece->startParam.t >= piece->endParam.t;
  if (!forward || !(std::fabs(piece->startParam.t - piece->endParam.t) > GeoEps)) return false;
  GeoNode* node = NearNodeOf(s->owner->edges, s);
  if (!node) return false;
  MoveEdgeTrimmed(s->owner->edges, node, &piece->startParam, &piece->endParam, edges);
  return true;
}

// take (false: copy; true: the piece is a KeptPiece): the source contours
// are thrown away afterwards, so whole edges are moved out of them instead
// of copied (a piece never shares them), and so are the curves of edges no
// other piece uses.
void TraceInto(const OffsetPiece* piece, GeoList* edges, bool take) {
  if (take && TakeWithinOneEdge(reinterpret_cast<const KeptPiece*>(piece), edges)) return;
  GeoEdge* s = piece->startEdge;
  GeoEdge* e = piece->endEdge;
  const auto* kept = take ? reinterpret_cast<const KeptPiece*>(piece) : nullptr;
  // node: the edge's node in its run's list when known and it may be moved
  // (the edge is added once by this piece).
  auto add = [&](GeoEdge* edge, const GeoParam* from, const GeoParam* to, GeoNode* node = nullptr) {
    if (take && !edge->curve) return;  // taken by an overlapping piece: nothing left to add
    if (take && (from || to) && (edge == s ? kept->startOnce : kept->endOnce)) {
      if (node && edge->owner && kept->moveWhole)
        MoveEdgeTrimmed(edge->owner->edges, node, from, to, edges);
      else
        TakeEdgeTrimmed(edge, from, to, edges);
      return;
    }
    if (take && !from && !to) {
      if (GeoEdge* c = NewEdge(nullptr, edge->curve, edge->sense)) {
        c->origin = edge->origin ? edge->origin : edge;
        c->flags = edge->flags;
        c->joint = edge->joint;
        for (int i = 0; i < 4; ++i) c->jointData[i] = edge->jointData[i];
        if (ListAppend(edges, c)) {
          edge->curve = nullptr;
        } else {
          c->curve = nullptr;
          FreeEdge(c);
        }
      }
      return;
    }
    if (GeoEdge* c = CopyEdgeTrimmed(edge, from, to)) {
      c->owner = nullptr;
      if (!ListAppend(edges, c)) FreeEdge(c);
    }
  };
  if (s == e) {
    bool forward = s->sense >= 0 ? piece->startParam.t <= piece->endParam.t : piece->startParam.t >= piece->endParam.t;
    if (std::fabs(piece->startParam.t - piece->endParam.t) <= GeoEps && !IsEdgeCurveClosed(s)) return;
    if (forward && std::fabs(piece->startParam.t - piece->endParam.t) > GeoEps) {
      add(s, &piece->startParam, &piece->endParam, take && s->owner ? NearNodeOf(s->owner->edges, s) : nullptr);
      return;
    }
    // Across the seam of a single closed edge.
    add(s, &piece->startParam, nullptr);
    add(s, nullptr, &piece->endParam);
    return;
  }
  GeoList* list = s->owner->edges;
  int guard = s->owner && list ? list->count + 1 : 1;
  GeoNode* node = nullptr;
  for (GeoNode* n = list->head; n && !node; n = n->next)
    if (n->data == s) node = n;
  const bool move = take && kept->moveWhole;
  // Read before the start edge may move out of the list.
  GeoNode* next = node ? (node->next ? node->next : list->head) : nullptr;
  add(s, &piece->startParam, nullptr, move ? node : nullptr);
  for (int i = 0; next && i < guard; ++i) {
    node = next;
    GeoEdge* x = EdgeOf(node);
    if (x == e) {
      add(e, nullptr, &piece->endParam, move ? node : nullptr);
      return;
    }
    next = node->next ? node->next : list->head;
    if (move && x->curve) {
      MoveWholeEdge(list, node, edges);
      if (next == node) next = nullptr;
    } else {
      add(x, nullptr, nullptr);
    }
  }
}

// The starts of the pieces sorted by x, for FindNextPiece when the pieces
// do not follow one another in list order (every search then walks the
// whole list). Pieces only leave the list, so their numbers keep its order.
class PieceStarts {
 public:
  bool Built() const { return built_; }

  // Out of line, as Find: the assembly that never needs them stays small.
  [[gnu::noinline]] void Build(const GeoList* pieces) {
    built_ = true;
    items_.clear();
    int seq = 0;
    for (GeoNode* n = pieces->head; n; n = n->next)
      items_.push_back({static_cast<const OffsetPiece*>(n->data)->start.x, seq++, n});
    std::sort(items_.begin(), items_.end(),
              [](const Item& a, const Item& b) { return a.x < b.x || (a.x == b.x && a.seq < b.seq); });
    bySeq_.assign(items_.size(), 0);
    for (size_t i = 0; i < items_.size(); ++i) bySeq_[items_[i].seq] = i;
    first_ = 0;
  }

  // The node leaves the list.
  void Taken(const GeoNode* node) {
    if (found_ && found_->node == node) {
      found_->node = nullptr;
      found_ = nullptr;
      return;
    }
    while (first_ < bySeq_.size() && !items_[bySeq_[first_]].node) ++first_;
    // Mostly the head, the first number still in the list.
    if (first_ < bySeq_.size() && items_[bySeq_[first_]].node == node) {
      items_[bySeq_[first_]].node = nullptr;
      return;
    }
    for (Item& it : items_)
      if (it.node == node) it.node = nullptr;
  }

  // FindNextPiece(pieces, end): the first start in list order within a
  // tenth of the tolerance, else the nearest (the first of equals) within
  // the reach. Only the starts near end in x are looked at.
  [[gnu::noinline]] GeoNode* Find(const GeoPoint& end) {
    const double reach = kOffsetClosingReach * GeoAbsTol, far = reach * (1 + 1e-12);
    auto it = std::lower_bound(items_.begin(), items_.end(), end.x - 4 * far,
                               [](const Item& a, double x) { return a.x < x; });
    Item* best = nullptr;
    Item* at = nullptr;
    double bestD = 0;
    for (; it != items_.end() && it->x <= end.x + 4 * far; ++it) {
      if (!it->node) continue;
      const auto* p = static_cast<const OffsetPiece*>(it->node->data);
      if (std::fabs(p->start.x - end.x) > far || std::fabs(p->start.y - end.y) > far) continue;
      double d = PointDistance(p->start, end);
      if (d <= kOffsetExactMeet * GeoAbsTol) {
        if (!at || it->seq < at->seq) at = &*it;
      } else if (!best || d < bestD || (d == bestD && it->seq < best->seq)) {
        best = &*it;
        bestD = d;
      }
    }
    found_ = at ? at : (best && bestD <= reach ? best : nullptr);
    return found_ ? found_->node : nullptr;
  }

 private:
  struct Item {
    double x;
    int seq;  // place in the list
    GeoNode* node;  // null once taken
  };
  std::vector<Item> items_;
  std::vector<size_t> bySeq_;
  size_t first_ = 0;
  Item* found_ = nullptr;  // the answer of the last search
  bool built_ = false;
};

// Whether the piece of the node starts within a tenth of the tolerance of
// end: FindNextPiece takes the first such start in list order.
inline bool StartsAt(const GeoNode* node, const GeoPoint& end) {
  const GeoPoint& s = static_cast<const OffsetPiece*>(node->data)->start;
  // Pieces that meet at a crossing share its point exactly: no square root.
  const double dx = s.x - end.x, dy = s.y - end.y;
  if (dx == 0 && dy == 0) return true;
  return PointDistance(s, end) <= kOffsetExactMeet * GeoAbsTol;
}

// starts: shared by the calls on one piece list; built once the searches
// keep missing the head. take: the pieces are KeptPieces held with their
// nodes by the caller, not freed here.
GeoContour* AssembleOne(GeoList* pieces, bool take, PieceStarts* starts, int* misses) {
  if (!pieces->head) return nullptr;
  GeoListPtr edges = NewGeoList();
  if (!edges) return nullptr;
  auto* p = static_cast<OffsetPiece*>(pieces->head->data);
  GeoPoint S0 = p->start;
  GeoNode* node = pieces->head;
  bool closed = false;
  // The tolerance stays as it is while the pieces are walked.
  const double reach = kOffsetClosingReach * GeoAbsTol, far = reach * (1 + 1e-12);
  const double exact = kOffsetExactMeet * GeoAbsTol;
  while (node) {
    p = static_cast<OffsetPiece*>(node->data);
    if (starts->Built()) starts->Taken(node);
    ListUnlinkNode(pieces, node);
    if (!take) FreeScratchBlock(node, sizeof(GeoNode));
    TraceInto(p, edges.get(), take);
    GeoPoint end = p->end;
    if (!take) FreeScratchBlock(p, sizeof(OffsetPiece));
    if (!starts->Built() && *misses > 8 && pieces->count > 32) starts->Build(pieces);
    if (starts->Built()) {
      node = starts->Find(end);
    } else if (pieces->head && StartsAt(pieces->head, end)) {
      node = pieces->head;  // FindNextPiece's answer without the walk
    } else {
      node = FindNextPiece(pieces, end);
      ++*misses;  // the whole list or much of it walked
    }
    // Farther than the closing reach in x or y: no square root.
    const double toStart = edges->count == 0 || std::fabs(end.x - S0.x) > far || std::fabs(end.y - S0.y) > far
                               ? 1e300
                               : PointDistance(end, S0);
    // Back at the start; but a piece shorter than the closing reach must not
    // close on itself while another piece goes on from nearer its end (with
    // coarse tolerances that would drop the whole rest of the outline).
    if (toStart <= reach &&
        (toStart <= exact || !node ||
         PointDistance(static_cast<const OffsetPiece*>(node->data)->start, end) >= toStart)) {
      closed = true;
      break;
    }
  }
  if (edges->count == 0) return nullptr;
  GeoContour* c = NewContour(nullptr, edges.get());
  if (!c) {
    FreeGeoList(edges.release(), FreeEdgeData);
    return nullptr;
  }
  edges.release();
  if (closed) c->closed = 1;
  return c;
}

// sidesLater: the caller drops the closed contours of no area.
void AssembleAll(GeoList* pieces, GeoList* output, bool take, bool sidesLater = false) {
  PieceStarts starts;
  int misses = 0;
  while (pieces->count > 0) {
    int before = pieces->count;
    GeoContour* c = AssembleOne(pieces, take, &starts, &misses);
    if (c) {
      // The chords decide most closed contours without the exact arc terms.
      if (!sidesLater && c->closed && ChordContourOrientation(c) < 0 && std::fabs(ContourSignedArea(c)) <= GeoAbsTol)
        FreeContour(c);
      else if (!ListAppend(output, c))
        FreeContour(c);
    }
    if (pieces->count >= before) break;  // nothing was taken: stop
  }
  if (!take) FreeGeoList(pieces, FreeBlock);
}

}  // namespace

void TracePiece(const OffsetPiece* piece, GeoList* edges) { TraceInto(piece, edges, false); }

GeoNode* FindNextPiece(const GeoList* pieces, const GeoPoint& end) {
  GeoNode* best = nullptr;
  double bestD = 0;
  // A start farther than the reach in x or y is farther in distance too
  // and can never be the answer: no square root for it.
  const double reach = kOffsetClosingReach * GeoAbsTol, far = reach * (1 + 1e-12);
  for (GeoNode* n = pieces->head; n; n = n->next) {
    auto* p = static_cast<OffsetPiece*>(n->data);
    if (std::fabs(p->start.x - end.x) > far || std::fabs(p->start.y - end.y) > far) continue;
    double d = PointDistance(p->start, end);
    if (d <= kOffsetExactMeet * GeoAbsTol) return n;
    if (!best || d < bestD) {
      best = n;
      bestD = d;
    }
  }
  return best && bestD <= reach ? best : nullptr;
}

GeoContour* AssembleOneContour(GeoList* pieces) {
  PieceStarts starts;
  int misses = 0;
  return AssembleOne(pieces, false, &starts, &misses);
}

void AssemblePieces(GeoList* pieces, GeoList* output) { AssembleAll(pieces, output, false); }

void MergeTangentContours(GeoList* contours, int firstIndex) {
  GeoNode* n = contours->head;
  for (int i = 0; n && i < firstIndex; ++i) n = n->next;
  while (n && n->next) {
    GeoContour* a = ContourOf(n);
    GeoContour* b = ContourOf(n->next);
    GeoPoint pe{}, te{}, ps{}, ts{}, ue{0, 0}, us{0, 0};
    if (!a->closed && !b->closed && ContourEndPointAndTangent(a, &pe, &te) && ContourStartPointAndTangent(b, &ps, &ts)) {
      NormalizeVector(te, &ue);
      NormalizeVector(ts, &us);
      if (PointDistance(pe, ps) <= kOffsetTangentJoin * GeoAbsTol && std::fabs(CrossProduct(ue, us)) <= kOffsetTangentJoin * GeoAbsTol) {
        ListRemoveNode(contours, n->next);
        AppendContour(a, b);
        FreeContour(b);
        continue;
      }
    }
    n = n->next;
  }
}

namespace {

// A closed run kept whole from its first to its last edge (the common
// outward offset): its edges are moved to the result instead of copied.
// s, e: the run's only two split points (null when it has other than two).
// sidesLater: the caller claims its edges, gives it its side, and drops it
// when of no area; its box is the run's.
bool TakeWholeRun(GeoContour* run, const SplitPoint* s, const SplitPoint* e, GeoList* output, bool sidesLater) {
  if (!run->closed || !s || !e) return false;
  if (!IsKeptOffsetPiece(s, e) || s->edge != FirstEdge(run) || e->edge != LastEdge(run)) return false;
  if (std::fabs(s->param.t - EdgeStartParam(s->edge).t) > GeoEps || std::fabs(e->param.t - EdgeEndParam(e->edge).t) > GeoEps)
    return false;
  auto* c = static_cast<GeoContour*>(AllocBlock(sizeof(GeoContour)));
  if (!c) return false;
  *c = GeoContour{};
  GeoList* edges = run->edges;
  if (sidesLater) {
    // A closed source has no end caps; the edges are claimed, and the box
    // grows by the curves their joints move, as the caller makes them exact.
    c->edges = edges;
    c->bounds = run->bounds;
    if (!ListAppend(output, c)) {
      FreeSizedBlock(c, sizeof(GeoContour));
      return false;
    }
    run->edges = NewGeoList().release();
    c->closed = 1;
    return true;
  }
  // NewContour(nullptr, run->edges) on the walk that looks for end caps.
  GeoPoint s0{};
  EdgeStartPoint(EdgeOf(edges->head), &s0);  // its box starts from the first point
  GeoBox box{0, 0, 0, 0};
  BoxFromPoint(&box, s0);
  for (void* d : GeoListRange(edges)) {
    auto* edge = static_cast<GeoEdge*>(d);
    if (edge->flags & kEdgeEndCap) {
      for (void* v : GeoListRange(edges)) static_cast<GeoEdge*>(v)->owner = run;
      FreeSizedBlock(c, sizeof(GeoContour));
      return false;
    }
    if (edge->curve) BoxUnionInPlace(&box, edge->curve->bounds);
    edge->owner = c;
  }
  c->edges = edges;
  c->bounds = box;
  if (!ListAppend(output, c)) {
    for (void* d : GeoListRange(edges)) static_cast<GeoEdge*>(d)->owner = run;
    FreeSizedBlock(c, sizeof(GeoContour));
    return false;
  }
  run->edges = NewGeoList().release();
  c->closed = 1;
  // As in AssembleAll: the chords decide without the arcs' exact terms.
  const int side = ChordContourOrientation(c);
  if (side < 0 && std::fabs(ContourSignedArea(c)) <= GeoAbsTol) {
    ListRemoveTail(output);
    FreeContour(c);
  } else if (side >= 0) {
    c->flags |= side == 1 ? kContourChordClockwise : kContourChordCounter;
  }
  return true;
}

}  // namespace

GeoList* AssembleOffsetResult(GeoList* runs, GeoList* output, bool closedSource) {
  const int first = output->count;
  RunSplitPoints& store = OffsetRunPoints();
  const bool flat = store.InUse() && store.Runs() == runs->count;
  store.SetInUse(false);  // what follows is the last use
  KeptSlots& slots = OffsetKeptSlots();
  const std::size_t used = slots.used;
  slots.used = 0;  // likewise
  if (runs->count == 1) {
    GeoContour* run = ContourOf(runs->head);
    const SplitPoint *s = nullptr, *e = nullptr;
    if (flat && store.Count(0) == 2) {
      s = store.Points(0)[0];
      e = store.Points(0)[1];
    } else if (!flat && run->splitPoints && run->splitPoints->count == 2) {
      s = SplitPointOf(run->splitPoints->head);
      e = SplitPointOf(run->splitPoints->tail);
    }
    if (TakeWholeRun(run, s, e, output, closedSource)) {
      FreeSplitPoints(run);
      return output;
    }
  }
  // The pieces and their nodes in one array: none is made or freed one by one.
  const std::span<PieceSlot> kept(slots.slots.data(), used);
  GeoList pieces{};
  for (std::size_t i = 0; i < used; ++i) {
    GeoNode& node = kept[i].node;
    node.prev = i > 0 ? &kept[i - 1].node : nullptr;
    node.next = i + 1 < used ? &kept[i + 1].node : nullptr;
    node.data = &kept[i].kept;
  }
  if (used > 0) {
    pieces.head = &kept.front().node;
    pieces.tail = &kept.back().node;
    pieces.count = static_cast<std::int32_t>(used);
  }
  MarkSingleUses(kept, runs);
  AssembleAll(&pieces, output, true, closedSource);  // the runs are freed afterwards
  if (!flat) FreeRunSplitPoints(runs);
  MergeTangentContours(output, first);
  return output;
}
