/*
 * Finds where section curves meet vertical lines and rays, and cuts, splits and offsets outlines
 * there. A query crosses the curve with a temporary line and turns the chosen point into a curve
 * parameter or tangent angle; the cutting methods keep the part between such parameters. A cut
 * replaces the entity's curve, so a parameter taken earlier belongs to the old curve and must be
 * found again. Closed outlines first pass through PrepareClosedOutline, which settles direction
 * and starting vertex. Offset results are shared through a per-thread memo.
 */
#include "wing/entity_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>

#include "drawing/entity_offset.h"
#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_types.h"
#include "drawing/qvx_curves.h"
#include "geometry/path_segment.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "geometry/point_array.h"

namespace {

// The kerf offsets every station face twice, once for each of the two blocks
// that share it: the last few longest pieces are kept on the thread, keyed by
// every bit the offset reads (distance, both tolerances, the polyline), and
// a repeated offset is copied from there.
class LongestOffsetMemo {
 public:
  // False for a polyline in several vertex chunks, which is never kept.
  bool MakeKey(const GeoCurve* curve, double d) {
    // A false return leaves the previous key in place, so Find and Keep may follow only a true
    // one.
    if (curve->kind != GeoKindPolyline) return false;
    const GeoPolyline* polyline = static_cast<const GeoPolyline*>(curve->geom);
    if (!polyline || (polyline->more && polyline->more->count > 0) || polyline->first.count < 0) return false;
    key_.clear();
    const double numbers[] = {d,
                              drawing::CurrentLinearTolerance(),
                              GeoEps,
                              GeoAbsTol,
                              curve->bounds.xmin,
                              curve->bounds.ymin,
                              curve->bounds.xmax,
                              curve->bounds.ymax,
                              curve->start.t,
                              curve->end.t};
    const std::int32_t words[] = {curve->kind,      curve->start.span, curve->start.flag, curve->end.span,
                                  curve->end.flag, curve->user,       polyline->first.count};
    Append(numbers, sizeof numbers);
    Append(words, sizeof words);
    Append(polyline->first.verts, sizeof(GeoVertex) * static_cast<size_t>(polyline->first.count));
    return true;
  }
  // The piece kept for the key made last, or null.
  const CQvxCurve* Find() const {
    // Slots not filled yet have no piece. The pointer holds its result only until Keep reuses the
    // slot, so the caller copies from it at once.
    for (const Kept& k : kept_)
      if (k.piece && k.key == key_) return k.piece.get();
    return nullptr;
  }
  void Keep(const CQvxCurve& piece) {
    // The slots form a ring of 16: the seventeenth piece overwrites the first, however recently
    // that one was used. The key stored is the one MakeKey built last, so no other key may be made
    // in between.
    Kept& k = kept_[next_];
    next_ = (next_ + 1) % kept_.size();
    k.key = key_;
    if (!k.piece) k.piece = std::make_unique<CQvxCurve>();
    k.piece->CopyFrom(piece);
  }

