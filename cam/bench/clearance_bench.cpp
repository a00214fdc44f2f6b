// Area clearance of a 600 x 400 mm pocket with 20 islands at a 1 mm
// stepover: the whole strategy, and its nested offset rings beside Clipper's
// offsets of the same flattened input, turn about in one run.

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "cam/paths.h"
#include "cam/toolpath.h"
#include "drawing/cam_data.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "drawing/region_build.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/testing/paired_timing.h"

namespace {

using Ring = std::vector<CPoint2D>;
using platform::testing::PairedTiming;

// A 600 mm side becomes 600,000,000 units, which fits Clipper's integers, and rounding moves a
// vertex by at most half a nanometre.
constexpr double kClipperScale = 1e6;  // integer coordinates in nanometres

// The pocket and its islands: 20 octagons of 40 mm across on a 5 x 4 grid.
std::vector<Ring> PocketRings() {
  std::vector<Ring> rings{{{0, 0}, {600, 0}, {600, 400}, {0, 400}, {0, 0}}};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) {
      Ring r;
      for (int k = 0; k <= 8; ++k) {
        // The k % 8 gives the ninth vertex the same angle as the first, so the ring closes on
        // identical coordinates. The turn of pi / 8 lays flats across the axes: 40 mm is the span
        // over corners, about 36.96 mm over flats.
        const double a = 2 * std::numbers::pi * (k % 8) / 8 + std::numbers::pi / 8;
        r.emplace_back(70 + i * 115 + 20 * std::cos(a), 60 + j * 95 + 20 * std::sin(a));
      }
      rings.push_back(r);
    }
  return rings;
}

// The first ring becomes the region's outline and the others its holes. The reference returned
// points into c, so c must outlive it. The CAM data is created here because both benchmarks later
// dereference GetCamData(false) without a test.
CQvxCurve& MakePocket(CQvxCurves& c, const std::vector<Ring>& rings) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  for (const CPoint2D& p : rings[0]) e.AddVertex(p);
  e.SetKind(drawing::kKindPolyline);
  drawing::MakeRegionFromOutline(e, e.DetachCurve());
  for (size_t i = 1; i < rings.size(); ++i) {
    CQvxCurve loop(-1);
    for (const CPoint2D& p : rings[i]) loop.AddVertex(p);
    loop.SetKind(drawing::kKindPolyline);
    e.AddRegionLoop(loop, true, false, 0);
  }
  e.GetCamData(true);
  return e;
}

CToolpath ClearanceToolpath(int32_t entity) {
  CToolpath t;
  t.id = 1;
  t.kind = CToolpath::kAreaClearance;
  t.clearanceStrategy = 1;
  t.entityIds = {entity};
  t.tool.type = CCamTool::kSlotDrill;
  t.tool.D = 6, t.tool.stepover = 1, t.tool.stepdown = 1;
  t.finalDepth = 3;
  t.tolerance = 0.01;
  return t;
}

ClipperLib::Paths ClipperPaths(const std::vector<Ring>& rings) {
  ClipperLib::Paths paths;
  for (size_t i = 0; i < rings.size(); ++i) {
    ClipperLib::Path p;
    // Clipper closes a polygon path itself, so the repeated last point of the ring is left out.
    for (size_t k = 0; k + 1 < rings[i].size(); ++k)
      p.push_back({static_cast<ClipperLib::cInt>(std::llround(rings[i][k].x * kClipperScale)),
                   static_cast<ClipperLib::cInt>(std::llround(rings[i][k].y * kClipperScale))});
    // The outline is turned to Orientation true and the islands to false, so that one negative
    // delta shrinks the pocket and grows the islands.
    if (ClipperLib::Orientation(p) != (i == 0)) ClipperLib::ReversePath(p);
    paths.push_back(p);
  }
  return paths;
}

// Clipper's rings: the source offset inward by e + k s for k = 0, 1, ...
// until empty. Each ring from the source, as Clipper is best used: offsetting
// each result again multiplies its round-join vertices level by level.
size_t ClipperRings(const ClipperLib::Paths& source, double e, double s) {
  size_t count = 0;
  // The arc tolerance is in scaled units, 0.01 mm being 10,000. The first argument limits mitres
  // and has no effect on round joins.
  ClipperLib::ClipperOffset off(2.0, 0.01 * kClipperScale);
  off.AddPaths(source, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
  for (int level = 0; level < 1000; ++level) {
    ClipperLib::Paths out;
    // With e = 3 and s = 1 the deltas are -3,000,000, then -4,000,000 and so on. The source paths
    // stay loaded, so no level builds on the result of another.
    off.Execute(out, -(e + level * s) * kClipperScale);
    if (out.empty()) break;
    count += out.size();
  }
  return count;
}

void WholeClearance(benchmark::State& state) {
  // Both tolerance scopes are declared before the drawing, so they hold while the pocket is built
  // and end after it is destroyed.
  drawing::ScopedLinearTolerance linear(0.01);
  ScopedGeoTolerance kernel;
  CQvxCurves c;
  CQvxCurve& pocket = MakePocket(c, PocketRings());
  const CToolpath t = ClearanceToolpath(pocket.GetId());
  int paths = 0;
  for (auto _ : state) {
    cam::GeneratePaths(t, c, true);
    paths = pocket.GetCamData(false)->Paths(0).GetCount();
  }
  state.counters["paths"] = paths;
}

void RingsBesideClipper(benchmark::State& state) {
  drawing::ScopedLinearTolerance linear(0.01);
  ScopedGeoTolerance kernel;
  const std::vector<Ring> rings = PocketRings();
  CQvxCurves c;
  CQvxCurve& pocket = MakePocket(c, rings);
  const CToolpath t = ClearanceToolpath(pocket.GetId());
  const cam::PathValues v = cam::ComputePathValues(t, c);
  // Both sides start from the same rings and take the same clearOffset and stepover; the
  // conversion to integers is done once, ahead of the timing loop.
  const ClipperLib::Paths source = ClipperPaths(rings);
  PairedTiming timing;
  int ours = 0;
  size_t theirs = 0;
  auto kernelRings = [&] {
    CQvxCurves out(CQvxCurves::ChildTag{});
    ScopedGeoTolerance scoped;
    SetLinearTolerance(1e-7);
    SetToleranceScale(1000);
    // The output list and the tolerance calls stand outside the lambda handed to Time, which holds
    // the MakeNestedOffsets call alone.
    const PairedTiming::Times times =
        PairedTiming::Time([&] { cam::MakeNestedOffsets(pocket, v, *pocket.GetCamData(false), 0, out); });
    ours = out.GetCount();
    return times;
  };
  auto clipperRings = [&] {
    return PairedTiming::Time([&] { theirs = ClipperRings(source, v.clearOffset, v.stepover); });
  };
  // One iteration runs both sides, so the benchmark's own time covers the pair; the counters below
  // give the separate times, the kernel's first.
  for (auto _ : state) timing.Turn(kernelRings, clipperRings);
  const PairedTiming::Summary s = timing.Summarise();
  state.counters["ours_ms"] = s.firstMs;
  state.counters["clipper_ms"] = s.secondMs;
  state.counters["ratio"] = s.ratio;
  state.counters["ours_rings"] = ours;
  state.counters["clipper_rings"] = static_cast<double>(theirs);
}

}  // namespace

BENCHMARK(WholeClearance)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RingsBesideClipper)->Unit(benchmark::kMillisecond)->Iterations(5);
