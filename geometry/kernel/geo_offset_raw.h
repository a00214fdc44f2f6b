#pragma once

#include <cstdint>
#include <memory>

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_offset_options.h"

// The raw offset of a contour: edge copies (with end caps for an open
// contour), runs bridged with zero arcs at convex joints and cut at concave
// ones, every edge offset, corner styles applied, small gaps closed and
// transitions made between runs of different distances. The crossings that
// remain are removed afterwards.

// Bit of GeoEdge::flags marking an end cap of an open contour.
constexpr std::int32_t kEdgeEndCap = 1024;

// EdgeStartPoint (atEnd false) or EdgeEndPoint, the stored ends of lines and
// arcs read directly: these are asked for at every joint, so inlined.
[[gnu::always_inline]] inline bool StoredEdgePoint(const GeoEdge* e, bool atEnd, GeoPoint* p) {
  if (!e || !e->curve) return false;
  const GeoCurve* c = e->curve;
  const double t = (e->sense >= 0) == atEnd ? c->end.t : c->start.t;
  if (c->geom && (t == 0 || t == 1)) {
    if (c->kind == GeoKindLine) {
      const GeoLine* l = static_cast<const GeoLine*>(c->geom);
      *p = t == 0 ? GeoPoint{l->x0, l->y0} : GeoPoint{l->x1, l->y1};
      return true;
    }
    if (c->kind == GeoKindArc && !static_cast<const GeoArc*>(c->geom)->isPoint) {
      const GeoArc* a = static_cast<const GeoArc*>(c->geom);
      *p = t == 0 ? GeoPoint{a->x0, a->y0} : GeoPoint{a->x1, a->y1};
      return true;
    }
  }
  return atEnd ? EdgeEndPoint(e, p) : EdgeStartPoint(e, p);
}

// New list of edge copies (no owner); null when memory runs out.
GeoList* CopyEdgesForOffset(const GeoContour* source, double d, const GeoList* distances, GeoList* edgeList);
bool AddOffsetEndCaps(double d, GeoList* edgeList, GeoList* copies);
// Consumes the copies; new list of runs (GeoContour), or null. Their closed
// flags are left to OffsetRuns.
GeoList* SplitIntoOffsetRuns(const GeoContour* source, GeoList* copies, double d, GeoList* edgeList,
                             GeoList* runList);
// SplitIntoOffsetRuns of CopyEdgesForOffset's copies without per-edge
// distances, each edge (and an open source's end caps) copied as the runs
// reach it; null when memory runs out. The runs come as OffsetRuns(runs, d, options, runList) leaves
// them, which then has nothing left to do: call it with the same d and
// options.
GeoList* SplitCopiesIntoOffsetRuns(const GeoContour* source, double d, const OffsetOptions* options,
                                   GeoList* runList);
// Frees a list of runs with their records (FreeGeoList(runs,
// FreeContourData) does the same, slower: the runs are call-local records).
void FreeOffsetRuns(GeoList* runs);
struct OffsetRunsDeleter {
  void operator()(GeoList* runs) const { FreeOffsetRuns(runs); }
};
using OffsetRunsPtr = std::unique_ptr<GeoList, OffsetRunsDeleter>;
GeoEdge* NewZeroArcEdge(const GeoEdge* prev, const GeoEdge* next, const GeoPoint& tangentIn,
                        const GeoPoint& tangentOut);
// Replaces the edges of every run by their offsets; runs may be split,
// rebuilt or freed. D > 0. The runs of SplitCopiesIntoOffsetRuns come
// offset already and are left as they are.
void OffsetRuns(GeoList* runs, double D, const OffsetOptions* options, GeoList* runList);
bool OffsetRunEdges(const GeoList* edges, double D, const OffsetOptions* options, GeoList* out);
bool OffsetEdge(const GeoEdge* edge, double D, const OffsetOptions* options, GeoList* out);
int ApplyCornerStyle(const GeoCurve* source, const OffsetOptions* options, int count, GeoList* curves);
// Points of the corner replacing an offset arc (n 3 or 4); 0 for other kinds.
int ArcCornerPoints(const GeoCurve* arc, int n, GeoPoint* out);
void CloseOffsetGaps(GeoList* runs, double g);
bool CloseOffsetGap(GeoEdge* a, GeoEdge* b, double g);
void JoinOffsetPieces(GeoList* runs, bool closed, double d, const OffsetOptions* options, GeoList* runList);
void FillOffsetCorner(GeoContour* r1, GeoContour* r2, double d1, double d2, const OffsetOptions* options);
