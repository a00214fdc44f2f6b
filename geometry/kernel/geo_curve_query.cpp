/*
 * Answers questions about arcs, polylines and conics at two levels. The record functions take a
 * GeoArc and treat a point arc as a special case; the curve functions first check the kind, then
 * pass the record on and report failure through their result. QueryArc chains the arc questions,
 * and the polyline functions treat a list of vertex arrays as one run of segments. The conic
 * functions work on a clamped copy of the first three poles.
 */
#include "geometry/kernel/geo_curve_query.h"

#include <cmath>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_ellipse.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_vertex_array.h"

// ---- arc records ----

void ArcCentre(const GeoArc& arc, GeoPoint* out) { SegCentre(arc, out); }
double ArcRadius(const GeoArc& arc) { return arc.isPoint ? 0.0 : SegRadius(arc); }
int ArcDirection(const GeoArc& arc) { return arc.isPoint ? 0 : SegDirection(arc); }
double ArcBulge(const GeoArc& arc) { return arc.isPoint ? 0.0 : arc.bulge; }
bool ArcIsPoint(const GeoArc& arc) { return arc.isPoint != 0; }

// A point arc has no curvature to report, so the result is false and out keeps its value.
bool ArcCurvature(const GeoArc& arc, double* out) {
  if (arc.isPoint) return false;
  *out = SegCurvature(arc);
  return true;
}

double ArcSweep(const GeoArc& arc, double t1, double t2) { return arc.isPoint ? 0.0 : SegSweep(arc, t1, t2); }

// Works with the half angle. For a half circle (bulge 1) an angle of pi/2 gives 0.5 and pi gives
// 1. The bulge is a divisor, so it must not be 0.
double ArcParamAtAngle(double angle, double bulge) {
  double s = std::sin(angle / 2), c = std::cos(angle / 2);
  return s * (bulge * bulge + 1) / 2 / (bulge * (c + bulge * s));
}

// s = 0 gives t1 and s = 1 gives t2. Between them the ends are weighted unequally unless the bulge
// is 0 or both lie equally far from 0.5: with bulge 1, t1 = 0.5, t2 = 1 and s = 0.5 the result is
// about 0.707, not 0.75.
double ArcParamBlend(double bulge, double s, double t1, double t2) {
  double g = (1 - s) / std::sqrt(bulge * bulge * (2 * t1 - 1) * (2 * t1 - 1) + 1);
  double h = s / std::sqrt(bulge * bulge * (2 * t2 - 1) * (2 * t2 - 1) + 1);
  return (t1 * g + t2 * h) / (g + h);
}

// ---- arc curves ----

bool CurveArcCentre(const GeoCurve* curve, GeoPoint* out) {
  const GeoArc* arc = CurveArc(curve);
  if (!arc) return false;
  ArcCentre(*arc, out);
  return true;
}

bool CurveArcRadius(const GeoCurve* curve, double* out) {
  const GeoArc* arc = CurveArc(curve);
  if (!arc) return false;
  double r = ArcRadius(*arc);
  // A negative radius stands for a straight record; out is left as it was.
  if (r < 0) return false;
  *out = r;
  return true;
}

bool CurveArcDirection(const GeoCurve* curve, int* out) {
  const GeoArc* arc = CurveArc(curve);
  if (!arc) return false;
  *out = ArcDirection(*arc);
  return true;
}

bool CurveArcStartAngle(GeoCurve* curve, double* out) {
  GeoArc* arc = CurveArc(curve);
  if (!arc) return false;
  if (curve->start.t > 2) curve->start.t = 2;
  GeoArc piece = *arc;
  double t = curve->start.t;
  // Above 1 the start lies on the complement, whose own parameter begins at 0 again: a start of
  // 1.25 is the complement at 0.25.
  if (t > 1) {
    if (!ComplementArc(*arc, &piece)) return false;
    t -= 1;
  }
  GeoPoint centre, p;
  // The centre comes from the stored arc even when the point lies on the complement, since both
  // are parts of one circle.
  SegCentre(*arc, &centre);
  SegPointAndTangent(piece, t, &p, nullptr);
  *out = VectorAngle(p.y - centre.y, p.x - centre.x);
  return true;
}

bool CurveArcSweep(const GeoCurve* curve, double* out) {
  const GeoArc* arc = CurveArc(curve);
  if (!arc) return false;
  *out = ArcSweep(*arc, curve->start.t, curve->end.t);
  return true;
}

