#pragma once

#include <span>

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_offset_options.h"

// Offsetting regions and contours by a signed distance into clean results:
// positive to the right of the direction of travel, so a positive distance
// grows a region (outer contours counter-clockwise, holes clockwise). The
// caller owns the returned lists and their records.

// GeoList of GeoRegion (output when given, else a new list).
GeoList* OffsetRegion(const GeoRegion* region, double d, const OffsetOptions* options, GeoList* output);
// GeoList of GeoContour; null when a stage runs out of memory. The source is
// normalised in place (once) and reversed for the call when d < 0.
GeoList* OffsetContour(GeoContour* contour, double d, const OffsetOptions* options, GeoList* output);
// Resolves the crossings of the contours of a (consumed), groups them and
// the contours of b (consumed) into regions appended to output.
GeoList* FinishOffsetRegions(GeoList* a, bool outerClosed, GeoList* output, GeoList* b);
// True when the result contour is kept (closed source: closed results only,
// starting at the offset distance); stretches as IsAtOffsetDistance takes them.
bool KeepOffsetPiece(const GeoContour* source, double d, const OffsetOptions* options, const GeoContour* result,
                     std::span<const GeoEdgeStretch> stretches = {});
