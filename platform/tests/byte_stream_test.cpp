/*
 * Checks the binary reader and writer against each other and against fixed byte sequences, so that
 * a change of the stored layout fails a comparison. Most tests write with a ByteWriter, hand its
 * Buffer() to a ByteReader and read the fields back in the order of the writes, since the stream
 * holds no field tags. Damaged input must put the reader in a failed state that lasts. The later
 * tests cover bytes that move in parts: a writer handing chunks to a sink, a reader asking a
 * callback for what it needs, and StreamedFile, which feeds a reader from disk and tells through
 * Finish whether the file came through complete.
 */
#include "platform/byte_stream.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/testing/temp_dir.h"

using platform::ByteReader;
using platform::ByteWriter;

namespace {
// Takes ints so that a test can mix numbers and character literals in one list. The cast keeps the
// low eight bits, so 0 to 255 come through unchanged.
std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
  std::vector<uint8_t> out;
  for (int b : v) out.push_back(static_cast<uint8_t>(b));
  return out;
}
}  // namespace

TEST(ByteStream, RoundTripOfEveryFieldType) {
  ByteWriter w;
  w.WriteU8(0xAB);
  w.WriteI16(-2);
  w.WriteU32(0xDEADBEEF);
  w.WriteI32(-123456);
  // Beyond 32 bits, so a path through a 32-bit integer would lose the value.
  w.WriteI64(-(1LL << 40));
  w.WriteF32(1.5f);
  // -0.1 has no exact binary form and would change on its way through a float, so the exact
  // comparison below needs all eight bytes to survive.
  w.WriteF64(-0.1);
  w.WriteString("Wing");
  w.WriteFrameworkString("Clark Y");

  ByteReader r(w.Buffer());
  uint8_t u8 = 0;
  int16_t i16 = 0;
  uint32_t u32 = 0;
  int32_t i32 = 0;
  int64_t i64 = 0;
  float f32 = 0;
  double f64 = 0;
  std::string s1, s2;
  // The chain follows the order of the writes and stops at the first failure, so no later field is
  // read from a wrong position.
  ASSERT_TRUE(r.ReadU8(u8) && r.ReadI16(i16) && r.ReadU32(u32) && r.ReadI32(i32) && r.ReadI64(i64) &&
              r.ReadF32(f32) && r.ReadF64(f64) && r.ReadString(s1) && r.ReadFrameworkString(s2));
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(u32, 0xDEADBEEFu);
  EXPECT_EQ(i32, -123456);
  EXPECT_EQ(i64, -(1LL << 40));
  EXPECT_EQ(f32, 1.5f);
  EXPECT_EQ(f64, -0.1);
  EXPECT_EQ(s1, "Wing");
  EXPECT_EQ(s2, "Clark Y");
  // Holds if the reads together took exactly as many bytes as the writes put out.
  EXPECT_TRUE(r.AtEnd());
  EXPECT_TRUE(r.Ok());
}

