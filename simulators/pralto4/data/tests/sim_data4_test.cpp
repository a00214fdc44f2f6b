#include "simulators/pralto4/data/sim_data4.h"

#include <gtest/gtest.h>

#include <cstring>

#include <unistd.h>

#include "platform/byte_stream.h"
#include "platform/shared_memory.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

CSimPathArray Path(std::initializer_list<CSimPathPoint> points) {
  CSimPathArray a;
  a.points = points;
  return a;
}

CSimData4 Sample() {
  CSimData4 d;
  d.placementFlag = 0;
  d.units = 1;
  d.blockWidth = 600;
  d.blockLength = 260;
  d.blockHeight = 40;
  d.offsetX = 10;
  d.leftDistance = 30;
  d.rightDistance = 20;
  d.reserved = 7.5f;
  d.tubeSides = 12;
  d.left = Path({{0, 0, 0}, {100, 5, 1}, {200, 0, 2}});
  d.right = Path({{0, 0, 0}, {90, 4, 1}, {180, 0, 2}});
  return d;
}

Bytes WriteOf(const CSimData4& d) {
  platform::ByteWriter w;
  EXPECT_TRUE(d.Write(w));
  return w.Buffer();
}

template <typename T>
void Put(Bytes& b, T v) {
  uint8_t raw[sizeof v];
  std::memcpy(raw, &v, sizeof v);
  b.insert(b.end(), raw, raw + sizeof v);
}

// The layout laid down field by field, independently of the writer.
Bytes ExpectedBytes(const CSimData4& d) {
  Bytes b;
  Put<int32_t>(b, 5);
  for (char c : std::string("v1.00")) b.push_back(static_cast<uint8_t>(c));
  Put(b, d.placementFlag);
  Put(b, d.units);
  for (float v : {d.blockWidth, d.blockLength, d.blockHeight, d.offsetX, d.offsetY, d.sceneOffsetX, d.sceneOffsetY,
                  d.sceneOffsetZ, d.leftDistance, d.rightDistance, d.reserved, d.baseHeight, d.cncTravelX,
                  d.cncTravelY}) {
    Put(b, v);
  }
  Put(b, d.densifyFlag);
  Put(b, d.densifyStep);
  Put(b, d.wireDisplay);
  Put(b, d.tubeRadius);
  Put(b, d.tubeSides);
  for (const CSimPathArray* a : {&d.left, &d.right}) {
    Put<int32_t>(b, a->GetSize());
    for (const auto& p : a->points) {
      Put(b, p.x);
      Put(b, p.y);
      b.push_back(p.kind);
    }
  }
  return b;
}

TEST(SimData4, WritesTheFileLayoutAndReadsItBackByteForByte) {
  const CSimData4 d = Sample();
  const Bytes bytes = WriteOf(d);
  EXPECT_EQ(bytes, ExpectedBytes(d));
  EXPECT_EQ(bytes.size(), 4u + 5 + 84 + 4 + 3 * 17 + 4 + 3 * 17);

  CSimData4 back;
  EXPECT_FALSE(back.IsLoaded());
  platform::ByteReader r(bytes);
  ASSERT_TRUE(back.Read(r));
  EXPECT_TRUE(back.IsLoaded());
  EXPECT_EQ(back.left.points[2].kind, 2);
  EXPECT_EQ(back.right.points[1].x, 90);
  EXPECT_EQ(WriteOf(back), bytes);
}

TEST(SimData4, ANewerVersionIsRefusedNamingTheFileAndAnOlderOneReads) {
  platform::testing::TempDir dir;
  Bytes bytes = WriteOf(Sample());
  CSimData4 old;
  old.blockWidth = 123;
  for (const char* version : {"v1.01", "v0.99"}) {
    std::memcpy(&bytes[4], version, 5);
    const std::string path = dir.Write("job.vrs4", std::string(bytes.begin(), bytes.end()));
    platform::testing::RecordingUserInteraction ui;
    CSimData4 d = old;
    const bool newer = std::string(version) == "v1.01";
    EXPECT_EQ(d.Open(path), !newer) << version;
    if (newer) {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Error);
      EXPECT_TRUE(ui.Saw("The file '" + path + "' has an invalid format version")) << ui.Texts()[0];
      EXPECT_EQ(d.blockWidth, 123);
      EXPECT_FALSE(d.IsLoaded());
    } else {
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_EQ(d.blockWidth, 600);
    }
  }
}

