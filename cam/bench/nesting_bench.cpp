// Nesting the ribs of a tapered wing half, 60 ribs from 240 to 120 mm of
// chord, two copies of each, on 1000 x 500 sheets with the least space the
// export wizard allows, at each precision.

#include <benchmark/benchmark.h>

#include "cam/bench/bench_ribs.h"
#include "cam/nesting.h"
#include "drawing/drawing_list.h"
#include "drawing/linear_tolerance.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/testing/recording_user_interaction.h"
#include "styles/text_style.h"

namespace {

void NestRibs(benchmark::State& state) {
  drawing::ScopedLinearTolerance linear(0.01);
  ScopedGeoTolerance kernel;
  platform::testing::RecordingUserInteraction ui;
  CQvxCurves ribs;
  for (int i = 0; i < 60; ++i) cam::bench::AddRib(ribs, 0, 0, 240 - 2.0 * i);
  int sheets = 0, leftOut = 0;
  double step = 0;
  for (auto _ : state) {
    CNestingJob job(5, 1000, 500);
    job.precision = static_cast<CNestingJob::Precision>(state.range(0));
    job.allowTurn = 1;
    for (int i = 0; i < ribs.GetCount(); ++i) job.AddPiece(*ribs.GetAt(i), 0, 2, std::string("R").append(std::to_string(i + 1)), 0);
    leftOut = job.Run();
    CDrawingList list;
    job.BuildSheets(list, "Parts", "Labels", true, TextStyle{});
    sheets = list.GetCount();
    step = job.step;
  }
  state.counters["sheets"] = sheets;
  state.counters["left_out"] = leftOut;
  state.counters["step_mm"] = step;
}

}  // namespace

BENCHMARK(NestRibs)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

// The growth with the number of parts at the wizard's default precision:
// half as many ribs, chords spread over 240 to 120 mm, two copies each.
void NestRibsGrowth(benchmark::State& state) {
  drawing::ScopedLinearTolerance linear(0.01);
  ScopedGeoTolerance kernel;
  platform::testing::RecordingUserInteraction ui;
  const int ribCount = static_cast<int>(state.range(0)) / 2;
  CQvxCurves ribs;
  for (int i = 0; i < ribCount; ++i) cam::bench::AddRib(ribs, 0, 0, 240 - 120.0 * i / ribCount);
  int sheets = 0;
  for (auto _ : state) {
    CNestingJob job(5, 1000, 500);
    job.precision = CNestingJob::Precision::Medium;
    for (int i = 0; i < ribs.GetCount(); ++i) job.AddPiece(*ribs.GetAt(i), 0, 2, std::string("R").append(std::to_string(i + 1)), 0);
    job.Run();
    CDrawingList list;
    job.BuildSheets(list, "Parts", "Labels", true, TextStyle{});
    sheets = list.GetCount();
  }
  state.counters["sheets"] = sheets;
  state.SetComplexityN(state.range(0));
}

BENCHMARK(NestRibsGrowth)->Arg(30)->Arg(60)->Arg(120)->Arg(240)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
