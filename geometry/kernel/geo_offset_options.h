#pragma once

#include <cstdint>
#include <span>

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_types.h"

// Options of every offset: per-edge and per-contour distances and the style
// of the corners made from zero arcs; and the test whether a point lies at
// the offset distance from its source contour.

// A distance for one edge or one contour (key); point only when key is null.
struct OffsetDistance {
  void* key;
  GeoPoint point;
  double distance;  // signed
};

enum OffsetCornerStyle : std::int32_t {
  kOffsetCornerRound = 0,
  kOffsetCornerMitred = 1,
  kOffsetCornerSquared = 2,  // any other value squares too
};

struct OffsetOptions {
  GeoList* distances;  // of OffsetDistance, owned
  std::int32_t cornerStyle;
};

// All zero; null when memory runs out.
OffsetOptions* NewOffsetOptions();
void FreeOffsetOptions(OffsetOptions* options);
// The options (created when null) with the corner style set.
OffsetOptions* SetOffsetCornerStyle(OffsetOptions* options, std::int32_t style);
// Appends an item to list (which may be null: nothing happens); the new item or null.
OffsetDistance* AddOffsetDistance(const void* key, const GeoPoint* point, double distance, GeoList* list);
// Adds to options->distances, creating the list.
OffsetDistance* AddOptionsDistance(OffsetOptions* options, const void* key, double distance);
void FreeOffsetDistanceList(GeoList* list);

// The distance of key in list: the first item's |distance| with the sign of
// def (its stored distance when def is about 0); def without an item. *item
// (may be null) gets the item or null.
double LookupOffsetDistance(const GeoList* list, const void* key, double def, OffsetDistance** item);
double OffsetDistanceFor(const OffsetOptions* options, const void* key, double def, OffsetDistance** item = nullptr);
// The largest distance in magnitude, signed by def: it decides the side and
// whether to offset at all.
double EffectiveOffsetDistance(double def, const OffsetOptions* options);

// True when point lies at the offset distance d (options per edge) from
// source, or when no nearest point is found. stretches, when given, cover
// the source's edges in list order (GeoEdgeStretch), for a shorter search.
bool IsAtOffsetDistance(const GeoContour* source, double d, const OffsetOptions* options, const GeoPoint& point,
                        std::span<const GeoEdgeStretch> stretches = {});
