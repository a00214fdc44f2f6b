#pragma once
// Region entities (kind 12) made from closed outlines: the outline is the
// entity's curve, every island a kind-6 loop in its payload.

#include <cstdint>
#include <span>

#include "drawing/qvx_curve.h"
#include "geometry/kernel/geo_curve.h"

namespace drawing {

// Turns the entity into a region bounded by outline (style and id kept);
// false, with the entity unchanged, when the outline is missing or open.
bool MakeRegionFromOutline(CQvxCurve& entity, GeoCurvePtr outline);
// Appends a closed curve as an island of a region, without checks. Both go
// through the region entity's own MakeRegion/AddRegionLoop; a full-circle arc
// becomes a two-arc polyline.
bool AddRegionLoopCurve(CQvxCurve& region, GeoCurvePtr loop);

// Appends to the collection, on the layer, a region filled in the colour with
// the transparency through the polygon of the points (closed by the caller,
// the last point on the first), or the plain polyline when no region can be
// made of them.
void AddFilledPolygon(CQvxCurves& collection, std::span<const CPoint2D> points, int layer, int16_t fill,
                      uint8_t transparency);

}  // namespace drawing

struct GeoContour;

namespace drawing {

// A polyline curve along a kernel contour in its direction of travel: lines
// stay lines, arcs stay arcs, other curves are flattened with the current
// linear tolerance. Null for an empty contour.
GeoCurvePtr ContourToPolyline(const GeoContour* contour);
// The same without the final box of the whole curve, for a caller that
// works it out once it is done with the curve.
GeoCurvePtr ContourToPolylineLeavingBounds(const GeoContour* contour);

}  // namespace drawing
