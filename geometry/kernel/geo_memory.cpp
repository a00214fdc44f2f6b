#include "geometry/kernel/geo_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#define GEO_BLOCK_CACHE 1
#endif
#if defined(__SANITIZE_ADDRESS__)
#undef GEO_BLOCK_CACHE
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#undef GEO_BLOCK_CACHE
#endif
#endif

#ifdef GEO_BLOCK_CACHE
#include <sys/mman.h>

#include <atomic>
#include <mutex>

namespace {

// Kernel records are small and made and freed by the thousand in every
// offset and boolean; the allocator's own per-thread cache is too shallow
// for that pattern. Freed small blocks are kept per thread, by usable size,
// and handed out again. They stay genuine heap blocks (free, realloc and
// malloc_usable_size keep working on them).
constexpr int kClasses = 16;  // usable sizes 24 .. 279 bytes
constexpr std::size_t kMinUsable = 24;
inline std::size_t ClassBytes(int c) { return kMinUsable + 16 * static_cast<std::size_t>(c); }
// Bytes kept per class: enough for the churn of one call's small records. A
// deeper list hands the blocks of a large outline back in the scattered
// order they were freed, and every later walk of its lists misses the cache;
// beyond the bound they go back to the heap, which keeps them in order.
constexpr std::size_t kClassLimit = 64 * 1024;

struct FreeNode {
  FreeNode* next;
};

struct BlockCache {
  FreeNode* head[kClasses];
  int count[kClasses];
  bool registered;
  bool dead;  // the thread is exiting: blocks go straight back to the heap
};

// Trivially destructible: usable until the thread exits. Initial-exec: one
// plain access instead of a lookup call on every block.
__attribute__((tls_model("initial-exec"))) thread_local BlockCache cache;
// The blocks of call-local records (AllocScratchBlock).
__attribute__((tls_model("initial-exec"))) thread_local BlockCache scratch;

void DrainCache(BlockCache& k) {
  for (int c = 0; c < kClasses; ++c) {
    while (FreeNode* n = k.head[c]) {
      k.head[c] = n->next;
      std::free(n);
    }
    k.count[c] = 0;
  }
}

// Fixed-size kernel records (curves, edges, list nodes) live in pages of
// their own, a region per size class, apart from the heap: a result of
// thousands of edges freed by the caller comes back whole in the next call
// without a heap call per block, dense in its region, and the records it
// keeps do not break up the heap that the rest of the program uses. Freed
// records stay with the thread that freed them; a thread that exits hands
// its lists to the next thread that runs out. The pages are kept for the
// life of the process.
constexpr int kRegionShift = 29;
constexpr std::size_t kRegionBytes = std::size_t{1} << kRegionShift;

struct RecordArena {
  std::atomic<std::uintptr_t> lo{0};
  std::atomic<std::uintptr_t> span{0};  // 0 until the regions are reserved
  std::atomic<std::size_t> used[kClasses] = {};
  std::mutex lock;
  FreeNode* spare[kClasses] = {};  // lists of exited threads, under lock
  std::atomic<bool> failed{false};  // no regions: records are heap blocks
};
constinit RecordArena arena;

// Freed records are kept per chunk, and handed out again from the lowest
// chunk that has any: a result freed in any order comes back dense, as from
// fresh chunks. One list shared by all chunks hands a large result's records
// back scattered over everything freed before it, and every later walk of
// the next results misses the cache. A chunk whose every record is free is
// handed out like a fresh one, in address order: its list holds them in the
// order they were freed, and records made one after another would lie
// apart.
constexpr int kChunkShift = 16;
constexpr std::size_t kChunkBytes = std::size_t{1} << kChunkShift;
constexpr std::uint32_t kChunksPerClass = static_cast<std::uint32_t>(kRegionBytes / kChunkBytes);
constexpr std::uint32_t kWordsPerClass = kChunksPerClass / 64;
constexpr std::uint32_t kChunks = kChunksPerClass * kClasses;

struct ChunkLists {
  FreeNode* head[kChunks];
  std::uint64_t nonempty[kChunks / 64];  // a bit per chunk whose list has records
  std::uint16_t listed[kChunks];         // the records on each chunk's list
};

// Records of class c that a chunk holds.
inline std::uint32_t RecordsPerChunk(int c) { return static_cast<std::uint32_t>(kChunkBytes / ClassBytes(c)); }

// The fresh room (cur .. end) and the live count are GeoRecordRoom, read
// inline by AllocRecordBlock.
struct RecordCache {
  ChunkLists* lists;  // null until the thread frees a record, and once it exits
  std::uint32_t current[kClasses];  // the chunk handed out from
  std::uint32_t hint[kClasses];     // no chunk of the class below this word has records
  bool dead;          // the thread is exiting: freed records go to the spare lists
};
static_assert(kClasses == kGeoRecordClasses && kMinUsable == kGeoRecordMinBytes);
__attribute__((tls_model("initial-exec"))) thread_local RecordCache records;

// Span first: once it is set, so is lo.
inline bool InRecordArena(const void* block) {
  const std::uintptr_t span = arena.span.load(std::memory_order_acquire);
  return reinterpret_cast<std::uintptr_t>(block) - arena.lo.load(std::memory_order_relaxed) < span;
}

inline std::uint32_t RecordChunk(const void* block) {
  return static_cast<std::uint32_t>((reinterpret_cast<std::uintptr_t>(block) - arena.lo.load(std::memory_order_relaxed)) >>
                                    kChunkShift);
}

// Puts a freed record of class c on its chunk's list.
inline void ListRecord(ChunkLists* lists, void* block, std::uint32_t k, int c) {
  auto* n = static_cast<FreeNode*>(block);
  n->next = lists->head[k];
  lists->head[k] = n;
  ++lists->listed[k];
  if (!n->next) {
    lists->nonempty[k >> 6] |= std::uint64_t{1} << (k & 63);
    const std::uint32_t w = (k >> 6) - static_cast<std::uint32_t>(c) * kWordsPerClass;
    if (w < records.hint[c]) records.hint[c] = w;
  }
}

// The thread's lists, made on its first free; null when the system refuses.
ChunkLists* MakeChunkLists() {
  void* p = mmap(nullptr, sizeof(ChunkLists), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  for (int c = 0; c < kClasses; ++c) {
    records.current[c] = static_cast<std::uint32_t>(c) * kChunksPerClass;
    records.hint[c] = kWordsPerClass;
  }
  records.lists = static_cast<ChunkLists*>(p);
  return records.lists;
}

void DrainRecords() {
  std::lock_guard<std::mutex> hold(arena.lock);
  ChunkLists* lists = records.lists;
  for (int c = 0; c < kClasses; ++c) {
    // Unused room of the current chunk is handed on as well.
    while (geoRecordRoom.cur[c] && geoRecordRoom.end[c] - geoRecordRoom.cur[c] >= static_cast<std::ptrdiff_t>(ClassBytes(c))) {
      auto* n = reinterpret_cast<FreeNode*>(geoRecordRoom.cur[c]);
      geoRecordRoom.cur[c] += ClassBytes(c);
      n->next = arena.spare[c];
      arena.spare[c] = n;
    }
    geoRecordRoom.cur[c] = geoRecordRoom.end[c] = nullptr;
    if (!lists) continue;
    for (std::uint32_t w = static_cast<std::uint32_t>(c) * kWordsPerClass; w < (c + 1) * kWordsPerClass; ++w)
      for (std::uint64_t bits = lists->nonempty[w]; bits; bits &= bits - 1) {
        const std::uint32_t k = w * 64 + static_cast<std::uint32_t>(__builtin_ctzll(bits));
        while (FreeNode* n = lists->head[k]) {
          lists->head[k] = n->next;
          n->next = arena.spare[c];
          arena.spare[c] = n;
        }
      }
  }
  records.lists = nullptr;
  records.dead = true;
  if (lists) munmap(lists, sizeof(ChunkLists));
}

struct CacheDrainer {
  ~CacheDrainer() {
    DrainCache(cache);
    DrainCache(scratch);
    cache.dead = true;
    scratch.dead = true;
    DrainRecords();
  }
};

// The class whose every block holds at least size bytes.
inline int ClassForRequest(std::size_t size) {
  return size <= kMinUsable ? 0 : static_cast<int>((size - kMinUsable + 15) / 16);
}

// The class of a block of usable size u (each block of it holds at least
// the class minimum).
inline int ClassForUsable(std::size_t u) { return static_cast<int>((u - kMinUsable) / 16); }

struct ClassDepths {
  int depth[kClasses];
  constexpr ClassDepths() : depth() {
    for (int c = 0; c < kClasses; ++c) depth[c] = static_cast<int>(kClassLimit / (kMinUsable + 16 * c));
  }
};
constexpr ClassDepths kDepths;  // blocks kept per class: no division on every free

inline int ClassDepth(int c) { return kDepths.depth[c]; }

// Call-local records are made in the same numbers every call and freed
// before it returns: their blocks are kept sixteen times as deep.
inline int ScratchDepth(int c) { return 16 * kDepths.depth[c]; }

// A kept block of class c of k, or null.
inline void* TakeCached(BlockCache& k, int c) {
  FreeNode* n = k.head[c];
  if (n) {
    k.head[c] = n->next;
    --k.count[c];
  }
  return n;
}

}  // namespace

void* AllocBlock(std::size_t size) {
  if (size == 0) size = 32;
  const int c = ClassForRequest(size);
  if (c < kClasses) {
    if (void* n = TakeCached(cache, c)) return n;
    // A whole class size, so the block returns to this class when freed.
    return std::malloc(ClassBytes(c));
  }
  return std::malloc(size);
}

namespace {
inline void Keep(BlockCache& k, void* block, int c) {
  auto* n = static_cast<FreeNode*>(block);
  n->next = k.head[c];
  k.head[c] = n;
  ++k.count[c];
}

// The first kept block or record of a thread: the drainer that frees its
// blocks and hands on its records at exit.
__attribute__((noinline, cold)) void RegisterDrainer() {
  if (cache.registered) return;
  cache.registered = true;
  static thread_local CacheDrainer drainer;
  (void)drainer;
}

__attribute__((noinline, cold)) void RegisterAndKeep(BlockCache& k, void* block, int c) {
  RegisterDrainer();
  Keep(k, block, c);
}

__attribute__((noinline, cold)) void FreeRecordSlow(void* block, int c) {
  geoRecordRoom.live -= static_cast<std::int64_t>(ClassBytes(c));
  if (!records.dead) {
    RegisterDrainer();
    if (ChunkLists* lists = records.lists ? records.lists : MakeChunkLists())
      return ListRecord(lists, block, RecordChunk(block), c);
  }
  // An exiting thread, or no lists: the record waits for another thread.
  std::lock_guard<std::mutex> hold(arena.lock);
  auto* n = static_cast<FreeNode*>(block);
  n->next = arena.spare[c];
  arena.spare[c] = n;
}

inline void FreeRecord(void* block) {
  const std::uint32_t k = RecordChunk(block);
  const int c = static_cast<int>(k / kChunksPerClass);
  ChunkLists* lists = records.lists;
  if (!lists) [[unlikely]]
    return FreeRecordSlow(block, c);
  geoRecordRoom.live -= static_cast<std::int64_t>(ClassBytes(c));
  ListRecord(lists, block, k, c);
}

// Takes the first record of chunk k's list.
inline FreeNode* PopListed(ChunkLists* lists, std::uint32_t k) {
  FreeNode* n = lists->head[k];
  lists->head[k] = n->next;
  --lists->listed[k];
  if (!n->next) lists->nonempty[k >> 6] &= ~(std::uint64_t{1} << (k & 63));
  return n;
}

// Chunk k of class c, every record of it free, becomes the class's fresh
// room, which is used up (the room is always taken before the lists). Gives
// the chunk's first record.
void* ReuseWholeChunk(ChunkLists* lists, std::uint32_t k, int c) {
  const std::size_t bytes = ClassBytes(c);
  lists->head[k] = nullptr;
  lists->listed[k] = 0;
  lists->nonempty[k >> 6] &= ~(std::uint64_t{1} << (k & 63));
  char* chunk = reinterpret_cast<char*>(arena.lo.load(std::memory_order_relaxed) + (std::uintptr_t{k} << kChunkShift));
  geoRecordRoom.cur[c] = chunk + bytes;
  geoRecordRoom.end[c] = chunk + kChunkBytes;
  return chunk;
}

// A record of class c from the lowest chunk with any, or null.
__attribute__((noinline)) void* TakeListedRecord(int c) {
  ChunkLists* lists = records.lists;
  const std::uint32_t first = static_cast<std::uint32_t>(c) * kWordsPerClass;
  for (std::uint32_t w = records.hint[c]; w < kWordsPerClass; ++w) {
    const std::uint64_t bits = lists->nonempty[first + w];
    if (!bits) continue;
    records.hint[c] = w;
    const std::uint32_t k = (first + w) * 64 + static_cast<std::uint32_t>(__builtin_ctzll(bits));
    records.current[c] = k;
    if (lists->listed[k] == RecordsPerChunk(c)) return ReuseWholeChunk(lists, k, c);
    return PopListed(lists, k);
  }
  records.hint[c] = kWordsPerClass;
  return nullptr;
}

// Reserves the regions once (under the lock); false when the system refuses.
bool ReserveRecordRegions() {
  if (arena.span.load(std::memory_order_relaxed)) return true;
  if (arena.failed.load(std::memory_order_relaxed)) return false;
  void* base = mmap(nullptr, kRegionBytes * kClasses, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                    -1, 0);
  if (base == MAP_FAILED) {
    arena.failed.store(true, std::memory_order_relaxed);
    return false;
  }
  arena.lo.store(reinterpret_cast<std::uintptr_t>(base), std::memory_order_relaxed);
  arena.span.store(kRegionBytes * kClasses, std::memory_order_release);
  return true;
}

// A record of class c when the thread's list and chunk are used up: the
// lists of exited threads first, then a fresh chunk, else a heap block.
__attribute__((noinline)) void* RefillRecords(int c) {
  const std::size_t bytes = ClassBytes(c);
  if (records.dead || arena.failed.load(std::memory_order_relaxed)) return AllocBlock(bytes);
  RegisterDrainer();
  std::lock_guard<std::mutex> hold(arena.lock);
  if (FreeNode* n = arena.spare[c]) {
    // The records of exited threads, onto this thread's lists.
    if (ChunkLists* lists = records.lists ? records.lists : MakeChunkLists()) {
      arena.spare[c] = nullptr;
      while (FreeNode* next = n->next) {
        ListRecord(lists, n, RecordChunk(n), c);
        n = next;
      }
    } else {
      arena.spare[c] = n->next;
    }
    geoRecordRoom.live += static_cast<std::int64_t>(bytes);
    return n;
  }
  if (!ReserveRecordRegions()) return AllocBlock(bytes);
  const std::size_t off = arena.used[c].fetch_add(kChunkBytes, std::memory_order_relaxed);
  if (off + kChunkBytes > kRegionBytes) return AllocBlock(bytes);  // a full region
  char* chunk = reinterpret_cast<char*>(arena.lo.load(std::memory_order_relaxed)) + c * kRegionBytes + off;
  geoRecordRoom.cur[c] = chunk + bytes;
  geoRecordRoom.end[c] = chunk + kChunkBytes;
  geoRecordRoom.live += static_cast<std::int64_t>(bytes);
  return chunk;
}

// Keeps block in class c of k when there is room, else hands it back to the
// heap. Both calls are tail calls: the usual case saves no registers.
inline void CacheOrFree(BlockCache& k, void* block, int c, int depth) {
  if (c < kClasses && k.count[c] < depth && !k.dead) [[likely]] {
    if (!cache.registered) [[unlikely]]
      return RegisterAndKeep(k, block, c);
    return Keep(k, block, c);
  }
  std::free(block);
}

inline void CacheOrFree(void* block, int c) { CacheOrFree(cache, block, c, c < kClasses ? ClassDepth(c) : 0); }
}  // namespace

__attribute__((tls_model("initial-exec"))) constinit thread_local GeoRecordRoom geoRecordRoom;

void* AllocRecordBlockRefill(std::size_t size) {
  if (size == 0) size = 32;
  const int c = ClassForRequest(size);
  if (c >= kClasses) return AllocBlock(size);
  const std::size_t bytes = ClassBytes(c);
  // Fresh room first: records made together then lie together; the lists
  // wait at most a chunk.
  if (static_cast<std::size_t>(geoRecordRoom.end[c] - geoRecordRoom.cur[c]) >= bytes) {
    void* block = geoRecordRoom.cur[c];
    geoRecordRoom.cur[c] += bytes;
    geoRecordRoom.live += static_cast<std::int64_t>(bytes);
    return block;
  }
  if (ChunkLists* lists = records.lists) [[likely]] {
    const std::uint32_t k = records.current[c];
    void* n = nullptr;
    if (lists->head[k]) [[likely]]
      n = PopListed(lists, k);
    else if (records.hint[c] < kWordsPerClass)
      n = TakeListedRecord(c);
    if (n) {
      geoRecordRoom.live += static_cast<std::int64_t>(bytes);
      return n;
    }
  }
  return RefillRecords(c);
}

std::int64_t GeoRecordBytesInUse() { return geoRecordRoom.live; }

void FreeBlock(void* block) {
  if (!block) return;
  if (InRecordArena(block)) return FreeRecord(block);
  const std::size_t u = malloc_usable_size(block);
  if (u < kMinUsable) {
    std::free(block);
    return;
  }
  CacheOrFree(block, ClassForUsable(u));
}

// AllocBlock hands out whole classes, so the block holds the class of size.
void FreeSizedBlock(void* block, std::size_t size) {
  if (!block) return;
  if (InRecordArena(block)) return FreeRecord(block);
  CacheOrFree(block, ClassForRequest(size == 0 ? 32 : size));
}

void* GrowBlock(void* block, std::size_t oldSize, std::size_t newSize) {
  if (!block || !InRecordArena(block)) return std::realloc(block, newSize);
  // A record cannot grow in place: it moves to a block of the size asked.
  void* grown = AllocRecordBlock(newSize);
  if (!grown) return nullptr;
  std::memcpy(grown, block, oldSize < newSize ? oldSize : newSize);
  FreeRecord(block);
  return grown;
}

void* AllocScratchBlock(std::size_t size) {
  if (size == 0) size = 32;
  const int c = ClassForRequest(size);
  if (c < kClasses)
    if (void* n = TakeCached(scratch, c)) return n;
  return AllocBlock(size);
}

void FreeScratchBlock(void* block, std::size_t size) {
  if (!block) return;
  if (InRecordArena(block)) return FreeRecord(block);
  const int c = ClassForRequest(size == 0 ? 32 : size);
  CacheOrFree(scratch, block, c, c < kClasses ? ScratchDepth(c) : 0);
}
#else
void* AllocBlock(std::size_t size) { return std::malloc(size == 0 ? 32 : size); }

// Never any room: every record is a heap block.
__attribute__((tls_model("initial-exec"))) constinit thread_local GeoRecordRoom geoRecordRoom;

void* AllocRecordBlockRefill(std::size_t size) { return AllocBlock(size); }

std::int64_t GeoRecordBytesInUse() { return 0; }

void FreeBlock(void* block) {
  if (block) std::free(block);
}

void FreeSizedBlock(void* block, std::size_t) {
  if (block) std::free(block);
}

void* GrowBlock(void* block, std::size_t, std::size_t newSize) { return std::realloc(block, newSize); }

void* AllocScratchBlock(std::size_t size) { return AllocBlock(size); }

void FreeScratchBlock(void* block, std::size_t) {
  if (block) std::free(block);
}
#endif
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
