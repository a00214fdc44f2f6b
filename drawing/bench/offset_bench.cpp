// Whole-outline offsets of drawing entities: GEOS buffers (BufferEntities)
// beside the entity offset through the kernel, on a sheet of 500 ribs and on
// a 5 000-vertex section. Both include turning the results back into
// region entities (GEOS results are re-fitted with arcs).
#include <benchmark/benchmark.h>

#include <vector>

#include "drawing/entity_offset.h"
#include "drawing/geos_operations.h"
#include "drawing/linear_tolerance.h"
#include "drawing/region_build.h"
#include "geometry/kernel/tests/four_digit_section.h"

namespace {

using Ring = std::vector<GeoPoint>;

void AddRegion(CQvxCurves& c, const Ring& ring) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.StartPolyline(CPoint2D(ring[0].x, ring[0].y));
  for (size_t i = 1; i <= ring.size(); ++i) e.AddVertex(CPoint2D(ring[i % ring.size()].x, ring[i % ring.size()].y));
  drawing::MakeRegionFromOutline(e, e.DetachCurve());
}

void Ribs(CQvxCurves& c) {
  for (int i = 0; i < kSheetRibs; ++i) AddRegion(c, SheetRib(i));
}

// Argument: distance in hundredths of a millimetre; "entities" counts the results.
void GeosBufferRibs(benchmark::State& state) {
  drawing::ScopedLinearTolerance tol(0.02);
  CQvxCurves source, target;
  Ribs(source);
  const double d = state.range(0) / 100.0;
  for (auto _ : state) drawing::BufferEntities(target, source, d, 8, false);
  state.counters["entities"] = target.GetCount();
}

void KernelOffsetRibs(benchmark::State& state) {
  drawing::ScopedLinearTolerance tol(0.02);
  CQvxCurves source, target;
  Ribs(source);
  const double d = state.range(0) / 100.0;
  for (auto _ : state) {
    target.RemoveAll();
    for (int i = 0; i < source.GetCount(); ++i) drawing::OffsetRegion(*source.GetAt(i), target, d, false);
  }
  state.counters["entities"] = target.GetCount();
}

void GeosBufferSection(benchmark::State& state) {
  drawing::ScopedLinearTolerance tol(0.02);
  CQvxCurves source, target;
  AddRegion(source, FourDigitOfVertices(5000));
  const double d = state.range(0) / 100.0;
  for (auto _ : state) drawing::BufferEntities(target, source, d, 8, false);
  state.counters["entities"] = target.GetCount();
}

void KernelOffsetSection(benchmark::State& state) {
  drawing::ScopedLinearTolerance tol(0.02);
  CQvxCurves source, target;
  AddRegion(source, FourDigitOfVertices(5000));
  const double d = state.range(0) / 100.0;
  for (auto _ : state) {
    target.RemoveAll();
    drawing::OffsetRegion(*source.GetAt(0), target, d, false);
  }
  state.counters["entities"] = target.GetCount();
}

void Distances(benchmark::internal::Benchmark* b) {
  for (int d : {-500, -100, -10, 10, 100, 500}) b->Arg(d);
}

}  // namespace

BENCHMARK(GeosBufferRibs)->Apply(Distances)->Unit(benchmark::kMillisecond);
BENCHMARK(KernelOffsetRibs)->Apply(Distances)->Unit(benchmark::kMillisecond);
BENCHMARK(GeosBufferSection)->Apply(Distances)->Unit(benchmark::kMillisecond);
BENCHMARK(KernelOffsetSection)->Apply(Distances)->Unit(benchmark::kMillisecond);
