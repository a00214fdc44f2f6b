// Load, a 7 degree turn and save of a 12000 x 9000 plan scan, with the peak
// resident memory of the process.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "imaging/image.h"
#include "wing_editors/picture_calibration.h"

namespace {

std::string ScanPath() {
  // Made on the first call and reused, which keeps drawing and encoding the scan outside the timed
  // loop.
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "velkor_plan_scan_bench.png").string();
    imaging::Image scan(12000, 9000, 8);
    for (int y = 0; y < scan.Height(); ++y) {
      uint8_t* row = scan.Row(y);
      for (int x = 0; x < scan.Width(); ++x) row[x] = (x % 600 < 3 || y % 450 < 3) ? 0 : 235 + (x * 7 + y * 3) % 20;
    }
    imaging::SaveFile(scan, p, imaging::ImageType::Png);
    return p;
  }();
  return path;
}

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in kilobytes. The peak does not fall again, so it also covers the
  // making of the scan.
  return usage.ru_maxrss / 1024.0;
}

void BM_LoadRotateSave(benchmark::State& state) {
  const std::string in = ScanPath();
  const std::string out = (std::filesystem::temp_directory_path() / "velkor_plan_scan_out.png").string();
  for (auto _ : state) {
    // A new model per round starts from the file, not from a picture already turned.
    wing_editors::CPictureCalibration model;
    if (!model.LoadFile(in, nullptr)) state.SkipWithError("the scan did not load");
    model.Rotate(7.0);
    if (!model.Save(out, nullptr)) state.SkipWithError("the turned scan was not written");
  }
  state.counters["peak_MiB"] = PeakMiB();
  std::remove(out.c_str());
}
BENCHMARK(BM_LoadRotateSave)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

