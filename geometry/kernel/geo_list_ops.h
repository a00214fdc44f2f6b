#pragma once

#include <cstddef>

#include "geometry/kernel/geo_list.h"

// Whole-list operations on GeoList.

// Reverses the node order in place; returns the list.
GeoList* ReverseGeoList(GeoList* list);
// Bubble sort that exchanges the data of neighbouring nodes: nodes stay in
// place, equal elements keep their order. inOrder(a, b) is true when a may
// stay before b.
GeoList* SortGeoList(GeoList* list, bool (*inOrder)(const void* a, const void* b));
// New list of fn(data) for every element in order (null results included);
// null for a null list or exhausted memory.
GeoListPtr MapGeoList(const GeoList* list, void* (*fn)(void*));
// New block of count * size bytes holding each element's bytes in order
// (free with FreeBlock); null on exhausted memory.
void* GeoListToArray(const GeoList* list, std::size_t size);
void CopyGeoListData(const GeoList* list, void* block, std::size_t size);
