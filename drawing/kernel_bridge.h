#pragma once
// Stand-ins for the curve constructions and queries the entities need, built
// on the kernel's curve records. Each one is small on purpose: it goes away
// once the kernel offers the same call.

#include <cstdint>
#include <vector>

#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_types.h"
#include "platform/byte_stream.h"

namespace drawing::kernel_bridge {

// Arc about centre from the start angle over the signed sweep; a sweep of a
// full turn or more gives a circle (parameter 0 to 2) starting at that angle.
GeoCurvePtr NewArc(const GeoPoint& centre, double radius, double startAngle, double sweep);
// The curve of a point entity: an arc record standing for its centre.
GeoCurvePtr NewPointCurve(const GeoPoint& position);
// Appends a vertex; the segment ending there gets the bulge. Advances the end
// parameter. False when the curve is not a polyline or memory runs out.
bool PolylineAppend(GeoCurve* curve, const GeoPoint& point, double bulge);
// Polyline vertices (first array only) or null. A trimmed copy (CopyCurvePart)
// keeps the whole array and carries its range in start and end: read such a
// curve through PolylinePieces, or make it plain first.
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
// Ellipse as a rational quadratic spline of four quarter spans (parameter 0 to 4).
GeoCurvePtr NewEllipseCurve(const GeoPoint& centre, double firstRadius, double secondRadius, double rotation);
// The values of an ellipse made by NewEllipseCurve; rotation in [0, 2 pi).
bool QueryEllipse(const GeoCurve* curve, GeoPoint* centre, double* firstRadius, double* secondRadius,
                  double* rotation);
// C1 cubic through the points (Hermite pieces); closed adds the closing piece
// with wrapped tangents; given tangents fix the end directions. Null for fewer
// than two points.
GeoCurvePtr NewSplineThroughPoints(const std::vector<GeoPoint>& points, bool closed, const GeoPoint* startTangent,
                                   const GeoPoint* endTangent);

// Kind 1 curves: centre, radius, start angle in [0, 2 pi), signed sweep, direction.
bool QueryArc(const GeoCurve* curve, GeoPoint* centre, double* radius, double* startAngle, double* sweep,
              int* direction);
// Lines, arcs (a circle runs from 0 to 2) and polylines (segment i over [i, i + 1]).
bool GetCurvePoint(const GeoCurve* curve, double t, GeoPoint* point);
// Lines, arcs and polylines: parameter and foot of the nearest curve point.
bool NearestPointOnCurve(const GeoCurve* curve, const GeoPoint& point, double* t, GeoPoint* foot);
// Arc through three points; null when they lie on one line.
GeoCurvePtr NewArcThrough3Points(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c);

// 2D affine transform (m11, m12, dx, m21, m22, dy) with its one-byte identity record.
struct Matrix2D {
  double m11 = 1.0, m12 = 0.0, dx = 0.0, m21 = 0.0, m22 = 1.0, dy = 0.0;
  bool IsIdentity() const;
  void Write(platform::ByteWriter& out) const;
  // Refuses coefficients that are not finite.
  bool Read(platform::ByteReader& in);
  bool operator==(const Matrix2D&) const = default;
};

}  // namespace drawing::kernel_bridge
