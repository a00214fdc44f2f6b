#pragma once

#include "geometry/kernel/geo_contour.h"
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

// Split points of every run (in the thread's run store, or in each run's own
// list when a run's edges are not all its own) classified by the distance test.
void ClassifyOffsetPieces(const GeoContour* source, double D, const OffsetOptions* options, GeoList* runs);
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
