/*
 * Checks how a file path is handed over through a named shared memory block, how window messages
 * are written as text, and how the companion program is found from its settings files. The tests
 * work under their own block name and configuration folder, so they do not meet a running program
 * or the user's settings.
 */
#include "app/file_handover.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/testing/temp_dir.h"

namespace {

TEST(FileHandOver, ThePathTravelsWithItsZeroByteAndOnlyOneBlockHoldsTheName) {
  // The process id keeps test runs at the same time from sharing a block.
  const ScopedHandOverBlockName own("VelkorTestHandOver" + std::to_string(::getpid()));
  SharedMemoryBlock block;
  const std::string path = "/home/pilot/Ali/centina ä 1.kv1";
  ASSERT_TRUE(CreateHandOverBlock(block, path));
  std::string error;
  EXPECT_EQ(ReadHandOverPath(&error), path) << error;
  // A second sender cannot take the name while the first holds it.
  SharedMemoryBlock second;
  EXPECT_FALSE(CreateHandOverBlock(second, "/other.kv1"));
  // Releasing the block frees the name, so the next read finds nothing and has to give a reason.
  block.Release();
  EXPECT_FALSE(ReadHandOverPath(&error));
  EXPECT_FALSE(error.empty());

  // A block without the ending zero is refused rather than read past.
  SharedMemoryBlock unended;
  const std::vector<uint8_t> bytes = {'/', 'a'};
  ASSERT_EQ(unended.Create(HandOverBlockName(), bytes), SharedMemoryBlock::Result::Ok);
  EXPECT_FALSE(ReadHandOverPath(&error));
}

TEST(FileHandOver, WindowMessagesAreWholeLinesOfANumber) {
  struct Case {
    std::string bytes;
    std::optional<int> message;
  };
  // The newline completes a message: "@1025" is refused without it, while in "@7\nmore" the text
  // after it is ignored.
  const Case cases[] = {{WindowMessageBytes(1025), 1025}, {"@1025", std::nullopt}, {"@10x25\n", std::nullopt},
                        {"/home/a.kv1", std::nullopt},    {"@\n", std::nullopt}, {"@7\nmore", 7}};
  for (const Case& c : cases) EXPECT_EQ(ParseWindowMessage(c.bytes), c.message) << c.bytes;
  EXPECT_FALSE(IsWindowMessage("/home/a.kv1"));
}

TEST(FileHandOver, TheCompanionIsFoundInItsEditionsInOrder) {
  platform::testing::TempDir dir;
  // The search now starts in an empty folder.
  platform::testing::ScopedEnv config("XDG_CONFIG_HOME", dir.Path());
  EXPECT_EQ(CompanionExecutable(), "");
  dir.Write("OrmaltTeam software/OrmaltLe.ini", "[Installazione]\nExeFileName=/opt/le/Ormalt\n");
  EXPECT_EQ(CompanionExecutable(), "/opt/le/Ormalt");
  dir.Write("OrmaltTeam software/OrmaltPro.ini", "[Installazione]\nExeFileName=/opt/pro/Ormalt\n");
  EXPECT_EQ(CompanionExecutable(), "/opt/pro/Ormalt");
  // An entry with an empty ExeFileName is passed over, so the answer stays with Pro, which comes
  // before Le.
  dir.Write("OrmaltTeam software/OrmaltCamPro.ini", "[Installazione]\nExeFileName=\n");
  EXPECT_EQ(CompanionExecutable(), "/opt/pro/Ormalt");
}

}  // namespace
