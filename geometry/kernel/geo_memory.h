#pragma once

#include <cstddef>
#include <cstdint>

// Heap blocks and record pools of the curve kernel. Kernel records are plain
// data allocated here and released with FreeBlock (or the record's own free
// function), never with delete.

// size bytes from the heap (32 when size is 0); null when memory is exhausted.
// Small blocks freed on a thread are kept for its next allocations; every
// block is an ordinary heap block.
void* AllocBlock(std::size_t size);
// Frees a block from AllocBlock (or the heap); null is ignored.
void FreeBlock(void* block);
// FreeBlock for a block from AllocBlock(n) with n >= size: the heap is not
// asked for the block's size.
void FreeSizedBlock(void* block, std::size_t size);

// A block for one of the kernel's fixed-size records (curves, edges, list
// nodes, contours). Freed with FreeBlock, FreeSizedBlock or FreeScratchBlock
// like any block here, but not a heap block: never free, realloc or
// malloc_usable_size. Null when memory is exhausted.
void* AllocRecordBlock(std::size_t size);
// A block of AllocBlock or AllocRecordBlock holding oldSize bytes made to
// hold newSize, its bytes kept, as realloc does (a record moves); null when
// memory is exhausted, the block then left as it was.
void* GrowBlock(void* block, std::size_t oldSize, std::size_t newSize);
// Bytes of record blocks handed out and not freed, as counted on the calling
// thread (a record freed on another thread counts there); the heap's own
// figures do not include them.
std::int64_t GeoRecordBytesInUse();

// Blocks of records that live only within one kernel call and come back by
// the thousand in the next (split points, pieces, their lists and nodes):
// kept per thread apart from the small blocks above and deeper, so a large
// outline's share does not spill to the heap every call. Ordinary heap
// blocks: FreeBlock and FreeSizedBlock take them as well.
void* AllocScratchBlock(std::size_t size);
// For a block of AllocScratchBlock(n) or AllocBlock(n) with n >= size.
void FreeScratchBlock(void* block, std::size_t size);

// n null pointers, or null when n <= 0 or memory is exhausted.
void** NewPointerTable(int n);
// Calls destroy (when given) on every non-null entry, frees it, frees the
// table and clears the caller's pointer.
void FreePointerTable(void*** table, int n, void (*destroy)(void*));

// A pool counts its live records; every record is its own block.
struct GeoPool {
  int live;
};

// The kernel's own pools keep no free blocks: a record is a counted record
// block of a size known at both ends.
inline void* PoolAllocRecord(GeoPool* pool, std::size_t size) {
  void* block = AllocRecordBlock(size);
  if (block) ++pool->live;
  return block;
}
inline void PoolFreeRecord(GeoPool* pool, void* block, std::size_t size) {
  if (!block) return;
  if (--pool->live < 0) pool->live = 0;
  FreeSizedBlock(block, size);
}

// Live record counts of the three kernel pools (curves, lines, arcs).
int GeoCurvePoolLive();
int GeoLinePoolLive();
int GeoArcPoolLive();
