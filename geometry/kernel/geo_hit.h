#pragma once

#include <cstdint>

#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_types.h"

// One meeting point of two curves, as every intersection solver reports it.
struct GeoHit {
  GeoPoint point;
  double dist;          // quality; among duplicates the smaller wins
  GeoParam first;       // on the first curve (t and span used)
  GeoParam second;      // on the second curve
  std::int32_t order;   // 1 crossing, 2 touching, k k-fold; -2 overlap end, -1 end-to-end contact
  std::int32_t tag;     // 1 for each of a near-tangent pair
};

// A list of hits that frees them (hits are plain heap blocks).
using GeoHitListPtr = GeoOwningListPtr<FreeBlock>;

// Appends a hit unless it duplicates an earlier one (both t within
// GeoEps^(1/k), k the larger order); a duplicate may replace the earlier hit.
// True when a new hit was appended.
bool AddHit(GeoList* list, const GeoParam& param1, const GeoParam& param2, const GeoPoint& point, double dist,
            std::int32_t order, std::int32_t tag);
// AddHit on the count hits of an array with room for one more: the new count.
int AddHitTo(GeoHit* hits, int count, const GeoParam& param1, const GeoParam& param2, const GeoPoint& point, double dist,
             std::int32_t order, std::int32_t tag);
// Exchanges t and span of the two sides of the last n hits.
void SwapHitSides(GeoList* list, int n);
// Among the last n hits, removes those of positive order whose span on side
// (1 or 2) equals param.span and whose t is within GeoEps of param.t.
int RemoveHitsAtParam(const GeoParam& param, int side, GeoList* list, int n);
// Removes the hits after mark (null: from the head) whose two parameters
// agree within GeoAbsTol: a self-intersection meeting itself at a joint.
int RemoveSelfJointHits(GeoList* list, GeoNode* mark);

inline GeoHit* HitOf(const GeoNode* node) { return static_cast<GeoHit*>(node->data); }
