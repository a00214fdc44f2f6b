/*
 * Checks the routines that bound and search a rational function a(t) / w(t) held as Bernstein
 * coefficient pairs. Pairs turns plain ratios and weights into that layout, F evaluates it as the
 * reference value, and Stationary runs the list search and the visitor search on one input,
 * compares their records and returns those of the list. The tests go from coefficient bounds
 * through Newton steps and the global search to the order of stationary records.
 */
#include "geometry/kernel/geo_rational_extrema.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bernstein.h"
#include "geometry/kernel/geo_bezier.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

using RationalExtrema = GeoToleranceTest;

// Pairs (a_i, w_i) from ratios r_i and weights w_i.
std::vector<double> Pairs(const std::vector<double>& ratios, const std::vector<double>& weights = {}) {
  // A ratio 3 with weight 2 is stored as 6, 2, so the quotient gives 3 again. Empty weights mean 1
  // throughout; otherwise there must be at least as many weights as ratios.
  std::vector<double> out;
  for (std::size_t i = 0; i < ratios.size(); ++i) {
    double w = weights.empty() ? 1.0 : weights[i];
    out.push_back(ratios[i] * w);
    out.push_back(w);
  }
  return out;
}

double F(const std::vector<double>& pairs, double t) {
  // Numerator and weight are evaluated as two separate polynomials and divided afterwards;
  // interpolating the ratios themselves would give another function as soon as the weights differ.
  double rows[2];
  BezierDerivatives(pairs.data(), static_cast<int>(pairs.size() / 2), 2, t, 0, rows);
  return rows[0] / rows[1];
}

// The records of the list form; the visitor form must hand over the same.
std::vector<GeoStationary> Stationary(const std::vector<double>& pairs, double t0, double t1) {
  const int count = static_cast<int>(pairs.size() / 2);
  GeoStationaryListPtr list(NewGeoList().release());
  RationalFunctionStationary(pairs.data(), count, t0, t1, 7, list.get());
  std::vector<GeoStationary> out;
  // The records are copied out because the list that holds them is freed on return.
  for (void* d : GeoListRange(list.get())) out.push_back(*static_cast<GeoStationary*>(d));

  std::vector<GeoStationary> visited;
  VisitRationalFunctionStationary(
      pairs.data(), count, t0, t1, 7,
      [](const GeoStationary& r, void* context) { static_cast<std::vector<GeoStationary>*>(context)->push_back(r); },
      &visited);
  // Not ASSERT, which gtest allows only in functions returning void; hence the loop below stops at
  // the shorter of the two vectors.
  EXPECT_EQ(visited.size(), out.size());
  for (std::size_t i = 0; i < std::min(visited.size(), out.size()); ++i) {
    EXPECT_EQ(visited[i].t, out[i].t) << i;
    EXPECT_EQ(visited[i].span, out[i].span) << i;
    EXPECT_EQ(visited[i].value, out[i].value) << i;
    EXPECT_EQ(visited[i].type, out[i].type) << i;
  }
  return out;
}

TEST_F(RationalExtrema, ExtremeCoefficientsAndTies) {
  struct Case {
    std::vector<double> ratios;
    int maxIndex, minIndex;
  } cases[] = {
      {{1, 3, 3, 2}, 1, 0},  // inner ties keep the first
      {{1, 3, 2, 3}, 3, 0},  // the last wins on a tie
      {{2, 1, 1, 1}, 0, 3},
      {{2, 1, 1, 5}, 3, 1},
  };
  for (const Case& c : cases) {
    // Unequal weights make the numerators rank differently from the ratios: the first case stores
    // 1, 6, 1.5, 6, so a search over numerators alone would miss the tie at index 2.
    std::vector<double> p = Pairs(c.ratios, {1, 2, 0.5, 3});
    double value;
    int index;
    ASSERT_TRUE(RationalFunctionMaxCoef(p.data(), 4, &value, &index));
    EXPECT_EQ(index, c.maxIndex);
    EXPECT_NEAR(value, c.ratios[c.maxIndex], 1e-15);
    ASSERT_TRUE(RationalFunctionMinCoef(p.data(), 4, &value, &index));
    EXPECT_EQ(index, c.minIndex);
  }
  // The second pair has weight 0 and therefore no ratio, which both searches must report as
  // failure.
  std::vector<double> bad = {1, 1, 1, 0};
  double value;
  int index;
  EXPECT_FALSE(RationalFunctionMaxCoef(bad.data(), 2, &value, &index));
  EXPECT_FALSE(RationalFunctionMinCoef(bad.data(), 2, &value, &index));
}

