#include "geometry/kernel/geo_region_crossing.h"

#include <memory>
#include <vector>

#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_offset_split.h"
#include "geometry/kernel/geo_piece_walk.h"
#include "geometry/kernel/geo_region_boolean.h"
#include "geometry/kernel/geo_region_nest.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

using namespace piece_walk;

namespace {

// Whether two contours run the same way at a point they share.
bool SameDirectionAt(const GeoContour* a, const GeoContour* b, const GeoPoint& p) {
  GeoContourPos pa{}, pb{};
  GeoPoint fa{}, fb{}, ta{}, tb{};
  if (!NearestPointOnContour(a, p, true, &pa, &fa) || !NearestPointOnContour(b, p, true, &pb, &fb)) return false;
  if (!EdgeTangentAt(pa.edge, pa.pos, &ta) || !EdgeTangentAt(pb.edge, pb.pos, &tb)) return false;
  return DotProduct(ta, tb) > 0;
}

bool IsKeptRegionPiece(const SplitPoint* s, const SplitPoint* e) {
  if (SameSpot(s, e)) return false;
  return (s->flags & kSplitAfterValid) && (e->flags & kSplitBeforeValid);
}

}  // namespace

PointSide PointSideOfContour(const GeoContour* k, const GeoPoint& p) {
  if (k->closed) return PointInContour(k, p);
  GeoContourPos pos{};
  GeoPoint f{};
  if (!NearestPointOnContour(k, p, true, &pos, &f)) return PointSide::Undecided;
  if (PointsNear(p, f, GeoAbsTol)) return PointSide::On;
  GeoPoint t{};
  if (!EdgeTangentAt(pos.edge, pos.pos, &t)) return PointSide::Undecided;
  return (p.x - f.x) * t.y - (p.y - f.y) * t.x > 0 ? PointSide::Right : PointSide::Left;
}

