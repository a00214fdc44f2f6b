// Nearest-point and length queries on an airfoil-like cubic spline (and on a
// real section and an offset ellipse), with a count of the heap allocations
// the queries make: operator new here, and the kernel's malloc calls where
// the link wraps malloc (VELKOR_COUNT_MALLOC).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "geometry/kernel/geo_ellipse.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_spline_interp.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/tests/kernel_test_support.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// The replacement pair below is matched; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

#ifdef VELKOR_COUNT_MALLOC
extern "C" void* __real_malloc(std::size_t);
extern "C" void* __real_calloc(std::size_t, std::size_t);
extern "C" void* __wrap_malloc(std::size_t size) {
  ++g_allocations;
  return __real_malloc(size);
}
extern "C" void* __wrap_calloc(std::size_t n, std::size_t size) {
  ++g_allocations;
  return __real_calloc(n, size);
}
#endif

namespace {

// A chord-length cubic through a section's points, trailing edge to
// trailing edge over the upper and lower side.
struct Airfoil {
  std::vector<double> poles;
  std::vector<double> knots;
  int n = 0;
  GeoParam start{}, end{};

  explicit Airfoil(const std::vector<GeoPoint>& pts) {
    const int m = static_cast<int>(pts.size());
    n = m + 2;
    std::vector<GeoPoint> cartesian(n);
    knots.resize(n + 4);
    if (!InterpolateOpenCubic(pts.data(), m, 3, {0, 0}, 0, {0, 0}, 0, cartesian.data(), knots.data())) std::abort();
    for (const GeoPoint& p : cartesian) poles.insert(poles.end(), {p.x, p.y, 1.0});
    start = {knots[3], 3, 0};
    end = {knots[n], n - 1, 0};
  }
};

// A 12 % thick symmetric section through 81 points.
std::vector<GeoPoint> SymmetricSection() {
  std::vector<GeoPoint> pts;
  const int half = 40;
  for (int i = -half; i <= half; ++i) {
    double beta = M_PI * std::abs(i) / half;
    double x = 0.5 * (1 + std::cos(beta));
    double t = 0.12 / 0.2 * (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1036 * x * x * x * x);
    pts.push_back({x, i < 0 ? t : -t});
  }
  return pts;
}

// Argument 0: the symmetric section; 1: the RG-15 file (81 and 62 points).
const Airfoil& Section(int which) {
  static const Airfoil symmetric(SymmetricSection());
  static const Airfoil file = [] {
    std::vector<GeoPoint> pts = ReadSectionFile("RG-15.dat");
    if (pts.size() >= 2) return Airfoil(pts);
    std::fprintf(stderr, "cannot read %s: the symmetric section stands in\n", TestdataAirfoilPath("RG-15.dat").c_str());
    return Airfoil(SymmetricSection());
  }();
  return which == 0 ? symmetric : file;
}

void Speed(const double* rows, int, void*, double* values) { values[0] = std::hypot(rows[2], rows[3]); }

constexpr int kQueries = 100000;

void BM_NearestPoint(benchmark::State& state) {
  const Airfoil& a = Section(static_cast<int>(state.range(0)));
  unsigned seed = 1;
  auto uniform = [&seed](double lo, double hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + (hi - lo) * ((seed >> 8) & 0xffff) / 65535.0;
  };
  long before = g_allocations.load();
  for (auto _ : state) {
    GeoPoint q{uniform(-0.1, 1.1), uniform(-0.15, 0.15)};
    GeoParam at;
    GeoPoint p;
    double dist;
    bool found = NearestPointOnSpline(a.poles.data(), 4, a.knots.data(), 0, a.start, a.end, q, &at, &p, &dist);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(dist);
  }
  state.counters["allocs/query"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NearestPoint)->Arg(0)->Arg(1)->Iterations(kQueries)->Unit(benchmark::kMicrosecond);

// Nearest points on an ellipse offset by 0.2 (nine rational poles): the
// offset path of the span query.
void BM_NearestPointOffsetEllipse(benchmark::State& state) {
  double poles[27], knots[12];
  MakeEllipsePoints({1, 2}, 3, 1.5, 0.4, poles, knots);
  const GeoParam start{0, 2, 0}, end{2, 8, 0};
  unsigned seed = 3;
  auto uniform = [&seed](double lo, double hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + (hi - lo) * ((seed >> 8) & 0xffff) / 65535.0;
  };
  long before = g_allocations.load();
  for (auto _ : state) {
    GeoPoint q{uniform(-3, 5), uniform(-1, 5)};
    GeoParam at;
    GeoPoint p;
    double dist;
    bool found = NearestPointOnSpline(poles, 3, knots, 0.2, start, end, q, &at, &p, &dist);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(dist);
  }
  state.counters["allocs/query"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NearestPointOffsetEllipse)->Iterations(kQueries)->Unit(benchmark::kMicrosecond);

void BM_Length(benchmark::State& state) {
  const Airfoil& a = Section(0);
  SpanIntegration how{1, 1, 1e-3, Speed, nullptr};
  const bool whole = state.range(0) != 0;
  const double t0 = a.start.t, t1 = a.end.t;
  unsigned seed = 7;
  auto uniform = [&seed](double lo, double hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + (hi - lo) * ((seed >> 8) & 0xffff) / 65535.0;
  };
  long before = g_allocations.load();
  for (auto _ : state) {
    GeoParam from = a.start, to = a.end;
    if (!whole) {
      double s = uniform(t0, t1), e = uniform(t0, t1);
      if (s > e) std::swap(s, e);
      from.t = s;
      to.t = e;
      LocateKnotSpan(a.n, 4, a.knots.data(), &from);
      LocateKnotSpan(a.n, 4, a.knots.data(), &to);
    }
    double length = 0;
    bool ok = IntegrateSpline(a.poles.data(), 4, a.knots.data(), 0, from, to, how, &length);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(length);
  }
  state.counters["allocs/query"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
// Argument 0: a random part of the section; 1: the whole section.
BENCHMARK(BM_Length)->Arg(0)->Arg(1)->Iterations(kQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
