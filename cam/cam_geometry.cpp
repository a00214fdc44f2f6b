/*
 * Manages the curves generated into an entity's CAM data, caches how bridged pieces lie on their
 * contours, changes the start or direction of contours, and saves and restores an entity's style.
 * A generated curve has the negated id of its toolpath as its layer, and searches and removals go
 * by that key. StoreBridgedPieceEnds fills the cache once contours and pieces are complete; the
 * lookups compare ids, curve pointers and kernel tolerances with the present ones and return null
 * on a mismatch. Adding or removing curves through this code clears the cache, except for
 * pre-drill points, which it does not cover.
 */
#include "cam/cam_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "drawing/cam_data.h"
#include "drawing/curve_pieces.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/path_segment.h"
#include "platform/string_table.h"

namespace cam {
namespace {
// A negative key matches every curve that is not erased; key 7 matches those on layer -7.
bool Matches(const CQvxCurve& e, int32_t key) { return !e.IsErased() && (key < 0 || e.GetLayer() == -key); }

// The cast is there to call the GetCamData overload that takes a flag; with false nothing is
// created, and the result is null when the entity has no CAM data or no such list.
CQvxCurves* List(const CQvxCurve& entity, PathList list) {
  CQvxCurveCamData* cam = const_cast<CQvxCurve&>(entity).GetCamData(false);
  return cam ? cam->FindPaths(list) : nullptr;
}
}  // namespace

void RemoveCamGeometry(CQvxCurve& entity, PathList list, int32_t key) {
  CQvxCurves* c = List(entity, list);
  if (!c) return;
  // The cached moves hold pointers to curves of these lists, so they are dropped before a curve is
  // removed.
  if (list != kPreDrillPoints) entity.GetCamData(false)->ClearBridgedMoves();
  // Walking backwards keeps the remaining indices valid as items are removed. Erased curves go
  // too, since the layer alone is compared here.
  for (int i = c->GetCount() - 1; i >= 0; --i)
    if (key < 0 || c->GetAt(i)->GetLayer() == -key) c->RemoveAt(i);
}

bool HasCamGeometry(const CQvxCurve& entity, PathList list, int32_t key) {
  const CQvxCurves* c = List(entity, list);
  if (!c) return false;
  for (int i = 0; i < c->GetCount(); ++i)
    if (Matches(*c->GetAt(i), key)) return true;
  return false;
}

bool GetCamPathPoint(const CQvxCurve& entity, int end, int32_t key, CPoint2D& point) {
  // Bridged pieces take precedence over whole contours when the toolpath has some.
  const CQvxCurves* c = List(entity, HasCamGeometry(entity, kBridgedPieces, key) ? kBridgedPieces : kPaths);
  if (!c) return false;
  const CQvxCurve* found = nullptr;
  for (int i = 0; i < c->GetCount(); ++i)
    if (Matches(*c->GetAt(i), key)) {
      found = c->GetAt(i);
      // For end 0 the first match is enough; for the other end the loop runs on, so the result is
      // the end of the last matching path.
      if (end == 0) break;
    }
  return found && found->GetEndPoint(end == 0 ? 0 : 1, point);
}

void CopyUnitsToCamData(CQvxCurve& entity, const CQvxCurves& drawing) {
  CQvxCurveCamData* cam = entity.GetCamData(false);
  if (!cam) return;
  cam->SetPathUnits(drawing);
}

void SetMoveInfo(CQvxCurve& entity, double startHeight, double endHeight, bool fast, bool home) {
  CQvxCurveCamData* cam = entity.GetCamData(true);
  cam->moveStartHeight = startHeight;
  cam->moveEndHeight = endHeight;
  cam->fast = fast ? 1 : 0;
  cam->home = home ? 1 : 0;
  cam->moveInfoValid = 1;
}

bool GetMoveInfo(const CQvxCurve& entity, double& startHeight, double& endHeight, bool& fast, bool& home) {
  const CQvxCurveCamData* cam = const_cast<CQvxCurve&>(entity).GetCamData(false);
  // Without valid move data the four outputs are left untouched, so a caller must test the result
  // before using them.
  if (!cam || !cam->moveInfoValid) return false;
  startHeight = cam->moveStartHeight;
  endHeight = cam->moveEndHeight;
  fast = cam->fast != 0;
  home = cam->home != 0;
  return true;
}

CQvxCurve* AddGenerated(CQvxCurve& entity, PathList list, int32_t toolpathId) {
  CQvxCurveCamData& cam = *entity.GetCamData(true);
  if (list != kPreDrillPoints) cam.ClearBridgedMoves();
  CQvxCurves& c = cam.Paths(list);
  CQvxCurve* e = c.GetAt(c.AddNew());
  // The layer is narrowed to 16 bits, so toolpath ids must not exceed 32768, or the comparison of
  // a layer with -key no longer finds the curve.
  e->SetLayer(static_cast<int16_t>(-toolpathId));
  e->SetLinetype(-3);
  e->SetLineweight(0);
  e->SetLinetypeScale(1.0f);
  return e;
}

namespace {

// As the moves compare points with a contour's start.
constexpr double kSpanEps = 1e-7;

// The part of a contour as the moves travel it: its segments and its end;
// false when there is none.
bool SpanSegments(GeoCurvePtr curve, CBridgedSpan& span) {
  // A null curve is accepted and gives false, so callers can pass the result of a cut straight in
  // and store the answer as travelled.
  if (!curve) return false;
  CQvxCurve piece(-1);
  piece.SetKind(drawing::kKindPolyline);
  if (!piece.SetPolylineCurve(std::move(curve))) return false;
  piece.GetSegments(span.segments, true);
  piece.GetEndPoint(1, span.end);
  return true;
}

}  // namespace

bool PositionOnLoop(const CQvxCurve& loop, const CPoint2D& p, GeoParam& position) {
  int segment = 0;
  CPoint2D foot;
  return loop.NearestPoint(p, segment, foot, position);
}

// Works in three passes: it pairs each piece with a contour, records the stretches of contour
// before, between and after the pieces, and stores every polyline contour whole. Both lists must
// be complete by then, and the caller must not edit them afterwards if the stored data is to be
// used.
void StoreBridgedPieceEnds(CQvxCurve& entity) {
  CQvxCurveCamData* cam = entity.GetCamData(false);
  if (!cam) return;
  cam->ClearBridgedMoves();
  const CQvxCurves* loops = cam->FindPaths(kPaths);
  const CQvxCurves* pieces = cam->FindPaths(kBridgedPieces);
  if (!loops || !pieces) return;
  cam->bridgedPieceEnds.resize(static_cast<size_t>(pieces->GetCount()));
  std::vector<const CQvxCurve*> paired(cam->bridgedPieceEnds.size(), nullptr);
  for (int k = 0; k < pieces->GetCount(); ++k) {
    const CQvxCurve& piece = *pieces->GetAt(k);
    const CQvxCurve* loop = nullptr;
    // The first contour with the piece's layer and colour is taken, so contours of one toolpath
    // can be told apart here by colour alone.
    for (int i = 0; i < loops->GetCount() && !loop; ++i)
      if (loops->GetAt(i)->GetLayer() == piece.GetLayer() && loops->GetAt(i)->GetColor() == piece.GetColor())
        loop = loops->GetAt(i);
    CBridgedPieceEnds& ends = cam->bridgedPieceEnds[static_cast<size_t>(k)];
    // A piece without a contour or without readable ends stays unpaired, and the span pass below
    // skips it.
    if (!loop || !piece.GetEndPoint(0, ends.start) || !piece.GetEndPoint(1, ends.end)) continue;
    ends.pieceId = piece.GetId();
    ends.contourId = loop->GetId();
    ends.contourCurve = loop->GetCurve();
    // The positions found depend on the kernel tolerances in force, so these are stored for the
    // lookups to compare.
    ends.eps = GeoEps, ends.absTol = GeoAbsTol;
    ends.startFound = PositionOnLoop(*loop, ends.start, ends.onStart);
    ends.endFound = PositionOnLoop(*loop, ends.end, ends.onEnd);
    ends.stored = true;
    paired[static_cast<size_t>(k)] = loop;
    ends.pieceCurve = piece.GetCurve();
    // A piece of another kind keeps its ends but no segments, and StoredBridgedPiece then returns
    // null for it.
    if (piece.GetKind() == drawing::kKindPolyline) {
      piece.GetSegments(ends.piece.segments, true);
      ends.piece.end = ends.end;
      ends.pieceStored = true;
    }
  }
  // The spans, each contour's pieces in the list's order.
  std::vector<bool> done(paired.size(), false);
  // The first piece of a contour handles all pieces of that contour. For pieces paired A, B, A the
  // first round takes pieces 0 and 2, the second takes 1, and the third finds its piece done.
  for (size_t k = 0; k < paired.size(); ++k) {
    if (!paired[k] || done[k]) continue;
    const CQvxCurve& loop = *paired[k];
    CPoint2D loopStart;
    loop.GetEndPoint(0, loopStart);
    CBridgedPieceEnds* previous = nullptr;
    int32_t previousId = 0;
    for (size_t j = k; j < paired.size(); ++j) {
      if (paired[j] != &loop) continue;
      done[j] = true;
      CBridgedPieceEnds& ends = cam->bridgedPieceEnds[j];
      ends.spansStored = true;
      ends.contourStart = loopStart;
      if (!previous) {
        ends.first = true;
        // The first piece has a stretch before it unless it begins at the contour's start. For a
        // closed contour of length 300 cut into 0 to 46 and 54 to 300, there is none here, none
        // after the last piece, and one from 46 to 54 between them.
        ends.before.travelled = Distance(loopStart, ends.start) > kSpanEps && ends.startFound &&
                                SpanSegments(drawing::CurveToPoint(loop.GetCurve(), ends.onStart), ends.before);
      } else {
        ends.previousPieceId = previousId;
        ends.previousEnd = previous->end;
        // This stretch runs from the end of the previous piece to the start of this one, which is
        // where the contour crosses a bridge.
        ends.before.travelled =
            previous->endFound && ends.startFound &&
            SpanSegments(drawing::CurveBetweenPoints(loop.GetCurve(), previous->onEnd, ends.onStart), ends.before);
      }
      previous = &ends;
      previousId = pieces->GetAt(static_cast<int>(j))->GetId();
    }
    // The pointer cannot be null, because the inner loop starts at k and that piece belongs to
    // this contour.
    previous->last = true;
    previous->after.travelled =
        Distance(previous->end, loopStart) > kSpanEps && previous->endFound &&
        SpanSegments(drawing::CurveFromPoint(loop.GetCurve(), previous->onEnd), previous->after);
  }
  // The contours followed whole and the pieces the moves pair with each.
  cam->bridgedContours.resize(static_cast<size_t>(loops->GetCount()));
  // Entries share the index of the contour list, and contours without any piece are stored as
  // well. Other kinds than polylines are passed over but keep their slot.
  for (int i = 0; i < loops->GetCount(); ++i) {
    const CQvxCurve& loop = *loops->GetAt(i);
    CBridgedContour& c = cam->bridgedContours[static_cast<size_t>(i)];
    if (loop.GetKind() != drawing::kKindPolyline || !loop.GetEndPoint(0, c.start)) continue;
    c.contourId = loop.GetId();
    c.contourCurve = loop.GetCurve();
    c.eps = GeoEps, c.absTol = GeoAbsTol;
    loop.GetSegments(c.path.segments, true);
    loop.GetEndPoint(1, c.path.end);
    // Every contour collects the pieces of its layer and colour, so two contours alike in both
    // list the same pieces, while the pairing above gives them to the first.
    for (int k = 0; k < pieces->GetCount(); ++k)
      if (pieces->GetAt(k)->GetLayer() == loop.GetLayer() && pieces->GetAt(k)->GetColor() == loop.GetColor())
        c.pieces.push_back(k);
    c.stored = true;
  }
  // The list addresses and stamps are recorded last, so that StoredBridgedContour can tell whether
  // either list was edited or replaced since.
  cam->bridgedLists[0] = loops, cam->bridgedLists[1] = pieces;
  cam->bridgedStamps[0] = loops->EditStamp(), cam->bridgedStamps[1] = pieces->EditStamp();
}

const CBridgedContour* StoredBridgedContour(const CQvxCurve& entity, int index, const CQvxCurve& loop) {
  const CQvxCurveCamData* cam = entity.GetCamData();
  if (!cam || index < 0 || static_cast<size_t>(index) >= cam->bridgedContours.size()) return nullptr;
  const CQvxCurves* loops = cam->FindPaths(kPaths);
  const CQvxCurves* pieces = cam->FindPaths(kBridgedPieces);
  // The stored piece indices point into the list of pieces, so they hold only while both lists are
  // the same objects with the same stamps and the number of pieces agrees.
  if (!loops || !pieces || cam->bridgedLists[0] != loops || cam->bridgedLists[1] != pieces ||
      cam->bridgedStamps[0] != loops->EditStamp() || cam->bridgedStamps[1] != pieces->EditStamp() ||
      cam->bridgedPieceEnds.size() != static_cast<size_t>(pieces->GetCount()))
    return nullptr;
  const CBridgedContour& c = cam->bridgedContours[static_cast<size_t>(index)];
  // The tolerances were copied unchanged when the entry was stored, so exact comparison is right
  // here; a different value means the positions must be found anew.
  if (!c.stored || c.contourId != loop.GetId() || c.contourCurve != loop.GetCurve() || c.eps != GeoEps ||
      c.absTol != GeoAbsTol)
    return nullptr;
  return &c;
}

// Null tells the caller that the stored entry does not fit. A null piece leaves out the checks of
// the piece's own id and curve, while the contour, its start and the tolerances are still
// compared.
const CBridgedPieceEnds* StoredBridgedPiece(const CQvxCurve& entity, const CQvxCurve& loop, const CPoint2D& loopStart,
                                            int index, const CQvxCurve* piece) {
  const CQvxCurveCamData* cam = entity.GetCamData();
  if (!cam || index < 0 || static_cast<size_t>(index) >= cam->bridgedPieceEnds.size()) return nullptr;
  const CBridgedPieceEnds& e = cam->bridgedPieceEnds[static_cast<size_t>(index)];
  if (!e.stored || !e.spansStored || !e.pieceStored ||
      (piece && (e.pieceId != piece->GetId() || e.pieceCurve != piece->GetCurve())) || e.contourId != loop.GetId() || e.contourCurve != loop.GetCurve() || e.eps != GeoEps || e.absTol != GeoAbsTol ||
      e.contourStart.x != loopStart.x || e.contourStart.y != loopStart.y)
    return nullptr;
  return &e;
}

// With after set it returns the stretch from the last piece to the contour's end, otherwise the
// one before the piece. A negative previousIndex asks for the stretch from the contour's start.
// The span returned may have travelled false, so a caller has to read that flag as well.
const CBridgedSpan* StoredBridgedSpan(const CQvxCurve& entity, const CQvxCurve& loop, const CPoint2D& loopStart,
                                      int index, const CQvxCurve* piece, const CPoint2D& pieceStart,
                                      const CPoint2D& pieceEnd, int previousIndex, const CQvxCurve* previous,
                                      const CPoint2D& previousEnd, bool after) {
  const CQvxCurveCamData* cam = entity.GetCamData();
  const size_t count = cam ? cam->bridgedPieceEnds.size() : 0;
  if (index < 0 || static_cast<size_t>(index) >= count) return nullptr;
  const CBridgedPieceEnds& e = cam->bridgedPieceEnds[static_cast<size_t>(index)];
  auto same = [](const CPoint2D& a, const CPoint2D& b) { return a.x == b.x && a.y == b.y; };
  if (!e.stored || !e.spansStored || (piece && e.pieceId != piece->GetId()) || e.contourId != loop.GetId() ||
      e.contourCurve != loop.GetCurve() || e.eps != GeoEps || e.absTol != GeoAbsTol || !same(e.start, pieceStart) ||
      !same(e.end, pieceEnd) || !same(e.contourStart, loopStart))
    return nullptr;
  if (after) return e.last ? &e.after : nullptr;
  if (previousIndex < 0) return e.first ? &e.before : nullptr;
  if (static_cast<size_t>(previousIndex) >= count) return nullptr;
  // Without a previous curve at hand, its id is taken from the stored entry at that index.
  const int32_t previousId =
      previous ? previous->GetId() : cam->bridgedPieceEnds[static_cast<size_t>(previousIndex)].pieceId;
  // The stretch was stored for one particular pair of neighbours, so another predecessor, or one
  // whose end has moved, gets null.
  if (e.first || e.previousPieceId != previousId || !same(e.previousEnd, previousEnd)) return nullptr;
  return &e.before;
}

bool BridgedPieceEndOn(const CQvxCurve& entity, const CQvxCurve& loop, int index, const CQvxCurve& piece, int end,
                       const CPoint2D& p, GeoParam& position) {
  const CQvxCurveCamData* cam = entity.GetCamData();
  if (cam && index >= 0 && static_cast<size_t>(index) < cam->bridgedPieceEnds.size()) {
    const CBridgedPieceEnds& ends = cam->bridgedPieceEnds[static_cast<size_t>(index)];
    const CPoint2D& at = end == 0 ? ends.start : ends.end;
    // The stored position is used when the piece, the contour, the tolerances and the exact point
    // agree. In all other cases the position is searched for on the contour, so a stale cache
    // costs time and does not change the meaning of the result.
    if (ends.stored && ends.pieceId == piece.GetId() && ends.contourId == loop.GetId() &&
        ends.contourCurve == loop.GetCurve() && ends.eps == GeoEps && ends.absTol == GeoAbsTol && at.x == p.x &&
        at.y == p.y) {
      position = end == 0 ? ends.onStart : ends.onEnd;
      // A stored failure is returned as it is, without a second search.
      return end == 0 ? ends.startFound : ends.endFound;
    }
  }
  return PositionOnLoop(loop, p, position);
}

// Returns the nearest point of a line or an arc. For an arc sweepTo is the signed angle from its
// start to that point; for a line it is 0.
CPoint2D NearestOnSegment(const CPathSegment& s, const CPoint2D& p, double& sweepTo) {
  sweepTo = 0;
  if (!s.arc) {
    const double dx = s.ex - s.sx, dy = s.ey - s.sy, ll = dx * dx + dy * dy;
    // Clamping keeps the point between the ends, and a line of zero length gives its start instead
    // of a division by zero.
    const double k = ll > 0 ? std::clamp(((p.x - s.sx) * dx + (p.y - s.sy) * dy) / ll, 0.0, 1.0) : 0.0;
    return CPoint2D(s.sx + k * dx, s.sy + k * dy);
  }
  const double turn = 2 * std::numbers::pi;
  double a = std::atan2(p.y - s.cy, p.x - s.cx) - s.startAngle;
  // The angle is measured in the direction of the sweep, from 0 up to a full turn. An arc starting
  // at 350 degrees and a point at 10 degrees give -340, which becomes 20 for a positive sweep. For
  // a negative sweep the result is zero or below.
  a = s.sweep >= 0 ? std::fmod(std::fmod(a, turn) + turn, turn) : -std::fmod(std::fmod(-a, turn) + turn, turn);
  if (std::fabs(a) > std::fabs(s.sweep)) {
    // Beyond the arc: the nearer end.
    const bool toEnd = Distance(CPoint2D(s.ex, s.ey), p) < Distance(CPoint2D(s.sx, s.sy), p);
    a = toEnd ? s.sweep : 0;
  }
  sweepTo = a;
  return CPoint2D(s.cx + s.radius * std::cos(s.startAngle + a), s.cy + s.radius * std::sin(s.startAngle + a));
}

// Rebuilds a closed curve so that it starts at its point nearest to p, keeping the direction. The
// curve has to be closed, because the segments are joined past its end. Null means that there is
// nothing to change: the curve has no segments or already starts within tolerance of that point.
GeoCurvePtr StartAt(const CQvxCurve& curve, const CPoint2D& p, double tolerance) {
  std::vector<CPathSegment> segs;
  curve.GetSegments(segs, true);
  if (segs.empty()) return nullptr;
  size_t best = 0;
  double bestDistance = 0, bestSweep = 0;
  CPoint2D at;
  for (size_t i = 0; i < segs.size(); ++i) {
    double sweep = 0;
    const CPoint2D q = NearestOnSegment(segs[i], p, sweep);
    // At a corner shared by two segments the earlier one wins, so the new start is then that
    // segment's end.
    if (i == 0 || Distance(q, p) < bestDistance) best = i, bestDistance = Distance(q, p), bestSweep = sweep, at = q;
  }
  if (Distance(at, CPoint2D(segs[0].sx, segs[0].sy)) <= tolerance) return nullptr;
  const CPathSegment& s = segs[best];
  CQvxCurve rebuilt(-1);
  rebuilt.StartPolyline(at);
  auto addPart = [&](double from, double sweep, const CPoint2D& end) {
    if (s.arc) {
      if (std::fabs(sweep) > 1e-12) rebuilt.AddArc(CPoint2D(s.cx, s.cy), s.radius, s.startAngle + from, sweep, false);
    } else {
      rebuilt.AddVertex(end);
    }
  };
  // The order is the rest of the split segment, the other segments round the loop, then its front
  // part. With four segments split in number 2 that is the rest of 2, then 3, 0, 1 and the front
  // of 2. A part shorter than a thousandth of the tolerance is left out, so a start at a corner
  // adds no sliver.
  if (Distance(at, CPoint2D(s.ex, s.ey)) > tolerance * 1e-3) addPart(bestSweep, s.sweep - bestSweep, CPoint2D(s.ex, s.ey));
  for (size_t i = 1; i < segs.size(); ++i) rebuilt.AddSegmentRecord(segs[(best + i) % segs.size()]);
  if (Distance(at, CPoint2D(s.sx, s.sy)) > tolerance * 1e-3) addPart(0, bestSweep, at);
  // The local polyline owns its curve and is destroyed on return, so the caller gets a copy.
  return CopyCurve(rebuilt.GetCurve());
}

double DistanceToSegments(const std::vector<CPathSegment>& segs, const CPoint2D& p) {
  // An empty list returns this large value, so it never looks nearer than a real contour.
  double best = 1e300, sweep = 0;
  for (const CPathSegment& s : segs) best = std::min(best, Distance(NearestOnSegment(s, p, sweep), p));
  return best;
}

GeoCurvePtr FlattenArc(const CPoint2D& centre, double radius, double startAngle, double sweep, double tolerance) {
  CQvxCurve arc(-1);
  // The direction follows the sign of the sweep, and a zero sweep counts as positive.
  if (!arc.SetAsArc(centre, radius, startAngle, sweep, sweep < 0 ? -1 : 1)) return nullptr;
  return drawing::FlattenCurve(arc.GetCurve(), tolerance);
}

// Turns a circle into two half arcs that start where the ray from the centre through p meets it.
// Both halves sweep by plus pi, so the result runs counter-clockwise whichever function asks for
// it. A point at the centre gives angle 0.
bool CircleToHalves(CQvxCurve& circle, const CPoint2D& p) {
  const CRectD box = circle.GetExtents();
  // Centre and radius are taken from the extents: a box from 10 to 30 across gives a radius of 10
  // about x = 20.
  const CPoint2D c((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  const double r = std::fabs(box.Width()) / 2;
  if (r <= 0) return false;
  const double a = std::atan2(p.y - c.y, p.x - c.x);
  CQvxCurve halves(-1);
  halves.StartPolyline(CPoint2D(c.x + r * std::cos(a), c.y + r * std::sin(a)));
  halves.AddArc(c, r, a, std::numbers::pi, false);
  halves.AddArc(c, r, a + std::numbers::pi, std::numbers::pi, false);
  return circle.SetPolylineCurve(halves.GetCurve());
}

bool SetStartPoint(CQvxCurve& entity, const CPoint2D& point, double tolerance) {
  switch (entity.GetKind()) {
    case drawing::kKindLine: entity.ReverseEntity(); break;
    case drawing::kKindCircle: return CircleToHalves(entity, point);
    case drawing::kKindArc:
    case drawing::kKindPolyline:
      // An open curve can start at one of its two ends only, so it is reversed and the point is
      // not considered.
      if (!entity.IsClosed()) return entity.ReverseEntity();
      // When StartAt returns null the curve is kept as it is, and the function still reports
      // success.
      if (GeoCurvePtr c = StartAt(entity, point, tolerance)) entity.SetPolylineCurve(std::move(c));
      break;
    case drawing::kKindRegion: {
      const int loop = entity.NearestRegionLoop(point);
      if (loop < 0) {
        CQvxCurve outline(-1);
        outline.SetPolylineCurve(entity.GetCurve());
        // The outline is started anew on a temporary polyline, and the result is copied into the
        // region's existing curve object, so the region keeps the same curve pointer.
        if (GeoCurvePtr c = StartAt(outline, point, tolerance)) CopyCurveInto(c.get(), entity.GetCurve());
      } else if (CQvxCurve* hole = entity.GetRegionLoop(loop)) {
        if (GeoCurvePtr c = StartAt(*hole, point, tolerance)) hole->SetPolylineCurve(std::move(c));
      }
      break;
    }
    default: return false;
  }
  entity.InvalidateCaches();
  return true;
}

// In a region the loop nearest to the point is reversed and the others keep their direction. For a
// line, an arc or a polyline the point plays no part.
bool ReverseDirection(CQvxCurve& entity, const CPoint2D& point) {
  switch (entity.GetKind()) {
    case drawing::kKindLine: entity.ReverseEntity(); break;
    case drawing::kKindCircle: return CircleToHalves(entity, point);
    case drawing::kKindArc:
    case drawing::kKindPolyline: return entity.ReverseEntity();
    case drawing::kKindRegion: {
      const int loop = entity.NearestRegionLoop(point);
      if (loop < 0) {
        CQvxCurve::Reverse(entity.GetCurve());
      } else if (CQvxCurve* hole = entity.GetRegionLoop(loop)) {
        hole->ReverseEntity();
      }
      break;
    }
    default: return false;
  }
  entity.InvalidateCaches();
  return true;
}

void ApplyCamStyle(CQvxCurve& entity, bool regionsWithArcs, bool polylinesWithArcs, double tolerance) {
  CQvxCurveCamData& cam = *entity.GetCamData(true);
  // The style is saved before it is overwritten. A second call without RestoreStyle in between
  // would save the CAM style in its place. Layer, colour and linetype scale are saved although
  // nothing here changes them, so RestoreStyle also undoes later changes to those.
  cam.savedLayer = entity.GetLayer();
  cam.savedLinetype = entity.GetLinetype();
  cam.savedLineweight = entity.GetLineweight();
  cam.savedColour = entity.GetColor();
  cam.savedLinetypeScale = entity.GetLinetypeScale();
  entity.SetLinetype(-3);
  entity.SetLineweight(0);
  if (CRegionData* region = entity.GetRegionData()) {
    cam.savedFillColour = region->fillColour;
    cam.savedFillFlag = region->outlineFlag;
    cam.savedTransparency = region->transparency;
    cam.savedHatchStyle = region->hatchStyle;
    cam.savedDisplay[0] = region->hatchScale;
    cam.savedDisplay[1] = region->hatchAngle;
    region->fillColour = -1;
    region->outlineFlag = 1;
    region->transparency = 75;
    region->hatchStyle = -1;
    // Each switch applies to its own kind of entity. Without it the arc fitting values are left as
    // they were, not cleared.
    if (regionsWithArcs) cam.arcFitted = 1, cam.arcFitTolerance = tolerance;
  } else if (entity.GetKind() == drawing::kKindPolyline && polylinesWithArcs) {
    cam.arcFitted = 1, cam.arcFitTolerance = tolerance;
  }
  entity.InvalidateCaches();
}

void RestoreStyle(CQvxCurve& entity) {
  const CQvxCurveCamData* cam = entity.GetCamData(false);
  // Without CAM data there is no saved style, so the entity is left alone. The saved values come
  // from ApplyCamStyle, which must have run before.
  if (!cam) return;
  entity.SetLayer(cam->savedLayer);
  entity.SetLinetype(cam->savedLinetype);
  entity.SetLineweight(cam->savedLineweight);
  entity.SetColor(cam->savedColour);
  entity.SetLinetypeScale(cam->savedLinetypeScale);
  if (CRegionData* region = entity.GetRegionData()) {
    region->fillColour = cam->savedFillColour;
    region->outlineFlag = cam->savedFillFlag;
    region->transparency = cam->savedTransparency;
    region->hatchStyle = cam->savedHatchStyle;
    region->hatchScale = cam->savedDisplay[0];
    region->hatchAngle = cam->savedDisplay[1];
  }
  entity.InvalidateCaches();
}

void RemoveCamData(CQvxCurve& entity, bool restore) {
  if (!entity.GetCamData(false)) return;
  // The saved style lives in the CAM data, so it has to be restored before that data is deleted.
  if (restore) RestoreStyle(entity);
  entity.DeleteCamData();
}

// A circle is described as closed without a test, a polyline according to IsClosed, and a kind not
// named here gives an empty string.
std::string GetCamDescription(const CQvxCurve& entity) {
  using namespace platform::text_id;
  switch (entity.GetKind()) {
    case drawing::kKindCircle: return platform::LoadText(kCamClosedCurve);
    case drawing::kKindPolyline: return platform::LoadText(entity.IsClosed() ? kCamClosedCurve : kCamCurve);
    case drawing::kKindLine:
    case drawing::kKindArc: return platform::LoadText(kCamCurve);
    case drawing::kKindPoint: return platform::LoadText(kCamPoint);
    case drawing::kKindRegion: return platform::LoadText(kCamRegion);
    default: return {};
  }
}

}  // namespace cam
