#pragma once
// Operations on a whole collection, or on one entity against a list:
// ordering closed outlines by area, layer-wide delete, move and select,
// lookups by the keys the wing geometry stamps on its entities, and
// subtracting outlines from regions with GEOS as the fallback. Joining
// chains is JoinChains (drawing/outline_cleanup.h).

#include <cstdint>
#include <string_view>

#include "drawing/qvx_curves.h"

namespace drawing {

enum class AreaOrder { Descending, Ascending };
// Exchanges only pairs whose display curves are both closed polylines;
// other entities keep their places.
void SortClosedCurves(CQvxCurves& collection, AreaOrder order);
// The same order for the inner loops of a region; nothing for other kinds.
void SortRegionLoops(CQvxCurve& region, AreaOrder order);
// Every region of the collection takes the fill colour and transparency.
void SetRegionFillAll(CQvxCurves& collection, int16_t colour, uint8_t transparency);
// Removes (not erases) every entity on the named layer; nothing for an unknown name.
void DeleteLayerEntities(CQvxCurves& collection, std::string_view layerName);
void MoveLayerEntities(CQvxCurves& collection, int layer, double dx, double dy);
void SelectLayerEntities(CQvxCurves& collection, std::string_view layerName, bool select, int mode);
// The first live entity with these owner keys (panel, station, element), or null.
CQvxCurve* FindByKeys(const CQvxCurves& collection, int32_t panel, int32_t station, int32_t element);
CQvxCurve* FindByLink(const CQvxCurves& collection, int32_t link);

// The parts of the source outside the cutters, added to collection: the
// region booleans first, GEOS when they added nothing.
bool SubtractRegionsFromEntity(CQvxCurves& collection, CQvxCurve& source, CQvxCurves& cutters);
bool SubtractRegionsFromList(CQvxCurves& collection, CQvxCurves& sources, CQvxCurves& cutters);
// The entity becomes the largest region among results (a single result
// whatever it is); false, unchanged, when none is left.
bool KeepLargestRegion(CQvxCurve& entity, CQvxCurves& results);
// The entity becomes the largest region of itself minus the cutters.
bool SubtractListFromEntity(CQvxCurve& entity, CQvxCurves& cutters);
bool SubtractCutterFromEntity(CQvxCurve& entity, const CQvxCurve& cutter);
// The entity becomes the largest region of a minus b; false (entity reset)
// when their extents do not meet.
bool MakeDifference(CQvxCurve& entity, const CQvxCurve& a, const CQvxCurve& b);
// Outward offset of a region by d; below the linear tolerance nothing
// changes (true), inward offsets are refused.
bool OffsetInPlace(CQvxCurve& entity, double d);

}  // namespace drawing
