// Region booleans and chaining, each beside GEOS on the same input in the
// same run (and beside Clipper where it is built in). Regions: union, intersection and difference of two operands of
// 100, 1000 and 10 000 edges (random stars, stars with holes, a 13-lobe
// outline with holes). Chaining: 10 000 shuffled segments of 100 loops.
// Filter by size and operation, e.g. --benchmark_filter='Boolean/shape:0/edges:1000/'.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <utility>
#include <vector>

#include "geometry/kernel/geo_chain.h"
#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_region_boolean.h"
#include "geometry/kernel/geo_region_nest.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/tests/region_geos_support.h"
#include "geometry/kernel/tests/region_shapes.h"
#include "platform/testing/paired_timing.h"

#ifdef VELKOR_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace {

using Ring = RegionRing;

// Closes the ring by writing n + 1 coordinates, the last one being vertex 0 again through the
// modulo. The ring must not be empty, since n is the divisor. The returned ring owns the sequence.
GEOSGeometry* GeosRing(GEOSContextHandle_t h, const Ring& ring) {
  const unsigned n = static_cast<unsigned>(ring.size());
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, n + 1, 2);
  for (unsigned i = 0; i <= n; ++i) GEOSCoordSeq_setXY_r(h, seq, i, ring[i % n].x, ring[i % n].y);
  return GEOSGeom_createLinearRing_r(h, seq);
}

// Ring 0 is the shell and the others are holes, so at least one ring is required. The polygon
// takes over the shell and holes; the vector held just their pointers.
GEOSGeometry* GeosPolygon(GEOSContextHandle_t h, const RegionRings& rings) {
  std::vector<GEOSGeometry*> holes;
  for (size_t i = 1; i < rings.size(); ++i) holes.push_back(GeosRing(h, rings[i]));
  return GEOSGeom_createPolygon_r(h, GeosRing(h, rings[0]), holes.data(), static_cast<unsigned>(holes.size()));
}

// The values travel as integer benchmark arguments and are cast back, so they show up in run names
// as op:0, op:1 and op:2. Reordering them changes what an existing filter selects.
enum Op { kUnion, kIntersection, kDifference };

// The caller has to free the returned list. Operand order matters for the difference, which is a
// minus b here and in GeosOp.
GeoList* KernelOp(const GeoRegion* a, const GeoRegion* b, Op op) {
  return op == kUnion ? UniteTwoRegions(a, b, nullptr)
         : op == kIntersection ? IntersectTwoRegions(a, b, nullptr)
                               : SubtractTwoRegions(a, b, nullptr);
}

GEOSGeometry* GeosOp(GEOSContextHandle_t h, const GEOSGeometry* a, const GEOSGeometry* b, Op op) {
  return op == kUnion ? GEOSUnion_r(h, a, b) : op == kIntersection ? GEOSIntersection_r(h, a, b) : GEOSDifference_r(h, a, b);
}

// The regions and holes of a result, which is freed.
void CountAndFree(GeoList* out, double* regions, double* holes) {
  *regions = out ? out->count : -1;
  *holes = 0;
  // One contour of a region is its outline and the others are holes, so a region with 3 contours
  // adds 2.
  for (void* d : GeoListRange(out)) *holes += static_cast<GeoRegion*>(d)->contours->count - 1;
  FreeGeoList(out, FreeRegionData);
}

// A null result is reported as -1 regions, which also keeps the loop below from running.
void CountAndFree(GEOSContextHandle_t h, GEOSGeometry* out, double* regions, double* holes) {
  *regions = out ? GEOSGetNumGeometries_r(h, out) : -1;
  *holes = 0;
  // The part is borrowed from the result and is not destroyed by itself; destroying the whole
  // geometry releases it.
  for (int k = 0; k < *regions; ++k) *holes += GEOSGetNumInteriorRings_r(h, GEOSGetGeometryN_r(h, out, k));
  GEOSGeom_destroy_r(h, out);
}

