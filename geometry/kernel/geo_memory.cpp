#include "geometry/kernel/geo_memory.h"

#include <cstdlib>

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
namespace {

// Kernel records are small and made and freed by the thousand in every
// offset and boolean; the allocator's own per-thread cache is too shallow
// for that pattern. Freed small blocks are kept per thread, by usable size,
// and handed out again. They stay genuine heap blocks (free, realloc and
// malloc_usable_size keep working on them).
constexpr int kClasses = 16;  // usable sizes 24 .. 279 bytes
constexpr std::size_t kMinUsable = 24;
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

struct CacheDrainer {
  ~CacheDrainer() {
    DrainCache(cache);
    DrainCache(scratch);
    cache.dead = true;
    scratch.dead = true;
  }
};

// The class whose every block holds at least size bytes.
inline int ClassForRequest(std::size_t size) {
  return size <= kMinUsable ? 0 : static_cast<int>((size - kMinUsable + 15) / 16);
}

// The class of a block of usable size u (each block of it holds at least
// the class minimum).
inline int ClassForUsable(std::size_t u) { return static_cast<int>((u - kMinUsable) / 16); }

inline std::size_t ClassBytes(int c) { return kMinUsable + 16 * static_cast<std::size_t>(c); }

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
// Keeps block in class c of k when there is room, else hands it back to the heap.
inline void CacheOrFree(BlockCache& k, void* block, int c, int depth) {
  if (c < kClasses && !k.dead && k.count[c] < depth) {
    if (!cache.registered) {
      cache.registered = true;
      static thread_local CacheDrainer drainer;
      (void)drainer;
    }
    auto* n = static_cast<FreeNode*>(block);
    n->next = k.head[c];
    k.head[c] = n;
    ++k.count[c];
    return;
  }
  std::free(block);
}

inline void CacheOrFree(void* block, int c) { CacheOrFree(cache, block, c, c < kClasses ? ClassDepth(c) : 0); }
}  // namespace

void FreeBlock(void* block) {
  if (!block) return;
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
  CacheOrFree(block, ClassForRequest(size == 0 ? 32 : size));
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
  const int c = ClassForRequest(size == 0 ? 32 : size);
  CacheOrFree(scratch, block, c, c < kClasses ? ScratchDepth(c) : 0);
}
#else
void* AllocBlock(std::size_t size) { return std::malloc(size == 0 ? 32 : size); }

void FreeBlock(void* block) {
  if (block) std::free(block);
}

void FreeSizedBlock(void* block, std::size_t) {
  if (block) std::free(block);
}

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
