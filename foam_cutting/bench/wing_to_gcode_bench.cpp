// The whole road of a four-panel wing of 15 stations a panel with edge stock,
// two spars and an aileron slot: the project folder read, the sections and
// elements built, the blocks kerfed, the wire paths, the job placed and the
// G-code written. Each stage's share of the time is a counter.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "airfoils/tests/airfoil_test_support.h"
#include "drawing/linear_tolerance.h"
#include "foam_blocks/foam_block.h"
#include "foam_cutting/gcode_file.h"
#include "foam_cutting/gcode_format.h"
#include "foam_cutting/job_paths.h"
#include "platform/settings_file.h"
#include "project/progetto.h"
#include "project/project_folder.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"
#include "wing_geometry/leading_edge.h"
#include "wing_geometry/sheeting.h"
#include "wing_geometry/slot.h"
#include "wing_geometry/spar.h"
#include "wing_geometry/trailing_edge.h"

namespace {

// SaveWing stores one wing in a temporary archive folder, and the benchmark opens it afresh from
// disk in each iteration. The stages then run in a fixed order, each working on what the earlier
// ones left in the project, while a lap timer adds up the time per stage. The working folder,
// settings file and wing settings are process-wide, so they are set before the first project is
// made.
constexpr int kPanels = 4;
constexpr int kStations = 15;

void SaveWing(const std::string& archive) {
  CProgetto p(archive, "", 1);
  // The benchmark opens the saved project by this name, so the two must stay equal.
  p.SetName("Bench");
  p.CordaRootMM = 260.0;
  double le = 0.0, chord = 260.0;
  for (int i = 0; i < kPanels; ++i) {
    CPannello* panel = p.Pannelli.AddNew();
    panel->LunghezzaMM = 400.0;
    // Running totals place each panel's tip: the first pass gives le 15 and chord 235, so the
    // edges end at y 245 and 10; the fourth gives 60 and 160, so they end at 200 and 40.
    le += 15.0;
    chord -= 25.0;
    panel->yLEFineMM = p.CordaRootMM - le;
    panel->yTEFineMM = panel->yLEFineMM - chord;
    panel->DiedroAngolo = 0.03 * i;
    // Dividing by kStations - 1 puts a station on both panel ends: 0, about 28.6, and so on up to
    // 400.
    for (int j = 0; j < kStations; ++j) panel->Centine.AddCentina()->SetPosition(400.0 * j / (kStations - 1));
  }
  p.Pannelli.items.front()->ProfiloInizio = FourDigitAirfoil(0.02, 0.4, 0.12, 81, "NACA 2412");
  p.Pannelli.items.back()->ProfiloFine = FourDigitAirfoil(0.0, 0.0, 0.12, 81, "NACA 0012");
  const auto range = [&](auto& e, int from, int to) {
    e.IndPannelloFrom = from;
    e.IndCentinaFrom = 0;
    e.IndPannelloTo = to;
    e.IndCentinaTo = kStations - 1;
  };
  range(*p.LeadingEdges.AddNew(), 0, kPanels - 1);
  range(*p.TrailingEdges.AddNew(), 0, kPanels - 1);
  range(*p.Spars.AddNew(), 0, kPanels - 1);
  CSpar& rear = *p.Spars.AddNew();
  range(rear, 0, 1);
  rear.dxMM0 = rear.dxMM1 = 50.0;
  CAileronSlot& slot = *p.AileronSlots.AddNew();
  slot.ApplyTypeDefaults(p);
  // Set after the type defaults, so they cannot overwrite the range.
  range(slot, 2, kPanels - 1);
  p.Pannelli.UpdatePanelPositions(0);
  p.Pannelli.BuildPlanLines();
  p.Pannelli.ValidateCentine();
  p.SaveWithName(0, 0);
}

using Clock = std::chrono::steady_clock;

// The library may call this several times with growing iteration counts; each call builds its own
// folder and starts its totals at zero.
void BM_WingToGCode(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("velkor_foam_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "work");
  std::filesystem::create_directories(dir / "archive");
  CSettingsFile::SetDefaultFileName((dir / "program.ini").string());
  // Must come before SaveWing, because a new project empties the working folder.
  SetWorkingFolder((dir / "work").string());
  InstallCurrentWingSettings(CWingSettings());
  drawing::ScopedLinearTolerance tolerance{drawing::kDefaultLinearTolerance};
  const std::string archive = (dir / "archive").string() + "/";
  SaveWing(archive);
  const std::string gcode = (dir / "job.nc").string();
  const char* names[6] = {"read", "sections_elements", "kerf", "paths", "place", "gcode"};
  double spent[6] = {};
  bool ok = true;
  for (auto _ : state) {
    auto t = Clock::now();
    // Moving t on to now makes each lap start where the last one ended. Destroying the project
    // falls outside the laps, though the benchmark's own time includes it.
    const auto lap = [&](int stage) {
      const auto now = Clock::now();
      spent[stage] += std::chrono::duration<double>(now - t).count();
      t = now;
    };
    auto p = std::make_unique<CProgetto>(archive, "Bench", 1);
    lap(0);
    // The call stands before "&& ok" so that a stage still runs, and is timed, after an earlier
    // failure.
    ok = CreateSections(p->Pannelli) == 1 && ok;
    p->Coperture.ApplyAll(false);
    p->LeadingEdges.ApplyAll(false);
    p->TrailingEdges.ApplyAll(false);
    p->Spars.ApplyAll(false);
    p->AileronSlots.ApplyAll(false);
    p->BlocchiToCut.RemoveAll();
    p->FoamJob.IndiciBlocchiToCut.clear();
    for (int i = 0; i < p->Blocchi.GetSize(); ++i) {
      CBlocco& b = *p->BlocchiToCut.AddNew();
      b.CopyFrom(*p->Blocchi.GetAt(i));
      // Written after CopyFrom so that these values hold whatever the copy brought along.
      b.IndiceOriginale = i;
      b.project = p.get();
      b.KerfMM = {0.8, 1.0};
      p->FoamJob.IndiciBlocchiToCut.push_back(i);
    }
    lap(1);
    ok = p->BlocchiToCut.ApplyKerfAll() && ok;
    lap(2);
    p->FoamValues.TipoLE_TE_Shaping = 0;
    ok = ComputeCuttingPaths(*p) && ok;
    lap(3);
    ok = ComputeMainJob(*p) && ok;
    // A machine that takes the job, so that writing it warns of nothing.
    CProjectFoamValues& f = p->FoamValues;
    // The carriages stand exactly as far apart as the foam and its two side gaps need. This has to
    // precede PlaceMainJob, and its time counts as "place".
    f.DistanzaCarrelliMM = f.FoamSizeXMM + f.DLeftMM + f.DRightMM;
    f.MaxXCarrelloMM = f.MaxYCarrelloMM = 5000.0;
    ok = PlaceMainJob(*p) && ok;
    lap(4);
    CDialGCode4Assi format;
    ok = WriteGCodeFile(FoamJobOf(*p), 0, 0, gcode, format) && ok;
    lap(5);
    benchmark::DoNotOptimize(p.get());
  }
  if (!ok) state.SkipWithError("a stage of the road failed");
  double total = 0.0;
  for (double s : spent) total += s;
  // Shares are fractions of the six laps' sum, so 2 s out of 8 s reads 0.25; a zero total gives 0
  // instead of a division by zero.
  for (int i = 0; i < 6; ++i) state.counters[std::string("share_") + names[i]] = total > 0 ? spent[i] / total : 0.0;
  // The global paths are moved off the folder before it is deleted.
  SetWorkingFolder({});
  CSettingsFile::SetDefaultFileName({});
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_WingToGCode)->Unit(benchmark::kMillisecond);

}  // namespace
