// Contour offsets on real shapes: the +-0.5 mm kerf of airfoil outlines at
// 200 mm chord, inward passes of a 500-edge contour with 20 holes until
// nothing is left, a four-digit section of 200 to 5 000 vertices and a
// sheet of 500 ribs at the tolerances of their extents. GEOS buffers (and Clipper offsets when built in) run on
// the same polygons for comparison; they flatten the round corners, the
// kernel keeps them as exact arcs.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_offset_contour.h"
#include "geometry/kernel/geo_region_nest.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/tests/four_digit_section.h"
#include "geometry/kernel/tests/kernel_test_support.h"
#include "platform/testing/paired_timing.h"

#ifdef VELKOR_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace {

using Ring = std::vector<GeoPoint>;

// The outline of a test data airfoil; a missing file skips the run with its path.
bool ReadAirfoil(benchmark::State& state, const std::string& name, Ring& ring) {
  // Fewer than three points cannot enclose an area, so such a ring counts as unread. On false the
  // caller has to return before its timing loop, as the run is already marked as skipped.
  ring = ReadAirfoilOutline(name, 200);
  if (ring.size() >= 3) return true;
  state.SkipWithError(("cannot read the airfoil file " + TestdataAirfoilPath(name)).c_str());
  return false;
}

// A wavy outline of 500 edges with 20 square holes of 4 edges.
std::vector<Ring> Perforated() {
  std::vector<Ring> rings(1);
  for (int i = 0; i < 500; ++i) {
    // The sine moves the radius between 97 and 103 in twelve waves. This ring has to stay first,
    // because GeosPolygon and ClipperPaths take ring 0 as the outline.
    double a = 2 * M_PI * i / 500, r = 100 + 3 * std::sin(12 * a);
    rings[0].push_back({r * std::cos(a), r * std::sin(a)});
  }
  for (int i = 0; i < 20; ++i) {
    // The holes alternate between two circles: i = 1 gives r = 45 and a centre near (42.8, 13.9).
    // The farthest corner of a hole is under 81 from the origin, so all of them lie inside the
    // outline's smallest radius of 97.
    double a = 2 * M_PI * i / 20, r = i % 2 ? 45 : 75, cx = r * std::cos(a), cy = r * std::sin(a);
    rings.push_back({{cx - 4, cy - 4}, {cx + 4, cy - 4}, {cx + 4, cy + 4}, {cx - 4, cy + 4}});
  }
  return rings;
}

// Turns rings, given without a repeated end point, into line curves, has the kernel build regions
// from them and returns the first. The caller owns the result, which is null when no region was
// built; further regions are freed here.
GeoRegion* KernelRegion(const std::vector<Ring>& rings) {
  GeoList* curves = NewGeoList().release();
  for (const Ring& r : rings)
    for (size_t i = 0; i < r.size(); ++i) ListAppend(curves, NewLine(r[i], r[(i + 1) % r.size()]).release());
  GeoList* regions = BuildOrientedContours(curves, nullptr, 1e-7, nullptr);
  FreeGeoList(curves, FreeCurveData);
  GeoRegion* out = nullptr;
  if (regions && regions->count > 0) {
    // The region has to leave the list before the list is freed below, because FreeRegionData is
    // applied to what is still in it.
    out = RegionOf(regions->head);
    ListRemoveHead(regions);
  }
  FreeGeoList(regions, FreeRegionData);
  return out;
}

struct Tolerances {
  Tolerances() {
    // Members are constructed before this body runs, so keep is in place before either setting
    // changes. Callers declare their object ahead of the region, so that building and offsetting
    // share these values.
    SetLinearTolerance(1e-9);
    SetToleranceScale(1000);
  }
  ScopedGeoTolerance keep;
};

// rings[0] becomes the shell and the others holes, so rings must not be empty. GEOS takes over the
// sequences and then the rings, which leaves the caller one geometry to destroy.
GEOSGeometry* GeosPolygon(GEOSContextHandle_t h, const std::vector<Ring>& rings) {
  std::vector<GEOSGeometry*> lr;
  for (const Ring& r : rings) {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(r.size() + 1), 2);
    // GEOS needs the first vertex repeated at the end. The modulo supplies it: a hole of 4 corners
    // writes 5 coordinates, and index 4 reads corner 0 again.
    for (size_t i = 0; i <= r.size(); ++i) GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), r[i % r.size()].x, r[i % r.size()].y);
    lr.push_back(GEOSGeom_createLinearRing_r(h, seq));
  }
  return GEOSGeom_createPolygon_r(h, lr[0], lr.data() + 1, static_cast<unsigned>(lr.size() - 1));
}

