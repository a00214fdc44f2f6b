/*
 * Keeps a sorted set of selected vertices and moves listed vertices of one entity. The two
 * collecting functions share CollectPoints, which tests each characteristic point against an area
 * and adds or toggles its key in a SelectedVertexArray. Find is the binary search that supplies
 * both the match and the insertion place, so Add can keep the order. StretchVertices picks a way
 * of moving by entity kind and ends by dropping caches and marking the entity changed, whichever
 * case ran.
 */
#include "display/vertex_stretch.h"

#include <algorithm>
#include <cmath>

#include "display/entity_grips.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curve.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_types.h"
#include "geometry/point_array.h"
#include "geometry/rect_d.h"

namespace display {
namespace {

using namespace drawing;

// Keys are compared as their difference in doubles; integer keys are equal
// only when they are the same.
constexpr double kKeyTolerance = 1e-7;

// Gives the sign of key minus record, with the vertex index deciding only when the entity ids
// match: key (5,2) against record (5,7) gives 0, then -5, so -1. Subtracting as doubles also
// avoids integer overflow for ids far apart.
int Compare(int32_t id, int32_t vertex, const SelectedVertexRecord& r) {
  double d = static_cast<double>(id) - r.entityId;
  if (std::fabs(d) < kKeyTolerance) d = static_cast<double>(vertex) - r.vertexIndex;
  if (std::fabs(d) < kKeyTolerance) return 0;
  return d > 0 ? 1 : -1;
}

template <typename Inside>
void CollectPoints(const CQvxCurve& entity, bool toggle, SelectedVertexArray& set, Inside inside) {
  CPointArray points;
  if (!GetCharacteristicPoints(entity, points, true)) return;
  for (int i = 0; i < points.GetSize(); ++i) {
    if (!inside(points[i])) continue;
    bool found = false;
    // The key is the point's position in the characteristic point list, so it stays meaningful
    // only while the entity yields its points in the same order. Without toggle, a point already
    // present keeps its recorded position.
    const int at = set.Find(entity.GetId(), i, found);
    if (found && toggle)
      set.RemoveAt(at);
    else if (!found)
      set.Add(entity.GetId(), i, points[i]);
  }
}

}  // namespace

int SelectedVertexArray::Find(int32_t entityId, int32_t vertexIndex, bool& found) const {
  found = false;
  // For an empty array hi is -1, the loop is skipped and 0 is returned as the insertion place.
  int lo = 0, hi = GetCount() - 1, mid = hi / 2, last = 0, lastDifference = -1;
  while (hi >= lo) {
    const int c = Compare(entityId, vertexIndex, *records_[static_cast<size_t>(mid)]);
    if (c == 0) {
      found = true;
      return mid;
    }
    if (c > 0)
      lo = mid + 1;
    else
      hi = mid - 1;
    last = mid;
    lastDifference = c;
    mid = (lo + hi) / 2;
  }
  if (records_.empty()) return 0;
  // The last record probed is next to the insertion place: after it when the key was greater, at
  // it otherwise. With keys 10, 20, 30 and 25 sought, the probes are 20 (greater) and 30
  // (smaller), so the result is 2.
  return lastDifference > 0 ? last + 1 : last;
}

int SelectedVertexArray::Add(int32_t entityId, int32_t vertexIndex, const CPoint2D& position) {
  bool found = false;
  const int at = Find(entityId, vertexIndex, found);
  if (found) return -1;
  auto record = std::make_unique<SelectedVertexRecord>();
  record->entityId = entityId;
  record->vertexIndex = vertexIndex;
  record->position = position;
  records_.insert(records_.begin() + at, std::move(record));
  return at;
}

void SelectedVertexArray::RemoveAt(int index) {
  if (index >= 0 && index < GetCount()) records_.erase(records_.begin() + index);
}

void SelectedVertexArray::RemoveEntity(int32_t entityId) {
  std::erase_if(records_, [entityId](const auto& r) { return r->entityId == entityId; });
}

void SelectCharacteristicPointsInRect(const CQvxCurve& entity, const CRectD& rect, bool toggle,
                                      SelectedVertexArray& set) {
  CollectPoints(entity, toggle, set, [&rect](const CPoint2D& p) { return rect.ContainsPoint(p.x, p.y); });
}

void CollectGripsInside(const CQvxCurve& entity, const CQvxCurve& outline, bool toggle, SelectedVertexArray& set) {
  CollectPoints(entity, toggle, set, [&outline](const CPoint2D& p) { return outline.ContainsPoint(p.x, p.y); });
}

bool MoveCurveVertex(GeoCurve* curve, double dx, double dy, int index) {
  GeoPolyline* polyline = curve ? CurvePolyline(curve) : nullptr;
  // An index outside the vertex array, or a curve that is no polyline, is refused with nothing
  // moved.
  if (!polyline || index < 0 || index >= polyline->first.count) return false;
  GeoVertex& v = polyline->first.verts[index];
  v.x += dx;
  v.y += dy;
  return true;
}

void StretchCurveVertices(CQvxCurve& entity, GeoCurve* curve, double dx, double dy, const std::vector<int>& vertices) {
  if (!curve || !CurvePolyline(curve)) return;
  // Each entry in the list is one move, so an index listed twice shifts by twice the distance. The
  // bounds are refreshed once, after the last move.
  for (int index : vertices) MoveCurveVertex(curve, dx, dy, index);
  entity.UpdateBounds(curve);
}

bool StretchRegionVertices(CQvxCurve& entity, double dx, double dy, const std::vector<int>& vertices) {
  CRegionData* region = entity.GetRegionData();
  if (!region) return false;
  for (int index : vertices) {
    int loop = -1, base = 0;
    const GeoCurve* located = nullptr;
    // Region indices run through the outline and its loops. LocateRegionVertex names the holder (a
    // negative loop means the entity's own outline) and the base to subtract: with base 5, index 7
    // is local vertex 2. Indices that can't be located are skipped.
    if (!entity.LocateRegionVertex(index, loop, located, base) || !located) continue;
    CQvxCurve& holder = loop >= 0 ? *region->loops[static_cast<size_t>(loop)] : entity;
    GeoCurve* curve = holder.GetCurve();
    const int local = index - base;
    MoveCurveVertex(curve, dx, dy, local);
    // The closing vertex and the first are one.
    if (local == holder.GetSegmentCount()) MoveCurveVertex(curve, dx, dy, 0);
  }
  entity.UpdateBounds(entity.GetCurve());
  for (auto& loop : region->loops)
    if (loop) loop->UpdateBounds(loop->GetCurve());
  region->seedFlag = 0;
  // The vertices have already moved when this is false; undoing that is left to the caller.
  return entity.IsValidRegion();
}

void StretchVertices(CQvxCurve& entity, double dx, double dy, const std::vector<int>& vertices) {
  switch (entity.GetKind()) {
    case kKindLine: {
      CPoint2D s, t;
      if (!entity.GetEndPointRaw(0, s.x, s.y) || !entity.GetEndPointRaw(1, t.x, t.y)) break;
      for (int index : vertices) {
        // Index 0 is the start; any other index moves the far end.
        CPoint2D& end = index == 0 ? s : t;
        end.x += dx, end.y += dy;
      }
      // The line lies on its curve only: no payload to keep.
      CQvxCurve line(-1);
      // If the moved ends no longer make a line, the entity keeps its old curve.
      if (line.MakeSegment(s, t, kKindLine) && line.GetKind() == kKindLine) entity.SetCurve(line.DetachCurve());
      break;
    }
    case kKindRegion: {
      // The move works in place, so a full copy is taken first to restore from.
      const std::unique_ptr<CQvxCurve> before = CQvxCurve::ConstructTemp();
      before->CopyFrom(entity);
      if (!StretchRegionVertices(entity, dx, dy, vertices)) entity.CopyFrom(*before);
      break;
    }
    case kKindRichText:
    case kKindRaster:
    case kKindBlockRef:
    case kKindXref:
      // Their centre or insertion point moves, and the outline with it.
      TranslateEntity(entity, dx, dy);
      break;
    case kKindSpline:
    case kKindPrintArea:
    case 23:
      break;
    default:
      StretchCurveVertices(entity, entity.GetCurve(), dx, dy, vertices);
      break;
  }
  entity.InvalidateCaches();
  entity.SetChanged(true);
}

}  // namespace display