TEST(ByteStream, GoldenBytes) {
  ByteWriter w;
  w.WriteString("abc");
  w.WriteI32(1);
  w.WriteF64(1.0);
  // Pins the layout itself, which a round trip cannot do: both sides could change together and
  // still agree. The length 3 takes four bytes, low byte first, then come three characters without
  // a terminator, 1 in four bytes and 1.0 in eight: 7 + 4 + 8 = 19 bytes.
  EXPECT_EQ(w.Buffer(), Bytes({3, 0, 0, 0, 'a', 'b', 'c', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

TEST(ByteStream, FrameworkStringLengthPrefixes) {
  struct Case {
    size_t length;
    std::vector<uint8_t> prefix;
  };
  // The lengths sit on both sides of the switches between prefix forms: one byte up to 254, 0xFF
  // and two bytes up to 0xFFFD, three 0xFF and four bytes from 0xFFFE on. 0xFFFE cannot use the
  // two-byte form, because 0xFF 0xFE 0xFF announces a wide string. 70000 is 0x11170, hence 70 11
  // 01 00.
  const Case cases[] = {
      {0, Bytes({0})},
      {254, Bytes({254})},
      {255, Bytes({0xFF, 0xFF, 0x00})},
      {0xFFFD, Bytes({0xFF, 0xFD, 0xFF})},
      {0xFFFE, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
      {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, 'x');
    ByteWriter w;
    w.WriteFrameworkString(text);
    // Must stop the test on a mismatch: the next line takes prefix.size() bytes from the buffer
    // and would run past a shorter one.
    ASSERT_EQ(w.Size(), c.prefix.size() + c.length);
    EXPECT_EQ(std::vector<uint8_t>(w.Buffer().begin(), w.Buffer().begin() + c.prefix.size()), c.prefix);
    ByteReader r(w.Buffer());
    std::string back;
    ASSERT_TRUE(r.ReadFrameworkString(back));
    EXPECT_EQ(back, text);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(ByteStream, FrameworkWideString) {
  // 0xFF 0xFFFE announces UTF-16; then its own prefix (2 characters).
  const auto data = Bytes({0xFF, 0xFE, 0xFF, 2, 'A', 0, 0xE9, 0});
  ByteReader r(data);
  std::string s;
  ASSERT_TRUE(r.ReadFrameworkString(s));
  // The units are 0x0041 and 0x00E9, low byte first. The result is UTF-8, where the second takes
  // two bytes, so two characters give three bytes.
  EXPECT_EQ(s, "A\xC3\xA9");
}

TEST(ByteStream, DamagedDataFailsCleanly) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
  };
  // The lengths claim more than the data holds, or are none at all: 10 characters with two there,
  // -1, the largest int32, a length field of two bytes instead of four, 200 wide characters with
  // one there.
  const Case cases[] = {
      {"truncated text", Bytes({10, 0, 0, 0, 'a', 'b'})},
      {"negative length", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a'})},
      {"huge length", Bytes({0xFF, 0xFF, 0xFF, 0x7F})},
      {"short length field", Bytes({3, 0})},
      {"framework string too long", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'})},
      {"wide string too long", Bytes({0xFF, 0xFE, 0xFF, 200, 'a', 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteReader r(c.data);
    std::string s;
    // The case name also picks the read, so a new case for ReadFrameworkString needs "framework"
    // or "wide" in its name.
    const bool ok = std::string(c.name).find("framework") != std::string::npos ||
                            std::string(c.name).find("wide") != std::string::npos
                        ? r.ReadFrameworkString(s)
                        : r.ReadString(s);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(r.Failed());
    // Once failed, the reader stays failed.
    uint8_t b = 0;
    EXPECT_FALSE(r.ReadU8(b));
  }
}

TEST(ByteStream, CountCheckBeforeAllocation) {
  ByteWriter w;
  w.WriteI32(1000000);  // a count far larger than what follows
  w.WriteF64(1.0);
  ByteReader r(w.Buffer());
  int32_t n = 0;
  ASSERT_TRUE(r.ReadI32(n));
  // A million doubles need 8,000,000 bytes and 8 are left. A loader can thus refuse a count before
  // it sizes a container by it.
  EXPECT_FALSE(r.CheckCount(n, sizeof(double)));
  EXPECT_TRUE(r.Failed());

  // A fresh reader, as the first one has failed for good. With 8 bytes left one double just fits,
  // while -1 is refused even for items of one byte.
  ByteReader ok(w.Buffer());
  ok.ReadI32(n);
  EXPECT_TRUE(ok.CheckCount(1, sizeof(double)));
  EXPECT_FALSE(ok.CheckCount(-1, 1));
}

TEST(ByteStream, TextIsCutAtZeroAndDecodedFromWindows1252) {
  ByteWriter w;
  // The explicit length keeps the zero byte and "cd"; built from the literal alone, the string
  // would end at "ab".
  w.WriteString(std::string("ab\0cd", 5));
  w.WriteString("caf\xE9");  // Windows-1252 e-acute
  // Both strings are stored in full after a four-byte length. The cut at the zero happens on
  // reading, which still has to pass all five bytes, or the second string would start in the wrong
  // place.
  EXPECT_EQ(w.Size(), 4u + 5u + 4u + 4u);
  ByteReader r(w.Buffer());
  std::string a, b;
  ASSERT_TRUE(r.ReadString(a) && r.ReadString(b));
  EXPECT_EQ(a, "ab");
  EXPECT_EQ(b, "caf\xC3\xA9");
}

// Streamed, the bytes arrive in chunks of at least the chunk size (the last
// one shorter), in order and all of them; a sink that refuses a chunk gets
// nothing more and the flush reports it.
TEST(ByteStream, StreamedWriterHandsOnEveryByteInOrder) {
  ByteWriter whole;
  for (int i = 0; i < 1000; ++i) whole.WriteF64(i * 0.5);
  // One write is 8 bytes, so 1 and 7 are smaller than a write and 64 is eight of them. 100000 is
  // more than the 8000 bytes written in all, which leaves a single short chunk.
  for (size_t chunk : {size_t{1}, size_t{7}, size_t{64}, size_t{100000}}) {
    SCOPED_TRACE(chunk);
    std::vector<uint8_t> received;
    std::vector<size_t> sizes;
    ByteWriter w;
    w.StreamTo(
        [&](std::span<const uint8_t> bytes) {
          received.insert(received.end(), bytes.begin(), bytes.end());
          sizes.push_back(bytes.size());
          return true;
        },
        chunk);
    for (int i = 0; i < 1000; ++i) w.WriteF64(i * 0.5);
    EXPECT_TRUE(w.Flush());
    EXPECT_TRUE(received == whole.Buffer());
    EXPECT_EQ(w.Streamed(), whole.Size());
    // Leaves out the last chunk, which may be short. Written as i + 1 because size() - 1 would
    // wrap around if nothing had arrived.
    for (size_t i = 0; i + 1 < sizes.size(); ++i) {
      EXPECT_GE(sizes[i], chunk);
    }
  }
  int calls = 0;
  ByteWriter refused;
  // Refuses the second call alone; a third would be accepted again. A count of 2 therefore shows
  // that the writer itself stopped, with 800 bytes written and 16 to a chunk.
  refused.StreamTo([&](std::span<const uint8_t>) { return ++calls != 2; }, 16);
  for (int i = 0; i < 100; ++i) refused.WriteF64(i);
  EXPECT_FALSE(refused.Flush());
  EXPECT_EQ(calls, 2);
}

// Bytes still arriving: every read waits for what it needs, Seek too, and a
// stream that stops short fails the read that reaches past its end.
TEST(ByteStream, ReadsOverArrivingBytesWaitForThem) {
  const auto data = Bytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0});
  // 14 lies inside the fourth int32 (bytes 12 to 15), so three values can be read and the fourth
  // cannot.
  for (const size_t stopsAt : {data.size(), size_t{14}}) {
    SCOPED_TRACE(stopsAt);
    std::vector<size_t> asked;
    size_t there = 0;
    // Gets the offset up to which bytes are needed and returns how far they reach now. The value
    // never falls and stops at stopsAt; an answer below the request means that no more will come.
    ByteReader r(data, [&](size_t end) {
      asked.push_back(end);
      there = std::min(std::max(there, end), stopsAt);
      return there;
    });
    int32_t v = 0;
    ASSERT_TRUE(r.ReadI32(v));
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(r.Seek(8));
    ASSERT_TRUE(r.ReadI32(v));
    EXPECT_EQ(v, 3);
    EXPECT_EQ(r.ReadI32(v), stopsAt == data.size());
    // One request for each step, up to the end of what it needs: 4 for the first read, 8 for the
    // seek, 12 and 16 for the other reads. Nothing is asked for in advance.
    EXPECT_EQ(asked, (std::vector<size_t>{4, 8, 12, 16}));
    EXPECT_EQ(r.Data().size(), stopsAt) << "the bytes there";
  }
}

namespace {
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  // Without i / 7 the bytes would repeat every 256; with it they repeat every 1792, which no power
  // of two is a multiple of, so swapped pieces of such sizes show up. For i = 7: 917 + 1 = 918,
  // and 918 & 0xFF is 150.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
  return bytes;
}
}  // namespace

// Files of several pieces and of less than the part Open reads itself come
// through whole and in order, however the reader asks for them.
TEST(StreamedFile, ReaderSeesTheWholeFileInOrder) {
  platform::testing::TempDir dir;
  for (const size_t size : {size_t{1}, size_t{1000}, size_t{3} * 1024 * 1024 + 17}) {
    SCOPED_TRACE(size);
    const std::string content = Pattern(size);
    auto file = platform::StreamedFile::Open(dir.Write("f.bin", content));
    ASSERT_TRUE(file);
    ASSERT_FALSE(file->Head().empty());
    EXPECT_EQ(std::string(file->Head().begin(), file->Head().end()), content.substr(0, file->Head().size()));
    ByteReader in = file->Reader();
    std::string read;
    std::vector<uint8_t> piece;
    // n runs 1, 4, 13, 40 and so on, so that reads end at uneven places. The min keeps the last
    // one within what remains, since asking for more fails.
    for (size_t n = 1; in.Remaining() > 0; n = n * 3 + 1) {
      ASSERT_TRUE(in.ReadBytes(piece, std::min(n, in.Remaining())));
      read.append(piece.begin(), piece.end());
    }
    EXPECT_TRUE(read == content);
    uint8_t past = 0;
    EXPECT_FALSE(in.ReadU8(past));
    // The read past the end failed the reader, yet Finish still answers true: it judges the file,
    // not the reader.
    EXPECT_TRUE(file->Finish());
  }
}

TEST(StreamedFile, NothingToStreamGivesNull) {
  platform::testing::TempDir dir;
  EXPECT_FALSE(platform::StreamedFile::Open(dir.File("missing.bin")));
  EXPECT_FALSE(platform::StreamedFile::Open(dir.Write("empty.bin", "")));
  EXPECT_FALSE(platform::StreamedFile::Open(dir.Path()));
}

// A file that grows or shrinks between sizing and reading is not the file
// that was sized: Finish says so, and a reader past the bytes there fails.
TEST(StreamedFile, FileChangedWhileReadIsNotComplete) {
  platform::testing::TempDir dir;
  for (const size_t size : {size_t{500}, size_t{2} * 1024 * 1024}) {
    SCOPED_TRACE(size);
    const std::string path = dir.Write("f.bin", Pattern(size));
    {
      auto file = platform::StreamedFile::Open(path);
      ASSERT_TRUE(file);
      // Appended after Open has sized the file: the reader still delivers the sized bytes, and
      // Finish reports the change. The stream is a temporary, so the text is written and the file
      // closed before reading starts.
      std::ofstream(path, std::ios::binary | std::ios::app) << "more";
      ByteReader in = file->Reader();
      std::vector<uint8_t> all;
      EXPECT_TRUE(in.ReadBytes(all, size));
      EXPECT_FALSE(file->Finish());
    }
    if (size < 1024 * 1024) continue;  // Open has read all of a small file already
    // Puts back the content without the four appended bytes; the block above has already released
    // the first StreamedFile.
    dir.Write("f.bin", Pattern(size));
    auto file = platform::StreamedFile::Open(path);
    ASSERT_TRUE(file);
    std::filesystem::resize_file(path, size / 2);
    ByteReader in = file->Reader();
    std::vector<uint8_t> all;
    EXPECT_FALSE(in.ReadBytes(all, size));
    EXPECT_TRUE(in.Failed());
    EXPECT_FALSE(file->Finish());
  }
}
