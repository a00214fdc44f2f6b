/*
 * Keeps the list of temporary object-snap markers and finds the name and the drawn shape of a
 * marker type. AddOrUpdate matches a proposed point to a marker through Find, then adds, renews or
 * refuses it, stamping an expiry from the list's clock. PurgeExpired compares that expiry with the
 * same clock, so markers go only when it is called. Adding, moving beyond tolerance and removing
 * set changed_, which stays set until SetChanged clears it.
 */
#include "display/snap_markers.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "drawing/linear_tolerance.h"
#include "platform/string_table.h"

namespace display {

std::string SnapModeName(SnapMode type) {
  namespace id = platform::text_id;
  // A new mode needs a row here, or its name comes back empty.
  static constexpr struct {
    SnapMode mode;
    int text;
  } kNames[] = {
      {SnapMode::kEndPoint, id::kSnapEndPoint},
      {SnapMode::kMidPoint, id::kSnapMidPoint},
      {SnapMode::kCentre, id::kSnapCentre},
      {SnapMode::kQuadrant, id::kSnapQuadrant},
      {SnapMode::kIntersection, id::kSnapIntersection},
      {SnapMode::kPerpendicular, id::kSnapPerpendicular},
      {SnapMode::kTangent, id::kSnapTangent},
      {SnapMode::kNearest, id::kSnapNearest},
      {SnapMode::kExtendedIntersection, id::kSnapExtendedIntersection},
      {SnapMode::kExtendedSelfIntersection, id::kSnapExtendedSelfIntersection},
      {SnapMode::kNode, id::kSnapNode},
      {SnapMode::kInsertion, id::kSnapInsertion},
      {SnapMode::kVertex, id::kSnapVertex},
      {SnapMode::kExtension, id::kSnapExtension},
      {SnapMode::kParallel, id::kSnapParallel},
      {SnapMode::kDeferredPerpendicular, id::kSnapDeferredPerpendicular},
      {SnapMode::kDeferredTangent, id::kSnapDeferredTangent},
  };
  for (const auto& name : kNames)
    if (name.mode == type) return platform::LoadText(name.text);
  return {};
}

namespace {

class SystemClock final : public SnapClock {
 public:
  int64_t Seconds() const override { return static_cast<int64_t>(std::time(nullptr)); }
  uint32_t TickMilliseconds() const override {
    using namespace std::chrono;
    // The cut to 32 bits wraps after about 49.7 days, so compare ticks by unsigned difference, not
    // by order.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
};

// The types among which several entities' proposals are ranked by their
// distance to the cursor; for the others the latest proposal wins.
bool IsDistanceRanked(SnapMode type) {
  switch (type) {
    case SnapMode::kEndPoint:
    case SnapMode::kMidPoint:
    case SnapMode::kQuadrant:
    case SnapMode::kIntersection:
    case SnapMode::kTangent:
    case SnapMode::kNearest:
    case SnapMode::kNode:
    case SnapMode::kInsertion:
    case SnapMode::kVertex:
      return true;
    default:
      return false;
  }
}

}  // namespace

const SnapClock& SystemSnapClock() {
  static const SystemClock clock;
  return clock;
}

// Only the clock's address is kept, so the clock must outlive the list.
CSnapMarkerList::CSnapMarkerList(const SnapClock& clock, SnapMarkerSettings settings)
    : clock_(&clock), settings_(settings) {}

CSnapMarkerList::~CSnapMarkerList() = default;

// Expiries are stored as absolute seconds, so changed settings reach a marker only when it is next
// renewed.
int CSnapMarkerList::LifetimeOf(SnapMode type) const {
  switch (type) {
    case SnapMode::kCentre:
    case SnapMode::kExtendedIntersection:
    case SnapMode::kExtendedSelfIntersection:
      return settings_.extendedLifetime;
    default:
      return settings_.lifetime;
  }
}

int CSnapMarkerList::Find(SnapMode type, int32_t owner) const {
  for (size_t i = 0; i < markers_.size(); ++i) {
    const CSnapMarker& m = *markers_[i];
    // Without the multiple setting the owner is ignored, so a proposal from another entity takes
    // over the marker of that type.
    if (m.type == type && (!settings_.multiple || m.owner == owner)) return static_cast<int>(i);
  }
  return -1;
}

int CSnapMarkerList::AddOrUpdate(double cursorX, double cursorY, double x, double y, SnapMode type, int32_t owner,
                                 const SnapGuides& guides) {
  // A NaN makes the comparisons below false and could overwrite a good marker.
  if (!std::isfinite(x) || !std::isfinite(y)) return -1;
  const int64_t now = clock_->Seconds();
  const int found = Find(type, owner);
  if (found < 0) {
    const int lifetime = type == SnapMode::kParallel ? kParallelLifetimeSeconds : LifetimeOf(type);
    markers_.push_back(std::make_unique<CSnapMarker>(x, y, type, owner, guides, now + lifetime));
    changed_ = true;
    return GetCount() - 1;
  }
  CSnapMarker& m = *markers_[static_cast<size_t>(found)];
  // The marker's old position is measured against the present cursor. With the marker 3 units
  // away, a proposal at 5 is refused and the expiry is not renewed; at 3 or less it replaces the
  // marker.
  if (IsDistanceRanked(type) && std::hypot(m.x - cursorX, m.y - cursorY) < std::hypot(x - cursorX, y - cursorY))
    return -1;
  const double tolerance = drawing::CurrentLinearTolerance();
  // New guides or a new owner alone do not count as a change.
  if (std::fabs(m.x - x) > tolerance || std::fabs(m.y - y) > tolerance) changed_ = true;
  m.owner = owner;
  m.x = x;
  m.y = y;
  m.guides = guides;
  m.expiry = now + LifetimeOf(type);
  return found;
}

bool CSnapMarkerList::FindNearest(GeoPoint& point, double maxDistance, SnapMode& type, int32_t& owner) const {
  type = SnapMode::kNone;
  const CSnapMarker* best = nullptr;
  double bestDistance = maxDistance;
  for (const auto& m : markers_) {
    if (m->type == SnapMode::kParallel) continue;
    const double d = std::hypot(m->x - point.x, m->y - point.y);
    // The strict test leaves out a marker exactly at maxDistance, and of equally near ones the
    // earliest in the list wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = m.get();
    }
  }
  if (!best) return false;
  point = GeoPoint{best->x, best->y};
  type = best->type;
  owner = best->owner;
  return true;
}

void CSnapMarkerList::PurgeExpired() {
  const int64_t now = clock_->Seconds();
  // Runs backwards because RemoveAt shifts the later markers down. A marker made at second 100
  // with lifetime 2 goes once the clock reads 102.
  for (int i = GetCount() - 1; i >= 0; --i)
    if (now >= markers_[static_cast<size_t>(i)]->expiry) RemoveAt(i);
}

// The index must be in range; indices of later markers drop by one.
void CSnapMarkerList::RemoveAt(int index) {
  markers_.erase(markers_.begin() + index);
  changed_ = true;
}

void CSnapMarkerList::DeleteAll() {
  changed_ = true;
  markers_.clear();
}

int CSnapMarkerList::RemoveParallelMarker() {
  for (int i = 0; i < GetCount(); ++i) {
    const CSnapMarker& m = *markers_[static_cast<size_t>(i)];
    if (m.type == SnapMode::kParallel && m.owner == kDrawnEntityOwner) {
      RemoveAt(i);
      return i;
    }
  }
  return -1;
}

}  // namespace display

#include "drawing/qvx_curves.h"

std::vector<const CQvxCurve*> display::MarkerShapeOf(const CQvxCurves& shapes, SnapMode type) {
  std::vector<const CQvxCurve*> out;
  const LayerTable* layers = shapes.GetLayers();
  if (!layers) return out;
  // Layer names are decimal: kExtendedIntersection, 0x100, is looked up as "256".
  const int layer = layers->FindByName(std::to_string(ModeBit(type)));
  if (layer < 0) return out;
  for (int i = 0; i < shapes.GetCount(); ++i) {
    const CQvxCurve* e = shapes.GetAt(i);
    if (e && !e->IsErased() && e->GetLayer() == layer) out.push_back(e);
  }
  return out;
}
