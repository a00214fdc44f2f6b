#include "drawing/region_booleans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <utility>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "drawing/region_build.h"
#include "drawing/tests/drawing_test_support.h"

using namespace drawing;
using namespace drawing::testing;

namespace {

CQvxCurve& RegionRect(CQvxCurves& c, double x0, double y0, double x1, double y1) {
  CQvxCurve& e = AddPolyline(c, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
  EXPECT_TRUE(MakeRegionFromOutline(e, e.DetachCurve()));
  return e;
}

void AddLoopRect(CQvxCurve& region, double x0, double y0, double x1, double y1) {
  CQvxCurves scratch;
  CQvxCurve& loop = AddPolyline(scratch, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
  ASSERT_TRUE(AddRegionLoopCurve(region, loop.DetachCurve()));
}

double TotalArea(const CQvxCurves& c) {
  double a = 0;
  for (int i = 0; i < c.GetCount(); ++i) a += c.GetAt(i)->GetArea();
  return a;
}

}  // namespace

// Regions built from bare kernel curves are the same entities the region's own
// constructor makes: polyline outlines and loops, a fresh payload.
TEST(RegionBuildTest, OutlinesAndLoopsBecomePolylinesOfAFreshRegion) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves c;
  CQvxCurve& region = RegionRect(c, 0, 0, 30, 30);
  region.SetColor(3);
  AddLoopRect(region, 2, 2, 4, 4);
  region.GetRegionData()->seedFlag = 1;
  CQvxCurve hole;
  hole.MakeCircle(CPoint2D(15, 15), 5);
  ASSERT_TRUE(AddRegionLoopCurve(region, CopyCurve(hole.GetCurve())));
  ASSERT_EQ(region.GetRegionLoopCount(), 2);
  const CQvxCurve* loop = region.GetRegionLoop(1);
  EXPECT_EQ(loop->GetCurve()->kind, GeoKindPolyline);  // not a bare arc
  EXPECT_EQ(loop->GetColor(), 3);
  EXPECT_EQ(region.GetRegionData()->seedFlag, 255);  // a loop was added: the seed is out of date
  EXPECT_NEAR(region.GetArea(), 900 - 4 - std::numbers::pi * 25, 1e-9);

  CQvxCurve disc;
  disc.MakeCircle(CPoint2D(0, 0), 10);
  ASSERT_TRUE(MakeRegionFromOutline(region, CopyCurve(disc.GetCurve())));
  EXPECT_EQ(region.GetCurve()->kind, GeoKindPolyline);
  EXPECT_EQ(region.GetRegionLoopCount(), 0);  // the old islands went with the old outline
  EXPECT_NEAR(region.GetArea(), std::numbers::pi * 100, 1e-9);

  CQvxCurves scratch;
  CQvxCurve& open = AddPolyline(scratch, {{0, 0}, {5, 0}, {5, 5}});
  EXPECT_FALSE(MakeRegionFromOutline(region, open.DetachCurve()));
  EXPECT_NEAR(region.GetArea(), std::numbers::pi * 100, 1e-9);  // unchanged
}

TEST(RegionBooleansTest, SubtractionSplitsKeepsHolesAndCopiesWhenNothingOverlaps) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves sources, cutters, result;
  CQvxCurve& source = RegionRect(sources, 0, 0, 30, 10);
  AddLoopRect(source, 22, 2, 26, 6);  // touches nothing: stays a hole
  RegionRect(cutters, 8, -5, 12, 15);
  ASSERT_TRUE(SubtractRegions(result, sources, cutters));
  ASSERT_EQ(result.GetCount(), 2);
  int loops = 0;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(result.GetAt(i)->GetKind(), kKindRegion);
    loops += static_cast<int>(result.GetAt(i)->GetRegionData()->loops.size());
  }
  EXPECT_EQ(loops, 1);
  EXPECT_NEAR(TotalArea(result), 300 - 40 - 16, 1e-6);

  CQvxCurves far, copies;
  RegionRect(far, 100, 100, 110, 110);
  ASSERT_TRUE(SubtractRegions(copies, sources, far));
  ASSERT_EQ(copies.GetCount(), 1);
  EXPECT_NEAR(copies.GetAt(0)->GetArea(), 300 - 16, 1e-9);
}

