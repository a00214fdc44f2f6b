// Selecting and picking the entities of a collection, and the entity hit
// test they rest on.

#include <algorithm>
#include <cmath>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"

using drawing::kKindPrintArea;

namespace {

// The distance reported when an entity has no curve to measure from.
constexpr double kNoDistance = 1e4;
// Grips stay visible on at most this many entities after a selection.
constexpr int kMostGripEntities = 10;

// Counts towards the limit that LimitGrips enforces, so both of its loops must judge an entity by
// this same test.
bool ShowsGrips(const CQvxCurve& e) { return e.IsGripSelected(); }

// Segment and foot may each be null and are written only on success; when NearestPoint fails they
// keep their old values and the distance comes back as 10000.
double DistanceToCurveOf(const CQvxCurve& e, double x, double y, int* segment, CPoint2D* foot) {
  int seg = 0;
  CPoint2D near;
  GeoParam parameter{};
  if (!e.NearestPoint(CPoint2D(x, y), seg, near, parameter)) return kNoDistance;
  if (segment) *segment = seg;
  if (foot) *foot = near;
  return std::hypot(near.x - x, near.y - y);
}

}  // namespace

// Takes the smallest distance over the entity's own curve and, for a region, its loops. Missing
// loops are skipped, and with no curve to measure the result stays at 10000.
double CQvxCurve::DistanceToPoint(double x, double y) const {
  double best = DistanceToCurveOf(*this, x, y, nullptr, nullptr);
  if (const CRegionData* region = GetRegionData())
    for (const auto& loop : region->loops)
      if (loop) best = std::min(best, DistanceToCurveOf(*loop, x, y, nullptr, nullptr));
  return best;
}

namespace {
// The distance to a construction line or a ray, measured on the line itself:
// the drawn stand-in reaches so far that a foot on it loses the precision a
// pick needs.
bool InfiniteLineFoot(const CQvxCurve& e, double x, double y, CPoint2D& foot, double& distance) {
  CPoint2D a, b;
  if (!e.GetEndPoint(0, a) || !e.GetEndPoint(1, b)) return false;
  const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
  // The length is a divisor below, so two coincident points are refused here. Writing the test as
  // a negated comparison turns away a NaN length as well.
  if (!(length > 0) || !std::isfinite(length)) return false;
  // Dividing by the length once makes t a true distance along the line from a. With a at (0, 0), b
  // at (10, 0) and the point (3, 4), t is 30 / 10 = 3, the foot is (3, 0) and the distance 4.
  double t = ((x - a.x) * dx + (y - a.y) * dy) / length;
  // A ray starts at a, so a point behind it is measured to a itself: for (-3, 4) in the example
  // below, t becomes 0 and the distance 5.
  if (e.GetKind() == drawing::kKindRay) t = std::max(0.0, t);
  foot = CPoint2D(a.x + t * dx / length, a.y + t * dy / length);
  distance = std::hypot(x - foot.x, y - foot.y);
  return true;
}
}  // namespace

// A distance equal to the aperture still hits. On a miss segment and foot are left as they were,
// so callers may read them only after true.
bool CQvxCurve::HitTest(double x, double y, double aperture, int* segment, CPoint2D* foot) const {
  if (IsInfiniteLine()) {
    CPoint2D near;
    double d = 0;
    if (!InfiniteLineFoot(*this, x, y, near, d) || d > aperture) return false;
    if (segment) *segment = 0;
    if (foot) *foot = near;
    return true;
  }
  int seg = 0;
  CPoint2D near;
  // The entity's own curve sets the mark, and a loop takes over only when strictly nearer, so on a
  // tie the earlier curve keeps the hit. The segment number counts within the curve that won.
  double best = DistanceToCurveOf(*this, x, y, &seg, &near);
  if (const CRegionData* region = GetRegionData()) {
    for (const auto& loop : region->loops) {
      int loopSeg = 0;
      CPoint2D loopNear;
      const double d = loop ? DistanceToCurveOf(*loop, x, y, &loopSeg, &loopNear) : kNoDistance;
      if (d < best) best = d, seg = loopSeg, near = loopNear;
    }
  }
  if (best > aperture) return false;
  if (segment) *segment = seg;
  if (foot) *foot = near;
  return true;
}