GeoList* ResolveRegionCrossings(GeoList* contours, GeoList* output) {
  if (!output) output = NewGeoList().release();
  if (!output || !contours) return output;
  for (void* d : GeoListRange(contours)) NumberContourEdges(static_cast<GeoContour*>(d));
  IntersectContourList(contours, false, false);
  // Kept with their capacity for the next call.
  static thread_local std::vector<GeoContour*> all;
  static thread_local std::vector<int> orientation;
  static thread_local std::vector<size_t> crossed, holes;
  static thread_local std::vector<char> isCrossed;
  all.clear();
  orientation.clear();
  crossed.clear();
  std::vector<GeoListPtr> curves;  // of each contour, for ray casting, made at its first ray
  std::vector<std::unique_ptr<CurveBands>> bands;
  for (void* d : GeoListRange(contours)) {
    all.push_back(static_cast<GeoContour*>(d));
    const int chordSide = ChordContourOrientation(all.back());
    orientation.push_back(chordSide >= 0 ? chordSide : ContourOrientation(all.back()));
  }
  isCrossed.assign(all.size(), 0);
  // Side of a point against a closed contour; outside its box the answer
  // needs no ray.
  auto sideOf = [&](size_t oi, const GeoPoint& p) {
    const GeoContour* o = all[oi];
    const GeoBox& b = o->bounds;
    if (o->closed && (p.x < b.xmin - GeoAbsTol || p.x > b.xmax + GeoAbsTol || p.y < b.ymin - GeoAbsTol ||
                      p.y > b.ymax + GeoAbsTol))
      return orientation[oi] == 1 ? PointSide::Left : PointSide::Right;
    if (!o->closed) return PointSideOfContour(o, p);
    if (bands.size() < all.size()) {
      curves.resize(all.size());
      bands.resize(all.size());
    }
    if (!bands[oi]) {
      curves[oi] = NewGeoList();
      if (!curves[oi]) return PointSideOfContour(o, p);
      for (void* e : GeoListRange(o->edges)) ListAppend(curves[oi].get(), static_cast<GeoEdge*>(e)->curve);
      bands[oi] = std::make_unique<CurveBands>(curves[oi].get());
    }
    PointSide where = PointInCurves(*bands[oi], p);
    if (where == PointSide::On) return PointSide::On;
    return (where == PointSide::Inside) != (orientation[oi] == 1) ? PointSide::Left : PointSide::Right;
  };
  auto indexOf = [&](const GeoContour* o) {
    size_t oi = 0;
    while (oi < all.size() && all[oi] != o) ++oi;
    return oi;
  };
  GeoList* pieces = NewGeoList().release();
  if (!pieces) return output;
  for (size_t ci = 0; ci < all.size(); ++ci) {
    GeoContour* c = all[ci];
    GeoEdge* F = FirstEdge(c);
    GeoEdge* L = LastEdge(c);
    if (!F || !L) continue;
    // The contours this one crosses decide its pieces (indices, in the
    // order first met).
    for (size_t oi : crossed) isCrossed[oi] = 0;
    crossed.clear();
    const GeoContour* lastOwner = nullptr;
    for (void* v : GeoListRange(c->splitPoints)) {
      auto* sp = static_cast<SplitPoint*>(v);
      GeoContour* o = sp->twin && sp->twin->edge ? sp->twin->edge->owner : nullptr;
      if (!o || o == lastOwner) continue;
      lastOwner = o;
      const size_t oi = indexOf(o);
      if (oi < all.size() && !isCrossed[oi]) {
        isCrossed[oi] = 1;
        crossed.push_back(oi);
      }
    }
    // The holes it does not cross, for pieces inside them.
    holes.clear();
    for (size_t oi = 0; oi < all.size(); ++oi)
      if (oi != ci && all[oi]->closed && orientation[oi] == 1 && !isCrossed[oi]) holes.push_back(oi);
    SplitPoint* first = AddMarker(F, true, 4);
    SplitPoint* last = AddMarker(L, false, 4);
    if (!first || !last) continue;
    first->flags = last->flags = 0;
    CleanDuplicates(c);
    EdgeNodeCursor cursor;
    for (GeoNode* n = c->splitPoints->head; n && n->next; n = n->next) {
      SplitPoint* a = SplitPointOf(n);
      SplitPoint* b = SplitPointOf(n->next);
      GeoPoint t{};
      bool tested = false;  // t is the piece's test point
      bool keep = !SameSpot(a, b) && DecidePiece(a, b, &cursor, [&](const GeoPoint& at) {
        t = at;
        tested = true;
        for (size_t oi : crossed) {
          PointSide side = sideOf(oi, t);
          if (side == PointSide::On) {
            // Coincident stretches: running against each other they cancel,
            // running the same way the earlier contour keeps its own.
            if (oi < ci || !SameDirectionAt(c, all[oi], t)) return false;
          } else if (side != PointSide::Left) {
            return false;
          }
        }
        return true;
      });
      // A piece inside a hole it does not cross goes too.
      if (keep && !holes.empty() && (tested || PieceTestPoint(a, b, &t, &cursor))) {
        for (size_t k = 0; keep && k < holes.size(); ++k)
          if (sideOf(holes[k], t) == PointSide::Right) keep = false;
      }
      SetPieceAnswer(a, b, keep);
    }
  }
  // Twins are made only between these contours: their points are freed together.
  for (GeoContour* c : all) CollectPieceBlocks(c, IsKeptRegionPiece, pieces, sizeof(OffsetPiece), false);
  AssemblePieces(pieces, output);
  FreeRunSplitPoints(contours);
  return output;
}

namespace {

// ContourNestingKeys of a list of one contour whose first edge names it:
// nothing is sorted, so the rightmost point is not needed. Null when the
// full keys are to be made.
GeoList* SingleNestingKey(const GeoList* contours, bool* made) {
  *made = false;
  if (contours->count != 1) return nullptr;
  auto* c = static_cast<GeoContour*>(contours->head->data);
  GeoEdge* first = FirstEdge(c);
  if (!first || first->owner != c) return nullptr;
  GeoListPtr keys = NewGeoList();
  if (!keys) return nullptr;
  *made = true;
  if (!UpdateClosedFlag(c)) return keys.release();
  auto* key = static_cast<NestingKey*>(AllocRecordBlock(sizeof(NestingKey)));
  if (!key) return nullptr;
  *key = NestingKey{};
  key->pos.edge = first;
  SetNestingKeyOrientation(key, c);
  if (!ListAppend(keys.get(), key)) {
    FreeBlock(key);
    return nullptr;
  }
  return keys.release();
}

}  // namespace

