/*
 * Builds curve records for lines, arcs, circles, ellipses, splines, corners and polylines, extends
 * or splits polylines, and turns curves into splines. The builders share one pattern: compute the
 * geometry, place it in a fresh record, set the parameter range, then refresh the bounds, which
 * depend on geometry and range for most kinds. Null or false reports bad input or exhausted
 * memory. Arcs store two ends and a bulge, and a range running to 2 makes one half circle stand
 * for a full circle. Polyline ranges count one unit of t per segment, so appending or removing a
 * vertex must move the end parameter with it. Splines may also be made in steps, with
 * AttachSplineGeom first and FinishSplineCurve once poles and knots are filled.
 */
#include "geometry/kernel/geo_curve_build.h"

#include <numbers>
#include <cmath>
#include <vector>

#include "geometry/kernel/geo_arc_build.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_query.h"
#include "geometry/kernel/geo_curve_length.h"
#include "geometry/kernel/geo_ellipse.h"
#include "geometry/kernel/geo_knots.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_spline_interp.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_vertex_array.h"

namespace {

// Compares each coordinate on its own, so the tolerance region is a square and not a circle. With
// a zero vector as b it serves as the test for a missing tangent.
bool SamePoint(const GeoPoint& a, const GeoPoint& b) {
  return std::fabs(a.x - b.x) <= GeoAbsTol && std::fabs(a.y - b.y) <= GeoAbsTol;
}

// On success the curve owns geom; when no record can be had, geom is left untouched. Callers that
// pass null here attach the geometry afterwards, so their own pointer still frees it on failure.
// Bounds are not computed.
GeoCurvePtr CurveOf(std::int32_t kind, void* geom, GeoParam start, GeoParam end) {
  GeoCurvePtr curve = NewCurveRecord();
  if (!curve) return nullptr;
  curve->kind = kind;
  curve->geom = geom;
  curve->start = start;
  curve->end = end;
  return curve;
}

// A new curve of the arc (kept in the curve's own block) as FinishArcCurve
// makes it.
GeoCurvePtr ArcCurve(const GeoArc& arc, double endT) {
  GeoCurvePtr curve = NewCurveWithOwnGeom(GeoKindArc);
  if (!curve) return nullptr;
  *static_cast<GeoArc*>(curve->geom) = arc;
  curve->start = {0, 0, 0};
  // The end of a full circle, t = 2, belongs to the second half, span 1; an arc ending at t = 1
  // stays in span 0.
  curve->end = {endT, endT > 1 + GeoEps ? 1 : 0, 0};
  UpdateCurveBounds(curve.get());
  return curve;
}

// Takes over the spline and frees it when no record can be allocated. A null spline passes through
// as null, so callers can hand in an allocation unchecked.
GeoCurvePtr SplineCurve(std::int32_t kind, GeoSplinePtr spline) {
  if (!spline) return nullptr;
  GeoCurvePtr curve = CurveOf(kind, nullptr, {0, 0, 0}, {0, 0, 0});
  if (!curve) return nullptr;
  SplineParamRange(spline.get(), &curve->start, &curve->end);
  curve->geom = spline.release();
  UpdateCurveBounds(curve.get());
  return curve;
}

// The array new vertices go to: the last one that holds vertices.
GeoVertexArray* LastArray(GeoPolyline* polyline) {
  // Walks back from the tail because trailing chunks may be empty. The first array is the fallback
  // even when it holds no vertices itself.
  if (polyline->more)
    for (GeoNode* node = polyline->more->tail; node; node = node->prev) {
      auto* array = static_cast<GeoVertexArray*>(node->data);
      if (array->count > 0) return array;
    }
  return &polyline->first;
}

}  // namespace

// ---- lines ----

// NewLine lives with the curve records (geo_curve.cpp).

GeoCurvePtr NewLineFromVector(const GeoPoint& p, const GeoPoint& v) { return NewLine(p, {p.x + v.x, p.y + v.y}); }

// ---- arcs and circles ----

