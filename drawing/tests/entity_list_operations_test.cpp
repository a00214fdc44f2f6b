/*
 * Checks operations that work across an entity list or on regions: sorting by area, layer-wide
 * moves, selection and deletion, lookups by key, region subtraction and offsetting in place. The
 * helpers build squares whose areas are known exactly, so results can be judged by area, identity
 * or order. An entity marked as erased stays in its list but is passed over by the link lookup.
 */
#include "drawing/entity_list_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "drawing/linear_tolerance.h"
#include "drawing/tests/drawing_test_support.h"

namespace drawing {
namespace {

using testing::AddPolyline;

CQvxCurve& AddSquare(CQvxCurves& c, double x, double y, double size) {
  return AddPolyline(c, {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}});
}

CQvxCurve& AddSquareRegion(CQvxCurves& c, double x, double y, double size) {
  CQvxCurves outlines;
  CQvxCurve& outline = AddSquare(outlines, x, y, size);
  CQvxCurve& region = *c.GetAt(c.AddNew());
  // EXPECT is used because ASSERT cannot leave a function that returns a value. The outline's list
  // ends with this function, so the region must not depend on it afterwards.
  EXPECT_TRUE(region.MakeRegion(outline, true, false, 0));
  return region;
}

TEST(EntityListOperations, ClosedOutlinesSortByAreaAroundOpenEntities) {
  CQvxCurves c;
  const int32_t small = AddSquare(c, 0, 0, 1).GetId();
  const int32_t open = AddPolyline(c, {{0, 0}, {5, 5}}).GetId();
  const int32_t large = AddSquare(c, 0, 0, 3).GetId();
  // The open entity keeps index 1; the closed ones trade places in the slots around it.
  SortClosedCurves(c, AreaOrder::Descending);
  EXPECT_EQ(c.GetAt(0)->GetId(), large);
  EXPECT_EQ(c.GetAt(1)->GetId(), open);
  EXPECT_EQ(c.GetAt(2)->GetId(), small);
  SortClosedCurves(c, AreaOrder::Ascending);
  EXPECT_EQ(c.GetAt(0)->GetId(), small);
  EXPECT_EQ(c.GetAt(1)->GetId(), open);
}

TEST(EntityListOperations, RegionLoopsSortByAreaLikeClosedOutlines) {
  CQvxCurves c;
  CQvxCurve& region = AddSquareRegion(c, 0, 0, 30);
  CQvxCurves islands;
  // The islands lie side by side within the 30 square and are added as 2, 6, 4, so neither sort
  // order is there to begin with.
  for (auto [x, size] : {std::pair{2.0, 2.0}, {8.0, 6.0}, {18.0, 4.0}})
    ASSERT_TRUE(region.AddRegionLoop(AddSquare(islands, x, 2, size), true, false, 0));
  const auto sizes = [&] {
    std::vector<double> v;
    for (const auto& loop : region.GetRegionData()->loops) {
      const CRectD e = loop->GetExtents();
      v.push_back(std::round(std::fabs(e.right - e.left)));
    }
    return v;
  };
  SortRegionLoops(region, AreaOrder::Descending);
  EXPECT_EQ(sizes(), (std::vector<double>{6, 4, 2}));
  SortRegionLoops(region, AreaOrder::Ascending);
  EXPECT_EQ(sizes(), (std::vector<double>{2, 4, 6}));
  CQvxCurve& line = AddPolyline(c, {{0, 0}, {5, 5}});
  SortRegionLoops(line, AreaOrder::Ascending);  // no region: nothing
}

TEST(EntityListOperations, LayerOperationsAndKeyLookups) {
  CQvxCurves c;
  ASSERT_NE(c.GetLayers(), nullptr);
  Layer parts("Ribs");
  const int ribs = c.GetLayers()->Add(parts);
  ASSERT_GE(ribs, 0);
  CQvxCurve& a = AddSquare(c, 0, 0, 1);
  a.SetLayer(static_cast<int16_t>(ribs));
  CQvxCurve& b = AddSquare(c, 5, 5, 1);
  b.Work().panelKey = 3, b.Work().stationKey = 4, b.Work().elementValue = 5, b.Work().linkKey = 9;
  EXPECT_EQ(FindByKeys(c, 3, 4, 5), &b);
  EXPECT_EQ(FindByKeys(c, 3, 4, 6), nullptr);
  EXPECT_EQ(FindByLink(c, 9), &b);
  b.SetErasedMark(1);
  EXPECT_EQ(FindByLink(c, 9), nullptr);

  MoveLayerEntities(c, ribs, 2, 0);
  CPoint2D s;
  ASSERT_TRUE(a.GetEndPoint(0, s));
  EXPECT_DOUBLE_EQ(s.x, 2);
  // The layer was added as "Ribs", so this name is matched without regard to case.
  SelectLayerEntities(c, "RIBS", true, 1);
  EXPECT_TRUE(a.IsSelected());
  DeleteLayerEntities(c, "no such layer");
  // b is still counted although it is marked as erased.
  EXPECT_EQ(c.GetCount(), 2);
  DeleteLayerEntities(c, "Ribs");
  ASSERT_EQ(c.GetCount(), 1);
  EXPECT_EQ(c.GetAt(0), &b);
}

TEST(EntityListOperations, SubtractingACutterThatMissesAddsTheSourceUnchanged) {
  CQvxCurves c, cutters;
  CQvxCurve& source = AddSquareRegion(c, 0, 0, 4);
  AddSquareRegion(cutters, 50, 50, 1);
  CQvxCurves result;
  ASSERT_TRUE(SubtractRegionsFromEntity(result, source, cutters));
  ASSERT_EQ(result.GetCount(), 1);
  EXPECT_NEAR(result.GetAt(0)->GetArea(), 16, 1e-9);
}

TEST(EntityListOperations, EntityKeepsTheLargestRegionOfTheDifference) {
  CQvxCurves c;
  CQvxCurve& source = AddSquareRegion(c, 0, 0, 10);
  // A bar across the middle leaves 10 x 6 below and 10 x 2 above.
  CQvxCurve& cutter = AddSquareRegion(c, -1, 6, 12);
  const int32_t id = source.GetId();
  ASSERT_TRUE(SubtractCutterFromEntity(source, cutter));
  EXPECT_EQ(source.GetId(), id);
  EXPECT_EQ(source.GetKind(), kKindRegion);
  // The cutter covers x from -1 to 11 and y from 6 to 18, so 10 by 6 of the source remains.
  EXPECT_NEAR(source.GetArea(), 60, 1e-6);

  CQvxCurve far(99);
  CQvxCurve& away = AddSquareRegion(c, 100, 100, 1);
  // Unlike SubtractRegionsFromEntity, a cutter that misses is reported as false here and leaves
  // the result without a curve.
  EXPECT_FALSE(MakeDifference(far, source, away));
  EXPECT_EQ(far.GetCurve(), nullptr);
}

TEST(EntityListOperations, OffsetInPlaceAgainstTheTolerance) {
  ScopedLinearTolerance tolerance(0.01);
  struct Case {
    double d;
    bool result;
    double area;
  };
  // Below the tolerance the call succeeds without moving anything; the inward offset fails and
  // leaves the region as it was.
  const Case cases[] = {{0.005, true, 16}, {-0.5, false, 16}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.d);
    CQvxCurves c;
    CQvxCurve& region = AddSquareRegion(c, 0, 0, 4);
    EXPECT_EQ(OffsetInPlace(region, k.d), k.result);
    EXPECT_NEAR(region.GetArea(), k.area, 1e-9);
  }
  CQvxCurves c;
  CQvxCurve& region = AddSquareRegion(c, 0, 0, 4);
  ASSERT_TRUE(OffsetInPlace(region, 0.01));
  // At the tolerance itself the outline does move: a perimeter of 16 times 0.01 adds about 0.16,
  // of which 90 percent is demanded.
  EXPECT_GT(region.GetArea(), 16 + 4 * 4 * 0.01 * 0.9);
}

}  // namespace
}  // namespace drawing
