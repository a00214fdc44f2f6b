#pragma once
// Object snap over a view's visible-entity collection, run in slices from the
// view's timer, and the modes that need two entities or a memory of earlier
// calls: intersections, extended intersections, the extension of the entity
// being drawn and the direction for drawing parallel to a segment.
//
// What survives between calls (where the last slice stopped, the entity
// remembered by the extended intersection, the acquisitions of the extension
// and parallel modes) lives in a CollectionSnapState that each view owns. It
// names entities by id: the visible collection is refilled, and may be
// reordered, by every paint.

#include <cstdint>

#include "display/object_snap.h"
#include "display/snap_markers.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/rect_d.h"

class CQvxCurve;
class CQvxCurves;

namespace display {

// An entity the snap state remembers: one of the collection's, by id, or the
// copy of the entity being drawn (which has no id of its own).
struct SnapEntityRef {
  enum class Source : uint8_t { kNone, kCollection, kDrawn };
  Source source = Source::kNone;
  int32_t id = 0;

  static SnapEntityRef Entity(int32_t entityId) { return {Source::kCollection, entityId}; }
  static SnapEntityRef Drawn() { return {Source::kDrawn, 0}; }
  bool IsNone() const { return source == Source::kNone; }
  bool IsCollectionEntity() const { return source == Source::kCollection; }
  friend bool operator==(const SnapEntityRef&, const SnapEntityRef&) = default;
};

// An entity and one of its segments, for the parallel mode.
struct SnapSegmentRef {
  SnapEntityRef entity;
  int segment = -1;
  friend bool operator==(const SnapSegmentRef&, const SnapSegmentRef&) = default;
};

// The state one view keeps between its object snap calls.
class CollectionSnapState {
 public:
  explicit CollectionSnapState(const SnapClock& clock = SystemSnapClock()) : clock_(&clock) {}

  const SnapClock& Clock() const { return *clock_; }
  // Forgets everything (a new drawing in the view, the end of a command).
  void Reset();

  // Where the next slice starts: the last entity the previous one visited,
  // which it looks at again; none after the end of the collection.
  SnapEntityRef resumeAt;
  // The entity last examined by the extended intersection, with the cursor then.
  SnapEntityRef extendedEntity;
  GeoPoint extendedCursor{0, 0};
  // The extension mode: the entity being timed and the acquired one.
  SnapEntityRef extensionCandidate;
  SnapEntityRef extensionAcquired;
  uint32_t extensionStartTick = 0;  // 0: not timing
  // The parallel mode, the same by segment.
  SnapSegmentRef parallelCandidate;
  SnapSegmentRef parallelAcquired;
  uint32_t parallelStartTick = 0;

 private:
  const SnapClock* clock_;
};

// The settings of the "Options" section the collection snap reads.
struct CollectionSnapSettings {
  // "PercAumentoIngombroPerIntersezioniEstese": how far beyond the view
  // extended intersections are looked for, percent of its size.
  double extendedIntersectionPercent = 100;
};

// At most this many on-screen entities are examined per call, so that a large
// drawing never blocks the user interface.
inline constexpr int kSnapSliceSize = 500;
// Resting this long on an entity acquires it for the extension and parallel modes.
inline constexpr uint32_t kAcquireDwellMs = 500;

struct CollectionSnapRequest {
  SnapQuery query;
  CQvxCurve* drawn = nullptr;  // the entity the current command is drawing
  bool objectSnapOn = true;    // the view's object snap switch
  CRectD viewRect;             // the collection's view rectangle
  CollectionSnapSettings settings;
};

// One slice of object snap over the visible collection; the results go to the
// markers only. True when any mode found a point in this call. Purges the
// expired markers first.
bool CollectionObjectSnap(const CQvxCurves& visible, const CollectionSnapRequest& request, CSnapMarkerList& markers,
                          CollectionSnapState& state);

// The curve that continues an open entity beyond its start or end: a whole
// line or circle (or the whole ellipse of an elliptical arc). Null for closed
// entities and points.
struct EntityExtension {
  GeoCurvePtr curve;
  GuideShape shape = GuideShape::kStraight;
  GeoPoint centre{0, 0};  // of the arc segment a circle was made from
};
EntityExtension ExtensionAtStart(const CQvxCurve& entity);
EntityExtension ExtensionAtEnd(const CQvxCurve& entity);

}  // namespace display
