/*
 * Tests vertex arrays, runs of points in which a vertex also holds the bulge of the segment that
 * leaves it: 0 for a line, 1 for a half circle, the sign giving the turn. The fixture builds one
 * small path of three segments, and the tests take it through storage growth, evaluation,
 * measuring, searching, transforming and conversion to a spline. A parameter t has the segment
 * index as its whole part and the place on that segment as its fraction. Functions that take an
 * offset treat the array as one chunk of a longer polyline and subtract the offset from t first.
 */
#include "geometry/kernel/geo_vertex_array.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/kernel/geo_bulge.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_list.h"
#include "geometry/kernel/geo_vector.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "kernel_test_support.h"

namespace {

// Rebuilds the path for each test, so a test may change array_ freely.
class VertexArray : public GeoToleranceTest {
 protected:
  // (0,0) -0.5-> (2,0) -0-> (2,2) -1-> (0,2): an arc, a line and a half circle.
  void SetUp() override {
    GeoToleranceTest::SetUp();
    // Room for two vertices only, so the third append has to move the storage.
    array_ = NewVertexArray(2);
    AppendVertex(array_.get(), {0, 0}, 0);
    // The bulge passed belongs to the segment that ends at the new vertex, but it is stored in the
    // vertex before: this 0.5 lands in verts[0].
    AppendVertex(array_.get(), {2, 0}, 0.5);
    AppendLineSegment(array_.get(), {2, 2});
    AppendVertex(array_.get(), {0, 2}, 1);
  }
  GeoVertexArrayPtr array_;
};

// Shorthand for a point without its derivative. A failed evaluation marks the test as failed but
// doesn't stop it.
GeoPoint Eval(const GeoVertexArray* a, double t) {
  GeoPoint p;
  EXPECT_TRUE(EvaluateVertexArray(a, t, &p, nullptr));
  return p;
}

TEST_F(VertexArray, SmallStorageGrowsByTenSpareSlots) {
  EXPECT_EQ(GetVertexCount(array_.get()), 4);
  EXPECT_EQ(GetVertexCapacity(array_.get()), 13);  // grew at 2 + 1 to 3 + 10
  EXPECT_EQ(array_->verts[0].bulge, 0.5);
  EXPECT_EQ(array_->verts[2].bulge, 1);

  GeoVertexArray full;
  ASSERT_TRUE(InitVertexArray(&full, 3, 3));
  EXPECT_EQ(full.count, 3);
  ASSERT_TRUE(AppendLineSegment(&full, {9, 9}));
  EXPECT_EQ(full.capacity, 14);  // count + 1 + 10
  EXPECT_EQ(full.verts[3].x, 9);
  // The argument is the number of slots to add, not the new capacity: 14 + 20 = 34.
  ASSERT_TRUE(GrowVertexArray(&full, 20));
  EXPECT_EQ(full.capacity, 34);
  FreeVertexStorage(&full);
  EXPECT_EQ(full.verts, nullptr);

  GeoVertexArray none;
  ASSERT_TRUE(InitVertexArray(&none, 0, 5));
  EXPECT_EQ(none.verts, nullptr);
  EXPECT_EQ(none.count, 0);  // never more than the storage holds
  ASSERT_TRUE(AppendLineSegment(&none, {1, 2}));  // an empty array takes its first vertex
  EXPECT_EQ(none.count, 1);
  FreeVertexStorage(&none);
}

// A full array is made inline, any other the general way: each gets the
// storage it asks for, no more vertices counted than it holds and the spare
// ones zeroed, record blocks and heap blocks alike (past 11 vertices).
TEST_F(VertexArray, StorageOfEveryCapacityAndCount) {
  // counted is the count the array must end up with: the requested one held between 0 and the
  // capacity, so 7 in 5 slots becomes 5 and -1 becomes 0. A negative capacity is taken as 0.
  struct Case {
    int capacity, count, counted;
  };
  for (const Case& k : {Case{1, 1, 1}, Case{11, 11, 11}, Case{12, 12, 12}, Case{40, 40, 40}, Case{5, 2, 2},
                        Case{5, 7, 5}, Case{5, -1, 0}, Case{0, 0, 0}, Case{-3, -3, 0}}) {
    GeoVertexArray a;
    ASSERT_TRUE(InitVertexArray(&a, k.capacity, k.count)) << k.capacity << " " << k.count;
    EXPECT_EQ(a.capacity, std::max(k.capacity, 0)) << k.capacity << " " << k.count;
    EXPECT_EQ(a.count, k.counted) << k.capacity << " " << k.count;
    EXPECT_EQ(a.verts == nullptr, k.capacity <= 0);
    // Gives the counted vertices known values, so that the append below, which must grow the array
    // when it is full, can be seen to have kept them.
    for (int i = 0; i < a.count; ++i) a.verts[i] = GeoVertex{1.0 * i, 2.0, 0};
    for (int i = a.count; i < a.capacity; ++i)
      EXPECT_TRUE(a.verts[i].x == 0 && a.verts[i].y == 0 && a.verts[i].bulge == 0) << k.capacity << " at " << i;
    ASSERT_TRUE(AppendLineSegment(&a, {7, 8}));
    EXPECT_EQ(a.count, k.counted + 1);
    EXPECT_EQ(a.verts[a.count - 1].x, 7);
    if (k.counted > 0) EXPECT_EQ(a.verts[k.counted - 1].x, k.counted - 1);
    FreeVertexStorage(&a);
  }
}

// Appending point by point: the storage never falls short, grows by half
// again at least (a few dozen moves for 100 000 points, not 10 000), and
// never reserves much more than that.
TEST_F(VertexArray, StorageGrowsGeometrically) {
  GeoVertexArray a;
  ASSERT_TRUE(InitVertexArray(&a, 1, 0));
  int grown = 0, last = a.capacity;
  for (int i = 0; i < 100000; ++i) {
    ASSERT_TRUE(AppendLineSegment(&a, {1.0 * i, 0.5 * i}));
    ASSERT_GE(a.capacity, a.count);
    if (a.capacity != last) {
      ++grown;
      // Together the two bounds can fix the new size. A full array of 34 must go to exactly 51:
      // half again is 34 + 17 = 51, and the upper limit is the larger of 35 + 10 = 45 and 51.
      ASSERT_GE(a.capacity, last + last / 2) << "at " << a.count;
      EXPECT_LE(a.capacity, std::max(a.count + 10, last + last / 2)) << "at " << a.count;
      last = a.capacity;
    }
  }
  EXPECT_LT(grown, 30);
  EXPECT_EQ(a.verts[99999].x, 99999);
  EXPECT_EQ(a.verts[12345].y, 0.5 * 12345);
  FreeVertexStorage(&a);
}

TEST_F(VertexArray, CopiesAndPoints) {
  GeoVertexArrayPtr copy = CopyVertexArrayNew(array_.get());
  ASSERT_TRUE(copy);
  // The copy keeps the spare slots too, in storage of its own, so the two arrays can be changed
  // and freed apart.
  EXPECT_EQ(copy->capacity, array_->capacity);
  EXPECT_EQ(copy->count, 4);
  EXPECT_NE(copy->verts, array_->verts);
  EXPECT_EQ(copy->verts[2].bulge, 1);

  GeoVertexArray small;
  ASSERT_TRUE(InitVertexArray(&small, 1, 0));
  ASSERT_TRUE(CopyVertexArrayInto(array_.get(), &small));  // grows when short
  EXPECT_EQ(small.count, 4);
  EXPECT_EQ(small.verts[3].x, 0);
  GeoPoint pts[] = {{5, 5}, {6, 7}};
  // Replaces the contents instead of appending: the count drops from 4 to 2 and the old bulges are
  // cleared.
  ASSERT_TRUE(VertexArrayFromPoints(pts, 2, &small));
  EXPECT_EQ(small.count, 2);
  EXPECT_EQ(small.verts[0].bulge, 0);
  SetFirstVertex(&small, {-1, -1});
  EXPECT_EQ(small.verts[0].x, -1);
  FreeVertexStorage(&small);
}

TEST_F(VertexArray, RemovingVertices) {
  GeoVertexArrayPtr two = NewVertexArray(2);
  AppendVertex(two.get(), {0, 0}, 0);
  AppendVertex(two.get(), {1, 0}, 0.4);
  // The removed vertex ended the segment whose bulge 0.4 was in verts[0]; with that segment gone
  // the bulge must go as well.
  EXPECT_TRUE(RemoveLastVertex(two.get()));
  EXPECT_EQ(two->count, 1);
  EXPECT_EQ(two->verts[0].bulge, 0);  // the last vertex carries no bulge
  // False here doesn't mean that nothing was removed: the count goes from 1 to 0, and the result
  // says that no vertex is left. On an empty array the count stays at 0.
  EXPECT_FALSE(RemoveLastVertex(two.get()));
  EXPECT_EQ(two->count, 0);
  EXPECT_FALSE(RemoveLastVertex(two.get()));
  EXPECT_EQ(two->count, 0);
}

TEST_F(VertexArray, ParameterSplit) {
  // A whole t above 0 belongs to the end of the segment before it, so 2 splits into segment 1 at u
  // = 1, not segment 2 at u = 0. Values off either end are held to it: 3.5 gives segment 2 at u =
  // 1, and -0.5 gives segment 0 at u = 0.
  struct Case {
    double t;
    int segment;
    double u;
  } cases[] = {
      {0, 0, 0},     {5e-13, 0, 5e-13}, {0.25, 0, 0.25}, {1, 0, 1},  {1.5, 1, 0.5},
      {2, 1, 1},     {2.75, 2, 0.75},   {3, 2, 1},       {3.5, 2, 1}, {-0.5, 0, 0},
  };
  for (const Case& c : cases) {
    int i = -1;
    double u = -1;
    ASSERT_TRUE(SplitVertexArrayParam(array_.get(), c.t, &i, &u)) << c.t;
    EXPECT_EQ(i, c.segment) << c.t;
    EXPECT_NEAR(u, c.u, 1e-15) << c.t;
  }
  GeoVertexArrayPtr one = NewVertexArray(1);
  AppendVertex(one.get(), {3, 4}, 0);
  int i;
  double u;
  // A single vertex has no segment, so there is nothing to split into.
  EXPECT_FALSE(SplitVertexArrayParam(one.get(), 0.5, &i, &u));
}

TEST_F(VertexArray, EvaluationAtVerticesAndInside) {
  // t = 1 is the end of segment 0: its derivative is that segment's end tangent.
  GeoPoint p, d, end;
  ASSERT_TRUE(EvaluateVertexArray(array_.get(), 1, &p, &d));
  // Segment 0 written out: start, bulge, then end.
  GeoArc first{0, 0, 0.5, 2, 0, 0};
  SegEndTangent(first, &end);
  EXPECT_NEAR(p.x, 2, 1e-15);
  EXPECT_NEAR(d.x, end.x, 1e-14);
  EXPECT_NEAR(d.y, end.y, 1e-14);
  GeoPoint top = Eval(array_.get(), 2.5);  // middle of the half circle (2,2) -> (0,2)
  EXPECT_NEAR(top.x, 1, 1e-15);
  EXPECT_NEAR(top.y, 3, 1e-15);
  EXPECT_NEAR(Eval(array_.get(), 1e-13).x, 0, 1e-12);
  // The half circle has radius 1 and turns left, hence curvature +1; a line has 0.
  EXPECT_NEAR(GetVertexArrayCurvature(array_.get(), 2.5), 1, 1e-15);
  EXPECT_EQ(GetVertexArrayCurvature(array_.get(), 1.5), 0);

  // Three rows of x and y: the point, the first derivative and the second.
  double rows[6];
  ASSERT_TRUE(GetVertexArrayDerivatives(array_.get(), 2.5, 2, rows));
  // (x'y'' - y'x'') / |r'|^3 doesn't depend on how fast the parameter runs, so it must agree with
  // the curvature found directly above.
  double curvature = (rows[2] * rows[5] - rows[3] * rows[4]) / std::pow(std::hypot(rows[2], rows[3]), 3);
  EXPECT_NEAR(curvature, 1, 1e-12);

  GeoVertexArrayPtr one = NewVertexArray(1);
  AppendVertex(one.get(), {3, 4}, 0);
  // One vertex acts as a curve that stands still: any t gives the point, with zero derivatives. An
  // empty array has no point to give and fails.
  ASSERT_TRUE(GetVertexArrayDerivatives(one.get(), 0.7, 2, rows));
  EXPECT_EQ(rows[0], 3);
  EXPECT_EQ(rows[1], 4);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(rows[i], 0);
  GeoVertexArrayPtr empty = NewVertexArray(0);
  EXPECT_FALSE(GetVertexArrayDerivatives(empty.get(), 0, 1, rows));
  GeoBox box;
  EXPECT_FALSE(VertexArrayBoundsFirst(empty.get(), 0, 0, 0, &box));
}

TEST_F(VertexArray, SegmentsWalkAcrossChunks) {
  GeoArc seg;
  int k = 2;
  ASSERT_TRUE(GetVertexArraySegment(array_.get(), &k, &seg));
  EXPECT_EQ(seg.bulge, 1);
  EXPECT_EQ(seg.x1, 0);
  // The array has three segments, 0 to 2, so index 4 passes over all of them and 4 - 3 = 1 is left
  // for the chunk that follows.
  k = 4;
  EXPECT_FALSE(GetVertexArraySegment(array_.get(), &k, &seg));
  EXPECT_EQ(k, 1);  // index into the next chunk
  ASSERT_TRUE(GetLastSegment(array_.get(), &seg));
  EXPECT_EQ(seg.x0, 2);
  GeoVertexArrayPtr one = NewVertexArray(1);
  AppendVertex(one.get(), {3, 4}, 0);
  EXPECT_FALSE(GetLastSegment(one.get(), &seg));
}

TEST_F(VertexArray, LengthsAddUp) {
  GeoArc s0{0, 0, 0.5, 2, 0, 0}, s2{2, 2, 1, 0, 2, 0};
  double whole = SegLength(s0) + 2 + SegLength(s2);
  EXPECT_NEAR(GetVertexArrayLength(array_.get(), 0, 3, 0), whole, 1e-14);
  // Half of a line of length 2.
  EXPECT_NEAR(GetVertexArrayLength(array_.get(), 1.25, 1.75, 0), 1, 1e-15);
  EXPECT_NEAR(GetVertexArrayLength(array_.get(), 12.25, 12.75, 11), 1, 1e-15);  // chunk offset
  EXPECT_NEAR(GetVertexArrayLength(array_.get(), 2, 3, 0), std::numbers::pi, 1e-14);
  TestRandom random(4);
  for (int i = 0; i < 50; ++i) {
    double a = random.Uniform(0, 3), b = random.Uniform(0, 3), c = random.Uniform(0, 3);
    // The sum less the smallest and the largest leaves the middle one, which puts three random
    // parameters in order. The length must then add up wherever the range is cut, inside an arc or
    // across a joint.
    double lo = std::fmin(a, std::fmin(b, c)), hi = std::fmax(a, std::fmax(b, c)), mid = a + b + c - lo - hi;
    EXPECT_NEAR(GetVertexArrayLength(array_.get(), lo, mid, 0) + GetVertexArrayLength(array_.get(), mid, hi, 0),
                GetVertexArrayLength(array_.get(), lo, hi, 0), 1e-13);
  }
}

TEST_F(VertexArray, ContainmentAndNearestPoint) {
  double t, best;
  // On the half circle at its middle, seen from a chunk starting at index 10.
  ASSERT_TRUE(VertexArrayContainsPoint(array_.get(), 10, 13, 10, {1, 3}, 1e-9, &t, nullptr));
  EXPECT_NEAR(t, 12.5, 1e-12);
  // The same point, but the range now stops at 12, where the half circle begins, so it must not be
  // found.
  EXPECT_FALSE(VertexArrayContainsPoint(array_.get(), 10, 12, 10, {1, 3}, 1e-9, &t, nullptr));
  // (2, 0) is the joint of segments 0 and 1: the first hit wins.
  ASSERT_TRUE(VertexArrayContainsPoint(array_.get(), 0, 3, 0, {2, 0}, 1e-9, &t, nullptr));
  EXPECT_NEAR(t, 1, 1e-12);
  // With a best distance the nearest projection wins even outside the tolerance.
  EXPECT_FALSE(VertexArrayContainsPoint(array_.get(), 0, 3, 0, {2.1, 1}, 1e-9, &t, &best));
  EXPECT_NEAR(best, 0.1, 1e-12);
  EXPECT_NEAR(t, 1.5, 1e-12);
  EXPECT_TRUE(VertexArrayContainsPoint(array_.get(), 0, 3, 0, {2.1, 1}, 0.2, &t, &best));

  GeoPoint nearest;
  // The foot is (2, 1.2), which is 0.6 of the way from (2, 0) to (2, 2) on segment 1, so t = 1.6.
  ASSERT_TRUE(NearestPointOnVertexArray(array_.get(), 0, 3, 0, {1.9, 1.2}, &t, &nearest));
  EXPECT_NEAR(t, 1.6, 1e-12);
  EXPECT_NEAR(nearest.x, 2, 1e-15);
  // The first arc (distance 0.7) beats the line (distance 1); the half circle
  // has no radial projection from below its chord.
  ASSERT_TRUE(NearestPointOnVertexArray(array_.get(), 0, 3, 0, {1, 0.2}, &t, &nearest));
  EXPECT_NEAR(t, 0.5, 1e-12);
  EXPECT_NEAR(nearest.y, -0.5, 1e-12);
  ASSERT_TRUE(NearestPointOnVertexArray(array_.get(), 0, 3, 0, {1, 3.2}, &t, &nearest));
  EXPECT_NEAR(t, 2.5, 1e-12);
  EXPECT_NEAR(nearest.y, 3, 1e-12);
  // Only the first half of the lower arc is in range, and the ray from its centre to (5, 5) points
  // up, away from it. With no foot there is no answer, and the function doesn't fall back on an
  // end point.
  EXPECT_FALSE(NearestPointOnVertexArray(array_.get(), 0, 0.5, 0, {5, 5}, &t, &nearest));
}

// Segments passed over by their distance must never hold the nearest foot:
// the answer is the one of projecting onto every segment, to the bit, for
// points on the curve, near it and far off, with short, long and major arc
// segments.
TEST_F(VertexArray, NearestPointIsTheNearestOfEverySegmentsFoot) {
  // A closed path that mixes sizes: a line of length 40, an arc about 0.002 across, a major arc
  // (bulge 2.5, more than a half circle) and two long lines.
  GeoVertexArrayPtr mixed = NewVertexArray(2);
  AppendVertex(mixed.get(), {0, 0}, 0.3);
  AppendVertex(mixed.get(), {40, 0}, 0);
  AppendVertex(mixed.get(), {40.001, 0.002}, -0.7);
  AppendVertex(mixed.get(), {42, 30}, 2.5);
  AppendVertex(mixed.get(), {10, 30}, 0);
  AppendVertex(mixed.get(), {0, 0}, 0);
  TestRandom random(31);
  for (const GeoVertexArray* a : {array_.get(), mixed.get()}) {
    const double last = a->count - 1;
    for (int k = 0; k < 3000; ++k) {
      // On the curve, a hair off it, anywhere.
      GeoPoint q{random.Uniform(-20, 60), random.Uniform(-20, 50)};
      // k % 3 picks the kind of point: 0 on the curve, 1 moved off it by up to 1e-3 in x, 2 left
      // anywhere in the plane.
      if (k % 3 != 2) q = Eval(a, random.Uniform(0, last));
      if (k % 3 == 1) q.x += random.Uniform(-1e-3, 1e-3);
      bool expectFound = false;
      double bestDistance = 0, bestT = 0;
      GeoPoint bestFoot{};
      for (int i = 0; i + 1 < a->count; ++i) {
        double u;
        GeoPoint foot;
        GeoArc seg{a->verts[i].x, a->verts[i].y, a->verts[i].bulge, a->verts[i + 1].x, a->verts[i + 1].y, 0};
        // A point can have no foot on a segment, for example past the end of a line; such a
        // segment takes no part.
        if (!SegParamOfPoint(seg, q, &u, &foot)) continue;
        const double d = PointDistance(q, foot);
        // The strict comparison keeps the earlier segment on a tie. At a joint two segments can
        // share the nearest foot, and the function must settle it the same way, since t is
        // compared exactly below.
        if (!expectFound || d < bestDistance) expectFound = true, bestDistance = d, bestT = i + u, bestFoot = foot;
      }
      double t = -1;
      GeoPoint foot{};
      ASSERT_EQ(NearestPointOnVertexArray(a, 0, last, 0, q, &t, &foot), expectFound) << q.x << " " << q.y;
      if (!expectFound) continue;
      EXPECT_EQ(t, bestT) << q.x << " " << q.y;
      EXPECT_EQ(foot.x, bestFoot.x);
      EXPECT_EQ(foot.y, bestFoot.y);
    }
  }
}

TEST_F(VertexArray, BoundsHoldTheRange) {
  TestRandom random(8);
  for (int i = 0; i < 40; ++i) {
    // One parameter is drawn from each half of the range, so t0 never exceeds t1.
    double t0 = random.Uniform(0, 1.5), t1 = random.Uniform(1.5, 3);
    GeoBox box;
    ASSERT_TRUE(VertexArrayBoundsFirst(array_.get(), t0, t1, 0, &box));
    // Sampling shows only that the box is large enough; the exact limits of the whole path further
    // down show that it isn't too large.
    for (int k = 0; k <= 300; ++k) {
      GeoPoint p = Eval(array_.get(), t0 + (t1 - t0) * k / 300);
      EXPECT_GE(p.x, box.xmin - 1e-12);
      EXPECT_LE(p.x, box.xmax + 1e-12);
      EXPECT_GE(p.y, box.ymin - 1e-12);
      EXPECT_LE(p.y, box.ymax + 1e-12);
    }
  }
  GeoBox box;
  ASSERT_TRUE(VertexArrayBoundsFirst(array_.get(), 0, 3, 0, &box));
  EXPECT_NEAR(box.ymax, 3, 1e-15);       // top of the half circle
  EXPECT_NEAR(box.ymin, -0.5, 1e-15);    // bottom of the first arc: centre (1, 0.75), radius 1.25
  EXPECT_NEAR(box.xmin, 0, 1e-15);
  EXPECT_NEAR(box.xmax, 2, 1e-15);
  GeoBox more{10, 10, 11, 11};
  // Extends the box it is given instead of starting afresh: the line at x = 2 pulls xmin down from
  // 10 to 2, while xmax stays at 11.
  ASSERT_TRUE(VertexArrayBoundsMore(array_.get(), 1, 2, 0, &more));
  EXPECT_EQ(more.xmin, 2);
  EXPECT_EQ(more.xmax, 11);
}

TEST_F(VertexArray, AppendsThatBuildArcs) {
  GeoVertexArrayPtr a = NewVertexArray(1);
  AppendVertex(a.get(), {0, 0}, 0);
  // With one vertex there is no incoming direction to be tangent to.
  EXPECT_FALSE(AppendTangentArc(a.get(), {1, 1}));  // needs a segment
  AppendLineSegment(a.get(), {1, 0});
  // Leaving (1, 0) along +x and ending at (2, 1) is a quarter circle about (1, 1). The bulge is
  // the tangent of a quarter of the sweep, so tan(pi / 8).
  ASSERT_TRUE(AppendTangentArc(a.get(), {2, 1}));
  GeoArc last;
  GetLastSegment(a.get(), &last);
  GeoPoint tangent;
  SegStartTangent(last, &tangent);
  EXPECT_NEAR(tangent.y, 0, 1e-14);  // continues along +x
  EXPECT_GT(tangent.x, 0);
  EXPECT_NEAR(last.bulge, std::tan(std::numbers::pi / 8), 1e-15);

  ASSERT_TRUE(AppendArcThroughPoint(a.get(), {3, 2}, {2, 3}));
  GetLastSegment(a.get(), &last);
  double t;
  EXPECT_TRUE(SegContainsPoint(last, {3, 2}, 1e-9, &t, nullptr));

  // About a centre, turning the way that continues the incoming direction.
  GeoVertexArrayPtr b = NewVertexArray(1);
  AppendVertex(b.get(), {-1, 0}, 0);
  AppendLineSegment(b.get(), {0, 0});
  // The path arrives at (0, 0) heading along +x. With the centre above, going on that way turns
  // left by a quarter; with the centre below it turns right, so the sweep is negative. A copy is
  // made each time so that b keeps its two vertices.
  for (double cy : {1.0, -1.0}) {
    GeoVertexArrayPtr c = CopyVertexArrayNew(b.get());
    ASSERT_TRUE(AppendArcAboutCentre(c.get(), {0, cy}, {1, cy}));
    GetLastSegment(c.get(), &last);
    SegStartTangent(last, &tangent);
    EXPECT_GT(tangent.x, 0) << cy;
    EXPECT_NEAR(BulgeToSweep(last.bulge), cy > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2, 1e-14);
  }
  int before = b->count;
  // A null arc is accepted and adds nothing.
  EXPECT_TRUE(AppendArcSegment(b.get(), nullptr));
  EXPECT_EQ(b->count, before);
  GeoArc arc{0, 0, 0.25, 3, 3, 0};
  // Only the end point is added. The arc's start is taken to be the last vertex already there,
  // which receives the bulge.
  ASSERT_TRUE(AppendArcSegment(b.get(), &arc));
  EXPECT_EQ(b->verts[1].bulge, 0.25);
  EXPECT_EQ(b->verts[2].x, 3);
}

TEST_F(VertexArray, TransformsMoveVerticesAndBulges) {
  GeoVertexArrayPtr a = NewVertexArray(3);
  AppendVertex(a.get(), {0, 0}, 0);
  AppendVertex(a.get(), {1, 0}, 0.3);
  AppendVertex(a.get(), {1, 1}, -0.7);
  // A reflection reverses the turn of an arc, so bulges change sign along with the points. Source
  // and target are the same array here.
  ASSERT_TRUE(MirrorVertexArray(a.get(), {0, 0}, {1, 0}, a.get()));  // in place, mirror in the y axis
  EXPECT_EQ(a->verts[0].bulge, -0.3);
  EXPECT_EQ(a->verts[1].bulge, 0.7);
  EXPECT_EQ(a->verts[2].x, -1);

  GeoVertexArray target;
  InitVertexArray(&target, 0, 0);
  // A map with a negative determinant turns the bulge back from -0.3 to 0.3; the enlargement below
  // has a positive one and leaves it at -0.3.
  ASSERT_TRUE(TransformVertexArray(a.get(), {1, 0, 0, 0, -1, 0}, &target));
  EXPECT_EQ(target.verts[0].bulge, 0.3);
  EXPECT_EQ(target.verts[2].y, -1);
  ASSERT_TRUE(TransformVertexArray(a.get(), {2, 0, 1, 0, 2, 0}, &target));
  EXPECT_EQ(target.verts[0].bulge, -0.3);
  EXPECT_EQ(target.verts[1].x, -1);
  // Takes cosine 0 and sine 1, a left quarter turn: (-1, 0) goes to (0, -1).
  ASSERT_TRUE(RotateVertexArray(a.get(), {0, 0}, 0, 1, &target));
  EXPECT_NEAR(target.verts[1].y, -1, 1e-15);
  EXPECT_EQ(target.verts[1].bulge, 0.7);
  ASSERT_TRUE(TranslateVertexArray(a.get(), {1, 2}, &target));
  EXPECT_EQ(target.verts[2].y, 3);
  // Scaling by 3 about (1, 1) sends 0 to 1 + 3 * (0 - 1) = -2.
  ASSERT_TRUE(ScaleVertexArray(a.get(), 3, {1, 1}, &target));
  EXPECT_EQ(target.verts[0].x, -2);
  EXPECT_EQ(target.verts[0].y, -2);
  FreeVertexStorage(&target);
}

// Polyline spline poles: counts, knots, and a parameter equal to the polyline's.
TEST_F(VertexArray, SplinePolesFollowThePolylineParameter) {
  GeoArc half{0, 0, 1, 2, 0, 0}, shallow{0, 0, 0.5, 2, 0, 0};
  double poles[27];
  // One rational quadratic piece would need a middle weight of cos(90 degrees) = 0 for a half
  // circle, so it is cut into two pieces that share a pole: 3 + 3 - 1 = 5.
  EXPECT_EQ(SegmentToBezierPoints(half, poles), 5);
  EXPECT_EQ(SegmentToBezierPoints(shallow, poles), 3);

  GeoPolylinePtr poly = NewPolylineGeom(0, 0);
  ASSERT_TRUE(CopyVertexArrayInto(array_.get(), &poly->first));
  GeoVertexArrayPtr chunk = NewVertexArray(3);
  // The second chunk repeats the last vertex of the first, (0, 2), so the path goes on without a
  // gap.
  AppendVertex(chunk.get(), {0, 2}, 0);
  AppendVertex(chunk.get(), {-1, 0}, -1.5);
  AppendVertex(chunk.get(), {-1, -1}, 0.2);
  // release() gives the chunk up to the list; without it the smart pointer would free it as well.
  ListAppend(poly->more, chunk.release());

  int n = PolylineSplinePoleCount(poly.get());
  // Segments: 0.5 (3 poles), 0 (3), 1 (5), -1.5 (5), 0.2 (3), sharing joints.
  EXPECT_EQ(n, 1 + 2 + 2 + 4 + 4 + 2);
  // A pole takes three doubles (x, y, weight), and a quadratic spline has three more knots than
  // poles: 15 poles, 18 knots.
  std::vector<double> splinePoles(3 * n), knots(n + 3);
  ASSERT_EQ(VertexArrayToSplinePoints(poly.get(), splinePoles.data(), knots.data()), n);
  // Joints are double knots and the ends triple. The two cut arcs add a double knot at their
  // middles, 2.5 and 3.5, so that a segment still spans one unit of the parameter.
  const std::vector<double> expectedKnots = {0, 0, 0, 1, 1, 2, 2, 2.5, 2.5, 3, 3, 3.5, 3.5, 4, 4, 5, 5, 5};
  EXPECT_EQ(knots, expectedKnots);

  GeoSplinePtr spline = NewSplineGeom(n, 3);
  std::copy(splinePoles.begin(), splinePoles.end(), spline->poles);
  SetSplineKnots(knots.data(), spline.get());
  // Compares points at equal parameters, which is stricter than comparing shapes: the spline must
  // also run along each arc at the polyline's pace. Past t = 3 the second chunk is evaluated at t
  // - 3.
  for (int i = 0; i <= 100; ++i) {
    double t = 5.0 * i / 100;
    GeoPoint expected;
    if (t <= 3) {
      expected = Eval(array_.get(), t);
    } else {
      GeoVertexArray* c = static_cast<GeoVertexArray*>(ListFirstData(poly->more));
      expected = Eval(c, t - 3);
    }
    GeoPoint got = SplinePointAt(*spline, t);
    EXPECT_NEAR(got.x, expected.x, 1e-13) << t;
    EXPECT_NEAR(got.y, expected.y, 1e-13) << t;
  }
}

}  // namespace