void KernelBoolean(benchmark::State& state) {
  ScopedGeoTolerance keep;
  // Has to come before the regions are built, so that operands and operation work under the same
  // tolerances; the guard above it puts the earlier ones back.
  ApplyRegionShapeTolerances();
  const auto kind = static_cast<RegionShapeKind>(state.range(0));
  const int edges = static_cast<int>(state.range(1));
  GeoRegion* a = RegionFromRings(RegionShape(kind, edges, 0));
  GeoRegion* b = RegionFromRings(RegionShape(kind, edges, 1));
  const Op op = static_cast<Op>(state.range(2));
  double regions = 0, holes = 0;
  // Counting and freeing happen inside the timed loop, as they do in GeosBoolean, so both times
  // include them. BooleanBesideGeos measures the operation alone.
  for (auto _ : state) CountAndFree(KernelOp(a, b, op), &regions, &holes);
  state.counters["regions"] = regions;
  state.counters["holes"] = holes;
  FreeRegion(a);
  FreeRegion(b);
}

void GeosBoolean(benchmark::State& state) {
  GEOSContextHandle_t h = GEOS_init_r();
  const auto kind = static_cast<RegionShapeKind>(state.range(0));
  const int edges = static_cast<int>(state.range(1));
  // Kind, edge count and the operand index 0 or 1 are the same as in KernelBoolean, which gives
  // both libraries the same rings.
  GEOSGeometry* a = GeosPolygon(h, RegionShape(kind, edges, 0));
  GEOSGeometry* b = GeosPolygon(h, RegionShape(kind, edges, 1));
  const Op op = static_cast<Op>(state.range(2));
  double regions = 0, holes = 0;
  for (auto _ : state) CountAndFree(h, GeosOp(h, a, b, op), &regions, &holes);
  state.counters["regions"] = regions;
  state.counters["holes"] = holes;
  GEOSGeom_destroy_r(h, a);
  GEOSGeom_destroy_r(h, b);
  GEOS_finish_r(h);
}
// Each case beside its anchor: shape kind, edges of each operand, operation.
const bool kBooleanCasesRegistered = [] {
  // Registers 27 cases for each of two functions, 54 benchmarks. The name is the innermost loop,
  // so the kernel and GEOS lines of one case follow each other in the report.
  for (int kind : {0, 1, 2})
    for (int edges : {100, 1000, 10000})
      for (int op : {kUnion, kIntersection, kDifference})
        for (auto [name, fn] : {std::pair<const char*, void (*)(benchmark::State&)>{"KernelBoolean", KernelBoolean},
                                std::pair<const char*, void (*)(benchmark::State&)>{"GeosBoolean", GeosBoolean}})
          benchmark::RegisterBenchmark(name, fn)
              ->ArgNames({"shape", "edges", "op"})
              ->Args({kind, edges, op})
              ->Unit(benchmark::kMillisecond);
  // Returning a value lets the initialiser of a constant carry out the registration, ahead of the
  // benchmark run.
  return true;
}();

