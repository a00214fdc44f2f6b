// The kerf of every block of the four-panel, 40-station wing (156 blocks), as
// the cutting wizard applies it.

#include <benchmark/benchmark.h>

#include "project/bench/bench_wing.h"

namespace {

void BM_KerfAllBlocks(benchmark::State& state) {
  BenchWing wing("velkor_kerf_bench");
  if (const std::string failed = wing.Build(); !failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  CBlocchi& blocks = wing.Project().BlocchiToCut;
  bool ok = true;
  for (auto _ : state) ok = blocks.ApplyKerfAll() && ok;
  if (!ok) state.SkipWithError("a block's kerf failed");
  state.counters["blocks"] = blocks.GetSize();
}
BENCHMARK(BM_KerfAllBlocks)->Unit(benchmark::kMillisecond);

}  // namespace