 private:
  void Append(const void* bytes, size_t size) { key_.append(static_cast<const char*>(bytes), size); }
  struct Kept {
    std::string key;
    std::unique_ptr<CQvxCurve> piece;
  };
  std::string key_;
  std::array<Kept, 16> kept_;
  size_t next_ = 0;
};

LongestOffsetMemo& OffsetMemo() {
  static thread_local LongestOffsetMemo memo;
  return memo;
}

// All crossings of the entity with a temporary line from a to b.
CPointArray Crossings(const CQvxCurve& entity, const CPoint2D& a, const CPoint2D& b) {
  CPointArray points;
  CQvxCurve line(-1);
  if (!line.MakeSegment(a, b, drawing::kKindLine)) return points;
  entity.Intersect(line, points, false);
  return points;
}

CPointArray VerticalCrossings(const CQvxCurve& entity, double x) {
  // The line overshoots the extents by 10 mm at both ends: a curve spanning y = -5 to 12 is
  // crossed by a line from -15 to 22, so its highest and lowest points do not fall on a line end.
  const CRectD box = entity.GetExtents();
  return Crossings(entity, CPoint2D(x, box.bottom - CElementGeometry::kVerticalReachMM),
                   CPoint2D(x, box.top + CElementGeometry::kVerticalReachMM));
}

// Long enough to leave the extents from any start inside them.
double ReachOf(const CQvxCurve& entity) {
  const CRectD box = entity.GetExtents();
  // Width plus height is never less than the diagonal: extents of 200 by 30 give 230 against about
  // 202. From a start outside the extents a ray of this length may stop short of the curve.
  return box.Width() + box.Height();
}

bool ParameterNear(const CQvxCurve& entity, const CPoint2D& point, GeoParam& parameter) {
  int segment = 0;
  CPoint2D foot;
  GeoParam found{};
  if (!entity.NearestPoint(point, segment, foot, found)) return false;
  parameter = found;
  return true;
}

// Keeps the part of the entity's curve between two parameters (null: that
// end of the curve), as a plain polyline.
bool KeepPart(CQvxCurve& entity, const GeoParam* from, const GeoParam* to) {
  const GeoCurve* curve = entity.GetCurve();
  if (!curve) return false;
  GeoCurvePtr part = CopyCurvePart(curve, from, to);
  if (!part) return false;
  // The entity keeps its old curve until SetCurve, so a failure in either step changes nothing.
  part = drawing::UntrimmedPolyline(std::move(part));
  if (!part) return false;
  entity.SetCurve(std::move(part));
  return true;
}

// From a to b in the outline's direction; on a closed outline with b before
// a the part runs on through the start.
bool KeepBetween(CQvxCurve& entity, const GeoParam& a, const GeoParam& b) {
  // With a.t = 0.8 and b.t = 0.2 on a closed outline, the tail from 0.8 to the end and the head
  // from the start to 0.2 are joined in that order. Both are copied from the uncut curve, which a
  // and b refer to.
  if (a.t <= b.t || !entity.IsClosed()) return KeepPart(entity, &a, &b);
  const GeoCurve* curve = entity.GetCurve();
  GeoCurvePtr tail = CopyCurvePart(curve, &a, nullptr);
  GeoCurvePtr head = CopyCurvePart(curve, nullptr, &b);
  std::vector<drawing::PolylinePiece> pieces;
  if (tail) pieces = drawing::PolylinePieces(tail.get());
  if (head)
    for (const auto& p : drawing::PolylinePieces(head.get())) pieces.push_back(p);
  GeoCurvePtr joined = drawing::PolylineFromPieces(pieces);
  if (!joined) return false;
  entity.SetCurve(std::move(joined));
  return true;
}

// Restarts a closed polyline at one of its vertices.
bool BreakAtVertex(CQvxCurve& entity, int vertex) {
  std::vector<drawing::PolylinePiece> pieces = drawing::PolylinePieces(entity.GetCurve());
  if (vertex < 0 || vertex >= static_cast<int>(pieces.size())) return false;
  // Piece i starts at vertex i, so with five pieces and vertex 2 the order becomes 2, 3, 4, 0, 1;
  // shape and direction stay the same.
  std::rotate(pieces.begin(), pieces.begin() + vertex, pieces.end());
  GeoCurvePtr curve = drawing::PolylineFromPieces(pieces);
  if (!curve) return false;
  entity.SetCurve(std::move(curve));
  return true;
}

bool Fail(CQvxCurve& destination) {
  destination.Reset(false, false);
  return false;
}

}  // namespace

bool CElementGeometry::PointAtX(const CQvxCurve& entity, double x, CPoint2D& point) {
  const CPointArray hits = VerticalCrossings(entity, x);
  if (hits.IsEmpty()) return false;
  // Of several crossings the first one listed is taken, without sorting. Where the upper or lower
  // surface matters, IntersectVerticalAtX tells them apart.
  point = hits[0];
  return true;
}

bool CElementGeometry::ParamAtX(const CQvxCurve& entity, double x, GeoParam& parameter) {
  CPoint2D p;
  return PointAtX(entity, x, p) && ParameterNear(entity, p, parameter);
}

bool CElementGeometry::IntersectVerticalAtX(const CQvxCurve& entity, double x, CPoint2D& upper, CPoint2D& lower) {
  CPointArray hits = VerticalCrossings(entity, x);
  if (hits.GetSize() < 2) return false;
  // Ascending by y: crossings at -3, 1, 2 and 6 give lower -3 and upper 6, and the inner two are
  // dropped.
  hits.SortByY(true);
  lower = hits[0];
  upper = hits[hits.GetSize() - 1];
  return true;
}

