/*
 * Runs the crash reporter without a real crash: exception texts, signal mapping, the limit of one
 * report a minute, the question about unsaved drawings, the mailed log and the recovery copies.
 * The fixture swaps the global TempFolder and the global hooks for its own folder, clock and
 * mailer, and queued answers stand in for the user. Drawings reach the code under test through the
 * global OpenDrawingRegistry, which they enter and leave by their own lifetime. The trace log is
 * global as well, so it is cleared on both sides of a test that reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/crash_report.h"
#include "app/program_globals.h"
#include "platform/paths.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/trace_log.h"

using platform::Answer;
using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

namespace {

// Its scope in a test decides which drawings the reporter sees. An empty savedAs plays the user
// who gives no name when asked for one.
class FakeDrawing : public OpenDrawing {
 public:
  FakeDrawing(Kind kind, std::string path, bool modified, std::string savedAs = {})
      : kind_(kind), path_(std::move(path)), modified_(modified), savedAs_(std::move(savedAs)) {
    OpenDrawingRegistry::Add(this);
  }
  ~FakeDrawing() override { OpenDrawingRegistry::Remove(this); }
  Kind DrawingKind() const override { return kind_; }
  bool IsModified() const override { return modified_; }
  std::string PathName() const override { return path_; }
  // The call is counted before the outcome is known, so a declined save shows in saveAsCalls too.
  // A successful one takes the new path and drops the modified flag, which is what a later listing
  // then reports.
  bool SaveAsChosenName() override {
    ++saveAsCalls;
    if (savedAs_.empty()) return false;
    path_ = savedAs_;
    modified_ = false;
    return true;
  }
  // The text differs from what the tests put in the originals, so a copy landing on an original
  // would show when that file is read back.
  bool SaveCopyTo(const std::string& path) override {
    std::ofstream(path) << "copy of " << path_;
    return true;
  }
  int saveAsCalls = 0;

 private:
  Kind kind_;
  std::string path_;
  bool modified_;
  std::string savedAs_;
};

// A fake clock and a Temp folder for the report; both restored afterwards.
class CrashReport : public ::testing::Test {
 protected:
  void SetUp() override {
    savedTemp_ = TempFolder;
    // The slash belongs to the value, because file names are appended to TempFolder directly, as
    // in TempFolder + "log.txt".
    TempFolder = dir.Path() + "/";
    // The hooks are kept as a whole, so a test may replace others, such as screen, and TearDown
    // still puts them back.
    savedHooks_ = TheCrashReportHooks();
    // The lambda reads now at every call, so a test moves time just by adding to the field.
    TheCrashReportHooks().clock = [this] { return now; };
    TheCrashReportHooks().sendReport = [this](const std::string& path) {
      sentReports.push_back(path);
      return sendSucceeds;
    };
    // Every test starts at the same now, so a report time left by an earlier test would fall
    // within the minute and silence the first report.
    ResetCaughtExceptionReportTime();
    ClearTraceLog();
  }
  void TearDown() override {
    TempFolder = savedTemp_;
    // The installed lambdas capture this fixture, so they must be gone before it is destroyed.
    TheCrashReportHooks() = savedHooks_;
    ResetCaughtExceptionReportTime();
    ClearTraceLog();
  }

  TempDir dir;
  RecordingUserInteraction ui;
  // Seconds: two steps of 30 make up the minute in the test of the report limit.
  int64_t now = 1'000'000;
  bool sendSucceeds = true;
  std::vector<std::string> sentReports;

 private:
  std::string savedTemp_;
  CrashReportHooks savedHooks_;
};

}  // namespace

TEST(SeException, MessagesAndRecordNames) {
  struct Case {
    uint32_t code;
    const char* message;
    const char* record;
  };
  // Messages and records name codes separately: 0xC000001D has a name in its message but is
  // UNKNOWN_EXCEPTION as a record. 0x12345678 has neither name, and its message then leaves out
  // the code and the address too.
  const Case cases[] = {
      {0xC0000005u, "Exception ACCESS_VIOLATION (0xc0000005) at address 0x0040a1b2.", "EXCEPTION_ACCESS_VIOLATION"},
      {0xC000001Du, "Exception ILLEGAL_INSTRUCTION (0xc000001d) at address 0x0040a1b2.", "UNKNOWN_EXCEPTION"},
      {0x80000001u, "Exception GUARD_PAGE (0x80000001) at address 0x0040a1b2.", "UNKNOWN_EXCEPTION"},
      {0xC0000094u, "Exception INT_DIVIDE_BY_ZERO (0xc0000094) at address 0x0040a1b2.",
       "EXCEPTION_INT_DIVIDE_BY_ZERO"},
      {0x12345678u, "Unknown exception.", "UNKNOWN_EXCEPTION"},
  };
  for (const auto& c : cases) {
    CSeException e(c.code, 0x40a1b2);
    std::string text;
    // Format fills the text in either case; its result only tells whether the code has a name.
    EXPECT_EQ(e.Format(text), ExceptionCodeName(c.code) != nullptr);
    EXPECT_EQ(text, c.message);
    EXPECT_STREQ(e.what(), c.message);
    EXPECT_STREQ(ExceptionRecordName(c.code), c.record);
  }
  CSeException e(0xC0000005u, 0x1234);
  char small[10];
  unsigned help = 7;
  // The message does not fit ten characters. The buffer then holds an empty string, not a cut
  // text, and the help value is still set to 0.
  EXPECT_FALSE(e.GetErrorMessage(small, sizeof small, &help));
  EXPECT_STREQ(small, "");
  EXPECT_EQ(help, 0u);
  char big[100];
  // The help pointer may be null. The address is padded to eight digits, so 0x1234 reads
  // 0x00001234.
  EXPECT_TRUE(e.GetErrorMessage(big, sizeof big, nullptr));
  EXPECT_STREQ(big, "Exception ACCESS_VIOLATION (0xc0000005) at address 0x00001234.");
}

TEST(SeException, SignalsMapToTheirCodesAndRecordsChain) {
  // The signal alone does not settle the code: for SIGFPE the second argument separates integer
  // from floating-point division.
  EXPECT_EQ(ExceptionCodeForSignal(SIGSEGV, 0), 0xC0000005u);
  EXPECT_EQ(ExceptionCodeForSignal(SIGFPE, FPE_INTDIV), 0xC0000094u);
  EXPECT_EQ(ExceptionCodeForSignal(SIGFPE, FPE_FLTDIV), 0xC000008Eu);
  EXPECT_EQ(ExceptionCodeForSignal(SIGILL, ILL_ILLOPC), 0xC000001Du);
  ClearTraceLog();
  ExceptionRecord inner{0xC0000094u, 0, nullptr};
  ExceptionRecord outer{0xC0000005u, 0, &inner};
  // Logging starts at the outer record and follows its pointer to the inner one, one line each.
  LogExceptionRecord(outer);
  EXPECT_EQ(TraceLines(), (std::vector<std::string>{"EXCEPTION code: EXCEPTION_ACCESS_VIOLATION",
                                                    "EXCEPTION code: EXCEPTION_INT_DIVIDE_BY_ZERO"}));
  ClearTraceLog();
}

TEST_F(CrashReport, CaughtExceptionsReportAtMostOncePerMinute) {
  // Each report shows two boxes: Ok closes the notice and No turns down the mail.
  ui.answers = {Answer::Ok, Answer::No};  // no report mail
  ReportCaughtException("CViewCad::OnLButtonDown", CSeException(0xC0000005u, 0x10), nullptr);
  auto lines = TraceLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "CViewCad::OnLButtonDown");
  EXPECT_EQ(lines[1], "Exception ACCESS_VIOLATION (0xc0000005) at address 0x00000010.");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(ui.Saw("The application reported an execution problem."));

  // After 30 seconds the second exception is dropped whole: it adds neither a trace line nor a
  // box.
  now += 30;
  ReportCaughtException("CViewCad::OnPaint", std::runtime_error("bad"), nullptr);
  EXPECT_EQ(TraceLines().size(), 2u);
  EXPECT_EQ(ui.messages.size(), 2u);

  // The limit includes its end: a difference of exactly 60 is enough for a new report.
  now += 30;  // 60 seconds after the first
  ui.answers = {Answer::Ok, Answer::No};
  ReportCaughtException("CViewCam::OnPaint", std::runtime_error("bad"), nullptr);
  EXPECT_EQ(TraceLines().back(), "Exception: bad");
  EXPECT_EQ(ui.messages.size(), 4u);
  EXPECT_FALSE(std::filesystem::exists(TempFolder + "log.txt"));
}

TEST_F(CrashReport, SavingAsksOnlyWhenACadDrawingIsModified) {
  FakeDrawing cam(OpenDrawing::Kind::Cam, "/w/job.kv2", true);
  FakeDrawing saved(OpenDrawing::Kind::Cad, "/w/rib.kv1", false);
  std::vector<std::string> list;
  // Neither drawing calls for the question: the modified one is Cam and the Cad one is unmodified.
  // With no question the list stays empty, although a Cad drawing with a path is open.
  SaveOpenDrawings(&list);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(list.empty());

  FakeDrawing renamed(OpenDrawing::Kind::Cad, "", true, "/w/new.kv1");
  FakeDrawing declined(OpenDrawing::Kind::Cad, "/w/old.kv1", true);
  ui.answers = {Answer::Yes};
  SaveOpenDrawings(&list);
  EXPECT_TRUE(ui.Saw("Will you save the modified files?"));
  EXPECT_EQ(renamed.saveAsCalls, 1);
  EXPECT_EQ(declined.saveAsCalls, 1);
  EXPECT_EQ(saved.saveAsCalls, 0);
  // The list follows the order in which the drawings were registered and leaves out the Cam one.
  // The renamed drawing appears under its new path, the declined one under its old path although
  // it was not saved.
  EXPECT_EQ(list, (std::vector<std::string>{"/w/rib.kv1", "/w/new.kv1", "/w/old.kv1"}));

  // The declined drawing is still modified, so the question comes again, and No leaves the list
  // empty.
  ui.answers = {Answer::No};
  list.clear();
  SaveOpenDrawings(&list);
  EXPECT_TRUE(list.empty());
}

TEST_F(CrashReport, TheReportFilePutsTheSystemLinesFirstAndGoesToTheMailer) {
  // Fixed values make the display lines the same on every machine.
  TheCrashReportHooks().screen = [](int& w, int& h, int& depth, int& refresh) {
    w = 1280;
    h = 1024;
    depth = 24;
    refresh = 60;
  };
  LogTrace("CDialProjects::OnInitDialog()");
  ui.answers = {Answer::Yes};
  SendErrorReport();
  ASSERT_EQ(sentReports, (std::vector<std::string>{TempFolder + "log.txt"}));
  EXPECT_TRUE(ui.Saw("paths of your open documents"));
  EXPECT_TRUE(ui.Saw("Thank you for your cooperation!"));
  const std::string text = dir.Read("log.txt");
  // rfind with position 0 can match only at the very start, so this checks the first line of the
  // report.
  EXPECT_EQ(text.rfind("Velkor Foam v2 - 2.07b\n", 0), 0u) << text;
  // Only the labels are compared, since the values depend on the machine.
  EXPECT_NE(text.find("Number of CPU(s): "), std::string::npos);
  EXPECT_NE(text.find("Installed RAM: "), std::string::npos);
  const auto traced = text.find("CDialProjects::OnInitDialog()");
  ASSERT_NE(traced, std::string::npos);
  EXPECT_GT(traced, text.find("Error: "));
  // The display lines between the screen and the error, in the report's order.
  std::vector<size_t> at;
  for (const char* line : {"Screen resolution: 1280x1024", "Refresh frequency: 60 Hz", "Pixel Height: 1024",
                           "Pixel Width: 1280", "Color depth: 24 Bits per pixel.", "Error: "})
    at.push_back(text.find(line));
  // A missing label gives npos, the largest value. In the middle it breaks the order, and at the
  // end only the second condition notices it.
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && at.back() != std::string::npos) << text;

  // A mailer that fails: the user learns where the file is.
  sendSucceeds = false;
  ui.answers = {Answer::Yes};
  SendErrorReport();
  EXPECT_TRUE(ui.Saw(TempFolder + "log.txt"));
}

TEST_F(CrashReport, RecoveryCopiesNeverOverwriteTheDrawings) {
  dir.Write("w/wing.kv1", "original");
  dir.Write("w/wing_recovered.kv1", "earlier rescue");
  const std::string fallback = dir.File("Recovered");
  struct Case {
    std::string path;
    OpenDrawing::Kind kind;
    std::string expected;
  };
  // The name ending in _recovered is taken for wing, so numbering starts at _1, while job gets the
  // plain name. An empty path becomes "unnamed" in the fallback folder, with the extension chosen
  // by the kind.
  const Case cases[] = {
      {dir.File("w/wing.kv1"), OpenDrawing::Kind::Cad, dir.File("w/wing_recovered_1.kv1")},
      {dir.File("w/job.kv2"), OpenDrawing::Kind::Cam, dir.File("w/job_recovered.kv2")},
      {"", OpenDrawing::Kind::Cam, fallback + "/unnamed_recovered.kv2"},
  };
  for (const auto& c : cases) EXPECT_EQ(RecoveryFileName(c.path, c.kind, fallback), c.expected);

  FakeDrawing cad(OpenDrawing::Kind::Cad, dir.File("w/wing.kv1"), true);
  FakeDrawing untitled(OpenDrawing::Kind::Cad, "", true);
  // This yields the same _1 name as the query above, so asking for a name did not use it up.
  const auto written = SaveRecoveryCopies(fallback);
  EXPECT_EQ(written, (std::vector<std::string>{dir.File("w/wing_recovered_1.kv1"),
                                               fallback + "/unnamed_recovered.kv1"}));
  EXPECT_EQ(dir.Read("w/wing.kv1"), "original");
  EXPECT_EQ(dir.Read("w/wing_recovered.kv1"), "earlier rescue");
}
