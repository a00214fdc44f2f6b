// Redraw of a drawing into a 1920 x 1080 image: our paint (the box index
// finds what is in view) beside the walk over every entity it replaces and
// a raw QPainter loop over the same geometry, in one process. Views: a fixed
// zoomed-in window (the same entities whatever the drawing's size) and the
// whole drawing fitted; and 1000 references of a block. Before timing, our
// paint is checked pixel for pixel against the walk.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <memory>
#include <span>
#include <vector>

#include "display/collection_drawing.h"
#include "display/drawing_context.h"
#include "display/entity_drawing.h"
#include "display/qt/qt_painter.h"
#include "drawing/block_reference.h"
#include "drawing/block_table.h"
#include "drawing/bench/bench_drawing.h"
#include "drawing/entity_box_index.h"
#include "geometry/path_segment.h"
#include "styles/ui/style_pictures.h"

namespace {

using drawing::bench::BenchShape;

// Today's painting before the index and line lists: every piece of a path
// drawn as a line of its own.
class SingleLinePainter : public display::qt::QtPainter {
 public:
  using QtPainter::QtPainter;
  void LineChain(std::span<const display::DevicePoint> points) override { Painter::LineChain(points); }
};

constexpr int kWidth = 1920, kHeight = 1080;
// Pixels per drawing unit of the zoomed-in view; its window starts at the origin.
constexpr double kZoomedScale = 10.0;

struct Scene {
  std::unique_ptr<CQvxCurves> entities;
  CDialColor palette;
};

// The whole drawing: the bench drawing of 1000 columns. The zoomed-in view
// looks at a drawing of 200 columns, so that its window holds the same
// entities at every size.
constexpr int kWholeColumns = 1000, kZoomedColumns = 200;

Scene& GetScene(int count, int columns) {
  static std::map<std::pair<int, int>, Scene> scenes;
  Scene& s = scenes[{count, columns}];
  if (!s.entities) {
    const BenchShape shapes[] = {BenchShape::kLine, BenchShape::kArc, BenchShape::kCircle, BenchShape::kPolyline,
                                 BenchShape::kPoint};
    s.entities = std::make_unique<CQvxCurves>();
    for (int i = 0; i < count; ++i) {
      CQvxCurve& e = *s.entities->GetAt(s.entities->AddNew());
      drawing::bench::MakeBenchEntity(e, shapes[i % 5], i % columns + i / columns * kWholeColumns);
      e.SetColor(1 + i % 7);
    }
  }
  return s;
}

// zoomed: the fixed window at kZoomedScale; else the whole drawing fitted.
CViewMapping MappingFor(CQvxCurves& entities, bool zoomed, CRectD& visible) {
  const CRectD extents = entities.GetExtents(false);
  const double fit = std::min(kWidth / extents.Width(), kHeight / extents.Height());
  const double scale = zoomed ? kZoomedScale : fit;
  CViewMapping mapping;
  mapping.scaleX = scale;
  mapping.scaleY = -scale;
  mapping.originX = zoomed ? 0.0 : extents.left;
  mapping.originY = (zoomed ? 0.0 : extents.bottom) + kHeight / scale;
  visible.Set(mapping.ToWorldX(0), mapping.ToWorldY(kHeight), mapping.ToWorldX(kWidth), mapping.ToWorldY(0));
  return mapping;
}

enum class Paint { kIndexed, kWalk };

void PaintOnce(QImage& image, Scene& scene, CViewMapping& mapping, const CRectD& visible, Paint how) {
  image.fill(Qt::white);
  QPainter qpainter(&image);
  display::qt::QtPainter batched(qpainter, &image);
  SingleLinePainter single(qpainter, &image);
  display::CDrawingContext dc;
  dc.painter = how == Paint::kWalk ? static_cast<display::Painter*>(&single) : &batched;
  dc.mapping = &mapping;
  dc.visibleRect = &visible;
  dc.palette = &scene.palette;
  if (how == Paint::kIndexed) {
    display::DrawDrawing(*scene.entities, dc);
  } else {
    // Today's walk: every entity read and tested against the view, every
    // piece drawn alone, nothing kept from the last paint.
    for (int i = 0; i < scene.entities->GetCount(); ++i) scene.entities->GetAt(i)->DropDisplayCache();
    dc.linetypes = scene.entities->GetLinetypes();
    dc.Begin();
    dc.layers = scene.entities->GetLayers();
    for (int i = 0; i < scene.entities->GetCount(); ++i) display::DrawEntity(*scene.entities->GetAt(i), dc);
    dc.End();
  }
}

int DifferingPixels(const QImage& a, const QImage& b) {
  int differ = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) differ += ra[x] != rb[x];
  }
  return differ;
}

