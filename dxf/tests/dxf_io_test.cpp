#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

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

// Pairs of every length put their line ends at every offset of the read
// blocks: read in place and as copies, with marks and rewinds among them,
// they are the pairs written, long values cut to a line's room.
// The line end search finds the first CR or LF wherever it lies beside the
// steps it takes, past tabs and other control bytes, and the end when there
// is none; the bytes beyond the end are never taken for the line's.
TEST(DxfIoTest, LineEndsAreFoundWhereverTheyLie) {
  const char fillers[] = {'7', '\t', '\0', '\x0c', '\x0e', '\x8d'};
  std::mt19937 random(2203);
  for (int length = 0; length <= 40; ++length) {
    for (int at = 0; at <= length; ++at) {
      for (const char mark : {'\r', '\n'}) {
        SCOPED_TRACE(::testing::Message() << length << " " << at << " " << int{mark});
        // A line end just beyond the searched bytes too, which must not count.
        std::string bytes(static_cast<size_t>(length) + 20, '\n');
        for (int i = 0; i < length; ++i) bytes[static_cast<size_t>(i)] = fillers[random() % std::size(fillers)];
        if (at < length) bytes[static_cast<size_t>(at)] = mark;
        for (int start = 0; start <= std::min(at, 3); ++start) {
          const char* p = bytes.data() + start;
          const char* end = bytes.data() + length;
          EXPECT_EQ(dxf::FindLineEnd(p, end) - bytes.data(), at);
          EXPECT_EQ(dxf::FindLineEndExact(p, end) - bytes.data(), at);
        }
      }
    }
  }
}

TEST(DxfIoTest, PairsAcrossBlockEndsReadInPlaceAsWritten) {
  platform::testing::TempDir dir;
  std::mt19937 random(57);
  Pairs pairs;
  for (int i = 0; i < 30000; ++i) {
    const int kind = static_cast<int>(random() % 100);
    const size_t length = kind == 0 ? 2500 + random() % 5000 : random() % 24;
    std::string value(length, static_cast<char>('a' + i % 26));
    if (kind == 1) value = "  " + std::to_string(i) + ".5";
    // Tabs and other control bytes are no line end, wherever they stand.
    if (kind == 2) value = std::string(i % 9, 'v') + "\t\x0b\x0c" + std::string(i % 5, '\x01') + std::string("\0w", 2);
    pairs.push_back({static_cast<int>(random() % 1100), value});
  }
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    std::string text;
    for (const auto& [code, value] : pairs) text += (code % 7 == 0 ? "  " : "") + std::to_string(code) + eol + value + eol;
    DxfIoPtr c = DxfIoOpenRead(dir.Write("pairs.dxf", text));
    ASSERT_TRUE(c);
    size_t marked = 0;
    int cuts = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
      if (i % 97 == 0) {
        DxfIoMark(*c);
        marked = i;
      }
      int code = -1;
      std::string_view view;
      std::string copy;
      const bool inPlace = i % 2 == 0;
      ASSERT_TRUE(inPlace ? DxfIoReadPairView(*c, code, view) : DxfIoReadPair(*c, code, copy)) << i;
      const std::string got = inPlace ? std::string(view) : copy;
      cuts += pairs[i].second.size() > dxf::kLineChars;
      ASSERT_EQ(code, pairs[i].first) << i << " line end " << int(eol[1]);
      ASSERT_EQ(got, pairs[i].second.substr(0, dxf::kLineChars)) << i << " line end " << int(eol[1]);
      if (i % 97 == 40) {
        // Back to the mark: the same pairs again.
        DxfIoRewind(*c);
        for (size_t k = marked; k <= i; ++k) {
          ASSERT_TRUE(DxfIoReadPairView(*c, code, view));
          ASSERT_EQ(code, pairs[k].first) << k;
          ASSERT_EQ(view, pairs[k].second.substr(0, dxf::kLineChars)) << k;
          cuts += pairs[k].second.size() > dxf::kLineChars;
        }
      }
    }
    int code = 0;
    std::string_view rest;
    EXPECT_FALSE(DxfIoReadPairView(*c, code, rest));
    EXPECT_EQ(c->cutLines, cuts) << "each long value read counts as cut";
    DxfIoClose(c);
  }
}

