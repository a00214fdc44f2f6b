// A CAM project of 1000 regions with its two toolpaths in a CAM view of
// 1280 x 800 pixels: the first paint of a new window, one timer tick and
// the handling of a mouse move over the parts (with the repaint it asks).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "cam/toolpath.h"
#include "cam_window/cam_document.h"
#include "cam_window/cam_frame.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"

namespace {

constexpr int kRegions = 1000;
constexpr int kClientWidth = 1280, kClientHeight = 800;

std::unique_ptr<CDocCam> MakeProject() {
  InstallToolpathSection();
  auto doc = std::make_unique<CDocCam>();
  CamHandOver h;
  h.title = "Bench";
  h.collection = std::make_unique<CQvxCurves>();
  CQvxCurves& c = *h.collection;
  c.SetUnits("millimeter", "mm", 1.0);
  for (int i = 0; i < kRegions; ++i) {
    const double x = (i % 40) * 25.0, y = (i / 40) * 25.0;
    CQvxCurve square;
    square.MakeRectangle(CPoint2D(x, y), 20, 20, 0, 0);
    c.GetAt(c.AddNew())->MakeRegion(square, false, false, 0);
  }
  h.wizard.stockWidth = 1000;
  h.wizard.stockHeight = 625;
  h.wizard.originX = h.wizard.originY = 0;
  h.wizard.applyEngraving = true;
  doc->NewFromHandOver(h, false);
  return doc;
}

struct Scene {
  std::unique_ptr<CViewCamWidget> widget;
  explicit Scene(CDocCam& doc) {
    widget = std::make_unique<CViewCamWidget>(doc);
    widget->resize(kClientWidth + 20, kClientHeight + 20);
    widget->show();
    QApplication::processEvents();
    widget->View().OnInitialUpdate();
    widget->View().OnTimer(CDrawingView::kTimerFast);
  }
};

void BM_FirstPaint(benchmark::State& state) {
  auto doc = MakeProject();
  for (auto _ : state) {
    Scene scene(*doc);
    benchmark::DoNotOptimize(scene.widget->viewport()->grab());
  }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TimerTick(benchmark::State& state) {
  auto doc = MakeProject();
  Scene scene(*doc);
  scene.widget->viewport()->grab();
  CDrawingView& view = scene.widget->View();
  int n = 0;
  for (auto _ : state) view.OnTimer(++n % 3 == 0 ? CDrawingView::kTimerSlow : CDrawingView::kTimerFast);
}
BENCHMARK(BM_TimerTick)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HoverMove(benchmark::State& state) {
  auto doc = MakeProject();
  Scene scene(*doc);
  scene.widget->viewport()->grab();
  CDrawingView& view = scene.widget->View();
  int x = 100;
  for (auto _ : state) {
    x = x >= 1200 ? 100 : x + 7;
    view.OnMouse(drawing_view::MouseEvent::Move(0, x, 400));
    benchmark::DoNotOptimize(scene.widget->viewport()->grab());
  }
}
BENCHMARK(BM_HoverMove)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
