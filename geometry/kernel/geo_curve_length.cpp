/*
 * Measures the length of a curve by its kind. A line scales its chord by the parameter range, an
 * arc is cut at parameter 1 into its stored part and its complement, a polyline adds up its vertex
 * arrays, and a spline integrates its speed numerically. The two parameters are put in order
 * before the kind is looked at, so the helpers can rely on a <= b.
 */
#include "geometry/kernel/geo_curve_length.h"

#include <cmath>
#include <utility>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_spline_eval.h"
#include "geometry/kernel/geo_spline_record.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/geo_vertex_array.h"

namespace {
double SubArcLength(const GeoArc& arc, double a, double b) {
  GeoArc part = arc;
  SubSeg(arc, a, b, &part);
  return SegLength(part);
}

// Parameters 0 to 1 run over the stored arc, 1 to 2 over its complement. From 0.5 to 1.5 this adds
// the stored arc from 0.5 to 1 and the complement from 0 to 0.5. Without a complement the part
// above 1 counts as 0.
double ArcLength(const GeoArc& arc, double a, double b) {
  const double tol = GeoAbsTol;
  GeoArc complement = arc;
  const bool hasComplement = ComplementArc(arc, &complement);
  if (std::fabs(a) <= tol && std::fabs(b - 1) <= tol) return SegLength(arc);
  if (std::fabs(a) <= tol && std::fabs(b - 2) <= tol) return SegLength(arc) + (hasComplement ? SegLength(complement) : 0);
  if (b < 1) return SubArcLength(arc, a, b);
  if (a > 1) return hasComplement ? SubArcLength(complement, a - 1, b - 1) : 0.0;
  double first = SubArcLength(arc, a, 1);
  return hasComplement ? first + SubArcLength(complement, 0, b - 1) : first;
}

// Neighbouring arrays share a vertex, so arrays of 4 and 3 vertices cover 0 to 3 and 3 to 5; from
// 1 to 4 this adds 1 to 3, then 3 to 4. An array with fewer than two vertices does not move the
// offset.
double PolylineLength(const GeoPolyline& polyline, double a, double b) {
  double total = 0, offset = 0;
  auto chunk = [&](const GeoVertexArray* array) {
    double last = offset + (array->count > 1 ? array->count - 1 : 0);
    if (array->count > 1 && b > offset && a < last)
      total += GetVertexArrayLength(array, a < offset ? offset : a, b > last ? last : b, offset);
    offset = last;
  };
  chunk(&polyline.first);
  for (void* more : GeoListRange(polyline.more)) chunk(static_cast<const GeoVertexArray*>(more));
  return total;
}

void Speed(const double* rows, int, void*, double* values) { values[0] = GeoHypot(rows[2], rows[3]); }
}  // namespace

double GetCurveLength(const GeoCurve* curve) { return GetCurveLengthBetween(curve, nullptr, nullptr); }

double GetCurveLengthBetween(const GeoCurve* curve, const GeoParam* from, const GeoParam* to) {
  if (!curve || !curve->geom) return 0.0;
  GeoParam a = from ? *from : curve->start, b = to ? *to : curve->end;
  // The whole GeoParam is swapped, so whatever it holds besides t stays with its t.
  if (a.t > b.t) std::swap(a, b);
  if (const GeoLine* line = CurveLine(curve))
    return GeoHypot(line->x1 - line->x0, line->y1 - line->y0) * (b.t - a.t);
  if (const GeoArc* arc = CurveArc(curve)) return arc->isPoint ? 0.0 : ArcLength(*arc, a.t, b.t);
  if (const GeoPolyline* polyline = CurvePolyline(curve)) return PolylineLength(*polyline, a.t, b.t);
  if (const GeoSpline* spline = CurveSpline(curve)) {
    // The spans are located on local copies; the curve's own start and end do not change.
    SplineLocateSpan(spline, &a);
    SplineLocateSpan(spline, &b);
    SpanIntegration how{1, 1, 0.001, Speed, nullptr};
    double length = 0;
    if (!IntegrateSpline(spline->poles, spline->order, spline->knots, spline->offset, a, b, how, &length)) return 0.0;
    return length;
  }
  return 0.0;
}