// The kernel and GEOS turn about on the same operands (see PairedTiming),
// for ratios that a loaded machine does not skew: "ratio" and "cpu_ratio"
// are the medians of kernel over GEOS. The counts are the kernel's, with
// GEOS's beside them; "valid" is GEOS's verdict on the kernel's result
// (flattened, once, untimed) and "area_diff" its area less GEOS's.
void BooleanBesideGeos(benchmark::State& state) {
  ScopedGeoTolerance keep;
  ApplyRegionShapeTolerances();
  const auto kind = static_cast<RegionShapeKind>(state.range(0));
  const int edges = static_cast<int>(state.range(1));
  const Op op = static_cast<Op>(state.range(2));
  // The rings are made once and handed to both libraries, so any difference in the results comes
  // from the operations and not from the input.
  const RegionRings ra = RegionShape(kind, edges, 0), rb = RegionShape(kind, edges, 1);
  GeoRegion* a = RegionFromRings(ra);
  GeoRegion* b = RegionFromRings(rb);
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* ga = GeosPolygon(h, ra);
  GEOSGeometry* gb = GeosPolygon(h, rb);
  using platform::testing::PairedTiming;
  PairedTiming timing;
  double regions = 0, holes = 0, geosRegions = 0, geosHoles = 0;
  auto kernel = [&] {
    GeoList* out = nullptr;
    // Only the operation is timed; counting and freeing follow after the clock has stopped, and
    // the GEOS side is split in the same way.
    const PairedTiming::Times t = PairedTiming::Time([&] { out = KernelOp(a, b, op); });
    CountAndFree(out, &regions, &holes);
    return t;
  };
  auto geos = [&] {
    GEOSGeometry* out = nullptr;
    const PairedTiming::Times t = PairedTiming::Time([&] { out = GeosOp(h, ga, gb, op); });
    CountAndFree(h, out, &geosRegions, &geosHoles);
    return t;
  };
  for (auto _ : state) timing.Turn(kernel, geos);
  {
    // This block repeats the operation once after the loop, so flattening and checking add nothing
    // to the times. It has its own GEOS context, and each geometry is destroyed through the
    // context that made it.
    GeosContext check;
    GeoList* out = KernelOp(a, b, op);
    GEOSGeometry* flat = check.MultiPolygon(out, 1e-6);
    GEOSGeometry* theirs = GeosOp(h, ga, gb, op);
    double theirArea = 0;
    if (theirs) GEOSArea_r(h, theirs, &theirArea);
    // -1 says that there was no flattened geometry to check; otherwise GEOS gives 1 for valid and
    // 0 for invalid.
    state.counters["valid"] = flat ? GEOSisValid_r(check.get(), flat) : -1;
    // Positive when the kernel covers more: areas of 10.5 and 10.25 give 0.25. A missing geometry
    // on either side gives -1, so read it together with "valid".
    state.counters["area_diff"] = flat && theirs ? check.Area(flat) - theirArea : -1;
    check.Destroy(flat);
    GEOSGeom_destroy_r(h, theirs);
    FreeGeoList(out, FreeRegionData);
  }
  const PairedTiming::Summary s = timing.Summarise();
  state.counters["kernel_ms"] = s.firstMs;
  state.counters["geos_ms"] = s.secondMs;
  state.counters["ratio"] = s.ratio;
  state.counters["cpu_ratio"] = s.cpuRatio;
  state.counters["regions"] = regions;
  state.counters["holes"] = holes;
  state.counters["geos_regions"] = geosRegions;
  state.counters["geos_holes"] = geosHoles;
  GEOSGeom_destroy_r(h, ga);
  GEOSGeom_destroy_r(h, gb);
  GEOS_finish_r(h);
  FreeRegion(a);
  FreeRegion(b);
}
const bool kBesideCasesRegistered = [] {
  // Larger operands get fewer turns to keep the run short: 101 at 100 edges, 21 at 1000 and 3 at
  // 10 000.
  for (int kind : {0, 1, 2})
    for (int edges : {100, 1000, 10000})
      for (int op : {kUnion, kIntersection, kDifference})
        benchmark::RegisterBenchmark("BooleanBesideGeos", BooleanBesideGeos)
            ->ArgNames({"shape", "edges", "op"})
            ->Args({kind, edges, op})
            ->Iterations(edges <= 100 ? 101 : edges <= 1000 ? 21 : 3)
            ->Unit(benchmark::kMillisecond);
  return true;
}();

#ifdef VELKOR_HAVE_CLIPPER
// Clipper's integer operands at nanometre steps, each operand's rings as they
// are: the even-odd rule tells the holes whatever their orientation.
ClipperLib::Paths ClipperRings(const RegionRings& rings) {
  constexpr double kScale = 1e6;
  ClipperLib::Paths paths;
  for (const Ring& ring : rings) {
    // Coordinates are rounded to the nearest step, so 0.25 becomes 250 000. The path is declared
    // inside the loop, so moving it out below leaves nothing behind for the next ring.
    ClipperLib::Path p;
    for (const GeoPoint& q : ring)
      p.push_back({static_cast<ClipperLib::cInt>(std::llround(q.x * kScale)),
                   static_cast<ClipperLib::cInt>(std::llround(q.y * kScale))});
    paths.push_back(std::move(p));
  }
  return paths;
}

