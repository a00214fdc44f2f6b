#pragma once
// Subtraction and intersection of the regions (kind 12) of collections
// through the kernel's region booleans; the resulting polygons become region
// entities of the collection the operation fills.

#include <cstdint>
#include <vector>

#include "drawing/qvx_curves.h"

struct GeoList;

namespace drawing {

// Every live region of the collection as kernel regions (outer contour first,
// then holes), appended to polygons.
void RegionsToPolygons(const CQvxCurves& collection, GeoList* polygons);
// One region entity per polygon, its holes as loops; an open contour
// becomes a polyline of its own.
void AddPolygonsAsRegions(CQvxCurves& result, const GeoList* polygons);

// The regions of sources minus the union of the cutters' regions, into
// result. Cutters whose extents do not overlap the sources' are ignored;
// when none overlaps, result takes copies of the sources.
bool SubtractRegions(CQvxCurves& result, CQvxCurves& sources, CQvxCurves& cutters);
bool SubtractFromEntity(CQvxCurves& result, CQvxCurve& entity, CQvxCurves& cutters);
// The pieces of the sources' regions that lie inside the cutters' regions.
bool IntersectRegions(CQvxCurves& result, const CQvxCurves& sources, const CQvxCurves& cutters);
bool IntersectWithEntity(CQvxCurves& result, const CQvxCurves& sources, CQvxCurve& cutter);

// What the regions of a selection of outlines came to.
struct OutlineRegions {
  std::vector<int32_t> usedIds;  // the closed outlines that became regions or their holes
  int refused = 0;               // selected objects that are no closed outline
  int made = 0;                  // regions appended
};
// The selected live closed outlines of the collection (circles, closed
// polylines, splines, ellipses and shapes that do not cross themselves) as
// regions appended to result: nested as the kernel nests contours, so an
// outline inside another becomes its hole and one inside a hole a region
// again. Regions and print areas in the selection are left out, anything
// else is counted as refused.
OutlineRegions RegionsFromSelectedOutlines(const CQvxCurves& collection, CQvxCurves& result);

}  // namespace drawing
