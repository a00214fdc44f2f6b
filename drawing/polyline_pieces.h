#pragma once
// The polyline curves entities build and read: appending a vertex with its
// bulge, and the segments within a curve's parameter range. A trimmed copy
// (CopyCurvePart) keeps its whole vertex array and carries its range in
// start and end, so read such a curve through PolylinePieces or make it
// plain first.

#include <vector>

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_types.h"

namespace drawing {

// Appends a vertex; the segment ending there gets the bulge. Advances the end
// parameter. False when the curve is not a polyline or memory runs out.
bool PolylineAppend(GeoCurve* curve, const GeoPoint& point, double bulge);
// Polyline vertices (first array only) or null.
GeoVertexArray* PolylineVertices(const GeoCurve* curve);

// One polyline segment: its start, its end and the arc value it starts with.
struct PolylinePiece {
  GeoPoint s, e;
  double bulge = 0.0;
};
// The segments within a polyline curve's parameter range, the end segments
// cut to it; empty for other curve kinds.
std::vector<PolylinePiece> PolylinePieces(const GeoCurve* curve);
// A polyline whose range covers less than its whole vertex array.
bool IsTrimmedPolyline(const GeoCurve* curve);
// A plain polyline through the pieces; null without pieces or memory.
GeoCurvePtr PolylineFromPieces(const std::vector<PolylinePiece>& pieces);
// A trimmed polyline made plain; any other curve is returned as it is.
GeoCurvePtr UntrimmedPolyline(GeoCurvePtr curve);

}  // namespace drawing
