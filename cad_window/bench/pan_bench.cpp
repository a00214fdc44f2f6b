// Panning a drawing of 100 000 lines in a CAD view of 1280 x 800 pixels:
// each frame scrolls by a few pixels and paints the window as the screen
// would (canvas copy and overlay; a new canvas render when the window
// leaves it). The full render alone is measured beside it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <random>

#include "cad_window/cad_document.h"
#include "cad_window/cad_pane.h"
#include "display/qt/qt_painter.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kClientWidth = 1280, kClientHeight = 800;

std::unique_ptr<CDocCad> MakeDrawing() {
  auto doc = std::make_unique<CDocCad>();
  doc->OnNewDocument();
  CQvxCurves& c = *doc->Drawing().GetCollection();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> where(0.0, 1000.0), length(-5.0, 5.0);
  for (int i = 0; i < kEntities; ++i) {
    const double x = where(random), y = where(random);
    c.GetAt(c.AddNew())->MakeSegment(CPoint2D(x, y), CPoint2D(x + length(random), y + length(random)), drawing::kKindLine);
  }
  return doc;
}

struct Scene {
  std::unique_ptr<CDocCad> doc = MakeDrawing();
  std::unique_ptr<CViewCadWidget> widget;
  Scene() {
    widget = std::make_unique<CViewCadWidget>(*doc);
    widget->resize(kClientWidth + 20, kClientHeight + 20);
    widget->show();
    QApplication::processEvents();
    // A quarter of the drawing across the window, so that there is room to pan.
    widget->View().ZoomBy(4.0, false);
    widget->viewport()->grab();
  }
};

void BM_PanFrame(benchmark::State& state) {
  Scene scene;
  CViewCad& view = scene.widget->View();
  const int step = static_cast<int>(state.range(0));
  int direction = 1;
  for (auto _ : state) {
    if (view.ScrollX() + step * direction > view.ScrollWidth() - view.ViewportWidth() ||
        view.ScrollX() + step * direction < 0)
      direction = -direction;
    view.ScrollBy(step * direction, 0);
    benchmark::DoNotOptimize(scene.widget->viewport()->grab());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["renders"] = scene.widget->CanvasRenders();
}
BENCHMARK(BM_PanFrame)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullRender(benchmark::State& state) {
  Scene scene;
  CViewCad& view = scene.widget->View();
  for (auto _ : state) {
    view.RedrawDrawing(true);
    benchmark::DoNotOptimize(scene.widget->viewport()->grab());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullRender)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
