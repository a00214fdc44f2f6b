/*
 * Exercises the zip helpers by building small single-entry archives in memory and reading them
 * back through the one-shot reader, the streaming reader and the extractor that writes to disk.
 * Damage is made by overwriting fixed fields of the central directory header, so the tests first
 * search the archive for that header and then patch at offsets from it. Refusals are checked
 * through the error text as well as the return value, and the extraction test also looks at
 * whether a target file exists.
 */
#include "drawing/zip_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/testing/temp_dir.h"

namespace {

using drawing::zip::CreateSingleEntryArchive;
using drawing::zip::ReadFirstEntry;
using drawing::zip::StreamedEntry;

// Repeatable data that is neither constant nor random: at i = 40, 280 ^ 1 is 281, of which the low
// byte 25 is kept.
std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
  return data;
}

// Little-endian, as zip stores its numbers. Indexing is unchecked, so four bytes must exist from
// at; the top byte is widened first because shifting it as an int could reach the sign bit.
uint32_t GetU32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Offset of the central directory header of the first entry.
size_t CentralHeader(const std::vector<uint8_t>& archive) {
  // Written as i + 4 <= size because size() - 4 would wrap around for an archive shorter than four
  // bytes.
  for (size_t i = 0; i + 4 <= archive.size(); ++i)
    if (GetU32(archive, i) == 0x02014b50u) return i;
  return std::string::npos;
}

TEST(ZipArchiveTest, SingleEntryRoundTripsAsAStandardArchive) {
  const std::vector<uint8_t> data = Pattern(5000);
  auto archive = CreateSingleEntryArchive("a.dat", data, data.size() + 1000);
  ASSERT_TRUE(archive);
  EXPECT_TRUE(drawing::zip::LooksLikeArchive(*archive));
  EXPECT_EQ(archive->capacity(), archive->size());  // the reserved room is given back
  const size_t central = CentralHeader(*archive);
  ASSERT_NE(central, std::string::npos);
  EXPECT_EQ(archive->at(central + 10), Z_DEFLATED);  // method field

  auto entry = ReadFirstEntry(*archive, data.size());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, "a.dat");
  EXPECT_EQ(entry->bytes, data);
}

TEST(ZipArchiveTest, EntriesAboveTheLimitAreRefusedBeforeInflating) {
  // 8 MB of zeros deflate to a few kilobytes: a small zip bomb.
  const std::vector<uint8_t> zeros(8u << 20, 0);
  auto archive = CreateSingleEntryArchive("a.dat", zeros);
  ASSERT_TRUE(archive);
  ASSERT_LT(archive->size(), 100000u);
  std::string error;
  // The limit is 1 MB against a declared 8 MB. The small archive size asserted above shows that it
  // is the inflated size that counts.
  EXPECT_FALSE(ReadFirstEntry(*archive, 1u << 20, &error));
  EXPECT_NE(error.find("larger"), std::string::npos);
  // The limit is inclusive: an entry of exactly that size is accepted.
  EXPECT_TRUE(ReadFirstEntry(*archive, zeros.size()));
}