// KerfArgs passes the indices 0 to 2 into this table, so its loop bound has to follow any change
// in the number of names.
const char* const kAirfoils[] = {"RG-15.dat", "HN-354.dat", "clarky_norm.dat"};

void KernelKerf(benchmark::State& state) {
  Tolerances tol;
  Ring ring;
  if (!ReadAirfoil(state, kAirfoils[state.range(0)], ring)) return;
  GeoRegionPtr region(KernelRegion({ring}));
  const double d = state.range(1) ? 0.5 : -0.5;
  for (auto _ : state) {
    // The smart pointer frees the result inside the loop, so the release is part of the measured
    // time, as the destroy call is in GeosKerf.
    GeoRegionListPtr out(OffsetRegion(region.get(), d, nullptr, nullptr));
    benchmark::DoNotOptimize(out->count);
  }
}

void GeosKerf(benchmark::State& state) {
  Ring ring;
  if (!ReadAirfoil(state, kAirfoils[state.range(0)], ring)) return;
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* g = GeosPolygon(h, {ring});
  const double d = state.range(1) ? 0.5 : -0.5;
  for (auto _ : state) {
    GEOSGeometry* b = GEOSBuffer_r(h, g, d, 8);
    benchmark::DoNotOptimize(b);
    GEOSGeom_destroy_r(h, b);
  }
  // The geometry goes before the context it was created with; the context cannot be used after
  // GEOS_finish_r.
  GEOSGeom_destroy_r(h, g);
  GEOS_finish_r(h);
}

void KernelPasses(benchmark::State& state) {
  Tolerances tol;
  GeoRegionPtr region(KernelRegion(Perforated()));
  int passes = 0;
  for (auto _ : state) {
    passes = 0;
    for (int k = 1;; ++k) {
      // Each pass offsets the untouched region by a larger distance, 2, 4, 6 and so on, instead of
      // the previous result, so errors do not add up from pass to pass.
      GeoRegionListPtr out(OffsetRegion(region.get(), -2.0 * k, nullptr, nullptr));
      // The cap ends the loop should the result never become empty. It is tested after the offset,
      // so at most 100 passes are counted and a 101st is computed and dropped.
      if (out->count == 0 || k > 100) break;
      ++passes;
    }
  }
  state.counters["passes"] = passes;
}

void GeosPasses(benchmark::State& state) {
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* g = GeosPolygon(h, Perforated());
  int passes = 0;
  for (auto _ : state) {
    passes = 0;
    for (int k = 1;; ++k) {
      GEOSGeometry* b = GEOSBuffer_r(h, g, -2.0 * k, 8);
      // Emptiness is read before the buffer is destroyed, and the destroy comes before the break
      // so that both exits free it. An error code counts as not empty and leaves the cap to end
      // the loop.
      bool empty = GEOSisEmpty_r(h, b) == 1;
      GEOSGeom_destroy_r(h, b);
      if (empty || k > 100) break;
      ++passes;
    }
  }
  state.counters["passes"] = passes;
  GEOSGeom_destroy_r(h, g);
  GEOS_finish_r(h);
}

// Arguments: vertex count, distance in hundredths of a millimetre.
void KernelSection(benchmark::State& state) {
  const Ring ring = FourDigitOfVertices(static_cast<int>(state.range(0)));
  ScopedGeoTolerance keep;
  // The tolerance is set before the region is built, so construction and offsets run under the
  // same one. The guard has to be declared before this call to restore the earlier state.
  ApplyExtentTolerance(LargestCoordinate(ring));
  GeoRegionPtr region(KernelRegion({ring}));
  const double d = state.range(1) / 100.0;
  for (auto _ : state) {
    GeoRegionListPtr out(OffsetRegion(region.get(), d, nullptr, nullptr));
    benchmark::DoNotOptimize(out->count);
  }
}

