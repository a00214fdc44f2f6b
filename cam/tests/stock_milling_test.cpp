/*
 * Checks how moves become sampled points for playback and cuts in a height grid of the stock. A
 * move is a drawing entity that carries start and end heights, a fast flag and a line weight
 * marking the last pass. The first tests build such entities by hand, and the last lets a toolpath
 * generate them. Milling lowers the cells under the tool, and leaves out fast moves and those not
 * marked as the last pass.
 */
#include "cam/stock_milling.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cam/cam_geometry.h"
#include "cam/height_grid.h"
#include "cam/paths.h"
#include "cam/tests/cam_test_support.h"
#include "cam/toolpath_moves.h"

namespace {

using namespace cam;
using namespace cam::testing;

// A move entity as the move generation makes them.
CQvxCurve& AddMove(CQvxCurves& c, const CPoint2D& a, const CPoint2D& b, double h0, double h1, bool fast, bool last) {
  // Equal end points mean a vertical move, which becomes a point entity since a line between them
  // would have no length; the travel is then held by the two heights alone.
  CQvxCurve& e = *c.GetAt(c.AddNew());
  if (a.x == b.x && a.y == b.y) {
    e.MakePoint(a, 0, 0, 5, "", 0);
  } else {
    e.SetKind(drawing::kKindLine);
    e.SetAsLine(a, b);
  }
  e.SetLineweight(last ? kLastPassMark : 0);
  SetMoveInfo(e, h0, h1, fast, false);
  return e;
}

TEST(StockMilling, MovesAreSampledByTheirStep) {
  struct Case {
    double length;
    bool fast;
    std::vector<double> along;
  };
  // Steps are 5 at feed and 25 when fast. A feed move of 12 gives 0, 5, 10 and its end; one of 10
  // ends on a step, and that end is not doubled. The fast move of 20 is shorter than its step and
  // yields just its end.
  for (const Case& c : {Case{12, false, {0, 5, 10, 12}}, Case{20, true, {20}}, Case{10, false, {0, 5, 10}}}) {
    CQvxCurves moves;
    AddMove(moves, CPoint2D(0, 0), CPoint2D(c.length, 0), 2, 2, c.fast, false);
    CPoint3DArray points;
    AddMovePoints(*moves.GetAt(0), points, 5, 25, 0.01);
    ASSERT_EQ(points.GetCount(), static_cast<int>(c.along.size())) << c.length;
    for (size_t i = 0; i < c.along.size(); ++i) {
      EXPECT_NEAR(points[static_cast<int>(i)].x, c.along[i], 1e-12) << c.length;
      EXPECT_EQ(points[static_cast<int>(i)].flag, c.fast ? 1 : 0);
    }
  }
  // A vertical move is stepped along its height.
  CQvxCurves plunge;
  AddMove(plunge, CPoint2D(1, 1), CPoint2D(1, 1), 10, 0, false, false);
  CPoint3DArray points;
  AddMovePoints(*plunge.GetAt(0), points, 5, 25, 0.01);
  ASSERT_EQ(points.GetCount(), 3);
  EXPECT_EQ(points[1].z, 5);
  // A move to a far point takes a bounded number of samples, still evenly spread.
  CQvxCurves far;
  // At a step of 5 this length would take 2e11 samples; the limit checked is 100000 steps, thus
  // 100001 points.
  AddMove(far, CPoint2D(0, 0), CPoint2D(1e12, 0), 2, 2, false, false);
  CPoint3DArray farPoints;
  AddMovePoints(*far.GetAt(0), farPoints, 5, 25, 0.01);
  EXPECT_LE(farPoints.GetCount(), 100001);
  ASSERT_GE(farPoints.GetCount(), 2);
  EXPECT_EQ(farPoints[farPoints.GetCount() - 1].x, 1e12);
}

TEST(StockMilling, APlungeMillsOnceAtItsLowerHeightAndOnlyTheLastPassMills) {
  CHeightGrid grid;
  ASSERT_TRUE(grid.Setup(CRectD{0, 20, 20, 0}, 10, 2));
  CCamTool tool;
  tool.type = CCamTool::kSlotDrill;
  tool.D = 2;
  CQvxCurves moves;
  // The plunges stand at least 7 apart and the tool is 2 wide, so no cell read below can be
  // lowered by a neighbouring plunge. At density 2 the point (10, 10) is cell (20, 20).
  AddMove(moves, CPoint2D(10, 10), CPoint2D(10, 10), 10, 7, false, true);
  AddMove(moves, CPoint2D(2, 2), CPoint2D(2, 2), 10, 3, false, false);  // not the last pass
  AddMove(moves, CPoint2D(15, 15), CPoint2D(15, 15), 10, 1, true, true);  // fast
  ASSERT_EQ(MillStock(moves, grid, tool, "t", false), 1);
  double h = 0;
  ASSERT_TRUE(grid.GetCellHeight(20, 20, h));
  EXPECT_EQ(h, 7);
  ASSERT_TRUE(grid.GetCellHeight(4, 4, h));
  EXPECT_EQ(h, 10);
  ASSERT_TRUE(grid.GetCellHeight(30, 30, h));
  EXPECT_EQ(h, 10);
}

class MillingTest : public CamTest {};

TEST_F(MillingTest, TheSquareJobCutsItsGrooveToTheFinalDepthAndCancellingFails) {
  CQvxCurve& square = MakeRegion(c_, Box(0, 0, 100, 100));
  CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {square.GetId()});
  t.safeZ = 5;
  // The toolpath's geometry has to be made before moves are generated from it; an empty text means
  // no error.
  ASSERT_EQ(UpdateToolpathGeometry(t, c_, true), "");
  CQvxCurves moves;
  ASSERT_EQ(t.GenerateMoves(c_, moves, 20, 0, 0, false, true), 1);
  CHeightGrid grid;
  ASSERT_TRUE(grid.Setup(CRectD{-20, 120, 120, -20}, 20, 2));
  ASSERT_EQ(MillStock(moves, grid, t.tool, t.name, false), 1);
  // The groove: 6 wide around the square, 3 deep; the middle and the far corner untouched.
  for (auto [x, y, expected] : {std::tuple{50.0, -3.0, 17.0}, std::tuple{103.0, 50.0, 17.0}, std::tuple{50.0, -0.5, 17.0},
                                std::tuple{50.0, 50.0, 20.0}, std::tuple{50.0, -6.5, 20.0}, std::tuple{-15.0, -15.0, 20.0}}) {
    // The groove spans y from 0 to -6 here, so -0.5 lies just inside its inner edge and -6.5 just
    // past its outer one.
    double h = 0;
    ASSERT_TRUE(grid.GetCellHeight(static_cast<int>((x + 20) * 2), static_cast<int>((y + 20) * 2), h));
    EXPECT_NEAR(h, expected, 1e-5) << x << "," << y;
  }
  // Cancelling comes last because the checks above need a grid milled to the end. Milling and
  // sampling both answer 0 once the user cancels.
  ui_.cancelProgress = true;
  EXPECT_EQ(MillStock(moves, grid, t.tool, t.name, false), 0);
  CPoint3DArray points;
  EXPECT_EQ(AddMovePointsAll(moves, points, 5, 25, 0.01, t.name), 0);
}

}  // namespace
