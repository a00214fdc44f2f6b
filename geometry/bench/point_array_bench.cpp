// The point-array operations the airfoil and wing code call most, on an
// airfoil-like outline of 1000 points.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "geometry/point_array.h"

namespace {

// A 12 % thick symmetric section, trailing edge to leading edge and back,
// with points clustered at both edges as airfoil files have them.
CPointArray Airfoil(int n) {
  CPointArray a;
  for (int i = 0; i < n; ++i) {
    const double beta = 2 * std::numbers::pi * i / (n - 1);
    const double x = 0.5 * (1 + std::cos(beta)) * 200;
    const double t = x / 200;
    const double half = 0.6 * (0.2969 * std::sqrt(t) - 0.126 * t - 0.3516 * t * t + 0.2843 * t * t * t -
                               0.1015 * t * t * t * t);
    a.AddPoint(x, (i < n / 2 ? 1 : -1) * half * 200);
  }
  return a;
}

// Upper surface only, ascending in x, for y-at-x lookups.
CPointArray UpperSurface(int n) {
  CPointArray a = Airfoil(2 * n);
  CPointArray upper;
  for (int i = n - 1; i >= 0; --i) upper.Add(a[i]);
  return upper;
}

void BM_FindNearest(benchmark::State& state) {
  const CPointArray a = Airfoil(1000);
  CPoint2D out;
  double x = 0;
  for (auto _ : state) {
    x = x > 200 ? 0 : x + 0.37;
    benchmark::DoNotOptimize(a.FindNearest(CPoint2D(x, 3), out));
  }
}
BENCHMARK(BM_FindNearest);

void BM_Length(benchmark::State& state) {
  const CPointArray a = Airfoil(1000);
  for (auto _ : state) benchmark::DoNotOptimize(a.Length());
}
BENCHMARK(BM_Length);

void BM_SplineBuild(benchmark::State& state) {
  CPointArray a = UpperSurface(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    a.DropSplineCache();
    a.BuildSplineCache(static_cast<int>(state.range(1)));
    benchmark::DoNotOptimize(a.SplineCache());
  }
}
// Fewer points than the sample target: a real spline; 1000 points: a copy.
BENCHMARK(BM_SplineBuild)->Args({100, 1000})->Args({999, 1000})->Args({1000, 1000});

void BM_SplineYAtX(benchmark::State& state) {
  CPointArray a = UpperSurface(999);
  a.SplineYAtX(0, true);
  double x = 0;
  for (auto _ : state) {
    x = x > 200 ? 0 : x + 0.37;
    benchmark::DoNotOptimize(a.SplineYAtX(x, false));
  }
}
BENCHMARK(BM_SplineYAtX);

}  // namespace
