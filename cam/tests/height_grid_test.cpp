/*
 * Checks the height grid on three levels: cell access and the mapping to world coordinates, the
 * byte format with its refusals, and milling by a tool. Grid fills the fields by hand and calls
 * ComputeMapping itself, while the milling tests go through Setup, then SetTool with a tool's
 * outline, then MillAt. Heights start at the top of the stock and MillAt takes an absolute height
 * for the tool's lowest point, so the tests look for nodes that ended up below the start.
 */
#include "cam/height_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <tuple>
#include <cmath>
#include <cstring>

#include "cam/cam_tool.h"
#include "drawing/qvx_curves.h"
#include "platform/byte_stream.h"

namespace {

// The mapping is derived from the bounds, so ComputeMapping comes after they are set. Heights are
// multiples of a quarter, which a float holds exactly here, so tests can compare them without a
// tolerance.
CHeightGrid Grid(int columns, int rows, double l, double r, double b, double t) {
  CHeightGrid g;
  g.columns = columns;
  g.rows = rows;
  g.topHeight = 0.25;
  g.left = l;
  g.right = r;
  g.bottom = b;
  g.top = t;
  g.heights.resize(static_cast<size_t>(columns) * rows);
  for (size_t i = 0; i < g.heights.size(); ++i) g.heights[i] = static_cast<float>(i) / 4;
  g.ComputeMapping();
  return g;
}

std::vector<uint8_t> WriteOf(const CHeightGrid& g) {
  platform::ByteWriter w;
  g.Write(w);
  return w.Buffer();
}

TEST(HeightGrid, CellsExistInsideTheGridOnlyAndAreRowMajor) {
  const CHeightGrid g = Grid(4, 3, 0, 40, 0, 30);
  double h = -1;
  ASSERT_TRUE(g.GetCellHeight(3, 2, h));
  EXPECT_EQ(h, (3 + 2 * 4) / 4.0);
  float f = 0;
  EXPECT_TRUE(g.GetCellHeight(1, 0, f));
  EXPECT_EQ(f, 0.25f);
  for (auto [c, r] : {std::pair{4, 0}, {-1, 0}, {0, 3}, {0, -1}}) EXPECT_FALSE(g.GetCellHeight(c, r, h)) << c << "," << r;
}

TEST(HeightGrid, NodesMapThroughTheBoundsAndAZeroExtentTakesTheOther) {
  const CHeightGrid g = Grid(4, 2, -20, 20, 10, 30);
  EXPECT_EQ(g.CellToWorldX(0), -20);
  EXPECT_EQ(g.CellToWorldX(4), 20);
  EXPECT_EQ(g.CellToWorldY(1), 20);
  // Corner coordinates leave out the left and bottom bounds: one column is 10 wide, whereas
  // CellToWorldX(1) would be -10.
  EXPECT_EQ(g.CellToCornerX(1), 10);
  EXPECT_EQ(g.CellToCornerY(2), 20);
  // Zero width: the height around the same centre.
  const CHeightGrid thin = Grid(4, 2, 5, 5, 0, 8);
  for (int c = 0; c <= 4; ++c) EXPECT_DOUBLE_EQ(thin.CellToWorldX(c), 5 - 4 + c * 8.0 / 4);
  // Both zero: the mapping stays as it was.
  CHeightGrid point = Grid(4, 2, -20, 20, 10, 30);
  point.left = point.right = point.bottom = point.top = 3;
  point.ComputeMapping();
  EXPECT_EQ(point.CellToWorldX(4), 20);
}

TEST(HeightGrid, RoundTripsAndRefusesWhatDoesNotFitTheData) {
  const CHeightGrid g = Grid(3, 2, 0, 3, 0, 2);
  const auto bytes = WriteOf(g);
  EXPECT_EQ(bytes.size(), 4u + 5 + 4 + 4 + 8 + 32 + 6 * 4);
  CHeightGrid back;
  platform::ByteReader r(bytes);
  ASSERT_EQ(back.Read(r), CHeightGrid::ReadResult::Ok);
  EXPECT_EQ(WriteOf(back), bytes);
  // The bytes hold the bounds but no mapping, so Read has to rebuild it for this to be 3.
  EXPECT_EQ(back.CellToWorldX(3), 3);

  // No columns: no heights stored or read.
  const auto empty = WriteOf(Grid(0, 5, 0, 1, 0, 1));
  EXPECT_EQ(empty.size(), 4u + 5 + 4 + 4 + 8 + 32);
  // The target still holds six heights from the read above, which this one must clear.
  platform::ByteReader re(empty);
  EXPECT_EQ(back.Read(re), CHeightGrid::ReadResult::Ok);
  EXPECT_TRUE(back.heights.empty());

  struct Case {
    const char* what;
    int32_t columns, rows;
    double left;
  } damaged[] = {{"65536 x 65536 heights in a small file", 65536, 65536, 0},
                 {"negative columns", -3, 2, 0},
                 {"bounds that are no number", 3, 2, std::nan("")}};
  // The offsets follow the layout summed above: columns at 9, rows at 13, the 8-byte top height at
  // 17, the left bound at 25. 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, so a size check
  // needs wider arithmetic.
  for (const auto& c : damaged) {
    auto b = bytes;
    std::memcpy(&b[9], &c.columns, 4);
    std::memcpy(&b[13], &c.rows, 4);
    std::memcpy(&b[25], &c.left, 8);
    // A refused read must leave the target's own column count, 1 here, untouched.
    CHeightGrid kept = Grid(1, 1, 0, 1, 0, 1);
    platform::ByteReader rd(b);
    EXPECT_EQ(kept.Read(rd), CHeightGrid::ReadResult::Damaged) << c.what;
    EXPECT_EQ(kept.columns, 1) << c.what;
  }
  auto newer = bytes;
  newer[8] = '1';
  platform::ByteReader rn(newer);
  EXPECT_EQ(back.Read(rn), CHeightGrid::ReadResult::NewerVersion);
}

}  // namespace

