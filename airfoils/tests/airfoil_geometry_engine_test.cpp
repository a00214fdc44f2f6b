/*
 * Checks the engine that measures, reshapes and re-panels a contour, together with the spline
 * routines it rests on. A contour goes into Buffer, running from the upper trailing edge round the
 * nose to the lower one, and SetBufferGeometry then derives its measures in Results and sets
 * Current from it. The shaping calls alter Buffer and bring Results up to date, while PanGen reads
 * NodeCount and the refinement range and builds new nodes in Current. Arrays count from 1
 * throughout, so index 0 is an unused slot.
 */
#include "airfoils/airfoil_geometry_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "airfoils/tests/naca_contour.h"
#include "platform/testing/recording_user_interaction.h"

namespace {

using platform::testing::RecordingUserInteraction;

// Moves the 0-based list to the engine's 1-based arrays: points[0] goes to x[1]. Only n, x and y
// are set; the arc lengths and measures come from SetBufferGeometry, which has to run afterwards.
// An empty list just sets n to 0.
void Fill(AirfoilContour& c, const std::vector<ContourPoint>& points) {
  c.n = static_cast<int>(points.size());
  for (int i = 0; i < c.n; ++i) {
    c.x[i + 1] = points[i].x;
    c.y[i + 1] = points[i].y;
  }
}

std::unique_ptr<CAirfoilGeometryEngine> EngineWith(const std::vector<ContourPoint>& points) {
  auto engine = std::make_unique<CAirfoilGeometryEngine>();
  Fill(engine->Buffer(), points);
  // An ASSERT cannot be used here, as it returns without a value and this function has to return
  // the engine. After a failure the test goes on with an engine that was not set up.
  EXPECT_EQ(engine->SetBufferGeometry(), 1);
  return engine;
}

// A double wedge whose nose point is stored twice: a true corner.
std::vector<ContourPoint> SharpNose(int perSide) {
  // Both sides are built from the nose outwards and the upper one is then reversed, which gives
  // the contour its usual direction. At x = 0 the sine is exactly 0, so both nose points compare
  // equal. With 41 per side there are 82 points, and the nose stands at 1-based positions 41 and
  // 42.
  std::vector<ContourPoint> upper, lower;
  for (int i = 0; i < perSide; ++i) {
    const double x = static_cast<double>(i) / (perSide - 1);
    const double t = 0.06 * std::sin(3.14159265358979 * std::pow(x, 0.8));
    upper.push_back({x, t});
    lower.push_back({x, -0.5 * t});
  }
  std::vector<ContourPoint> c(upper.rbegin(), upper.rend());
  c.insert(c.end(), lower.begin(), lower.end());  // (0, 0) twice
  return c;
}

TEST(AirfoilSplineTest, CubicSplineReproducesSmoothData) {
  const int n = 21;
  // One element more than n, because the routines use indices 1 to n.
  std::vector<double> s(n + 1), v(n + 1), vp(n + 1);
  for (int i = 1; i <= n; ++i) {
    s[i] = (i - 1) * 0.1;
    v[i] = std::sin(s[i]);
  }
  ASSERT_TRUE(CAirfoilGeometryEngine::SplineSegments(v.data(), vp.data(), s.data(), n));
  // Positions between the knots, where the spline has to interpolate. The tolerance grows with
  // each derivative, from 5e-5 to 2e-3 to 5e-2, since differentiating a fit over steps of 0.1
  // loses accuracy each time.
  for (double t : {0.05, 0.73, 1.41, 1.95}) {
    EXPECT_NEAR(SplineValue(t, v.data(), vp.data(), s.data(), n), std::sin(t), 5e-5) << t;
    EXPECT_NEAR(SplineDeriv(t, v.data(), vp.data(), s.data(), n), std::cos(t), 2e-3) << t;
    EXPECT_NEAR(SplineDeriv2(t, v.data(), vp.data(), s.data(), n), -std::sin(t), 5e-2) << t;
  }
  // Fixed end slopes are honoured.
  ASSERT_TRUE(CAirfoilGeometryEngine::splind(v.data(), vp.data(), s.data(), n, 0.5, -0.25));
  EXPECT_DOUBLE_EQ(vp[1], 0.5);
  EXPECT_DOUBLE_EQ(vp[n], -0.25);
}

TEST(AirfoilSplineTest, SegmentsCutAtRepeatedPositionsAndRefuseBadEnds) {
  // A corner (position repeated) splits the curve: each side is splined alone,
  // so the straight pieces stay straight.
  std::vector<double> s = {0, 0, 1, 2, 2, 3, 4};
  std::vector<double> v = {0, 0, 1, 2, 2, 1, 0};
  // The value 9 is no slope of this curve, so an entry that was not computed would be seen.
  std::vector<double> vp(7, 9.0);
  ASSERT_TRUE(CAirfoilGeometryEngine::SplineSegments(v.data(), vp.data(), s.data(), 6));
  EXPECT_NEAR(vp[1], 1.0, 1e-12);
  // Points 3 and 4 share the position 2 but keep slopes of their own, 1 before the corner and -1
  // after it. One smooth spline would have to round the peak, and the value at 2.5 would no longer
  // be exactly 1.5.
  EXPECT_NEAR(vp[3], 1.0, 1e-12);
  EXPECT_NEAR(vp[4], -1.0, 1e-12);
  EXPECT_NEAR(SplineValue(2.5, v.data(), vp.data(), s.data(), 6), 1.5, 1e-12);

  struct Case {
    std::vector<double> s;
    int n;
  } refused[] = {{{0, 0, 0, 1, 2}, 4}, {{0, 0, 1, 2, 2}, 4}};
  // With n = 4 the positions are 0, 0, 1, 2 and 0, 1, 2, 2. A repeat at either end would cut off a
  // piece of a single point, which has no interval to spline. The refusal must come before
  // anything is written, so the 7 stays.
  for (const Case& c : refused) {
    std::vector<double> w(c.n + 1, 1.0), wp(c.n + 1, 7.0);
    EXPECT_FALSE(CAirfoilGeometryEngine::SplineSegments(w.data(), wp.data(), c.s.data(), c.n));
    EXPECT_EQ(wp[2], 7.0) << "derivatives untouched";
  }
  std::vector<double> big(603, 1.0), bigS(603), bigP(603);
  for (int i = 0; i < 603; ++i) bigS[i] = i;
  // The limit lies between these two calls: 601 points are refused and 600 are solved. The arrays
  // hold 603 elements, so index 601 exists in both.
  EXPECT_FALSE(CAirfoilGeometryEngine::splind(big.data(), bigP.data(), bigS.data(), 601, -999, -999));
  EXPECT_TRUE(CAirfoilGeometryEngine::splind(big.data(), bigP.data(), bigS.data(), 600, -999, -999));
}

// The point-and-tangent call that carries its interval from call to call
// gives, bit for bit, what the single evaluations give, wherever t goes:
// onto knots, onto a repeated knot, past both ends, back and forth.
TEST(AirfoilSplineTest, PointAndTangentMatchTheSingleEvaluations) {
  // 1-based; the slopes need not come from a solve for the comparison.
  const std::vector<double> s = {0, 0.0, 1.0, 2.0, 2.0, 3.5, 5.0, 5.5};
  const std::vector<double> x = {0, 0.3, -1.2, 0.7, 2.5, 1.1, -0.4, 0.9};
  const std::vector<double> xp = {0, 1.5, -0.25, 2.0, 0.1, -1.0, 0.75, 0.3};
  const std::vector<double> y = {0, 1.0, 0.5, -0.8, 0.2, 3.0, 1.7, -2.2};
  const std::vector<double> yp = {0, -0.5, 0.9, 0.0, -1.3, 0.45, 2.2, -0.6};
  const int n = 7;
  const std::vector<double> walk = {0.0, 1.0, 2.0, 2.0, 3.5, 5.5, 6.0, -1.0, 2.5, std::nextafter(2.0, 0.0), 4.9,
                                    0.5, 3.5, 1.0, 5.0, std::nextafter(5.0, 9.0), 0.999, 1.001, 3.4, 0.0, 5.4};
  // The interval is only a place to start the search, so the result must not depend on it: 0 lies
  // before the first knot, 2 is inside and n is the last one.
  for (int start : {0, 2, n}) {
    int interval = start;
    for (double t : walk) {
      double px, py, dx, dy;
      SplinePointAndTangent(t, x.data(), xp.data(), y.data(), yp.data(), s.data(), n, interval, px, py, dx, dy);
      // Equal results need the same interval as well as the same formula. At t = 2 the knot is
      // repeated, and x is 0.7 when reached from the left and 2.5 from the right, so a different
      // choice there would show at once.
      EXPECT_EQ(px, SplineValue(t, x.data(), xp.data(), s.data(), n)) << t;
      EXPECT_EQ(py, SplineValue(t, y.data(), yp.data(), s.data(), n)) << t;
      EXPECT_EQ(dx, SplineDeriv(t, x.data(), xp.data(), s.data(), n)) << t;
      EXPECT_EQ(dy, SplineDeriv(t, y.data(), yp.data(), s.data(), n)) << t;
    }
  }
}

TEST(AirfoilSplineTest, AveragedSlopesAndTridiagonalSolve) {
  std::vector<double> s = {0, 0, 1, 1, 3};
  std::vector<double> v = {0, 0, 2, 2, 6};
  std::vector<double> vp(5);
  // Positions 0, 1, 1, 3 with values 0, 2, 2, 6 give slopes of 2 / 1 and 4 / 2. The zero interval
  // between them must be left out, as it would divide by zero.
  SplineAveragedSlopes(v.data(), vp.data(), s.data(), 4);
  EXPECT_DOUBLE_EQ(vp[1], 2.0);
  EXPECT_DOUBLE_EQ(vp[2], 2.0);  // slope before the zero interval
  EXPECT_DOUBLE_EQ(vp[3], 2.0);  // first point after it: the next slope alone
  EXPECT_DOUBLE_EQ(vp[4], 2.0);

  // [2 1 0; 1 2 1; 0 1 2] x = [4 8 8] -> x = (1, 2, 3)
  double a[] = {0, 2, 2, 2}, b[] = {0, 0, 1, 1}, c[] = {0, 1, 1, 0}, d[] = {0, 4, 8, 8};
  // a is the diagonal, b the entries below it and c those above; b[1] and c[3] lie outside the
  // matrix. The solution replaces the right-hand side in d.
  ASSERT_TRUE(SolveTridiagonal(a, b, c, d, 3));
  EXPECT_NEAR(d[1], 1.0, 1e-12);
  EXPECT_NEAR(d[2], 2.0, 1e-12);
  EXPECT_NEAR(d[3], 3.0, 1e-12);
}

TEST(AirfoilGeometryEngineTest, MeasuresAGeneratedFourDigitSection) {
  struct Case {
    double m, p, t;
  } cases[] = {{0.02, 0.4, 0.12}, {0.0, 0.4, 0.15}, {0.04, 0.3, 0.09}};
  for (const Case& c : cases) {
    // 81 points per side give 161 in all. The maximum thickness of this family lies at 30 percent
    // of the chord whatever the digits, hence the fixed 0.30 below.
    auto engine = EngineWith(NacaFourDigit(c.m, c.p, c.t, 81));
    const auto& g = engine->Results();
    EXPECT_NEAR(g.thickness, c.t, 0.002) << c.t;
    EXPECT_NEAR(g.thicknessX, 0.30, 0.02) << c.t;
    // Without the airfoil's nose the chord line starts at the contour's
    // leading edge, a little above the nose of a cambered section, so the
    // camber reads a little low.
    EXPECT_NEAR(g.camber, c.m, 0.1 * c.m + 1e-4) << c.m;
    // Together with the line above this allows the camber to read low but hardly high. For 0.02
    // the range runs from 0.0179 to 0.0201.
    EXPECT_LE(g.camber, c.m + 1e-4) << c.m;
    // A symmetric section has no camber, so the position of its maximum means nothing.
    if (c.m > 0) {
      EXPECT_NEAR(g.camberX, c.p, 0.02) << c.p;
    }
    // The nose radius of a four-digit section is 1.1019 times the thickness squared, about 0.0159
    // for 12 percent. It depends on the curvature at a single spot, so 25 percent is allowed.
    EXPECT_NEAR(g.leRadius, 1.1019 * c.t * c.t, 0.25 * 1.1019 * c.t * c.t) << c.t;
    EXPECT_NEAR(g.chord, 1.0, 1e-3);
    EXPECT_NEAR(engine->Buffer().xle, 0.0, 1e-3);
    EXPECT_EQ(engine->Current().n, engine->Buffer().n - 0);
  }
}

TEST(AirfoilGeometryEngineTest, ScalingToOwnValuesChangesNothingAndNewValuesAreMet) {
  auto engine = EngineWith(NacaFourDigit(0.02, 0.4, 0.12, 81));
  // Taken by value, because the call below changes the engine's own results.
  const auto before = engine->Results();
  const std::vector<double> x0(engine->Buffer().x), y0(engine->Buffer().y);
  // Camber comes first and thickness second, the reverse of the order in the method's name. Both
  // are fractions of the chord.
  engine->SetThicknessCamber(before.camber, before.thickness);
  EXPECT_NEAR(engine->Results().thickness, before.thickness, 1e-4);
  EXPECT_NEAR(engine->Results().camber, before.camber, 1e-4);
  EXPECT_NEAR(engine->Results().thicknessX, before.thicknessX, 1e-3);
  for (int i = 1; i <= engine->Buffer().n; ++i) EXPECT_NEAR(engine->Buffer().y[i], y0[i], 2e-4) << i;

  engine->SetThicknessCamber(0.03, 0.09);
  EXPECT_NEAR(engine->Results().thickness, 0.09, 0.002);
  EXPECT_NEAR(engine->Results().camber, 0.03, 0.001);

  // A symmetric section has no camber to scale: it stays symmetric.
  auto sym = EngineWith(NacaFourDigit(0.0, 0.4, 0.12, 81));
  // Camber is scaled by a factor, and a factor applied to zero gives zero, so the 0.02 asked for
  // is not reached. The thickness is scaled all the same.
  sym->SetThicknessCamber(0.02, 0.10);
  EXPECT_NEAR(sym->Results().camber, 0.0, 1e-4);
  EXPECT_NEAR(sym->Results().thickness, 0.10, 0.002);
}

TEST(AirfoilGeometryEngineTest, MovesTheMaximaAlongTheChord) {
  auto engine = EngineWith(NacaFourDigit(0.02, 0.4, 0.12, 81));
  const auto before = engine->Results();
  // The camber position is the first argument and the thickness position the second. Only the
  // places should move, so the heights of both maxima are compared with those measured before.
  engine->MoveMaxima(0.5, 0.4);
  EXPECT_NEAR(engine->Results().thicknessX, 0.4, 0.03);
  EXPECT_NEAR(engine->Results().camberX, 0.5, 0.03);
  EXPECT_NEAR(engine->Results().thickness, before.thickness, 0.004);
  EXPECT_NEAR(engine->Results().camber, before.camber, 0.001);

  // Zero or less leaves a position where it was.
  auto same = EngineWith(NacaFourDigit(0.02, 0.4, 0.12, 81));
  const double camberX = same->Results().camberX;
  same->MoveMaxima(0.0, 0.45);
  EXPECT_NEAR(same->Results().camberX, camberX, 0.01);
  EXPECT_NEAR(same->Results().thicknessX, 0.45, 0.03);
}

TEST(AirfoilGeometryEngineTest, TrailingEdgeGapWithoutBlendingMovesOnlyTheEnds) {
  auto engine = EngineWith(NacaFourDigit(0.02, 0.4, 0.12, 61));
  // The whole contour is copied here. A reference would follow the change and compare the buffer
  // with itself.
  const AirfoilContour before = engine->Buffer();
  engine->SetTrailingEdgeGap(0.01, 0.0);
  const AirfoilContour& b = engine->Buffer();
  EXPECT_NEAR(std::hypot(b.x[1] - b.x[b.n], b.y[1] - b.y[b.n]), 0.01, 2e-4);
  EXPECT_GT(b.y[1], b.y[b.n]) << "upper end above the lower one";
  // Points 1 and n are the two trailing edge ends. Those between must be exactly as before, so no
  // tolerance is given.
  for (int i = 2; i < b.n; ++i) {
    EXPECT_EQ(b.x[i], before.x[i]);
    EXPECT_EQ(b.y[i], before.y[i]);
  }
  // With blending the opening spreads over the rear part only.
  auto blended = EngineWith(NacaFourDigit(0.02, 0.4, 0.12, 61));
  blended->SetTrailingEdgeGap(0.01, 0.33);
  const AirfoilContour& c = blended->Buffer();
  EXPECT_NEAR(std::hypot(c.x[1] - c.x[c.n], c.y[1] - c.y[c.n]), 0.01, 2e-4);
  // 61 per side make 121 points, and (121 + 1) / 2 = 61 is the middle one, the nose. The contour
  // kept from the first engine can be compared here, since both were filled with the same section.
  const int nose = (c.n + 1) / 2;
  EXPECT_NEAR(c.y[nose], before.y[nose], 1e-6);
}

TEST(AirfoilGeometryEngineTest, LeadingEdgeRadiusScalesTheNose) {
  auto engine = EngineWith(NacaFourDigit(0.02, 0.4, 0.12, 81));
  const double r0 = engine->Results().leRadius;
  // The first argument is the radius wanted, not a factor, so the old radius is measured first and
  // doubled.
  engine->SetLeadingEdgeRadius(2.0 * r0, 0.25);
  EXPECT_NEAR(engine->Results().leRadius, 2.0 * r0, 0.3 * r0);
  // The thicker nose fades out along the chord.
  EXPECT_GT(engine->Results().thickness, 0.12);
  EXPECT_LT(engine->Results().thickness, 0.15);

  // A blending distance of 0 is taken as 0.001.
  auto zero = EngineWith(NacaFourDigit(0.02, 0.4, 0.12, 81));
  auto tiny = EngineWith(NacaFourDigit(0.02, 0.4, 0.12, 81));
  zero->SetLeadingEdgeRadius(2.0 * r0, 0.0);
  tiny->SetLeadingEdgeRadius(2.0 * r0, 0.001);
  for (int i = 1; i <= zero->Buffer().n; ++i) {
    EXPECT_DOUBLE_EQ(zero->Buffer().x[i], tiny->Buffer().x[i]);
    EXPECT_DOUBLE_EQ(zero->Buffer().y[i], tiny->Buffer().y[i]);
  }
}

TEST(AirfoilGeometryEngineTest, BufferCopyLimitsAndSharpNose) {
  RecordingUserInteraction ui;
  CAirfoilGeometryEngine engine;
  // The count alone is enough for this case, as fewer than 3 points are refused whatever the
  // arrays hold.
  engine.Buffer().n = 2;
  EXPECT_EQ(engine.SetBufferGeometry(), 0) << "fewer than 3 points";

  for (int count : {300, 301}) {
    auto engine2 = std::make_unique<CAirfoilGeometryEngine>();
    Fill(engine2->Buffer(), NacaFourDigit(0.02, 0.4, 0.12, (count + 1) / 2));
    if (count == 300) {  // 301 points from the generator: drop one
      engine2->Buffer().n = 300;
    }
    ui.messages.clear();
    // A count of 300 is accepted and 301 refused, and only the refusal gives the message. The
    // recorder is emptied in each round so that it cannot answer for an earlier one.
    EXPECT_EQ(engine2->SetBufferGeometry(), count == 300 ? 1 : 0) << count;
    EXPECT_EQ(ui.Saw("Current airfoil cannot be set"), count == 301) << count;
  }

  auto sharp = EngineWith(SharpNose(41));
  const AirfoilContour& b = sharp->Buffer();
  // The repeated nose adds no arc length, so positions 41 and 42 are equal, and the leading edge
  // must lie exactly there instead of at a point found by smoothing over the corner.
  EXPECT_EQ(b.sle, b.s[41]);
  EXPECT_EQ(b.s[41], b.s[42]);
  EXPECT_EQ(sharp->Current().n, b.n - 1) << "the copy drops the repeated point";
}

// New nodes may move along the contour, but its two ends must stay where they were. Index 1 is the
// upper trailing edge and index n the lower one, and the two counts usually differ.
void ExpectEndsKept(const CAirfoilGeometryEngine& engine) {
  const AirfoilContour& b = engine.Buffer();
  const AirfoilContour& c = engine.Current();
  EXPECT_DOUBLE_EQ(c.x[1], b.x[1]);
  EXPECT_DOUBLE_EQ(c.y[1], b.y[1]);
  EXPECT_DOUBLE_EQ(c.x[c.n], b.x[b.n]);
  EXPECT_DOUBLE_EQ(c.y[c.n], b.y[b.n]);
}

TEST(AirfoilRepanelTest, GivesTheNodeCountWithNodesGatheredAtTheNose) {
  for (int nodes : {140, 260, 300}) {
    auto engine = EngineWith(NacaFourDigit(0.02, 0.4, 0.12, 61));
    // PanGen reads the count when it is called, so it has to be set first. The contour has 121
    // points, and each of the three counts asks for more.
    engine->NodeCount = nodes;
    ASSERT_TRUE(engine->PanGen());
    const AirfoilContour& c = engine->Current();
    ASSERT_EQ(c.n, nodes);
    ExpectEndsKept(*engine);
    int nose = 1;
    // Stops before the last node, so the nose found here has a neighbour at nose + 1 for the gap
    // measured below.
    for (int i = 2; i < c.n; ++i) {
      EXPECT_GT(c.s[i], c.s[i - 1]) << "ordered, no repeated node " << i;
      if (c.x[i] < c.x[nose]) nose = i;
    }
    const double noseGap = std::hypot(c.x[nose + 1] - c.x[nose], c.y[nose + 1] - c.y[nose]);
    // Halfway by index between the upper trailing edge and the nose, where the spacing should be
    // widest compared with the two crowded ends.
    const int mid = nose / 2;
    const double midGap = std::hypot(c.x[mid + 1] - c.x[mid], c.y[mid + 1] - c.y[mid]);
    const double teGap = std::hypot(c.x[2] - c.x[1], c.y[2] - c.y[1]);
    EXPECT_LT(noseGap, 0.5 * midGap) << nodes;
    EXPECT_LT(teGap, midGap) << nodes;
    // The new nodes lie on the old contour: measures hardly change.
    CAirfoilGeometryEngine check;
    // Clears the buffer count; the nodes are then copied index by index, as both sides count from
    // 1. Measuring them in a second engine is needed because the results of the first still belong
    // to the old contour.
    Fill(check.Buffer(), {});
    check.Buffer().n = c.n;
    for (int i = 1; i <= c.n; ++i) {
      check.Buffer().x[i] = c.x[i];
      check.Buffer().y[i] = c.y[i];
    }
    ASSERT_EQ(check.SetBufferGeometry(), 1);
    EXPECT_NEAR(check.Results().thickness, engine->Results().thickness, 5e-4);
    EXPECT_NEAR(check.Results().camber, engine->Results().camber, 3e-4);
  }
}

TEST(AirfoilRepanelTest, KeepsCornersAsNodes) {
  auto engine = EngineWith(SharpNose(41));
  engine->NodeCount = 140;
  ASSERT_TRUE(engine->PanGen());
  const AirfoilContour& c = engine->Current();
  EXPECT_EQ(c.n, 141) << "one node more for the corner";
  ExpectEndsKept(*engine);
  int found = 0;
  for (int i = 1; i <= c.n; ++i) {
    // Exact comparison, because a corner has to be taken over as a node and not merely passed
    // nearby.
    if (c.x[i] == 0.0 && c.y[i] == 0.0) found = i;
  }
  // Zero means that no node was found. Above 2 also keeps found - 2 a valid index for the slope
  // below.
  ASSERT_GT(found, 2);
  // Its neighbours sit on the straight flanks, halfway to the next nodes.
  const double upperSlope = (c.y[found - 2] - c.y[found]) / (c.x[found - 2] - c.x[found]);
  EXPECT_GT(c.y[found - 1], 0.0);
  EXPECT_LT(c.y[found + 1], 0.0);
  // Nodes before the corner lie on the upper side, since the contour starts at its trailing edge.
  // A spline rounding the corner would bend the slope of the first node away from that of the
  // second.
  EXPECT_NEAR(c.y[found - 1] / c.x[found - 1], upperSlope, 0.1 * upperSlope);

  // A corner away from the nose (a hinge line stored twice on the upper side).
  auto contour = NacaFourDigit(0.02, 0.4, 0.12, 61);
  // Positions 10 and 11 of the list now hold the same point, which is how a corner is marked. The
  // contour grows from 121 to 122 points.
  contour.insert(contour.begin() + 10, contour[10]);
  auto hinge = EngineWith(contour);
  hinge->NodeCount = 140;
  ASSERT_TRUE(hinge->PanGen());
  const AirfoilContour& h = hinge->Current();
  EXPECT_EQ(h.n, 141);
  bool kept = false;
  for (int i = 1; i <= h.n; ++i) kept = kept || (h.x[i] == contour[10].x && h.y[i] == contour[10].y);
  EXPECT_TRUE(kept);
}

TEST(AirfoilRepanelTest, RefinedAreasGatherNodesOnlyWhenSet) {
  auto plain = EngineWith(NacaFourDigit(0.02, 0.4, 0.12, 61));
  auto none = EngineWith(NacaFourDigit(0.02, 0.4, 0.12, 61));
  auto refined = EngineWith(NacaFourDigit(0.02, 0.4, 0.12, 61));
  // A range that starts and ends at 1 is empty, so this engine must give the very same nodes as
  // the one with its settings untouched.
  none->UpperRefineFrom = none->UpperRefineTo = 1.0;
  refined->UpperRefineFrom = 0.4;
  refined->UpperRefineTo = 0.7;
  for (auto* e : {plain.get(), none.get(), refined.get()}) ASSERT_TRUE(e->PanGen());
  auto countIn = [](const AirfoilContour& c) {
    int k = 0;
    // Arc length grows from the upper trailing edge, so a position below sle means the upper side,
    // the only one refined here.
    for (int i = 1; i <= c.n; ++i) k += (c.s[i] < c.sle && c.x[i] > 0.4 && c.x[i] < 0.7) ? 1 : 0;
    return k;
  };
  for (int i = 1; i <= plain->Current().n; ++i) EXPECT_EQ(plain->Current().x[i], none->Current().x[i]);
  EXPECT_GT(countIn(refined->Current()), countIn(plain->Current()) + 3);
  // The total stays at 140, the count used when none is set. Refinement moves nodes into the range
  // from elsewhere and adds none.
  EXPECT_EQ(refined->Current().n, 140);
}

TEST(AirfoilRepanelTest, RefusesRequestsThatDoNotFitAndKeepsTheCurrentAirfoil) {
  RecordingUserInteraction ui;
  {
    CAirfoilGeometryEngine empty;
    // Pretends that an airfoil is already there. With nothing in the buffer PanGen also empties
    // the current one, unlike the refused requests below, which leave it as it was.
    empty.Current().n = 5;
    EXPECT_FALSE(empty.PanGen());
    EXPECT_TRUE(ui.Saw("PanGen: buffer airfoil not available."));
    EXPECT_EQ(empty.Current().n, 0);
  }
  struct Case {
    int nodes;
    bool withCorner;
  } cases[] = {{301, false}, {1000, false}, {3, false}, {-5, false}, {300, true}};
  for (const Case& c : cases) {
    auto contour = c.withCorner ? SharpNose(41) : NacaFourDigit(0.02, 0.4, 0.12, 61);
    // Each corner costs one node beyond the count asked for, so 300 with the nose and this one
    // would need 302.
    if (c.withCorner) contour.insert(contour.begin() + 10, contour[10]);  // two corners: 302 nodes
    auto engine = EngineWith(contour);
    const AirfoilContour before = engine->Current();
    engine->NodeCount = c.nodes;
    ui.messages.clear();
    EXPECT_FALSE(engine->PanGen()) << c.nodes;
    EXPECT_EQ(ui.messages.size(), 1u) << c.nodes;
    EXPECT_EQ(engine->Current().n, before.n);
    // The full arrays are compared, so a call that began writing nodes before it refused would be
    // noticed.
    EXPECT_EQ(engine->Current().x, before.x);
  }
  auto ok = EngineWith(SharpNose(41));
  ok->NodeCount = 300;
  EXPECT_TRUE(ok->PanGen());
  // One corner on top of 300 still fits and gives 301 nodes, although asking for 301 directly is
  // refused. The limit of 300 applies to the request, not to the result.
  EXPECT_EQ(ok->Current().n, 301);
}

}  // namespace

