// G-code output and stock milling at the sizes of a real job: a million
// lines through a post-processor definition into a file, and the stock of a
// 1000 x 600 sheet milled along the finishing passes of 30 rib profiles by a
// 3 mm tool on a grid of a million cells.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "cam/bench/bench_ribs.h"
#include "cam/cam_geometry.h"
#include "cam/height_grid.h"
#include "cam/paths.h"
#include "cam/post_processor.h"
#include "cam/stock_milling.h"
#include "cam/toolpath.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/testing/temp_dir.h"

namespace {

constexpr int kLines = 1000000;

void GCodeLines(benchmark::State& state) {
  // The directory lives as long as the benchmark function, so the definition and the output of the
  // last iteration are still there when the file size is read.
  platform::testing::TempDir dir;
  const std::string definition = dir.Write(
      "bench.con",
      "DESCRIPTION=bench\nFILE_EXTENSION=nc\nEND_OF_LINE=[13][10]\nLINE_NUM_INCREMENT=1\n"
      "FEED_RATE_MOVE=N[N] G01 X[X] Y[Y] Z[Z]\nFIRST_FEED_RATE_MOVE=N[N] G01 X[X] Y[Y] Z[Z] F[F]\n");
  CCamTool tool;
  tool.feedRate = 20;
  for (auto _ : state) {
    CPostProcessor post(false);
    post.Load(definition);
    post.OpenOutput(dir.File("out.nc"));
    post.BeginProgram(tool);
    post.FeedMoveZ(-1, true);
    // X runs from 0 to 999.999 and Y stays between 99 and 101, so the numbers to format keep
    // changing. The lines counter covers these moves and leaves out the program's start, its end
    // and the Z move.
    for (int i = 0; i < kLines; ++i) post.FeedMoveXY(i * 0.001, 100 + std::sin(i * 1e-3), false);
    post.EndProgram();
    if (!post.CloseOutput()) state.SkipWithError("the output failed");
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(dir.File("out.nc"))) / 1e6;
  state.counters["lines"] = kLines;
}

void MillSheet(benchmark::State& state) {
  drawing::ScopedLinearTolerance linear(0.01);
  ScopedGeoTolerance kernel;
  CQvxCurves c;
  CToolpath t;
  t.id = 1;
  t.kind = CToolpath::kProfile;
  t.tool.type = CCamTool::kSlotDrill;
  t.tool.D = 3, t.tool.stepdown = 2, t.tool.stepover = 1.2;
  t.finalDepth = 6, t.tolerance = 0.01, t.safeZ = 5;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 6; ++j) {
      cam::bench::AddRib(c, 20 + i * 195, 50 + j * 95, 180);
      // The id is taken from the last entity of the drawing, so this relies on AddRib appending
      // the rib at the end.
      t.entityIds.push_back(c.GetAt(c.GetCount() - 1)->GetId());
    }
  cam::UpdateToolpathGeometry(t, c, true);
  CQvxCurves moves;
  t.GenerateMoves(c, moves, 10, 0, 0, false, true);
  const CRectD sheet{0, 600, 1000, 0};
  // The root of 1,000,000 / 600,000 is about 1.291 cells per unit, which gives roughly 1291 x 775
  // cells on the sheet.
  const double cellsPerUnit = std::sqrt(1e6 / (1000.0 * 600.0));
  size_t lowered = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Milling lowers the heights, so every iteration needs a fresh grid; a reused one would
    // already be cut. Its set-up and the count below run with the timer paused.
    CHeightGrid grid;
    grid.Setup(sheet, 10, cellsPerUnit);
    state.ResumeTiming();
    cam::MillStock(moves, grid, t.tool, "ribs", false);
    state.PauseTiming();
    // The grid is set up with height 10, so a cell below that has been cut.
    lowered = static_cast<size_t>(std::count_if(grid.heights.begin(), grid.heights.end(), [](float h) { return h < 10; }));
    state.ResumeTiming();
  }
  state.counters["moves"] = moves.GetCount();
  state.counters["cells"] = 1e6;
  state.counters["lowered"] = static_cast<double>(lowered);
}

}  // namespace

BENCHMARK(GCodeLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MillSheet)->Unit(benchmark::kMillisecond)->Iterations(5);
