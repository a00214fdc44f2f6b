// Polyline sweeps: two crossing polylines of n vertices each, and one long
// polyline against itself, with the exhaustive pair loop for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/kernel/geo_bulge_intersect.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_hit.h"
#include "geometry/kernel/geo_polyline_intersect.h"

namespace {
// A Lissajous figure: a closed-looking curve that crosses itself a fixed
// number of times whatever the vertex count.
GeoCurvePtr Lissajous(int n, double fx, double fy, double shift) {
  std::vector<GeoPoint> pts(n);
  for (int i = 0; i < n; ++i) {
    const double t = 2 * M_PI * i / n;
    pts[i] = {100 * std::sin(fx * t + shift), 80 * std::sin(fy * t)};
  }
  return NewPolylineFromPoints(pts.data(), n);
}

GeoHitListPtr NewHits() { return GeoHitListPtr(NewGeoList().release()); }

void PolylinePair(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GeoCurvePtr a = Lissajous(n, 3, 2, 0.3), b = Lissajous(n, 2, 5, 1.1);
  long hits = 0;
  for (auto _ : state) {
    GeoHitListPtr list = NewHits();
    hits = IntersectPolylines(*CurvePolyline(a.get()), *CurvePolyline(b.get()), list.get());
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(PolylinePair)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void PolylineSelf(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GeoCurvePtr a = Lissajous(n, 3, 4, 0.2);
  long hits = 0;
  for (auto _ : state) {
    GeoHitListPtr list = NewHits();
    hits = SelfIntersectPolyline(*CurvePolyline(a.get()), list.get());
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(PolylineSelf)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every segment pair, as the sweep would without its box test.
void PolylinePairExhaustive(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GeoCurvePtr a = Lissajous(n, 3, 2, 0.3), b = Lissajous(n, 2, 5, 1.1);
  const GeoVertexArray& va = CurvePolyline(a.get())->first;
  const GeoVertexArray& vb = CurvePolyline(b.get())->first;
  long hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (int i = 0; i + 1 < va.count; ++i)
      for (int j = 0; j + 1 < vb.count; ++j) {
        GeoArc sa{va.verts[i].x, va.verts[i].y, 0, va.verts[i + 1].x, va.verts[i + 1].y, 0};
        GeoArc sb{vb.verts[j].x, vb.verts[j].y, 0, vb.verts[j + 1].x, vb.verts[j + 1].y, 0};
        double u1[2], u2[2];
        GeoPoint p[2];
        int o[2];
        hits += IntersectBulgeSegments(sa, sb, u1, u2, p, o) > 0;
      }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(PolylinePairExhaustive)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
}  // namespace

