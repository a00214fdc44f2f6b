/*
 * Finds snap points over the visible entities one slice at a time and hands them to the marker
 * list. A slice resumes at the entity the state names, runs the single-entity modes, then the pair
 * modes, on each on-screen entity, and afterwards the modes of the entity being drawn. The pair
 * modes gather their points in a Candidate, which keeps the best one with its guides, so each of
 * their calls adds at most one marker. The extension and parallel modes need several calls: Dwell
 * times the target under the cursor in the shared state, and only an acquired target yields a
 * point.
 */
#include "display/collection_snap.h"

#include <cmath>
#include <vector>

#include "display/entity_grips.h"
#include "display/hit_testing.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_intersect.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/point_array.h"

namespace display {

using namespace drawing;

// Rebuilds every member from its default but on the same clock, so a clock given at construction
// survives the reset.
void CollectionSnapState::Reset() {
  const SnapClock* clock = clock_;
  *this = CollectionSnapState(*clock);
}

namespace {

// Points, block references and external references take no part in the
// modes that pair entities.
bool IsPointOrReference(const CQvxCurve& e) {
  const int kind = e.GetKind();
  return kind == kKindPoint || kind == kKindBlockRef || kind == kKindXref;
}

// Narrower than IsPointOrReference: plain intersections turn away only references as partners.
bool IsReference(const CQvxCurve& e) { return e.GetKind() == kKindBlockRef || e.GetKind() == kKindXref; }

// Squared distances order the same way as distances, so no root is needed to find the nearer
// point.
double Squared(const GeoPoint& a, const GeoPoint& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// The best point of a pair mode, with the guides that lead to it.
struct Candidate {
  // The guides are copied only when the point is taken, so point and guides always belong
  // together.
  void Offer(const GeoPoint& p, const GeoPoint& reference, const SnapGuides& g) {
    if (ConsiderSnapCandidate(-1, p.x, p.y, reference.x, reference.y, squared, point.x, point.y)) {
      guides = g;
      found = true;
    }
  }
  double squared = kNoSnapCandidate;
  GeoPoint point{0, 0};
  SnapGuides guides;
  bool found = false;
};

std::vector<GeoPoint> SimpleIntersections(const GeoCurve* a, const GeoCurve* b) {
  std::vector<GeoPoint> out;
  if (!a || !b) return out;
  double t1[4], t2[4];
  GeoPoint points[4];
  int orders[4];
  std::uint8_t flags[4] = {};
  const int n = IntersectSimpleCurves(a, b, t1, t2, points, orders, flags);
  // The arrays hold four results, so the loop stops there whatever count comes back.
  for (int i = 0; i < n && i < 4; ++i) out.push_back(points[i]);
  return out;
}

std::vector<GeoPoint> CurveIntersections(const GeoCurve* a, const GeoCurve* b, bool analytic) {
  CPointArray found;
  CollectCurveIntersections(a, b, found, analytic);
  std::vector<GeoPoint> out;
  for (int i = 0; i < found.GetSize(); ++i) out.push_back(GeoPoint{found[i].x, found[i].y});
  return out;
}

// Returns an empty extension for points, closed entities and entities without a display curve;
// callers test the curve for null. Unbounded lines and elliptical arcs continue along their own
// curve, the same for both ends. For other kinds the segment at the chosen end decides: an arc
// gives its full circle, anything else the tangent line at that end.
EntityExtension MakeExtension(const CQvxCurve& e, bool atEnd) {
  EntityExtension x;
  if (e.GetKind() == kKindPoint || e.IsClosed()) return x;
  // May own the curve that display points to, so it has to live until the tangent is read at the
  // bottom.
  GeoCurvePtr holder;
  const GeoCurve* display = e.GetDisplayCurveOrTemporary(holder);
  if (!display) return x;
  switch (e.GetKind()) {
    case kKindLine:
    case kKindConstructionLine:
    case kKindRay:
      // The raw line: the display form of the unbounded kinds is a long polyline.
      x.curve = CopyCurve(e.GetCurve());
      return x;
    case kKindEllipticalArc:
      x.curve = CopyCurve(e.GetCurve());
      return x;
    default:
      break;
  }
  const std::vector<CPathSegment> segments = EntitySegments(e);
  if (segments.empty()) return x;
  const CPathSegment& s = atEnd ? segments.back() : segments.front();
  if (s.arc) {
    x.curve = NewCircle(GeoPoint{s.cx, s.cy}, s.radius);
    x.shape = GuideShape::kArc;
    // The guide needs the centre to be drawn as an arc instead of a straight line.
    x.centre = GeoPoint{s.cx, s.cy};
    return x;
  }
  GeoPoint p{}, t{};
  const bool ok = atEnd ? GetCurveEndPointAndTangent(display, &p, &t) : GetCurveStartPointAndTangent(display, &p, &t);
  // A line needs two distinct points, so a zero tangent leaves the curve null. An end at (3, 4)
  // with tangent (1, 0) gives the line through (3, 4) and (4, 4).
  if (ok && (t.x != 0 || t.y != 0)) x.curve = NewLine(p, GeoPoint{p.x + t.x, p.y + t.y});
  return x;
}

// The extension at the end of the entity nearer to the reference point (a tie
// takes the end); end is 0 for the start, 1 for the end.
EntityExtension NearerExtension(const CQvxCurve& e, const GeoPoint& reference, int& end) {
  GeoPoint s{}, t{};
  e.GetEndPointRaw(0, s.x, s.y);
  e.GetEndPointRaw(1, t.x, t.y);
  // For ends (0, 0) and (10, 0) and a reference at (5, 0) both squares are 25, the comparison
  // fails and the end, 1, is taken.
  end = Squared(reference, t) > Squared(reference, s) ? 0 : 1;
  return MakeExtension(e, end == 1);
}

// Where the dotted guide from the entity to the point starts.
GeoPoint GuideStart(const CQvxCurve& e, int end, const GeoPoint& p) {
  // Starts as the point itself, so the guide has no length if no other start is written.
  GeoPoint out = p;
  e.PointOnEntityOrEnd(end, p.x, p.y, out.x, out.y);
  return out;
}

// Tests with the drawing's linear tolerance, not the aperture: the question is whether a computed
// point belongs to the entity, not whether the cursor is near it.
bool LiesOn(CQvxCurve& e, const GeoPoint& p) { return HitTest(e, p.x, p.y, CurrentLinearTolerance(), false); }

// One side of a pair: an entity (or a stand-in curve for it) and its extension.
struct PairSide {
  // Holds references only, so the entity and the extension must outlive the call that the pair is
  // built for.
  CQvxCurve& entity;
  const EntityExtension& extension;
  int end;
};

// The three sets of an extended intersection between a and b: the two
// extensions (kept inside the rectangle), a's own curve with b's extension
// and b's own curve with a's extension.
void OfferExtendedPair(const PairSide& a, const PairSide& b, const GeoPoint& reference, const CRectD& viewRect,
                       const CRectD& wideRect, Candidate& best) {
  // A side whose own curve holds the point gets a straight guide even when its extension is an
  // arc, as the point is not reached along that arc.
  auto guides = [&](const GeoPoint& p, bool aOwn, bool bOwn) {
    SnapGuides g;
    g.firstShape = aOwn ? GuideShape::kStraight : a.extension.shape;
    g.secondShape = bOwn ? GuideShape::kStraight : b.extension.shape;
    g.firstStart = GuideStart(a.entity, a.end, p);
    g.secondStart = GuideStart(b.entity, b.end, p);
    g.firstCentre = a.extension.centre;
    g.secondCentre = b.extension.centre;
    return g;
  };
  const GeoCurve* ea = a.extension.curve.get();
  const GeoCurve* eb = b.extension.curve.get();
  if (ea && eb) {
    // One elliptical arc in the pair sends it through the general intersection and the narrower
    // rectangle; other pairs use the simple intersection and the wide one.
    const bool elliptical = a.entity.GetKind() == kKindEllipticalArc || b.entity.GetKind() == kKindEllipticalArc;
    const CRectD& rect = elliptical ? viewRect : wideRect;
    for (const GeoPoint& p : elliptical ? CurveIntersections(ea, eb, true) : SimpleIntersections(ea, eb))
      if (rect.ContainsPoint(p.x, p.y)) best.Offer(p, reference, guides(p, false, false));
  }
  // An own curve meets the other's extension only where it is itself.
  GeoCurvePtr holder;
  // No rectangle test in this set or the next: lying on the entity is the filter instead.
  if (eb)
    if (const GeoCurve* own = a.entity.GetDisplayCurveOrTemporary(holder))
      for (const GeoPoint& p : CurveIntersections(own, eb, true))
        if (LiesOn(a.entity, p)) best.Offer(p, reference, guides(p, true, false));
  // The holder can be refilled here because the loop over the first own curve has ended.
  if (ea)
    if (const GeoCurve* own = b.entity.GetDisplayCurveOrTemporary(holder))
      for (const GeoPoint& p : CurveIntersections(own, ea, true))
        if (LiesOn(b.entity, p)) best.Offer(p, reference, guides(p, false, true));
}

// Collects the entity's self-crossings and its crossings with later entities, and marks the one
// nearest the cursor. The owner is passed separately because the entity may be a loop of a region,
// whose marker must carry the region's id.
bool SnapIntersections(const CQvxCurves& visible, CQvxCurve& e, int index, int32_t owner, const SnapQuery& q,
                       CSnapMarkerList& markers) {
  if (!HitTest(e, q.x, q.y, q.aperture, false)) return false;
  const GeoPoint cursor{q.x, q.y};
  Candidate best;
  GeoCurvePtr holder;
  const GeoCurve* display = e.GetDisplayCurveOrTemporary(holder);
  if (!display) return false;
  if (const GeoCurve* raw = e.GetCurve()) {
    GeoHitListPtr hits(NewGeoList().release());
    if (hits && SelfIntersectCurve(raw, hits.get()) > 0) {
      // The end of a closed curve meeting its start is no crossing.
      const double margin = 0.1 * GeoEps;
      const double low = display->start.t + margin, high = display->end.t - margin;
      for (void* data : GeoListRange(hits.get())) {
        const GeoHit* hit = static_cast<const GeoHit*>(data);
        // With a parameter range of 0 to 8, a hit at 0 and 8 is the closing point and is dropped,
        // while one at 2 and 5 is a real crossing and is kept.
        if (hit->first.t <= low && hit->second.t >= high) continue;
        if (hit->second.t == low && hit->second.t == high) continue;
        best.Offer(hit->point, cursor, {});
      }
    }
  }
  // Each pair once: the later entity of a pair looks only at those after it.
  for (int j = index + 1; j < visible.GetCount(); ++j) {
    CQvxCurve* v = visible.GetAt(j);
    // Both entities must be within the aperture of the cursor, which spares the intersection for
    // distant pairs.
    if (!v || !v->IsOnScreen() || v->IsErased() || IsReference(*v) || !HitTest(*v, q.x, q.y, q.aperture, false))
      continue;
    GeoCurvePtr other;
    for (const GeoPoint& p : CurveIntersections(display, v->GetDisplayCurveOrTemporary(other), false))
      best.Offer(p, cursor, {});
    // A region's boundary is in its loops, so each is crossed separately.
    for (int l = 0; l < v->GetRegionLoopCount(); ++l)
      if (const CQvxCurve* loop = v->GetRegionLoop(l))
        for (const GeoPoint& p : CurveIntersections(display, loop->GetDisplayCurve(), false)) best.Offer(p, cursor, {});
  }
  if (best.found) markers.AddOrUpdate(q.x, q.y, best.point.x, best.point.y, SnapMode::kIntersection, owner);
  return best.found;
}

bool PassesPairHit(CQvxCurve& e, const SnapQuery& q) { return HitTest(e, q.x, q.y, q.aperture, true); }

// Inflates its own copy; callers still pass the original rectangle on for elliptical pairs.
CRectD Widened(CRectD rect, const CollectionSnapSettings& settings) {
  rect.InflatePercent(settings.extendedIntersectionPercent);
  return rect;
}

// Crosses the entity's extension with those of the others under the cursor or selected, and with
// that of the entity remembered from before. This lets the user touch one entity, move to another
// and get their crossing. The caller has already checked that the entity at the index is not null.
bool SnapExtendedIntersection(const CQvxCurves& visible, int index, const CollectionSnapRequest& r,
                              CSnapMarkerList& markers, CollectionSnapState& state) {
  CQvxCurve& s = *visible.GetAt(index);
  const SnapQuery& q = r.query;
  if (!s.IsOnScreen() || !PassesPairHit(s, q) || IsPointOrReference(s) || s.IsClosed() || s.IsErased()) return false;
  const CRectD wide = Widened(r.viewRect, r.settings);
  const GeoPoint cursor{q.x, q.y};
  int endS = 1;
  const EntityExtension xs = NearerExtension(s, cursor, endS);
  if (!xs.curve) return false;
  Candidate best;
  // Starts at 0, not after the index, because the remembered or selected partner may stand
  // anywhere in the collection.
  for (int j = 0; j < visible.GetCount(); ++j) {
    CQvxCurve* v = visible.GetAt(j);
    if (j == index || !v || IsPointOrReference(*v) || v->IsClosed() || v->IsErased() || !v->IsOnScreen()) continue;
    const bool near = PassesPairHit(*v, q) || v->IsSelected();
    if (!near && !(state.extendedEntity == SnapEntityRef::Entity(v->GetId()))) continue;
    // The old cursor keeps the end that was pointed at. A line from (0, 0) to (10, 0) touched at
    // (9, 0) keeps its end at (10, 0), though a cursor now at (0, 20) would pick the start.
    const GeoPoint reference = near ? cursor : state.extendedCursor;
    int endV = 1;
    const EntityExtension xv = NearerExtension(*v, reference, endV);
    OfferExtendedPair({s, xs, endS}, {*v, xv, endV}, reference, r.viewRect, wide, best);
  }
  if (best.found)
    markers.AddOrUpdate(best.point.x, best.point.y, best.point.x, best.point.y, SnapMode::kExtendedIntersection,
                        s.GetId(), best.guides);
  // Set after the loop, which still needs the previous entity, and set even when no point was
  // found, since this entity may pair with the next one.
  state.extendedEntity = SnapEntityRef::Entity(s.GetId());
  state.extendedCursor = cursor;
  return best.found;
}

// Looks for the point where the extensions of the entity's own two ends meet. An end without an
// extension gives no intersections and so no marker.
bool SnapExtendedSelfIntersection(CQvxCurve& s, const SnapQuery& q, CSnapMarkerList& markers) {
  const int kind = s.GetKind();
  if (!s.IsOnScreen() || !PassesPairHit(s, q) || s.IsClosed() || IsPointOrReference(s) || kind == kKindCircle ||
      kind == kKindEllipse)
    return false;
  const EntityExtension atStart = MakeExtension(s, false), atEnd = MakeExtension(s, true);
  SnapGuides guides;
  // One set of guides serves every candidate: they start at the entity's fixed ends, whichever
  // crossing wins.
  guides.firstShape = atStart.shape;
  guides.secondShape = atEnd.shape;
  s.GetEndPointRaw(0, guides.firstStart.x, guides.firstStart.y);
  s.GetEndPointRaw(1, guides.secondStart.x, guides.secondStart.y);
  guides.firstCentre = atStart.centre;
  guides.secondCentre = atEnd.centre;
  Candidate best;
  for (const GeoPoint& p : SimpleIntersections(atStart.curve.get(), atEnd.curve.get()))
    best.Offer(p, GeoPoint{q.x, q.y}, guides);
  if (best.found)
    markers.AddOrUpdate(q.x, q.y, best.point.x, best.point.y, SnapMode::kExtendedSelfIntersection, s.GetId(),
                        best.guides);
  return best.found;
}

// Resting on the same target for more than the dwell acquires it.
template <class Ref>
void Dwell(const Ref& target, Ref& candidate, Ref& acquired, uint32_t& startTick, uint32_t now, bool& justAcquired) {
  justAcquired = false;
  // Unsigned subtraction keeps the elapsed time right when the tick counter wraps. Timing from
  // 1000, a call at 1500 does not acquire yet and one at 1501 does.
  if (target == candidate && !(target == acquired) && startTick != 0) {
    if (now - startTick > kAcquireDwellMs) {
      acquired = target;
      // Zero means not timing, so this target has to rest the full dwell again if it is ever to be
      // reacquired.
      startTick = 0;
      justAcquired = true;
    }
  } else if (!(target == acquired)) {
    candidate = target;
    startTick = now;
  }
}

// The drawn polyline without the vertex that follows the cursor.
std::unique_ptr<CQvxCurve> SettledCopy(const CQvxCurve& drawn) {
  auto copy = std::make_unique<CQvxCurve>(-1);
  copy->CopyFrom(drawn);
  // Otherwise the cursor would snap to the vertex it is dragging.
  RemoveLastVertex(*copy);
  copy->SetOnScreen(true);  // it is on the screen while it is being drawn
  return copy;
}

// SnapExtension asks this of both sides, SnapParallel only of the drawn entity, so closed entities
// can still give a parallel direction.
bool TakesPartInDrawnModes(const CQvxCurve& e) { return !IsPointOrReference(e) && !e.IsClosed(); }

// Crosses the drawn entity's extension with that of the acquired target, which may be an entity of
// the collection or the drawn polyline's own first segment.
bool SnapExtension(const CQvxCurves& visible, const CollectionSnapRequest& r, CSnapMarkerList& markers,
                   CollectionSnapState& state) {
  CQvxCurve& d = *r.drawn;
  const SnapQuery& q = r.query;
  if (!TakesPartInDrawnModes(d)) return false;
  CRectD rect = r.viewRect;
  if (d.GetKind() == kKindPolyline) {
    // Parts of the polyline already drawn outside the view still count in the search area.
    const CRectD extents = d.GetExtents();
    rect.SetUnion(rect.left, rect.top, rect.right, rect.bottom, extents.left, extents.top, extents.right,
                  extents.bottom);
  }
  const CRectD wide = Widened(rect, r.settings);
  const GeoPoint cursor{q.x, q.y};
  int endD = 1;
  const EntityExtension xd = NearerExtension(d, cursor, endD);
  if (!xd.curve) return false;
  Candidate best;
  bool justAcquired = false;
  for (int j = 0; j < visible.GetCount(); ++j) {
    CQvxCurve* e = visible.GetAt(j);
    if (!e || !TakesPartInDrawnModes(*e) || e->IsErased()) continue;
    const SnapEntityRef ref = SnapEntityRef::Entity(e->GetId());
    // Timing comes before the test for the acquired entity, so one acquired in this call gives its
    // point at once.
    if (PassesPairHit(*e, q))
      Dwell(ref, state.extensionCandidate, state.extensionAcquired, state.extensionStartTick,
            state.Clock().TickMilliseconds(), justAcquired);
    // The acquired entity need not be under the cursor any more, only on the screen.
    if (state.extensionAcquired == ref && e->IsOnScreen()) {
      int endE = 1;
      const EntityExtension xe = NearerExtension(*e, cursor, endE);
      OfferExtendedPair({d, xd, endD}, {*e, xe, endE}, cursor, r.viewRect, wide, best);
    }
  }
  if (d.GetKind() == kKindPolyline && d.GetSegmentCount() > 2) {
    const auto copy = SettledCopy(d);
    if (PassesPairHit(*copy, q))
      Dwell(SnapEntityRef::Drawn(), state.extensionCandidate, state.extensionAcquired, state.extensionStartTick,
            state.Clock().TickMilliseconds(), justAcquired);
    if (state.extensionAcquired == SnapEntityRef::Drawn()) {
      // Always the start: the other end of the copy is where drawing goes on.
      const EntityExtension xc = MakeExtension(*copy, false);
      OfferExtendedPair({d, xd, endD}, {*copy, xc, 0}, cursor, wide, wide, best);
    }
  }
  if (best.found)
    markers.AddOrUpdate(q.x, q.y, best.point.x, best.point.y, SnapMode::kExtension, kDrawnEntityOwner, best.guides);
  return best.found;
}

// Acquires a segment by dwelling and then places one marker carrying the direction of the acquired
// entity. The marker and the acquisition are tied: losing the marker releases a collection entity,
// and a new acquisition removes the old marker.
bool SnapParallel(const CQvxCurves& visible, const CollectionSnapRequest& r, CSnapMarkerList& markers,
                  CollectionSnapState& state) {
  CQvxCurve& d = *r.drawn;
  const SnapQuery& q = r.query;
  if (!TakesPartInDrawnModes(d)) return false;
  // Asked afresh each time, because visiting an entity can remove the marker.
  const auto hasMarker = [&] { return markers.Find(SnapMode::kParallel, kDrawnEntityOwner) >= 0; };
  // The marker is gone: so is an acquisition of a collection entity.
  if (!hasMarker() && state.parallelAcquired.entity.IsCollectionEntity()) state.parallelAcquired = {};
  bool haveFoot = false;
  double footX = 0, footY = 0, angle = 0;
  // Targets are timed by segment, so moving along a polyline to its next segment starts the dwell
  // again. The first acquired entity that yields a foot settles the direction.
  auto visit = [&](CQvxCurve& e, const SnapEntityRef& ref) {
    int segment = 0;
    CPoint2D foot;
    GeoParam parameter{};
    if (PassesPairHit(e, q) && e.NearestPoint(CPoint2D(q.x, q.y), segment, foot, parameter)) {
      bool justAcquired = false;
      Dwell(SnapSegmentRef{ref, segment}, state.parallelCandidate, state.parallelAcquired, state.parallelStartTick,
            state.Clock().TickMilliseconds(), justAcquired);
      // Makes room for the new direction; with the old marker in place the function would return
      // before adding one.
      if (justAcquired) markers.RemoveParallelMarker();
    }
    if (state.parallelAcquired.entity == ref && e.IsOnScreen() && !haveFoot)
      haveFoot = e.NearestPointAndTangent(q.x, q.y, footX, footY, angle);
  };
  for (int j = 0; j < visible.GetCount(); ++j) {
    CQvxCurve* e = visible.GetAt(j);
    if (e && !IsPointOrReference(*e) && !e->IsErased()) visit(*e, SnapEntityRef::Entity(e->GetId()));
  }
  if (d.GetKind() == kKindPolyline && d.GetSegmentCount() > 2) visit(*SettledCopy(d), SnapEntityRef::Drawn());
  if (!haveFoot || hasMarker()) return false;
  // The marker stands at the cursor; the foot ranks it and the direction is what it carries.
  return markers.AddOrUpdate(footX, footY, q.x, q.y, SnapMode::kParallel, kDrawnEntityOwner,
                             SnapGuides::Direction(angle)) >= 0;
}

// Falls back to the first entity when there is nothing to resume or the id has left the collection
// since the last call.
int StartIndex(const CQvxCurves& visible, const SnapEntityRef& resume) {
  if (!resume.IsCollectionEntity()) return 0;
  for (int i = 0; i < visible.GetCount(); ++i)
    if (visible.GetAt(i)->GetId() == resume.id) return i;
  return 0;
}

}  // namespace

EntityExtension ExtensionAtStart(const CQvxCurve& entity) { return MakeExtension(entity, false); }
EntityExtension ExtensionAtEnd(const CQvxCurve& entity) { return MakeExtension(entity, true); }

bool CollectionObjectSnap(const CQvxCurves& visible, const CollectionSnapRequest& r, CSnapMarkerList& markers,
                          CollectionSnapState& state) {
  // Runs before the switch is checked, so old markers expire even with object snap off.
  markers.PurgeExpired();
  const SnapQuery& q = r.query;
  if (!r.objectSnapOn || q.mask == 0) return false;
  const int count = visible.GetCount();
  int i = StartIndex(visible, state.resumeAt);
  int examined = 0;
  bool found = false;
  // With 1200 entities on the screen the calls cover indices 0 to 499, 499 to 998, 998 to 1197 and
  // 1197 to 1199, after which the next starts at 0. Entities that are skipped do not count towards
  // the slice.
  for (; i < count && examined < kSnapSliceSize; ++i) {
    CQvxCurve* e = visible.GetAt(i);
    if (!e || !e->IsOnScreen() || e->IsErased()) continue;
    ++examined;
    // The compound assignment does not short-circuit, so later modes still run after a point has
    // been found.
    found |= ObjectSnap(*e, q, markers);
    // Placed after the single-entity modes, which points and references do take part in.
    if (IsPointOrReference(*e)) continue;
    if (HasMode(q.mask, SnapMode::kIntersection)) {
      found |= SnapIntersections(visible, *e, i, e->GetId(), q, markers);
      // Loops keep the region's index and id, so they pair with the same later entities and share
      // the region's marker.
      for (int l = 0; l < e->GetRegionLoopCount(); ++l)
        if (CQvxCurve* loop = e->GetRegionLoop(l))
          found |= SnapIntersections(visible, *loop, i, e->GetId(), q, markers);
    }
    if (HasMode(q.mask, SnapMode::kExtendedIntersection))
      found |= SnapExtendedIntersection(visible, i, r, markers, state);
    if (HasMode(q.mask, SnapMode::kExtendedSelfIntersection)) found |= SnapExtendedSelfIntersection(*e, q, markers);
  }
  // The next slice looks again at the last entity of this one.
  state.resumeAt = i < count && i > 0 ? SnapEntityRef::Entity(visible.GetAt(i - 1)->GetId()) : SnapEntityRef{};

  // Runs on every call, whatever slice was examined; the extension and parallel modes walk the
  // whole collection themselves.
  if (r.drawn && r.drawn->GetKind() > 0) {
    if (r.drawn->GetKind() == kKindPolyline && !r.drawn->IsClosed())
      found |= ObjectSnap(*SettledCopy(*r.drawn), q, markers);
    if (HasMode(q.mask, SnapMode::kExtension)) found |= SnapExtension(visible, r, markers, state);
    if (HasMode(q.mask, SnapMode::kParallel)) found |= SnapParallel(visible, r, markers, state);
  }
  return found;
}

}  // namespace display
