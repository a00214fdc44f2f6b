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

// The thread's fresh room of record blocks by size class (usable sizes
// kGeoRecordMinBytes + 16 * class): AllocRecordBlock takes from it inline,
// the rest of the record store lives in geo_memory.cpp.
constexpr int kGeoRecordClasses = 16;
constexpr std::size_t kGeoRecordMinBytes = 24;
struct GeoRecordRoom {
  char* cur[kGeoRecordClasses];
  char* end[kGeoRecordClasses];
  std::int64_t live;  // bytes handed out less bytes freed on this thread
};
// Constant-initialised: every access is a plain one, with no call to see
// whether it is set up yet.
extern __attribute__((tls_model("initial-exec"))) constinit thread_local GeoRecordRoom geoRecordRoom;
// AllocRecordBlock once the class's fresh room is used up (or for any size).
void* AllocRecordBlockRefill(std::size_t size);

// A block for one of the kernel's fixed-size records (curves, edges, list
// nodes, contours). Freed with FreeBlock, FreeSizedBlock or FreeScratchBlock
// like any block here, but not a heap block: never free, realloc or
// malloc_usable_size. Null when memory is exhausted. Inline, as records are
// made by the thousand: the fresh room first, where records made together
// lie together.
// AllocRecordBlock's block when the fresh room holds one, else null (and
// nothing taken): for callers that make several records at once.
inline void* TakeRecordRoom(std::size_t size) {
  if (size > 0 && size <= kGeoRecordMinBytes + 16 * (kGeoRecordClasses - 1)) {
    const std::size_t c = size <= kGeoRecordMinBytes ? 0 : (size - kGeoRecordMinBytes + 15) / 16;
    const std::size_t bytes = kGeoRecordMinBytes + 16 * c;
    GeoRecordRoom& room = geoRecordRoom;
    if (static_cast<std::size_t>(room.end[c] - room.cur[c]) >= bytes) {
      void* block = room.cur[c];
      room.cur[c] += bytes;
      room.live += static_cast<std::int64_t>(bytes);
      return block;
    }
  }
  return nullptr;
}
inline void* AllocRecordBlock(std::size_t size) {
  if (void* block = TakeRecordRoom(size)) return block;
  return AllocRecordBlockRefill(size);
}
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
