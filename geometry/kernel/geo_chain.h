#pragma once

#include <vector>

#include "geometry/kernel/geo_contour.h"

// Greedy chaining of loose curves into contours: a chain grows at both ends
// by the curve whose end point is nearest, until it closes, the nearest end
// is farther than the tolerance, or no curve is left.

// How a candidate meets the chain (see AttachCurveToChain).
enum ChainEndCode : int {
  kChainStartToCurveStart = 0,  // before the first edge, reversed
  kChainStartToCurveEnd = 1,    // before the first edge, as it is
  kChainEndToCurveStart = 10,   // after the last edge, as it is
  kChainEndToCurveEnd = 11,     // after the last edge, reversed
};

// Closed contours in the order found, then (keepOpen false) the open chains.
// With keepOpen the curves of open chains go back to the curve list.
GeoList* ChainCurves(GeoRegion* owner, GeoList* curves, GeoCurve* startCurve, bool keepOpen, double tol);
// The same without a start curve, also giving for each contour of the result
// the place, in the list as SplitForChaining leaves it, of the curve it grew
// from: each chain starts at the first curve no chain before it took.
GeoList* ChainCurvesWithStarts(GeoRegion* owner, GeoList* curves, bool keepOpen, double tol, std::vector<int>* starts);
GeoContour* BuildChain(GeoRegion* owner, GeoList* curves, GeoCurve* startCurve, double tol);
bool GrowChain(GeoContour* contour, GeoList* curves, GeoCurve* startCurve, double tol);
GeoNode* FindNearestCurveEnd(const GeoList* curves, const GeoPoint& chainStart, const GeoPoint& chainEnd,
                             GeoPoint* curveStart, GeoPoint* curveEnd, double* distance, int* code);
GeoEdge* AttachCurveToChain(GeoContour* contour, GeoCurve* curve, GeoPoint* chainStart, GeoPoint* chainEnd,
                            const GeoPoint* curveStart, const GeoPoint* curveEnd, int code, double tol);
void DissolveContour(GeoContour* contour, GeoList* curves);
// Every closed contour of the list that passes twice through one point
// (within tol) is cut there into two closed contours, the new one appended
// to the list.
void SplitPinchedContours(GeoList* contours, double tol);
GeoContour* ChainCurveSegments(GeoRegion* owner, const GeoCurve* polyline);