TEST_F(RationalExtrema, BoundsTellWhetherAnInteriorExtremumCanExist) {
  struct Case {
    std::vector<double> ratios;
    // True where the largest or smallest ratio sits at an inner index, as the maximum 2 at index 1
    // of {0, 2, 1, 1.5}.
    bool notMonotone;
    int maxIndex, minIndex;
  } cases[] = {
      {{0, 1, 2, 3}, false, 3, 0},
      {{3, 2, 2, 0}, false, 0, 3},
      {{0, 2, 1, 3}, false, 3, 0},  // extremes at the ends
      {{0, 2, 1, 1.5}, true, 1, 0},
      {{1, 0, 0.5, 2}, true, 3, 1},
      {{1, 1, 1, 1}, false, 3, 0},
  };
  for (const Case& c : cases) {
    std::vector<double> p = Pairs(c.ratios, {1, 0.5, 2, 1});
    double mx, mn;
    int imx, imn;
    // Starts at the opposite of the expected answer, so the call has to write it; the failing case
    // below starts from true for the same reason.
    bool valid = false;
    EXPECT_EQ(RationalFunctionBounds(p.data(), 4, 2, 1, 0, &mx, &imx, &mn, &imn, &valid), c.notMonotone)
        << c.ratios[1] << " " << c.ratios[2];
    EXPECT_TRUE(valid);
    EXPECT_EQ(imx, c.maxIndex) << c.ratios[1];
    EXPECT_EQ(imn, c.minIndex) << c.ratios[1];
  }
  // Homogeneous points as tuples of three; a weightless first point fails.
  const double tuples[] = {0, 0, 0, 1, 1, 1, 2, 0, 1};
  double mx, mn;
  int imx, imn;
  bool valid = true;
  EXPECT_FALSE(RationalFunctionBounds(tuples, 3, 3, 2, 0, &mx, &imx, &mn, &imn, &valid));
  EXPECT_FALSE(valid);
}

TEST_F(RationalExtrema, NewtonFindsAStationaryPoint) {
  // (t - 0.3)^2 with weight 1.
  std::vector<double> p = Pairs({0.09, -0.21, 0.49});
  // Both are overwritten by the call: t goes in as the starting guess and comes back as the
  // stationary point.
  double t = 0.5, value = 1;
  ASSERT_TRUE(RationalFunctionNewton(p.data(), 3, &t, &value));
  EXPECT_NEAR(t, 0.3, 1e-12);
  EXPECT_NEAR(value, 0, 1e-14);
  // A linear function has none: the iteration leaves [0, 1].
  std::vector<double> line = Pairs({0, 1});
  t = 0.5;
  EXPECT_FALSE(RationalFunctionNewton(line.data(), 2, &t, &value));
}

// The squared distance from a point to a rational span: branch and bound
// finds the global extremes that dense sampling approaches.
TEST_F(RationalExtrema, ExtremeOfSquaredDistanceMatchesSampling) {
  TestRandom random(13);
  for (int trial = 0; trial < 40; ++trial) {
    double poles[12];
    for (int i = 0; i < 4; ++i) {
      double w = random.Uniform(0.5, 2);
      poles[3 * i] = random.Uniform(-2, 2) * w;
      poles[3 * i + 1] = random.Uniform(-2, 2) * w;
      poles[3 * i + 2] = w;
    }
    GeoPoint q{random.Uniform(-2, 2), random.Uniform(-2, 2)};
    TranslateControlPoints(poles, 4, q);
    // The product of two cubics has degree 6, hence 7 coefficient pairs. With q moved to the
    // origin, the curve dotted with itself is the squared distance to q.
    std::vector<double> pairs(14);
    RationalDotProduct(poles, 4, poles, 4, pairs.data());
    double sampledMin = 1e300, sampledMax = -1e300;
    for (int k = 0; k <= 2000; ++k) {
      double v = F(pairs, k / 2000.0);
      sampledMin = std::fmin(sampledMin, v);
      sampledMax = std::fmax(sampledMax, v);
    }
    double t, value;
    ASSERT_TRUE(RationalFunctionExtreme(pairs.data(), 7, false, &t, &value)) << trial;
    EXPECT_NEAR(F(pairs, t), value, 1e-12);
    // Samples cannot lie below the true minimum, so this side is held to rounding error. The other
    // side gets 1e-4, because samples 1/2000 apart may step over the extreme. The maximum is
    // checked the same way, mirrored.
    EXPECT_LE(value, sampledMin + 1e-12) << trial;
    EXPECT_GE(value, sampledMin - 1e-4) << trial;
    ASSERT_TRUE(RationalFunctionExtreme(pairs.data(), 7, true, &t, &value)) << trial;
    EXPECT_GE(value, sampledMax - 1e-12) << trial;
    EXPECT_LE(value, sampledMax + 1e-4) << trial;
  }
}

