/*
 * Checks polynomials held as Bernstein coefficients on [0, 1]. Products and derivative forms are
 * evaluated at sample parameters and compared with the same expression computed from the factors'
 * values. The root finder gets polynomials multiplied together from known roots and must return
 * those roots, with their multiplicities, in ascending order. Further tests drive the root list
 * and the Newton steps directly. Sizes passed to the routines count coefficients, one more than
 * the degree.
 */
#include "geometry/kernel/geo_bernstein.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

using Bernstein = GeoToleranceTest;

// Bernstein coefficients of scale * prod (t - r).
std::vector<double> FromRoots(const std::vector<double>& rootsIn, double scale = 1) {
  std::vector<double> poly = {scale};
  for (double r : rootsIn) {
    // The linear factor t - r has its end values as coefficients, -r at t = 0 and 1 - r at t = 1.
    // Each product adds one coefficient: r = 0.5 turns {1} into {-0.5, 0.5}.
    const double factor[] = {-r, 1 - r};
    std::vector<double> next(poly.size() + 1);
    MultiplyBernstein(poly.data(), static_cast<int>(poly.size()), factor, 2, next.data());
    poly = next;
  }
  return poly;
}

// Runs the root finder on a fresh list and copies the records out, since the list and its records
// are gone once the function returns. The finder's own return value goes to result when one is
// given.
std::vector<GeoRoot> Roots(const std::vector<double>& c, int* result = nullptr) {
  GeoRootListPtr list(NewGeoList().release());
  int n = BernsteinRoots(c.data(), static_cast<int>(c.size()), list.get());
  if (result) *result = n;
  std::vector<GeoRoot> out;
  for (void* d : GeoListRange(list.get())) out.push_back(*static_cast<GeoRoot*>(d));
  return out;
}

TEST_F(Bernstein, ProductsAgreeWithPointwiseValues) {
  const double a[] = {0, 1, 2, -1, 3, 0.5};        // three 2D points
  const double b[] = {1, 1, -2, 0.5, 0, 4, 1, -1};  // four
  // Degrees 2 and 3 multiply to degree 5, hence six coefficients.
  double dot[6];
  PolyDotProduct(a, 3, b, 4, dot);

  const double ha[] = {0, 2, 2, 1, 1, 0.5, 6, 3, 2};  // homogeneous, weights 2, 0.5, 2
  const double hb[] = {1, 1, 1, 3, 0, 1.5};           // weights 1, 1.5
  // Interleaved pairs of numerator and denominator, 3 + 2 - 1 = 4 of each.
  double rational[2 * 4];
  RationalDotProduct(ha, 3, hb, 2, rational);

  // X'W - XW' of a quadratic is again quadratic, because the cubic terms cancel: three (x, y)
  // pairs.
  double hodograph[2 * 3];
  RationalHodograph(ha, 3, hodograph);
  // For a cubic, the leading terms of P x P' cancel too, which leaves degree 4 and five
  // coefficients.
  double cross[5];
  PolyCrossDerivative(b, 4, cross);

  // Picks coordinate c out of n interleaved points of dim numbers each, so that it can be
  // evaluated as a scalar polynomial.
  auto split = [](const double* pts, int n, int dim, int c) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = pts[dim * i + c];
    return v;
  };
  for (double t : {0.0, 0.3, 0.7, 1.0}) {
    double ax = BernsteinValue(split(a, 3, 2, 0).data(), 3, t), ay = BernsteinValue(split(a, 3, 2, 1).data(), 3, t);
    double bx = BernsteinValue(split(b, 4, 2, 0).data(), 4, t), by = BernsteinValue(split(b, 4, 2, 1).data(), 4, t);
    EXPECT_NEAR(BernsteinValue(dot, 6, t), ax * bx + ay * by, 1e-13) << t;

    double num[4], den[4];
    for (int i = 0; i < 4; ++i) num[i] = rational[2 * i], den[i] = rational[2 * i + 1];
    double X = BernsteinValue(split(ha, 3, 3, 0).data(), 3, t), Y = BernsteinValue(split(ha, 3, 3, 1).data(), 3, t),
           W = BernsteinValue(split(ha, 3, 3, 2).data(), 3, t);
    double U = BernsteinValue(split(hb, 2, 3, 0).data(), 2, t), V = BernsteinValue(split(hb, 2, 3, 1).data(), 2, t),
           S = BernsteinValue(split(hb, 2, 3, 2).data(), 2, t);
    EXPECT_NEAR(BernsteinValue(num, 4, t), X * U + Y * V, 1e-13);
    EXPECT_NEAR(BernsteinValue(den, 4, t), W * S, 1e-13);

    double rows[2 * 3];
    BezierDerivatives(ha, 3, 3, t, 1, rows);
    double hx[3], hy[3];
    for (int i = 0; i < 3; ++i) hx[i] = hodograph[2 * i], hy[i] = hodograph[2 * i + 1];
    // Row 0 holds X, Y, W and row 1 their derivatives. The hodograph is the numerator of the
    // quotient rule, without the division by W squared.
    EXPECT_NEAR(BernsteinValue(hx, 3, t), rows[3] * rows[2] - rows[0] * rows[5], 1e-12);
    EXPECT_NEAR(BernsteinValue(hy, 3, t), rows[4] * rows[2] - rows[1] * rows[5], 1e-12);

    // The plane points get weight 1, so the same three-component derivative routine can supply P
    // and P'.
    double hb4[12];
    for (int i = 0; i < 4; ++i) hb4[3 * i] = b[2 * i], hb4[3 * i + 1] = b[2 * i + 1], hb4[3 * i + 2] = 1;
    BezierDerivatives(hb4, 4, 3, t, 1, rows);
    EXPECT_NEAR(BernsteinValue(cross, 5, t), rows[0] * rows[4] - rows[1] * rows[3], 1e-12);
  }
  // Degree one: constants.
  const double line[] = {1, 2, 4, 3};
  PolyCrossDerivative(line, 2, cross);
  // On a line P x P' equals the cross product of the two end points, here 3 - 8 = -5, at every
  // parameter.
  EXPECT_EQ(cross[0], 1 * 3 - 2 * 4);
  const double hline[] = {1, 2, 1, 8, 6, 2};
  RationalHodograph(hline, 2, hodograph);
  EXPECT_EQ(hodograph[0], 8 * 1 - 1 * 2);
  EXPECT_EQ(hodograph[1], 6 * 1 - 2 * 2);
}

