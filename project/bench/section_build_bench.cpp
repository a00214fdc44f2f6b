// The full section build of a four-panel wing (end sections, station
// sections, outlines, joint tilts and tilted ribs), with real airfoils.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "airfoils/airfoil.h"
#include "drawing/linear_tolerance.h"
#include "platform/settings_file.h"
#include "project/progetto.h"
#include "project/project_folder.h"
#include "project/tests/wing_fixture.h"
#include "wing/wing_settings.h"

namespace {

// A failed read is told by an empty Nome, whatever it left in the other fields; the caller must
// test for it.
CAirfoil ReadAirfoil(const std::string& file) {
  CAirfoil a;
  const std::string path = std::string(VELKOR_PROJECT_TESTDATA_DIR) + "/airfoils/" + file;
  if (a.ReadDat(path, false, true, false) != 1) a.Nome.clear();
  return a;
}

// The folders, settings file name and working folder are in place before the project is
// constructed, and the tolerance is in force for the whole build.
void BM_CreateSections(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("velkor_sections_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "work");
  std::filesystem::create_directories(dir / "archive");
  CSettingsFile::SetDefaultFileName((dir / "program.ini").string());
  SetWorkingFolder((dir / "work").string());
  InstallCurrentWingSettings(CWingSettings());
  drawing::ScopedLinearTolerance tolerance{drawing::kDefaultLinearTolerance};
  {
    // The block around this ends the project's life before the working folder and settings name
    // are reset and the folder is deleted.
    const CAirfoil root = ReadAirfoil("RG-15.dat"), tip = ReadAirfoil("HN-354.dat");
    if (root.Nome.empty() || tip.Nome.empty()) {
      state.SkipWithError("the airfoils of the project's testdata could not be read");
      return;
    }
    CProgetto project((dir / "archive").string() + "/", "", 1);
    const int stations = static_cast<int>(state.range(0));
    BuildWing(project,
              {{300.0, 10.0, 240.0, 0.02, EvenStations(300.0, stations)},
               {300.0, 25.0, 220.0, 0.05, EvenStations(300.0, stations)},
               {250.0, 40.0, 195.0, 0.10, EvenStations(250.0, stations)},
               {200.0, 60.0, 170.0, 0.15, EvenStations(200.0, stations)}},
              root, tip);
    // The wing is laid out once, untimed; each pass builds the sections of the same panels again.
    for (auto _ : state) benchmark::DoNotOptimize(CreateSections(project.Pannelli));
    state.counters["stations"] = project.Pannelli.StationCount();
    state.counters["points"] = project.GetOutlinePointCount();
  }
  // Linux gives ru_maxrss in kilobytes, so 204800 is reported as 200 MB. It is the peak of the
  // whole process so far: a later run in the same process cannot show less than an earlier one.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = usage.ru_maxrss / 1024.0;
  SetWorkingFolder({});
  CSettingsFile::SetDefaultFileName({});
  std::filesystem::remove_all(dir);
}

}  // namespace

// Stations per panel: four (about fifteen in the wing) and fifteen.
BENCHMARK(BM_CreateSections)->Arg(4)->Arg(15)->Unit(benchmark::kMillisecond);
