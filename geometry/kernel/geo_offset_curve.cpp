/*
 * Builds the parallel of a curve at signed distance d, with the method picked by the curve's kind.
 * OffsetCurve is the widest entry: polylines and splines go to routines that may append several
 * curves, other kinds through OffsetSingleCurve, which has OffsetSimpleCurve fill a fresh record.
 * For a polyline OffsetSingleCurve calls back into OffsetCurve and accepts the outcome only when
 * it is one piece. A new curve stays with its smart pointer until ListAppend succeeds and is
 * released to the list only then.
 */
#include "geometry/kernel/geo_offset_curve.h"

#include <cmath>
#include <limits>
#include <vector>

#include "geometry/kernel/geo_arc_build.h"
#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_memory.h"
#include "geometry/kernel/geo_offset_polyline.h"
#include "geometry/kernel/geo_offset_spline.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"

void OffsetLineGeom(const GeoLine& line, double d, GeoLine* out) {
  // Stays zero for a line too short to have a direction, so the result is the line unmoved. For
  // (0,0)-(10,0) and d = 2 the unit is (1,0) and both ends move to y = -2, right of the travel.
  GeoPoint u{0, 0};
  OffsetUnit(line.x1 - line.x0, line.y1 - line.y0, &u);
  OffsetLineGeomAlong(line, u, d, out);
}

void OffsetArcGeom(const GeoArc& arc, double d, GeoArc* out) {
  // The copy lets out be the record arc refers to: the fallbacks need the source after out may
  // have been written.
  GeoArc src = arc;
  if (src.isPoint) {
    // A point arc stands for its centre: the offset is the circle of radius |d|.
    if (OffsetArcSigned(src, d, out)) {
      out->isPoint = 0;
      return;
    }
    *out = src;
    // The copied source still has isPoint set, which is how OffsetSimpleCurve learns that there is
    // no arc.
    return;
  }
  GeoArc par;
  // An arc whose offset radius is not above GeoAbsTol has collapsed; the source comes back marked
  // as a point instead.
  if (OffsetArcSegment(src, d, &par) && SegRadius(par) > GeoAbsTol) {
    *out = par;
    out->isPoint = 0;
    return;
  }
  *out = src;
  out->isPoint = 1;
}

namespace {
constexpr double kDoubleEpsilon = std::numeric_limits<double>::epsilon();
}  // namespace

// Compares the squared length, so the usual case needs no root: (0.6, 0.8) is copied as it is,
// while (3, 4) with 25 goes on to NormalizeVector.
bool CornerTangentUnit(const GeoPoint& t, GeoPoint* unit) {
  // Normalising a unit again only moves it by a rounding.
  if (std::fabs(t.x * t.x + t.y * t.y - 1) <= 4 * kDoubleEpsilon) {
    *unit = t;
    return true;
  }
  return NormalizeVector(t, unit);
}

bool OffsetCornerGeom(const GeoCorner& corner, double d, GeoArc* out) {
  if (std::fabs(d) <= GeoAbsTol) return false;
  out->isPoint = 0;
  GeoPoint u0, u1;
  if (CornerTangentUnit({corner.dx0, corner.dy0}, &u0) && CornerTangentUnit({corner.dx1, corner.dy1}, &u1))
    ArcFromCentreAndUnits({corner.x, corner.y}, d, u0, u1, out);
  else
    out->isPoint = 1;
  // True even when isPoint was set for a tangent without direction, so a caller has to test both.
  return true;
}