bool CElementGeometry::RayHit(const CQvxCurve& entity, const CPoint2D& start, double angle, CPoint2D& point) {
  const double l = ReachOf(entity);
  const CPointArray hits =
      Crossings(entity, start, CPoint2D(start.x + l * std::cos(angle), start.y + l * std::sin(angle)));
  if (hits.IsEmpty()) return false;
  point = hits[0];
  return true;
}

bool CElementGeometry::LineHit(const CQvxCurve& entity, const CPoint2D& point, double angle, CPoint2D& hit) {
  const double l = ReachOf(entity);
  const CPointArray hits =
      Crossings(entity, CPoint2D(point.x + l * std::cos(angle + std::numbers::pi), point.y + l * std::sin(angle + std::numbers::pi)),
                CPoint2D(point.x + l * std::cos(angle), point.y + l * std::sin(angle)));
  if (hits.IsEmpty()) return false;
  hit = hits[0];
  return true;
}

bool CElementGeometry::RayHitParam(const CQvxCurve& entity, const CPoint2D& start, double angle,
                                   GeoParam& parameter) {
  CPoint2D p;
  return RayHit(entity, start, angle, p) && ParameterNear(entity, p, parameter);
}

bool CElementGeometry::TangentAngleAt(const CQvxCurve& entity, const CPoint2D& point, double& angle,
                                      bool keepDirection) {
  double fx = 0, fy = 0, a = 0;
  if (!entity.NearestPointAndTangent(point.x, point.y, fx, fy, a)) return false;
  // A point far off the curve still has a nearest point, so the distance decides whether it lies
  // on this entity. TangentAnglesInCollection relies on this refusal to find the entity each point
  // belongs to.
  if (std::hypot(fx - point.x, fy - point.y) >= drawing::CurrentLinearTolerance()) return false;
  // The reversal comes before normalising, so a reversed tangent of 0 gives -pi, and a kept
  // tangent of exactly pi gives -pi as well.
  if (!keepDirection) a -= std::numbers::pi;
  drawing::NormalizeIntoRange(a, -std::numbers::pi, std::numbers::pi);
  if (a >= std::numbers::pi) a -= 2 * std::numbers::pi;  // the range is half-open
  angle = a;
  return true;
}

bool CElementGeometry::TangentAnglesInCollection(const CQvxCurves& collection, const CPoint2D& upper,
                                                 const CPoint2D& lower, double& upperAngle, double& lowerAngle) {
  bool haveUpper = false, haveLower = false;
  double u = 0, l = 0;
  for (int i = 0; i < collection.GetCount() && !(haveUpper && haveLower); ++i) {
    const CQvxCurve& e = *collection.GetAt(i);
    if (!haveUpper) haveUpper = TangentAngleAt(e, upper, u, false);
    if (!haveLower) haveLower = TangentAngleAt(e, lower, l, true);
  }
  if (!haveUpper || !haveLower) return false;
  upperAngle = u;
  lowerAngle = l;
  return true;
}

bool CElementGeometry::TangentAnglesAt(const CQvxCurve& entity, const CPoint2D& upper, const CPoint2D& lower,
                                       double& upperAngle, double& lowerAngle) {
  double u = 0, l = 0;
  if (!TangentAngleAt(entity, upper, u, false) || !TangentAngleAt(entity, lower, l, true)) return false;
  upperAngle = u;
  lowerAngle = l;
  return true;
}

bool CElementGeometry::OrientPolyline(CQvxCurve& entity, bool towardsPlusX) {
  CPoint2D start, end;
  if (entity.GetKind() != drawing::kKindPolyline || !entity.GetEndPoint(0, start) || !entity.GetEndPoint(1, end))
    return false;
  // A closed polyline, whose end meets its start, does not pass this test and is reversed on each
  // call.
  if (towardsPlusX && end.x > start.x) return true;
  return entity.ReverseEntity();
}

bool CElementGeometry::OrientPolylines(CQvxCurves& collection, bool towardsPlusX) {
  bool all = true;
  // The call stands before "&& all" because the other order would skip the remaining polylines
  // after the first failure.
  for (int i = 0; i < collection.GetCount(); ++i) all = OrientPolyline(*collection.GetAt(i), towardsPlusX) && all;
  return all;
}

