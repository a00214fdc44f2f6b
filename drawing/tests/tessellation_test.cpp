/*
 * Checks how entities are flattened into the polylines that get drawn, and the helpers that build
 * and join such polylines. The tests read one entity through GetCurve with a number: 0 gives the
 * display curve, flattened when needed, 1 the raw curve, and 2 the display curve already held, or
 * null. Vertices copies the points out so that counts and positions can be compared with worked
 * values. Flattening depends on a linear tolerance that is shared state and not an argument, so a
 * test that relies on it sets it through a scoped object before the first GetCurve(0).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <functional>
#include <numbers>

#include "drawing/polyline_pieces.h"
#include "drawing/linear_tolerance.h"
#include "drawing/tests/drawing_test_support.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_length.h"
#include "geometry/kernel/geo_tolerance.h"

namespace {

using namespace drawing;
using namespace drawing::testing;

// Gives an empty vector when the curve has no vertex array, so where a test expects an exact
// count, a curve that was not flattened fails there.
std::vector<GeoVertex> Vertices(const GeoCurve* c) {
  std::vector<GeoVertex> out;
  if (const GeoVertexArray* v = PolylineVertices(c)) out.assign(v->verts, v->verts + v->count);
  return out;
}

// The corners run counter-clockwise from the origin and share one radius; 0 gives a plain
// rectangle.
CSmartShapeData Box(double w, double h, double radius) {
  CSmartShapeData shape;
  shape.corners = {CPoint2D(0, 0), CPoint2D(w, 0), CPoint2D(w, h), CPoint2D(0, h)};
  shape.cornerValues.fill(radius);
  return shape;
}

TEST(TessellationTest, InfiniteLinesReachTwiceTheModelSize) {
  const ScopedGeoTolerance saved;
  SetToleranceScale(1000.0);
  // Both kinds end at 2 * 1000 along the direction from the first point to the second. They differ
  // at the other end: a ray starts at its base point, x = 0, while a construction line runs back
  // to -2000.
  for (auto [kind, left] : {std::pair{kKindRay, 0.0}, {kKindConstructionLine, -2000.0}}) {
    CQvxCurve e;
    ASSERT_TRUE(e.MakeSegment(CPoint2D(0, 0), CPoint2D(1, 0), kind));
    const auto v = Vertices(e.GetCurve(0));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0].x, left, 1e-6);
    EXPECT_NEAR(v[1].x, 2000, 1e-6);
    EXPECT_EQ(e.GetCurve(2), e.GetCurve(0));  // cached
  }
}

TEST(TessellationTest, EllipticalArcStepIsClamped) {
  struct Case {
    double tol, step;
  };
  // On radius 10 a chord straying 0.001 from the arc spans about 0.028 rad, so the step is held up
  // at 0.0628; one straying 1.0 spans about 0.9 rad and is held down to 0.3925.
  for (const Case& c : {Case{0.001, 0.0628}, Case{1.0, 0.3925}}) {
    const ScopedLinearTolerance tolerance(c.tol);
    CQvxCurve e;
    e.MakeEllipticalArc(CPoint2D(0, 0), 10, 10, 0, 0, 1.0, true, true);
    const auto v = Vertices(e.GetCurve(0));
    // An arc of 1 rad takes ceil(1 / 0.0628) = 16 steps and 17 points, or ceil(1 / 0.3925) = 3
    // steps and 4 points.
    EXPECT_EQ(v.size(), static_cast<size_t>(std::ceil(1.0 / c.step)) + 1) << c.tol;
    // The first step is the full one, not 1.0 / 3, so the remainder falls to a later step, and the
    // last point must still land on the arc's end.
    EXPECT_NEAR(std::atan2(v[1].y, v[1].x), c.step, 1e-9);
    EXPECT_NEAR(v.back().x, 10 * std::cos(1.0), 1e-9);
  }
}

// An entity ellipse is the kernel's ellipse: its raw curve gives the kernel's
// points at the kernel's parameters, and an elliptical arc's own parameter p
// names the point centre + a cos p along the first axis + b sin p across it,
// which is the kernel ellipse at EllipseCurveParam(p).
TEST(TessellationTest, EntityAndKernelEllipsesGiveTheSamePoints) {
  struct Case {
    double cx, cy, a, b, rotation, p;
  };
  // The rows take in points on the axes, a second axis longer than the first, a circle, parameters
  // just short of a full turn, and a thin ellipse far from the origin.
  const Case cases[] = {
      {0, 0, 5, 2, 0, 0},           {3, 4, 5, 2, 0.5, 0.25},      {3, 4, 5, 2, 0.5, std::numbers::pi / 2},
      {-1, 2, 3, 1.5, 0.4, 2.0},    {-1, 2, 3, 1.5, 0.4, std::numbers::pi},    {10, -3, 2, 7, 2.5, 4.0},
      {10, -3, 2, 7, 2.5, 5.9},     {0, 0, 4, 4, 6.0, 3 * std::numbers::pi / 2}, {1e4, 1e4, 1e3, 10, 1.0, 6.2},
  };
  auto at = [](const GeoCurve* curve, double t) {
    GeoParam param{};
    MakeGeoParam(t, 0, 0, &param);
    GeoPoint p{};
    EXPECT_TRUE(GetCurvePoint(curve, param, &p));
    return p;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " " << c.b << " " << c.rotation << " p " << c.p);
    const GeoCurvePtr kernel = NewEllipse({c.cx, c.cy}, c.a, c.b, c.rotation);
    CQvxCurve ellipse;
    ASSERT_TRUE(ellipse.MakeEllipse(CPoint2D(c.cx, c.cy), c.a, c.b, c.rotation));
    for (double t : {0.0, 0.3, 0.5, 1.0, 1.75, 2.0}) {
      const GeoPoint e = at(ellipse.GetCurve(), t), k = at(kernel.get(), t);
      // Compared exactly: the entity must hold the same curve as the kernel builds, not one that
      // is merely close.
      EXPECT_EQ(e.x, k.x);
      EXPECT_EQ(e.y, k.y);
    }
    const double t = EllipseCurveParam(c.p);
    // One turn of the ellipse covers kernel parameters from 0 up to, but not including, 2.
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 2.0);
    const GeoPoint k = at(kernel.get(), t);
    const double cr = std::cos(c.rotation), sr = std::sin(c.rotation);
    const double x = c.a * std::cos(c.p), y = c.b * std::sin(c.p);
    // The allowance grows with the coordinates, since rounding does: the last row gives 1e-12 *
    // 21010, about 2e-8.
    const double scale = 1e-12 * (std::fabs(c.cx) + std::fabs(c.cy) + c.a + c.b);
    EXPECT_NEAR(k.x, c.cx + cr * x - sr * y, scale);
    EXPECT_NEAR(k.y, c.cy + sr * x + cr * y, scale);
    CQvxCurve arc;
    ASSERT_TRUE(arc.MakeEllipticalArc(CPoint2D(c.cx, c.cy), c.a, c.b, c.rotation, c.p, c.p + 0.5, true, true));
    CPoint2D start;
    ASSERT_TRUE(arc.GetEndPoint(0, start));
    EXPECT_EQ(start.x, k.x);
    EXPECT_EQ(start.y, k.y);
    // A parameter one full turn further on must wrap to the same kernel parameter.
    EXPECT_NEAR(EllipseCurveParam(c.p + 2 * std::numbers::pi), t, 1e-12);
  }
}

TEST(TessellationTest, SplinesAndEllipsesFlattenWithinTolerance) {
  const ScopedLinearTolerance tolerance(0.01);
  CQvxCurve e;
  e.MakeEllipse(CPoint2D(0, 0), 5, 5, 0);
  const GeoCurve* display = e.GetCurve(0);
  ASSERT_NE(display, e.GetCurve(1));
  const auto v = Vertices(display);
  ASSERT_GT(v.size(), 10u);
  // The margin is slightly wider than the tolerance of 0.01, to leave room for rounding.
  for (const GeoVertex& p : v) EXPECT_NEAR(std::hypot(p.x, p.y), 5, 0.011);
  // Chords cut off about two thirds of 0.01 along a circumference of 31.4, some 0.2 of area, which
  // stays under 0.5.
  EXPECT_NEAR(e.GetArea(), 25 * std::numbers::pi, 0.5);
}

TEST(TessellationTest, SmartShapeCornersAndOutline) {
  const ScopedLinearTolerance tolerance(0.01);
  const SmartShapeCornerSet set = SmartShapeCorners(Box(10, 4, 5));
  for (int i = 0; i < 4; ++i) {
    // A radius of 5 does not fit a 10 by 4 box, so the corners become elliptical: 4 along the
    // width and 1 along the height.
    EXPECT_EQ(set.rx[i], 4);
    EXPECT_EQ(set.ry[i], 1);
  }
  // The outline comes down the left side into corner 0 at y = 1 and leaves it along the bottom at
  // x = 4.
  EXPECT_NEAR(set.exit[0].x, 4, 1e-12);
  EXPECT_NEAR(set.entry[0].y, 1, 1e-12);

  CQvxCurve plain;
  ASSERT_TRUE(plain.MakeSmartShape(Box(6, 3, 0)));
  const auto corners = Vertices(plain.GetCurve(0));
  // Four corners, and the first one repeated to close the outline.
  ASSERT_EQ(corners.size(), 5u);
  EXPECT_NEAR(plain.GetArea(), 18, 1e-9);

  CQvxCurve round;
  ASSERT_TRUE(round.MakeSmartShape(Box(10, 4, 5)));
  EXPECT_TRUE(round.IsClosed());
  // Two ends for each of four corners and a closing point make 9, so a higher count shows that the
  // corners were really rounded.
  EXPECT_GT(Vertices(round.GetCurve(0)).size(), 9u);
  EXPECT_LT(round.GetArea(), 40);
  // A corner can take away no more than its 4 by 1 rectangle, so the area stays above 40 - 16 =
  // 24.
  EXPECT_GT(round.GetArea(), 40 - 4 * 4);
  double x = 0, y = 0;
  ASSERT_TRUE(round.GetSmartShapeCentre(x, y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 2);
}

TEST(TessellationTest, PolylineBuilders) {
  GeoCurvePtr c = NewPolylineWithCapacity(GeoPoint{5, 0}, 8);
  ASSERT_TRUE(PolylineAddArcOrChord(c.get(), CPoint2D(0, 0), CPoint2D(5 * std::cos(0.05), 5 * std::sin(0.05)), 5, 0,
                                    0.05));
  EXPECT_EQ(Vertices(c.get())[0].bulge, 0.0);  // |r x sweep| = 0.25: a chord
  ASSERT_TRUE(PolylineAddArcOrChord(c.get(), CPoint2D(0, 0), CPoint2D(0, 5), 5, 0.05, std::numbers::pi / 2 - 0.05));
  // A bulge is the tangent of a quarter of the sweep, so four times its arctangent gives the sweep
  // back.
  EXPECT_NEAR(4 * std::atan(Vertices(c.get())[1].bulge), std::numbers::pi / 2 - 0.05, 1e-9);

  GeoCurvePtr other = NewPolylineWithCapacity(GeoPoint{0, 6}, 4);
  PolylineAppend(other.get(), GeoPoint{-3, 6}, 0.0);
  // The first curve is added to the end of the second: c keeps its start (5, 0) and takes over the
  // end (-3, 6).
  ASSERT_TRUE(AppendCurve(other.get(), c.get()));
  const auto v = Vertices(c.get());
  ASSERT_EQ(v.size(), 5u);  // the gap (0, 5)-(0, 6) is joined
  CPoint2D start, end;
  ASSERT_TRUE(GetPathStartPoint(c.get(), start));
  ASSERT_TRUE(GetPathEndPoint(c.get(), end));
  EXPECT_EQ(start.x, 5);
  EXPECT_EQ(end.x, -3);

  GeoCurvePtr xy = NewPolylineFromXY(1, 2);
  ASSERT_TRUE(PolylineAddXY(xy.get(), 4, 6));
  EXPECT_NEAR(GetCurveLength(xy.get()), 5, 1e-12);
  CPathSegment seg;
  ASSERT_TRUE(ArcSegmentRecord(CPoint2D(1, 0), CPoint2D(0, 1), CPoint2D(-1, 0), seg));
  EXPECT_NEAR(seg.radius, 1, 1e-9);
  EXPECT_NEAR(seg.cx, 0, 1e-9);
  EXPECT_NEAR(seg.sweep, std::numbers::pi, 1e-9);
  EXPECT_FALSE(ArcSegmentRecord(CPoint2D(0, 0), CPoint2D(1, 0), CPoint2D(2, 0), seg));  // collinear
  EXPECT_EQ(CQvxCurve::ConstructTemp()->GetId(), -1);
}

TEST(TessellationTest, DisplayCurveCacheCanBeTakenOutAndPutBack) {
  const ScopedLinearTolerance tolerance(0.01);
  CQvxCurve ellipse;
  ellipse.MakeEllipse(CPoint2D(0, 0), 4, 2, 0);
  ASSERT_NE(ellipse.GetCurve(0), ellipse.GetCurve(1));
  GeoCurvePtr cache = ellipse.DetachDisplayCurve();
  ASSERT_TRUE(cache);
  // Mode 2 does not flatten again, so it shows that the cache has really left the entity.
  EXPECT_EQ(ellipse.GetCurve(2), nullptr);
  const GeoCurve* kept = cache.get();
  ellipse.SetDisplayCurve(std::move(cache));
  // The same object must come back, not a copy; kept stays valid because the ellipse owns the
  // curve again.
  EXPECT_EQ(ellipse.GetCurve(2), kept);
  ellipse.UpdateBounds();
  EXPECT_NEAR(kept->bounds.xmax, 4, 0.01);

  CQvxCurve line;
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(1, 1));
  EXPECT_EQ(line.DetachDisplayCurve(), nullptr);
  EXPECT_NE(line.GetCurve(), nullptr);  // the raw curve of other kinds stays

  // The function takes the curve over, so it is given a copy and the ellipse keeps its own.
  GeoCurvePtr flat = CQvxCurve::FlattenAndFreeCurve(CopyCurve(ellipse.GetCurve()));
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->kind, GeoKindPolyline);
  EXPECT_NEAR(GetCurveLength(flat.get()), GetCurveLength(kept), 0.05);
}

}  // namespace

// The bound on huge curves leaves everyday shapes as they were flattened
// before it: same point counts at the default tolerance.
TEST(TessellationTest, EverydayShapesKeepTheirPointCounts) {
  const ScopedLinearTolerance tolerance(kDefaultLinearTolerance);
  struct Case {
    const char* name;
    std::function<void(CQvxCurve&)> make;
    size_t points;
  };
  // The counts are exact, so a change in how steps are chosen shows up here even when the curve
  // stays within tolerance.
  const Case cases[] = {
      // The spline forms are the kernel's interpolation (C2), no longer C1 pieces.
      {"spline", [](CQvxCurve& e) { e.MakeSplineFromPoints(Points({{0, 0}, {5, 5}, {10, 0}, {20, 8}})); }, 47},
      {"spline with tangents",
       [](CQvxCurve& e) { e.MakeSpline(Points({{0, 0}, {50, 50}, {100, 0}}), CPoint2D(1, 0), CPoint2D(0, -1)); },
       108},
      {"closed spline", [](CQvxCurve& e) { e.MakeClosedSpline(Points({{0, 0}, {30, 0}, {30, 20}, {0, 20}})); },
       108},
      {"ellipse", [](CQvxCurve& e) { e.MakeEllipse(CPoint2D(3, 4), 50, 20, 0.5); }, 153},
      {"small ellipse", [](CQvxCurve& e) { e.MakeEllipse(CPoint2D(0, 0), 2, 1, 0); }, 36},
      {"elliptical arc",
       [](CQvxCurve& e) { e.MakeEllipticalArc(CPoint2D(3, 4), 50, 20, 0.5, 0.25, 4.0, true, true); }, 57},
  };
  for (const Case& c : cases) {
    CQvxCurve e;
    c.make(e);
    EXPECT_EQ(Vertices(e.GetCurve(0)).size(), c.points) << c.name;
  }
}

// Read from a file, a curve may lie anywhere a double reaches. Its display
// curve is bounded relative to the curve's size, so drawing it takes no time.
TEST(TessellationTest, HugeCurvesFlattenToBoundedPointCounts) {
  const ScopedLinearTolerance tolerance(kDefaultLinearTolerance);
  struct Case {
    const char* name;
    double scale, offset;
  };
  // Offset can swallow the shape: near 1e15 doubles lie 0.125 apart, and 1e300 + 20 is still
  // 1e300, so there the points fall together.
  const Case cases[] = {
      {"scaled by 1e15", 1e15, 0},   {"scaled by 1e300", 1e299, 0},
      {"moved to 1e15", 1, 1e15},    {"moved to 1e300", 1, 1e300},
      {"both near 1e300", 1e290, 1e300},
  };
  constexpr size_t kMostPoints = 5000;  // about twice what a chord of a millionth of the size needs
  for (const Case& c : cases) {
    auto at = [&](double x, double y) { return std::pair{c.offset + c.scale * x, c.offset + c.scale * y}; };
    std::vector<std::pair<const char*, std::function<void(CQvxCurve&)>>> shapes = {
        {"spline", [&](CQvxCurve& e) { e.MakeSplineFromPoints(Points({at(0, 0), at(5, 5), at(10, 0), at(20, 8)})); }},
        {"closed spline",
         [&](CQvxCurve& e) { e.MakeClosedSpline(Points({at(0, 0), at(3, 0), at(3, 2), at(0, 2)})); }},
        {"ellipse",
         [&](CQvxCurve& e) {
           const auto [x, y] = at(3, 4);
           e.MakeEllipse(CPoint2D(x, y), 5 * c.scale, 2 * c.scale, 0.5);
         }},
    };
    for (auto& [shape, make] : shapes) {
      SCOPED_TRACE(::testing::Message() << shape << " " << c.name);
      CQvxCurve e;
      make(e);
      if (!e.GetCurve(1)) continue;  // nothing built at this size
      const auto start = std::chrono::steady_clock::now();
      // The timed span holds the GetCurve(0) call that asks for flattening, not the building of
      // the entity.
      const auto v = Vertices(e.GetCurve(0));
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      EXPECT_LE(v.size(), kMostPoints);
      EXPECT_LT(seconds, 2.0);
    }
  }
}
