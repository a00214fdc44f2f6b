#include "drawing/outline_cleanup.h"

#include <gtest/gtest.h>

#include "drawing/linear_tolerance.h"
#include "drawing/polyline_pieces.h"
#include "drawing/tests/drawing_test_support.h"

using namespace drawing;
using namespace drawing::testing;

namespace {

std::vector<std::pair<double, double>> VerticesOf(const CQvxCurve& e) {
  std::vector<std::pair<double, double>> out;
  const std::vector<PolylinePiece> pieces = PolylinePieces(e.GetCurve());
  if (pieces.empty()) return out;
  out.emplace_back(pieces.front().s.x, pieces.front().s.y);
  for (const PolylinePiece& p : pieces) out.emplace_back(p.e.x, p.e.y);
  return out;
}

}  // namespace

TEST(OutlineCleanupTest, OutlinesTracedTwiceBecomeOne) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves outlines, target;
  AddPolyline(outlines, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  AddPolyline(outlines, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  AddPolyline(outlines, {{20, 0}, {30, 0}, {30, 10}, {20, 0}});  // no twin: stays
  MergeCoincidentOutlines(outlines, target);
  ASSERT_EQ(target.GetCount(), 1);
  EXPECT_EQ(target.GetAt(0)->GetKind(), kKindPolyline);
  ASSERT_EQ(outlines.GetCount(), 1);
  EXPECT_NEAR(outlines.GetAt(0)->GetExtents().left, 20, 1e-12);
}

TEST(OutlineCleanupTest, OutAndBackOutlinesOpen) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves outlines, target;
  AddPolyline(outlines, {{0, 0}, {10, 0}, {0, 0}});                          // two segments: a line
  AddPolyline(outlines, {{5, 0}, {0, 0}, {0, 5}, {0, 0}, {5, 0}});          // an L traced out and back
  AddPolyline(outlines, {{0, 0}, {5, 0}, {0, 0}, {0, 5}, {0, 0}, {-5, -5}, {0, 0}});  // three spokes: stays
  std::vector<CPathSegment> segments;
  outlines.GetAt(2)->GetSegments(segments, true);
  EXPECT_EQ(FindCusps(segments), (std::vector<int>{1, 3, 5}));

  OpenRetracedOutlines(outlines, target);
  ASSERT_EQ(target.GetCount(), 2);
  using V = std::vector<std::pair<double, double>>;
  EXPECT_EQ(VerticesOf(*target.GetAt(0)), (V{{0, 0}, {10, 0}}));
  EXPECT_EQ(VerticesOf(*target.GetAt(1)), (V{{5, 0}, {0, 0}, {0, 5}}));
  ASSERT_EQ(outlines.GetCount(), 1);
  EXPECT_EQ(outlines.GetAt(0)->GetSegmentCount(), 6);
}