bool CElementGeometry::ClipPolylineToX(const CQvxCurve& source, CQvxCurve& destination, double xFrom, double xTo) {
  CPoint2D p0, p1;
  if (source.GetKind() != drawing::kKindPolyline || !source.GetEndPoint(0, p0) || !source.GetEndPoint(1, p1))
    return false;
  destination.CopyFrom(source);
  GeoParam at{};
  // The start is taken as the left end, so the polyline should already run towards plus x. One
  // from x = 0 to 200 clipped to 50 and 120 first keeps 50 to 200; the next line searches that
  // shortened curve afresh and leaves 50 to 120.
  if (xFrom - p0.x > kClipSlackMM && ParamAtX(destination, xFrom, at)) KeepPart(destination, &at, nullptr);
  if (p1.x - xTo > kClipSlackMM && ParamAtX(destination, xTo, at)) KeepPart(destination, nullptr, &at);
  // The lengthening follows the source's extents, not how far its ends lie.
  const CRectD box = source.GetExtents();
  const double tol = drawing::CurrentLinearTolerance();
  // In that example the source reaches 50 and 80 mm past the bounds, both over 5, so both ends
  // grow by the tolerance. An overrun between 1 and 5 mm is cut but not lengthened.
  if (xFrom - box.left > kClipLengthenMM) destination.Lengthen(tol, false);
  if (box.right - xTo > kClipLengthenMM) destination.Lengthen(tol, true);
  return true;
}

// A failure before the source is copied leaves the destination untouched; a later one empties it.
bool CElementGeometry::PrepareClosedOutline(const CQvxCurve& source, CQvxCurve& destination, bool startAtRight) {
  if (source.GetKind() == drawing::kKindPolyline) {
    destination.CopyFrom(source);
  } else if (source.GetKind() == drawing::kKindRegion) {
    CQvxCurve scratch(-1);
    scratch.CopyFrom(source);
    const GeoCurve* display = scratch.GetCurve(0);
    if (!display) return false;
    GeoCurvePtr copy = CopyCurvePart(display, nullptr, nullptr);
    if (!copy) return false;
    destination.CopyFrom(source);
    // The copy still carries the region kind, which methods that accept only polylines, such as
    // ClipPolylineToX and OffsetPolylineLongest, would refuse.
    destination.SetKind(drawing::kKindPolyline);
    destination.SetCurve(drawing::UntrimmedPolyline(std::move(copy)));
  } else {
    return false;
  }
  // Clockwise as drawn with y up: from the nose along the upper surface.
  if (!CQvxCurve::IsClockwise(destination.GetCurve())) destination.ReverseEntity();

  CPoint2D start;
  if (!destination.GetEndPoint(0, start)) return Fail(destination);
  const CRectD box = destination.GetExtents();
  const double reference = startAtRight ? box.right : box.left;
  // With the leftmost x at 0, a start at 0.6 is accepted as it is, so the outline may begin up to
  // 1 mm from the extreme.
  if (std::abs(start.x - reference) <= kClipSlackMM) return true;

  const std::vector<drawing::PolylinePiece> pieces = drawing::PolylinePieces(destination.GetCurve());
  int best = -1;
  for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
    const double x = pieces[static_cast<size_t>(i)].s.x;
    if (best < 0 || (startAtRight ? x > pieces[static_cast<size_t>(best)].s.x
                                  : x < pieces[static_cast<size_t>(best)].s.x))
      best = i;
  }
  if (best < 0 || !BreakAtVertex(destination, best)) return Fail(destination);
  return true;
}

bool CElementGeometry::TrimOutlineBetweenRays(const CQvxCurve& source, CQvxCurve& destination, const CPoint2D& point,
                                              double angleFrom, double angleTo, bool startAtRight) {
  if (!PrepareClosedOutline(source, destination, startAtRight)) return false;
  GeoParam at{};
  // The first cut drops everything before its hit and the second ray is crossed with what is left,
  // so the kept part cannot run through the outline's start. startAtRight therefore has to put the
  // start outside the wanted part.
  const bool first = RayHitParam(destination, point, angleFrom, at) && KeepPart(destination, &at, nullptr);
  const bool second = first && RayHitParam(destination, point, angleTo, at) && KeepPart(destination, nullptr, &at);
  return second ? true : Fail(destination);
}