// The gate shared by picking and rectangle selection. An entity whose layer has no record cannot
// be picked.
bool CQvxCurves::IsPickable(const CQvxCurve& e) const {
  if (e.IsErased() || e.GetKind() == kKindPrintArea) return false;
  const Layer* layer = GetLayerRecord(e.GetLayer());
  return layer && layer->IsSelectable() && e.PassesKindFilter(static_cast<uint32_t>(kindFilter));
}

// Returns the first hit in list order, not the nearest one, and stops there.
CQvxCurve* CQvxCurves::FindEntityAt(double x, double y, double aperture, bool selectedOnly, int* segment,
                                    CPoint2D* foot) const {
  for (CQvxCurve* e : entities_) {
    if (!IsPickable(*e) || (selectedOnly && !e->IsSelected())) continue;
    if (e->HitTest(x, y, aperture, segment, foot)) return e;
  }
  return nullptr;
}

// Gives an entity only when the pick is unambiguous: no hit and two hits both return null. The
// entity with id 1 never counts, so it cannot make a pick ambiguous.
CQvxCurve* CQvxCurves::FindOnlyEntityAt(double x, double y, double aperture) {
  CQvxCurve* found = nullptr;
  for (CQvxCurve* e : entities_) {
    if (!IsPickable(*e) || !e->IsOnScreen() || e->GetId() == 1) continue;
    if (!e->HitTest(x, y, aperture)) continue;
    if (found) return nullptr;
    found = e;
  }
  LimitGrips(kMostGripEntities);
  return found;
}

// The optional lists run parallel to ids: the same index in each speaks of the same entity. They
// are emptied first, so results of an earlier call do not survive even when nothing is hit.
int CQvxCurves::CollectEntitiesAt(double x, double y, double aperture, std::vector<int32_t>& ids,
                                  std::vector<int>* segments, std::vector<CPoint2D>* feet, std::vector<int>* kinds,
                                  bool selectedOnly) const {
  ids.clear();
  if (segments) segments->clear();
  if (feet) feet->clear();
  if (kinds) kinds->clear();
  for (CQvxCurve* e : entities_) {
    if (!IsPickable(*e) || !e->IsOnScreen() || (selectedOnly && !e->IsSelected())) continue;
    int segment = 0;
    CPoint2D foot;
    if (!e->HitTest(x, y, aperture, &segment, &foot)) continue;
    ids.push_back(e->GetId());
    if (segments) segments->push_back(segment);
    if (feet) feet->push_back(CPoint2D(foot.x, foot.y, true));
    if (kinds) kinds->push_back(e->GetKind());
  }
  return static_cast<int>(ids.size());
}

// The return value is the collection's count, not the number of entities whose selection changed.
int CQvxCurves::SelectAll(bool select, int mode) {
  for (CQvxCurve* e : entities_) {
    if (e->IsErased() || e->GetKind() == kKindPrintArea) continue;
    if (select) {
      if (IsPickable(*e)) CQvxCurve::SelectEntity(*e, true, mode);
    } else {
      // Deselecting reaches entities that cannot be picked any more.
      CQvxCurve::SelectEntity(*e, false, mode);
    }
  }
  return GetCount();
}

void CQvxCurves::ToggleSelection() {
  for (CQvxCurve* e : entities_) {
    if (e->IsErased() || e->GetKind() == kKindPrintArea) continue;
    // What cannot be picked (a locked layer, the kind filter) is only ever deselected.
    CQvxCurve::SelectEntity(*e, !e->IsSelected() && IsPickable(*e), 1);
  }
  LimitGrips(kMostGripEntities);
}

// Deselecting does not look at the layer number: it reaches the entities of other layers too,
// except erased ones and print areas. Selecting adds to what is already selected.
void CQvxCurves::SelectLayer(int layer, bool select, int mode) {
  for (CQvxCurve* e : entities_) {
    if (e->IsErased() || e->GetKind() == kKindPrintArea) continue;
    if (!select)
      CQvxCurve::SelectEntity(*e, false, mode);
    else if (e->GetLayer() == layer)
      CQvxCurve::SelectEntity(*e, true, mode);
  }
}

