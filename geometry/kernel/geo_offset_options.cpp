/*
 * Holds the settings of an offset, a corner style and distances keyed by address, and tests points
 * against them. Lookups scan the list in order and fall back on the caller's default;
 * IsAtOffsetDistance uses them to get the distance of the edge nearest to a point. The options own
 * the list and its items, while keys are only compared, never followed or freed.
 */
#include "geometry/kernel/geo_offset_options.h"

#include <cmath>

#include "geometry/kernel/geo_contour_measure.h"
#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_offset_convexity.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

OffsetOptions* NewOffsetOptions() {
  auto* o = static_cast<OffsetOptions*>(AllocBlock(sizeof(OffsetOptions)));
  if (o) *o = OffsetOptions{};
  return o;
}

void FreeOffsetDistanceList(GeoList* list) { FreeGeoList(list, FreeBlock); }

void FreeOffsetOptions(OffsetOptions* options) {
  if (!options) return;
  // The list goes first, as its pointer lives in the block freed next.
  FreeOffsetDistanceList(options->distances);
  FreeBlock(options);
}

// The caller must go on with the returned pointer, which is a new block when null was passed and
// null when that allocation failed.
OffsetOptions* SetOffsetCornerStyle(OffsetOptions* options, std::int32_t style) {
  if (!options) options = NewOffsetOptions();
  if (options) options->cornerStyle = style;
  return options;
}

OffsetDistance* AddOffsetDistance(const void* key, const GeoPoint* point, double distance, GeoList* list) {
  if (!list) return nullptr;
  auto* item = static_cast<OffsetDistance*>(AllocBlock(sizeof(OffsetDistance)));
  if (!item) return nullptr;
  *item = OffsetDistance{const_cast<void*>(key), {0, 0}, distance};
  // A point is stored only for an item without a key; otherwise it stays (0, 0).
  if (!key && point) item->point = *point;
  // The list owns the item only after a successful append.
  if (!ListAppend(list, item)) {
    FreeBlock(item);
    return nullptr;
  }
  return item;
}

OffsetDistance* AddOptionsDistance(OffsetOptions* options, const void* key, double distance) {
  if (!options) return nullptr;
  // Made on first use; if that fails, AddOffsetDistance meets a null list and returns null.
  if (!options->distances) options->distances = NewGeoList().release();
  return AddOffsetDistance(key, nullptr, distance, options->distances);
}

double LookupOffsetDistance(const GeoList* list, const void* key, double def, OffsetDistance** item) {
  if (item) *item = nullptr;
  for (void* d : GeoListRange(list)) {
    auto* it = static_cast<OffsetDistance*>(d);
    if (it->key != key) continue;
    if (item) *item = it;
    // The default picks the side and the item only the size: a stored 3 with a default of -2 gives
    // -3.
    if (std::fabs(def) > GeoAbsTol) return def < 0 ? -std::fabs(it->distance) : std::fabs(it->distance);
    return it->distance;
  }
  return def;
}

double OffsetDistanceFor(const OffsetOptions* options, const void* key, double def, OffsetDistance** item) {
  if (!options) {
    if (item) *item = nullptr;
    return def;
  }
  return LookupOffsetDistance(options->distances, key, def, item);
}

double EffectiveOffsetDistance(double def, const OffsetOptions* options) {
  double m = def;
  if (options)
    for (void* d : GeoListRange(options->distances)) {
      double v = static_cast<OffsetDistance*>(d)->distance;
      // Strictly greater, so the first of equal magnitudes wins, which shows only when def is
      // about 0. Distances 2 and -5 give -5 for def 0, but 5 for def 1.
      if (std::fabs(v) > std::fabs(m)) m = v;
    }
  if (def > GeoAbsTol) return std::fabs(m);
  if (def < -GeoAbsTol) return -std::fabs(m);
  return m;
}

bool IsAtOffsetDistance(const GeoContour* source, double d, const OffsetOptions* options, const GeoPoint& point,
                        std::span<const GeoEdgeStretch> stretches) {
  GeoContourPos pos{};
  GeoPoint foot{};
  const bool near = stretches.empty() ? NearestPointOnContour(source, point, true, &pos, &foot)
                                      : NearestPointOnStretches(source, stretches, point, true, &pos, &foot);
  if (!near) return true;
  // Stays zero without a tangent, and the expected point is then the foot itself.
  GeoPoint tangent{}, unit{0, 0};
  if (EdgeTangentAt(pos.edge, pos.pos, &tangent)) NormalizeVector(tangent, &unit);
  double r = OffsetDistanceFor(options, pos.edge, d);
  // Right of the travel for positive r: tangent (1, 0) and r = 2 put it 2 below the foot.
  GeoPoint expect{foot.x + r * unit.y, foot.y - r * unit.x};
  if (std::fabs(point.x - expect.x) <= GeoAbsTol && std::fabs(point.y - expect.y) <= GeoAbsTol) return true;
  GeoParam s = EdgeStartParam(pos.edge), e = EdgeEndParam(pos.edge);
  bool atEnd = std::fabs(pos.pos.t - s.t) <= GeoAbsTol || std::fabs(pos.pos.t - e.t) <= GeoAbsTol;
  // Only at an edge's end may the point lie in another direction from the foot, as on the arc
  // round a corner; there the distance alone decides.
  if (!atEnd) return false;
  // A distance: compared with the absolute tolerance like every coordinate,
  // widened by what bridging a joint too flat for a corner arc moves the
  // point (r * (1 - cos(a / 2)) for a turn a below the tangent angle).
  const double bridged = std::fabs(r) * kJointTangentAngle * kJointTangentAngle / 4;
  // For small a the bridging term is about r * a * a / 8, so the a * a / 4 used leaves twice that
  // room.
  return std::fabs(std::fabs(r) - PointDistance(point, foot)) <= GeoAbsTol + bridged;
}
