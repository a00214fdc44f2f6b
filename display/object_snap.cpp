/*
 * Finds the points of an entity that the cursor can snap to and records them as markers.
 * ObjectSnap first rejects entities that are hidden, erased or too far from the cursor, then runs
 * one function for each mode set in the query's mask. Each function offers its candidates to a
 * Best, which keeps the one nearest to the cursor and submits at most one marker. Curves are read
 * mostly as path segments through EntitySegments, and regions are walked with their loops by
 * ForOutlineAndLoops. Deferred perpendicular and tangent queries are answered with the nearest
 * point instead.
 */
#include "display/object_snap.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "display/entity_grips.h"
#include "display/hit_testing.h"
#include "drawing/block_reference.h"
#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "drawing/qvx_curve.h"
#include "drawing/xref.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/path_segment.h"

namespace display {

using namespace drawing;

namespace {

// Beyond this distance an entity has no nearest point worth comparing.
constexpr double kNoDistance = 1.0e4;

// The best candidate of one mode.
struct Best {
  // The default limit of -1 turns the aperture box off, since ConsiderSnapCandidate applies
  // positive limits only. The query is held by reference and must outlive this object.
  explicit Best(const SnapQuery& q, double boxLimit = -1) : query(q), limit(boxLimit) {}
  void Offer(double px, double py) {
    // squared, x and y carry the best candidate from one offer to the next; a rejected point
    // leaves them unchanged.
    if (ConsiderSnapCandidate(limit, px, py, query.x, query.y, squared, x, y)) found = true;
  }
  void Offer(const CPoint2D& p) { Offer(p.x, p.y); }
  // One marker for the mode, at the candidate nearest to the cursor.
  bool Submit(const CQvxCurve& e, SnapMode type, CSnapMarkerList& markers) const {
    if (found) markers.AddOrUpdate(query.x, query.y, x, y, type, e.GetId());
    return found;
  }
  const SnapQuery& query;
  double limit;
  double squared = kNoSnapCandidate;
  double x = 0, y = 0;
  bool found = false;
};

bool KindIn(int kind, std::initializer_list<int> kinds) {
  for (int k : kinds)
    if (k == kind) return true;
  return false;
}

}  // namespace

// A display curve that is a single arc is turned into one segment here; other curves use the
// entity's own segments. The result may be empty, which callers treat as no candidates.
std::vector<CPathSegment> EntitySegments(const CQvxCurve& e) {
  std::vector<CPathSegment> segments;
  const GeoCurve* curve = e.GetDisplayCurve();
  GeoPoint centre{};
  double radius = 0, start = 0, sweep = 0;
  int direction = 1;
  if (curve && curve->kind == GeoKindArc && QueryArcCurve(curve, &centre, &radius, &start, &sweep, &direction)) {
    CPathSegment s;
    s.arc = true;
    s.cx = centre.x;
    s.cy = centre.y;
    s.radius = radius;
    s.startAngle = start;
    s.sweep = sweep;
    // The end points follow from the angles: centre (0, 0), radius 2, start 0 and sweep pi/2 run
    // from (2, 0) to (0, 2).
    s.sx = centre.x + radius * std::cos(start);
    s.sy = centre.y + radius * std::sin(start);
    s.ex = centre.x + radius * std::cos(start + sweep);
    s.ey = centre.y + radius * std::sin(start + sweep);
    // Comes after the other fields are set, since the midpoint depends on them; SnapMidPoint reads
    // it.
    s.UpdateMidpoint();
    segments.push_back(s);
    return segments;
  }
  e.GetSegments(segments, true);
  return segments;
}

namespace {

// The entity, then each of a region's loops (or the loops first).
template <class Fn>
void ForOutlineAndLoops(const CQvxCurve& e, bool loopsFirst, Fn&& fn) {
  // The order decides ties: a later candidate must be strictly nearer to replace an earlier one,
  // so at equal distance the first one visited wins.
  const int loops = e.GetRegionLoopCount();
  if (!loopsFirst) fn(e);
  for (int i = 0; i < loops; ++i)
    if (const CQvxCurve* loop = e.GetRegionLoop(i)) fn(*loop);
  if (loopsFirst) fn(e);
}

// Tests the four axis directions against each arc's sweep. An arc from pi/4 with sweep pi/2
// contains only pi/2, so it offers just its topmost point.
void OfferArcQuadrants(const CQvxCurve& e, Best& best) {
  for (const CPathSegment& s : EntitySegments(e)) {
    if (!s.arc) continue;
    const double angles[] = {0, std::numbers::pi / 2, std::numbers::pi, 3 * std::numbers::pi / 2};
    for (double a : angles)
      if (AngleInSweep(a, s.startAngle, s.sweep))
        best.Offer(s.cx + s.radius * std::cos(a), s.cy + s.radius * std::sin(a));
  }
}

// The start point of the display curve, then the end of every polyline segment.
void OfferCurveVertices(const CQvxCurve& e, Best& best) {
  const GeoCurve* curve = e.GetDisplayCurve();
  GeoPoint start{};
  if (!curve || !GetCurveStartPoint(curve, &start)) return;
  best.Offer(start.x, start.y);
  // Any other kind of curve offers its start point alone.
  if (curve->kind != GeoKindPolyline) return;
  bool isArc = false;
  GeoPoint centre{}, end{};
  double radius = 0, startAngle = 0, sweep = 0;
  int direction = 0;
  // The query fails at the first index past the last segment, which ends the loop.
  for (int i = 0; QueryPolylineSegment(curve, i, &isArc, &centre, &end, &radius, &startAngle, &sweep, &direction); ++i)
    best.Offer(end.x, end.y);
}

// Offers the points where lines from the query's from point touch the circle, if they lie on the
// arc. From (5, 0), a circle of radius 3 about the origin is touched at (1.8, 2.4) and (1.8,
// -2.4); an arc from 0 with sweep pi keeps only the first.
void OfferTangentPoints(const SnapQuery& q, double cx, double cy, double radius, double start, double sweep,
                        bool wholeCircle, Best& best, const CQvxCurve* outline = nullptr) {
  CPoint2D t1, t2;
  if (!TangentPointsFromPoint(q.fromX, q.fromY, cx, cy, radius, t1, t2)) return;
  // A sampled outline's three-point arc only approximates it: keep the
  // tangent points within two linear tolerances of the entity itself.
  constexpr double kOnOutline = 2.0;
  for (const CPoint2D& t : {t1, t2}) {
    // A whole circle skips the sweep test, so rounding where the sweep begins and ends cannot lose
    // a point.
    if (!wholeCircle && !AngleInSweep(std::atan2(t.y - cy, t.x - cx), start, sweep)) continue;
    // Written as a negated comparison so that a distance that is not a number is rejected as well.
    if (outline && !(ManhattanDistanceTo(*outline, t.x, t.y) < kOnOutline * CurrentLinearTolerance())) continue;
    best.Offer(t);
  }
}

void OfferTangentArcs(const CQvxCurve& e, const SnapQuery& q, Best& best) {
  for (const CPathSegment& s : EntitySegments(e))
    if (s.arc) OfferTangentPoints(q, s.cx, s.cy, s.radius, s.startAngle, s.sweep, false, best);
}

// Tangents to the arcs through every three consecutive vertices of the display curve.
void OfferTangentSampled(const CQvxCurve& e, const SnapQuery& q, bool outlineCondition, Best& best) {
  const GeoVertexArray* v = PolylineVertices(e.GetDisplayCurve());
  if (!v) return;
  std::vector<CPoint2D> points;
  for (int i = 0; i < v->count; ++i) points.emplace_back(v->verts[i].x, v->verts[i].y);
  // Repeating the first vertex brings in the closing side: vertices A, B, C, D also give the
  // triple C, D, A.
  if (e.IsClosed() && !points.empty()) points.push_back(points.front());
  // Adding 2 to i, not subtracting it from the unsigned size, keeps the test right for fewer than
  // two points.
  for (size_t i = 0; i + 2 < points.size(); ++i) {
    CPoint2D centre;
    // Three points in a line have no such centre and are passed over.
    if (!CentreOfArcThrough3Points(points[i], points[i + 1], points[i + 2], centre)) continue;
    const double radius = std::hypot(points[i].x - centre.x, points[i].y - centre.y);
    const double a0 = std::atan2(points[i].y - centre.y, points[i].x - centre.x);
    const double a1 = std::atan2(points[i + 1].y - centre.y, points[i + 1].x - centre.x);
    const double a2 = std::atan2(points[i + 2].y - centre.y, points[i + 2].x - centre.x);
    // The sweep from the first to the last point that passes the middle one.
    double ccw = a2 - a0, toMiddle = a1 - a0;
    NormalizeAngle(ccw, 0);
    NormalizeAngle(toMiddle, 0);
    // If the middle point comes after the last one going counterclockwise, the arc runs clockwise.
    // For angles 0, -pi/2 and -pi, ccw is pi and toMiddle is 3pi/2, so the sweep is pi - 2pi =
    // -pi.
    const double sweep = toMiddle < ccw ? ccw : ccw - 2 * std::numbers::pi;
    OfferTangentPoints(q, centre.x, centre.y, radius, a0, sweep, false, best, outlineCondition ? &e : nullptr);
  }
}

// Also serves the deferred perpendicular and tangent modes, which pass their own marker type.
bool SnapNearest(const CQvxCurve& e, const SnapQuery& q, SnapMode type, CSnapMarkerList& markers) {
  const int kind = e.GetKind();
  if (KindIn(kind, {kKindText, kKindCurveText, kKindBlockRef, kKindAttribute, kKindXref})) return false;
  // Unlike most modes, this one keeps its candidate within the aperture box around the cursor.
  Best best(q, q.aperture);
  if (kind == kKindPoint) {
    GeoPoint p{};
    if (CurveArcCentre(e.GetCurve(), &p)) best.Offer(p.x, p.y);
  } else {
    // Every outline offers its own nearest point, and Best keeps the nearest of them.
    ForOutlineAndLoops(e, false, [&](const CQvxCurve& c) {
      GeoPoint foot{};
      if (NearestPointOnCurve(c.GetDisplayCurve(), GeoPoint{q.x, q.y}, nullptr, &foot)) best.Offer(foot.x, foot.y);
    });
  }
  return best.Submit(e, type, markers);
}

bool SnapEndPoint(const CQvxCurve& e, const SnapQuery& q, CSnapMarkerList& markers) {
  const int kind = e.GetKind();
  if (KindIn(kind, {kKindConstructionLine, kKindRay, kKindCircle, kKindEllipse, kKindPoint, kKindSmartShape,
                    kKindRegion, kKindBlockRef, kKindXref}))
    return false;
  Best best(q);
  // The ends are the first and last stored points. A spline without data falls through to the
  // general end point query.
  if (const CSplineData* spline = kind == kKindSpline ? e.GetSplineData() : nullptr) {
    if (spline->points.GetSize() > 0) {
      best.Offer(spline->points[0]);
      best.Offer(spline->points[spline->points.GetSize() - 1]);
    }
  } else {
    for (int end : {0, 1}) {
      double x = 0, y = 0;
      if (e.GetEndPointRaw(end, x, y)) best.Offer(x, y);
    }
  }
  return best.Submit(e, SnapMode::kEndPoint, markers);
}

// Each segment offers its own midpoint, so a polyline snaps to the middle of the segment whose
// midpoint is nearest, not to the middle of its whole length.
bool SnapMidPoint(const CQvxCurve& e, const SnapQuery& q, CSnapMarkerList& markers) {
  const int kind = e.GetKind();
  if (KindIn(kind, {kKindConstructionLine, kKindRay, kKindCircle, kKindEllipse, kKindEllipticalArc, kKindPoint,
                    kKindSmartShape, kKindBlockRef, kKindXref}))
    return false;
  Best best(q);
  ForOutlineAndLoops(e, true, [&](const CQvxCurve& c) {
    for (const CPathSegment& s : EntitySegments(c)) best.Offer(s.mx, s.my);
  });
  return best.Submit(e, SnapMode::kMidPoint, markers);
}

bool SnapCentre(const CQvxCurve& e, const SnapQuery& q, CSnapMarkerList& markers) {
  Best best(q);
  GeoPoint c{};
  switch (e.GetKind()) {
    // A line has no centre of its own, so the middle between its ends stands in; nothing is
    // offered unless both ends are known.
    case kKindLine: {
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      if (e.GetEndPointRaw(0, x0, y0) && e.GetEndPointRaw(1, x1, y1)) best.Offer((x0 + x1) / 2, (y0 + y1) / 2);
      break;
    }
    case kKindCircle:
    case kKindPoint:
      if (CurveArcCentre(e.GetCurve(), &c)) best.Offer(c.x, c.y);
      break;
    // The centre comes from QuerySplineCurve; the axes and angle it also returns are not needed
    // here.
    case kKindEllipse:
    case kKindEllipticalArc: {
      double a = 0, b = 0, angle = 0;
      if (QuerySplineCurve(e.GetCurve(), &c, &a, &b, &angle)) best.Offer(c.x, c.y);
      break;
    }
    // Straight segments have no centre, so a path without arcs gives no marker.
    case kKindArc:
    case kKindPolyline:
    case kKindRegion:
      ForOutlineAndLoops(e, true, [&](const CQvxCurve& outline) {
        for (const CPathSegment& s : EntitySegments(outline))
          if (s.arc) best.Offer(s.cx, s.cy);
      });
      break;
    case kKindSmartShape: {
      double x = 0, y = 0;
      if (e.GetSmartShapeCentre(x, y)) best.Offer(x, y);
      break;
    }
    // The cast gives null when the payload is missing or of another type, and then nothing is
    // offered.
    case kKindRichText:
      if (const auto* data = dynamic_cast<const CRichTextData*>(e.GetPayload())) best.Offer(data->centre);
      break;
    case kKindRaster:
      if (const auto* data = dynamic_cast<const CRasterData*>(e.GetPayload())) best.Offer(data->centre);
      break;
    case kKindDimensionFirst + 1:  // arc length: the measured arc's centre
    case kKindDimensionFirst + 3:  // angular: the vertex
    case kKindDimensionFirst + 4:  // radius and diameter: the centre
      if (const DimensionHandleSource* source = GetDimensionHandleSource(e)) {
        CPoint2D centre;
        if (source->HitCentre(centre)) best.Offer(centre);
      }
      break;
    default:
      break;
  }
  return best.Submit(e, SnapMode::kCentre, markers);
}

bool SnapQuadrant(const CQvxCurve& e, const SnapQuery& q, CSnapMarkerList& markers) {
  Best best(q);
  GeoPoint c{};
  switch (e.GetKind()) {
    // The quadrants lie along the drawing's axes: centre (1, 1) and radius 2 give (3, 1), (-1, 1),
    // (1, 3) and (1, -1).
    case kKindCircle: {
      double r = 0;
      if (CurveArcCentre(e.GetCurve(), &c) && CurveArcRadius(e.GetCurve(), &r)) {
        best.Offer(c.x + r, c.y);
        best.Offer(c.x - r, c.y);
        best.Offer(c.x, c.y + r);
        best.Offer(c.x, c.y - r);
      }
      break;
    }
    case kKindArc:
    case kKindPolyline:
    case kKindRegion:
      ForOutlineAndLoops(e, false, [&](const CQvxCurve& outline) { OfferArcQuadrants(outline, best); });
      break;
    // Quadrants are the ends of the ellipse's own axes, so they turn with it and need not be its
    // topmost or rightmost points.
    case kKindEllipse:
    case kKindEllipticalArc: {
      double a = 0, b = 0, theta = 0;
      if (!QuerySplineCurve(e.GetCurve(), &c, &a, &b, &theta)) break;
      const CEllipticalArcData* arc = e.GetKind() == kKindEllipticalArc ? e.GetEllipticalArcData() : nullptr;
      // A negative length gives the opposite end of the same axis: with a = 4 and theta = 0 the
      // first two entries lie at 4 and -4 from the centre. The parameter is kept apart from the
      // angle because it leaves out theta.
      struct Axis {
        double length, angle, parameter;
      } axes[] = {{a, theta, 0}, {-a, theta, std::numbers::pi}, {b, theta + std::numbers::pi / 2, std::numbers::pi / 2}, {-b, theta + std::numbers::pi / 2, 3 * std::numbers::pi / 2}};
      for (const Axis& axis : axes) {
        // The arc's limits are compared with the ellipse parameter, not with the direction in the
        // drawing. A full ellipse has no arc data and offers all four ends.
        if (arc && !AngleInSweep(axis.parameter, arc->start, arc->end - arc->start)) continue;
        best.Offer(c.x + axis.length * std::cos(axis.angle), c.y + axis.length * std::sin(axis.angle));
      }
      break;
    }
    case kKindSmartShape: {
      // Four corners, then the middles of the four sides.
      constexpr int kSmartShapePoints = 8;
      CPointArray points;
      // Indices 4 to 7 are read below, so any other number of points is refused.
      if (GetCharacteristicPoints(e, points, true) && points.GetSize() == kSmartShapePoints)
        for (int i = 4; i < kSmartShapePoints; ++i) best.Offer(points[i]);
      break;
    }
    default:
      break;
  }
  return best.Submit(e, SnapMode::kQuadrant, markers);
}

bool SnapPerpendicular(const CQvxCurve& e, const SnapQuery& q, CSnapMarkerList& markers) {
  if (KindIn(e.GetKind(), {kKindBlockRef, kKindXref})) return false;
  // A deferred query does not use the from point; the marker shows where the cursor is nearest to
  // the entity, under its own type.
  if (q.deferred) return SnapNearest(e, q, SnapMode::kDeferredPerpendicular, markers);
  Best best(q);
  ForOutlineAndLoops(e, false, [&](const CQvxCurve& c) {
    double fx = 0, fy = 0;
    if (c.PerpendicularPoints(q.fromX, q.fromY, q.x, q.y, fx, fy)) best.Offer(fx, fy);
  });
  return best.Submit(e, SnapMode::kPerpendicular, markers);
}

// Picks a method by kind: true arcs, sampled outlines, a whole circle, or both of the first two
// for regions.
bool SnapTangent(const CQvxCurve& e, const SnapQuery& q, CSnapMarkerList& markers) {
  const int kind = e.GetKind();
  const bool arcs = KindIn(kind, {kKindArc, kKindPolyline, kKindRichText, kKindRaster});
  const bool sampled = KindIn(kind, {kKindSpline, kKindEllipse, kKindEllipticalArc, kKindSmartShape});
  if (!arcs && !sampled && kind != kKindCircle && kind != kKindRegion) return false;
  // Checked after the kinds, so an entity that has no tangent does not get a deferred marker
  // either.
  if (q.deferred) return SnapNearest(e, q, SnapMode::kDeferredTangent, markers);
  Best best(q);
  if (arcs) {
    OfferTangentArcs(e, q, best);
  } else if (sampled) {
    OfferTangentSampled(e, q, false, best);
  } else if (kind == kKindCircle) {
    GeoPoint c{};
    double r = 0;
    if (CurveArcCentre(e.GetCurve(), &c) && CurveArcRadius(e.GetCurve(), &r))
      OfferTangentPoints(q, c.x, c.y, r, 0, 2 * std::numbers::pi, true, best);
  } else {
    ForOutlineAndLoops(e, false, [&](const CQvxCurve& c) {
      // The outline condition matters here because straight sides also yield circles. The corners
      // (0, 0), (2, 0) and (2, 2) of a square lie on a circle about (1, 1) that leaves the outline
      // between them, and tangent points out there must be dropped.
      OfferTangentSampled(c, q, true, best);
      OfferTangentArcs(c, q, best);
    });
  }
  return best.Submit(e, SnapMode::kTangent, markers);
}

bool SnapNode(const CQvxCurve& e, const SnapQuery& q, CSnapMarkerList& markers) {
  if (e.GetKind() != kKindPoint) return false;
  // ObjectSnap runs this mode after a hit test at twice the aperture; the box here brings the
  // marker back to the aperture itself.
  Best best(q, q.aperture);
  GeoPoint p{};
  if (CurveArcCentre(e.GetCurve(), &p)) best.Offer(p.x, p.y);
  return best.Submit(e, SnapMode::kNode, markers);
}

// Kinds without an insertion point offer nothing, and Submit then returns false without adding a
// marker.
bool SnapInsertion(const CQvxCurve& e, const SnapQuery& q, CSnapMarkerList& markers) {
  Best best(q);
  switch (e.GetKind()) {
    case kKindText:
      if (const CTextData* text = e.GetTextData()) best.Offer(text->insertion);
      break;
    case kKindAttribute:
      if (const CAttributeData* attribute = e.GetAttributeData()) best.Offer(attribute->insertion);
      break;
    case kKindBlockRef:
      best.Offer(GetBlockRefInsertionPoint(e));
      break;
    case kKindXref:
      best.Offer(GetXrefInsertionPoint(e));
      break;
    default:
      break;
  }
  return best.Submit(e, SnapMode::kInsertion, markers);
}

bool SnapVertex(const CQvxCurve& e, const SnapQuery& q, CSnapMarkerList& markers) {
  const int kind = e.GetKind();
  if (KindIn(kind, {kKindConstructionLine, kKindRay, kKindCircle, kKindEllipse, kKindEllipticalArc, kKindPoint,
                    kKindSmartShape, kKindBlockRef, kKindXref}))
    return false;
  Best best(q);
  // Lines offer both ends and splines every stored point; the other kinds go through their display
  // curves, loops included.
  if (kind == kKindLine) {
    for (int end : {0, 1}) {
      double x = 0, y = 0;
      if (e.GetEndPointRaw(end, x, y)) best.Offer(x, y);
    }
  } else if (const CSplineData* spline = kind == kKindSpline ? e.GetSplineData() : nullptr) {
    for (int i = 0; i < spline->points.GetSize(); ++i) best.Offer(spline->points[i]);
  } else {
    ForOutlineAndLoops(e, false, [&](const CQvxCurve& c) { OfferCurveVertices(c, best); });
  }
  return best.Submit(e, SnapMode::kVertex, markers);
}

}  // namespace

bool ConsiderSnapCandidate(double limit, double px, double py, double x, double y, double& bestSquared, double& outX,
                           double& outY) {
  // The limit is a square box, not a circle: with limit 1, a candidate off by 0.9 in both x and y
  // passes although it is about 1.27 away.
  if (limit > 0 && (std::fabs(px - x) > limit || std::fabs(py - y) > limit)) return false;
  const double squared = (px - x) * (px - x) + (py - y) * (py - y);
  // Strictly nearer wins, so ties keep the earlier candidate. The negated form also refuses a
  // distance that is not a number. The outputs are written only on success.
  if (!(squared < bestSquared)) return false;
  bestSquared = squared;
  outX = px;
  outY = py;
  return true;
}

// Adds the x and y distances, so it is never less than the straight distance: offsets of 3 and 4
// give 7, not 5. An entity without a nearest point yields kNoDistance, which callers read as far
// away.
double ManhattanDistanceTo(const CQvxCurve& entity, double x, double y) {
  double fx = 0, fy = 0, angle = 0;
  if (!entity.NearestPointAndTangent(x, y, fx, fy, angle)) return kNoDistance;
  return std::fabs(fx - x) + std::fabs(fy - y);
}

bool ObjectSnap(CQvxCurve& entity, const SnapQuery& q, CSnapMarkerList& markers) {
  // Declared for the whole function so that a temporary curve lives until the last mode has run.
  GeoCurvePtr holder;
  if (!entity.GetDisplayCurveOrTemporary(holder)) return false;
  if (!entity.IsOnScreen() || entity.IsErased()) return false;
  if (!HitTest(entity, q.x, q.y, 2 * q.aperture, false)) return false;
  // Nodes are tried between the two hit tests, so they need only the wider one; the remaining
  // modes need a hit within the aperture itself.
  bool found = HasMode(q.mask, SnapMode::kNode) && SnapNode(entity, q, markers);
  if (!HitTest(entity, q.x, q.y, q.aperture, false)) return false;
  using ModeFn = bool (*)(const CQvxCurve&, const SnapQuery&, CSnapMarkerList&);
  // The table fixes the order in which the modes run. The lambda gives SnapNearest the common
  // signature by supplying its marker type.
  static constexpr struct {
    SnapMode mode;
    ModeFn run;
  } kModes[] = {
      {SnapMode::kEndPoint, SnapEndPoint},
      {SnapMode::kMidPoint, SnapMidPoint},
      {SnapMode::kCentre, SnapCentre},
      {SnapMode::kQuadrant, SnapQuadrant},
      {SnapMode::kPerpendicular, SnapPerpendicular},
      {SnapMode::kTangent, SnapTangent},
      {SnapMode::kNearest, [](const CQvxCurve& e, const SnapQuery& query,
                              CSnapMarkerList& m) { return SnapNearest(e, query, SnapMode::kNearest, m); }},
      {SnapMode::kInsertion, SnapInsertion},
      {SnapMode::kVertex, SnapVertex},
  };
  // Every mode in the mask runs even after one has succeeded, so an entity can receive one marker
  // for each mode.
  for (const auto& m : kModes)
    if (HasMode(q.mask, m.mode)) found |= m.run(entity, q, markers);
  return found;
}

}  // namespace display