namespace {

TEST(AirfoilRepanelTest, DegenerateContoursNeitherCrashNorGiveNonFiniteNodes) {
  RecordingUserInteraction ui;
  // Each contour lacks something a formula would divide by: a third point, any arc length at all,
  // or a thickness to scale. The folded line is the flat plate with more points, so that its
  // pieces are long enough to be splined.
  struct Case {
    const char* name;
    std::vector<ContourPoint> points;
  } cases[] = {
      {"two points", {{1, 0}, {0, 0}}},
      {"three points", {{1, 0}, {0, 0}, {1, -0.01}}},
      {"one spot", {{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}}},
      {"flat plate", {{1, 0}, {0.5, 0}, {0, 0}, {0.5, 0}, {1, 0}}},
      {"folded line", {{1, 0}, {0.75, 0}, {0.5, 0}, {0.25, 0}, {0, 0}, {0.25, 0}, {0.5, 0}, {0.75, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    CAirfoilGeometryEngine engine;
    Fill(engine.Buffer(), c.points);
    // The return value is ignored on purpose: the two points are refused, and the shaping calls
    // that follow must cope with an engine in that state.
    engine.SetBufferGeometry();
    engine.SetThicknessCamber(0.02, 0.1);
    engine.MoveMaxima(0.3, 0.3);
    engine.SetLeadingEdgeRadius(0.01, 0.25);
    engine.SetTrailingEdgeGap(0.01, 0.3);
    // The shaping calls may have changed the buffer, so the points are put back. The arc lengths
    // are not worked out again before PanGen runs.
    Fill(engine.Buffer(), c.points);
    // A refusal is a valid answer here. Only when nodes are reported must there be at least 140,
    // more if corners were kept, and each of them finite.
    if (engine.PanGen()) {
      const AirfoilContour& cur = engine.Current();
      EXPECT_GE(cur.n, 140) << c.name;
      for (int i = 1; i <= cur.n; ++i) {
        ASSERT_TRUE(std::isfinite(cur.x[i]) && std::isfinite(cur.y[i])) << c.name << " node " << i;
      }
    }
  }
}

}  // namespace
