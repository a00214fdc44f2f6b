#pragma once

#include <span>
#include <vector>

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_offset_options.h"
#include "geometry/kernel/geo_offset_split.h"

// Bits of GeoContour::flags on a whole-run offset result: its orientation
// as the chords decided it when it was assembled (counter-clockwise or
// clockwise), for the region grouping of the same offset to take over.
constexpr std::int32_t kContourChordCounter = 0x10000000;
constexpr std::int32_t kContourChordClockwise = 0x20000000;
constexpr std::int32_t kContourChordSides = kContourChordCounter | kContourChordClockwise;

// Which stretches of cut offset runs survive, and how they are walked into
// new contours: a piece survives when it keeps the offset distance from the
// source. The region stage (geo_region_crossing.h) walks pieces the same way.

struct OffsetPiece {
  GeoEdge* startEdge;
  GeoParam startParam;
  GeoEdge* endEdge;
  GeoParam endParam;
  GeoPoint start;
  GeoPoint end;
};

// The source edges, and for a long source the boxes of blocks of
// consecutive edges, for the nearest edge to many points. The blocks are
// kept with their capacity for the next offset: one index is in use on a
// thread at a time, and the source stays as it is while it is.
class OffsetSourceIndex {
 public:
  explicit OffsetSourceIndex(const GeoContour* source) : blocks_(Blocks()), source_(source) {}
  OffsetSourceIndex(const OffsetSourceIndex&) = delete;
  OffsetSourceIndex& operator=(const OffsetSourceIndex&) = delete;

  // The first nearest edge in list order (null when none) and its squared
  // distance. The distance of hint (a source edge, or null) bounds the
  // search to the boxes within its reach; the answer is the same without it.
  const GeoEdge* Nearest(const GeoPoint& p, const GeoEdge* hint, double* dist2Out);
  // The blocks covering the source's edges in list order once a search has
  // made them (empty before).
  std::span<const GeoEdgeStretch> BuiltBlocks() const {
    return built_ ? std::span<const GeoEdgeStretch>(blocks_) : std::span<const GeoEdgeStretch>();
  }

 private:
  static constexpr int kBlockedEdges = 64;
  // Whole edges of the list in its order, with the union of their boxes.
  using Block = GeoEdgeStretch;

  template <class Skip, class Fn>
  void EachEdge(bool blocked, Skip skip, Fn fn) const;
  const GeoEdge* Scan(const GeoPoint& p, const GeoEdge* hint, double* dist2Out, bool blocked) const;
  void Build();
  static std::vector<GeoEdgeStretch>& Blocks();

  std::vector<GeoEdgeStretch>& blocks_;  // in list order
  const GeoContour* source_;
  bool built_ = false;
};

// Split points of every run (in the thread's run store, or in each run's own
// list when a run's edges are not all its own) classified by the distance test,
// the nearest source edges found through sourceIndex when given (of source).
void ClassifyOffsetPieces(const GeoContour* source, double D, const OffsetOptions* options, GeoList* runs,
                          OffsetSourceIndex* sourceIndex = nullptr);
// The kept pieces of all runs (found by the ClassifyOffsetPieces before it on
// this thread) as new contours appended to output; the split points are
// released. Whole edges are moved out of the runs, which are left only to be
// freed. closedSource: the caller drops the closed contours of no area
// itself as it makes their joints exact, and claims the edges of a whole run.
GeoList* AssembleOffsetResult(GeoList* runs, GeoList* output, bool closedSource = false);

bool IsKeptOffsetPiece(const SplitPoint* s, const SplitPoint* e);
void CollectKeptPieces(GeoContour* contour, bool (*rule)(const SplitPoint*, const SplitPoint*), GeoList* pieces);
void AssemblePieces(GeoList* pieces, GeoList* output);
GeoContour* AssembleOneContour(GeoList* pieces);
GeoNode* FindNextPiece(const GeoList* pieces, const GeoPoint& end);
// Copies of the edges of the piece, trimmed, appended to edges.
void TracePiece(const OffsetPiece* piece, GeoList* edges);
void MergeTangentContours(GeoList* contours, int firstIndex);