double SetArcFromCentre(const GeoPoint& centre, double radius, double startAngle, double sweep, int direction,
                        GeoArc* arc) {
  // Returns the end parameter the curve must be given, 1 for a part arc and 2 for a full circle;
  // the arc alone does not tell the two apart.
  arc->isPoint = 0;
  // Written as a negated comparison so that a NaN radius also becomes a point arc.
  if (!(std::fabs(radius) > GeoAbsTol)) {
    arc->isPoint = 1;
    // The substitute radius keeps the chord, 2 * radius * s, at a tenth of the tolerance scale
    // whatever the sweep. The floor of 0.01 prevents a division by nearly zero: a full sweep has s
    // close to 0 and gets a radius of 5 times the scale. This must use the sweep as passed in,
    // before it is cut to a half circle below.
    double s = std::fabs(std::sin(sweep / 2));
    radius = GetToleranceScale() * 0.05 / (s > 0.01 ? s : 0.01);
  }
  double endT = 1;
  // A full circle has coinciding ends, from which no bulge could recover the centre. It is
  // therefore stored as a half circle with bulge tan(pi / 4) = 1, and the range up to 2 adds the
  // other half.
  if (sweep >= 2 * std::numbers::pi - GeoEps) {
    sweep = std::numbers::pi;
    endT = 2;
  }
  // Direction 1 runs with increasing angle; any other value runs the opposite way and makes the
  // bulge negative.
  const double sign = direction == 1 ? 1.0 : -1.0;
  const double endAngle = startAngle + sign * sweep;
  arc->x0 = centre.x + radius * std::cos(startAngle);
  arc->y0 = centre.y + radius * std::sin(startAngle);
  arc->x1 = centre.x + radius * std::cos(endAngle);
  arc->y1 = centre.y + radius * std::sin(endAngle);
  // The bulge is the tangent of a quarter of the sweep: a quarter circle, sweep pi / 2, gives
  // about 0.414.
  arc->bulge = sign * std::tan(sweep / 4);
  return endT;
}

// Replaces whatever geometry the curve held. The old geometry has to go first, while kind still
// names its type. The flags of start and end survive, and the bounds come last because they read
// the new range.
void FinishArcCurve(GeoCurve* curve, GeoArcPtr arc, double endT) {
  DestroyCurveGeometry(curve);
  curve->kind = GeoKindArc;
  curve->geom = arc.release();
  curve->start = {0, 0, curve->start.flag};
  curve->end = {endT, endT > 1 + GeoEps ? 1 : 0, curve->end.flag};
  UpdateCurveBounds(curve);
}

GeoCurvePtr NewArc(const GeoPoint& centre, double radius, double startAngle, double sweep, int direction) {
  GeoArc arc{};
  double endT = SetArcFromCentre(centre, radius, startAngle, sweep, direction, &arc);
  return ArcCurve(arc, endT);
}

// Uses the stored form directly, with the bulge signed by direction; 1 or -1 is a half circle.
GeoCurvePtr NewArcFromBulge(const GeoPoint& start, const GeoPoint& end, double bulge) {
  GeoArc arc{};
  SetArc(start, end, bulge, &arc);
  return ArcCurve(arc, 1);
}

GeoCurvePtr NewArcThroughPoints(const GeoPoint& start, const GeoPoint& via, const GeoPoint& end) {
  GeoArc arc{};
  ArcThroughPoint(start, via, end, &arc);
  return ArcCurve(arc, 1);
}

// Coinciding ends or a zero tangent determine no arc, so both are refused before ArcTangentAtStart
// sees them.
GeoCurvePtr NewArcStartTangent(const GeoPoint& start, const GeoPoint& tangent, const GeoPoint& end) {
  if (SamePoint(start, end) || SamePoint(tangent, {0, 0})) return nullptr;
  GeoArc arc{};
  ArcTangentAtStart(start, tangent, end, &arc);
  return ArcCurve(arc, 1);
}

GeoCurvePtr NewArcEndTangent(const GeoPoint& start, const GeoPoint& end, const GeoPoint& tangent) {
  // Built backwards from the end, then turned round before the bounds.
  const GeoPoint back{-tangent.x, -tangent.y};
  if (SamePoint(end, start) || SamePoint(back, {0, 0})) return nullptr;
  GeoArc arc{};
  // Leaving the end against the tangent traces the same arc as arriving along it. An arrival
  // direction of (1, 0), for instance, becomes a departure of (-1, 0).
  ArcTangentAtStart(end, back, start, &arc);
  GeoArc reversed = arc;
  ReverseSeg(arc, &reversed);
  return ArcCurve(reversed, 1);
}

