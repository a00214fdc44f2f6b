/*
 * Fills the knot vectors of uniform and arc splines into arrays supplied by the caller, which need
 * room for poles plus order values.
 */
#include "geometry/kernel/geo_knots.h"

void UniformKnotsShifted(int n, int k, double* out) {
  for (int i = 0; i < n + k; ++i) out[i] = static_cast<double>(i + 1 - k);
}

void UniformClampedKnots(int n, int k, double* out) {
  int last = n - k + 1;
  for (int i = 0; i < n + k; ++i) {
    // Clamping makes the repeated ends: n = 5, k = 3 gives 0, 0, 0, 1, 2, 3, 3, 3.
    int v = i - k + 1;
    if (v < 0) v = 0;
    if (v > last) v = last;
    out[i] = static_cast<double>(v);
  }
}

bool ArcSplineKnots(int count, double* out) {
  static const double k3[] = {0, 0, 0, 1, 1, 1};
  static const double k5[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
  static const double k9[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1.5, 1.5, 2, 2, 2};
  const double* from = count == 3 ? k3 : (count == 5 ? k5 : (count == 9 ? k9 : nullptr));
  if (!from) return false;
  for (int i = 0; i < count + 3; ++i) out[i] = from[i];
  return true;
}
