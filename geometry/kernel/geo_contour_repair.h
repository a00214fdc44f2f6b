#pragma once

#include "geometry/kernel/geo_contour.h"

// Putting contours right: exact joints, merged and dropped tiny edges,
// greedy chaining of loose edges, closing nearly closed ends.

// Largest gap found between consecutive edges; 0 when already normalised.
double NormalizeContour(GeoContour* contour, double tol);
double JoinContourEdges(GeoList* edges, double tol);
// Gap between a's end and b's start before they were made to meet.
double JoinEdgePair(GeoEdge* a, GeoEdge* b);
void MergeContourEdges(GeoList* edges, double tol);
bool CanMergeEdges(GeoEdge* a, GeoEdge* b, double tol);
bool MergeEdgePair(GeoEdge* a, GeoEdge* b);
bool IsEdgeDegenerate(GeoEdge* edge, double tol);
// Moves the chain grown from the first loose edge to out; true when loose is empty then.
bool ChainEdgesGreedy(GeoList* loose, double tol, GeoList* out);
bool CloseContourEnds(GeoContour* contour, double tol);
bool TrimEndsToIntersection(GeoEdge* last, GeoEdge* first, const GeoPoint& start, const GeoPoint& end, double tol);
