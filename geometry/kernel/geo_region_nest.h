#pragma once

#include "geometry/kernel/geo_contour.h"

// Closed contours oriented and grouped into regions: each region is one
// counter-clockwise outer contour followed by its clockwise holes; a contour
// inside a hole starts a region of its own.

struct NestingKey {
  double x;  // rightmost x of the contour
  GeoContourPos pos;
  unsigned char counterClockwise;
  unsigned char direct;
};

enum ContourSide : int { kSideLeft = 0, kSideRight = 1, kSideOn = 2 };
// Left is inside a counter-clockwise contour (outside a clockwise one).
int PointInContour(const GeoContour* contour, const GeoPoint& point);

GeoList* BuildOrientedContours(GeoList* curves, GeoCurve* startCurve, double tol, GeoList* out);
GeoList* NestContours(GeoList* contours, GeoList* out);
GeoList* ContourNestingKeys(const GeoList* contours);
bool CompareNestingKeys(const void* a, const void* b);
void TakeNextRegion(GeoList* contours, GeoList* keys, GeoList* out);
bool IsDirectChild(const GeoList* keys, const GeoContour* contour);
GeoRegion* BuildRegionFromCurves(GeoList* curves, GeoCurve* startCurve, double tol);
void MakeOuterContourFirst(GeoList* contours);
