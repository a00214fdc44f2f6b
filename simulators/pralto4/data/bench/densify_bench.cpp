// Densifying a long pair of carriage paths on reading: the time grows with the
// points made, not with their square.
#include <benchmark/benchmark.h>

#include <cmath>

#include "simulators/pralto4/data/sim_data4.h"

namespace {

CSimData4 Job(int points) {
  CSimData4 d;
  d.densifyFlag = 1;
  d.densifyStep = 0.5f;
  for (int i = 0; i < points; ++i) {
    const double x = i * 2.0;
    d.left.points.push_back({x, 20 * std::sin(i * 0.01), static_cast<uint8_t>(i % 7 == 0)});
    d.right.points.push_back({x * 0.8, 16 * std::sin(i * 0.01), static_cast<uint8_t>(i % 7 == 0)});
  }
  return d;
}

void BM_DensifyPaths(benchmark::State& state) {
  const CSimData4 job = Job(static_cast<int>(state.range(0)));
  size_t made = 0;
  for (auto _ : state) {
    CSimData4 d = job;
    benchmark::DoNotOptimize(d.DensifyPaths());
    made = d.left.points.size();
  }
  state.counters["points"] = static_cast<double>(made);
}
BENCHMARK(BM_DensifyPaths)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