GeoList* GroupIntoRegions(GeoList* contours, GeoList* output) {
  if (!output) output = NewGeoList().release();
  if (!output || !contours) return output;
  bool single = false;
  GeoList* keys = SingleNestingKey(contours, &single);
  if (!single) keys = ContourNestingKeys(contours);
  if (!keys) return output;
  auto keyContour = [](const GeoNode* n) { return static_cast<NestingKey*>(n->data)->pos.edge->owner; };
  auto testPoint = [](const GeoContour* c, GeoPoint* p) {
    GeoEdge* e = FirstEdge(c);
    GeoParam m{};
    return e && e->curve && GetCurveMidParam(e->curve, &m) && GetCurvePoint(e->curve, m, p);
  };
  auto dropKey = [&](GeoNode* n, bool freeContour) {
    GeoContour* c = keyContour(n);
    ListRemoveData(contours, c);
    if (freeContour) FreeContour(c);
    FreeBlock(n->data);
    ListRemoveNode(keys, n);
  };
  // A leading clockwise contour has no outer contour: it goes with everything inside it.
  while (keys->head && !static_cast<NestingKey*>(keys->head->data)->counterClockwise) {
    GeoContour* cw = keyContour(keys->head);
    for (GeoNode* n = keys->head->next; n;) {
      GeoNode* next = n->next;
      GeoPoint p{};
      if (testPoint(keyContour(n), &p)) {
        PointSide side = PointInContour(cw, p);
        if (side == PointSide::Right || side == PointSide::On) dropKey(n, true);
      }
      n = next;
    }
    dropKey(keys->head, true);
  }
  while (keys->head) {
    GeoNode* outerNode = keys->head;
    while (outerNode && !static_cast<NestingKey*>(outerNode->data)->counterClockwise) outerNode = outerNode->next;
    if (!outerNode) break;
    GeoContour* outer = keyContour(outerNode);
    GeoListPtr group = NewGeoList();
    if (!group) break;
    // The keys of the group's contours in list order, for its area.
    std::vector<NestingKey> members;
    if (ListAppend(group.get(), outer)) members.push_back(*static_cast<NestingKey*>(outerNode->data));
    dropKey(outerNode, false);
    // PointInContour on the outer contour, whose orientation the key gives
    // (counter-clockwise) and whose curves are listed once for all holes.
    GeoListPtr outerCurves;
    std::unique_ptr<CurveBands> outerBands;
    auto sideOfOuter = [&](const GeoPoint& p) {
      if (!outerCurves && (outerCurves = NewGeoList())) {
        for (void* e : GeoListRange(outer->edges))
          if (static_cast<GeoEdge*>(e)->curve) ListAppend(outerCurves.get(), static_cast<GeoEdge*>(e)->curve);
        outerBands = std::make_unique<CurveBands>(outerCurves.get());
      }
      if (!outerCurves) return PointInContour(outer, p);
      PointSide where = PointInCurves(*outerBands, p);
      if (where == PointSide::On) return PointSide::On;
      return where == PointSide::Inside ? PointSide::Left : PointSide::Right;
    };
    for (GeoNode* n = keys->head; n;) {
      GeoNode* next = n->next;
      GeoContour* k = keyContour(n);
      GeoPoint p{};
      // Holes only: a counter-clockwise contour inside the outer one lies in
      // one of its holes and makes a region of its own.
      if (!static_cast<NestingKey*>(n->data)->counterClockwise && testPoint(k, &p)) {
        PointSide side = sideOfOuter(p);
        if (side == PointSide::Left || side == PointSide::On) {
          if (ListAppend(group.get(), k)) members.push_back(*static_cast<NestingKey*>(n->data));
          dropKey(n, false);
        }
      }
      n = next;
    }
    // Without holes the area is the outer one's, above the tolerance by its
    // (counter-clockwise) orientation.
    auto groupArea = [&] {
      double sum = 0;
      for (const NestingKey& key : members) sum += NestingKeyArea(&key);
      return sum;
    };
    if (group->count == 1 || groupArea() > GeoAbsTol) {
      GeoRegion* r = NewRegion(group.get());
      if (r && ListAppend(output, r)) {
        group.release();
        continue;
      }
      if (r) {
        r->contours = nullptr;
        FreeRegion(r);
      }
    }
    FreeGeoList(group.release(), FreeContourData);
  }
  FreeGeoList(keys, FreeBlock);
  return output;
}
