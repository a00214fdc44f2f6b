#pragma once

#include <limits>

#include "geometry/kernel/geo_contour.h"

// Closed contours oriented and grouped into regions: each region is one
// counter-clockwise outer contour followed by its clockwise holes; a contour
// inside a hole starts a region of its own.

struct NestingKey {
  double x;  // rightmost x of the contour
  GeoContourPos pos;
  unsigned char counterClockwise;
  unsigned char direct;
  double area = std::numeric_limits<double>::quiet_NaN();  // signed; made by NestingKeyArea
  // The signed area the contour had before OrientAndNestContours turned it
  // about (turned once more it has that area again); NaN when not turned.
  double unturnedArea = std::numeric_limits<double>::quiet_NaN();
};

// Left is inside a counter-clockwise contour (outside a clockwise one).
PointSide PointInContour(const GeoContour* contour, const GeoPoint& point);

GeoList* BuildOrientedContours(GeoList* curves, GeoCurve* startCurve, double tol, GeoList* out);
// The chained contours (the list, freed with the open chains left in it)
// oriented and nested into regions, as BuildOrientedContours does.
GeoList* OrientAndNestContours(GeoList* contours, GeoList* out);
GeoList* NestContours(GeoList* contours, GeoList* out);
// The key's orientation of the closed contour c, from its chords when they
// decide, else from its area (kept in the key).
void SetNestingKeyOrientation(NestingKey* key, const GeoContour* c);
GeoList* ContourNestingKeys(const GeoList* contours);
// ContourSignedArea of the key's contour, computed once.
double NestingKeyArea(const NestingKey* key);
// ContourOrientation (0 or 1) of a closed contour of lines and arcs when the
// area of its chords decides it, far enough from zero that the arcs' own
// terms cannot; -1 when it does not (the area itself is needed).
int ChordContourOrientation(const GeoContour* contour);
bool CompareNestingKeys(const void* a, const void* b);
// The keys in the order SortGeoList gives them with CompareNestingKeys, sorted
// in n log n time when the comparator orders them consistently.
void SortNestingKeys(GeoList* keys);
void TakeNextRegion(GeoList* contours, GeoList* keys, GeoList* out);
bool IsDirectChild(const GeoList* keys, const GeoContour* contour);
GeoRegion* BuildRegionFromCurves(GeoList* curves, GeoCurve* startCurve, double tol);
void MakeOuterContourFirst(GeoList* contours);