// With window set, an entity must have its extents wholly inside the rectangle; otherwise touching
// the outline is enough. Entities that are not taken keep their selection, and toggle turns a
// taken one off if it was on.
void CQvxCurves::SelectInRectangle(const CRectD& rectangle, bool window, bool toggle, int mode) {
  std::unique_ptr<CQvxCurve> frame;
  for (CQvxCurve* e : entities_) {
    if (!IsPickable(*e)) continue;
    const CRectD box = e->GetExtents();
    bool taken = rectangle.ContainsRect(box.left, box.top, box.right, box.bottom);
    if (!taken && !window) {
      // The outline is built at the first entity that needs it and reused for the rest, so a
      // window selection never builds it. Its last vertex repeats the first corner to close it.
      if (!frame) {
        frame = CQvxCurve::ConstructTemp();
        frame->StartPolyline(CPoint2D(rectangle.left, rectangle.bottom));
        for (auto [x, y] : {std::pair{rectangle.right, rectangle.bottom}, {rectangle.right, rectangle.top},
                            {rectangle.left, rectangle.top}, {rectangle.left, rectangle.bottom}})
          frame->AddVertex(CPoint2D(x, y));
      }
      CPointArray hits;
      e->Intersect(*frame, hits, false);
      // Only crossings with the outline count here, so a circle drawn right round the rectangle
      // without meeting it is not taken.
      taken = hits.GetSize() > 0;
    }
    if (!taken) continue;
    if (toggle && e->IsSelected())
      CQvxCurve::SelectEntity(*e, false, mode);
    else
      CQvxCurve::SelectEntity(*e, true, mode);
  }
  LimitGrips(kMostGripEntities);
}

// Sends the selected entities through SelectEntity again with another mode; the set of selected
// entities is not widened.
int CQvxCurves::ReselectSelected(int mode) {
  for (CQvxCurve* e : entities_)
    if (e->IsSelected()) CQvxCurve::SelectEntity(*e, true, mode);
  return GetCount();
}

// The limit is all or nothing. With most at 10, ten entities showing grips are left alone, but an
// eleventh makes all eleven be selected again with mode 0, not just the surplus one.
void CQvxCurves::LimitGrips(int most) {
  int showing = 0;
  for (const CQvxCurve* e : entities_)
    if (ShowsGrips(*e)) ++showing;
  if (showing <= most) return;
  for (CQvxCurve* e : entities_)
    if (ShowsGrips(*e)) CQvxCurve::SelectEntity(*e, true, 0);
}

// Setting one flag and clearing the others in a single pass leaves at most one current area. An id
// that matches no print area clears them all.
int CQvxCurves::SetCurrentPrintArea(int32_t id) {
  for (CQvxCurve* e : entities_)
    if (CPrintAreaData* area = e->GetPrintAreaData()) area->active = e->GetId() == id ? 1 : 0;
  return GetCount();
}

// Prefers an area flagged active, then the first one in the list, and makes a new one only when
// there is neither, so the call can change the collection. Id 0 stands for none found.
int32_t CQvxCurves::GetCurrentPrintArea(CCadDrawing* drawing) {
  int32_t first = 0, current = 0;
  for (const CQvxCurve* e : entities_) {
    const CPrintAreaData* area = e->IsErased() ? nullptr : e->GetPrintAreaData();
    if (!area) continue;
    if (first == 0) first = e->GetId();
    if (area->active) current = e->GetId();
  }
  if (current != 0) return current;
  if (first != 0) return first;
  CQvxCurve& area = *GetAt(AddNew());
  area.MakePrintArea(this);
  if (drawing) drawing->ResetUndo();
  return area.GetId();
}

// Leaves exactly one area active whenever there is one. For areas 4, 7 and 9 with 7 and 9 active,
// 9 loses its flag and 7 stays current, yet the result is 4, the first area. Without print areas
// it returns 0.
int32_t CQvxCurves::UpdatePrintAreas() {
  // Rebuilding each outline from its page set-up belongs to the print-area
  // entity; here only which one is current is settled.
  int32_t first = 0;
  bool current = false;
  for (CQvxCurve* e : entities_) {
    CPrintAreaData* area = e->GetPrintAreaData();
    if (!area) continue;
    if (first == 0) first = e->GetId();
    if (area->active) {
      if (current) area->active = 0;
      current = true;
    }
  }
  if (!current && first != 0) SetCurrentPrintArea(first);
  return first;
}