TEST(RegionBooleansTest, SubtractFromEntityWithArcsKeepsArcs) {
  ScopedLinearTolerance tol(0.02);
  CQvxCurves cutters, result;
  CQvxCurve disc;
  disc.MakeCircle(CPoint2D(0, 0), 10);
  ASSERT_TRUE(MakeRegionFromOutline(disc, CopyCurve(disc.GetCurve())));
  RegionRect(cutters, 0, -20, 20, 20);
  ASSERT_TRUE(SubtractFromEntity(result, disc, cutters));
  ASSERT_EQ(result.GetCount(), 1);
  EXPECT_NEAR(result.GetAt(0)->GetArea(), std::numbers::pi * 50, 1e-6);
  EXPECT_NEAR(result.GetAt(0)->GetExtents().right, 0, 1e-9);
}

TEST(RegionBooleansTest, IntersectionGivesTheCommonPiecesOnly) {
  CQvxCurves sources, cutters, result;
  RegionRect(sources, 0, 0, 10, 10);
  RegionRect(sources, 50, 50, 60, 60);  // meets no cutter
  RegionRect(cutters, 5, 5, 15, 15);
  RegionRect(cutters, -5, 8, 2, 20);
  ASSERT_TRUE(IntersectRegions(result, sources, cutters));
  ASSERT_EQ(result.GetCount(), 2);
  EXPECT_NEAR(TotalArea(result), 25 + 4, 1e-9);

  CQvxCurves none;
  CQvxCurve& apart = RegionRect(cutters, 200, 200, 210, 210);
  ASSERT_TRUE(IntersectWithEntity(none, sources, apart));
  EXPECT_EQ(none.GetCount(), 0);
}

// The selected closed outlines nest as the kernel nests contours: a square
// with a circle in it, a square in that circle (a region again), a separate
// circle; a figure-eight and an open polyline are refused, unselected and
// erased outlines left alone. Areas follow from the shapes.
TEST(RegionBuildTest, SelectedOutlinesNestIntoRegionsWithHolesAndOpenOnesAreRefused) {
  ScopedLinearTolerance tol(0.001);
  CQvxCurves c;
  const auto square = [&](double x0, double y0, double side) -> CQvxCurve& {
    return AddPolyline(c, {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}});
  };
  square(0, 0, 100);
  c.GetAt(c.AddNew())->MakeCircle(CPoint2D(50, 50), 30);
  square(40, 40, 20);
  c.GetAt(c.AddNew())->MakeCircle(CPoint2D(200, 50), 10);
  AddPolyline(c, {{300, 0}, {320, 20}, {320, 0}, {300, 20}, {300, 0}});  // crosses itself
  AddPolyline(c, {{0, 200}, {50, 200}, {50, 250}});                      // open
  for (int i = 0; i < c.GetCount(); ++i) CQvxCurve::SelectEntity(*c.GetAt(i), true, 0);
  square(500, 0, 10);  // not selected
  CQvxCurve& erased = square(600, 0, 10);
  CQvxCurve::SelectEntity(erased, true, 0);
  erased.SetErasedMark(1);

  CQvxCurves result;
  const OutlineRegions made = RegionsFromSelectedOutlines(c, result);
  EXPECT_EQ(made.refused, 2);
  EXPECT_EQ(made.usedIds.size(), 4u);
  ASSERT_EQ(made.made, 3);
  ASSERT_EQ(result.GetCount(), 3);
  const double pi = std::numbers::pi;
  std::vector<std::pair<double, int>> shapes;  // area, loops
  for (int i = 0; i < result.GetCount(); ++i) {
    const CQvxCurve& r = *result.GetAt(i);
    ASSERT_EQ(r.GetKind(), kKindRegion);
    EXPECT_TRUE(r.IsValidRegion());
    shapes.emplace_back(r.GetArea(), r.GetRegionLoopCount());
  }
  std::sort(shapes.begin(), shapes.end());
  EXPECT_NEAR(shapes[0].first, pi * 100, 0.5);           // the separate circle
  EXPECT_EQ(shapes[0].second, 0);
  EXPECT_NEAR(shapes[1].first, 400, 1e-6);               // the square inside the circle
  EXPECT_EQ(shapes[1].second, 0);
  EXPECT_NEAR(shapes[2].first, 10000 - pi * 900, 0.5);  // the square less its hole
  EXPECT_EQ(shapes[2].second, 1);
}
