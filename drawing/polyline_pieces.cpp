/*
 * Reads and builds polyline curves whose parameter range may cover only part of their vertex
 * array. PolylinePieces turns the range into whole or cut segments, PolylineFromPieces builds a
 * fresh curve from such pieces, and UntrimmedPolyline chains the two. PolylineAppend keeps the end
 * parameter, end span and bounds in step with the vertices.
 */
#include "drawing/polyline_pieces.h"

#include <algorithm>
#include <cmath>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve_bounds.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_tolerance.h"
#include "geometry/kernel/geo_vertex_array.h"

namespace drawing {

GeoVertexArray* PolylineVertices(const GeoCurve* curve) {
  GeoPolyline* poly = curve ? CurvePolyline(curve) : nullptr;
  return poly ? &poly->first : nullptr;
}

std::vector<PolylinePiece> PolylinePieces(const GeoCurve* curve) {
  std::vector<PolylinePiece> out;
  const GeoVertexArray* v = PolylineVertices(curve);
  if (!v || v->count < 2) return out;
  const int last = v->count - 2;
  const int first = std::clamp(curve->start.span, 0, last);
  // The lower limit first - 1 lets a range that ends before it starts give an empty loop.
  const int end = std::clamp(curve->end.span, first - 1, last);
  for (int i = first; i <= end; ++i) {
    const GeoArc seg{v->verts[i].x, v->verts[i].y, v->verts[i].bulge, v->verts[i + 1].x, v->verts[i + 1].y, 0};
    // Parameters count segments: a start at t = 2.25 in span 2 cuts segment 2 at 0.25.
    const double t0 = i == curve->start.span ? std::clamp(curve->start.t - i, 0.0, 1.0) : 0.0;
    const double t1 = i == curve->end.span ? std::clamp(curve->end.t - i, 0.0, 1.0) : 1.0;
    if (t0 <= 0.0 && t1 >= 1.0) {
      out.push_back({SegStart(seg), SegEnd(seg), seg.bulge});
      continue;
    }
    if (t1 - t0 <= GeoEps) continue;
    const bool straight = BulgeIsStraight(seg.bulge);
    // Only the size of the cut arc's bulge is computed anew; the sign comes from the whole
    // segment, so the arc keeps its side.
    const double bulge = straight ? 0.0 : std::copysign(std::fabs(ArcParamAngleTan(seg.bulge, t0, t1)), seg.bulge);
    out.push_back({ArcPointAt(seg, t0), ArcPointAt(seg, t1), bulge});
  }
  return out;
}

bool IsTrimmedPolyline(const GeoCurve* curve) {
  const GeoVertexArray* v = PolylineVertices(curve);
  if (!v || v->count < 2) return false;
  // Five vertices have the full range 0 to 4.
  return curve->start.t > 1e-12 || curve->end.t < v->count - 1 - 1e-12;
}

GeoCurvePtr PolylineFromPieces(const std::vector<PolylinePiece>& pieces) {
  if (pieces.empty()) return nullptr;
  GeoCurvePtr curve = NewPolylineWithCapacity(pieces.front().s, static_cast<int>(pieces.size()) + 1);
  if (!curve) return nullptr;
  for (const PolylinePiece& p : pieces)
    if (!PolylineAppend(curve.get(), p.e, p.bulge)) return nullptr;
  UpdateCurveBounds(curve.get());
  return curve;
}

// Takes ownership: when rebuilding a trimmed curve fails, the result is null and the original is
// gone.
GeoCurvePtr UntrimmedPolyline(GeoCurvePtr curve) {
  if (!IsTrimmedPolyline(curve.get())) return curve;
  GeoCurvePtr plain = PolylineFromPieces(PolylinePieces(curve.get()));
  if (plain) CopyUserWord(curve.get(), plain.get());
  return plain;
}

bool PolylineAppend(GeoCurve* curve, const GeoPoint& point, double bulge) {
  GeoVertexArray* v = PolylineVertices(curve);
  if (!v) return false;
  // A curve over all its vertices only widens by the new segment: recomputing
  // the box over every vertex per point made long outlines quadratic.
  const bool whole = v->count > 0 && curve->start.t <= 0 && curve->end.t >= v->count - 1;
  // The test for whole has to come before this, as appending changes the count it compares with.
  if (!AppendVertex(v, point, bulge)) return false;
  curve->end.t = v->count - 1;
  curve->end.span = std::max(0, v->count - 2);
  if (whole && v->count > 1) {
    const GeoVertex& a = v->verts[v->count - 2];
    SegBoundsAdd(GeoArc{a.x, a.y, a.bulge, point.x, point.y, 0}, 0, 1, &curve->bounds);
  } else {
    UpdateCurveBounds(curve);
  }
  return true;
}

}  // namespace drawing
