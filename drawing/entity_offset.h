#pragma once
// Offsets of entities by a signed distance into new entities of a
// collection, computed by the kernel's contour offset. The kernel's
// tolerances are set for each offset and restored on every way out.

#include "drawing/qvx_curves.h"

struct GeoContour;
struct GeoList;

namespace drawing {

// Offset copies of the entity added to out (emptied first with clearFirst).
// Circles grow for a positive distance, construction lines and rays move to
// the right of their direction, regions shrink (the distance is negated);
// other curves take the kernel's side. False when nothing could be made.
bool Offset(const CQvxCurve& entity, CQvxCurves& out, double distance, bool clearFirst);
// A polyline curve offset through the kernel, with clean-ups of the input
// and other kernel tolerances tried while it gives nothing; each result
// contour becomes a polyline of out.
bool OffsetPolylineCurve(CQvxCurves& out, double distance, const GeoCurve* curve);
// A region grown by a positive distance; the results are regions with the
// source's layer, colour and fill. A vanishing region adds nothing and
// succeeds.
bool OffsetRegion(const CQvxCurve& region, CQvxCurves& out, double distance, bool withOption);
// The kernel's result regions (a GeoList of GeoRegion, owned by the caller)
// of the region offset, the first plausible of several kernel tolerances or
// else the one with the longest perimeter; null only without memory.
GeoList* ComputeRegionOffset(const CQvxCurve& region, double distance, bool withOption);
// The two halves of ComputeRegionOffset: the cleaned region as kernel
// regions (owned by the caller), and their offset. Repeated offsets keep the
// kernel regions from one level to the next instead of rebuilding them from
// entities each time.
GeoList* RegionOffsetSources(const CQvxCurve& region);
GeoList* OffsetKernelRegions(const GeoList* sources, double distance, bool withOption);
// As Offset, but a curve keeps only its longest result, and a region gives
// polylines: its outline offset by distance, then each loop while the one
// before succeeded, by -distance when it turns the outline's way, else by
// +distance.
bool OffsetOriented(const CQvxCurve& entity, CQvxCurves& out, double distance, bool clearFirst);
// The kernel's single-curve offset of a polyline curve; only the longest
// result is added. True for any polyline with segments, even when none came.
bool OffsetCurveLongest(CQvxCurves& out, double distance, const GeoCurve* curve);
// A region offset as OffsetRegion, its results broken into polylines: a
// copy of every loop, then the outline. Below the coincidence distance the
// outline and loops themselves, with the region's style.
bool OffsetRegionLoops(const CQvxCurve& region, CQvxCurves& out, double distance, bool withOption);
// Makes target a polyline along the contour; false when nothing was placed.
bool ContourToPolylineEntity(const GeoContour* contour, CQvxCurve& target);

}  // namespace drawing
