#pragma once

// The two standard knot layouts of a spline of n poles and order k.

// Layout 1: n + k knots 1 - k, 2 - k, ..., n (domain [0, n - k + 1]).
void UniformKnotsShifted(int n, int k, double* out);
// Layout 2: k zeros, then 1, 2, ..., n - k + 1, the last value repeated to n + k knots.
void UniformClampedKnots(int n, int k, double* out);
