#pragma once

#include <cstdint>
#include <memory>

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_types.h"

// Edges, contours and regions. Ownership runs down (region -> contours ->
// edges -> curve) and every record points up to its owner; copies point back
// to the root of their copy chain.

struct GeoContour;
struct GeoRegion;

// One curve used in one direction.
struct GeoEdge {
  GeoContour* owner;
  GeoCurve* curve;  // owned
  GeoEdge* origin;
  std::int32_t reserved;
  std::int32_t sense;  // +1 start -> end of the curve, -1 end -> start
  std::int32_t flags;  // caller's word, carried through copies and booleans
  std::int32_t joint;  // 0 unclassified, 1 convex, 2 tangent, 3 concave
  std::int32_t jointData[4];
};

// Bit of GeoContour::flags: the joints already meet exactly.
constexpr std::int32_t kContourJointsExact = 0x2000;

struct GeoContour {
  GeoRegion* owner;
  GeoList* edges;        // of GeoEdge, owned
  GeoList* splitPoints;  // owned plain blocks, or null
  GeoContour* origin;
  GeoBox bounds;
  std::int32_t closed;
  std::int32_t flags;
};

// The outer contour first, then the holes.
struct GeoRegion {
  GeoList* contours;  // of GeoContour, owned
  GeoRegion* origin;
  std::int32_t user;
};

struct GeoContourPos {
  GeoEdge* edge;
  GeoParam pos;
};

GeoEdge* NewEdge(GeoContour* owner, GeoCurve* curve, int sense);
GeoEdge* CopyEdge(const GeoEdge* edge);
// from / to are in the edge's direction; null when the rest is not longer than GeoEps.
GeoEdge* CopyEdgeTrimmed(const GeoEdge* edge, const GeoParam* from, const GeoParam* to);
// The curve range from `from` to `to` in the edge's direction of travel (null
// keeps that end of *s .. *e): the parameters swap ends for a reversed edge.
void EdgeTrimRange(const GeoEdge* edge, const GeoParam* from, const GeoParam* to, GeoParam* s, GeoParam* e);
void FreeEdge(GeoEdge* edge);
int GeoEdgePoolLive();

GeoContour* NewContour(GeoRegion* owner, GeoList* edges);
void FreeContour(GeoContour* contour);
// Edges first .. last (null: the list's first / last).
GeoContour* CopyContour(const GeoContour* contour, const GeoEdge* first, const GeoEdge* last);
GeoContour* AppendContour(GeoContour* a, GeoContour* b);
GeoEdge* ContourAddCurve(GeoContour* contour, GeoCurve* curve, int sense, int joint, bool atEnd);
// The same leaving the closed flag as it was, for a caller that sets it from
// ends it already knows.
GeoEdge* ContourAddCurveLeavingClosed(GeoContour* contour, GeoCurve* curve, int sense, int joint, bool atEnd);
GeoNode* ContourInsertEdge(GeoContour* contour, GeoEdge* edge, bool atFront);

GeoRegion* NewRegion(GeoList* contours);
GeoRegion* NewRegionFromContour(GeoContour* contour);
void FreeRegion(GeoRegion* region);
GeoRegion* CopyRegion(const GeoRegion* region);

// For FreeGeoList.
void FreeEdgeData(void* edge);
void FreeContourData(void* contour);
void FreeRegionData(void* region);

struct GeoContourDeleter {
  void operator()(GeoContour* c) const { FreeContour(c); }
};
struct GeoRegionDeleter {
  void operator()(GeoRegion* r) const { FreeRegion(r); }
};
using GeoContourPtr = std::unique_ptr<GeoContour, GeoContourDeleter>;
using GeoRegionPtr = std::unique_ptr<GeoRegion, GeoRegionDeleter>;
using GeoContourListPtr = GeoOwningListPtr<FreeContourData>;
using GeoRegionListPtr = GeoOwningListPtr<FreeRegionData>;

inline GeoEdge* EdgeOf(const GeoNode* node) { return static_cast<GeoEdge*>(node->data); }
inline GeoContour* ContourOf(const GeoNode* node) { return static_cast<GeoContour*>(node->data); }
inline GeoRegion* RegionOf(const GeoNode* node) { return static_cast<GeoRegion*>(node->data); }
