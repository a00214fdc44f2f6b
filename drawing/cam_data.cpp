/*
 * Stores, edits and serialises the machining data of one entity: display values, holding bridges
 * with one shared height, move values and three lists of path geometry. Bridges sit in a flat list
 * whose selection, attachment and used marks stay in memory, while position, width and loop index
 * are saved. A path list is created on first access; until then only its units are held, and every
 * units query or change goes to whichever of the two exists. Write and Read form a pair that must
 * keep the same field order, and Read also refuses paths with implausible arcs. Reading or copying
 * drops the cached bridged moves, because they point into the lists being replaced.
 */
#include "drawing/cam_data.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/path_segment.h"

#include "drawing/qvx_curves.h"
#include "drawing/record_version.h"

using namespace drawing;

namespace {
// Version text, position and width, loop index.
constexpr size_t kMinBridgeBytes = 9 + 24 + 4;
// No machine has a table this wide, in any unit: an arc of more than half a
// turn on a wider circle is no path that was made for one.
constexpr double kMostPathCircle = 1e7;

// Arcs a generated path can hold: a centre and a radius that doubles carry,
// and a circle no wider than any machine for arcs past half a turn (a bulge
// far beyond 1 puts a tiny chord on a huge circle).
bool ArcsArePlausible(const CQvxCurve& path) {
  if (path.GetKind() != kKindPolyline) return true;
  std::vector<CPathSegment> segments;
  path.GetSegments(segments, true);
  constexpr double kHalfTurn = 3.14159265358979323846;
  for (const CPathSegment& s : segments) {
    if (!s.arc) continue;
    // This must come before the width test: a comparison with NaN is false, so a NaN radius would
    // otherwise pass as plausible.
    if (!std::isfinite(s.radius) || !std::isfinite(s.cx) || !std::isfinite(s.cy) || !std::isfinite(s.sweep))
      return false;
    // Both conditions are needed. A radius of 6e6 gives a circle 1.2e7 wide, which is refused with
    // a sweep of 4 radians but accepted with a sweep of 1, since a shallow arc on a huge circle
    // can still be short.
    if (std::fabs(s.sweep) > kHalfTurn && 2 * s.radius > kMostPathCircle) return false;
  }
  return true;
}
}  // namespace

void CBridge::Write(platform::ByteWriter& out, bool clipboard) const {
  out.WriteString(kRecordVersion100);
  out.WriteF64(position.x);
  out.WriteF64(position.y);
  out.WriteF64(width);
  out.WriteI32(loopIndex);
  // Nothing in the record tells which form was written, so Read has to be called with the same
  // clipboard value or everything after it is read out of step.
  if (clipboard) {
    out.WriteF64(carriedHeight);
    out.WriteI32(ownerId);
  }
}

bool CBridge::Read(platform::ByteReader& in, std::string_view sourcePath, bool clipboard) {
  std::string version;
  if (!ReadRecordVersion(in, kRecordVersion100, sourcePath, version) || !in.ReadF64(position.x) ||
      !in.ReadF64(position.y) || !in.ReadF64(width) || !in.ReadI32(loopIndex))
    return false;
  return !clipboard || (in.ReadF64(carriedHeight) && in.ReadI32(ownerId));
}

CBridge& CBridgeList::AddNew() { return items.emplace_back(); }

// The height belongs to the whole list, so adding a bridge with another height changes it for the
// bridges already there. Returns the new bridge's index.
int CBridgeList::AddBridge(const CPoint2D& position, double width, double bridgeHeight, int32_t loopIndex) {
  CBridge& b = AddNew();
  b.position = position;
  b.width = width;
  b.loopIndex = loopIndex;
  value = bridgeHeight;
  return GetCount() - 1;
}

// Takes the list's height from the copy, so carriedHeight must have been filled in first, as
// AddCopies and a clipboard read do; its default of 0 would become the height of all bridges.
int CBridgeList::AddCopy(const CBridge& bridge) {
  items.push_back(bridge);
  value = bridge.carriedHeight;
  return GetCount() - 1;
}

