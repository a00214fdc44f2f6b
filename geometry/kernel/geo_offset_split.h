#pragma once

#include <cstdint>

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_list.h"

// Split points: marks on the edges of contours at their mutual crossings,
// kept in each contour's splitPoints list in order along the contour.

enum SplitPointFlags : std::int32_t {
  kSplitUnresolved = 1,
  kSplitBeforeInvalid = 2,  // the test of the piece before answered 0
  kSplitBeforeValid = 4,    // ... answered 1
  kSplitAfterInvalid = 8,
  kSplitAfterValid = 16,
  kSplitSameRunA = 32,  // ends of a stretch run along in the same direction
  kSplitSameRunB = 64,
  kSplitOppositeStart = 128,  // stretch run along in opposite directions
  kSplitOppositeEnd = 256,
  kSplitDead = 512,
};

struct SplitPoint {
  GeoPoint point;
  SplitPoint* twin;
  GeoEdge* edge;
  GeoParam param;
  std::int32_t flags;
};

// Numbers the edges of a contour in order (GeoEdge::reserved) so split
// points compare without walking the list.
void NumberContourEdges(GeoContour* contour);
// The edge after (before) a numbered edge in its contour, wrapping round a
// closed contour; null at an open end. Constant time; inline, as it is asked
// for every pair of split points and crossing edges.
inline bool IsEdgeAfter(const GeoEdge* a, const GeoEdge* b) {
  if (!a || !b || a->owner != b->owner || !a->owner || !a->owner->edges) return false;
  if (b->reserved == a->reserved + 1) return true;
  const int n = a->owner->edges->count;
  return a->owner->closed && n > 1 && a->reserved == n - 1 && b->reserved == 0;
}

// point may be null (computed from the edge). The twin is made when twinEdge
// is given. Both are inserted in order; the new point, or null.
SplitPoint* NewSplitPoint(GeoEdge* edge, const GeoParam& param, GeoEdge* twinEdge, const GeoParam& twinParam,
                          int type, const GeoPoint* point);
// 0 same place, 1 a before b, -1 a after b (same contour, edges numbered).
int CompareSplitPoints(const SplitPoint* a, const SplitPoint* b);
void InsertSplitPoint(GeoContour* contour, SplitPoint* point);

// Split points at every crossing of the listed contours (self pairs when
// self is set: the offset stage); closed tells whether the last contour
// continues into the first. Simple crossings are typed by the side that is
// kept: the right of the other curve in the offset stage, its left in the
// region stage.
void IntersectContourList(GeoList* contours, bool self, bool closed);
void IntersectContourPair(GeoContour* q, GeoContour* r, int junction);
void IntersectEdgePair(GeoEdge* e, GeoEdge* f, int junction);
// The same with a caller's empty hit list, left empty again.
void IntersectEdgePairInto(GeoEdge* e, GeoEdge* f, int junction, GeoList* hits);
// Hits of two curves for splitting; forceLines crosses nearly parallel lines.
int IntersectForSplit(const GeoCurve* c1, const GeoCurve* c2, bool forceLines, GeoList* hits);

// Below this sine of the crossing angle a crossing is tested, not typed.
constexpr double kSplitCrossingAngle = 1e-7;

void MarkDead(SplitPoint* point, bool withTwin);
void PurgeDeadSplitPoints(GeoContour* contour, bool withTwins);
// Consecutive points at one place: one is dropped. True when nothing was removed.
bool RemoveDuplicateSplitPoints(GeoContour* contour);
bool SamePlace(const SplitPoint* a, const SplitPoint* b);
// Frees the contour's split points, cutting the twin links that point at them.
void FreeSplitPoints(GeoContour* contour);
inline SplitPoint* SplitPointOf(const GeoNode* node) { return static_cast<SplitPoint*>(node->data); }
