/*
 * Pins the packet's byte layout and the refusal of data that doesn't fit it. Sample gives one
 * small packet, WriteOf its bytes, and the offset constants say where a test can overwrite a
 * version, a count or a stop before reading the bytes back. The tests look at the result, the
 * fields left in the object and the messages recorded, and repeat the round trip through a file
 * and a shared-memory block.
 */
#include "simulators/pralto/data/sim_data3.h"

#include <gtest/gtest.h>

#include <cstring>

#include <unistd.h>

#include "platform/byte_stream.h"
#include "platform/shared_memory.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

CSimData3 Sample() {
  CSimData3 d;
  d.blockWidth = 200;
  d.blockLength = 100;
  d.blockThickness = 12;
  d.offsetX = -100;
  d.offsetY = -50;
  d.zReference = 12;
  for (int i = 0; i < 5; ++i) {
    CPoint3D p(i * 10.0, i * 5.0, -1.5 * i);
    // Kinds run 0, 1, 2, 0, 1, so the third point carries a 2 that the round trip has to keep.
    p.flag = static_cast<uint8_t>(i % 3);
    d.points.Add(p);
  }
  d.stops = {1, 3, 4};
  d.grid.columns = 2;
  d.grid.rows = 2;
  d.grid.topHeight = 12;
  d.grid.left = -100;
  d.grid.right = 100;
  d.grid.bottom = -50;
  d.grid.top = 50;
  d.grid.heights = {12, 11.5f, 10, 12};
  return d;
}

Bytes WriteOf(const CSimData3& d) {
  platform::ByteWriter w;
  EXPECT_TRUE(d.Write(w));
  return w.Buffer();
}

// Offsets of the layout: version 9, stock 24, path version 9 + count 4.
constexpr size_t kPathVersion = 9 + 24;
// 33 + 9 + 4 = 46. A point takes 25 bytes, three doubles and its kind, so the five points end at
// 171, where the stop count lies.
constexpr size_t kPointsStart = kPathVersion + 9 + 4;
constexpr size_t kStops = kPointsStart + 5 * 25;

TEST(SimData3, RoundTripsByteForByteWithEveryKindByte) {
  const Bytes bytes = WriteOf(Sample());
  EXPECT_EQ(bytes.size(), kStops + 4 + 3 * 4 + 9 + 8 + 8 + 32 + 4 * 4);
  EXPECT_EQ(bytes[kPointsStart + 2 * 25 + 24], 2);  // the third point's kind
  CSimData3 back;
  platform::ByteReader r(bytes);
  ASSERT_TRUE(back.Read(r));
  EXPECT_TRUE(back.IsLoaded());
  EXPECT_EQ(back.points[2].flag, 2);
  double h = 0;
  ASSERT_TRUE(back.grid.GetCellHeight(1, 1, h));
  EXPECT_EQ(h, 12);
  // Two columns between -100 and 100 are 100 wide, so column 1 starts at -100 + 100 = 0.
  EXPECT_EQ(back.grid.CellToWorldX(1), 0);
  EXPECT_EQ(WriteOf(back), bytes);
}

TEST(SimData3, ANewerRecordAnywhereIsRefusedWithTheVersionMessage) {
  const Bytes good = WriteOf(Sample());
  const size_t gridVersion = kStops + 4 + 3 * 4;
  for (size_t at : {size_t{0}, kPathVersion, gridVersion}) {
    Bytes b = good;
    ASSERT_EQ(b[at + 8], '0') << at;
    // Raising the last digit of the nine-byte version text is enough to make the record newer.
    b[at + 8] = '1';
    platform::testing::RecordingUserInteraction ui;
    CSimData3 d;
    platform::ByteReader r(b);
    EXPECT_FALSE(d.Read(r, "job.prl")) << at;
    EXPECT_FALSE(d.IsLoaded());
    ASSERT_EQ(ui.messages.size(), 1u) << at;
    EXPECT_TRUE(ui.Saw("The file 'job.prl' has an invalid format version")) << at;
  }
  // An older text reads with the same layout.
  Bytes older = good;
  older[kPathVersion + 5] = '0';
  older[kPathVersion + 7] = '9';
  older[kPathVersion + 8] = '9';
  CSimData3 d;
  platform::ByteReader r(older);
  EXPECT_TRUE(d.Read(r));
}

TEST(SimData3, DamagedPacketsAreRefusedWhole) {
  platform::testing::RecordingUserInteraction ui;
  const Bytes good = WriteOf(Sample());
  CSimData3 kept = Sample();
  // The sample's width is 200, so a 1 still there after a read shows that the refused data was not
  // copied in.
  kept.blockWidth = 1;
  // Each proper prefix of the packet, from empty to one byte short, must be refused.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    CSimData3 d = kept;
    platform::ByteReader r(Bytes(good.begin(), good.begin() + static_cast<long>(cut)));
    EXPECT_FALSE(d.Read(r)) << cut;
    EXPECT_EQ(d.blockWidth, 1) << cut;
    EXPECT_EQ(d.stops.size(), 3u) << cut;
  }
  // The five points have indices 0 to 4, so stop 5 is the first one out of range. The huge counts
  // also test the arithmetic: 1 << 30 stops of 4 bytes are 2^32, which a 32-bit product would wrap
  // to 0.
  struct Case {
    const char* what;
    size_t at;
    int32_t value;
  } cases[] = {{"a stop past the points", kStops + 4 + 2 * 4, 5},
               {"a negative stop", kStops + 4, -1},
               {"more stops than the file", kStops, 1 << 30},
               {"more points than the file", kPointsStart - 4, 1 << 28}};
  for (const auto& c : cases) {
    Bytes b = good;
    std::memcpy(&b[c.at], &c.value, 4);
    CSimData3 d = kept;
    platform::ByteReader r(b);
    EXPECT_FALSE(d.Read(r, "bad.prl")) << c.what;
    EXPECT_EQ(d.blockWidth, 1) << c.what;
  }
  EXPECT_TRUE(ui.Saw("bad.prl"));
}

TEST(SimData3, SavedFilesOpenAgain) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  const std::string path = dir.File("mill.prl");
  ASSERT_TRUE(Sample().Save(path));
  CSimData3 back;
  ASSERT_TRUE(back.Open(path));
  EXPECT_EQ(WriteOf(back), WriteOf(Sample()));
  EXPECT_FALSE(back.Open(dir.File("none.prl")));
  EXPECT_TRUE(ui.Saw("none.prl"));
}

TEST(SimData3, APacketHandedOverInSharedMemoryReadsAsTheFileDoes) {
  const std::string name = "ClipboardOrmaltSimTest" + std::to_string(::getpid());
  CSimData3 d;
  EXPECT_FALSE(d.ReceiveFromMapping(name));
  const Bytes bytes = WriteOf(Sample());
  SharedMemoryBlock block;
  ASSERT_EQ(block.Create(name, bytes), SharedMemoryBlock::Result::Ok);
  ASSERT_TRUE(d.ReceiveFromMapping(name));
  // The call above is true for a block with refused data too; IsLoaded separates the two.
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_EQ(WriteOf(d), bytes);
  EXPECT_EQ(std::string(kSim3BlockName), "ClipboardOrmaltSim");
}

}  // namespace