TEST(SimData4, PlacementIsDerivedFromTheBlockAndTheDistances) {
  CSimData4 d = Sample();
  d.placementFlag = 1;
  platform::ByteReader r(WriteOf(d));
  CSimData4 back;
  ASSERT_TRUE(back.Read(r));
  EXPECT_EQ(back.blockRect.left, -300);
  EXPECT_EQ(back.blockRect.right, 300);
  EXPECT_EQ(back.blockRect.bottom, 10);
  EXPECT_EQ(back.blockRect.top, 270);
  EXPECT_EQ(back.wireSpan, 650);
  EXPECT_EQ(back.leftFace, 30 - 325);
  EXPECT_EQ(back.rightFace, 325 - 20);
  EXPECT_EQ(back.sceneOffsetY, -(10 + 130));
  // Written back as the placement left it.
  platform::ByteReader again(WriteOf(back));
  CSimData4 twice;
  ASSERT_TRUE(twice.Read(again));
  EXPECT_EQ(twice.sceneOffsetY, -140);
}

TEST(SimData4, DensificationCutsTheLongerSegmentIntoEqualParts) {
  struct Case {
    const char* what;
    CSimPathPoint l0, l1, r0, r1;
    float step;
    int inserted;
  } cases[] = {
      {"the example: 3.5 against 2", {0, 0, 0}, {3.5, 0, 0}, {0, 0, 0}, {2, 0, 0}, 1, 4},
      {"exactly twice the step", {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1, 0, 0}, 1, 3},
      {"just below twice the step", {0, 0, 0}, {1.999, 0, 0}, {0, 0, 0}, {1, 0, 0}, 1, 0},
      {"a point of another kind allows ten steps", {0, 0, 0}, {15, 0, 1}, {0, 0, 0}, {0, 0, 1}, 1, 0},
      {"and cuts past twenty", {0, 0, 0}, {25, 0, 1}, {0, 0, 0}, {0, 0, 1}, 1, 3},
      {"a step that is no length leaves the paths", {0, 0, 0}, {50, 0, 0}, {0, 0, 0}, {50, 0, 0}, 0, 0},
  };
  for (const auto& c : cases) {
    CSimData4 d;
    d.densifyFlag = 1;
    d.densifyStep = c.step;
    d.left = Path({c.l0, c.l1});
    d.right = Path({c.r0, c.r1});
    platform::ByteReader r(WriteOf(d));
    CSimData4 back;
    ASSERT_TRUE(back.Read(r)) << c.what;
    ASSERT_EQ(back.left.GetSize(), 2 + c.inserted) << c.what;
    ASSERT_EQ(back.right.GetSize(), 2 + c.inserted) << c.what;
    for (int k = 1; k <= c.inserted; ++k) {
      const double f = static_cast<double>(k) / (c.inserted + 1);
      EXPECT_DOUBLE_EQ(back.left.points[k].x, c.l1.x * f) << c.what;
      EXPECT_DOUBLE_EQ(back.right.points[k].x, c.r1.x * f) << c.what;
      EXPECT_EQ(back.left.points[k].kind, c.l1.kind) << c.what;
    }
  }
  // One carriage standing: its inserted points all equal its previous point.
  CSimData4 d;
  d.placementFlag = 0;
  d.densifyFlag = 1;
  d.densifyStep = 1;
  d.left = Path({{5, 5, 0}, {5, 5, 0}});
  d.right = Path({{0, 0, 0}, {10, 0, 0}});
  ASSERT_TRUE(d.DensifyPaths());
  ASSERT_EQ(d.left.GetSize(), 13);
  for (const auto& p : d.left.points) EXPECT_EQ(p.x, 5);
  // Densified paths are written densified with the flag kept; reading them
  // again inserts nothing more.
  const Bytes once = WriteOf(d);
  platform::ByteReader r(once);
  CSimData4 back;
  ASSERT_TRUE(back.Read(r));
  EXPECT_EQ(back.left.GetSize(), 13);
  EXPECT_EQ(WriteOf(back), once);
}

