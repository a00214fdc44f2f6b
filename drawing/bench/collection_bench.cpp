// Writing and reading the collection section of a large drawing, plain and
// through a compressed snapshot. Peak memory is the process high-water mark:
// run one benchmark per process (--benchmark_filter) to read it per case.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <memory>

#include "drawing/compressed_stream.h"
#include "drawing/qvx_curves.h"

namespace {

constexpr int kEntities = 200000;

// Lines, arcs, circles, polylines, points and texts in equal shares.
std::unique_ptr<CQvxCurves> MakeDrawing() {
  auto c = std::make_unique<CQvxCurves>();
  for (int i = 0; i < kEntities; ++i) {
    CQvxCurve& e = *c->GetAt(c->AddNew());
    const double x = (i % 1000) * 3.0, y = (i / 1000) * 3.0;
    switch (i % 6) {
      case 0:
        e.SetKind(drawing::kKindLine);
        e.SetAsLine(CPoint2D(x, y), CPoint2D(x + 2, y + 1));
        break;
      case 1:
        e.AddVertex(CPoint2D(x, y));
        e.AddVertexWithBulge(x + 2, y, 0.4);
        e.SetKind(drawing::kKindArc);
        break;
      case 2:
        e.MakeCircle(CPoint2D(x, y), 1.0);
        break;
      case 3:
        for (int k = 0; k < 8; ++k) e.AddVertex(CPoint2D(x + k * 0.25, y + std::sin(k)));
        e.SetKind(drawing::kKindPolyline);
        break;
      case 4:
        e.MakePoint(CPoint2D(x, y), 0, 0, 1.0, "", 0.0);
        break;
      default: {
        for (auto [dx, dy] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {0.0, 1.0}, {0.0, 0.0}})
          e.AddVertexWithBulge(x + dx, y + dy, 0.0);
        e.SetKind(drawing::kKindText);
        auto text = std::make_unique<CTextData>();
        text->text = "Rib " + std::to_string(i);
        text->insertion = CPoint2D(x, y);
        e.SetPayload(std::move(text));
      }
    }
  }
  return c;
}

void ReportMemory(benchmark::State& state, size_t bytes) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["stream_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The drawing alone: the baseline of the peak memory figures.
void BM_BuildDrawing(benchmark::State& state) {
  for (auto _ : state) {
    auto drawing = MakeDrawing();
    benchmark::DoNotOptimize(drawing.get());
  }
  ReportMemory(state, 0);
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
  drawing.reset();
  for (auto _ : state) {
    CQvxCurves read;
    platform::ByteReader in = file.Reader();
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
