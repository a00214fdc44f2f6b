#include "geometry/kernel/geo_memory.h"

#include <cstdlib>

void* AllocBlock(std::size_t size) { return std::malloc(size == 0 ? 32 : size); }

void FreeBlock(void* block) {
  if (block) std::free(block);
}

void** NewPointerTable(int n) {
  if (n <= 0) return nullptr;
  return static_cast<void**>(std::calloc(static_cast<std::size_t>(n), sizeof(void*)));
}

void FreePointerTable(void*** table, int n, void (*destroy)(void*)) {
  if (!table || !*table) return;
  for (int i = 0; i < n; ++i) {
    void* entry = (*table)[i];
    if (!entry) continue;
    if (destroy) destroy(entry);
    FreeBlock(entry);
  }
  std::free(*table);
  *table = nullptr;
}

void* PoolAlloc(void*** table, int slots, int* live, std::size_t size) {
  if (*live == 0) *table = NewPointerTable(slots);
  ++*live;
  if (*table) {
    for (int i = 0; i < slots; ++i) {
      if (void* block = (*table)[i]) {
        (*table)[i] = nullptr;
        return block;
      }
    }
  }
  void* block = AllocBlock(size);
  // A failed allocation must not count as a live record.
  if (!block) --*live;
  return block;
}

void PoolFree(void* block, void*** table, int slots, int* live, void (*destroy)(void*)) {
  if (!block) return;
  if (destroy) destroy(block);
  --*live;
  if (*live <= 0) {
    *live = 0;
    FreePointerTable(table, slots, nullptr);
    FreeBlock(block);
    return;
  }
  if (*table) {
    for (int i = 0; i < slots; ++i) {
      if (!(*table)[i]) {
        (*table)[i] = block;
        return;
      }
    }
  }
  FreeBlock(block);
}
