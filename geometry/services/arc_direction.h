#pragma once
// The tangent direction of a circular arc at one of its ends, as the drawing
// model's curve entity reports it (travel direction, radians, -pi to pi).
// The drawing model owns the entity; path segments need only this answer.

#include <cmath>
#include <numbers>

namespace geometry {

// end: 0 the start, 1 the end.
inline double ArcEndDirection(double startAngle, double sweep, int end) {
  const double at = end == 0 ? startAngle : startAngle + sweep;
  const double quarter = sweep >= 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  const double a = at + quarter;
  return std::atan2(std::sin(a), std::cos(a));
}

}  // namespace geometry
