// The milling scene over a grid of a million cells: building its buffers, and
// drawing the last stop (surface and wireframe) through OpenGL. Run it under
// a display with OpenGL, e.g. xvfb-run -a -s "-screen 0 1280x1024x24" with
// QT_QPA_PLATFORM=xcb; the frame benchmark is skipped without one.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <cmath>
#include <sys/resource.h>

#include "platform/byte_stream.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "simulators/pralto/pralto_app.h"

namespace {

// A stock of side 1000 milled with a rippled pocket, one cell per unit.
CSimData3 Job(int side) {
  CSimData3 d;
  d.blockWidth = d.blockLength = static_cast<float>(side);
  d.blockThickness = 20;
  d.offsetX = d.offsetY = -side / 2.0f;
  for (int i = 0; i < 100; ++i) {
    d.points.AddXYZ(i * side / 100.0, side / 2.0, 10);
    d.stops.push_back(i);
  }
  d.grid.columns = d.grid.rows = side;
  d.grid.left = d.grid.bottom = 0.5;
  d.grid.right = d.grid.top = side - 0.5;
  d.grid.heights.resize(static_cast<size_t>(side) * side);
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) {
      const double x = c - side / 2.0, y = r - side / 2.0;
      const bool pocket = std::hypot(x, y) < side / 3.0;
      d.grid.heights[static_cast<size_t>(r) * side + c] =
          static_cast<float>(pocket ? 8 + 4 * std::sin(c * 0.05) * std::cos(r * 0.05) : 20);
    }
  platform::ByteWriter w;
  d.Write(w);
  platform::ByteReader reader(w.Buffer());
  CSimData3 read;
  read.Read(reader);
  return read;
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void BM_MillSurfaceBuild(benchmark::State& state) {
  const CSimData3 data = Job(static_cast<int>(state.range(0)));
  CMillScene scene(data);
  for (auto _ : state) {
    scene.BuildSolidSurface();
    benchmark::DoNotOptimize(scene.Buffer(CMillScene::kMachinedSurface));
  }
  const sim::SceneBuffer* surface = scene.Buffer(CMillScene::kMachinedSurface);
  state.counters["triangles"] = surface ? surface->size() / 3.0 : 0;
  state.counters["MiB"] = surface ? surface->size() * sizeof(sim::SceneVertex) / 1048576.0 : 0;
}
BENCHMARK(BM_MillSurfaceBuild)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_MillSceneRebuild(benchmark::State& state) {
  const CSimData3 data = Job(static_cast<int>(state.range(0)));
  CMillScene scene(data);
  for (auto _ : state) scene.RebuildScene(0xFFFF00);
  state.counters["peak RSS MiB"] = PeakRssMiB();
}
BENCHMARK(BM_MillSceneRebuild)->Arg(1000)->Unit(benchmark::kMillisecond);

// One frame of the last stop, solid and wireframe on, captured from the view
// (so the time includes reading the small frame back).
void BM_MillFrame(benchmark::State& state) {
  preview3d::gl::ResetSessionForTests();
  platform::testing::RecordingUserInteraction ui;
  if (!preview3d::gl::Ensure3D()) {
    state.SkipWithError("no OpenGL here");
    return;
  }
  platform::testing::TempDir dir;
  const std::string file = dir.File("big.prl");
  Job(static_cast<int>(state.range(0))).Save(file);
  CPraltoApp app(dir.File("Pralto.INI"), "MillFrameBenchNoBlock");
  sim::CSimWindow& w = app.Window();
  w.resize(800, 600);
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) {
    state.SkipWithError("the window was never shown");
    return;
  }
  w.OpenDocument(file);
  w.View().Toggle(CPraltoApp::kWireframe);
  w.View().SetPosition(w.View().PlaybackCount() - 1);
  benchmark::DoNotOptimize(w.View().Capture());  // the first frame uploads the buffers
  for (auto _ : state) benchmark::DoNotOptimize(w.View().Capture());
  state.counters["peak RSS MiB"] = PeakRssMiB();
}
BENCHMARK(BM_MillFrame)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
