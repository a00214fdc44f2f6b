// "Update preview picture" of the spar settings dialog on a six-panel wing of
// 60 stations with 10 spars and 2 slots: every spar applied and the wizards
// checked.

#include <benchmark/benchmark.h>

#include "wing_editors/spar_dialog_logic.h"
#include "project/bench/bench_wing.h"
#include "wing_geometry/slot.h"

namespace {

// An empty string means success. The order matters: sections need the panels, and sheetings and
// leading edges are applied to finished sections.
std::string BuildWingWithElements(BenchWing& wing) {
  if (std::string error = wing.Build(); !error.empty()) return error;
  CProgetto& p = wing.Project();
  // Copies, because BuildWing below works on the same project whose panels these airfoils come
  // from.
  const CAirfoil root = p.Pannelli.items.front()->ProfiloInizio, tip = p.Pannelli.items.back()->ProfiloFine;
  constexpr int kPanels = 6, kStations = 10;
  std::vector<PanelPlan> plans;
  for (int i = 0; i < kPanels; ++i)
    plans.push_back({200.0, 10.0 + 8.0 * i, 240.0 - 10.0 * i, 0.02, EvenStations(200.0, kStations)});
  BuildWing(p, plans, root, tip);
  // Success is the value 1 exactly, so a plain test for non-zero would not do.
  if (CreateSections(p.Pannelli) != 1) return "the six-panel wing's sections were not built";
  for (const auto& panel : p.Pannelli.items)
    for (const auto& station : panel->Centine.items) {
      station->Section.ApplySheetings();
      station->Section.ApplyLE();
    }
  if (!CreateWingBlocks(p, p.Blocchi)) return "the wing's blocks were not built";
  p.TrailingEdges.ApplyAll(false);
  for (int i = 0; i < 10; ++i) {
    CSpar& s = *p.Spars.AddNew();
    s.IndPannelloTo = kPanels - 1, s.IndCentinaTo = kStations - 1;
    s.IdsFromIndexes(p.Pannelli);
    // Spreads the spars along the chord in steps of 0.06, from 0.15 for the first to 0.69 for the
    // tenth.
    s.TipoPosX = 0, s.DX_PERC = 1, s.dxPerc0 = s.dxPerc1 = 0.15 + 0.06 * i;
    s.xSizeMM0 = s.xSizeMM1 = s.ySizeMM0 = s.ySizeMM1 = 3.0;
    s.TipoPosY = i % 2 ? 5 : 4;
  }
  for (int i = 0; i < 2; ++i) {
    CAileronSlot& slot = *p.AileronSlots.AddNew();
    slot.Tipo = 1;
    // The first slot runs over panels 2 to 3 and the second over 4 to 5, so they do not overlap.
    slot.IndPannelloFrom = 2 + 2 * i, slot.IndPannelloTo = 3 + 2 * i, slot.IndCentinaTo = kStations - 1;
    slot.IdsFromIndexes(p.Pannelli);
  }
  return {};
}

void BM_SparUpdatePreview(benchmark::State& state) {
  BenchWing wing("velkor_spar_editors_bench");
  if (std::string error = BuildWingWithElements(wing); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Opened once before the loop, so the timing covers the updates and not the opening of the
  // session.
  wing_editors::SparEditSession session(wing.Project(), 4);
  for (auto _ : state) {
    // A slightly wider spar in each round keeps the rounds from previewing identical input.
    session.Working().xSizeMM0 += 0.01;
    session.UpdatePreview();
  }
  state.counters["spars"] = wing.Project().Spars.GetSize();
  state.counters["stations"] = static_cast<double>(wing.Project().Pannelli.StationCount());
}
BENCHMARK(BM_SparUpdatePreview)->Unit(benchmark::kMillisecond);

}  // namespace