// Start and end within tolerance of each other mean the full circle through start; direction has
// no influence then.
GeoCurvePtr NewArcCentreStartEnd(const GeoPoint& centre, const GeoPoint& start, const GeoPoint& end, int direction) {
  if (SamePoint(start, end)) return NewCircleThroughPoint(centre, start);
  GeoArc arc{};
  ArcAboutCentre(start, end, centre, direction == 1 ? 1 : -1, &arc);
  return ArcCurve(arc, 1);
}

GeoCurvePtr NewCircle(const GeoPoint& centre, double radius) {
  GeoArc arc{};
  // Negative radii land here too and give a point circle. The returned end parameter can be
  // dropped because a full sweep yields 2, the value passed to ArcCurve below in either case.
  if (radius <= GeoAbsTol) {
    // A point circle keeps a visible radius so that it can be drawn and
    // picked; the same one a full point arc from its centre gets.
    SetArcFromCentre(centre, 0, 0, 2 * std::numbers::pi, 1, &arc);
  } else {
    HalfCircleArc(centre, radius, &arc);
  }
  return ArcCurve(arc, 2);
}

// A point lying on the centre gives no radius, so the result is the point circle of NewCircle.
GeoCurvePtr NewCircleThroughPoint(const GeoPoint& centre, const GeoPoint& point) {
  if (SamePoint(centre, point)) return NewCircle(centre, 0);
  GeoArc arc{};
  HalfCircleFromStart(centre, point, &arc);
  return ArcCurve(arc, 2);
}

GeoCurvePtr ComplementArcCurve(const GeoCurve* curve) {
  const GeoArc* arc = CurveArc(curve);
  // As the bulge is tan(sweep / 4), a bulge of GeoEps / 4 is a sweep of about GeoEps. Such an arc
  // is practically straight and has no usable remainder.
  if (!arc || std::fabs(arc->bulge) <= GeoEps / 4) return nullptr;
  GeoArc rest = *arc;
  if (!ComplementArc(*arc, &rest)) return nullptr;
  // The point mark is carried over so that the complement of a point arc is still treated as a
  // point.
  rest.isPoint = arc->isPoint;
  return ArcCurve(rest, 1);
}

// ---- ellipses and splines ----

GeoSplinePtr NewEllipseGeom(const GeoPoint& centre, double semiAxisX, double semiAxisY, double rotation) {
  // Nine poles of order 3 make four quadratic pieces that share their end poles, 2 * 4 + 1, with 9
  // + 3 = 12 knots.
  GeoSplinePtr spline = NewSplineGeom(9, 3);
  if (spline) MakeEllipsePoints(centre, semiAxisX, semiAxisY, rotation, spline->poles, spline->knots);
  return spline;
}

GeoCurvePtr NewEllipse(const GeoPoint& centre, double semiAxisX, double semiAxisY, double rotation) {
  return SplineCurve(GeoKindConic, NewEllipseGeom(centre, semiAxisX, semiAxisY, rotation));
}

bool BuildInterpolatingSpline(GeoSpline* spline, const GeoPoint* points, int count, int knotMethod,
                              const GeoPoint* startTangent, int startCondition, const GeoPoint* endTangent,
                              int endCondition) {
  // The record must already have the exact size, because the solver writes count + 3 - 1 poles and
  // their knots: 5 points need n = 7 and 11 knots. The two poles beyond the point count go with
  // the two end conditions.
  if (!spline || !points || count < 2 || spline->n != count + 2 || spline->order != 4) return false;
  // Poles are solved as plain points and reach the record through SetSplinePoles only on success,
  // since the record stores three doubles per pole. The knots are written into the record
  // directly.
  std::vector<GeoPoint> poles(static_cast<std::size_t>(spline->n));
  GeoPoint none{0, 0};
  if (!InterpolateOpenCubic(points, count, knotMethod, startTangent ? *startTangent : none, startCondition,
                            endTangent ? *endTangent : none, endCondition, poles.data(), spline->knots))
    return false;
  SetSplinePoles(poles.data(), spline);
  return true;
}

