// The block holes dialog at 3840 x 2160 over two rib outlines of 400 points
// with 12 holes each: the peak memory of opening and first painting it, and
// the cost of one mouse move over a canvas with the repaint it asks.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <memory>

#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/testing/temp_dir.h"
#include "project/progetto.h"
#include "wing_editors/ui/canvas_widget.h"
#include "wing_editors/ui/holes_dialogs.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160;

// Samples a closed outline at 400 angles from the tail (x = chord) round to the nose (x = 0) and
// back. The last angle stops short of a full turn because ClosePolyline joins the ends, so no
// point is doubled. At a quarter turn a chord of 300 gives y = 21.6.
void AddRib(CQvxCurves& c, double chord) {
  CQvxCurve e(-1);
  constexpr int n = 400;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * M_PI * i / n;
    const CPoint2D p(chord * (0.5 + 0.5 * std::cos(t)), chord * 0.06 * std::sin(t) * (1.2 - std::cos(t) * 0.5));
    if (i == 0)
      e.StartPolyline(p);
    else
      e.AddVertex(p);
  }
  e.ClosePolyline();
  c.AddCopy(e, nullptr, -998);
}

// On a chord of 300 the centres run from x = 45 to 243 in steps of 18, all on y = 0.
void AddHoles(CShapes& holes, double chord) {
  for (int i = 0; i < 12; ++i) holes.AddNew()->SetEllipse({chord * (0.15 + 0.06 * i), 0}, chord * 0.03, chord * 0.02, 0);
}

// The kernel keeps this as a high-water mark for the whole process, in KiB on Linux. It never
// falls when memory is freed, so a difference of two readings shows only growth beyond the earlier
// peak.
long PeakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// The dialog is given raw pointers to the project, shapes and outlines. It is declared last so
// that it is destroyed before them.
struct Scene {
  platform::testing::TempDir dir;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(dir.Path(), "", 0);
  CShapes root, tip;
  CQvxCurves rootOutline, tipOutline;
  std::unique_ptr<CDialBlockHoles> dialog;
  Scene() {
    AddRib(rootOutline, 300);
    AddRib(tipOutline, 200);
    AddHoles(root, 300);
    AddHoles(tip, 200);
  }
  void Open() {
    dialog = std::make_unique<CDialBlockHoles>(project.get(), &root, &tip, &rootOutline, &tipOutline, 1);
    dialog->resize(kWidth, kHeight);
    dialog->show();
    QApplication::processEvents();
    // Grabbing a viewport paints it at once, so both canvases have been drawn when Open returns.
    for (int id : {1000, 1001}) dialog->findChild<CCanvasWidget*>(QStringLiteral("id%1").arg(id))->viewport()->grab();
  }
};

void BM_OpenBlockHoles4K(benchmark::State& state) {
  const long before = PeakKiB();
  qint64 cacheBytes = 0;
  for (auto _ : state) {
    Scene scene;
    scene.Open();
    // Reset for each scene, so the counter reports the two pictures of one dialog and not a sum
    // over the iterations.
    cacheBytes = 0;
    for (int id : {1000, 1001})
      cacheBytes += scene.dialog->findChild<CCanvasWidget*>(QStringLiteral("id%1").arg(id))->Cache().sizeInBytes();
  }
  state.counters["peak_rss_MiB"] = PeakKiB() / 1024.0;
  state.counters["peak_growth_MiB"] = (PeakKiB() - before) / 1024.0;
  state.counters["cache_MiB"] = cacheBytes / 1048576.0;
}
BENCHMARK(BM_OpenBlockHoles4K)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_MouseMovePaint(benchmark::State& state) {
  Scene scene;
  scene.Open();
  CCanvasWidget* canvas = scene.dialog->findChild<CCanvasWidget*>(QStringLiteral("id1000"));
  int x = 100;
  // Taken after Open has painted, so the counter holds only the pictures rendered during the
  // moves; 0 means each move was painted from the cached one.
  const int renders = canvas->CacheRenders();
  for (auto _ : state) {
    // Sweeps from 100 to 3005 in steps of 7, then starts again at 100.
    x = x >= 3000 ? 100 : x + 7;
    canvas->Canvas().OnMouseMove(x, 400);
    benchmark::DoNotOptimize(canvas->viewport()->grab());
  }
  state.counters["picture_renders"] = canvas->CacheRenders() - renders;
}
BENCHMARK(BM_MouseMovePaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
  // before that. A value already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
