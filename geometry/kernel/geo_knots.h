#pragma once

// The two standard knot layouts of a spline of n poles and order k.

// Layout 1: n + k knots 1 - k, 2 - k, ..., n (domain [0, n - k + 1]).
void UniformKnotsShifted(int n, int k, double* out);
// Layout 2: k zeros, then 1, 2, ..., n - k + 1, the last value repeated to n + k knots.
void UniformClampedKnots(int n, int k, double* out);
// Knots of the 3-, 5- and 9-pole quadratic arc splines (6, 8 or 12 values):
// [0,0,0,1,1,1], [0,0,0,1/2,1/2,1,1,1], [0,0,0,1/2,1/2,1,1,3/2,3/2,2,2,2].
// False for any other count.
bool ArcSplineKnots(int count, double* out);
