#pragma once

#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_types.h"

// Raw offsets of polylines (segment by segment, arc corners on the outer
// side of a turn, trimmed joints on the inner side) and of the control
// polygons of order-2 splines (mitred vertices). A run that cannot be joined
// ends and the next piece starts; pieces are new GeoPolyline records.

// Trim codes of TrimOffsetSegments.
enum OffsetTrimCode : int {
  kTrimDone = 1,
  kTrimWrongOrder = 0,
  kTrimEarlierVanishes = -1,
  kTrimLaterVanishes = -2,
  kTrimNoCrossing = -3,
};

// New list of pieces (GeoPolyline, free with FreePolylineGeom) for all chunks.
GeoList* OffsetPolylineToList(const GeoPolyline* polyline, double d);
int OffsetVertexArrayToList(const GeoVertexArray* chunk, double d, GeoList* list);
int OffsetVertexArrayFrom(const GeoVertexArray* chunk, int first, double d, GeoVertexArray* piece);
// Index of the vertex at which the run stopped (m when it reached the end).
int OffsetVertexRun(const GeoVertex* verts, int m, double d, GeoVertexArray* piece);
void OffsetFirstPoint(const GeoArc& segment, double d, GeoPoint* point);
// Trims the last segment of earlier (ending at vertex ia + 1) and the segment
// of later starting at vertex ib against each other, in place.
int TrimOffsetSegments(GeoVertexArray* earlier, int ia, GeoVertexArray* later, int ib);

// Poles (x*w, y*w, w) used as points; the number of points written before
// the chain had to stop.
int OffsetPointChain(const double* poles, int n, double d, GeoPoint* out);
// a or b may be null (an end of the chain).
bool OffsetChainVertex(const GeoPoint& p, const GeoPoint* a, const GeoPoint* b, double d, GeoPoint* out);