bool BuildClosedInterpolatingSpline(GeoSpline* spline, const GeoPoint* points, int count, int knotMethod) {
  // The closed form needs three poles more than points, against two for the open one: 4 points
  // need n = 7.
  if (!spline || !points || count < 3 || spline->n != count + 3 || spline->order != 4) return false;
  std::vector<GeoPoint> poles(static_cast<std::size_t>(spline->n));
  if (!InterpolateClosedCubic(points, count, knotMethod, poles.data(), spline->knots)) return false;
  SetSplinePoles(poles.data(), spline);
  return true;
}

GeoCurvePtr NewInterpolatingSplineEx(const GeoPoint* points, int count, int knotMethod,
                                     const GeoPoint* startTangent, int startCondition, const GeoPoint* endTangent,
                                     int endCondition) {
  // The range of knotMethod is checked here; BuildInterpolatingSpline passes it on as given.
  if (!points || count < 2 || knotMethod < 0 || knotMethod > 3) return nullptr;
  GeoSplinePtr spline = NewSplineGeom(count + 2, 4);
  if (!spline || !BuildInterpolatingSpline(spline.get(), points, count, knotMethod, startTangent, startCondition,
                                           endTangent, endCondition))
    return nullptr;
  return SplineCurve(GeoKindSpline, std::move(spline));
}

// Knot method 0, no tangents and condition 0 at both ends.
GeoCurvePtr NewInterpolatingSpline(const GeoPoint* points, int count) {
  return NewInterpolatingSplineEx(points, count, 0, nullptr, 0, nullptr, 0);
}

GeoCurvePtr NewSplineThroughPointsClosed(const GeoPoint* points, int count, int knotMethod) {
  if (!points || count < 3) return nullptr;
  GeoSplinePtr spline = NewSplineGeom(count + 3, 4);
  if (!spline || !BuildClosedInterpolatingSpline(spline.get(), points, count, knotMethod)) return nullptr;
  return SplineCurve(GeoKindSpline, std::move(spline));
}

// Makes a spline for the caller to fill. Poles start as zeros, weights included, and a knotLayout
// other than 1 or 2 leaves the knots zero as well.
GeoCurvePtr NewEmptySpline(int n, int order, int knotLayout) {
  if (n < order || order < 1) return nullptr;
  GeoSplinePtr spline = NewSplineGeom(n, order);
  if (!spline) return nullptr;
  ZeroDoubles(spline->poles, 3 * n);
  if (knotLayout == 1)
    UniformKnotsShifted(n, order, spline->knots);
  else if (knotLayout == 2)
    UniformClampedKnots(n, order, spline->knots);
  else
    ZeroDoubles(spline->knots, n + order);
  // SplineCurve is not used because it would compute bounds, and zero weights give no box. Once
  // poles and knots are filled, FinishSplineCurve sets range and bounds.
  GeoCurvePtr curve = CurveOf(GeoKindSpline, nullptr, {0, 0, 0}, {0, 0, 0});
  if (!curve) return nullptr;
  SplineParamRange(spline.get(), &curve->start, &curve->end);
  curve->geom = spline.release();
  return curve;
}

bool AttachSplineGeom(GeoCurve* curve, int n, int order) {
  // Allocated before the old geometry is freed, so a failure leaves the curve as it was. After
  // success, start, end and bounds still describe the former geometry until FinishSplineCurve
  // runs.
  GeoSplinePtr spline = NewSplineGeom(n, order);
  if (!curve || !spline) return false;
  DestroyCurveGeometry(curve);
  curve->kind = GeoKindSpline;
  curve->geom = spline.release();
  return true;
}

// Call after changing poles or knots; curves of other kinds are left alone.
void FinishSplineCurve(GeoCurve* curve) {
  GeoSpline* spline = CurveSpline(curve);
  if (!spline) return;
  SplineParamRange(spline, &curve->start, &curve->end);
  UpdateCurveBounds(curve);
}

