// Painting a 100 000-entity drawing into a 1920 x 1080 image through the Qt
// backend: the CAD view's redraw budget.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "display/drawing_context.h"
#include "display/entity_drawing.h"
#include "display/qt/qt_painter.h"
#include "drawing/bench/bench_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/linetype.h"

namespace {

using drawing::bench::BenchShape;

constexpr int kEntities = 100000;
constexpr int kWidth = 1920, kHeight = 1080;

struct Scene {
  std::unique_ptr<CQvxCurves> entities;
  drawing::LinetypeTable linetypes;
  CDialColor palette;
};

// Lines, arcs, circles, polylines and points; every fourth entity dashed
// when asked.
Scene& GetScene(bool dashed) {
  // Both scenes live until the program ends, so the library's repeated calls of one benchmark, and
  // the other benchmark of the same variant, reuse the entities instead of building them again.
  static Scene plain, withDashes;
  Scene& s = dashed ? withDashes : plain;
  if (!s.entities) {
    s.entities = drawing::bench::MakeDrawing(
        kEntities, {BenchShape::kLine, BenchShape::kArc, BenchShape::kCircle, BenchShape::kPolyline, BenchShape::kPoint});
    drawing::Linetype dash("Dash");
    dash.solid = 0;
    dash.elements = {CPoint2D(0, 0, false), CPoint2D(0.4, 0, true), CPoint2D(0.2, 0, false)};
    dash.UpdatePatternLength();
    s.linetypes.Add(dash);
    for (int i = 0; i < s.entities->GetCount(); ++i) {
      CQvxCurve* e = s.entities->GetAt(i);
      e->SetColor(1 + i % 7);
      // With dashes, entities 0, 4, 8 and so on get linetype 0, which makes 25 000 of the 100 000;
      // the others get -3.
      e->SetLinetype(dashed && i % 4 == 0 ? 0 : -3);
    }
  }
  return s;
}

// pixelsPerUnit 0: the whole drawing fitted into the image.
void PaintFrames(benchmark::State& state, bool dashed, double pixelsPerUnit) {
  Scene& scene = GetScene(dashed);
  const CRectD extents = scene.entities->GetExtents(false);
  CViewMapping mapping;
  // The smaller ratio keeps both directions inside the image: extents of 3840 x 1080 give min(0.5,
  // 1) = 0.5.
  const double fit = std::min(kWidth / extents.Width(), kHeight / extents.Height());
  const double scale = pixelsPerUnit > 0 ? pixelsPerUnit : fit;
  mapping.scaleX = scale;
  mapping.scaleY = -scale;
  mapping.originX = extents.left;
  // World y grows upwards and device y downwards, so the origin is the top edge: at scale 10 it
  // lies 1080 / 10 = 108 units above the extents' bottom, which then lands on the image's lower
  // edge.
  mapping.originY = extents.bottom + kHeight / scale;
  CRectD visible;
  visible.Set(mapping.ToWorldX(0), mapping.ToWorldY(kHeight), mapping.ToWorldX(kWidth), mapping.ToWorldY(0));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    // The white fill and the set-up of painter and context are repeated for each frame, so they
    // count in the measured time.
    image.fill(Qt::white);
    QPainter qpainter(&image);
    display::qt::QtPainter painter(qpainter, &image);
    display::CDrawingContext dc;
    dc.painter = &painter;
    dc.mapping = &mapping;
    dc.visibleRect = &visible;
    dc.palette = &scene.palette;
    dc.linetypes = &scene.linetypes;
    dc.Begin();
    dc.layers = scene.entities->GetLayers();
    for (int i = 0; i < scene.entities->GetCount(); ++i) display::DrawEntity(*scene.entities->GetAt(i), dc);
    dc.End();
    // Ends painting before the pixels are handed on; constBits reads them without detaching the
    // image.
    qpainter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  // Counts the marks left by the last frame, outside the timed loop.
  int onScreen = 0;
  for (int i = 0; i < scene.entities->GetCount(); ++i) onScreen += scene.entities->GetAt(i)->IsOnScreen();
  state.counters["drawn"] = onScreen;
  // kIsRate divides by the elapsed time: 50 iterations in 2 seconds report 25.
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_WholeDrawing(benchmark::State& state) { PaintFrames(state, false, 0.0); }
void BM_WholeDrawingDashed(benchmark::State& state) { PaintFrames(state, true, 0.0); }
void BM_ZoomedIn(benchmark::State& state) { PaintFrames(state, false, 10.0); }
void BM_ZoomedInDashed(benchmark::State& state) { PaintFrames(state, true, 10.0); }
BENCHMARK(BM_WholeDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeDrawingDashed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomedIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomedInDashed)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to precede the application object, which picks its platform plugin on construction;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