TEST(SimData4, DamagedFilesAreRefusedWholeWithTheirReason) {
  platform::testing::RecordingUserInteraction ui;
  const Bytes good = WriteOf(Sample());
  CSimData4 kept = Sample();
  kept.blockWidth = 1;
  // Every cut short of the whole file.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    CSimData4 d = kept;
    platform::ByteReader r(Bytes(good.begin(), good.begin() + static_cast<long>(cut)));
    EXPECT_FALSE(d.Read(r, "cut.vrs4")) << cut;
    EXPECT_EQ(d.blockWidth, 1) << cut;
    EXPECT_EQ(d.left.GetSize(), 3) << cut;
  }
  // A count far past the data, and a negative one.
  for (int32_t count : {0x7fffffff, -1}) {
    Bytes b = good;
    std::memcpy(&b[4 + 5 + 84], &count, 4);
    CSimData4 d;
    platform::ByteReader r(b);
    EXPECT_FALSE(d.Read(r, "count.vrs4"));
  }
  EXPECT_TRUE(ui.Saw("count.vrs4"));
  // A step so fine that the paths would not fit in memory.
  CSimData4 fine = Sample();
  fine.densifyFlag = 1;
  fine.densifyStep = 1e-9f;
  platform::ByteReader r(WriteOf(fine));
  CSimData4 d;
  EXPECT_FALSE(d.Read(r, "fine.vrs4"));
  EXPECT_TRUE(ui.Saw("too many points"));
}

TEST(SimData4, SaveAndOpenReportFailuresWithTheFileName) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  const CSimData4 d = Sample();
  const std::string path = dir.File("job.vrs4");
  ASSERT_TRUE(d.Save(path));
  CSimData4 back;
  ASSERT_TRUE(back.Open(path));
  EXPECT_EQ(WriteOf(back), WriteOf(d));
  EXPECT_TRUE(ui.messages.empty());

  EXPECT_FALSE(back.Open(dir.File("missing.vrs4")));
  EXPECT_FALSE(d.Save(dir.File("no/such/folder/job.vrs4")));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(ui.Saw("missing.vrs4"));
  EXPECT_TRUE(ui.Saw("no/such/folder/job.vrs4"));
}

TEST(SimData4, TheHandedOverBlockIsReadAndNoBlockLeavesTheDataEmpty) {
  platform::testing::RecordingUserInteraction ui;
  const std::string name = "VelkorSim4Test" + std::to_string(::getpid());
  CSimData4 d;
  EXPECT_FALSE(d.ReceiveFromMapping(name));
  EXPECT_FALSE(d.IsLoaded());

  const Bytes bytes = WriteOf(Sample());
  {
    SharedMemoryBlock block;
    ASSERT_EQ(block.Create(name, bytes), SharedMemoryBlock::Result::Ok);
    ASSERT_TRUE(d.ReceiveFromMapping(name));
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_EQ(WriteOf(d), bytes);
  }
  // A newer block is found but refused with the message naming no file; the
  // data stays as it was.
  Bytes newer = bytes;
  newer[8] = '1';
  SharedMemoryBlock block;
  ASSERT_EQ(block.Create(name, newer), SharedMemoryBlock::Result::Ok);
  d.blockWidth = 5;
  EXPECT_TRUE(d.ReceiveFromMapping(name));
  EXPECT_EQ(d.blockWidth, 5);
  EXPECT_TRUE(ui.Saw("The file '' has an invalid format version"));
  EXPECT_EQ(std::string(kSim4BlockName), "VelkorSim4");
}

}  // namespace
