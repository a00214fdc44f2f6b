#pragma once
// What happens at a fatal signal (segmentation fault, bus error, illegal
// instruction, arithmetic fault, abort). The signal handler itself only does
// async-signal-safe work: it writes "log.txt" with write(2) through a folder
// descriptor opened at install time (the system lines and the trace log are
// kept pre-rendered for it), then wakes a rescue thread that was started at
// install time and waits for it with poll(2). The rescue thread, outside the
// signal context, writes every open drawing under a recovery name, releases
// the single-instance lock and replaces the process with the program started
// again: restartProgram restartArguments... "--after-crash" <log.txt>
// <recovered drawing>... . A crash within 60 seconds of the last crash report
// (the stamp file "crash.stamp" beside "log.txt") makes no second report and
// no restart (no crash loops).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace crash {

struct CrashHandlerConfig {
  std::string reportFolder;    // "log.txt" goes here (the program's Temp folder)
  std::string recoveryFolder;  // untitled drawings are rescued here
  std::string restartProgram;  // absolute path of the program to start again
  std::vector<std::string> restartArguments;
  std::function<void()> releaseInstance;  // run before the restart
  int rescueTimeoutMs = 60000;
};

inline constexpr const char* kAfterCrashOption = "--after-crash";

bool Install(const CrashHandlerConfig& config);
// Restores the previous handlers and stops the rescue thread.
void Uninstall();
bool IsInstalled();

// The arguments of the restart (without the program itself).
std::vector<std::string> RestartArguments(const CrashHandlerConfig& config, const std::string& logPath,
                                          const std::vector<std::string>& recovered);

// Keeps the trace as the handler will write it (called by the trace log).
void PublishTraceSnapshot(const std::vector<std::string>& lines);
void PublishOpenDrawingCount(size_t count);

// What the program was started with after a crash.
struct AfterCrashStart {
  bool afterCrash = false;
  std::string logPath;
  std::vector<std::string> recovered;
  std::vector<std::string> otherArguments;
};
AfterCrashStart ParseAfterCrashArguments(const std::vector<std::string>& arguments);

}  // namespace crash