// ---- corner points ----

GeoCurvePtr NewCornerPoint(const GeoPoint& point, const GeoPoint& tangentIn, const GeoPoint& tangentOut) {
  GeoCurvePtr curve = NewCurveWithOwnGeom(GeoKindCorner);
  if (!curve) return nullptr;
  *CurveCorner(curve.get()) = GeoCorner{point.x, point.y, tangentIn.x, tangentIn.y, tangentOut.x, tangentOut.y};
  // A corner has no extent, so the range 0 to 1 is nominal and the bounds are the point alone.
  curve->start = {0, 0, 0};
  curve->end = {1, 0, 0};
  UpdateCurveBounds(curve.get());
  return curve;
}

// ---- polylines ----

GeoCurvePtr NewPolylineWithCapacity(const GeoPoint& point, int capacity) {
  // A capacity below 1 is raised to 1, as the starting vertex needs a place.
  GeoCurvePtr curve = NewPolylineCurveRecord(capacity > 1 ? capacity : 1, 1);
  if (!curve) return nullptr;
  CurvePolyline(curve.get())->first.verts[0] = GeoVertex{point.x, point.y, 0.0};
  BoxFromPoint(&curve->bounds, point);
  return curve;
}

GeoCurvePtr NewPolylineAt(const GeoPoint& point) { return NewPolylineWithCapacity(point, 10); }

GeoCurvePtr NewPolylineFromPoints(const GeoPoint* points, int count) {
  if (!points || count < 1) return nullptr;
  GeoPolylinePtr polyline = NewPolylineGeom(count, 0);
  if (!polyline || !VertexArrayFromPoints(points, count, &polyline->first)) return nullptr;
  // Four points make three segments: the end is t = 3 in span 2, the far end of the last segment.
  // The curve only borrows the polyline until the record is known to exist; the release below then
  // hands it over.
  GeoCurvePtr curve = CurveOf(GeoKindPolyline, polyline.get(), {0, 0, 0},
                              {static_cast<double>(count - 1), count - 2, 0});
  if (!curve) return nullptr;
  polyline.release();
  UpdateCurveBounds(curve.get());
  return curve;
}

// Bounds are not computed here, so the caller updates them after filling the vertices.
GeoCurvePtr NewPolylineCurveRaw(int capacity, int count) {
  if (count < 0 || capacity < count) return nullptr;
  // In the curve's own block, as a drawing's many short polylines are made.
  return NewPolylineCurveRecord(capacity, count);
}

// Returns the same curve, not a new one; null means that nothing was appended and the range is
// unchanged. A straight segment adds only its new end to the bounds, its start being covered
// already.
GeoCurve* PolylineAddPoint(GeoCurve* curve, const GeoPoint& point) {
  GeoPolyline* polyline = CurvePolyline(curve);
  if (!polyline || !AppendLineSegment(LastArray(polyline), point)) return nullptr;
  curve->end.t += 1;
  curve->end.span += 1;
  BoxAddPoint(&curve->bounds, point);
  return curve;
}

namespace {
// An arc can reach beyond both its ends, so the whole segment goes into the bounds: the half
// circle from (0, 0) to (2, 0) through (1, 1) reaches y = 1.
GeoCurve* FinishAppendedArc(GeoCurve* curve, GeoVertexArray* array) {
  curve->end.t += 1;
  curve->end.span += 1;
  GeoArc last;
  if (GetLastSegment(array, &last)) SegBoundsAdd(last, 0, 1, &curve->bounds);
  return curve;
}
}  // namespace

GeoCurve* PolylineAddArc(GeoCurve* curve, const GeoPoint& via, const GeoPoint& end) {
  GeoPolyline* polyline = CurvePolyline(curve);
  if (!polyline) return nullptr;
  GeoVertexArray* array = LastArray(polyline);
  if (!AppendArcThroughPoint(array, via, end)) return nullptr;
  return FinishAppendedArc(curve, array);
}

