#include <gtest/gtest.h>

#include "dxf/dxf_io.h"
#include "dxf/tests/dxf_test_support.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using dxf::testing::DxfText;
using dxf::testing::Pairs;

Pairs ReadAll(const std::string& path) {
  DxfIoPtr c = DxfIoOpenRead(path);
  EXPECT_TRUE(c) << path;
  Pairs pairs;
  if (!c) return pairs;
  int code = 0;
  std::string value;
  while (DxfIoReadPair(*c, code, value)) pairs.push_back({code, value});
  DxfIoClose(c);
  return pairs;
}

TEST(DxfIoTest, LineEndsOfEveryKindReadTheSamePairs) {
  platform::testing::TempDir dir;
  // A line end at the block boundary must not split CR LF into two lines.
  const Pairs pairs = {{0, "SECTION"}, {2, std::string(32760, 'x')}, {10, "  1.5"}, {999, ""}, {0, "EOF"}};
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    const std::string path = dir.Write(std::string("f") + (eol[0] == '\n' ? "lf" : eol[1] ? "crlf" : "cr"),
                                       "  " + DxfText(pairs, eol).substr(0));
    Pairs read = ReadAll(path);
    ASSERT_EQ(read.size(), pairs.size()) << "line end " << int(eol[0]) << int(eol[1]);
    for (size_t i = 0; i < pairs.size(); ++i) {
      EXPECT_EQ(read[i].first, pairs[i].first) << i;
      EXPECT_EQ(read[i].second, i == 1 ? std::string(dxf::kLineChars, 'x') : pairs[i].second) << i;
    }
  }
}

TEST(DxfIoTest, RewindReachesAMarkBeyondTheBuffer) {
  platform::testing::TempDir dir;
  Pairs pairs;
  for (int i = 0; i < 20000; ++i) pairs.push_back({10, std::to_string(i)});  // about 170 KB
  DxfIoPtr c = DxfIoOpenRead(dir.Write("big.dxf", DxfText(pairs)));
  ASSERT_TRUE(c);
  int code = 0;
  std::string value;
  for (int i = 0; i < 100; ++i) DxfIoReadPair(*c, code, value);
  DxfIoMark(*c);
  for (int i = 0; i < 10000; ++i) DxfIoReadPair(*c, code, value);
  ASSERT_GT(c->position - c->mark, dxf::kReadBufferBytes * 2);
  DxfIoRewind(*c);
  ASSERT_TRUE(DxfIoReadPair(*c, code, value));
  EXPECT_EQ(value, "100");
  // A search that fails leaves the position where it began.
  EXPECT_FALSE(DxfIoFindPair(*c, 0, "ENTITIES"));
  ASSERT_TRUE(DxfIoReadPair(*c, code, value));
  EXPECT_EQ(value, "101");
}

TEST(DxfIoTest, WriterFormatsAndRefusesCallsOutOfState) {
  platform::testing::TempDir dir;
  const std::string path = dir.File("w.dxf");
  DxfIoPtr c = DxfIoOpenWrite(path);
  ASSERT_TRUE(c);
  EXPECT_EQ(DxfIoBeginSection(*c, DxfSection::Tables), 1);
  EXPECT_EQ(DxfIoBeginSection(*c, DxfSection::Entities), 0);  // TABLES still open
  EXPECT_EQ(DxfIoBeginTable(*c, 999), 0);
  EXPECT_EQ(DxfIoEndSection(*c), 1);
  EXPECT_EQ(DxfIoBeginSection(*c, DxfSection::Tables), 0);  // written before
  EXPECT_EQ(DxfIoBeginSection(*c, DxfSection::Entities), 1);
  DxfIoWriteReal(*c, 40, 0.1);
  DxfIoWriteReal(*c, 40, -0.0001);
  DxfIoWriteInt(*c, 62, 7);
  EXPECT_EQ(DxfIoClose(c), 0);  // ENTITIES open: no EOF, context kept
  ASSERT_TRUE(c);
  DxfIoEndSection(*c);
  EXPECT_EQ(DxfIoClose(c), 1);
  EXPECT_EQ(dir.Read("w.dxf"),
            "0\r\nSECTION\r\n2\r\nTABLES\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n"
            "40\r\n0.100000\r\n40\r\n-0.000100\r\n62\r\n7\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
}

TEST(DxfIoTest, FilesThatCannotBeOpenedAreReportedWithTheirPath) {
  platform::testing::RecordingUserInteraction ui;
  EXPECT_FALSE(DxfIoOpenRead("/no/such/file.dxf"));
  EXPECT_FALSE(DxfIoOpenWrite("/no/such/folder/file.dxf"));
  platform::testing::TempDir dir;
  EXPECT_FALSE(DxfIoOpenRead(dir.Path()));
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[2].text, "Impossible to open file " + dir.Path() + ": Is a directory");
  EXPECT_EQ(ui.messages[0].text.rfind("Impossible to open file /no/such/file.dxf", 0), 0u) << ui.messages[0].text;
  EXPECT_EQ(ui.messages[1].text.rfind("Cannot write file  /no/such/folder/file.dxf", 0), 0u) << ui.messages[1].text;
  EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Error);
}

}  // namespace
