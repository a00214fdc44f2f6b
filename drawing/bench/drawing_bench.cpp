// Saving and opening a large CAD drawing file, plain and compressed, and a
// run of undo commits on a large drawing. Peak memory is the process
// high-water mark: run one benchmark per process (--benchmark_filter).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "drawing/bench/bench_drawing.h"
#include "drawing/cad_drawing.h"
#include "platform/user_interaction.h"

namespace {

namespace fs = std::filesystem;

std::string BenchFile(const char* name) { return (fs::temp_directory_path() / name).string(); }

std::unique_ptr<CCadDrawing> MakeCadDrawing(int entities) {
  auto d = std::make_unique<CCadDrawing>();
  d->Initialize({}, drawing::bench::MakeDrawing(entities));
  return d;
}

void BM_SaveDrawing(benchmark::State& state) {
  const bool compress = state.range(0) != 0;
  auto d = MakeCadDrawing(200000);
  const std::string path = BenchFile(compress ? "velkor_bench_zip.kv1" : "velkor_bench_plain.kv1");
  for (auto _ : state)
    if (!d->Save(path, compress)) state.SkipWithError("save failed");
  const auto size = fs::file_size(path);
  drawing::bench::ReportMemory(state, size);
  fs::remove(path);
}

void BM_OpenDrawing(benchmark::State& state) {
  const bool compress = state.range(0) != 0;
  const std::string path = BenchFile(compress ? "velkor_bench_zip_open.kv1" : "velkor_bench_plain_open.kv1");
  MakeCadDrawing(200000)->Save(path, compress);
  for (auto _ : state) {
    CCadDrawing d;
    if (!d.Open(path, true, false) || d.GetCollection()->GetCount() != 200000) state.SkipWithError("open failed");
  }
  drawing::bench::ReportMemory(state, fs::file_size(path));
  fs::remove(path);
}

// Each commit modifies 100 entities and erases 10 more, as edits do; the
// steps below the two newest are deflated on workers meanwhile.
void BM_UndoCommits(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto d = MakeCadDrawing(100000);
    d->GetUndo().SetLimit(100);
    CQvxCurves& c = *d->GetCollection();
    state.ResumeTiming();
    for (int commit = 0; commit < 100; ++commit) {
      d->BeginUndoStep(commit % 2 ? CUndoStep::kModify : CUndoStep::kErase);
      if (commit % 2) {
        for (int k = 0; k < 100; ++k) {
          const int index = (commit * 997 + k * 131) % c.GetCount();
          d->GetCurrentStep()->SaveEntity(*c.GetAt(index), index);
          c.GetAt(index)->SetColor(commit % 255);
        }
      } else {
        for (int k = 0; k < 10; ++k) d->EraseAt((commit * 101 + k * 7919) % c.GetCount());
      }
      d->CommitEdit();
    }
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  drawing::bench::ReportMemory(state, 0);
}

// Each commit changes the colour of 100 entities in a whole-collection step,
// so every step holds the drawing twice (before and at its close); the
// snapshots below the two newest are deflated on workers meanwhile, and the
// time includes waiting for them when the drawing is freed.
void BM_UndoCommitsWhole(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto d = MakeCadDrawing(100000);
    d->GetUndo().SetLimit(100);
    CQvxCurves& c = *d->GetCollection();
    state.ResumeTiming();
    for (int commit = 0; commit < 100; ++commit) {
      d->BeginUndoStep(CUndoStep::kWhole);
      for (int k = 0; k < 100; ++k) c.GetAt((commit * 997 + k * 131) % c.GetCount())->SetColor(commit % 255);
      d->CommitEdit();
    }
    d.reset();
  }
  drawing::bench::ReportMemory(state, 0);
}

}  // namespace

BENCHMARK(BM_UndoCommitsWhole)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoCommits)->Unit(benchmark::kMillisecond);
