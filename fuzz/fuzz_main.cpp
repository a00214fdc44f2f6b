// One libFuzzer executable per reader: VELKOR_FUZZ_TARGET names it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The lookup runs on the first input and the static keeps its result for the rest; a name that
  // matches no target aborts before anything is read.
  static const fuzz::Target* target = [] {
    const fuzz::Target* t = fuzz::FindTarget(VELKOR_FUZZ_TARGET);
    if (!t) {
      std::fprintf(stderr, "no reader named %s\n", VELKOR_FUZZ_TARGET);
      std::abort();
    }
    return t;
  }();
  fuzz::BeginRun();
  target->run(std::span<const uint8_t>(data, size));
  return 0;
}
