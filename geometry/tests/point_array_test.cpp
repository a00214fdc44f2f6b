/*
 * Checks an array of 2D points: copying and editing, queries, sorting and thinning, edits by
 * class-word mask, the cached spline curve, and the binary and settings-file forms. Small literal
 * inputs have results that can be worked out by hand, while the long editing sequence runs in step
 * with a std::vector that acts as the model. The spline solver is also run without the array, so
 * that its tangents can be tested against the continuity conditions directly. The tests share no
 * state, and those that need a settings file create it in their own temporary directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "geometry/point_array.h"
#include "geometry/spline_system.h"
#include "platform/byte_stream.h"
#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"

namespace {

CPointArray MakeArray(const std::vector<std::pair<double, double>>& xy) {
  CPointArray a;
  for (auto [x, y] : xy) a.AddPoint(x, y);
  return a;
}

// Encodes through the same ByteWriter that the array writes to, so a comparison with this result
// proves the order of the values but not their byte order. The binary test therefore also spells
// out the bytes of 1.0.
std::vector<uint8_t> Doubles(std::initializer_list<double> values) {
  platform::ByteWriter w;
  for (double v : values) w.WriteF64(v);
  return w.TakeBuffer();
}

TEST(PointArray, AddCopiesWholeRecordsAndNewPointsHaveDefaults) {
  CPointArray a;
  a.AddPoint(1, 2, false);
  EXPECT_FALSE(a[0].pen);
  EXPECT_EQ(a[0].reference, -1);
  a.AddTaggedPoint(3, 4, 7);
  EXPECT_TRUE(a[1].pen);
  EXPECT_EQ(a[1].tag, 7);

  CPoint2D p(5, 6);
  p.classWord = 9;
  p.tag2 = 3;
  p.reference = 11;
  // InsertAt takes the whole record, unlike AddPoint, so classWord, tag2 and reference travel with
  // the coordinates. The two earlier points move up to indices 1 and 2.
  a.InsertAt(0, p);
  p.x = 100;  // the array holds its own copy
  EXPECT_EQ(a[0].x, 5);
  EXPECT_EQ(a[0].classWord, 9);
  EXPECT_EQ(a[0].reference, 11);

  CPointArray b(a);
  EXPECT_EQ(b.GetSize(), 3);
  EXPECT_NE(b.GetAt(0), a.GetAt(0));
  // The returned 3 fits both the number of points appended and the index where they start, because
  // b held 3 points before the call.
  EXPECT_EQ(b.Copy(a, true), 3);
  EXPECT_EQ(b.GetSize(), 6);
  // The source grows while it is being read, so the count of 6 has to be fixed before the first
  // point is appended. A loop that asked for the size again each time would chase its own end.
  b.Copy(b, true);  // appending itself
  EXPECT_EQ(b.GetSize(), 12);
  b.RemoveAt(0);
  EXPECT_EQ(b[0].x, 1);
}

TEST(PointArray, SetResetsTheTagsButKeepsClassWordAndUserData) {
  int user = 0;
  CPoint2D p(5, 6);
  p.tag = 4;
  p.classWord = 9;
  p.tag2 = 3;
  p.reference = 11;
  p.userData = &user;
  // Set is not a full reset. Code that reuses a point gets tag and tag2 back at 0 and reference at
  // -1, but has to clear classWord and userData itself if they no longer apply.
  p.Set(1, 2, false);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 2);
  EXPECT_FALSE(p.pen);
  EXPECT_EQ(p.tag, 0);
  EXPECT_EQ(p.classWord, 9);
  EXPECT_EQ(p.tag2, 0);
  EXPECT_EQ(p.reference, -1);
  EXPECT_EQ(p.userData, &user);
}

TEST(PointArray, PointerStaysValidWhileTheArrayGrows) {
  CPointArray a;
  a.AddPoint(1, 1);
  // Callers may hold on to a point's address while adding more. Storage that moves its elements
  // when it grows, as std::vector does, would fail this after a few of the 1000 additions.
  CPoint2D* first = a.GetAt(0);
  for (int i = 0; i < 1000; ++i) a.AddPoint(i, i);
  EXPECT_EQ(first, a.GetAt(0));
}

// Edits across the storage's block boundaries, checked against a plain vector:
// a copied start (its own block size), growth at the end, inserts and removals
// at the front, at boundaries and at the end, appends of itself and others.
TEST(PointArray, EditsAcrossBlocksKeepOrderAndValues) {
  CPointArray seed;
  for (int i = 0; i < 11; ++i) seed.AddPoint(i, -i);
  CPointArray a(seed);
  std::vector<double> model;
  for (int i = 0; i < 11; ++i) model.push_back(i);
  // Compares size, order and bounds with the model after a stage. An ASSERT inside the lambda
  // returns from the lambda only, so the test goes on to the next stage after a mismatch; the step
  // name in the message tells which stage failed first.
  const auto same = [&](const char* step) {
    ASSERT_EQ(a.GetSize(), static_cast<int>(model.size())) << step;
    for (int i = 0; i < a.GetSize(); ++i) ASSERT_EQ(a[i].x, model[static_cast<size_t>(i)]) << step << " at " << i;
    // The bounds walk every point with the iterator.
    const CRectD b = a.GetBounds();
    // min_element and max_element are dereferenced unchecked, which needs a model that is not
    // empty. No stage here removes more than six points.
    EXPECT_EQ(b.left, *std::min_element(model.begin(), model.end())) << step;
    EXPECT_EQ(b.right, *std::max_element(model.begin(), model.end())) << step;
  };
  for (int i = 11; i < 200; ++i) {
    a.AddPoint(i, -i);
    model.push_back(i);
  }
  same("grown");
  // GetSize is evaluated once, when the table is built, and gives 200. Each insertion shifts what
  // follows, so by the last one the array holds 212 points and index 200 lies 12 places before the
  // end.
  const int at[] = {0, 1, 15, 16, 17, 47, 48, 49, 111, 112, 113, 150, a.GetSize()};
  for (int k = 0; k < static_cast<int>(std::size(at)); ++k) {
    a.InsertPoint(at[k], 1000 + k, 0);
    model.insert(model.begin() + at[k], 1000 + k);
  }
  same("inserted");
  // The argument refers to an element inside the storage that is being shifted. Its value has to
  // be taken before the shift, or another point could be inserted in its place. std::vector gives
  // the same guarantee for the model.
  a.InsertAt(5, *a.GetAt(a.GetSize() - 1));  // a point of its own
  model.insert(model.begin() + 5, model.back());
  same("inserted own point");
  for (int i : {0, 16, 48, 112, -1, 7}) {
    // -1 is resolved here and not in the list because the size shrinks with each removal: 214
    // points before the loop, 210 when this entry is reached, so index 209 is removed.
    if (i < 0) i = a.GetSize() - 1;  // the last
    a.RemoveAt(i);
    model.erase(model.begin() + i);
  }
  same("removed");
  a.Copy(a, true);
  // The copy is needed because std::vector::insert does not accept a range taken from the vector
  // itself. The array under test has to manage just that, going from 208 to 416 points.
  const std::vector<double> twice = model;
  model.insert(model.end(), twice.begin(), twice.end());
  same("appended itself");
  a.Copy(seed, true);
  // The seed was copied before any edit and still holds x from 0 to 10, so changes to the copy
  // must not have reached it.
  for (int i = 0; i < 11; ++i) model.push_back(i);
  same("appended another");
  CPointArray small;
  small.AddPoint(1, 1);
  small.InsertPoint(0, 2, 2);
  small.RemoveAt(1);
  ASSERT_EQ(small.GetSize(), 1);
  EXPECT_EQ(small[0].x, 2);
}

TEST(PointArray, QueriesOnEmptyArray) {
  CPointArray a;
  CPoint2D out(9, 9);
  // With no points the search returns false and leaves the output as the caller set it. The
  // pointer queries answer null and the numeric ones 0, so a 0 alone does not tell an empty array
  // from a real result.
  EXPECT_FALSE(a.FindNearest(CPoint2D(0, 0), out));
  EXPECT_EQ(out.x, 9);
  EXPECT_EQ(a.GetLast(), nullptr);
  EXPECT_EQ(a.GetLowestPoint(), nullptr);
  EXPECT_EQ(a.GetLeftmostPoint(), nullptr);
  EXPECT_EQ(a.XAtHighestY(), 0);
  EXPECT_EQ(a.SignedArea(), 0);
  EXPECT_EQ(a.Length(), 0);
  EXPECT_TRUE(a.GetBounds().IsNull());
  EXPECT_EQ(a.InterpolateYAtX(3), 0);
}

// Arrays that hold no points yet, or no longer, copy and refill like any other.
TEST(PointArray, CopiesBetweenEmptyAndFilledArrays) {
  struct Case {
    int destPoints, sourcePoints;
    bool append;
    int expected;
  };
  // Without append the destination ends up with the source's size, even when that is 0: {2, 0,
  // false} empties it. With append the sizes add up, as in 2 + 3 = 5.
  const Case cases[] = {{0, 0, false, 0}, {0, 0, true, 0}, {2, 0, false, 0}, {2, 0, true, 2},
                        {0, 3, false, 3}, {2, 3, true, 5}, {2, 3, false, 3}};
  for (const Case& c : cases) {
    CPointArray dest, source;
    for (int i = 0; i < c.destPoints; ++i) dest.AddPoint(i, 0);
    // Source x values start at 10 and destination ones at 0, so a last x of 12 after copying three
    // points can only have come from the source.
    for (int i = 0; i < c.sourcePoints; ++i) source.AddPoint(10 + i, 1);
    dest.Copy(source, c.append);
    ASSERT_EQ(dest.GetSize(), c.expected) << c.destPoints << " " << c.sourcePoints << " " << c.append;
    if (c.sourcePoints > 0) {
      EXPECT_EQ(dest.GetLast()->x, 10 + c.sourcePoints - 1);
    }
  }
  CPointArray self;
  self.Copy(self, true);
  EXPECT_TRUE(self.IsEmpty());
  const CPointArray copied(self);
  EXPECT_EQ(copied.GetSize(), 0);
  // Emptied, then filled again.
  CPointArray a;
  a.AddPoint(1, 2);
  a.RemoveAll();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetLast(), nullptr);
  // RemoveAll must leave the array ready for use: the next point goes to index 0, with nothing
  // left of the earlier one.
  a.AddPoint(3, 4);
  EXPECT_EQ(a.GetSize(), 1);
  EXPECT_EQ(a[0].y, 4);
}

TEST(PointArray, ExtremesNearestAndTies) {
  CPointArray a = MakeArray({{0, 5}, {2, 1}, {4, 1}, {-1, 5}, {6, 3}});
  // FindNearest hands back a copy, not a pointer, so tags are what tell the two candidates apart.
  a[0].tag = 10;
  a[3].tag = 13;
  EXPECT_EQ(a.GetLowestPoint(), a.GetAt(1));  // the earlier of the two at y = 1
  // Points 0 and 3 share y = 5, and the earlier one wins here too. Replacing the best point on
  // equality would change which one is returned.
  EXPECT_EQ(a.GetHighestPoint(), a.GetAt(0));
  EXPECT_EQ(a.GetLeftmostPoint(), a.GetAt(3));
  EXPECT_EQ(a.GetRightmostPoint(), a.GetAt(4));
  EXPECT_EQ(a.XAtHighestY(), 0);
  EXPECT_EQ(a.XAtLowestY(), 2);

  CPoint2D out;
  ASSERT_TRUE(a.FindNearest(CPoint2D(-0.5, 5), out));  // equidistant from points 0 and 3
  EXPECT_EQ(out.tag, 10);

  // Sentinel heights are left out.
  const CPointArray high = MakeArray({{1, 99999}, {2, 1e6}});
  // Neither 99999 nor 1e6 can become the lowest, so there is no candidate and the result is null.
  // The highest search has no such limit at the top and picks 1e6. The negative heights below
  // mirror this.
  EXPECT_EQ(high.GetLowestPoint(), nullptr);
  EXPECT_EQ(high.GetHighestPoint(), high.GetAt(1));
  const CPointArray low = MakeArray({{1, -99999}, {2, -1e6}});
  EXPECT_EQ(low.GetHighestPoint(), nullptr);
  // The x lookups have tighter limits than the pointer queries: -9999 is already ignored, while
  // -9998 counts. When nothing qualifies they return 0, which is also a possible x.
  EXPECT_EQ(MakeArray({{7, -9999}}).XAtHighestY(), 0);
  EXPECT_EQ(MakeArray({{7, -9998}}).XAtHighestY(), 7);
  EXPECT_EQ(MakeArray({{7, 9999}}).XAtLowestY(), 0);
}

TEST(PointArray, SignedAreaLengthAndBounds) {
  const CPointArray cw = MakeArray({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  const CPointArray ccw = MakeArray({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // The sign gives the direction with y pointing up: clockwise is positive. Summing (x2 - x1) *
  // (y1 + y2) / 2 over the edges shows why: only the top edge contributes, +1 when it runs to the
  // right and -1 when it runs to the left.
  EXPECT_DOUBLE_EQ(cw.SignedArea(), 1.0);
  EXPECT_DOUBLE_EQ(ccw.SignedArea(), -1.0);
  EXPECT_DOUBLE_EQ(cw.Length(), 3.0);  // open polyline
  const CRectD b = MakeArray({{3, -1}, {-2, 4}, {1, 1}}).GetBounds();
  EXPECT_EQ(b.left, -2);
  EXPECT_EQ(b.right, 3);
  EXPECT_EQ(b.top, 4);
  EXPECT_EQ(b.bottom, -1);
}

TEST(PointArray, InterpolateYAtX) {
  const CPointArray a = MakeArray({{0, 10}, {1, 20}, {3, 40}});
  struct Case {
    double x, y;
  } cases[] = {
      {-5, 10},      // before the first point
      {0.0005, 10},  // within 0.001 of a point
      {0.5, 15},     // linear between neighbours
      {2, 30},
      {1.0003, 20},  // close to point 1: its own y
      {7, 40},       // beyond the last
  };
  // Outside the range the end values are held, with no extrapolation. Inside, x = 2 lies halfway
  // from (1, 20) to (3, 40) and gives 30. Plain interpolation at 1.0003 would give 20.003, far
  // outside the 1e-9 tolerance, so the snap to a close point is really tested.
  for (const auto& c : cases) EXPECT_NEAR(a.InterpolateYAtX(c.x), c.y, 1e-9) << c.x;
}

TEST(PointArray, SortsReorderPointers) {
  CPointArray a = MakeArray({{5, 1}, {3, 4}, {9, 0}, {1, 7}, {3, 2}, {8, 8}, {0, 5}});
  a.SortByX(true);
  // Two points share x = 3, so the comparison allows equality and the order of equal keys is left
  // open.
  for (int i = 1; i < a.GetSize(); ++i) EXPECT_LE(a[i - 1].x, a[i].x);
  a.SortByY(false);
  for (int i = 1; i < a.GetSize(); ++i) EXPECT_GE(a[i - 1].y, a[i].y);
  const CPoint2D from(4, 4);
  a.SortByDistance(from, true);
  auto d = [&](int i) { return std::hypot(a[i].x - from.x, a[i].y - from.y); };
  for (int i = 1; i < a.GetSize(); ++i) EXPECT_LE(d(i - 1), d(i));
}

TEST(PointArray, RemoveCloserThanMeasuresFromTheLastKeptPoint) {
  CPointArray a = MakeArray({{0, 0}, {0.4, 0}, {0.8, 0}, {1.2, 0}, {5, 0}});
  // From x = 0 the points at 0.4 and 0.8 are too close and go, while 1.2 is far enough and becomes
  // the new reference. Measuring from the direct neighbour would drop 1.2 as well, since it is
  // only 0.4 from 0.8.
  a.RemoveCloserThan(1.0);
  ASSERT_EQ(a.GetSize(), 3);
  EXPECT_EQ(a[1].x, 1.2);
  EXPECT_EQ(a[2].x, 5);
}

TEST(PointArray, ThinKeepsBothEnds) {
  CPointArray a;
  for (int i = 0; i < 1000; ++i) a.AddPoint(i, std::sin(i * 0.01));
  a.Thin(100);
  // The target is approximate: thinning may miss it by up to 10 points here, but the first and
  // last points have to survive exactly.
  EXPECT_NEAR(a.GetSize(), 100, 10);
  EXPECT_EQ(a[0].x, 0);
  EXPECT_EQ(a.GetLast()->x, 999);

  // Targets that would divide by zero or eat the ends.
  for (int n : {0, -3, 1, 2}) {
    CPointArray b = MakeArray({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}});
    b.Thin(n);
    ASSERT_GE(b.GetSize(), 2) << n;
    EXPECT_EQ(b[0].x, 0) << n;
    EXPECT_EQ(b.GetLast()->x, 7) << n;
  }
}

TEST(PointArray, MaskedOperations) {
  CPointArray a = MakeArray({{1, 1}, {5, -2}, {3, 8}, {-4, 2}});
  // The words act as bit sets: a point matches a mask when they share at least one bit. Word 3
  // therefore matches both mask 1 and mask 2, and word 4 matches neither.
  const int words[] = {1, 2, 3, 4};
  for (int i = 0; i < 4; ++i) a[i].classWord = words[i];

  int minX, maxX, minY, maxY;
  ASSERT_TRUE(a.GetExtremeIndices(1, minX, maxX, minY, maxY));  // points 0 and 2
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(maxX, 2);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxY, 2);
  // No point carries bit 8, yet the call still returns true. Callers have to test the indices for
  // -1 before using them to reach a point.
  ASSERT_TRUE(a.GetExtremeIndices(8, minX, maxX, minY, maxY));
  EXPECT_EQ(minX, -1);
  EXPECT_EQ(maxY, -1);

  const CRectD m = a.GetBoundsMasked(2);  // points 1 and 2
  EXPECT_EQ(m.left, 3);
  EXPECT_EQ(m.right, 5);
  EXPECT_EQ(m.bottom, -2);
  EXPECT_EQ(m.top, 8);
  const CRectD u = a.GetBoundsUnmasked(2);  // points 0 and 3
  EXPECT_EQ(u.left, -4);
  EXPECT_EQ(u.right, 1);
  EXPECT_TRUE(a.GetBoundsMasked(16).IsNull());

  EXPECT_DOUBLE_EQ(a.AverageXMasked(3, false), 3.0);  // x 1, 5, 3
  // Mask 6 matches points 1, 2 and 3, with x of 5, 3 and -4 and a plain mean of 4/3. With true the
  // result is 5 instead, the x of the first match and also the largest.
  EXPECT_DOUBLE_EQ(a.AverageXMasked(6, true), 5.0);
  EXPECT_EQ(a.AverageXMasked(16, false), 0);

  // The last argument chooses between adding and assigning: true turns -4 into -4 + 10 = 6, while
  // false sets y to 0 whatever it was. Points outside the mask stay as they are.
  a.SetXMasked(10, 4, true);
  a.SetYMasked(0, 1, false);
  EXPECT_EQ(a[3].x, 6);
  EXPECT_EQ(a[0].y, 0);
  EXPECT_EQ(a[2].y, 0);
  EXPECT_EQ(a[1].y, -2);
}

// ---- Spline cache ----

TEST(PointArraySpline, CacheOfTenPointsHas910PointsAndIsReused) {
  CPointArray a;
  for (int i = 0; i < 10; ++i) a.AddPoint(i, std::sin(i * 0.5));
  const double y = a.SplineYAtX(2.3, false);
  ASSERT_NE(a.SplineCache(), nullptr);
  // Each of the nine segments adds 101 points after the shared first one, giving 910. Joints are
  // stored once, not as the end of one segment and the start of the next.
  EXPECT_EQ(a.SplineCache()->GetSize(), 1 + 9 * 101);
  EXPECT_NEAR(y, std::sin(2.3 * 0.5), 2e-3);
  // The curve passes through the points.
  EXPECT_NEAR(a.SplineYAtX(4, false), std::sin(2.0), 1e-12);

  // Translate moves the points but keeps the cached curve, so a caller that moves points has to
  // pass true to get matching heights. Adding a point needs no such care, as it discards the
  // cache.
  a.Translate(0, 100);
  EXPECT_EQ(a.SplineYAtX(2.3, false), y);  // no rebuild: the old curve
  EXPECT_NEAR(a.SplineYAtX(2.3, true), y + 100, 1e-9);
  a.AddPoint(10, 0);  // changing the point set drops the cache
  EXPECT_EQ(a.SplineCache(), nullptr);
}

TEST(PointArraySpline, LargeArrayCacheIsAPlainCopy) {
  CPointArray a;
  for (int i = 0; i < 1000; ++i) a.AddPoint(i, i % 7);
  a[3].tag = 5;
  // At this size the lookup is linear between stored points: y is 3 at x = 3 and 4 at x = 4, hence
  // exactly 3.5. Unlike a built curve, the copy carries the tags along.
  EXPECT_EQ(a.SplineYAtX(3.5, false), 3.5);
  ASSERT_EQ(a.SplineCache()->GetSize(), 1000);
  EXPECT_EQ((*a.SplineCache())[3].tag, 5);
}

TEST(PointArraySpline, NearDuplicatesAreSkippedWithoutTouchingTheCallersPoints) {
  CPointArray a;
  for (int i = 0; i < 10; ++i) {
    a.AddPoint(i, i * i * 0.1);
    // This point lies about 1.4e-7 from the one before it. The curve is built as if it were
    // absent, so the cache has the size for ten points while the array keeps all eleven.
    if (i == 4) a.AddPoint(4 + 1e-7, 1.6 + 1e-7);
  }
  a.BuildSplineCache(1000);
  EXPECT_EQ(a.GetSize(), 11);
  EXPECT_EQ(a[5].x, 4 + 1e-7);
  EXPECT_EQ(a.SplineCache()->GetSize(), 1 + 9 * 101);
  for (int i = 1; i < a.SplineCache()->GetSize(); ++i)
    EXPECT_GT((*a.SplineCache())[i].x, (*a.SplineCache())[i - 1].x) << i;
}

TEST(PointArraySpline, FewerThanTwoDistinctPoints) {
  // Both points coincide, so one distinct point remains and its y answers for any x. An array
  // without points answers 0.
  CPointArray a = MakeArray({{2, 3}, {2, 3}});
  EXPECT_EQ(a.SplineYAtX(0, false), 3);
  EXPECT_EQ(a.SplineCache()->GetSize(), 1);
  CPointArray empty;
  EXPECT_EQ(empty.SplineYAtX(1, false), 0);
}

// Hermite second derivatives per unit of chord length at both ends of segment k.
void SecondDerivatives(const CSplineSystem& s, size_t k, double len, double out[4]) {
  out[0] = (6 * s.chordX[k] - 4 * s.tangentX[k] - 2 * s.endTangentX[k]) / (len * len);
  out[1] = (6 * s.chordY[k] - 4 * s.tangentY[k] - 2 * s.endTangentY[k]) / (len * len);
  out[2] = (-6 * s.chordX[k] + 2 * s.tangentX[k] + 4 * s.endTangentX[k]) / (len * len);
  out[3] = (-6 * s.chordY[k] + 2 * s.tangentY[k] + 4 * s.endTangentY[k]) / (len * len);
}

TEST(PointArraySpline, TangentsMakeTheCurveTwiceDifferentiableWithNaturalEnds) {
  // An airfoil-like run of very uneven chords, where a few iterations fall short.
  std::vector<double> px, py;
  // Cubing t crowds the points at the start: the third chord is under 0.5 long and the last about
  // 7.5. The small periodic offsets make neighbouring chords uneven too.
  for (int i = 0; i < 40; ++i) {
    const double t = i / 39.0;
    px.push_back(std::pow(t, 3) * 100 + (i % 3) * 0.01);
    py.push_back(10 * std::sqrt(t) * (1 - t) + (i % 2) * 0.05);
  }
  CSplineSystem s;
  s.Build(px, py);
  s.Solve();
  std::vector<double> len;
  for (size_t k = 0; k + 1 < px.size(); ++k) len.push_back(std::hypot(s.chordX[k], s.chordY[k]));
  double d[4], e[4];
  SecondDerivatives(s, 0, len[0], d);
  EXPECT_NEAR(d[0], 0, 1e-9);
  EXPECT_NEAR(d[1], 0, 1e-9);
  // The end of segment k is compared with the start of segment k + 1, so the loop stops one
  // segment early. The bound is written as k + 2 < size because subtracting from an unsigned size
  // could wrap.
  for (size_t k = 0; k + 2 < px.size(); ++k) {
    SecondDerivatives(s, k, len[k], d);
    SecondDerivatives(s, k + 1, len[k + 1], e);
    // The allowed error grows with the size of the values, and the 1 keeps it from vanishing where
    // the curve is almost straight.
    const double scale = 1 + std::fabs(d[2]) + std::fabs(d[3]);
    EXPECT_NEAR(d[2], e[0], 1e-9 * scale) << k;
    EXPECT_NEAR(d[3], e[1], 1e-9 * scale) << k;
  }
  SecondDerivatives(s, px.size() - 2, len.back(), d);
  EXPECT_NEAR(d[2], 0, 1e-9);
  EXPECT_NEAR(d[3], 0, 1e-9);
}

// ---- Stored forms ----

TEST(PointArrayStorage, BinaryFormIsCountThenCoordinatePairs) {
  CPointArray a = MakeArray({{1, 2}, {-3.5, 4}});
  a[0].tag = 77;  // not stored
  platform::ByteWriter w;
  a.Write(w);
  // The count takes four bytes, low byte first, and each point 16 more, so two points make 36
  // bytes.
  std::vector<uint8_t> expected = {2, 0, 0, 0};
  const auto coords = Doubles({1, 2, -3.5, 4});
  expected.insert(expected.end(), coords.begin(), coords.end());
  ASSERT_EQ(w.Buffer(), expected);
  // 1.0 in little-endian IEEE form.
  EXPECT_EQ(std::vector<uint8_t>(w.Buffer().begin() + 4, w.Buffer().begin() + 12),
            (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));

  CPointArray b = MakeArray({{9, 9}});
  platform::ByteReader r(w.Buffer());
  ASSERT_TRUE(b.Read(r));
  ASSERT_EQ(b.GetSize(), 2);
  EXPECT_EQ(b[1].x, -3.5);
  EXPECT_EQ(b[1].y, 4);
  EXPECT_TRUE(b[1].pen);
  EXPECT_EQ(b[0].tag, 0);
  // Reading must stop right after the last pair, so that data stored behind the array can be read
  // next from the same reader.
  EXPECT_TRUE(r.AtEnd());
}

TEST(PointArrayStorage, BadCountsFailAndKeepThePoints) {
  struct Case {
    const char* name;
    int32_t count;
    int storedPoints;
  } cases[] = {
      {"count beyond data", 3, 2},
      {"negative count", -1, 0},
      {"huge count", 0x7FFFFFFF, 1},
  };
  for (const auto& c : cases) {
    platform::ByteWriter w;
    w.WriteI32(c.count);
    for (int i = 0; i < c.storedPoints; ++i) {
      w.WriteF64(i);
      w.WriteF64(i);
    }
    CPointArray a = MakeArray({{5, 6}});
    platform::ByteReader r(w.Buffer());
    // Three points need 48 bytes where only 32 follow, and the huge count would need almost 32
    // GiB, a size that also overflows a 32-bit product. A failed read must leave the existing
    // point alone, so the array cannot be cleared before the data is known to be good.
    EXPECT_FALSE(a.Read(r)) << c.name;
    ASSERT_EQ(a.GetSize(), 1) << c.name;
    EXPECT_EQ(a[0].x, 5) << c.name;
  }
  CPointArray a;
  platform::ByteReader empty{std::span<const uint8_t>()};
  EXPECT_FALSE(a.Read(empty));
}

TEST(PointArrayStorage, SettingsKeysAndRoundTrip) {
  platform::testing::TempDir dir;
  const std::string path = dir.File("wing.ini");
  const CPointArray a = MakeArray({{1.5, -2}, {0.123456789, 3}});
  {
    // With true the keys stay in memory until SaveCache writes them out. The inner scope ends the
    // object's life before the file is opened again.
    CSettingsFile file(path, true);
    ASSERT_TRUE(a.SaveSettings(file, "Airfoil", "XYSup"));
    CSettingsSection* s = file.FindSection("Airfoil", false);
    ASSERT_NE(s, nullptr);
    const std::map<std::string, std::string> expected = {
        {"XYSup_NumItems", "2"},          {"XYSup_#0_x", "1.50000000"}, {"XYSup_#0_y", "-2.00000000"},
        {"XYSup_#1_x", "0.12345679"}, {"XYSup_#1_y", "3.00000000"},
    };
    // Comparing the number of keys first catches extra ones, which the loop over the expected keys
    // would not notice.
    ASSERT_EQ(s->keys.size(), expected.size());
    for (const auto& [key, value] : expected) EXPECT_EQ(s->keys.at(key), value) << key;
    ASSERT_TRUE(file.SaveCache());
  }
  // Read back in file mode from what memory mode saved.
  CSettingsFile file(path, false);
  CPointArray b = MakeArray({{7, 7}});
  ASSERT_TRUE(b.LoadSettings(file, "Airfoil", "XYSup"));
  ASSERT_EQ(b.GetSize(), 2);
  EXPECT_EQ(b[0].x, 1.5);
  EXPECT_EQ(b[0].y, -2);
  // Values are stored with eight decimals, so 0.123456789 comes back as 0.12345679. The settings
  // form loses precision that the binary form keeps.
  EXPECT_EQ(b[1].x, 0.12345679);
  EXPECT_TRUE(b[1].pen);

  // And the other way round: saved key by key in file mode, loaded from memory.
  const std::string path2 = dir.File("wing2.ini");
  {
    CSettingsFile direct(path2, false);
    ASSERT_TRUE(a.SaveSettings(direct, "Airfoil", "XYInf"));
  }
  CSettingsFile cached(path2, true);
  ASSERT_TRUE(cached.LoadCache());
  CPointArray c;
  ASSERT_TRUE(c.LoadSettings(cached, "Airfoil", "XYInf"));
  ASSERT_EQ(c.GetSize(), 2);
  EXPECT_EQ(c[1].y, 3);
  EXPECT_EQ(cached.GetString("Airfoil", "XYInf_#1_x"), "0.12345679");
}

TEST(PointArrayStorage, LoadSettingsMissingAndShortData) {
  platform::testing::TempDir dir;
  CSettingsFile file(dir.File("s.ini"), true);
  CPointArray a = MakeArray({{1, 1}});
  // A missing count is a success that empties the array, so the return value does not tell an
  // absent entry from a stored empty one.
  EXPECT_TRUE(a.LoadSettings(file, "S", "P"));  // no count key: empty
  EXPECT_EQ(a.GetSize(), 0);

  file.WriteInt("S", "P_NumItems", 3);
  file.WriteDouble("S", "P_#0_x", 1);
  file.WriteDouble("S", "P_#0_y", 2);
  file.WriteDouble("S", "P_#1_y", 5);  // x missing: 0
  CPointArray b = MakeArray({{9, 9}});
  // Point 1 lacks only its x, which alone would be read as 0. Point 2 has neither coordinate, and
  // that fails the whole load and keeps the old contents. Lowering the count to 2 below makes the
  // same keys load.
  EXPECT_FALSE(b.LoadSettings(file, "S", "P"));  // point 2 is not stored at all
  ASSERT_EQ(b.GetSize(), 1);
  EXPECT_EQ(b[0].x, 9);

  file.WriteInt("S", "P_NumItems", 2);
  ASSERT_TRUE(b.LoadSettings(file, "S", "P"));
  ASSERT_EQ(b.GetSize(), 2);
  EXPECT_EQ(b[1].x, 0);
  EXPECT_EQ(b[1].y, 5);

  // A negative count means an empty array here, while the binary form rejects it.
  file.WriteInt("S", "P_NumItems", -4);
  ASSERT_TRUE(b.LoadSettings(file, "S", "P"));
  EXPECT_EQ(b.GetSize(), 0);
}

}  // namespace