void BM_Redraw(benchmark::State& state, Paint how, bool zoomed) {
  Scene& scene = GetScene(static_cast<int>(state.range(0)), zoomed ? kZoomedColumns : kWholeColumns);
  CRectD visible;
  CViewMapping mapping = MappingFor(*scene.entities, zoomed, visible);
  QImage image(kWidth, kHeight, QImage::Format_RGB32), walked(kWidth, kHeight, QImage::Format_RGB32);
  PaintOnce(walked, scene, mapping, visible, Paint::kWalk);
  PaintOnce(image, scene, mapping, visible, Paint::kIndexed);
  const int differ = DifferingPixels(image, walked);
  if (differ != 0) {
    state.SkipWithError("the indexed paint differs from the walk");
    return;
  }
  for (auto _ : state) {
    PaintOnce(image, scene, mapping, visible, how);
    benchmark::DoNotOptimize(image.constBits());
  }
  int drawn = 0;
  for (int i = 0; i < scene.entities->GetCount(); ++i) drawn += scene.entities->GetAt(i)->IsOnScreen();
  state.counters["drawn"] = drawn;
  state.counters["differing_pixels"] = differ;
}

// The anchor: the same entities' device polylines drawn straight through
// QPainter, a pen per colour change; the entities in view known beforehand.
struct RawEntity {
  int colour;
  std::vector<QPointF> world;  // in drawing units
};

std::vector<RawEntity> RawGeometry(CQvxCurves& entities, const CViewMapping& mapping, const CRectD& visible) {
  std::vector<RawEntity> out;
  std::vector<CPathSegment> segments;
  for (int i = 0; i < entities.GetCount(); ++i) {
    CQvxCurve& e = *entities.GetAt(i);
    const CRectD r = e.GetExtents();
    if (!visible.Intersects(r.left, r.top, r.right, r.bottom)) continue;
    RawEntity& raw = out.emplace_back();
    raw.colour = e.GetColor();
    if (e.GetKind() == drawing::kKindPoint) {
      const double x = r.left, y = r.bottom, d = mapping.LengthToWorldX(3);
      raw.world = {{x - d, y}, {x + d, y}, {x, y}, {x, y - d}, {x, y + d}};
      continue;
    }
    if (!display::CurveSegments(e.GetDisplayCurve(), segments) || segments.empty()) continue;
    raw.world.emplace_back(segments.front().sx, segments.front().sy);
    for (const CPathSegment& s : segments) {
      if (!s.arc) {
        raw.world.emplace_back(s.ex, s.ey);
        continue;
      }
      const double step = display::ArcPolylineStep(s.radius * mapping.scaleX, s.sweep) * (s.sweep < 0 ? -1 : 1);
      for (double a = s.startAngle + step; s.sweep > 0 ? a < s.startAngle + s.sweep : a > s.startAngle + s.sweep;
           a += step)
        raw.world.emplace_back(s.cx + s.radius * std::cos(a), s.cy + s.radius * std::sin(a));
      raw.world.emplace_back(s.ex, s.ey);
    }
  }
  return out;
}

// lines: each entity's pieces as one list of lines (the pixels of our
// paint) instead of one polyline (Qt joins those differently).
void BM_RawQPainter(benchmark::State& state, bool zoomed, bool lines) {
  Scene& scene = GetScene(static_cast<int>(state.range(0)), zoomed ? kZoomedColumns : kWholeColumns);
  CRectD visible;
  CViewMapping mapping = MappingFor(*scene.entities, zoomed, visible);
  const std::vector<RawEntity> raw = RawGeometry(*scene.entities, mapping, visible);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  std::vector<QPoint> device;
  std::vector<QLine> pieces;
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    QPen pen(Qt::black, 0);
    int colour = -99;
    for (const RawEntity& e : raw) {
      if (e.colour != colour) {
        colour = e.colour;
        pen.setColor(styles::ui::ToQColor(scene.palette.GetPaletteColor(colour)));
        painter.setPen(pen);
      }
      device.clear();
      for (const QPointF& p : e.world) device.emplace_back(mapping.ToDeviceX(p.x()), mapping.ToDeviceY(p.y()));
      if (lines) {
        pieces.clear();
        for (size_t i = 1; i < device.size(); ++i) pieces.emplace_back(device[i - 1], device[i]);
        painter.drawLines(pieces.data(), static_cast<int>(pieces.size()));
      } else {
        painter.drawPolyline(device.data(), static_cast<int>(device.size()));
      }
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["drawn"] = static_cast<double>(raw.size());
}

BENCHMARK_CAPTURE(BM_Redraw, zoomed_indexed, Paint::kIndexed, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Redraw, zoomed_walk, Paint::kWalk, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawQPainter, zoomed_polylines, true, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawQPainter, zoomed_lines, true, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Redraw, whole_indexed, Paint::kIndexed, false)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Redraw, whole_walk, Paint::kWalk, false)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawQPainter, whole_polylines, false, false)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawQPainter, whole_lines, false, true)->Arg(100000)->Unit(benchmark::kMillisecond);

