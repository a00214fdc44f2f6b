// The 3D preview of an eight-panel wing of 40 stations a panel: the scene of
// the panels page, its vertex data and its ".d3v" file.

#include <benchmark/benchmark.h>

#include <chrono>

#include "preview3d/preview_model.h"
#include "preview3d/vertex_data.h"
#include "project/preview_pages.h"
#include "project/bench/bench_wing.h"

namespace {

// Each of the four bench panels cut into two of half its length.
std::string BuildEightPanels(BenchWing& wing) {
  if (std::string error = wing.Build(); !error.empty()) return error;
  CProgetto& p = wing.Project();
  // Taken by value, because BuildWing below reworks the same project whose panels hold the
  // originals.
  const CAirfoil root = p.Pannelli.items.front()->ProfiloInizio, tip = p.Pannelli.items.back()->ProfiloFine;
  struct Edge {
    double length, te, le, dihedral;
  };
  const Edge four[] = {{300, 10, 240, 0.02}, {300, 25, 220, 0.05}, {250, 40, 195, 0.10}, {200, 60, 170, 0.15}};
  std::vector<PanelPlan> plans;
  // The edge where the previous panel ended; at the root that is 0 and the full root chord.
  double te = 0, le = p.CordaRootMM;
  constexpr int kStations = 40;
  for (const Edge& e : four) {
    // The first half ends midway between the previous edge and this one, the second half on this
    // one. The second bench panel becomes 150 long ending at te (10 + 25) / 2 = 17.5 and le (240 +
    // 220) / 2 = 230, then 150 long ending at 25 and 220, so the outline stays that of the four
    // panels.
    plans.push_back({e.length / 2, (te + e.te) / 2, (le + e.le) / 2, e.dihedral, EvenStations(e.length / 2, kStations)});
    plans.push_back({e.length / 2, e.te, e.le, e.dihedral, EvenStations(e.length / 2, kStations)});
    te = e.te, le = e.le;
  }
  BuildWing(p, plans, root, tip);
  if (CreateSections(p.Pannelli) != 1) return "the eight-panel wing's sections were not built";
  return {};
}

// Each pass covers the vertex data and the save. The local wing owns the folder of the saved file,
// so it is cleared on the early return as well.
void BM_PreviewVertexDataAndSave(benchmark::State& state) {
  BenchWing wing("velkor_preview_scene_bench");
  if (std::string error = BuildEightPanels(wing); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  CProgetto& p = wing.Project();
  // The scene is built once, before the measured loop, and its time is reported apart as
  // scene_build_s.
  const auto started = std::chrono::steady_clock::now();
  Build3DPreviewPanels(p, PreviewOptionFlags(), -1);  // no window is installed: the scene only
  const double sceneSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  CDati3DView& scene = p.Get3DScene();
  long triangles = 0;
  for (const auto& part : scene.parts.items)
    for (const auto& m : part->meshes.items) triangles += m->triangles.GetSize();
  const std::string file = wing.File("3Dv3.d3v");
  for (auto _ : state) {
    // The sizes are summed and given to DoNotOptimize so that the compiler cannot drop the vertex
    // data as unused.
    size_t bytes = 0;
    for (const auto& part : scene.parts.items)
      for (const auto& m : part->meshes.items) bytes += preview3d::MeshVertexData(*m, 255).size();
    benchmark::DoNotOptimize(bytes);
    if (!scene.Save(file, 1)) state.SkipWithError("the preview file was not written");
  }
  state.counters["blocks"] = p.Blocchi.GetSize();
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["scene_build_s"] = sceneSeconds;
}
BENCHMARK(BM_PreviewVertexDataAndSave)->Unit(benchmark::kMillisecond);

}  // namespace
