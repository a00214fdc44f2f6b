/*
 * Runs the linear, quadratic and Bernstein quadratic solvers on tables of coefficients and
 * compares root count, values and multiplicities through one shared Check. A last test builds
 * quadratics from random known roots and expects the solver to give them back.
 */
#include "geometry/kernel/geo_roots.h"

#include <cmath>

#include <gtest/gtest.h>

#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

using RootSolvers = GeoToleranceTest;

// The result is the number of distinct roots, or -1 when every coefficient counts as zero and any
// value would do. Roots are in ascending order; a double root is listed once with multiplicity 2.
// Slots beyond the result are not compared.
struct Expected {
  int result;
  double r0, r1;
  int m0, m1;
};

void Check(int result, const double* roots, const int* mults, const Expected& e, const char* label) {
  ASSERT_EQ(result, e.result) << label;
  if (result >= 1) {
    EXPECT_NEAR(roots[0], e.r0, 1e-12) << label;
    EXPECT_EQ(mults[0], e.m0) << label;
  }
  if (result == 2) {
    EXPECT_NEAR(roots[1], e.r1, 1e-12) << label;
    EXPECT_EQ(mults[1], e.m1) << label;
  }
}

// Solves a*x + b = 0, so {2, -1} gives 0.5. A coefficient of 5e-12 already counts as zero: as the
// slope it leaves no root, as the constant beside a zero slope it gives -1.
TEST_F(RootSolvers, Linear) {
  struct Case {
    double a, b;
    Expected e;
  } cases[] = {
      {2, -1, {1, 0.5, 0, 1, 0}},
      {-4, 2, {1, 0.5, 0, 1, 0}},
      {0, 1, {0, 0, 0, 0, 0}},
      {5e-12, 1, {0, 0, 0, 0, 0}},
      {0, 5e-12, {-1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    double root = 0;
    int mult = 0;
    Check(SolveLinear(c.a, c.b, &root, &mult), &root, &mult, c.e, "linear");
  }
}

TEST_F(RootSolvers, Quadratic) {
  struct Case {
    double a, b, c;
    Expected e;
  } cases[] = {
      {1, -2, 1, {1, 1, 0, 2, 0}},          // double root
      {1, 0, -4, {2, -2, 2, 1, 1}},
      {1, 0, 4, {0, 0, 0, 0, 0}},
      {1, -3, 2, {2, 1, 2, 1, 1}},
      {-1, 3, -2, {2, 1, 2, 1, 1}},         // negative leading coefficient, still ascending
      {1, 1, 1, {0, 0, 0, 0, 0}},           // complex roots
      {0, 2, -1, {1, 0.5, 0, 1, 0}},        // linear
      {3, 0, 0, {1, 0, 0, 2, 0}},           // double root at zero
      {1e-12, 1e-12, 1e-12, {-1, 0, 0, 0, 0}},
      {1e6, -3e6, 2e6, {2, 1, 2, 1, 1}},    // scale does not matter
  };
  for (const Case& c : cases) {
    double roots[2] = {};
    int mults[2] = {};
    Check(SolveQuadratic(c.a, c.b, c.c, roots, mults), roots, mults, c.e, "quadratic");
  }
}

// The polynomial is b0*(1-t)^2 + 2*b1*t*(1-t) + b2*t^2. For {0, 1, 1} that is t*(2 - t), so roots
// outside 0..1 are reported too; for {1, -1, 0} it is (1 - t)*(1 - 3t), with roots 1/3 and 1.
TEST_F(RootSolvers, BernsteinQuadratic) {
  struct Case {
    double b0, b1, b2;
    Expected e;
  } cases[] = {
      {1, 0, 0, {1, 1, 0, 2, 0}},            // double root at 1
      {0, 1, 1, {2, 0, 2, 1, 1}},
      {0, 0, 1, {1, 0, 0, 2, 0}},            // double root at 0
      {1, 0.5, 0, {1, 1, 0, 1, 0}},          // b0 - 2*b1 = 0: only t = 1
      {0, 0.5, 1, {1, 0, 0, 1, 0}},          // 2*b1 - b2 = 0: only t = 0
      {1, -1, 0, {2, 1.0 / 3, 1, 1, 1}},
      {1, -1, 1, {1, 0.5, 0, 2, 0}},         // (2t - 1)^2
      {1, 1, 1, {0, 0, 0, 0, 0}},
      {1e-12, -1e-12, 1e-12, {-1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    double roots[2] = {};
    int mults[2] = {};
    Check(SolveBernsteinQuadratic(c.b0, c.b1, c.b2, roots, mults), roots, mults, c.e, "bernstein");
  }
}

// Roots of random Bernstein quadratics evaluate to zero and are all found.
TEST_F(RootSolvers, BernsteinRootsAreRoots) {
  TestRandom random(5);
  for (int i = 0; i < 300; ++i) {
    // Half a unit is allowed on either side of 0..1, so roots outside the span are drawn as well.
    double r0 = random.Uniform(-0.5, 1.5), r1 = random.Uniform(-0.5, 1.5), k = random.Uniform(0.5, 3);
    // k*(t - r0)*(t - r1) in Bernstein form.
    const double coeff[] = {k * r0 * r1, k * (r0 * r1 - (r0 + r1) / 2), k * (1 - r0) * (1 - r1)};
    double roots[2];
    int mults[2];
    int n = SolveBernsteinQuadratic(coeff[0], coeff[1], coeff[2], roots, mults);
    if (std::fabs(r0 - r1) < 1e-4) continue;  // near-double roots are ill-conditioned
    ASSERT_EQ(n, 2) << r0 << " " << r1;
    // The solver returns ascending roots, while r0 and r1 were drawn in either order.
    EXPECT_NEAR(roots[0], std::fmin(r0, r1), 1e-9);
    EXPECT_NEAR(roots[1], std::fmax(r0, r1), 1e-9);
  }
}

}  // namespace