// A null output is skipped and cannot cause failure, while outputs filled before a failing one
// keep their new values. The start angle comes before the sweep, so the sweep sees a start already
// limited to 2.
bool QueryArc(GeoCurve* curve, GeoPoint* centre, double* radius, double* startAngle, double* sweep, int* direction) {
  if (!CurveArc(curve)) return false;
  if (centre && !CurveArcCentre(curve, centre)) return false;
  if (radius && !CurveArcRadius(curve, radius)) return false;
  if (direction && !CurveArcDirection(curve, direction)) return false;
  if (startAngle && !CurveArcStartAngle(curve, startAngle)) return false;
  if (sweep && !CurveArcSweep(curve, sweep)) return false;
  return true;
}

// ---- polylines ----

int GetPolylineVertexCount(const GeoCurve* curve) {
  const GeoPolyline* polyline = CurvePolyline(curve);
  if (!polyline) return 0;
  int count = polyline->first.count;
  for (void* chunk : GeoListRange(polyline->more)) {
    int c = static_cast<const GeoVertexArray*>(chunk)->count;
    // Arrays of 4, 3 and 2 vertices count 4 + 2 + 1 = 7. The shared vertex is dropped only once
    // something has been counted, so an empty first array does not cost the next one a vertex.
    count += count > 0 && c > 0 ? c - 1 : c;
  }
  return count;
}

bool GetPolylineSegment(const GeoPolyline* polyline, int index, GeoArc* out) {
  if (!polyline || index < 0) return false;
  // k is passed by address from array to array, so that the search continues with the index left
  // over from the arrays before; index itself stays unchanged.
  int k = index;
  if (GetVertexArraySegment(&polyline->first, &k, out)) return true;
  for (void* chunk : GeoListRange(polyline->more))
    if (GetVertexArraySegment(static_cast<const GeoVertexArray*>(chunk), &k, out)) return true;
  return false;
}

bool QueryPolylineSegment(const GeoCurve* curve, int i, bool* isArc, GeoPoint* centre, GeoPoint* end, double* radius,
                          double* startAngle, double* sweep, int* direction) {
  const GeoPolyline* polyline = CurvePolyline(curve);
  // n vertices make n - 1 segments, so the last index is n - 2. With no vertices or just one, no
  // index passes.
  if (!polyline || i < 0 || i > GetPolylineVertexCount(curve) - 2) return false;
  GeoArc seg;
  if (!GetPolylineSegment(polyline, i, &seg)) return false;
  seg.isPoint = 0;
  GeoSegQuery q;
  bool curved = QuerySeg(seg, &q);
  if (end) *end = q.end;
  if (isArc) *isArc = curved;
  // For a straight segment these outputs keep the caller's values, so isArc has to be looked at
  // before they are used.
  if (curved) {
    if (centre) *centre = q.centre;
    if (radius) *radius = q.radius;
    if (startAngle) *startAngle = q.startAngle;
    if (sweep) *sweep = q.sweep;
    if (direction) *direction = q.direction;
  }
  return true;
}

// ---- conics ----

bool SplineConicData(const GeoSpline* spline, GeoPoint* centre, double* semiAxis1, double* semiAxis2,
                     double* axisAngle) {
  // Order 3 means quadratic spans, each with three poles of x, y and weight, which is why nine
  // doubles are enough.
  if (!spline || spline->order != 3 || spline->n < 3) return false;
  double poles[9];
  ClampBothEnds(spline->poles, 3, spline->knots, 3, poles);
  GeoPoint c;
  double a, b, angle;
  // The ellipse goes into locals first, so a failure leaves every output untouched.
  if (!GetEllipseGeometry(poles, &c, &a, &b, &angle)) return false;
  if (centre) *centre = c;
  if (semiAxis1) *semiAxis1 = a;
  if (semiAxis2) *semiAxis2 = b;
  if (axisAngle) *axisAngle = angle;
  return true;
}

bool QuerySplineCurve(const GeoCurve* curve, GeoPoint* centre, double* semiAxis1, double* semiAxis2,
                      double* axisAngle) {
  // The kind is checked as well as the record, so a kind-4 spline is turned away even when its
  // order is 3.
  if (!curve || curve->kind != GeoKindConic) return false;
  return SplineConicData(CurveSpline(curve), centre, semiAxis1, semiAxis2, axisAngle);
}
