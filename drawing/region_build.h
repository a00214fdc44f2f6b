#pragma once
// Region entities (kind 12) made from closed outlines: the outline is the
// entity's curve, every island a kind-6 loop in its payload.

#include "drawing/qvx_curve.h"
#include "geometry/kernel/geo_curve.h"

namespace drawing {

// Turns the entity into a region bounded by outline (style and id kept);
// false, with the entity unchanged, when the outline is missing or open.
bool MakeRegionFromOutline(CQvxCurve& entity, GeoCurvePtr outline);
// Appends a closed curve as an island of a region, without checks.
bool AddRegionLoopCurve(CQvxCurve& region, GeoCurvePtr loop);

}  // namespace drawing