void CBridgeList::AddCopies(const CBridgeList& other, int32_t ownerId) {
  const std::vector<CBridge> copies = other.items;  // other may be this list
  for (CBridge b : copies) {
    b.ownerId = ownerId;
    b.carriedHeight = other.value;
    AddCopy(b);
  }
}

// With keep the present bridges stay and the others are appended, but the height is still
// replaced. Copying a list onto itself has to stop early, since clearing would lose the source and
// inserting a vector's own range into itself is not allowed.
void CBridgeList::CopyFrom(const CBridgeList& other, bool keep) {
  if (this == &other) return;
  if (!keep) items.clear();
  value = other.value;
  items.insert(items.end(), other.items.begin(), other.items.end());
}

void CBridgeList::RemoveAt(int index) {
  if (index >= 0 && index < GetCount()) items.erase(items.begin() + index);
}

void CBridgeList::SelectAll(bool select) {
  for (CBridge& b : items) b.selected = select ? 1 : 0;
}

int CBridgeList::CountSelected() const {
  int n = 0;
  for (const CBridge& b : items) n += b.selected ? 1 : 0;
  return n;
}

void CBridgeList::SelectInRect(const CRectD& r) {
  // The corners may come in either order, as from a rectangle dragged right to left. Bridges on
  // the border count as inside, and those already selected elsewhere stay selected.
  const double l = std::min(r.left, r.right), rt = std::max(r.left, r.right);
  const double bt = std::min(r.bottom, r.top), tp = std::max(r.bottom, r.top);
  for (CBridge& b : items)
    if (b.position.x >= l && b.position.x <= rt && b.position.y >= bt && b.position.y <= tp) b.selected = 1;
}

int CBridgeList::PickNearest(const CPoint2D& point, double maxDistance, bool select, bool toggle) {
  int best = -1;
  double bestDistance = 0;
  for (int i = 0; i < GetCount(); ++i) {
    const double d = std::hypot(items[i].position.x - point.x, items[i].position.y - point.y);
    // The strict comparison lets the earlier bridge win when two are equally far away.
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  // A maxDistance of 0 or less means no limit.
  if (best < 0 || (maxDistance > 0 && bestDistance > maxDistance)) return -1;
  if (toggle) {
    items[best].selected = items[best].selected ? 0 : 1;
  } else if (select) {
    items[best].selected = 1;
  }
  return best;
}

// Only the position is mapped; the width stays as it is even if the map scales. The foot data
// still describes the old place, so clearing attached keeps NextOnPath from using it.
void CBridgeList::MapPositions(const std::function<CPoint2D(const CPoint2D&)>& map) {
  for (CBridge& b : items) {
    b.position = map(b.position);
    b.attached = 0;
  }
}

void CBridgeList::Offset(double dx, double dy) {
  MapPositions([&](const CPoint2D& p) { return CPoint2D(p.x + dx, p.y + dy); });
}

void CBridgeList::ClearAttached() {
  for (CBridge& b : items) b.attached = 0;
}

void CBridgeList::ClearUsed() {
  for (CBridge& b : items) b.used = 0;
}

// Repeated calls walk a contour from its start: feet at 30, 5 and 12 come back as 5, 12, 30, then
// null. ClearUsed starts the walk again. The pointer leads into the vector, so adding or removing
// bridges can invalidate it.
CBridge* CBridgeList::NextOnPath(int32_t contourId) {
  CBridge* next = nullptr;
  for (CBridge& b : items)
    if (b.attached && !b.used && b.contourId == contourId && (!next || b.footDistance < next->footDistance)) next = &b;
  if (next) next->used = 1;
  return next;
}

void CBridgeList::Write(platform::ByteWriter& out, bool clipboard) const {
  out.WriteString(kRecordVersion100);
  out.WriteI32(GetCount());
  for (const CBridge& b : items) b.Write(out, clipboard);
  out.WriteF64(value);
}

bool CBridgeList::Read(platform::ByteReader& in, std::string_view sourcePath, bool clipboard) {
  std::string version;
  int32_t count = 0;
  if (!ReadRecordVersion(in, kRecordVersion100, sourcePath, version)) return false;
  // The old bridges go only once the version is accepted. A failure further on leaves the bridges
  // read so far and the old height, so the list is not to be used after false.
  items.clear();
  if (!in.ReadI32(count) || !in.CheckCount(count, kMinBridgeBytes)) return false;
  for (int32_t i = 0; i < count; ++i) {
    CBridge b;
    if (!b.Read(in, sourcePath, clipboard)) return false;
    items.push_back(b);
  }
  return in.ReadF64(value);
}

CQvxCurveCamData::CQvxCurveCamData() = default;

void CQvxCurveCamData::GiveUnits(CQvxCurves& to, const PathUnits& units) {
  to.unitName = units.name;
  to.unitAbbreviation = units.abbreviation;
  to.unitFactor = units.factor;
  to.unitScale = units.scale;
}

// The index must be 0 to 2 and is not checked. Once the list exists its own units count and the
// pending ones are no longer consulted.
CQvxCurves& CQvxCurveCamData::Paths(int list) {
  std::unique_ptr<CQvxCurves>& p = paths_[list];
  if (!p) {
    p = std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{});
    GiveUnits(*p, pendingUnits_[list]);
  }
  return *p;
}

