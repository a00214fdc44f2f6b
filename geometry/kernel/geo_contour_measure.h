#pragma once

#include "geometry/kernel/geo_contour.h"

// Lengths, signed areas and nearest points of edges, contours and regions.

// Bounds in the edge's direction (null: the edge's own start / end).
double GetEdgeLength(GeoEdge* edge, const GeoParam* from, const GeoParam* to);
// Along the contour, without wrap-around (0 when `to` comes first).
double GetContourLength(const GeoContour* contour, const GeoContourPos* from, const GeoContourPos* to);
GeoParam EdgeNormaliseParam(const GeoEdge* edge, const GeoParam& param);
bool EdgeCurvature(const GeoEdge* edge, const GeoParam& param, double* out);
bool NearestPointOnEdge(const GeoEdge* edge, const GeoPoint& point, GeoParam* param, GeoPoint* foot);
bool NearestPointOnContour(const GeoContour* contour, const GeoPoint& point, bool withEnds, GeoContourPos* position,
                           GeoPoint* foot);
GeoNode* NearestContourInList(const GeoList* contours, const GeoPoint& point, bool withEnds, GeoContourPos* position,
                              GeoPoint* foot);
GeoNode* NearestContourOfRegion(const GeoRegion* region, const GeoPoint& point, bool withEnds,
                                GeoContourPos* position, GeoPoint* foot);
double EdgeSignedArea(const GeoEdge* edge, const GeoPoint& reference);
// Positive when counter-clockwise; about the centre of the bounds.
double ContourSignedArea(const GeoContour* contour);
double ContourListSignedArea(const GeoList* contours);
