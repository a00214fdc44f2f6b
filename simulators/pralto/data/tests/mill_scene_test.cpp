/*
 * Checks the buffers and draw lists the milling scene makes from small synthetic stocks whose
 * right answers can be counted by hand. Loaded builds a document, sends it through the packet's
 * bytes and returns what was read. The tests then fill the buffers, through RebuildScene or the
 * surface builder alone, and compare strips, vertices and draws with the grid's known heights. A
 * scene holds a reference to its data, so the data has to outlive it.
 */
#include "simulators/pralto/data/mill_scene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/byte_stream.h"
#include "platform/testing/recording_user_interaction.h"

namespace {

using sim::SceneDraw;

// A loaded document as a file gives it: a 200 x 100 x 10 stock, a path of
// points with the given kinds and one stop per point, and a grid of
// columns x rows whose heights height(c, r) gives.
template <class Height>
CSimData3 Loaded(int columns, int rows, Height height, std::vector<uint8_t> kinds = {0, 1, 0},
                 float width = 200, float length = 100) {
  CSimData3 d;
  d.blockWidth = width;
  d.blockLength = length;
  d.blockThickness = 10;
  d.offsetX = -100;
  d.offsetY = -50;
  d.zReference = 10;
  // Point i lies at (10i, 5i, 5) and stop i is the index i, so a stop number and a point number
  // mean the same in these tests.
  for (size_t i = 0; i < kinds.size(); ++i) {
    CPoint3D p(10.0 * i, 5.0 * i, 5);
    p.flag = kinds[i];
    d.points.Add(p);
    d.stops.push_back(static_cast<int32_t>(i));
  }
  d.grid.columns = columns;
  d.grid.rows = rows;
  d.grid.left = 0;
  d.grid.right = 200;
  d.grid.bottom = 0;
  d.grid.top = 100;
  // Heights go in row by row: cell (c, r) ends up at index r * columns + c.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) d.grid.heights.push_back(static_cast<float>(height(c, r)));
  // Read is what sets loaded_; a document filled by hand would not count as loaded.
  platform::ByteWriter w;
  d.Write(w);
  platform::ByteReader reader(w.Buffer());
  CSimData3 read;
  EXPECT_TRUE(read.Read(reader));
  return read;
}

auto Flat = [](int, int) { return 10.0; };
// A pocket 4 deep in the middle of the stock.
auto Pocket = [](int c, int r) { return c > 3 && c < 8 && r > 3 && r < 8 ? 6.0 : 10.0; };

std::vector<SceneDraw> DrawsOf(const sim::SceneFrame& frame, sim::SceneBufferId id) {
  std::vector<SceneDraw> out;
  for (const SceneDraw& d : frame.draws)
    if (d.buffer == id) out.push_back(d);
  return out;
}

TEST(MillScene, ProfilesTakeEveryKthRowAndColumnAndFlatRunsCollapse) {
  struct Case {
    int columns, rows, k;
  } cases[] = {{100, 100, 1}, {300, 300, 3}, {1, 1, 1}, {150, 40, 1}};
  for (const Case& c : cases) {
    const CSimData3 data = Loaded(c.columns, c.rows, Flat);
    CMillScene scene(data);
    scene.RebuildScene(0xFFFF00);
    EXPECT_EQ(scene.ProfileStep(), c.k) << c.columns;
    // Both divisions round up, so a last partial step would still count as a profile. 300 rows at
    // k = 3 give (300 + 2) / 3 = 100 strips, and with the columns 200.
    const size_t expected = static_cast<size_t>((c.rows + c.k - 1) / c.k + (c.columns + c.k - 1) / c.k);
    ASSERT_EQ(scene.MachinedStrips().size(), expected) << c.columns;
    ASSERT_EQ(scene.StockStrips().size(), expected) << c.columns;
    // A flat grid: each profile holds only its four end vertices.
    for (auto [first, count] : scene.MachinedStrips()) EXPECT_EQ(count, 4);
  }
}

TEST(MillScene, AMachinedProfileStepsWhereNeighbouringHeightsDiffer) {
  const CSimData3 data = Loaded(12, 12, Pocket);
  CMillScene scene(data);
  scene.RebuildScene(0xFFFF00);
  const sim::SceneBuffer& wire = *scene.Buffer(CMillScene::kMachinedWireframe);
  // Row 5 crosses the pocket: down at columns 3-4, up at 7-8.
  auto [first, count] = scene.MachinedStrips()[5];
  // Four end vertices and two for each of the two height steps: 0 and 10 at the left edge, 10 and
  // 6 at column 4, 6 and 10 at column 8, 10 and 0 at the right edge.
  ASSERT_EQ(count, 8);
  const double s = scene.SceneScale();
  EXPECT_EQ(wire[static_cast<size_t>(first)].position.z, 0);
  // Scene z falls as height rises, so lifting a vertex towards the camera subtracts kWireLift.
  EXPECT_NEAR(wire[static_cast<size_t>(first) + 1].position.z, -s * 10 - CMillScene::kWireLift, 1e-6);
  EXPECT_NEAR(wire[static_cast<size_t>(first) + 3].position.z, -s * 6 - CMillScene::kWireLift, 1e-6);
  EXPECT_NEAR(wire[static_cast<size_t>(first) + 3].position.x, scene.GridNode(4, 5, 0).x, 1e-6);
  EXPECT_EQ(wire[static_cast<size_t>(first + count - 1)].position.z, 0);
}

TEST(MillScene, RefusedSurfaceCoarsensStepByStepAndSaysByHowMuch) {
  const CSimData3 data = Loaded(40, 30, Pocket);
  struct Case {
    int a, b;           // the first steps the budget takes
    const char* factor;  // in the message, "" for none
  } cases[] = {{1, 1, ""}, {2, 1, "1.41"}, {2, 2, "2.00"}, {5, 4, "4.47"}, {6, 6, nullptr}};
  for (const Case& c : cases) {
    // The budget is the size the steps need: (rows / b + 2) * (columns / a + 2) cells of two
    // triangles. Steps 2 and 1 give 32 * 22 * 6 * 24 = 101376 bytes, which refuses the 193536 of
    // full resolution. The factor in the message is the root of a * b, so steps 5 and 4 give 4.47.
    const size_t allowed = (static_cast<size_t>(30 / c.b) + 2) * (40 / c.a + 2) * 2 * 3 * CMillScene::kSurfaceVertexBytes;
    platform::testing::RecordingUserInteraction ui;
    platform::ScopedUserInteraction scoped(ui);
    CMillScene scene(data);
    scene.SetSurfaceBudget([allowed](size_t bytes) { return bytes <= allowed; });
    scene.BuildSolidSurface();
    // Steps of 6 allow 7 * 8 * 6 * 24 = 8064 bytes, below the 12960 that steps 5 and 4 need, so no
    // surface is made.
    if (!c.factor) {
      EXPECT_EQ(scene.Buffer(CMillScene::kMachinedSurface), nullptr);
      continue;
    }
    EXPECT_EQ(scene.SurfaceColumnStep(), c.a);
    EXPECT_EQ(scene.SurfaceRowStep(), c.b);
    ASSERT_NE(scene.Buffer(CMillScene::kMachinedSurface), nullptr);
    if (*c.factor == 0) {
      EXPECT_TRUE(ui.messages.empty());
    } else {
      ASSERT_EQ(ui.Texts().size(), 1u);
      EXPECT_NE(ui.Texts()[0].find(std::string("by a ") + c.factor + " factor"), std::string::npos) << ui.Texts()[0];
    }
  }
}

TEST(MillScene, SurfaceClosesTheBlockAndShadesWallsAsVertical) {
  const CSimData3 data = Loaded(12, 12, Pocket);
  CMillScene scene(data);
  scene.BuildSolidSurface();
  const sim::SceneBuffer& surface = *scene.Buffer(CMillScene::kMachinedSurface);
  ASSERT_EQ(surface.size() % 3, 0u);
  // The whole area is covered at the top or pocket height, and the border band goes down to 0.
  const double s = scene.SceneScale();
  bool wallToZero = false, verticalWall = false;
  for (size_t i = 0; i < surface.size(); i += 3) {
    bool top = false, bottom = false;
    for (size_t j = i; j < i + 3; ++j) {
      top |= std::abs(surface[j].position.z + s * 10) < 1e-5;
      bottom |= surface[j].position.z == 0;
      const sim::SceneVec n = surface[j].normal;
      EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1, 1e-5);
      verticalWall |= n.z == 0;
    }
    // One triangle with a corner at the stock's top and another at exactly 0 shows that the border
    // reaches the bottom.
    wallToZero |= top && bottom;
  }
  EXPECT_TRUE(wallToZero);
  EXPECT_TRUE(verticalWall);
  // Cells 3 and 4 of row 5 differ by 4 while rows 4 to 6 are alike there, so the normal lies along
  // x. Its sign is left open.
  const sim::SceneVec n = scene.GridVertexNormal(4, 5);  // on the pocket's left wall
  EXPECT_EQ(n.z, 0);
  EXPECT_NEAR(std::abs(n.x), 1, 1e-6);
}