CQvxCurveCamData::PathUnits CQvxCurveCamData::UnitsOf(int list) const {
  const CQvxCurves* p = paths_[list].get();
  return p ? PathUnits{p->unitName, p->unitAbbreviation, p->unitFactor, p->unitScale} : pendingUnits_[list];
}

void CQvxCurveCamData::SetUnitsOf(int list, const PathUnits& units) {
  if (CQvxCurves* p = paths_[list].get())
    GiveUnits(*p, units);
  else
    pendingUnits_[list] = units;
}

void CQvxCurveCamData::SetPathUnits(const CQvxCurves& from) {
  for (int i = 0; i < 3; ++i) SetUnitsOf(i, {from.unitName, from.unitAbbreviation, from.unitFactor, from.unitScale});
}

bool CQvxCurveCamData::PathsInInches(int list) const {
  if (const CQvxCurves* p = paths_[list].get()) return p->IsInch();
  // An empty probe carries the pending factor, so the answer comes from the same IsInch test
  // without creating the list.
  CQvxCurves probe{CQvxCurves::ChildTag{}};
  probe.unitFactor = pendingUnits_[list].factor;
  return probe.IsInch();
}

// Defined here because the header only declares CQvxCurves, and destroying the unique_ptr members
// needs the complete type.
CQvxCurveCamData::~CQvxCurveCamData() = default;

void CQvxCurveCamData::CopyFrom(const CQvxCurveCamData& o) {
  savedLayer = o.savedLayer;
  savedLinetype = o.savedLinetype;
  savedLineweight = o.savedLineweight;
  savedColour = o.savedColour;
  savedLinetypeScale = o.savedLinetypeScale;
  savedFillColour = o.savedFillColour;
  savedFillFlag = o.savedFillFlag;
  savedTransparency = o.savedTransparency;
  savedHatchStyle = o.savedHatchStyle;
  savedDisplay[0] = o.savedDisplay[0];
  savedDisplay[1] = o.savedDisplay[1];
  arcFitted = o.arcFitted;
  arcFitTolerance = o.arcFitTolerance;
  bridges = o.bridges;
  moveStartHeight = o.moveStartHeight;
  moveEndHeight = o.moveEndHeight;
  fast = o.fast;
  home = o.home;
  moveInfoValid = o.moveInfoValid;
  for (int i = 0; i < 3; ++i) {
    // Lists already made are emptied but kept, and lists not made stay unmade; SetUnitsOf serves
    // both cases.
    if (paths_[i]) paths_[i]->RemoveAll();
    SetUnitsOf(i, o.UnitsOf(i));
  }
  ClearBridgedMoves();
}

