// What the wizard's speeds, kerf and strategies page runs after every kerf or
// strategy change: the kerf of every block and cut, then every block's path.
// Twelve blocks of one panel with 200-point sections, three spars, an
// aileron slot and four lightening holes in every rib.

#include <benchmark/benchmark.h>

#include "airfoils/tests/airfoil_test_support.h"
#include "foam_cutting/wizard_logic.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "project/bench/bench_wing.h"
#include "wing_geometry/slot.h"
#include "wing_geometry/spar.h"

namespace {

// Builds a wing in memory up to the blocks chosen for cutting, then times only the recomputation
// of their kerf and paths. The order matters: sections come before the elements, and the holes are
// made before the blocks are handed to the wizard. The builder returns an empty string on success
// or the reason of the first failure, which ends the benchmark before its timed loop.
std::string BuildPage2Wing(CProgetto& p) {
  p.CordaRootMM = 260.0;
  CPannello* panel = p.Pannelli.AddNew();
  panel->LunghezzaMM = 600.0;
  panel->yLEFineMM = p.CordaRootMM - 20.0;
  panel->yTEFineMM = panel->yLEFineMM - 200.0;
  // The inclusive bound gives 13 stations from 0 to 600, the full panel length, and so 12 bays.
  for (int i = 0; i <= 12; ++i) panel->Centine.AddCentina()->SetPosition(50.0 * i);
  panel->ProfiloInizio = FourDigitAirfoil(0.02, 0.4, 0.14, 100, "NACA 2414");
  panel->ProfiloFine = FourDigitAirfoil(0.02, 0.4, 0.12, 100, "NACA 2412");
  p.Pannelli.UpdatePanelPositions(0);
  p.Pannelli.BuildPlanLines();
  p.Pannelli.ValidateCentine();
  if (CreateSections(p.Pannelli) != 1) return "the wing's sections were not built";
  // Read after validation, so the element ranges end on the station that is then last.
  const int last = panel->Centine.GetSize() - 1;
  for (const double dx : {0.0, 45.0, -45.0}) {
    CSpar& s = *p.Spars.AddNew();
    s.IndPannelloFrom = s.IndPannelloTo = s.IndCentinaFrom = 0;
    s.IndCentinaTo = last;
    s.dxMM0 = s.dxMM1 = dx;
  }
  CAileronSlot& slot = *p.AileronSlots.AddNew();
  slot.ApplyTypeDefaults(p);
  slot.IndPannelloFrom = slot.IndPannelloTo = slot.IndCentinaFrom = 0;
  slot.IndCentinaTo = last;
  if (p.Coperture.ApplyAll(false) != 1 || !p.Spars.ApplyAll(false) || p.AileronSlots.ApplyAll(false) != 1)
    return "the wing's elements were not applied";
  // A block pairs the holes of its two end stations and keeps no hole cuts when their counts
  // differ, so both sides of every station are set alike.
  for (const auto& station : panel->Centine.items)
    for (int side = 0; side < 2; ++side) station->Alleggs[side].AUTO = 1;
  if (!p.Blocchi.ApplyLighteningHoles(false)) return "the lightening holes were not made";
  for (int i = 0; i < p.Blocchi.GetSize(); ++i) foam_wizard::AddBlockToCut(p, i, false, false);
  foam_wizard::PrepareCuttingOrder(p);
  return {};
}

void BM_Page2KerfAndPaths(benchmark::State& state) {
  BenchWing wing("velkor_wizard_page2_bench");
  CProgetto& p = wing.Project();
  if (const std::string failed = BuildPage2Wing(p); !failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  bool ok = true;
  // The same project is reused, so each pass recomputes over the previous results, and one failure
  // keeps ok false.
  for (auto _ : state) ok = foam_wizard::RecomputeKerfAndPaths(p) && ok;
  if (!ok) state.SkipWithError("a block's kerf or path failed");
  int cuts = 0;
  // Counted after the loop, outside the timing.
  for (const auto& b : p.BlocchiToCut.items) cuts += b->Tagli.GetSize();
  state.counters["blocks"] = p.BlocchiToCut.GetSize();
  state.counters["cuts"] = cuts;
}
BENCHMARK(BM_Page2KerfAndPaths)->Unit(benchmark::kMillisecond);

}  // namespace
