#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_tolerance.h"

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
// CompareSplitPoints of points on two different edges.
int CompareSplitPointsAcross(const SplitPoint* a, const SplitPoint* b);
// 0 same place, 1 a before b, -1 a after b (same contour, edges numbered).
// Two points of one edge, most of those compared, are told apart inline.
inline int CompareSplitPoints(const SplitPoint* a, const SplitPoint* b) {
  if (a->edge != b->edge) return CompareSplitPointsAcross(a, b);
  const double ta = a->param.t, tb = b->param.t;
  if (std::fabs(ta - tb) <= GeoEps) return 0;
  const bool first = a->edge->sense >= 0 ? ta < tb : ta > tb;
  return first ? 1 : -1;
}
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

// The split points of the runs of one offset, kept apart from the contours
// (their splitPoints lists stay null): every point in one arena, each run's
// points in one stretch of an array, in order along the run. Points are
// ordered, merged and cut off exactly as in the lists; nothing is freed one
// by one. Runs are numbered by their place in the run list.
class RunSplitPoints {
 public:
  // Empty, for runs numbered 0 .. runs - 1.
  void Reset(int runs);
  bool InUse() const { return inUse_; }
  void SetInUse(bool inUse) { inUse_ = inUse; }
  // A crossing of e (of run eRun) with f (of run fRun, or none): NewSplitPoint.
  void AddCrossing(GeoEdge* e, int eRun, const GeoParam& pe, GeoEdge* f, int fRun, const GeoParam& pf, int type,
                   const GeoPoint& point);
  // The crossings put in order along their runs, in the order they were found.
  void OrderCrossings();
  // A point at the start or end of the edge (AddMarker), with no flags.
  SplitPoint* AddMarker(int run, GeoEdge* edge, bool atStart);
  // One pass of RemoveDuplicateSplitPoints over the run.
  bool RemoveDuplicates(int run);
  // FreeSplitPoints of the run: its points go, with the links of their twins.
  void Drop(int run);
  SplitPoint** Points(int run) { return slots_.data() + begin_[static_cast<size_t>(run)]; }
  int Count(int run) const { return count_[static_cast<size_t>(run)]; }
  int Runs() const { return static_cast<int>(count_.size()); }

 private:
  SplitPoint* NewPoint() {
    if (next_ == end_) NextChunk();
    return next_++;
  }
  void NextChunk();
  void Insert(int run, SplitPoint* point);

  static constexpr std::size_t kChunk = 512;
  struct Chunk {
    SplitPoint points[kChunk];
  };
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::size_t chunk_ = 0;  // of next_
  SplitPoint* next_ = nullptr;
  SplitPoint* end_ = nullptr;
  struct Found {
    int run;
    SplitPoint* point;
  };
  std::vector<Found> found_;  // crossings in the order they were made
  std::vector<SplitPoint*> slots_;
  std::vector<int> begin_, count_;
  bool inUse_ = false;
};

// IntersectContourList(runs, true, closed) with the points in store instead
// of the runs' lists; false (nothing done) when an edge of a run is owned by
// another contour, which the lists would follow.
bool IntersectRunList(GeoList* runs, bool closed, RunSplitPoints* store);

void MarkDead(SplitPoint* point, bool withTwin);
void PurgeDeadSplitPoints(GeoContour* contour, bool withTwins);
// Consecutive points at one place: one is dropped. True when nothing was removed.
bool RemoveDuplicateSplitPoints(GeoContour* contour);
bool SamePlace(const SplitPoint* a, const SplitPoint* b);
// Frees the contour's split points, cutting the twin links that point at them.
void FreeSplitPoints(GeoContour* contour);
inline SplitPoint* SplitPointOf(const GeoNode* node) { return static_cast<SplitPoint*>(node->data); }
