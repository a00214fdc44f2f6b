// Repair of a 200 000-triangle closed mesh with faces turned.

#include <benchmark/benchmark.h>

#include "preview3d/tests/torus_mesh.h"

namespace {

void BM_RepairTurnedFaces(benchmark::State& state) {
  const TriangleList original = Torus(500, 200);
  const int turned = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TriangleList mesh = original;
    // Faces far enough apart that no two share an edge.
    for (int k = 0; k < turned; ++k) mesh[(k * 797) % 200000 / 4 * 4].Flip();
    state.ResumeTiming();
    benchmark::DoNotOptimize(mesh.Repair());
  }
  state.counters["triangles"] = original.GetSize();
}
BENCHMARK(BM_RepairTurnedFaces)->Arg(0)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace
