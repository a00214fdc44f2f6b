/*
 * Writes raw bytes and typed records into a memory file and checks what comes back through Read
 * and through its ByteReader, and how the disk image flag tells a snapshot from an image. Raw
 * reads move the file's own position, while the reader starts at the first record without a seek.
 */
#include "drawing/memory_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MemoryFileTest, ReadsStopAtTheEndWithoutFailing) {
  CRuvMemFile file;
  const std::vector<uint8_t> data(250, 7);
  file.Write(data.data(), data.size());
  file.Write(data.data(), 0);
  EXPECT_EQ(file.GetLength(), 250u);

  // Ten of the 250 bytes lie beyond 240, so asking for 64 returns 10 and leaves the position at
  // the end.
  file.Seek(240);
  uint8_t out[64] = {};
  EXPECT_EQ(file.Read(out, sizeof out), 10u);
  EXPECT_EQ(out[9], 7);
  EXPECT_EQ(file.GetPosition(), 250u);
  EXPECT_EQ(file.Read(out, sizeof out), 0u);  // at the end
  file.Seek(1000);
  EXPECT_EQ(file.Read(out, sizeof out), 0u);  // past the end
  file.SeekToBegin();
  EXPECT_EQ(file.Read(out, 0), 0u);
  EXPECT_EQ(file.Read(out, 4), 4u);
}

TEST(MemoryFileTest, RecordsWrittenIntoItReadBackThroughItsReader) {
  CRuvMemFile file;
  file.WriteString("v1.00");
  file.WriteI32(-9);
  file.WriteF64(2.5);
  platform::ByteReader in = file.Reader();
  std::string version;
  int32_t number = 0;
  double value = 0.0;
  // The reads must follow the order of the writes.
  ASSERT_TRUE(in.ReadString(version) && in.ReadI32(number) && in.ReadF64(value));
  EXPECT_EQ(version, "v1.00");
  EXPECT_EQ(number, -9);
  EXPECT_EQ(value, 2.5);
  EXPECT_TRUE(in.AtEnd());

  const std::vector<uint8_t> bytes(file.Data().begin(), file.Data().end());
  CRuvMemFile copy(bytes);
  EXPECT_EQ(std::vector<uint8_t>(copy.Data().begin(), copy.Data().end()), bytes);
}

TEST(MemoryFileTest, OnlyTheFlagZeroMarksASnapshot) {
  CRuvMemFile snapshot;
  CRuvMemFile image;
  image.SetDiskImage(1);
  EXPECT_EQ(snapshot.GetDiskImage(), 0);
  EXPECT_TRUE(snapshot.IsSnapshot());
  EXPECT_FALSE(image.IsSnapshot());
}

}  // namespace
