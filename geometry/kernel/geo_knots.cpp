#include "geometry/kernel/geo_knots.h"

void UniformKnotsShifted(int n, int k, double* out) {
  for (int i = 0; i < n + k; ++i) out[i] = static_cast<double>(i + 1 - k);
}

void UniformClampedKnots(int n, int k, double* out) {
  int last = n - k + 1;
  for (int i = 0; i < n + k; ++i) {
    int v = i - k + 1;
    if (v < 0) v = 0;
    if (v > last) v = last;
    out[i] = static_cast<double>(v);
  }
}
