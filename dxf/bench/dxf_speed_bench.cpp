// DXF import and export of 100 000 entities against their floors in the same
// process: read() of the file for the import, fwrite of the exported bytes
// for the export, and fwrite with fsync, the durability the save gives.
// Each side is timed five times and the fastest run counts; "ratio" is ours
// over the floor.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "display/drawing_context.h"
#include "dxf/dxf_drawing.h"
#include "dxf/dxf_export.h"
#include "dxf/dxf_import.h"
#include "dxf/bench/bench_drawing.h"
#include "dxf/dxf_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntities = 100000;
constexpr int kRuns = 5;

template <class F>
double Fastest(F&& f) {
  double best = 1e300;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Of every ten entities six lines, two arcs, a circle and a three-vertex
// polyline with a bulge, on three layers.
const std::string& BenchFile() {
  static const std::string path = [] {
    const std::string file = (fs::temp_directory_path() / "velkor_dxf_speed_bench.dxf").string();
    using dxf_bench::BenchKind;
    dxf_bench::WriteBenchDrawing(file, kEntities, [](int i) {
      const int k = i % 10;
      const BenchKind kind = k < 6 ? BenchKind::Line : k < 8 ? BenchKind::Arc : k < 9 ? BenchKind::Circle : BenchKind::Polyline;
      return dxf_bench::BenchEntity{kind, (i % 1000) * 10.125 + 0.1 * (i % 7), (i / 1000) * 10.5 + 0.01 * (i % 13), i % 3};
    });
    return file;
  }();
  return path;
}

void BM_DxfImportAgainstRead(benchmark::State& state) {
  const std::string& file = BenchFile();
  std::vector<char> buffer(fs::file_size(file));
  for (auto _ : state) {
    const double floor = Fastest([&] {
      const int fd = open(file.c_str(), O_RDONLY);
      size_t got = 0;
      while (got < buffer.size()) {
        const ssize_t n = read(fd, buffer.data() + got, buffer.size() - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      close(fd);
      benchmark::DoNotOptimize(buffer.data());
    });
    bool ok = true;
    // The drawings are freed after the timing: a user waits for the import,
    // not for the drawing's end.
    std::vector<std::unique_ptr<CQvxCurves>> read;
    const double ours = Fastest([&] {
      read.push_back(std::make_unique<CQvxCurves>());
      ok = ok && dxf::ImportDxfFile(file, *read.back(), nullptr) && read.back()->GetCount() == kEntities;
    });
    read.clear();
    if (!ok) state.SkipWithError("the file did not import");
    state.SetIterationTime(ours);
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["ratio"] = ours / floor;
  }
  state.counters["MB"] = static_cast<double>(buffer.size()) / 1e6;
}
BENCHMARK(BM_DxfImportAgainstRead)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_DxfExportAgainstFwrite(benchmark::State& state) {
  CQvxCurves c;
  if (!dxf::ImportDxfFile(BenchFile(), c, nullptr)) {
    state.SkipWithError("the file did not import");
    return;
  }
  const std::string out = (fs::temp_directory_path() / "velkor_dxf_speed_export.dxf").string();
  const std::string copy = (fs::temp_directory_path() / "velkor_dxf_speed_copy.dxf").string();
  for (auto _ : state) {
    bool ok = true;
    const double ours = Fastest([&] {
      display::CDrawingContext dc;
      ok = ok && WriteDxf(c, out, dc) == 1;
    });
    std::ifstream in(out, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const double floor = Fastest([&] {
      FILE* f = std::fopen(copy.c_str(), "wb");
      if (!f) return;
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    });
    // The save replaces the file only once its bytes are on the disk; this
    // floor pays for the same.
    const double durable = Fastest([&] {
      FILE* f = std::fopen(copy.c_str(), "wb");
      if (!f) return;
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fflush(f);
      fsync(fileno(f));
      std::fclose(f);
    });
    if (!ok) state.SkipWithError("the export failed");
    state.SetIterationTime(ours);
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["ratio"] = ours / floor;
    state.counters["synced_floor_ms"] = durable * 1e3;
    state.counters["synced_ratio"] = ours / durable;
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
  }
  // Kept on request, for a size comparison with another writer.
  if (!std::getenv("VELKOR_DXF_BENCH_KEEP")) fs::remove(out);
  fs::remove(copy);
}
BENCHMARK(BM_DxfExportAgainstFwrite)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
