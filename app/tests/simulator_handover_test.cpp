#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>

#include "app/simulator_handover.h"
#include "platform/testing/temp_dir.h"

using platform::testing::TempDir;

namespace {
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
  EXPECT_EQ(head[0] | head[1] << 8 | head[2] << 16 | head[3] << 24, 10);

  std::vector<uint8_t> read;
  ASSERT_TRUE(ReadSharedMemoryBlock(name, read));
  EXPECT_EQ(read, data);

  // A second hand-over under the same name while the first is alive is refused.
  SharedMemoryBlock second;
  EXPECT_EQ(second.Create(name, data), SharedMemoryBlock::Result::AlreadyExists);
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
  const uint8_t bogus[8] = {100, 0, 0, 0, 1, 2, 3, 4};
  ASSERT_EQ(::write(fd, bogus, sizeof bogus), 8);
  ::close(fd);
  std::vector<uint8_t> read;
  std::string error;
  EXPECT_FALSE(ReadSharedMemoryBlock(name, read, &error));
  EXPECT_NE(error.find("length prefix"), std::string::npos);
  ::shm_unlink(systemName.c_str());
}

TEST(ScrambledCopy, NamesKeysAndTheMixedBytes) {
  EXPECT_EQ(ScrambledCopyPath("/F/Exch0.bin"), "/F/EExch0.bin");
  EXPECT_EQ(ScrambleKey("/F/Exch0.bin"), '0');
  TempDir dir;
  const std::string source = dir.Write("Exch0.bin", std::string("G1 X10\n\0\xff", 9));
  const std::string target = ScrambledCopyPath(source);
  ASSERT_TRUE(ScrambleCopyFile(source, target, true, '0'));
  EXPECT_FALSE(std::filesystem::exists(source));
  const std::string mixed = dir.Read("EExch0.bin");
  ASSERT_EQ(mixed.size(), 9u);
  const uint8_t mix = static_cast<uint8_t>('0' ^ kScrambleConstant);
  EXPECT_EQ(static_cast<uint8_t>(mixed[0]), static_cast<uint8_t>('G' ^ mix));
  EXPECT_EQ(static_cast<uint8_t>(mixed[8]), static_cast<uint8_t>(0xff ^ mix));
  // Mixing again gives the source back.
  ASSERT_TRUE(ScrambleCopyFile(target, dir.File("back.bin"), false, '0'));
  EXPECT_EQ(dir.Read("back.bin"), std::string("G1 X10\n\0\xff", 9));
}

TEST(ScrambledCopy, AFailedReadOrWriteKeepsTheSource) {
  TempDir dir;
  const std::string source = dir.Write("job.nc", "G0 X0\n");
  EXPECT_FALSE(ScrambleCopyFile(dir.File("missing.nc"), dir.File("Emissing.nc"), true, 'b'));
  EXPECT_FALSE(std::filesystem::exists(dir.File("Emissing.nc")));
  EXPECT_FALSE(ScrambleCopyFile(source, dir.File("no/such/Ejob.nc"), true, 'b'));
  EXPECT_TRUE(std::filesystem::exists(source));
  // Reading a folder fails after it was opened.
  std::filesystem::create_directories(dir.File("folder.nc"));
  EXPECT_FALSE(ScrambleCopyFile(dir.File("folder.nc"), dir.File("Efolder.nc"), true, 'c'));
  EXPECT_TRUE(std::filesystem::exists(dir.File("folder.nc")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("Efolder.nc")));
  // Writes that fail (a full device) leave the source in place.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_FALSE(ScrambleCopyFile(source, "/dev/full", true, 'b'));
    EXPECT_TRUE(std::filesystem::exists(source));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  }
}
