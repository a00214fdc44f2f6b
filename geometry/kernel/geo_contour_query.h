#pragma once

#include "geometry/kernel/geo_contour.h"

// Questions asked of edges and contours, in the edge's direction of travel:
// tangents are derivative vectors (not unit), negated for sense -1. Each
// answers false (writing nothing) when the edge, curve or edges are missing.

bool EdgePointAt(const GeoEdge* edge, const GeoParam& param, GeoPoint* point);
bool EdgeTangentAt(const GeoEdge* edge, const GeoParam& param, GeoPoint* tangent);
bool EdgePointAndTangentAt(const GeoEdge* edge, const GeoParam& param, GeoPoint* point, GeoPoint* tangent);
// The edge's start and end parameters in its direction.
GeoParam EdgeStartParam(const GeoEdge* edge);
GeoParam EdgeEndParam(const GeoEdge* edge);
bool EdgeStartPoint(const GeoEdge* edge, GeoPoint* point);
bool EdgeStartTangent(const GeoEdge* edge, GeoPoint* tangent);
bool EdgeStartPointAndTangent(const GeoEdge* edge, GeoPoint* point, GeoPoint* tangent);
bool EdgeEndPoint(const GeoEdge* edge, GeoPoint* point);
bool EdgeEndTangent(const GeoEdge* edge, GeoPoint* tangent);
bool EdgeEndPointAndTangent(const GeoEdge* edge, GeoPoint* point, GeoPoint* tangent);
bool EdgeMidPoint(const GeoEdge* edge, GeoPoint* point);
bool EdgeMidPosition(GeoEdge* edge, GeoPoint* point, GeoContourPos* position);
bool IsEdgeCurveClosed(const GeoEdge* edge);
void SetEdgeRange(GeoEdge* edge, const GeoParam* start, const GeoParam* end);

GeoEdge* FirstEdge(const GeoContour* contour);
GeoEdge* LastEdge(const GeoContour* contour);
GeoEdge* FirstEdgeWithout(const GeoContour* contour, std::int32_t bits);
GeoEdge* LastEdgeWithout(const GeoContour* contour, std::int32_t bits);
bool ContourStartPoint(const GeoContour* contour, GeoPoint* point);
bool ContourStartPointAndTangent(const GeoContour* contour, GeoPoint* point, GeoPoint* tangent);
bool ContourEndPoint(const GeoContour* contour, GeoPoint* point);
bool ContourEndPointAndTangent(const GeoContour* contour, GeoPoint* point, GeoPoint* tangent);
int UpdateClosedFlag(GeoContour* contour);
GeoEdge* NextEdge(const GeoEdge* edge);
GeoEdge* PreviousEdge(const GeoEdge* edge);
bool ContourTestPoint(const GeoContour* contour, GeoPoint* point, GeoContourPos* position);
// Largest x reached by the contour (position where it is reached).
double RightmostPointOfContour(const GeoContour* contour, GeoContourPos* position);
// 0 counter-clockwise, 1 clockwise, 2 open or without area.
int ContourOrientation(const GeoContour* contour);

// Reverses the list, flips every sense and moves the joint values one edge
// along (convex and concave swap).
void ReverseEdgeList(GeoList* edges);
void ReverseContour(GeoContour* contour);
void SetContourOrientation(GeoContour* contour, bool counterClockwise);
void UpdateContourBounds(GeoContour* contour);
void ReplaceEdgeCurve(GeoEdge* edge, GeoCurve* curve);
// Full circles become two halves and polylines their segments, in place.
bool SplitForChaining(GeoList* curves);
// Whether SplitForChaining would split the curve.
bool SplitsForChaining(const GeoCurve* curve);
