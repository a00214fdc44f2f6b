// DXF import and export of 100 000 entities against their floors in the same
// process: read() of the file for the import, fwrite of the exported bytes
// for the export. Each side is timed five times and the fastest run counts;
// "ratio" is ours over the floor.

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
    DxfStorePtr s = DxfStoreCreate();
    DxfLinetypeRecord lt;
    lt.name = "Continuous";
    const uint32_t continuous = DxfStoreAddTableRecord(s.get(), DxfTableKind::Linetype, lt);
    uint32_t layers[3];
    for (int i = 0; i < 3; ++i) {
      DxfLayerRecord l;
      l.name = std::string(1, "LAP"[i]);
      l.linetypeId = continuous;
      layers[i] = DxfStoreAddTableRecord(s.get(), DxfTableKind::Layer, l);
    }
    for (int i = 0; i < kEntities; ++i) {
      const double x = (i % 1000) * 10.125 + 0.1 * (i % 7), y = (i / 1000) * 10.5 + 0.01 * (i % 13);
      DxfEntityHeader h;
      h.layerId = layers[i % 3];
      switch (i % 10) {
        case 6:
        case 7:
          h.kind = DxfStoreKind::Arc;
          DxfStoreAddEntity(s.get(), 0, h, DxfArcData{{x, y, 0}, 4.5, 15.0, 255.0});
          break;
        case 8:
          h.kind = DxfStoreKind::Circle;
          DxfStoreAddEntity(s.get(), 0, h, DxfCircleData{{x, y, 0}, 2.75});
          break;
        case 9: {
          h.kind = DxfStoreKind::Polyline;
          DxfPolylineData p;
          p.vertices = {{x, y, 0, 0}, {x + 5, y, 0, 0.25}, {x + 5, y + 4, 0, 0}};
          DxfStoreAddEntity(s.get(), 0, h, p);
          break;
        }
        default:
          h.kind = DxfStoreKind::Line;
          DxfStoreAddEntity(s.get(), 0, h, DxfLineData{{x, y, 0}, {x + 7.5, y + 3.25, 0}});
      }
    }
    DxfSaveDrawing(s.get(), file, nullptr);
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
    if (!ok) state.SkipWithError("the export failed");
    state.SetIterationTime(ours);
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["ratio"] = ours / floor;
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
  }
  // Kept on request, for a size comparison with another writer.
  if (!std::getenv("VELKOR_DXF_BENCH_KEEP")) fs::remove(out);
  fs::remove(copy);
}
BENCHMARK(BM_DxfExportAgainstFwrite)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