// Each case builds its new geometry before it destroys that of out, so a false return leaves out
// as it was. The corner case also relies on this order when curve and out are one record.
bool OffsetSimpleCurve(const GeoCurve* curve, double d, GeoCurve* out) {
  switch (curve->kind) {
    case GeoKindLine: {
      GeoLinePtr line = AllocLineGeom();
      if (!line) return false;
      OffsetLineGeom(*CurveLine(curve), d, line.get());
      DestroyCurveGeometry(out);
      out->kind = GeoKindLine;
      out->start = curve->start;
      out->end = curve->end;
      out->geom = line.release();
      UpdateCurveBounds(out);
      return true;
    }
    case GeoKindArc: {
      GeoArc arc;
      OffsetArcGeom(*CurveArc(curve), d, &arc);
      if (arc.isPoint) return false;
      GeoArcPtr geom = AllocArcGeom();
      if (!geom) return false;
      *geom = arc;
      DestroyCurveGeometry(out);
      out->kind = GeoKindArc;
      out->start = curve->start;
      out->end = curve->end;
      out->geom = geom.release();
      UpdateCurveBounds(out);
      return true;
    }
    case GeoKindCorner: {
      GeoArc arc;
      if (!OffsetCornerGeom(*CurveCorner(curve), d, &arc) || arc.isPoint) return false;
      GeoArcPtr geom = AllocArcGeom();
      if (!geom) return false;
      *geom = arc;
      DestroyCurveGeometry(out);
      out->kind = GeoKindArc;
      // The arc made from a corner is used whole, from 0 to 1; the other kinds keep the source's
      // trimmed range.
      out->start = {0, 0, 0};
      out->end = {1, 0, 0};
      out->geom = geom.release();
      UpdateCurveBounds(out);
      return true;
    }
    default:
      if (IsSplineKind(curve->kind)) {
        GeoSplinePtr copy = CopySplineGeom(CurveSpline(curve));
        if (!copy) return false;
        // The poles stay where they are and only the stored offset grows: a spline already at 2,
        // offset by 3, is then at 5.
        copy->offset += d;
        DestroyCurveGeometry(out);
        out->kind = curve->kind;
        out->start = curve->start;
        out->end = curve->end;
        out->geom = copy.release();
        out->bounds = curve->bounds;
        // No point moves farther than |d|, so the widened source box is enough here;
        // OffsetSplineCurve computes the bounds again once it has set the range.
        InflateBox(&out->bounds, std::fabs(d));
        return true;
      }
      return false;
  }
}

bool OffsetSimpleCurveInPlace(GeoCurve* curve, double d) {
  if (!curve || !curve->geom) return false;
  switch (curve->kind) {
    case GeoKindLine: {
      GeoLine* line = CurveLine(curve);
      // Input and output may be the same record because the new line is complete before it is
      // assigned.
      OffsetLineGeom(*line, d, line);
      UpdateCurveBounds(curve);
      return true;
    }
    case GeoKindArc: {
      // Worked out aside, since OffsetArcGeom writes its output even for a collapsed arc and the
      // curve must then stay unchanged.
      GeoArc arc;
      OffsetArcGeom(*CurveArc(curve), d, &arc);
      if (arc.isPoint) return false;
      *CurveArc(curve) = arc;
      UpdateCurveBounds(curve);
      return true;
    }
    case GeoKindCorner:
      // The record changes kind here, from corner to arc, with new geometry.
      return OffsetSimpleCurve(curve, d, curve);
    default:
      return false;
  }
}

GeoCurvePtr OffsetSingleCurve(const GeoCurve* curve, double d) {
  if (!curve || !curve->geom) return nullptr;
  if (curve->kind == GeoKindPolyline) {
    GeoOwningListPtr<FreeCurveData> list(NewGeoList().release());
    if (!list) return nullptr;
    OffsetCurve(curve, d, list.get());
    // With several pieces the owning list frees them all on return.
    if (list->count != 1) return nullptr;
    GeoCurvePtr one(static_cast<GeoCurve*>(ListFirstData(list.get())));
    // The curve now belongs to one, so the list must let go of it before its own clean-up.
    ClearGeoList(list.get());
    return one;
  }
  GeoCurvePtr out = NewCurveRecord();
  if (!out) return nullptr;
  if (!OffsetSimpleCurve(curve, d, out.get())) return nullptr;
  CopyUserWord(curve, out.get());
  return out;
}

int OffsetPolyline(const GeoCurve* curve, double d, GeoList* list) {
  // At about zero distance the polyline is copied whole instead of being cut into pieces.
  if (std::fabs(d) <= GeoAbsTol) {
    GeoCurvePtr copy = CopyCurve(curve);
    if (!copy || !ListAppend(list, copy.get())) return 0;
    copy.release();
    return 1;
  }
  GeoList* pieces = OffsetPolylineToList(CurvePolyline(curve), d);
  if (!pieces) return 0;
  int added = 0;
  GeoNode* node = pieces->head;
  for (; node; node = node->next) {
    GeoPolylinePtr poly(static_cast<GeoPolyline*>(node->data));
    // Ownership has left the node. After a break the clean-up loop starts at this same node and
    // must not meet the pointer again.
    node->data = nullptr;
    GeoCurvePtr c = NewCurveRecord();
    if (!c) break;
    int verts = poly->first.count;
    c->kind = GeoKindPolyline;
    c->geom = poly.release();
    c->start = {0, 0, 0};
    // The parameter counts vertices and the span counts segments, both from 0: 5 vertices end at t
    // = 4 in span 3.
    c->end = {static_cast<double>(verts - 1), verts - 2, 0};
    CopyUserWord(curve, c.get());
    UpdateCurveBounds(c.get());
    if (!ListAppend(list, c.get())) break;
    c.release();
    ++added;
  }
  // Reached with a node only after a break: frees the pieces not yet handed over.
  for (; node; node = node->next) FreePolylineGeom(static_cast<GeoPolyline*>(node->data));
  DeleteGeoList(pieces);
  return added;
}