TEST(ZipArchiveTest, ForgedSizesAndDamagedDataAreRefused) {
  const std::vector<uint8_t> data = Pattern(4000);
  auto good = CreateSingleEntryArchive("a.dat", data);
  ASSERT_TRUE(good);
  const size_t central = CentralHeader(*good);
  ASSERT_NE(central, std::string::npos);

  // Each damage function gets a copy of the good archive and the header offset found in the
  // undamaged one. Within that header, offset 16 holds the CRC-32 and offset 24 the uncompressed
  // size.
  struct Case {
    const char* name;
    void (*damage)(std::vector<uint8_t>&, size_t central);
  } cases[] = {
      {"declared size smaller", [](std::vector<uint8_t>& b, size_t c) { PutU32(b, c + 24, 100); }},
      {"declared size larger", [](std::vector<uint8_t>& b, size_t c) { PutU32(b, c + 24, 40000); }},
      {"checksum", [](std::vector<uint8_t>& b, size_t c) { PutU32(b, c + 16, GetU32(b, c + 16) ^ 1u); }},
      {"deflated bytes", [](std::vector<uint8_t>& b, size_t) {
         // A local header takes 30 bytes and the name "a.dat" 5 more, so without an extra field
         // the deflated data starts at 35 and this range lies inside it.
         for (size_t i = 40; i < 60; ++i) b[i] ^= 0x5A;
       }},
      {"cut short", [](std::vector<uint8_t>& b, size_t) { b.resize(b.size() / 2); }},
      {"not an archive", [](std::vector<uint8_t>& b, size_t) { std::fill(b.begin(), b.end(), uint8_t{'x'}); }},
      {"empty", [](std::vector<uint8_t>& b, size_t) { b.clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> archive = *good;
    c.damage(archive, central);
    auto entry = ReadFirstEntry(archive, 1u << 20);
    EXPECT_FALSE(entry.has_value() && entry->bytes == data);
    EXPECT_FALSE(entry.has_value());
    // Read while it is inflated, the damage is found at the start or the end.
    std::string error;
    auto streamed = StreamedEntry::Start(archive, 1u << 20, &error);
    if (streamed) {
      // The count is ignored, since damaged data may end early; the verdict comes from Finish.
      streamed->WaitFor(data.size());
      EXPECT_FALSE(streamed->Finish(&error));
    }
    EXPECT_FALSE(error.empty());
  }
  // The good one streams whole, front first.
  auto streamed = StreamedEntry::Start(*good, 1u << 20);
  ASSERT_TRUE(streamed);
  ASSERT_EQ(streamed->Data().size(), data.size());
  // Inflation may already have run past the ten bytes asked for, hence at least and not exactly.
  EXPECT_GE(streamed->WaitFor(10), 10u);
  EXPECT_EQ(streamed->WaitFor(data.size()), data.size());
  EXPECT_TRUE(streamed->Finish());
  EXPECT_TRUE(std::equal(data.begin(), data.end(), streamed->Data().begin()));

  // A size within the limit that these few bytes could never inflate to is
  // refused before the room for it is taken.
  std::vector<uint8_t> archive = *good;
  // 0x70000000 is about 1.88 billion, below the 2^31 limit, so the limit cannot be what refuses
  // it. Deflate reaches roughly 1032:1 at best, which makes some 4 MB the most that 4000 bytes
  // could yield.
  PutU32(archive, central + 24, 0x70000000u);
  std::string error;
  EXPECT_FALSE(ReadFirstEntry(archive, size_t{1} << 31, &error));
  EXPECT_EQ(error, "the declared size cannot be right");
}

TEST(ZipArchiveTest, ProgressIsReportedInThirtySteps) {
  const std::vector<uint8_t> data = Pattern(300000);
  std::vector<size_t> seen;
  auto archive = CreateSingleEntryArchive("a.dat", data, 0, [&](size_t done, size_t total) {
    EXPECT_EQ(total, data.size());
    seen.push_back(done);
  });
  ASSERT_TRUE(archive);
  ASSERT_EQ(seen.size(), 30u);
  // Sorted still allows equal neighbours; the last call must report the full size.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), data.size());
  EXPECT_EQ(ReadFirstEntry(*archive, data.size())->bytes, data);
}

TEST(ZipArchiveTest, EntryNamesThatLeaveTheFolderAreUnsafe) {
  // Two dots count only as a whole path part, so "a..b.dat" and "..a" pass while "sub/../../a"
  // fails. Backslashes and drive prefixes are refused too.
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"a.dat", true},       {"sub/a.dat", true},       {"a..b.dat", true},   {"..a", true},
      {"", false},           {"/etc/passwd", false},    {"\\x.dat", false},   {"C:x.dat", false},
      {"../a.dat", false},   {"sub/../../a", false},    {"sub\\..\\a", false}, {"..", false},
  };
  for (const auto& c : cases) EXPECT_EQ(drawing::zip::IsSafeEntryName(c.name), c.safe) << c.name;
}

TEST(ZipArchiveTest, ExtractingToDiskChecksTheEntryFirst) {
  platform::testing::TempDir dir;
  const std::vector<uint8_t> data = Pattern(3000);
  struct Case {
    const char* entryName;
    size_t limit;
    bool extracted;
  } cases[] = {{"a.dat", 1u << 20, true}, {"../evil.dat", 1u << 20, false}, {"a.dat", 100, false}};
  // Numbers the files per case, so a target left by one case cannot satisfy or spoil the existence
  // check of another.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entryName);
    const std::string zipPath = dir.File("in" + std::to_string(n) + ".kv1");
    const std::string target = dir.File("out" + std::to_string(n++) + ".kv1");
    auto archive = CreateSingleEntryArchive(c.entryName, data);
    ASSERT_TRUE(archive);
    ASSERT_TRUE(platform::WriteFileAtomically(zipPath, *archive));
    std::string error;
    EXPECT_EQ(drawing::zip::ExtractFirstEntryToFile(zipPath, target, c.limit, &error), c.extracted) << error;
    EXPECT_EQ(std::filesystem::exists(target), c.extracted);
    if (c.extracted) {
      std::vector<uint8_t> back;
      ASSERT_TRUE(platform::ReadWholeFile(target, back));
      EXPECT_EQ(back, data);
    }
  }
  EXPECT_FALSE(drawing::zip::ExtractFirstEntryToFile(dir.File("missing.zip"), dir.File("x"), 100));
}

}  // namespace