void GeosSection(benchmark::State& state) {
  const Ring ring = FourDigitOfVertices(static_cast<int>(state.range(0)));
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* g = GeosPolygon(h, {ring});
  const double d = state.range(1) / 100.0;
  for (auto _ : state) {
    GEOSGeometry* b = GEOSBuffer_r(h, g, d, 8);
    benchmark::DoNotOptimize(b);
    GEOSGeom_destroy_r(h, b);
  }
  GEOSGeom_destroy_r(h, g);
  GEOS_finish_r(h);
}

void SectionArgs(benchmark::internal::Benchmark* b) {
  // Gives twelve pairs: each vertex count at -2, -0.5, 0.5 and 2 mm.
  for (int n : {200, 1000, 5000})
    for (int d : {-200, -50, 50, 200}) b->Args({n, d});
}

std::vector<Ring> SheetRibs() {
  std::vector<Ring> ribs;
  for (int i = 0; i < kSheetRibs; ++i) ribs.push_back(SheetRib(i));
  return ribs;
}

// The kernel regions of the rings, at the tolerances of their common extent
// (set here, for the caller's guard to restore).
std::vector<GeoRegionPtr> SheetRegions(const std::vector<Ring>& ribs) {
  double size = 0;
  // One size covers the whole sheet: ribs reaching 300 and 900 would both get the tolerance for
  // 900. That is why this loop finishes before the first region is built.
  for (const Ring& r : ribs) size = std::fmax(size, LargestCoordinate(r));
  ApplyExtentTolerance(size);
  std::vector<GeoRegionPtr> regions;
  for (const Ring& r : ribs) regions.emplace_back(KernelRegion({r}));
  return regions;
}

// The 500 ribs offset into one list; argument: distance in hundredths of a
// millimetre. "ribs" counts the regions that came back.
void KernelRibs(benchmark::State& state) {
  const std::vector<Ring> ribs = SheetRibs();
  ScopedGeoTolerance keep;
  const std::vector<GeoRegionPtr> regions = SheetRegions(ribs);
  const double d = state.range(0) / 100.0;
  int count = 0;
  for (auto _ : state) {
    // A new list for each iteration keeps the count to a single sheet; a list kept across
    // iterations would go on growing.
    GeoRegionListPtr out(NewGeoList().release());
    // With a list passed in, the results are collected there and the return value is not needed.
    for (const GeoRegionPtr& r : regions) OffsetRegion(r.get(), d, nullptr, out.get());
    count = out->count;
  }
  state.counters["ribs"] = count;
}

// One buffer of the 500 ribs as a multipolygon.
void GeosRibs(benchmark::State& state) {
  GEOSContextHandle_t h = GEOS_init_r();
  std::vector<GEOSGeometry*> parts;
  for (const Ring& r : SheetRibs()) parts.push_back(GeosPolygon(h, {r}));
  // The collection takes over the polygons, so destroying g frees them all and the pointers in
  // parts must not be destroyed separately.
  GEOSGeometry* g = GEOSGeom_createCollection_r(h, GEOS_MULTIPOLYGON, parts.data(), static_cast<unsigned>(parts.size()));
  const double d = state.range(0) / 100.0;
  int count = 0;
  for (auto _ : state) {
    GEOSGeometry* b = GEOSBuffer_r(h, g, d, 8);
    // GEOS merges parts that overlap once grown, whereas KernelRibs offsets each rib by itself, so
    // the two "ribs" counters need not agree when ribs come close.
    count = GEOSGetNumGeometries_r(h, b);
    GEOSGeom_destroy_r(h, b);
  }
  state.counters["ribs"] = count;
  GEOSGeom_destroy_r(h, g);
  GEOS_finish_r(h);
}

using platform::testing::PairedTiming;

void ReportPair(benchmark::State& state, const PairedTiming& timing) {
  // The first time is the kernel's because callers pass it first to Turn; swapping the two there
  // would swap the names and invert the ratio.
  const PairedTiming::Summary s = timing.Summarise();
  state.counters["kernel_ms"] = s.firstMs;
  state.counters["geos_ms"] = s.secondMs;
  state.counters["ratio"] = s.ratio;
  state.counters["cpu_ratio"] = s.cpuRatio;
}

