/*
 * Checks the trace log and the texts of file errors through the free functions a caller would use.
 * The log belongs to the whole process, so the tests that write to it clear it at both ends. What
 * the listener hears is collected in g_heard and compared after the listener has been removed. The
 * file error test compares complete messages, line breaks included.
 */
#include "platform/trace_log.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/testing/recording_user_interaction.h"

using platform::testing::RecordingUserInteraction;

namespace {
std::vector<std::vector<std::string>> g_heard;
// Keeps a copy of the whole list per call, so a test can compare every state of the log and their
// order.
void Listen(const std::vector<std::string>& lines) { g_heard.push_back(lines); }
}  // namespace

TEST(TraceLog, KeepsTheNewest200LinesAfterEachLogTrace) {
  ClearTraceLog();
  for (int i = 1; i <= 250; ++i) LogTrace("line " + std::to_string(i));
  auto lines = TraceLines();
  ASSERT_EQ(lines.size(), 200u);
  // Of 250 lines the oldest 50 are dropped, which leaves 51 to 250.
  EXPECT_EQ(lines.front(), "line 51");
  EXPECT_EQ(lines.back(), "line 250");
  // Direct appends are cut only by the next LogTrace.
  AppendTraceLine("extra");
  EXPECT_EQ(TraceLines().size(), 201u);
  // The log stands at 201 lines, and this call adds one and cuts it back to 200.
  LogTraceXY(1.5, -2.25);
  lines = TraceLines();
  EXPECT_EQ(lines.size(), 200u);
  EXPECT_EQ(lines.back(), "1.5000000, -2.2500000");
  ClearTraceLog();
}

TEST(TraceLog, TheListenerHearsTheLogWhenSetAndAfterEveryChange) {
  ClearTraceLog();
  LogTrace("before");
  // Emptied before the listener is set, so the first entry expected below, with "before" alone,
  // can only come from setting it.
  g_heard.clear();
  SetTraceLogListener(Listen);
  AppendTraceLine("appended");
  InsertTraceLineAtFront("first");
  SetTraceLogListener(nullptr);
  LogTrace("unheard");
  const std::vector<std::vector<std::string>> expected = {
      {"before"}, {"before", "appended"}, {"first", "before", "appended"}};
  EXPECT_EQ(g_heard, expected);
  ClearTraceLog();
}

TEST(FileExceptions, TheCauseFollowsTheFileName) {
  struct Case {
    FileErrorCause cause;
    const char* text;
  };
  const Case cases[] = {
      {FileErrorCause::None, "Failure on /d/a.dat\n"},
      {FileErrorCause::FileNotFound, "Failure on /d/a.dat\nFile not found"},
      {FileErrorCause::SharingViolation,
       "Failure on /d/a.dat\nThis file is probably locked by another application, I cannot write it"},
      {FileErrorCause::EndOfFile, "Failure on /d/a.dat\nEnd of file reached"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileExceptionText("/d/a.dat", c.cause), c.text);
  EXPECT_EQ(FileErrorCauseFromErrno(ENOSPC), FileErrorCause::DiskFull);
  EXPECT_EQ(FileErrorCauseFromErrno(EACCES), FileErrorCause::AccessDenied);
  // Created before the report, so that the message ends up in ui.messages.
  RecordingUserInteraction ui;
  ReportFileException("/d/b.uni", FileErrorCause::DiskFull);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Warning);
  EXPECT_EQ(ui.messages[0].text, "Failure on /d/b.uni\nDisk full");
}