bool CElementGeometry::TrimOutlineBetweenSegments(const CQvxCurve& source, CQvxCurve& destination,
                                                  const CPoint2D& a1, const CPoint2D& a2, const CPoint2D& b1,
                                                  const CPoint2D& b2, bool startAtRight) {
  if (!PrepareClosedOutline(source, destination, startAtRight)) return false;
  const CPointArray hitsA = Crossings(destination, a1, a2);
  const CPointArray hitsB = Crossings(destination, b1, b2);
  if (hitsA.GetSize() != 1 || hitsB.GetSize() != 1) return Fail(destination);
  GeoParam from{}, to{};
  if (!ParameterNear(destination, hitsA[0], from) || !ParameterNear(destination, hitsB[0], to))
    return Fail(destination);
  // Both parameters were taken on the same uncut curve, as KeepBetween needs; unlike the trim
  // between rays, this part may run through the start of a closed outline.
  if (!KeepBetween(destination, from, to) || !destination.GetCurve()) return Fail(destination);
  return true;
}

bool CElementGeometry::SplitOutlineAtNose(const CQvxCurve& source, CQvxCurve& lower, CQvxCurve& upper) {
  // Clockwise from the rightmost vertex, the outline follows the lower surface to the nose and
  // then the upper one back, so the part before the nose is the lower.
  if (!PrepareClosedOutline(source, lower, true)) return false;
  const CRectD box = lower.GetExtents();
  GeoParam nose{};
  // With the leftmost x at 0 the ray starts at (2, 0) and runs left, so it meets the nose and not
  // the trailing edge.
  if (!RayHitParam(lower, CPoint2D(box.left + kNoseRayInsetMM, 0.0), std::numbers::pi, nose)) {
    // The chord line misses y = 0: the segment starting furthest forward.
    std::vector<CPathSegment> segments;
    lower.GetSegments(segments, false);
    double least = 100000.0;
    bool found = false;
    CPoint2D front;
    for (const CPathSegment& seg : segments) {
      if (seg.sx < least) {
        least = seg.sx;
        front = CPoint2D(seg.sx, seg.sy);
        found = true;
      }
    }
    if (!found || !ParameterNear(lower, front, nose)) return false;
  }
  // Copied before lower is cut, so the nose parameter still fits both curves.
  upper.CopyFrom(lower);
  const bool lowerDone = KeepPart(lower, nullptr, &nose);
  const bool upperDone = KeepPart(upper, &nose, nullptr);
  return lowerDone && upperDone;
}

bool CElementGeometry::OffsetPolylineLongest(const CQvxCurve& source, CQvxCurve& destination, double d) {
  if (source.GetKind() != drawing::kKindPolyline) return false;
  if (std::abs(d) < kNoOffsetMM) {
    destination.CopyFrom(source);
    return true;
  }
  LongestOffsetMemo& memo = OffsetMemo();
  const bool keyed = source.GetCurve() && memo.MakeKey(source.GetCurve(), d);
  if (const CQvxCurve* kept = keyed ? memo.Find() : nullptr) {
    destination.CopyFrom(*kept);
    return true;
  }
  // Without tables: the pieces are plain polylines, and a top-level
  // collection's tables cost more to make than many an offset.
  CQvxCurves pieces(CQvxCurves::ChildTag{});
  if (!drawing::OffsetPolylineCurve(pieces, d, source.GetCurve()) || pieces.GetCount() == 0) return false;
  // If the offset breaks into pieces of length 40, 120 and 15, the one of 120 is used; among equal
  // lengths the first stays.
  const CQvxCurve* longest = pieces.GetAt(0);
  for (int i = 1; i < pieces.GetCount(); ++i)
    if (pieces.GetAt(i)->GetLength() > longest->GetLength()) longest = pieces.GetAt(i);
  if (keyed) memo.Keep(*longest);
  destination.CopyFrom(*longest);
  return true;
}

bool CElementGeometry::AddOffsetCopy(const CQvxCurve& source, CQvxCurves& collection, double d, int panelId,
                                     int stationId, int tag) {
  // The entity is added first and filled in place, hence the removal when the offset fails. A tiny
  // d copies a source of whatever kind, while a real offset accepts only a polyline.
  CQvxCurve* entity = collection.AddNew(nullptr);
  if (!entity) return false;
  if (std::abs(d) < kNoOffsetMM) {
    entity->CopyFrom(source);
  } else if (!OffsetPolylineLongest(source, *entity, d)) {
    collection.RemoveLast();
    return false;
  }
  TagEntityOwner(*entity, panelId, stationId, tag);
  return true;
}

