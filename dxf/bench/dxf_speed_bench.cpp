// DXF import and export of 100 000 entities against their floors in the same
// process: read() of the file for the import, fwrite of the exported bytes
// for the export, and fwrite with fsync, the durability the save gives.
// Each side is timed five times and the fastest run counts; "ratio" is ours
// over the floor.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "display/drawing_context.h"
#include "dxf/dxf_drawing.h"
#include "dxf/dxf_export.h"
#include "dxf/dxf_import.h"
#include "dxf/bench/bench_drawing.h"
#include "dxf/dxf_writer.h"
#include "dxf/tests/outside_python.h"
#include "platform/testing/paired_timing.h"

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
void WriteSpeedBenchFile(const std::string& file, int count) {
  using dxf_bench::BenchKind;
  dxf_bench::WriteBenchDrawing(file, count, [](int i) {
    const int k = i % 10;
    const BenchKind kind = k < 6 ? BenchKind::Line : k < 8 ? BenchKind::Arc : k < 9 ? BenchKind::Circle : BenchKind::Polyline;
    return dxf_bench::BenchEntity{kind, (i % 1000) * 10.125 + 0.1 * (i % 7), (i / 1000) * 10.5 + 0.01 * (i % 13), i % 3};
  });
}

const std::string& BenchFile() {
  static const std::string path = [] {
    const std::string file = (fs::temp_directory_path() / "velkor_dxf_speed_bench.dxf").string();
    WriteSpeedBenchFile(file, kEntities);
    return file;
  }();
  return path;
}

// The speed bench file of `count` entities as our writer puts it, or, with
// r2018, as ezdxf saves it again in that version ("" when ezdxf is missing).
// Each is made once per run, never taken from an earlier one: the writer
// may have changed since.
std::string SizedBenchFile(int count, bool r2018) {
  static std::set<std::string> madeThisRun;
  std::string file = (fs::temp_directory_path() / "velkor_dxf_speed_bench_").string();
  file += std::to_string(count);
  const std::string ours = file + ".dxf";
  if (madeThisRun.insert(ours).second) WriteSpeedBenchFile(ours, count);
  if (!r2018) return ours;
  file += "_r2018.dxf";
  if (madeThisRun.count(file)) return file;
  const std::string report = (fs::temp_directory_path() / "velkor_dxf_speed_ezdxf.txt").string();
  const std::string script =
      "import ezdxf, sys; d = ezdxf.readfile(sys.argv[1]); "
      "d2 = ezdxf.new('R2018'); from ezdxf.addons import Importer; "
      "i = Importer(d, d2); i.import_modelspace(); i.finalize(); d2.saveas(sys.argv[2])";
  if (!dxf::testing::HaveEzdxf(report) || dxf::testing::RunPython({"-c", script, ours, file}, report) != 0) return {};
  fs::remove(report);
  madeThisRun.insert(file);
  return file;
}

void ReportPairedTurns(benchmark::State& state, const platform::testing::PairedTiming& timing) {
  const platform::testing::PairedTiming::Summary s = timing.Summarise();
  state.counters["ours_ms"] = s.firstMs;
  state.counters["anchor_ms"] = s.secondMs;
  state.counters["ratio"] = s.ratio;
  state.counters["cpu_ratio"] = s.cpuRatio;
  state.counters["ratio_lo"] = s.ratioLo;
  state.counters["ratio_hi"] = s.ratioHi;
}

// Import beside read() of the same file, turn about; range(0) entities,
// range(1) 1 for the file as ezdxf saves it in R2018.
void BM_DxfImportBesideRead(benchmark::State& state) {
  using platform::testing::PairedTiming;
  const int count = static_cast<int>(state.range(0));
  const std::string file = SizedBenchFile(count, state.range(1) != 0);
  if (file.empty()) {
    state.SkipWithError("python3-ezdxf is not installed");
    return;
  }
  std::vector<char> buffer(fs::file_size(file));
  bool ok = true;
  PairedTiming timing;
  std::unique_ptr<CQvxCurves> kept;
  auto ours = [&] {
    auto c = std::make_unique<CQvxCurves>();
    const PairedTiming::Times t = PairedTiming::Time([&] { ok = dxf::ImportDxfFile(file, *c, nullptr) && ok; });
    ok = c->GetCount() == count && ok;
    kept = std::move(c);  // freed in the next turn, outside the timing
    return t;
  };
  auto floor = [&] {
    return PairedTiming::Time([&] {
      const int fd = open(file.c_str(), O_RDONLY);
      size_t got = 0;
      while (fd >= 0 && got < buffer.size()) {
        const ssize_t n = read(fd, buffer.data() + got, buffer.size() - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      if (fd >= 0) close(fd);
      ok = got == buffer.size() && ok;
      benchmark::DoNotOptimize(buffer.data());
    });
  };
  for (auto _ : state) {
    kept.reset();
    timing.Turn(ours, floor);
  }
  if (!ok) state.SkipWithError("the file did not import");
  ReportPairedTurns(state, timing);
  state.counters["MB"] = static_cast<double>(buffer.size()) / 1e6;
}
BENCHMARK(BM_DxfImportBesideRead)
    ->ArgNames({"entities", "r2018"})
    ->Args({10000, 0})
    ->Args({30000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({30000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// Export beside fwrite + fsync + rename of the same bytes, turn about.
void BM_DxfExportBesideSyncedWrite(benchmark::State& state) {
  using platform::testing::PairedTiming;
  const int count = static_cast<int>(state.range(0));
  CQvxCurves c;
  if (!dxf::ImportDxfFile(SizedBenchFile(count, false), c, nullptr)) {
    state.SkipWithError("the file did not import");
    return;
  }
  const std::string out = (fs::temp_directory_path() / "velkor_dxf_speed_paired_export.dxf").string();
  const std::string copy = (fs::temp_directory_path() / "velkor_dxf_speed_paired_copy.dxf").string();
  bool ok = true;
  {
    display::CDrawingContext dc;
    ok = WriteDxf(c, out, dc) == 1;
  }
  std::ifstream in(out, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PairedTiming timing;
  // Minor page faults of our turns: fresh memory the export touches.
  long faults = 0, exports = 0;
  auto minorFaults = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
  };
  auto ours = [&] {
    const long before = minorFaults();
    const PairedTiming::Times t = PairedTiming::Time([&] {
      display::CDrawingContext dc;
      ok = WriteDxf(c, out, dc) == 1 && ok;
    });
    faults += minorFaults() - before;
    ++exports;
    return t;
  };
  auto floor = [&] {
    return PairedTiming::Time([&] {
      const std::string temp = copy + ".part";
      FILE* f = std::fopen(temp.c_str(), "wb");
      if (!f) {
        ok = false;
        return;
      }
      ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && ok;
      std::fflush(f);
      fsync(fileno(f));
      std::fclose(f);
      ok = std::rename(temp.c_str(), copy.c_str()) == 0 && ok;
    });
  };
  for (auto _ : state) timing.Turn(ours, floor);
  if (!ok) state.SkipWithError("the export failed");
  ReportPairedTurns(state, timing);
  state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
  state.counters["faults"] = exports ? static_cast<double>(faults) / static_cast<double>(exports) : 0.0;
  fs::remove(copy);
  if (!std::getenv("VELKOR_DXF_BENCH_KEEP")) fs::remove(out);
}
BENCHMARK(BM_DxfExportBesideSyncedWrite)
    ->ArgName("entities")
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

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
