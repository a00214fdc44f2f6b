/*
 * Reverses, sorts, maps and copies whole lists by walking their links. Reversal and sorting change
 * the given list, while mapping and flattening only read it and fill new storage.
 */
#include "geometry/kernel/geo_list_ops.h"

#include <cstring>
#include <utility>

#include "geometry/kernel/geo_memory.h"

GeoList* ReverseGeoList(GeoList* list) {
  if (!list || list->count <= 1) return list;
  for (GeoNode* node = list->head; node;) {
    GeoNode* next = node->next;
    std::swap(node->prev, node->next);
    node = next;
  }
  std::swap(list->head, list->tail);
  return list;
}

GeoList* SortGeoList(GeoList* list, bool (*inOrder)(const void* a, const void* b)) {
  if (!list || list->count <= 1) return list;
  // Data 3, 1, 2 becomes 1, 2, 3 in the first pass; the second exchanges nothing and ends the
  // loop.
  for (int pass = 0; pass < list->count - 1; ++pass) {
    bool exchanged = false;
    for (GeoNode* node = list->head; node && node != list->tail; node = node->next) {
      if (!inOrder(node->data, node->next->data)) {
        std::swap(node->data, node->next->data);
        exchanged = true;
      }
    }
    if (!exchanged) break;
  }
  return list;
}

GeoListPtr MapGeoList(const GeoList* list, void* (*fn)(void*)) {
  if (!list) return nullptr;
  GeoListPtr mapped = NewGeoList();
  if (!mapped) return nullptr;
  for (void* data : GeoListRange(list))
    if (!ListAppend(mapped.get(), fn(data))) return nullptr;
  return mapped;
}

void* GeoListToArray(const GeoList* list, std::size_t size) {
  std::size_t count = list && list->count > 0 ? static_cast<std::size_t>(list->count) : 0;
  // An empty list asks for 0 bytes, which AllocBlock raises to 32, so it still yields a block.
  void* block = AllocBlock(count * size);
  if (block) CopyGeoListData(list, block, size);
  return block;
}

// The block needs room for count * size bytes, and each data pointer must be non-null with size
// readable bytes.
void CopyGeoListData(const GeoList* list, void* block, std::size_t size) {
  auto* out = static_cast<unsigned char*>(block);
  for (void* data : GeoListRange(list)) {
    std::memcpy(out, data, size);
    out += size;
  }
}
