/*
 * Checks the packet handed to the machining viewer: toolpath points with a rapid flag, the
 * playback stops chosen along them, the stock block and a grid of heights. Small packets are built
 * by hand to pin the stop rule, the block offsets, the byte layout and the launch call, while one
 * test runs the whole build on a square job. Stops are indexes into the points, so the points must
 * be in place before the stops are asked for. The packet calls return 1 for success and 0 for
 * failure.
 */
#include "cam/simulation_packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cam/cam_preparation.h"
#include "cam/tests/cam_job_support.h"
#include "cam/toolpath.h"
#include "platform/byte_stream.h"

namespace {

using namespace cam;
using namespace cam::testing;
using Stops = std::vector<int32_t>;

struct P {
  double x, y, z;
  bool rapid;
};

CSimulationPacket WithPoints(std::initializer_list<P> points) {
  CSimulationPacket packet;
  for (const P& p : points) packet.points.AddXYZFlag(p.x, p.y, p.z, p.rapid);
  return packet;
}

// The check inside is an EXPECT, so a failed write is reported and the buffer still goes back for
// comparison.
std::vector<uint8_t> Bytes(const CSimulationPacket& packet) {
  platform::ByteWriter out;
  EXPECT_EQ(packet.Write(out), 1);
  return out.Buffer();
}

TEST(SimulationPacket, StopsFallEveryStepOfPathWithRapidMovesCountedAtAFifth) {
  struct Case {
    const char* what;
    std::initializer_list<P> points;
    bool inch;
    Stops stops;
  };
  // The step is 5 mm, or 0.2 in an inch drawing, and a path with points closes with its last one
  // even if that already got a stop: 12 mm at feed gives 0, 1 and 1 again. A 12 mm rapid counts 12
  // / 5 = 2.4, below the step, so just first and last remain. In the 3D case the segments are 5,
  // 3, 2 and 1 long: 5 stops at point 1, 3 + 2 at point 3, and point 4 is the end.
  const Case cases[] = {
      {"12 mm at feed", {{0, 0, 0, false}, {12, 0, 0, false}}, false, {0, 1, 1}},
      {"12 mm rapid counts 2.4", {{0, 0, 0, false}, {12, 0, 0, true}}, false, {0, 1}},
      {"3D distance, restarted at each stop",
       {{0, 0, 0, false}, {0, 3, 4, false}, {0, 6, 4, false}, {0, 8, 4, false}, {0, 9, 4, false}},
       false,
       {0, 1, 3, 4}},
      {"exactly the step", {{0, 0, 0, false}, {5, 0, 0, false}, {6, 0, 0, false}}, false, {0, 1, 2}},
      {"an inch drawing stops every 0.2", {{0, 0, 0, false}, {0.1, 0, 0, false}, {0.3, 0, 0, false}}, true,
       {0, 2, 2}},
      {"a single point", {{1, 2, 3, false}}, false, {0, 0}},
      {"an empty path has no stop", {}, false, {}},
  };
  for (const Case& c : cases) {
    CSimulationPacket packet = WithPoints(c.points);
    packet.AddPlaybackStops(c.inch);
    EXPECT_EQ(packet.stops, c.stops) << c.what;
  }
}

TEST(SimulationPacket, BlockOffsetsAreMinusTheCentreAndTheZReferenceFollowsTheOrigin) {
  CSimulationPacket packet;
  // The rectangle runs left, top, right, bottom. Its centre is (-20 + 120) / 2 = 50 on both axes,
  // hence offsets of -50. The last argument puts the origin on the top face, which makes the Z
  // reference the thickness; with false it is 0.
  packet.SetBlock(CRectD(-20, 120, 120, -20), 20, true);
  EXPECT_EQ(packet.blockWidth, 140);
  EXPECT_EQ(packet.blockLength, 140);
  EXPECT_EQ(packet.blockThickness, 20);
  EXPECT_EQ(packet.offsetX, -50);
  EXPECT_EQ(packet.offsetY, -50);
  EXPECT_EQ(packet.zReference, 20);
  packet.SetBlock(CRectD(-30, 10, 30, -10), 8, false);
  EXPECT_EQ(packet.offsetX, 0);
  EXPECT_EQ(packet.offsetY, 0);
  EXPECT_EQ(packet.zReference, 0);
}

TEST(SimulationPacket, WritesItsGoldenBytes) {
  CSimulationPacket packet = WithPoints({{0, 0, 20, true}, {12, 0, 17, false}});
  packet.SetBlock(CRectD(-20, 120, 120, -20), 20, true);
  packet.AddPlaybackStops(false);
  ASSERT_TRUE(packet.grid.Setup(CRectD(0, 1, 1, 0), 20, 2));
  // One cell differs from the other three, so the order of the cells shows in the bytes.
  packet.grid.heights[1] = 17;
  const std::vector<uint8_t> bytes = Bytes(packet);
  // Stop count after version 9, block 24, points 9 + 4 + 2 x 25; then the grid.
  constexpr size_t kStops = 9 + 24 + 13 + 50;
  // That makes 185 bytes: 4 + 3 * 4 holds the stop count and three stops, and 4 * 4 the four cells
  // of a 1 by 1 area at density 2. Asserting the size first keeps the copy below inside the
  // buffer.
  ASSERT_EQ(bytes.size(), kStops + 4 + 3 * 4 + 9 + 8 + 8 + 32 + 4 * 4);
  int32_t count = 0;
  std::memcpy(&count, &bytes[kStops], 4);
  EXPECT_EQ(count, 3);  // 0, 1 (12.4 of path), 1 again as the last
  const std::string golden = std::string(VELKOR_CAM_TEST_DATA_DIR) + "/simulation_packet.bin";
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << "missing fixture " << golden;
  const std::vector<uint8_t> expected{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, expected);
  // An empty packet keeps its headers and writes no cells.
  EXPECT_EQ(Bytes(CSimulationPacket{}).size(), 9 + 24 + 13 + 4 + 9 + 8 + 8 + 32u);
}

class PacketTest : public CamTest {};

TEST_F(PacketTest, TheSquareJobFillsPointsStopsAndAMilledGrid) {
  CToolpathList list;
  list.AddCopy(SquareJob(c_));
  SimulationChoice choice;
  choice.gridDensity = 2;
  CSimulationPacket packet;
  ASSERT_EQ(BuildSimulationPacket(packet, c_, list, SquareJobStock(), choice), 1);
  ASSERT_GT(packet.points.GetSize(), 100);
  // Heights from the stock's bottom: home 20 and safe 5 above its top,
  // where the machine goes with the origin on the top face.
  const CPoint3D& first = packet.points[0];
  EXPECT_NEAR(first.x, -10, 1e-9);
  EXPECT_NEAR(first.z, 40, 1e-9);
  EXPECT_EQ(first.flag, 1);
  int rapid = 0, lowest = 0, rapidBelowSafe = 0;
  for (int i = 0; i < packet.points.GetSize(); ++i) {
    const CPoint3D& p = packet.points[i];
    rapid += p.flag;
    // 17 is the stock's 20 less the groove's 3, so this counts the points at full depth.
    if (p.z < 17 + 1e-9) ++lowest;
    // Rapids come down from the safe height in one move, to 1 above the
    // stock's top, where the feed takes over; nothing rapid lies between.
    if (p.flag && p.z < 25 - 1e-9 && p.z > 21 + 1e-9) ++rapidBelowSafe;
    if (p.flag) EXPECT_GE(p.z, 21 - 1e-9) << i;
    EXPECT_GE(p.z, 17 - 1e-9) << i;
  }
  EXPECT_GT(rapid, 0);
  EXPECT_GT(lowest, 0);
  EXPECT_EQ(rapidBelowSafe, 0);
  ASSERT_GE(packet.stops.size(), 2u);
  EXPECT_EQ(packet.stops.front(), 0);
  EXPECT_EQ(packet.stops.back(), packet.points.GetSize() - 1);
  for (size_t i = 1; i < packet.stops.size(); ++i) EXPECT_GE(packet.stops[i], packet.stops[i - 1]);
  // The groove is milled 3 deep, the middle left.
  double h = 0;
  // A cell index is the distance from the stock's corner at -20 times the density of 2: x = 50
  // gives 140, and y = -3, the middle of the groove, gives 34.
  ASSERT_TRUE(packet.grid.GetCellHeight((50 + 20) * 2, (-3 + 20) * 2, h));
  EXPECT_NEAR(h, 17, 1e-5);
  ASSERT_TRUE(packet.grid.GetCellHeight(140, 140, h));
  EXPECT_NEAR(h, 20, 1e-5);

  // Geometry dropped since is made again first.
  RemoveToolpathPieces(c_, -1);
  CSimulationPacket again;
  ASSERT_EQ(BuildSimulationPacket(again, c_, list, SquareJobStock(), choice), 1);
  EXPECT_EQ(again.points.GetSize(), packet.points.GetSize());

  // Only the visible part of the stock, and no admitted toolpath: no points, no stops.
  choice.onlyVisible = true;
  choice.visible = CRectD(0, 50, 50, 0);
  choice.toolpaths.admit = GCodeChoice::Admit::Selected;
  choice.toolpaths.selected = 3;
  CSimulationPacket none;
  EXPECT_EQ(BuildSimulationPacket(none, c_, list, SquareJobStock(), choice), 1);
  EXPECT_EQ(none.blockWidth, 50);
  EXPECT_EQ(none.offsetX, -25);
  EXPECT_EQ(none.points.GetSize(), 0);
  EXPECT_TRUE(none.stops.empty());
  EXPECT_EQ(none.grid.columns, 100);

  // A grid that cannot be made fails the toolpath.
  choice = SimulationChoice{};
  // The reset admits the toolpath again. The same choice with density 2 succeeded above, which
  // leaves the grid as the cause of the 0.
  choice.gridDensity = 0;
  CSimulationPacket gridless;
  EXPECT_EQ(BuildSimulationPacket(gridless, c_, list, SquareJobStock(), choice), 0);
}

TEST(SimulationPacket, TheLaunchHandsTheWrittenBytesToTheViewerRunner) {
  CSimulationPacket packet = WithPoints({{0, 0, 0, false}, {12, 0, 0, false}});
  packet.AddPlaybackStops(false);
  std::vector<uint8_t> handed;
  std::string mapping, program;
  const int result = packet.LaunchMachiningSimulator(
      [&](platform::ByteWriter& file, const std::string& m, const std::string& p) {
        // The buffer is copied while the writer is at hand, so that it can be compared after the
        // launch has returned.
        handed = file.Buffer(), mapping = m, program = p;
        return 1;
      });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(handed, Bytes(packet));
  EXPECT_EQ(mapping, "ClipboardOrmaltSim");
  EXPECT_EQ(program, "Pralto.exe");
  // With no runner to call, the launch reports 0.
  EXPECT_EQ(packet.LaunchMachiningSimulator({}), 0);
}

}  // namespace
