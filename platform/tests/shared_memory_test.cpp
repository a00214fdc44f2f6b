/*
 * Checks the hand-over of bytes through a named shared memory block. One test looks at the raw
 * POSIX object beside the block's own reader, the other plants a malformed object that the reader
 * must refuse.
 */
#include "platform/shared_memory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The process id keeps test runs going on at the same time from meeting under one name.
std::string UniqueName(const char* base) { return std::string(base) + std::to_string(::getpid()); }
}  // namespace

TEST(SharedMemoryBlock, ReceiverReadsTheLengthPrefixedData) {
  const std::string name = UniqueName("VelkorTestBlock");
  const std::vector<uint8_t> data = {1, 2, 3, 250, 0, 7};
  SharedMemoryBlock block;
  ASSERT_EQ(block.Create(name, data), SharedMemoryBlock::Result::Ok);

  // The raw block: n + 4 little-endian, then the bytes; private to the user.
  const int fd = ::shm_open(SharedBlockSystemName(name).c_str(), O_RDONLY, 0);
  ASSERT_GE(fd, 0);
  struct stat st {};
  ASSERT_EQ(::fstat(fd, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  uint8_t head[4];
  ASSERT_EQ(::pread(fd, head, 4, 0), 4);
  ::close(fd);
  // The prefix counts its own four bytes: 6 data bytes + 4 = 10.
  EXPECT_EQ(head[0] | head[1] << 8 | head[2] << 16 | head[3] << 24, 10);

  std::vector<uint8_t> read;
  ASSERT_TRUE(ReadSharedMemoryBlock(name, read));
  EXPECT_EQ(read, data);

  // A second hand-over under the same name while the first is alive is refused.
  SharedMemoryBlock second;
  EXPECT_EQ(second.Create(name, data), SharedMemoryBlock::Result::AlreadyExists);
  // Release gives up the name: reading fails from here on, and the second block can take the name,
  // even for empty data.
  block.Release();
  std::string error;
  EXPECT_FALSE(ReadSharedMemoryBlock(name, read, &error));
  EXPECT_EQ(second.Create(name, {}), SharedMemoryBlock::Result::Ok);
  ASSERT_TRUE(ReadSharedMemoryBlock(name, read));
  EXPECT_TRUE(read.empty());
}

TEST(SharedMemoryBlock, ALengthBeyondTheMappingIsRefused) {
  const std::string name = UniqueName("VelkorTestBadBlock");
  const std::string systemName = SharedBlockSystemName(name);
  const int fd = ::shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  // The prefix, little-endian, claims 100 bytes where the object holds 8, so believing it would
  // mean reading past the data.
  const uint8_t bogus[8] = {100, 0, 0, 0, 1, 2, 3, 4};
  ASSERT_EQ(::write(fd, bogus, sizeof bogus), 8);
  ::close(fd);
  std::vector<uint8_t> read;
  std::string error;
  EXPECT_FALSE(ReadSharedMemoryBlock(name, read, &error));
  EXPECT_NE(error.find("length prefix"), std::string::npos);
  ::shm_unlink(systemName.c_str());
}
