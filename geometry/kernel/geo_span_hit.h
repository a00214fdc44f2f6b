#pragma once

#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_types.h"

// Adds a hit found on two spans given by local parameters u on their global
// intervals [t0, t1]. A duplicate (both global parameters within the order's
// tolerance of an earlier hit) replaces that hit when the new order is
// negative over a positive one or the distance is smaller; two equal negative
// orders cancel each other. Returns 1 when a hit was added, 0 when it merged,
// -1 when it cancelled one (and -2 when memory ran out).
int AddSpanHit(GeoList* list, double uA, double t0A, double t1A, int spanA, double uB, double t0B, double t1B,
               int spanB, const GeoPoint& point, double dist, int order);