// One offset of ours and GEOS's buffer of the same outline, turn about; the
// GEOS geometry and context are ours to free.
void OffsetBesideGeos(benchmark::State& state, const GeoRegion* region, GEOSContextHandle_t h, GEOSGeometry* g,
                      double d) {
  PairedTiming timing;
  auto kernel = [&] {
    GeoList* out = nullptr;
    // The offset alone is timed. Freeing follows outside the measurement, unlike in KernelKerf, so
    // the figures of the two benchmarks are not directly comparable.
    const PairedTiming::Times t = PairedTiming::Time([&] { out = OffsetRegion(region, d, nullptr, nullptr); });
    FreeGeoList(out, FreeRegionData);
    return t;
  };
  auto geos = [&] {
    GEOSGeometry* b = nullptr;
    const PairedTiming::Times t = PairedTiming::Time([&] { b = GEOSBuffer_r(h, g, d, 8); });
    GEOSGeom_destroy_r(h, b);
    return t;
  };
  // The library's own time for an iteration spans both sides and their clean-up; the separate
  // figures come from the counters that ReportPair sets.
  for (auto _ : state) timing.Turn(kernel, geos);
  ReportPair(state, timing);
  GEOSGeom_destroy_r(h, g);
  GEOS_finish_r(h);
}

// KernelSection and GeosSection turn about (see PairedTiming), for ratios
// that a loaded machine does not skew: kernel over GEOS.
void SectionBesideGeos(benchmark::State& state) {
  const Ring ring = FourDigitOfVertices(static_cast<int>(state.range(0)));
  ScopedGeoTolerance keep;
  ApplyExtentTolerance(LargestCoordinate(ring));
  GeoRegionPtr region(KernelRegion({ring}));
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* g = GeosPolygon(h, {ring});
  const double d = state.range(1) / 100.0;
  // The callee destroys g and finishes h, so neither may be touched after this call. The region is
  // lent and stays with its smart pointer.
  OffsetBesideGeos(state, region.get(), h, g, d);
}

// KernelKerf beside GeosKerf, turn about.
void KerfBesideGeos(benchmark::State& state) {
  Tolerances tol;
  Ring ring;
  // Returning here leaves nothing to free, as the GEOS context is created further down.
  if (!ReadAirfoil(state, kAirfoils[state.range(0)], ring)) return;
  GeoRegionPtr region(KernelRegion({ring}));
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* g = GeosPolygon(h, {ring});
  const double d = state.range(1) ? 0.5 : -0.5;
  OffsetBesideGeos(state, region.get(), h, g, d);
}

// KernelRibs beside GeosRibs, turn about.
void RibsBesideGeos(benchmark::State& state) {
  const std::vector<Ring> ribs = SheetRibs();
  ScopedGeoTolerance keep;
  const std::vector<GeoRegionPtr> regions = SheetRegions(ribs);
  GEOSContextHandle_t h = GEOS_init_r();
  std::vector<GEOSGeometry*> parts;
  for (const Ring& r : ribs) parts.push_back(GeosPolygon(h, {r}));
  GEOSGeometry* g = GEOSGeom_createCollection_r(h, GEOS_MULTIPOLYGON, parts.data(), static_cast<unsigned>(parts.size()));
  const double d = state.range(0) / 100.0;
  PairedTiming timing;
  int count = 0, geosCount = 0;
  auto kernel = [&] {
    // The list is created before the clock starts and freed after it stops, so just the offsets of
    // all the ribs are measured.
    GeoRegionListPtr out(NewGeoList().release());
    const PairedTiming::Times t = PairedTiming::Time([&] {
      for (const GeoRegionPtr& r : regions) OffsetRegion(r.get(), d, nullptr, out.get());
    });
    count = out->count;
    return t;
  };
  auto geos = [&] {
    GEOSGeometry* b = nullptr;
    const PairedTiming::Times t = PairedTiming::Time([&] { b = GEOSBuffer_r(h, g, d, 8); });
    geosCount = GEOSGetNumGeometries_r(h, b);
    GEOSGeom_destroy_r(h, b);
    return t;
  };
  for (auto _ : state) timing.Turn(kernel, geos);
  ReportPair(state, timing);
  state.counters["ribs"] = count;
  state.counters["geos_ribs"] = geosCount;
  GEOSGeom_destroy_r(h, g);
  GEOS_finish_r(h);
}

