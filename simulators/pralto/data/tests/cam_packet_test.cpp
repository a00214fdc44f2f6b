// The main program's simulation packet of the square CAM fixture job, as
// the milling simulator receives it, saves it and as LinuxCNC reads the
// same job's G-code.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <unistd.h>

#include "cam/post_processor.h"
#include "cam/simulation_packet.h"
#include "cam/tests/cam_job_support.h"
#include "platform/byte_stream.h"
#include "platform/shared_memory.h"
#include "platform/testing/temp_dir.h"
#include "simulators/pralto/data/sim_data3.h"

namespace {

using namespace cam;
using namespace cam::testing;
using Bytes = std::vector<uint8_t>;

// Builds the packet anew for each test from the square job and keeps its bytes, so that files and
// received data can be compared with the fields as well as with the exact bytes.
class CamPacketTest : public CamTest {
 protected:
  void SetUp() override {
    list_.AddCopy(SquareJob(c_));
    SimulationChoice choice;
    choice.gridDensity = 0.5;  // 70 x 70 cells keep the fixture small
    ASSERT_EQ(BuildSimulationPacket(packet_, c_, list_, SquareJobStock(), choice), 1);
    platform::ByteWriter out;
    packet_.Write(out);
    bytes_ = out.Buffer();
  }
  CToolpathList list_;
  CSimulationPacket packet_;
  Bytes bytes_;
};

TEST_F(CamPacketTest, TheJobsPacketIsTheSimulatorsFixtureAndItSavesItByteForByte) {
  const std::string fixture = std::string(VELKOR_TEST_DATA_DIR) + "/square_job.prl";
  const std::string stored = ReadAll(fixture);
  ASSERT_FALSE(stored.empty()) << "missing fixture " << fixture;
  // The stored file ties two things together: the packet builder must still give these bytes, and
  // the simulator must open and save them unchanged. A deliberate change of the layout or of the
  // job's path needs a new fixture.
  EXPECT_EQ(Bytes(stored.begin(), stored.end()), bytes_);
  CSimData3 opened;
  ASSERT_TRUE(opened.Open(fixture));
  platform::testing::TempDir dir;
  ASSERT_TRUE(opened.Save(dir.File("again.prl")));
  EXPECT_EQ(ReadAll(dir.File("again.prl")), stored);
}

TEST_F(CamPacketTest, ThePacketReachesTheSimulatorThroughSharedMemory) {
  // The process id keeps parallel test runs, and a simulator using the real block name, from
  // sharing this block.
  const std::string name = "ClipboardOrmaltSimCam" + std::to_string(::getpid());
  SharedMemoryBlock block;
  std::string mapping;
  // What the application's runner does with the bytes, short of starting the program.
  const int launched = packet_.LaunchMachiningSimulator(
      [&](platform::ByteWriter& file, const std::string& m, const std::string&) {
        mapping = m;
        return block.Create(name, file.Buffer()) == SharedMemoryBlock::Result::Ok ? 1 : 0;
      });
  ASSERT_EQ(launched, 1);
  // The launcher names the real block, although the bytes were put under the test's own name.
  EXPECT_EQ(mapping, kSim3BlockName);
  CSimData3 received;
  ASSERT_TRUE(received.ReceiveFromMapping(name));
  // ReceiveFromMapping is true as soon as the block exists; IsLoaded tells whether its bytes were
  // accepted.
  ASSERT_TRUE(received.IsLoaded());
  ASSERT_EQ(received.points.GetSize(), packet_.points.GetSize());
  for (int i = 0; i < packet_.points.GetSize(); ++i) {
    EXPECT_EQ(received.points[i].x, packet_.points[i].x) << i;
    EXPECT_EQ(received.points[i].z, packet_.points[i].z) << i;
    EXPECT_EQ(received.points[i].flag, packet_.points[i].flag) << i;
  }
  ASSERT_EQ(received.stops.size(), packet_.stops.size());
  // The last stop is the index of the last point, so playback ends at the end of the path.
  EXPECT_EQ(received.stops.back(), packet_.points.GetSize() - 1);
  EXPECT_EQ(received.zReference, 20);
  platform::testing::TempDir dir;
  ASSERT_TRUE(received.Save(dir.File("received.prl")));
  const std::string saved = ReadAll(dir.File("received.prl"));
  EXPECT_EQ(Bytes(saved.begin(), saved.end()), bytes_);
}

TEST_F(CamPacketTest, EveryMoveLinuxCncReadsInTheJobsGCodeEndsOnAPointOfThePath) {
  if (!HaveRs274()) GTEST_SKIP() << "LinuxCNC's rs274 (linuxcnc-uspace) is not installed";
  platform::testing::TempDir dir;
  const std::string program = dir.File("square.ngc");
  CPostProcessor post(false);
  ASSERT_EQ(post.Load(std::string(VELKOR_INSTALL_DATA_DIR) + "/InstPostProcessor/gcode_arc_mm.con"), 1);
  ASSERT_EQ(ExportGCode(c_, list_, post, program, SquareJobStock(), GCodeChoice{}), 1);
  const int rc = RunRs274(program, dir.File("square.canon"), dir.File("square.log"));
  const std::string log = ReadAll(dir.File("square.log"));
  ASSERT_EQ(rc, 0) << log;
  const std::vector<Point3> moves = Rs274Points(ReadAll(dir.File("square.canon")));
  ASSERT_GT(moves.size(), 10u);
  // The G-code's heights are from the stock's top, the packet's from its bottom.
  const double lift = packet_.zReference;
  // With zReference 20, a G-code height of -5 is compared with a packet height of 15. The
  // tolerance of 0.002 leaves room for rounding in the program's text.
  auto on = [&](const Point3& m, const CPoint3D& p) {
    return std::fabs(m.x - p.x) < 0.002 && std::fabs(m.y - p.y) < 0.002 && std::fabs(m.z + lift - p.z) < 0.002;
  };
  // In order; the program's own start and end blocks may move before the
  // path starts and after it is back home.
  const int last = packet_.points.GetSize() - 1;
  // at is the last path point matched. The search for the next move starts there, not one further,
  // so a move that repeats the position still matches. After point 4, a move lying on point 6 sets
  // at to 6; a move on no later point leaves it unchanged.
  int at = 0, matched = 0, outside = 0;
  for (const Point3& m : moves) {
    int i = at;
    while (i <= last && !on(m, packet_.points[i])) ++i;
    if (i > last) {
      ++outside;
      // Misses are accepted before the first match and once the last point is reached; a miss
      // between the two is a move the path lacks.
      EXPECT_TRUE(matched == 0 || at == last)
          << "(" << m.x << ", " << m.y << ", " << m.z << ") is on no later point of the path";
      continue;
    }
    at = i, ++matched;
  }
  EXPECT_LE(outside, 2);
  EXPECT_EQ(at, last);
}

}  // namespace
