#include <gtest/gtest.h>

#include <vector>

#include "cam/cam_geometry.h"
#include "cam/paths.h"
#include "cam/tests/cam_test_support.h"
#include "cam/toolpath.h"
#include "drawing/cam_data.h"

namespace {

using namespace cam;
using namespace cam::testing;
using Result = CToolpath::SortResult;

class OrderTest : public CamTest {
 protected:
  // A square region of side s with its lower-left corner at (x, y).
  int32_t Square(double x, double y, double s) { return MakeRegion(c_, Box(x, y, x + s, y + s)).GetId(); }
};

TEST_F(OrderTest, InnerFirstAndByIdSelectTheSmallestRemainingAndDropDeletedEntities) {
  // Ids a..e: a big frame, a square inside it, two of equal size, and one deleted.
  const int32_t a = Square(0, 0, 100), b = Square(10, 10, 20), c = Square(200, 0, 30), d = Square(300, 0, 30);
  const int32_t gone = Square(400, 0, 5);
  c_.RemoveAt(c_.GetCount() - 1);
  struct Case {
    const char* what;
    std::vector<int32_t> ids;
    bool innerFirst;
    Result result;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {"nested first, equal areas keep their order", {a, d, c, b}, true, Result::Changed, {b, d, c, a}},
      {"already inner first", {b, c, d, a}, true, Result::Unchanged, {b, c, d, a}},
      {"deleted entity dropped", {b, gone, c, d, a}, true, Result::Changed, {b, c, d, a}},
      {"one id", {a}, true, Result::TooFew, {a}},
      {"one id, even a deleted one", {gone}, false, Result::TooFew, {gone}},
      {"by id", {d, b, a, gone, c}, false, Result::Changed, {a, b, c, d}},
      {"by id, already", {a, b, d}, false, Result::Unchanged, {a, b, d}},
  };
  for (const Case& k : cases) {
    CToolpath t = MakeToolpath(CToolpath::kProfile, 6, k.ids);
    EXPECT_EQ(k.innerFirst ? t.SortInnerFirst(c_) : t.SortById(c_), k.result) << k.what;
    EXPECT_EQ(t.entityIds, k.expected) << k.what;
  }
}

TEST_F(OrderTest, NearestFollowsThePathsFromHomeAndGeneratesMissingOnesFirst) {
  // Along X in the order far, near, middle; home left of them all.
  const int32_t far = Square(400, 0, 20), near = Square(0, 0, 20), middle = Square(200, 0, 20);
  // A line has no CAM data, so no path can be made for it: it stays, last.
  CQvxCurve& line = drawing::testing::AddPolyline(c_, {{-50, 0}, {-40, 0}});
  CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {far, line.GetId(), middle, near});
  t.homeX = -100;
  // Only the far square has its paths; the others were added since.
  CToolpath farOnly = t;
  farOnly.entityIds = {far};
  ASSERT_EQ(GeneratePaths(farOnly, c_, true), "");
  EXPECT_EQ(t.SortNearest(c_), Result::Changed);
  EXPECT_EQ(t.entityIds, (std::vector<int32_t>{near, middle, far, line.GetId()}));
  EXPECT_TRUE(HasCamGeometry(*c_.FindById(near), kPaths, t.id));
  EXPECT_EQ(t.SortNearest(c_), Result::Unchanged);

  // Home at the far end turns the order round.
  t.homeX = 1000;
  EXPECT_EQ(t.SortNearest(c_), Result::Changed);
  EXPECT_EQ(t.entityIds, (std::vector<int32_t>{far, middle, near, line.GetId()}));
}

TEST_F(OrderTest, TheViewsSortsSetTheRapidFlagAndRemakeAProfilesPathsWhenItChanges) {
  const int32_t a = Square(0, 0, 20), b = Square(100, 0, 20);
  CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {a, b});
  t.name = "Parts cutting";
  ASSERT_EQ(GeneratePaths(t, c_, true), "");
  // Already in nearest order, but the flag changes: changed, paths dropped.
  EXPECT_EQ(SortToolpathItems(t, c_, ItemOrder::Nearest), Result::Changed);
  EXPECT_EQ(t.rapidOptimised, 1);
  EXPECT_FALSE(HasCamGeometry(*c_.FindById(a), kPaths, t.id));
  EXPECT_TRUE(ui_.Saw("Sorted Toolpath 'Parts cutting'"));
  ASSERT_EQ(GeneratePaths(t, c_, true), "");
  EXPECT_EQ(SortToolpathItems(t, c_, ItemOrder::Nearest), Result::Unchanged);
  EXPECT_TRUE(HasCamGeometry(*c_.FindById(a), kPaths, t.id));
  EXPECT_TRUE(ui_.Saw("The Toolpath was already sorted...."));
  EXPECT_EQ(SortToolpathItems(t, c_, ItemOrder::ById), Result::Changed);
  EXPECT_EQ(t.rapidOptimised, 0);
  // Another kind keeps its paths whatever the flag.
  CToolpath clear = t;
  clear.kind = CToolpath::kAreaClearance;
  clear.entityIds = {a};
  EXPECT_EQ(SortToolpathItems(clear, c_, ItemOrder::Nearest), Result::TooFew);
  EXPECT_TRUE(ui_.Saw("Nothing to sort, the selected Toolpath includes less than 2 items..."));
}

}  // namespace
