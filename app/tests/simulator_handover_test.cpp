#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "app/simulator_handover.h"
#include "platform/testing/temp_dir.h"

using platform::testing::TempDir;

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