TEST_F(Bernstein, SimpleRootsInAscendingOrder) {
  // The roots go in unsorted, so the ascending order has to come from the finder.
  std::vector<GeoRoot> r = Roots(FromRoots({0.5, 0.2, 0.8}));
  ASSERT_EQ(r.size(), 3u);
  const double expected[] = {0.2, 0.5, 0.8};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(r[i].t, expected[i], 1e-12);
    // A single root is a stretch of zero length: its end equals its start.
    EXPECT_EQ(r[i].end, r[i].t);
    EXPECT_EQ(r[i].multiplicity, 1);
  }
  // Roots outside [0, 1] are not reported.
  r = Roots(FromRoots({-0.3, 0.4, 1.6, 0.9}, 3));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NEAR(r[0].t, 0.4, 1e-12);
  EXPECT_NEAR(r[1].t, 0.9, 1e-12);
}

TEST_F(Bernstein, RandomPolynomialsGiveTheirRoots) {
  TestRandom random(17);
  for (int trial = 0; trial < 200; ++trial) {
    int count = 1 + trial % 5;
    std::vector<double> wanted;
    while (static_cast<int>(wanted.size()) < count) {
      double r = random.Uniform(0.03, 0.97);
      bool apart = true;
      // Candidates within 0.05 of an accepted root are drawn again, so each wanted root must come
      // back separately with multiplicity 1.
      for (double w : wanted) apart = apart && std::fabs(w - r) > 0.05;
      if (apart) wanted.push_back(r);
    }
    std::vector<double> all = wanted;
    all.push_back(random.Uniform(1.2, 3));  // one root outside keeps the degree up
    all.push_back(random.Uniform(-3, -0.2));
    std::vector<GeoRoot> r = Roots(FromRoots(all, random.Uniform(0.5, 4)));
    std::sort(wanted.begin(), wanted.end());
    // Sizes must match before the loop below may index r by the wanted roots.
    ASSERT_EQ(r.size(), wanted.size()) << "trial " << trial;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      EXPECT_NEAR(r[i].t, wanted[i], 1e-10) << "trial " << trial;
      EXPECT_EQ(r[i].multiplicity, 1) << "trial " << trial;
    }
  }
}

TEST_F(Bernstein, LowDegreesUseClosedForms) {
  // A double root from the quadratic formula, exactly.
  std::vector<GeoRoot> r = Roots({1, -1, 1});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].t, 0.5);
  EXPECT_EQ(r[0].multiplicity, 2);

  // A root is still reported when it lies 0.5e-12 outside either end of [0, 1], but no longer at
  // 2e-12.
  struct Case {
    double root;
    bool reported;
  } cases[] = {{0.4, true}, {1 + 0.5e-12, true}, {1 + 2e-12, false}, {-0.5e-12, true}, {-2e-12, false}};
  for (const Case& c : cases) {
    r = Roots({-c.root, 1 - c.root});
    EXPECT_EQ(r.size(), c.reported ? 1u : 0u) << c.root;
  }
  int result = 99;
  // The return value distinguishes the cases: -1 for a linear polynomial that is zero throughout,
  // 0 for a constant without roots.
  r = Roots({0, 0}, &result);
  EXPECT_EQ(result, -1);
  Roots({1, 1}, &result);
  EXPECT_EQ(result, 0);
  Roots({1}, &result);
  EXPECT_EQ(result, 0);
}

