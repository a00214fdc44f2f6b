#pragma once
// Splines that arrive as control points (imported spline records) turned into
// polylines of straight segments: the spline is cut into Bezier pieces at its
// knots, and each piece is halved until its control polygon lies within the
// current linear tolerance of its chord.

#include <span>

#include "drawing/qvx_curve.h"
#include "geometry/point_array.h"

namespace drawing {

// Spline flag of a rational spline: the weights count.
inline constexpr int kSplineFlagRational = 4;

// Makes the entity a polyline (kind 6) through the spline. Weights are used
// only for a rational spline (missing ones count 1.0). Empty knots mean the
// clamped uniform knot vector; otherwise there must be points + degree + 1
// of them, never decreasing. False, with the entity reset to kind 0, for a
// degree outside 1 .. 8, too few points, bad knots or a weight that is not
// positive.
bool MakePolylineFromSplinePoints(CQvxCurve& entity, const CPointArray& points, std::span<const double> weights,
                                  std::span<const double> knots, int degree, int flags);

}  // namespace drawing