// For appending many arcs in a row; the bounds are out of date until the caller runs
// UpdateCurveBounds.
GeoCurve* PolylineAddArcLeavingBounds(GeoCurve* curve, const GeoPoint& via, const GeoPoint& end) {
  GeoPolyline* polyline = CurvePolyline(curve);
  if (!polyline || !AppendArcThroughPoint(LastArray(polyline), via, end)) return nullptr;
  curve->end.t += 1;
  curve->end.span += 1;
  return curve;
}

GeoCurve* PolylineAddTangentArc(GeoCurve* curve, const GeoPoint& end) {
  GeoPolyline* polyline = CurvePolyline(curve);
  if (!polyline) return nullptr;
  GeoVertexArray* array = LastArray(polyline);
  if (!AppendTangentArc(array, end)) return nullptr;
  return FinishAppendedArc(curve, array);
}

// The bounds are not shrunk, so they may be larger than needed afterwards.
GeoCurve* PolylineRemoveLast(GeoCurve* curve) {
  GeoPolyline* polyline = CurvePolyline(curve);
  if (!polyline) return nullptr;
  GeoVertexArray* array = LastArray(polyline);
  // An array keeps its last remaining vertex, even when earlier arrays hold more.
  if (array->count < 2) return nullptr;
  RemoveLastVertex(array);
  curve->end.t -= 1;
  curve->end.span -= 1;
  return curve;
}

GeoCurvePtr GetPolylineSegmentCurve(const GeoCurve* curve, int i) {
  const GeoPolyline* polyline = CurvePolyline(curve);
  if (!polyline || i < 0) return nullptr;
  // Segments are numbered from the one where the curve starts, so i = 0 may be a trimmed segment
  // in the middle of the polyline.
  const int index = curve->start.span + i;
  GeoArc seg;
  if (index > curve->end.span || !GetPolylineSegment(polyline, index, &seg)) return nullptr;
  const bool straight = std::fabs(seg.bulge) <= GeoEps;
  GeoCurvePtr piece = straight ? NewLine(SegStart(seg), SegEnd(seg)) : NewArcFromBulge(SegStart(seg), SegEnd(seg), seg.bulge);
  if (!piece) return nullptr;
  // The bounds stay those of the whole segment.
  if (i == 0) piece->start.t = curve->start.t - curve->start.span;
  // The fraction within the segment becomes the parameter of the piece: an end at t = 3.5 in span
  // 3 gives 0.5, and an untrimmed end at t = 3 in span 2 gives 1.
  if (index == curve->end.span) {
    piece->end.t = curve->end.t - curve->end.span;
    if (straight && piece->end.t < 1 - GeoEps) piece->end.span = 1;
  }
  return piece;
}

GeoList* ExplodePolyline(const GeoCurve* curve, GeoList* list) {
  if (!CurvePolyline(curve)) return nullptr;
  // Owns only a list created here, so an early return cannot lose it; for a list passed in it
  // stays empty.
  GeoListPtr own;
  if (!list) {
    own = NewGeoList();
    if (!own) return nullptr;
    list = own.get();
  }
  for (int i = 0;; ++i) {
    GeoCurvePtr piece = GetPolylineSegmentCurve(curve, i);
    // A null piece normally means the index passed the last segment, but exhausted memory ends the
    // loop the same way. The pieces gathered so far are returned in either case.
    if (!piece) break;
    if (!ListAppend(list, piece.get())) break;
    // The list has the piece now; before a successful append the piece is still freed here.
    piece.release();
  }
  own.release();
  return list;
}

// ---- parts and conversions ----

GeoCurvePtr CopyCurvePart(const GeoCurve* curve, const GeoParam* from, const GeoParam* to) {
  // A null from or to keeps the curve's own limit on that side. Parts no longer than the tolerance
  // give null.
  if (!curve || GetCurveLengthBetween(curve, from, to) <= GeoAbsTol) return nullptr;
  GeoCurvePtr copy = CopyCurve(curve);
  if (!copy) return nullptr;
  if (from) copy->start = {from->t, from->span, copy->start.flag};
  if (to) copy->end = {to->t, to->span, copy->end.flag};
  UpdateCurveBounds(copy.get());
  return copy;
}

