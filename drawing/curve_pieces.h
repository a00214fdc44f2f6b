#pragma once
// Pieces of a polyline curve before, after and between positions on it,
// and entities split at positions into new entities. A position is the
// kernel's curve parameter with the index of the segment holding it.

#include <vector>

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_types.h"

class CQvxCurve;
class CQvxCurves;
class CUndoStep;

namespace drawing {

// The piece from the position to the end; null when the position gives no point.
GeoCurvePtr CurveFromPoint(const GeoCurve* curve, const GeoParam& position);
// The piece from the start to the position.
GeoCurvePtr CurveToPoint(const GeoCurve* curve, const GeoParam& position);
// The piece from first to second (first must not lie after second); null
// when the two coincide on one segment.
GeoCurvePtr CurveBetweenPoints(const GeoCurve* curve, const GeoParam& first, const GeoParam& second);

// Appends to target the pieces of the entity between consecutive positions
// (sorted), each a new entity with the entity's layer, colour, linetype,
// lineweight and linetype scale and the selection state select; the entity
// is not changed. keepOpen treats a closed entity as open. False when
// nothing could be split (also without a target).
bool SplitAtPositions(const CQvxCurve& entity, CQvxCurves* target, const std::vector<GeoParam>& positions,
                      bool select, bool keepOpen);
// The split as an edit: the pieces go into the collection that holds the
// entity and the entity is retired (RetireSource) when any came out.
bool SplitEntity(CQvxCurve& entity, CQvxCurves* collection, const std::vector<GeoParam>& positions,
                 CUndoStep* undo);

}  // namespace drawing