namespace {

// A grid at 2 cells per unit over 100 x 50, 20 high, milled by the tool.
struct Milled {
  CHeightGrid grid;
  explicit Milled(const CCamTool& tool) {
    EXPECT_TRUE(grid.Setup(CRectD{0, 50, 100, 0}, 20, 2));
    CQvxCurves outline;
    tool.BuildOutline(outline);
    grid.SetTool(outline, tool.D, tool.type == CCamTool::kSlotDrill);
  }
  // Nodes lowered, and the farthest of them from (x, y).
  std::pair<int, double> Lowered(double x, double y) const {
    int count = 0;
    double farthest = 0;
    for (int r = 0; r < grid.rows; ++r)
      for (int c = 0; c < grid.columns; ++c) {
        float h = 0;
        grid.GetCellHeight(c, r, h);
        if (h >= 20) continue;
        ++count;
        // The distance stays 0 when nothing was lowered, so a caller relying on it has to check
        // the count as well.
        farthest = std::max(farthest, std::hypot(grid.CellToWorldX(c) - x, grid.CellToWorldY(r) - y));
      }
    return {count, farthest};
  }
};

CCamTool Tool(int type, double diameter, double angle = 0) {
  CCamTool t;
  t.type = type;
  t.D = diameter;
  t.A = angle;
  return t;
}

// Its table is sized by the profile, not by how many of its steps fit in a
// cell: a micron tool on a 1-unit grid once needed terabytes.
TEST(HeightGridMilling, ATinyToolMillsOnlyTheNodeItStandsOn) {
  CHeightGrid g;
  ASSERT_TRUE(g.Setup(CRectD{0, 50, 100, 0}, 20, 1));
  CCamTool tiny = Tool(CCamTool::kSlotDrill, 1e-6);
  CQvxCurves outline;
  tiny.BuildOutline(outline);
  g.SetTool(outline, tiny.D, true);
  g.MillAt(10, 10, 15);
  // This point is 0.4 from the nearest node, far beyond the tool's radius, so no second node may
  // drop.
  g.MillAt(10.4, 10, 15);
  int lowered = 0;
  for (float h : g.heights) lowered += h < 20 ? 1 : 0;
  EXPECT_EQ(lowered, 1);
  float h = 0;
  ASSERT_TRUE(g.GetCellHeight(10, 10, h));
  EXPECT_FLOAT_EQ(h, 15);
}

TEST(HeightGridMilling, SetupCoversTheRectangleAtTheTopHeight) {
  CHeightGrid g;
  ASSERT_TRUE(g.Setup(CRectD{0, 50, 100, 0}, 20, 2));
  EXPECT_EQ(g.columns, 200);
  EXPECT_EQ(g.rows, 100);
  EXPECT_TRUE(g.IsAllocated());
  EXPECT_TRUE(std::all_of(g.heights.begin(), g.heights.end(), [](float h) { return h == 20; }));
  EXPECT_EQ(g.CellToWorldX(3), 1.5);
  CHeightGrid none;
  // Two cells per unit would need 2e9 x 2e9 heights; Setup refuses and leaves the grid empty.
  EXPECT_FALSE(none.Setup(CRectD{0, 1e9, 1e9, 0}, 20, 2));
  EXPECT_FALSE(none.IsAllocated());
  EXPECT_EQ(none.columns, 0);
}

TEST(HeightGridMilling, AFlatToolLowersTheDiscUnderItAndNothingElse) {
  Milled m(Tool(CCamTool::kSlotDrill, 6));
  m.grid.MillAt(50, 25, 18);
  for (int r = 0; r < m.grid.rows; ++r)
    for (int c = 0; c < m.grid.columns; ++c) {
      float h = 0;
      ASSERT_TRUE(m.grid.GetCellHeight(c, r, h));
      const double d = std::hypot(m.grid.CellToWorldX(c) - 50, m.grid.CellToWorldY(r) - 25);
      // Nodes within 1e-6 of the rim are left unchecked, as rounding may put them on either side.
      if (d < 3 - 1e-6) {
        EXPECT_FLOAT_EQ(h, 18) << d;
      }
      if (d > 3 + 1e-6) {
        EXPECT_FLOAT_EQ(h, 20) << d;
      }
    }
  // Just outside the rectangle, within the radius: the border nodes go down.
  m.grid.MillAt(-2, 10, 19);
  float border = 0;
  ASSERT_TRUE(m.grid.GetCellHeight(0, 20, border));
  EXPECT_FLOAT_EQ(border, 19);
  // Beyond the reach: nothing.
  const auto before = m.Lowered(0, 0).first;
  m.grid.MillAt(-4, 10, 0);
  EXPECT_EQ(m.Lowered(0, 0).first, before);
  // A point that is no number (a damaged arc's) mills nothing.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Ordered comparisons with NaN are false, so a test for lying outside the grid lets it through,
  // and converting NaN or an infinity to an integer index is undefined behaviour.
  for (const auto& [x, y, z] : {std::tuple{nan, 10.0, 19.0}, std::tuple{50.0, nan, 19.0}, std::tuple{50.0, 10.0, nan},
                                std::tuple{-inf, 10.0, 0.0}, std::tuple{50.0, inf, 0.0}}) {
    m.grid.MillAt(x, y, z);
    EXPECT_EQ(m.Lowered(0, 0).first, before) << x << " " << y << " " << z;
  }
}

TEST(HeightGridMilling, AVBitOneDeepLowersANarrowerDiscThanItsDiameter) {
  Milled m(Tool(CCamTool::kVBit, 10, 90));
  m.grid.MillAt(50, 25, 19);
  const auto [count, farthest] = m.Lowered(50, 25);
  EXPECT_GT(count, 0);
  // A 90 degree cone one deep is 2 across.
  EXPECT_LE(farthest, 1.0 + 1e-6);
  float tip = 0;
  // Node (100, 50) is the point (50, 25) at two cells per unit, where the tip stands.
  ASSERT_TRUE(m.grid.GetCellHeight(100, 50, tip));
  EXPECT_NEAR(tip, 19, 1e-4);
}

}  // namespace