// The outlines of a Clipper tree and the holes under them.
void CountTree(const ClipperLib::PolyNode& node, double* regions, double* holes) {
  // The root is just a container and is not counted. The recursion is needed because an outline
  // can lie inside a hole: a plate with one hole and an island in it gives 2 regions and 1 hole.
  for (const ClipperLib::PolyNode* child : node.Childs) {
    *(child->IsHole() ? holes : regions) += 1;
    CountTree(*child, regions, holes);
  }
}

// The kernel beside Clipper 6.4 on the same operands, turn about; Clipper
// hands back a tree of outlines and holes, as the kernel's regions hold them.
void BooleanBesideClipper(benchmark::State& state) {
  ScopedGeoTolerance keep;
  ApplyRegionShapeTolerances();
  const auto kind = static_cast<RegionShapeKind>(state.range(0));
  const int edges = static_cast<int>(state.range(1));
  const Op op = static_cast<Op>(state.range(2));
  const RegionRings ra = RegionShape(kind, edges, 0), rb = RegionShape(kind, edges, 1);
  GeoRegion* a = RegionFromRings(ra);
  GeoRegion* b = RegionFromRings(rb);
  // Conversion to integers happens once, ahead of the loop, and is therefore not in Clipper's
  // time.
  const ClipperLib::Paths ca = ClipperRings(ra), cb = ClipperRings(rb);
  const ClipperLib::ClipType type = op == kUnion          ? ClipperLib::ctUnion
                                    : op == kIntersection ? ClipperLib::ctIntersection
                                                          : ClipperLib::ctDifference;
  using platform::testing::PairedTiming;
  PairedTiming timing;
  double regions = 0, holes = 0, clipperRegions = 0, clipperHoles = 0;
  auto kernel = [&] {
    GeoList* out = nullptr;
    const PairedTiming::Times t = PairedTiming::Time([&] { out = KernelOp(a, b, op); });
    CountAndFree(out, &regions, &holes);
    return t;
  };
  auto clipper = [&] {
    // The tree is declared outside the measurement, so its release is not timed, just as the
    // kernel's list is freed after the clock stops. Loading the paths into Clipper is timed.
    ClipperLib::PolyTree tree;
    const PairedTiming::Times t = PairedTiming::Time([&] {
      ClipperLib::Clipper c;
      c.AddPaths(ca, ClipperLib::ptSubject, true);
      c.AddPaths(cb, ClipperLib::ptClip, true);
      c.Execute(type, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    });
    // CountTree adds to what it is given, so the totals have to be cleared on every turn.
    clipperRegions = clipperHoles = 0;
    CountTree(tree, &clipperRegions, &clipperHoles);
    return t;
  };
  for (auto _ : state) timing.Turn(kernel, clipper);
  const PairedTiming::Summary s = timing.Summarise();
  state.counters["kernel_ms"] = s.firstMs;
  state.counters["clipper_ms"] = s.secondMs;
  state.counters["ratio"] = s.ratio;
  state.counters["cpu_ratio"] = s.cpuRatio;
  state.counters["regions"] = regions;
  state.counters["holes"] = holes;
  state.counters["clipper_regions"] = clipperRegions;
  state.counters["clipper_holes"] = clipperHoles;
  FreeRegion(a);
  FreeRegion(b);
}
const bool kClipperCasesRegistered = [] {
  // The same 27 cases as against GEOS, with more turns: 301, 31 and 5 as the operands grow.
  for (int kind : {0, 1, 2})
    for (int edges : {100, 1000, 10000})
      for (int op : {kUnion, kIntersection, kDifference})
        benchmark::RegisterBenchmark("BooleanBesideClipper", BooleanBesideClipper)
            ->ArgNames({"shape", "edges", "op"})
            ->Args({kind, edges, op})
            ->Iterations(edges <= 100 ? 301 : edges <= 1000 ? 31 : 5)
            ->Unit(benchmark::kMillisecond);
  return true;
}();
#endif

// 100 loops of 100 segments on a 10 x 10 grid, shuffled, every other one reversed.
std::vector<std::pair<GeoPoint, GeoPoint>> ShuffledSegments() {
  std::vector<std::pair<GeoPoint, GeoPoint>> segs;
  for (int k = 0; k < 100; ++k) {
    // Integer division gives the row: k = 37 is centred on (70, 30). With radius 4 and spacing 10,
    // neighbouring loops stay 2 apart and share no end points.
    const double cx = 10.0 * (k % 10), cy = 10.0 * (k / 10);
    for (int i = 0; i < 100; ++i) {
      const double a0 = 2 * M_PI * i / 100, a1 = 2 * M_PI * (i + 1) / 100;
      // Neighbouring segments compute their common point from the same expression and match
      // exactly. The last one ends at 2·pi instead of 0, so it can miss the loop's start by a
      // rounding error.
      segs.push_back({{cx + 4 * std::cos(a0), cy + 4 * std::sin(a0)}, {cx + 4 * std::cos(a1), cy + 4 * std::sin(a1)}});
    }
  }
  // The fixed seed gives the same order on every call, so KernelChain and GeosLineMerge work on
  // identical input.
  unsigned long long s = 12345;
  for (size_t i = segs.size(); i > 1; --i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    // A Fisher-Yates shuffle from the back: slot i - 1 is filled from slots 0 to i - 1 and is then
    // final. The index uses the high bits, since the low bits of such a generator repeat after
    // short periods.
    std::swap(segs[i - 1], segs[(s >> 33) % i]);
    // One bit of the state decides whether the segment just placed is reversed, so direction does
    // not follow from position. Slot 0 is never reached and keeps its direction.
    if ((s >> 20) & 1) std::swap(segs[i - 1].first, segs[i - 1].second);
  }
  return segs;
}

void KernelChain(benchmark::State& state) {
  const auto segs = ShuffledSegments();
  double loops = 0;
  for (auto _ : state) {
    GeoListPtr curves = NewGeoList();
    // The lines are created inside the timed loop, and GeosLineMerge likewise builds its line
    // strings there, so both times include preparing the input.
    for (const auto& [p, q] : segs) ListAppend(curves.get(), NewLine(p, q).release());
    GeoList* contours = ChainCurves(nullptr, curves.get(), nullptr, false, 1e-7);
    loops = contours ? contours->count : -1;
    FreeGeoList(contours, FreeContourData);
    // release() gives up ownership, so the list is freed here together with its curves and not a
    // second time when the pointer leaves scope.
    FreeGeoList(curves.release(), FreeCurveData);
  }
  state.counters["loops"] = loops;
}
BENCHMARK(KernelChain)->Unit(benchmark::kMillisecond);

void GeosLineMerge(benchmark::State& state) {
  const auto segs = ShuffledSegments();
  GEOSContextHandle_t h = GEOS_init_r();
  double lines = 0;
  for (auto _ : state) {
    std::vector<GEOSGeometry*> parts;
    for (const auto& [p, q] : segs) {
      GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, 2, 2);
      GEOSCoordSeq_setXY_r(h, seq, 0, p.x, p.y);
      GEOSCoordSeq_setXY_r(h, seq, 1, q.x, q.y);
      parts.push_back(GEOSGeom_createLineString_r(h, seq));
    }
    GEOSGeometry* all =
        GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, parts.data(), static_cast<unsigned>(parts.size()));
    // The merge returns a new geometry and leaves its input alone, so both have to be destroyed.
    // The parts belong to the collection and go with it.
    GEOSGeometry* merged = GEOSLineMerge_r(h, all);
    lines = merged ? GEOSGetNumGeometries_r(h, merged) : -1;
    GEOSGeom_destroy_r(h, merged);
    GEOSGeom_destroy_r(h, all);
  }
  // Uses KernelChain's counter name so that the two can be compared; 100 means one line for each
  // loop, and -1 that the merge failed.
  state.counters["loops"] = lines;
  GEOS_finish_r(h);
}
BENCHMARK(GeosLineMerge)->Unit(benchmark::kMillisecond);

}  // namespace
