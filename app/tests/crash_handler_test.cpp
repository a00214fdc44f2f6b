/*
 * Tests the crash handler by letting a forked child process really fault and then reading the
 * files it left behind. The child holds the instance lock, has two modified drawings open and
 * installs the handler before raising SIGSEGV; the parent checks the report, the rescued copies
 * and the arguments the restarted program received. The argument round trip is tested without a
 * crash.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/crash_handler.h"
#include "app/crash_report.h"
#include "app/single_instance.h"
#include "platform/testing/temp_dir.h"
#include "platform/trace_log.h"

using platform::testing::TempDir;

namespace {

// Registers itself for its lifetime; nothing passes the drawings to the handler directly. It
// always counts as modified, and a copy contains just "rescued", which tells it apart from the
// original file.
class SavedDrawing : public OpenDrawing {
 public:
  SavedDrawing(Kind kind, std::string path) : kind_(kind), path_(std::move(path)) { OpenDrawingRegistry::Add(this); }
  ~SavedDrawing() override { OpenDrawingRegistry::Remove(this); }
  Kind DrawingKind() const override { return kind_; }
  bool IsModified() const override { return true; }
  std::string PathName() const override { return path_; }
  bool SaveAsChosenName() override { return false; }
  bool SaveCopyTo(const std::string& path) override {
    std::ofstream(path) << "rescued";
    return true;
  }

 private:
  Kind kind_;
  std::string path_;
};

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs in the child of a death test: holds the instance lock, opens two
// drawings, installs the handler and faults.
[[noreturn]] void CrashWithDrawings(const TempDir& dir) {
  static SingleInstanceLock lock(dir.File("instance"));
  // The exit codes 10, 11 and 12 tell which step failed: the lock, the installation, or a raise
  // that came back. The lock is static, so the captureless releaseInstance lambda can reach it.
  if (!lock.Acquire()) std::_Exit(10);
  static SavedDrawing cad(OpenDrawing::Kind::Cad, dir.File("w/wing.kv1"));
  // An unnamed drawing has no folder of its own, so its copy is expected in recoveryFolder.
  static SavedDrawing cam(OpenDrawing::Kind::Cam, "");
  LogTrace("CViewCad::OnLButtonDown");
  crash::CrashHandlerConfig config;
  config.reportFolder = dir.File("reports");
  config.recoveryFolder = dir.File("recovered");
  config.restartProgram = VELKOR_TEST_RECEIVER;
  config.restartArguments = {"record-args", dir.File("restart.txt"), dir.File("instance")};
  config.releaseInstance = [] { lock.Release(); };
  if (!crash::Install(config)) std::_Exit(11);
  std::raise(SIGSEGV);
  std::_Exit(12);
}

}  // namespace

TEST(CrashHandler, RestartArgumentsRoundTrip) {
  crash::CrashHandlerConfig config;
  config.restartArguments = {"-x"};
  // The handler's part follows the program's own arguments: marker, log path, then one entry per
  // drawing, so a name with a space stays whole.
  const auto args = crash::RestartArguments(config, "/t/log.txt", {"/a.kv1", "/b kv2.kv2"});
  EXPECT_EQ(args, (std::vector<std::string>{"-x", "--after-crash", "/t/log.txt", "/a.kv1", "/b kv2.kv2"}));
  const auto start = crash::ParseAfterCrashArguments(args);
  EXPECT_TRUE(start.afterCrash);
  EXPECT_EQ(start.logPath, "/t/log.txt");
  EXPECT_EQ(start.recovered, (std::vector<std::string>{"/a.kv1", "/b kv2.kv2"}));
  EXPECT_EQ(start.otherArguments, (std::vector<std::string>{"-x"}));
  EXPECT_FALSE(crash::ParseAfterCrashArguments({"/a.kv1"}).afterCrash);
}

TEST(CrashHandlerDeathTest, AFaultWritesTheReportRescuesTheDrawingsAndRestartsOnce) {
  // The child is forked, so it shares the test folder of this process.
  GTEST_FLAG_SET(death_test_style, "fast");
  TempDir dir;
  dir.Write("w/wing.kv1", "original");
  // Code 0 rules out the helper's own exits and death by the signal.
  EXPECT_EXIT(CrashWithDrawings(dir), ::testing::ExitedWithCode(0), "");

  const std::string log = ReadAll(dir.File("reports/log.txt"));
  // rfind with position 0 matches at the start only, so this line must come first.
  EXPECT_EQ(log.rfind("Velkor Foam v2 - 2.07b\n", 0), 0u) << log;
  EXPECT_NE(log.find("CViewCad::OnLButtonDown\n"), std::string::npos);
  EXPECT_NE(log.find("EXCEPTION code: EXCEPTION_ACCESS_VIOLATION"), std::string::npos);

  // One restart, with the lock free and every rescued drawing on one command line.
  const auto restart = ReadLines(dir.File("restart.txt"));
  ASSERT_EQ(restart.size(), 5u);
  EXPECT_EQ(restart[0], "lock=1");
  EXPECT_EQ(restart[1], "--after-crash");
  EXPECT_EQ(restart[2], dir.File("reports/log.txt"));
  EXPECT_EQ(restart[3], dir.File("w/wing_recovered.kv1"));
  EXPECT_EQ(restart[4], dir.File("recovered/unnamed_recovered.kv2"));
  EXPECT_EQ(ReadAll(dir.File("w/wing.kv1")), "original");
  EXPECT_EQ(ReadAll(restart[3]), "rescued");
  EXPECT_EQ(ReadAll(restart[4]), "rescued");

  // A second fault within a minute: no report, no restart, the default death.
  std::filesystem::remove(dir.File("restart.txt"));
  std::filesystem::remove(dir.File("reports/log.txt"));
  // Both files were removed, so finding them missing afterwards proves that the second run wrote
  // neither.
  EXPECT_EXIT(CrashWithDrawings(dir), ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_FALSE(std::filesystem::exists(dir.File("restart.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("reports/log.txt")));
}
