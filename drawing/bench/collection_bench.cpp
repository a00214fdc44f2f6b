// Writing and reading the collection section of a large drawing, plain and
// through a compressed snapshot. Peak memory is the process high-water mark:
// run one benchmark per process (--benchmark_filter) to read it per case.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <memory>

#include "drawing/compressed_stream.h"
#include "drawing/qvx_curves.h"
#include "drawing/bench/bench_drawing.h"

namespace {

// The read benchmarks compare the entity count they get back with this number, so the drawing that
// is built and the check cannot drift apart.
constexpr int kEntities = 200000;

std::unique_ptr<CQvxCurves> MakeDrawing() { return drawing::bench::MakeDrawing(kEntities); }
using drawing::bench::ReportMemory;

// The drawing alone: the baseline of the peak memory figures.
void BM_BuildDrawing(benchmark::State& state) {
  // The drawing is freed at the end of each pass, so the time covers building and destroying it.
  for (auto _ : state) {
    auto drawing = MakeDrawing();
    benchmark::DoNotOptimize(drawing.get());
  }
  ReportMemory(state, 0);
  // This is the size of the entity object alone, without the curve or payload it holds on the
  // heap.
  state.counters["entity_bytes"] = sizeof(CQvxCurve);
}

void BM_WritePlain(benchmark::State& state) {
  auto drawing = MakeDrawing();
  size_t bytes = 0;
  for (auto _ : state) {
    CRuvMemFile file;
    file.SetDiskImage(1);
    drawing->Write(file, false);
    bytes = file.Size();
    benchmark::DoNotOptimize(bytes);
  }
  ReportMemory(state, bytes);
}

void BM_ReadPlain(benchmark::State& state) {
  auto drawing = MakeDrawing();
  CRuvMemFile file;
  file.SetDiskImage(1);
  drawing->Write(file, false);
  // The source is freed before the loop, so the passes hold just the file image and the collection
  // being read. The high-water mark still includes the time when source and image existed
  // together.
  drawing.reset();
  for (auto _ : state) {
    CQvxCurves read;
    platform::ByteReader in = file.Reader();
    // The count is checked as well as the result, so a read that succeeds with too few entities is
    // not reported as a fast one.
    if (!read.Read(in, {}) || read.GetCount() != kEntities) state.SkipWithError("read failed");
  }
  ReportMemory(state, file.Size());
}

void BM_WriteCompressed(benchmark::State& state) {
  auto drawing = MakeDrawing();
  size_t bytes = 0;
  for (auto _ : state) {
    CCompressedStream stream;
    CRuvMemFile* file = stream.BeginWrite();
    drawing->Write(*file, false);
    stream.Compress();
    bytes = static_cast<size_t>(stream.GetCompressedSize());
  }
  ReportMemory(state, bytes);
}

void BM_ReadCompressed(benchmark::State& state) {
  auto drawing = MakeDrawing();
  size_t bytes = 0;
  for (auto _ : state) {
    // Each pass makes its own snapshot with the clock stopped. What is timed is BeginRead, the
    // parse and, at the end of the pass, the freeing of the stream and the collection.
    state.PauseTiming();
    CCompressedStream stream;
    drawing->Write(*stream.BeginWrite(), false);
    stream.Compress();
    bytes = static_cast<size_t>(stream.GetCompressedSize());
    state.ResumeTiming();
    CRuvMemFile* file = stream.BeginRead();
    CQvxCurves read;
    platform::ByteReader in = file->Reader();
    CQvxCurves::ReadOptions options;
    options.snapshot = true;
    if (!read.Read(in, options) || read.GetCount() != kEntities) state.SkipWithError("read failed");
  }
  ReportMemory(state, bytes);
}

}  // namespace

BENCHMARK(BM_BuildDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCompressed)->Unit(benchmark::kMillisecond);