#ifdef VELKOR_HAVE_CLIPPER
constexpr double kClipperScale = 1e6;  // integer coordinates in nanometres

// Clipper tells holes by their orientation: the outline counter-clockwise, holes clockwise.
ClipperLib::Paths ClipperPaths(const std::vector<Ring>& rings) {
  ClipperLib::Paths paths;
  for (size_t i = 0; i < rings.size(); ++i) {
    ClipperLib::Path p;
    for (const GeoPoint& q : rings[i])
      p.push_back({static_cast<ClipperLib::cInt>(std::llround(q.x * kClipperScale)),
                   static_cast<ClipperLib::cInt>(std::llround(q.y * kClipperScale))});
    // Either input direction is accepted: the test wants true for ring 0 and false for the others.
    // The square holes of Perforated run counter-clockwise, for instance, and are reversed here.
    if (ClipperLib::Orientation(p) != (i == 0)) ClipperLib::ReversePath(p);
    paths.push_back(p);
  }
  return paths;
}

// Arc tolerance matching GEOS's 8 segments per quarter circle at 0.5 mm.
void ClipperKerf(benchmark::State& state) {
  Ring ring;
  if (!ReadAirfoil(state, kAirfoils[state.range(0)], ring)) return;
  ClipperLib::Paths src = ClipperPaths({ring});
  const double d = (state.range(1) ? 0.5 : -0.5) * kClipperScale;
  for (auto _ : state) {
    ClipperLib::ClipperOffset off(2.0, 0.5 * (1 - std::cos(M_PI / 16)) * kClipperScale);
    // A new offsetter is filled in every iteration, so loading the paths is part of the measured
    // time.
    off.AddPaths(src, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    off.Execute(out, d);
    benchmark::DoNotOptimize(out.size());
  }
}

void ClipperPasses(benchmark::State& state) {
  ClipperLib::Paths src = ClipperPaths(Perforated());
  int passes = 0;
  for (auto _ : state) {
    passes = 0;
    for (int k = 1;; ++k) {
      ClipperLib::ClipperOffset off(2.0, 2.0 * (1 - std::cos(M_PI / 16)) * kClipperScale);
      off.AddPaths(src, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
      ClipperLib::Paths out;
      // The distance uses the same scale as the coordinates: pass 3 offsets by -6 mm, which is -6
      // 000 000 units.
      off.Execute(out, -2.0 * k * kClipperScale);
      if (out.empty() || k > 100) break;
      ++passes;
    }
  }
  state.counters["passes"] = passes;
}
#endif

void KerfArgs(benchmark::internal::Benchmark* b) {
  // Gives six pairs; {0, 1} is the first airfoil grown by 0.5 mm and {0, 0} the same one shrunk by
  // 0.5 mm.
  for (int f = 0; f < 3; ++f)
    for (int out = 0; out < 2; ++out) b->Args({f, out});
}

}  // namespace

BENCHMARK(KernelKerf)->Apply(KerfArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(GeosKerf)->Apply(KerfArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(KernelPasses)->Unit(benchmark::kMillisecond);
BENCHMARK(GeosPasses)->Unit(benchmark::kMillisecond);
BENCHMARK(KernelSection)->Apply(SectionArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(GeosSection)->Apply(SectionArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(KernelRibs)->Arg(-50)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(GeosRibs)->Arg(-50)->Arg(50)->Unit(benchmark::kMillisecond);
// A fixed count sets the number of turns that PairedTiming gets, instead of leaving it to the
// library's running-time target.
BENCHMARK(SectionBesideGeos)->Apply(SectionArgs)->Iterations(31)->Unit(benchmark::kMicrosecond);
BENCHMARK(KerfBesideGeos)->Apply(KerfArgs)->Iterations(101)->Unit(benchmark::kMicrosecond);
BENCHMARK(RibsBesideGeos)->Arg(-50)->Arg(50)->Iterations(11)->Unit(benchmark::kMillisecond);
#ifdef VELKOR_HAVE_CLIPPER
BENCHMARK(ClipperKerf)->Apply(KerfArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClipperPasses)->Unit(benchmark::kMillisecond);
#endif