bool CElementGeometry::OffsetCrossingsAtX(const CQvxCurve& entity, double x, double d, CPoint2D& upper,
                                          CPoint2D& lower, double& upperAngle, double& lowerAngle) {
  if (std::abs(d) < drawing::CurrentLinearTolerance()) {
    CPoint2D u, l;
    double ua = 0, la = 0;
    if (!IntersectVerticalAtX(entity, x, u, l) || !TangentAnglesAt(entity, u, l, ua, la)) return false;
    upper = u;
    lower = l;
    upperAngle = ua;
    lowerAngle = la;
    return true;
  }
  CQvxCurves loops;
  if (!drawing::Offset(entity, loops, d, true) || loops.GetCount() == 0) return false;
  CPointArray all;
  // An offset can fall into several loops, so their crossings are pooled and the highest and
  // lowest picked from the whole set. The tangents must then come from the loops too, since the
  // points do not lie on the entity.
  for (int i = 0; i < loops.GetCount(); ++i) {
    const CPointArray hits = VerticalCrossings(*loops.GetAt(i), x);
    for (int k = 0; k < hits.GetSize(); ++k) all.Add(hits[k]);
  }
  if (all.GetSize() < 2) return false;
  all.SortByY(true);
  const CPoint2D l = all[0], u = all[all.GetSize() - 1];
  double ua = 0, la = 0;
  if (!TangentAnglesInCollection(loops, u, l, ua, la)) return false;
  upper = u;
  lower = l;
  upperAngle = ua;
  lowerAngle = la;
  return true;
}

bool CElementGeometry::OffsetCurveCrossingAtX(const CQvxCurve& entity, double x, double d, CPoint2D& point,
                                              double& angle, bool mirrored) {
  // mirrored changes both the side and the angle: d = 2 gives an offset of 2 with the angle
  // reversed, or of -2 with the angle kept.
  if (mirrored) d = -d;
  CPoint2D p;
  double a = 0;
  if (std::abs(d) >= drawing::CurrentLinearTolerance()) {
    CQvxCurve piece(-1);
    // OffsetPolylineLongest only copies below 0.1 mm, so with a tolerance of 0.01 a d of 0.05
    // gives an unshifted curve whose angle still follows the mirrored rule.
    if (!OffsetPolylineLongest(entity, piece, d)) return false;
    const CPointArray hits = VerticalCrossings(piece, x);
    if (hits.IsEmpty()) return false;
    p = hits[0];
    if (!TangentAngleAt(piece, p, a, mirrored)) return false;
  } else {
    if (!PointAtX(entity, x, p) || !TangentAngleAt(entity, p, a, true)) return false;
  }
  point = p;
  angle = a;
  return true;
}

CQvxCurve& TagEntityOwner(CQvxCurve& entity, int panelId, int stationId, int value) {
  CEntityWork& w = entity.Work();
  w.panelKey = panelId;
  w.stationKey = stationId;
  w.elementValue = value;
  return entity;
}

CQvxCurve& TagEntityWithStation(CQvxCurve& entity, const CPannello& panel, const CCentina& station, int value) {
  return TagEntityOwner(entity, panel.GetId(), station.GetId(), value);
}

// Sets linkKey alone; the owner tags written by TagEntityOwner stay as they are.
void LinkEntityToElement(CQvxCurve& entity, int elementId) { entity.Work().linkKey = elementId; }

namespace {
// The working integer that holds the hole-obstacle mark (1 when made).
constexpr int kHoleObstacleSlot = 3;
}  // namespace

bool IsHoleObstacle(const CQvxCurve& entity) {
  const CEntityWork* w = entity.FindWork();
  // An entity without a work record answers with the value a default CEntityWork holds, so that
  // default is not repeated here.
  return (w ? w->workInts[kHoleObstacleSlot] : CEntityWork{}.workInts[kHoleObstacleSlot]) != 0;
}

void SetHoleObstacle(CQvxCurve& entity, bool obstacle) { entity.Work().workInts[kHoleObstacleSlot] = obstacle ? 1 : 0; }

// Roles and hole marks share the workInts array, so this slot must stay different from
// kHoleObstacleSlot.
constexpr int kRoleSlot = 1;
int EntityRole(const CQvxCurve& entity) {
  const CEntityWork* w = entity.FindWork();
  return w ? w->workInts[kRoleSlot] : 0;
}
void SetEntityRole(CQvxCurve& entity, int role) { entity.Work().workInts[kRoleSlot] = role; }
