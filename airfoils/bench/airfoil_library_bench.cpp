// Library at a realistic size: importing 1 500 ".dat" files, then the
// name filter and one selection change with its preview.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "airfoils/airfoil.h"
#include "airfoils/airfoil_database.h"
#include "airfoils/airfoil_selection.h"
#include "airfoils/tests/naca_contour.h"
#include "platform/settings_file.h"
#include "platform/user_interaction.h"

namespace {

constexpr int kFiles = 1500;

// Answers everything at once, as a user clicking OK would.
class SilentUser : public platform::UserInteraction {
 public:
  platform::Answer ShowMessage(const platform::MessageRequest& r) override {
    ++messages;
    return r.defaultAnswer;
  }
  std::vector<std::string> ChooseFilesToOpen(const platform::FileRequest&) override { return {}; }
  std::optional<std::string> ChooseFileToSave(const platform::FileRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
  std::unique_ptr<platform::Progress> BeginProgress(std::string_view, bool) override { return nullptr; }
  void SetWaitCursor(bool) override {}
  int messages = 0;
};

struct Workspace {
  std::filesystem::path root;
  std::vector<std::string> files;
  SilentUser user;
  platform::ScopedUserInteraction scoped{user};

  Workspace() {
    root = std::filesystem::temp_directory_path() / ("velkor_airfoils_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "dat");
    for (int i = 0; i < kFiles; ++i) {
      const double camber = 0.005 * (i % 9), position = 0.2 + 0.05 * (i % 7), thickness = 0.06 + 0.001 * (i % 120);
      char name[64];
      std::snprintf(name, sizeof name, "Gen %04d", i);
      const std::string path = (root / "dat" / (std::string(name) + ".dat")).string();
      std::ofstream out(path);
      out << name << " camber " << camber << "\n";
      for (const ContourPoint& p : NacaFourDigit(camber, position, thickness, 61)) {
        char line[64];
        std::snprintf(line, sizeof line, "%.6f %.6f\n", p.x, p.y);
        out << line;
      }
      files.push_back(path);
    }
  }
  ~Workspace() {
    CloseLibraryDatabase();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  std::string FreshLibrary(const std::string& name) {
    const std::string path = (root / name).string();
    std::filesystem::remove(path);
    CAirfoilDatabase::CreateLibraryFile(path);
    return path;
  }
};

Workspace& Work() {
  static Workspace w;
  return w;
}

// The library that the filter and selection benchmarks read.
const std::string& FilledLibrary() {
  static const std::string path = [] {
    const std::string p = Work().FreshLibrary("filled.db");
    OpenLibraryDatabase(p);
    ImportAirfoilFiles(AirfoilFileKind::Dat, Work().files, true);
    CloseLibraryDatabase();
    return p;
  }();
  return path;
}

void BM_ImportDatFilesBatched(benchmark::State& state) {
  Workspace& w = Work();
  int imported = 0;
  for (auto _ : state) {
    state.PauseTiming();
    OpenLibraryDatabase(w.FreshLibrary("import.db"));
    state.ResumeTiming();
    imported = ImportAirfoilFiles(AirfoilFileKind::Dat, w.files, true).imported;
  }
  CloseLibraryDatabase();
  state.counters["imported"] = imported;
  state.counters["files/s"] = benchmark::Counter(kFiles * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportDatFilesBatched)->Unit(benchmark::kMillisecond)->Iterations(3);

// For comparison: every file in a transaction of its own.
void BM_ImportDatFilesOneCommitEach(benchmark::State& state) {
  Workspace& w = Work();
  int imported = 0;
  for (auto _ : state) {
    state.PauseTiming();
    OpenLibraryDatabase(w.FreshLibrary("import_each.db"));
    state.ResumeTiming();
    imported = 0;
    CAirfoil a;
    for (const std::string& f : w.files) {
      a.Id = -1;
      imported += a.ReadDat(f, true, true, true);
    }
  }
  CloseLibraryDatabase();
  state.counters["imported"] = imported;
  state.counters["files/s"] = benchmark::Counter(kFiles * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportDatFilesOneCommitEach)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NameFilter(benchmark::State& state) {
  OpenLibraryDatabase(FilledLibrary());
  const char* texts[] = {"", "gen 1", "03"};
  const char* text = texts[state.range(0)];
  std::vector<AirfoilListItem> list;
  int rows = 0;
  for (auto _ : state) {
    rows = CAirfoil::FillListByName(list, text, LibraryDatabase(), false);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["rows"] = rows;
  CloseLibraryDatabase();
}
BENCHMARK(BM_NameFilter)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// What one click on a row costs: load the airfoil with its points, the
// figures text and the outline of the small preview.
void BM_SelectionChangeWithPreview(benchmark::State& state) {
  OpenLibraryDatabase(FilledLibrary());
  CSettingsFile ini((Work().root / "bench.ini").string());
  AirfoilSelection selection(AirfoilSelection::kBrowse, &ini);
  std::vector<AirfoilListItem> list;
  CAirfoil::FillListByName(list, "", LibraryDatabase(), false);
  size_t row = 0;
  for (auto _ : state) {
    selection.Select(list[row].name);
    row = (row + 97) % list.size();
    const CAirfoil* a = selection.SelectedAirfoil();
    std::string figures = selection.SelectedFigures();
    auto line = PreviewPolyline(*a, {1, 1, 260, 90}, 5);
    benchmark::DoNotOptimize(line.data());
    benchmark::DoNotOptimize(figures.data());
  }
  CloseLibraryDatabase();
}
BENCHMARK(BM_SelectionChangeWithPreview)->Unit(benchmark::kMicrosecond);

}  // namespace