// The entity readers push back the pair of code 0 that ends an entity and
// read it again: at every offset of the read blocks, also after reading on
// into the next block and coming back, it is the pair written.
TEST(DxfIoTest, APushedBackPairOfCodeZeroReadsAgainAsWritten) {
  platform::testing::TempDir dir;
  std::mt19937 random(91);
  Pairs pairs;
  for (int i = 0; i < 20000; ++i) {
    const size_t length = random() % 50 == 0 ? 1000 + random() % 1000 : random() % 20;
    pairs.push_back({i % 3 == 0 ? 0 : 10 + i % 3, std::string(length, static_cast<char>('a' + i % 26))});
  }
  for (const char* eol : {"\r\n", "\n"}) {
    std::string text;
    for (const auto& [code, value] : pairs) text += std::to_string(code) + eol + value + eol;
    DxfIoPtr c = DxfIoOpenRead(dir.Write("zeros.dxf", text));
    ASSERT_TRUE(c);
    for (size_t i = 0; i < pairs.size(); ++i) {
      int code = -1;
      std::string_view view;
      DxfIoMark(*c);
      ASSERT_TRUE(DxfIoReadPairView(*c, code, view)) << i;
      ASSERT_EQ(code, pairs[i].first) << i;
      ASSERT_EQ(view, pairs[i].second) << i;
      if (code != 0) continue;
      // Read on past the pair after it (into the next block, now and then).
      for (size_t k = i + 1; k < std::min(pairs.size(), i + 1 + i % 5); ++k) ASSERT_TRUE(DxfIoReadPairView(*c, code, view));
      for (int again = 0; again < 2; ++again) {
        DxfIoRewind(*c);
        ASSERT_TRUE(DxfIoReadPairView(*c, code, view)) << i;
        ASSERT_EQ(code, 0) << i;
        ASSERT_EQ(view, pairs[i].second) << i << " line end " << int(eol[1]);
      }
      if (i + 1 < pairs.size()) {
        DxfIoMark(*c);
        ASSERT_TRUE(DxfIoReadPairView(*c, code, view));
        ASSERT_EQ(view, pairs[i + 1].second) << i + 1;
        DxfIoRewind(*c);
      }
    }
    DxfIoClose(c);
  }
}

// A file cut short while it is read ends the reading as a read error,
// never as a reader that waits forever for the bytes it was promised.
TEST(DxfIoTest, AFileThatShrinksWhileReadIsAReadError) {
  platform::testing::TempDir dir;
  Pairs pairs;
  for (int i = 0; i < 20000; ++i) pairs.push_back({10, std::to_string(i)});
  const std::string path = dir.Write("shrinks.dxf", DxfText(pairs));
  DxfIoPtr c = DxfIoOpenRead(path);
  ASSERT_TRUE(c);
  std::filesystem::resize_file(path, dxf::kReadBufferBytes * 2);
  int code = 0;
  std::string_view value;
  size_t read = 0;
  while (read < pairs.size() * 2 && DxfIoReadPairView(*c, code, value)) ++read;
  EXPECT_LT(read, pairs.size());
  EXPECT_TRUE(c->readError);
  EXPECT_EQ(DxfIoClose(c), 0);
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

// Reals go out with six decimals, unless six decimals would change the
// value: then with the shortest digits that read back the same. Checked
// against printf's "%.6f" and a read-back over values of every size.
TEST(DxfIoTest, RealsHaveSixDecimalsUnlessThatMovesThem) {
  std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 0.25, 1e-6, -1e-6, 5e-7, 4.9e-7, 1e-7, 0.1234565,
                                0.000001499, 123456.789, 8589934591.999999, 8589934592.0, 8589934592.5, -8589934593.25,
                                1e15, 1e17, 1.5e300, 1.0 / 3.0, 2.0 / 3.0, 10.125, 0.41421356237309503, 7.5e-5};
  std::mt19937_64 random(61);
  for (int i = 0; i < 20000; ++i) {
    const int scale = static_cast<int>(random() % 24) - 12;
    const double v = std::ldexp(static_cast<double>(random() % 1000000007) / 1000000007.0, scale * 3);
    values.push_back(random() % 2 ? v : -v);
    // Values with few decimals, as drawings hold them.
    values.push_back(static_cast<double>(static_cast<int64_t>(random() % 200000000) - 100000000) / 1000.0);
    // Sums with a short decimal that rounding moves off it, and their
    // neighbours: the shortest digits then run to 15 and more decimals.
    const double sum = static_cast<double>(random() % 100000) * 10.125 + 0.1 * static_cast<double>(random() % 7);
    values.push_back(sum);
    values.push_back(std::nextafter(sum, 1e300));
    values.push_back(-std::nextafter(sum, -1e300));
  }
  // Powers of two, whose step below is half the step above, and values
  // halfway between two candidates of the same length.
  for (int e = -80; e <= 34; ++e) {
    values.push_back(std::ldexp(1.0, e));
    values.push_back(std::nextafter(std::ldexp(1.0, e), 0.0));
    values.push_back(std::nextafter(std::ldexp(1.0, e), 1e300));
  }
  for (const double v : {0.5e-7, 1.5e-7, 2.5e-8, 0.1 + 0.2, 1e-20, 1e-22, 2.2250738585072014e-308, 5e-324})
    values.push_back(v);
  // Whole parts of every length up to ten digits, with zeros inside and at
  // the ends of the digits.
  for (double p = 1; p < 1e10; p *= 10) {
    for (const double v : {p, p - 1, p + 0.5, p * 1.000305, p * 9.9999990, p - 0.000001, p + 0.090807})
      if (v < 8589934592.0) {
        values.push_back(v);
        values.push_back(-v);
      }
  }
  platform::testing::TempDir dir;
  const std::string path = dir.File("reals.dxf");
  DxfIoPtr c = DxfIoOpenWrite(path);
  ASSERT_TRUE(c);
  ASSERT_EQ(DxfIoBeginSection(*c, DxfSection::Entities), 1);
  std::string want = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
  auto expected = [](double v) {
    char six[400];
    std::snprintf(six, sizeof six, "%.6f", v);
    std::string text = six;
    if (std::strtod(six, nullptr) != v) {
      char shortest[400];
      const auto r = std::to_chars(shortest, shortest + sizeof shortest, v, std::chars_format::fixed);
      text.assign(shortest, r.ptr);
    }
    return text;
  };
  for (const double v : values) {
    DxfIoWriteReal(*c, 10, v);
    want += "10\r\n" + expected(v) + "\r\n";
  }
  // The same values as points, in every pairing of the kinds above.
  for (size_t i = 0; i + 1 < values.size(); i += 2) {
    EXPECT_EQ(DxfIoWritePoint(*c, 11, values[i], values[i + 1]), 1);
    want += "11\r\n" + expected(values[i]) + "\r\n21\r\n" + expected(values[i + 1]) + "\r\n";
  }
  for (size_t i = 1; i + 1 < values.size(); i += 2) {
    EXPECT_EQ(DxfIoWritePoint(*c, 12, values[i], values[i + 1]), 1);
    want += "12\r\n" + expected(values[i]) + "\r\n22\r\n" + expected(values[i + 1]) + "\r\n";
  }
  DxfIoEndSection(*c);
  ASSERT_EQ(DxfIoClose(c), 1);
  const std::string got = dir.Read("reals.dxf");
  want += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
  if (got != want) {
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    FAIL() << "differs at byte " << at << ": got \"" << got.substr(at > 40 ? at - 40 : 0, 80) << "\" want \""
           << want.substr(at > 40 ? at - 40 : 0, 80) << "\"";
  }
}

