// Every saved input of every reader runs through it once: a reader that
// breaks again on one of them fails here, in the normal test run.

#include <gtest/gtest.h>

#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadCorpusFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(FuzzCorpus, EveryFolderNamesAReaderAndEveryReaderHasSeeds) {
  const fs::path root = VELKOR_FUZZ_CORPUS_DIR;
  ASSERT_TRUE(fs::is_directory(root)) << "missing corpus folder " << root;
  for (const auto& entry : fs::directory_iterator(root))
    EXPECT_NE(fuzz::FindTarget(entry.path().filename().string()), nullptr) << entry.path();
  for (const fuzz::Target& target : fuzz::AllTargets()) {
    const fs::path folder = root / std::string(target.name);
    EXPECT_TRUE(fs::is_directory(folder) && !fs::is_empty(folder)) << "no seeds for " << target.name;
  }
}

// Inputs named "bad-..." once broke their reader: each must now end within a
// second of processor time with a message that says what was refused.
TEST(FuzzCorpus, EverySavedInputEndsQuicklyAndBadOnesAreReported) {
  const fs::path root = VELKOR_FUZZ_CORPUS_DIR;
  int bad = 0;
  for (const fuzz::Target& target : fuzz::AllTargets()) {
    const fs::path folder = root / std::string(target.name);
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      SCOPED_TRACE(entry.path().string());
      const std::vector<uint8_t> bytes = ReadCorpusFile(entry.path());
      fuzz::BeginRun();
      const std::clock_t start = std::clock();
      try {
        target.run(bytes);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "the reader let out " << e.what();
      }
      const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      EXPECT_LT(seconds, 1.0);
      if (entry.path().filename().string().rfind("bad-", 0) == 0) {
        ++bad;
        EXPECT_FALSE(fuzz::LastMessages().empty()) << "refused without a word";
      }
    }
  }
  EXPECT_GT(bad, 0) << "the inputs that once broke a reader are missing";
}

}  // namespace