int OffsetPolySpline(const GeoCurve* curve, double d, GeoList* list) {
  const GeoSpline* s = CurveSpline(curve);
  const int n = s->n;
  if (n < 2) return 0;
  auto P = [&](int i) { return GeoPoint{s->poles[3 * i], s->poles[3 * i + 1]}; };
  bool closed = std::fabs(P(0).x - P(n - 1).x) <= GeoAbsTol && std::fabs(P(0).y - P(n - 1).y) <= GeoAbsTol;
  GeoPoint joint{};
  bool haveJoint = false;
  // A closed polygon needs one mitred point for both its ends, made from the last and first edges;
  // the chains alone see no neighbour across the seam. If either edge has no length, the ends stay
  // as the chain gave them.
  if (closed && n > 2) {
    GeoPoint a, b;
    GeoPoint la{P(n - 1).x - P(n - 2).x, P(n - 1).y - P(n - 2).y}, lb{P(1).x - P(0).x, P(1).y - P(0).y};
    if (NormalizeVector(la, &a) && NormalizeVector(lb, &b)) haveJoint = OffsetChainVertex(P(0), &a, &b, d, &joint);
  }
  std::vector<GeoPoint> pts(n);
  int added = 0;
  for (int i = 0; i < n;) {
    // h is the number of poles this chain used up. When it gets nowhere, one pole is skipped and
    // the search resumes at the next.
    int h = OffsetPointChain(s->poles + 3 * i, n - i, d, pts.data());
    if (h <= 0) {
      ++i;
      continue;
    }
    if (haveJoint) {
      // Only a chain that holds pole 0 or pole n - 1 touches the seam: with n = 5 and one chain of
      // 5, pts[0] and pts[4] both become the joint.
      if (i == 0) pts[0] = joint;
      if (i + h == n) pts[h - 1] = joint;
    }
    // A single point makes no curve, but its pole still counts as used.
    if (h >= 2) {
      GeoCurvePtr c = NewPolygonSplineCurve(pts.data(), h, s->knots + i);
      if (!c) break;
      CopyUserWord(curve, c.get());
      if (!ListAppend(list, c.get())) break;
      c.release();
      ++added;
    }
    i += h;
  }
  return added;
}

int OffsetSplineCurve(const GeoCurve* curve, double d, GeoList* list) {
  GeoSpline* s = CurveSpline(curve);
  if (!s) return 0;
  if (s->order == 2) return OffsetPolySpline(curve, d, list);
  int count = GetSplineBreakPoints(s);
  GeoOwningListPtr<FreeBlock> intervals(NewGeoList().release());
  if (!intervals) return 0;
  OffsetSplineData data{s->poles, s->n, s->order, s->knots};
  GeoParam from = curve->start, to = curve->end;
  SplineLocateSpan(s, &from);
  SplineLocateSpan(s, &to);
  // One interval comes back for each stretch to keep, and each becomes a curve of its own.
  SplitOffsetSplineAtCusps(data, s->offset, d, count > 0 ? s->breaks : nullptr, count > 0 ? count : 0, from, to,
                           intervals.get());
  int added = 0;
  GeoCurve* prev = nullptr;
  for (void* v : GeoListRange(intervals.get())) {
    auto* iv = static_cast<GeoParamInterval*>(v);
    // Only the first interval computes the offset; later ones copy it and differ in range and
    // bounds. prev points at a curve the list already owns.
    GeoCurvePtr c = prev ? CopyCurve(prev) : OffsetSingleCurve(curve, d);
    if (!c) break;
    c->start = iv->start;
    c->end = iv->end;
    UpdateCurveBounds(c.get());
    if (!ListAppend(list, c.get())) break;
    prev = c.release();
    ++added;
  }
  return added;
}

int OffsetCurve(const GeoCurve* curve, double d, GeoList* list) {
  if (!curve || !curve->geom || !list) return 0;
  if (curve->kind == GeoKindPolyline) return OffsetPolyline(curve, d, list);
  if (IsSplineKind(curve->kind)) return OffsetSplineCurve(curve, d, list);
  // Splines must not get this far: OffsetSingleCurve would give one offset not split at its cusps.
  GeoCurvePtr c = OffsetSingleCurve(curve, d);
  if (!c || !ListAppend(list, c.get())) return 0;
  c.release();
  return 1;
}