TEST(MillScene, LastStopShowsTheMachinedStockEarlierStopsTheStock) {
  const CSimData3 data = Loaded(12, 12, Pocket);
  CMillScene scene(data);
  scene.RebuildScene(0xFFFF00);
  const CMillScene::Switches both{true, true, true, true};
  // Three points give stops 0 to 2, so 2 is the last stop and 1 an earlier one.
  const sim::SceneFrame last = scene.Render(2, both, 0xFFFF00, 0);
  EXPECT_EQ(DrawsOf(last, CMillScene::kMachinedSurface).size(), 1u);
  EXPECT_EQ(DrawsOf(last, CMillScene::kMachinedWireframe).size(), scene.MachinedStrips().size());
  EXPECT_TRUE(DrawsOf(last, CMillScene::kStock).empty());
  EXPECT_TRUE(DrawsOf(last, CMillScene::kStockWireframe).empty());
  const sim::SceneFrame before = scene.Render(1, both, 0xFFFF00, 0);
  EXPECT_TRUE(DrawsOf(before, CMillScene::kMachinedSurface).empty());
  EXPECT_EQ(DrawsOf(before, CMillScene::kStock).size(), 6u);
  EXPECT_EQ(DrawsOf(before, CMillScene::kStockWireframe).size(), scene.StockStrips().size());
  // Stop 1 draws the path to point 1, whose kind 1 takes the green material.
  const auto path = DrawsOf(before, CMillScene::kToolPath);
  ASSERT_EQ(path.size(), 1u);
  EXPECT_EQ(path[0].count, 2);
  EXPECT_EQ(path[0].material.emissive, (sim::SceneRgba{0, 1, 0, 1}));
  // Stop 0 reaches a single point, which makes no line.
  EXPECT_TRUE(DrawsOf(scene.Render(0, both, 0xFFFF00, 0), CMillScene::kToolPath).empty());
  EXPECT_EQ(scene.Buffer(CMillScene::kAxes)->size(), 32u);
}

TEST(MillScene, ZeroSizeStockGivesScaleOneAndFinitePositions) {
  const CSimData3 data = Loaded(3, 3, Flat, {0, 0}, 0, 0);
  CMillScene scene(data);
  scene.RebuildScene(0xFFFF00);
  EXPECT_EQ(scene.SceneScale(), 1.0);
  // Buffers that were not built come back as null and are skipped; the others must hold no
  // infinity or NaN from dividing by the zero size.
  for (int id = 0; id < CMillScene::kBufferCount; ++id) {
    if (const sim::SceneBuffer* b = scene.Buffer(id)) {
      for (const sim::SceneVertex& v : *b)
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z)) << id;
    }
  }
}

}  // namespace
