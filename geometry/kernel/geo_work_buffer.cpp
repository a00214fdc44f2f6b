/*
 * Serves binomial coefficients as doubles, from a Pascal triangle filled on first use for n below
 * 64 and from a running product beyond.
 */
#include "geometry/kernel/geo_work_buffer.h"

namespace {
constexpr int kTableSize = 64;

struct BinomialRows {
  double c[kTableSize][kTableSize];
  BinomialRows() {
    for (int n = 0; n < kTableSize; ++n)
      for (int k = 0; k < kTableSize; ++k)
        c[n][k] = k > n ? 0.0 : (k == 0 || k == n ? 1.0 : c[n - 1][k - 1] + c[n - 1][k]);
  }
};
}  // namespace

double BinomialCoefficient(int n, int k) {
  if (k < 0 || n < 0 || k > n) return 0.0;
  if (n < kTableSize) {
    static const BinomialRows rows;
    return rows.c[n][k];
  }
  double r = 1;
  // After step i, r is C(n - k + i, i): C(64, 2) goes 63, then 63 * 64 / 2 = 2016.
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}
