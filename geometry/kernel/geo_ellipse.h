#pragma once

#include "geometry/kernel/geo_types.h"

// Ellipses as nine-pole rational quadratic splines over [0, 2]: 0 at the end
// of the first semi-axis, 1/2 at the end of the second, 1 and 3/2 at the
// opposite ends.

// 9 homogeneous poles (27 doubles) and the 12 knots.
void MakeEllipsePoints(const GeoPoint& centre, double a, double b, double angle, double* poles, double* knots);
// Centre, semi-axes and the direction of the first axis from one rational
// quadratic piece (three homogeneous poles) of a conic spline; false for a
// piece that is not elliptic (middle weight too small, normalised middle
// weight not below 1) or whose evaluation fails.
bool GetEllipseGeometry(const double* poles, GeoPoint* centre, double* firstAxis, double* secondAxis, double* angle);