TEST_F(Bernstein, RootsAtTheEndsAndZeroPolynomials) {
  // t^2 (t - 0.6): two leading zero coefficients.
  std::vector<double> c = FromRoots({0, 0, 0.6});
  // The finder is meant to meet exact zeros here, so the test first makes sure that the products
  // left no rounding residue.
  ASSERT_EQ(c[0], 0);
  ASSERT_EQ(c[1], 0);
  std::vector<GeoRoot> r = Roots(c);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].t, 0);
  EXPECT_EQ(r[0].multiplicity, 2);
  EXPECT_NEAR(r[1].t, 0.6, 1e-12);

  // (t - 0.3)(t - 1): a trailing zero.
  r = Roots(FromRoots({0.3, 1, 2}));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NEAR(r[0].t, 0.3, 1e-12);
  EXPECT_EQ(r[1].t, 1);
  EXPECT_EQ(r[1].multiplicity, 1);

  int result = 0;
  // At this higher degree the zero polynomial yields a record instead of -1: one stretch over [0,
  // 1], marked by multiplicity -1.
  r = Roots({0, 0, 0, 0, 0}, &result);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].t, 0);
  EXPECT_EQ(r[0].end, 1);
  EXPECT_EQ(r[0].multiplicity, -1);
}

TEST_F(Bernstein, TripleCrossingIsReportedOnce) {
  std::vector<GeoRoot> r = Roots(FromRoots({0.5, 0.5, 0.5}));
  ASSERT_EQ(r.size(), 1u);
  // A triple root moves by about the cube root of an error in the coefficients, 1e-15 giving 1e-5,
  // hence the wide tolerance.
  EXPECT_NEAR(r[0].t, 0.5, 1e-4);
  EXPECT_EQ(r[0].multiplicity, 3);
}

TEST_F(Bernstein, RecordMergingAndClassification) {
  GeoRootListPtr list(NewGeoList().release());
  // The result tells whether a new record was added; false means that the last one already covers
  // the root.
  EXPECT_TRUE(AddRoot(list.get(), 0.25, 1));
  EXPECT_FALSE(AddRoot(list.get(), 0.25 + 0.5e-12, 1));  // within GeoEps: the same root
  EXPECT_TRUE(AddRoot(list.get(), 0.25 + 2e-12, 1));
  AddZeroInterval(list.get(), 0.25 + 2e-12, 0.5);  // grows the last root into a stretch
  ASSERT_EQ(list->count, 2);
  // Points at the record inside the list, so the later extension to 0.6 shows through the same
  // pointer.
  auto* stretch = static_cast<GeoRoot*>(ListLastData(list.get()));
  EXPECT_EQ(stretch->end, 0.5);
  EXPECT_EQ(stretch->multiplicity, -1);
  EXPECT_FALSE(AddRoot(list.get(), 0.5, 1));  // at the stretch's end
  AddZeroInterval(list.get(), 0.5, 0.6);      // continues the stretch
  EXPECT_EQ(stretch->end, 0.6);
  AddZeroInterval(list.get(), 0.8, 0.9);
  EXPECT_EQ(list->count, 3);

  // A stretch between two parts of one sign touches zero without crossing.
  const double touching[] = {1, 0, 0, 1};
  const double crossing[] = {1, 0, 0, -1};
  for (const double* coeffs : {touching, crossing}) {
    GeoRootListPtr one(NewGeoList().release());
    AddZeroInterval(one.get(), 0.4, 0.6);
    // The stretch is entered by hand; classification looks at the signs of the coefficients on
    // both sides and writes -2 for touching, while a crossing keeps -1.
    ClassifyZeroInterval(coeffs, 4, one.get(), one->head);
    EXPECT_EQ(static_cast<GeoRoot*>(ListFirstData(one.get()))->multiplicity, coeffs == touching ? -2 : -1);
  }
}

TEST_F(Bernstein, NewtonSteps) {
  std::vector<double> c = FromRoots({0.3, 0.8, 2});
  double t = 0.35;
  EXPECT_EQ(BernsteinNewton(c.data(), 4, 0, 0.5, &t), 1);
  EXPECT_NEAR(t, 0.3, 1e-12);
  t = 0.45;
  // The nearest root, 0.3, lies below the allowed interval, so the iteration is given up and
  // reports 0.
  EXPECT_EQ(BernsteinNewton(c.data(), 4, 0.4, 0.5, &t), 0);  // leaves the interval
  std::vector<double> triple = FromRoots({0.4, 0.4, 0.4, 3});
  t = 0.43;
  // Here the result is the multiplicity found, not just success.
  EXPECT_EQ(BernsteinNewtonMultiple(triple.data(), 5, 0, 1, &t), 3);
  EXPECT_NEAR(t, 0.4, 1e-6);
}

}  // namespace