void CQvxCurveCamData::DropGeneratedCaches() {
  // The path lists are stored with the entity; what is derived from them goes.
  ClearBridgedMoves();
}

// Transparency goes out before the fill flag, the reverse of their declaration. Both are single
// bytes, so swapping them here without Read would go unnoticed and exchange the values.
void CQvxCurveCamData::Write(platform::ByteWriter& out, bool snapshot) const {
  out.WriteU8(1);
  out.WriteString(kRecordVersion100);
  out.WriteI16(savedLayer);
  out.WriteI16(savedLinetype);
  out.WriteI16(savedLineweight);
  out.WriteI16(savedColour);
  out.WriteF32(savedLinetypeScale);
  out.WriteI16(savedFillColour);
  out.WriteU8(savedTransparency);
  out.WriteU8(savedFillFlag);
  out.WriteI16(savedHatchStyle);
  out.WriteF64(savedDisplay[0]);
  out.WriteF64(savedDisplay[1]);
  out.WriteI32(arcFitted);
  out.WriteF64(arcFitTolerance);
  // Exactly three lists are written with no mark for a missing one, because Read expects three in
  // a row.
  for (int i = 0; i < 3; ++i) {
    if (paths_[i]) {
      paths_[i]->Write(out, false, snapshot);
      continue;
    }
    // A list never made is written as the empty list it stands for.
    CQvxCurves empty{CQvxCurves::ChildTag{}};
    GiveUnits(empty, pendingUnits_[i]);
    empty.Write(out, false, snapshot);
  }
  bridges.Write(out);
  out.WriteF64(moveStartHeight);
  out.WriteF64(moveEndHeight);
  out.WriteU8(fast);
  out.WriteU8(home);
  out.WriteU8(moveInfoValid);
}

bool CQvxCurveCamData::Read(platform::ByteReader& in, bool snapshot, std::string_view sourcePath) {
  std::string version;
  // Done before anything can fail, as the cached moves hold pointers to curves that the reading
  // below replaces.
  ClearBridgedMoves();
  if (!ReadRecordVersion(in, kRecordVersion100, sourcePath, version)) return false;
  if (!in.ReadI16(savedLayer) || !in.ReadI16(savedLinetype) || !in.ReadI16(savedLineweight) ||
      !in.ReadI16(savedColour) || !in.ReadF32(savedLinetypeScale) || !in.ReadI16(savedFillColour) ||
      !in.ReadU8(savedTransparency) || !in.ReadU8(savedFillFlag) || !in.ReadI16(savedHatchStyle) ||
      !in.ReadF64(savedDisplay[0]) || !in.ReadF64(savedDisplay[1]) || !in.ReadI32(arcFitted) ||
      !in.ReadF64(arcFitTolerance))
    return false;
  CQvxCurves::ReadOptions options;
  options.snapshot = snapshot;
  options.sourcePath = std::string(sourcePath);
  for (int i = 0; i < 3; ++i) {
    // Paths creates the list if needed, so after a successful read all three exist, even the empty
    // ones.
    if (!Paths(i).Read(in, options)) return false;
    // A damaged arc would reach the machine and the stock milling as a
    // circle past any table, or as no number at all.
    const CQvxCurves& paths = Paths(i);
    for (int k = 0; k < paths.GetCount(); ++k)
      if (!ArcsArePlausible(*paths.GetAt(k))) {
        in.Fail();
        return false;
      }
  }
  // The && chain reads strictly left to right, matching the order in Write. Nothing is rolled back
  // on failure: fields read before it keep their new values.
  return bridges.Read(in, sourcePath) && in.ReadF64(moveStartHeight) && in.ReadF64(moveEndHeight) &&
         in.ReadU8(fast) && in.ReadU8(home) && in.ReadU8(moveInfoValid);
}
