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

// The inputs of a reader: its corpus folder's files, where those named
// "bad-..." once broke it, then the fixtures of the project that seed it.
struct CorpusInput {
  fs::path path;
  bool reported;
};

std::vector<CorpusInput> InputsOf(const fuzz::Target& target) {
  std::vector<CorpusInput> inputs;
  const fs::path folder = fs::path(VELKOR_FUZZ_CORPUS_DIR) / std::string(target.name);
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder))
      inputs.push_back({entry.path(), entry.path().filename().string().rfind("bad-", 0) == 0});
  for (const fuzz::Seed& seed : target.seeds)
    inputs.push_back({fs::path(VELKOR_SOURCE_DIR) / std::string(seed.path), seed.reported});
  return inputs;
}

TEST(FuzzCorpus, EveryFolderNamesAReaderAndEveryReaderHasSeeds) {
  const fs::path root = VELKOR_FUZZ_CORPUS_DIR;
  ASSERT_TRUE(fs::is_directory(root)) << "missing corpus folder " << root;
  for (const auto& entry : fs::directory_iterator(root))
    EXPECT_NE(fuzz::FindTarget(entry.path().filename().string()), nullptr) << entry.path();
  for (const fuzz::Target& target : fuzz::AllTargets()) {
    const std::vector<CorpusInput> inputs = InputsOf(target);
    EXPECT_FALSE(inputs.empty()) << "no seeds for " << target.name;
    for (const CorpusInput& input : inputs) EXPECT_TRUE(fs::is_regular_file(input.path)) << "missing " << input.path;
  }
}

// Inputs that once broke their reader must now end within a second of
// processor time with a message that says what was refused; every other
// input within the same second.
TEST(FuzzCorpus, EverySavedInputEndsQuicklyAndBadOnesAreReported) {
  int bad = 0;
  for (const fuzz::Target& target : fuzz::AllTargets()) {
    for (const CorpusInput& input : InputsOf(target)) {
      SCOPED_TRACE(input.path.string());
      const std::vector<uint8_t> bytes = ReadCorpusFile(input.path);
      fuzz::BeginRun();
      const std::clock_t start = std::clock();
      try {
        target.run(bytes);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "the reader let out " << e.what();
      }
      const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      EXPECT_LT(seconds, 1.0);
      if (input.reported) {
        ++bad;
        EXPECT_FALSE(fuzz::LastMessages().empty()) << "refused without a word";
      }
    }
  }
  EXPECT_GT(bad, 0) << "the inputs that once broke a reader are missing";
}

}  // namespace