TEST_F(RationalExtrema, StationaryRecords) {
  // Constant: the two ends only.
  std::vector<GeoStationary> r = Stationary(Pairs({2, 2, 2, 2}, {1, 3, 0.5, 2}), 0, 1);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].t, 0);
  EXPECT_EQ(r[1].t, 1);
  EXPECT_EQ(r[0].type, 0);
  EXPECT_EQ(r[1].type, 0);
  EXPECT_NEAR(r[1].value, 2, 1e-15);
  EXPECT_EQ(r[0].span, 7);

  // f = t^3 - 1.5 t^2 + 0.5625 t: a maximum at 1/4, a minimum at 3/4,
  // mapped into [2, 4].
  std::vector<double> cubic = Pairs({0, 0.1875, -0.125, 0.0625});
  r = Stationary(cubic, 2, 4);
  ASSERT_EQ(r.size(), 2u);
  // The derivative 3t^2 - 3t + 0.5625 vanishes at 1/4 and 3/4, and 1/4 of the way through [2, 4]
  // is 2.5.
  EXPECT_NEAR(r[0].t, 2.5, 1e-10);
  EXPECT_EQ(r[0].type, 1);
  EXPECT_NEAR(r[0].value, F(cubic, 0.25), 1e-12);
  EXPECT_NEAR(r[1].t, 3.5, 1e-10);
  EXPECT_EQ(r[1].type, -1);

  // t^2: stationary at the start, rising from there.
  r = Stationary(Pairs({0, 0, 1}), 0, 1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].t, 0);
  // The type follows the direction of the function beside the point: 1 when it rises into a
  // maximum, and also here, where it can only rise out of the start although the value is a
  // minimum.
  EXPECT_EQ(r[0].type, 1);
  EXPECT_EQ(r[0].value, 0);

  // (1 - t)^2: stationary at the end, falling into it.
  r = Stationary(Pairs({1, 0, 0}), 0, 1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].t, 1);
  EXPECT_EQ(r[0].type, -1);
}

// Random functions, some with flat stretches that merge records: both forms
// agree (checked inside Stationary) and the records stay ordered.
TEST_F(RationalExtrema, VisitorAndListFormsAgree) {
  TestRandom random(11);
  for (int i = 0; i < 40; ++i) {
    int count = 3 + i % 6;
    std::vector<double> ratios, weights;
    for (int j = 0; j < count; ++j) {
      // For every fourth i the inner ratios repeat the first one. Only the last coefficient then
      // differs, so the function leaves its starting value in proportion to the highest power of t
      // and is flat near the start.
      ratios.push_back(i % 4 == 0 && j > 0 && j < count - 1 ? ratios.back() : random.Uniform(-2, 2));
      weights.push_back(i % 3 == 0 ? 1.0 : random.Uniform(0.2, 3));
    }
    std::vector<GeoStationary> r = Stationary(Pairs(ratios, weights), 1, 3);
    for (std::size_t j = 1; j < r.size(); ++j) EXPECT_LT(r[j - 1].t, r[j].t);
  }
}

TEST_F(RationalExtrema, StationaryRecordsStayOrdered) {
  GeoStationaryListPtr list(NewGeoList().release());
  EXPECT_TRUE(AddStationaryRecord(list.get(), 0.5, 0, 1, 1));
  // Half of 1e-12 past the last record counts as the same place, so nothing is added and the
  // nonzero type leaves the stored one alone.
  EXPECT_FALSE(AddStationaryRecord(list.get(), 0.5 + 0.5e-12, 0, 2, -1));
  EXPECT_EQ(static_cast<GeoStationary*>(ListLastData(list.get()))->type, 1);
  EXPECT_FALSE(AddStationaryRecord(list.get(), 0.4, 0, 2, 0));  // refused type 0 clears the last type
  EXPECT_EQ(static_cast<GeoStationary*>(ListLastData(list.get()))->type, 0);
  EXPECT_TRUE(AddStationaryRecord(list.get(), 0.6, 0, 2, -1));
  EXPECT_EQ(list->count, 2);
}

}  // namespace
