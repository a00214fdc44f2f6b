// The wing plan outlines editor's commit of a dragged control point on a
// 10-panel wing: the panels rebuilt and a full copy of the panel list pushed
// onto the 50-step undo history, and the memory that history holds.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <memory>

#include "drawing/entity_payloads.h"
#include "platform/testing/temp_dir.h"
#include "project/progetto.h"
#include "wing_editors/ui/wingplan_outlines_dialog.h"
#include "wing_editors/wingplan_outlines_logic.h"

namespace {

long PeakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void BM_OutlinesCommit10Panels(benchmark::State& state) {
  platform::testing::TempDir dir;
  CProgetto project(dir.Path(), "", 0);
  project.CordaRootMM = 250;
  for (int i = 0; i < 10; ++i) {
    CPannello* p = project.Pannelli.AddNew();
    p->LunghezzaMM = 120;
    p->yLEFineMM = 245 - 8 * i;
    p->yTEFineMM = 10 + 6 * i;
    for (int s = 1; s < 6; ++s) p->Centine.AddCentina()->SetPosition(20.0 * s);
  }
  project.Pannelli.UpdatePanelPositions(0);
  project.Pannelli.BuildPlanLines();
  project.Pannelli.BuildCustomizedRibs();
  for (auto& p : project.Pannelli.items) wing_editors::ApplyCurveType(p->CurvaLE, wing_editors::OutlineCurveType::Spline, 3);
  CDialWingplanOutlines dialog(project, {});
  const long before = PeakKiB();
  int step = 0;
  for (auto _ : state) {
    // What a dropped drag leaves: one control point moved.
    CPannello& p = *project.Pannelli.items[static_cast<size_t>(step % 10)];
    CSplineData* s = p.CurvaLE.GetSplineData();
    wing_editors::MoveOutlineHandle(p.CurvaLE, 1, CPoint2D(s->points[1].x, s->points[1].y + (step % 2 ? 1.0 : -1.0)));
    dialog.AfterChange();
    ++step;
  }
  state.counters["peak_growth_MiB"] = (PeakKiB() - before) / 1024.0;
}
BENCHMARK(BM_OutlinesCommit10Panels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK(BM_OutlinesCommit10Panels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
