#pragma once

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_list.h"

// The region stage: contours cut where they cross each other keep the pieces
// on the material (left) side of the contours they cross; closed contours
// are then grouped into regions.

// New list (or output) of contours.
GeoList* ResolveRegionCrossings(GeoList* contours, GeoList* output);
// Closed contours (taken from the list) grouped into regions appended to
// output; contours of clockwise keys left over stay in the list.
GeoList* GroupIntoRegions(GeoList* contours, GeoList* output);

// A closed contour answers by PointInContour; an open one by the side of its
// nearest point's tangent.
PointSide PointSideOfContour(const GeoContour* contour, const GeoPoint& point);
