#pragma once

#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_types.h"

// Sweeps over the chunks and segment pairs of polylines, each pair solved
// exactly by the bulge-segment solvers. Hits (GeoHit, dist 0, tag 0) carry
// polyline parameters p + i + u with span p + i (p the chunk's offset, i the
// segment); a line side has span 1, a circle side 0 on the stored arc and 1
// on its complement. Each returns the number of hits added. Segment pairs
// whose boxes are apart are skipped: they can give no hit, so the results and
// their order are those of the exhaustive sweep.

int IntersectPolylines(const GeoPolyline& a, const GeoPolyline& b, GeoList* list);
int IntersectVertexArrayWithPolyline(const GeoPolyline& a, const GeoVertexArray& chunkB, int offsetB, GeoList* list);
int IntersectVertexArrays(const GeoVertexArray& chunkA, int offsetA, const GeoVertexArray& chunkB, int offsetB,
                          GeoList* list);
int SelfIntersectPolyline(const GeoPolyline& polyline, GeoList* list);
// Pairs j < k of one chunk; their common vertex does not count.
int SelfIntersectVertexArray(const GeoVertexArray& chunk, int offset, GeoList* list);
int IntersectPolylineLine(const GeoPolyline& polyline, const GeoLine& line, GeoList* list);
int IntersectVertexArrayLine(const GeoVertexArray& chunk, int offset, const GeoLine& line, GeoList* list);
// wholeCircle: also the arc's complement (circle parameters 1 .. 2, span 1).
int IntersectPolylineArc(const GeoPolyline& polyline, const GeoArc& arc, bool wholeCircle, GeoList* list);
int IntersectVertexArrayArc(const GeoVertexArray& chunk, int offset, const GeoArc& arc, bool wholeCircle,
                            GeoList* list);

// Appends a hit unless it repeats one of the last `added` hits (first or
// second parameter within GeoAbsTol); a repeating overlap end passes its
// negative order to the hit it repeats. True when appended.
bool AddIntersectionHit(double t1, int span1, double t2, int span2, const GeoPoint& point, int order, int added,
                        GeoList* list);