GeoSplinePtr ArcToSplineGeom(const GeoArc& arc, bool fullCircle) {
  // Room for nine poles of three doubles (x, y, weight), the number a full circle in four
  // quadratic pieces takes.
  double poles[27];
  int count;
  if (arc.isPoint) {
    // A point arc stands for its centre: a spline resting there.
    GeoPoint c;
    SegCentre(arc, &c);
    // Three equal poles of weight 1 are the fewest that order 3 allows.
    count = 3;
    for (int i = 0; i < 3; ++i) poles[3 * i] = c.x, poles[3 * i + 1] = c.y, poles[3 * i + 2] = 1;
  } else {
    count = SegBezierPoles(arc, fullCircle, poles);
  }
  GeoSplinePtr spline = NewSplineGeom(count, 3);
  if (!spline) return nullptr;
  CopyDoubles(poles, 3 * count, spline->poles);
  ArcSplineKnots(count, spline->knots);
  return spline;
}

GeoSplinePtr PolylineToSplineGeom(const GeoPolyline* polyline) {
  int count = PolylineSplinePoleCount(polyline);
  if (count < 1) return nullptr;
  // Order 3 with weights represents circular arcs exactly, so straight and curved segments fit
  // into one spline.
  GeoSplinePtr spline = NewSplineGeom(count, 3);
  if (!spline) return nullptr;
  VertexArrayToSplinePoints(polyline, spline->poles, spline->knots);
  return spline;
}

// Lines, arcs and polylines are converted whole and the range of the curve is then laid over the
// result, so a trimmed curve stays trimmed.
GeoCurvePtr ToSplineCurve(const GeoCurve* curve) {
  if (!curve || !curve->geom) return nullptr;
  GeoSplinePtr spline;
  std::int32_t kind = GeoKindSpline;
  if (const GeoLine* line = CurveLine(curve)) {
    spline = NewSplineGeom(2, 2);
    if (!spline) return nullptr;
    const GeoPoint ends[] = {{line->x0, line->y0}, {line->x1, line->y1}};
    SetSplinePoles(ends, spline.get());
    // These knots make the spline run from 0 to 1 over the line's two stored ends, so the line's
    // start and end parameters carry over unchanged.
    const double knots[] = {0, 0, 1, 1};
    SetSplineKnots(knots, spline.get());
  } else if (const GeoArc* arc = CurveArc(curve)) {
    // An end parameter beyond 1 is the mark of a circle made of two halves.
    spline = ArcToSplineGeom(*arc, curve->end.t >= 1 + GeoEps);
    kind = GeoKindConic;
  } else if (const GeoPolyline* polyline = CurvePolyline(curve)) {
    spline = PolylineToSplineGeom(polyline);
  } else if (const GeoSpline* source = CurveSpline(curve)) {
    const int k = source->order;
    // The spline's domain runs from knot k - 1 to knot n. A piece is extracted only when both ends
    // are trimmed; otherwise a full copy keeps the range as it is.
    if (curve->start.t > source->knots[k - 1] + GeoEps && curve->end.t < source->knots[source->n] - GeoEps) {
      spline = ExtractSubSpline(source, curve->start, curve->end);
      if (!spline) return nullptr;
      GeoCurvePtr part = CurveOf(GeoKindSpline, spline.release(), curve->start, curve->end);
      if (!part) return nullptr;
      // In the extracted spline the first span is k - 1 and later ones keep their distance from
      // it: with order 4, spans 5 to 7 become 3 to 5.
      part->start.span = k - 1;
      part->end.span = k + curve->end.span - curve->start.span - 1;
      part->bounds = curve->bounds;
      return part;
    }
    return CopyCurve(curve);
  } else {
    return nullptr;  // corner points have no spline form
  }
  if (!spline) return nullptr;
  GeoCurvePtr out = CurveOf(kind, nullptr, curve->start, curve->end);
  if (!out) return nullptr;
  out->geom = spline.release();
  // Spans from the knots: the range may end anywhere inside the pieces.
  NormaliseCurveParam(out.get(), &out->start);
  // The copied spans count segments of the source, whereas a spline's spans index its knots, so
  // both ends need this step and the geometry must already be attached.
  NormaliseCurveParam(out.get(), &out->end);
  out->bounds = curve->bounds;
  return out;
}
