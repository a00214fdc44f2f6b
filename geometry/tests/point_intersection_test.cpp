/*
 * Checks how two segments are intersected, first through the function that takes plain coordinates
 * and then through the one that takes pairs of points. A table covers crossing, parallel,
 * collinear, touching and degenerate pairs under both flags. The point version adds behaviour that
 * coordinates alone cannot show: class words can veto a collinear result, and end points that
 * touch can be moved in the caller's arrays.
 */
#include <gtest/gtest.h>

#include "geometry/point_array.h"

namespace {

// a and b each hold x1, y1, x2, y2. The expected x and y count only when result is true; the zeros
// in failing rows are fillers.
struct Case {
  const char* name;
  double a[4], b[4];
  bool allowCollinear, bounded;
  bool result;
  double x, y;
};

TEST(IntersectSegmentsXY, Cases) {
  // The two flags are allowCollinear, then bounded. Without bounded, crossing lines meet even
  // outside the segments, as at x = 20. Collinear segments have to overlap in either mode: 0 to 10
  // and 5 to 20 share 5 to 10, whose middle is 7.5, while a gap from 10 to 11 fails.
  const Case cases[] = {
      {"crossing lines", {0, 0, 10, 0}, {5, -5, 5, 5}, true, false, true, 5, 0},
      {"lines cross outside the segments", {0, 0, 10, 0}, {20, -5, 20, 5}, false, false, true, 20, 0},
      {"bounded miss", {0, 0, 10, 0}, {20, -5, 20, 5}, false, true, false, 0, 0},
      {"sloped crossing", {0, 0, 10, 10}, {0, 10, 10, 0}, false, true, true, 5, 5},
      {"steep lines", {0, 0, 1, 10}, {1, 0, 0, 10}, false, true, true, 0.5, 5},
      {"vertical and horizontal", {3, -1, 3, 9}, {-2, 4, 8, 4}, false, true, true, 3, 4},
      {"horizontal and vertical", {-2, 4, 8, 4}, {3, -1, 3, 9}, false, true, true, 3, 4},
      // Collinear overlaps give the middle of the overlap.
      {"collinear overlap", {0, 0, 10, 0}, {5, 0, 20, 0}, true, false, true, 7.5, 0},
      {"collinear overlap, reversed", {10, 0, 0, 0}, {20, 0, 5, 0}, true, false, true, 7.5, 0},
      {"collinear sloped overlap", {0, 0, 10, 5}, {4, 2, 20, 10}, true, false, true, 7, 3.5},
      {"vertical collinear overlap", {0, 0, 0, 10}, {0, 5, 0, 20}, true, false, true, 0, 7.5},
      {"steep collinear overlap", {0, 0, 1, 10}, {0.5, 5, 2, 20}, true, false, true, 0.75, 7.5},
      {"collinear touching, bounded", {0, 0, 10, 0}, {10, 0, 20, 0}, true, true, true, 10, 0},
      {"collinear apart", {0, 0, 10, 0}, {11, 0, 20, 0}, true, false, false, 0, 0},
      {"vertical collinear apart", {0, 0, 0, 10}, {0, 11, 0, 20}, true, false, false, 0, 0},
      {"collinear not allowed", {0, 0, 10, 0}, {5, 0, 20, 0}, false, false, false, 0, 0},
      {"parallel, distinct", {0, 0, 10, 0}, {0, 1, 10, 1}, true, false, false, 0, 0},
      {"vertical parallel, distinct", {0, 0, 0, 10}, {1, 0, 1, 10}, true, false, false, 0, 0},
      {"degenerate segment", {1, 1, 1 + 1e-6, 1}, {0, 0, 5, 5}, true, false, false, 0, 0},
      // Touching at an end point does not count without allow collinear.
      {"end point touch", {0, 0, 10, 0}, {10, 0, 10, 5}, false, true, false, 0, 0},
      {"end point touch, allowed", {0, 0, 10, 0}, {10, 0, 10, 5}, true, true, true, 10, 0},
      {"T junction", {0, 0, 10, 0}, {5, 0, 5, 5}, false, true, false, 0, 0},
      {"interior crossing near an end", {0, 0, 10, 0}, {9.9, -1, 9.9, 1}, false, true, true, 9.9, 0},
  };
  for (const auto& c : cases) {
    // No row expects -77, so any write to the output on a failed call shows up.
    CPoint2D out(-77, -77);
    const bool r = IntersectSegmentsXY(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3], out,
                                       c.allowCollinear, c.bounded);
    EXPECT_EQ(r, c.result) << c.name;
    if (r && c.result) {
      EXPECT_NEAR(out.x, c.x, 1e-9) << c.name;
      EXPECT_NEAR(out.y, c.y, 1e-9) << c.name;
    }
    if (!r) {
      EXPECT_EQ(out.x, -77) << c.name;  // nothing written on failure
    }
  }
}

TEST(IntersectSegments, EqualClassWordsRuleOutTheCollinearCase) {
  CPoint2D a[2] = {CPoint2D(0, 0), CPoint2D(10, 0)};
  CPoint2D b[2] = {CPoint2D(5, 0), CPoint2D(20, 0)};
  CPoint2D out;
  // b[1] gets a word of its own so that it does not match a[1], which keeps its default.
  b[1].classWord = 1;
  a[0].classWord = b[0].classWord = 4;
  // a[0] and b[0] share word 4, which blocks the overlap although collinear results are allowed.
  // With b[0] at 5 no word of a occurs in b and the same geometry succeeds. Giving b[1] the word 4
  // blocks it again.
  EXPECT_FALSE(IntersectSegments(a, b, out, true, false));
  b[0].classWord = 5;
  EXPECT_TRUE(IntersectSegments(a, b, out, true, false));
  a[1].classWord = b[1].classWord = 4;
  EXPECT_FALSE(IntersectSegments(a, b, out, true, false));
}

TEST(IntersectSegments, PullBackMovesOnlyTheTouchingEnds) {
  CPoint2D a[2] = {CPoint2D(0, 0), CPoint2D(10, 0)};
  CPoint2D b[2] = {CPoint2D(10, 0), CPoint2D(10, 5)};
  CPoint2D out;
  // The call returns false and still changes its inputs. Each touching end moves 1e-5 towards the
  // other end of its own segment: a[1].x from 10 to 9.99999 and b[0].y from 0 to 0.00001. Callers
  // that need the original points have to copy them first.
  EXPECT_FALSE(IntersectSegments(a, b, out, false, true));
  EXPECT_EQ(a[0].x, 0);
  EXPECT_NEAR(a[1].x, 10 - 1e-5, 1e-12);
  EXPECT_NEAR(b[0].y, 1e-5, 1e-12);
  EXPECT_EQ(b[1].y, 5);
}

}  // namespace
