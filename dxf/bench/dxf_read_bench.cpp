// Reading a 50 MB text DXF file of 500 000 lines and arcs: the store reader,
// the stream reader into kernel curves, and, in the same run on the same
// file, another project's DXF library (python3-ezdxf, timed as a process; its
// interpreter start is a small part of the whole). The ezdxf benchmark also
// reports its time over the store reader's as "ezdxf_over_store".

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "dxf/dxf_reader.h"
#include "dxf/dxf_stream.h"
#include "dxf/dxf_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntities = 500000;
double storeSeconds = 0;

// Runs a program with its argument list (no shell), its output thrown away;
// true when it exits with 0.
bool RunQuietly(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Written once per run by our writer: lines and arcs in turn on two layers.
const std::string& BenchFile() {
  static const std::string path = [] {
    const std::string file = (fs::temp_directory_path() / "velkor_dxf_bench.dxf").string();
    DxfStorePtr s = DxfStoreCreate();
    DxfLinetypeRecord lt;
    lt.name = "Continuous";
    const uint32_t continuous = DxfStoreAddTableRecord(s.get(), DxfTableKind::Linetype, lt);
    uint32_t layers[2];
    for (int i = 0; i < 2; ++i) {
      DxfLayerRecord l;
      l.name = i ? "ARCS" : "LINES";
      l.linetypeId = continuous;
      layers[i] = DxfStoreAddTableRecord(s.get(), DxfTableKind::Layer, l);
    }
    for (int i = 0; i < kEntities; ++i) {
      const double x = (i % 1000) * 10.123457, y = (i / 1000) * 10.654321;
      DxfEntityHeader h;
      h.layerId = layers[i % 2];
      if (i % 2 == 0) {
        h.kind = DxfStoreKind::Line;
        DxfStoreAddEntity(s.get(), 0, h, DxfLineData{{x, y, 0}, {x + 7.5, y + 3.25, 0}});
      } else {
        h.kind = DxfStoreKind::Arc;
        DxfStoreAddEntity(s.get(), 0, h, DxfArcData{{x, y, 0}, 4.5, 15.0, 255.0});
      }
    }
    DxfSaveDrawing(s.get(), file, nullptr);
    return file;
  }();
  return path;
}

void BM_StoreReader(benchmark::State& state) {
  const std::string& file = BenchFile();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    DxfStorePtr s = DxfStoreCreate();
    if (DxfLoadDrawing(s.get(), 0, file, nullptr) != 1 || DxfStoreEntityCount(s.get(), nullptr) != kEntities)
      state.SkipWithError("the file did not load");
    storeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(s);
  }
  state.counters["MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(file)));
}
BENCHMARK(BM_StoreReader)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StreamReaderToCurves(benchmark::State& state) {
  const std::string& file = BenchFile();
  for (auto _ : state) {
    GeoList* list = DxfReadCurves(file, nullptr, nullptr, nullptr);
    if (!list || list->count != kEntities) state.SkipWithError("the curves did not load");
    FreeGeoList(list, FreeCurveData);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(file)));
}
BENCHMARK(BM_StreamReaderToCurves)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EzdxfReadfile(benchmark::State& state) {
  const std::string& file = BenchFile();
  const std::string python = VELKOR_PYTHON;
  if (!RunQuietly({python, "-c", "import ezdxf"})) {
    state.SkipWithError("python3-ezdxf is not installed");
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::string script = "import ezdxf, sys; d = ezdxf.readfile(sys.argv[1]); sys.exit(0 if len(d.modelspace()) == ";
    script += std::to_string(kEntities);
    script += " else 1)";
    if (!RunQuietly({python, "-c", script, file})) state.SkipWithError("ezdxf did not read the file");
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
  }
  if (storeSeconds > 0) state.counters["ezdxf_over_store"] = seconds / storeSeconds;
}
BENCHMARK(BM_EzdxfReadfile)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
