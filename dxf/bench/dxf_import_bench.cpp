// Import of a generated 50 MB text DXF file of 500 000 lines, arcs and
// polylines into program entities, and the export of those entities again;
// in the same run, another project's DXF library (python3-ezdxf, timed as a
// process) reads the same file. Peak memory is the process's high-water mark
// after each step ("peak_MB"); the generated file is written by our writer.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <filesystem>
#include <string>

#include "display/drawing_context.h"
#include "dxf/dxf_drawing.h"
#include "dxf/dxf_export.h"
#include "dxf/bench/bench_drawing.h"
#include "dxf/dxf_writer.h"
#include "dxf/tests/outside_python.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntities = 500000;

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Of every ten entities seven lines, two arcs and a three-vertex polyline
// with a bulge.
const std::string& BenchFile() {
  static const std::string path = [] {
    const std::string file = (fs::temp_directory_path() / "velkor_dxf_import_bench.dxf").string();
    using dxf_bench::BenchKind;
    // Binary-exact values: six decimals write them whole.
    dxf_bench::WriteBenchDrawing(file, kEntities, [](int i) {
      const int layer = i % 10 < 7 ? 0 : i % 10 < 9 ? 1 : 2;
      const BenchKind kinds[] = {BenchKind::Line, BenchKind::Arc, BenchKind::Polyline};
      return dxf_bench::BenchEntity{kinds[layer], (i % 1000) * 10.125, (i / 1000) * 10.5, layer};
    });
    return file;
  }();
  return path;
}

std::unique_ptr<CQvxCurves> imported;

void BM_ImportIntoEntities(benchmark::State& state) {
  const std::string& file = BenchFile();
  for (auto _ : state) {
    imported = std::make_unique<CQvxCurves>();
    if (!dxf::ImportDxfFile(file, *imported, nullptr) || imported->GetCount() != kEntities)
      state.SkipWithError("the file did not import");
  }
  state.counters["MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
  state.counters["peak_MB"] = PeakMegabytes();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(file)));
}
BENCHMARK(BM_ImportIntoEntities)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportEntities(benchmark::State& state) {
  if (!imported) {
    state.SkipWithError("nothing imported");
    return;
  }
  const std::string out = (fs::temp_directory_path() / "velkor_dxf_export_bench.dxf").string();
  for (auto _ : state) {
    display::CDrawingContext dc;
    if (WriteDxf(*imported, out, dc) != 1) state.SkipWithError("the export failed");
  }
  state.counters["MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
  state.counters["peak_MB"] = PeakMegabytes();
  fs::remove(out);
}
BENCHMARK(BM_ExportEntities)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EzdxfReadfile(benchmark::State& state) {
  const std::string& file = BenchFile();
  const std::string report = (fs::temp_directory_path() / "velkor_dxf_ezdxf_bench.txt").string();
  if (!dxf::testing::HaveEzdxf(report)) {
    state.SkipWithError("python3-ezdxf is not installed");
    return;
  }
  // The child's own peak memory is reported in kilobytes.
  const std::string script =
      "import ezdxf, sys, resource; d = ezdxf.readfile(sys.argv[1]); n = len(d.modelspace()); "
      "print('ezdxf peak_MB', resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024); "
      "sys.exit(0 if n == int(sys.argv[2]) else 1)";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (dxf::testing::RunPython({"-c", script, file, std::to_string(kEntities)}, report) != 0)
      state.SkipWithError("ezdxf did not read the file");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::ifstream in(report);
  std::cerr << in.rdbuf();
  fs::remove(report);
}
BENCHMARK(BM_EzdxfReadfile)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
