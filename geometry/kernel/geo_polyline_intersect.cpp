/*
 * Finds where polylines meet each other, themselves, a line or an arc, and appends the hits to the
 * caller's list. The polyline routines walk the chunks with a running segment offset; the chunk
 * routines solve segment by segment and turn local parameters into polyline parameters. Chunk
 * against chunk goes through ForSegmentPairs, which tries a small number of pairs directly and
 * thins out a large one with a sweep over boxes. Every hit passes through AddIntersectionHit,
 * which compares it only with hits of the current chunk call, so the order of the pairs decides
 * which of two equal hits stays.
 */
#include "geometry/kernel/geo_polyline_intersect.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_bulge_intersect.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

namespace {
// Needs 0 <= i < SegmentCount(a), as it reads vertex i + 1. The bulge of the start vertex shapes
// the segment; the one on the end vertex belongs to the segment after it.
GeoArc Segment(const GeoVertexArray& a, int i) {
  const GeoVertex& p = a.verts[i];
  const GeoVertex& q = a.verts[i + 1];
  return GeoArc{p.x, p.y, p.bulge, q.x, q.y, 0};
}

// Four vertices give three segments: nothing joins the last vertex back to the first. Zero or one
// vertex gives 0, so the segment loops never read past a short chunk.
int SegmentCount(const GeoVertexArray& a) { return a.count > 1 ? a.count - 1 : 0; }

// Below this many segment pairs the sweep tests every pair directly.
constexpr long kPruneThreshold = 256;

// Boxes of the segments, grown so that contacts within the solvers'
// tolerance are never pruned.
std::vector<GeoBox> SegmentBoxes(const GeoVertexArray& a) {
  std::vector<GeoBox> boxes(SegmentCount(a));
  const double grow = 16 * GeoAbsTol;
  for (int i = 0; i < SegmentCount(a); ++i) {
    SegBoundsInit(Segment(a, i), 0, 1, &boxes[i]);
    InflateBox(&boxes[i], grow);
  }
  return boxes;
}

// Closed comparisons, so boxes that only touch in y still make a pair.
bool YOverlap(const GeoBox& a, const GeoBox& b) { return a.ymin <= b.ymax && b.ymin <= a.ymax; }

// Pairs (i, j) whose boxes overlap, sorted by i then j: a sweep along x over
// both box sets sorted by xmin. With self set, only pairs i < j of one set.
std::vector<std::pair<int, int>> OverlappingPairs(const std::vector<GeoBox>& a, const std::vector<GeoBox>& b,
                                                  bool self) {
  struct Event {
    double x;
    int index;
    int set;  // 0: a, 1: b
  };
  std::vector<Event> events;
  events.reserve(a.size() + (self ? 0 : b.size()));
  for (int i = 0; i < static_cast<int>(a.size()); ++i) events.push_back({a[i].xmin, i, 0});
  if (!self)
    for (int j = 0; j < static_cast<int>(b.size()); ++j) events.push_back({b[j].xmin, j, 1});
  // Equal x may come in either order: whichever box enters second still finds the first, as prune
  // drops only boxes that end strictly before x.
  std::sort(events.begin(), events.end(), [](const Event& l, const Event& r) { return l.x < r.x; });
  std::vector<std::pair<int, int>> pairs;
  std::vector<int> activeA, activeB;
  // Events come with x ascending, so a box that ends before this one cannot meet a later one
  // either.
  auto prune = [](std::vector<int>& active, const std::vector<GeoBox>& boxes, double x) {
    active.erase(std::remove_if(active.begin(), active.end(), [&](int k) { return boxes[k].xmax < x; }),
                 active.end());
  };
  for (const Event& ev : events) {
    if (ev.set == 0) {
      const GeoBox& box = a[ev.index];
      const std::vector<GeoBox>& other = self ? a : b;
      std::vector<int>& active = self ? activeA : activeB;
      prune(active, other, ev.x);
      for (int k : active)
        if (YOverlap(box, other[k])) {
          // Boxes enter by xmin, not by index, so the two are put in order: segment 5 entering
          // after segment 7 still gives (5, 7).
          if (self)
            pairs.emplace_back(std::min(ev.index, k), std::max(ev.index, k));
          else
            pairs.emplace_back(ev.index, k);
        }
      // Added only after the scan, so in a self sweep a box never pairs with itself, and a pair
      // appears once, when its later box enters.
      activeA.push_back(ev.index);
    } else {
      const GeoBox& box = b[ev.index];
      prune(activeA, a, ev.x);
      for (int k : activeA)
        if (YOverlap(box, a[k])) pairs.emplace_back(k, ev.index);
      activeB.push_back(ev.index);
    }
  }
  // The sweep finds pairs by x. Sorting brings back the order of the double loop, on which the
  // choice between repeated hits depends.
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// Calls fn(i, j) for the segment pairs that may meet, in the order of the
// exhaustive double loop.
template <class Fn>
void ForSegmentPairs(const GeoVertexArray& a, const GeoVertexArray& b, bool self, Fn fn) {
  const int na = SegmentCount(a), nb = SegmentCount(b);
  // 16 by 16 segments make 256 pairs and go direct; 17 by 16 make 272 and are swept. With self set
  // the full square is counted, though only pairs i < j are visited.
  if (static_cast<long>(na) * nb <= kPruneThreshold) {
    for (int i = 0; i < na; ++i)
      for (int j = self ? i + 1 : 0; j < nb; ++j) fn(i, j);
    return;
  }
  std::vector<GeoBox> boxesA = SegmentBoxes(a);
  std::vector<GeoBox> boxesB = self ? std::vector<GeoBox>() : SegmentBoxes(b);
  for (const auto& [i, j] : OverlappingPairs(boxesA, boxesB, self)) fn(i, j);
}
}  // namespace

bool AddIntersectionHit(double t1, int span1, double t2, int span2, const GeoPoint& point, int order, int added,
                        GeoList* list) {
  if (!list) return false;
  GeoNode* node = list->tail;
  // Hits that earlier calls left in the list are neither compared nor changed. A crossing at
  // vertex 1 comes from segment 0 with u = 1 and again from segment 1 with u = 0; both give t = 1,
  // so the second is refused.
  for (int i = 0; i < added && node; ++i, node = node->prev) {
    GeoHit* hit = HitOf(node);
    if (std::fabs(hit->first.t - t1) <= GeoAbsTol || std::fabs(hit->second.t - t2) <= GeoAbsTol) {
      if (order < 0) hit->order = order;
      return false;
    }
  }
  auto* hit = static_cast<GeoHit*>(AllocBlock(sizeof(GeoHit)));
  if (!hit) return false;
  *hit = GeoHit{point, 0.0, {t1, span1, 0}, {t2, span2, 0}, order, 0};
  if (!ListAppend(list, hit)) {
    // The list takes over the block only when the append works; until then it must be freed here.
    FreeBlock(hit);
    return false;
  }
  return true;
}

int IntersectVertexArrays(const GeoVertexArray& chunkA, int offsetA, const GeoVertexArray& chunkB, int offsetB,
                          GeoList* list) {
  // Compared by address. Without this, a chunk given twice would have each segment paired with
  // itself.
  if (&chunkA == &chunkB) return SelfIntersectVertexArray(chunkA, offsetA, list);
  int added = 0;
  ForSegmentPairs(chunkA, chunkB, false, [&](int i, int j) {
    const GeoArc sa = Segment(chunkA, i), sb = Segment(chunkB, j);
    double u1[2], u2[2];
    GeoPoint p[2];
    int o[2];
    int n = IntersectBulgeSegments(sa, sb, u1, u2, p, o);
    // A result of -1 passes the pair on to the overlap solver. If the count is still negative
    // after that, the loop below does not run and nothing is added.
    if (n == -1) n = OverlapBulgeSegments(sa, sb, u1, u2, p, o);
    for (int e = 0; e < n; ++e)
      if (AddIntersectionHit(offsetA + i + u1[e], offsetA + i, offsetB + j + u2[e], offsetB + j, p[e], o[e], added,
                             list))
        ++added;
  });
  return added;
}

int SelfIntersectVertexArray(const GeoVertexArray& chunk, int offset, GeoList* list) {
  int added = 0;
  ForSegmentPairs(chunk, chunk, true, [&](int j, int k) {
    double u1[2], u2[2];
    GeoPoint p[2];
    int o[2];
    // The overlap solver is not tried here: a result of -1 just gives no hits.
    const int n = IntersectBulgeSegments(Segment(chunk, j), Segment(chunk, k), u1, u2, p, o);
    for (int e = 0; e < n; ++e) {
      const double tj = offset + j + u1[e], tk = offset + k + u2[e];
      // Neighbours share a vertex: segment 0 at u = 1 and segment 1 at u = 0 both give 1, which is
      // no crossing. Where a chunk ends at its own start, the two parameters differ by the segment
      // count, so that contact is kept.
      if (std::fabs(tj - tk) <= GeoAbsTol) continue;
      if (AddIntersectionHit(tj, offset + j, tk, offset + k, p[e], o[e], added, list)) ++added;
    }
  });
  return added;
}

int IntersectVertexArrayWithPolyline(const GeoPolyline& a, const GeoVertexArray& chunkB, int offsetB, GeoList* list) {
  int total = 0, offsetA = 0;
  total += IntersectVertexArrays(a.first, offsetA, chunkB, offsetB, list);
  // Offsets count segments, not vertices: after a chunk of 4 vertices the next one starts at 3,
  // the parameter at which the first ended.
  offsetA += SegmentCount(a.first);
  for (void* more : GeoListRange(a.more)) {
    const auto* chunk = static_cast<const GeoVertexArray*>(more);
    total += IntersectVertexArrays(*chunk, offsetA, chunkB, offsetB, list);
    offsetA += SegmentCount(*chunk);
  }
  return total;
}

int IntersectPolylines(const GeoPolyline& a, const GeoPolyline& b, GeoList* list) {
  int total = 0, offsetB = 0;
  // The chunks of b form the outer loop, so hits are grouped by chunk of b and within that by
  // chunk of a.
  total += IntersectVertexArrayWithPolyline(a, b.first, offsetB, list);
  offsetB += SegmentCount(b.first);
  for (void* more : GeoListRange(b.more)) {
    const auto* chunk = static_cast<const GeoVertexArray*>(more);
    total += IntersectVertexArrayWithPolyline(a, *chunk, offsetB, list);
    offsetB += SegmentCount(*chunk);
  }
  return total;
}

// Each chunk meets itself through the self test, while two different chunks are paired in both
// orders, once with each as the first side.
int SelfIntersectPolyline(const GeoPolyline& polyline, GeoList* list) { return IntersectPolylines(polyline, polyline, list); }

int IntersectVertexArrayLine(const GeoVertexArray& chunk, int offset, const GeoLine& line, GeoList* list) {
  int added = 0;
  for (int i = 0; i < SegmentCount(chunk); ++i) {
    double u1[2], u2[2];
    GeoPoint p[2];
    int o[2];
    const int n = IntersectBulgeSegmentLine(Segment(chunk, i), line, u1, u2, p, o);
    for (int e = 0; e < n; ++e)
      if (AddIntersectionHit(offset + i + u1[e], offset + i, u2[e], 1, p[e], o[e], added, list)) ++added;
  }
  return added;
}

int IntersectVertexArrayArc(const GeoVertexArray& chunk, int offset, const GeoArc& arc, bool wholeCircle,
                            GeoList* list) {
  int added = 0;
  GeoArc complement = arc;
  // Without wholeCircle, or when ComplementArc gives false, only the stored arc is tested.
  const bool hasComplement = wholeCircle && ComplementArc(arc, &complement);
  for (int i = 0; i < SegmentCount(chunk); ++i) {
    const GeoArc seg = Segment(chunk, i);
    // Both passes run before the next segment, so hits stay in segment order. Adding the pass
    // number puts the complement's parameters after the arc's: 0.25 on the complement becomes
    // 1.25. A crossing found by both passes has the same polyline parameter and is kept once.
    for (int pass = 0; pass < (hasComplement ? 2 : 1); ++pass) {
      double u1[2], u2[2];
      GeoPoint p[2];
      int o[2];
      const int n = IntersectBulgeSegments(seg, pass == 0 ? arc : complement, u1, u2, p, o);
      for (int e = 0; e < n; ++e)
        if (AddIntersectionHit(offset + i + u1[e], offset + i, u2[e] + pass, pass, p[e], o[e], added, list)) ++added;
    }
  }
  return added;
}

int IntersectPolylineLine(const GeoPolyline& polyline, const GeoLine& line, GeoList* list) {
  int total = 0, offset = 0;
  total += IntersectVertexArrayLine(polyline.first, offset, line, list);
  offset += SegmentCount(polyline.first);
  for (void* more : GeoListRange(polyline.more)) {
    const auto* chunk = static_cast<const GeoVertexArray*>(more);
    // The count of added hits starts at 0 in each chunk call, so a hit on the vertex where two
    // chunks meet can be listed from both.
    total += IntersectVertexArrayLine(*chunk, offset, line, list);
    offset += SegmentCount(*chunk);
  }
  return total;
}

int IntersectPolylineArc(const GeoPolyline& polyline, const GeoArc& arc, bool wholeCircle, GeoList* list) {
  int total = 0, offset = 0;
  total += IntersectVertexArrayArc(polyline.first, offset, arc, wholeCircle, list);
  offset += SegmentCount(polyline.first);
  for (void* more : GeoListRange(polyline.more)) {
    const auto* chunk = static_cast<const GeoVertexArray*>(more);
    total += IntersectVertexArrayArc(*chunk, offset, arc, wholeCircle, list);
    offset += SegmentCount(*chunk);
  }
  return total;
}
