#pragma once
// Object-snap modes and the temporary markers that object snap leaves for the
// view: one record per proposed point, renewed while it is proposed and
// purged a few seconds after it was last confirmed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/kernel/geo_types.h"

namespace display {

// The bits of the snap-mode mask; the same values are the marker types.
enum class SnapMode : uint32_t {
  kNone = 0,
  kEndPoint = 0x1,
  kMidPoint = 0x2,
  kCentre = 0x4,
  kQuadrant = 0x8,
  kIntersection = 0x10,
  kPerpendicular = 0x20,
  kTangent = 0x40,
  kNearest = 0x80,
  kExtendedIntersection = 0x100,
  kExtendedSelfIntersection = 0x200,
  kNode = 0x400,
  kInsertion = 0x800,
  kVertex = 0x1000,
  kExtension = 0x2000,
  kParallel = 0x4000,
  // Marker types only: perpendicular and tangent while there is no last point.
  kDeferredPerpendicular = 0x8000,
  kDeferredTangent = 0x10000,
};

using SnapModeMask = uint32_t;

constexpr SnapModeMask ModeBit(SnapMode mode) { return static_cast<SnapModeMask>(mode); }
constexpr bool HasMode(SnapModeMask mask, SnapMode mode) { return (mask & ModeBit(mode)) != 0; }
constexpr SnapModeMask operator|(SnapMode a, SnapMode b) { return ModeBit(a) | ModeBit(b); }
constexpr SnapModeMask operator|(SnapModeMask a, SnapMode b) { return a | ModeBit(b); }

// The string-table text of a marker type; empty for any other value.
std::string SnapModeName(SnapMode type);

// Time as object snap reads it: whole seconds for marker lifetimes and a
// millisecond tick for the acquisition dwell. Tests inject their own.
class SnapClock {
 public:
  virtual ~SnapClock() = default;
  virtual int64_t Seconds() const = 0;
  virtual uint32_t TickMilliseconds() const = 0;
};
// The calendar time and the steady clock of the process.
const SnapClock& SystemSnapClock();

// The marker settings of the "Options" section.
struct SnapMarkerSettings {
  int lifetime = 2;          // "SecondiDiVitaOSnapElements"
  int extendedLifetime = 4;  // "SecondiDiVitaOSnapElementsFar"
  bool multiple = true;      // "AbilitaMultiOSnap": markers matched by type and owner
};

// What a marker drawn as a guided point needs: the shape of each of the two
// guides and where they start; a parallel marker keeps its direction instead.
enum class GuideShape : int32_t { kStraight = 0, kArc = 1 };
struct SnapGuides {
  GuideShape firstShape = GuideShape::kStraight;
  GuideShape secondShape = GuideShape::kStraight;
  GeoPoint firstStart{0, 0}, secondStart{0, 0};
  GeoPoint firstCentre{0, 0}, secondCentre{0, 0};

  static SnapGuides Direction(double angle) {
    SnapGuides g;
    g.firstStart.x = angle;
    return g;
  }
  double DirectionAngle() const { return firstStart.x; }
};

// Owner of the markers that do not belong to one entity (extension, parallel).
inline constexpr int32_t kDrawnEntityOwner = 1;
// A parallel marker keeps the direction of its first acquisition this long.
inline constexpr int kParallelLifetimeSeconds = 3600;

struct CSnapMarker {
  CSnapMarker(double px, double py, SnapMode markerType, int32_t markerOwner, const SnapGuides& markerGuides,
              int64_t markerExpiry)
      : x(px), y(py), type(markerType), owner(markerOwner), expiry(markerExpiry), guides(markerGuides) {}
  double x, y;
  SnapMode type;
  int32_t owner;
  int64_t expiry;  // whole seconds; purged from this moment on
  SnapGuides guides;
};

class CSnapMarkerList {
 public:
  explicit CSnapMarkerList(const SnapClock& clock = SystemSnapClock(), SnapMarkerSettings settings = {});
  ~CSnapMarkerList();
  CSnapMarkerList(const CSnapMarkerList&) = delete;
  CSnapMarkerList& operator=(const CSnapMarkerList&) = delete;

  int GetCount() const { return static_cast<int>(markers_.size()); }
  const CSnapMarker& GetAt(int index) const { return *markers_[static_cast<size_t>(index)]; }
  const SnapMarkerSettings& Settings() const { return settings_; }
  void SetSettings(const SnapMarkerSettings& settings) { settings_ = settings; }

  // Index of the added or updated marker; -1 when nothing changed or the
  // point is not finite.
  int AddOrUpdate(double cursorX, double cursorY, double x, double y, SnapMode type, int32_t owner,
                  const SnapGuides& guides = {});
  int Find(SnapMode type, int32_t owner) const;
  // The nearest marker closer than maxDistance, parallel markers excluded;
  // point becomes its position. On failure type is kNone and point unchanged.
  bool FindNearest(GeoPoint& point, double maxDistance, SnapMode& type, int32_t& owner) const;
  void PurgeExpired();
  void RemoveAt(int index);
  void DeleteAll();
  // The index the parallel marker had, or -1 when there was none.
  int RemoveParallelMarker();

  bool IsChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

  // Lifetime in seconds of a type when it is made or renewed.
  int LifetimeOf(SnapMode type) const;

 private:
  const SnapClock* clock_;
  SnapMarkerSettings settings_;
  std::vector<std::unique_ptr<CSnapMarker>> markers_;
  bool changed_ = false;
};

}  // namespace display

class CQvxCurve;
class CQvxCurves;

namespace display {
// The entities of the marker-shape collection that draw a marker type: those
// on the layer named by the type's decimal value.
std::vector<const CQvxCurve*> MarkerShapeOf(const CQvxCurves& shapes, SnapMode type);
}  // namespace display