// 1000 references of a 100-entity block (50 of its own, 50 through one
// nested reference) fitted into the image; the expansions exist already, as
// after the first paint.
constexpr int kReferences = 1000, kBlockShapes = 50;


void FillBlock(CQvxCurves& into, int offset) {
  const BenchShape shapes[] = {BenchShape::kLine, BenchShape::kArc, BenchShape::kCircle, BenchShape::kPolyline};
  for (int i = 0; i < kBlockShapes; ++i) {
    CQvxCurve& e = *into.GetAt(into.AddNew());
    // Ten columns of 3 units: a block of 30 x 15 units.
    drawing::bench::MakeBenchEntity(e, shapes[i % 4], 0);
    CMatrix2D m;
    m.Translate((i % 10) * 3.0, (i / 10 + offset) * 3.0);
    m.TransformCurve(e.GetCurve());
    e.InvalidateCaches();
    e.SetColor(-2);
  }
}

CQvxCurves& BlockScene() {
  static std::unique_ptr<CQvxCurves> scene;
  if (scene) return *scene;
  scene = std::make_unique<CQvxCurves>();
  CBlockDefinition& cell = *scene->GetBlocks()->Add(*scene, "CELL");
  FillBlock(*cell.entities, 0);
  CBlockDefinition& panel = *scene->GetBlocks()->Add(*scene, "PANEL");
  panel.basePoint = CPoint2D(1, 1);
  FillBlock(*panel.entities, 0);
  CQvxCurve& nested = *panel.entities->GetAt(panel.entities->AddNew());
  drawing::MakeBlockReference(nested, cell, nullptr, *panel.entities, CPoint2D(0, 15), 0, 0, 1, 1, 0);
  for (int i = 0; i < kReferences; ++i) {
    CQvxCurve& ref = *scene->GetAt(scene->AddNew());
    ref.SetColor(static_cast<int16_t>(1 + i % 7));
    drawing::MakeBlockReference(ref, panel, nullptr, *scene, CPoint2D((i % 40) * 35.0, (i / 40) * 35.0), 0, 0, 1,
                                1, 0.1 * (i % 5));
  }
  scene->RecomputeExtents(false);
  return *scene;
}

void BM_BlockReferences(benchmark::State& state) {
  CQvxCurves& scene = BlockScene();
  const CRectD extents = scene.GetExtents(false);
  CViewMapping mapping;
  const double scale = std::min(kWidth / extents.Width(), kHeight / extents.Height());
  mapping.scaleX = scale;
  mapping.scaleY = -scale;
  mapping.originX = extents.left;
  mapping.originY = extents.bottom + kHeight / scale;
  CRectD visible;
  visible.Set(mapping.ToWorldX(0), mapping.ToWorldY(kHeight), mapping.ToWorldX(kWidth), mapping.ToWorldY(0));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  CDialColor palette;
  int pieces = 0;
  for (int i = 0; i < scene.GetCount(); ++i) pieces += scene.GetAt(i)->GetBlockRefData()->expansion->GetCount();
  auto paint = [&](QImage& into, Paint how) {
    into.fill(Qt::white);
    QPainter qpainter(&into);
    display::qt::QtPainter batched(qpainter, &into);
    SingleLinePainter single(qpainter, &into);
    display::CDrawingContext dc;
    dc.painter = how == Paint::kWalk ? static_cast<display::Painter*>(&single) : &batched;
    dc.mapping = &mapping;
    dc.visibleRect = &visible;
    dc.palette = &palette;
    if (how == Paint::kIndexed) {
      display::DrawDrawing(scene, dc);
    } else {
      for (int i = 0; i < scene.GetCount(); ++i) scene.GetAt(i)->DropDisplayCache();
      dc.Begin();
      dc.layers = scene.GetLayers();
      for (int i = 0; i < scene.GetCount(); ++i) display::DrawEntity(*scene.GetAt(i), dc);
      dc.End();
    }
  };
  QImage walked(kWidth, kHeight, QImage::Format_RGB32);
  paint(walked, Paint::kWalk);
  paint(image, Paint::kIndexed);
  const int differ = DifferingPixels(image, walked);
  if (differ != 0) {
    state.SkipWithError("the indexed paint differs from the walk");
    return;
  }
  for (auto _ : state) {
    paint(image, Paint::kIndexed);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["differing_pixels"] = differ;
  state.counters["pieces"] = pieces;
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BlockReferences)->Unit(benchmark::kMillisecond);

// Building the index after an edit: every entity's box read once.
void BM_IndexBuild(benchmark::State& state) {
  Scene& scene = GetScene(static_cast<int>(state.range(0)), kWholeColumns);
  for (auto _ : state) {
    scene.entities->NoteEdit();
    benchmark::DoNotOptimize(scene.entities->GetBoxIndex().Count());
  }
}
BENCHMARK(BM_IndexBuild)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