// Pairs laid out ahead go out as they are, also where they cross the end of
// a block or are longer than one, from a writer into memory taken over by
// the file's writer as from the file's writer itself.
TEST(DxfIoTest, PairsLaidOutAheadGoOutWholeAcrossBlocks) {
  std::mt19937 random(23);
  std::vector<std::pair<std::string, std::string>> parts;
  for (int i = 0; i < 3000; ++i) {
    const size_t length = i % 500 == 7 ? (size_t{1} << 19) + random() % 700000 : random() % 900;
    parts.push_back({"0\r\nLINE\r\n", std::string(length, static_cast<char>('a' + i % 26))});
  }
  platform::testing::TempDir dir;
  DxfIoPtr ahead = DxfIoOpenMemory();
  DxfIoPtr file = DxfIoOpenWrite(dir.File("pairs.dxf"));
  ASSERT_TRUE(ahead && file);
  ASSERT_EQ(DxfIoBeginSection(*file, DxfSection::Entities), 1);
  std::string want = "0\r\nSECTION\r\n2\r\nENTITIES\r\n", wantAhead;
  for (size_t i = 0; i < parts.size(); ++i) {
    DxfIoContext& c = i < parts.size() / 2 ? *ahead : *file;
    EXPECT_EQ(DxfIoWritePairs(c, parts[i].first, parts[i].second), 1);
    EXPECT_EQ(DxfIoWriteReal(c, 10, 0.5), 1);
    (i < parts.size() / 2 ? wantAhead : want) += parts[i].first + parts[i].second + "10\r\n0.500000\r\n";
  }
  // What the file's writer holds, then what was laid out ahead.
  ASSERT_EQ(DxfIoTakeOver(*file, *ahead), 1);
  want += wantAhead + "0\r\nENDSEC\r\n0\r\nEOF\r\n";
  DxfIoEndSection(*file);
  ASSERT_EQ(DxfIoClose(file), 1);
  EXPECT_TRUE(dir.Read("pairs.dxf") == want);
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
